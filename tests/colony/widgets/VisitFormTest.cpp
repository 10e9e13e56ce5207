// The inspection form over its visit model: controls bound both ways, the summary, saving,
// the key filters, the date guard, the plans page and the remarks menu.
#include "Contraste.h"
#include "TestEdition.h"
#include "DossierDonneesTemp.h"
#include "../FakeVisitHotes.h"
#include "TestCourant.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "VisitFixtures.h"
#include "CheckCombo.h"
#include "MoisJour.h"
#include "PhotosEcran.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uPlanRuche.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uVisit.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyleOptionGroupBox>
#include <QtWidgets/QTabWidget>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Opens a TVisitForm with Go (a mode letter, a packed date or year, the apiary, the hive, shown or
// not), works its controls, then checks the summary, the model and the bytes stored in the hive's
// Visits. Controls feed the model, the model feeds the summary, and bEnregClick puts the model's
// visit into the hive. Today is fixed at 15 June 2024, so this constant, 5 June, is a past date.
// Answers to boxes and choice lists must be queued before the action that asks. A derived fixture
// repeats the work on the enlarged window.
const std::uint16_t kJour = PackedOf(5, 6, 2024);

// The form is built over espace and formes and works on hives of box, so it is declared after them
// and goes first. The fakes record what the form asks of other windows.
struct Formulaire : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    std::unique_ptr<TVisitForm> form;

    void SetUp() override
    {
        // Dates are judged against today: without a fixed one, the question asked for later visits
        // would depend on the day the tests run.
        FixToday(15, 6, 2024);
        DateCourante = PackedOf(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        // The tests hand RucherCourant and RucheCourante to Go, so the current apiary has to be
        // this box before the form opens.
        TCourantPourTests::Rucher(&box);
        form = std::make_unique<TVisitForm>(espace, formes);
    }
    void TearDown() override
    {
        // The form goes while the box and hive it may refer to still exist; the current pointers
        // are then cleared, as the box dies with the fixture.
        form.reset();
        TCourantPourTests::Rucher(nullptr);
        TCourantPourTests::Ruche(nullptr);
    }

    // Adds a hive to the box and makes it the current one. After several calls the last hive is
    // current, so a test that visits another must set it back with TCourantPourTests::Ruche.
    TFigure *ruche(const QString &nom, int corps = 1, int hausses = 0)
    {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        f->cTyp = 'R';
        f->PropRuche[ppCorps] = std::uint8_t(corps);
        f->PropRuche[ppHausses] = std::uint8_t(hausses);
        box.Ruches.PlaceEnOrdre(f);
        TCourantPourTests::Ruche(f);
        return f;
    }
    // Puts a visit straight into the hive's stack, without the form. dw[0] is the packed date and
    // db[25] the population, whose value is the index shown by cboxPopu.
    static void visite(TFigure &f, std::uint16_t d, int popu = 3)
    {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        v.VisData.db[25] = std::uint8_t(popu);
        f.Visits.PlaceEnOrdre(v);
    }
    QString resume() const { return form->VisitMemo->toPlainText(); }
};

TEST_F(Formulaire, NewVisitShowsTheBodiesChangeInTheLabelsAndTheSummaryAndSavesTheModelsBytes)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    EXPECT_EQ(QStringLiteral("\"Bois\" - Visite de R1"), form->windowTitle());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->bEnreg->isEnabled());

    // The hive has 1 body and this item adds 2, so the labels must read 1 before and 3 after.
    form->cboxCorps->setCurrentIndex(1); // "2 corps ajoutés"
    EXPECT_EQ(QStringLiteral("1"), form->CorLabAv->text());
    EXPECT_EQ(QStringLiteral("3"), form->CorLabAp->text());
    const QStringList lignes = resume().split(u'\n');
    qsizetype ruche = -1;
    // Finds the "Ruche" heading of the summary; the change has to stand on the very next line,
    // under its own heading and not merely somewhere in the text.
    for (qsizetype i = 0; i < lignes.size(); ++i)
        if (lignes[i].trimmed() == QStringLiteral("Ruche"))
            ruche = i;
    ASSERT_GE(ruche, 0) << resume().toStdString();
    ASSERT_LT(ruche + 1, lignes.size());
    EXPECT_EQ(QStringLiteral("2 corps ajoutés"), lignes[ruche + 1].trimmed());
    EXPECT_TRUE(form->bEnreg->isEnabled());

    // Copied before the click, so that the stored bytes are compared with what the model held when
    // the save began.
    const TVisite attendue = form->Modele().Visite();
    QTest::mouseClick(form->bEnreg, Qt::LeftButton);
    ASSERT_EQ(1, r1->Visits.Count());
    const TVisData &stockee = r1->Visits.Items[0];
    EXPECT_EQ(attendue.VisData.db, stockee.db);
    EXPECT_EQ(attendue.VisData.dw, stockee.dw);
    // The byte holds the combo's index with the high bit set: index 1 gives 0x81 here, as index 5
    // gives 0x85 in the next test.
    EXPECT_EQ(0x81, stockee.db[15]);
    EXPECT_EQ(kJour, stockee.dw[0]);
    // The body count is taken from the low four bits of the property; saving has applied the
    // change to the hive itself, 1 + 2 = 3.
    EXPECT_EQ(3, r1->PropRuche[ppCorps] & 0x0F);
    EXPECT_TRUE(box.Modified());
    EXPECT_FALSE(form->bEnreg->isEnabled());
    EXPECT_TRUE(resume().contains(QStringLiteral("Visite de R1 enregistrée.")));
}

// Loading a stored visit sets the controls, and each setting could come back as if the user had
// made it. The test fills several kinds of control and checks that none of this marks the visit as
// changed.
TEST_F(Formulaire, FillingTheControlsSendsNoChangeBack)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = kJour;
    v.VisData.db[25] = 4;  // "Beaucoup d'abeilles"
    v.VisData.db[15] = 0x85; // 2 bodies removed
    v.VisData.db[4] = 0x03;  // 3 brood frames removed
    v.SetRem(QStringLiteral("Calme"));
    r1->Visits.PlaceEnOrdre(v);
    r1->PropRuche[ppCorps] = 1;
    ASSERT_TRUE(form->Go('m', kJour, RucherCourant, RucheCourante, true));
    EXPECT_EQ(4, form->cboxPopu->currentIndex());
    // 0x85 without its high bit is 5, the index of the item for 2 bodies removed.
    EXPECT_EQ(5, form->cboxCorps->currentIndex());
    EXPECT_EQ(QStringLiteral("3"), form->cboxCCenlev->currentText());
    EXPECT_FALSE(form->cbRetBees->isChecked());
    EXPECT_FALSE(form->cbRetBees->isHidden());
    EXPECT_EQ(QStringLiteral("Calme"), form->NoteMemo->toPlainText());
    EXPECT_EQ(QStringLiteral("Enr/Fermer"), form->bEnreg->text());
    // Nothing the filling did counts as a change: no save offered, no box shown.
    EXPECT_FALSE(form->bEnreg->isEnabled());
    EXPECT_TRUE(TestBoxes::Shown().empty());
    // Saved unchanged, the visit keeps its bytes.
    form->cboxComport->setCurrentIndex(1);
    // Picked then emptied again: the save that follows comes after a change whose net effect is
    // nil, and must still write the other bytes as they were read.
    form->cboxComport->setCurrentIndex(-1);
    ASSERT_EQ(TEnreg::Enregistree, form->bEnregClick());
    EXPECT_EQ(0x85, r1->Visits.Items[0].db[15]);
    EXPECT_EQ(0x03, r1->Visits.Items[0].db[4]);
    // In mode 'm' the button reads "Enr/Fermer": a successful save also closes the form.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Formulaire, ATypedRemarkReachesTheSummaryAfterTheDelay)
{
    ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    // The placeholder goes at the first key and never reaches the remark.
    QTest::keyClicks(form->NoteMemo, QStringLiteral("Reine vue"));
    EXPECT_EQ(QStringLiteral("Reine vue"), form->NoteMemo->toPlainText());
    // A key starts a delay of one second before the summary is rebuilt, while the save button
    // opens at once. The test calls RetardTimer itself instead of waiting, and that call also
    // stops the timer.
    EXPECT_TRUE(form->Retard->isActive());
    EXPECT_EQ(1000, form->Retard->interval());
    EXPECT_FALSE(resume().contains(QStringLiteral("Reine vue")));
    EXPECT_TRUE(form->bEnreg->isEnabled());
    form->RetardTimer();
    EXPECT_TRUE(resume().contains(QStringLiteral("Reine vue"))) << resume().toStdString();
    EXPECT_FALSE(form->Retard->isActive());
}

