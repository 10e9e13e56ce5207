/*
 * Keeps a month list, a day list and a year button in step with one packed date, which holds the
 * day in bits 0 to 4, the month in bits 5 to 8 and the year from bit 9 up. A month choice, or
 * SetDate with act, goes through monthChange, which rebuilds the day rows, then dayChange, which
 * recomputes LaDate and raises the change event. A day picked under a chosen month enters directly
 * at dayChange. AnTag is the year they share, so it must be set before the day rows are built.
 */
#include "uMoisJourModel.h"

#include <algorithm>

namespace {
// The year field 127 shifted into place (127 * 512 = 0xFE00), so a plain comparison with it
// separates yearly dates from dated ones.
constexpr PackedDate kYearly = 0xFE00;
constexpr int kNoYear = 127;

QString twoDigitYear(int tag)
{
    return QStringLiteral("20") + QStringLiteral("%1").arg(tag, 2, 10, QLatin1Char('0'));
}
} // namespace

TMoisJourModel::TMoisJourModel()
{
    fillLists();
    setYear(CurrentYY());
}

int TMoisJourModel::DaysInMonth(int m, int yy)
{
    switch (m) {
    case 2:
        return yy % 4 == 0 ? 29 : 28;
    case 0:
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

void TMoisJourModel::setYear(int tag)
{
    AnTag = tag;
    AnCaption = twoDigitYear(tag);
}

void TMoisJourModel::fillLists()
{
    MoisItems.clear();
    for (int m = 1; m <= 12; ++m)
        MoisItems << QStringLiteral("     ") + MonthName(std::uint8_t(m));
    JourItems.clear();
    JourItems << QStringLiteral("1er");
    for (int d = 2; d <= 31; ++d)
        JourItems << QString::number(d);
    MoisIndex = -1;
    JourIndex = -1;
}

void TMoisJourModel::Init(PackedDate Dat, bool Modifiable)
{
    AnVisible = Dat < kYearly;
    if (AnVisible)
        setYear(CurrentYY());
    // Back to 31 plain day rows and no selection, so nothing of the previous date survives when
    // Dat carries none.
    fillLists();
    MoisText = QString();
    JourText = QString();
    if (IsValidPackedDate(Dat)) {
        SetDate(Dat, true);
    } else if (Dat >= kYearly) {
        SetDate(Dat, true);
        Inited = true;
    } else {
        // No date shown: none kept behind either.
        LaDate = 0;
        Modified = false;
        Hint.clear();
    }
    SetModif(Modifiable);
}

void TMoisJourModel::SetModif(bool mdif)
{
    Enabled = mdif;
    if (!Caption.isEmpty() && !Caption.startsWith(QLatin1Char(' ')))
        Caption = mdif ? QStringLiteral(" Entrer la date ") : QStringLiteral(" Date non modifiable ");
    Refresh();
}

void TMoisJourModel::SetDate(PackedDate d, bool act)
{
    LaDate = d;
    // The year first: February's length and the weekdays of the day list depend on it.
    setYear(d >> 9);
    const int m = (d >> 5) & 15;
    const int day = d & 31;
    // A month field outside 1 to 12 leaves the selected month as it was.
    if (m >= 1 && m <= 12)
        MoisIndex = m - 1;
    if (day >= 1)
        JourIndex = (act || day - 1 < JourItems.size()) ? day - 1 : -1; // act rebuilds and clamps it
    if (act)
        monthChange();
    Modified = true;
    Refresh();
}

void TMoisJourModel::monthChange()
{
    const int month = MoisIndex >= 0 ? MoisIndex + 1 : 0;
    const int days = DaysInMonth(month, AnTag);
    const int remembered = JourIndex;
    JourItems.clear();
    for (int day = 1; day <= days; ++day) {
        const PackedDate d = PackedDate(day + 32 * month + 512 * AnTag);
        QString item = WeekdayName(d, 8) + QString::number(day);
        if (day == 1)
            item += QStringLiteral("er");
        JourItems << item;
    }
    // The chosen day survives a change of month but is cut to its length: the 31st (index 30)
    // becomes index 27, the 28th, in a 28-day February.
    JourIndex = remembered < 0 ? -1 : std::min(remembered, days - 1);
    dayChange();
}

void TMoisJourModel::dayChange()
{
    Modified = true;
    DefDate();
    fire();
}

void TMoisJourModel::DefDate()
{
    // With no day selected the 1st is assumed. The 5th of March of year 25 gives 5 + 32 * 3 + 512
    // * 25 = 12901.
    int d = (JourIndex >= 0 ? JourIndex + 1 : 1);
    if (MoisIndex >= 0)
        d += 32 * (MoisIndex + 1);
    // Year 127 falls outside this range, so LaDate then holds the month and day alone and GetDate
    // puts the yearly mark back.
    if (AnTag >= 15 && AnTag <= 99)
        d += 512 * AnTag;
    LaDate = PackedDate(d);
    Hint = PackedDateToText(LaDate, 0, QLatin1Char('/'), false);
    Refresh();
}

bool TMoisJourModel::DateValide()
{
    Modified = false;
    return MoisIndex >= 0 && JourIndex >= 0;
}

std::uint8_t TMoisJourModel::GetMois() const
{
    const int m = (LaDate >> 5) & 15;
    return m >= 1 && m <= 12 ? std::uint8_t(m) : 0;
}

PackedDate TMoisJourModel::GetDate()
{
    Modified = false;
    if (AnTag == kNoYear)
        return PackedDate(kYearly | (LaDate & 0x1FF));
    return PackedDate((AnTag << 9) + (LaDate & 0x1FF));
}

void TMoisJourModel::SelectMonth(int index)
{
    MoisIndex = index >= 0 && index < MoisItems.size() ? index : -1;
    monthChange();
}

void TMoisJourModel::SelectDay(int index)
{
    JourIndex = index >= 0 && index < JourItems.size() ? index : -1;
    // A day picked before any month is a day of the month the month list opens on (today's):
    // the date is whole, never a day of no month.
    if (JourIndex >= 0 && MoisIndex < 0) {
        MoisIndex = ProposedMonth();
        // This rebuilds the rows, cuts the day to the month and already ends in dayChange, hence
        // the return.
        monthChange();
        return;
    }
    dayChange();
}

void TMoisJourModel::anMouseDown()
{
    Modified = true;
    const int current = CurrentYY();
    int tag = AnTag - 1;
    if (MiniDeltaYear) {
        if (tag < current - 1)
            tag = current;
    } else if (tag < current - 5) {
        // With a current year of 25 the button runs from 26 down to 20, then back to 26; with
        // MiniDeltaYear it alternates between 25 and 24.
        tag = current + 1;
    }
    // 33 is 32 * 1 + 1, month 1 and day 1.
    SetDate(PackedDate(tag * 512 + 33), true);
    fire();
}

void TMoisJourModel::MouseMove()
{
    Inited = true;
    if (AnVisible && AnTag == 0) {
        setYear(CurrentYY());
        Refresh();
    }
}

int TMoisJourModel::ProposedMonth() const
{
    return MoisIndex >= 0 ? MoisIndex : TodayMonth() - 1;
}

int TMoisJourModel::ProposedDay() const
{
    if (JourIndex >= 0)
        return JourIndex;
    // Rows count from 0: on the 31st, a list of 30 rows gives row 29, its last.
    return std::min<int>(TodayDay(), JourItems.size()) - 1;
}

void TMoisJourModel::fire()
{
    if (FOnChange)
        FOnChange();
}
