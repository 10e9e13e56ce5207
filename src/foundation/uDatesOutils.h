#pragma once
// Packed dates and the working date.
//
// A PackedDate is (year - 2000) * 512 + month * 32 + day in 16 bits, so packed dates compare
// chronologically as plain numbers; 0 means no date; a year field of 127 ($FE00 and up) is a
// yearly date (month and day only). A PackedMonthDay is the low 9 bits (month * 32 + day).
// "Today" for the whole program is CurrentDate: the system clock (Clock::SystemNow), or the
// working date when the user lets it replace the system date.
// Texts are French and written explicitly (dd/MM/yyyy), never from the process locale.
#include <QtCore/QString>
#include <cstdint>

class QDate;
class QDateTime;

using PackedDate = std::uint16_t;
using PackedMonthDay = std::uint16_t;

// The wintering window of the working date, as CalcPeriodeHiver last computed it.
struct TPeriodeHiver {
    std::uint8_t Etat = 0;  // 0 outside, 1 inside before New Year, 2 inside after New Year
                            // (or inside a window within one year)
    PackedDate Debut = 0;   // first day
    PackedDate Fin = 0;     // last day
    bool Chevauche = false; // the window crosses New Year
};

// ---- Process-wide state (0 / false when the program loads) -----------------------------------

// The working date: today after CheckSystemDate, then changed by the working-date dialog.
extern PackedDate DateCourante;
// When true the working date stands in for the system date (see CurrentDate).
extern bool DateSysRemplacee;
extern TPeriodeHiver PeriodeHiver;

// The wintering bounds of the settings (debHiver, finHiver). The settings unit copies them here
// whenever it reads or changes them; until then the defaults 353 (1 November) and 111 (15 March).
extern PackedMonthDay DebHiver;
extern PackedMonthDay FinHiver;

// ---- Conversions and today -------------------------------------------------------------------

// (year - 2000) * 512 + month * 32 + day, truncated to 16 bits; 0 for an invalid QDate.
PackedDate DateToPacked(const QDate &date);
// The calendar date of d; a value that is no real date (0, month 13, 30 February...) gives
// CurrentDate's date.
QDate PackedToDate(PackedDate d);
// "Now": the working date at midnight when DateSysRemplacee is set and DateCourante is a real
// date after 4 November 2012 (6500); otherwise the system clock.
QDateTime CurrentDate();
PackedDate TodayPacked();
std::uint8_t TodayDay();
std::uint8_t TodayMonth();
std::uint8_t CurrentYY();      // year field of TodayPacked (0..127)
std::uint16_t CurrentYear();   // CurrentYY + 2000
QString CurrentYearText();     // "2025": the season year (year folders, headings)
QString PreviousYearText();    // the year before
QString PackedYearText(PackedDate d);
// Today as dd/MM/yyyy; with noSlash "ddMMyyyy".
QString TodayText(bool noSlash = false);
// date as dd/MM/yyyy.
QString DateToSlashText(const QDate &date);
// PackedDateToText(TodayPacked(), mode, '/', false).
QString TodayPackedText(std::uint8_t mode);

// ---- Texts -----------------------------------------------------------------------------------

// Modes for 1 March 2025 with "/": 0 "1/3/2025" (zeroPad "01/03/2025"), 1 "1er Mars 2025",
// 2 "1er Mars ", 3 "1", 4 "1/3", 5 "1/3/25", 6 "1er Mars //2025"; 7 and up the day alone.
// A month outside 1..12 is written "?".
QString PackedDateToText(PackedDate d, std::uint8_t mode = 0, QChar sep = QLatin1Char('/'), bool zeroPad = false);
// Reads "27/3/2025", "27/03/25" (years 2015..2099) or "1er Mars 2025"; 0 when the text is no
// date (day outside 1..31, month outside 1..12 or unknown, missing or unreadable year).
PackedDate TextToPackedDate(const QString &s);
// "Janvier".."Décembre"; "<m>" for any other m.
QString MonthName(std::uint8_t m);
// Weekday name of d (of dateText when not empty); empty unless IsValidPackedDate.
// flags: 1 three letters, 2 a blank after, 4 lower-case first letter, 8 blanks that line the
// names up in the list font.
QString WeekdayName(PackedDate d, std::uint8_t flags, const QString &dateText = QString());
// The same for any valid date, whatever its year.
QString WeekdayName(const QDate &date, std::uint8_t flags);
// WeekdayName(d, wdFlags + 6) + " " + PackedDateToText(d, mode, sep, zeroPad).
QString WeekdayDateText(PackedDate d, std::uint8_t mode, QChar sep, bool zeroPad, std::uint8_t wdFlags);
// "12/3..." -> "12 Mars": the day part, a blank and the month's name.
QString DayMonthToText(const QString &s);
// "ddMM" of d, or of t when d = 0.
QString DayMonthKey(PackedDate d, const QDate &t);
// "1/3/2025" -> "01/03/2025": day and month padded to two digits.
void ZeroPadDayMonth(QString &s);
// " dans 1 an 2 mois ", " depuis 3 jours ", " aujourd'hui" (withWord) or the same without the
// word: the distance between t and today in years, months (30.4375 days) or days.
QString AgeText(bool withWord, const QDate &t);
// Whole months from d to today ("3m" / "3 mois"), or days when under a month ("5j" / "5 jours").
QString AgeShortText(PackedDate d, bool shortForm);
// " " for n < 2, "s " otherwise.
QString PluralSSpace(std::uint8_t n);

// ---- Checks and arithmetic -------------------------------------------------------------------

// Day 1..31, month 1..12 and year within CurrentYY - 5 .. CurrentYY + 1 (31 February passes).
// With showError a refused non-zero date shows the error box "<d> n'est pas une date correcte".
bool IsValidPackedDate(PackedDate d, bool showError = false);
// TextToPackedDate gives a date that IsValidPackedDate accepts (no message).
bool IsValidDateText(const QString &s);
// s is a date d/m, d/m/yy or d/m/yyyy (blanks around allowed), a real calendar date.
bool IsDateText(const QString &s);
// Sets DateCourante to today; when today is not after 25 March 2025 or is refused, asks whether
// to go on anyway. False means the program should stop.
bool CheckSystemDate();
// d moved by n days (nothing for n = 0).
void AddDaysPacked(PackedDate &d, int n);
// Whole days between the two dates, never negative.
std::int64_t DaysBetweenPacked(PackedDate a, PackedDate b);
// 0-based day of the year (a leap year when the year field is a multiple of 4); 0 for d = 0 or
// a month outside 1..12.
std::uint16_t DayOfYearPacked(PackedDate d);
// The inverse in the year of yearOf; days past the year's end run into January of the next
// year (up to 32 days), larger ones give month 0 and day 0 of yearOf's year.
PackedDate DayOfYearToPacked(std::uint16_t doy, PackedDate yearOf);
// b is strictly earlier than a.
bool PackedDateBefore(PackedDate a, PackedDate b);
// Fills PeriodeHiver from DebHiver, FinHiver, DateCourante and CurrentYY; outside a window that
// crosses New Year (summer) it describes the last winter.
void CalcPeriodeHiver();
// d is a valid date whose month and day lie in the window (using PeriodeHiver.Chevauche).
bool DansPeriodeHiver(PackedDate d);
