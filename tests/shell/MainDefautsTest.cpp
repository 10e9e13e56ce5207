// Faults of the main window a user could meet: the window's place, hints, the newer-version
// end, the lock at every end, the quit questions, the forced end, the hive colours in panes.
#include "MainFixture.h"
#include "TestEdition.h"

#include "PageExtControl.h"
#include "kwRichScan.h"
#include "uApiFichier.h"
#include "uAvantQuitter.h"
#include "uCouleurs.h"
#include "uIntro.h"
#include "uPartage.h"

#include <QtCore/QDirIterator>
#include <QtCore/QTimer>
#include <QtGui/QEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

// Reads the file byte for byte as Latin-1, so no content can fail to decode. A file that cannot be
// opened gives an empty string, so a missing settings file makes the caller's contains() check
// fail.
QString Texte(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The width comes from the splitter's own size list, at the panel's index in it, so SPanel has to
// be a direct child of the splitter. When the central widget is no splitter the result is -1,
// which no expected width equals.
int LargeurVolet(TmainForm &m)
{
    auto *s = qobject_cast<QSplitter *>(m.centralWidget());
    return s ? s->sizes()[s->indexOf(m.SPanel)] : -1;
}

} // namespace

// A full round trip: settings to window, window to settings at the close, settings to file, then
// file to a second window. Values change halfway, so the second window cannot pass by showing the
// first ones again.
TEST_F(MainFixture, TheWindowComesBackWhereItWasLeft)
{
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    ReglagesFenetres.maximisee = false;
    ReglagesFenetres.gauche = 30;
    ReglagesFenetres.haut = 40;
    ReglagesFenetres.hauteur = 400;
    ReglagesFenetres.largeur = 600;
    ReglagesFenetres.largeurVoletExp = 120;
    Reglages.VoletExp = 2; // the side panel is shown, as by default
    {
        TmainForm &m = Fenetre();
        ASSERT_TRUE(m.Go());
        EXPECT_FALSE(m.isMaximized());
        EXPECT_EQ(QPoint(30, 40), m.pos());
        EXPECT_EQ(QSize(600, 400), m.size());
        EXPECT_EQ(120, LargeurVolet(m));
        m.move(50, 60);
        m.resize(700, 500); // it fits the offscreen screen (800 x 600)
        auto *s = qobject_cast<QSplitter *>(m.centralWidget());
        QList<int> t = s->sizes();
        // The notebook's pane takes up what the panel gives or loses, here 120 - 150 = -30, so the
        // total is unchanged and the splitter has no reason to share the widths out again. This
        // has to come before the panel's entry is overwritten, or the difference would be 0.
        t[s->indexOf(m.Classeur->parentWidget())] += t[s->indexOf(m.SPanel)] - 150;
        t[s->indexOf(m.SPanel)] = 150;
        s->setSizes(t);
        EXPECT_EQ(150, LargeurVolet(m));
        m.close();
        // The fixture's termination handler records the exit code instead of ending the process,
        // so the test can go on after close().
        EXPECT_EQ(std::vector<int>{0}, codes);
        EXPECT_EQ(150, ReglagesFenetres.largeurVoletExp);
    }

    // The stored order is left, top, height, width: move(50, 60) and resize(700, 500) give 50 60
    // 500 700, with the height before the width.
    EXPECT_TRUE(Texte(FichierConfig).contains(QStringLiteral("Fenetre=50 60 500 700")));
    EXPECT_TRUE(Texte(FichierConfig).contains(QStringLiteral("LargeurVoletExp=150")));

    // The next start reads the file and puts the window back.
    form.reset();
    // The settings in memory go back to their defaults, so the values checked below can only come
    // from LoadConfig. The old form is destroyed first because Fenetre() builds a new one only
    // when none is held.
    ReglagesFenetres = TReglagesFenetres();
    ASSERT_TRUE(LoadConfig());
    TmainForm &m = Fenetre();
    ASSERT_TRUE(m.Go());
    EXPECT_EQ(QPoint(50, 60), m.pos());
    EXPECT_EQ(QSize(700, 500), m.size());
    EXPECT_EQ(150, LargeurVolet(m));
}

