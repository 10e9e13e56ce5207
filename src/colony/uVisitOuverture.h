#pragma once
// The inspection form's own rules that need no window: its caption in each mode, the supers
// history lines a replaced visit takes away, the remarks menu read from its file, and the
// characters the text panes refuse.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QList>
#include <cstdint>

// The caption of the form opened in mode on hive ruche of apiary rucher; Dat as Go gets it.
// Empty for 'm' (the caption stays as the previous mode left it).
QString CaptionVisite(char mode, const QString &rucher, const QString &ruche, PackedDate Dat);

// The supers history hausses without its lines of day Dat: a line goes when one of its words is
// exactly that day and month ("1/5" or "01/05", with or without a year); "11/5" and "21/5"
// stay for the 1st of May.
QString RetireHaussesDuJour(const QString &hausses, PackedDate Dat);

// The right-click menu of the remarks pane, from the lines of "Modèles/Remarques.txt".
struct TMenuRemarques {
    struct Rubrique {
        QString titre;
        QStringList textes; // the sub-items; a click inserts the text without its "&"
    };
    QList<Rubrique> rubriques;
};
TMenuRemarques LitMenuRemarques(const QString &texte);
QString CheminRemarques();

// What the remarks and rearing panes refuse (they separate stored texts); the origin edit
// refuses a blank too.
inline constexpr QStringView CarsRefusesMemo = u"²:£$µ#~|";
inline constexpr QStringView CarsRefusesOrig = u"²:£$µ#~| ";
// s without the characters of refus (a paste goes through it).
QString SansCaracteres(const QString &s, QStringView refus);

// The placeholder texts of the remarks and rearing-destination panes.
QString TexteExempleRemarques();
QString TexteExempleDestCR();
