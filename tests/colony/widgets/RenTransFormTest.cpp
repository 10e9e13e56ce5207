// The rename and transfer form driven inside its modal run: typing, the check, the action,
// the transfer into a workshop box.
#include "DossierDonneesTemp.h"
#include "FakeHoteRucher.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uRenTrans.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>
#include <gtest/gtest.h>

namespace {

// These tests run the form's real modal loop with the user's part scripted. The fixture holds an
// apiary with R3 and R12 and a workshop with C7, built through this helper. A test queues a
// gesture with puis, then calls Go, which returns once the form has closed; the gesture types in
// edNum and calls newNamTimer directly rather than wait for the timer. What Go returned, the
// hive's name, the report and the boxes shown are then compared. Answers for message boxes have to
// be queued before the step that opens the box.
TFigure *rucheFormRenTrans(TOBox &box, const QString &nom)
{
    TFigure *f = box.NouvelleFigure();
    f->NomR = nom;
    f->cTyp = 'R';
    box.Ruches.PlaceEnOrdre(f);
    return f;
}

struct FenetreRenomme : testing::Test {
    DossierDonneesTemp dossier;
    FakeHoteRucher hote;
    TOBox bois;
    TOBox atelier;
    TFigure *r3 = nullptr;
    TRenameForm form;
    QStringList montres;

    void SetUp() override
    {
        // Today and the working date are fixed to the same day, so the results don't depend on the
        // machine's clock.
        FixToday(15, 6, 2024);
        DateCourante = PackedOf(15, 6, 2024);
        bois.Nom = QStringLiteral("Bois");
        r3 = rucheFormRenTrans(bois, QStringLiteral("R3"));
        rucheFormRenTrans(bois, QStringLiteral("R12"));
        atelier.Nom = QStringLiteral("-Atelier-");
        atelier.rrSorte = TSorte::Atelier;
        // C7 gets a colour of its own, so that the transfer test can see it arrive on R3.
        rucheFormRenTrans(atelier, QStringLiteral("C7"))->ColRuche = 0x00FF00;
        hote.Ouvre(QStringLiteral("Atelier"), &atelier);
        TRenameForm::THotes h;
        // The form works on the fixture's own workshop, so a test can look into it after the
        // transfer.
        h.OuvreAtelier = [this] { return &atelier; };
        // Keeps the order of the calls as "apiary/hive", for example "Bois/C7"; a null hive leaves
        // nothing after the slash.
        h.Montre = [this](TOBox &b, TFigure *f) { montres << b.Nom + u'/' + (f ? f->NomR : QString()); };
        form.SetHotes(std::move(h));
    }

    // A zero delay fires as soon as an event loop runs, and that loop is Go's. Hence puis comes
    // before Go: queued after it, the gesture would come too late to close the form. With the form
    // as context object, a gesture still waiting is dropped if the form is destroyed.
    void puis(std::function<void()> geste) { QTimer::singleShot(0, &form, std::move(geste)); }
    void tape(const QString &texte)
    {
        // The edit opens already filled, so its text is selected and erased first. Real key events
        // are used instead of setText because the form's key filter and the arming of the check
        // are part of what is tested.
        form.edNum->selectAll();
        QTest::keyClick(form.edNum, Qt::Key_Backspace);
        QTest::keyClicks(form.edNum, texte);
    }
    QString rapport() const { return form.Re->toPlainText(); }
};

TEST_F(FenetreRenomme, ALowerCaseFirstLetterGetsTheAdviceAndAnEmptyEdit)
{
    puis([this] {
        tape(QStringLiteral("r12"));
        // The check opens the advice box and goes on once it is answered, so the answer must be
        // ready before newNamTimer.
        TestBoxes::Answer(mrOk);
        form.newNamTimer();
        EXPECT_EQ(form.edNum->text(), QString());
        EXPECT_FALSE(form.bDo->isEnabled());
        form.bFermer->click();
    });
    EXPECT_FALSE(form.Go(0, bois, *r3));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Le nom doit commencer par une lettre majuscule.")));
    EXPECT_EQ(r3->NomR, QStringLiteral("R3"));
}

TEST_F(FenetreRenomme, ACodeArmsTheCheckAtOnceAndAFreeNameRenames)
{
    puis([this] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Renommer R3"));
        EXPECT_EQ(form.edNum->text(), QStringLiteral("R3"));
        tape(QStringLiteral("R30"));
        EXPECT_TRUE(form.NamTimer->isActive());
        // A free name is not enough: until the check has run, the button stays off.
        EXPECT_FALSE(form.bDo->isEnabled());
        // Stands for the end of the pause, without the wait.
        form.newNamTimer();
        EXPECT_TRUE(form.bDo->isEnabled());
        EXPECT_EQ(rapport(), QStringLiteral("R30 n'existe pas ailleurs"));
        form.bDo->click();
    });
    EXPECT_TRUE(form.Go(0, bois, *r3));
    EXPECT_EQ(r3->NomR, QStringLiteral("R30"));
    // The former name is kept on the hive.
    EXPECT_EQ(r3->OldNames, QStringLiteral("R3"));
    // The form belongs to the fixture, so its report can still be read after it has closed.
    EXPECT_TRUE(form.Re->toPlainText().endsWith(QStringLiteral("R3 renommée en R30")));
}

