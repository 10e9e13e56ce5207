// The charts, the synthesis and the plan copy and print options reached through the command
// table, on an apiary open in its tab.
#include "MainFixture.h"
#include "TestCourant.h"

#include "CadresFixture.h"
#include "uCommandes.h"
#include "uCopyPrint.h"
#include "uEspaceTravail.h"
#include "uEval.h"
#include "uEvalModele.h"
#include "uGraph.h"
#include "uInfoColor.h"
#include "uReglages.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

namespace {

// Runs the chart, synthesis, copy and evaluation commands on an apiary loaded from disk and checks
// the windows they open. ouvreBois writes the apiary of CadresFixture, loads it in a tab and makes
// R1 current; the tests then execute commands by name and fetch the resulting window with visible.
// Several tests change or free the apiary while a window is open, to see that the window follows
// it or closes. The evaluation is modal, so its test queues its actions before the command runs.
struct MainGraphes : MainFixture {
    CadresFixture op;

    // The file has to be written before Charge can read it. The commands are refreshed last, once
    // the current apiary and hive are set.
    void ouvreBois()
    {
        Ecrit(op.bois, QStringLiteral("Bois"));
        ASSERT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true));
        TCourantPourTests::Ruche(RucherCourant->Ruches.GetByName(QStringLiteral("R1")));
        Commandes::MiseAJour();
    }
    // Hidden windows stay children of the main window, so visibility is tested too. Returns null
    // when no window of type T is showing.
    template <class T>
    T *visible()
    {
        for (T *f : Fenetre().findChildren<T *>())
            if (f->isVisible())
                return f;
        return nullptr;
    }
};

} // namespace

TEST_F(MainGraphes, EveryRowOfTheseWindowsIsBound)
{
    // A command can serve several rows, told apart by the tag: Imprimer1Click has 0 for the copy
    // and 1 for the print rows. A touche of 0 means that no key is checked for the row.
    const struct {
        const char *objet;
        const char *commande;
        int tag;
        std::uint16_t touche;
    } rangs[] = {
        {"SynthseS1", "SynthseS1Click", 0, 'S'},       {"Inforapide1", "Inforapide1Click", 1, 106},
        {"Imprimer1", "Imprimer1Click", 1, 0},         {"Copiercommeimage1", "Imprimer1Click", 0, 0},
        {"Encouleur1", "Imprimer1Click", 1, 0},        {"Ennoiretblanc1", "Imprimer1Click", 1, 0},
        {"bPrint", "bPrintClick", 0, 0},               {"Poidsdesruches1", "GraphicClick", 0, 0},
        {"Chutesdevarroas1", "GraphicClick", 1, 0},    {"Courbedepoids1", "Courbedepoids1Click", 0, '8'},
        {"Testsvarroas1", "Testsvarroas1Click", 1, 192}, {"Evaluer1", "Evaluer1Click", 0, 'A'},
        {"Evaluerdesruches1", "Evaluer1Click", 0, 0},
    };
    Fenetre();
    for (const auto &r : rangs) {
        SCOPED_TRACE(r.objet);
        const TLigneCommande *l = LigneLiee(r.objet, r.commande, r.tag);
        ASSERT_NE(nullptr, l);
        if (r.touche) {
            EXPECT_EQ(l, Commandes::LigneDeTouche(r.touche));
        }
    }
}

