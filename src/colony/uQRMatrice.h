#pragma once
// A text as a QR code's module matrix (zxing-cpp, its default error-correction level L), and
// the module matrix as pictures: one pixel a module, or several pixels a module without
// smoothing. The phone link window and the hive labels paint these.
#include <QtCore/QString>

#include <vector>

class QImage;

struct TMatriceQR {
    int cote = 0;             // modules a side, quiet zone included; 0 when nothing was encoded
    std::vector<bool> noirs;  // row by row, true for a dark module
    QString erreur;           // why nothing was encoded (French); empty for an empty text

    bool vide() const { return cote == 0; }
    bool noir(int x, int y) const { return noirs[std::size_t(y) * std::size_t(cote) + std::size_t(x)]; }
};

// The module matrix of texte with a quiet zone of marge modules. Byte mode (ISO 8859-1) unless
// a character lies above U+00FF, then UTF-8. An empty text, a text too big for a QR code or any
// other refusal of the encoder gives an empty matrix (with a message, but for the empty text).
TMatriceQR EncodeQR(const QString &texte, int marge);

// The quiet zone typed in a "Marge" edit: a whole number from 0 to 40, else 4.
int MargeQR(const QString &texte);

// One pixel a module, black (0) for a dark module, white ($FFFFFF) otherwise; a null picture
// for an empty matrix.
QImage ImageQR(const TMatriceQR &m);
// The picture of m with pixels pixels a module, one bit a pixel (white 0, black 1); null when
// empty.
QImage ImageQR(const TMatriceQR &m, int pixels);
