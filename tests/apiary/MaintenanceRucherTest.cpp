// Upkeep of an apiary: forgetting earlier seasons, bringing last season back from its year-end
// archive (a byte-exact round trip), and the information text.
#include "ApiTestOutils.h"
#include "TestEdition.h"
#include "TestBoxes.h"
#include "uMaintenanceRucher.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ApiTest;

namespace {

// An apiary astride two seasons: A1 has two visits in 2024 and one in 2025, A2 a single one in
// 2024 and B7 none. Forgetting 2024 must therefore leave A1 one visit and A2 nothing.
struct Maintenance : testing::Test {
    DossierDonneesTemp donnees;
    TOBox box;
    void SetUp() override
    {
        // Pins the current day before anything else, because the season to keep and the one to
        // forget depend on it. The expected texts take 2025 as the current year.
        FixeAujourdhui();
        box.Nom = QStringLiteral("Le Bois");
        box.DepuisLe = J(2025, 1, 1);
        TFigure *a1 = Ruche(box, QStringLiteral("A1"));
        TFigure *a2 = Ruche(box, QStringLiteral("A2"));
        Ruche(box, QStringLiteral("B7"));
        Visite(*a1, J(2024, 5, 2), QStringLiteral("~ancienne A1"));
        Visite(*a1, J(2024, 9, 20), QStringLiteral("N:1²~automne"));
        Visite(*a2, J(2024, 5, 2), QStringLiteral("~ancienne A2"));
        Visite(*a1, J(2025, 6, 3), QStringLiteral("~nouvelle"));
        // Run once the visits are in place, so that the apiary's list of visit dates matches what
        // the hives hold.
        for (TFigure *f : box.Ruches.Items)
            box.AddDates(*f);
        MarqueModifiee(box);
    }
    // Last season's archive: the same apiary as it stood at the end of 2024.
    void EcritArchive(const QString &nom = QStringLiteral("du 1-1 au 31-12"))
    {
        // Copied from `box` as it stands at the call, so a test must write the archive before it
        // forgets the old visits; afterwards there would be none left to copy.
        TOBox ancien;
        ancien.Nom = box.Nom;
        for (const TFigure *f : box.Ruches.Items) {
            TFigure *g = Ruche(ancien, f->NomR);
            // Keeps the visits dated before 1 January 2025 and copies them whole, which the byte
            // comparison of the round trip relies on.
            for (const TVisData &v : f->Visits.Items)
                if (v.dw[0] < J(2025, 1, 1))
                    g->Visits.Items.push_back(v);
            ancien.AddDates(*g);
        }
        // A hive of last season that is gone now is not brought back (its date is one of A1's).
        Visite(*Ruche(ancien, QStringLiteral("Z9")), J(2024, 5, 2), QStringLiteral("~partie"));
        ancien.AddDates(*ancien.Ruches.GetByName(QStringLiteral("Z9")));
        QByteArray ms;
        ancien.Pack(ms);
        donnees.creeDossier(QStringLiteral("Ruchers/2024/Le Bois"));
        QFile f(donnees.chemin(QStringLiteral("Ruchers/2024/Le Bois/") + nom));
        // A fatal assertion leaves only this helper, which has to return void for it; the calling
        // test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ms);
    }
    // The packed form of the whole apiary, so that one comparison covers everything Pack writes
    // instead of a few chosen fields.
    QByteArray octets() const
    {
        QByteArray ms;
        box.Pack(ms);
        return ms;
    }
};

TEST_F(Maintenance, ForgettingAndBringingBackLastSeasonGivesTheSameBytes)
{
    const QByteArray avant = octets();
    EcritArchive();
    // Answers are queued before the call that opens the box, here a yes to the question whether to
    // forget.
    TestBoxes::Answer(mrOui);
    ASSERT_TRUE(OublieVieillesVisites(box, false));
    EXPECT_EQ(1, box.Ruches.GetByName(QStringLiteral("A1"))->Visits.Count());
    EXPECT_EQ(0, box.Ruches.GetByName(QStringLiteral("A2"))->Visits.Count());
    EXPECT_EQ(std::vector<std::uint16_t>{J(2025, 6, 3)}, box.DatesVisit.Items);
    // Index in DatesVisit of the last date before this season, -1 when there is none. Once the
    // visits are back the dates are 2 May 2024, 20 September 2024 and 3 June 2025, so it becomes
    // 1.
    EXPECT_EQ(-1, box.LastAnPrec);
    EXPECT_NE(avant, octets());

    Ecrite(box);
    // Read after the forgetting, so that the +1 expected below counts the bringing back alone, as
    // a single undo step.
    const int undo = box.iUndo();
    ASSERT_TRUE(IntegrerVieillesVisites(box, true));
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(undo + 1, box.iUndo());
    EXPECT_EQ(1, box.LastAnPrec);
    EXPECT_EQ(avant, octets());

    // Once back, a second time is refused.
    TestBoxes::Answer(mrOk);
    // Last season's visits are present again, so the call must stop with a message and leave the
    // bytes as they were, rather than add the visits twice.
    EXPECT_FALSE(IntegrerVieillesVisites(box, true));
    EXPECT_EQ(QStringLiteral("Des données de 2024 sont déjà présentes..\r\rImpossible de continuer"),
              TestBoxes::Shown().back().texte);
    EXPECT_EQ(avant, octets());
}

TEST_F(Maintenance, ForgettingMovesTheCompositionDateAndDropsOldMovements)
{
    box.DepuisLe = J(2024, 4, 1);
    // One movement on each side of 1 January 2025: only the second may survive, while the
    // composition date moves from 1 April 2024 to 1 January 2025.
    box.Modif.Place(J(2024, 5, 2), QStringLiteral("A1"), 'i');
    box.Modif.Place(J(2025, 6, 3), QStringLiteral("A2"), 'i');
    Ecrite(box);
    TestBoxes::Answer(mrOui);
    ASSERT_TRUE(OublieVieillesVisites(box, false));
    EXPECT_EQ(J(2025, 1, 1), box.DepuisLe);
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(std::vector<std::uint16_t>{J(2025, 6, 3)}, box.Modif.Dates);
    EXPECT_EQ(1, box.iUndo());
    EXPECT_EQ(QStringLiteral("Etes vous certain de vouloir oublier les visites antérieures à 2025 ?"),
              TestBoxes::Shown()[0].texte);
}

TEST_F(Maintenance, TheOpeningQuestionForgetsOnNoAndTheMenuOnYes)
{
    struct Cas {
        // Selects the wording, and with it the meaning of the answer: true asks whether to keep
        // the visits, so no forgets them; false asks whether to forget them, so yes does.
        bool chAn;
        std::uint8_t reponse;
        bool oublie;
    };
    // Closed without an answer, both keep the visits.
    for (const Cas c : {Cas{true, mrNon, true}, Cas{true, mrOui, false}, Cas{true, mrFerme, false}, Cas{false, mrOui, true},
                        Cas{false, mrNon, false}, Cas{false, mrFerme, false}}) {
        // A fresh apiary with one 2024 visit for each case, since a case that forgets would leave
        // nothing for the next.
        TOBox b;
        Visite(*Ruche(b, QStringLiteral("A1")), J(2024, 5, 2));
        TestBoxes::Answer(c.reponse);
        EXPECT_EQ(c.oublie, OublieVieillesVisites(b, c.chAn)) << c.chAn << int(c.reponse);
        EXPECT_EQ(c.oublie ? 0 : 1, b.Ruches.Item(0)->Visits.Count());
    }
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("Conserver les visites de 2024 ?\r\r")));
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.endsWith(QStringLiteral("vous pouvez répondre \"Non\".")));
}

