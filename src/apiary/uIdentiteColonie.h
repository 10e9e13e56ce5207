#pragma once
// Which colony a hive is. Within one place (an apiary's composition on a day, the truck, the
// cellar, the workshop, the dead colonies) a name is unique; across places a name proves
// nothing: beekeepers number their hives R1, R2... in every apiary and a series of new hives
// takes those names by default. Two hives of different places are one colony only when the
// program moved it there: its records agree in what a move keeps, or the movement logs date
// its leaving and its arrival. Every look beyond one apiary asks here.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <vector>

class TFigure;
class TModiStack;

// The characters a hive name is made of: '!', '-', '0'..'9', 'A'..'Z', '_', 'a'..'z'. None of
// them is a separator or a dot, so a name is always a safe file name.
bool CaractereNomRuche(QChar c);
// Where nom stands whole in t: neither preceded nor followed by a character of a hive name.
QList<qsizetype> PlacesDuNom(const QString &t, const QString &nom);
inline bool NommeRuche(const QString &t, const QString &nom) { return !PlacesDuNom(t, nom).isEmpty(); }

// Hives a and b, of two different places, are one colony carried by a move. A move keeps the
// colony's kind, queen, frames, properties, former names and visits; the place that took it
// may have gone on with visits, and the move may have marked its own day's visit with a
// movement. So: the shorter history is the other's beginning, visit by visit (the day of the
// move may differ by its movement byte alone), and when the histories are as long as each
// other the rest of what a move keeps is equal too. A hive without a visit is the other only
// when both have none and their records agree in everything, the place on the plan included.
bool MemeColonie(const TFigure &a, const TFigure &b);

// The reference in another hive's visit of day d to the name nom is explained within its own
// place: one of hives (the place's hives, the hive sauf left out) bears nom and its own visit
// of d names temoin (the hive whose entry it is). A reference names a partner of its own place
// unless nothing there explains it.
bool ExpliqueSurPlace(const std::vector<TFigure *> &hives, const TFigure *sauf, const QString &nom, std::uint16_t d,
                      const QString &temoin);

// Where a colony stood in one apiary: from arrivee (0: before anything the log knows) to
// depart (0xFFFF: still there), both days the movement log gives.
struct TSejour {
    std::uint16_t arrivee = 0;
    std::uint16_t depart = 0xFFFF;
};
// The stays of the hive named by one of noms (its name and former names) in the apiary whose movement log is log: each arrival
// ('c' created, 'i' installed, 'm' imported) opens one, each leaving ('x' exported, 'e'
// removed, 'd' destroyed, 'r' stored away) closes the one open, oldest first. A log that
// never names it gives one stay without bounds (the hive was always there).
std::vector<TSejour> Sejours(const TModiStack &log, const QStringList &noms);
// The colony named nom stood in that apiary on day d.
bool PresentLe(const std::vector<TSejour> &sejours, std::uint16_t d);
