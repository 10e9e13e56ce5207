// The start-up sequence on a throw-away home folder: data folder and its sub-folders, the
// first-use note, portable copies, the hidden reset, the sharing modes; and the start-up alerts.
#include "DemarrageFixture.h"
#include "FakeSingleInstance.h"
#include "FakeTrash.h"
#include "KW_Show.h"
#include "MainUnit.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uApiBox.h"
#include "uClock.h"
#include "uFichiersOutils.h"
#include "uIntro.h"
#include "uPartage.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSystemBeep.h"
#include "uTacheFond.h"
#include "uWait.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Plays the program's start on a temporary tree and checks what it leaves in the folders, the
// settings and the message boxes. A test queues its box answers in the order the boxes will
// appear, calls Prepare, then reads what was shown; redemarre separates two starts within one
// test. The starts work through globals such as DossierDonnees, FichierConfig, Reglages and
// mainForm, so a test that sets mainForm must clear it before its window goes. A second fixture
// skips Prepare and calls the alerts directly, with a fixed clock and files of chosen age.
class IntroTest : public DemarrageFixture {
protected:
    // The base fixture goes first because base() is built on racine(). Pointing DossierExe at a
    // "bin" inside the temporary tree makes the program folder resolve to "prog/", and the emptied
    // argument list leaves each test to state its own.
    void SetUp() override
    {
        DemarrageFixture::SetUp();
        intro = std::make_unique<TIntroForm>();
        intro->DossierExe = base() + QStringLiteral("bin");
        QDir().mkpath(intro->DossierExe);
        intro->Arguments.clear();
    }
    // The form is destroyed while the base fixture is still up. Override cursors form a stack, so
    // the loop pops until none is left instead of restoring once.
    void TearDown() override
    {
        intro.reset();
        // Prepare leaves its hourglass for FormActivate to take away.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        DemarrageFixture::TearDown();
    }
    QString base() const { return racine() + QStringLiteral("prog/"); }

    std::unique_ptr<TIntroForm> intro;
};

TEST_F(IntroTest, FirstStartCreatesTheDataFoldersAndShowsTheFirstUseNote)
{
    // Answers must be queued before Prepare, which shows its boxes while it runs.
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    const QString donnees = racine() + QStringLiteral("home/.local/share/Melvado/");
    EXPECT_EQ(donnees, DossierDonnees);
    EXPECT_EQ(donnees + QStringLiteral("Melvado.ini"), FichierConfig);
    EXPECT_EQ(base(), DossierProgramme);
    EXPECT_FALSE(ModePortable);
    for (const char *sous : {"Ruchers", "Atelier", "Camion", "Cave", "Agenda/Floraisons", "Agenda/Actions"})
        EXPECT_TRUE(QFileInfo(donnees + QString::fromUtf8(sous)).isDir()) << sous;
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Première utilisation de la version 24.05\ravec les données dans le dossier\r:") + donnees,
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibInformation, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(QStringLiteral("Melvado"), intro->vsLabel->text());
    EXPECT_EQ(QStringLiteral("Version 24.05"), intro->VersionLab->text());
    // -1 is the value when no end was asked for; a declined read-only start gives 0 instead.
    EXPECT_EQ(-1, CodeTerminaison());

    // Nothing was written outside the data folder.
    QStringList ailleurs;
    // The Hidden filter matters twice: the data lies below ".local", which would not be entered
    // without it, and a stray dot file would go unnoticed.
    QDirIterator it(racine(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.startsWith(donnees))
            ailleurs << f;
    }
    // Comparing with an empty list, rather than testing a flag, prints the stray paths when the
    // check fails.
    EXPECT_EQ(QStringList(), ailleurs);

    SaveConfig();
    QFile ini(FichierConfig);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The saved file must open with a comment line, before any section or key.
    EXPECT_TRUE(ini.readLine().startsWith(';'));
}

TEST_F(IntroTest, TheSplashPausesTwoSecondsUnlessAScriptedSessionLeavesItOut)
{
    std::vector<int> pauses;
    for (const bool sansPause : {false, true}) {
        pauses.clear();
        // The handler records the length of each wait, so that the test can tell the splash pause
        // from other waits.
        Wait::SetHandler([&pauses](int ms) { pauses.push_back(ms); });
        if (sansPause)
            qputenv("MELVADO_SANS_PAUSE", "1");
        TestBoxes::Answer(mrOk);
        EXPECT_TRUE(intro->Prepare());
        // Removed straight after Prepare: the environment belongs to the whole process and would
        // drop the pause from later starts too.
        qunsetenv("MELVADO_SANS_PAUSE");
        // Only waits of exactly 2000 ms are counted, one in a normal start and none in a scripted
        // one; waits of another length do not disturb the result.
        EXPECT_EQ(std::count(pauses.begin(), pauses.end(), 2000), sansPause ? 0 : 1) << sansPause;
        redemarre();
    }
}

