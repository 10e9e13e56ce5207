// The drawing edits without a window: each acts on the box it is given (no box is current),
// takes its undo snapshot, marks the box and tells that box's edit once (its plan repaints on it).
#include "AvisEdition.h"
#include "TestEdition.h"
#include "FakeHoteRucher.h"
#include "uApiBox.h"
#include "uDessinPlan.h"
#include "uPlanRucher.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Mots = std::vector<std::uint16_t>;

// Two polylines: green ($00FF00: start pair $8000 $FF00) with three points, red ($0000FF:
// $8000 $00FF) with two; one fill at (115, 115) and a text at (60, 120).
const Mots kDeux = {0x8000, 0xFF00, 110, 110, 120, 120, 130, 130, 0x8000, 0x00FF, 200, 200, 210, 210};

struct DessinPlan : testing::Test {
    FakeHoteRucher hote;

    static void remplit(TOBox &box, const Mots &segs)
    {
        box.Nom = QStringLiteral("Bois");
        for (std::uint16_t w : segs)
            box.Pbx.Segs.Add(w);
        for (std::uint16_t w : {0, 0xFF, 115, 115})
            box.Pbx.Flood.Add(w);
        box.Pbx.Txt._add(CleTexte(60, 120), QStringLiteral("Source"));
    }
};

} // namespace

TEST_F(DessinPlan, EachEditChangesTheBoxItIsGivenAndCanBeUndone)
{
    // The last segment is the drawing's last four words.
    const Mots sansDernier = {0x8000, 0xFF00, 110, 110, 120, 120, 130, 130, 0x8000, 0x00FF};
    const struct {
        const char *nom;
        std::function<void(TOBox &)> edit;
        Mots segs;
        int fills, textes;
    } cas[] = {
        {"fills", [](TOBox &b) { EffaceLignes(b, 0); }, kDeux, 0, 1},
        {"fills and lines", [](TOBox &b) { EffaceLignes(b, 1); }, {}, 0, 1},
        {"texts", [](TOBox &b) { EffaceTextes(b); }, kDeux, 4, 0},
        {"last segment", [](TOBox &b) { EraseLastLine(b); }, sansDernier, 4, 1},
        {"moved 50 left", [](TOBox &b) { RecentreDessin(b, 1); },
         {0x8000, 0xFF00, 60, 110, 70, 120, 80, 130, 0x8000, 0x00FF, 150, 200, 160, 210}, 4, 1},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        TOBox box;
        remplit(box, kDeux);
        Ecrite(box);
        const int undo = box.iUndo();
        const AvisEdition avis;
        c.edit(box);
        EXPECT_EQ(c.segs, box.Pbx.Segs.Items());
        EXPECT_EQ(c.fills, box.Pbx.Flood.Count());
        EXPECT_EQ(c.textes, box.Pbx.Txt.Count());
        EXPECT_TRUE(box.Modified());
        ASSERT_EQ(1u, avis.recus.size()); // the plan views repaint on it
        EXPECT_EQ(&box, avis.recus[0].box);
        EXPECT_EQ(TChamp::Dessin, avis.recus[0].champ);
        EXPECT_EQ(undo + 1, box.iUndo());
        box.Undo();
        EXPECT_EQ(kDeux, box.Pbx.Segs.Items());
        EXPECT_EQ(4, box.Pbx.Flood.Count());
        EXPECT_EQ(1, box.Pbx.Txt.Count());
    }
}

TEST_F(DessinPlan, ARecentringMovesByTheRoomLeftAndKeepsTheShape)
{
    // A rectangle 180 high whose top is 30 points from the plan's top, a text lower down.
    const Mots rect = {0x8000, 0x00FF, 100, 30, 300, 30, 300, 210, 100, 210, 100, 30};
    TOBox box;
    remplit(box, rect);
    Ecrite(box);
    RecentreDessin(box, 2);
    EXPECT_EQ((Mots{0x8000, 0x00FF, 100, 0, 300, 0, 300, 180, 100, 180, 100, 0}), box.Pbx.Segs.Items());
    EXPECT_EQ(QPoint(60, 90), PosTexte(box.Pbx.Txt.Item(0)));
    EXPECT_TRUE(box.Modified());

    // Already against the top: nothing to move, the box stays as it was.
    Ecrite(box);
    const int undo = box.iUndo();
    const AvisEdition avis;
    RecentreDessin(box, 2);
    EXPECT_EQ((Mots{0x8000, 0x00FF, 100, 0, 300, 0, 300, 180, 100, 180, 100, 0}), box.Pbx.Segs.Items());
    EXPECT_FALSE(box.Modified());
    EXPECT_EQ(undo, box.iUndo());
    EXPECT_TRUE(avis.recus.empty());
}

TEST_F(DessinPlan, ADrawingShorterThanASegmentKeepsTheBoxAsItWas)
{
    TOBox box;
    remplit(box, {0x8000, 0xFF00});
    Ecrite(box);
    const int undo = box.iUndo();
    EraseLastLine(box);
    EXPECT_EQ((Mots{0x8000, 0xFF00}), box.Pbx.Segs.Items());
    EXPECT_FALSE(box.Modified());
    EXPECT_EQ(undo, box.iUndo());
    EXPECT_TRUE(hote.ruchersRedessines.empty());
}
