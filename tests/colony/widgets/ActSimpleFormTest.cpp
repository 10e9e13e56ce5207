// The one-action form: selecting boxes, one value typed for all, the apply rule, a refused
// value, the proposed values, the truck.
#include "../FakeVisitHotes.h"
#include "TestEdition.h"
#include "MoisJour.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uActSimple.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uRichInfo.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <set>

namespace {

// Runs the one-action form against a box of three hives and a fake workspace, from opening it to
// reading back what was stored. The usual path is Ouvre with an action, a click on the hives'
// boxes, a value and a date, then bAppliOkClick, which writes the visits or returns false. Verifie
// is called after a date or text set from code, to bring the apply button up to date. Answers to
// message boxes are queued before the act that raises them, and TearDown fails if one is left
// over. The workspace is declared before the form because the form is built on a reference to it.
struct ActSimpleFenetre : testing::Test {
    TOBox box;
    FakeEspaceVisite espace;
    TActSimpleForm form{espace};
    const PackedDate jour = PackedOf(10, 6, 2025);

    void SetUp() override
    {
        FixToday(15, 6, 2025);
        box.Nom = QStringLiteral("Bois");
        for (const char *n : {"A1", "A2", "A3"})
            RucheEquipee(box, QString::fromLatin1(n));
    }
    void TearDown() override { EXPECT_EQ(TestBoxes::Pending(), 0); }
    QLineEdit *ed(const char *n) { return form.Boite(QString::fromLatin1(n)); }
    void clique(const char *n) { QTest::mouseClick(ed(n), Qt::LeftButton); }
    // Returns 0 both when the hive has no visit that day and when the stored weight is 0, so a
    // test that must tell them apart checks the visit count as well.
    std::uint16_t poids(const char *n)
    {
        TVisite v;
        return box.Ruches.GetByName(QString::fromLatin1(n))->Visits.vGet(jour, v) == AucunIndex ? 0 : v.VisData.dw[dwPoids];
    }
};

TEST_F(ActSimpleFenetre, OneValueTypedForThreeSelectedHives)
{
    ASSERT_TRUE(form.Ouvre(asPoids, box));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Poids des ruches en kg dans \"Bois\""));
    ASSERT_EQ(form.Boites().size(), 3u);
    EXPECT_EQ(form.bToutes->text(), QStringLiteral("Sélectionner toutes les ruches"));
    for (const char *n : {"A1", "A2", "A3"})
        clique(n);
    EXPECT_FALSE(form.bAppliOk->isEnabled()) << "no date yet";
    form.dtDate->SetDate(jour, true);
    form.Verifie();
    EXPECT_FALSE(form.bAppliOk->isEnabled()) << "no value yet";
    // Keys go to A2 alone; the other two boxes get the text because they are selected too.
    QTest::keyClicks(ed("A2"), QStringLiteral("12,5"));
    EXPECT_TRUE(form.bAppliOk->isEnabled());
    for (const char *n : {"A1", "A2", "A3"})
        EXPECT_EQ(ed(n)->text(), QStringLiteral("12,5")) << n;
    ASSERT_TRUE(form.bAppliOkClick());
    // The whole kilos sit in the low byte and the tenths in the high byte: 12,5 is 0x0C with 0x05
    // above it, so 0x050C.
    for (const char *n : {"A1", "A2", "A3"})
        EXPECT_EQ(poids(n), 0x050C) << n;
    // Three hives were written, yet both counts stand at 1: they follow the apply, not the number
    // of hives.
    EXPECT_EQ(Pas({&box}), 1);
    EXPECT_EQ(espace.panneaux, 1);
}

