/*
 * Drives the month, day and year model as its control would and reads the result back as a packed
 * date. Months and days are picked by zero-based list index, with -1 for none, while dates count
 * from 1. A pick rebuilds what depends on it: the day list follows the month and year, and a day
 * that no longer fits is brought back to the last one. The clock is fixed because the default
 * year, the accepted years and the proposed day all come from today.
 */
#include "uClock.h"
#include "uMoisJourModel.h"

#include <gtest/gtest.h>

namespace {
// Today is 10 June 2025 for every test here (year field 25).
class MoisJourModel : public testing::Test {
protected:
    // Runs before each test, so no expectation depends on the real date.
    void SetUp() override
    {
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 10), QTime(9, 0)); });
    }
    // Year times 512, month times 32, plus the day: 15 March of year 25 is 12800 + 96 + 15 =
    // 12911.
    static PackedDate date(int yy, int m, int d) { return PackedDate(yy * 512 + m * 32 + d); }
    TMoisJourModel m;
};
} // namespace

TEST_F(MoisJourModel, ChosenMonthDayAndYearMakeThePackedDate)
{
    int changes = 0;
    m.FOnChange = [&] { ++changes; };
    m.Init(0, true);
    EXPECT_EQ(m.AnCaption, QStringLiteral("2025"));
    EXPECT_FALSE(m.DateValide());
    // Index 2 is March, and index 14 below is the 15th.
    m.SelectMonth(2);
    m.SelectDay(14);
    // The order of these checks matters: DateValide clears Modified, so the flag has to be read
    // before it.
    EXPECT_TRUE(m.Modified);
    EXPECT_TRUE(m.DateValide());
    EXPECT_FALSE(m.Modified);
    EXPECT_EQ(m.GetDate(), 12911);
    EXPECT_EQ(m.GetMois(), 3);
    EXPECT_EQ(m.Hint, QStringLiteral("15/3/2025"));
    EXPECT_EQ(m.JourItems.at(14), QStringLiteral("Samedi     15"));
    // One notification for each pick; Init sends none.
    EXPECT_EQ(changes, 2);
}

TEST_F(MoisJourModel, DaysOfTheMonthFollowTheYearButton)
{
    struct Case {
        int yy;
        int month;
        int days;
    } cases[] = {{24, 2, 29}, {25, 2, 28}, {25, 4, 30}, {25, 11, 30}, {25, 1, 31}, {25, 12, 31}};
    for (const Case &c : cases) {
        m.SetDate(date(c.yy, c.month, 1), true);
        EXPECT_EQ(m.JourItems.size(), c.days) << c.yy << "/" << c.month;
        EXPECT_TRUE(m.JourItems.front().endsWith(QStringLiteral("1er")));
    }
    m.Init(0, true);
    // -1 unselects the month; the day list then falls back to 30 lines.
    m.SelectMonth(-1);
    EXPECT_EQ(m.JourItems.size(), 30); // no month chosen
}

TEST_F(MoisJourModel, LeapDayKeepsItsDayWhenSetFromAnotherYear)
{
    m.SetDate(date(25, 2, 10), true);
    // February 2025 has 28 lines. The new year must count before the day is placed, or the 29th
    // (index 28) would be cut to the 28th.
    m.SetDate(date(24, 2, 29), true);
    EXPECT_EQ(m.JourIndex, 28);
    EXPECT_EQ(m.GetDate(), date(24, 2, 29));
}

TEST_F(MoisJourModel, DayBeyondTheNewMonthBecomesItsLastDay)
{
    m.Init(date(25, 3, 31), true);
    // March 31 is index 30; April ends at index 29, so the day moves there instead of being lost
    // or running into May.
    m.SelectMonth(3); // April
    EXPECT_EQ(m.JourIndex, 29);
    EXPECT_EQ(m.GetDate(), date(25, 4, 30));
}

TEST_F(MoisJourModel, YearButtonStepsBackAndWraps)
{
    // The full range is 20 to 26, next year included, and stepping back from 20 wraps to 26. With
    // MiniDeltaYear the button just alternates between 25 and 24.
    struct Case {
        bool mini;
        int from;
        int to;
    } cases[] = {{false, 22, 21}, {false, 20, 26}, {false, 26, 25}, {true, 25, 24}, {true, 24, 25}};
    for (const Case &c : cases) {
        m.MiniDeltaYear = c.mini;
        m.Init(date(c.from, 7, 14), true);
        // A year change drops the chosen 14 July and starts again at 1 January.
        m.anMouseDown();
        EXPECT_EQ(m.AnTag, c.to) << c.mini << " " << c.from;
        EXPECT_EQ(m.AnCaption, QStringLiteral("20%1").arg(c.to));
        EXPECT_EQ(m.GetDate(), date(c.to, 1, 1)) << "1 January of the new year";
    }
}