// Whatever refuses the store asked at close (a text too long, Annuler or closed at the
// emptied-colony question, a date the stack cannot take, the close question itself closed), the
// form stays open with what was typed.
TEST_F(Formulaire, AStoreRefusedAtTheCloseQuestionKeepsTheFormOpenWithWhatWasTyped)
{
    // 600 characters are more than a visit's text may take, so the store refuses it with a box of
    // its own.
    const QString longue(600, u'x');
    // Each row names a refusal, the edit that provokes it, the answers given and the start of the
    // last box. saisie writes into the model's input directly, without the controls. With reponse
    // at 0 the close question itself ends the matter and no second box comes.
    const struct {
        const char *cas;
        std::function<void(TVisitInput &)> saisie;
        std::uint8_t reponse; // to the store's own box, 0 for none
        const char *debut;    // of the last box shown
        std::uint8_t enregistrer = mrOui; // to "Enregistrer les modifications ?"
    } refus[] = {
        {"too long", [&](TVisitInput &) {}, mrOk, "Le texte de cette visite"},
        {"emptied, Annuler",
         [](TVisitInput &s) {
             // Frames removed together with RetBees make the store ask whether the hive is
             // emptied; here the user backs out of that question.
             s.CCenlev = 2;
             s.RetBees = true;
         },
         mrAnnuler, "La ruche R1 est vidée.."},
        {"emptied, closed",
         [](TVisitInput &s) {
             s.CCenlev = 2;
             s.RetBees = true;
         },
         mrFerme, "La ruche R1 est vidée.."},
        {"bad date",
         [](TVisitInput &s) {
             s.Popu = 4;
             s.Date = PackedOf(5, 6, 2010);
         },
         mrOk,
         "Impossible de tenir compte de cette\rvisite car sa date est incorrecte"},
        {"close question closed", [](TVisitInput &s) { s.Popu = 4; }, 0, "Enregistrer les modifications ?", mrFerme},
    };
    for (const auto &r : refus) {
        SCOPED_TRACE(r.cas);
        // A new form and newly installed boxes for each row, so that the count of boxes shown
        // starts again from zero.
        form = std::make_unique<TVisitForm>(espace, formes);
        TestBoxes::Install();
        TFigure *r1 = ruche(QStringLiteral("R1"));
        ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
        const auto proprietes = r1->PropRuche; // as the opening left it (its counts before the visit)
        // Compared as a std::string: == between two const char pointers would compare addresses,
        // not texts.
        const QString tapee = std::string(r.cas) == "too long" ? longue : QStringLiteral("essaim calme");
        // One real key first, to make the placeholder go; setPlainText then replaces the text in
        // one step, which spares 600 key presses for the long case.
        QTest::keyClicks(form->NoteMemo, QStringLiteral("x"));
        form->NoteMemo->setPlainText(tapee);
        // Runs the delayed refresh by hand before the row edits Saisie, so no timer is left to
        // fire during the close.
        form->RetardTimer();
        r.saisie(form->Modele().Saisie);
        ASSERT_TRUE(form->bEnreg->isEnabled());
        // Answers are used in the order they are queued: the close question comes first, the
        // store's own box after it.
        TestBoxes::Answer(r.enregistrer); // "Enregistrer les modifications ?"
        if (r.reponse)
            TestBoxes::Answer(r.reponse);
        form->close();
        // Two boxes when the store was tried and refused, one when the close question was itself
        // closed.
        ASSERT_EQ(r.reponse ? 2u : 1u, TestBoxes::Shown().size());
        EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QString::fromUtf8(r.debut))) << TestBoxes::Shown().back().texte.toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(tapee, form->NoteMemo->toPlainText());
        EXPECT_TRUE(form->bEnreg->isEnabled());
        // Nothing may be half done: no visit in the stack, and the hive's properties as they were
        // after the opening.
        EXPECT_EQ(0, r1->Visits.Count());
        EXPECT_EQ(proprietes, r1->PropRuche); // not reset as an emptied colony
        // Closed again without saving, it goes.
        TestBoxes::Answer(mrNon);
        form->close();
        EXPECT_FALSE(form->isVisible());
        TCourantPourTests::Ruche(nullptr);
        // The current pointer is cleared before the hive is freed, so it never points at a dead
        // figure, and the next row's R1 is again the sole hive of that name.
        box.LibereFigure(r1);
    }
}

// Typing and pasting reach the memo by different ways, so each is tried with one separator: "~"
// from the keyboard, then "²" from the clipboard. The text that ends up stored is checked as well.
TEST_F(Formulaire, SeparatorsNeverReachTheRemarkTypedOrPasted)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    QTest::keyClicks(form->NoteMemo, QStringLiteral("x~y"));
    // A space is added on both sides of the comparison, so this checks that the memo holds exactly
    // "xy".
    EXPECT_EQ(QStringLiteral("xy "), form->NoteMemo->toPlainText() + u' ');
    form->NoteMemo->clear();
    QApplication::clipboard()->setText(QStringLiteral("a²b"));
    form->NoteMemo->paste();
    EXPECT_EQ(QStringLiteral("ab"), form->NoteMemo->toPlainText());
    form->RetardTimer();
    ASSERT_EQ(TEnreg::Enregistree, form->bEnregClick());
    TVisite stockee;
    stockee.Clear(true);
    // vGet copies the visit of that date into stockee and returns AucunIndex when there is none.
    ASSERT_NE(AucunIndex, r1->Visits.vGet(kJour, stockee));
    EXPECT_EQ(QStringLiteral("ab"), stockee.GetRem());
}

TEST_F(Formulaire, KeyFiltersOfTheEdits)
{
    ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    TestBoxes::Answer(mrOk);
    // "6" is accepted, then the second key would make 60, above 50: it is refused with a box and
    // the "6" stays.
    QTest::keyClicks(form->edTemp, QStringLiteral("60"));
    EXPECT_EQ(QStringLiteral("6"), form->edTemp->text());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.contains(QStringLiteral("-50 et 50"))) << TestBoxes::Shown()[0].texte.toStdString();
    form->edTemp->clear();
    // A leading minus is allowed here, since temperatures go down to -50; the letter is dropped.
    QTest::keyClicks(form->edTemp, QStringLiteral("-5a"));
    EXPECT_EQ(QStringLiteral("-5"), form->edTemp->text());

    struct Cas {
        QLineEdit *edit;
        QString tape;
        QString attendu;
    };
    // Point typed as comma and letter dropped; leading 0 and third digit not taken; space and
    // colon kept out of the origin; no minus sign for a harvest.
    const Cas cas[] = {
        {form->edPoids, QStringLiteral("12.5x"), QStringLiteral("12,5")},
        {form->edJourVar, QStringLiteral("0712"), QStringLiteral("71")},
        {form->edOrig, QStringLiteral("A 1:2"), QStringLiteral("A12")},
        {form->edRecPollen, QStringLiteral("-12"), QStringLiteral("12")},
    };
    for (const Cas &c : cas) {
        c.edit->clear();
        QTest::keyClicks(c.edit, c.tape);
        EXPECT_EQ(c.attendu, c.edit->text()) << c.edit->objectName().toStdString();
    }
    form->edVarroas->clear();
    TestBoxes::Answer(mrOk);
    // The first four keys give 5000, which is taken; the fifth would give 50001 and is refused.
    QTest::keyClicks(form->edVarroas, QStringLiteral("50001"));
    EXPECT_EQ(QStringLiteral("5000"), form->edVarroas->text());
}

