/*
 * Drives a list of checkable items and compares the forms in which it reports its checks: a
 * comma-joined text, a bit mask and a count. The text keeps the order of checking, while the mask
 * goes by item position, so the tests check items out of order to tell the two apart. Changes are
 * counted through the model's callback, and message boxes are answered in advance through
 * TestBoxes. A refused check must leave text, mask and count as they were.
 */
#include "TestBoxes.h"
#include "uCheckComboModel.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

namespace {
QStringList abcd()
{
    return {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
}

// A model of the four items a..d that counts its change events.
struct Counted {
    // The items are set before the callback is hooked up, so filling the list is not counted. The
    // callback holds this pointer, so a Counted must not be copied or moved.
    Counted()
    {
        m.SetItems(abcd());
        m.OnChange = [this] { ++changes; };
    }
    TCheckComboModel m;
    int changes = 0;
};

// The three views of the checks must tell the same story.
void expectAgree(const TCheckComboModel &m)
{
    int count = 0;
    std::uint16_t value = 0;
    // Splitting an empty string would give one empty entry and a count of 1, hence the separate
    // case. Items that hold a comma cannot be checked this way, as "a,b" would split in two.
    QStringList inText = m.StrResult().isEmpty() ? QStringList() : m.StrResult().split(QLatin1Char(','));
    for (int i = 0; i < m.Count(); ++i) {
        if (!m.IsChecked(i))
            continue;
        ++count;
        // Bit i stands for item i, so with b and a checked the value is 2 + 1 = 3.
        value |= std::uint16_t(1u << i);
        EXPECT_TRUE(inText.contains(m.Items().at(i))) << m.Items().at(i).toStdString();
    }
    EXPECT_EQ(m.CheckedCount(), count);
    EXPECT_EQ(m.GetValue(), value);
    EXPECT_EQ(int(inText.size()), count);
}
} // namespace

TEST(CheckComboModel, TextFollowsCheckingOrderAndSortDisplayFollowsItems)
{
    Counted c;
    c.m.SetChecked(1, true);
    c.m.SetChecked(0, true);
    EXPECT_EQ(c.m.GetText(), QStringLiteral("b,a"));
    EXPECT_EQ(c.m.GetValue(), 3);
    EXPECT_EQ(c.m.CheckedCount(), 2);
    EXPECT_EQ(c.m.ShownText(), QStringLiteral("b,a"));
    c.m.SetSortDisplay(true);
    EXPECT_EQ(c.m.ShownText(), QStringLiteral("a,b"));
    // Two calls to SetChecked make two changes; switching the sorted display adds none. Setting
    // the empty text further down adds none either, which is why the total there is 4.
    EXPECT_EQ(c.changes, 2);

    c.m.SetChecked(1, false);
    EXPECT_EQ(c.m.GetText(), QStringLiteral("a"));
    c.m.SetChecked(0, false);
    c.m.SetEmptyValue(QStringLiteral("(aucun)"));
    EXPECT_EQ(c.m.ShownText(), QStringLiteral("(aucun)"));
    EXPECT_EQ(c.changes, 4);
    expectAgree(c.m);
}

TEST(CheckComboModel, QuotingStylesOfGetText)
{
    struct Case {
        TCHBQuoteStyle style;
        QChar ch;
        const char *expected;
    } cases[] = {
        {qsNone, QChar(), "b,a"},       {qsNone, QLatin1Char(' '), "b, a"}, {qsNone, QLatin1Char('\r'), "b,\ra"},
        {qsSingle, QChar(), "'b','a'"}, {qsDouble, QChar(), "\"b\",\"a\""}, {qsSingle, QLatin1Char(' '), "'b','a'"},
    };
    TCheckComboModel m;
    m.SetItems(abcd());
    m.SetChecked(1, true);
    m.SetChecked(0, true);
    // The extra character follows the comma in the unquoted style; with single quotes a space is
    // ignored. A null QChar adds nothing.
    for (const Case &c : cases) {
        m.SetQuoteStyle(c.style);
        EXPECT_EQ(m.GetText(c.ch), QString::fromLatin1(c.expected)) << int(c.style) << " " << int(c.ch.unicode());
    }
}

TEST(CheckComboModel, ValueOperations)
{
    Counted c;
    c.m.SetChecked(1, true);
    c.m.SetChecked(3, true);
    // 5 is bits 0 and 2, so items 1 and 3 lose their checks: the value replaces the old state
    // instead of adding to it.
    c.m.setValue(5);
    EXPECT_EQ(c.m.GetValue(), 5);
    EXPECT_TRUE(c.m.IsChecked(0));
    EXPECT_FALSE(c.m.IsChecked(1));
    EXPECT_TRUE(c.m.IsChecked(2));
    EXPECT_FALSE(c.m.IsChecked(3));
    EXPECT_EQ(c.m.GetText(), QStringLiteral("a,c"));
    expectAgree(c.m);

    c.m.setValue(0);
    // 6 has bits 1 and 2 set, yet just item 1 ends up checked, giving 2.
    c.m.doCheck(6);
    EXPECT_EQ(c.m.GetValue(), 2);
    EXPECT_EQ(c.m.GetText(), QStringLiteral("b"));

    // Past the last item nothing happens, and nothing fires.
    const int before = c.changes;
    EXPECT_FALSE(c.m.SetChecked(4, true));
    EXPECT_FALSE(c.m.IsChecked(4));
    EXPECT_EQ(c.changes, before);
}

TEST(CheckComboModel, OnlyStringShowsTheCount)
{
    struct Case {
        std::uint16_t value;
        const char *shown;
    } cases[] = {{0, "0 rubrique"}, {1, "1 rubrique"}, {0x3F, "6 rubriques"}};
    TCheckComboModel m;
    m.SetItems({"1", "2", "3", "4", "5", "6", "7"});
    m.OnlyString = QStringLiteral("rubrique");
    for (const Case &c : cases) {
        m.setValue(c.value);
        EXPECT_EQ(m.ShownText(), QString::fromLatin1(c.shown));
    }
}

TEST(CheckComboModel, TextReaching256IsRefusedAndTheItemStaysUnchecked)
{
    struct Case {
        int secondLength;
        bool accepted;
    } cases[] = {{54, true}, {55, false}, {300, false}};
    // The joined text must stay below 256 characters, comma included: 200 + 1 + 54 = 255 passes,
    // 200 + 1 + 55 = 256 is refused.
    for (const Case &c : cases) {
        // Installing again for each case empties the list of shown boxes, so the counts below
        // concern this case alone.
        TestBoxes::Install();
        Counted k;
        k.m.SetItems({QString(200, QLatin1Char('x')), QString(c.secondLength, QLatin1Char('y'))});
        ASSERT_TRUE(k.m.SetChecked(0, true));
        if (!c.accepted)
            TestBoxes::Answer(mrOk);
        EXPECT_EQ(k.m.SetChecked(1, true), c.accepted) << c.secondLength;
        EXPECT_EQ(k.m.IsChecked(1), c.accepted);
        EXPECT_EQ(k.m.StrResult().size(), c.accepted ? 201 + c.secondLength : 200);
        EXPECT_LT(k.m.StrResult().size(), TCheckComboModel::kMaxResult);
        EXPECT_EQ(TestBoxes::Shown().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(TestBoxes::Shown().front().texte, QStringLiteral("Aucune position à sélectionner"));
        }
        expectAgree(k.m);
    }
}

TEST(CheckComboModel, RefusedClickInTheListIsUntickedAgain)
{
    Counted c;
    c.m.SetItems({QString(200, QLatin1Char('x')), QString(60, QLatin1Char('y'))});
    c.m.ListToggled(0);
    // The answer must be queued before the click, because the box opens inside ListToggled: 200 +
    // 1 + 60 = 261 is too long.
    TestBoxes::Answer(mrOk);
    c.m.ListToggled(1);
    EXPECT_FALSE(c.m.IsChecked(1));
    EXPECT_EQ(c.m.GetValue(), 1);
    EXPECT_EQ(c.changes, 2); // a click always refreshes and tells
    expectAgree(c.m);

    c.m.ListToggled(0);
    EXPECT_EQ(c.m.GetValue(), 0);
    EXPECT_TRUE(c.m.StrResult().isEmpty());
}

TEST(CheckComboModel, ItemsHoldingCommasOrRepeatedTexts)
{
    TCheckComboModel m;
    m.SetItems({QStringLiteral("a,b"), QStringLiteral("c"), QStringLiteral("c")});
    m.SetChecked(1, true);
    m.SetChecked(0, true);
    EXPECT_EQ(m.GetText(), QStringLiteral("c,a,b"));
    // The same text cannot enter twice: the second "c" stays unchecked.
    EXPECT_FALSE(m.SetChecked(2, true));
    EXPECT_FALSE(m.IsChecked(2));
    // Removing "a,b" must take out the whole item text, comma included, and leave "c".
    m.SetChecked(0, false);
    EXPECT_EQ(m.GetText(), QStringLiteral("c"));
    EXPECT_EQ(m.CheckedCount(), 1);
    EXPECT_EQ(m.GetValue(), 2);
}

TEST(CheckComboModel, AllNoneAndNewItems)
{
    Counted c;
    c.m.SetCheckedAll();
    EXPECT_EQ(c.m.GetText(), QStringLiteral("a,b,c,d"));
    EXPECT_EQ(c.m.CheckedCount(), 4);
    EXPECT_EQ(c.m.GetValue(), 15);
    c.m.SetUnCheckedAll();
    EXPECT_EQ(c.m.GetValue(), 0);
    EXPECT_TRUE(c.m.GetText().isEmpty());
    // Checking four items at once is one change, and unchecking them is the second.
    EXPECT_EQ(c.changes, 2);

    // Checks are set first so that the new items have something to clear; a kept mask of 3 would
    // mark unrelated items.
    c.m.setValue(3);
    c.m.SetSorted(true);
    c.m.SetItems({QStringLiteral("pomme"), QStringLiteral("Abricot"), QStringLiteral("cerise")});
    EXPECT_EQ(c.m.Items(), QStringList({"Abricot", "cerise", "pomme"}));
    EXPECT_EQ(c.m.GetValue(), 0);
    EXPECT_EQ(c.m.CheckedCount(), 0);
    EXPECT_TRUE(c.m.StrResult().isEmpty());
    c.m.Clear();
    EXPECT_EQ(c.m.Count(), 0);
    EXPECT_EQ(c.m.GetValue(), 0);
}
