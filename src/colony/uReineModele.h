#pragma once
// The queen block of a hive as the queen form edits it, without the window: the form's fields
// read from a block (opening), the typed fields turned into a new block or a French refusal
// (validation, on a copy: nothing is written unless every check passed), the marking colour,
// the pedigree code, the mother-hive name, the queen numbers, the history search, the sale and
// the erase.
#include "uApiTypes.h"
#include "uDatesOutils.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

class TFigure;
class TVisiStack;

// The state radio group of the form.
enum TEtatForme : int {
    efAucun = -1,
    efAvecReine = 0,
    efCellule = 1,
    efOrpheline = 2,
    efBourdonneuse = 3,
};

// What the form shows or what the user typed. Dates are 0 when the control is blank; the
// number edits hold their text as typed.
struct TSaisieReine {
    int etat = efAucun;
    bool avecOeufs = false;
    bool vierge = false;
    bool anticiper = false;
    bool blanc = false; // "Toujours marquer les reines en blanc"
    int race = -1;      // index in ListeRaces(); -1 for a typed race or none
    QString raceTexte;
    int filiation = 0;
    QString souche;     // the mother hive, "A12"
    QString numMere;
    QString numAncetre;
    QString numero;
    bool numeroTape = false;
    PackedDate naissance = 0;
    PackedDate marquage = 0;
    QString commentaire; // the pane's text; empty while the placeholder shows
    QString pedigree;
};

// The form's fields from hive f (opening, Go steps 5 to 8). When a royal cell's expected
// hatching date is before today the form shows a virgin queen, unsaved, with the message.
struct TOuvertureReine {
    TSaisieReine saisie;
    QString message; // "Une Nouvelle reine est née le ..." or ''
    bool nonSauve = false;
};
TOuvertureReine OuvreReine(const TFigure &f, bool rnBlanc);

// The outcome of a validation. ok: the new block and texts to commit; otherwise erreur is the
// whole text of the error box and nothing is to be written.
struct TValidationReine {
    bool ok = false;
    QString erreur;
    Tr reine{};
    QString attribRn;
    QString raceReine;
    bool rnBlanc = false;     // the white-marking setting, when the state went through Save01
    bool changeRnBlanc = false;
    QString statut;           // the status line about a typed number, or ''
};
// Checks s against f's block and gives the block to store. index is the queen-number index
// (IndexNumerosReines) used to say where a typed number is already in use.
TValidationReine ValideReine(const TFigure &f, const TSaisieReine &s, const QString &index);
// Commits an accepted validation to f (block, attribRn, RaceReine) and the white-marking
// setting; a refused one changes nothing and gives False.
bool AppliqueReine(TFigure &f, const TValidationReine &v);

// Stored queen state of a dated queen: 1 with white marking, else (anticipate + birth year)
// mod 5, the marking colour's index.
std::uint16_t CouleurStockee(PackedDate naissance, bool anticiper, bool blanc);
// Index of the dot drawn on the queen picture: the stored colour when both dates are valid,
// 5 (no dot) otherwise.
int IdCouleurPoint(PackedDate naissance, PackedDate marquage, bool anticiper, bool blanc);

// The default pedigree code: the race letter ("H" for races 0 and 22, "B" for 1, "N" for 11),
// then, when naissance is a valid date, the year less 2000 and the number as typed.
QString PedigreeDefaut(std::uint16_t race, PackedDate naissance, const QString &numero);

// A mother-hive name: one letter 'A'..'Z' and a number 1..999 (blanks around ignored).
struct TSouche {
    char16_t lettre = 0;
    std::uint16_t numero = 0;
};
std::optional<TSouche> LitSouche(const QString &a);
// "\"" + a + "\" n'est pas un nom de ruche correct"
QString ErreurSouche(const QString &a);
// Stores a mother-hive name in words 9 and 10; False (block unchanged) when it is refused.
bool SetSoucheNum(Tr &reine, const QString &a);

// The word of a queen number that means none.
inline constexpr std::int32_t AucunNumeroReine = 0xFFFF;
// A queen number as typed: 0 for an empty text, 1..65534 otherwise; nullopt for anything
// else (65535 reads as "none" in the block and is refused too).
std::optional<std::uint16_t> GetNum(const QString &texte);
// The refusal of a typed number; a typed 65535 is told why it is refused.
QString ErreurNumero(const QString &texte);

// The queen-number index: one line for each numbered queen, its number, its hive and the
// hive's apiary ('' for the workshop), so that namesakes of two apiaries stay apart.
struct TNumeroReine {
    QString ruche, rucher;
};
void AjouteNumeroReine(QString &index, std::uint16_t numero, const QString &ruche, const QString &rucher);
// The hives holding queen number sNum in index, in its order; none for an empty number.
std::vector<TNumeroReine> findByNum(const QString &index, const QString &sNum);

// Lineage label: ancestor-mother-number, "?" for an empty or 0 part.
QString SetAncLab(const QString &ancetre, const QString &mere, const QString &numero);

// The history search over a hive's visits, newest first, down to the newest visit where the
// queen was introduced or replaced (older visits were about an earlier queen).
struct TTrouvailles {
    PackedDate naissance = 0;
    PackedDate marquage = 0;
    std::uint16_t numero = 0;
    QString message; // '' when nothing was found
};
TTrouvailles ChercheHistorique(const TVisiStack &visites, const QString &ruche, bool numeroVide,
                               bool marquageValide, bool naissanceValide);

// The memo line of a sold queen: "   Reine " + pedigree + " issue de " + hive + " vendue le "
// + d/m + " à".
QString LigneVente(const QString &pedigree, const QString &ruche, PackedDate jour);

// The sale: the block cleared (state orphan), the line handed to the memo window's sold
// queens (mode 9). Gives the line.
QString VendReine(TFigure &f, const QString &pedigree, PackedDate jour);

// Every word $FFFF, no comment, pedigree nor race: the hive has no queen text.
void EffaceReine(TFigure &f);

// The texts the form shows per state: caption and panel colour ($BBGGRR).
struct TPresentationReine {
    QString caption;
    std::uint32_t couleur = 0;
    QString titreNaissance; // title of the birth-date box
};
TPresentationReine PresentationReine(int etat, bool vierge, bool avecOeufs, const QString &rucher,
                                     const QString &ruche);

// The caption once the birth date changed: "\"" + apiary + "\" - Reine de " + hive + " agée de "
// + the age from the birth date to today.
QString CaptionAge(const QString &rucher, const QString &ruche, PackedDate naissance);

// Placeholder of the comment pane (never stored as text).
inline constexpr char16_t PlaceholderCommentaire[] = u"Commentaires sur la reine";
