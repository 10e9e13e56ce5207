// The key table: every key read by what it types (letters, characters, digits) or by the key
// (function keys, arrows, keypad), and each reaching its command through the command table.
#include "MainFixture.h"
#include "TestCourant.h"

#include "LieToutesCommandes.h"
#include "uClavier.h"
#include "uCommandes.h"

#include <QtCore/QSet>
#include <QtTest/QTest>
#include <QtWidgets/QTreeWidget>

namespace {

// Every command of the table recorded instead of run: (command, Tag) of each run.
struct Enregistreur {
    // Runs are kept in the order they happened, so index 0 is the first command since the last
    // clear().
    QList<std::pair<QString, int>> appels;
    // The bound functions hold this object's address, so the recorder must stay in place and
    // outlive the key presses that follow.
    void lieTout()
    {
        LieToutesCommandes([this](const QString &c, const TAppel &a) { appels.push_back({c, a.tag}); });
    }
};

// A window with an apiary of kind 0 and a current hive: every rule of the key table holds.
void RucherEtRuche(TmainForm &m)
{
    // Comes first, because the lines below work on RucherCourant, which this call sets to the new
    // apiary.
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    TFigure *f = RucherCourant->NouvelleFigure();
    f->NomR = QStringLiteral("R1");
    RucherCourant->Ruches.PlaceEnOrdre(f);
    // Hive keys such as F3 and S need a current hive; without one they show a warning and run no
    // command.
    TCourantPourTests::Ruche(f);
    // Records an undo step. In CtrlZAndAltZUndo, Z returns to the state taken by such a call.
    RucherCourant->Annulable();
}

} // namespace

// A key is read by what it types: a character whatever Shift it took (US "$" is Shift + 4,
// the French "1" Shift + "&"), any other key with Shift not at all.
TEST(ClavierCaracteres, KeysReadByWhatTheyType)
{
    const Qt::KeyboardModifiers pave = Qt::KeypadModifier;
    const Qt::KeyboardModifiers maj = Qt::ShiftModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers mod;
        // The code expected from DeToucheQt; 0 means the key is not read. Digits give 96 plus
        // their value whether typed as a character or on the keypad: Key_3 with Shift gives 99,
        // keypad 5 gives 101. On the keypad Shift still counts, so Shift with keypad 7 gives 0.
        std::uint16_t vk;
    } cas[] = {
        {Qt::Key_A, {}, 'A'},           {Qt::Key_Z, Qt::ControlModifier, 'Z'}, {Qt::Key_Z, maj, 0},
        {Qt::Key_Ampersand, {}, 49},    {Qt::Key_Ampersand, maj, 49},   {Qt::Key_Underscore, {}, 56},
        {Qt::Key_Underscore, maj, 56},  {Qt::Key_0, {}, 96},            {Qt::Key_3, maj, 99},
        {Qt::Key_9, {}, 105},           {Qt::Key_Ugrave, {}, 192},      {Qt::Key_Percent, maj, 192},
        {Qt::Key_Asterisk, {}, 220},    {Qt::Key_Asterisk, maj, 220},   {Qt::Key_mu, maj, 220},
        {Qt::Key_Exclam, {}, 223},      {Qt::Key_Exclam, maj, 223},     {Qt::Key_section, maj, 223},
        {Qt::Key_Colon, maj, 191},      {Qt::Key_Slash, {}, 191},       {Qt::Key_Comma, {}, 188},
        {Qt::Key_Question, maj, 188},   {Qt::Key_Dollar, {}, 186},      {Qt::Key_Dollar, maj, 186},
        {Qt::Key_Equal, {}, 187},       {Qt::Key_Less, {}, 226},        {Qt::Key_Less, maj, 226},
        {Qt::Key_Greater, maj, 226},    {Qt::Key_twosuperior, {}, 222}, {Qt::Key_F3, {}, 114},
        {Qt::Key_F4, maj, 0},           {Qt::Key_F12, {}, 123},         {Qt::Key_Space, {}, 32},
        {Qt::Key_Delete, {}, 46},       {Qt::Key_Left, {}, 37},         {Qt::Key_Left, maj, 0},
        // Characters of a key the table does not name: nothing.
        {Qt::Key_Semicolon, {}, 0},     {Qt::Key_Minus, {}, 0},         {Qt::Key_Eacute, {}, 0},
        {Qt::Key_Plus, maj, 0},         {Qt::Key_sterling, maj, 0},     {Qt::Key_currency, {}, 0},
        {Qt::Key_Backslash, {}, 0},     {Qt::Key_Apostrophe, {}, 0},
        // The keypad, by the key; with Num Lock off its digits read as navigation keys.
        {Qt::Key_5, pave, 101},         {Qt::Key_Asterisk, pave, 106},  {Qt::Key_Slash, pave, 111},
        {Qt::Key_Plus, pave, 107},      {Qt::Key_Minus, pave, 109},     {Qt::Key_Period, pave, 110},
        {Qt::Key_Comma, pave, 110},     {Qt::Key_Insert, pave, 45},     {Qt::Key_Left, pave, 37},
        {Qt::Key_Delete, pave, 46},     {Qt::Key_7, pave | maj, 0},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the others. Both the key and the
    // modifiers are printed in hexadecimal, since std::hex stays in force along the stream.
    for (const auto &c : cas)
        EXPECT_EQ(c.vk, Clavier::DeToucheQt(c.key, c.mod)) << std::hex << c.key << " " << int(c.mod);
}

