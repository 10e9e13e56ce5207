#pragma once
// One simple action recorded for many hives of an apiary at one date, without the window:
// weighing, harvest, feeding, treatment, varroa count, supers placed, truck loading and
// unloading. Each hive's visit of that date is read into a visit of its own (never the
// inspection form's working visit), completed and stored in the hive's list.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TOBox;
class TFigure;
class TEspaceVisite;

enum TActionSimple : std::uint8_t {
    asPoids = 0,
    asRecolte = 1,
    asSiropLeger = 2,
    asSiropLourd = 3,
    asCandi = 4,
    asTraitement = 5,
    asComptage = 6,
    asHausses = 7,
    asCharger = 8,
    asDecharger = 9,
};

// The caption's action text, its unit (q 0..4) and the boxes' hint.
QString TitreAction(std::uint8_t q);
QString UniteAction(std::uint8_t q);
QString ConseilAction(std::uint8_t q);
// The value a selected box of q 7..9 shows ('' for the others); toutes: selected with the
// all-hives button.
QString ValeurProposee(std::uint8_t q, bool toutes);
// Why "Appliquer et fermer" cannot store the action yet, as the form says it; empty when it can.
// uneValeur: a box holds a value (selected or not: only such boxes are stored).
QString RaisonNonPrete(std::uint8_t q, bool uneValeur, PackedDate date, int produit, const QString &jours);
// Nothing is missing: "Appliquer et fermer" is enabled.
bool ActionPrete(std::uint8_t q, bool uneValeur, PackedDate date, int produit, const QString &jours);

// One hive's box: its text ('' = not selected) and, for a harvest, the supers taken off (0..3).
struct TLigneAction {
    QString ruche;
    QString valeur;
    int retirees = 0;
};

struct TParamsAction {
    std::uint8_t quoi = asPoids;
    PackedDate date = 0;
    int produit = -1;       // honey kind (q 1, -1 = the first) or treatment product (q 5)
    QString jours = QStringLiteral("7"); // test days (q 6)
};

// What the program around does for the action (the workspace, the supers naming, the truck).
struct THotesAction {
    // The naming of the super placed on f at date; False stops further asking.
    std::function<bool(TFigure &f, PackedDate date)> reperage;
    // f goes to the truck (its visit with movement 4 is stored); False when it stays.
    std::function<bool(TFigure &f)> charge;
    // The truck's hive nom comes into the box (movement 6 at date); False when it stays.
    std::function<bool(const QString &nom, PackedDate date)> decharge;
};

struct TBilanAction {
    bool refus = false;       // a value was refused (after its message): nothing written
    QStringList affectees;    // hives whose visit was written, in box order
    QStringList sansEffet;    // hives refused (supers at their limit, the truck refusing)
};

// Every value of the selected boxes is one the visits can hold; False after the range message
// ("Ce nombre doit être compris entre 0 et 254", or the days' and counts' own ranges).
bool VerifieValeurs(const TParamsAction &p, const std::vector<TLigneAction> &lignes);
// Applies the action to the hives of box whose box holds a text: one undo snapshot of box before
// the first write, the box marked modified. The hives not found in box are passed by.
TBilanAction AppliqueAction(TOBox &box, const TParamsAction &p, const std::vector<TLigneAction> &lignes,
                            TEspaceVisite &espace, const THotesAction &hotes);
