#pragma once
// Which colony a hive is. Within one place (an apiary's composition on a day, the truck, the
// cellar, the workshop, the dead colonies) a name is unique; across places a name proves
// nothing: beekeepers number their hives R1, R2... in every apiary and a series of new hives
// takes those names by default, and records that agree prove nothing either (the copy form
// gives several hives the same visits on purpose). Two hives of different places are one
// colony only when the program carried it from one to the other and its movement logs say so.
// Every look beyond one place asks here.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <vector>

class TFigure;
class TModiStack;
class TOBox;

// The characters a hive name is made of: '!', '-', '0'..'9', 'A'..'Z', '_', 'a'..'z'. None of
// them is a separator or a dot, so a name is always a safe file name.
bool CaractereNomRuche(QChar c);
// Where nom stands whole in t: neither preceded nor followed by a character of a hive name.
QList<qsizetype> PlacesDuNom(const QString &t, const QString &nom);
inline bool NommeRuche(const QString &t, const QString &nom) { return !PlacesDuNom(t, nom).isEmpty(); }

// A hive as a look beyond its place sees it: the names it bore (its name first, then its
// former names) and the movement log of its place (nullptr: the truck or the cellar, which
// keep none).
struct TLieuColonie {
    QStringList noms;
    const TModiStack *journal = nullptr;
};
// f in the place whose log is journal.
TLieuColonie LieuColonie(const TFigure &f, const TModiStack *journal);
// Its name and former names.
QStringList NomsColonie(const TFigure &f);

// What tells record f apart from the other records of its name in its place (the dead colonies
// and the workshop keep every record of a name): the date of its last visit, the day it died or
// left, or without a visit its rank among them ("2e"); '' when it is the only one of its name.
QString DistinctionRecord(const TFigure &f);
// Its name as a list, a tree or a plan shows it: the name, then that distinction in parentheses.
QString NomLisible(const TFigure &f);
// The record of box shown at rank rang of its list under nom: that one while it still bears
// nom, else the first of that name (nullptr: none).
TFigure *RecordAuRang(const TOBox &box, const QString &nom, int rang);

// Hives a and b, of two different places, are one colony carried by the program from one to
// the other. Between two places with a log: one log holds a leaving ('x', 'e', 'd', 'r') of a
// name the other hive bore too, and the other log an arrival ('c', 'i', 'm') of the same day
// under one of that hive's names. With the truck or the cellar: the apiary's log holds a
// leaving of a name both bore, and no later arrival of the hive's name there explains the hive
// standing there now. Two places without a log: never.
bool MemeColonie(const TLieuColonie &a, const TLieuColonie &b);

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