// Every key of the two key tables, pressed in the window under offscreen, reaches its command.
TEST_F(MainFixture, EveryKeyOfTheTableReachesItsCommand)
{
    TmainForm &m = Fenetre();
    RucherEtRuche(m);
    // F8 reaches its command only with this value; with 0 the key does nothing, as
    // KeysThatDependOnTheBoxPickTheirCommand checks.
    Reglages.useMobil = 1;
    Enregistreur e;
    // With every command only recorded, Q does not quit, N makes no apiary and Z undoes nothing,
    // so each row below meets the same apiary and the same current hive.
    e.lieTout();
    m.show();
    const Qt::KeyboardModifiers pave = Qt::KeypadModifier;
    const struct {
        // Typed Qt::Key, not int as in the table above: an int passed to QTest::keyClick would
        // convert to its char overload and send another key.
        Qt::Key key;
        Qt::KeyboardModifiers mod;
        const char *commande;
        // Tells apart keys that share a command: F6 and Space both run Affichersurlaruche1Click,
        // with 6 and 255, and keypad 7 passes 7 to Actionsimple1Click.
        int tag;
    } cas[] = {
        {Qt::Key_Left, {}, "FlechesClavier", 37},
        {Qt::Key_Up, {}, "FlechesClavier", 38},
        {Qt::Key_Right, {}, "FlechesClavier", 39},
        {Qt::Key_Down, {}, "FlechesClavier", 40},
        {Qt::Key_Ampersand, {}, "VoixParticularitesClick", 0},
        {Qt::Key_Underscore, {}, "Courbedepoids1Click", 0},
        {Qt::Key_0, pave, "Actionsimple1Click", 0},
        {Qt::Key_7, pave, "Actionsimple1Click", 7},
        {Qt::Key_9, pave, "Actionsimple1Click", 9},
        {Qt::Key_Asterisk, pave, "Inforapide1Click", 1},
        {Qt::Key_Slash, pave, "Orienter1Click", 0},
        {Qt::Key_F1, {}, "AideEnLigne1Click", 0},
        {Qt::Key_F2, {}, "AideEnLigne1Click", 0},
        {Qt::Key_F3, {}, "DerniereVisiteClick", 0},
        {Qt::Key_F4, {}, "Importer1Click", 0},
        {Qt::Key_F5, {}, "SauvegarderLesRuchers1Click", 0},
        {Qt::Key_F6, {}, "Affichersurlaruche1Click", 6},
        {Qt::Key_F7, {}, "CorrigeDate1Click", 1},
        {Qt::Key_F8, {}, "ConfigurerDictarel1Click", 1},
        {Qt::Key_F9, {}, "Elevagesdereines1Click", 0},
        {Qt::Key_F10, {}, "Ouvrirdanslexplorateur1Click", 0},
        {Qt::Key_Dollar, {}, "InfosPartageClick", 0},
        {Qt::Key_Equal, {}, "Preferences1Click", 255},
        {Qt::Key_Comma, {}, "ChercherRuche", 0},
        {Qt::Key_Colon, {}, "Cadresdecorps1Click", 0},
        {Qt::Key_Ugrave, {}, "Testsvarroas1Click", 1},
        {Qt::Key_Asterisk, {}, "Global1Click", 0},
        {Qt::Key_Exclam, {}, "Particular1Click", 0},
        {Qt::Key_Less, {}, "ImporterVisiteTeleph1Click", 0},
        // The same characters typed with Shift, as on another keyboard.
        {Qt::Key_Dollar, Qt::ShiftModifier, "InfosPartageClick", 0},
        {Qt::Key_Less, Qt::ShiftModifier, "ImporterVisiteTeleph1Click", 0},
        {Qt::Key_Greater, Qt::ShiftModifier, "ImporterVisiteTeleph1Click", 0},
        {Qt::Key_Question, Qt::ShiftModifier, "ChercherRuche", 0},
        {Qt::Key_Slash, Qt::ShiftModifier, "Cadresdecorps1Click", 0},
        {Qt::Key_Percent, Qt::ShiftModifier, "Testsvarroas1Click", 1},
        {Qt::Key_mu, Qt::ShiftModifier, "Global1Click", 0},
        {Qt::Key_Asterisk, Qt::ShiftModifier, "Global1Click", 0},
        {Qt::Key_section, Qt::ShiftModifier, "Particular1Click", 0},
        {Qt::Key_Exclam, Qt::ShiftModifier, "Particular1Click", 0},
        {Qt::Key_Underscore, Qt::ShiftModifier, "Courbedepoids1Click", 0},
        {Qt::Key_Ampersand, Qt::ShiftModifier, "VoixParticularitesClick", 0},
        {Qt::Key_4, {}, "Actionsimple1Click", 4},
        {Qt::Key_Space, {}, "Affichersurlaruche1Click", 255},
        {Qt::Key_A, {}, "Evaluer1Click", 0},
        {Qt::Key_B, {}, "Exporter2Click", 1},
        {Qt::Key_C, {}, "Caracteriserlareine1Click", 0},
        {Qt::Key_D, {}, "Datesdevisite1Click", 0},
        {Qt::Key_E, {}, "Elevagesdereines1Click", 0},
        {Qt::Key_F, {}, "ColorerCadre1Click", 0},
        {Qt::Key_G, {}, "Etendreversgroupe1Click", 0},
        {Qt::Key_H, {}, "VoirHistorique1Click", 0},
        {Qt::Key_I, {}, "ImporterMessageClick", 0},
        {Qt::Key_J, {}, "Msj1Click", 2},
        {Qt::Key_K, {}, "Anciensnoms1Click", 0},
        {Qt::Key_L, {}, "EraseLastLine", 0},
        {Qt::Key_M, {}, "ColoniesmortesClick", 0},
        {Qt::Key_N, {}, "NouveauRucherClick", 0},
        {Qt::Key_O, {}, "MouvementsdecadresO1Click", 0},
        {Qt::Key_P, {}, "Voirdfinir1Click", 0},
        {Qt::Key_Q, {}, "Quitter1Click", 0},
        {Qt::Key_R, {}, "RapElevClick", 1},
        {Qt::Key_S, {}, "SynthseS1Click", 0},
        {Qt::Key_T, {}, "Textememo1Click", 0},
        {Qt::Key_U, {}, "Suividescadres1Click", 0},
        {Qt::Key_V, {}, "Visites2Click", 0},
        {Qt::Key_W, {}, "EnvoyerMail1Click", 0},
        {Qt::Key_X, {}, "Plansderuche1Click", 0},
        {Qt::Key_Y, {}, "VoirVolet1Click", 0},
        {Qt::Key_Z, {}, "Defaire1Click", 0},
        // Ctrl is not looked at.
        {Qt::Key_Z, Qt::ControlModifier, "Defaire1Click", 0},
        {Qt::Key_Z, Qt::AltModifier, "Defaire1Click", 0},
    };
    for (const auto &c : cas) {
        // Emptied for each row, so that a size of 1 afterwards means this key ran one command,
        // neither none nor two.
        e.appels.clear();
        // The press and release are delivered before keyClick returns, so the run is already
        // recorded when the next line looks.
        QTest::keyClick(&m, c.key, c.mod);
        // ASSERT, because the two checks below read appels[0], which does not exist when the key
        // ran nothing.
        ASSERT_EQ(1, e.appels.size()) << c.commande << " " << std::hex << c.key;
        EXPECT_EQ(QLatin1String(c.commande), e.appels[0].first) << std::hex << c.key;
        EXPECT_EQ(c.tag, e.appels[0].second) << c.commande;
    }
    Reglages.useMobil = 0;
}

