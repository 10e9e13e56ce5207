/*
 * Checks dates packed into one number: conversion to and from text, validity, day arithmetic, ages
 * and the wintering window. The fixture stops the clock at 10 January 2026 before each test, and
 * tests that need another day move it. Several functions also depend on shared globals, above all
 * the working date DateCourante, which must be set before the call that uses it. The wintering
 * tests first compute the window into PeriodeHiver and then read it or ask whether a date lies
 * inside.
 */
#include "uDatesOutils.h"

#include "TestBoxes.h"
#include "uClock.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtCore/QDateTime>
#include <gtest/gtest.h>

namespace {

// Packs the day in the low 5 bits, the month in the next 4 and the years since 2000 above them.
// 27/3/2025 is 25 * 512 + 3 * 32 + 27 = 12923. Nothing is checked, so the tests can build
// impossible dates such as 31 February or month 13.
PackedDate P(int day, int month, int year)
{
    return static_cast<PackedDate>((year - 2000) * 512 + month * 32 + day);
}

// The system clock stands still at 9:30 on the given day.
void SetToday(int day, int month, int year)
{
    const QDateTime now(QDate(year, month, day), QTime(9, 30));
    // The time is captured by value because the provider is called after this function has
    // returned.
    Clock::SetNowProvider([now] { return now; });
}

class Dates : public testing::Test {
protected:
    void SetUp() override { SetToday(10, 1, 2026); }
};

} // namespace

TEST_F(Dates, PackedValuesOfKnownDates)
{
    EXPECT_EQ(DateToPacked(QDate(2025, 3, 27)), 12923);
    EXPECT_EQ(PackedToDate(12921), QDate(2025, 3, 25));
    // 6500 = 12 * 512 + 11 * 32 + 4, hence 4 November 2012.
    EXPECT_EQ(PackedToDate(6500), QDate(2012, 11, 4));
    // The low 9 bits hold month and day without the year: 11 * 32 + 1 = 353 for 1 November. The
    // wintering bounds DebHiver and FinHiver are kept in this form.
    EXPECT_EQ(P(1, 11, 2000) & 0x1FF, 353);
    EXPECT_EQ(P(15, 3, 2000) & 0x1FF, 111);
    EXPECT_EQ(DateToPacked(QDate()), 0);
    // Chronological order is numeric order.
    EXPECT_LT(P(31, 12, 2024), P(1, 1, 2025));
    EXPECT_LT(P(30, 1, 2025), P(1, 2, 2025));
    // The result is true when the second date is the earlier one; equal dates give false.
    EXPECT_TRUE(PackedDateBefore(P(2, 1, 2025), P(1, 1, 2025)));
    EXPECT_FALSE(PackedDateBefore(P(1, 1, 2025), P(1, 1, 2025)));
}

TEST_F(Dates, ImpossibleDatesConvertToToday)
{
    // Zero, 31 February, month 13 and day 0 give the clock's day rather than an invalid QDate, so
    // a caller cannot tell from the result that the input was impossible.
    for (PackedDate d : {PackedDate(0), P(31, 2, 2025), P(1, 13, 2025), P(0, 3, 2025)})
        EXPECT_EQ(PackedToDate(d), QDate(2026, 1, 10)) << d;
}

TEST_F(Dates, TextModesOfFirstMarch2025)
{
    const PackedDate d = P(1, 3, 2025);
    // Modes 0, 4 and 5 write the month as a number, modes 1, 2 and 6 as a name. Mode 2 keeps a
    // trailing space, and modes 3 and 7 give the day alone. Day 1 is used because the name forms
    // write it as "1er".
    const std::pair<std::uint8_t, const char *> modes[] = {
        {0, "1/3/2025"}, {1, "1er Mars 2025"}, {2, "1er Mars "}, {3, "1"},
        {4, "1/3"},      {5, "1/3/25"},        {6, "1er Mars //2025"}, {7, "1"},
    };
    for (const auto &[mode, text] : modes)
        EXPECT_EQ(PackedDateToText(d, mode, QLatin1Char('/'), false), QString::fromUtf8(text)) << int(mode);
    EXPECT_EQ(PackedDateToText(d, 0, QLatin1Char('/'), true), QStringLiteral("01/03/2025"));
    EXPECT_EQ(PackedDateToText(d, 5, QLatin1Char('-'), true), QStringLiteral("01-03-25"));
    // Without zero padding the two-digit year loses its leading zero as well, so 2005 becomes "5".
    EXPECT_EQ(PackedDateToText(P(12, 12, 2005), 5, QLatin1Char('/'), false), QStringLiteral("12/12/5"));
}

