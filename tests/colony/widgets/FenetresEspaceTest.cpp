// The windows that outlive a command hold their apiary and hive by handles: an undo, a removal,
// a close or a tab switch while they are open never makes them write elsewhere, nor read freed
// memory.
#include "DossierDonneesTemp.h"
#include "../FakeVisitHotes.h"
#include "TestCourant.h"
#include "QtPrinters.h"
#include "UVarrCount.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uHistoForm.h"
#include "uPlansForm.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uVisit.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

const std::uint16_t kJour = PackedOf(5, 6, 2024);

struct FenetresEspace : testing::Test {
    DossierDonneesTemp dossier;
    // Two apiaries holding hives of the same names, as the season's tabs may.
    std::unique_ptr<TOBox> bois = std::make_unique<TOBox>();
    TOBox pre;
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    std::unique_ptr<TVisitForm> form;

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        DateCourante = PackedOf(15, 6, 2024);
        bois->Nom = QStringLiteral("Bois");
        pre.Nom = QStringLiteral("Pré");
        for (TOBox *b : {bois.get(), &pre})
            for (const char *n : {"R1", "R2", "R3"})
                RucheDeTest(*b, QLatin1String(n));
        form = std::make_unique<TVisitForm>(espace, formes);
    }
    void TearDown() override
    {
        form.reset();
        TCourantPourTests::Rucher(nullptr);
        TCourantPourTests::Ruche(nullptr);
    }
    // The form opened by a command on hive nom of box, in a new visit dated kJour.
    void ouvre(TOBox &box, const QString &nom)
    {
        TCourantPourTests::Rucher(&box);
        TCourantPourTests::Ruche(box.Ruches.GetByName(nom));
        ASSERT_TRUE(form->Go('e', kJour, &box, box.Ruches.GetByName(nom), true));
    }
    // Two bodies added, then "Enregistrer".
    void saisitEtEnregistre()
    {
        form->cboxCorps->setCurrentIndex(1);
        ASSERT_TRUE(form->bEnreg->isEnabled());
        QTest::mouseClick(form->bEnreg, Qt::LeftButton);
    }
    static int visites(TOBox &box, const char *nom) { return box.Ruches.GetByName(QLatin1String(nom))->Visits.Count(); }
};

TEST_F(FenetresEspace, AfterAnUndoTypingAndSavingStoreOnTheRebuiltHive)
{
    ouvre(*bois, QStringLiteral("R1"));
    TFigure *avant = bois->Ruches.GetByName(QStringLiteral("R1"));
    // "Supprimer" on the rearing page takes the snapshot; then Z in the main window.
    form->bNoElevClick();
    ASSERT_EQ(1, bois->iUndo());
    bois->Undo();
    TFigure *r1 = bois->Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_NE(nullptr, r1);
    EXPECT_EQ(r1, form->Fvis.get());
    (void)avant; // freed by the undo: never read again
    EXPECT_TRUE(form->isVisible());

    saisitEtEnregistre();
    ASSERT_EQ(1, r1->Visits.Count());
    EXPECT_EQ(kJour, r1->Visits.Items[0].dw[0]);
    EXPECT_EQ(3, r1->PropRuche[ppCorps] & 0x0F);
    EXPECT_EQ(0, visites(pre, "R1"));
}

TEST_F(FenetresEspace, RemovingTheVisitedHiveClosesTheFormAndSaysSo)
{
    ouvre(*bois, QStringLiteral("R2"));
    form->cboxCorps->setCurrentIndex(1);
    TestBoxes::Answer(mrOk);
    bois->LibereFigure(bois->Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Modele().Ouverte());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La ruche R2 n'est plus dans le rucher \"Bois\".\rLa fiche de visite est fermée."),
              TestBoxes::Shown()[0].texte);
    // What stays in the apiary is untouched.
    EXPECT_EQ(0, visites(*bois, "R1"));
    EXPECT_EQ(0, visites(*bois, "R3"));
}

TEST_F(FenetresEspace, ClosingTheApiaryLetsTheFormGoWithoutAQuestion)
{
    ouvre(*bois, QStringLiteral("R1"));
    form->cboxCorps->setCurrentIndex(1);
    bois.reset();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Modele().Ouverte());
    EXPECT_EQ(nullptr, form->Fvis.get());
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(FenetresEspace, ATabSwitchWhileTheFormIsOpenChangesNothingItWrites)
{
    ouvre(*bois, QStringLiteral("R1"));
    // The user activates the other apiary's tab and goes on in the form.
    TCourantPourTests::Rucher(&pre);
    TCourantPourTests::Ruche(pre.Ruches.GetByName(QStringLiteral("R3")));
    saisitEtEnregistre();
    EXPECT_EQ(1, visites(*bois, "R1"));
    // The next hive picked in the form's list is the visited apiary's.
    const int r2 = form->cboxRuche->findText(QStringLiteral("R2"));
    form->cboxRuche->setCurrentIndex(r2);
    Q_EMIT form->cboxRuche->activated(r2); // as the user's pick
    EXPECT_EQ(bois->Ruches.GetByName(QStringLiteral("R2")), form->Fvis.get());
    saisitEtEnregistre();
    EXPECT_EQ(1, visites(*bois, "R2"));
    for (const char *n : {"R1", "R2", "R3"})
        EXPECT_EQ(0, visites(pre, n)) << n;
    EXPECT_FALSE(pre.Modified());
}