// A weight, a harvest or a feeding holds 0..254 in its integer part: more is refused in the
// field, typed or pasted, and what the field shows is what is stored.
TEST_F(Formulaire, WeightsHarvestsAndFeedingsAbove254AreRefusedInTheirField)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    for (QLineEdit *ed : {form->edPoids, form->edRecMiel, form->edNourQuant}) {
        SCOPED_TRACE(ed->objectName().toStdString());
        ASSERT_TRUE(ed->isEnabled());
        ed->clear();
        // The boxes shown add up over the three fields, so each turn counts from where the last
        // one ended.
        const std::size_t avant = TestBoxes::Shown().size();
        TestBoxes::Answer(mrOk);
        QTest::keyClicks(ed, QStringLiteral("300"));
        // 3 and 30 pass, and the third key would make 300, so the field stops at 30.
        EXPECT_EQ(QStringLiteral("30"), ed->text());
        ASSERT_EQ(avant + 1, TestBoxes::Shown().size());
        EXPECT_EQ(QStringLiteral("Ce nombre doit être compris entre 0 et 254"), TestBoxes::Shown().back().texte);
        ed->clear();
        QApplication::clipboard()->setText(QStringLiteral("255"));
        TestBoxes::Answer(mrOk);
        // Pasted with the shortcut, as a user does. 255 is one above the limit and is refused
        // whole: the field stays empty instead of keeping a shortened number.
        QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(QString(), ed->text());
        EXPECT_EQ(avant + 2, TestBoxes::Shown().size());
        QApplication::clipboard()->setText(QStringLiteral("254.5"));
        QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
        // The limit bears on the integer part, so 254.5 is accepted, its point turned into a
        // comma.
        EXPECT_EQ(QStringLiteral("254,5"), ed->text());
    }
    // No queued answer is left over, so each refusal expected above did show its box.
    EXPECT_EQ(0, TestBoxes::Pending());
    form->RetardTimer();
    ASSERT_EQ(TEnreg::Enregistree, form->bEnregClick());
    TVisite stockee;
    stockee.Clear(true);
    ASSERT_NE(AucunIndex, r1->Visits.vGet(kJour, stockee));
    for (int w : {dwPoids, dwRecMiel, dwNourQuant})
        EXPECT_EQ(254 | (5 << 8), stockee.VisData.dw[w]) << w;
}

// A visit dated after today is stored only when the user says so; No, or the question closed,
// stores nothing and keeps the form with its typing.
TEST_F(Formulaire, AVisitDatedAfterTodayIsStoredOnlyWhenTheUserSaysSo)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // One year after the usual date, hence later than the fixed today.
    const std::uint16_t futur = PackedOf(5, 6, 2025);
    ASSERT_TRUE(form->Go('e', futur, RucherCourant, RucheCourante, true));
    QTest::keyClicks(form->NoteMemo, QStringLiteral("forte"));
    form->RetardTimer();
    TestBoxes::Answer(mrNon);
    // The same form and the same typing are saved three times in this test. A No comes back as
    // Annulee and leaves the save button open for another try.
    EXPECT_EQ(TEnreg::Annulee, form->bEnregClick());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La visite de R1 est datée du 05/06/2025, après aujourd'hui (15/06/2024).\r\r"
                             "L'enregistrer à cette date ?"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibOuiNon, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(AucunIndex, r1->Visits.idFromDate(futur));
    EXPECT_EQ(QStringLiteral("forte"), form->NoteMemo->toPlainText());
    EXPECT_TRUE(form->bEnreg->isEnabled());
    TestBoxes::Answer(mrFerme);
    // Closing the question counts as a No, so a visit is not stored at a later date by accident.
    EXPECT_EQ(TEnreg::Annulee, form->bEnregClick());
    EXPECT_EQ(AucunIndex, r1->Visits.idFromDate(futur));
    TestBoxes::Answer(mrOui);
    EXPECT_EQ(TEnreg::Enregistree, form->bEnregClick());
    EXPECT_NE(AucunIndex, r1->Visits.idFromDate(futur));
    // The question is asked again at each try: an earlier answer is not remembered.
    EXPECT_EQ(3u, TestBoxes::Shown().size());
}

TEST_F(Formulaire, CountCombosTakeDigitsOnTheFramesPageAndRefuseTypingElsewhere)
{
    ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    QTest::keyClicks(form->cboxCCajout, QStringLiteral("1"));
    QTest::keyClicks(form->cboxCCajout, QStringLiteral("2"));
    // The two digits were sent by separate calls and must add up to 12, the second not replacing
    // the first.
    EXPECT_EQ(QStringLiteral("12"), form->cboxCCajout->currentText());
    QTest::keyClick(form->cboxCCajout, Qt::Key_Backspace);
    // Backspace empties the choice altogether: 12 does not become 1.
    EXPECT_EQ(-1, form->cboxCCajout->currentIndex());
    TestBoxes::Answer(mrOk);
    QTest::keyClicks(form->cboxPopu, QStringLiteral("N"));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Impossible d'écrire directement ici")));
    // The population list takes no typing: the key is refused with a box and nothing gets
    // selected, not even an item starting with that letter.
    EXPECT_EQ(-1, form->cboxPopu->currentIndex());
}

TEST_F(Formulaire, ADateWithAVisitAnsweredModifyReopensInModeM)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, kJour, 4);
    TestDialogs::AnswerChoix(1); // "Modifier cette visite"
    // Go returns false although the form will open: this first opening is given up and another, in
    // mode 'm', takes over later.
    EXPECT_FALSE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    ASSERT_EQ(1u, TestDialogs::Choix().size());
    EXPECT_EQ(QStringLiteral("\rUne visite de R1 le 5/6/2024 existe déjà.\r\rQue faire ?"), TestDialogs::Choix()[0].desc);
    EXPECT_EQ(QStringLiteral("Choisir la rubrique désirée"), TestDialogs::Choix()[0].titre);
    // The reopening is posted, not nested in the first opening.
    EXPECT_NE('m', form->cMod);
    // The reopening needs the event loop to run, so the test waits for the mode to change, for two
    // seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->cMod == 'm'; }, 2000));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QStringLiteral("\"Bois\" - Visite de R1"), form->windowTitle());
    EXPECT_EQ(QStringLiteral("Enr/Fermer"), form->bEnreg->text());
    EXPECT_EQ(4, form->cboxPopu->currentIndex());
}