// The panel's default width is kept: a start and an exit without touching it write it back.
TEST_F(MainFixture, AStartAndExitLeaveThePanelAtItsDefaultWidth)
{
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    // Every field starts at its default, and the panel's width is not among those set afterwards:
    // the 50 expected below is the default of TReglagesFenetres itself.
    ReglagesFenetres = TReglagesFenetres();
    ReglagesFenetres.maximisee = false;
    ReglagesFenetres.largeur = 700;
    ReglagesFenetres.hauteur = 500;
    Reglages.VoletExp = 2;
    TmainForm &m = Fenetre();
    ASSERT_TRUE(m.Go());
    EXPECT_EQ(50, LargeurVolet(m));
    m.close();
    EXPECT_EQ(50, ReglagesFenetres.largeurVoletExp);
    EXPECT_TRUE(Texte(FichierConfig).contains(QStringLiteral("LargeurVoletExp=50")));
}

TEST_F(MainFixture, AMaximisedWindowStartsAndIsStoredMaximised)
{
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    ReglagesFenetres.maximisee = true;
    TmainForm &m = Fenetre();
    ASSERT_TRUE(m.Go());
    EXPECT_TRUE(m.isMaximized());
    m.close();
    // A maximised window stores four zeros for its place and size. The space closing the searched
    // text shows that the line goes on after them, and keeps a fourth number such as 05 from
    // matching.
    EXPECT_TRUE(Texte(FichierConfig).contains(QStringLiteral("Fenetre=0 0 0 0 ")));
}