TEST_F(IntroTest, FirstArgumentIsHandedToTheMainWindow)
{
    TmainForm fenetre;
    // Prepare reaches the main window through this global, so it has to be set before the call.
    mainForm = &fenetre;
    // The second argument is there to show that only the first is handed over, and that the two
    // are not joined.
    intro->Arguments = {QStringLiteral("Le Bois"), QStringLiteral("autre")};
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(intro->Prepare());
    EXPECT_EQ(QStringLiteral("Le Bois"), fenetre.Param1);
    // Cleared before the local window is destroyed, or the global would point to a dead object.
    mainForm = nullptr;
}

TEST_F(IntroTest, ExistingSettingsStartWithoutANote)
{
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    Reglages.ExploitNam = QStringLiteral("Les Abeilles du Bois");
    // Writing the settings file is what makes the next start no longer a first one.
    SaveConfig();
    redemarre();
    // No answer is queued for this start, since no box is expected.
    ASSERT_TRUE(intro->Prepare());
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(QStringLiteral("Les Abeilles du Bois"), Reglages.ExploitNam);
}

TEST(DossierDeBase, ParentOfABinFolderOtherwiseTheFolderItself)
{
    // "bin" and "Bin" lead to the parent, with or without a final slash, while "BIN" stays as it
    // is, so the match does not ignore case altogether. "binaires" shows that the whole folder
    // name is compared, not its beginning. The expected result ends with a slash in each case.
    const struct {
        const char *exe, *base;
    } cas[] = {
        {"/opt/melvado/bin", "/opt/melvado/"},
        {"/opt/melvado/Bin/", "/opt/melvado/"},
        {"/opt/melvado/BIN", "/opt/melvado/BIN/"},
        {"/opt/melvado/binaires", "/opt/melvado/binaires/"},
        {"/opt/melvado", "/opt/melvado/"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(QString::fromUtf8(c.base), DossierDeBase(QString::fromUtf8(c.exe))) << c.exe;
}

TEST_F(IntroTest, PortableCopyWhenTheBaseHoldsAppDataOrDocuments)
{
    // The third folder, "Donnees", is the counter-example: an extra folder beside "bin" is not
    // enough to make a copy portable.
    const struct {
        const char *dossier;
        bool portable;
    } cas[] = {{"AppData", true}, {"Documents", true}, {"Donnees", false}};
    for (const auto &c : cas) {
        redemarre();
        TestBoxes::Answer(mrOk);
        // The choice dialog comes up in a portable start only, so an answer is queued only then;
        // the count at the end of the loop checks the same thing.
        if (c.portable)
            TestDialogs::AnswerChoix(1); // no desktop link
        // Wipes the folder left by the previous case. Otherwise "AppData" would still be there in
        // the last case and make it portable as well.
        QDir(base()).removeRecursively();
        QDir().mkpath(base() + QStringLiteral("bin"));
        QDir().mkpath(base() + QString::fromUtf8(c.dossier));
        // A new form for each case, so that the title and font size set by one start cannot pass
        // for the result of the next.
        auto form = std::make_unique<TIntroForm>();
        form->DossierExe = base() + QStringLiteral("bin");
        ASSERT_TRUE(form->Prepare()) << c.dossier;
        EXPECT_EQ(c.portable, ModePortable) << c.dossier;
        // The data are always in AppData, even when only Documents made the copy portable.
        EXPECT_EQ(c.portable ? base() + QStringLiteral("AppData/") : racine() + QStringLiteral("home/.local/share/Melvado/"),
                  DossierDonnees)
            << c.dossier;
        EXPECT_EQ(c.portable ? QStringLiteral("Melvado\nportable") : QStringLiteral("Melvado"), form->vsLabel->text());
        // The portable title takes two lines and is set at half the pixel size, 48 instead of 96.
        EXPECT_EQ(c.portable ? 48 : 96, form->vsLabel->font().pixelSize());
        EXPECT_TRUE(QFileInfo(DossierDonnees + QStringLiteral("Agenda/Floraisons")).isDir());
        EXPECT_EQ(c.portable ? 1u : 0u, TestDialogs::Choix().size()) << c.dossier;
    }
}

TEST_F(IntroTest, ResetTokenTrashesWhatTheAnswersSayAndNeverNamesAnApiary)
{
    // A first run leaves settings, the workshop and an apiary behind.
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    Reglages.ExploitNam = QStringLiteral("Ancienne");
    SaveConfig();
    QDir().mkpath(DossierDonnees + QStringLiteral("Atelier"));
    // Opening for writing is enough to create the file; the temporary QFile closes it at the end
    // of the statement.
    QFile(DossierDonnees + QStringLiteral("Atelier/Contenu")).open(QIODevice::WriteOnly);
    QDir().mkpath(CheminRucher(QStringLiteral("Le Bois")));

    // Each row gives the answers to the two questions and the number of paths expected in the
    // trash: none, then the settings file alone, then the settings file, the workshop's "Contenu"
    // and the whole "Ruchers" folder.
    const struct {
        std::uint8_t config, ruchers;
        int trashed;
    } cas[] = {{mrNon, mrNon, 0}, {mrOui, mrNon, 1}, {mrOui, mrOui, 3}};
    for (const auto &c : cas) {
        redemarre();
        TmainForm fenetre;
        mainForm = &fenetre;
        TestBoxes::Install();
        // This trash notes the paths but leaves the files in place, which is why the later cases
        // can find the same settings, workshop and apiary again.
        FakeTrash trash;
        TestBoxes::Answer(c.config);
        TestBoxes::Answer(c.ruchers);
        // The closing report appears only when something went to the trash, so its answer is
        // queued under the same condition.
        if (c.trashed)
            TestBoxes::Answer(mrOk);
        intro->Arguments = {QString::fromLatin1(JetonReinit)};
        ASSERT_TRUE(intro->Prepare());
        // Nothing left in the queue means that each answer met its box.
        EXPECT_EQ(0, TestBoxes::Pending());
        ASSERT_EQ(size_t(c.trashed ? 3 : 2), TestBoxes::Shown().size());
        EXPECT_EQ(QStringLiteral("Supprimer la configuration actuelle ?"), TestBoxes::Shown()[0].texte);
        EXPECT_EQ(QStringLiteral("Supprimer atelier et ruchers ?"), TestBoxes::Shown()[1].texte);
        if (c.trashed) {
            EXPECT_EQ(QStringLiteral("Les fichiers et dossiers supprimés sont dans la corbeille.."), TestBoxes::Shown()[2].texte);
        }
        // An assertion and not an expectation, because the lines below index into the list.
        ASSERT_EQ(c.trashed, trash.trashed.size());
        if (c.config == mrOui) {
            EXPECT_EQ(FichierConfig, trash.trashed[0]);
            // The settings moved away are not the ones written at exit.
            EXPECT_EQ(QString(), Reglages.ExploitNam);
        } else {
            EXPECT_EQ(QStringLiteral("Ancienne"), Reglages.ExploitNam);
        }
        if (c.ruchers == mrOui) {
            EXPECT_EQ(DossierDonnees + QStringLiteral("Atelier/Contenu"), trash.trashed[1]);
            EXPECT_EQ(DossierDonnees + QStringLiteral("Ruchers"), trash.trashed[2]);
        }
        // The reset token is an argument like any other, but must not reach the main window as the
        // name of an apiary to open.
        EXPECT_EQ(QString(), fenetre.Param1);
        EXPECT_TRUE(fenetre.windowState() & Qt::WindowMaximized);
        mainForm = nullptr;
    }
}

// A trash that really takes what it is given, into a folder of the test.
class CorbeilleDossier final : public ITrash {
public:
    // Makes the folder first, as the renames into it need it to exist, then installs itself as the
    // trash in use. The object must therefore stay alive during the Prepare call it serves.
    explicit CorbeilleDossier(QString dossier) : m_dossier(std::move(dossier))
    {
        QDir().mkpath(m_dossier);
        SetTrash(this);
    }
    // Uninstalls with a null pointer and does not put back an earlier trash, so two of these
    // should not be nested.
    ~CorbeilleDossier() override { SetTrash(nullptr); }
    // Refuses by the last part of the path, whatever the folder, and otherwise moves the item by
    // renaming it. The running number keeps names apart: "Contenu" taken first becomes
    // "1-Contenu", and a second one would become "2-Contenu".
    bool moveToTrash(const QString &path) override
    {
        return QFileInfo(path).fileName() != refuse
               && QDir().rename(path, m_dossier + QString::number(++m_n) + u'-' + QFileInfo(path).fileName());
    }
    QString refuse; // the name of what it refuses

private:
    QString m_dossier;
    // Raised before use, so numbering starts at 1. A refused name does not use up a number, as the
    // comparison stops the expression first.
    int m_n = 0;
};

// A start made again in the test's process keeps the test's fakes: the main window's start asks
// the connection state and may fetch a background picture in a background job.
TEST_F(IntroTest, AStartMadeAgainReachesNoRealServiceAndRunsNoBackgroundJob)
{
    redemarre();
    EXPECT_EQ(static_cast<INetState *>(&net), &NetState());
    EXPECT_EQ(static_cast<ISystemBeep *>(&beep), &SystemBeep());
    // The setter returns the handler it replaces, which is the way to look at it here. It is put
    // back two lines below, so that an end asked for later still stays inside the test.
    const TerminaisonHandler fin = SetTerminaisonHandler(nullptr);
    EXPECT_TRUE(static_cast<bool>(fin)) << "an end would leave the test program";
    SetTerminaisonHandler(fin);
    // Shared with the job by value, so the flag would outlive this function if the job ran late;
    // atomic because the job would write it from another thread.
    const auto lance = std::make_shared<std::atomic<bool>>(false);
    TacheFond::Lance([lance] { *lance = true; });
    // Waiting first gives the check its meaning: a job that had been queued would have finished
    // and set the flag by now.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(*lance);
}

// "Initialiser" keeping the settings and deleting the apiaries: the start it makes, and every
// start after it, reach the main window without a box for an apiary that is gone.
TEST_F(IntroTest, AfterAResetThatDeletedTheApiariesTheStartsOpenNoneOfThem)
{
    const QDate aujourdhui(2026, 6, 15);
    Clock::SetNowProvider([aujourdhui] { return QDateTime(aujourdhui, QTime(10, 0)); });
    FakeSingleInstance instances;
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    TOBox bois;
    bois.Nom = QStringLiteral("Le Bois");
    QByteArray octets;
    // The apiary is packed into bytes and stored as "Actuel" in its own folder, so that there is a
    // real apiary for the reset to remove.
    bois.Pack(octets);
    QDir().mkpath(CheminRucher(QStringLiteral("Le Bois")));
    QFile f(CheminRucher(QStringLiteral("Le Bois")) + QStringLiteral("Actuel"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    f.close();
    Reglages.ExploitNam = QStringLiteral("Ancienne");
    // Together with dernFich, this asks the next start to reopen "Le Bois", the very request that
    // must not survive the deletion.
    Reglages.recharger = true;
    Reglages.dernFich = QStringLiteral("Le Bois");
    ASSERT_TRUE(SaveConfig());

    redemarre();
    // The folder trash is needed here: with one that only notes paths, the apiary would still be
    // on disk and the starts below would prove nothing.
    CorbeilleDossier corbeille(racine() + QStringLiteral("corbeille/"));
    // In order: keep the settings, delete the workshop and the apiaries, close the report.
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    intro->Arguments = {QString::fromLatin1(JetonReinit)};
    {
        // The inner block destroys this window before the next start is made, as two sessions of
        // the program would have separate windows.
        TmainForm fenetre;
        mainForm = &fenetre;
        ASSERT_TRUE(intro->Prepare());
        EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Le Bois"))));
        ASSERT_TRUE(fenetre.Go());
        EXPECT_EQ(0, fenetre.NbOnglets());
        ASSERT_EQ(3u, TestBoxes::Shown().size());
        EXPECT_EQ(QStringLiteral("Les fichiers et dossiers supprimés sont dans la corbeille.."), TestBoxes::Shown()[2].texte);
        // Stopped once the checks are done, so that no further tick acts on a window about to be
        // destroyed.
        fenetre.MainTimer->stop();
        mainForm = nullptr;
    }

    // The next start, from the settings file.
    redemarre();
    // Without this the token would still be in the arguments and the second start would be another
    // reset.
    intro->Arguments.clear();
    {
        TmainForm fenetre;
        mainForm = &fenetre;
        ASSERT_TRUE(intro->Prepare());
        EXPECT_EQ(QStringLiteral("Ancienne"), Reglages.ExploitNam); // the settings were kept
        ASSERT_TRUE(fenetre.Go());
        EXPECT_EQ(0, fenetre.NbOnglets());
        // The message after << is evaluated only when the check fails, that is when the list holds
        // at least one box, so reading element 0 is valid.
        EXPECT_TRUE(TestBoxes::Shown().empty()) << TestBoxes::Shown()[0].texte.toStdString();
        fenetre.MainTimer->stop();
        mainForm = nullptr;
    }
}

// A trash that refuses leaves the files where they are, says so, and the settings and the
// reopen list stay as they were, since nothing went.
TEST_F(IntroTest, WhatTheTrashRefusesIsToldAndKept)
{
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    Reglages.ExploitNam = QStringLiteral("Ancienne");
    Reglages.dernFich = QStringLiteral("Le Bois");
    // Saved so that there is a settings file for the reset to offer to the trash, and values to
    // find again afterwards.
    ASSERT_TRUE(SaveConfig());
    QDir().mkpath(DossierDonnees + QStringLiteral("Atelier"));
    QFile(DossierDonnees + QStringLiteral("Atelier/Contenu")).open(QIODevice::WriteOnly);
    QDir().mkpath(CheminRucher(QStringLiteral("Le Bois")));

    redemarre();
    FakeTrash trash;
    // Refuses each path it is given, although both questions are answered with yes.
    trash.accept = false;
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    intro->Arguments = {QString::fromLatin1(JetonReinit)};
    ASSERT_TRUE(intro->Prepare());
    EXPECT_EQ(0, TestBoxes::Pending());
    ASSERT_EQ(3u, TestBoxes::Shown().size());
    // The report lists the refused paths one per line, separated by carriage returns, in the order
    // they were tried: settings, workshop content, apiaries.
    EXPECT_EQ(QStringLiteral("La corbeille a refusé :\r") + FichierConfig + u'\r' + DossierDonnees
                  + QStringLiteral("Atelier/Contenu\r") + DossierDonnees
                  + QStringLiteral("Ruchers\r\rCes fichiers et dossiers n'ont pas été supprimés."),
              TestBoxes::Shown()[2].texte);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[2].genre);
    // The settings in memory are emptied only when their file really went; after a refusal they
    // must still match the file on disk.
    EXPECT_EQ(QStringLiteral("Ancienne"), Reglages.ExploitNam);
    EXPECT_EQ(QStringLiteral("Le Bois"), Reglages.dernFich);
    EXPECT_TRUE(QFileInfo::exists(FichierConfig));

}

// The reset says the files are in the trash only when they are in a desktop trash; moved
// elsewhere (Qt's fallback when the home trash is no folder), it names where they went.
TEST_F(IntroTest, TheResetNamesWhereTheFilesWentWhenNotInTheTrash)
{
    struct Cas {
        QString dossier;
        bool corbeille;
    };
    const QString home = racine() + QStringLiteral("home");
    // Both folders are named "files" and lie under the home folder, so the last name alone cannot
    // decide: only the one inside "Trash" counts as the desktop trash.
    for (const Cas &c : {Cas{home + QStringLiteral("/.local/share/Trash/files"), true}, Cas{home + QStringLiteral("/files"), false}}) {
        SCOPED_TRACE(c.dossier.toStdString());
        redemarre();
        TestBoxes::Install();
        TestBoxes::Answer(mrOk);
        ASSERT_TRUE(intro->Prepare());
        // Each pass needs a settings file on disk, or the reset would have one path fewer to
        // report.
        ASSERT_TRUE(SaveConfig());
        QDir().mkpath(c.dossier);
        QDir().mkpath(DossierDonnees + QStringLiteral("Atelier"));
        QFile(DossierDonnees + QStringLiteral("Atelier/Contenu")).open(QIODevice::WriteOnly);
        QDir().mkpath(CheminRucher(QStringLiteral("Le Bois")));

        redemarre();
        TestBoxes::Install();
        FakeTrash trash;
        // The folder the fake gives as the place where the files went; the wording of the report
        // depends on it.
        trash.dossier = c.dossier;
        TestBoxes::Answer(mrOui);
        TestBoxes::Answer(mrOui);
        TestBoxes::Answer(mrOk);
        intro->Arguments = {QString::fromLatin1(JetonReinit)};
        ASSERT_TRUE(intro->Prepare());
        ASSERT_EQ(3u, TestBoxes::Shown().size());
        if (c.corbeille) {
            EXPECT_EQ(QStringLiteral("Les fichiers et dossiers supprimés sont dans la corbeille.."), TestBoxes::Shown()[2].texte);
        } else {
            // Each item is named at its destination, by its own file name: the workshop's
            // "Atelier/Contenu" is listed as "/Contenu" directly under the new folder.
            EXPECT_EQ(QStringLiteral("Hors de la corbeille du bureau, qui n'a pas pu les prendre,\r"
                                     "ces fichiers et dossiers ont été déplacés ici :\r")
                          + c.dossier + QStringLiteral("/Melvado.ini\r") + c.dossier + QStringLiteral("/Contenu\r") + c.dossier
                          + QStringLiteral("/Ruchers"),
                      TestBoxes::Shown()[2].texte);
            EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[2].genre);
        }
        // The next pass begins with an ordinary start, which must not see the reset token.
        intro->Arguments.clear();
    }
}

TEST_F(IntroTest, WhatTheTrashTookAndWhatItRefusedAreToldTogether)
{
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    ASSERT_TRUE(SaveConfig());
    QDir().mkpath(DossierDonnees + QStringLiteral("Atelier"));
    QFile(DossierDonnees + QStringLiteral("Atelier/Contenu")).open(QIODevice::WriteOnly);
    QDir().mkpath(CheminRucher(QStringLiteral("Le Bois")));

    redemarre();
    CorbeilleDossier corbeille(racine() + QStringLiteral("corbeille/"));
    // Only the apiaries folder is refused; the workshop file is taken, which gives one path for
    // each half of the report.
    corbeille.refuse = QStringLiteral("Ruchers");
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    intro->Arguments = {QString::fromLatin1(JetonReinit)};
    ASSERT_TRUE(intro->Prepare());
    ASSERT_EQ(3u, TestBoxes::Shown().size());
    // What was refused comes first, then a blank line and what was taken. The settings appear in
    // neither part, as the first question was answered with no.
    EXPECT_EQ(QStringLiteral("La corbeille a refusé :\r") + DossierDonnees
                  + QStringLiteral("Ruchers\r\rCes fichiers et dossiers n'ont pas été supprimés.\r\r")
                  + QStringLiteral("Placés dans la corbeille :\r") + DossierDonnees + QStringLiteral("Atelier/Contenu"),
              TestBoxes::Shown()[2].texte);
    // Checked on disk as well as in the text: the refused folder is intact and the accepted file
    // has left its place.
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Le Bois"))));
    EXPECT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("Atelier/Contenu")));
}

