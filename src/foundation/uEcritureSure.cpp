/*
 * Replaces whole files through a temporary file in the same folder. TEcritureSure goes through
 * Ouvre, Ecrit (with Place to move about) and Valide; a failed write, sync, close or rename stores
 * its reason and cleans up through echec and Annule, after which further writes are refused
 * because the descriptor is gone. TSortieSure offers the same path as a QIODevice, and the free
 * functions run it for a byte array or a copy, or make a single guarded rename or removal. The
 * call table and the guard are shared by the whole process.
 */
#include "uEcritureSure.h"

#include "uProcessState.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entries follow the member order of TAppelsEcriture; a call added there needs its place here.
const TAppelsEcriture kSysteme{
    [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void *data, size_t n) { return ::write(fd, data, n); },
    [](int fd) { return ::fdatasync(fd); },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::close(fd); },
    [](const char *from, const char *to) { return ::rename(from, to); },
    [](const char *path) { return ::unlink(path); },
};

// Null means the real calls. The table is looked up at each call, so an installed one must outlive
// its use.
const TAppelsEcriture *g_appels = nullptr;
// Wiring of the layers, not state: no reset.
TGardeEcriture g_garde = nullptr;

void reset()
{
    g_appels = nullptr;
}
const ProcessState::Registration registration(reset);

const TAppelsEcriture &appels()
{
    return g_appels ? *g_appels : kSysteme;
}

// The pattern in EstTemporaireEcriture spells this mark out again; change both together, or
// leftovers are no longer recognised.
const QString kMarque = QStringLiteral(".melvado-");

QString suffixeAuHasard()
{
    static const char lettres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    // The length of six is also counted in Ouvre's name limit and in the pattern of
    // EstTemporaireEcriture. The "- 1" leaves out the terminating NUL of the array.
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(lettres[QRandomGenerator::global()->bounded(int(sizeof lettres - 1))]);
    return s;
}

// The folder's entry of the rename reaches the disk too. A folder that cannot be opened or
// synced (some file systems refuse) is left as the system keeps it.
bool syncDossier(const QString &dossier, int &err)
{
    const int fd = appels().open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return true;
    const bool ok = appels().fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    // Saved before the close, which may change errno; the value means something only when ok is
    // false.
    err = errno;
    ::close(fd);
    return ok;
}

} // namespace

const TAppelsEcriture &AppelsEcritureSysteme()
{
    return kSysteme;
}

void SetGardeEcriture(TGardeEcriture garde)
{
    g_garde = garde;
}

QString RefusEcriture(const QString &chemin)
{
    return g_garde ? g_garde(chemin) : QString();
}

void SetAppelsEcriture(const TAppelsEcriture *appelsInstalles)
{
    g_appels = appelsInstalles;
}

QString TexteEcritureImpossible(const QString &fichier, const QString &raison, const QString &separateur)
{
    // The separator goes before the file name only; the cause is set off by two CR whatever the
    // caller chose.
    QString texte = QStringLiteral("Impossible d'écrire le fichier") + separateur + fichier;
    if (!raison.isEmpty())
        texte += QStringLiteral("\r\rCause : ") + raison;
    return texte;
}

QString RaisonErreurSysteme(int err)
{
    switch (err) {
    case ENOSPC:
        return QStringLiteral("disque plein");
    case EDQUOT:
        return QStringLiteral("quota du disque dépassé");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case EROFS:
        return QStringLiteral("disque en lecture seule");
    case EIO:
        return QStringLiteral("erreur d'entrée-sortie");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("dossier introuvable");
    case ENAMETOOLONG:
        return QStringLiteral("nom trop long");
    case EFBIG:
        return QStringLiteral("fichier trop grand");
    case EISDIR:
        return QStringLiteral("un dossier porte ce nom");
    default:
        // Other codes keep their number, so the user can still report it; EEXIST, after Ouvre has
        // run out of names, ends up here.
        return QStringLiteral("erreur système n° ") + QString::number(err);
    }
}

TEcritureSure::TEcritureSure(const QString &cible) : m_cible(cible) {}

TEcritureSure::~TEcritureSure()
{
    Annule();
}

bool TEcritureSure::echec(int err)
{
    // err is a copy taken before the clean-up, whose close and unlink may overwrite errno. Annule
    // leaves m_raison alone, so the reason survives it.
    m_raison = RaisonErreurSysteme(err);
    Annule();
    return false;
}

