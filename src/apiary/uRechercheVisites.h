#pragma once
// The search in the visits of chosen hives of one apiary: words in the remarks, royal cells of
// the rearings, a larvae origin, frames given to or taken from other hives. Window-free: the
// search form shows the lines and opens the visit of a clicked one.
//
// Each visit is read into a visit of the search's own, never into VisiteTravail.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <vector>

class TOBox;
class TFigure;

// The kinds of the search, in the order of the form's list.
enum TSorteRecherche : std::uint8_t {
    rvRemarques = 0,
    rvCRProduites,
    rvCRVendues,
    rvCRCeRucher,
    rvCRAutreRucher,
    rvSouche,
    rvCadresExportes,
    rvCouvainExporte,
    rvMielExporte,
    rvCadresImportes,
    rvCouvainImporte,
    rvMielImporte,
    rvAucune,
};

// The items of the kind list, by index.
QStringList ItemsSorteRecherche();

struct TOptionsRecherche {
    bool MotsEntiers = false;   // "Mots entiers"
    bool ChaineEntiere = false; // "Chaine entière": all the words, in order
    bool Casse = false;         // "Respecter la casse"
    bool Accents = false;       // "Respecter les accents"
};

// The visit a result line comes from. The day and month a line shows do not tell the year of
// a visit kept from an earlier season, so each line keeps its visit's whole date.
struct TOrigineLigne {
    QString Ruche;      // empty for the headings and the closing lines
    PackedDate Date = 0;
};

struct TResultatRecherche {
    QStringList Lignes; // the lines of the result pane, the closing lines included
    std::vector<TOrigineLigne> Origines; // line for line
    bool Trouve = false;
};

// Searches the visits (newest first) of the hives named in ruches (blank, tab, ",", ":" or ";"
// separated; at most 255) of box. A name that is not a hive of box shows the hive list's
// not-found message and is passed over.
TResultatRecherche ChercheVisites(const TOBox &box, const QString &ruches, std::uint8_t sorte, const QString &mots,
                                  const TOptionsRecherche &options);

// The hive label of a result line: the name and a blank, padded on the left to 5 characters.
QString EtiquetteRecherche(const QString &nom);

// What line ligne (0-based) of a search of box designates: the hive and the visit date it comes
// from. Headings, the closing lines, empty lines and a line past the end give no hive and date
// 0 without a message; a hive no longer in box shows the not-found message.
struct TCibleResultat {
    TFigure *Ruche = nullptr;
    PackedDate Date = 0;
};
TCibleResultat CibleResultat(const TOBox &box, const TResultatRecherche &resultat, qsizetype ligne);

// "Voir la visite" may open the visit of a result of this kind.
bool SorteOuvreVisite(std::uint8_t sorte);
