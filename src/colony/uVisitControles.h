#pragma once
// The inspection form's immediate reactions without the form: refused count changes, the
// brood tick rules, the varroa verdict, the slow treatment an end of treatment closes, the
// rearing yield and number, and the remarks a population problem suggests.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <cstdint>

class TFigure;
class TOBox;
struct TVisitInput;

// n in 1..250 (a royal jelly weight worth showing).
bool isOk8(int n);
// The Decim text of a dose ('' for 0).
QString getDoseTrait(std::uint16_t w);

// Refusals of the count combos: the error text, '' when the choice is possible.
// Bodies: a removal that would leave no body.
QString RefusCorps(const TFigure &f, int item);
// Supers: removing or replacing more than the hive had before the visit (haus: 0 Hausse, 1 Haussette).
QString RefusHausse(const TFigure &f, int item, int haus);
// Excluders: removing one the hive does not have.
QString RefusGAR(const TFigure &f, int item);
// Changing counts on a visit older than the hive's newest (mode 'm'): asks the user; True when
// the user declined (the combo then goes back).
bool SecuEvol(char mode, bool plusRecente, const QString &ruche, const QString &s);

// The brood ticks v made consistent: "Aucun couvain" unticks "Ponte fraiche vue", "CR enlevées"
// unticks "CR vues", and of the three kinds of queen cells only the highest stays (with the
// ticks of bits 0, 1, 2 and 6). change tells whether a rule applied.
std::uint8_t RegleCouvain(std::uint8_t v, bool &change);

// The varroa verdict label.
struct TVerdictVarroa {
    bool Montre = false;
    QString Texte;
    int Hauteur = 0;
    bool CouleurParent = true;   // after a recent treatment: no verdict, the parent's colour
    std::uint32_t Couleur = 0;   // $BBGGRR background
    std::uint32_t CouleurTexte = 0;
};
// count and days as typed; month of the visit date; chevauche: the wintering window of the
// settings crosses New Year (otherwise the days count as 0 and nothing is shown).
TVerdictVarroa VerdictVarroa(const QString &compte, const QString &jours, int mois, bool suiteTraitement,
                             char mode, bool chevauche);

// The slow varroa treatment an end of treatment closes, searched from the hive's newest visit.
struct TFinTraitement {
    bool Trouve = false;
    int Index = -1;
    int Maladie = -1;
    int Medic = -1;
    std::uint16_t Dose = 0;
    QString Texte;      // "Traitement lent ... trouvé le ..."
    bool Decolorer = false; // the hive is coloured for it: Texte is a question
};
TFinTraitement ChercheFinTraitement(const TFigure &f);
// Puts the treatment found into the inputs.
void AppliqueFinTraitement(const TFinTraitement &t, TVisitInput &in);

// "( " + accepted x 100 div grafted + "% )", '' unless both are numbers and grafted > 0.
QString RendementElevage(const QString &greffees, const QString &acceptees);
// The rearing number in force at Dat (plus 1 for a new visit), with its "#".
QString NumeroElevage(const TOBox &box, PackedDate Dat, char mode);

// What a population problem adds to the remarks, asked through the message and choice boxes.
struct TCausePopulation {
    QString Remarque;   // a new line for the remarks, '' for none
    bool OuvrirReine = false;  // "Reine absente": the queen form opens on the hive
    bool MontrerMortes = false; // the dead-bees list drops down
};
TCausePopulation CausePopulation(int popu);
// Adds a line to the remarks (the placeholder removed first).
void AjouteRemarque(TVisitInput &in, const QString &ligne);
