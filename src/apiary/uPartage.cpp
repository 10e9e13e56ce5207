#include "uPartage.h"

#include "uEcritureSure.h"

#include "uReglages.h"
#include "uRucherOutils.h"

#include "uAnsi.h"
#include "uClock.h"
#include "uFichierExclusif.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uSystemeOutils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QSysInfo>

#include <memory>

TpartageForm *partageForm = nullptr;

namespace {

std::function<QString()> g_nomOrdinateur;
std::unique_ptr<TpartageForm> g_partage;

void reset()
{
    g_nomOrdinateur = nullptr;
    partageForm = nullptr;
    g_partage.reset();
}
const ProcessState::Registration registration(reset);

const QString kConflit = QStringLiteral("user (1).txt");
const QString kLectureSeule = QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données");

QString titre() { return QCoreApplication::applicationName(); }

QString valeurApresEgal(const QString &ligne)
{
    const qsizetype i = ligne.indexOf(QLatin1Char('='));
    return i < 0 ? QString() : ligne.mid(i + 1);
}

QByteArray contenuVerrou(const QString &id) { return StringToAnsi(id) + "\r\n"; }

// A new lock only: fails when one exists, so two computers never both create it; it is never
// seen empty, which would read as free.
bool creeExclusif(const QString &fichier, const QString &id) { return CreeFichierExclusif(fichier, contenuVerrou(id)); }

// Why dossier (made of brut, the path the user gave) cannot take the data folder; empty when it can. It must be a full path outside
// the present data folder (a copy into itself), one this program can write, and, for a shared
// folder, without a live lock of another computer.
QString refusDossier(const QString &brut, const QString &dossier, bool partage)
{
    if (brut.trimmed().isEmpty() || !QDir::isAbsolutePath(brut) || !QDir::isAbsolutePath(dossier))
        return QStringLiteral("ce n'est pas un chemin complet.");
    const QString cible = QDir::cleanPath(dossier) + QLatin1Char('/');
    const QString donnees = QDir::cleanPath(QDir(DossierDonnees).absolutePath()) + QLatin1Char('/');
    if (!DossierDonnees.isEmpty() && cible.startsWith(donnees, Qt::CaseInsensitive))
        return QStringLiteral("il est dans le dossier des données.");
    if (!QDir().mkpath(cible))
        return QStringLiteral("il ne peut pas être créé.");
    {
        QTemporaryFile essai(cible + QStringLiteral(".essai-XXXXXX"));
        if (!essai.open())
            return QStringLiteral("il n'est pas modifiable.");
    }
    if (partage) {
        TpartageForm lu;
        lu.nfUser = cible + QStringLiteral("user.txt");
        if (lu.usrRead() && lu.fileID != lu.localID && lu.usrAge() < TpartageForm::DureeVerrou)
            return QStringLiteral("un autre ordinateur y modifie les données.");
    }
    return QString();
}

// The read-only rule, asked by the checked writer for every file it would create, replace or
// remove: nothing of the data folder but the sharing lock while another computer holds it.
QString gardeDonnees(const QString &chemin)
{
    if (DossierDonnees.isEmpty() || !PartageLectureSeule(false))
        return QString();
    const QFileInfo fi(chemin);
    QString donnees = QDir::cleanPath(QFileInfo(DossierDonnees).absoluteFilePath());
    QString dossier = QDir::cleanPath(fi.absolutePath());
    const auto dedans = [](const QString &d, const QString &racine) {
        return d.compare(racine, Qt::CaseInsensitive) == 0 || d.startsWith(racine + QLatin1Char('/'), Qt::CaseInsensitive);
    };
    bool dans = dedans(dossier, donnees);
    // Reached through a link, or named another way: the real folders decide too.
    if (!dans) {
        const QString reelDonnees = QFileInfo(donnees).canonicalFilePath();
        QString reel = QFileInfo(dossier).canonicalFilePath();
        dans = !reelDonnees.isEmpty() && !reel.isEmpty() && dedans(reel, reelDonnees);
        if (dans)
            dossier = reel, donnees = reelDonnees;
    }
    if (!dans || (dossier.compare(donnees, Qt::CaseInsensitive) == 0 && EstFichierVerrou(fi.fileName())))
        return QString();
    return QStringLiteral("les données sont en lecture seule (un autre utilisateur y accède)");
}
[[maybe_unused]] const bool g_gardeInstallee = (SetGardeEcriture(gardeDonnees), true);

} // namespace

