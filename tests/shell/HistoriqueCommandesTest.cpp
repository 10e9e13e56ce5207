// The history commands of the main window reach their windows through the command table.
#include "../colony/FakeVisitHotes.h"
#include "TestCourant.h"
#include "MainFixture.h"
#include "QtPrinters.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uCommandes.h"
#include "uDicoVisite.h"
#include "uEspaceTravail.h"
#include "uHistoForm.h"
#include "uPlansForm.h"
#include "uVisit.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>

namespace {

// Runs the main window's history commands by name through Commandes::Execute and checks the
// windows they open. Each test has ouvreBois store and load a small apiary, then sets the current
// hive through TCourantPourTests, because the commands read that shared state and may change it.
// The windows are looked up as children of the main window, so the lookup comes after the command
// that creates them. Later commands in the same test act on the window and the current hive left
// by the earlier ones.
class HistoriqueCommandes : public MainFixture {
protected:
    // Builds the apiary in a local box, writes it, then loads it through the main window. The
    // pointer returned is the loaded apiary, not the local box, so a test must look its hives up
    // there before changing them. R1 and R2 each get one visit, dated 5 June 2026, with a tkPlans
    // token.
    TOBox *ouvreBois()
    {
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        for (const char *nom : {"R1", "R2"}) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QString::fromLatin1(nom);
            f->cTyp = 'R';
            box.Ruches.PlaceEnOrdre(f);
            TVisite v;
            v.Clear(true);
            v.VisData.dw[dwDate] = PackedOf(5, 6, 2026);
            v.VisData.db[dbPopu] = 3;
            v.SetToken(tkPlans, QStringLiteral("cccc"));
            f->Visits.PlaceEnOrdre(v);
            // The apiary holds its own list of visit dates beside the visits of its hives, so the
            // fixture has to fill both with the same day.
            box.DatesVisit.PlaceEnOrdre(PackedOf(5, 6, 2026));
        }
        Ecrit(box, QStringLiteral("Bois"));
        Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true);
        return RucherCourant;
    }
};

TEST_F(HistoriqueCommandes, TheApiaryHistoryDesignatesTheLastHiveWhenNoneIsCurrent)
{
    TOBox *box = ouvreBois();
    ASSERT_NE(nullptr, box);
    // With no current hive the command must choose one itself; here that is R2, the last one
    // placed.
    TCourantPourTests::Ruche(nullptr);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("VoirHistorique1")));
    auto *h = Fenetre().findChild<THistoForm *>();
    ASSERT_NE(nullptr, h);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(QStringLiteral("Historique du rucher \"Bois\""), h->windowTitle());
    ASSERT_NE(nullptr, RucheCourante);
    EXPECT_EQ(box->Ruches.Items.back(), RucheCourante);
    EXPECT_TRUE(h->VisitMemo->GetText().contains(QStringLiteral("R2")));

    // Runs on the hive the previous command designated, so these steps cannot be reordered without
    // setting a current hive first.
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Visites2")));
    EXPECT_EQ(QStringLiteral("\"Bois\" - Historique de ") + RucheCourante->NomR, h->windowTitle());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Listeinfobulles1")));
    EXPECT_EQ(QStringLiteral("Liste des infoBulles de Bois"), h->windowTitle());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("MouvementsdecadresO1")));
    EXPECT_EQ(QStringLiteral("Suivi sanitaire lié au mouvement de cadres dans \"Bois\""), h->windowTitle());
    // One window serves every mode.
    EXPECT_EQ(1, Fenetre().findChildren<THistoForm *>().size());
}

TEST_F(HistoriqueCommandes, ThePlanHistoryOpensOnTheCurrentHiveAndItsRowsAskForTheVisit)
{
    TOBox *box = ouvreBois();
    ASSERT_NE(nullptr, box);
    TCourantPourTests::Ruche(box->Ruches.GetByName(QStringLiteral("R1")));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Plansderuche1")));
    auto *p = Fenetre().findChild<TPlansForm *>();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->isVisible());
    // R1 has a single visit, and it carries a tkPlans token, hence one row.
    ASSERT_EQ(1u, p->boutons.size());
    // Clearing the current hive first proves that the click itself brings R1 back, rather than
    // finding it still current.
    TCourantPourTests::Ruche(nullptr);
    p->boutons[0]->click();
    EXPECT_EQ(box->Ruches.GetByName(QStringLiteral("R1")), RucheCourante);
    // The row's visit opens in the inspection form, in mode 'm'.
    QCoreApplication::processEvents();
    TVisitForm *v = &Fenetre().VisitForm();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ('m', v->cMod);
}

