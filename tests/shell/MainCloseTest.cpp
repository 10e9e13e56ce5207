// Closing the main window: the reopen list, the save questions that can stop it, the phone
// notice, the settings written or left alone, and the end of the program. Also the whole road
// of a first start on a fresh home, up to the settings file written at the close.
#include "TestFichiers.h"
#include "TestEdition.h"
#include "PanneEcriture.h"
#include "DemarrageFixture.h"
#include "ArchiveTestOutils.h"
#include "FakeProcessLauncher.h"
#include "FakeSingleInstance.h"
#include "uChoixFichiers.h"
#include "uEspaceTravail.h"
#include "uTrash.h"
#include "uSauvegarde.h"
#include "MainUnit.h"
#include "uMelvMobil.h"
#include "PageExtControl.h"
#include "QtPrinters.h"
#include "uApiBox.h"
#include "uAvantQuitter.h"
#include "uClock.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uIntro.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

namespace {

using TestFichiers::LitTout;

class MainCloseTest : public DemarrageFixture {
protected:
    void SetUp() override
    {
        DemarrageFixture::SetUp();
        Clock::SetNowProvider([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
        SetTerminaisonHandler([this](int c) { codes.push_back(c); });
        DossierDonnees = racine() + QStringLiteral("donnees/");
        QDir().mkpath(DossierDonnees);
        FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
        form = std::make_unique<TmainForm>();
        form->MainTimer->start();
    }
    void TearDown() override
    {
        form.reset();
        SetTerminaisonHandler(nullptr);
        Clock::SetNowProvider({});
        DemarrageFixture::TearDown();
    }
    // An apiary tab; modified when asked.
    TOBox *onglet(const QString &nom, std::uint16_t annee = 0, TSorte sorte = TSorte::Saison)
    {
        NouveauRucher(Espace(), *form, nom, annee);
        RucherCourant->rrSorte = sorte;
        return RucherCourant;
    }
    TCloseAction ferme()
    {
        TCloseAction a = caHide;
        form->FormClose(a);
        return a;
    }

    std::unique_ptr<TmainForm> form;
    std::vector<int> codes;
};

TEST_F(MainCloseTest, ReopenListHoldsThisSeasonsApiariesInTabOrder)
{
    Reglages.recharger = true;
    onglet(QStringLiteral("Le Bois"));
    onglet(QStringLiteral("Atelier"), 0, TSorte::Atelier);
    onglet(QStringLiteral("\"Le Bois\" Actuel.1"), 2024, TSorte::Annee);
    onglet(QStringLiteral("Mortes ou vendues"), 0, TSorte::Mortes);
    onglet(QStringLiteral("Pré"), 2024, TSorte::Annee); // captioned "Pré 2024"
    onglet(QStringLiteral("Haut"));
    SetSystemBeep(true); // the alerts turned the beep on; the close gives the old setting back

    EXPECT_EQ(caHide, ferme());
    EXPECT_EQ(QStringLiteral("Le Bois£Haut"), Reglages.dernFich);
    EXPECT_EQ(0, form->NbOnglets());
    EXPECT_FALSE(form->MainTimer->isActive());
    EXPECT_FALSE(beep.enabled());
    EXPECT_EQ(std::vector<int>{0}, codes);
    const QByteArray ini = LitTout(FichierConfig);
    EXPECT_TRUE(ini.startsWith(';'));
    EXPECT_TRUE(ini.contains("DernierRucher=Le Bois\xA3Haut\r\n")) << ini.constData();
    EXPECT_TRUE(QFileInfo::exists(partage->nfConf));
}

TEST_F(MainCloseTest, ReopenListIsEmptiedWhenReopeningIsOff)
{
    Reglages.recharger = false;
    Reglages.dernFich = QStringLiteral("Ancien");
    onglet(QStringLiteral("Le Bois"));
    EXPECT_EQ(caHide, ferme());
    EXPECT_EQ(QString(), Reglages.dernFich);
}

TEST_F(MainCloseTest, CancelOnASaveQuestionKeepsTheProgramRunning)
{
    Reglages.recharger = true;
    onglet(QStringLiteral("Le Bois"));
    MarqueModifiee(*onglet(QStringLiteral("Haut")));
    TestBoxes::Answer(mrAnnuler);

    EXPECT_EQ(caNone, ferme());
    EXPECT_EQ(0, TestBoxes::Pending());
    EXPECT_EQ(ibOuiNonAnnuler, TestBoxes::Shown().at(0).genre);
    EXPECT_EQ(2, form->NbOnglets());
    EXPECT_TRUE(form->MainTimer->isActive());
    EXPECT_FALSE(form->CloseCanceled);
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(QFileInfo::exists(FichierConfig));
    // The list was taken before the tabs were asked about.
    EXPECT_EQ(QStringLiteral("Le Bois£Haut"), Reglages.dernFich);
}

TEST_F(MainCloseTest, OpenWindowsQuestionsComeBeforeTheTabsAndCancelKeepsTheProgramRunning)
{
    // A window with unsaved work asks first; its Annuler stops the close before any tab is asked.
    MarqueModifiee(*onglet(QStringLiteral("Le Bois")));
    QObject fenetre;
    std::vector<QString> ordre;
    bool reponse = false;
    AvantQuitter::Inscrit(&fenetre, [&] {
        ordre.push_back(QStringLiteral("fenêtre"));
        ordre.push_back(QString::number(TestBoxes::Shown().size()));
        return reponse;
    });

    EXPECT_EQ(caNone, ferme());
    EXPECT_EQ(std::vector<QString>({QStringLiteral("fenêtre"), QStringLiteral("0")}), ordre);
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(1, form->NbOnglets());
    EXPECT_TRUE(form->MainTimer->isActive());
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(QFileInfo::exists(FichierConfig));

    // Accepted: then the tab's own question, and the close goes on.
    ordre.clear();
    reponse = true;
    TestBoxes::Answer(mrNon);
    EXPECT_EQ(caHide, ferme());
    EXPECT_EQ(std::vector<QString>({QStringLiteral("fenêtre"), QStringLiteral("0")}), ordre);
    EXPECT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(0, form->NbOnglets());
    EXPECT_EQ(std::vector<int>{0}, codes);
}

TEST_F(MainCloseTest, AForcedEndAsksNoOpenWindow)
{
    QObject fenetre;
    int poses = 0;
    AvantQuitter::Inscrit(&fenetre, [&] {
        ++poses;
        return false;
    });
    Espace().SetFinForcee(true);
    EXPECT_EQ(caHide, ferme());
    EXPECT_EQ(0, poses);
    EXPECT_EQ(std::vector<int>{0}, codes);
}

TEST_F(MainCloseTest, ReadOnlyDataLeaveTheSettingsFilesUntouched)
{
    ASSERT_TRUE(WriteTextFile(FichierConfig, QStringLiteral("; écrit par un autre ordinateur"), false));
    const QByteArray avant = LitTout(FichierConfig);
    const QDateTime date = QFileInfo(FichierConfig).lastModified();
    partage->rOnly = true;
    DonneesEnLectureSeule = true;
    Reglages.ExploitNam = QStringLiteral("Changé ici");

    EXPECT_EQ(caHide, ferme());
    EXPECT_EQ(avant, LitTout(FichierConfig));
    EXPECT_EQ(date, QFileInfo(FichierConfig).lastModified());
    EXPECT_FALSE(QFileInfo::exists(partage->nfConf));
    EXPECT_EQ(std::vector<int>{0}, codes);
}

// The restore through the window: the archive chosen, then the window's own restart.
class HoteRestauration final : public THoteSauvegarde {
public:
    HoteRestauration(TmainForm &f, QString archive) : m_f(f), m_archive(std::move(archive)), m_avant(SetHoteSauvegarde(this)) {}
    ~HoteRestauration() override { SetHoteSauvegarde(m_avant); }
    bool ChoisirArchive(const QString &, QString &a) override
    {
        a = m_archive;
        return true;
    }
    void Redemarre() override { m_f.RedemarreSansEcrire(); }

private:
    TmainForm &m_f;
    QString m_archive;
    THoteSauvegarde *m_avant;
};

// A data folder holding "a:b.txt", a backup, then edits in a tab and on disk; the restore puts
// the backup back and nothing of it is written over afterwards: the window ends without
// saving the tab or the settings, gives up its claim and starts the program again.
TEST_F(MainCloseTest, ARestoreOverAModifiedTabLeavesTheRestoredTreeAlone)
{
    FakeSingleInstance instances;
    FakeProcessLauncher lanceur;
    ArchiveTest::Ecrit(DossierDonnees + QStringLiteral("a:b.txt"), "deux points");
    TOBox *box = onglet(QStringLiteral("Le Bois"));
    QDir().mkpath(CheminRucher(box->Nom));
    ASSERT_TRUE(box->SaveToFile(CheminRucher(box->Nom) + QStringLiteral("Actuel")));
    SaveConfig();
    const QString archive = racine() + QStringLiteral("Melvado_15062026.mdk");
    ASSERT_TRUE(EcritArchive(DossierDonnees, archive));
    const QStringList sauve = ArchiveTest::Empreinte(DossierDonnees);

    box->NouvelleFigure()->NomR = QStringLiteral("R9");
    box->Ruches.PlaceEnOrdre(box->Figures().back().get());
    MarqueModifiee(*box);
    Reglages.ExploitNam = QStringLiteral("Changé en mémoire");
    ArchiveTest::Ecrit(DossierDonnees + QStringLiteral("a:b.txt"), "changé");

    HoteRestauration hote(*form, archive);
    TestBoxes::Answer(mrOk);
    Importer1Click();
    EXPECT_EQ(QStringLiteral("Données  importées.\r\rMelvado va redémarrer."), TestBoxes::Shown().back().texte);
    form->close(); // a later close changes nothing more
    EXPECT_EQ(sauve, ArchiveTest::Empreinte(DossierDonnees));
    EXPECT_EQ(QByteArray("deux points"), LitTout(DossierDonnees + QStringLiteral("a:b.txt")));
    EXPECT_EQ(std::vector<int>{2}, codes);
    EXPECT_EQ(0, form->NbOnglets());
    EXPECT_EQ(QStringList{QStringLiteral("Melvado")}, instances.released);
    ASSERT_EQ(1, lanceur.started.size());
    EXPECT_EQ(QCoreApplication::applicationFilePath(), lanceur.started[0].program);
}

// The restore through the window's own host: the modified tabs are named before anything is
// replaced, and Cancel leaves every file and tab as it was.
TEST_F(MainCloseTest, ARestoreOverTwoModifiedTabsNamesThemFirstAndCancelStopsIt)
{
    FakeSingleInstance instances;
    FakeProcessLauncher lanceur;
    for (const char *nom : {"A", "B"}) {
        TOBox *box = onglet(QString::fromLatin1(nom));
        QDir().mkpath(CheminRucher(box->Nom));
        ASSERT_TRUE(box->SaveToFile(CheminRucher(box->Nom) + QStringLiteral("Actuel")));
    }
    const QString archive = racine() + QStringLiteral("Melvado_15062026.mdk");
    ASSERT_TRUE(EcritArchive(DossierDonnees, archive));
    SetChoixFichiersHandler([archive](const TDemandeFichiers &) { return QStringList{archive}; });
    for (TOBox *box : Espace().Boxes()) {
        box->DCreation = 777;
        MarqueModifiee(*box);
    }
    const QStringList avant = ArchiveTest::Empreinte(DossierDonnees);

    TestBoxes::Answer(mrAnnuler);
    Importer1Click();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ces onglets ont des modifications non enregistrées :\r\"A\"\r\"B\"\r\r"
                             "La restauration va remplacer les fichiers.\rLes enregistrer d'abord ?"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibOuiNonAnnuler, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(avant, ArchiveTest::Empreinte(DossierDonnees));
    EXPECT_EQ(2, form->NbOnglets());
    for (TOBox *box : Espace().Boxes())
        EXPECT_TRUE(box->Modified()) << box->Nom.toStdString();
    EXPECT_TRUE(codes.empty());

    // Yes writes both tabs first; the restore then puts the archive back and restarts.
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    Importer1Click();
    EXPECT_EQ(QStringLiteral("Données  importées.\r\rMelvado va redémarrer."), TestBoxes::Shown().back().texte);
    EXPECT_EQ(std::vector<int>{2}, codes);
    for (const char *nom : {"A", "B"})
        EXPECT_TRUE(QFileInfo::exists(CheminRucher(QString::fromLatin1(nom)) + QStringLiteral("Actuel.bak"))) << nom;
}

// The trash puts a file where the new year needs an apiary's folder: the year's rebuild, the
// restore's last step, throws after the files were replaced. The program still restarts, and
// the modified tab is written nowhere.
class CorbeilleQuiBloque final : public ITrash {
public:
    CorbeilleQuiBloque() { SetTrash(this); }
    ~CorbeilleQuiBloque() override { SetTrash(nullptr); }
    bool moveToTrash(const QString &path) override
    {
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        QFile f(path + QStringLiteral("/Z"));
        return f.open(QIODevice::WriteOnly);
    }
};

TEST_F(MainCloseTest, ARestoreWhoseLastStepThrowsRestartsAndWritesNoTab)
{
    FakeSingleInstance instances;
    FakeProcessLauncher lanceur;
    CorbeilleQuiBloque corbeille;
    const QString maison = racine() + QStringLiteral("maison/");
    const QByteArray ancienXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", maison.toLocal8Bit());
    TOBox *box = onglet(QStringLiteral("A"));
    QDir().mkpath(CheminRucher(box->Nom));
    const QString actuel = CheminRucher(box->Nom) + QStringLiteral("Actuel");
    ASSERT_TRUE(box->SaveToFile(actuel));
    ASSERT_TRUE(box->SaveToFile(actuel)); // the ".bak": A was changed this year
    const QString archive = racine() + QStringLiteral("Melvado_30062025.mdk");
    ArchiveTest::EcritZip(archive, {"Ruchers/2025/A/Actuel", "Ruchers/2025/Z/Actuel", "Atelier/Contenu"});
    SetChoixFichiersHandler([archive](const TDemandeFichiers &) { return QStringList{archive}; });
    box->DCreation = 777;
    MarqueModifiee(*box);

    TestBoxes::Answer(mrNon);  // the tab's changes are not wanted
    TestBoxes::Answer(mrOui);  // this year's data go
    TestBoxes::Answer(mrOk);
    Importer1Click();
    qputenv("XDG_DATA_HOME", ancienXdg);

    const QString annee = CheminRucher();
    ASSERT_EQ(3u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Données  antérieures à 2026 importées\r\rDonnées  de 2026 placées dans la corbeille\rDossier \"") + annee
                  + QStringLiteral("\".\r\rLa dernière étape a échoué : Impossible de créer le dossier ") + annee
                  + QStringLiteral("Z/\r\rMelvado va redémarrer."),
              TestBoxes::Shown()[2].texte);
    EXPECT_EQ(std::vector<int>{2}, codes);
    EXPECT_EQ(0, form->NbOnglets());
    // A's file is last year's restored one, copied by the rebuild before it failed.
    EXPECT_EQ(QByteArray("ok"), LitTout(actuel));
    EXPECT_FALSE(QFileInfo::exists(maison));
    // And nothing held in memory is written over the restored files in this run.
    TOBox vieux;
    vieux.Nom = QStringLiteral("A");
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(vieux.SaveToFile(actuel));
    EXPECT_EQ(QByteArray("ok"), LitTout(actuel));
}

// The settings and the sharing file at the close, each write-type call of their writes failing
// in turn: the failure is told before the program ends, naming the file and why, and the file
// keeps its old bytes; the next close without the fault writes both.
TEST_F(MainCloseTest, AFailedWriteOfTheSettingsAtTheCloseIsToldAndKeepsTheOldFile)
{
    const QByteArray ancienIni = "; les anciens réglages\r\n";
    const QByteArray ancienPartage = "Mode=1\r\nDossierPartagé=\r\n";
    QDir().mkpath(QFileInfo(partage->nfConf).path());
    const auto poseAnciens = [&] {
        for (const auto &[chemin, octets] : {std::pair{FichierConfig, ancienIni}, std::pair{partage->nfConf, ancienPartage}}) {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(octets), octets.size());
        }
    };
    Reglages.ExploitNam = QStringLiteral("Les Abeilles du Bois");
    for (const TPanne &p : kPannes) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "errno " << p.err << (p.courte ? " court" : "") << ", appel " << n);
            poseAnciens();
            TestBoxes::Install();
            codes.clear();
            PanneEcriture panne;
            panne.Arme(n, p.err, p.courte);
            TestBoxes::Answer(mrNon);
            EXPECT_EQ(caHide, ferme());
            EXPECT_EQ(std::vector<int>{0}, codes);
            if (!panne.Venue()) {
                EXPECT_GT(n, 8); // both files were written
                EXPECT_TRUE(TestBoxes::Shown().empty());
                TestBoxes::Install(); // the answer nobody asked for
                break;
            }
            ASSERT_EQ(1u, TestBoxes::Shown().size());
            const QString texte = TestBoxes::Shown()[0].texte;
            const bool reglages = texte.contains(FichierConfig);
            const QString fichier = reglages ? FichierConfig : partage->nfConf;
            EXPECT_EQ(texte, QStringLiteral("Quelques difficultés pour écrire le fichier :\r") + fichier + QStringLiteral("\r\rCause : ")
                                 + RaisonAttendue(panne.errVenue) + QStringLiteral("\r\rConsulter l'aide ?"));
            if (panne.echoue != PanneEcriture::Appel::SyncDossier) {
                EXPECT_EQ(LitTout(fichier), reglages ? ancienIni : ancienPartage);
            }
            EXPECT_TRUE(QDir(QFileInfo(fichier).path()).entryList({QStringLiteral(".*.melvado-*")}, QDir::Files | QDir::Hidden).isEmpty());
        }
    }
    EXPECT_TRUE(LitTout(FichierConfig).contains("Les Abeilles du Bois"));
    EXPECT_TRUE(LitTout(partage->nfConf).startsWith("Mode=0\r\n"));
}

