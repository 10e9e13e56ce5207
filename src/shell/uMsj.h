#pragma once
// The self-update from the publisher's server: the list "msjList.txt" of its folder
// "telech/msj/" and the publisher's detached Ed25519 signature of the list's bytes,
// "msjList.txt.sig" (64 bytes). The list names the update level it brings and, for each file,
// its name on the server, its folder code, its local name, its size and its SHA-256; nothing
// is installed unless the signature holds, the level is newer than the running program's and
// every file came with its size and hash.
//
// Nothing installed changes while the list is worked through: each file goes to a private
// temporary file beside its place, and only a complete list whose files all came and passed
// their checks is committed, all of it or nothing. The plain files then take their places; the
// executable and the libraries wait under their server names until "Quitter et installer" ends
// the program, which then starts itself as the installer (first argument JetonMsj): it waits
// for this process to end, renames them over the old ones (all or none) and starts the program.
#include "uDatesOutils.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class THttpClient;

// The first argument of the installer run.
inline constexpr const char JetonMsj[] = "M4sJ8uP2wQ6tX1zR9kV3nB7yC5hL";

// One file of the list.
struct TLigneMsj {
    QString nom;          // the file's name on the server
    bool donnees = false; // under the data folder (code "v..."), otherwise the program folder
    QString sousDossier;  // empty: the base folder itself
    QString cible;        // the local file's name
    qint64 taille = 0;    // its size in bytes
    QByteArray sha256;    // its SHA-256 (32 bytes)
};
// The signed list: the update level of the program it brings, then its files.
struct TListeMsj {
    int niveau = 0;
    QList<TLigneMsj> lignes;
};

// One path component: the rule of RefusNomComposant.
bool ComposantValable(const QString &nom);
// The list's text: a first line "niveau" + the update level, then one file a line, five words
// separated by blanks or tabs: the server name, the folder code, the local name, the size and
// the SHA-256 in hexadecimal. It ends at the first empty line; at most 255 files. False, with
// the refused line and why in erreur, when a line is malformed or a name is no single path
// component.
bool LitListeMsj(const QString &texte, TListeMsj &liste, QString &erreur);

// The publisher's Ed25519 public key (32 bytes): the built-in one unless a test set another.
QByteArray ClePubliqueEditeur();
void SetClePubliqueEditeur(const QByteArray &cle);
// True when signature (64 bytes) is the Ed25519 signature of donnees made with the private
// half of cle; any malformed key or signature gives false.
bool SignatureValable(const QByteArray &donnees, const QByteArray &signature, const QByteArray &cle);

// The executable lies in a folder of the system's packages (/usr, /bin, /sbin, /lib..., /opt,
// /snap): the package manager updates it, never the program.
bool InstallationSysteme(const QString &executable);

// "Téléchargement de " + n + " fichier" + PluralS(n) + " terminé."
QString MsgTelechargement(int n);

// The installer run, args being those after JetonMsj: the lock file the old process holds
// until it ends, the executable to start at the end, then pairs (new file, file it replaces)
// in the order they go in. Waits for the lock, renames each new file over its old one in its
// own folder, starts the executable. All or nothing: at the first rename that fails every
// earlier file is put back. 0 when every file went in, 1 otherwise (also for a lock file that
// cannot be opened: nothing is renamed then).
int InstalleMsj(const QStringList &args);

class TMsjForm : public QDialog {
    Q_OBJECT
public:
    explicit TMsjForm(QWidget *parent = nullptr);
    ~TMsjForm() override;

    // An update (shown in the form), or with justeDate only the server date of the executable
    // (nothing shown). aSauver offers a backup first; forcer downloads every file. Returns the
    // last server date read, 0 when none (also when the installation may not be changed).
    PackedDate Go(bool aSauver, bool forcer, bool justeDate);
    // Why the last date-only Go read no date, as the user is told it.
    QString EchecDate;
    // The server's executable is later than the running one; false when its HEAD failed.
    bool NewExe();
    // The same without waiting: fini gets the answer from the event loop.
    void NewExeAsync(std::function<void(bool)> fini);
    // Ends the program through the main window's quit, which asks about the modified tabs; only
    // once the program really ends does the installer run start. A cancelled question cancels
    // the install: nothing waits to relaunch the program later.
    void bRestartClick();
    // The what's-new page in the program's page window.
    void bVoirClick();
    void bCancelClick();
    // Starts a new line of the journal in colour ($BBGGRR) and scrolls to it.
    void Journal(const QString &texte, std::uint32_t couleur);

    // Progress of a download: begins with the expected size (0 when unknown), follows the bytes
    // received, ends by emptying the label and the bar.
    void HttpWorkBegin(qint64 attendu);
    void HttpWork(qint64 recu);
    void HttpWorkEnd();

    // The running executable (the application's own unless a test sets another).
    QString Executable;

    QTextEdit *rEd = nullptr;
    QProgressBar *Pb = nullptr;
    QLabel *Lab = nullptr;
    QPushButton *bRestart = nullptr;
    QPushButton *bVoir = nullptr;
    QPushButton *bCancel = nullptr;
    // The program's HTTP client, also lent to the main window's version check.
    std::unique_ptr<THttpClient> IdHTTP1;
    // The installer's pairs (new file, file it replaces), executable first.
    QStringList slBat;
    // The next progress step, in kilobytes.
    qint64 ko = 0;

private:
    struct Fichier;
    struct Passe;
    // The steps of Go: the server executable's date; the signed list read and checked; where
    // each of its files goes; the files downloaded; then all put in place or none. Each says
    // what failed in the journal and answers false.
    PackedDate dateDuServeur();
    bool litListe(TListeMsj &liste);
    bool placeFichiers(const TListeMsj &liste, std::vector<Fichier> &fichiers);
    bool telecharge(const TListeMsj &liste, bool forcer, Passe &passe);
    bool installe(Passe &passe, int &nProgramme);
    // Everything the run made is taken back (temporary files, folders it created).
    void abandonne(Passe &passe);
    // Appends texte to the journal's current line.
    void suite(const QString &texte, std::uint32_t couleur);
    bool installationModifiable();
    void echec();

    qint64 m_attendu = 0;
    bool m_transfert = false;
    int m_verrou = -1; // the lock the installer waits on, held until this process ends
};

// The form of the run (made on first use).
TMsjForm &MsjForm();