TEST_F(MainFixture, KeysThatDependOnTheBoxPickTheirCommand)
{
    TmainForm &m = Fenetre();
    Enregistreur e;
    e.lieTout();
    m.show();
    // No apiary: I restores, R and the arrows do nothing.
    QTest::keyClick(&m, Qt::Key_I);
    QTest::keyClick(&m, Qt::Key_R);
    QTest::keyClick(&m, Qt::Key_Left);
    // One entry after three presses shows that R and the left arrow added none.
    ASSERT_EQ(1, e.appels.size());
    EXPECT_EQ(QStringLiteral("Importer1Click"), e.appels[0].first);
    // Dead colonies with a current colony: Suppr forgets it, R arranges them.
    NouveauRucher(Espace(), m, QStringLiteral("Mortes"), 0, TSorte::Mortes);
    TFigure *f = RucherCourant->NouvelleFigure();
    f->NomR = QStringLiteral("R9");
    RucherCourant->Ruches.PlaceEnOrdre(f);
    // Both keys pressed below act on the current colony, so one has to be chosen first.
    TCourantPourTests::Ruche(f);
    e.appels.clear();
    QTest::keyClick(&m, Qt::Key_Delete);
    QTest::keyClick(&m, Qt::Key_R);
    // Entries follow the order of the presses: Suppr at index 0, R at index 1.
    ASSERT_EQ(2, e.appels.size());
    EXPECT_EQ(QStringLiteral("MortesSuppr"), e.appels[0].first);
    EXPECT_EQ(QStringLiteral("MortesRanger"), e.appels[1].first);
    // F8 needs the phone link of kind 1.
    e.appels.clear();
    // Set here rather than assumed, so the result does not depend on the value found. With 1, the
    // same key runs ConfigurerDictarel1Click with Tag 1.
    Reglages.useMobil = 0;
    QTest::keyClick(&m, Qt::Key_F8);
    EXPECT_TRUE(e.appels.isEmpty());
}

