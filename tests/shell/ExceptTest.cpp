#include "MainFixture.h"
#include "TestEdition.h"
#include "TestCourant.h"

#include "FakeDesktop.h"
#include "FakeProcessLauncher.h"
#include "TestFichiers.h"
#include "uApiFichier.h"
#include "uPartage.h"
#include "uAbout.h"
#include "uExcept.h"
#include "uExceptions.h"
#include "uTraceur.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>

namespace {

// Start of the question for an ordinary fault, followed by the exception's message. A stream write
// failure has a question of its own without it.
const QString kQuestion = QStringLiteral("Exception Windows détectée..\r\r");

// A window with its timer running and a button whose slot throws.
class Gestionnaire : public MainFixture {
protected:
    // Borrowed from MainFixture, which keeps the window; the fixture must not delete it.
    TmainForm *m = nullptr;
    std::unique_ptr<QPushButton> bouton;
    std::unique_ptr<TexceptForm> rapport;
    // One box as it was when shown. The timer's state has to be sampled at that moment, because it
    // is running again by the time the click returns.
    struct Vu {
        QString texte;
        std::uint8_t genre;
        bool minuterieActive;
    };
    std::vector<Vu> vus;
    // Answers used up from the front, one per box; once the queue is empty the answer is mrNon.
    std::vector<std::uint8_t> reponses;

