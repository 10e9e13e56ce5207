/*
 * Builds the web-map address of an apiary from its stored coordinates, and reads back a "lat,long"
 * text within fixed ranges. Both directions use a comma between the numbers, so decimals must be
 * written with a point.
 */
#include "uPositionRucher.h"

#include "uApiBox.h"
#include "uProcessState.h"

#include <QtCore/QRegularExpression>

namespace {
const char kBaseCarte[] = "https://www.google.com";
}

QString BaseCarte = QLatin1String(kBaseCarte);

namespace {

void resetPosition() { BaseCarte = QLatin1String(kBaseCarte); }
const ProcessState::Registration r(resetPosition);

// The first n characters of x with 15 significant digits, a "." for the decimals.
QString coordonnee(float x, int n)
{
    // The cut truncates, it does not round: a float of one third prints as 0.333333343267441, and
    // with n = 8 becomes "0.333333".
    QString s = QString::number(double(x), 'g', 15).left(n);
    const qsizetype v = s.indexOf(QLatin1Char(','));
    if (v >= 0)
        s[v] = QLatin1Char('.');
    return s;
}

bool litNombre(const QString &t, double mini, double maxi, double &x)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d{1,3}(\\.\\d+)?)\\s*$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return false;
    x = m.captured(1).toDouble();
    return x >= mini && x <= maxi;
}

} // namespace

TAdresseCarte AdresseCarte(const TOBox &box)
{
    TAdresseCarte a;
    const QString base = BaseCarte.isEmpty() ? QString::fromLatin1(kBaseCarte) : BaseCarte;
    if (box.Lat != 0) {
        const QString lat = coordonnee(box.Lat, 9), lon = coordonnee(box.Long, 8);
        a.Texte = lat + QLatin1Char(',') + lon;
        a.Url = base + QStringLiteral("/maps/@") + a.Texte + QStringLiteral(",20.76z");
    } else {
        a.Url = base + QStringLiteral("/maps/@47.2508929,3.2229118,5.77z");
    }
    return a;
}

bool LitCoordonnees(const QString &texte, float &lat, float &lon)
{
    const qsizetype v = texte.indexOf(QLatin1Char(','));
    if (v < 0)
        return false;
    // Parsed into locals so that lat and lon stay untouched when either half fails. "47,25,3.5"
    // splits at its first comma, and the rest "25,3.5" is refused by the pattern.
    double la = 0, lo = 0;
    if (!litNombre(texte.left(v), -90, 90, la) || !litNombre(texte.mid(v + 1), -180, 180, lo))
        return false;
    lat = float(la);
    lon = float(lo);
    return true;
}