TEST_F(MainGraphes, TheHiveMenuOpensItsChartsAndTheSynthesisFollowsThePlan)
{
    ouvreBois();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Courbedepoids1")));
    TGraphForm *g = visible<TGraphForm>();
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("\"Bois\" en 2026: Poids de R1 en kg"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Testsvarroas1")));
    // The second chart command reuses the window already open: g is the same object with a new
    // title.
    EXPECT_EQ(g->windowTitle(), QStringLiteral("\"Bois\" en 2026: Chutes journalières de varroas dans R1"));
    g->close();

    ASSERT_TRUE(Commandes::Execute(QStringLiteral("SynthseS1")));
    TInfosForm *s = visible<TInfosForm>();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(s->synthese.ruches, QStringList{QStringLiteral("R1")});
    // With bAjout unchecked the designated hive replaces the list, so R1 gives way to R2. Once it
    // is checked the next hive is appended, which gives R2, R12.
    Fenetre().RucheDesignee(*RucherCourant->Ruches.GetByName(QStringLiteral("R2")), false);
    EXPECT_EQ(s->synthese.ruches, QStringList{QStringLiteral("R2")});
    s->bAjout->setChecked(true);
    Fenetre().RucheDesignee(*RucherCourant->Ruches.GetByName(QStringLiteral("R12")), false);
    EXPECT_EQ(s->synthese.ruches, QStringList({QStringLiteral("R2"), QStringLiteral("R12")}));
}

TEST_F(MainGraphes, CopyOptionsGoToTheApiaryTheyWereOpenedFor)
{
    ouvreBois();
    // Emptied first, so that an image found afterwards can only come from the OK button.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Copiercommeimage1")));
    TCopyPrintForm *c = visible<TCopyPrintForm>();
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Paramètrage de la copie"));
    c->findChild<QPushButton *>(QStringLiteral("bOk"))->click();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    // The apiary closed while the dialog is open: OK does nothing.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Copiercommeimage1")));
    // The dialog stays open while its apiary is released. The pointer c from the first opening is
    // used again, so the dialog has to be the same object both times.
    Espace().Libere(*RucherCourant);
    c->findChild<QPushButton *>(QStringLiteral("bOk"))->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(MainGraphes, AnUndoInTheMainWindowThenAClosedApiaryLeaveTheWindowsNothingFreedToRead)
{
    ouvreBois();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("SynthseS1")));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Courbedepoids1")));
    TInfosForm *s = visible<TInfosForm>();
    TGraphForm *g = visible<TGraphForm>();
    ASSERT_NE(nullptr, s);
    ASSERT_NE(nullptr, g);
    // Defaire1 needs an earlier state to go back to, so one is recorded before it runs.
    RucherCourant->Annulable();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Defaire1")));
    // Every hive was freed and rebuilt: both windows show the new R1.
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->synthese.ruches, QStringList{QStringLiteral("R1")});
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->edRuches->text(), QStringLiteral("R1"));
    // Drawing again makes the chart read its hive after the rebuild; a pointer kept to the old R1
    // would be used here.
    g->DrawAll();
    EXPECT_EQ(g->windowTitle(), QStringLiteral("\"Bois\" en 2026: Poids de R1 en kg"));

    Espace().Libere(*RucherCourant);
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(g->isVisible());
}

TEST_F(MainGraphes, TheEvaluationRatesThroughTheWorkspaceWithOneSnapshotAndLooksWriteNothing)
{
    ouvreBois();
    // The evaluation works with these chosen criteria, so the byte expected at the end of the test
    // depends on them.
    Reglages.CritSel = {3, 2, 1};
    TOBox *box = RucherCourant;
    // Starting point for the undo count: looking must leave it unchanged and rating must raise it
    // by one.
    const std::uint8_t undo0 = box->iUndo();
    ASSERT_FALSE(box->Modified());
    // Acts in the modal window once it runs; whatever happens, the window is closed.
    const auto dansLaFenetre = [this](std::function<void(TEvalForm &)> faire) {
        // The command returns only when the modal window closes, so the action is queued
        // beforehand and runs in that window's own event loop. faire is captured by value because
        // the timer fires after this lambda has returned.
        QTimer::singleShot(0, &Fenetre(), [this, faire] {
            if (TEvalForm *e = visible<TEvalForm>()) {
                faire(*e);
                e->bOk->click();
            } else {
                // Closing whatever modal window is active lets the command return, so the test
                // fails instead of waiting for ever.
                ADD_FAILURE() << "no evaluation window";
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
            }
        });
    };

    // From the apiary menu, looking at another hive: it becomes current, nothing is written.
    QString titre;
    // The title is read before the selection moves to R2, so it still names R1, the hive that was
    // current when the command ran.
    dansLaFenetre([&titre](TEvalForm &e) {
        titre = e.windowTitle();
        e.lbRuches->setCurrentItem(e.lbRuches->findItems(QStringLiteral("R2"), Qt::MatchExactly).value(0));
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Evaluerdesruches1")));
    EXPECT_EQ(QStringLiteral("Evaluation de la colonie R1"), titre);
    EXPECT_FALSE(box->Modified());
    EXPECT_EQ(undo0, box->iUndo());
    ASSERT_NE(nullptr, RucheCourante);
    EXPECT_EQ(QStringLiteral("R2"), RucheCourante->NomR);

    // Key A on R2: one rating, one snapshot.
    dansLaFenetre([](TEvalForm &e) {
        for (auto [g, i] : {std::pair{e.rgProduct, 3}, {e.rgDouce, 3}, {e.rgPropre, 2}}) {
            // The pointer is first moved over the group, then the button is found by the group's
            // object name followed by its index. The click lands near the left edge at mid-height,
            // on the round mark, because a radio button does not react over its whole width.
            e.Panel1MouseMove(g->geometry().center());
            QRadioButton *r = g->findChild<QRadioButton *>(g->objectName() + QString::number(i));
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        }
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Evaluer1")));
    EXPECT_EQ(155, box->Ruches.GetByName(QStringLiteral("R2"))->PropRuche[OctetEvaluation]);
    EXPECT_TRUE(box->Modified());
    // Three criteria were clicked but the undo count rises by one: the window's changes form a
    // single step for the user.
    EXPECT_EQ(undo0 + 1, box->iUndo());
}
