// The hive a command acts on belongs to the tab it runs in: a tab switch never leaves the hive of
// the apiary left current, and an edit goes to its own apiary's file.
#include "MainFixture.h"
#include "PageExtControl.h"
#include "TestBoxes.h"
#include "uEspaceTravail.h"
#include "uPropri.h"

#include <QtWidgets/QLineEdit>

namespace {

class OngletRuche : public MainFixture {
protected:
    TOBox *alpha = nullptr;
    TOBox *beta = nullptr;

    void ouvre()
    {
        alpha = &OuvreAvecRuches(QStringLiteral("Alpha"), {QStringLiteral("A1"), QStringLiteral("A2")});
        beta = &OuvreAvecRuches(QStringLiteral("Beta"), {QStringLiteral("B1")});
    }
    // A click on box's tab.
    void montre(TOBox &box)
    {
        TmainForm &m = Fenetre();
        for (int i = 0; i < m.NbOnglets(); ++i)
            if (m.BoxOnglet(i) == &box) {
                m.Classeur->SetActivePageIndex(i);
                m.ClasseurChange();
                return;
            }
        ADD_FAILURE() << "no tab for " << box.Nom.toStdString();
    }
    // Whatever modal window the next loop shows is closed; its title goes to titres.
    void fermeModales(QStringList &titres)
    {
        QTimer::singleShot(0, &Fenetre(), [&titres, this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                titres << w->windowTitle();
                w->close();
                fermeModales(titres);
            }
        });
    }
};

TEST_F(OngletRuche, AQueenOrPropertiesKeyAfterATabSwitchNeverOpensOnTheHiveOfTheApiaryLeft)
{
    for (const char *commande : {"Caracteriserlareine1", "Voirdfinir1"}) {
        SCOPED_TRACE(commande);
        ouvre();
        montre(*alpha);
        Espace().Courante(*alpha, alpha->Ruches.GetByName(QStringLiteral("A1")));
        ASSERT_EQ(QStringLiteral("A1"), RucheCourante->NomR);
        montre(*beta);
        EXPECT_EQ(nullptr, static_cast<TFigure *>(RucheCourante));
        QStringList titres;
        fermeModales(titres);
        const std::size_t avant = TestBoxes::Shown().size();
        TestBoxes::Answer(mrOk);
        Commandes::Execute(QLatin1String(commande));
        EXPECT_EQ(QStringList(), titres);
        ASSERT_EQ(avant + 1, TestBoxes::Shown().size());
        EXPECT_EQ(QStringLiteral("Aucune ruche n'est sélectionnée\r\rPointer une ruche et recommencer."),
                  TestBoxes::Shown().back().texte);
        EXPECT_FALSE(alpha->Modified());
        EXPECT_FALSE(beta->Modified());
        // Back on its tab, Alpha's hive is current again: each box keeps its own.
        montre(*alpha);
        EXPECT_EQ(QStringLiteral("A1"), RucheCourante->NomR);
        Espace().LibereTout();
    }
}

TEST_F(OngletRuche, AQueenNumberTypedOnOneTabIsSavedWithItsApiaryAfterASwitch)
{
    ouvre();
    montre(*alpha);
    TFigure *a1 = alpha->Ruches.GetByName(QStringLiteral("A1"));
    // A queen born 1 April 2026, number 44, marked on 2 April.
    a1->Reine = {DateToPacked(QDate(2026, 4, 1)), DateToPacked(QDate(2026, 4, 2)), 44, 0, 1, 0, 2, 0xFFFF, 0xFFFF, 'A', 3, 0};
    Espace().Courante(*alpha, a1);
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Caracteriserlareine1")));
    auto *reine = Fenetre().findChild<TReineForm *>();
    ASSERT_NE(nullptr, reine);
    ASSERT_TRUE(reine->isVisible());
    EXPECT_EQ(QStringLiteral("\"Alpha\" - Reine de  A1"), reine->windowTitle());
    reine->edNum->clear();
    QTest::keyClicks(reine->edNum, QStringLiteral("12"));
    EXPECT_TRUE(reine->bValiderClick());
    EXPECT_FALSE(reine->isVisible());
    EXPECT_EQ(12, a1->Reine[2]);
    EXPECT_TRUE(alpha->Modified());
    EXPECT_FALSE(beta->Modified());
    montre(*beta);
    Fenetre().SauvegarderLesRuchers1Click();
    EXPECT_FALSE(alpha->Modified());
    TOBox lu;
    ASSERT_EQ(TLecture::Reussie, lu.ChargeDiscret(CheminRucher(QStringLiteral("Alpha")) + QStringLiteral("Actuel")));
    ASSERT_NE(nullptr, lu.Ruches.GetByName(QStringLiteral("A1")));
    EXPECT_EQ(12, lu.Ruches.GetByName(QStringLiteral("A1"))->Reine[2]);
}

// A form's tree rebuild (validating the queen or properties form) keeps the tab the user is on.
TEST_F(OngletRuche, ATreeRebuildAskedByAFormKeepsTheActiveTab)
{
    Reglages.VoletExp = 1;
    ouvre();
    montre(*alpha);
    Fenetre().SToDraw();
    Fenetre().ExecuteJob(JobExploitTV);
    montre(*beta);
    DiffereAction(JobExploitTV, true); // as the forms ask it
    Fenetre().ExecuteJob(JobExploitTV);
    EXPECT_EQ(beta, static_cast<TOBox *>(RucherCourant));
    EXPECT_EQ(1, Fenetre().Classeur->ActivePageIndex());
}

} // namespace