TEST_F(Formulaire, OverwritingAVisitTakesOnlyThatDaysSupersLinesOnceItIsStored)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    const std::uint16_t premierMai = PackedOf(1, 5, 2024);
    visite(*r1, premierMai);
    // Near misses around 1/5/2024: "11/5/2024" contains that date as text, the third line is the
    // same day of another year, and the last one has no year. The first line alone belongs to the
    // visit being overwritten.
    const QString h = QStringLiteral("mer. 1/5/2024\t+A1\r\nsam. 11/5/2024\t+A2\r\nlun. 1/5/2023\t+A3\r\n 01/05+A4");
    r1->Hausses = h;
    TestDialogs::AnswerChoix(0); // "Ecraser la visite existante"
    ASSERT_TRUE(form->Go('e', premierMai, RucherCourant, RucheCourante, true));
    EXPECT_EQ(h, r1->Hausses); // nothing goes while the new visit is not stored
    form->cboxPopu->setCurrentIndex(4);
    QTest::mouseClick(form->bEnreg, Qt::LeftButton);
    // The overwritten visit's line goes at the save, together with its line break; the other three
    // keep their order and spacing.
    EXPECT_EQ(QStringLiteral("sam. 11/5/2024\t+A2\r\nlun. 1/5/2023\t+A3\r\n 01/05+A4"), r1->Hausses);
}

TEST_F(Formulaire, AnotherDateOrAbandon)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, kJour);
    TestDialogs::AnswerChoix(2); // "Autre date"
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    // With "Autre date" the form opens but its inputs stay greyed: nothing can be entered for a
    // day already taken.
    EXPECT_FALSE(form->cboxPopu->isEnabled());
    form->close();
    TestDialogs::AnswerChoix(3); // "Abandonner"
    EXPECT_FALSE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    EXPECT_FALSE(form->isVisible());
}

// Escape or the close icon on the question, even right after an "Ecraser", overwrites nothing:
// the inputs stay greyed until another date, as with "Autre date".
TEST_F(Formulaire, TheSameDateQuestionClosedWithoutAnAnswerOverwritesNothing)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, kJour);
    // A first opening is answered with nothing (-1) or with "Ecraser" (0), then the question is
    // closed on the second. If the earlier answer were kept, the second opening would overwrite
    // without being told to.
    for (int premiere : {-1, 0}) {
        TestDialogs::AnswerChoix(premiere);
        form->Go('e', kJour, RucherCourant, RucheCourante, true);
        form->close();
        TestDialogs::AnswerChoix(-1);
        ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true)) << premiere;
        EXPECT_TRUE(form->isVisible()) << premiere;
        EXPECT_FALSE(form->cboxPopu->isEnabled()) << premiere;
        form->close();
    }
}

TEST_F(Formulaire, HistoryOfAHiveWithoutVisitsWarnsAndOpensNothing)
{
    ruche(QStringLiteral("R1"));
    TestBoxes::Answer(mrOk);
    // Mode 'h' covers the whole hive, so it is given 0 instead of a date.
    EXPECT_FALSE(form->Go('h', 0, RucherCourant, RucheCourante, true));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune visite n'a été trouvée pour R1"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Formulaire, NothingOpensOnTheWorkshopNorForModeMWithoutADate)
{
    ruche(QStringLiteral("R1"));
    // These refusals are silent: Go returns false, no box is shown and the form stays hidden.
    EXPECT_FALSE(form->Go('m', 0, RucherCourant, RucheCourante, true));
    box.rrSorte = TSorte::Atelier;
    EXPECT_FALSE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(Formulaire, HistoryModesCaptionsAndContent)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    visite(*r1, kJour, 4);
    ASSERT_TRUE(form->Go('h', 0, RucherCourant, RucheCourante, true));
    EXPECT_EQ(QStringLiteral("\"Bois\" - Historique de R1"), form->windowTitle());
    // A history is for reading, so the input panel is hidden.
    EXPECT_FALSE(form->RPanel->isVisible());
    EXPECT_TRUE(resume().contains(QStringLiteral("Beaucoup d'abeilles"))) << resume().toStdString();
    // In mode 'c' the second argument is a year in two digits, not a packed date: 24 gives 2024 in
    // the caption.
    ASSERT_TRUE(form->Go('c', 24, RucherCourant, RucheCourante, true));
    EXPECT_EQ(QStringLiteral("Historique du rucher \"Bois\" en 2024"), form->windowTitle());
    ASSERT_TRUE(form->Go('l', 0, RucherCourant, RucheCourante, true));
    EXPECT_EQ(QStringLiteral("Liste des infoBulles de Bois"), form->windowTitle());
}

TEST_F(Formulaire, TheHiddenFormStoresWhatItIsGiven)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // The last argument false keeps the form hidden. Its controls, model and save work as when it
    // is shown, which the test checks down to the stored byte.
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, false));
    EXPECT_FALSE(form->isVisible());
    form->cboxPopu->setCurrentIndex(3);
    ASSERT_EQ(TEnreg::Enregistree, form->bEnregClick());
    ASSERT_EQ(1, r1->Visits.Count());
    EXPECT_EQ(3, r1->Visits.Items[0].db[25]);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Formulaire, PlansPageTabsLetterMenuAndShift)
{
    TFigure *r1 = ruche(QStringLiteral("R1"), 2, 1);
    r1->PropRuche[2] = 10; // frames per body
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    QStringList visibles;
    // There are 16 tabs, those of the bodies from index 0 and those of the supers from index 8.
    // With 2 bodies and 1 super, tabs 0, 1 and 8 are the visible ones.
    for (int i = 0; i < 16; ++i)
        if (form->clPlans->isTabVisible(i))
            visibles << form->clPlans->tabText(i);
    EXPECT_EQ((QStringList{QStringLiteral("Corps 1"), QStringLiteral("Corps 2"), QStringLiteral("Hausse 1")}), visibles);
    EXPECT_EQ(8, form->clPlans->currentIndex()); // the last tab shown

    // The letter menu: one item a letter, with the letter's label.
    const QList<QAction *> items = form->puPlan->actions();
    ASSERT_EQ(16, items.size());
    // The action carries its letter as data, and item i matches Alphabet[i].
    EXPECT_EQ(QString(TPlanRuche::Alphabet[2]), items[2]->data().toString());
    form->clPlans->setCurrentIndex(0);
    // cdrCour counts from 1: the letter lands on frame 3, so two spaces stand for frames 1 and 2
    // in front of it.
    form->pr[0]->cdrCour = 3;
    items[2]->trigger(); // the third letter on frame 3
    const QString lettre = QString(TPlanRuche::Alphabet[2]);
    EXPECT_EQ(QStringLiteral("  ") + lettre, form->pr[0]->GetPlan(true));
    EXPECT_EQ(QStringLiteral("  ") + lettre, form->Modele().Visite().GetToken(u'P'));
    EXPECT_TRUE(form->bEnreg->isEnabled());

    QTest::mouseClick(form->bPlanG, Qt::LeftButton); // one frame to the left
    // The shift drops the first place, so the letter moves from frame 3 to frame 2 and one space
    // is left before it.
    EXPECT_EQ(QStringLiteral(" ") + lettre, form->Modele().Visite().GetToken(u'P'));
    form->clPlans->setCurrentIndex(8);
    form->pr[8]->cdrCour = 1;
    items[2]->trigger();
    // The token joins the plans with "+". Going from plan 0 to plan 8 takes eight of them, the
    // unused plans in between being empty.
    EXPECT_EQ(QStringLiteral(" ") + lettre + QStringLiteral("++++++++") + lettre, form->Modele().Visite().GetToken(u'P'));
}