TEST_F(Dates, TextOfNoDateOrNoMonth)
{
    // Zero unpacks as day 0, month 0, year 2000. A month outside 1 to 12 shows as "?" here,
    // whereas MonthName gives the number between angle brackets.
    EXPECT_EQ(PackedDateToText(0, 0, QLatin1Char('/'), false), QStringLiteral("0/?/2000"));
    EXPECT_EQ(PackedDateToText(P(1, 13, 2025), 1, QLatin1Char('/'), false), QStringLiteral("1er ? 2025"));
    EXPECT_EQ(PackedDateToText(P(2, 0, 2025), 4, QLatin1Char('.'), false), QStringLiteral("2.?"));
    EXPECT_EQ(MonthName(0), QStringLiteral("<0>"));
    EXPECT_EQ(MonthName(12), QStringLiteral("Décembre"));
    EXPECT_EQ(MonthName(13), QStringLiteral("<13>"));
}

TEST_F(Dates, TextToPackedDateReadsBothFormsAndRefusesTheRest)
{
    // Zero means refused. Two-digit years land in the 2000s, so 99 is 2099, and the year is
    // required. Month names must match in case, while tabs and repeated spaces between words are
    // accepted. 2014 is refused although the day exists.
    const std::pair<const char *, PackedDate> cases[] = {
        {"27/3/2025", 12923},
        {"27/03/25", 12923},
        {"27/03/2025", 12923},
        {"1er Janvier 2026", P(1, 1, 2026)},
        {"15 Mars 2025", P(15, 3, 2025)},
        {"1er\tFévrier  2026", P(1, 2, 2026)},
        {"31/12/99", P(31, 12, 2099)},
        {"27/03", 0},
        {"5/5/14", 0},
        {"5/5/2014", 0},
        {"0/3/2025", 0},
        {"32/3/2025", 0},
        {"1/13/2025", 0},
        {"a/3/2025", 0},
        {"1/3/", 0},
        {"32 Mars 2025", 0},
        {"0 Mars 2025", 0},
        {"1er janvier 2026", 0},
        {"1er Janvier", 0},
        {"Mars", 0},
        {"", 0},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(TextToPackedDate(QString::fromUtf8(text)), value) << text;
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(Dates, LongFormReadsBackForEveryMonth)
{
    // Day 1 covers the "1er" form, and day 28 exists in each month. The numeric form is read back
    // with its padding zeros.
    for (int month = 1; month <= 12; ++month)
        for (int day : {1, 2, 28}) {
            const PackedDate d = P(day, month, 2025);
            EXPECT_EQ(TextToPackedDate(PackedDateToText(d, 1, QLatin1Char('/'), false)), d);
            EXPECT_EQ(TextToPackedDate(PackedDateToText(d, 0, QLatin1Char('/'), true)), d);
        }
}

TEST_F(Dates, ValidityWindowFollowsTheCurrentYear)
{
    // With the clock in 2026 the window runs from 2021 to 2027, five years back and one ahead. Day
    // and month are checked by range, not against the calendar, so 31 February passes while day 0
    // and month 13 do not.
    const std::pair<PackedDate, bool> cases[] = {
        {P(31, 2, 2026), true}, {P(1, 1, 2021), true}, {P(31, 12, 2027), true}, {P(31, 12, 2020), false},
        {P(1, 1, 2028), false}, {P(0, 1, 2026), false}, {P(1, 13, 2026), false}, {0, false},
    };
    for (const auto &[d, valid] : cases)
        EXPECT_EQ(IsValidPackedDate(d), valid) << PackedDateToText(d).toStdString();
    // Moving the clock to 2030 shifts the lower limit to 2025, so 2024 drops out.
    SetToday(1, 6, 2030);
    EXPECT_FALSE(IsValidPackedDate(P(1, 1, 2024)));
    EXPECT_TRUE(IsValidPackedDate(P(1, 1, 2025)));
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(Dates, RefusedDateShowsTheErrorOnlyWhenAskedAndNotForZero)
{
    // One queued answer is enough for both calls: the 2019 date opens a box, while zero is refused
    // without one.
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(IsValidPackedDate(P(1, 1, 2019), true));
    EXPECT_FALSE(IsValidPackedDate(0, true));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("1/1/2019 n'est pas une date correcte"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
}

TEST_F(Dates, DateTextChecks)
{
    EXPECT_TRUE(IsValidDateText(QStringLiteral("27/3/2025")));
    EXPECT_FALSE(IsValidDateText(QStringLiteral("27/3/2035")));
    EXPECT_FALSE(IsValidDateText(QStringLiteral("demain")));
    // IsDateText asks for a real calendar day, so 29/2 passes in 2024 and fails in 2025. It
    // ignores outer spaces and accepts a missing year, but not another separator or a fourth part.
    const std::pair<const char *, bool> cases[] = {
        {"1/3/2025", true}, {" 01/03/25 ", true}, {"29/2/24", true}, {"1/3", true},
        {"29/2/2025", false}, {"1-3-2025", false}, {"1/3/2025/1", false}, {"abc", false}, {"", false},
    };
    for (const auto &[text, ok] : cases)
        EXPECT_EQ(IsDateText(QString::fromLatin1(text)), ok) << text;
}

TEST_F(Dates, WorkingDateReplacesTheSystemDateOnlyWhenAllowedAndReal)
{
    DateCourante = P(15, 6, 2024);
    // The working date is set but not yet allowed to replace the system date, so the year still
    // comes from the clock.
    EXPECT_EQ(CurrentYearText(), QStringLiteral("2026"));
    DateSysRemplacee = true;
    EXPECT_EQ(CurrentDate(), QDateTime(QDate(2024, 6, 15), QTime(0, 0)));
    EXPECT_EQ(CurrentYearText(), QStringLiteral("2024"));
    EXPECT_EQ(PreviousYearText(), QStringLiteral("2023"));
    EXPECT_EQ(CurrentYear(), 2024);
    EXPECT_EQ(TodayPacked(), P(15, 6, 2024));
    EXPECT_EQ(TodayDay(), 15);
    EXPECT_EQ(TodayMonth(), 6);
    EXPECT_EQ(TodayPackedText(1), QStringLiteral("15 Juin 2024"));
    // 31 February and zero are no real days, but 6500 is one, 4 November 2012, and it is passed
    // over too. In each case the clock's day is used.
    for (PackedDate ignored : {P(31, 2, 2024), PackedDate(6500), PackedDate(0)}) {
        DateCourante = ignored;
        EXPECT_EQ(CurrentDate().date(), QDate(2026, 1, 10)) << ignored;
    }
}

TEST_F(Dates, TodayTextsAreDayMonthYear)
{
    SetToday(7, 3, 2025);
    EXPECT_EQ(TodayText(), QStringLiteral("07/03/2025"));
    EXPECT_EQ(TodayText(true), QStringLiteral("07032025"));
    EXPECT_EQ(DateToSlashText(QDate(2024, 12, 1)), QStringLiteral("01/12/2024"));
    EXPECT_EQ(PackedYearText(P(1, 1, 2031)), QStringLiteral("2031"));
}

TEST_F(Dates, CheckSystemDateAcceptsARecentDateSilently)
{
    SetToday(27, 3, 2025);
    EXPECT_TRUE(CheckSystemDate());
    // A passed check also stores the system date as the working date, so callers must expect
    // DateCourante to change.
    EXPECT_EQ(DateCourante, 12923);
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(Dates, CheckSystemDateAsksAboutAnOldDate)
{
    SetToday(25, 3, 2025);
    // Each call opens its own question and uses one answer. After a yes, the doubtful date is
    // accepted as the working date: 12921 is 25/3/2025.
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(CheckSystemDate());
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(CheckSystemDate());
    EXPECT_EQ(DateCourante, 12921);
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte,
              QStringLiteral("La date du système est incorrecte: \"25/3/2025\"\rVeuillez la corriger SVP.\r\r"
                             "Continuer quand même ?"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibOuiNon);
}

TEST_F(Dates, DayOfYearAndItsInverse)
{
    // The count starts at 0 for 1 January, so 1 March is 31 + 28 = 59 in 2025 and 60 in 2024.
    // Impossible dates also give 0, the same result as 1 January.
    const std::pair<PackedDate, int> cases[] = {
        {P(1, 3, 2025), 59}, {P(1, 3, 2024), 60}, {P(29, 2, 2024), 59}, {P(1, 1, 2025), 0},
        {P(31, 12, 2025), 364}, {P(31, 12, 2024), 365}, {0, 0}, {P(1, 13, 2025), 0},
    };
    for (const auto &[d, doy] : cases)
        EXPECT_EQ(DayOfYearPacked(d), doy) << d;
    // One leap year and one common year are walked day by day. The second argument supplies the
    // year, which the day number alone does not hold.
    for (int year : {2024, 2025})
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            const PackedDate d = DateToPacked(day);
            ASSERT_EQ(DayOfYearToPacked(DayOfYearPacked(d), P(1, 1, year)), d) << day.toString().toStdString();
        }
}

TEST_F(Dates, DayOfYearPastTheYearEndRunsIntoTheNextYear)
{
    EXPECT_EQ(DayOfYearToPacked(365, P(27, 3, 2025)), P(1, 1, 2026));
    EXPECT_EQ(DayOfYearToPacked(366, P(1, 1, 2024)), P(1, 1, 2025));
    // 395 - 365 = 30, the 31st day of January when counting from 0.
    EXPECT_EQ(DayOfYearToPacked(395, P(1, 1, 2025)), P(31, 1, 2026));
    EXPECT_EQ(DayOfYearToPacked(396, P(1, 1, 2025)), P(1, 2, 2026));
    EXPECT_EQ(DayOfYearToPacked(397, P(1, 1, 2025)), P(2, 2, 2026));
    // The carry ends at 2 February of the next year, which is 397 from a common year and 398 from
    // a leap year. One day further gives the starting year with day and month zero.
    EXPECT_EQ(DayOfYearToPacked(398, P(1, 1, 2025)), P(0, 0, 2025));
    EXPECT_EQ(DayOfYearToPacked(398, P(1, 1, 2024)), P(2, 2, 2025));
}

TEST_F(Dates, DayArithmetic)
{
    PackedDate d = P(28, 2, 2025);
    AddDaysPacked(d, 1);
    EXPECT_EQ(d, P(1, 3, 2025));
    d = P(1, 3, 2024);
    AddDaysPacked(d, -1);
    EXPECT_EQ(d, P(29, 2, 2024));
    // Adding zero days leaves even an impossible date as it is; it is not turned into today as in
    // PackedToDate.
    d = P(31, 2, 2024);
    AddDaysPacked(d, 0);
    EXPECT_EQ(d, P(31, 2, 2024));
    EXPECT_EQ(DaysBetweenPacked(P(1, 1, 2025), P(1, 3, 2025)), 59);
    // The distance has no sign, so the order of the two dates does not matter.
    EXPECT_EQ(DaysBetweenPacked(P(1, 3, 2025), P(1, 1, 2025)), 59);
    EXPECT_EQ(DaysBetweenPacked(P(31, 12, 2025), P(1, 1, 2026)), 1);
}

TEST_F(Dates, WinteringWindowOfTheWorkingDate)
{
    struct Case {
        QDate today;
        std::uint8_t etat;
        PackedDate debut;
        PackedDate fin;
    };
    // The window from 1 November to 15 March crosses the new year. Etat is 1 in the part before
    // it, 2 in the part after it and 0 outside. In July the window reported is the one that has
    // ended, not the coming one.
    const Case cases[] = {
        {QDate(2025, 12, 10), 1, P(1, 11, 2025), P(15, 3, 2026)},
        {QDate(2026, 1, 10), 2, P(1, 11, 2025), P(15, 3, 2026)},
        {QDate(2025, 7, 10), 0, P(1, 11, 2024), P(15, 3, 2025)},
    };
    for (const Case &c : cases) {
        SetToday(c.today.day(), c.today.month(), c.today.year());
        DateCourante = DateToPacked(c.today);
        CalcPeriodeHiver();
        EXPECT_TRUE(PeriodeHiver.Chevauche);
        EXPECT_EQ(PeriodeHiver.Etat, c.etat) << c.today.toString().toStdString();
        EXPECT_EQ(PeriodeHiver.Debut, c.debut) << c.today.toString().toStdString();
        EXPECT_EQ(PeriodeHiver.Fin, c.fin) << c.today.toString().toStdString();
    }
}

TEST_F(Dates, WinteringBoundsAreInsideTheWindow)
{
    DateCourante = TodayPacked();
    CalcPeriodeHiver();
    // Both end days belong to the window; the days just before and after it do not.
    EXPECT_TRUE(DansPeriodeHiver(P(1, 11, 2025)));
    EXPECT_TRUE(DansPeriodeHiver(P(15, 3, 2026)));
    EXPECT_FALSE(DansPeriodeHiver(P(16, 3, 2026)));
    EXPECT_FALSE(DansPeriodeHiver(P(31, 10, 2025)));
    // Outside the validity window of the current year: never.
    EXPECT_FALSE(DansPeriodeHiver(P(1, 12, 2019)));
}

TEST_F(Dates, WinteringWindowWithinOneYear)
{
    // The start is now 3 * 32 + 1 = 97 and the end 6 * 32 + 30 = 222. The start no longer exceeds
    // the end, so the window stays within one year and Etat is 2 inside it.
    DebHiver = P(1, 3, 2000) & 0x1FF;
    FinHiver = P(30, 6, 2000) & 0x1FF;
    SetToday(10, 4, 2025);
    DateCourante = TodayPacked();
    CalcPeriodeHiver();
    EXPECT_FALSE(PeriodeHiver.Chevauche);
    EXPECT_EQ(PeriodeHiver.Etat, 2);
    EXPECT_EQ(PeriodeHiver.Debut, P(1, 3, 2025));
    EXPECT_EQ(PeriodeHiver.Fin, P(30, 6, 2025));
    // The clock stays on 10 April while the working date moves past 30 June; the state follows the
    // working date.
    DateCourante = P(1, 7, 2025);
    CalcPeriodeHiver();
    EXPECT_EQ(PeriodeHiver.Etat, 0);
}

TEST_F(Dates, WeekdayNames)
{
    const PackedDate saturday = P(1, 3, 2025);
    // The flags add up: 1 cuts the name to three letters, 2 adds a space, 4 makes it lower case
    // and 8 pads it. 7 combines the first three into "sam ". Padding depends on the day: five
    // spaces after Samedi, eight after Mardi.
    const std::pair<std::uint8_t, const char *> cases[] = {
        {0, "Samedi"}, {1, "Sam"}, {2, "Samedi "}, {4, "samedi"}, {8, "Samedi     "}, {7, "sam "},
    };
    for (const auto &[flags, name] : cases)
        EXPECT_EQ(WeekdayName(saturday, flags), QString::fromLatin1(name)) << int(flags);
    // With a zero date the weekday comes from the text argument.
    EXPECT_EQ(WeekdayName(0, 0, QStringLiteral("2/3/2025")), QStringLiteral("Dimanche"));
    EXPECT_EQ(WeekdayName(P(4, 3, 2025), 8), QStringLiteral("Mardi        "));
    // 2019 lies outside the validity window of 2026, so the name is empty.
    EXPECT_EQ(WeekdayName(P(1, 3, 2019), 0), QString());
    EXPECT_EQ(WeekdayDateText(saturday, 0, QLatin1Char('/'), false, 0), QStringLiteral("samedi  1/3/2025"));
    EXPECT_EQ(WeekdayDateText(saturday, 1, QLatin1Char('/'), false, 1), QStringLiteral("sam  1er Mars 2025"));
}

TEST_F(Dates, DayMonthTexts)
{
    EXPECT_EQ(DayMonthToText(QStringLiteral("12/3/2025")), QStringLiteral("12 Mars"));
    EXPECT_EQ(DayMonthToText(QStringLiteral("1/12")), QStringLiteral("1 Décembre"));
    // The packed date wins when it is not zero; otherwise the QDate supplies day and month.
    EXPECT_EQ(DayMonthKey(P(1, 3, 2025), QDate(2020, 9, 9)), QStringLiteral("0103"));
    EXPECT_EQ(DayMonthKey(0, QDate(2025, 11, 9)), QStringLiteral("0911"));
    const std::pair<const char *, const char *> pads[] = {
        {"1/3/2025", "01/03/2025"}, {"12/3/2025", "12/03/2025"}, {"1/12/2025", "01/12/2025"},
        {"12/12/2025", "12/12/2025"}, {"", ""},
    };
    for (const auto &[in, out] : pads) {
        QString s = QString::fromLatin1(in);
        ZeroPadDayMonth(s);
        EXPECT_EQ(s, QString::fromLatin1(out)) << in;
    }
}

TEST_F(Dates, AgeTextInYearsMonthsOrDays)
{
    // Ages are counted from 10 January 2026. Exactly one year back, 365 days, gives 11 months, and
    // 10 March, 59 days ahead, gives 1 month, so the result does not follow calendar months.
    // Without the leading word, today gives an empty text.
    const std::tuple<QDate, const char *, const char *> cases[] = {
        {QDate(2026, 1, 10), " aujourd'hui", ""},
        {QDate(2026, 1, 7), " depuis 3 jours ", "3 jours "},
        {QDate(2026, 1, 11), " dans 1 jour ", "1 jour "},
        {QDate(2025, 1, 10), " depuis 11 mois ", "11 mois "},
        {QDate(2024, 1, 1), " depuis 2 ans ", "2 ans "},
        {QDate(2024, 3, 10), " depuis 1 an 10 mois ", "1 an 10 mois "},
        {QDate(2026, 3, 10), " dans 1 mois ", "1 mois "},
    };
    for (const auto &[t, withWord, without] : cases) {
        EXPECT_EQ(AgeText(true, t), QString::fromLatin1(withWord)) << t.toString().toStdString();
        EXPECT_EQ(AgeText(false, t), QString::fromLatin1(without)) << t.toString().toStdString();
    }
}

TEST_F(Dates, AgeShortTextInMonthsThenDays)
{
    // 10 December is 31 days back and shows as a month; shorter ages show days.
    EXPECT_EQ(AgeShortText(P(10, 12, 2025), true), QStringLiteral("1m"));
    EXPECT_EQ(AgeShortText(P(10, 12, 2025), false), QStringLiteral("1 mois"));
    EXPECT_EQ(AgeShortText(P(5, 1, 2026), true), QStringLiteral("5j"));
    EXPECT_EQ(AgeShortText(P(5, 1, 2026), false), QStringLiteral("5 jours"));
    EXPECT_EQ(AgeShortText(P(9, 1, 2026), false), QStringLiteral("1 jour"));
    EXPECT_EQ(PluralSSpace(1), QStringLiteral(" "));
    EXPECT_EQ(PluralSSpace(2), QStringLiteral("s "));
}

TEST_F(Dates, RoutinesLeaveTheirTraceId)
{
    PackedDateToText(P(1, 3, 2025), 0);
    EXPECT_EQ(TraceLastId(), QByteArray("3610E"));
}

TEST_F(Dates, TodayFollowsTheClockFromOneCallToTheNext)
{
    // A scripted clock crossing the new year between two calls: nothing of it is kept.
    int appels = 0;
    // The provider refers to the local counter, so it must be replaced before this test ends. The
    // first reading falls in 2026 and later ones in 2027; a year remembered from the first call
    // would make the second expectation fail.
    Clock::SetNowProvider([&appels] {
        return ++appels == 1 ? QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))
                             : QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1));
    });
    EXPECT_EQ(CurrentYY(), 26);
    EXPECT_EQ(CurrentYY(), 27);
    EXPECT_TRUE(IsValidPackedDate(P(1, 1, 2022)));
    // The real clock's day, read twice around it (a midnight in between gives either).
    Clock::SetNowProvider(nullptr);
    const QDate avant = QDate::currentDate();
    const QDate jour = Clock::Today();
    const QDate apres = QDate::currentDate();
    EXPECT_TRUE(jour == avant || jour == apres);
}