QString IdentitePartage(const QString &hote, const QString &utilisateur)
{
    return QString::fromLatin1(StringToAnsi(hote + utilisateur).toHex().toUpper());
}

bool EstFichierVerrou(const QString &nom)
{
    return nom.compare(QLatin1String("user.txt"), Qt::CaseInsensitive) == 0
           || nom.compare(QLatin1String("user (1).txt"), Qt::CaseInsensitive) == 0;
}

QString NomOrdinateur()
{
    if (g_nomOrdinateur)
        return g_nomOrdinateur();
    const QString env = qEnvironmentVariable("COMPUTERNAME");
    return env.isEmpty() ? QSysInfo::machineHostName() : env;
}

void SetNomOrdinateurProvider(std::function<QString()> provider) { g_nomOrdinateur = std::move(provider); }

TpartageForm &CreePartageForm()
{
    g_partage = std::make_unique<TpartageForm>();
    partageForm = g_partage.get();
    return *g_partage;
}

bool PartageLectureSeule(bool message)
{
    // readOnly() looks at the lock again and says so itself.
    if (message && partageForm && partageForm->readOnly())
        return true;
    const bool seule = DonneesEnLectureSeule || (partageForm && partageForm->rOnly);
    if (seule && message)
        InfoBox(kLectureSeule, ibAvertissement);
    return seule;
}

QString DossierDesPages()
{
    if (!PartageLectureSeule(false))
        return DossierDonnees;
    const QString f = TempFileName(QStringLiteral("x"));
    return f.isEmpty() ? DossierDonnees : QFileInfo(f).path() + QLatin1Char('/');
}

TpartageForm::TpartageForm()
{
    nfConf = SpecialFolder(QLatin1Char('a'), true) + titre() + QStringLiteral("/Partage.ini");
    localID = IdentitePartage(NomOrdinateur(), WindowsUserName());
}

bool TpartageForm::cnfRead()
{
    if (!QFileInfo::exists(nfConf))
        return false;
    const QStringList lignes = ReadTextFile(nfConf, false).split(QStringLiteral("\r\n"));
    if (lignes.size() < 2)
        return false;
    bool ok = false;
    const int m = valeurApresEgal(lignes[0]).trimmed().toInt(&ok);
    if (!ok || m < 0 || m > 2)
        return false;
    mode = std::uint8_t(m);
    path = valeurApresEgal(lignes[1]);
    AddBackslash(path);
    nfUser = path + QStringLiteral("user.txt");
    return true;
}

bool TpartageForm::cnfWrite(QString *raison)
{
    QDir().mkpath(QFileInfo(nfConf).absolutePath());
    const int m = repli ? 2 : mode;
    return WriteTextFile(nfConf, QStringLiteral("Mode=%1\r\nDossierPartagé=%2").arg(m).arg(path), false, raison);
}

bool TpartageForm::usrRead()
{
    QFile f(nfUser);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    // An empty lock names nobody: free, as a missing one.
    const QString id = AnsiToString(b).trimmed();
    if (id.isEmpty())
        return false;
    dateUser = QFileInfo(nfUser).lastModified();
    fileID = id;
    return true;
}