    void SetUp() override
    {
        // The base comes first: the data folder and the window used below are its work.
        MainFixture::SetUp();
        FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
        m = &Fenetre();
        rapport = std::make_unique<TexceptForm>();
        m->MainTimer->start();
        // From here on boxes land in vus, so tests of this fixture look there and not in
        // TestBoxes.
        SetInfoBoxHandler([this](const QString &t, std::uint8_t g, const QString &) {
            vus.push_back({t, g, m->MainTimer->isActive()});
            const std::uint8_t r = reponses.empty() ? std::uint8_t(mrNon) : reponses.front();
            if (!reponses.empty())
                reponses.erase(reponses.begin());
            return r;
        });
        bouton = std::make_unique<QPushButton>();
    }
    void TearDown() override
    {
        // The button goes first, since its slot is connected with the main window as context, then
        // the form, and the base last.
        bouton.reset();
        rapport.reset();
        MainFixture::TearDown();
    }
    template <class F>
    void clicLance(F lance)
    {
        // Qt does not support an exception leaving a slot, so the slot is connected through
        // ConnectProtege, which passes the fault to the handler. Every call adds a connection: a
        // second clicLance in one test would run both slots.
        ConnectProtege(bouton.get(), &QPushButton::clicked, m, lance);
        // The click is delivered synchronously: when it returns, the slot has thrown and the boxes
        // have been answered.
        QTest::mouseClick(bouton.get(), Qt::LeftButton);
    }
};

TEST_F(Gestionnaire, AThrowingSlotAsksTheQuestionWithTheTimerStoppedThenRunsIt)
{
    // With no answer queued the handler says No, so the details question is shown and the report
    // stays hidden.
    clicLance([] { throw std::runtime_error("Violation d'accès à l'adresse 0040"); });
    ASSERT_EQ(vus.size(), 1u);
    EXPECT_EQ(vus[0].texte, kQuestion + QStringLiteral("Violation d'accès à l'adresse 0040\r\rVoir les détails ?"));
    EXPECT_EQ(vus[0].genre, ibOuiNon);
    EXPECT_FALSE(vus[0].minuterieActive);
    EXPECT_TRUE(m->MainTimer->isActive());
    // The trace stays paused after the question, so later steps do not push out the trail that led
    // to the fault.
    EXPECT_TRUE(TracePaused());
    EXPECT_FALSE(rapport->isVisible());
}

TEST_F(Gestionnaire, AStreamWriteFailureShowsOnlyTheWriteFailureQuestion)
{
    clicLance([] { throw EErreurEcriture(); });
    ASSERT_EQ(vus.size(), 1u);
    // No file name comes with this exception, so the text gives the data folder followed by "?". A
    // single box also means that the general question did not follow.
    EXPECT_EQ(vus[0].texte, QStringLiteral("Quelques difficultés pour écrire le fichier :\r") + DossierDonnees
                                + QStringLiteral("?\r\rConsulter l'aide ?"));
    EXPECT_FALSE(vus[0].minuterieActive);
    EXPECT_TRUE(m->MainTimer->isActive());
    EXPECT_FALSE(rapport->isVisible());
}

TEST_F(Gestionnaire, IgnoredFaultsShowNothingAndLeaveTheTimerRunning)
{
    IgnorerExceptions = true;
    clicLance([] { throw std::runtime_error("nom déjà pris"); });
    EXPECT_TRUE(vus.empty());
    EXPECT_TRUE(m->MainTimer->isActive());
    // An ignored fault must not touch the trace either, which the general question leaves paused.
    EXPECT_FALSE(TracePaused());
}

TEST_F(Gestionnaire, AStoppedTimerStaysStopped)
{
    // The handler puts the timer back as it found it; starting it regardless would run jobs in a
    // window that is closing.
    m->MainTimer->stop();
    clicLance([] { throw std::runtime_error("pendant la fermeture"); });
    ASSERT_EQ(vus.size(), 1u);
    EXPECT_FALSE(m->MainTimer->isActive());
}

// An apiary caught in a half-finished edit must not replace the last good "Actuel": it is kept
// as a copy beside the data, and the box says where.
TEST_F(Gestionnaire, YesKeepsEachModifiedApiaryAsACopyNeverOverItsFileThenOpensTheReport)
{
    const QString maison = dir.path() + QStringLiteral("/maison/");
    const QByteArray ancienXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", maison.toLocal8Bit());
    SetNomOrdinateurProvider([] { return QStringLiteral("PC2"); });
    const QString f = EcritVide(QStringLiteral("Le Bois"));
    // The file's bytes before the fault, to prove later that it was not rewritten.
    const QByteArray avant = TestFichiers::LitTout(f);
    ASSERT_TRUE(Charge(Espace(), *m, QStringLiteral("Le Bois"), QString(), 0, true));
    // 4321 exists in memory alone, so reading it from the copy shows that the open tab was written
    // there.
    RucherCourant->DCreation = 4321;
    MarqueModifiee(*RucherCourant);
    // Yes to the details, then OK to the box that names the copy.
    reponses = {mrOui, mrOk};
    clicLance([] { throw std::runtime_error("Index de liste hors limites (3)"); });
    // Put back before the checks, since a failing ASSERT leaves the test at once and would carry
    // the changed folder into the next ones.
    qputenv("XDG_DATA_HOME", ancienXdg);
    SetNomOrdinateurProvider(nullptr);

    EXPECT_EQ(avant, TestFichiers::LitTout(f));
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral(".bak")));
    const QString copie = maison + QStringLiteral("Melvado/Copies hors partage/Le Bois du 15-06-2026 10h00 sur PC2");
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(copie));
    EXPECT_EQ(4321, relu.DCreation);
    ASSERT_EQ(vus.size(), 2u);
    EXPECT_EQ(vus[1].texte, QStringLiteral("Les ruchers modifiés sont enregistrés en copie, leurs fichiers restent inchangés :\r\"")
                                + copie + QLatin1Char('"'));
    // The tab still holds unsaved work: only its own file would clear that.
    EXPECT_TRUE(RucherCourant->Modified());
    EXPECT_TRUE(rapport->isVisible());
    EXPECT_EQ(rapport->eMsg, QStringLiteral("Index de liste hors limites (3)"));
    // The text edit gives back its line ends as \n, hence no \r here. "Aucune" is for an open
    // apiary with no current hive.
    EXPECT_TRUE(rapport->mInfos->toPlainText().endsWith(
        QStringLiteral("Rucher: Le Bois\nRuche: Aucune\n\nMessage: Index de liste hors limites (3)")));
    // The report opens on the description page, and the contact button stays off until enough has
    // been written there.
    EXPECT_EQ(rapport->pgc->currentIndex(), 1);
    EXPECT_FALSE(rapport->bContact->isEnabled());
    EXPECT_TRUE(m->MainTimer->isActive());
}

