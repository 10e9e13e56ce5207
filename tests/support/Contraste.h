#pragma once
// How well a text reads on its fill, from the pixels drawn: the contrast ratio the
// accessibility guidelines count (1 to 21; 4.5 is their least for body text).
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <map>

inline double Luminance(const QColor &c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

inline double Contraste(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The zone's most frequent colour (its fill) and, against it, the pixel that stands out most.
struct TContraste {
    QColor fond, texte;
    double ratio = 1.0;
};
inline TContraste ContrasteDuTexte(const QImage &img, const QRect &zone)
{
    std::map<QRgb, int> nombre;
    const QRect z = zone.intersected(img.rect());
    for (int y = z.top(); y <= z.bottom(); ++y)
        for (int x = z.left(); x <= z.right(); ++x)
            ++nombre[img.pixel(x, y)];
    TContraste c;
    if (nombre.empty())
        return c;
    c.fond = QColor::fromRgb(std::max_element(nombre.begin(), nombre.end(), [](auto &a, auto &b) { return a.second < b.second; })->first);
    for (const auto &[px, n] : nombre)
        if (const double r = Contraste(QColor::fromRgb(px), c.fond); r > c.ratio) {
            c.ratio = r;
            c.texte = QColor::fromRgb(px);
        }
    return c;
}
