#pragma once
// Naming, renaming and transferring a hive without the form: the name rules and the key
// filter, the walk over the season's apiaries, the check of a proposed name, the references
// to a former name followed in every hive's visits, the rename itself (former names, order,
// movement) and the exchange of a colony with a box of the workshop.
#include "uApiBox.h"
#include "uIdentiteColonie.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>

class TOBox;
class TFigure;

// ---- Name rules -----------------------------------------------------------------------------

// The characters a hive name is made of: CaractereNomRuche (uIdentiteColonie).
// The name edit's key filter: a character of the rule or backspace goes in.
bool CleNomRuche(QChar c);

enum class TNomRuche : std::uint8_t {
    Valide,
    Court,      // fewer than two characters once trimmed
    Minuscule,  // the first character is not 'A'..'Z'
    Interdit,   // a character outside the rule (a pasted text)
};
// The whole name, trimmed first.
TNomRuche VerifieNomRuche(const QString &nom);
// The naming advice, as InfoNomRuche shows it.
QString ConseilNomRuche();
// Shows the naming advice as a warning.
void InfoNomRuche();
// The long-name question (asked once per opening of the form).
QString QuestionNomLong();

// ---- The season's apiaries ------------------------------------------------------------------

// One apiary as the walk meets it.
struct TEtapeSaison {
    TOBox *box = nullptr; // the open box, or the walk's own reading (freed after the step)
    QString nom;          // the folder name, "Atelier" for the workshop
    QString chemin;       // its file
    bool ouvert = false;  // a box the program holds (a tab, or the one given): never written here
};
// Walks the workshop (with atelier), then the season's apiary folders in order: the box given
// stands for its own apiary (also one not written yet), an open tab's box for its own, the
// others are read quietly. A folder without its file is passed by; one whose file cannot be
// read (broken, newer program) is passed by and its name returned. visite returns false to
// stop the walk.
QStringList ParcourtSaison(bool atelier, TOBox *courant, const std::function<bool(TEtapeSaison &)> &visite);

// ---- The name check ---------------------------------------------------------------------------

enum : std::uint8_t {
    nomLibre = 0,  // used nowhere
    nomPris = 1,   // used already, or the workshop box was declined
    nomCaisse = 2, // transfer: the workshop box of that name is to be used
    nomEchec = 3,  // the check could not be made: an apiary unreadable, a fault
};
struct TControleNom {
    std::uint8_t resultat = nomLibre;
    QString rucher;  // where the name was met, or the apiary that could not be read
    QString message; // nomEchec: what went wrong, in French
};
// mode 0 (name or rename: the name may be used nowhere, the workshop, the truck and the cellar
// included) or 2 (transfer: a box of the workshop may take the colony, any other use refuses). box is the apiary of the
// hive called ruche. The boxes of the check are shown here (duplicates, the workshop box
// question); a failure is only returned. Never throws.
TControleNom ControleNom(std::uint8_t mode, const QString &nom, TOBox &box, const QString &ruche);

// ---- References followed --------------------------------------------------------------------

struct TSuiviRefs {
    int ruches = 0;        // hives whose visits changed
    QStringList reecrits;  // apiaries not open, written back
    QStringList nonLus;    // apiaries that could not be read
    QStringList nonEcrits; // apiaries changed but not written (their hives not counted)
    // "Suivi des cadres: ..." then one line for each list that is not empty.
    QString Texte(const QString &ancien) const;
};
// colonie, named ancien until now, takes the name nouveau: in every hive of the season's
// apiaries (the workshop left out) the hive tokens of a visit that name ancien follow, "~" +
// ancien and the plain name alike, when colonie's own visit of that day names that hive (the
// entries of a transfer or a division stand on both sides) and no hive of that apiary bearing
// ancien names that hive that day (ExpliqueSurPlace: a reference names a partner of its own
// apiary); in another apiary, neither may a hive of colonie's own apiary bearing that hive's
// name explain colonie's entry (unless colonie is a newcomer renamed beside a hive of its
// name). An entry about another colony that bears or bore the name stays. An open box is marked modified, any other written back at once;
// the rewrites outside courant are noted in courant's undo step.
TSuiviRefs RemplaceRefs(const TFigure &colonie, const QString &ancien, const QString &nouveau, TOBox *courant);
// The rewrites of an undo step of box taken back (arriere) or made again in the other
// apiaries. When one apiary cannot be written, those already changed get back what they
// held, the failure is told and false returned: the step is then neither undone nor redone.
bool SuitReecritures(TOBox &box, const std::vector<TOBox::TReecriture> &r, bool arriere);

// ---- Naming, renaming and transfers ---------------------------------------------------------

// What the action does to f of box, already checked: the undo snapshot, the name (trimmed),
// in mode 1 the kind of index genre of the transfer group with its outline (genre -1: kind and
// outline stay), the former name, the place in the hive list and, for a new hive, the
// movement 'c' at the working date. With suivi the references follow first (a hive that had a
// name). The lines for the report pane are returned.
QStringList AppliqueNom(TOBox &box, TFigure &f, const QString &nouveau, std::uint8_t mode, int genre, bool suivi);

// The colony of hive f (in rucher) moves into the workshop box caisse: each box gets its undo
// snapshot, the two exchange name, hive colour, outline, properties and kind (visits, frames
// and queen stay with the colony), the colony's former name joins its former names and both
// hive lists are back in name order. Both boxes are marked modified.
void EchangeAvecCaisse(TOBox &rucher, TFigure &f, TOBox &atelier, TFigure &caisse);