// Once a restore replaced the files the tabs are older than them: a fault before the restart
// writes neither a tab's file nor a copy of it.
TEST_F(Gestionnaire, AfterARestoreYesWritesNoTabAndNoCopy)
{
    const QString maison = dir.path() + QStringLiteral("/maison/");
    const QByteArray ancienXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", maison.toLocal8Bit());
    const QString f = EcritVide(QStringLiteral("Le Bois"));
    const QByteArray avant = TestFichiers::LitTout(f);
    ASSERT_TRUE(Charge(Espace(), *m, QStringLiteral("Le Bois"), QString(), 0, true));
    RucherCourant->DCreation = 4321;
    MarqueModifiee(*RucherCourant);
    // The flag alone makes the difference with the previous test: same modified tab, same answers,
    // but nothing may be written.
    DonneesRemplacees = true;
    reponses = {mrOui, mrOk};
    clicLance([] { throw std::runtime_error("Index de liste hors limites (3)"); });
    qputenv("XDG_DATA_HOME", ancienXdg);

    EXPECT_EQ(avant, TestFichiers::LitTout(f));
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral(".bak")));
    // Not even the folder for the copies was made.
    EXPECT_FALSE(QFileInfo::exists(maison));
    ASSERT_EQ(vus.size(), 2u);
    // The second box still comes, to say that nothing was saved, so the user is not left to think
    // a copy exists.
    EXPECT_EQ(vus[1].texte, QStringLiteral("Les données viennent d'être restaurées :\raucun rucher ouvert n'est enregistré."));
    EXPECT_TRUE(rapport->isVisible());
}

TEST_F(MainFixture, AFailingJobOfTheTimerReachesTheHandlerAndTheOtherJobsRun)
{
    // The override stands in for the real jobs and notes each bit before it may throw, so the
    // failing job is counted as well.
    struct FenetreJobs : TmainForm {
        std::vector<std::uint32_t> jobs;
        void ExecuteJob(std::uint32_t bit) override
        {
            jobs.push_back(bit);
            if (bit == JobExploitTV)
                throw std::runtime_error("arbre");
        }
    } f;
    f.MainTimer->start();
    // Both bits are posted in one mask, so a single tick has to run them one after the other.
    DiffereAction(JobExploitTV | JobRedessin, false);
    TestBoxes::Answer(mrNon);
    // Called directly in place of a timer tick, to keep the test independent of the clock.
    f.Actualiser();
    // The second entry proves that the loop went on after the first job threw.
    EXPECT_EQ(f.jobs, (std::vector<std::uint32_t>{JobExploitTV, JobRedessin}));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, kQuestion + QStringLiteral("arbre\r\rVoir les détails ?"));
    EXPECT_TRUE(f.MainTimer->isActive());
    // The guard was released: the next tick runs the jobs posted since.
    DiffereAction(JobRedessin, false);
    f.Actualiser();
    // Two jobs from the first tick and one from this one. A fourth would mean that the failed job
    // was still posted and ran again.
    EXPECT_EQ(f.jobs.size(), 3u);
    EXPECT_EQ(f.jobs.back(), JobRedessin);
}

// ---- The report form

struct CasInfos {
    // Texts in UTF-8 to be put in the current state; fin is what must follow the version line.
    const char *nom;
    const char *exploitation;
    const char *rucher; // nullptr: no apiary open
    const char *ruche;  // nullptr: no current hive
    QString fin;
};

