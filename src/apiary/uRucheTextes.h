#pragma once
// The texts a hive composes about its queen: the queen text, the queen number with its
// pedigree, and the mother hive's name.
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
