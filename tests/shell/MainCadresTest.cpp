// The frame windows reached from the hive menu and the keys through the command table: the
// body frames' equipment (view-only), the transfer diagram across apiaries without opening
// a tab, and the attribute chooser with its legend question.
#include "MainFixture.h"
#include "TestCourant.h"

#include "CadresFixture.h"
#include "uCadres.h"
#include "uChoixEncad.h"
#include "uCommandes.h"
#include "uDefCadres.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Adds two sample apiaries to the main window's fixture. They are written to disk so that the
// commands read them as they would a user's files.
struct MainCadres : MainFixture {
    CadresFixture op;

    // Writes both apiaries but opens only "Bois", which leaves "Pré" reachable from disk alone. R1
    // becomes the current hive before the commands are updated, since they act on it. A failed
    // ASSERT here leaves this helper only, not the calling test.
    void ouvreBois()
    {
        Ecrit(op.bois, QStringLiteral("Bois"));
        Ecrit(op.pre, QStringLiteral("Pré"));
        ASSERT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true));
        TCourantPourTests::Ruche(RucherCourant->Ruches.GetByName(QStringLiteral("R1")));
        Commandes::MiseAJour();
    }
};

TEST_F(MainCadres, TheRowsOfTheHiveMenuAndTheirKeys)
{
    // A key of 0 marks a row without a shortcut. The first two rows share one command and differ
    // by their tag, 0 for the fill and 1 for the outline.
    const struct {
        const char *objet;
        const char *menu;
        const char *caption;
        std::uint16_t touche;
        const char *commande;
        int tag;
    } rangs[] = {
        {"Lencadrement1", "Colorer1", "L'encadrement   F", 'F', "ColorerCadre1Click", 0},
        {"Lecontour1", "Colorer1", "Le contour", 0, "ColorerCadre1Click", 1},
        {"Cadresdecorps1", "Voir2", "Cadres de corps    :", 191, "Cadresdecorps1Click", 0},
        {"Suividescadres1", "Voir2", "Suivi des cadres     U", 'U', "Suividescadres1Click", 0},
    };
    // Called for its effect: the window has to exist before the commands are checked as built.
    Fenetre();
    for (const auto &r : rangs) {
        SCOPED_TRACE(r.objet);
        const TLigneCommande *l = Commandes::Ligne(QLatin1String(r.objet));
        ASSERT_NE(nullptr, l);
        EXPECT_EQ(QString::fromUtf8(r.caption), l->caption);
        EXPECT_EQ(QLatin1String(r.menu), l->menu);
        EXPECT_EQ(QLatin1String(r.commande), l->commande);
        EXPECT_EQ(r.tag, l->tag);
        EXPECT_TRUE(Commandes::Construite(l->commande));
        if (r.touche) {
            // Pointers are compared, so the key must lead to this very row of the table and not to
            // another with the same command.
            EXPECT_EQ(l, Commandes::LigneDeTouche(r.touche));
        }
    }
}

TEST_F(MainCadres, TheBodyFramesItemOpensTheEquipmentViewOnly)
{
    ouvreBois();
    RucheCourante->Cadres[0] = 0x10;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Cadresdecorps1")));
    ASSERT_NE(nullptr, DefCadresForm);
    EXPECT_TRUE(DefCadresForm->isVisible());
    EXPECT_EQ(QStringLiteral("R1 : Equipement du corps 1"), DefCadresForm->windowTitle());
    // isVisibleTo tells whether the button itself is hidden, whatever the state of the window
    // around it.
    EXPECT_FALSE(DefCadresForm->bCancel->isVisibleTo(DefCadresForm));
    EXPECT_TRUE(DefCadresForm->Modele()->VueSeule());
    // Closed here so that the visibility checked last can come only from the key.
    DefCadresForm->close();
    // The key ':' runs the same command.
    EXPECT_TRUE(Commandes::Execute(*Commandes::LigneDeTouche(191), TAppel{}));
    EXPECT_TRUE(DefCadresForm->isVisible());
}

