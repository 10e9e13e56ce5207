#pragma once
// The hive labels without their window: the text a label's QR code holds (defText), the
// pictures at the export scales, and the labels document (name line, picture, and a line of
// "-" between labels) written as RTF for the word processor.
#include "uQRMatrice.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <array>
#include <cstdint>
#include <vector>

class TFigure;
class QTextDocument;

// What a label tells, in the order of the window's check boxes.
struct TOptionsEtiquette {
    bool Reine = false;
    bool LastVisDate = false;
    bool Nour = false;
    bool Trait = false;
    bool Var = false;
    bool Partit = false;
};

// Export scales, pixels a module, by the item of "Echelle pour exportation" ("1" .. "2.5").
inline constexpr std::array<int, 4> EchellesExport = {10, 15, 20, 25};
// The export scale of item i (out of range: the first).
int EchelleExport(int i);
// The "-" of the line between two labels at pixels a module: 4.8 a pixel, rounded.
int TiretsSeparateur(int pixels);

// The label text of F. For q 0 it starts with the hive's name and ":"; then, each when ticked:
// the queen text on one line, the last visit, treatment, feeding and varroa count ("12
// varroa(s) en 7 jour(s)"), the partition; double blanks folded, no final line break.
QString defText(const TFigure &F, std::uint8_t q, const TOptionsEtiquette &o);
// The text of F's label when every hive gets one: defText of mode 1, or the hive's name and ":"
// when nothing is ticked.
QString TexteEtiquetteRucher(const TFigure &F, const TOptionsEtiquette &o);

// One label of the document: the hive's name and its code (empty when it could not be encoded:
// its message is written instead).
struct TEtiquetteQR {
    QString nom;
    TMatriceQR code;
};

// The labels document: each label's name on a line and its code below it at pixels a module,
// a line of TiretsSeparateur(pixels) "-" between two labels.
void DocumentEtiquettes(QTextDocument &doc, const std::vector<TEtiquetteQR> &etiquettes, int pixels);
// The same document as RTF, its pictures in PNG.
QByteArray RtfEtiquettes(const std::vector<TEtiquetteQR> &etiquettes, int pixels);
