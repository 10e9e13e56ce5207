// The copying form: its two modes, the button armed by the choices and the targets' text,
// typed names in upper case beside the chooser's as stored, the date list, and a validation
// that copies and names the targets it did not find.
#include "../FakeVisitHotes.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uExtend.h"
#include "uRichInfo.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Fixture for the copying form. R1 is the source hive, with a queen value and three visits in June
// 2024, and the tests open the form on it, act on its widgets and read the result from the button,
// the fields or the target hives. The form takes espace and formes by reference, so both are
// declared before it and outlive it.
struct ExtendFenetre : testing::Test {
    TOBox box;
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    TExtendForm form{espace, formes};
    TFigure *src = nullptr;

    void SetUp() override
    {
        FixToday(20, 6, 2024);
        box.Nom = QStringLiteral("Le Pré");
        espace.rucherPartenaire = &box;
        src = RucheDeTest(box, QStringLiteral("R1"));
        src->Reine[3] = 2;
        // The days are given out of order on purpose: the form must list them newest first, 17, 9,
        // 3, whatever the order of entry. Each remark names its day, so a copied visit can be
        // recognised.
        for (const int jour : {3, 17, 9}) {
            TVisite v;
            v.Clear(true);
            v.VisData.dw[0] = PackedOf(jour, 6, 2024);
            v.SetRem(QStringLiteral("visite du %1").arg(jour));
            src->Visits.PlaceEnOrdre(v);
        }
    }
};

TEST_F(ExtendFenetre, TheTwoModes)
{
    form.Ouvre(meChoix, box, *src);
    form.show();
    EXPECT_TRUE(form.gbProprietes->isVisible());
    EXPECT_EQ(QStringLiteral("Certaines propriétés de R1 peuvent être\nétendues à un groupe d'autres ruches."),
              form.InfoLab->text());
    EXPECT_EQ(QStringLiteral("Etendre des proprités à d'autres ruches"), form.windowTitle());
    ASSERT_EQ(3, form.cboxDates->count());
    EXPECT_EQ(QStringLiteral("17 Juin 2024"), form.cboxDates->itemText(0));
    EXPECT_EQ(QStringLiteral("3 Juin 2024"), form.cboxDates->itemText(2));
    // No date is selected on opening, so the user has to pick one before a visit can be copied.
    EXPECT_EQ(-1, form.cboxDates->currentIndex());
    form.reject();

    form.Ouvre(meParticularites, box, *src);
    form.show();
    EXPECT_FALSE(form.gbProprietes->isVisible());
    EXPECT_EQ(QStringLiteral("Etendre les particularités de R1\nà un groupe d'autres ruches."), form.InfoLab->text());
    // In this mode there is no property to tick, so the targets' text alone arms the button.
    EXPECT_FALSE(form.bValid->isEnabled());
    form.edCibles->setText(QStringLiteral("R2"));
    EXPECT_TRUE(form.bValid->isEnabled());
}

TEST_F(ExtendFenetre, ButtonFollowsChoicesAndTargets)
{
    form.Ouvre(meChoix, box, *src);
    form.show();
    struct Cas {
        const char *cibles;
        bool reine;
        bool valide;
    } cas[] = {
        {"R1,R2", true, true}, {"R1 R2", true, false}, {"R2", false, false}, {"R", true, false}, {"Rbis", true, true},
    };
    for (const Cas &c : cas) {
        form.cbReine->setChecked(c.reine);
        form.edCibles->setText(QLatin1String(c.cibles));
        EXPECT_EQ(c.valide, form.bValid->isEnabled()) << c.cibles;
    }
    form.cbReine->setChecked(false);
    form.cbVisite->setChecked(true);
    EXPECT_FALSE(form.bValid->isEnabled()); // no date yet
    form.cboxDates->setCurrentIndex(1);
    EXPECT_TRUE(form.bValid->isEnabled());
}

TEST_F(ExtendFenetre, TypedNamesInUpperCaseChooserNamesAsStored)
{
    form.Ouvre(meChoix, box, *src);
    form.show();
    // Real key events are sent, because only typed text is put in upper case; names set by setText
    // or by the chooser keep their case, as "Rbis" does.
    QTest::keyClicks(form.edCibles, QStringLiteral("r2,b_3"));
    EXPECT_EQ(QStringLiteral("R2,B_3"), form.edCibles->text());
    // An answer of "_" leaves the targets as they were, whereas a list of names replaces the whole
    // text instead of being added to it.
    formes.reponseChoix = QStringLiteral("_");
    QTest::mouseClick(form.bPlus, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("R2,B_3"), form.edCibles->text());
    formes.reponseChoix = QStringLiteral("Rbis,R2");
    QTest::mouseClick(form.bPlus, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("Rbis,R2"), form.edCibles->text());
    // Both clicks reached the chooser, including the one whose answer changed nothing.
    EXPECT_EQ(QStringList({"X R1", "X R1"}), formes.choix);
}

TEST_F(ExtendFenetre, ValidationCopiesTheChosenVisitAndNamesTheMistypedTarget)
{
    TFigure *rbis = RucheDeTest(box, QStringLiteral("Rbis"));
    // VisiteTravail is shared, so it is emptied first; its remark must still be empty after the
    // copy.
    VisiteTravail.Clear(true);
    form.Ouvre(meChoix, box, *src);
    form.show();
    form.cboxDates->setCurrentIndex(1); // 9 June
    // Picking a date ticks the visit box by itself.
    EXPECT_TRUE(form.cbVisite->isChecked());
    // One target exists and one does not: Rbis must still receive the visit, and only R9 is named
    // in the message.
    form.edCibles->setText(QStringLiteral("Rbis,R9"));
    TestBoxes::Answer(mrOk);
    QTest::mouseClick(form.bValid, Qt::LeftButton);
    TVisite v;
    v.Clear(true);
    ASSERT_NE(AucunIndex, rbis->Visits.vGet(PackedOf(9, 6, 2024), v));
    EXPECT_EQ(QStringLiteral("visite du 9"), v.GetRem());
    // Only the chosen visit is copied, not the source's other two.
    EXPECT_EQ(1, rbis->Visits.Count());
    EXPECT_EQ(QString(), VisiteTravail.GetRem());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ruches-cible introuvables :\rR9"), TestBoxes::Shown()[0].texte);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(box.Modified());
}

} // namespace