// Weighings typed one after the other, Enter between them: every box white again, the values
// still stand and are stored; until they can be, the form says what is missing.
TEST_F(ActSimpleFenetre, ValuesTypedWithEnterBetweenThemAreAppliedAndTheFormSaysWhatIsMissing)
{
    ASSERT_TRUE(form.Ouvre(asPoids, box));
    // The label is looked up by its object name, so renaming it in the form breaks this test.
    auto *pourquoi = form.findChild<QLabel *>(QStringLiteral("lbPourquoi"));
    ASSERT_NE(pourquoi, nullptr);
    EXPECT_EQ(pourquoi->text(), QStringLiteral("Cliquer la case d'une ruche et taper sa valeur"));
    // Asked again at each use because Enter moves the focus. The cast gives null when the focus is
    // on something other than an edit box, hence the check before the first use.
    const auto suivante = [this] { return qobject_cast<QLineEdit *>(form.focusWidget()); };
    form.show();
    clique("A1");
    QTest::keyClicks(ed("A1"), QStringLiteral("32"));
    QTest::keyClick(ed("A1"), Qt::Key_Return);
    ASSERT_NE(suivante(), nullptr);
    // The name is kept now, since the next Enter moves the focus on. The test does not fix which
    // hive comes second, only that it is not A1.
    const QString deuxieme = suivante()->objectName();
    EXPECT_NE(deuxieme, QStringLiteral("A1"));
    QTest::keyClicks(suivante(), QStringLiteral("30,5"));
    QTest::keyClick(suivante(), Qt::Key_Return);
    // Enter has deselected each box, so the apply further down must work from the values left in
    // them, not from the selection.
    for (QLineEdit *e : form.Boites())
        EXPECT_FALSE(form.Selectionnee(e)) << e->objectName().toStdString();
    EXPECT_FALSE(form.bAppliOk->isEnabled());
    EXPECT_EQ(pourquoi->text(), QStringLiteral("Choisir la date (jour et mois)"));
    form.dtDate->SetDate(jour, true);
    form.Verifie();
    EXPECT_TRUE(form.bAppliOk->isEnabled());
    // The message and the button go together: the text empties once applying is possible.
    EXPECT_TRUE(pourquoi->text().isEmpty());
    ASSERT_TRUE(form.bAppliOkClick());
    EXPECT_EQ(poids("A1"), 32);
    EXPECT_EQ(box.Ruches.GetByName(deuxieme)->Visits.Count(), 1);
    TVisite v;
    box.Ruches.GetByName(deuxieme)->Visits.vGet(jour, v);
    // 30 is 0x1E and the 5 tenths go in the high byte, which gives 0x051E.
    EXPECT_EQ(v.VisData.dw[dwPoids], 0x051E);
}

TEST_F(ActSimpleFenetre, TheBoxesFillEachRowOfTheFormBeforeTheNext)
{
    for (int i = 4; i <= 24; ++i)
        RucheEquipee(box, QStringLiteral("A%1").arg(i));
    // Opened before the form was ever shown, as the first command of a session does.
    ASSERT_TRUE(form.Ouvre(asPoids, box));
    const auto &boites = form.Boites();
    ASSERT_EQ(24u, boites.size());
    EXPECT_EQ(QPoint(10, 30), boites[0]->pos());
    // A set keeps each height once, so its size is the number of rows.
    std::set<int> rangees;
    for (std::size_t i = 0; i < boites.size(); ++i) {
        const QLineEdit *e = boites[i];
        rangees.insert(e->y());
        EXPECT_EQ(67, e->width());
        // The first box has no neighbour to compare with, and i - 1 would wrap round on an
        // unsigned index.
        if (i == 0)
            continue;
        const QLineEdit *avant = boites[i - 1];
        // 10 pixels between two boxes of a row; a new row 60 pixels lower, from the left.
        if (e->y() == avant->y())
            EXPECT_EQ(avant->x() + 77, e->x()) << i;
        else
            EXPECT_EQ(QPoint(10, avant->y() + 60), e->pos()) << i;
    }
    // 24 boxes of 67 pixels in a form 720 wide: a few rows, not a column of 24.
    EXPECT_LE(rangees.size(), 4u);
    // Nine boxes end at 10 + 8 * 77 + 67 = 693, while a tenth would end at 770, past 720. At that
    // width 24 boxes take three rows.
    EXPECT_GE(rangees.size(), 3u);
}

TEST_F(ActSimpleFenetre, ThePickedDateShowsNoYearButton)
{
    ASSERT_TRUE(form.Ouvre(asPoids, box));
    // isHidden reads the button's own flag. isVisible would be false here anyway, as the form has
    // not been shown.
    EXPECT_TRUE(form.dtDate->bAn->isHidden());
    form.dtDate->SelectMonth(5);
    form.dtDate->SelectDay(9);
    EXPECT_TRUE(form.dtDate->bAn->isHidden());
    form.dtDate->SetDate(jour, true);
    EXPECT_TRUE(form.dtDate->bAn->isHidden());
}