TEST_F(MainFixture, InformationTextNamesTheOperationApiaryAndHive)
{
    // An empty exploitation name drops its whole line. With no apiary the hive line stays blank,
    // while an open apiary without a current hive reads "Aucune".
    const std::vector<CasInfos> cas = {
        {"nothing open", "", nullptr, nullptr, QStringLiteral("\r\n\r\nRucher: Aucun\r\nRuche: \r\n\r\nMessage: M")},
        {"apiary only", "", "Haut", nullptr, QStringLiteral("\r\n\r\nRucher: Haut\r\nRuche: Aucune\r\n\r\nMessage: M")},
        {"hive", "Les Ruchers du Val", "Haut", "R1",
         QStringLiteral("\r\n\r\nExploitation: Les Ruchers du Val\r\nRucher: Haut\r\nRuche: R1\r\n\r\nMessage: M")},
    };
    for (const CasInfos &c : cas) {
        Reglages.ExploitNam = QString::fromUtf8(c.exploitation);
        TOBox box;
        box.Nom = QString::fromUtf8(c.rucher ? c.rucher : "");
        // The hive is made in every case but becomes current only when the case names one.
        TFigure *fig = box.NouvelleFigure();
        fig->NomR = QString::fromUtf8(c.ruche ? c.ruche : "");
        TCourantPourTests::Rucher(c.rucher ? &box : nullptr);
        TCourantPourTests::Ruche(c.ruche ? fig : nullptr);
        const QString t = TexteInformations(QStringLiteral("M"));
        // A search and not an equality, so that the lines before the version are left unchecked.
        EXPECT_TRUE(t.contains(QStringLiteral("\r\nDernière mise à jour de Melvado: 12923 (27/3/2025)") + c.fin)) << c.nom << " " << t.toStdString();
        // box dies at the end of each turn, so the global pointers to it and its hive are cleared
        // first.
        TCourantPourTests::Rucher(nullptr);
        TCourantPourTests::Ruche(nullptr);
    }
}

TEST(ExceptRegle, TheContactButtonNeedsFiftyOneCharactersAndAWordOfTheList)
{
    // Long enough at 58 characters, yet refused because it holds no word of the list; adding "
    // menu" is enough to have it accepted.
    const QString soixante = QStringLiteral("J'ai cliqué sur la ruche puis choisi une action, et voilà.");
    ASSERT_GE(soixante.size(), 51);
    // The limit is tried on both sides: 4 + 46 makes 50 characters and is refused, 6 + 45 makes 51
    // and passes. The last three rows try one more word each.
    const struct {
        QString texte;
        bool ok;
    } cas[] = {
        {soixante, false},
        {soixante + QStringLiteral(" menu"), true},
        {QStringLiteral("menu") + QString(46, QLatin1Char('x')), false}, // 50 characters
        {QStringLiteral("SOURIS") + QString(45, QLatin1Char('x')), true}, // 51, any case
        {QStringLiteral("la touche F3 ") + QString(40, QLatin1Char('-')), true},
        {QStringLiteral("le pointeur ") + QString(40, QLatin1Char('-')), true},
        {QStringLiteral("un bouton ") + QString(41, QLatin1Char('-')), true},
    };
    for (const auto &c : cas)
        EXPECT_EQ(DescriptionSuffisante(c.texte), c.ok) << c.texte.toStdString();
}

// No main window is needed. The desktop is declared before the form, so it is in place first and
// destroyed after it.
class Rapport : public testing::Test {
protected:
    FakeDesktop desktop;
    TexceptForm f;

