#pragma once
// The one way a whole file is written: beside its place under a temporary name, every write,
// the data sync and the close checked, then renamed over the old file and the folder synced
// where the folder allows it. Until the rename the old file stays byte for byte; any failure
// removes the temporary file and gives the system's reason in French.
#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QString>

#include <functional>
#include <sys/types.h>

// The system calls the writer makes. Tests install their own to make one of them fail.
struct TAppelsEcriture {
    std::function<int(const char *path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void *data, size_t n)> write;
    std::function<int(int fd)> fdatasync;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char *from, const char *to)> rename;
    std::function<int(const char *path)> unlink;
};
// Asked by the writer before it creates, renames or removes a file: why chemin may not be
// written now, empty when it may. The data layer installs the read-only rule of the data
// folder, so that no writer can forget it.
using TGardeEcriture = QString (*)(const QString &chemin);
void SetGardeEcriture(TGardeEcriture garde);
// The guard's answer for chemin (empty without a guard).
QString RefusEcriture(const QString &chemin);

// The real calls.
const TAppelsEcriture &AppelsEcritureSysteme();
// Installs calls (not owned; nullptr gives the real ones back).
void SetAppelsEcriture(const TAppelsEcriture *appels);

// The reason of a failed system call as told to the user: "disque plein", "accès refusé",
// "erreur d'entrée-sortie"...
QString RaisonErreurSysteme(int err);
// "Impossible d'écrire le fichier" with the file and, when known, the reason after "Cause : ".
QString TexteEcritureImpossible(const QString &fichier, const QString &raison, const QString &separateur = QStringLiteral("\r"));

// One file being written. Nothing reaches the target before Valide; a writer destroyed
// without it leaves no temporary file.
class TEcritureSure {
public:
    explicit TEcritureSure(const QString &cible);
    ~TEcritureSure();
    TEcritureSure(const TEcritureSure &) = delete;
    TEcritureSure &operator=(const TEcritureSure &) = delete;

    // Creates the temporary file beside the target (with the old file's permissions).
    bool Ouvre();
    // Writes all of it at the current position; a write that stops short is continued, one
    // that writes nothing is a full disk.
    bool Ecrit(const char *data, qint64 n);
    bool Ecrit(const QByteArray &octets) { return Ecrit(octets.constData(), octets.size()); }
    // The position of the next write.
    bool Place(qint64 position);
    qint64 Position() const { return m_position; }
    // Syncs the data, closes and renames over the target, then syncs the folder. Once the
    // rename is done only the folder's sync may still fail: the new file is then in place.
    bool Valide();
    // Removes the temporary file; the target is untouched.
    void Annule();

    const QString &Cible() const { return m_cible; }
    const QString &Temporaire() const { return m_temp; }
    // Why the last step failed; empty while all went well.
    const QString &Raison() const { return m_raison; }

private:
    bool echec(int err);

    QString m_cible;
    QString m_temp;
    QString m_raison;
    int m_fd = -1;
    qint64 m_position = 0;
};

// The same as a write-only device, for what writes to a device (pictures, downloads): the
// shape of a save-in-place writer (open, write, commit, cancel), with every step checked.
class TSortieSure : public QIODevice {
public:
    explicit TSortieSure(const QString &cible, QObject *parent = nullptr);
    ~TSortieSure() override;
    // Only QIODevice::WriteOnly.
    bool open(OpenMode mode) override;
    bool seek(qint64 pos) override;
    bool commit();
    void cancelWriting();
    const QString &Raison() const { return m_ecriture.Raison(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 n) override;

private:
    TEcritureSure m_ecriture;
    bool m_echec = false;
};

// Writes octets as the whole of cible through TEcritureSure; false with the reason in raison.
bool EcritFichierSur(const QString &cible, const QByteArray &octets, QString *raison = nullptr);
// Copies source to dest the same way (the old dest stays whole on failure).
bool CopieFichierSure(const QString &source, const QString &dest, QString *raison = nullptr);
// Moves a file within one volume by the writer's rename (what replaces files already written
// whole); false with the reason.
bool RenommeFichierSur(const QString &de, const QString &vers, QString *raison = nullptr);
// Removes a file by the writer's unlink (what takes back a file written whole); false with the
// reason.
bool RetireFichierSur(const QString &fichier, QString *raison = nullptr);
// Makes the entries of a folder (its renames) reach the disk, as the writer does after its
// rename; false with the reason. A folder that cannot be opened or synced is left as it is.
bool SyncDossierSur(const QString &dossier, QString *raison = nullptr);

// The name of a temporary file of the writer (".<name>.melvado-" and six letters or digits).
bool EstTemporaireEcriture(const QString &nomFichier);
// Removes the temporary files a killed run left in folder (with its sub-folders when
// profond); gives how many went.
int RetireTemporairesEcriture(const QString &dossier, bool profond);
