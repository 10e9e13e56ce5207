/*
 * Checks tab stops given as percentages of the list's width, from parsing to pixels. The free
 * functions are tested on fixed numbers first, then the list box is tested for keeping its stops
 * after a refused value and recomputing them on resize.
 */
#include "Tablist.h"

#include <gtest/gtest.h>

namespace {

TEST(TabListBox, PercentagesReadBackAndGiveTheirStops)
{
    struct Case {
        const char *in;
        const char *readBack;
        QList<int> du; // width 400, base unit 8
    };
    // Each stop is width * percent / base / 25 in integers: 400 * 10 / 8 = 500, then / 25 = 20.
    // Commas and spaces both separate, values past the tenth are dropped, and "0" or an empty text
    // means no stops.
    const Case cases[] = {
        {"10, 50, 90", "10, 50, 90", {20, 100, 180}},
        {"10 50,90", "10, 50, 90", {20, 100, 180}},
        {"0", "0", {}},
        {"", "0", {}},
        {"1,2,3,4,5,6,7,8,9,10,11,12", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
        {"200", "200", {400}},
    };
    for (const Case &c : cases) {
        const TTabPercents tabs = ParseTabPercentages(QString::fromUtf8(c.in));
        EXPECT_EQ(TabPercentagesText(tabs), QString::fromUtf8(c.readBack)) << c.in;
        EXPECT_EQ(TabStopsDU(400, tabs, 8), c.du) << c.in;
    }
}

TEST(TabListBox, OrderAndRangeErrors)
{
    struct Case {
        const char *in;
        const char *message;
    };
    // Equal neighbours count as out of order. The range message wins when both rules are broken,
    // as with -5 after 10, and text that is no number gets it too.
    const Case cases[] = {
        {"50 40", "Tab percentage values must be in increasing order"},
        {"10, 10", "Tab percentage values must be in increasing order"},
        {"300", "Tab percentage values must be between 0 And 200"},
        {"10, -5", "Tab percentage values must be between 0 And 200"},
        {"10, abc", "Tab percentage values must be between 0 And 200"},
    };
    for (const Case &c : cases) {
        try {
            ParseTabPercentages(QString::fromUtf8(c.in));
            ADD_FAILURE() << c.in << ": accepted";
        } catch (const EOrderException &e) {
            EXPECT_STREQ(e.what(), c.message) << c.in;
        }
    }
}

TEST(TabListBox, RefusedValueKeepsTheFormerStops)
{
    TTabListBox list;
    list.resize(400, 200);
    list.SetTabPercentages(QStringLiteral("10, 50, 90"));
    const QList<int> before = list.TabStopsPx();
    // Makes sure the later comparison is not between two empty lists.
    ASSERT_EQ(before.size(), 3);
    EXPECT_THROW(list.SetTabPercentages(QStringLiteral("50 40")), EOrderException);
    EXPECT_EQ(list.TabPercentages(), QStringLiteral("10, 50, 90"));
    EXPECT_EQ(list.TabStopsPx(), before);
}

TEST(TabListBox, StopsFollowTheWidth)
{
    TTabListBox list;
    list.SetTabPercentages(QStringLiteral("50"));
    list.resize(400, 100);
    const int base = list.BaseUnit();
    // The division order matters because each step truncates: with a base of 7, 20000 / 7 = 2857,
    // / 25 = 114, * 7 / 4 = 199, not 200.
    EXPECT_EQ(list.TabStopsPx(), QList<int>{400 * 50 / base / 25 * base / 4});
    list.resize(800, 100);
    EXPECT_EQ(list.TabStopsPx(), QList<int>{800 * 50 / base / 25 * base / 4});
    list.SetTabPercentages(QStringLiteral("0"));
    EXPECT_TRUE(list.TabStopsPx().isEmpty());
}

} // namespace
