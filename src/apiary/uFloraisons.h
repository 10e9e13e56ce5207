#pragma once
// Flowering records and the honey-plant list, shared by the main window's "record a flowering"
// command and the flowering calendar.
//
// Flowering file, one a season: DossierDonnees + "Agenda/Floraisons/" + year + ".flr", ANSI text,
// one line per plant: [colour + " "] + plant + " : " + dates, where colour is "$" and six
// hexadecimal digits and dates is what the beekeeper typed ("15/4 " or "15/4  10/5").
// Plant list: DossierDonnees + "Modèles/Fleurs.txt": a line starting with a blank is a plant of
// the group above it, "*" starts a comment, any other non-empty line names a group.
// A plant is found by its exact plant field, never by a piece of another name ("Trèfle" does not
// find "Trèfle blanc").
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A plant chosen from the plant list (a menu caption such as "&Colza (tardif) $00FFFF").
struct TPlanteChoisie {
    QString nom;     // the caption without its first "&"
    QString couleur; // the 7 characters from the first "$", empty without one
    QString plante;  // the caption (first "&" removed) before its first "(", trimmed
};
TPlanteChoisie PlanteDeLegende(const QString &legende);

// One record line read back.
struct TFloraison {
    QString couleur; // "$xxxxxx" or empty
    QString plante;  // the plant field, trimmed
    QString debut;   // the first word after ": " (start or only date), never empty
    QString fin;     // the second word (end date), empty for a single date
};

// DossierDonnees + "Agenda/Floraisons/" + annee + ".flr" (annee empty = CurrentYearText()).
QString FichierFloraisons(const QString &annee = QString());
// DossierDonnees + "Modèles/Fleurs.txt".
QString FichierPlantes();

// The record line [couleur + " "] + plante + " : " + dates.
QString LigneFloraison(const TPlanteChoisie &p, const QString &dates);
// The plant field of a record line: the text before its first ":", without a leading colour
// code, trimmed; empty for a line without ":".
QString PlanteDeLigne(const QString &ligne);
// A line that counts: a ":" followed, after one more character, by at least one word (words
// separated by runs of blanks or tabs). False for any other line.
bool LitLigneFloraison(const QString &ligne, TFloraison &f);

// The lines of a season's file (empty when it does not exist).
QStringList LignesFloraisons(const QString &annee);
// Index of the first line whose plant field is exactly plante; -1 when none.
int LigneDePlante(const QStringList &lignes, const QString &plante);
// The record of plante in the season's file; false when the file or the plant is missing or
// its line holds no date.
bool ChercheFloraison(const QString &annee, const QString &plante, TFloraison &f);
// Records a flowering: the plant's line is replaced, or appended when the plant has none; the
// folder is created when missing. False when the file could not be written (nothing changed).
bool EnregistreFloraison(const QString &annee, const TPlanteChoisie &p, const QString &dates);

// "Record a flowering" for a plant caption (the caller checks first that the data may be
// written): the input box titled "Entrer la ou les dates de floraison de
// "<plant>" en <year>" proposes today ("d/m "); on OK the record is written (the write-failure
// message when it cannot be). True when a record was written.
bool ConstateFloraison(const QString &legende);

// The plant list as groups of plants (plant lines trimmed; plants before any group, comments and
// empty lines skipped).
struct TGroupePlantes {
    QString groupe;
    QStringList plantes;
};
QList<TGroupePlantes> GroupesDePlantes(const QString &texteListe);
