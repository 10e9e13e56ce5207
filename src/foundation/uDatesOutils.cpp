/*
 * Packs calendar days into 16-bit numbers, turns them into French texts and back, and does checks
 * and arithmetic on them. Work that needs the calendar goes through QDate, while field reads and
 * comparisons use the bits directly. The current day comes from jourCourant, which prefers
 * DateCourante when DateSysRemplacee is set; PackedToDate falls back on it, and IsValidPackedDate
 * takes its range of years from it through CurrentYY. DateCourante, the wintering bounds and
 * PeriodeHiver are shared state: after a change of the bounds, CalcPeriodeHiver has to run before
 * DansPeriodeHiver is asked.
 */
#include "uDatesOutils.h"

#include "uClock.h"
#include "uDiversOutils.h"
#include "uNombresOutils.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uTraceur.h"

#include <QtCore/QDateTime>

#include <cmath>
#include <cstdlib>

// Trace ids of this unit, in the order of the header: 36100 DateToPacked .. 36123 DansPeriodeHiver.

PackedDate DateCourante = 0;
bool DateSysRemplacee = false;
TPeriodeHiver PeriodeHiver;
PackedMonthDay DebHiver = 353;
PackedMonthDay FinHiver = 111;

namespace {

// Must repeat the initialisers above: a default changed in one place alone would make a reset
// differ from a fresh start.
void reset()
{
    DateCourante = 0;
    DateSysRemplacee = false;
    PeriodeHiver = TPeriodeHiver();
    DebHiver = 353;
    FinHiver = 111;
}
const ProcessState::Registration registration(reset);

constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr double kDaysPerYear = 365.25;
// A twelfth of kDaysPerYear, so that 12 of these months make exactly one year in AgeText.
constexpr double kDaysPerMonth = 30.4375;

// The year sits in bits 9 to 15, the month in 5 to 8 and the day in 0 to 4. For 12897 the three
// readers give 25, 3 and 1: 1 March 2025. The fields can also hold what no calendar has, such as
// month 15 or day 0.
int yearField(PackedDate d)
{
    return d >> 9;
}
int monthField(PackedDate d)
{
    return (d >> 5) & 0x0F;
}
int dayField(PackedDate d)
{
    return d & 0x1F;
}

// Checks no range: a day over 31 carries into the month, and a year field outside 0..127 wraps
// when the sum is cut to 16 bits.
PackedDate pack(int yearField, int month, int day)
{
    return static_cast<PackedDate>(yearField * 512 + month * 32 + day);
}

// Stricter than IsValidPackedDate about the calendar (30 February fails) but without its limit on
// the years.
bool isRealDate(PackedDate d)
{
    return QDate::isValid(yearField(d) + 2000, monthField(d), dayField(d));
}

// Decimal digits after optional leading blanks, as the old integer reader took them.
bool parseDecimal(QStringView s, int &value)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    // At most nine characters may remain, which keeps the result within an int. An empty or blank
    // text is refused too, with value left as it was.
    if (i == s.size() || s.size() - i > 9)
        return false;
    value = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

// m must be 1..12, as the index is not checked here. parseWordForm compares with these names
// exactly, so a changed spelling or capital also changes which texts can be read back.
const QString &monthText(int m)
{
    static const QString names[12] = {
        QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),
        QStringLiteral("Avril"),   QStringLiteral("Mai"),     QStringLiteral("Juin"),
        QStringLiteral("Juillet"), QStringLiteral("Aout"),    QStringLiteral("Septembre"),
        QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre"),
    };
    return names[m - 1];
}