TEST_F(Formulaire, TheRemarksMenuComesFromItsFileAndFollowsItsChanges)
{
    ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    // The file does not exist yet: the form must say so, with the path it looked for.
    TestBoxes::Answer(mrOk);
    form->FillRemarqPopup();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Le fichier\r") + DossierDonnees + QStringLiteral("Modèles/Remarques.txt\rn'a pas été trouvé\r\r\r\rImpossible de continuer"),
              TestBoxes::Shown()[0].texte);

    QDir().mkpath(DossierDonnees + QStringLiteral("Modèles"));
    const QString chemin = DossierDonnees + QStringLiteral("Modèles/Remarques.txt");
    // Sets the modification time itself. Two writes in quick succession could bear the same time,
    // and the menu would not see that the file had changed.
    const auto ecrit = [&](const QByteArray &b, const QDateTime &t) {
        QFile f(chemin);
        // Inside a lambda ASSERT_TRUE leaves the lambda and not the test; the checks on the menu
        // would then fail in their turn.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        f.setFileTime(t, QFileDevice::FileModificationTime);
    };
    // Lines at the margin are titles, indented ones their entries; the "*" line and the empty one
    // are skipped without ending the title, so "Reine absente" still goes under "Reine". The byte
    // EF is "ï" in Latin-1: the file is not read as UTF-8.
    ecrit("Reine\r\n  Reine &vue\r\n* commentaire\r\n\r\n  Reine absente\r\nCouvain\r\n  En mosa\xEFque\r\n",
          QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    form->FillRemarqPopup();
    QStringList titres;
    for (QAction *a : form->puRemarq->actions())
        titres << a->text();
    // The two titles of the file come first, then an action without text, then the fixed entry for
    // changing the menu.
    EXPECT_EQ((QStringList{QStringLiteral("Reine"), QStringLiteral("Couvain"), QString(), QStringLiteral("Modifier ce menu")}), titres);
    QMenu *reine = form->puRemarq->actions()[0]->menu();
    ASSERT_NE(nullptr, reine);
    ASSERT_EQ(2, reine->actions().size());
    EXPECT_EQ(QStringLiteral("En mosaïque"), form->puRemarq->actions()[1]->menu()->actions()[0]->text());
    reine->actions()[0]->trigger();
    // The "&" of "Reine &vue" marks a shortcut in the menu and must not reach the remark.
    EXPECT_EQ(QStringLiteral("Reine vue"), form->NoteMemo->toPlainText());
    EXPECT_TRUE(form->Retard->isActive());

    // Unchanged file: the menu stays; a new file: the menu follows it.
    QMenu *avant = form->puRemarq->actions()[0]->menu();
    form->FillRemarqPopup();
    // The same pointer shows that the submenu was kept and not rebuilt with the same text.
    EXPECT_EQ(avant, form->puRemarq->actions()[0]->menu());
    ecrit("Miel\r\n  Miel operculé\r\n", QDateTime(QDate(2024, 6, 2), QTime(8, 0)));
    form->FillRemarqPopup();
    EXPECT_EQ(QStringLiteral("Miel"), form->puRemarq->actions()[0]->text());
}

TEST_F(Formulaire, RefusedCountChangesEmptyTheirCombo)
{
    TFigure *r1 = ruche(QStringLiteral("R1"), 2, 0);
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    TestBoxes::Answer(mrOk);
    form->cboxCorps->setCurrentIndex(5); // 2 bodies removed from 2
    // Taking 2 bodies from 2 would leave none, so the combo falls back to no choice instead of
    // showing a change that was refused.
    EXPECT_EQ(-1, form->cboxCorps->currentIndex());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Impossible de retirer\r2 corps à R1"), TestBoxes::Shown()[0].texte);
    TestBoxes::Answer(mrOk);
    form->cboxHausse->setCurrentIndex(5); // "Toutes retirées" without supers
    EXPECT_EQ(-1, form->cboxHausse->currentIndex());
    form->cboxCorps->setCurrentIndex(4); // 1 body removed: accepted
    EXPECT_EQ(4, form->cboxCorps->currentIndex());
    // Index 4 takes one body, 2 - 1 = 1. A refusal does not prevent a valid choice afterwards.
    EXPECT_EQ(QStringLiteral("1"), form->CorLabAp->text());
    (void)r1;
}

TEST_F(Formulaire, AFrameTransferCountAsksForThePartnersAndTheDivisionPageWritesItsLines)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r2 = ruche(QStringLiteral("R2"));
    // This visit keeps R2 out of the division targets, which are hives without visits; N3 has none
    // and stays in the list.
    visite(*r2, PackedOf(1, 6, 2024));
    ruche(QStringLiteral("N3"));
    // ruche() has left N3 as the current hive, and the visit has to be R1's.
    TCourantPourTests::Ruche(r1);
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    // The fake choice window will answer R2 when the form asks which hive the frames come from.
    formes.reponseChoix = QStringLiteral("R2");
    form->cboxCCajout->setCurrentIndex(2);
    ASSERT_EQ(1, formes.choix.size());
    EXPECT_EQ(QStringLiteral("A R1"), formes.choix[0]);
    // The partner is stored in the visit under the letter A, its name preceded by "~", the
    // separator that the remark's filter keeps out.
    EXPECT_EQ(QStringLiteral("~R2"), form->Modele().Visite().GetToken(u'A'));
    EXPECT_TRUE(resume().contains(QStringLiteral("R2"))) << resume().toStdString();

    // Division: the targets are the hives without visits, the visited one excepted.
    ASSERT_EQ(1, form->cboxAjRuche->count());
    EXPECT_EQ(QStringLiteral("N3"), form->cboxAjRuche->itemText(0));
    // The button stays closed until both a target hive and a count of frames are given.
    EXPECT_FALSE(form->bAjout->isEnabled());
    form->cboxAjRuche->setCurrentIndex(0);
    form->edCC->setValue(2);
    EXPECT_TRUE(form->bAjout->isEnabled());
    EXPECT_EQ(QStringLiteral(" Reine de N3 "), form->rgReine->title());
    QTest::mouseClick(form->bAjout, Qt::LeftButton);
    EXPECT_TRUE(form->DivMemo->toPlainText().startsWith(QStringLiteral("N3: 2CC, "))) << form->DivMemo->toPlainText().toStdString();
    // The 2 frames given to N3 are also counted as taken from the visited hive.
    EXPECT_EQ(QStringLiteral("2"), form->cboxCCenlev->currentText());
    // Once served, N3 leaves the list, so it cannot be given a second division in the same visit.
    EXPECT_EQ(0, form->cboxAjRuche->count());
}

// A nucleus's frame counts: the arrows stop at 6, typing goes up to 12, and the count typed is
// the one the nucleus form gets. Its queen choice starts unticked and sets nothing untouched.
TEST_F(Formulaire, TheDivisionPageTakesTypedCountsUpToTwelveAndNoQueenUnlessOneIsChosen)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *n3 = ruche(QStringLiteral("N3"));
    // Kept to compare after the save: with no queen chosen, that of N3 must not change.
    const auto reineN3 = n3->Reine;
    TCourantPourTests::Ruche(r1);
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));

    form->edCP->setValue(5);
    form->edCP->stepBy(1);
    EXPECT_EQ(6, form->edCP->value());
    form->edCP->stepBy(1);
    // The arrow stops at 6 although the field accepts more when it is typed.
    EXPECT_EQ(6, form->edCP->value());
    form->edCP->setValue(8); // typed: the up arrow leaves it, the down arrow steps
    form->edCP->stepBy(1);
    EXPECT_EQ(8, form->edCP->value());
    form->edCP->stepBy(-1);
    EXPECT_EQ(7, form->edCP->value());
    form->edCP->setValue(0);
    // The limit for typing is 12. With "13" the first key gives 1 and the second would exceed it,
    // so the value stays at 1.
    const struct {
        QSpinBox *s;
        const char *tape;
        int attendu;
    } cas[] = {{form->edCC, "12", 12}, {form->edCV, "7", 7}, {form->edCP, "13", 1}};
    for (const auto &c : cas) {
        c.s->clear();
        QTest::keyClicks(c.s, QString::fromLatin1(c.tape));
        // Turns the typed text into the box's value, as leaving the field would do.
        c.s->interpretText();
        EXPECT_EQ(c.attendu, c.s->value()) << c.tape;
    }
    // The "13" case left 1 in this field; back at 0, it stays out of the line written below.
    form->edCP->setValue(0);

    form->cboxAjRuche->setCurrentIndex(0);
    ASSERT_EQ(QStringLiteral("N3"), form->cboxAjRuche->currentText());
    const auto reines = form->rgReine->findChildren<QRadioButton *>();
    // The loop below would pass on an empty list, so the number of buttons is checked first.
    ASSERT_EQ(5, reines.size());
    for (const QRadioButton *r : reines)
        EXPECT_FALSE(r->isChecked()) << r->text().toStdString();
    QTest::mouseClick(form->bAjout, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("N3: 12CC, 7CV, "), form->DivMemo->toPlainText());
    EXPECT_EQ(QStringLiteral("12"), form->cboxCCenlev->currentText());

    QTest::mouseClick(form->bEnreg, Qt::LeftButton);
    // Saving opens the nucleus form for each target; the fake has noted the counts it was given,
    // which must be the typed ones, above the arrows' limit included.
    ASSERT_EQ(1u, formes.ruchettes.size());
    EXPECT_EQ(QStringLiteral("N3"), formes.ruchettes[0].cible);
    EXPECT_EQ(12, formes.ruchettes[0].cc);
    EXPECT_EQ(0, formes.ruchettes[0].cp);
    EXPECT_EQ(7, formes.ruchettes[0].cv);
    EXPECT_EQ(reineN3, n3->Reine);
    ASSERT_EQ(1, r1->Visits.Count());
    EXPECT_EQ(12, r1->Visits.Items[0].db[dbCCenlev]);
}