TEST_F(MainFixture, HintsShowInTheStatusLine)
{
    TmainForm &m = Fenetre();
    Reglages.SaveFolder[0] = dir.path();
    m.Actualiser();
    struct Cas {
        QWidget *controle;
        QString hint;
    };
    // widgetForAction gives the button the toolbar made for an action, since the action itself
    // receives no mouse events. It returns null for an action that is not on the bar, hence the
    // check in the loop.
    const Cas cas[] = {
        {m.tbFichier->widgetForAction(m.bBackup), QStringLiteral("Sauver toutes les données dans une archive")},
        {m.tbFichier->widgetForAction(m.bSauve), QStringLiteral("Sauver le rucher")},
        // Disabled (not built yet): its hint shows all the same.
        {m.tbFichier->widgetForAction(m.bUndo), QStringLiteral("Défaire")},
        // A control that is no action: its tool tip is its hint.
        {m.bDate, QStringLiteral("Date de travail")},
    };
    m.show();
    for (const Cas &c : cas) {
        ASSERT_NE(nullptr, c.controle);
        // The enter and leave events are sent straight to the control and handled before sendEvent
        // returns, so the test depends neither on the real pointer nor on the event loop.
        QEnterEvent entre(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(c.controle, &entre);
        EXPECT_EQ(c.hint, m.StatusBar->currentMessage());
        EXPECT_EQ(c.hint, m.OldStatus);
        QEvent sort(QEvent::Leave);
        QCoreApplication::sendEvent(c.controle, &sort);
        // Leaving has to empty the status line, which also means that the next case cannot pass on
        // the hint of the one before.
        EXPECT_EQ(QString(), m.StatusBar->currentMessage());
    }
}

// The list holds a readable apiary, then two newer ones. The first newer one must end the start: A
// stays open, Neuf2 is never reached, and so there is one question and one exit code.
TEST_F(MainFixture, ANewerFileAtStartEndsTheStartWithCode2AndReleasesTheLock)
{
    EcritVide(QStringLiteral("A"));
    EcritVide(QStringLiteral("B"));
    for (const char *nom : {"Neuf", "Neuf2"}) {
        QFile fic(EcritVide(QString::fromLatin1(nom)));
        ASSERT_TRUE(fic.open(QIODevice::ReadWrite));
        // ReadWrite does not truncate, so only the first byte, the format version, is replaced and
        // the rest stays a valid file. The file object goes out of scope at the end of each turn,
        // which flushes and closes it before the start reads it.
        fic.write(QByteArray(1, char(VersionFormat + 1)));
    }
    // This computer holds the shared folder's lock.
    TpartageForm &p = CreePartageForm();
    p.mode = 2;
    p.path = dir.path() + QStringLiteral("/partage/");
    QDir().mkpath(p.path);
    p.nfUser = p.path + QStringLiteral("user.txt");
    p.localID = QStringLiteral("PC1");
    // The lock file must really exist beforehand, or its absence at the end of the test would
    // prove nothing.
    ASSERT_TRUE(p.usrWrite());
    ASSERT_TRUE(QFileInfo::exists(p.nfUser));

    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    Reglages.recharger = true;
    // The reopen list is a single string with names separated by £, opened in that order.
    Reglages.dernFich = QStringLiteral("A£Neuf£B£Neuf2");
    TmainForm &m = Fenetre();
    TestBoxes::Answer(mrNon); // no help page
    EXPECT_FALSE(m.Go());
    EXPECT_EQ(std::vector<int>{2}, codes);
    EXPECT_FALSE(m.MainTimer->isActive());
    ASSERT_EQ(1, m.NbOnglets());
    EXPECT_EQ(QStringLiteral("A"), m.CaptionOnglet(0));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(ibOuiNon, TestBoxes::Shown()[0].genre);
    EXPECT_FALSE(QFileInfo::exists(p.nfUser));
}

// The apiary of a newer program that ended the start leaves the reopen list written on the way
// out: the next start opens the others and reaches the main window.
TEST_F(MainFixture, ANewerFileThatEndedTheStartIsNotReopenedByTheNextOne)
{
    EcritVide(QStringLiteral("A"));
    EcritVide(QStringLiteral("B"));
    {
        QFile fic(EcritVide(QStringLiteral("Neuf")));
        ASSERT_TRUE(fic.open(QIODevice::ReadWrite));
        fic.write(QByteArray(1, char(VersionFormat + 1)));
    }
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    Reglages.recharger = true;
    // The list says neuf while the folder is Neuf: the name has to be matched whatever its case,
    // both to open the file and to take it out of the list. A£neuf£B then becomes A£B.
    Reglages.dernFich = QStringLiteral("A£neuf£B");
    TestBoxes::Answer(mrNon); // no help page
    EXPECT_FALSE(Fenetre().Go());
    EXPECT_EQ(std::vector<int>{2}, codes);

    // The next start reads its settings from the file.
    form.reset();
    // Cleared so that the list checked below can only have come from the settings file.
    Reglages.dernFich.clear();
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(QStringLiteral("A£B"), Reglages.dernFich);
    TmainForm &m = Fenetre();
    ASSERT_TRUE(m.Go());
    // Codes and boxes add up over both starts. Still one code here, and one box below, means that
    // the second start ended nothing and asked nothing.
    EXPECT_EQ(std::vector<int>{2}, codes);
    ASSERT_EQ(2, m.NbOnglets());
    EXPECT_EQ(QStringLiteral("A"), m.CaptionOnglet(0));
    EXPECT_EQ(QStringLiteral("B"), m.CaptionOnglet(1));
    EXPECT_TRUE(m.MainTimer->isActive());
    EXPECT_EQ(1u, TestBoxes::Shown().size());
}

TEST_F(MainFixture, TheSaveQuestionsBeforeANewerFileEndOfferOnlyYesAndNo)
{
    EcritVide(QStringLiteral("A"));
    {
        QFile fic(EcritVide(QStringLiteral("Neuf")));
        ASSERT_TRUE(fic.open(QIODevice::ReadWrite));
        fic.write(QByteArray(1, char(VersionFormat + 1)));
    }
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    TmainForm &m = Fenetre();
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("A"), QString(), 0, true));
    MarqueModifiee(*RucherCourant);
    // The answers are used in the order they are queued, one for each box, so they must follow the
    // order of the questions.
    TestBoxes::Answer(mrNon); // do not save A
    TestBoxes::Answer(mrNon); // no help page
    EXPECT_FALSE(Charge(Espace(), m, QStringLiteral("Neuf"), QString(), 0, true));
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Sauver \"A\" ?"), TestBoxes::Shown()[0].texte);
    // The kind of box matters as much as its text: there is no cancel button, because the end with
    // code 2 follows whatever the answer.
    EXPECT_EQ(ibOuiNon, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(std::vector<int>{2}, codes);
}

TEST_F(MainFixture, EveryOrderlyEndReleasesTheLock)
{
    for (const int code : {0, 2}) {
        TpartageForm &p = CreePartageForm();
        p.mode = 2;
        p.path = dir.path() + QStringLiteral("/partage/");
        QDir().mkpath(p.path);
        p.nfUser = p.path + QStringLiteral("user.txt");
        p.localID = QStringLiteral("PC1");
        ASSERT_TRUE(p.usrWrite());
        // This returns to the test because the fixture's handler only notes the code. Each turn
        // writes the lock again, so the second code is tested on a lock of its own.
        TermineApplication(code);
        EXPECT_FALSE(QFileInfo::exists(p.nfUser)) << code;
    }
    EXPECT_EQ((std::vector<int>{0, 2}), codes);
}

