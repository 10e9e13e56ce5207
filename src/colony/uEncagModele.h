#pragma once
// The queen-caging cycles of the whole operation, kept in the setting encag, without the
// window: reading the setting (a malformed cycle is named, not fatal), the dated steps of a
// cycle, the calendar text of one apiary or all, adding and deleting a cycle, and the visits
// and colours a cycle gives to the hives of its apiary.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <vector>

class TOBox;
class TFigure;

// One cycle: date number + "²" + apiary + "£" + hives.
struct TCycleEncag {
    PackedDate date = 0;
    QString rucher;
    QString ruches;  // as entered: separated by blanks or commas
    QString brut;    // the text of the setting
    int position = 0; // index among the setting's "|"-separated parts
    bool valide = false;
    int rang = 0;    // 1-based rank among all cycles in date order
};

// Every cycle of the setting in date order (the setting's texts sorted); empty parts skipped.
std::vector<TCycleEncag> LitCycles(const QString &reglage);

struct TEtapeEncag {
    PackedDate date = 0;
    QString texte;
};
// Day 0 caging, +9, +12, +3.
std::vector<TEtapeEncag> EtapesEncag(const TCycleEncag &c);

// The calendar: the title, then for each cycle of rucher (all when empty; a cycle without an
// apiary belongs to rucherCourant) its line and its steps. cycles: the cycles shown, in order.
struct TCalendrierEncag {
    QStringList lignes;
    std::vector<TCycleEncag> cycles;
};
TCalendrierEncag Construire(const QString &reglage, const QString &rucher, const QString &rucherCourant,
                            const QString &exploitation);

// The hive names of a cycle.
QStringList RuchesDuCycle(const TCycleEncag &c);

// The setting with one cycle more. A name holding one of the setting's separators ("|", "²",
// "£") is refused: erreur is set and the setting comes back unchanged.
QString AjouteCycle(const QString &reglage, PackedDate d, const QString &rucher, const QString &ruches, QString &erreur);
// The setting with the cycles of apiary ancien (whatever its case) given to nouveau, after a
// rename; the other parts as they were. A name holding a separator changes nothing.
QString RenommeRucherDesCycles(const QString &reglage, const QString &ancien, const QString &nouveau);
// The setting without the part at position (TCycleEncag::position), the others intact.
QString SupprimeCycle(const QString &reglage, int position);

// Gives the hives of the cycle found in box the fill colour id; the names not found are skipped.
// Returns the hives coloured.
std::vector<TFigure *> ColoreCycle(TOBox &box, const TCycleEncag &c, std::uint8_t id);
// Sets the queen bit "encagée" in the visit of the cycle's date of each hive found in box (a new
// visit when none) and adds the date to the apiary's visit dates. Returns the hives written.
std::vector<TFigure *> IntegreEncagement(TOBox &box, const TCycleEncag &c);

// 0-based line of the fill legend holding "encagée"; -1 when none.
int LigneEncagee(const QStringList &legende);
