#pragma once
// The moves of the operation tree: a hive dropped on another apiary or the workshop, a queen
// dropped on another hive. The routines take what was dragged and where as names, open the
// apiaries they need in their tabs and ask through the dialog seams.
#include <QtCore/QString>

class IFenetreRuchers;
class TEspaceTravail;
class TOBox;

// An apiary of the operation tree: a season apiary by its name, or the workshop.
struct TRucherArbre {
    QString nom; // the apiary's name (not used for the workshop)
    bool atelier = false;
    // The caption of its tab ("Atelier" for the workshop).
    QString Caption() const;
};

// r opened in its tab (or its tab shown), quietly when its file is missing: its box, nullptr when
// none is open under its caption.
TOBox *OuvreRucherArbre(TEspaceTravail &espace, IFenetreRuchers &fenetre, const TRucherArbre &r);

// Hive nom of apiary origine dropped on apiary cible: it moves there (to the workshop, after a
// question, as an empty box), renamed first when cible holds its name, and both apiaries are
// written, the receiving one first. Nothing moves when cible cannot take it. rang: its rank in
// origine's list as the tree showed it, which tells it from the workshop's other boxes of its
// name (-1: the one of that name).
void DeplaceRuche(TEspaceTravail &espace, IFenetreRuchers &fenetre, const TRucherArbre &origine, const QString &nom,
                  const TRucherArbre &cible, int rang = -1);
// The queen of hive source of apiary rucherSource dropped on hive cible of apiary rucherCible:
// cible takes it (after a question when it has a queen or is drone-laying), source is orphaned.
void DeplaceReine(TEspaceTravail &espace, IFenetreRuchers &fenetre, const TRucherArbre &rucherSource, const QString &source,
                  const TRucherArbre &rucherCible, const QString &cible);