TEST_F(FenetreRenomme, ReturnBeforeThePauseRunsTheCheckAndActsOnItsResult)
{
    // R12 belongs to another hive of Bois: Return opens a box, the form stays and the hive remains
    // R3. R30 is free: the same key checks, renames and closes.
    const struct {
        const char *nom;
        bool libre;
    } cas[] = {{"R12", false}, {"R30", true}};
    for (const auto &c : cas) {
        // A fresh script for each case, so that the boxes and answers of one don't count in the
        // next.
        TestBoxes::Install();
        bool ouverte = false;
        puis([&] {
            tape(QString::fromLatin1(c.nom));
            ASSERT_TRUE(form.NamTimer->isActive());
            if (!c.libre)
                TestBoxes::Answer(mrOk); // the name is used in this apiary
            QTest::keyClick(form.edNum, Qt::Key_Return);
            // Read before the Close click below, so it tells whether Return itself closed the
            // form.
            ouverte = form.isVisible();
            EXPECT_FALSE(form.NamTimer->isActive());
            if (form.isVisible())
                form.bFermer->click();
        });
        EXPECT_EQ(c.libre, form.Go(0, bois, *r3)) << c.nom;
        EXPECT_EQ(!c.libre, ouverte) << c.nom;
        EXPECT_EQ(c.libre ? QStringLiteral("R30") : QStringLiteral("R3"), r3->NomR) << c.nom;
        // An answer left over would mean that the box for the taken name never came.
        EXPECT_EQ(0, TestBoxes::Pending()) << c.nom;
    }
    // Once checked, Return is the action button's.
    puis([this] {
        // The hive is called R30 by now, renamed by the second case.
        tape(QStringLiteral("R31"));
        form.newNamTimer();
        QTest::keyClick(form.edNum, Qt::Key_Return);
        if (form.isVisible())
            form.bFermer->click();
    });
    EXPECT_TRUE(form.Go(0, bois, *r3));
    EXPECT_EQ(r3->NomR, QStringLiteral("R31"));
}

TEST_F(FenetreRenomme, NoToTheLongNameQuestionLeavesTheButtonOff)
{
    // The box's own event loop runs the check armed by the previous key: the scripted box
    // does what that loop would.
    QStringList textes;
    // TestBoxes can give an answer but not run code while the box is open, so this test puts in
    // its own handler and keeps the previous one.
    const InfoBoxHandler avant = SetInfoBoxHandler([&](const QString &texte, std::uint8_t, const QString &) {
        textes << texte;
        if (form.NamTimer->isActive())
            form.newNamTimer();
        // The check has already run when No is returned, so whatever it found, the button has to
        // be off afterwards.
        return std::uint8_t(mrNon);
    });
    puis([this] {
        // "Rucher-du-" makes ten characters and the N is the eleventh.
        tape(QStringLiteral("Rucher-du-N")); // the eleventh letter asks
        EXPECT_FALSE(form.bDo->isEnabled());
        EXPECT_FALSE(form.NamTimer->isActive());
        form.bFermer->click();
    });
    EXPECT_FALSE(form.Go(0, bois, *r3));
    // The handler refers to local variables of this test, so it must be gone before they are. It
    // is put back ahead of the ASSERT, which may leave the function early.
    SetInfoBoxHandler(avant);
    ASSERT_EQ(1, textes.size());
    EXPECT_TRUE(textes[0].startsWith(QStringLiteral("Un nom trop long")));
    EXPECT_EQ(r3->NomR, QStringLiteral("R3"));
}

TEST_F(FenetreRenomme, TheReusedFormOpensWithTheFocusInTheNameBox)
{
    puis([this] {
        // The first opening ends with the focus on Close. A form that merely kept its old focus
        // would show bFermer at the second opening.
        form.bFermer->setFocus();
        form.bFermer->click();
    });
    form.Go(0, bois, *r3);
    QWidget *focus = nullptr;
    puis([&] {
        // The form's own focusWidget answers even when the window isn't the active one, as can
        // happen in a test run.
        focus = form.focusWidget();
        form.bFermer->click();
    });
    form.Go(0, bois, *r3);
    // Comparing names gives a readable failure, and a null focus becomes an empty string.
    EXPECT_EQ(QStringLiteral("edNum"), focus ? focus->objectName() : QString());
}