bool TEcritureSure::Ouvre()
{
    // Opening again drops an unfinished temporary file first. The guard is then asked before
    // anything is created.
    Annule();
    m_raison = RefusEcriture(m_cible);
    m_position = 0;
    if (!m_raison.isEmpty())
        return false;
    const QFileInfo fi(m_cible);
    // The longest names leave room for the mark: the temporary name is cut, never the target's.
    QString nom = fi.fileName();
    // A file name may take 255 bytes, counted once encoded since an accented letter can need
    // several. The dot, the mark (9) and the suffix (6) leave 239, so a 250-letter ASCII name
    // loses 11 letters.
    while (nom.size() > 1 && QFile::encodeName(QLatin1Char('.') + nom + kMarque).size() + 6 > 255)
        nom.chop(1);
    // The same folder keeps both names on one file system, which rename requires.
    const QString debut = fi.path() + QStringLiteral("/.") + nom + kMarque;
    struct stat ancien {};
    const bool existe = ::stat(QFile::encodeName(m_cible).constData(), &ancien) == 0;
    for (int essai = 0; essai < 100; ++essai) {
        const QString temp = debut + suffixeAuHasard();
        // O_EXCL refuses a name already taken instead of opening that file; EEXIST then leads to
        // another suffix, and a different error ends the attempts. For a new target the process
        // umask narrows 0666.
        const int fd = appels().open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temp = temp;
            // A file others could read keeps that; a private one stays private.
            if (existe)
                ::fchmod(fd, ancien.st_mode & 07777);
            return true;
        }
        if (errno != EEXIST)
            return echec(errno);
    }
    return echec(EEXIST);
}

bool TEcritureSure::Ecrit(const char *data, qint64 n)
{
    if (m_fd < 0)
        return false;
    // A short write goes on from where it stopped: if 4 of 10 bytes are taken, data moves by 4 and
    // 6 remain. With n = 0 nothing is written and the result is true.
    while (n > 0) {
        const ssize_t w = appels().write(m_fd, data, size_t(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            return echec(errno);
        // Without this case a write that takes nothing would loop for ever.
        if (w == 0)
            return echec(ENOSPC);
        data += w;
        n -= w;
        m_position += w;
    }
    return true;
}

bool TEcritureSure::Place(qint64 position)
{
    if (m_fd < 0)
        return false;
    if (::lseek(m_fd, off_t(position), SEEK_SET) < 0)
        return echec(errno);
    // Updated only once the move has succeeded, so Position() matches the descriptor.
    m_position = position;
    return true;
}

bool TEcritureSure::Valide()
{
    if (m_fd < 0)
        return false;
    // The data must be on disk before the rename, or a power cut could leave the target's name on
    // incomplete contents.
    if (appels().fdatasync(m_fd) != 0)
        return echec(errno);
    const int fd = m_fd;
    // Cleared before the close, so that the Annule run by echec does not close the same number
    // again.
    m_fd = -1;
    // Linux frees the descriptor even when close reports an error: no second close.
    if (appels().close(fd) != 0 && errno != EINTR)
        return echec(errno);
    if (appels().rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_cible).constData()) != 0)
        return echec(errno);
    // The temporary name is gone after the rename; clearing it leaves Annule and the destructor
    // nothing to remove.
    m_temp.clear();
    int err = 0;
    if (!syncDossier(QFileInfo(m_cible).path(), err)) {
        // echec is not used here: the new file is already in place and there is nothing to take
        // back.
        m_raison = RaisonErreurSysteme(err);
        return false;
    }
    return true;
}