    // Brings the form to the state for typing: go shows the example text and the first move over
    // it clears it.
    void ouvre()
    {
        f.go(QStringLiteral("Erreur"));
        survole(QPoint(20, 20));
    }
    // The pointer moves over the description. Sent as an event: QTest::mouseMove sends none when
    // the cursor is already there, as an earlier test of the same process may have left it.
    void survole(QPoint p)
    {
        // The event goes to the viewport, the child widget through which a text edit receives its
        // mouse events.
        QMouseEvent e(QEvent::MouseMove, p, f.mContext->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(f.mContext->viewport(), &e);
    }
    static QString decode(const QByteArray &v) { return QUrl::fromPercentEncoding(v); }
};

TEST_F(Rapport, TheExampleGoesOnTheFirstMoveAndTypingFollowsTheRule)
{
    // Not ouvre(), whose move would already have removed the example checked here.
    f.go(QStringLiteral("Erreur"));
    EXPECT_TRUE(f.mContext->toPlainText().startsWith(QStringLiteral("Exemple:\npointeur sur R1")));
    EXPECT_EQ(f.sb->text(), QStringLiteral("Décrire les opérations qui ont conduit à l'exception"));
    EXPECT_FALSE(f.bContact->isEnabled());
    survole(QPoint(20, 20));
    EXPECT_TRUE(f.mContext->toPlainText().isEmpty());
    EXPECT_EQ(f.sb->text(), QStringLiteral("Détails encore insuffisants.."));
    // 58 characters without a listed word: length alone does not enable the button. The five typed
    // next bring the word.
    QTest::keyClicks(f.mContext, QStringLiteral("J'ai clique sur la ruche puis choisi une action, et voila."));
    EXPECT_FALSE(f.bContact->isEnabled());
    EXPECT_EQ(f.sb->text(), QStringLiteral("Détails encore insuffisants.."));
    QTest::keyClicks(f.mContext, QStringLiteral(" menu"));
    EXPECT_TRUE(f.bContact->isEnabled());
    EXPECT_TRUE(f.sb->text().isEmpty());
    // A second move keeps what was typed.
    survole(QPoint(30, 30));
    // The clearing happens once, so moving the mouse cannot erase the user's description.
    EXPECT_TRUE(f.mContext->toPlainText().endsWith(QStringLiteral(" menu")));
}

TEST_F(Rapport, EachPageHasItsStatusText)
{
    f.go(QStringLiteral("Erreur"));
    const char *textes[] = {"Situation", "Décrire les opérations qui ont conduit à l'exception", "Juste pour information"};
    // The form opens on page 1 and a tab widget signals only a real change, so page 1 comes last:
    // in the order 0, 2, 1 every step changes the page.
    for (int i : {0, 2, 1})
    {
        f.pgc->setCurrentIndex(i);
        EXPECT_EQ(f.sb->text(), QString::fromUtf8(textes[i]));
    }
}

TEST_F(Rapport, TheMailAddressDecodesToTheReportAndHoldsNoRawCharacter)
{
    ouvre();
    // The collected information and settings are replaced by fixed texts, so that the whole body
    // can be compared.
    f.mInfos->setPlainText(QStringLiteral("Linux 6.1\nRucher: Le Pré"));
    f.mConfig->setPlainText(QStringLiteral("[General]\nFenetre=0 0 0 0 \n"));
    // Holds the characters that have a meaning in an address (& = % # + ? and the quote) and a
    // line break, besides the words and length that enable the button.
    const QString desc = QStringLiteral("menu Rucher/Ouvrir & clic = 100 % #2 + \"R1\" ?\nensuite le bouton OK, pointeur sur A&B");
    f.mContext->setPlainText(desc);
    ASSERT_TRUE(f.bContact->isEnabled());
    // With the trace paused, the trail read here is the same one the click puts in the report.
    SetTracePaused(true);
    const QString pile = QStringLiteral("G") + QString::fromLatin1(TraceTrail());
    ASSERT_LE(pile.size(), 51);
    QTest::mouseClick(f.bContact, Qt::LeftButton);
    // Off once the mail is handed over, so a second press does not send the same report again.
    EXPECT_FALSE(f.bContact->isEnabled());
    ASSERT_EQ(desktop.opened.size(), 1);
    const QByteArray url = desktop.opened[0].toEncoded();
    const QByteArray debut = "mailto:rapports@melvado.example.org?Subject=";
    ASSERT_TRUE(url.startsWith(debut)) << url.toStdString();
    // What remains is the unreserved characters plus %, & and =, so everything else in the report
    // must have been percent-encoded.
    for (char c : url.mid(debut.size()))
        EXPECT_TRUE(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%&=").contains(c)) << c;
    const QList<QByteArray> parties = url.mid(debut.size()).split('&');
    // Two parts exactly: the "&" typed in the description was encoded and did not cut the body.
    ASSERT_EQ(parties.size(), 2);
    EXPECT_EQ(decode(parties[0]), QStringLiteral("Rapport d'exception pour Melvado"));
    ASSERT_TRUE(parties[1].startsWith("Body="));
    // Equal counts mean that no line feed stands without its carriage return, although the texts
    // were given with \n alone.
    EXPECT_EQ(parties[1].count("%0A"), parties[1].count("%0D%0A"));
    const QString attendu = QStringLiteral("Informations:\r\nLinux 6.1\r\nRucher: Le Pré\r\n---\r\n")
                            + QStringLiteral("Contexte:\r\nmenu Rucher/Ouvrir & clic = 100 % #2 + \"R1\" ?\r\nensuite le bouton OK, pointeur sur A&B\r\n---\r\n")
                            + QStringLiteral("Config\r\n[General]\r\nFenetre=0 0 0 0 \r\n---\r\n") + QStringLiteral("Pile d'appels:\r\n") + pile
                            + QStringLiteral("\r\n---");
    // Skips the five characters of "Body=".
    EXPECT_EQ(decode(parties[1].mid(5)), attendu);
}

TEST_F(Rapport, ATooLongReportGoesToTheClipboardAndTheUserIsTold)
{
    ouvre();
    // The description alone reaches the limit, as each z takes one character in the address, so
    // the full mail must exceed it.
    const QString desc = QStringLiteral("menu ") + QString(LongueurMaxMailto, QLatin1Char('z'));
    f.mContext->setPlainText(desc);
    TestBoxes::Answer(mrOk);
    f.bContactClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.contains(QStringLiteral("trop long")));
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.contains(QStringLiteral("presse-papier")));
    const QString copie = QGuiApplication::clipboard()->text();
    // The clipboard text carries the recipient and the subject too, so the report can be pasted
    // into any mail program.
    EXPECT_TRUE(copie.startsWith(QStringLiteral("A : rapports@melvado.example.org\r\nObjet : Rapport d'exception pour Melvado\r\n\r\n")));
    EXPECT_TRUE(copie.contains(desc));
    // The mail program still opens, without the report.
    ASSERT_EQ(desktop.opened.size(), 1);
    // A bound far below the length of the description shows that the report was left out of the
    // address.
    EXPECT_LE(desktop.opened[0].toEncoded().size(), 200);
}