TEST_F(HistoriqueCommandes, APartnerOfAnotherApiaryIsNamedWithItsApiary)
{
    TOBox pre;
    pre.Nom = QStringLiteral("Pré");
    RucheDeTest(pre, QStringLiteral("R5"));
    // "Pré" is stored but not the one loaded, so its name can appear in the history only if the
    // partner hive is searched for beyond the current apiary.
    Ecrit(pre, QStringLiteral("Pré"));
    TOBox *box = ouvreBois();
    ASSERT_NE(nullptr, box);
    TFigure *r1 = box->Ruches.GetByName(QStringLiteral("R1"));
    TVisite v;
    v.Clear(true);
    v.VisData.dw[dwDate] = PackedOf(12, 6, 2026);
    v.SetToken(u'A', QStringLiteral("~R5")); // brood frames from R5, no count
    // Added to the loaded apiary in memory without saving: the history must be built from there
    // and not from the stored file.
    r1->Visits.PlaceEnOrdre(v);
    TCourantPourTests::Ruche(r1);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Visites2")));
    auto *h = Fenetre().findChild<THistoForm *>();
    ASSERT_NE(nullptr, h);
    EXPECT_TRUE(h->VisitMemo->GetText().contains(QStringLiteral("R5 (Pré)"))) << h->VisitMemo->GetText().toStdString();
}

TEST_F(HistoriqueCommandes, TheApiaryHistoryShowsTheBusyStatusWhileItIsBuilt)
{
    TOBox *box = ouvreBois();
    ASSERT_NE(nullptr, box);
    TCourantPourTests::Ruche(nullptr);
    QStringList vus;
    // Collects each message as it passes, since the busy text has been replaced by the time
    // Execute returns.
    QObject::connect(Fenetre().StatusBar, &QStatusBar::messageChanged, [&vus](const QString &t) { vus << t; });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("VoirHistorique1")));
    EXPECT_TRUE(vus.contains(QStringLiteral("En cours... Patienter pendant la construction de l'historique"))) << vus.join(u'|').toStdString();
    // Then the status as it was: the hive designated by default.
    ASSERT_NE(nullptr, RucheCourante);
    EXPECT_EQ(QStringLiteral("La ruche \"") + RucheCourante->NomR + QStringLiteral("\" est désignée par défaut"), Fenetre().OldStatus);
    // A null cursor means that each override set during the build has been taken off again.
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

TEST_F(HistoriqueCommandes, TheHistoryWindowFitsItsLinesAtMostTheMainWindowAndLevelWithIt)
{
    TOBox *box = ouvreBois();
    ASSERT_NE(nullptr, box);
    Fenetre().resize(1000, 500);
    Fenetre().move(40, 30);
    QCoreApplication::processEvents();
    TFigure *r1 = box->Ruches.GetByName(QStringLiteral("R1"));
    TCourantPourTests::Ruche(r1);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Visites2")));
    auto *h = Fenetre().findChild<THistoForm *>();
    ASSERT_NE(nullptr, h);
    // One visit: a short window.
    EXPECT_GT(h->height(), 130);
    EXPECT_LT(h->height(), 500);
    // Adds 2 x 28 = 56 visits, 57 with the first one, so that the lines need more height than the
    // main window's 500. Stopping at day 28 keeps the dates valid in both months.
    for (int m = 3; m <= 4; ++m)
        for (int d = 1; d <= 28; ++d) {
            TVisite v;
            v.Clear(true);
            v.VisData.dw[dwDate] = PackedOf(d, m, 2026);
            v.VisData.db[dbPopu] = 3;
            r1->Visits.PlaceEnOrdre(v);
        }
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Visites2")));
    EXPECT_EQ(500, h->height());
    // Both windows placed: the history level with the main window's top.
    QCoreApplication::processEvents();
    // Run once more after the pending events, so that the position is worked out with both windows
    // already placed.
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Visites2")));
    EXPECT_EQ(Fenetre().y(), h->y());
}

} // namespace
