/*
 * Exercises the sharing of one data folder between computers, through the settings file, the lock
 * file and the messages shown. The usual path is mode2() to write the settings, start() to read
 * them and take the lock or go read-only, readOnly() and suivi() to check the lock again during
 * the run, and libere() to give it up; newMode() moves the data elsewhere. The fixture replaces
 * the clock, computer name, account and network, so lock ages and identities are known. Answers to
 * message boxes are queued before the call that shows them. DossierDonnees and partageForm are
 * global, so tests that depend on them set them first.
 */
#include "TestFichiers.h"
#include "uPartage.h"
#include "ArchiveTestOutils.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include "uClock.h"
#include "uEcritureSure.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "FakeAccount.h"
#include "FakeNetState.h"
#include "TestBoxes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestFichiers::LitTout;

using ArchiveTest::Ecrit;

const QString kLectureSeule = QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données");
const QString kQuestion = QStringLiteral("Les données sont actuellement modifiables\rpar un autre utilisateur..\r\r"
                                         "Vous ne pourrez donc pas sauvegarder vos actions.\r\rContinuer en lecture seule ?");

// A lock's age is judged from its modification time, so tests age it here. Qt sets file times only
// on an open file, and ReadWrite keeps the content where WriteOnly would empty the lock.
void dateFichier(const QString &fichier, const QDateTime &quand)
{
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quand, QFileDevice::FileModificationTime));
}

class PartageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Starts from the real time because the system stamps newly written files with it; an
        // invented date would give them absurd ages.
        maintenant = QDateTime::currentDateTime();
        // The provider reads the member at each call, so a test moves the clock just by changing
        // maintenant.
        Clock::SetNowProvider([this] { return maintenant; });
        compte.name = QStringLiteral("user");
        SetNomOrdinateurProvider([] { return QStringLiteral("PC1"); });
        // The final slash is needed: file names are appended directly to this path.
        partage = QDir(tmp.path()).filePath(QStringLiteral("Partage")) + QLatin1Char('/');
        QDir().mkpath(partage);
    }

    // A sharing state in mode 2 over the temporary shared folder.
    TpartageForm mode2()
    {
        TpartageForm p;
        p.nfConf = tmp.filePath(QStringLiteral("Partage.ini"));
        // The settings are in single-byte ANSI text, so é is written as \xE9 and the path goes
        // through toLatin1(). The escape stops at "=", which is not a hexadecimal digit. The state
        // is returned unstarted; each test calls start() itself.
        Ecrit(p.nfConf, "Mode=2\r\nDossierPartag\xE9=" + partage.toLatin1() + "\r\n");
        return p;
    }

    // The lock holds the identity of the computer that may change the data, followed by a line
    // end.
    QString verrou() const { return partage + QStringLiteral("user.txt"); }

    QTemporaryDir tmp;
    QDateTime maintenant;
    FakeAccount compte;
    FakeNetState reseau{true};
    QString partage;
};

// P, C, 1 give 50 43 31 and u, s, e, r give 75 73 65 72, joined without a separator. The é gives
// the single byte E9, where UTF-8 would give C3 A9.
TEST_F(PartageTest, IdentityIsUpperHexOfHostThenUserAnsiBytes)
{
    EXPECT_EQ(QStringLiteral("50433175736572"), IdentitePartage(QStringLiteral("PC1"), QStringLiteral("user")));
    EXPECT_EQ(QStringLiteral("50433175736572"), TpartageForm().localID);
    EXPECT_EQ(QStringLiteral("41E9"), IdentitePartage(QStringLiteral("A"), QStringLiteral("é")));
}

