// The rows of the plan history: seasons, positions, labels and the old plan form.
#include "FakeVisitHotes.h"
#include "QtPrinters.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uPlansHistorique.h"
#include "uRucherOutils.h"

#include <gtest/gtest.h>

namespace {

struct PlansHisto : testing::Test {
    TOBox box;
    TFigure *r1 = nullptr;

    void SetUp() override
    {
        // The current season is derived from today's date, so the date is fixed to keep 2024 as
        // the current season and 2023 as the previous one.
        FixToday(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        r1 = RucheDeTest(box, QStringLiteral("R1"));
    }

    void visite(std::uint16_t d, const QString &plans) { VisiteAvecPlans(*r1, d, plans); }

    // The visits go in from oldest to newest, the reverse of the expected rows. The October visit
    // has no plan and must not give a row.
    void deuxSaisons()
    {
        visite(PackedOf(12, 9, 2023), QStringLiteral("|ccmm"));
        visite(PackedOf(2, 10, 2023), QString());
        // "+" separates the segments. The first two are bodies; "mmm" is the ninth, after six
        // empty ones, and is read as super 1.
        visite(PackedOf(3, 4, 2024), QStringLiteral("ccc+cm+++++++mmm"));
        visite(PackedOf(5, 6, 2024), QStringLiteral("cccc"));
    }

    static std::vector<std::uint16_t> dates(const THistoPlans &h)
    {
        std::vector<std::uint16_t> d;
        for (const TLignePlans &l : h.Lignes)
            d.push_back(l.Date);
        return d;
    }
};

// Without any visit even the "Aucun plan" label is missing, unlike a hive whose visits all belong
// to another season.
TEST_F(PlansHisto, AHiveWithoutVisitsHasNoRowAndNoLabel)
{
    const THistoPlans h = HistoPlans(*r1, apDeux);
    EXPECT_TRUE(h.Lignes.empty());
    EXPECT_TRUE(h.Etiquettes.empty());
}

TEST_F(PlansHisto, TheCurrentSeasonNewestFirstUnderItsLabel)
{
    deuxSaisons();
    const THistoPlans h = HistoPlans(*r1, apCourante);
    EXPECT_EQ((std::vector<std::uint16_t>{PackedOf(5, 6, 2024), PackedOf(3, 4, 2024)}), dates(h));
    ASSERT_EQ(1u, h.Etiquettes.size());
    EXPECT_EQ(QStringLiteral(" Evolution de R1 en 2024 "), h.Etiquettes[0].Texte);
    // The label is at 8 and the first row at 40; rows then follow every 75, which puts the second
    // at 115.
    EXPECT_EQ(8, h.Etiquettes[0].Top);
    EXPECT_EQ(CouleurAnnee(24), h.Etiquettes[0].Couleur);
    EXPECT_EQ(40, h.Lignes[0].Y);
    EXPECT_EQ(115, h.Lignes[1].Y);
    const TLignePlans &avril = h.Lignes[1];
    EXPECT_EQ(QStringLiteral("3/4"), avril.Legende);
    EXPECT_EQ(QStringLiteral("Cliquer pour voir / modifier la visite du 3 Avril 2024"), avril.Aide);
    // Body 1, body 2 and super 1; blank segments give no plan.
    ASSERT_EQ(3u, avril.Plans.size());
    EXPECT_EQ(QStringLiteral("Corps 1"), avril.Plans[0].Aide);
    // A plan is filled with blanks up to the frame count: 10 characters for this body, 9 for the
    // super below.
    EXPECT_EQ(QStringLiteral("ccc       "), avril.Plans[0].Plan);
    EXPECT_EQ(40, avril.Plans[0].X);
    EXPECT_EQ(160, avril.Plans[0].Largeur);
    EXPECT_EQ(QStringLiteral("Corps 2"), avril.Plans[1].Aide);
    // The second plan starts 15 after the end of the first: 40 + 160 + 15 = 215.
    EXPECT_EQ(215, avril.Plans[1].X);
    EXPECT_EQ(QStringLiteral("Hausse 1"), avril.Plans[2].Aide);
    EXPECT_TRUE(avril.Plans[2].Hausse);
    EXPECT_EQ(9, avril.Plans[2].Cadres);
    EXPECT_EQ(QStringLiteral("mmm      "), avril.Plans[2].Plan);
    EXPECT_FALSE(h.Converti);
}

TEST_F(PlansHisto, BothSeasonsAndTheEarlierOnes)
{
    deuxSaisons();
    const THistoPlans h = HistoPlans(*r1, apDeux);
    EXPECT_EQ((std::vector<std::uint16_t>{PackedOf(5, 6, 2024), PackedOf(3, 4, 2024), PackedOf(12, 9, 2023)}), dates(h));
    ASSERT_EQ(2u, h.Etiquettes.size());
    EXPECT_EQ(QStringLiteral(" Evolution de R1 en 2024 "), h.Etiquettes[0].Texte);
    EXPECT_EQ(8, h.Etiquettes[0].Top);
    EXPECT_EQ(QStringLiteral(" Evolution de R1 en 2023 "), h.Etiquettes[1].Texte);
    // The second label takes the place of the next row, 115 + 75 = 190, and its own first row
    // comes 34 lower, at 224.
    EXPECT_EQ(190, h.Etiquettes[1].Top);
    EXPECT_EQ(224, h.Lignes[2].Y);

    const THistoPlans p = HistoPlans(*r1, apPrecedente);
    EXPECT_EQ((std::vector<std::uint16_t>{PackedOf(12, 9, 2023)}), dates(p));
    ASSERT_EQ(1u, p.Etiquettes.size());
    EXPECT_EQ(QStringLiteral(" Evolution de R1 en 2023 "), p.Etiquettes[0].Texte);
    // Shown alone, the earlier season starts again from the top instead of keeping its place under
    // the current one.
    EXPECT_EQ(40, p.Lignes[0].Y);
}

TEST_F(PlansHisto, ASeasonWithoutPlansHasItsLabelOnly)
{
    visite(PackedOf(12, 9, 2023), QStringLiteral("|ccmm"));
    THistoPlans h = HistoPlans(*r1, apCourante);
    EXPECT_TRUE(h.Lignes.empty());
    ASSERT_EQ(1u, h.Etiquettes.size());
    EXPECT_EQ(QStringLiteral(" Aucun plan pour R1 en 2024 "), h.Etiquettes[0].Texte);
    // Without a visit of this season every visit is an earlier one.
    h = HistoPlans(*r1, apPrecedente);
    EXPECT_EQ(1u, h.Lignes.size());
    h = HistoPlans(*r1, apDeux);
    // The current season keeps its label even without a row, so the earlier rows are not taken for
    // those of 2024.
    ASSERT_EQ(2u, h.Etiquettes.size());
    EXPECT_EQ(QStringLiteral(" Aucun plan pour R1 en 2024 "), h.Etiquettes[0].Texte);
    EXPECT_EQ(QStringLiteral(" Evolution de R1 en 2023 "), h.Etiquettes[1].Texte);
}

TEST_F(PlansHisto, AnOldFormPlanIsConvertedAndStoredBack)
{
    visite(PackedOf(5, 6, 2024), QStringLiteral("cc-mm"));
    // The "-" marks the old form. HistoPlans also changes the stored visit, so this call has to
    // come before the visit is read back.
    const THistoPlans h = HistoPlans(*r1, apCourante);
    EXPECT_TRUE(h.Converti);
    TVisite v;
    r1->Visits.vGet(0, v);
    EXPECT_FALSE(v.GetToken(tkPlans).contains(u'-'));
    ASSERT_EQ(1u, h.Lignes.size());
    // The first call stored the new form, so a second one finds nothing to convert.
    EXPECT_FALSE(HistoPlans(*r1, apCourante).Converti);
}

} // namespace