TEST_F(Rapport, ADesktopThatRefusesTheMailLeavesTheReportOnTheClipboard)
{
    // The desktop still records the address but reports a failure. The report is short enough
    // here, so the message must not blame its length.
    desktop.accept = false;
    ouvre();
    f.mContext->setPlainText(QStringLiteral("clic droit sur R1 puis le menu Reines, puis le bouton Elever"));
    TestBoxes::Answer(mrOk);
    f.bContactClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_FALSE(TestBoxes::Shown()[0].texte.contains(QStringLiteral("trop long")));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("puis le bouton Elever")));
    EXPECT_EQ(desktop.opened.size(), 1);
}

TEST_F(Gestionnaire, QuitClosesThroughTheWindowAndRestartStartsTheProgramAgain)
{
    FakeProcessLauncher lanceur;
    EcritVide(QStringLiteral("Haut"));
    ASSERT_TRUE(Charge(Espace(), *m, QStringLiteral("Haut"), QString(), 0, true));
    MarqueModifiee(*RucherCourant);
    // Cancel to the question about the unsaved apiary stops the restart: nothing is launched, no
    // exit code is given and the report stays open.
    reponses = {mrAnnuler};
    rapport->go(QStringLiteral("E"));
    rapport->bRestartClick();
    ASSERT_EQ(vus.size(), 1u);
    EXPECT_EQ(vus[0].texte, QStringLiteral("Sauver \"Haut\" ?"));
    EXPECT_TRUE(lanceur.started.isEmpty());
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(rapport->isVisible());

    reponses = {mrNon, mrNon};
    rapport->bRestartClick();
    EXPECT_FALSE(rapport->isVisible());
    // The program is started only after the window agreed to close, so a refused close cannot
    // leave two copies running on the same data.
    ASSERT_EQ(lanceur.started.size(), 1);
    EXPECT_EQ(lanceur.started[0].program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(codes, std::vector<int>{0});
}

TEST_F(Gestionnaire, QuitAsksAboutUnsavedApiariesThroughTheWindowsClose)
{
    EcritVide(QStringLiteral("Haut"));
    ASSERT_TRUE(Charge(Espace(), *m, QStringLiteral("Haut"), QString(), 0, true));
    MarqueModifiee(*RucherCourant);
    rapport->go(QStringLiteral("E"));
    // The two attempts share vus: one question for the cancelled quit and one for the accepted
    // quit make the two boxes counted at the end.
    reponses = {mrAnnuler};
    rapport->bStopClick();
    EXPECT_TRUE(codes.empty());
    reponses = {mrNon};
    rapport->bStopClick();
    EXPECT_EQ(codes, std::vector<int>{0});
    ASSERT_EQ(vus.size(), 2u) << vus.back().texte.toStdString();
}

} // namespace
