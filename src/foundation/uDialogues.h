#pragma once
// Doors of the small generic dialogs: the one-of-n choice, the text input, the date input
// and the self-closing note. The widgets layer installs the real forms at start-up; tests
// install scripted responders, so nothing here ever waits on a person.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>

// ---- Choice -----------------------------------------------------------------------------

// Quoi of a choice closed without a click (Escape, the window's close): no item has it.
inline constexpr std::uint8_t ChoixFerme = 0xFF;

// The answer of the last Choisir. A choice closed without a click answers nothing: Clic false,
// Quoi ChoixFerme, Item empty, never an earlier call's answer. Callers treat it as their
// harmless item.
struct TChoix {
    std::uint8_t Quoi = ChoixFerme; // index of the chosen item
    QString Item;                   // text of the chosen item
    bool Clic = false;              // the call ended with a click (not with the form closed)
    // The number in the first word of Item (tolerant parse); $FFFF when that word is empty.
    std::uint16_t ValChoix() const;
};

// The items of chx, each one followed by "|" ("OUI|NON|"); a last item without its "|" is left out.
QStringList ChoixItems(const QString &chx);

// Asks for one item of chx modally: the clicked item's index and text, or the closed answer.
const TChoix &Choisir(const QString &Desc, const QString &chx, bool Err = false, const QString &Titre = QString());
// The last answer (also the result of Choisir).
const TChoix &Choix();

// Returns the clicked index, or -1 when the form was closed without a click.
using ChoixHandler = std::function<int(const QString &desc, const QStringList &items, bool err, const QString &titre)>;
ChoixHandler SetChoixHandler(ChoixHandler handler);

// ---- Text input -------------------------------------------------------------------------

// Modes bits of GetStr.
enum : std::uint8_t {
    gsRefusNoms = 0x10, // refuse the characters refused in names instead of Refus
    gsChiffres = 0x40,  // digits only; cancel also empties the text
};

// The characters refused in names (hive and apiary names become file names).
QString CarsRefusesNoms();
// The refused characters of one input: the name set with gsRefusNoms, otherwise Refus.
QString GetStrRefus(std::uint8_t Modes, const QString &Refus);
// Position of the first character of texte the input refuses, -1 when it has none.
int GetStrPremierRefuse(const QString &texte, const QString &refus, std::uint8_t Modes);
// The text handed back: without one trailing ",".
QString GetStrResultat(const QString &texte);

struct TGetStrDemande {
    QString Capt;   // caption
    QString Chaine; // its lines fill the list; the first stands in the input as a hint
    QString Explic; // explanation, hidden when empty
    QString Refus;
    int Largeur = 0; // form width when > 0
    std::uint8_t Modes = 0;
    bool Posit = false; // next to the active form instead of centred on the screen
    // Why a text is refused at OK (the form stays open with it); empty when accepted.
    std::function<QString(const QString &)> Controle;
};
struct TGetStrReponse {
    bool ok = false;
    QString texte; // the input's text as it stood when the form ended
};
using GetStrHandler = std::function<TGetStrReponse(const TGetStrDemande &)>;

// Asks for a text; Chaine receives the input's text (without one trailing ",") whatever the
// button, and the result is true for OK.
// A controle given checks the text at OK; a text it refuses is said (warning) and gives false.
bool GetStr(const QString &Capt, QString &Chaine, const QString &Explic = QString(), const QString &Refus = QString(),
            int Largeur = 0, std::uint8_t Modes = 0, bool Posit = false,
            const std::function<QString(const QString &)> &controle = {});
GetStrHandler SetGetStrHandler(GetStrHandler handler);

// ---- Date input -------------------------------------------------------------------------

// Modes of the date input.
enum : std::uint8_t {
    gdIntervention = 0, // the working date, with the replace-system-date box
    gdEclosion = 1,     // a queen's expected hatching, no year button
    gdCreationRucher = 2,
    gdEncagement = 3,
};

// The caption of the date input in mode md.
QString GetDateCaption(std::uint8_t md);

struct TGetDateReponse {
    bool ok = false;
    std::uint16_t date = 0;       // PackedDate chosen (0 on cancel)
    bool remplaceSysteme = false; // mode 0 only: the box "replace the system date" was ticked
};
using GetDateHandler = std::function<TGetDateReponse(std::uint8_t md)>;

// Asks for a date; the caller applies it (working date, queen, apiary...), nothing else changes.
TGetDateReponse GetDate(std::uint8_t md);
GetDateHandler SetGetDateHandler(GetDateHandler handler);

// ---- Self-closing note ------------------------------------------------------------------

struct DelayMsgHandler {
    std::function<void(int ms, const QString &a, const QString &b)> go;
    std::function<void()> hide;
};

// Shows the note a (coloured or hinted by b); with ms > 0 it beeps, stays ms milliseconds
// and goes; with ms = 0 it stays until HideDelayMsg.
void DelayMsg(int ms, const QString &a, const QString &b = QString());
void HideDelayMsg();
DelayMsgHandler SetDelayMsgHandler(DelayMsgHandler handler);
