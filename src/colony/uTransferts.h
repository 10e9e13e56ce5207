#pragma once
// Frame transfers between colonies and the division of a colony into nuclei, without windows:
// the partner names of a transfer token, the reciprocal entries written into the partners'
// visits when a visit is stored, the lines of the division page and the apiary's list of
// frame movements.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>

class TOBox;
class TFigure;
class TVisite;
class TEspaceVisite;

// One direction of a frame transfer: the token of the combo that records it here, the token
// written in each partner's visit, and the count bytes (the partner's only with one partner).
struct TSensTransfert {
    QChar Ici;
    QChar Partenaire;
    int OctetIci;
    int OctetPartenaire;
};
// Brood added (A), brood removed (C), honey added (M), honey removed (B).
const std::array<TSensTransfert, 4> &SensTransferts();
// The direction recorded here by token ici; nullptr for any other letter.
const TSensTransfert *SensTransfert(QChar ici);

// The hive names of a partner token or chooser answer: fields cut at blanks, commas, colons
// and semicolons, each without its reference "~", the first 8 distinct ones.
QStringList NomsPartenaires(const QString &valeur);
// The names of valeur with nom added once, joined by ",".
QString AjouteNom(const QString &valeur, const QString &nom);
// The names of valeur without nom, joined by ",".
QString RetireNom(const QString &valeur, const QString &nom);

// The partners named through the hive chooser for one visit, by direction (index of
// SensTransferts); a direction never chosen is not touched when the visit is stored.
struct TChoixPartenaires {
    std::array<bool, 4> Choisi{};
    std::array<QStringList, 4> Noms;
    // The apiary the chooser showed when its names were ticked ('' = the visited one).
    std::array<QString, 4> Ruchers;
    // Frames of the count that went to the nuclei of a division, not to the partner.
    std::array<int, 4> VersRuchettes{};
    void Clear() { *this = TChoixPartenaires(); }
};

// What the reciprocal entries of one store did, as "hive (apiary)" texts.
struct TBilanTransferts {
    QStringList Ecrites;
    QStringList Retirees;
    QStringList Introuvables;
    // Partner visits left without the entry: their text would have grown past what a visit keeps.
    QStringList TropLongues;
    // Old partners left with their entry: several hives of that name, in these apiaries, hold
    // it that day, and nothing tells which was the partner.
    QStringList Douteuses;
};

// The reciprocal entries of hive f (of box) for visit nouvelle just stored: for every chosen
// direction, each partner named in the visit's token gets the visited hive's name in its own
// token of that date (a visit created when missing; with a single partner its count byte too),
// and each partner named before (ancienne, the visit as stored until now, or nullptr) but no
// longer loses it. An old partner is the hive of its name, in whichever apiary of the season,
// whose visit of that day holds the visited hive's name (the one with the same count when
// several do; none when that still leaves several, said in Douteuses). A visit moved to
// another date takes its partners' entries along, to the same hives. Every partner box gets
// one undo snapshot before its first change and is marked modified.
TBilanTransferts AppliqueTransferts(TEspaceVisite &espace, TOBox &box, const TFigure &f, const TVisite *ancienne,
                                    const TVisite &nouvelle, const TChoixPartenaires &choix);

// ---- Division page

// The targets of a division: the hives of box without any visit, except the visited one.
QStringList CiblesDivision(const TOBox &box, const TFigure *visitee);
// The queen choices for a nucleus made from source.
QStringList ReinesDivision(const QString &source);
// One division line: target + ": ", each count above 0 with "CC, ", "CP, ", "CV, ", then
// "reine " + the queen choice (empty: none), the first "celle " of the line removed.
QString LigneDivision(const QString &cible, int cc, int cp, int cv, const QString &reine);
// A division line read back: the target and the counts after it, field by field.
struct TLigneDivision {
    QString Cible;
    int CC = 0, CP = 0, CV = 0;
    // 0 egg, 1 capped brood, 2 royal cell, 3 the source's queen, 4 a new queen; -1 none.
    int Reine = -1;
    bool Valide = false;
};
TLigneDivision LitLigneDivision(const QString &ligne);
// The status text after a target was used: the targets left, or that all were used.
QString ResteCibles(int n);

// ---- The frame-movement list (mode 'o')

// The pane lines of box's frame movements: brood (token C), then honey (token B).
QStringList MouvCadres(const TOBox &box);
