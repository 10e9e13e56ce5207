#pragma once
// The texts a hive composes about itself: the queen text, the queen number with its pedigree,
// the mother hive's name, the current-state text of the information bubble, and the label its
// symbol shows in each display mode.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

class TFigure;

// The filiation list of the queen block (index = bits 2..0 of word 6).
const QStringList &ListeFiliations();

// The mother hive: letter of word 9 ('A'..'Z') + number of word 10 (1..999); '' otherwise.
QString GetSoucheName(const TFigure &F);

// '' unless the queen number (word 2) is 1..9999; else ancestor-mother-queen, a missing
// number (0 or $FFFF) written "?".
QString buildNumRn(const TFigure &F);

// The queen text; Sep "\r" gives the long form with indented lines, any other the short one.
QString InfoReine(const TFigure &F, const QString &Sep);

// The queen disc of label mode 0: its letter and colours ($BBGGRR); Montre is False for a
// state above 10 (no disc).
struct TDisqueReine {
    bool Montre = false;
    QChar Lettre;
    std::uint32_t Fond = 0;
    std::uint32_t Texte = 0;
    std::uint32_t Plume = 0;
};
TDisqueReine DisqueReine(const TFigure &F, std::uint8_t CopyPrint);

// "Partition gauche " / "Partition droite " (g != 0: left) + "placée en position " + i, or
// "enlevée" for i = 0; '' when there is no current hive or i > 15.
QString InfoPartition(std::uint8_t i, std::uint8_t g);

// The current-state text: equipment line (with the short queen text when Rne is given), the
// newest observation of each kind with its age (ageOp 0 none, 1 "il y a", 2 the date), the
// rearing start; every line ended by nl. Without anything to say and without Rne:
// ";Aucune donnée". The last character is always cut.
QString InfoRuche(const TFigure &F, std::uint8_t ageOp, const TFigure *Rne, QChar nl);

// The label a symbol shows below its name in display modes 1..6 (0 is the queen disc, 7
// nothing): text and colours ($BBGGRR). Montre is False when the mode has nothing to show.
struct TEtiquette {
    bool Montre = false;
    QString Texte;
    std::uint32_t Fond = 0;
    std::uint32_t Couleur = 0;
};
TEtiquette EtiquetteRuche(const TFigure &F, std::uint8_t Display);