TEST_F(IntroTest, SharedFolderOutOfReachFallsBackToThisUserWithOneWarning)
{
    QDir().mkpath(racine() + QStringLiteral("home/.local/share/Melvado"));
    // Mode=2 with DossierPartagé is the shared-folder setting; the folder "absent" is never
    // created, so the start cannot use it.
    ASSERT_TRUE(WriteTextFile(partage->nfConf, QStringLiteral("Mode=2\r\nDossierPartagé=") + racine() + QStringLiteral("absent"), false));
    // Two answers for two boxes: the warning about the shared folder, then the first-use note for
    // the user's own data folder.
    TestBoxes::Answer(mrOk);
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_TRUE(TestBoxes::Shown()[1].texte.startsWith(QStringLiteral("Première utilisation")));
    EXPECT_EQ(racine() + QStringLiteral("home/.local/share/Melvado/"), DossierDonnees);
}

TEST_F(IntroTest, SharedFolderBecomesTheDataFolder)
{
    const QString partageDossier = racine() + QStringLiteral("reseau/Commun/");
    QDir().mkpath(partageDossier);
    QDir().mkpath(racine() + QStringLiteral("home/.local/share/Melvado"));
    ASSERT_TRUE(WriteTextFile(partage->nfConf, QStringLiteral("Mode=2\r\nDossierPartagé=") + partageDossier, false));
    net.isUp = true;
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    // The data go into a "Melvado/" sub-folder of the shared folder, not into the shared folder
    // itself.
    EXPECT_EQ(partageDossier + QStringLiteral("Melvado/"), DossierDonnees);
}