TEST_F(MainFixture, ShiftDigitOpensItsOneActionCommandOnceAlsoFromTheVisitTree)
{
    TmainForm &m = Fenetre();
    Enregistreur e;
    e.lieTout();
    m.show();
    m.TreePanel->show();
    // The casts give both pointers one type, which the braced list needs. A key sent to the tree
    // must run the command once too, not once for the tree and again for the window.
    for (QWidget *w : {static_cast<QWidget *>(&m), static_cast<QWidget *>(m.VisitTV)}) {
        for (int n = 0; n <= 9; ++n) {
            e.appels.clear();
            // Qt numbers the digit keys consecutively, so n = 3 gives Qt::Key_3, and the Tag
            // expected below is 3.
            QTest::keyClick(w, Qt::Key(Qt::Key_0 + n), Qt::ShiftModifier);
            ASSERT_EQ(1, e.appels.size()) << n;
            EXPECT_EQ(QStringLiteral("Actionsimple1Click"), e.appels[0].first);
            EXPECT_EQ(n, e.appels[0].second);
        }
    }
    // Shift with any other key does nothing; "1" without Shift is the speech toggle.
    e.appels.clear();
    QTest::keyClick(&m, Qt::Key_Z, Qt::ShiftModifier);
    QTest::keyClick(&m, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_TRUE(e.appels.isEmpty());
    // Also proves that the recorder still receives commands, so the empty list just above comes
    // from Shift and not from lost bindings.
    QTest::keyClick(&m, Qt::Key_Ampersand);
    ASSERT_EQ(1, e.appels.size());
    EXPECT_EQ(QStringLiteral("VoixParticularitesClick"), e.appels[0].first);
}

TEST_F(MainFixture, TheWindowTakesTheFocusBackWhenACommandsFormLeftNoneActive)
{
    // Shift + 0 after a super was placed: the one-action form went right after the naming
    // question, and the window manager left no window of the program active.
    TmainForm &m = Fenetre();
    m.show();
    m.activateWindow();
    // The main window has to be active at the start, otherwise its being active at the end would
    // not show a return of the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    // Replaces one command by name. An ASSERT that fails inside this function leaves only the
    // function, not the test, which then goes on to the checks after the key press.
    Commandes::Lie(QStringLiteral("Actionsimple1Click"), [](const TAppel &) {
        auto *forme = new QWidget;
        forme->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(forme));
        // Deleted while it is the active window and while the command is still running, which is
        // what leaves the program without an active window.
        delete forme;
        // Lets the loss of activation be handled before the next line reads the active window.
        QCoreApplication::processEvents();
        // Checks that the situation under test really arose: if the window system had given the
        // focus back by itself, the final check would prove nothing.
        ASSERT_EQ(nullptr, QApplication::activeWindow());
    });
    QTest::keyClick(&m, Qt::Key_7, Qt::ShiftModifier);
    // Activation goes through the window system and is not immediate, so the test polls for up to
    // 2000 ms and stops as soon as the window is active.
    EXPECT_TRUE(QTest::qWaitFor([&m] { return QApplication::activeWindow() == &m; }, 2000));
}

