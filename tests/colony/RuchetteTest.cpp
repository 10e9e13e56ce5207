// A nucleus made by a division, without the form: its first plan, its creation visit, and its
// placement, which moves it whole or leaves it where it was.
#include "AvisEdition.h"
#include "TestEdition.h"
#include "FakeHoteRucher.h"
#include "FakeVisitHotes.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uRichInfo.h"
#include "uRuchetteModele.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The workspace as the placement sees it: apiaries by name, a new one when given, what was asked.
class FakeEspaceRuchette final : public IEspaceRuchette {
public:
    // The name is logged before the search, so a request for an apiary that does not exist leaves
    // its trace too. An unknown name gives nullptr, which is how the tests play a destination that
    // has disappeared.
    TOBox *OuvreRucher(const QString &rucher) override
    {
        ouverts << rucher;
        for (TOBox *b : ruchers)
            if (b->Nom == rucher)
                return b;
        return nullptr;
    }
    TOBox *NouveauRucher() override
    {
        // Requests for a new apiary go into the same list as the openings by name, so one empty
        // list proves that neither kind was asked for.
        ouverts << QStringLiteral("+");
        return nouveau;
    }
    bool Enleve(TOBox &box, TFigure &f) override
    {
        // The name is read before the box lets go of the figure, so the log does not depend on
        // what the release does to it.
        enleves << f.NomR;
        box.LibereFigure(&f);
        return true;
    }
    bool Renomme(TOBox &, TFigure &f) override
    {
        // An empty proposed name plays a rename the user gives up: the figure keeps its name and
        // the caller gets false.
        if (nomPropose.isEmpty())
            return false;
        f.NomR = nomPropose;
        return true;
    }
    void Montre(TOBox &box) override { montres << box.Nom; }

    // Plain pointers, not owned: the fixture's boxes are declared before this fake and so outlive
    // it.
    std::vector<TOBox *> ruchers;
    TOBox *nouveau = nullptr;
    QString nomPropose;
    QStringList ouverts, enleves, montres;
};

struct Ruchette : testing::Test {
    FakeHoteRucher hote;
    // Declared before espace, which keeps pointers to both, so that they are destroyed after it.
    TOBox ici, loin;
    FakeEspaceRuchette espace;
    TFigure *r5 = nullptr;
    TFigure *n3 = nullptr;
    TVisite creation;
    const std::uint16_t jour = PackedOf(12, 5, 2024);

    void SetUp() override
    {
        // Today is fixed to the same day as jour, so the creation visit is dated today whatever
        // the day the tests run.
        FixToday(12, 5, 2024);
        ici.Nom = QStringLiteral("Le Pré");
        loin.Nom = QStringLiteral("Bois");
        RucheDeTest(loin, QStringLiteral("R1"));
        r5 = RucheDeTest(ici, QStringLiteral("R5"));
        n3 = RucheDeTest(ici, QStringLiteral("N3"));
        n3->cTyp = 'N';
        // The state must be set before VisiteCreation, which takes the end of its remark from the
        // nucleus's queen: here it gives "Cellule royale ajoutée".
        n3->Reine[3] = etCellule;
        espace.ruchers = {&ici, &loin};
        // Two steps in this order: the first fills creation with 3 brood and 1 provision frames
        // from R5, the second stores that visit in N3 with its plan and 6 frames. Every test
        // therefore starts with one visit already in N3.
        VisiteCreation(creation, jour, r5->NomR, ici.Nom, *n3, 3, 1);
        StockeCreation(*n3, creation, QStringLiteral("cccbgg"), false, 6);
    }
};

