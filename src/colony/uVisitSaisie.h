#pragma once
// The inspection form's controls as typed values, and the two directions between them and a
// visit: Encode writes the controls into a visit, FillControls reads a stored visit back into
// the controls. A combo is its item index (-1 = nothing chosen), a count combo its number
// (-1 = empty), an edit its text, a tick box a boolean, a tick list a bit mask.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>

class TVisite;
struct TFormePlan;

// The division pane's text while nothing was added.
inline constexpr QStringView TexteDivisionVide = u"\r\nRésumé des actions";

struct TVisitInput {
    PackedDate Date = 0; // mjDate; 0 = no date yet
    bool Visible = true;    // the form is shown (plans and remark are read only then)
    bool DivisionVisible = false; // the page "Division ou EA" is shown (new visits)

    // Abeilles
    std::uint16_t RnBox = 0;  // ccRnBox
    QString Num;              // edNum
    std::uint8_t CouvBox = 0; // ccCouvBox
    int Popu = -1;
    int Comport = -1;
    std::uint8_t Mortes = 0;  // ccMortes
    int TailleEN = -1;        // natural swarm
    int PrimSec = -1;
    int ProvEN = -1;
    QString RucheEN;          // source hive of the swarm, '' = none

    // Ruche
    QString Poids;
    int Mouv = -1;
    int Corps = -1;  // item of ItemsCorps()
    int Hausse = -1; // item of ItemsHausse
    int Haus = 0;    // 0 Hausse, 1 Haussette (never emptied)
    int GAR = -1;
    QString RecMiel;
    int Miels = -1;
    QString RecPollen;
    QString RecPropo;
    QString RecGR;
    int GrilleEntree = -1;
    int Isolation = -1;
    int Mort = -1;

    // Cadres
    int Gauche = -1; // item index: 0 "Enlever", 1..11 positions
    int Droit = -1;  // 0 "Enlever", 2..12 positions
    int CadresOccupes = -1;
    int CCgauf = -1;
    bool Amorce = false;
    bool Jambage = false;
    int Construits = -1;
    int CCvus = -1; // item of ItemsCCvus
    int CCajout = -1;
    int CCenlev = -1;
    bool RetBees = false;
    int CPvus = -1;
    int CPajout = -1;
    int CPenlev = -1;
    QString PosCire;

    // Apport
    QString NourQuant;
    int NourSuc = -1;
    int Maladie = -1;
    int TraitAction = 0; // 0 "Traitement", 1 "Arret du traitement"
    QString DoseTrait;
    int Medic = -1;
    int RnTrait = -1;
    QString Varroas;
    QString JourVar;
    bool SuiteTraitVar = false;

    // Elevage
    QString ElevNum;               // the rearing number after "#"
    PackedDate GreffeDate = 0;  // graft date of a stored rearing; 0 = the visit's date
    QString Orig;
    QString NGreff;
    QString NAccept;
    bool Couveuse = false;
    QString DestCR;                // CR LF line breaks
    bool DestCRExemples = true;    // the pane shows its examples (never stored)

    // Remarques
    QString Remarque;              // CR LF line breaks
    bool RemarqueExemple = true;   // the pane shows its placeholder (never stored)

    // Météo
    QString Temp;
    int Ciel = -1;
    int Vent = -1;
    int DirVent = -1;
    int Sol = -1;

    // Division ou EA
    QString DivText = TexteDivisionVide.toString();

    // Plans: bodies 1..8, then supers 1..8, one letter a frame.
    std::array<QString, 16> Plans;
};

// Removes the characters that separate stored texts ("²", "~", "£") from a typed value.
QString SansSeparateurs(const QString &s);

// Writes the controls into v: every byte and word afresh, tokens rewritten or left as the
// rules say (the frame-transfer tokens A, B, C, M always survive). v's date list entries are
// the caller's business.
void Encode(const TVisitInput &in, TVisite &v);

// Reads stored visit v into in (emptied first; plans not in the plan string stay as they were). An old-form plan string
// is converted with forme and stored back into v: True then.
bool FillControls(TVisite &v, TVisitInput &in, const TFormePlan &forme);

// in emptied as when the form's inputs are cleared: the temperature and the kind of super
// stay, the plans become blank plans of the hive's frames.
void Vider(TVisitInput &in, int cadresCorps, int cadresHausse);

// The stored text of v ("pool~remark") is longer than a visit keeps (510 characters).
bool TexteTropLong(const TVisite &v);