// An empty folder line is accepted, a missing one is not, nor is a mode that is no number. A
// refused file does not stop the program: start() still returns true, in mode 0.
TEST_F(PartageTest, SettingsFileReadsModeAndFolderOrFallsBackToModeZero)
{
    struct Cas {
        QByteArray contenu;
        bool lu;
        int mode;
    };
    const Cas cas[] = {
        {"Mode=1\r\nDossierPartag\xE9=\r\n", true, 1},
        {"Mode=2\r\nDossierPartag\xE9=" + partage.toLatin1() + "\r\n", true, 2},
        {"Mode=x\r\nDossierPartag\xE9=\r\n", false, 0},
        {"Mode=1\r\n", false, 0},
        {"", false, 0},
    };
    for (const Cas &c : cas) {
        TpartageForm p;
        p.nfConf = tmp.filePath(QStringLiteral("Partage.ini"));
        Ecrit(p.nfConf, c.contenu);
        EXPECT_EQ(c.lu, p.cnfRead()) << c.contenu.constData();
        EXPECT_TRUE(p.start());
        EXPECT_EQ(c.mode, p.mode) << c.contenu.constData();
    }
    TpartageForm absent;
    absent.nfConf = tmp.filePath(QStringLiteral("absent.ini"));
    EXPECT_FALSE(absent.cnfRead());
}

TEST_F(PartageTest, SettingsFileRoundTrip)
{
    TpartageForm p;
    // The folder "sous" does not exist yet, so cnfWrite() has to create it.
    p.nfConf = tmp.filePath(QStringLiteral("sous/Partage.ini"));
    p.mode = 2;
    // This folder need not exist: nothing is started here, the path is only written and read back.
    // The lock's path nfUser is worked out from it on reading.
    p.path = QStringLiteral("/srv/Ruché/");
    ASSERT_TRUE(p.cnfWrite());
    EXPECT_EQ(QByteArray("Mode=2\r\nDossierPartag\xE9=/srv/Ruch\xE9/\r\n"), LitTout(p.nfConf));
    TpartageForm q;
    q.nfConf = p.nfConf;
    ASSERT_TRUE(q.cnfRead());
    EXPECT_EQ(p.path, q.path);
    EXPECT_EQ(p.path + QStringLiteral("user.txt"), q.nfUser);
}

TEST_F(PartageTest, StartTakesMissingOldOrOwnLockAndLeavesDataWritable)
{
    struct Cas {
        const char *nom;
        QByteArray contenu; // empty = no lock
        int ageMinutes;
    };
    // A foreign lock holds for an hour: at 61 minutes it may be taken over, while the 10-minute
    // one in the next test still counts. This computer's own lock is taken back at any age, as
    // after a run that ended without releasing it.
    const Cas cas[] = {
        {"none", {}, 0},
        {"old foreign", "414243\r\n", 61},
        {"own recent", "50433175736572\r\n", 10},
    };
    for (const Cas &c : cas) {
        QFile::remove(verrou());
        if (!c.contenu.isEmpty()) {
            Ecrit(verrou(), c.contenu);
            dateFichier(verrou(), maintenant.addSecs(-60 * c.ageMinutes));
        }
        TpartageForm p = mode2();
        EXPECT_TRUE(p.start()) << c.nom;
        EXPECT_FALSE(p.rOnly) << c.nom;
        EXPECT_EQ(QByteArray("50433175736572\r\n"), LitTout(verrou())) << c.nom;
        EXPECT_EQ(0, p.usrAge()) << c.nom;
        EXPECT_FALSE(p.readOnly()) << c.nom;
    }
    // None of the three cases may ask the user anything.
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(PartageTest, RecentForeignLockAsksAndYesMakesEverySaveRefused)
{
    Ecrit(verrou(), "414243\r\n");
    // 600 seconds make the lock 10 minutes old, well within its hour.
    dateFichier(verrou(), maintenant.addSecs(-600));
    TpartageForm p = mode2();
    TestBoxes::Answer(mrOui);
    ASSERT_TRUE(p.start());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(kQuestion, TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibOuiNon, TestBoxes::Shown()[0].genre);
    EXPECT_TRUE(DonneesEnLectureSeule);
    for (int i = 0; i < 2; ++i) {
        // Every refused save shows the warning again, so each round needs its own answer.
        TestBoxes::Answer(mrOk);
        EXPECT_TRUE(p.readOnly());
    }
    EXPECT_EQ(kLectureSeule, TestBoxes::Shown().back().texte);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown().back().genre);
    EXPECT_EQ(QByteArray("414243\r\n"), LitTout(verrou()));
    // Releasing must not remove a lock that belongs to another computer; its content was checked
    // just above.
    p.libere();
    EXPECT_TRUE(QFileInfo::exists(verrou()));
    EXPECT_TRUE(p.infos().contains(QStringLiteral("Vous ne pouvez pas")));
}

