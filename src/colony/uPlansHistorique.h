#pragma once
// The plan history of a hive without its window: one row per visit holding a plan token (its
// date and one compact plan a body or super), grouped by season with a label above each
// season's rows, and the positions the window lays them out at.
#include <QtCore/QString>

#include <cstdint>
#include <vector>

class TFigure;

// One compact plan of a row.
struct TPlanLigne {
    int Index = 0;     // 0..7 bodies, 8..15 supers
    QString Plan;      // padded with blanks to Cadres letters
    int Cadres = 10;
    bool Hausse = false;
    QString Aide;      // "Corps " + n or "Hausse " + n
    int X = 0;
    int Largeur = 0;
};

// One row: the date button and the plans.
struct TLignePlans {
    std::uint16_t Date = 0;
    QString Legende; // day/month
    QString Aide;    // "Cliquer pour voir / modifier la visite du " + the date with the month name
    int Y = 0;
    std::vector<TPlanLigne> Plans;
};

// The label of one season.
struct TEtiquettePlans {
    int Annee = 0;     // two digits
    QString Texte;     // " Evolution de " or " Aucun plan pour " + hive + " en 20" + yy + " "
    int Top = 0;
    std::uint32_t Couleur = 0; // the season's queen-marking colour ($BBGGRR)
};

struct THistoPlans {
    std::vector<TLignePlans> Lignes;
    std::vector<TEtiquettePlans> Etiquettes;
    bool Converti = false; // an old-form plan token was converted and stored back
};

// Which seasons the window shows.
enum : int {
    apCourante = 0,   // the current season
    apPrecedente = 1, // the visits before the current season
    apDeux = 2,       // both
};

// The rows of hive f for annees; old-form plan tokens are converted and stored back into f's
// visits (Converti then set: the apiary must be marked modified).
THistoPlans HistoPlans(TFigure &f, int annees);