TEST_F(MainFixture, AWindowACommandOpensKeepsTheFocusItIsGiven)
{
    // A report window shown by its command is active only once the window system says so.
    TmainForm &m = Fenetre();
    m.show();
    m.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QWidget rapport;
    // The command returns right after show(), possibly before the report is active. Taking the
    // focus back at that moment would steal it from the report.
    Commandes::Lie(QStringLiteral("Actionsimple1Click"), [&rapport](const TAppel &) { rapport.show(); });
    QTest::keyClick(&m, Qt::Key_7, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rapport));
    // Gives a late return of the focus to the main window the chance to happen, so that the next
    // check would catch it.
    QCoreApplication::processEvents();
    EXPECT_EQ(&rapport, QApplication::activeWindow());
}

TEST_F(MainFixture, F11F12AndTheKeypadPointDoNothing)
{
    TmainForm &m = Fenetre();
    // An apiary and a current hive are present, so silence comes from the keys themselves and not
    // from a missing selection.
    RucherEtRuche(m);
    Enregistreur e;
    e.lieTout();
    m.show();
    QTest::keyClick(&m, Qt::Key_F11);
    QTest::keyClick(&m, Qt::Key_F12);
    QTest::keyClick(&m, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(&m, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClick(&m, Qt::Key_Insert);
    // Being read is not enough to run something: DeToucheQt gives keypad plus 107, F12 123 and the
    // superscript two 222, yet none of them leads to a command.
    QTest::keyClick(&m, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(&m, Qt::Key_twosuperior);
    EXPECT_TRUE(e.appels.isEmpty());
    // No message box either: these keys are ignored without a warning.
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(MainFixture, AHiveKeyWithoutAHiveWarnsAndDoesNothingElse)
{
    TmainForm &m = Fenetre();
    Enregistreur e;
    e.lieTout();
    m.show();
    const Qt::Key touches[] = {Qt::Key_Asterisk, Qt::Key_F3, Qt::Key_S};
    for (Qt::Key k : touches) {
        // The list of boxes grows from one key to the next, so each round compares with the count
        // taken just before its press.
        const std::size_t avant = TestBoxes::Shown().size();
        // The answer must be ready before the press, because the box opens during keyClick.
        TestBoxes::Answer(mrOk);
        // Only the keypad asterisk is a hive key here; the typed character is another key, bound
        // to Global1Click.
        QTest::keyClick(&m, k, k == Qt::Key_Asterisk ? Qt::KeypadModifier : Qt::NoModifier);
        ASSERT_EQ(avant + 1, TestBoxes::Shown().size()) << k;
        EXPECT_EQ(QStringLiteral("Aucune ruche n'est sélectionnée\r\rPointer une ruche et recommencer."),
                  TestBoxes::Shown().back().texte);
    }
    // The commands are recorded, not run, so the warnings came from the key handling, before any
    // command was reached.
    EXPECT_TRUE(e.appels.isEmpty());
}

TEST_F(MainFixture, ZWithNothingToUndoSaysSoAsTheMenuItemDoes)
{
    TmainForm &m = Fenetre();
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    m.show();
    // A new apiary has no undo step; this is the condition for the message expected below.
    ASSERT_EQ(0, RucherCourant->iUndo());
    TestBoxes::Answer(mrOk);
    // No recorder is bound in this test, so the key goes through to the real command.
    QTest::keyClick(&m, Qt::Key_Z);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Rien à défaire.."), TestBoxes::Shown()[0].texte);
}

TEST_F(MainFixture, CtrlZAndAltZUndo)
{
    TmainForm &m = Fenetre();
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    m.show();
    TOBox *box = RucherCourant;
    for (Qt::KeyboardModifiers mod : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        // Taken before the hive is added, so the saved state has no hive: the count goes from 0 to
        // 1, and Z brings it back to 0. The second round therefore starts from an empty apiary as
        // well.
        box->Annulable();
        TFigure *f = box->NouvelleFigure();
        f->NomR = QStringLiteral("R1");
        box->Ruches.PlaceEnOrdre(f);
        ASSERT_EQ(1, box->Ruches.Count());
        // Stands for a wait cursor left on when the key arrives; the Alt round checks that it is
        // gone afterwards.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTest::keyClick(&m, Qt::Key_Z, mod);
        EXPECT_EQ(0, box->Ruches.Count());
        if (mod == Qt::AltModifier) {
            EXPECT_EQ(nullptr, QApplication::overrideCursor());
        }
        // Override cursors form a stack, so they are removed until none is left. The Ctrl round
        // does not require the key to have cleared its own, and one left over would spoil the Alt
        // check.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}