TEST_F(FenetreRenomme, ATakenNameKeepsTheButtonOffAndCutsTheEdit)
{
    puis([this] {
        tape(QStringLiteral("R12"));
        TestBoxes::Answer(mrOk);
        form.newNamTimer();
        EXPECT_FALSE(form.bDo->isEnabled());
        EXPECT_EQ(rapport(), QStringLiteral("R12 existe déjà"));
        // The kind letter is kept with the cursor behind it, so typing can go on with another
        // number.
        EXPECT_EQ(form.edNum->text(), QStringLiteral("R"));
        EXPECT_EQ(form.edNum->cursorPosition(), 1);
        // A click on the disabled button does nothing, nor does a direct call.
        form.bDoClick();
        form.bFermer->click();
    });
    EXPECT_FALSE(form.Go(0, bois, *r3));
    EXPECT_EQ(r3->NomR, QStringLiteral("R3"));
}

TEST_F(FenetreRenomme, KeysOutsideTheRuleNeverReachTheEdit)
{
    puis([this] {
        // The slash, the dot, the space and the backslash are dropped one key at a time; R, 1 and
        // 2 remain.
        tape(QStringLiteral("R/.1 \\2"));
        // The accented letter travels as the event's text with an unknown key code, so a filter
        // has to look at the text to stop it.
        QTest::sendKeyEvent(QTest::Click, form.edNum, Qt::Key_unknown, QStringLiteral("é"), Qt::NoModifier);
        EXPECT_EQ(form.edNum->text(), QStringLiteral("R12"));
        // A pasted name is checked whole.
        form.edNum->setText(QStringLiteral("R1/2"));
        // setText sends no key events, so the slash did get into the edit and it falls to the
        // check to refuse it.
        TestBoxes::Answer(mrOk);
        form.newNamTimer();
        EXPECT_FALSE(form.bDo->isEnabled());
        EXPECT_EQ(form.edNum->text(), QStringLiteral("R"));
        form.bFermer->click();
    });
    form.Go(0, bois, *r3);
}

TEST_F(FenetreRenomme, TheLongNameQuestionComesOncePerOpening)
{
    for (int ouverture = 0; ouverture < 2; ++ouverture) {
        // Empties the record of boxes, so the count of one below holds for this opening alone.
        TestBoxes::Install();
        puis([this] {
            TestBoxes::Answer(mrOui);
            // The name has fourteen characters, so four keys go past the tenth. A single box shows
            // that Yes holds for the rest of the typing, and the second turn that it is forgotten
            // at the next opening.
            tape(QStringLiteral("Rucher-du-Nord"));
            EXPECT_TRUE(form.NamTimer->isActive());
            form.bFermer->click();
        });
        form.Go(0, bois, *r3);
        ASSERT_EQ(TestBoxes::Shown().size(), 1u) << ouverture;
        EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Un nom trop long")));
    }
}

TEST_F(FenetreRenomme, ANewHiveIsNamedWithoutFollowingReferences)
{
    TFigure *f = bois.NouvelleFigure();
    // With "?" as its name the hive counts as new, and the edit opens with its kind letter.
    f->NomR = QStringLiteral("?");
    f->cTyp = 'N';
    puis([this] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Nommer cette nouvelle ruche(tte)"));
        EXPECT_EQ(form.bDo->text(), QStringLiteral("Nommer et fermer"));
        EXPECT_EQ(form.edNum->text(), QStringLiteral("N"));
        EXPECT_FALSE(form.cbActualiser->isEnabled());
        EXPECT_FALSE(form.cbActualiser->isChecked());
        // Not tape, which would erase the N offered by the form.
        QTest::keyClicks(form.edNum, QStringLiteral("5"));
        form.newNamTimer();
        form.bDo->click();
    });
    EXPECT_TRUE(form.Go(0, bois, *f));
    EXPECT_EQ(f->NomR, QStringLiteral("N5"));
    ASSERT_EQ(bois.Modif.Count(), 1);
    EXPECT_EQ(bois.Modif.Actions[0], 'c');
    // The "?" is not kept as a former name.
    EXPECT_TRUE(f->OldNames.isEmpty());
}

TEST_F(FenetreRenomme, ANewHiveKeepsItsKindLetterWhenTheEditTakesTheFocus)
{
    TFigure *f = bois.NouvelleFigure();
    f->NomR = QStringLiteral("?");
    f->cTyp = 'T';
    // Inside this test the string hides the fixture's method of the same name. The gestures may
    // hold it by reference because they run before Go returns.
    QString tape;
    puis([this, &tape] {
        // A line edit that gets the focus by Tab selects its whole text, and the next key would
        // then replace the T. Leaving and coming back with that reason provokes the case.
        form.bFermer->setFocus(Qt::TabFocusReason);
        form.edNum->setFocus(Qt::TabFocusReason);
        // The keys wait for another turn of the event loop, so that what the focus change has
        // queued runs first.
        puis([this, &tape] {
            QTest::keyClicks(form.edNum, QStringLiteral("5"));
            tape = form.edNum->text();
            form.bFermer->click();
        });
    });
    EXPECT_FALSE(form.Go(0, bois, *f));
    EXPECT_EQ(tape, QStringLiteral("T5"));
}