QString twoDigits(int n)
{
    return n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

// slash is the position of the first "/". The parts are checked one by one and not against the
// calendar, so "31/2/2025" is packed, as 12895.
PackedDate parseSlashForm(const QString &s, qsizetype slash)
{
    int day = 0;
    int month = 0;
    int year = 0;
    if (!parseDecimal(QStringView(s).left(slash), day) || day < 1 || day > 31)
        return 0;
    const QStringView rest = QStringView(s).mid(slash + 1);
    const qsizetype slash2 = rest.indexOf(u'/');
    if (slash2 < 0 || !parseDecimal(rest.left(slash2), month) || month < 1 || month > 12)
        return 0;
    // Only four characters are looked at, so anything after a four-digit year is ignored. Of more
    // than two, the third and fourth are kept: "2025" gives "25".
    QStringView yearText = rest.mid(slash2 + 1).left(4);
    if (yearText.size() > 2)
        yearText = yearText.mid(2, 2);
    if (!parseDecimal(yearText, year) || year < 15 || year > 99)
        return 0;
    return pack(year, month, day);
}

PackedDate parseWordForm(const QString &s)
{
    const QString dayWord = ExtractField(1, s, efSansPonct);
    const QString monthWord = ExtractField(2, s, efSansPonct);
    const QString yearWord = ExtractField(3, s, efSansPonct);
    const int day = dayWord == u"1er" ? 1 : StrToIntSouple(dayWord);
    int month = 0;
    for (int m = 1; m <= 12 && month == 0; ++m)
        if (monthWord == monthText(m))
            month = m;
    int year = 0;
    // mid(2, 2) takes "25" out of "2025"; a missing or two-digit year leaves nothing to parse, and
    // the result is 0.
    if (day < 1 || day > 31 || month == 0 || !parseDecimal(QStringView(yearWord).mid(2, 2), year))
        return 0;
    return pack(year, month, day);
}

} // namespace

PackedDate DateToPacked(const QDate &date)
{
    TraceStep("36100");
    if (!date.isValid())
        return 0;
    return pack(date.year() - 2000, date.month(), date.day());
}

namespace {

// The working date when it replaces the system's, else an invalid date.
QDate dateRemplacante()
{
    // Never through PackedToDate: an impossible working date must not loop back here.
    if (DateSysRemplacee && DateCourante > 6500 && isRealDate(DateCourante))
        return QDate(yearField(DateCourante) + 2000, monthField(DateCourante), dayField(DateCourante));
    return QDate();
}

// CurrentDate's day without its time: asked for each date checked, it skips the local time.
QDate jourCourant()
{
    const QDate d = dateRemplacante();
    return d.isValid() ? d : Clock::Today();
}

} // namespace

QDate PackedToDate(PackedDate d)
{
    TraceStep("36101");
    if (!isRealDate(d))
        return jourCourant();
    return QDate(yearField(d) + 2000, monthField(d), dayField(d));
}

QDateTime CurrentDate()
{
    TraceStep("36102");
    // Asks dateRemplacante rather than jourCourant because the system clock's time of day has to
    // be kept here.
    const QDate d = dateRemplacante();
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : Clock::SystemNow();
}

PackedDate TodayPacked()
{
    TraceStep("36103");
    return DateToPacked(jourCourant());
}

std::uint8_t TodayDay()
{
    TraceStep("36104");
    return static_cast<std::uint8_t>(dayField(TodayPacked()));
}

std::uint8_t TodayMonth()
{
    TraceStep("36105");
    return static_cast<std::uint8_t>(monthField(TodayPacked()));
}

// Follows the working date when that stands in for the system's, so moving it also moves the years
// IsValidPackedDate accepts.
std::uint8_t CurrentYY()
{
    TraceStep("36106");
    return static_cast<std::uint8_t>(yearField(TodayPacked()));
}

std::uint16_t CurrentYear()
{
    TraceStep("36107");
    return static_cast<std::uint16_t>(CurrentYY() + 2000);
}

QString CurrentYearText()
{
    TraceStep("36108");
    return QString::number(2000 + CurrentYY());
}

QString PreviousYearText()
{
    TraceStep("36109");
    return QString::number(1999 + CurrentYY());
}

QString PackedYearText(PackedDate d)
{
    TraceStep("3610A");
    return QString::number(2000 + yearField(d));
}