TEST_F(Formulaire, AStoredPlanShowsOverTheHivesFrames)
{
    TFigure *r1 = ruche(QStringLiteral("R1"), 2, 0);
    r1->PropRuche[2] = 10; // frames per body
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = kJour;
    // The "+" separates the bodies and each character is a frame: in the first body, frame 2 is
    // "|", frame 3 is "v", frame 5 is "c", and the spaces are frames with nothing noted.
    v.SetToken(u'P', QStringLiteral(" |v c+cc"));
    r1->Visits.PlaceEnOrdre(v);
    ASSERT_TRUE(form->Go('m', kJour, RucherCourant, RucheCourante, true));
    // The plan has the hive's 10 frames, not just the 5 that the stored text describes.
    EXPECT_EQ(10, form->pr[0]->nCadres);
    EXPECT_EQ(QStringLiteral(" |v c"), form->pr[0]->GetPlan(true));
    EXPECT_EQ(QStringLiteral("cc"), form->pr[1]->GetPlan(true));
    // Showing the plan must not rewrite it: the token keeps its text, without trailing spaces for
    // the other frames.
    EXPECT_EQ(QStringLiteral(" |v c+cc"), form->Modele().Visite().GetToken(u'P'));
}

TEST_F(Formulaire, TheInputPanelKeepsTheWidthTheUserGaveIt)
{
    ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    auto *split = form->findChild<QSplitter *>(QStringLiteral("Separateur"));
    ASSERT_NE(nullptr, split);
    const int large = form->RPanel->width() + 150;
    // The user drags the separator: the next opening gives the input panel that width again.
    split->setSizes({split->width() - large, large});
    // QSplitter sends splitterMoved when its handle is dragged but not after setSizes, so the test
    // sends the signal that a real drag would.
    Q_EMIT split->splitterMoved(split->width() - large, 1);
    EXPECT_EQ(large, form->SaveWidth);
    form->close();
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    // The window was closed in between, so the width comes from the one the form remembered, not
    // from the splitter's current state.
    EXPECT_EQ(large, form->RPanel->width());
}

// ---- The enlarged window (setting ScaledVisit)

struct Agrandie : Formulaire {
    void SetUp() override
    {
        Formulaire::SetUp();
        // A made-up screen makes the sizes the same on any machine: 900 high for a form of 600
        // gives a scale of 1.5.
        TVisitForm::SetTailleEcran(QSize(1000, 900));
    }
    void TearDown() override
    {
        // The setting and the screen size are shared by the whole program, so they are put back
        // before the next test opens a normal form.
        Reglages.ScaledVisit = false;
        TVisitForm::SetTailleEcran(QSize());
        Formulaire::TearDown();
    }
    // A press at p on w, then the mouse held and moved by delta.
    static void glisse(QWidget *w, QPoint p, QPoint delta)
    {
        // The screen position is worked out once, before the window moves; the later events add
        // delta to it, so the window should travel by exactly delta.
        const QPoint g = w->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(g), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        // A move has no button of its own, hence NoButton, but the left one is still listed as
        // held; without it this would not be a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(p + delta), QPointF(g + delta), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p + delta), QPointF(g + delta), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
    }
};

