/*
 * Encodes a text as a square matrix of dark and light modules, then paints that matrix as a
 * picture. EncodeQR reports failure in the matrix itself, through a side of 0 and a message, so no
 * exception of the encoder derived from std::exception reaches the caller. Both ImageQR functions
 * test for that empty matrix first and answer with a null picture.
 */
#include "uQRMatrice.h"

#include "uTraceur.h"

#include <QtGui/QImage>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Characters outside the basic plane are stored as surrogates, which lie above 0xFF, so they count
// here too.
bool horsLatin1(const QString &texte)
{
    return std::any_of(texte.begin(), texte.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

} // namespace

TMatriceQR EncodeQR(const QString &texte, int marge)
{
    TraceStep("13100");
    TMatriceQR m;
    if (texte.isEmpty())
        return m;
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(marge);
    // The encoder's byte mode is ISO 8859-1 and refuses anything beyond it ("œ", "€", "’").
    if (horsLatin1(texte))
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    try {
        // A requested size of 0 by 0 yields the smallest matrix, one cell a module with the margin
        // included.
        const ZXing::BitMatrix b = writer.encode(texte.toStdWString(), 0, 0);
        if (b.width() != b.height() || b.width() <= 0) {
            m.erreur = QStringLiteral("Ce texte n'a pas pu être codé en QR code.");
            return m;
        }
        m.cote = b.width();
        m.noirs.resize(std::size_t(m.cote) * std::size_t(m.cote));
        for (int y = 0; y < m.cote; ++y)
            for (int x = 0; x < m.cote; ++x)
                m.noirs[std::size_t(y) * std::size_t(m.cote) + std::size_t(x)] = b.get(x, y);
    } catch (const std::exception &e) {
        // The failure may come after cote was set, for instance in resize: starting afresh makes
        // vide() true again.
        m = TMatriceQR();
        m.erreur = QString::fromLatin1(e.what()).contains(QLatin1String("too big"), Qt::CaseInsensitive)
                       ? QStringLiteral("Texte trop long pour un QR code (") + QString::number(texte.size())
                             + QStringLiteral(" caractères) : le raccourcir.")
                       : QStringLiteral("Ce texte n'a pas pu être codé en QR code.");
    }
    return m;
}

int MargeQR(const QString &texte)
{
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    // "0" is accepted and gives no quiet zone; "", "abc", "-1" and "41" give 4.
    return ok && n >= 0 && n <= 40 ? n : 4;
}

QImage ImageQR(const TMatriceQR &m)
{
    if (m.vide())
        return QImage();
    QImage img(m.cote, m.cote, QImage::Format_RGB32);
    for (int y = 0; y < m.cote; ++y) {
        auto *ligne = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < m.cote; ++x)
            ligne[x] = m.noir(x, y) ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return img;
}

QImage ImageQR(const TMatriceQR &m, int pixels)
{
    if (m.vide() || pixels <= 1)
        return ImageQR(m);
    // One bit a pixel: the labels document holds up to 255 of these, and its PNG writer
    // compresses a 1-bit picture far faster than a 32-bit one.
    const int cote = m.cote * pixels;
    QImage img(cote, cote, QImage::Format_Mono);
    // Index 0 is white, so a row filled with zeros is blank and only dark modules need drawing.
    img.setColorTable({0xFFFFFFFFu, 0xFF000000u});
    const std::size_t octets = std::size_t(img.bytesPerLine());
    for (int y = 0; y < m.cote; ++y) {
        uchar *ligne = img.scanLine(y * pixels);
        // A new QImage holds undefined bytes: the whole row is cleared, padding included, before
        // bits are set.
        std::fill(ligne, ligne + octets, uchar(0));
        for (int x = 0; x < m.cote; ++x) {
            if (!m.noir(x, y))
                continue;
            for (int p = x * pixels; p < (x + 1) * pixels; ++p)
                ligne[p >> 3] |= uchar(0x80u >> (p & 7));
        }
        // The first pixel row of a module row is drawn, the others are copies of it.
        for (int k = 1; k < pixels; ++k)
            std::copy(ligne, ligne + octets, img.scanLine(y * pixels + k));
    }
    return img;
}