TEST_F(MainCloseTest, PortableCopyLeavesThisComputersSharingSettingsAlone)
{
    ModePortable = true;
    EXPECT_EQ(caHide, ferme());
    EXPECT_TRUE(LitTout(FichierConfig).startsWith(';'));
    EXPECT_FALSE(QFileInfo::exists(partage->nfConf));
}

TEST_F(MainCloseTest, PhoneNoticeIsAskedOnceForTheLinkedApplications)
{
    const struct {
        std::uint8_t useMobil;
        bool question;
        std::uint8_t reponse;
        TCloseAction action;
    } cas[] = {
        {1, true, mrOui, caNone},  // Yes: the user goes and informs Dictarel
        {2, true, mrNon, caHide},  // No: the close goes on
        {2, true, mrFerme, caNone}, // closed: the program stays, and asks again at the next close
        {3, false, 0, caHide},     // Melvafon has no link to inform
    };
    onglet(QStringLiteral("Bois"));
    for (const auto &c : cas) {
        TestBoxes::Install();
        codes.clear();
        MobilAInformer = true;
        Reglages.useMobil = c.useMobil;
        if (c.question)
            TestBoxes::Answer(c.reponse);
        if (c.reponse == mrOui)
            TestBoxes::Answer(mrOk);
        EXPECT_EQ(c.action, ferme()) << int(c.useMobil);
        EXPECT_EQ(0, TestBoxes::Pending());
        if (c.question) {
            const QString nom = c.useMobil == 1 ? QStringLiteral("Dictarel") : QStringLiteral("Carnelo");
            EXPECT_EQ(nom + QStringLiteral(" doit être informé du changement\r\rProcéder maintenant ?"), TestBoxes::Shown().at(0).texte);
            if (c.reponse == mrOui) {
                EXPECT_EQ(QStringLiteral("Lancer Dictarel puis \"Ok\""), TestBoxes::Shown().at(1).texte);
                // The configuration run opens; with no address known it shows its window.
                const auto *vox = form->findChild<TVoxForm *>(QStringLiteral("VoxForm"));
                ASSERT_NE(nullptr, vox);
                EXPECT_TRUE(vox->isVisible());
                // Whatever tab is shown, the run takes no visit into it.
                EXPECT_EQ(nullptr, vox->Rucher());
            }
        } else {
            EXPECT_TRUE(TestBoxes::Shown().empty());
        }
        // Melvafon's pending flag is left as it was: nothing was asked; a question closed keeps it.
        EXPECT_EQ(!c.question || c.reponse == mrFerme, MobilAInformer);
        if (c.action == caNone) {
            // Not asked again after Yes, asked again after the question was closed: the next close goes through.
            if (c.reponse == mrFerme)
                TestBoxes::Answer(mrNon);
            EXPECT_EQ(caHide, ferme());
            EXPECT_EQ(2u, TestBoxes::Shown().size());
        }
        EXPECT_EQ(std::vector<int>{0}, codes);
    }
}