bool TpartageForm::usrWrite()
{
    if (nfUser.isEmpty())
        return false;
    if (usrRead()) {
        if (fileID == localID) {
            // Ours: replaced whole, so a reader never sees half an identity.
            if (!WriteWholeFile(nfUser, contenuVerrou(localID)))
                return false;
        } else {
            if (usrAge() < DureeVerrou)
                return false;
            // Moved aside under a name of our own: of two computers taking over at once only
            // one rename succeeds. A lock renewed meanwhile goes back untouched.
            const QString aside = nfUser + QLatin1Char('.') + localID;
            QFile::remove(aside);
            if (!QFile::rename(nfUser, aside))
                return false;
            if (QFileInfo(aside).lastModified().secsTo(Clock::SystemNow()) < qint64(DureeVerrou) * 60) {
                QFile::rename(aside, nfUser);
                return false;
            }
            QFile::remove(aside);
            if (!creeExclusif(nfUser, localID))
                return false;
        }
    } else if (QFileInfo::exists(nfUser)) {
        // Empty or unreadable: free, taken over as an expired one, unless someone wrote it
        // meanwhile.
        const QString aside = nfUser + QLatin1Char('.') + localID;
        QFile::remove(aside);
        if (!QFile::rename(nfUser, aside))
            return false;
        QFile lu(aside);
        if (lu.open(QIODevice::ReadOnly) && !AnsiToString(lu.readAll()).trimmed().isEmpty()) {
            lu.close();
            QFile::rename(aside, nfUser);
            return false;
        }
        lu.close();
        QFile::remove(aside);
        if (!creeExclusif(nfUser, localID))
            return false;
    } else if (!creeExclusif(nfUser, localID)) {
        return false;
    }
    fileID = localID;
    dateUser = Clock::SystemNow();
    return true;
}

int TpartageForm::usrAge() const
{
    if (!dateUser.isValid())
        return 0;
    return int(dateUser.secsTo(Clock::SystemNow()) / 60);
}

bool TpartageForm::canPropri() const { return mode == 2 && !rOnly && fileID.isEmpty(); }

void TpartageForm::passeEnLectureSeule()
{
    rOnly = true;
    DonneesEnLectureSeule = true;
}

bool TpartageForm::readOnly()
{
    if (!rOnly && mode == 2 && usrRead() && fileID != localID)
        passeEnLectureSeule();
    if (rOnly)
        InfoBox(kLectureSeule, ibAvertissement);
    return rOnly;
}

bool TpartageForm::accepteLectureSeule()
{
    if (InfoBox(QStringLiteral("Les données sont actuellement modifiables\rpar un autre utilisateur..\r\r"
                               "Vous ne pourrez donc pas sauvegarder vos actions.\r\r"
                               "Continuer en lecture seule ?"),
                ibOuiNon)
        != mrOui)
        return false;
    passeEnLectureSeule();
    return true;
}

bool TpartageForm::start()
{
    if (!cnfRead()) {
        mode = 0;
        return true;
    }
    if (mode != 2)
        return true;
    if (!InternetAvailable(false) || path.isEmpty() || !QFileInfo(path).isDir()) {
        // Never silently: the user must know the shared data are not the ones in use. This
        // run works in mode 0; cnfWrite keeps the configured mode and folder.
        repli = true;
        mode = 0;
        InfoBox(QStringLiteral("Dossier partagé non trouvé..\r\rTravail en local"), ibAvertissement);
        return true;
    }
    fileID.clear();
    if (usrRead() && fileID != localID && usrAge() < DureeVerrou) {
        return accepteLectureSeule();
    }
    if (!usrWrite()) {
        // Another computer created it between our read and our write.
        if (usrRead() && fileID != localID)
            return accepteLectureSeule();
    }
    return true;
}

void TpartageForm::suivi()
{
    if (mode != 2 || rOnly)
        return;
    const QString conflit = path + kConflit;
    const bool copie = QFileInfo::exists(conflit);
    const bool autre = usrRead() && fileID != localID;
    if (copie || autre) {
        QFile::remove(conflit);
        passeEnLectureSeule();
        InfoBox(QStringLiteral("Un autre utilisateur a pris le controle\rdes données pendant la synchronisation..\r\r"
                               "Pour éviter de perdre des données,\rl'exécution doit se terminer maintenant"),
                ibAvertissement);
        if (fermeFenetre)
            fermeFenetre();
        return;
    }
    // Renewed while held, so the lock never expires under a running session.
    if (usrWrite())
        return;
    const int age = usrAge();
    if (age == 55 || age == 56)
        InfoBox(QStringLiteral("Votre monopole sur les données se termine.\rUn autre utilisateur pourra se les accaparer..\r\r"
                               "Terminer, sauvegarder et quitter ")
                    + titre(),
                ibAvertissement);
}