TEST_F(Maintenance, NothingBeforeTheSeasonIsToldAndChangesNothing)
{
    TOBox b;
    // Already inside the season, so it must stay at 1 March and not be pulled back to 1 January.
    b.DepuisLe = J(2025, 3, 1);
    Visite(*Ruche(b, QStringLiteral("A1")), J(2025, 5, 2));
    TestBoxes::Answer(mrOui);
    // Two boxes are expected: the question, answered yes, then the message that no visit was
    // found. Hence the check on the last text shown.
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(OublieVieillesVisites(b, false));
    EXPECT_EQ(QStringLiteral("Aucune visite n'a été trouvée "), TestBoxes::Shown().back().texte);
    EXPECT_EQ(J(2025, 3, 1), b.DepuisLe);
    EXPECT_FALSE(b.Modified());
    EXPECT_EQ(1, b.Ruches.Item(0)->Visits.Count());
}

TEST_F(Maintenance, WithoutAYearEndArchiveNothingComesBack)
{
    // Another composition of last season is no year-end archive.
    EcritArchive(QStringLiteral("du 1-1 au 15-08"));
    TestBoxes::Answer(mrOk);
    // Taken after the archive is written, then compared after the refusal, which must also leave
    // no undo step.
    const QByteArray avant = octets();
    EXPECT_FALSE(IntegrerVieillesVisites(box, true));
    EXPECT_EQ(QStringLiteral("Données de 2024 introuvables\r\rImpossible de continuer"), TestBoxes::Shown().back().texte);
    EXPECT_EQ(avant, octets());
    EXPECT_EQ(0, box.iUndo());
}