TEST_F(MainFixture, QuitAsksOnceAboutTheCurrentApiaryThenAboutTheOthers)
{
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    TmainForm &m = Fenetre();
    for (const char *n : {"A", "B", "C"}) {
        EcritVide(QString::fromLatin1(n));
        ASSERT_TRUE(Charge(Espace(), m, QString::fromLatin1(n), QString(), 0, true));
        MarqueModifiee(*RucherCourant);
    }
    // Each load makes its apiary the current one, so C is shown until this line. Going back to B,
    // at index 1, makes the expected order B, A, C differ from the plain tab order.
    m.MontreBox(*m.BoxOnglet(1)); // B
    for (int i = 0; i < 3; ++i)
        TestBoxes::Answer(mrNon);
    m.Quitter1Click();
    QStringList questions;
    for (const TestBoxes::Box &b : TestBoxes::Shown())
        questions << b.texte;
    // Comparing the whole list checks the order and also that B, asked first as the current
    // apiary, is not asked again with the others.
    EXPECT_EQ((QStringList{"Sauver \"B\" ?", "Sauver \"A\" ?", "Sauver \"C\" ?"}), questions);
    EXPECT_EQ(std::vector<int>{0}, codes);
}

TEST_F(MainFixture, QuitAsksTheOpenWindowsOnceBeforeTheCurrentApiary)
{
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    TmainForm &m = Fenetre();
    EcritVide(QStringLiteral("A"));
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("A"), QString(), 0, true));
    MarqueModifiee(*RucherCourant);
    QObject fenetre;
    std::vector<std::size_t> boitesAvant; // the boxes shown when the window was asked
    bool reponse = false;
    // A bare QObject stands for the open window. The lambda captures by reference, so changing
    // reponse later changes the answer of this same registration.
    AvantQuitter::Inscrit(&fenetre, [&] {
        boitesAvant.push_back(TestBoxes::Shown().size());
        return reponse;
    });

    m.Quitter1Click(); // Annuler in the window: nothing else is asked
    // One element of value 0, not an empty list: the window was asked exactly once, when no box
    // had been shown yet.
    EXPECT_EQ(std::vector<std::size_t>{0}, boitesAvant);
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(1, m.NbOnglets());
    EXPECT_TRUE(codes.empty());

    reponse = true;
    // Emptied so that the second quit is counted alone; the window must again be asked once,
    // before the question about A.
    boitesAvant.clear();
    TestBoxes::Answer(mrNon);
    m.Quitter1Click();
    EXPECT_EQ(std::vector<std::size_t>{0}, boitesAvant);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Sauver \"A\" ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(std::vector<int>{0}, codes);
}

TEST_F(MainFixture, AQuitStoppedByACancelAsksAgainNextTime)
{
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    TmainForm &m = Fenetre();
    for (const char *n : {"A", "B"}) {
        EcritVide(QString::fromLatin1(n));
        ASSERT_TRUE(Charge(Espace(), m, QString::fromLatin1(n), QString(), 0, true));
        MarqueModifiee(*RucherCourant);
    }
    // B was loaded last and is therefore the current apiary, so it is asked about first.
    TestBoxes::Answer(mrNon);     // B: its changes go with its tab
    TestBoxes::Answer(mrAnnuler); // A: the quit stops
    m.Quitter1Click();
    EXPECT_TRUE(codes.empty());
    ASSERT_EQ(1, m.NbOnglets());
    EXPECT_EQ(QStringLiteral("A"), m.CaptionOnglet(0));
    // The cancelled quit leaves A open and still marked as modified; without that mark the next
    // quit would not ask about it.
    EXPECT_TRUE(RucherCourant->Modified());
    TestBoxes::Answer(mrNon); // A, once
    m.Quitter1Click();
    // The count covers both quits: B and A in the first, A alone in the second. Index 2 is thus
    // the question the second quit asked.
    ASSERT_EQ(3u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Sauver \"A\" ?"), TestBoxes::Shown()[2].texte);
    EXPECT_EQ(std::vector<int>{0}, codes);
}