void TpartageForm::newMode(std::uint8_t newM, const QString &newPath)
{
    QString dossier = newPath;
    if (newM == 2) {
        AddBackslash(dossier);
        if (!dossier.endsWith(titre() + QLatin1Char('/')))
            dossier += titre() + QLatin1Char('/');
    }
    // Sharing switched off while the shared folder was out of reach: the configured mode goes.
    if (repli && newM != 2) {
        repli = false;
        if (newM == mode)
            return;
    }
    if (newM == mode && (newM != 2 || dossier == path))
        return;
    if (newM == 2 && !InternetAvailable(true))
        return;
    if (newM != 2)
        dossier = newPath;
    AddBackslash(dossier);
    // Nothing is asked, copied or released before the folder is known to take the data.
    const QString raison = refusDossier(newPath, dossier, newM == 2);
    if (!raison.isEmpty()) {
        InfoBox(QStringLiteral("Ce dossier ne peut pas recevoir les données :\r") + dossier + QStringLiteral("\r") + raison
                    + QStringLiteral("\r\rL'emplacement des données reste\r") + DossierDonnees,
                ibErreur);
        return;
    }
    if (InfoBox(QStringLiteral("Vous avez choisi de placer vos données dans le dossier\r") + dossier + QStringLiteral("\r\rConfirmer ?"),
                ibOuiNon)
        != mrOui)
        return;
    const std::uint8_t recopie =
        InfoBox(QStringLiteral("Synchronisation:\r\rL'emplacement des données a changé\r\rRecopier les fichiers plus récents de\r")
                    + DossierDonnees + QStringLiteral("\rvers\r") + dossier + QStringLiteral(" ?\r"),
                ibOuiNon);
    // Closed without an answer: the data stay where they are.
    if (recopie == mrFerme)
        return;
    if (recopie == mrOui) {
        // The data switch only once every file is there.
        if (!SyncFolders(DossierDonnees, dossier)) {
            InfoBox(QStringLiteral("Mauvaise de synchronisation\r\rL'emplacement des données reste\r") + DossierDonnees, ibErreur);
            return;
        }
        if (mode != 0)
            QFile::remove(DossierDonnees + QStringLiteral("Partage.ini"));
    }
    // Leaving the shared folder (or for another one): the others must not wait an hour.
    if (mode == 2 && (newM != 2 || dossier != path))
        libere();
    DossierDonnees = dossier;
    mode = newM;
    repli = false;
    if (newM == 2) {
        path = dossier;
        nfUser = path + QStringLiteral("user.txt");
        fileID.clear();
        usrRead();
    }
    FichierConfig = dossier + titre() + QStringLiteral(".ini");
    if (newM == 2 && (fileID.isEmpty() || fileID == localID)) {
        fileID.clear();
        if (canPropri())
            usrWrite();
    }
}

void TpartageForm::libere()
{
    if (mode != 2 || nfUser.isEmpty())
        return;
    // Read again: only a lock that still names this computer is ours to remove.
    if (usrRead() && fileID == localID)
        QFile::remove(nfUser);
}

QString TpartageForm::infos() const
{
    switch (mode) {
    case 0:
        return QStringLiteral("Vous êtes le seul à\raccéder aux données");
    case 1:
        return QStringLiteral("Tous les utilisateurs de\rcet ordinateur\ront accès aux données");
    default:
        break;
    }
    QString t = QStringLiteral("Données dans un dossier partagé\r")
                + (rOnly ? QStringLiteral("Vous ne pouvez pas") : QStringLiteral("Vous êtes le seul à pouvoir"))
                + QStringLiteral("\rles modifier actuellement");
    if (!rOnly)
        t += QStringLiteral("\r       ( reste ") + QString::number(DureeVerrou - usrAge()) + QStringLiteral(" mn )");
    return t;
}