QString TodayText(bool noSlash)
{
    TraceStep("3610B");
    QString s = DateToSlashText(jourCourant());
    if (noSlash)
        s.remove(QLatin1Char('/'));
    return s;
}

QString DateToSlashText(const QDate &date)
{
    TraceStep("3610C");
    return date.toString(u"dd/MM/yyyy");
}

QString TodayPackedText(std::uint8_t mode)
{
    TraceStep("3610D");
    return PackedDateToText(TodayPacked(), mode, QLatin1Char('/'), false);
}

QString PackedDateToText(PackedDate d, std::uint8_t mode, QChar sep, bool zeroPad)
{
    TraceStep("3610E");
    const int day = dayField(d);
    const int month = monthField(d);
    const int year = yearField(d);
    const bool isMonth = month >= 1 && month <= 12;
    // Written into one buffer: the routine formats dates in every list of the program.
    char16_t buf[48];
    // n is both the length so far and the next free place. The longest text, such as "01er
    // Septembre //2025" in mode 6, takes 21 places of the 48; a longer form needs this count done
    // again.
    int n = 0;
    // v in decimal with at least width digits (v < 10000).
    const auto number = [&](int v, int width) {
        // The number of digits is settled first because they are written backwards from the last
        // one: 25 at width 1 takes two places, and 3 at width 2 becomes "03".
        int digits = v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
        if (digits < width)
            digits = width;
        for (int i = digits - 1; i >= 0; --i, v /= 10)
            buf[n + i] = char16_t(u'0' + v % 10);
        n += digits;
    };
    const auto text = [&](QStringView t) {
        for (QChar c : t)
            buf[n++] = c.unicode();
    };
    number(day, zeroPad ? 2 : 1);
    switch (mode) {
    case 1:
    case 2:
    case 6:
        if (day == 1)
            text(u"er");
        if (isMonth) {
            buf[n++] = u' ';
            text(MonthName(static_cast<std::uint8_t>(month)));
            buf[n++] = u' ';
        } else {
            text(u" ? ");
        }
        break;
    case 0:
    case 4:
    case 5:
        buf[n++] = sep.unicode();
        if (isMonth)
            number(month, zeroPad ? 2 : 1);
        else
            buf[n++] = u'?';
        break;
    default:
        break;
    }
    if (mode == 0)
        buf[n++] = sep.unicode();
    // Mode 5 writes the bare year field without padding: 2025 gives "25" but 2005 gives "5".
    if (mode == 5) {
        buf[n++] = sep.unicode();
        number(year, 1);
    } else if (mode == 0 || mode == 1 || mode == 6) {
        if (mode == 6)
            text(u"//");
        number(2000 + year, 4);
    }
    return QString(reinterpret_cast<const QChar *>(buf), n);
}

PackedDate TextToPackedDate(const QString &s)
{
    TraceStep("3610F");
    const qsizetype slash = s.indexOf(QLatin1Char('/'));
    return slash >= 0 ? parseSlashForm(s, slash) : parseWordForm(s);
}

QString MonthName(std::uint8_t m)
{
    TraceStep("36110");
    if (m >= 1 && m <= 12)
        return monthText(m);
    return QLatin1Char('<') + QString::number(m) + QLatin1Char('>');
}

QString WeekdayName(PackedDate d, std::uint8_t flags, const QString &dateText)
{
    TraceStep("36111");
    if (!dateText.isEmpty())
        d = TextToPackedDate(dateText);
    // A dateText that could not be read has become 0 by now and is refused here for its day 0.
    if (!IsValidPackedDate(d))
        return QString();
    return WeekdayName(PackedToDate(d), flags);
}

