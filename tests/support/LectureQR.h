#pragma once
// Reads a QR code back with zxing-cpp's reader, independently of the program's painting: from
// a picture, or from a module matrix given as a function of (x, y) scaled to pixels a module.
// A test including this links ZXing::ZXing and defines ZX_USE_UTF8.
#include <QtCore/QString>
#include <QtGui/QImage>

#include <ZXing/ReadBarcode.h>

struct TLuQR {
    bool lu = false;
    QString texte;
    QString niveau; // error-correction level, "L" .. "H"
};

inline TLuQR LitQR(const QImage &image)
{
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView vue(g.constBits(), g.width(), g.height(), ZXing::ImageFormat::Lum, int(g.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result r = ZXing::ReadBarcode(vue, hints);
    TLuQR lu;
    lu.lu = r.isValid();
    if (lu.lu) {
        lu.texte = QString::fromStdString(r.text());
        lu.niveau = QString::fromStdString(r.ecLevel());
    }
    return lu;
}

// side modules a side, noir(x, y) true for a dark module, drawn at pixels a module.
template <typename Noir>
QImage ImageDeModules(int side, Noir noir, int pixels)
{
    QImage img(side * pixels, side * pixels, QImage::Format_Grayscale8);
    for (int y = 0; y < img.height(); ++y) {
        uchar *ligne = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x)
            ligne[x] = noir(x / pixels, y / pixels) ? 0 : 255;
    }
    return img;
}