TEST_F(Agrandie, TheHivesSizeIsKnownOrAskedThenTheFormFillsTheScreen)
{
    const QString question = QStringLiteral("Taille de cette ruche ?\r\r\rIndiquer le nombre maximum de cadres\r\rque peut contenir "
                                            "cette ruche(tte)\r\r\rIl sera inscrit dans les propriétés\rde la ruche R1");
    const QString refus = QStringLiteral("La fenêtre de visite agrandie ne peut être ouverte\rque si la taille de la ruche(tte) est connue");
    struct Cas {
        bool reglage;
        int cadres;  // frames per body before
        int reponse; // item clicked in the size question (-1 closed, -2 no question)
        bool ouvre;
        int cadresApres;
    };
    // reponse is the index of the clicked item: 4 in "2, 3, 5, 6, 10, 12, Annuler" is "10". A
    // stored count of 13 is asked about again just as 0 is, and cancelling leaves it at 13.
    const Cas cas[] = {
        {false, 0, -2, true, 0},  // normal window: nothing asked
        {true, 5, -2, true, 5},   // size known
        {true, 0, 4, true, 10},   // asked: "10"
        {true, 13, 6, false, 13}, // "Annuler"
        {true, 0, -1, false, 0},  // the box closed: as "Annuler"
    };
    TFigure *r1 = ruche(QStringLiteral("R1"));
    for (const Cas &c : cas) {
        SCOPED_TRACE(testing::Message() << c.reglage << " " << c.cadres << " " << c.reponse);
        form->close();
        form->hide();
        // Dialogs and boxes are installed again for each row, so that the counts checked below
        // concern this opening alone.
        TestDialogs::Install();
        TestBoxes::Install();
        // Starts the row with a box that has no pending change, so that Modified() tells what this
        // opening did.
        Ecrite(box);
        Reglages.ScaledVisit = c.reglage;
        r1->PropRuche[ppCadresCorps] = std::uint8_t(c.cadres);
        if (c.reponse != -2)
            TestDialogs::AnswerChoix(c.reponse);
        if (!c.ouvre)
            TestBoxes::Answer(mrOk);
        EXPECT_EQ(c.ouvre, form->Go('e', kJour, RucherCourant, RucheCourante, true));
        EXPECT_EQ(c.ouvre, form->isVisible());
        EXPECT_EQ(c.cadresApres, r1->PropRuche[ppCadresCorps]);
        if (c.reponse != -2) {
            ASSERT_EQ(1u, TestDialogs::Choix().size());
            EXPECT_EQ(question, TestDialogs::Choix()[0].desc);
            EXPECT_EQ(QStringList({"2", "3", "5", "6", "10", "12", "Annuler"}), TestDialogs::Choix()[0].items);
            EXPECT_EQ(QStringLiteral("Choisir la rubrique désirée"), TestDialogs::Choix()[0].titre);
        } else {
            EXPECT_TRUE(TestDialogs::Choix().empty());
        }
        // The box counts as modified only when a size was really chosen, since it is then written
        // into the hive's properties.
        EXPECT_EQ(c.reponse >= 0 && c.ouvre, box.Modified());
        if (!c.ouvre) {
            ASSERT_EQ(1u, TestBoxes::Shown().size());
            EXPECT_EQ(refus, TestBoxes::Shown()[0].texte);
            // Nothing opened, so the checks on the window's look do not apply to this row.
            continue;
        }
        const bool agrandie = c.reglage;
        EXPECT_EQ(agrandie, bool(form->windowFlags() & Qt::FramelessWindowHint));
        EXPECT_EQ(agrandie, !form->bPlus->isHidden());
        EXPECT_EQ(agrandie, !form->bMoins->isHidden());
        EXPECT_EQ(QStringLiteral("Agrandir"), form->bPlus->toolTip());
        EXPECT_EQ(QStringLiteral("Réduire"), form->bMoins->toolTip());
        // The inputs are open (a valid date): the rearing "Supprimer" only in the normal window.
        EXPECT_TRUE(form->cboxPopu->isEnabled());
        EXPECT_EQ(!agrandie, form->bNoElev->isEnabled());
        if (agrandie) {
            EXPECT_EQ(900, form->height());
            // The screen's 900 over the form's own 600 gives 1.5.
            EXPECT_FLOAT_EQ(1.5F, form->Scale);
            EXPECT_EQ(QPoint(0, 0), form->pos());
            // The date control's parts grow with it: its year caption is whole.
            const QLabel *an = form->mjDate->lab;
            // The caption has at least the width its text needs and, on the next line, does not
            // run out of the control.
            EXPECT_GE(an->width(), an->sizeHint().width());
            EXPECT_LE(an->geometry().right(), form->mjDate->width());
            EXPECT_GE(form->mjDate->bAn->height(), 36);
        } else {
            EXPECT_EQ(600, form->height());
            EXPECT_FLOAT_EQ(1.0F, form->Scale);
        }
    }
    // Closed, the form is back to its own scale.
    form->close();
    EXPECT_FLOAT_EQ(1.0F, form->Scale);
    EXPECT_FALSE(form->Agrandie);
    // The hidden form (the phone links store through it) asks nothing and enlarges nothing.
    TestDialogs::Install();
    // Size unknown and setting still on: a shown form would ask here, the hidden one must not.
    r1->PropRuche[ppCadresCorps] = 0;
    EXPECT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, false));
    EXPECT_TRUE(TestDialogs::Choix().empty());
    EXPECT_FALSE(form->Agrandie);
    EXPECT_FALSE(form->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(Agrandie, PlusAndMinusScaleTheEnlargedFormWithinTheirLimits)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // With the size known the opening asks nothing, so no answer is queued.
    r1->PropRuche[ppCadresCorps] = 10;
    Reglages.ScaledVisit = true;
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    ASSERT_EQ(900, form->height());
    // "-" only while the form is at least as high as the screen.
    QTest::mouseClick(form->bMoins, Qt::LeftButton);
    // One step takes off a tenth: 900 becomes 810. That is under the screen's 900, so the second
    // click changes nothing.
    EXPECT_EQ(810, form->height());
    QTest::mouseClick(form->bMoins, Qt::LeftButton);
    EXPECT_EQ(810, form->height());
    // "+" only while it is under twice the screen's height.
    int avant = 0;
    // Clicks until the height stops changing; the bound of 20 keeps a form that never stopped
    // growing from hanging the test.
    for (int i = 0; i < 20 && avant != form->height(); ++i) {
        avant = form->height();
        QTest::mouseClick(form->bPlus, Qt::LeftButton);
    }
    EXPECT_GE(form->height(), 1800);
    // The last accepted click starts below 1800, twice the screen, and adds a tenth, so the height
    // ends below 1800 x 1.1 = 1980.
    EXPECT_LT(form->height(), 1980);
    // The plans follow the form's scale: every frame of the hive stays in its plan.
    EXPECT_NEAR(form->height() / 600.0, double(form->Scale), 0.01);
    // With false, GetPlan gives one character for each frame, the unmarked ones included.
    EXPECT_EQ(10, form->pr[0]->GetPlan(false).size());
    // The keys do the same, but not while the temperature edit has the focus.
    form->edTemp->setFocus();
    const int h = form->height();
    QTest::keyClick(form.get(), '-');
    // In the temperature edit "-" is the sign of a number, so the form must leave the key alone.
    EXPECT_EQ(h, form->height());
    form->bClose->setFocus();
    QTest::keyClick(form.get(), '-');
    EXPECT_LT(form->height(), h);
    // From a list or a number edit too: they take neither key.
    const int h2 = form->height();
    QTest::keyClick(form->cboxPopu, '+');
    const int h3 = form->height();
    EXPECT_GT(h3, h2);
    QTest::keyClick(form->edPoids, '-');
    EXPECT_LT(form->height(), h3);
    // The key changed the size of the form and must not also have been typed into the edit.
    EXPECT_TRUE(form->edPoids->text().isEmpty());
}

TEST_F(Agrandie, APressOnAPanelDragsTheEnlargedWindowOnlyThePageControlTheNormalOne)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    r1->PropRuche[ppCadresCorps] = 10;
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    form->move(100, 100);
    glisse(form->GPanel, QPoint(5, 5), QPoint(30, 20));
    // A press on this panel does not move the normal window.
    EXPECT_EQ(QPoint(100, 100), form->pos());
    form->_Classeur->setCurrentIndex(1);
    glisse(form->_Classeur->widget(1), QPoint(5, 5), QPoint(30, 20));
    // A press on a page does: 100 + 30 and 100 + 20.
    EXPECT_EQ(QPoint(130, 120), form->pos());
    form->close();

    Reglages.ScaledVisit = true;
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    ASSERT_EQ(QPoint(0, 0), form->pos());
    glisse(form->GPanel, QPoint(5, 5), QPoint(30, 20));
    EXPECT_EQ(QPoint(30, 20), form->pos());
    // Sent to the viewport, which is the widget that gets the mouse inside a text edit. The move
    // starts from (30, 20) and adds (-10, 5).
    glisse(form->VisitMemo->viewport(), QPoint(5, 5), QPoint(-10, 5));
    EXPECT_EQ(QPoint(20, 25), form->pos());
}

TEST_F(Agrandie, TheLastFrameOfAScaledPlanTakesItsClick)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    r1->PropRuche[ppCadresCorps] = 10;
    Reglages.ScaledVisit = true;
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    form->_Classeur->setCurrentIndex(8);
    TPlanRuche *p = form->pr[0];
    // Cdr counts from 0, so index 9 is the tenth and last frame of the body.
    QLabel *dixieme = p->Cdr[9];
    // A frame wider than its share would push the last one past the panel's edge, where it could
    // not be clicked whole.
    EXPECT_LE(dixieme->geometry().right(), p->advP->width());
    QTest::mouseClick(dixieme, Qt::LeftButton);
    // Nine spaces for the untouched frames, then the mark the first click puts on frame 10; both
    // the model and the plan must have it.
    EXPECT_EQ(QStringLiteral("         |"), form->Modele().Saisie.Plans[0]);
    EXPECT_EQ(QStringLiteral("         |"), p->GetPlan(true));
}

