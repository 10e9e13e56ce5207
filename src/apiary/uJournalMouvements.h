#pragma once
// A colony moved between two places (an apiary, the truck, the cellar, the workshop, the dead
// colonies) is one transaction on the disk: the new image of every file the move touches is
// computed from what the file holds now and written to a journal first, in one atomic write;
// then the files are written and deleted; then the journal goes. A move cut short (a crash, a
// kill) leaves the journal, and the next start completes it: read from the disk, the colony is
// in one place at every instant, the old one or the new one.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TOBox;

// One change of a move, as it acts on a file.
struct TOpDisque {
    enum Genre : std::uint8_t {
        Ajoute,      // the hive's record goes into an apiary file (replacing one of its name, but
                     // in the dead colonies and the workshop, which keep every record)
        Retire,      // the hive named nom leaves an apiary file (from the dead colonies and the
                     // workshop: the record ruche gives)
        EcritRue,    // the ".Rue" file of the hive is written; it must not exist yet
        SupprimeRue, // the ".Rue" file goes; it must hold the hive named nom
    };
    Genre genre = Ajoute;
    QString fichier; // the apiary file ("Actuel", "Mortes", "Atelier/Contenu") or the ".Rue" file
    QString nom;     // the hive
    QByteArray ruche; // its record, current version (kept for the inverse of every kind)
    // Ajoute into a file not written yet: the box whose image the file then takes (the hive
    // must be in it), so the apiary of a never-saved tab gets its whole content.
    const TOBox *box = nullptr;
};
using TMouvement = std::vector<TOpDisque>;

// The move that takes m back (in reverse order, each change inverted).
TMouvement Inverse(const TMouvement &m);

// Applies m as one transaction. False when it could not start (a file unreadable, a ".Rue"
// file already there or gone, the journal not written): nothing changed and raison says why in
// French. A file that could not be written once the journal was: the files written already
// take back what they held and the journal goes (false, raison says nothing changed); only when
// that fails too the journal stays for the start to complete.
bool AppliqueMouvement(const TMouvement &m, const QString &quoi, QString *raison = nullptr);

// The file is history (an apiary's dead colonies, the workshop's content): it may hold several
// records of one name, and a move adds to it without replacing any.
bool Histoire(const QString &fichier);

// The journal of the move in progress, in the data folder.
QString CheminJournalMouvements();
// At start: completes the move a journal was left for. The text telling the user what was
// completed, '' when there was no journal; a journal that cannot be read is left in place
// and said.
QString ReprendMouvement();

// Tests: called with 0, 1, 2... at each step of the file work (before the journal, after it,
// after each file, after the journal went); a kill test ends the process there.
void SetEtapeMouvement(std::function<void(int)> etape);
