// The outline popup and the key L over the plan's word lists.
#include "uPlanRucher.h"
#include "uPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Mots = std::vector<std::uint16_t>;

// Adds the words in list order, so an index in the list is the same index in the stack.
TWordStack Pile(const Mots &m)
{
    TWordStack s;
    for (std::uint16_t w : m)
        s.Add(w);
    return s;
}

// Two polylines: green ($00FF00: start pair $8000 $FF00, its second word has bit 15 set) with
// three points, red ($0000FF: $8000 $00FF) with two.
const Mots kDeux = {0x8000, 0xFF00, 10, 10, 20, 20, 30, 30, 0x8000, 0x00FF, 100, 100, 110, 110};

} // namespace

// The tag picks the action: 0 deletes a corner, 1 its polyline, 2 everything, 4 the fills, 5 adds
// a corner. A refused call returns false and must leave both stacks as they were.
TEST(PlanContour, TheOutlinePopupOverTheWordLists)
{
    // i is the word index of the point's x. In kDeux the starts are at 0 and 8, so 4 is the point
    // (20,20) and 12 is (110,110); 0xFFFF means no point.
    const struct {
        const char *quoi;
        Mots segs;
        int tag;
        std::uint16_t i;
        bool fait;
        Mots apres;
    } cas[] = {
        {"add a corner before the point", kDeux, 5, 4, true,
         {0x8000, 0xFF00, 10, 10, 70, 80, 20, 20, 30, 30, 0x8000, 0x00FF, 100, 100, 110, 110}},
        {"delete a corner", kDeux, 0, 4, true, {0x8000, 0xFF00, 10, 10, 30, 30, 0x8000, 0x00FF, 100, 100, 110, 110}},
        {"the last corner of a polyline takes its start", {0x8000, 0xFF00, 10, 10, 0x8000, 0x00FF, 100, 100}, 0, 2,
         true, {0x8000, 0x00FF, 100, 100}},
        {"the last corner at the end takes its start", {0x8000, 0xFF00, 10, 10, 0x8000, 0x00FF, 100, 100}, 0, 6, true,
         {0x8000, 0xFF00, 10, 10}},
        // Walked word by word, the start's second word ($FF00) would stop the walk and leave
        // the first word behind.
        {"delete the first polyline", kDeux, 1, 4, true, {0x8000, 0x00FF, 100, 100, 110, 110}},
        {"delete the last polyline", kDeux, 1, 12, true, {0x8000, 0xFF00, 10, 10, 20, 20, 30, 30}},
        {"points before any start", {5, 5, 6, 6, 0x8000, 0x00FF, 100, 100}, 1, 2, true, {0x8000, 0x00FF, 100, 100}},
        {"every polyline", kDeux, 2, 4, true, {}},
        {"fills only", kDeux, 4, 0xFFFF, true, kDeux},
        {"odd index", kDeux, 0, 5, false, kDeux},
        {"a start pair", kDeux, 0, 8, false, kDeux},
        {"beyond the end", kDeux, 1, 14, false, kDeux},
        {"no point selected", kDeux, 5, 0xFFFF, false, kDeux},
        {"an odd trailing word", {0x8000, 0xFF00, 10, 10, 20}, 0, 4, false, {0x8000, 0xFF00, 10, 10, 20}},
        {"unknown tag", kDeux, 3, 4, false, kDeux},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        // Both stacks are rebuilt for each case because ModifieContour edits them in place.
        TWordStack segs = Pile(c.segs);
        TWordStack flood = Pile({0, 0xFF, 15, 15});
        // The position passed is (50,60), yet the added corner is (70,80): it is placed 20 to the
        // right and 20 below.
        EXPECT_EQ(c.fait, ModifieContour(segs, flood, c.tag, c.i, 50, 60));
        EXPECT_EQ(c.apres, segs.Items());
        // The single seed takes four words, two for the colour and two for the position. Tags 2
        // and 4 empty the stack; the other cases keep it.
        EXPECT_EQ(c.tag == 2 || c.tag == 4 ? 0 : 4, flood.Count());
    }
}

TEST(PlanContour, TheKeyLTakesOneSegmentAndNeedsFourWords)
{
    // The key drops the last four words whatever they are: two points in the first case, whose
    // start pair stays behind, and a start with its only point in the second. With fewer than four
    // words nothing changes.
    const struct {
        Mots avant;
        bool fait;
        Mots apres;
    } cas[] = {
        {kDeux, true, {0x8000, 0xFF00, 10, 10, 20, 20, 30, 30, 0x8000, 0x00FF}},
        {{0x8000, 0xFF00, 10, 10}, true, {}},
        {{0x8000, 0xFF00, 10}, false, {0x8000, 0xFF00, 10}},
        {{}, false, {}},
    };
    for (const auto &c : cas) {
        TWordStack s = Pile(c.avant);
        EXPECT_EQ(c.fait, EffaceDernierSegment(s));
        EXPECT_EQ(c.apres, s.Items());
    }
}