TEST_F(FenetreRenomme, ATransferToANameUsedNowhereOffersARenameOnly)
{
    puis([this] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Transférer R3"));
        EXPECT_TRUE(form.rgTransfert->isVisibleTo(&form));
        // Choosing the kind changes the letter and keeps the number: R3 becomes N3.
        form.findChild<QRadioButton *>(QStringLiteral("rgTransfert3"))->click();
        EXPECT_EQ(form.edNum->text(), QStringLiteral("N3"));
        tape(QStringLiteral("N40"));
        form.newNamTimer();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Transférer R3 dans N40"));
        EXPECT_EQ(rapport(), QStringLiteral("N40 n'existe pas ailleurs\nTransfert impossible car la caisse N40\n n'existe pas à "
                                            "l'atelier\nRenommer R3 reste possible"));
        EXPECT_EQ(form.bDo->text(), QStringLiteral("Renommer ( et fermer )"));
        form.bDo->click();
    });
    // With 1 as first argument the form opens for a transfer, with 0 for a rename.
    EXPECT_TRUE(form.Go(1, bois, *r3));
    EXPECT_EQ(r3->NomR, QStringLiteral("N40"));
    EXPECT_EQ(r3->cTyp, 'N');
}

// The colony takes the workshop box's name; the entry its division wrote in R12 (a plain name,
// answered by its own visit of that day) follows it.
TEST_F(FenetreRenomme, ATransferIntoAWorkshopBoxExchangesTheBoxes)
{
    TVisite v;
    v.Clear(true);
    // The first word of VisData holds the packed date, by which vGet finds the visit again further
    // down.
    v.VisData.dw[0] = PackedOf(1, 6, 2024);
    v.Pool = QStringLiteral("D:R12²");
    r3->Visits.PlaceEnOrdre(v);
    TVisite division;
    division.Clear(true);
    // Same day as the visit of R3: the two entries name each other, "D:R12" on one side and "B:R3"
    // on the other.
    division.VisData.dw[0] = PackedOf(1, 6, 2024);
    division.Pool = QStringLiteral("B:R3²");
    TFigure *r12 = bois.Ruches.GetByName(QStringLiteral("R12"));
    r12->Visits.PlaceEnOrdre(division);
    puis([this] {
        tape(QStringLiteral("C7"));
        TestBoxes::Answer(mrOui); // use the workshop box
        // No click on the action button follows: after the Yes, the check itself carries out the
        // transfer and closes the form.
        form.newNamTimer();
    });
    EXPECT_TRUE(form.Go(1, bois, *r3));
    EXPECT_EQ(r3->NomR, QStringLiteral("C7"));
    EXPECT_EQ(r3->ColRuche, 0x00FF00u);
    EXPECT_EQ(r3->Visits.Count(), 1);
    // The exchange goes both ways: the colony leaves as C7 with its visit, and the workshop gets a
    // box called R3.
    EXPECT_TRUE(atelier.Ruches.GetByName(QStringLiteral("R3")));
    EXPECT_TRUE(atelier.Modified());
    EXPECT_TRUE(bois.Modified());
    // The workshop is shown first, then the apiary, both times under the new name.
    EXPECT_EQ(montres, (QStringList{QStringLiteral("-Atelier-/C7"), QStringLiteral("Bois/C7")}));
    TVisite suivie;
    ASSERT_NE(AucunIndex, r12->Visits.vGet(PackedOf(1, 6, 2024), suivie));
    EXPECT_EQ(QStringLiteral("B:C7²"), suivie.Pool);
}

TEST_F(FenetreRenomme, AFailedCheckKeepsTheButtonOffAndNamesTheApiary)
{
    const QString chemin = CheminRucher(QStringLiteral("Vigne")) + QStringLiteral("Actuel");
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The test relies on this single byte not being readable as an apiary.
    f.write("\x11");
    f.close();
    puis([this] {
        tape(QStringLiteral("R40"));
        form.newNamTimer();
        // No hive of Bois is called R40, but an apiary that can't be read might have one, so the
        // name can't be declared free.
        EXPECT_FALSE(form.bDo->isEnabled());
        EXPECT_TRUE(rapport().contains(QStringLiteral("\"Vigne\""))) << rapport().toStdString();
        form.bFermer->click();
    });
    EXPECT_FALSE(form.Go(0, bois, *r3));
}

} // namespace
