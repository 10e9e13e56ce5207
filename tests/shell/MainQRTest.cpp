// The QR windows reached through the command table: key W and "&Préparer" open the link window
// on the current apiary, "Etiqueter" the label of the hive, "Réaliser étiquettes" the labels of
// the apiary; the label window lets go of an apiary whose tab closes.
#include "MainFixture.h"
#include "TestCourant.h"

#include "FakeNetState.h"
#include "uCommandes.h"
#include "uPrepVis.h"
#include "uQRCode.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Opens the link window and the label window through the command table and checks the link or
// labels they prepare. ouvreBois writes an apiary "Bois" with R1 and R2, loads it in a tab and
// makes R2 current. The fake network state reports a connection during each test. The link window
// is modal, so its test reads it from a queued timer; the label window is not, and is looked at
// after the command returns.
struct MainQR : MainFixture {
    FakeNetState reseau{true};

    void ouvreBois()
    {
        TOBox bois;
        bois.Nom = QStringLiteral("Bois");
        for (const char *n : {"R1", "R2"}) {
            // Name and type are filled in before PlaceEnOrdre puts the hive at its place in the
            // list.
            TFigure *f = bois.NouvelleFigure();
            f->NomR = QString::fromLatin1(n);
            f->cTyp = 'R';
            bois.Ruches.PlaceEnOrdre(f);
        }
        Ecrit(bois, QStringLiteral("Bois"));
        ASSERT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true));
        // R2 rather than the first hive, so that a label made for the current hive differs from
        // one made for the first in the list.
        TCourantPourTests::Ruche(RucherCourant->Ruches.GetByName(QStringLiteral("R2")));
        Commandes::MiseAJour();
    }
};

TEST_F(MainQR, TheThreeCommandsAreBuiltWithTheirRowsAndKey)
{
    Fenetre();
    const struct {
        const char *objet;
        const char *commande;
        int tag;
    } rangs[] = {
        {"Preparer1", "EnvoyerMail1Click", 0},
        {"Etiqueter1", "Etiqueter1Click", 0},
        {"Realiseretiquettes1", "Realiseretiquettes1Click", 1},
    };
    for (const auto &r : rangs) {
        const TLigneCommande *l = Commandes::Ligne(QLatin1String(r.objet));
        // Stops the test on an absent row, before l is dereferenced below.
        ASSERT_NE(nullptr, l) << r.objet;
        EXPECT_EQ(QLatin1String(r.commande), l->commande);
        EXPECT_EQ(r.tag, l->tag);
        EXPECT_TRUE(Commandes::Construite(l->commande)) << r.objet;
    }
    EXPECT_EQ(QStringLiteral("Preparer1"), Commandes::LigneDeTouche('W')->objet);
}

TEST_F(MainQR, KeyWOpensTheLinkWindowOnTheCurrentApiaryWithTheBeekeepersAddress)
{
    Reglages.mail = QStringLiteral("a@b.fr");
    ouvreBois();
    QString lien;
    bool modale = false;
    // Runs inside the modal window's event loop. What it sees is copied to locals and checked
    // after the click on bClose has let the command return.
    QTimer::singleShot(0, &Fenetre(), [&] {
        ASSERT_NE(nullptr, prepVisForm);
        modale = prepVisForm->isModal() && prepVisForm->isVisible();
        lien = prepVisForm->Lien();
        prepVisForm->bClose->click();
    });
    ASSERT_TRUE(Commandes::Execute(*Commandes::LigneDeTouche('W'), TAppel{}));
    EXPECT_TRUE(modale);
    EXPECT_EQ(SiteEditeur + QStringLiteral("Melvafon.php?o=7&r=Bois&m=a%40b.fr&u=R1R2"), lien);
    EXPECT_FALSE(prepVisForm->isVisible());
}

TEST_F(MainQR, TheLabelItemsOpenTheLabelWindowOnTheHiveOrTheApiary)
{
    ouvreBois();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Etiqueter1")));
    ASSERT_NE(nullptr, qrForm);
    EXPECT_TRUE(qrForm->isVisible());
    // q is 0 when the window works for one hive and 1 when it works for the apiary; the same
    // window is switched from one to the other.
    EXPECT_EQ(0, qrForm->q);
    EXPECT_EQ(QStringLiteral("Exporter le code de R2"), qrForm->bExport->text());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Realiseretiquettes1")));
    EXPECT_EQ(1, qrForm->q);
    EXPECT_EQ(QStringLiteral("Etiquettes pour Bois"), qrForm->bExport->text());
    // One label for each hive of the apiary, R1 and R2.
    EXPECT_EQ(2u, qrForm->Etiquettes().size());
    // The tab closes: the window goes with its apiary.
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Fermer1")));
    EXPECT_FALSE(qrForm->isVisible());
    // Hiding is not enough: the labels come from an apiary that is no longer open, so the list is
    // emptied too.
    EXPECT_TRUE(qrForm->Etiquettes().empty());
}

} // namespace