void TEcritureSure::Annule()
{
    // The two members are tested apart because a failed close or rename in Valide leaves a name
    // without a descriptor. A second call does nothing.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        appels().unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

TSortieSure::TSortieSure(const QString &cible, QObject *parent) : QIODevice(parent), m_ecriture(cible) {}

TSortieSure::~TSortieSure()
{
    cancelWriting();
}

bool TSortieSure::open(OpenMode mode)
{
    // The mode is checked first, so a refused one creates no temporary file.
    if (!mode.testFlag(QIODevice::WriteOnly) || mode.testFlag(QIODevice::ReadOnly) || mode.testFlag(QIODevice::Append)
        || !m_ecriture.Ouvre())
        return false;
    m_echec = false;
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TSortieSure::seek(qint64 pos)
{
    // A failure of either move marks the device as failed, since later bytes would land in the
    // wrong place.
    if (!QIODevice::seek(pos) || !m_ecriture.Place(pos)) {
        m_echec = true;
        return false;
    }
    return true;
}

qint64 TSortieSure::writeData(const char *data, qint64 n)
{
    // The failure lasts until the next open, so a caller that ignores the result of a write still
    // gets false from commit.
    if (m_echec || !m_ecriture.Ecrit(data, n)) {
        m_echec = true;
        return -1;
    }
    return n;
}

bool TSortieSure::commit()
{
    // A device closed by a plain close() can no longer be committed; its temporary file goes with
    // the destructor.
    if (!isOpen())
        return false;
    QIODevice::close();
    // A failed write already took the temporary file away: nothing is renamed.
    return !m_echec && m_ecriture.Valide();
}

void TSortieSure::cancelWriting()
{
    // Done even when the device is closed, because a temporary file can outlast the open state.
    // After a successful commit it has no effect.
    m_ecriture.Annule();
    if (isOpen())
        QIODevice::close();
}

bool EcritFichierSur(const QString &cible, const QByteArray &octets, QString *raison)
{
    TEcritureSure e(cible);
    // The chain stops at the first step that fails; on success raison receives an empty text.
    const bool ok = e.Ouvre() && e.Ecrit(octets) && e.Valide();
    if (raison)
        *raison = e.Raison();
    return ok;
}

bool CopieFichierSure(const QString &source, const QString &dest, QString *raison)
{
    // The source is opened before the writer exists, so an unreadable one leaves dest's folder
    // untouched. Its permissions are not copied: dest keeps its old ones, or gets those of a new
    // file.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (raison)
            *raison = in.error() == QFileDevice::PermissionsError ? RaisonErreurSysteme(EACCES)
                                                                  : QStringLiteral("fichier illisible");
        return false;
    }
    TEcritureSure e(dest);
    bool ok = e.Ouvre();
    char tampon[64 * 1024];
    while (ok) {
        const qint64 lus = in.read(tampon, sizeof tampon);
        if (lus < 0) {
            e.Annule();
            if (raison)
                *raison = QStringLiteral("fichier illisible : ") + source;
            return false;
        }
        // Zero is the end of the source; an empty source therefore still goes through Valide and
        // gives an empty dest.
        if (lus == 0)
            break;
        ok = e.Ecrit(tampon, lus);
    }
    ok = ok && e.Valide();
    if (raison)
        *raison = e.Raison();
    return ok;
}

bool RenommeFichierSur(const QString &de, const QString &vers, QString *raison)
{
    // Both names are asked, since a rename takes one away and may replace the other. The folder is
    // not synced here; SyncDossierSur does that.
    for (const QString &c : {de, vers})
        if (const QString refus = RefusEcriture(c); !refus.isEmpty()) {
            if (raison)
                *raison = refus;
            return false;
        }
    if (appels().rename(QFile::encodeName(de).constData(), QFile::encodeName(vers).constData()) == 0)
        return true;
    if (raison)
        *raison = RaisonErreurSysteme(errno);
    return false;
}

bool RetireFichierSur(const QString &fichier, QString *raison)
{
    if (const QString refus = RefusEcriture(fichier); !refus.isEmpty()) {
        if (raison)
            *raison = refus;
        return false;
    }
    if (appels().unlink(QFile::encodeName(fichier).constData()) == 0)
        return true;
    if (raison)
        *raison = RaisonErreurSysteme(errno);
    return false;
}

bool SyncDossierSur(const QString &dossier, QString *raison)
{
    int err = 0;
    // False needs a folder that was opened and whose sync failed for a reason other than EINVAL or
    // ENOTSUP.
    if (syncDossier(dossier, err))
        return true;
    if (raison)
        *raison = RaisonErreurSysteme(err);
    return false;
}

bool EstTemporaireEcriture(const QString &nomFichier)
{
    // ".notes.txt.melvado-a1B2c3" matches; with five characters after the mark it does not.
    static const QRegularExpression motif(QStringLiteral("^\\..+\\.melvado-[A-Za-z0-9]{6}$"));
    return motif.match(nomFichier).hasMatch();
}

int RetireTemporairesEcriture(const QString &dossier, bool profond)
{
    if (dossier.isEmpty())
        return 0;
    int n = 0;
    // The wildcard is only a first sieve, and the exact pattern decides below. Hidden is needed
    // because the names start with a dot.
    QDirIterator it(dossier, {QStringLiteral(".*") + kMarque + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System,
                    profond ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString f = it.next();
        // The name alone decides, so no writer may be at work in the folder: its temporary file
        // would match too. Links are passed over, and n counts the removals that succeeded.
        if (EstTemporaireEcriture(it.fileName()) && !it.fileInfo().isSymLink() && QFile::remove(f))
            ++n;
    }
    return n;
}