TEST_F(PartageTest, DecliningTheReadOnlyStartEndsTheRun)
{
    // The lock keeps the time of writing, so it counts as recent. A false from start() tells the
    // caller to end the program.
    Ecrit(verrou(), "414243\r\n");
    TpartageForm p = mode2();
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(p.start());
}

TEST_F(PartageTest, UnreachableSharedFolderIsToldAndKeptAsTheConfiguredMode)
{
    struct Cas {
        bool internet;
        bool dossier;
    };
    // The order matters: the first case needs the folder present with the network down, the second
    // deletes it for good.
    for (const Cas c : {Cas{false, true}, Cas{true, false}}) {
        reseau.isUp = c.internet;
        if (!c.dossier)
            QDir(partage).removeRecursively();
        TpartageForm p = mode2();
        TestBoxes::Answer(mrOk);
        EXPECT_TRUE(p.start());
        // The run works in mode 0, but the configured mode is remembered apart: the cnfWrite()
        // below still writes Mode=2, so a passing failure does not switch sharing off.
        EXPECT_EQ(0, p.mode);
        EXPECT_EQ(QStringLiteral("Dossier partagé non trouvé..\r\rTravail en local"), TestBoxes::Shown().back().texte);
        EXPECT_FALSE(QFileInfo::exists(verrou()));
        EXPECT_FALSE(p.readOnly());
        p.libere();
        ASSERT_TRUE(p.cnfWrite());
        EXPECT_EQ("Mode=2\r\nDossierPartag\xE9=" + partage.toLatin1() + "\r\n", LitTout(p.nfConf));
    }
}

TEST_F(PartageTest, OneOwnedSharingStateForTheRun)
{
    TpartageForm &p = CreePartageForm();
    EXPECT_EQ(&p, partageForm);
    EXPECT_EQ(QStringLiteral("50433175736572"), partageForm->localID);
}

TEST_F(PartageTest, ModeOneIgnoresTheInternet)
{
    reseau.isUp = false;
    TpartageForm p;
    p.nfConf = tmp.filePath(QStringLiteral("Partage.ini"));
    Ecrit(p.nfConf, "Mode=1\r\nDossierPartag\xE9=\r\n");
    EXPECT_TRUE(p.start());
    EXPECT_EQ(1, p.mode);
    // The network state was not even queried, so mode 1 works offline without a message.
    EXPECT_EQ(0, reseau.asked);
    EXPECT_EQ(QStringLiteral("Tous les utilisateurs de\rcet ordinateur\ront accès aux données"), p.infos());
}

TEST_F(PartageTest, LockTakenByAnotherComputerMakesTheNextSaveReadOnly)
{
    TpartageForm p = mode2();
    ASSERT_TRUE(p.start());
    // The lock changes hands after a successful start. readOnly() must read the file again at each
    // save, as what start() found no longer holds.
    Ecrit(verrou(), "414243\r\n");
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(p.readOnly());
    EXPECT_EQ(kLectureSeule, TestBoxes::Shown().back().texte);
    p.libere();
    EXPECT_EQ(QByteArray("414243\r\n"), LitTout(verrou()));
}

TEST_F(PartageTest, WatchEndsTheRunOnConflictingCopyOrForeignLock)
{
    for (const bool copie : {true, false}) {
        // Each round begins without a lock, so start() takes it without a question and the first
        // suivi() has nothing to object to.
        QFile::remove(verrou());
        TpartageForm p = mode2();
        ASSERT_TRUE(p.start());
        int fermetures = 0;
        p.fermeFenetre = [&] { ++fermetures; };
        p.suivi();
        EXPECT_EQ(0, fermetures);
        // Two signs of a conflict are tried: a second file "user (1).txt" beside the lock, and a
        // foreign identity in the lock itself. Either must close the window exactly once, and the
        // extra file is removed.
        if (copie)
            Ecrit(partage + QStringLiteral("user (1).txt"), "414243\r\n");
        else
            Ecrit(verrou(), "414243\r\n");
        TestBoxes::Answer(mrOk);
        p.suivi();
        EXPECT_EQ(1, fermetures);
        EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Un autre utilisateur a pris le controle\r")));
        EXPECT_FALSE(QFileInfo::exists(partage + QStringLiteral("user (1).txt")));
    }
}