TEST_F(ActSimpleFenetre, AValueOutOfRangeWritesNothingAndKeepsTheForm)
{
    ASSERT_TRUE(form.Ouvre(asPoids, box));
    form.dtDate->SetDate(jour, true);
    clique("A1");
    // 300 is past the upper limit of 254; the refusal comes when applying, before a visit is
    // created.
    ed("A1")->setText(QStringLiteral("300"));
    form.Verifie();
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(form.bAppliOkClick());
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Ce nombre doit être compris entre 0 et 254"));
    EXPECT_EQ(box.Ruches.GetByName(QStringLiteral("A1"))->Visits.Count(), 0);
    EXPECT_FALSE(box.Modified());
}

TEST_F(ActSimpleFenetre, ATreatmentWaitsForItsProduct)
{
    ASSERT_TRUE(form.Ouvre(asTraitement, box));
    // Visibility is asked relative to the form, because the form itself is not on screen.
    EXPECT_TRUE(form.cboxProduit->isVisibleTo(&form));
    form.dtDate->SetDate(jour, true);
    clique("A1");
    QTest::keyClicks(ed("A1"), QStringLiteral("2"));
    form.Verifie();
    EXPECT_FALSE(form.bAppliOk->isEnabled());
    // No Verifie follows: choosing a product must enable the button by itself.
    form.cboxProduit->setCurrentIndex(2);
    EXPECT_TRUE(form.bAppliOk->isEnabled());
    // Leaving with choices not applied asks first.
    TestBoxes::Answer(mrNon);
    // A "no" keeps the form open, so the same question comes again at the next close and needs its
    // own answer.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Oublier les derniers choix ?"));
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(form.close());
}

TEST_F(ActSimpleFenetre, ProposedValuesAreNotTyped)
{
    ASSERT_TRUE(form.Ouvre(asHausses, box));
    clique("A1");
    EXPECT_EQ(ed("A1")->text(), QStringLiteral("+1 hausse"));
    clique("A1");
    EXPECT_TRUE(ed("A1")->text().isEmpty());
    TestBoxes::Answer(mrOk);
    // The key press is refused with a message, but it still leaves A2 holding the proposed value.
    QTest::keyClick(ed("A2"), Qt::Key_5);
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Impossible d'écrire ici directement\r\rUtiliser les valeurs proposées"));
    EXPECT_EQ(ed("A2")->text(), QStringLiteral("+1 hausse"));
    // A2 already holds its value here, and the button must fill the remaining boxes rather than
    // flip each one.
    form.bToutesClick();
    EXPECT_EQ(form.bToutes->text(), QStringLiteral("Désélectionner toutes les ruches"));
    EXPECT_EQ(ed("A3")->text(), QStringLiteral("+1 hausse"));
    form.bToutesClick();
    EXPECT_TRUE(ed("A3")->text().isEmpty());
}

TEST_F(ActSimpleFenetre, AnEmptyTruckRefusesTheUnloading)
{
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(form.Ouvre(asDecharger, box));
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Déchargement impossible:\r\rLe camion est vide"));
    // The boxes now come from this list, not from the hives of the box: T1 and T2 are not in it.
    form.RuchesCamion = [] { return QStringList{QStringLiteral("T1"), QStringLiteral("T2")}; };
    ASSERT_TRUE(form.Ouvre(asDecharger, box));
    EXPECT_EQ(form.Boites().size(), 2u);
    QStringList dechargees, statuts;
    form.Hotes.decharge = [&](const QString &nom, PackedDate) {
        dechargees << nom;
        // The status is noted during the unloading itself, as a later one could replace it. The
        // empty test is needed because back() requires at least one element.
        statuts << (espace.statuts.isEmpty() ? QString() : espace.statuts.back());
        return true;
    };
    form.dtDate->SetDate(jour, true);
    clique("T2");
    EXPECT_EQ(ed("T2")->text(), QStringLiteral("Décharger"));
    ASSERT_TRUE(form.bAppliOkClick());
    // T1 was not clicked, so it must stay on the truck.
    EXPECT_EQ(dechargees, QStringList{QStringLiteral("T2")});
    // The busy status while the truck is unloaded.
    EXPECT_EQ(statuts, QStringList{QStringLiteral("En cours... Patienter")});
    EXPECT_TRUE(espace.differes & 1);
}

} // namespace
