#pragma once
// Opening an apiary in a tab and making a new one: which file, which caption, which season and
// kind, the questions on the way. The routines act on the workspace they are given; what they
// need of the window that shows it goes through IFenetreRuchers.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

class TEspaceTravail;
class TOBox;
enum class TSorte : std::uint8_t;

// What the commands on whole apiaries ask of the window showing the workspace. The main window
// serves it; tests fake it.
class IFenetreRuchers {
public:
    virtual ~IFenetreRuchers() = default;
    // The side panels (visit tree, truck, cellar) follow the current box.
    virtual void ActPanel() = 0;
    // The window's caption follows the current box.
    virtual void ActCaption() = 0;
    // A tab went: the box of the tab shown now becomes the current one (none without a tab).
    virtual void SuitOnglet() = 0;
    // The operation tree is built again now, or (plus tard) by the next tick of the timer,
    // which then shows the tab current now.
    virtual void ArbreExploitation(bool plusTard) = 0;
    // The side panel holding the operation tree is shown.
    virtual void MontrePanneau() = 0;
    // box was just read from fichier, written by a newer program: box is freed, the other
    // tabs offered for saving, and the run ends.
    virtual void VersionPosterieure(const QString &fichier, TOBox &box) = 0;
    // Pending events (the guarded pump); false once the window was closed meanwhile.
    virtual bool TraiteMessages() = 0;
    // Every tab closed, each modified one asked about; false when one stays open (its Cancel,
    // or a save that did not write).
    virtual bool FermeTout() = 0;
};

struct TOuvertureRucher {
    QString nf;        // the file's name in the apiary's folder ("Actuel" unless told)
    QString fichier;   // its path, whatever the case of the names on disk
    QString caption;   // the tab's caption
    std::uint16_t an = 0; // the season, four digits (0: the current one)
    std::optional<TSorte> sorte; // the box's kind (the dead colonies); none: by name and season
    bool mortes = false; // the dead colonies' file
};

// Apiary Nam, file nf of its folder (empty: "Actuel"), season Annee (0 the current one; 1..20
// the last two digits of a season; above, a season whose archived composition nf is).
TOuvertureRucher RegleOuverture(const QString &Nam, const QString &nf, std::uint16_t Annee);

// The open box captioned Nam (trimmed, any case); nullptr when none. With Act it is shown (its
// tab activated, which makes it current); with msg and a Quoi, Quoi + " était déjà chargé." is
// said.
TOBox *DejaCharge(TEspaceTravail &espace, const QString &Quoi, const QString &Nam, bool Act, bool msg);
// A new empty box (kind sorte; none: by name and season) in a new tab, shown and current.
TOBox &NouveauRucher(TEspaceTravail &espace, IFenetreRuchers &fenetre, const QString &rName, std::uint16_t wAnnee,
                     std::optional<TSorte> sorte = std::nullopt);
// Opens apiary Nam (file nf of its folder; "Contenu": the workshop; season Annee, 0 = the
// current one) in a new tab, or shows its open tab. True only when a file was read into a new
// tab; a missing file is said with mess, an unreadable one always (and its tab goes): in a box,
// or added to illisibles when given (the caller says them together).
bool Charge(TEspaceTravail &espace, IFenetreRuchers &fenetre, const QString &Nam, const QString &nf,
            std::uint16_t Annee, bool mess, QStringList *illisibles = nullptr);
// Asks a name for a new apiary (a empty) or a new name for an apiary (a its name): trimmed in a,
// false when cancelled, empty or the workshop's name (said).
bool NommeRucher(QString &a);
// A new apiary of the season, named by the user, in its new tab and written at once: its box.
// nullptr when nothing was made (read-only data, cancelled, a tab writing that file, a refused
// overwrite, a folder that cannot be made).
TOBox *NewRR(TEspaceTravail &espace, IFenetreRuchers &fenetre);