TEST_F(Formulaire, ABadlyDatedVisitIsRedatedAndStoredUnderItsNewDate)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    // A visit of a year the stack no longer takes, as an old file may hold one.
    const std::uint16_t mauvaise = PackedOf(5, 6, 2010);
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = mauvaise;
    v.VisData.db[25] = 2;
    // Pushed straight into the items, since the stack's own insertion would not take a date of
    // 2010.
    r1->Visits.Items.push_back(v.VisData);
    // The apiary's list of dates gets it too, so that the save can be seen to take it out again.
    box.DatesVisit.PlaceEnOrdre(mauvaise);
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(form->Go('m', mauvaise, RucherCourant, RucheCourante, true));
    EXPECT_TRUE(form->NewDate);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La date est incorrecte, veuillez la modifier"), TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(resume().startsWith(QStringLiteral("\nDate invalide...\n\nCorriger la date avant de saisir les modifications")))
        << resume().toStdString();
    // The inputs stay closed while the date is wrong; the date control is the one way forward.
    EXPECT_FALSE(form->cboxPopu->isEnabled());
    EXPECT_FALSE(form->edPoids->isEnabled());
    EXPECT_TRUE(form->mjDate->isEnabled());

    // 10 June of this season: the inputs open and the visit goes under that date.
    form->mjDate->SelectMonth(5);
    form->mjDate->SelectDay(9);
    const std::uint16_t nouvelle = PackedOf(10, 6, 2024);
    EXPECT_TRUE(form->cboxPopu->isEnabled());
    form->cboxPopu->setCurrentIndex(4);
    ASSERT_TRUE(form->bEnreg->isEnabled());
    QTest::mouseClick(form->bEnreg, Qt::LeftButton);
    // Still one visit: it was moved to its new date, not stored a second time beside the old one.
    ASSERT_EQ(1, r1->Visits.Count());
    EXPECT_EQ(nouvelle, r1->Visits.Items[0].dw[0]);
    EXPECT_EQ(4, r1->Visits.Items[0].db[25]);
    EXPECT_NE(AucunIndex, box.DatesVisit.DateToId(nouvelle));
    // No visit is left on the old date, so the apiary's list must drop it as well as gain the new
    // one.
    EXPECT_EQ(AucunIndex, box.DatesVisit.DateToId(mauvaise));
    EXPECT_FALSE(form->isVisible());
}

} // namespace

// The captions of the "Ruche" and "Apport" pages read whole at the form's opening size: no label
// or check box is given less width than its text needs.
TEST_F(Formulaire, NoCaptionOfAPageIsCut)
{
    ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    for (int i = 0; i < form->_Classeur->count(); ++i) {
        if (form->_Classeur->tabText(i) != QLatin1String("Ruche") && form->_Classeur->tabText(i) != QLatin1String("Apport"))
            continue;
        // Widgets on a hidden page are not visible and would be skipped below, so the page is
        // brought forward first.
        form->_Classeur->setCurrentIndex(i);
        QWidget *page = form->_Classeur->widget(i);
        // Lets the layout of the page just shown take place before widths are measured.
        QCoreApplication::processEvents();
        for (QWidget *w : page->findChildren<QWidget *>()) {
            auto *l = qobject_cast<QLabel *>(w);
            auto *c = qobject_cast<QCheckBox *>(w);
            // Leaves out other kinds of widget, hidden ones, labels without text, and those that
            // wrap, which may rightly be narrower than their text.
            if ((!l && !c) || !w->isVisible() || (l && (l->wordWrap() || l->text().isEmpty())))
                continue;
            EXPECT_GE(w->width(), w->minimumSizeHint().width())
                << form->_Classeur->tabText(i).toStdString() << ": "
                << (l ? l->text() : c->text()).toStdString() << " " << w->width();
        }
    }
}

TEST_F(Formulaire, TheTickListsDropEveryItemWholeWithoutScrolling)
{
    ruche(QStringLiteral("R1"));
    ASSERT_TRUE(form->Go('e', kJour, RucherCourant, RucheCourante, true));
    for (TCheckedComboBox *c : {form->ccRnBox, form->ccCouvBox, form->ccMortes}) {
        SCOPED_TRACE(c->objectName().toStdString());
        // Climbs from the combo to the page that holds it: indexOf gives -1 for the widgets in
        // between. The page must be shown for the list to open over it.
        for (QWidget *w = c->parentWidget(); w; w = w->parentWidget())
            if (form->_Classeur->indexOf(w) >= 0)
                form->_Classeur->setCurrentWidget(w);
        QCoreApplication::processEvents();
        c->ShowCheckList();
        QCoreApplication::processEvents();
        auto *liste = c->findChild<QListWidget *>(QStringLiteral("FListBox"));
        ASSERT_TRUE(liste && liste->isVisible());
        EXPECT_FALSE(liste->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(liste->verticalScrollBar()->isVisible());
        const QRect vue = liste->viewport()->rect();
        for (int i = 0; i < liste->count(); ++i) {
            const QRect r = liste->visualItemRect(liste->item(i));
            // Both rectangles are in the viewport's coordinates, so an item cut at an edge or
            // below the bottom fails here.
            EXPECT_TRUE(vue.contains(r)) << liste->item(i)->text().toStdString();
            // An item can lie inside the view and still have its text shortened; its width is
            // therefore compared with what the text asks for.
            EXPECT_GE(r.width(), liste->sizeHintForIndex(liste->model()->index(i, 0)).width())
                << liste->item(i)->text().toStdString();
        }
        // Closed by hand so that this list does not stay open over the next one.
        c->findChild<QWidget *>(QStringLiteral("FPrivForm"))->hide();
    }
}

// The wintering box's title reads on its colour, the box enabled in the wintering months and
// disabled outside them: its title's text stands out from the fill by a contrast of at least
// 4.5 to 1.
TEST_F(Formulaire, TheWinteringTitleReadsOnItsColourEnabledOrNot)
{
    ruche(QStringLiteral("R1"));
    struct Cas {
        std::uint16_t date;
        bool active;
        const char *titre;
    };
    // The visit's date decides, not today's: with today in June, a visit of 10 January still finds
    // the wintering under way.
    for (const Cas &c : {Cas{kJour, false, " Hivernage terminé "}, Cas{PackedOf(10, 1, 2024), true, " Hivernage en cours "}}) {
        ASSERT_TRUE(form->Go('e', c.date, RucherCourant, RucheCourante, true));
        for (int i = 0; i < form->_Classeur->count(); ++i)
            if (form->_Classeur->tabText(i) == QLatin1String("Ruche"))
                form->_Classeur->setCurrentIndex(i);
        QCoreApplication::processEvents();
        auto *gb = form->findChild<QGroupBox *>(QStringLiteral("gbHivernage"));
        ASSERT_NE(nullptr, gb);
        EXPECT_EQ(c.active, gb->isEnabled());
        EXPECT_EQ(QString::fromUtf8(c.titre), gb->title());

        // The option is filled by hand because QGroupBox keeps its own initStyleOption protected;
        // the style needs it to say where the title stands.
        QStyleOptionGroupBox opt;
        opt.initFrom(gb);
        opt.text = gb->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect titre = gb->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, gb);
        // An empty rectangle would leave no pixel to judge, and the contrast would mean nothing.
        ASSERT_FALSE(titre.isEmpty());
        const QImage img = gb->grab().toImage();
        // The picture is saved only when a folder for screenshots is set; the check itself does
        // not depend on it.
        if (const QString dir = DossierPhotosEcran(); !dir.isEmpty())
            img.save(dir + (c.active ? QStringLiteral("/hivernage-en-cours.png") : QStringLiteral("/hivernage-termine.png")));
        // The title's most frequent colour is the fill; the text the pixel that stands out most.
        const qreal dpr = img.devicePixelRatio();
        // The title's place is in logical pixels and the grab in device pixels: at a ratio of 2, a
        // title 100 wide covers 200 pixels of the image.
        const TContraste contraste = ContrasteDuTexte(img, QRectF(QPointF(titre.topLeft()) * dpr, QSizeF(titre.size()) * dpr).toRect());
        EXPECT_GE(contraste.ratio, 4.5) << c.titre << " on " << contraste.fond.name().toStdString();
        form->close();
    }
}
