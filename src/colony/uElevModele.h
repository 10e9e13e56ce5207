#pragma once
// One queen-rearing cycle in a rearing hive, without the window: the cycle days and their
// stages and tasks, the rearing state against a date, the cycle's options in the queen block,
// the calendar model rendered for a transfer date, and the visit token that records the cycle.
#include "uApiHote.h"
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <vector>

class TFigure;
class TOBox;
class TVisite;

// Objectives of a cycle (" Objectif principal de l'élevage ").
const QStringList &ObjectifsElevage();

// Word 5 of a cycle whose controls are enabled without a date.
inline constexpr std::uint16_t ElevageSansDate = 0x1C00;
// Incubation lengths the planner accepts.
inline constexpr int IncubMin = 11;
inline constexpr int IncubMax = 15;

// The planner refuses to open: '' when it may, else the text of the box.
QString RefusElevage(bool aRuche, int incub);

// Stage of cycle day jour on the 15-day scale: jour x 15 div incub (0..16).
int StadeDuJour(int jour, int incub);
// "Stade " + phase + " : " + detail; stage 16 "Emergence : Naissance de la reine".
QString GetPhase(int jour, int incub);
// "\r" followed by the task of the day's stage (nothing more on a day without one).
QString GetAFaire(int jour, int incub, bool incubateur);
// The date of cycle day jour: the transfer is day 4.
PackedDate DateDuJour(PackedDate transfert, int jour);
// "J-3 : " ... "J : " ... "J+1 : " then the weekday name and the date.
QString LibelleJour(PackedDate transfert, int jour);

// 0 none, 1 to come, 2 in progress (transfer day to 16 days after, both included), 3 finished.
std::uint8_t GetActuel(const TFigure &f, PackedDate courante);
// The transfer date of f's cycle (queen word 5; 0 = no rearing).
PackedDate retrouveDate(const TFigure &f);
// "Aucun élevage n'est planifié", "Elevage à venir", "Elevage en cours", "Elevage terminé".
QString TexteActuel(std::uint8_t actuel);

// The options of a cycle. They live in the bits of word 6 the queen leaves free, under a
// marker, so that its filiation, virgin and anticipate bits stay the queen's and word 11 is
// written back as read; a block without the marker reads them where earlier builds kept them
// (word 11 under the same marker), else from word 6 (incubator bit 1, objective bit 2) as
// older files wrote them.
struct TOptionsElevage {
    bool incubateur = false;
    int objectif = 1;
};
TOptionsElevage LitOptions(const TFigure &f);
void EcritOptions(TFigure &f, const TOptionsElevage &o);

// Validation of the planner: word 5 := transfer date, options; a hive that does not keep its
// queen becomes orphan; property byte 5 := conserve.
void ValideElevage(TFigure &f, PackedDate transfert, const TOptionsElevage &o, bool conserve);
// "Supprimer": word 5 := 0; a hive that kept its queen loses byte 5, another becomes orphan.
void ArreteElevage(TFigure &f);

// The model file of an objective: "G" + "A", "R" or "RC" (objective 1 with incubator) or
// nothing, + ".txt".
QString NomModele(const TOptionsElevage &o);

// One line of a rendered calendar.
struct TLigneCalendrier {
    enum TStyle : std::uint8_t { Normal, Titre, Vide };
    TStyle style = Normal;
    QString texte;   // a heading carries its three tabs
    int gras = 0;    // Normal: characters before the first ':' (bold red)
};
// The markers "J+n " / "J-n " replaced by dated texts (n scaled when incub < 15), the
// abbreviations expanded as whole words, comments dropped; the last line shows even without
// a final line break.
QString RemplaceMarqueurs(const QString &texte, PackedDate transfert, int incub);
QString DevelopperAbreviations(const QString &texte);
std::vector<TLigneCalendrier> RendCalendrier(const QString &modele, PackedDate transfert, int incub);

// The rearing token of a visit: "0 " + number + " " + transfer date + " _ _ _ " + "X " or "_ "
// + objective. An existing token keeps its number, origin, counts and destinations.
QString JetonElevage(const QString &existant, std::uint16_t numero, PackedDate transfert, const TOptionsElevage &o);

// Writes the cycle into f's visit of the transfer date (a new visit when none): the token E
// numbered one past the rearing in force at that date in box. Gives "créée" or "complétée".
QString IntegreElevage(TOBox &box, TFigure &f, PackedDate transfert, const TOptionsElevage &o);

// The planner as the hive texts and the apiary's alerts see it: the state against the working
// date and the task of a day, on the incubation length of the settings (15 when it is out of
// range).
class THotePlanningElevage : public IHotePlanning {
public:
    std::uint8_t EtatElevage(const TFigure &f) override;
    QString TacheElevage(std::uint8_t jour) override;
};