TEST(MaintenanceChemins, LastSeasonsFolderComesFromTheDataPathsNotFromTheYearInThePath)
{
    FixeAujourdhui();
    // The year appears twice in the full path, once in the data folder's own name. Only the
    // season's folder may turn into 2024; the "2025/" above it must stay.
    DossierDonneesTemp dir{QStringLiteral("2025/")};
    // A data folder whose own path holds the current year.
    TOBox box;
    box.Nom = QStringLiteral("Haut");
    EXPECT_EQ(DossierDonnees + QStringLiteral("Ruchers/2024/Haut/"), DossierAnneePrecedente(box));
    QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers/2024/Haut"));
    // The files are empty, as only their names matter. "Actuel" and the ".txt" must be passed
    // over, and of the two names ending in "31-12" the one starting on 1-1 is expected.
    for (const char *n : {"Actuel", "du 3-4 au 31-12.txt", "du 1-1 au 31-12", "du 5-5 au 31-12"}) {
        QFile f(DossierDonnees + QStringLiteral("Ruchers/2024/Haut/") + QString::fromUtf8(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(DossierDonnees + QStringLiteral("Ruchers/2024/Haut/du 1-1 au 31-12"), ArchiveAnneePrecedente(box));
}

TEST(MaintenanceInfo, TheInformationTextFollowsDatesCountsAndPosition)
{
    FixeAujourdhui();
    struct Cas {
        PackedDate creation;
        std::vector<PackedDate> dates;
        float lat, lon;
        QString attendu;
    };
    // The first case has a creation date, visits over two years and a known position, written with
    // decimal commas. The second has no creation date and a single year, and its latitude of -33.5
    // reads as unknown. In the third no visit at all leaves a lone full stop on that line.
    const std::vector<Cas> cas = {
        {J(2024, 3, 12), {J(2024, 6, 3), J(2025, 6, 5)}, 46.5f, 2.25f,
         "Rucher \"Le Bois\"\r créé le 12/3/2024,  restructuré le 1/1/2025 :\r   - 2 ruches\r   - 1 nucleus\r"
         "2 visites en 2024 .. 2025.\r----\rLattitude: 46,5\rLongitude: 2,25"},
        {0, {J(2025, 6, 3), J(2025, 6, 5), J(2025, 6, 9)}, -33.5f, 18.25f,
         "Rucher \"Le Bois\"\r restructuré le 1/1/2025 :\r   - 2 ruches\r   - 1 nucleus\r"
         "3 visites en 2025.\r----\rPosition géographique inconnue."},
        {0, {}, 0.0f, 0.0f,
         "Rucher \"Le Bois\"\r restructuré le 1/1/2025 :\r   - 2 ruches\r   - 1 nucleus\r.\r----\r"
         "Position géographique inconnue."},
    };
    for (const Cas &c : cas) {
        TOBox box;
        box.Nom = QStringLiteral("Le Bois");
        box.DCreation = c.creation;
        box.DepuisLe = J(2025, 1, 1);
        Ruche(box, QStringLiteral("A1"));
        Ruche(box, QStringLiteral("A2"));
        Ruche(box, QStringLiteral("N1"), 'N');
        // Set directly, with no visit in the hives: the number of visits and the years in the text
        // come from this list.
        box.DatesVisit.Items = c.dates;
        box.Lat = c.lat;
        box.Long = c.lon;
        EXPECT_EQ(c.attendu, InfoRucher(box));
    }
}

} // namespace