QString WeekdayName(const QDate &date, std::uint8_t flags)
{
    static const char *const names[7] = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
    static const int alignBlanks[7] = {1, 8, 8, 3, 9, 3, 5};
    if (!date.isValid())
        return QString();
    const int weekday = date.dayOfWeek() % 7; // Sunday first
    QString s = QString::fromLatin1(names[weekday]);
    // The cut comes before the blanks are added, since truncating afterwards would drop them.
    // Flags 1 + 2 + 4 on a Monday give "lun ".
    if (flags & 1)
        s.truncate(3);
    if (flags & 4)
        s[0] = s.at(0).toLower();
    if (flags & 8)
        s += QString(alignBlanks[weekday], QLatin1Char(' '));
    if (flags & 2)
        s += QLatin1Char(' ');
    return s;
}

QString WeekdayDateText(PackedDate d, std::uint8_t mode, QChar sep, bool zeroPad, std::uint8_t wdFlags)
{
    TraceStep("36112");
    // 6 asks for the lower-case letter (4) and the blank after (2). It is added, not or-ed, so
    // wdFlags may hold only 1 and 8: a 2 would turn the sum into 8, which means something else.
    // With the blank added here, two blanks separate name and date.
    return WeekdayName(d, static_cast<std::uint8_t>(wdFlags + 6)) + QLatin1Char(' ')
           + PackedDateToText(d, mode, sep, zeroPad);
}

QString DayMonthToText(const QString &s)
{
    TraceStep("36113");
    const qsizetype slash = s.indexOf(QLatin1Char('/'));
    const QString day = slash < 0 ? QString() : s.left(slash);
    // Two characters are taken to allow for a two-digit month; "12/3/2025" gives "3/", hence the
    // removal of the slash. Without any "/", slash is -1 and the text is read from its start as a
    // month, with an empty day.
    QString month = s.mid(slash + 1, 2);
    month.remove(QLatin1Char('/'));
    return day + QLatin1Char(' ') + MonthName(static_cast<std::uint8_t>(StrToIntSouple(month)));
}

QString DayMonthKey(PackedDate d, const QDate &t)
{
    TraceStep("36114");
    if (d != 0)
        return twoDigits(dayField(d)) + twoDigits(monthField(d));
    return twoDigits(t.day()) + twoDigits(t.month());
}

void ZeroPadDayMonth(QString &s)
{
    TraceStep("36115");
    // The day goes first because the month test below counts on a two-digit day: "1/3/2025"
    // becomes "01/3/2025", with its second "/" at index 4. In "1/3" the month stays unpadded for
    // lack of that second "/".
    if (s.size() > 1 && s.at(1) == u'/')
        s.prepend(QLatin1Char('0'));
    // "01/3/..." : the month's "0" goes right after the first "/".
    if (s.size() > 4 && s.at(4) == u'/')
        s.insert(3, QLatin1Char('0'));
}

QString AgeText(bool withWord, const QDate &t)
{
    TraceStep("36116");
    // Positive when t lies ahead. An invalid t also yields 0 and so reads as today.
    const qint64 delta = jourCourant().daysTo(t);
    if (delta == 0)
        return withWord ? QStringLiteral(" aujourd'hui") : QString();
    const qint64 days = std::llabs(delta);
    // For 430 days, 430 / 365.25 gives 1 year and 430 / 30.4375 gives 14 months; the text then has
    // "1 an " followed by 14 - 12, "2 mois ".
    const auto years = static_cast<std::uint8_t>(std::trunc(double(days) / kDaysPerYear));
    const auto months = static_cast<std::uint8_t>(std::trunc(double(days) / kDaysPerMonth));
    QString s;
    if (withWord)
        s = delta > 0 ? QStringLiteral(" dans ") : QStringLiteral(" depuis ");
    if (years > 0)
        s += QString::number(years) + QLatin1String(" an") + PluralSSpace(years);
    if (months > 0 && months != 12 * years)
        s += QString::number(months - 12 * years) + QLatin1String(" mois ");
    // Distances of 1 to 30 days are written here, as in "3 jours ". At 40 days the text is "1 mois
    // " and the remaining days are not mentioned.
    if (months == 0) {
        const auto n = static_cast<std::uint8_t>(days);
        if (n > 0)
            s += QString::number(n) + QLatin1String(" jour") + PluralSSpace(n);
    }
    return s;
}