TEST_F(MainCadres, TheDiagramFollowsFramesIntoAnotherApiaryWithoutOpeningItsTab)
{
    ouvreBois();
    // The tab count and the current apiary are noted first, to show afterwards that reading "Pré"
    // changed neither.
    const int onglets = Fenetre().NbOnglets();
    TOBox *courant = RucherCourant;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Suividescadres1")));
    ASSERT_NE(nullptr, CadresForm);
    EXPECT_TRUE(CadresForm->isVisible());
    EXPECT_TRUE(CadresForm->bSouches->isEnabled()); // the hive chooser is installed
    const QStringList &l = CadresForm->Diagramme().slCad;
    ASSERT_EQ(6, l.size());
    EXPECT_EQ(QStringLiteral("C R2   P5  (Pré) 05/05/2026"), l[4]);
    EXPECT_EQ(QStringLiteral("B P5   R2  (Bois) 06/05/2026"), l[5]);
    EXPECT_EQ(onglets, Fenetre().NbOnglets());
    EXPECT_EQ(courant, RucherCourant);
    EXPECT_FALSE(RucherCourant->Modified());
    // The node pop-up reads the other apiary quietly too.
    TestBoxes::Answer(mrOk);
    CadresForm->TVClick(CadresForm->TV->topLevelItem(0)->child(1)->child(1));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ruche(tte) P5:\r\r3 cadres de couvain ajoutés\r"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(onglets, Fenetre().NbOnglets());
}

TEST_F(MainCadres, TheAttributeItemsOpenTheFillAndTheOutlineChooser)
{
    // Both legends are filled, because a legend without entries makes the chooser ask a question
    // first, as the last test shows.
    ReglagesFenetres.legendeRemplissage = LegendeRemplissageDefaut();
    ReglagesFenetres.legendeContour = LegendeContourDefaut();
    ouvreBois();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Lencadrement1")));
    ASSERT_NE(nullptr, ChoixEncadForm);
    EXPECT_TRUE(ChoixEncadForm->isVisible());
    EXPECT_EQ(QStringLiteral("Remplissage du Encad. Cliquer sur une ligne pour choisir"), ChoixEncadForm->windowTitle());
    EXPECT_TRUE(ChoixEncadForm->bRuches->isEnabled());
    // The chooser is still open from the fill command; the same window switches to the outline and
    // changes its title.
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Lecontour1")));
    EXPECT_EQ(QStringLiteral("Contour du Encad. Cliquer sur une ligne pour choisir"), ChoixEncadForm->windowTitle());
    ChoixEncadForm->close();
    // The key F is the fill chooser.
    EXPECT_TRUE(Commandes::Execute(*Commandes::LigneDeTouche('F'), TAppel{}));
    // The title last said "Contour", so this start can only come from the key having switched the
    // chooser back to the fill.
    EXPECT_TRUE(ChoixEncadForm->windowTitle().startsWith(QStringLiteral("Remplissage")));
}

TEST_F(MainCadres, WithoutALegendTheChooserAsksFirstAndNoStops)
{
    ReglagesFenetres.legendeRemplissage = LegendeRemplissageDefaut();
    // Holds only its "*" title line and no entry. The question is expected although the fill item
    // is run and the fill legend is complete, so one legend without entries is enough to raise it.
    ReglagesFenetres.legendeContour = QStringList{QStringLiteral("*Légende des contours")};
    ouvreBois();
    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Lencadrement1")));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune légende de couleur n'a encore été définie\r\rLa définir maintenant ?"),
              TestBoxes::Shown()[0].texte);
    // The form may not have been created at all or may exist hidden; either way the refusal must
    // leave no chooser on screen.
    EXPECT_TRUE(ChoixEncadForm == nullptr || !ChoixEncadForm->isVisible());
}

} // namespace