TEST_F(MoisJourModel, DateWithoutAYear)
{
    // 0xFE00 is a year field of 127 with month and day at zero, the mark of a date without a year.
    // 32 * 11 + 1 = 353 is 1 November.
    m.Init(0xFE00 + 32 * 11 + 1, true);
    EXPECT_FALSE(m.AnVisible);
    EXPECT_TRUE(m.Inited);
    EXPECT_EQ(m.MoisIndex, 10);
    EXPECT_EQ(m.MoisItems.at(10), QStringLiteral("     Novembre"));
    EXPECT_EQ(m.JourIndex, 0);
    EXPECT_EQ(m.JourItems.at(0), QStringLiteral("1er")); // no weekday without a year
    EXPECT_EQ(m.GetDate(), 0xFE00 + 353);
    EXPECT_EQ(m.GetDate() & 0x1FF, 353);
}

TEST_F(MoisJourModel, InitShowsAValidDateAndLeavesNothingOfAnOldOne)
{
    // Both ends of the year range are tried: 20 is shown, 19 and 27 are not. Zero and a month 13
    // are refused as well.
    struct Case {
        PackedDate dat;
        bool shown;
    } cases[] = {{date(25, 5, 20), true}, {date(20, 5, 20), true}, {date(19, 5, 20), false},
                 {date(27, 1, 1), false}, {0, false}, {date(25, 13, 2), false}};
    for (const Case &c : cases) {
        // A valid date goes in first, so anything a refused one fails to clear would show.
        m.Init(date(24, 8, 8), true);
        m.Init(c.dat, true);
        EXPECT_EQ(m.MoisIndex >= 0, c.shown) << c.dat;
        EXPECT_EQ(m.JourIndex >= 0, c.shown) << c.dat;
        if (c.shown) {
            EXPECT_EQ(m.GetDate(), c.dat);
        } else {
            EXPECT_EQ(m.LaDate, 0) << c.dat;
            // The mask keeps the nine month and day bits; the year bits are not part of this
            // check.
            EXPECT_EQ(m.GetDate() & 0x1FF, 0) << c.dat;
            EXPECT_FALSE(m.Modified);
            EXPECT_EQ(m.MoisText, QString());
            // Back to the current year, not the 24 of the date before.
            EXPECT_EQ(m.AnTag, 25);
        }
    }
}

TEST_F(MoisJourModel, MouseOverAnEmptyControlStoresNothing)
{
    m.Init(0, true);
    m.MouseMove();
    EXPECT_TRUE(m.Inited);
    EXPECT_EQ(m.MoisIndex, -1);
    EXPECT_EQ(m.JourIndex, -1);
    EXPECT_EQ(m.LaDate, 0);
    EXPECT_FALSE(m.Modified);
    // Today is only where the lists open.
    EXPECT_EQ(m.ProposedMonth(), 5);
    // Index 9 is the 10th, and the month index 5 above is June: the lists open on today while
    // nothing is selected.
    EXPECT_EQ(m.ProposedDay(), 9);

    // A year of 0 stands for an unset button; moving the mouse over the control brings back the
    // current year.
    m.AnTag = 0;
    m.MouseMove();
    EXPECT_EQ(m.AnTag, 25);
}

// The day picked first is a day of the month the month list opens on: a whole date, never
// "10/ ?/2025". The 31st of a 30-day month is its 30th.
TEST_F(MoisJourModel, ADayPickedBeforeAnyMonthIsADayOfTodaysMonth)
{
    int changes = 0;
    m.FOnChange = [&] { ++changes; };
    m.Init(0, true);
    // With no month chosen, picking index 9 also selects June, giving 10 June 2025, a Tuesday.
    // Month and day change together but notify once.
    m.SelectDay(9);
    EXPECT_EQ(m.MoisIndex, 5);
    EXPECT_TRUE(m.DateValide());
    EXPECT_EQ(m.GetDate(), date(25, 6, 10));
    EXPECT_TRUE(IsValidPackedDate(m.GetDate()));
    EXPECT_EQ(m.JourItems.size(), 30);
    EXPECT_TRUE(m.JourItems.at(9).startsWith(QStringLiteral("Mardi ")) && m.JourItems.at(9).endsWith(QStringLiteral(" 10")))
        << m.JourItems.at(9).toStdString();
    EXPECT_EQ(changes, 1);

    m.Init(0, true);
    m.SelectDay(30);
    EXPECT_EQ(m.GetDate(), date(25, 6, 30));
    // A month picked later still moves the day to it.
    m.SelectMonth(6);
    // The day stays at 30 although July has 31: the 31 first asked for is not remembered.
    EXPECT_EQ(m.GetDate(), date(25, 7, 30));
}

TEST_F(MoisJourModel, SetModifChangesOnlyCaptionsWithoutALeadingBlank)
{
    // The captions written here start with a blank themselves, so a later call leaves them alone.
    // An empty caption stays empty, while Enabled follows the argument in every case.
    struct Case {
        const char *caption;
        bool modifiable;
        const char *after;
    } cases[] = {{"Date", true, " Entrer la date "},
                 {"Date", false, " Date non modifiable "},
                 {" Date de marquage ", false, " Date de marquage "},
                 {"", false, ""}};
    for (const Case &c : cases) {
        m.Caption = QString::fromLatin1(c.caption);
        m.SetModif(c.modifiable);
        EXPECT_EQ(m.Caption, QString::fromLatin1(c.after));
        EXPECT_EQ(m.Enabled, c.modifiable);
    }
}