QString AgeShortText(PackedDate d, bool shortForm)
{
    TraceStep("36117");
    // A d that is no real date counts as the current day and gives 0 days. The sign is dropped, so
    // past and future read alike; 65 days give 2 months.
    const qint64 days = std::llabs(PackedToDate(d).daysTo(jourCourant()));
    const auto months = static_cast<qint64>(std::trunc(double(days) / kDaysPerMonth));
    if (months > 0)
        return QString::number(months) + (shortForm ? QStringLiteral("m") : QStringLiteral(" mois"));
    return QString::number(days)
           + (shortForm ? QStringLiteral("j") : QStringLiteral(" jour") + PluralS(static_cast<std::uint16_t>(days)));
}

QString PluralSSpace(std::uint8_t n)
{
    TraceStep("36118");
    return n < 2 ? QStringLiteral(" ") : QStringLiteral("s ");
}

bool IsValidPackedDate(PackedDate d, bool showError)
{
    TraceStep("36119");
    // With yy = 25, the year fields 20 to 26 pass; a yearly date, whose field is 127, does not.
    const int yy = CurrentYY();
    const int day = dayField(d);
    const int month = monthField(d);
    const int year = yearField(d);
    const bool valid = day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= yy - 5 && year <= yy + 1;
    if (!valid && showError && d != 0)
        InfoBox(PackedDateToText(d, 0, QLatin1Char('/'), false) + QStringLiteral(" n'est pas une date correcte"),
                ibErreur);
    return valid;
}

bool IsValidDateText(const QString &s)
{
    TraceStep("3611A");
    const PackedDate d = TextToPackedDate(s);
    return d != 0 && IsValidPackedDate(d);
}

bool IsDateText(const QString &s)
{
    TraceStep("3611B");
    const QString t = s.trimmed();
    const QStringList parts = t.split(QLatin1Char('/'));
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int day = 0;
    int month = 0;
    if (parts[0].size() > 2 || parts[1].size() > 2 || !parseDecimal(parts[0], day) || !parseDecimal(parts[1], month))
        return false;
    // Without a year in the text the current one decides, so "29/2" passes in a leap year and
    // fails in the others.
    int year = jourCourant().year();
    if (parts.size() == 3) {
        if (parts[2].size() > 4 || !parseDecimal(parts[2], year))
            return false;
        if (parts[2].size() <= 2) {
            // Two-digit years fall within 50 years before today and 50 after.
            const int base = jourCourant().year() - 50;
            year += base / 100 * 100;
            if (year < base)
                year += 100;
        }
    }
    return QDate::isValid(year, month, day);
}

bool CheckSystemDate()
{
    TraceStep("3611C");
    // Stored before the test, so DateCourante is changed even when the function returns false.
    DateCourante = TodayPacked();
    if (DateCourante > 12921 && IsValidPackedDate(DateCourante))
        return true;
    return InfoBox(QStringLiteral("La date du système est incorrecte: \"")
                       + PackedDateToText(DateCourante, 0, QLatin1Char('/'), false)
                       + QStringLiteral("\"\rVeuillez la corriger SVP.\r\rContinuer quand même ?"),
                   ibOuiNon)
           == mrOui;
}

void AddDaysPacked(PackedDate &d, int n)
{
    TraceStep("3611D");
    // Goes through the calendar because packed numbers have gaps: 31 January 2025 is 12863 and the
    // next day 12865. A d that is no real date is counted from the current day, yet n = 0 leaves
    // it untouched.
    if (n != 0)
        d = DateToPacked(PackedToDate(d).addDays(n));
}

std::int64_t DaysBetweenPacked(PackedDate a, PackedDate b)
{
    TraceStep("3611E");
    // Two values that are no real dates both become the current day and are 0 days apart.
    return std::llabs(PackedToDate(a).daysTo(PackedToDate(b)));
}

