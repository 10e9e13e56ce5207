// The nucleus form driven inside its modal run: the plan it offers, the frame count, the
// creation visit and where the nucleus goes.
#include "DossierDonneesTemp.h"
#include "FakeHoteRucher.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uPlanRuche.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRuchette.h"
#include "uRuchetteModele.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class EspaceFormRuchette final : public IEspaceRuchette {
public:
    TOBox *OuvreRucher(const QString &r) override { return autre && autre->Nom == r ? autre : nullptr; }
    TOBox *NouveauRucher() override { return nullptr; }
    bool Enleve(TOBox &box, TFigure &f) override
    {
        box.LibereFigure(&f);
        return true;
    }
    bool Renomme(TOBox &, TFigure &) override { return false; }
    void Montre(TOBox &) override {}
    TOBox *autre = nullptr;
};

struct FenetreRuchette : testing::Test {
    DossierDonneesTemp dossier;
    FakeHoteRucher hote;
    TOBox pre, bois;
    // Declared before the form, so it is destroyed after it: the form is given its address.
    EspaceFormRuchette espace;
    TFigure *r5 = nullptr;
    TFigure *n3 = nullptr;
    TRuchetteForm form;
    // The same day as the one fixed in SetUp; vGet needs it to find the creation visit.
    const std::uint16_t jour = PackedOf(12, 5, 2024);

    void SetUp() override
    {
        FixToday(12, 5, 2024);
        // The boxes themselves are in memory; this gives both names a folder in the data directory
        // too.
        for (const char *r : {"Bois", "Le Pré"})
            QDir().mkpath(CheminRucher(QString::fromUtf8(r)));
        pre.Nom = QStringLiteral("Le Pré");
        bois.Nom = QStringLiteral("Bois");
        r5 = pre.NouvelleFigure();
        r5->NomR = QStringLiteral("R5");
        n3 = pre.NouvelleFigure();
        n3->NomR = QStringLiteral("N3");
        pre.Ruches.PlaceEnOrdre(r5);
        pre.Ruches.PlaceEnOrdre(n3);
        n3->Reine[3] = etCellule;
        espace.autre = &bois;
        form.SetEspace(&espace);
        form.DateCreation = jour;
    }
    void puis(std::function<void()> geste) { QTimer::singleShot(0, &form, std::move(geste)); }
};

TEST_F(FenetreRuchette, ThreeBroodFramesOfferAPlanAndTheFrameCountFollows)
{
    puis([this] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Compléter la ruchette N3"));
        EXPECT_EQ(form.lbNom->text(), QStringLiteral("N3"));
        EXPECT_FALSE(form.lbAlerte->isVisibleTo(&form));
        // Three brood frames are laid out from the second place, after an empty one.
        EXPECT_EQ(form.Plan->GetPlan(false).left(6), QStringLiteral(" ccc  "));
        EXPECT_EQ(form.cboxRucher->currentText(), QStringLiteral("Le Pré"));
        EXPECT_EQ(form.cboxRucher->itemText(form.cboxRucher->count() - 1), QStringLiteral("Nouveau rucher"));
        // Going down to four frames leaves just enough room: the empty place and the three brood
        // frames.
        form.cboxCadres->setCurrentText(QStringLiteral("4"));
        EXPECT_EQ(form.Plan->GetPlan(false).left(4), QStringLiteral(" ccc"));
        form.bOk->click();
    });
    form.Go(*r5, *n3, 3, 1, 0, QStringLiteral("La souche R5 a toujours sa reine."), 0);
    TVisite v;
    ASSERT_NE(n3->Visits.vGet(jour, v), AucunIndex);
    // The stored plan is filled up with dashes after the fourth frame: four places in use, then
    // four dashes.
    EXPECT_EQ(v.GetToken(tkPlans), QStringLiteral(" ccc----"));
    EXPECT_EQ(v.Rem, QStringLiteral("Création nouvelle colonie depuis R5 (rucher \"Le Pré\")²Cellule royale ajoutée"));
    // The frame count chosen in the form is written on the hive as well as in the plan.
    EXPECT_EQ(n3->PropRuche[ppCadresCorps], 4);
    EXPECT_TRUE(pre.Ruches.Contient(n3));
}

TEST_F(FenetreRuchette, NoBroodWarnsAndTheNucleusCanGoElsewhere)
{
    puis([this] {
        EXPECT_TRUE(form.lbAlerte->isVisibleTo(&form));
        EXPECT_EQ(form.lbAlerte->text(), QStringLiteral("Pas de couvain dans la ruchette"));
        // Without brood the six places stay blank, but the form still lets the user go on.
        EXPECT_EQ(form.Plan->GetPlan(false).left(6), QStringLiteral("      "));
        form.cboxRucher->setCurrentText(QStringLiteral("Bois"));
        form.bOk->click();
    });
    form.Go(*r5, *n3, 0, 0, 0, QString(), 2);
    // Fetched by name from Bois and not through n3, which Enleve has released from its box during
    // the move.
    const TFigure *g = bois.Ruches.GetByName(QStringLiteral("N3"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Top, 180);
    EXPECT_EQ(g->Visits.Count(), 1);
    // The nucleus has moved and was not copied.
    EXPECT_FALSE(pre.Ruches.GetByName(QStringLiteral("N3")));
}

// The nucleus is in the apiary before the form opens: Esc keeps what the form shows.
TEST_F(FenetreRuchette, EscapeStoresTheCreationVisitAsShown)
{
    // Nothing is touched before Esc, so what gets stored is the plan offered at the opening.
    puis([this] { QTest::keyClick(&form, Qt::Key_Escape); });
    form.Go(*r5, *n3, 3, 1, 0, QString(), 0);
    TVisite v;
    // For a dialog one would expect Esc to drop everything; here the visit must be found.
    ASSERT_NE(n3->Visits.vGet(jour, v), AucunIndex);
    EXPECT_EQ(v.GetToken(tkPlans).left(4), QStringLiteral(" ccc"));
    EXPECT_TRUE(pre.Ruches.Contient(n3));
}

} // namespace
