// Moving or deleting the visit of one date for several hives, and its report.
#include "ApiTestOutils.h"
#include "TestBoxes.h"
#include "uCorrectionDates.h"

#include <gtest/gtest.h>

using namespace ApiTest;

namespace {

// Hives A1 and A3 have a visit on 3 June 2024 and A2 has none, so one request can meet both a hive
// that has the date and one that lacks it.
struct Correction : testing::Test {
    TOBox box;
    void SetUp() override
    {
        FixeAujourdhui(QDate(2024, 7, 1));
        Visite(*Ruche(box, QStringLiteral("A1")), J(2024, 6, 3), QStringLiteral("~une"));
        Ruche(box, QStringLiteral("A2"));
        Visite(*Ruche(box, QStringLiteral("A3")), J(2024, 6, 3), QStringLiteral("~trois"));
        // The visits went straight into the hives, so their dates are still to be entered in the
        // box's own list.
        for (TFigure *f : box.Ruches.Items)
            box.AddDates(*f);
    }
};

TEST_F(Correction, TheReportNamesEachOutcome)
{
    struct Cas {
        const char *noms;
        PackedDate d1;
        const char *rapport;
    };
    // A new date of 0 asks for a deletion. Names may be parted by commas or by spaces, and the
    // unknown ZZ9 is simply left out of the report.
    const std::vector<Cas> cas = {
        {"A1,A2", 0, "Pas de date à modifier pour A2\r\rVisite du 3/6/2024 supprimée pour A1\r\r"},
        {"A1", J(2024, 6, 5), "Date modifiée (3/6/2024 => 5/6/2024) pour A1"},
        {"A1 A3 ZZ9", J(2024, 6, 5), "Date modifiée (3/6/2024 => 5/6/2024) pour A1,A3"},
        {"A2", J(2024, 6, 5), "Pas de date à modifier pour A2\r\r"},
        {"ZZ9", 0, ""},
    };
    for (const Cas &c : cas) {
        // Each case works on a copy made by packing and unpacking, so the visit deleted from A1 in
        // the first case is there again for the second.
        TOBox b;
        QByteArray ms;
        box.Pack(ms);
        ASSERT_EQ(TLecture::Reussie, b.UnPack(ms));
        const TCorrection r = CorrigeDates(b, QString::fromUtf8(c.noms), J(2024, 6, 3), c.d1);
        EXPECT_TRUE(r.Faite);
        EXPECT_EQ(QString::fromUtf8(c.rapport), r.Rapport) << c.noms;
        // This holds for ZZ9 and A2 too: a call that changes no visit still marks the box modified
        // and adds one undo step.
        EXPECT_TRUE(b.Modified());
        EXPECT_EQ(1, b.iUndo());
    }
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(Correction, AMovedVisitKeepsItsTextAndTheDateListFollows)
{
    CorrigeDates(box, QStringLiteral("A1,A3"), J(2024, 6, 3), J(2024, 6, 5));
    TVisite v;
    ASSERT_NE(AucunIndex, box.Ruches.GetByName(QStringLiteral("A1"))->Visits.vGet(J(2024, 6, 5), v));
    EXPECT_EQ(QStringLiteral("une"), v.Rem);
    // Two hives moved to the same day, yet the list holds that day once, and 3 June is gone
    // because no hive uses it any more.
    EXPECT_EQ(std::vector<std::uint16_t>{J(2024, 6, 5)}, box.DatesVisit.Items);
}

TEST_F(Correction, BadDatesStopAfterTheSnapshotWithoutTouchingAVisit)
{
    // No date chosen says nothing; a refused new date shows the date error.
    for (const auto &[d0, d1] : {std::pair<PackedDate, PackedDate>{0, 0}, {J(2024, 6, 3), 0x3FFF}}) {
        // An answer is queued just for the refused date, since the call without any date opens no
        // box.
        if (d1 != 0)
            TestBoxes::Answer(mrOk);
        const TCorrection r = CorrigeDates(box, QStringLiteral("A1"), d0, d1);
        EXPECT_FALSE(r.Faite);
        EXPECT_TRUE(r.Rapport.isEmpty());
        EXPECT_TRUE(box.Modified());
        EXPECT_EQ(1, box.Ruches.GetByName(QStringLiteral("A1"))->Visits.Count());
    }
    // Both calls ran on the same box, so their two snapshots add up.
    EXPECT_EQ(2, box.iUndo());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.endsWith(QStringLiteral(" n'est pas une date correcte")));
}

TEST(CorrectionListe, ListItemsAreReadWithOrWithoutTheirWeekday)
{
    FixeAujourdhui(QDate(2024, 7, 1));
    EXPECT_EQ(J(2024, 6, 3), DateDeListe(QStringLiteral("3 Juin 2024")));
    EXPECT_EQ(J(2024, 3, 1), DateDeListe(QStringLiteral("1er Mars 2024")));
    EXPECT_EQ(J(2024, 6, 3), DateDeListe(QStringLiteral("lun  3 Juin 2024")));
    EXPECT_EQ(J(2024, 6, 3), DateDeListe(QStringLiteral("Lundi 3/6/2024")));
    // Text without a readable date gives 0, the same value that stands for no date in the
    // correction calls.
    EXPECT_EQ(0, DateDeListe(QString()));
    EXPECT_EQ(0, DateDeListe(QStringLiteral("Aucune visite")));
}

} // namespace