TEST_F(IntroTest, DecliningTheReadOnlyStartEndsBeforeAnySetting)
{
    const QString commun = racine() + QStringLiteral("reseau/Commun/");
    QDir().mkpath(commun);
    QDir().mkpath(racine() + QStringLiteral("home/.local/share/Melvado"));
    ASSERT_TRUE(WriteTextFile(partage->nfConf, QStringLiteral("Mode=2\r\nDossierPartagé=") + commun, false));
    // "user.txt" in the shared folder says who holds the data. Naming another computer and user
    // makes the start offer a read-only session.
    ASSERT_TRUE(WriteTextFile(commun + QStringLiteral("user.txt"), IdentitePartage(QStringLiteral("PC2"), QStringLiteral("autre")), false));
    net.isUp = true;
    TestBoxes::Answer(mrNon);

    EXPECT_FALSE(intro->Prepare());
    // 0 and not -1: the refusal asked for an end of the program, and a normal one.
    EXPECT_EQ(0, CodeTerminaison());
    EXPECT_EQ(ibOuiNon, TestBoxes::Shown().at(0).genre);
    // Prepare gave up before it chose a settings file, so nothing later can write settings for a
    // session that never began.
    EXPECT_EQ(QString(), FichierConfig);
    EXPECT_FALSE(QFileInfo::exists(commun + QStringLiteral("Melvado")));
}