TEST_F(Ruchette, FirstPlanByBroodFrames)
{
    struct Cas {
        int nCC, nCadres;
        // The plan leaves one gap on the left, then one c per brood frame, and is padded to the
        // frame count: 3 of 6 gives one space, ccc, two spaces. With 6 of 6 the gap pushes the
        // last c out and five remain, while 7 of 6 gives a blank plan instead of a cut one.
        const char *plan;
    } const cas[] = {
        {3, 6, " ccc  "}, {0, 6, "      "}, {7, 6, "      "}, {1, 3, " c "}, {6, 8, " cccccc "}, {6, 6, " ccccc"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(PlanInitialRuchette(c.nCC, c.nCadres), QLatin1String(c.plan)) << c.nCC << '/' << c.nCadres;
}

TEST_F(Ruchette, PlanFollowsTheFrameCount)
{
    // A longer plan is padded on the right, a shorter one is cut on the right: at 3 frames the gap
    // and two c stay, and the third brood frame is lost.
    EXPECT_EQ(PlanAuNombre(QStringLiteral(" ccc  "), 8), QStringLiteral(" ccc    "));
    EXPECT_EQ(PlanAuNombre(QStringLiteral(" ccc  "), 3), QStringLiteral(" cc"));
}

TEST_F(Ruchette, SummaryNamesTheFramesToAdd)
{
    // The first number is the provision frames, the second the wax. Each line takes its own
    // singular or plural, and a count of zero drops its line, but the line about partitions stays.
    EXPECT_EQ(ResumeRuchette(2, 1),
              QStringLiteral("Compléter le plan avec:\r  2 cadres de provision\r  1 cadre de cire\r  Une ou deux partitions"));
    EXPECT_EQ(ResumeRuchette(0, 0), QStringLiteral("Compléter le plan avec:\r  Une ou deux partitions"));
}

TEST_F(Ruchette, CreationRemarkSaysWhatTheQueenIs)
{
    // Several states share one ending, and two have none. The remark still keeps its ² separator
    // in front of the empty ending.
    struct Cas {
        std::uint16_t etat;
        const char *fin;
    } const cas[] = {
        {0, "Reine en ponte"}, {4, "Reine en ponte"}, {10, "Reine en ponte"}, {5, "Cellule royale ajoutée"},
        {9, "Elevage avec les oeufs présents"}, {6, ""}, {etAucun, ""},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(RemarqueCreation(QStringLiteral("R5"), QStringLiteral("Le Pré"), c.etat),
                  QStringLiteral("Création nouvelle colonie depuis R5 (rucher \"Le Pré\")²") + QString::fromUtf8(c.fin))
            << c.etat;
}

TEST_F(Ruchette, CreationVisitHoldsFramesSourcesAndPlan)
{
    TVisite v;
    ASSERT_NE(n3->Visits.vGet(jour, v), AucunIndex);
    EXPECT_EQ(v.Rem, QStringLiteral("Création nouvelle colonie depuis R5 (rucher \"Le Pré\")²Cellule royale ajoutée"));
    EXPECT_EQ(v.VisData.db[dbCCajout], 3);
    EXPECT_EQ(v.VisData.db[dbCPajout], 1);
    EXPECT_EQ(v.GetToken(tkCPsource), QStringLiteral("R5"));
    // The six letters are filled up with dashes to nine places. The two counts below match the
    // plan's letters: two g and one b.
    EXPECT_EQ(v.GetToken(tkPlans), QStringLiteral("cccbgg----"));
    EXPECT_EQ(v.VisData.db[dbCCgauf], 2);
    EXPECT_EQ(v.VisData.db[dbConstruits], 1);
    EXPECT_EQ(n3->PropRuche[ppCadresCorps], 6);

    // No plan: no token, no frame counts, the frame count still kept.
    TFigure *n4 = RucheDeTest(ici, QStringLiteral("N4"));
    // The same visit is stored again with the flag set to true: the plan passed in is then
    // ignored, but the 5 frames are still recorded in the hive.
    StockeCreation(*n4, creation, QStringLiteral("cccbgg"), true, 5);
    TVisite w;
    ASSERT_NE(n4->Visits.vGet(jour, w), AucunIndex);
    EXPECT_EQ(w.GetToken(tkPlans), QString());
    // 255 marks a count that was not filled in, which differs from a count of zero.
    EXPECT_EQ(w.VisData.db[dbCCgauf], 255);
    EXPECT_EQ(w.VisData.db[dbConstruits], 255);
    EXPECT_EQ(n4->PropRuche[ppCadresCorps], 5);
}

TEST_F(Ruchette, KeptHereWritesTheVisitOnly)
{
    // The destination is the apiary the nucleus already stands in, so the workspace is not asked
    // for anything and no undo step is made.
    EXPECT_EQ(PlaceRuchette(espace, ici, *n3, QStringLiteral("Le Pré"), 2, creation), TPlacement::Ici);
    EXPECT_TRUE(espace.ouverts.isEmpty());
    EXPECT_EQ(0, Pas({&ici, &loin}));
    EXPECT_TRUE(ici.Ruches.Contient(n3));
    EXPECT_FALSE(ici.Modified());
}

TEST_F(Ruchette, SentToAnotherApiaryLandsBelowItsElders)
{
    // A position far from the expected one, so that the 20 found after the move proves the nucleus
    // was placed anew.
    n3->Left = 400;
    const AvisEdition avis;
    EXPECT_EQ(PlaceRuchette(espace, ici, *n3, QStringLiteral("Bois"), 2, creation), TPlacement::Envoyee);
    const TFigure *arrivee = loin.Ruches.GetByName(QStringLiteral("N3"));
    ASSERT_TRUE(arrivee);
    EXPECT_EQ(arrivee->Left, 20);
    EXPECT_EQ(arrivee->Top, 180);
    // The visit stored by SetUp travels with the nucleus. It must not be doubled, although the
    // placement is also given the creation visit.
    EXPECT_EQ(arrivee->Visits.Count(), 1);
    EXPECT_EQ(loin.DatesVisit.Items, std::vector<std::uint16_t>{jour});
    // One step of the apiary it lands in, and one notice naming it there.
    EXPECT_EQ(1, Pas({&loin}));
    EXPECT_EQ(0, Pas({&ici}));
    ASSERT_EQ(1u, avis.De(loin).size());
    EXPECT_EQ(TChamp::Structure, avis.De(loin)[0].champ);
    EXPECT_EQ(arrivee, avis.De(loin)[0].f);
    EXPECT_TRUE(loin.NewStruct());
    EXPECT_TRUE(loin.Modified());
    EXPECT_EQ(NomsDuRucher(ici), QStringList{QStringLiteral("R5")});
    EXPECT_EQ(espace.montres, QStringList{QStringLiteral("Le Pré")});
    // Told to the destination's plan, not only listed in it.
    ASSERT_EQ(1u, avis.De(loin).size());
    EXPECT_EQ(arrivee, avis.De(loin)[0].f);
    EXPECT_EQ(TChamp::Structure, avis.De(loin)[0].champ);
    // One undo there takes it back out.
    loin.Undo();
    EXPECT_FALSE(loin.Ruches.GetByName(QStringLiteral("N3")));
}

TEST_F(Ruchette, NothingMovesWhenTheDestinationIsNotThere)
{
    // Two ways to have no destination: the fake has no new apiary to give, and none of its boxes
    // is called Disparu.
    for (const char *destination : {"Nouveau rucher", "Disparu"}) {
        // Starts the boxes afresh on each pass, otherwise the count of one message below would
        // include the previous pass.
        TestBoxes::Install();
        TestBoxes::Answer(mrOk);
        EXPECT_EQ(PlaceRuchette(espace, ici, *n3, QLatin1String(destination), 0, creation), TPlacement::Restee);
        EXPECT_TRUE(ici.Ruches.Contient(n3)) << destination;
        EXPECT_EQ(n3->Visits.Count(), 1);
        EXPECT_TRUE(espace.enleves.isEmpty());
        ASSERT_EQ(TestBoxes::Shown().size(), 1u);
        EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("La ruchette N3 reste dans \"Le Pré\""));
    }
}

TEST_F(Ruchette, ANameClashIsAskedBeforeAnythingMoves)
{
    RucheDeTest(loin, QStringLiteral("N3"));
    // No: it stays here, the destination untouched.
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(PlaceRuchette(espace, ici, *n3, QStringLiteral("Bois"), 0, creation), TPlacement::Restee);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("La ruche N3 existe déjà dans \"Bois\"...\r\r")));
    EXPECT_TRUE(ici.Ruches.Contient(n3));
    EXPECT_EQ(NomsDuRucher(loin), (QStringList{QStringLiteral("R1"), QStringLiteral("N3")}));
    EXPECT_EQ(0, Pas({&loin}));

    // Yes and a new name: it goes under that name, the two apart.
    TestBoxes::Install();
    TestBoxes::Answer(mrOui);
    // Lets the fake's rename succeed. Left empty, it would refuse, as in a cancelled rename.
    espace.nomPropose = QStringLiteral("N6");
    EXPECT_EQ(PlaceRuchette(espace, ici, *n3, QStringLiteral("Bois"), 0, creation), TPlacement::Envoyee);
    // N6 stands before the N3 that was there first, so this list is not in order of arrival.
    EXPECT_EQ(NomsDuRucher(loin), (QStringList{QStringLiteral("R1"), QStringLiteral("N6"), QStringLiteral("N3")}));
    EXPECT_EQ(NomsDuRucher(ici), QStringList{QStringLiteral("R5")});
}

} // namespace
