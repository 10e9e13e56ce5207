// The tabular reports reached through the command table and the operation tree, on an apiary
// open in its tab.
#include "MainFixture.h"
#include "uArbreExploit.h"

#include "CadresFixture.h"
#include "uCommandes.h"
#include "uEspaceTravail.h"
#include "uReglages.h"
#include "uTable.h"

#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QTreeWidget>

namespace {

struct MainTableaux : MainFixture {
    CadresFixture op;

    // Fills the three blocks of settings and opens the apiary written from the shared plan. An
    // ASSERT that fails here only returns from this helper, so the test that called it goes on to
    // its own checks.
    void ouvreBois()
    {
        Reglages.Apicult = QStringLiteral("Jean Dupont\r\n1 rue\r\n\r\n\r\n0102\r\nj@val.fr\r\nDSV\r\n123");
        Reglages.VetCons = QStringLiteral("Dr Véto\r\nClinique\r\n0203\r\nv@val.fr");
        Reglages.AgSan = QStringLiteral("Agent\r\nMairie\r\n0304\r\na@val.fr");
        Ecrit(op.bois, QStringLiteral("Bois"));
        ASSERT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true));
        Commandes::MiseAJour();
    }
    // First table window found on screen, or null. Hidden ones are skipped, so null also covers a
    // report that exists but is not shown.
    TTableForm *visible()
    {
        for (TTableForm *f : Fenetre().findChildren<TTableForm *>())
            if (f->isVisible())
                return f;
        return nullptr;
    }
};

TEST_F(MainTableaux, EveryRowOfTheWindowIsBound)
{
    // Three objects share one command and differ by the tag alone, so a wrong tag would lead to a
    // neighbouring report.
    const struct {
        const char *objet;
        const char *commande;
        int tag;
    } rangs[] = {
        {"Construireunrapport1", "RapElevClick", 0}, {"Etatdesreines1", "RapElevClick", 1},
        {"Intervenants1", "RapElevClick", 2},        {"Resume1", "Resume1Click", 3},
    };
    Fenetre();
    for (const auto &r : rangs)
        LigneLiee(r.objet, r.commande, r.tag);
    // The key R leads to the same command and tag as Etatdesreines1.
    const TLigneCommande *r = Commandes::LigneDeTouche('R');
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(QStringLiteral("RapElevClick"), r->commande);
    EXPECT_EQ(1, r->tag);
}

TEST_F(MainTableaux, TheApiaryReportsFollowTheTabAndCloseWithIt)
{
    ouvreBois();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Etatdesreines1")));
    TTableForm *t = visible();
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(QStringLiteral("Etat des reines"), t->windowTitle());
    EXPECT_TRUE(t->HV->toPlainText().contains(QStringLiteral("Etat des reines le ")));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Resume1")));
    // Same pointer as before: the second report reuses the window of the first and changes its
    // title and text.
    EXPECT_EQ(t, visible());
    EXPECT_EQ(QStringLiteral("Résumé des actions"), t->windowTitle());
    EXPECT_TRUE(t->HV->toPlainText().contains(QStringLiteral("Légende des sigles utilisés:")));
    // Releasing the apiary must also take its report off the screen.
    Espace().Libere(*RucherCourant);
    EXPECT_EQ(nullptr, visible());
}

TEST_F(MainTableaux, TheTreeRootOpensTheOperationSheet)
{
    ouvreBois();
    TmainForm &f = Fenetre();
    // The tree needs a size and a root item before visualItemRect gives a usable height for the
    // clicks.
    f.resize(1200, 900);
    f.show();
    f.ExecuteJob(JobExploitTV);
    QTreeWidgetItem *racine = f.ExploitTV->topLevelItem(0);
    ASSERT_NE(nullptr, racine);
    const int y = f.ExploitTV->visualItemRect(racine).center().y();
    // Both clicks fall on the root's row: x = 30 opens nothing and x = 60 opens the sheet.
    f.ArbreExploit().ExploitTVMouseDown(Qt::LeftButton, 30, y);
    EXPECT_EQ(nullptr, visible());
    f.ArbreExploit().ExploitTVMouseDown(Qt::LeftButton, 60, y);
    TTableForm *t = visible();
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(QStringLiteral("Exploitation"), t->windowTitle());
    EXPECT_TRUE(t->HV->toPlainText().contains(QStringLiteral("Vétérinaire conseil")));
}

} // namespace