// A save killed half-way left its temporary file: the start removes ours, in the data folder's
// sub-folders and beside the sharing settings, and nothing else; while another computer holds
// the shared data, what lies there may be its save in progress and stays.
TEST_F(IntroTest, TheStartRemovesTheTemporaryFilesAKilledSaveLeft)
{
    const QString donnees = racine() + QStringLiteral("home/.local/share/Melvado/");
    // The names to remove share one shape: a leading dot, the real file name, then ".melvado-" and
    // six letters or digits. They are placed at the top of the data folder, deep below it, and
    // beside the sharing settings, to cover the places searched.
    const QStringList notres = {donnees + QStringLiteral(".Melvado.ini.melvado-Ab12Zx"),
                                donnees + QStringLiteral("Ruchers/2026/Bas/.Actuel.melvado-000000"),
                                QFileInfo(partage->nfConf).path() + QStringLiteral("/.Partage.ini.melvado-zzzzzz")};
    // These must survive: one has a six-character ending but neither the leading dot nor the
    // ".melvado-" mark, the other is the real file itself.
    const QStringList autres = {donnees + QStringLiteral("Ruchers/2026/Bas/Actuel.Ab12Zx"),
                                donnees + QStringLiteral("Ruchers/2026/Bas/Actuel")};
    for (const QString &f : notres + autres) {
        QDir().mkpath(QFileInfo(f).path());
        ASSERT_TRUE(WriteWholeFile(f, "x")) << f.toStdString();
    }
    // The data folder already exists here but holds no settings file, so the first-use note still
    // appears and needs its answer.
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    for (const QString &f : notres)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString &f : autres)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