TEST_F(MainFixture, TheForcedEndOfTheSharingWatchKeepsTheWorkAndEnds)
{
    // The per-user folder lies outside the shared data folder, as it does whenever the data are shared.
    QTemporaryDir horsPartage;
    const QString maison = horsPartage.path() + QStringLiteral("/maison");
    const QByteArray ancienXdg = qgetenv("XDG_DATA_HOME");
    // Must be set before FinForcee, which looks up the per-user folder to put the kept copy in.
    // The value read above is put back at the end of the test.
    qputenv("XDG_DATA_HOME", maison.toLocal8Bit());
    EcritVide(QStringLiteral("A"));
    TmainForm &m = Fenetre();
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("A"), QString(), 0, true));
    MarqueModifiee(*RucherCourant);
    MobilAInformer = true;
    Reglages.useMobil = 1;
    // With the data read-only, the work cannot go back to its own place and has to be kept
    // elsewhere.
    DonneesEnLectureSeule = true;
    TestBoxes::Answer(mrOui); // keep A
    TestBoxes::Answer(mrOk);  // where it is
    m.FinForcee();
    EXPECT_EQ(std::vector<int>{0}, codes);
    EXPECT_EQ(0, m.NbOnglets());
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Sauver \"A\" ?"), TestBoxes::Shown()[0].texte);
    // The folder did not exist before the test, so a file found anywhere under it was written
    // during the run. Its full path, in quotes, must close the text of the second box.
    QDirIterator it(maison, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString copie = it.next();
    EXPECT_TRUE(TestBoxes::Shown()[1].texte.endsWith(u'"' + copie + u'"'));
    qputenv("XDG_DATA_HOME", ancienXdg);
}

TEST_F(MainFixture, HiveNamesShowInTheirColoursInTheRichPanes)
{
    TOBox box;
    box.Nom = QStringLiteral("A");
    TFigure *f = box.NouvelleFigure();
    f->NomR = QStringLiteral("A12");
    // Colours are held in blue, green, red order, so 0x0000FF is pure red.
    f->ColRuche = 0x0000FF;
    box.Ruches.PlaceEnOrdre(f);
    Ecrit(box, QStringLiteral("A"));
    TmainForm &m = Fenetre();
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("A"), QString(), 0, true));
    // Gives the background of the line's first run, where the hive name stands, or an invalid
    // colour when the line has no run. Each call starts from a fresh scan state, so nothing
    // carries over from one line to the next.
    auto fond = [](const QString &ligne) {
        TRichState etat;
        const TRichLine l = ScanRichLine(ligne, etat, LightRichScheme(Qt::white));
        return l.runs.isEmpty() ? QColor() : l.runs[0].back;
    };
    EXPECT_EQ(BgrToColor(0x0000FF), fond(QStringLiteral("A12 fait")));
    // B7 is no hive of the open apiary and gets the grey fallback. A12 gets the same grey once its
    // apiary is closed, which shows that the colours follow the open apiary.
    EXPECT_EQ(BgrToColor(0xC0C0C0), fond(QStringLiteral("B7 fait")));
    m.Fermer1Click();
    EXPECT_EQ(BgrToColor(0xC0C0C0), fond(QStringLiteral("A12 fait")));
}

// The start's alerts are those of the apiary the start opened and shows, even when another tab
// with a hive of the same name is shown by the time the splash goes.
TEST_F(MainFixture, TheStartsAlertsAreThoseOfTheApiaryItOpened)
{
    for (const char *nom : {"A", "B"}) {
        TOBox box;
        box.Nom = QString::fromLatin1(nom);
        TFigure *f = box.NouvelleFigure();
        f->NomR = QStringLiteral("R1");
        f->cTyp = 'R';
        // Both apiaries have a hive R1, but only the one in B is orphaned. The name cannot tell
        // them apart, so the alert itself shows which apiary was read.
        f->Reine[3] = box.Nom == u"B" ? etOrpheline : 0;
        box.Ruches.PlaceEnOrdre(f);
        Ecrit(box, box.Nom);
    }
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    Reglages.recharger = true;
    Reglages.dernFich = QStringLiteral("A£B");
    TmainForm &m = Fenetre();
    ASSERT_TRUE(m.Go());
    ASSERT_EQ(2, m.NbOnglets());
    // Puts A in front after the start has finished on B. Alerts taken from the current apiary
    // would now find nothing to report.
    Espace().Montre(*Espace().Trouve(QStringLiteral("A")));
    ASSERT_EQ(QStringLiteral("A"), static_cast<TOBox *>(RucherCourant)->Nom);

    Reglages.Alertes = 0x04; // orphaned colonies only
    TIntroForm intro;
    // The splash lives on the test's stack, while the form lasts until TearDown. Both pointers to
    // it are therefore set back to null before the test returns.
    m.Splash = &intro;
    IntroForm = &intro;
    intro.show();
    m.Tim = 3;
    TestBoxes::Answer(mrOk);
    // Called directly, so the test does not wait for the main timer to bring the alerts.
    m.Actualiser();
    IntroForm = nullptr;
    m.Splash = nullptr;
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("R1 est orpheline\r"), TestBoxes::Shown()[0].texte);
}