// From process start to the close, as a new user on a fresh home folder.
class PremierDemarrageTest : public DemarrageFixture {
protected:
    void SetUp() override
    {
        DemarrageFixture::SetUp();
        Clock::SetNowProvider([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
        SetTerminaisonHandler([this](int c) { codes.push_back(c); });
    }
    void TearDown() override
    {
        mainForm = nullptr;
        SetTerminaisonHandler(nullptr);
        Clock::SetNowProvider({});
        DemarrageFixture::TearDown();
    }
    FakeSingleInstance instances;
    std::vector<int> codes;
};

TEST_F(PremierDemarrageTest, FirstStartThenCloseWritesTheSettingsFile)
{
    TIntroForm intro;
    intro.DossierExe = racine() + QStringLiteral("prog/bin");
    intro.Arguments.clear();
    TmainForm fenetre;
    mainForm = &fenetre;
    fenetre.Splash = &intro;
    TestBoxes::Answer(mrOk); // the first-use note

    EXPECT_EQ(std::nullopt, intro.FormActivate());
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_TRUE(fenetre.MainTimer->isActive());
    EXPECT_EQ(QStringList{QStringLiteral("Melvado")}, instances.claimed);
    const QString ini = racine() + QStringLiteral("home/.local/share/Melvado/Melvado.ini");
    EXPECT_FALSE(QFileInfo::exists(ini));

    fenetre.close();
    EXPECT_EQ(std::vector<int>{0}, codes);
    EXPECT_TRUE(LitTout(ini).startsWith(';'));
}

TEST_F(PremierDemarrageTest, AnotherInstanceEndsTheStartWithoutTheEventLoop)
{
    instances.others << QStringLiteral("Melvado");
    TIntroForm intro;
    intro.DossierExe = racine() + QStringLiteral("prog/bin");
    intro.Arguments.clear();
    TmainForm fenetre;
    mainForm = &fenetre;
    TestBoxes::Answer(mrOk); // the first-use note
    TestBoxes::Answer(mrOk); // the program already runs
    EXPECT_EQ(std::optional<int>(0), intro.FormActivate());
    EXPECT_FALSE(fenetre.MainTimer->isActive());
}

} // namespace