// A restore killed while it staged the archive left its staging folder in the data folder: the
// start removes it; one that still holds files it had taken from the data stays, and is named.
TEST_F(IntroTest, TheStartRemovesTheStagingFolderOfAKilledRestore)
{
    const QString donnees = racine() + QStringLiteral("home/.local/share/Melvado/");
    // The two folders differ by what they hold: this one has files only under "n", the other under
    // "a", where files taken from the data are kept. The first can go without loss, while deleting
    // the second would lose the only copy.
    const QString attente = donnees + QStringLiteral(".restauration-Ab12Zx");
    const QString misDeCote = donnees + QStringLiteral(".restauration-Cd34Ef");
    for (const QString &f : QStringList{attente + QStringLiteral("/n/Ruchers/2026/Bas/Actuel"), misDeCote + QStringLiteral("/a/Atelier/Contenu")}) {
        QDir().mkpath(QFileInfo(f).path());
        ASSERT_TRUE(WriteWholeFile(f, "x")) << f.toStdString();
    }
    // One answer for the message about the interrupted restore, which comes first, and one for the
    // first-use note.
    TestBoxes::Answer(mrOk);
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    EXPECT_FALSE(QFileInfo::exists(attente));
    EXPECT_TRUE(QFileInfo::exists(misDeCote + QStringLiteral("/a/Atelier/Contenu")));
    ASSERT_FALSE(TestBoxes::Shown().empty());
    // The message gives the folder that was kept and not the files in it, and does not mention the
    // one removed.
    EXPECT_EQ(QStringLiteral("Une restauration interrompue a mis de côté des fichiers des données dans :\r") + misDeCote
                  + QStringLiteral("\r\rIls y restent : les remettre à leur place, ou restaurer à nouveau la sauvegarde."),
              TestBoxes::Shown()[0].texte);
}

