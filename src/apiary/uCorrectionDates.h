#pragma once
// Moving the visit of one date to another date, or deleting it, for a list of hives of one
// apiary, and the report of what was done. Window-free: the date-correction form calls it.
#include "uDatesOutils.h"

#include <QtCore/QString>

#include <functional>

class TOBox;
class TFigure;
class TVisite;

// The date of an item of the form's date list: "1er Mars 2025", or the same preceded by its
// weekday name; 0 when it is none.
PackedDate DateDeListe(const QString &item);

struct TCorrection {
    bool Faite = false; // the dates were valid and the hives were walked
    QString Rapport;    // the report (empty when nothing is to be told)
};

// What a visit wrote outside its record follows it: called with the hive and its visit as it
// was, once the visit was moved to d1 (0: deleted).
using TSuiteCorrection = std::function<void(TFigure &f, const TVisite &ancienne, PackedDate d1)>;

// Undo snapshot and modified, then for each hive named in noms (fields 1, 2, ...; at most 255;
// names that are not hives passed over silently) the visit of d0 moved to d1, or deleted when
// d1 is 0, and its other side made to follow (autreCote). An invalid d0, or an invalid d1
// other than 0, shows the date error and changes no visit.
TCorrection CorrigeDates(TOBox &box, const QString &noms, PackedDate d0, PackedDate d1,
                         const TSuiteCorrection &autreCote = {});

// The hives named in noms (as CorrigeDates reads them) that already hold a visit on d: a move
// onto d would replace it. Joined by ", "; empty when none.
QString RuchesAvecVisite(const TOBox &box, const QString &noms, PackedDate d);
