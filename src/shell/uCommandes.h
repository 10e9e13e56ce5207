#pragma once
// The one table of the main window's commands. A row is one control (menu item, toolbar
// button, key) with its objectName, caption, Tag, key, the command it runs and when that
// command may run. Several rows may run one command (a menu item, its key, a button).
// A feature binds its routine to the command's name (Commandes::Lie); a command nobody bound
// stays disabled, and the table names the commands whose feature is not built yet. The menus,
// the key handler and the toolbars are built from the rows; every run goes through
// Commandes::Execute, which does nothing while the program is busy (Pompe::Occupe) or the rule
// does not hold. The lists, trees and panels run hidden rows of the table the same way.
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QObject;

// When a command may run: every bit given must hold.
enum TQuand : std::uint16_t {
    qToujours = 0,
    qRucher = 1,         // a box is current
    qRuche = 2,          // a hive is current (run by a key without one: the "Aucune ruche" warning)
    qEnPlace = 4,        // a hive in place: a current hive in an apiary of kind 0
    qSaison = 8,         // the current box is an apiary of kind 0
    qSaisonAtelier = 16, // the current box is of kind 0 or 2
    qModifie = 32,       // the current box is modified
    qEcriture = 64,      // it writes data: run while read-only, it gives the warning and does nothing
};

enum class TGenre : std::uint8_t {
    Menu,     // an item of a popup menu (menu = its menu's objectName)
    SousMenu, // a submenu filled when it opens (its items run the command with their Tag and hint)
    Bouton,   // a toolbar button or the date button
    Touche,   // a key without a control
    Branche,  // a submenu of design items (its items name it as their menu); no command
    Cachee,   // what a list, tree or panel does (objet: the control): in no menu, toolbar or key,
              // run by the control's handler with what the user pointed at
};

class TOBox;
class TFigure;

struct TLigneCommande {
    QString objet;    // objectName of the control
    QString caption;  // caption with its "&" (a button's caption is its text)
    int tag = 0;
    // Windows virtual-key code of its key (0: none), as the key table gives it; letters are
    // their upper-case code, 0x100 added when Shift is part of it.
    std::uint16_t touche = 0;
    QString commande; // the routine it runs (empty for a Branche)
    std::uint16_t quand = qToujours;
    TGenre genre = TGenre::Menu;
    QString menu;     // Menu/SousMenu: the popup menu holding it
    QString hint;     // shown in the status line
    bool cochable = false;
    // A further condition of its own (nullptr: none), checked with the rule on the box and hive
    // the command would act on.
    bool (*aussi)(const TOBox *rucher, const TFigure *ruche) = nullptr;
};

// What a run is given: the row's Tag and hint, or those of the dynamic item that ran it.
struct TAppel {
    const TLigneCommande *ligne = nullptr;
    int tag = 0;
    QString hint{};
    bool coche = false; // a checkable control's new state
    // The box the user acted on and its own current hive: the caller's, or else those of the tab
    // the window shows when the run starts. The rules are checked on them and the routine acts
    // on them, whatever tab becomes active while it runs.
    TOBox *rucher = nullptr;
    TFigure *ruche = nullptr;
    // What a list, tree or panel handler resolved: the point in the control's viewport, the
    // button, the modifier keys held, the item chosen.
    QPoint point{};
    Qt::MouseButton bouton = Qt::NoButton;
    Qt::KeyboardModifiers touches{};
    QString nom{};
};
using TRoutine = std::function<void(const TAppel &)>;

namespace Commandes {

const std::vector<TLigneCommande> &Table();
// The row of objectName objet; nullptr when none.
const TLigneCommande *Ligne(const QString &objet);
// The row whose key is touche; nullptr when none. Rows sharing a key are told apart by their
// own condition: the first whose condition holds answers (the last has none).
const TLigneCommande *LigneDeTouche(std::uint16_t touche);
// Rows of menu (in table order).
std::vector<const TLigneCommande *> Lignes(const QString &menu);

// Binds routine to command (replacing a binding). False, with a warning naming it, when no row
// runs that command.
bool Lie(const QString &commande, TRoutine routine);
// Every binding goes (the window's end; tests start without any).
void DelieTout();
bool Construite(const QString &commande);
// The command's feature is not built yet: the window binds it to nothing and its controls stay
// disabled. Every other command of the table is bound by the window (a test holds it).
bool NonConstruite(const QString &commande);

// The row's command is built, the program is not busy and its rule holds (quietly).
bool Permise(const TLigneCommande &ligne);
// Runs the row's command when it is permitted. A hive rule not met shows the "Aucune ruche"
// warning (a key is pressed without a current hive). True when the routine ran.
// A command holds the busy state (Pompe::TOccupation) for its whole run, its questions
// included: a command started meanwhile does nothing, and the main timer's jobs and the sharing
// watch's forced end wait for it to end.
bool Execute(const TLigneCommande &ligne, const TAppel &appel);
// The row of objectName objet, with its Tag and hint unless appel gives its own.
bool Execute(const QString &objet, const TAppel &appel = TAppel());
// A command is running (its questions included).
bool EnCours();
// Called as each command run from the table ends (a chained one aside); nullptr: nothing.
void SetFinCommande(std::function<void()> fin);
// A running command that goes on with another one (a question answered "yes, build one now"):
// the other runs inside the same busy state.
bool Enchaine(const QString &objet, const TAppel &appel = TAppel());

// The action of a row (menu items and toolbar buttons), made once per parent: objectName,
// text, hint (tool tip and status tip), checkable; triggered runs Execute with the row's Tag,
// or the action's data when a popup handler set one. Its enabled state follows Permise at
// every MiseAJour.
QAction *Action(const QString &objet, QObject *parent);
// Any other control of a row (the date button): its "enabled" follows Permise the same way.
void Suit(QObject *controle, const QString &objet);
// Enables each action made by Action by its row.
void MiseAJour();

// What a few rules read of the window that shows the commands; empty functions: no window.
struct TVueCommandes {
    std::function<bool()> barreRuches;                    // the hive toolbar is shown
    std::function<bool(const QString &objet)> menuRempli; // popup menu objet holds an item
    std::function<TOBox *()> rucherMontre;                // the box of the tab shown (nullptr: none)
};
void SetVue(TVueCommandes vue);

} // namespace Commandes