TEST_F(PartageTest, WatchRenewsOwnLockAndRecreatesAMissingOne)
{
    TpartageForm p = mode2();
    ASSERT_TRUE(p.start());
    // 50 minutes later only 10 would remain of the hour. The watch writes the lock anew, so the
    // age is 0 and 60 minutes remain.
    maintenant = maintenant.addSecs(50 * 60);
    p.suivi();
    EXPECT_EQ(0, p.usrAge());
    EXPECT_TRUE(p.infos().endsWith(QStringLiteral("( reste 60 mn )")));
    // A lock that has vanished is not a takeover: the watch puts it back with this computer's
    // identity.
    QFile::remove(verrou());
    p.suivi();
    EXPECT_EQ(QByteArray("50433175736572\r\n"), LitTout(verrou()));
    p.libere();
    EXPECT_FALSE(QFileInfo::exists(verrou()));
}

TEST_F(PartageTest, ModeSwitchAppendsTitleCopiesNewerFilesAndTakesTheLock)
{
    const QString ancien = tmp.filePath(QStringLiteral("local")) + QLatin1Char('/');
    QDir().mkpath(ancien);
    Ecrit(ancien + QStringLiteral("a.txt"), "abc");
    // The global data folder is the source of the copy, so it must be set before newMode().
    DossierDonnees = ancien;
    TpartageForm p;
    p.nfConf = tmp.filePath(QStringLiteral("Partage.ini"));
    // In mode 2 the program's name is added as a subfolder of the chosen folder.
    const QString nouveau = partage + QCoreApplication::applicationName() + QLatin1Char('/');
    // The first yes confirms the new place, the second accepts the copy.
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOui);
    p.newMode(2, partage);
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Vous avez choisi de placer vos données dans le dossier\r") + nouveau + QStringLiteral("\r\rConfirmer ?"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(nouveau, DossierDonnees);
    EXPECT_EQ(nouveau + QCoreApplication::applicationName() + QStringLiteral(".ini"), FichierConfig);
    EXPECT_EQ(QByteArray("abc"), LitTout(nouveau + QStringLiteral("a.txt")));
    EXPECT_EQ(QByteArray("50433175736572\r\n"), LitTout(nouveau + QStringLiteral("user.txt")));
    // The path already ends with the program's name, which must not be added a second time;
    // otherwise this would count as another place and ask again.
    p.newMode(2, nouveau); // same place: nothing asked
    EXPECT_EQ(2u, TestBoxes::Shown().size());
}