TEST_F(FenetresEspace, AReopeningPostedBeforeATabSwitchOpensTheVisitedApiarysHive)
{
    // Both apiaries hold a visit of R1 that day.
    for (TOBox *b : {bois.get(), &pre}) {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = kJour;
        v.VisData.db[25] = std::uint8_t(b == &pre ? 2 : 4);
        b->Ruches.GetByName(QStringLiteral("R1"))->Visits.PlaceEnOrdre(v);
    }
    TestDialogs::AnswerChoix(1); // "Modifier cette visite": posted, runs after this opening
    TCourantPourTests::Rucher(bois.get());
    EXPECT_FALSE(form->Go('e', kJour, bois.get(), bois->Ruches.GetByName(QStringLiteral("R1")), true));
    // The user activates the other apiary's tab before the reopening runs.
    TCourantPourTests::Rucher(&pre);
    TCourantPourTests::Ruche(pre.Ruches.GetByName(QStringLiteral("R1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->cMod == 'm'; }, 2000));
    EXPECT_EQ(bois.get(), form->Rucher());
    EXPECT_EQ(bois->Ruches.GetByName(QStringLiteral("R1")), form->Fvis.get());
    EXPECT_EQ(QStringLiteral("\"Bois\" - Visite de R1"), form->windowTitle());
    EXPECT_EQ(4, form->cboxPopu->currentIndex());
}

struct PlansEspace : testing::Test {
    TOBox box;
    TPlansForm form;
    TFigure *r1 = nullptr;

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        r1 = RucheDeTest(box, QStringLiteral("R1"));
        RucheDeTest(box, QStringLiteral("R2"));
        VisiteAvecPlans(*r1, PackedOf(3, 4, 2024), QStringLiteral("ccc+cm+++++++mmm"));
        form.annees = 2;
        form.Go(box, *r1);
    }
};

TEST_F(PlansEspace, RemovingTheHiveShownEmptiesAndClosesThePlanHistory)
{
    ASSERT_TRUE(form.isVisible());
    ASSERT_FALSE(form.boutons.empty());
    box.LibereFigure(box.Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_TRUE(form.isVisible()); // another hive: nothing changes
    box.LibereFigure(r1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.boutons.empty());
    EXPECT_EQ(nullptr, form.Ruche());
    form.AnClick(0); // the menu of a window whose hive went does nothing
    EXPECT_TRUE(form.boutons.empty());
}

TEST_F(PlansEspace, AnUndoRebuildsTheRowsFromTheRebuiltHive)
{
    box.Annulable();
    VisiteAvecPlans(*r1, PackedOf(5, 6, 2024), QStringLiteral("cccc"));
    form.Go(box, *r1);
    ASSERT_EQ(2u, form.boutons.size());
    box.Undo();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(box.Ruches.GetByName(QStringLiteral("R1")), form.Ruche());
    EXPECT_EQ(1u, form.boutons.size());
}

TEST(HistoEspace, TheHistoryOfARemovedHiveClosesAnUndoFillsItAgain)
{
    FixToday(15, 6, 2024);
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    TFigure *r1 = RucheDeTest(box, QStringLiteral("R1"));
    VisiteAvecPlans(*r1, PackedOf(3, 4, 2024), QString());
    THistoForm form;
    ASSERT_TRUE(form.Go('h', box, r1, 0));
    box.Annulable();
    VisiteAvecPlans(*r1, PackedOf(5, 6, 2024), QString());
    ASSERT_TRUE(form.Go('h', box, r1, 0));
    const QString deux = form.VisitMemo->toPlainText();
    box.Undo();
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(deux, form.VisitMemo->toPlainText());
    box.LibereFigure(box.Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_FALSE(form.isVisible());
}

} // namespace

TEST_F(FenetresEspace, TrayCountGoesOnlyIntoTheVisitItWasOpenedFor)
{
    QImage lange(300, 200, QImage::Format_RGB32);
    lange.fill(Qt::lightGray);
    const QString nf = dossier.filePath(QStringLiteral("lange.jpg"));
    ASSERT_TRUE(lange.save(nf, "jpg"));
    auto compte = [&](int n) {
        ASSERT_TRUE(VarForm().ChargeImage(nf));
        for (int k = 0; k < n; ++k)
            QTest::mouseClick(VarForm().imVarr, Qt::LeftButton, {}, QPoint(20 + 25 * k, 100));
    };
    ouvre(*bois, QStringLiteral("R1"));
    QTest::mouseClick(form->bVarCount, Qt::LeftButton);
    ASSERT_TRUE(VarForm().isVisible());
    compte(10);
    VarForm().close();
    EXPECT_EQ(QStringLiteral("10"), form->edVarroas->text());
    EXPECT_EQ(QStringLiteral("10"), form->Modele().Saisie.Varroas);
    // The form moved to another hive meanwhile: that visit's box keeps what it had.
    QTest::mouseClick(form->bVarCount, Qt::LeftButton);
    compte(4);
    ouvre(*bois, QStringLiteral("R2"));
    form->edVarroas->setText(QStringLiteral("1"));
    VarForm().close();
    EXPECT_EQ(QStringLiteral("1"), form->edVarroas->text());
}