TEST_F(IntroTest, AReadOnlyStartLeavesTheSharedFoldersTemporaryFiles)
{
    const QString commun = racine() + QStringLiteral("reseau/Commun/");
    // The name has exactly the shape an ordinary start removes, so it survives only because the
    // session is read-only.
    const QString enCours = commun + QStringLiteral("Melvado/Ruchers/2026/Bas/.Actuel.melvado-Ab12Zx");
    QDir().mkpath(racine() + QStringLiteral("home/.local/share/Melvado"));
    QDir().mkpath(QFileInfo(enCours).path());
    ASSERT_TRUE(WriteWholeFile(enCours, "x"));
    ASSERT_TRUE(WriteTextFile(partage->nfConf, QStringLiteral("Mode=2\r\nDossierPartagé=") + commun, false));
    ASSERT_TRUE(WriteTextFile(commun + QStringLiteral("user.txt"), IdentitePartage(QStringLiteral("PC2"), QStringLiteral("autre")), false));
    net.isUp = true;
    // Yes accepts the read-only start; the second answer is for the box that follows.
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(intro->Prepare());
    EXPECT_TRUE(partage->rOnly);
    EXPECT_TRUE(QFileInfo::exists(enCours));
}

// Calls Alertes without going through Prepare, so it sets up by hand what the alerts read: a data
// folder with its "Cave" sub-folder and a clock stopped at noon on 15 June 2026. Hive ages are
// then exact to the hour.
class AlertesTest : public DemarrageFixture {
protected:
    void SetUp() override
    {
        DemarrageFixture::SetUp();
        DossierDonnees = racine() + QStringLiteral("donnees/");
        QDir().mkpath(DossierDonnees + QStringLiteral("Cave"));
        maintenant = QDateTime(QDate(2026, 6, 15), QTime(12, 0));
        // The provider captures the fixture and reads its member at each call, so TearDown has to
        // remove it before the fixture is destroyed.
        Clock::SetNowProvider([this] { return maintenant; });
    }
    void TearDown() override
    {
        Clock::SetNowProvider({});
        DemarrageFixture::TearDown();
    }
    // Puts a hive in the cellar as a ".Rue" file whose modification time lies the given number of
    // hours before the stopped clock. For 96 hours that is 96 x 3600 = 345600 seconds earlier, or
    // four days.
    void enCave(const QString &nom, qint64 heures)
    {
        QFile f(DossierDonnees + QStringLiteral("Cave/") + nom + QStringLiteral(".Rue"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Flushed before the time is set: bytes still in the buffer would be written on closing
        // and would bring the modification time back to the present.
        f.flush();
        ASSERT_TRUE(f.setFileTime(maintenant.addSecs(-heures * 3600), QFileDevice::FileModificationTime));
    }

    QDateTime maintenant;
    TIntroForm intro;
};

TEST_F(AlertesTest, CellarHivesOlderThanThreeDaysAreNamed)
{
    // 3 x 24 + 23 = 95 hours, one short of four days. Part days are dropped, so this counts as 3
    // and is not over the limit, while the 96 hours of B2 count as 4.
    enCave(QStringLiteral("A1"), 3 * 24 + 23); // three whole days
    enCave(QStringLiteral("B2"), 4 * 24);
    // The bit that turns on the cellar alert.
    Reglages.Alertes = 0x10;
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(intro.Alertes(false, RucherCourant));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("B2 est confinée en cave depuis 4 jours\r"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(QStringLiteral("Alertes"), TestBoxes::Shown()[0].titre);
}

TEST_F(AlertesTest, OnlyTheFirstTwentyCellarFilesAreLookedAt)
{
    // Twenty files one hour old, named R00 to R19. The padding to two digits keeps them in number
    // order, and all of them sort before Z9.
    for (int i = 0; i < 20; ++i)
        enCave(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    // Ten days old, so it would raise the alert if it were looked at; as the twenty-first name it
    // is not.
    enCave(QStringLiteral("Z9"), 24 * 10);
    EXPECT_FALSE(intro.Alertes(true, RucherCourant));
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(AlertesTest, CellarIsLeftAloneWhenItsOptionIsOff)
{
    enCave(QStringLiteral("B2"), 24 * 10);
    Reglages.Alertes = 0x08; // the nucleus feeding alert only, and no apiary open
    EXPECT_FALSE(intro.Alertes(false, RucherCourant));
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(AlertesTest, TheTickThatHidesTheSplashShowsTheAlerts)
{
    enCave(QStringLiteral("B2"), 24 * 5);
    Reglages.Alertes = 0x10;
    TmainForm fenetre;
    // Links the window to the fixture's form in place of the one a real start would create; the
    // global IntroForm gets the same object.
    fenetre.Splash = &intro;
    IntroForm = &intro;
    intro.show();
    // Sets the counter by hand, so that one direct call to Actualiser plays the tick that hides
    // the splash, without waiting for the timer.
    fenetre.Tim = 3;
    TestBoxes::Answer(mrOk);
    fenetre.Actualiser();
    EXPECT_FALSE(intro.isVisible());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("B2 est confinée en cave depuis 5 jours\r"), TestBoxes::Shown()[0].texte);
    // The form belongs to the fixture, so the global must not keep pointing to it after the test.
    IntroForm = nullptr;
}

TEST_F(AlertesTest, BeepFollowsTheSoundOption)
{
    // On first, then off: the second pass proves that the call also silences a beep enabled
    // earlier, and does not only switch it on.
    for (const quint8 options : {quint8(0x80), quint8(0)}) {
        Reglages.Alertes = options;
        intro.Alertes(false, RucherCourant);
        EXPECT_EQ(options != 0, beep.enabled()) << int(options);
    }
}

} // namespace