// A folder that cannot take the data is refused before anything is asked, copied or released:
// the data stay where they are.
TEST_F(PartageTest, ModeSwitchRefusesEachBadTargetAndCopiesNothing)
{
    const QString ancien = tmp.filePath(QStringLiteral("local")) + QLatin1Char('/');
    Ecrit(ancien + QStringLiteral("a.txt"), "abc");
    Ecrit(tmp.filePath(QStringLiteral("fichier")), "x");
    const QString titre = QCoreApplication::applicationName();
    // A live lock of another computer in a shared folder.
    const QString occupe = tmp.filePath(QStringLiteral("Occupé")) + QLatin1Char('/');
    // The identity differs from this computer's in one byte, 32 for 31: it is that of PC2 with the
    // same user.
    Ecrit(occupe + titre + QStringLiteral("/user.txt"), "50433275736572\r\n");
    const struct {
        int mode;
        QString chemin;
        QString cible; // as named in the message
        const char *raison;
    } cas[] = {
        {0, QString(), QString(), "ce n'est pas un chemin complet."},
        {2, QString(), titre + QLatin1Char('/'), "ce n'est pas un chemin complet."},
        {0, QStringLiteral("relatif/Melvado"), QStringLiteral("relatif/Melvado/"), "ce n'est pas un chemin complet."},
        {0, ancien + QStringLiteral("Copie"), ancien + QStringLiteral("Copie/"), "il est dans le dossier des données."},
        {0, ancien, ancien, "il est dans le dossier des données."},
        {0, tmp.filePath(QStringLiteral("fichier/sous")), tmp.filePath(QStringLiteral("fichier/sous/")), "il ne peut pas être créé."},
        {2, occupe, occupe + titre + QLatin1Char('/'), "un autre ordinateur y modifie les données."},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.chemin.toStdString() + " mode " + std::to_string(c.mode));
        // Clears the messages and answers of the previous round, so that exactly one message can
        // be expected in each.
        TestBoxes::Install();
        DossierDonnees = ancien;
        TpartageForm p;
        p.nfConf = tmp.filePath(QStringLiteral("Partage.ini"));
        // A mode other than the default 0 lets the check below show that a refusal leaves it
        // unchanged.
        p.mode = 1;
        TestBoxes::Answer(mrOk);
        p.newMode(std::uint8_t(c.mode), c.chemin);
        ASSERT_EQ(1u, TestBoxes::Shown().size());
        EXPECT_EQ(QStringLiteral("Ce dossier ne peut pas recevoir les données :\r") + c.cible + QLatin1Char('\r')
                      + QString::fromUtf8(c.raison) + QStringLiteral("\r\rL'emplacement des données reste\r") + ancien,
                  TestBoxes::Shown()[0].texte);
        EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
        EXPECT_EQ(ancien, DossierDonnees);
        EXPECT_EQ(1, p.mode);
        // When the refused target is the data folder itself, a.txt is rightly there.
        if (c.cible != ancien) {
            EXPECT_FALSE(QFileInfo::exists(c.cible + QStringLiteral("a.txt")));
        }
    }
    EXPECT_EQ(QByteArray("50433275736572\r\n"), LitTout(occupe + titre + QStringLiteral("/user.txt")));
}