std::uint16_t DayOfYearPacked(PackedDate d)
{
    TraceStep("3611F");
    const int month = monthField(d);
    if (d == 0 || month < 1 || month > 12)
        return 0;
    const bool leap = yearField(d) % 4 == 0;
    // 1 March gives 59 + 1 - 1 = 59 in 2025 and 60 in 2024, where 29 February pushes the later
    // months on. 1 January gives 0, the same number as a refused d.
    return static_cast<std::uint16_t>(kDaysBefore[month - 1] + dayField(d) - 1 + (leap && month > 2 ? 1 : 0));
}

PackedDate DayOfYearToPacked(std::uint16_t doy, PackedDate yearOf)
{
    TraceStep("36120");
    const int year = yearField(yearOf);
    const bool leap = year % 4 == 0;
    const int length = leap ? 366 : 365;
    if (doy >= length) {
        // Up to 33 days into the next year; the last two fall in February, not on "32 January".
        const int day = doy - length + 1;
        if (day > 33)
            return pack(year, 0, 0);
        return day > 31 ? pack(year + 1, 2, day - 31) : pack(year + 1, 1, day);
    }
    int month = 12;
    const auto start = [&](int m) { return kDaysBefore[m - 1] + (leap && m > 2 ? 1 : 0); };
    // Goes back to the last month that starts on or before doy; start(1) is 0, so January ends the
    // search at the latest. doy 59 stops at February in 2024 (start 31, day 29) and at March in
    // 2025 (start 59, day 1).
    while (start(month) > doy)
        --month;
    return pack(year, month, doy - start(month) + 1);
}

bool PackedDateBefore(PackedDate a, PackedDate b)
{
    TraceStep("36121");
    // The second argument is the one tested for being earlier: a = 12897 (1 March 2025) and b =
    // 12833 (1 January 2025) give true, equal dates false.
    return b < a;
}

void CalcPeriodeHiver()
{
    TraceStep("36122");
    // The month and day come from DateCourante but the years from CurrentYY; the two can differ
    // while the working date does not replace the system's.
    const int md = DateCourante & 0x1FF;
    const int yy = CurrentYY();
    // Has to be set before the calls to DansPeriodeHiver below, which read it. Equal bounds do not
    // cross New Year and make a window of one day.
    PeriodeHiver.Chevauche = DebHiver > FinHiver;
    int startYear = yy;
    int endYear = yy;
    if (PeriodeHiver.Chevauche) {
        // With the bounds 353 and 111, 20 December (404) is inside but not up to FinHiver, giving
        // 1; 10 February (74) is both, giving 2; 1 July (225) is neither, giving 0.
        PeriodeHiver.Etat = static_cast<std::uint8_t>((DansPeriodeHiver(DateCourante) ? 1 : 0) + (md <= FinHiver ? 1 : 0));
        startYear = PeriodeHiver.Etat == 1 ? yy : yy - 1;
        endYear = startYear + 1;
    } else {
        PeriodeHiver.Etat = DansPeriodeHiver(DateCourante) ? 2 : 0;
    }
    // On 10 February 2025 the state is 2, so the window starts the year before: Debut is 24 * 512
    // + 353 = 12641 and Fin is 25 * 512 + 111 = 12911.
    PeriodeHiver.Debut = static_cast<PackedDate>(startYear * 512 + DebHiver);
    PeriodeHiver.Fin = static_cast<PackedDate>(endYear * 512 + FinHiver);
}

bool DansPeriodeHiver(PackedDate d)
{
    TraceStep("36123");
    if (!IsValidPackedDate(d))
        return false;
    const int md = d & 0x1FF;
    // Reads the flag as CalcPeriodeHiver left it, not the bounds themselves. While it is still
    // false with the bounds 353 and 111, the last test cannot hold for any day.
    if (PeriodeHiver.Chevauche)
        return md >= DebHiver || md <= FinHiver;
    return DebHiver <= md && md <= FinHiver;
}