// A copy that fails leaves the data where they were.
TEST_F(PartageTest, ModeSwitchWhoseCopyFailsStaysInThePresentFolder)
{
    // The folder is never created, which is what makes the copy fail. The three answers confirm
    // the place, accept the copy and close the error message.
    const QString ancien = tmp.filePath(QStringLiteral("absent")) + QLatin1Char('/'); // nothing to copy from
    DossierDonnees = ancien;
    TpartageForm p;
    p.nfConf = tmp.filePath(QStringLiteral("Partage.ini"));
    const QString nouveau = tmp.filePath(QStringLiteral("Nouveau")) + QLatin1Char('/');
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    p.newMode(1, nouveau);
    ASSERT_EQ(3u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Mauvaise de synchronisation\r\rL'emplacement des données reste\r") + ancien, TestBoxes::Shown()[2].texte);
    EXPECT_EQ(ancien, DossierDonnees);
    EXPECT_EQ(0, p.mode);
}

// Leaving the shared folder, for this computer's own folder or another shared one, frees the
// lock this computer held there.
TEST_F(PartageTest, LeavingTheSharedFolderReleasesItsLock)
{
    const QString local = tmp.filePath(QStringLiteral("local")) + QLatin1Char('/');
    const QString autre = tmp.filePath(QStringLiteral("Autre")) + QLatin1Char('/');
    for (const int vers : {0, 2}) {
        TpartageForm p = mode2();
        ASSERT_TRUE(p.start());
        // newMode() leaves the folder named by this global, so it has to be the shared one for the
        // lock there to be at stake.
        DossierDonnees = partage;
        ASSERT_EQ(QByteArray("50433175736572\r\n"), LitTout(verrou()));
        TestBoxes::Answer(mrOui);
        TestBoxes::Answer(mrNon); // no copy
        p.newMode(std::uint8_t(vers), vers == 0 ? local : autre);
        EXPECT_FALSE(QFileInfo::exists(verrou())) << vers;
        EXPECT_EQ(vers, p.mode);
    }
}

// With the shared folder out of reach at start, sharing can still be switched off.
TEST_F(PartageTest, SharingCanBeSwitchedOffWhileTheSharedFolderIsOutOfReach)
{
    // start() falls back to mode 0 while the file still says 2. Choosing mode 0 then looks like no
    // change to the running state, yet it must replace the remembered mode, or the file would keep
    // Mode=2.
    reseau.isUp = false;
    TpartageForm p = mode2();
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(p.start());
    p.newMode(0, tmp.filePath(QStringLiteral("local")));
    ASSERT_TRUE(p.cnfWrite());
    EXPECT_TRUE(LitTout(p.nfConf).startsWith("Mode=0\r\n"));
}

// An empty lock names nobody: free at start and during the run.
// Read-only holds in the checked writer itself: whatever writer asks, no file of the data
// folder is created, replaced, moved or removed (reached by a link or not), the sharing lock
// aside; files outside the data folder are written as ever, and so is everything once the
// data may be changed.
TEST_F(PartageTest, WhileReadOnlyTheCheckedWriterTouchesNothingOfTheDataFolderButTheLock)
{
    DossierDonnees = partage;
    Ecrit(partage + QStringLiteral("Ruchers/2026/Bas/Actuel"), "rucher");
    Ecrit(partage + QStringLiteral("Melvado.ini"), "[General]\r\n");
    const QString ailleurs = tmp.filePath(QStringLiteral("ailleurs.txt"));
    Ecrit(ailleurs, "dehors");
    const QString lien = tmp.filePath(QStringLiteral("lien"));
    // The link lies outside the data folder, so comparing the beginning of the path would not
    // reveal that a write through it lands inside.
    ASSERT_TRUE(QFile::link(WithoutBackslash(partage), lien));
    // Taken once all the files are in place and before any attempt, to compare the whole folder
    // afterwards.
    const QStringList avant = ArchiveTest::Empreinte(partage);
    // The writer functions receive no sharing state; they consult the global one, so the flag is
    // set there and not on a local object.
    CreePartageForm().rOnly = true;
    const QString refus = QStringLiteral("les données sont en lecture seule (un autre utilisateur y accède)");
    struct Cas {
        const char *nom;
        std::function<bool(QString *)> ecrit;
        bool permis;
    };
    // A rename is tried with its source inside the folder and with only its target inside, since
    // either would change the data.
    const Cas cas[] = {
        {"remplace", [&](QString *r) { return EcritFichierSur(partage + QStringLiteral("Ruchers/2026/Bas/Actuel"), "x", r); }, false},
        {"crée", [&](QString *r) { return EcritFichierSur(partage + QStringLiteral("Ruchers/2026/histoMiel.txt"), "x", r); }, false},
        {"par un lien", [&](QString *r) { return EcritFichierSur(lien + QStringLiteral("/Melvado.ini"), "x", r); }, false},
        {"copie", [&](QString *r) { return CopieFichierSure(ailleurs, partage + QStringLiteral("copie.txt"), r); }, false},
        {"renomme", [&](QString *r) { return RenommeFichierSur(partage + QStringLiteral("Melvado.ini"), partage + QStringLiteral("M.ini"), r); }, false},
        {"apporte", [&](QString *r) { return RenommeFichierSur(ailleurs, partage + QStringLiteral("dehors.txt"), r); }, false},
        {"retire", [&](QString *r) { return RetireFichierSur(partage + QStringLiteral("Melvado.ini"), r); }, false},
        {"verrou", [&](QString *r) { return EcritFichierSur(partage + QStringLiteral("user.txt"), "PC2", r); }, true},
        {"dehors", [&](QString *r) { return EcritFichierSur(ailleurs, "encore dehors", r); }, true},
    };
    for (const Cas &c : cas) {
        QString raison;
        EXPECT_EQ(c.permis, c.ecrit(&raison)) << c.nom;
        EXPECT_EQ(c.permis ? QString() : refus, raison) << c.nom;
    }
    // The permitted write of the lock created this file, which the first fingerprint does not
    // contain.
    QFile::remove(partage + QStringLiteral("user.txt"));
    EXPECT_EQ(avant, ArchiveTest::Empreinte(partage));
    EXPECT_EQ(QByteArray("encore dehors"), LitTout(ailleurs));

    partageForm->rOnly = false;
    // The very write refused first in the table now succeeds, so the flag alone was the obstacle.
    EXPECT_TRUE(EcritFichierSur(partage + QStringLiteral("Ruchers/2026/Bas/Actuel"), "x"));
}

TEST_F(PartageTest, AnEmptyLockIsFree)
{
    // The file is brand new, so its age does not free it; the lack of an identity does.
    Ecrit(verrou(), "");
    TpartageForm p = mode2();
    EXPECT_TRUE(p.start()); // no read-only question
    EXPECT_EQ(QByteArray("50433175736572\r\n"), LitTout(verrou()));
    // A lone line end counts as empty too. readOnly() lets the save through, and suivi() then
    // writes the identity back.
    Ecrit(verrou(), "\r\n");
    EXPECT_FALSE(p.readOnly());
    p.suivi();
    EXPECT_FALSE(p.rOnly);
    EXPECT_EQ(QByteArray("50433175736572\r\n"), LitTout(verrou()));
}

// The child side of the two-process test: only runs when the parent sets the folder.
TEST(PartageEnfant, TakesTheLockOrGoesReadOnly)
{
    // The parent runs this same program again and passes its settings through the environment. In
    // an ordinary run the variable is not set and the test is skipped.
    const QString ini = qEnvironmentVariable("MELVADO_PARTAGE_INI");
    if (ini.isEmpty())
        GTEST_SKIP() << "started by the two-process test only";
    // This test has no fixture and runs in its own process, so the network state and computer name
    // must be put in place again.
    FakeNetState reseau(true);
    SetNomOrdinateurProvider([] { return qEnvironmentVariable("MELVADO_PARTAGE_HOTE"); });
    TpartageForm p;
    p.nfConf = ini;
    TestBoxes::Answer(mrOui);
    ASSERT_TRUE(p.start());
    // The read-only question comes only to the child that found the other's lock.
    if (!p.rOnly)
        TestBoxes::Install();
    QFile f(qEnvironmentVariable("MELVADO_PARTAGE_RESULTAT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Both outcomes are correct for a single child, so the result goes to a file for the parent to
    // compare; the exit code only tells whether the checks passed.
    f.write(p.rOnly ? "lecture" : "verrou");
}

TEST_F(PartageTest, TwoProcessesStartedAtOnceNeverBothHoldTheLock)
{
    // Called for the settings file it writes; the state itself is dropped and never started, so
    // the parent takes no lock.
    const QString ini = mode2().nfConf;
    for (int tour = 0; tour < 5; ++tour) {
        QFile::remove(verrou());
        QProcess enfants[2];
        for (int i = 0; i < 2; ++i) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("MELVADO_PARTAGE_INI"), ini);
            // The children need different names, PC0 and PC1. With the same identity each would
            // accept the other's lock as its own.
            env.insert(QStringLiteral("MELVADO_PARTAGE_HOTE"), QStringLiteral("PC%1").arg(i));
            env.insert(QStringLiteral("MELVADO_PARTAGE_RESULTAT"), tmp.filePath(QStringLiteral("r%1").arg(i)));
            enfants[i].setProcessEnvironment(env);
            enfants[i].setProgram(QCoreApplication::applicationFilePath());
            enfants[i].setArguments({QStringLiteral("--gtest_filter=PartageEnfant.*")});
        }
        // Both are prepared first and then started back to back, to make them reach the lock at
        // nearly the same time. Timing varies, hence the five rounds.
        for (QProcess &e : enfants)
            e.start();
        for (QProcess &e : enfants) {
            ASSERT_TRUE(e.waitForFinished(30000));
            EXPECT_EQ(0, e.exitCode()) << e.readAllStandardOutput().constData();
        }
        QStringList r;
        for (int i = 0; i < 2; ++i)
            r << QString::fromLatin1(LitTout(tmp.filePath(QStringLiteral("r%1").arg(i))));
        // Either child may win, so the results are sorted before comparing. Two "verrou" would
        // mean that both hold the lock, two "lecture" that nobody does.
        r.sort();
        EXPECT_EQ(QStringList({QStringLiteral("lecture"), QStringLiteral("verrou")}), r) << tour;
    }
}

} // namespace
