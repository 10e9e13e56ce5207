/*
 * Writes doubles as text with a decimal comma, reads integers from loosely written text, and
 * offers small bit and range helpers. Both float writers share formatFloat, which takes a long run
 * of decimal digits from snprintf, rounds them as text with roundDigits, places them around the
 * comma and lets OteZerosFinaux trim the end. StrToIntSouple first rewrites the hexadecimal
 * spellings to a "$" prefix, then tries hexadecimal, binary and decimal in turn, and whatever fits
 * none of them ends in refuse. The functions keep no state between calls.
 */
#include "uNombresOutils.h"

#include "uRichInfo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Keeps the first k digits of digits (a value 0.ddd x 10^(exponent + 1)), rounding half away
// from zero as the old formatter did; a carry adds a digit in front and raises the exponent.
void roundDigits(QByteArray &digits, int k, int &exponent)
{
    // A negative k means the first digit lies beyond the place after the last one kept, so the
    // value rounds to zero: 0.0004 with 2 decimals gives k = -1. With k = 0 the first digit still
    // decides: 0.006 becomes 0.01.
    if (k < 0) {
        digits.clear();
        return;
    }
    const bool up = k < digits.size() && digits[k] >= '5';
    digits.truncate(k);
    if (!up)
        return;
    int i = int(digits.size()) - 1;
    // The carry runs left through the nines: 9.996 with 2 decimals keeps "999", which turns to
    // "000", then "1000" with the exponent raised from 0 to 1, that is 10.00.
    while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
    } else {
        digits.prepend('1');
        ++exponent;
    }
}

// Fixed notation with at most `precision` significant digits and `decimals` decimals, one
// rounding only, "," as the decimal mark; more integer digits than `precision` switch to the
// exponent form.
QString formatFloat(double x, int precision, int decimals, bool grouped)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = qBound(0, decimals, 18);

    // 40 significant digits are far beyond a double's, so ties are seen as ties.
    char sci[80];
    std::snprintf(sci, sizeof sci, "%.39e", std::fabs(x));
    const char *e = std::strchr(sci, 'e');
    int exponent = std::atoi(e + 1);
    QByteArray digits;
    // Picking out the digits alone also skips the decimal mark, which snprintf takes from the C
    // locale.
    for (const char *p = sci; p < e; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const bool negative = std::signbit(x);
    if (x == 0)
        exponent = 0;

    QByteArray rounded = digits;
    int roundedExp = exponent;
    // exponent + 1 is the number of integer digits: 1234.5678 with 2 decimals keeps 3 + 1 + 2 = 6
    // digits, "123457".
    roundDigits(rounded, qMin(precision, exponent + 1 + decimals), roundedExp);
    // Tested after rounding because a carry can add an integer digit: 9999999.6 at precision 7
    // becomes 10000000 and is written "1E7".
    if (roundedExp + 1 > precision) {
        // Starts again from the untouched digits, since rounding the rounded ones would round
        // twice.
        rounded = digits;
        roundedExp = exponent;
        roundDigits(rounded, precision, roundedExp);
        while (rounded.size() > 1 && rounded.endsWith('0'))
            rounded.chop(1);
        QString out = negative ? QStringLiteral("-") : QString();
        out += QLatin1Char(rounded[0]);
        if (rounded.size() > 1)
            out += QLatin1Char(',') + QString::fromLatin1(rounded.mid(1));
        return out + QLatin1Char('E') + QString::number(roundedExp);
    }

    // rounded holds the digits from 10^roundedExp down; place them around the decimal mark.
    const auto digitAt = [&](int power) {
        // Powers outside the kept digits read as "0": for 0.05 (roundedExp -2) power -1 gives
        // index -1, a zero, and power -2 gives index 0, the 5.
        const int index = roundedExp - power;
        return index >= 0 && index < rounded.size() ? rounded[index] : '0';
    };
    QByteArray intPart;
    for (int power = qMax(roundedExp, 0); power >= 0; --power)
        intPart += digitAt(power);
    QByteArray fracPart;
    for (int power = -1; power >= -decimals; --power)
        fracPart += digitAt(power);

    QString out = QString::fromLatin1(intPart);
    if (grouped)
        for (qsizetype i = out.size() - 3; i > 0; i -= 3)
            out.insert(i, QChar(0x00A0));
    if (!fracPart.isEmpty())
        out += QLatin1Char(',') + QString::fromLatin1(fracPart);
    // A negative value rounded to nothing loses its sign: -0.001 with 2 decimals gives "0", not
    // "-0".
    const bool allZero = intPart.count('0') + fracPart.count('0') == intPart.size() + fracPart.size();
    if (negative && !allZero)
        out.prepend(QLatin1Char('-'));
    OteZerosFinaux(out);
    return out;
}

// True for an empty text, so callers check for emptiness themselves.
bool allOf(QStringView s, bool (*pred)(QChar))
{
    for (QChar c : s)
        if (!pred(c))
            return false;
    return true;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool isBin(QChar c)
{
    return c == u'0' || c == u'1';
}
// ASCII digits only, where QChar::isDigit would also accept those of other scripts.
bool isDec(QChar c)
{
    return c >= u'0' && c <= u'9';
}

std::int32_t refuse(const QString &shown, bool msg)
{
    if (!msg)
        return 0;
    InfoBox(QStringLiteral("Mauvais format numérique pour \" ") + shown + QStringLiteral(" \"\r\rAbandon.."),
            ibErreur);
    return std::numeric_limits<std::int32_t>::max();
}

} // namespace

void SetBit(std::uint8_t &b, int n)
{
    // The mask wraps n instead of rejecting it: 9 acts on bit 1.
    b = static_cast<std::uint8_t>(b | (1u << (n & 7)));
}

void ClearBit(std::uint8_t &b, int n)
{
    b = static_cast<std::uint8_t>(b & ~(1u << (n & 7)));
}

void ToggleBit(std::uint8_t &b, int n)
{
    b = static_cast<std::uint8_t>(b ^ (1u << (n & 7)));
}

void SetBitW(std::uint16_t &w, int n, bool state)
{
    const unsigned mask = 1u << (n & 15);
    w = static_cast<std::uint16_t>(state ? (w | mask) : (w & ~mask));
}

bool TestBitW(std::uint16_t w, int n)
{
    return (w >> (n & 15)) & 1u;
}

std::uint16_t HiWord(std::uint32_t x)
{
    return static_cast<std::uint16_t>(x >> 16);
}

std::uint16_t LoWord(std::uint32_t x)
{
    return static_cast<std::uint16_t>(x & 0xFFFFu);
}

std::uint32_t ShiftBits(std::uint32_t v, std::int8_t n)
{
    const int count = n > 0 ? n : -int(n);
    // C++ leaves a shift of a 32-bit value by 32 or more undefined, so it is answered before
    // shifting.
    if (count >= 32)
        return 0;
    return n > 0 ? v >> count : v << count;
}

bool DansIntervalle(int x, int a, int b, bool ordered)
{
    // When ordered is true and a > b, the interval is empty and the answer is false.
    if (!ordered && b < a)
        std::swap(a, b);
    return a <= x && x <= b;
}

QString IntToStrZeros(int n, int width)
{
    QString s = QString::number(n);
    const qsizetype zeros = qMin<qsizetype>(10, width - s.size());
    if (zeros > 0)
        s.prepend(QString(zeros, QLatin1Char('0')));
    return s;
}

void OteZerosFinaux(QString &s)
{
    // Without this test the zeros of a whole number would go too, and "100" would become "1".
    if (!s.contains(QLatin1Char(',')))
        return;
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
}

QString FloatToStrFixe(double x, int decimals)
{
    // The 7 digits cover both sides of the comma: 12345.678 with 3 decimals gives "12345,68".
    return formatFloat(x, 7, decimals, false);
}

QString FloatToStrNombre(double x, int decimals)
{
    return formatFloat(x, 18, decimals, true);
}

void SwapStr(QString &a, QString &b)
{
    a.swap(b);
}

std::uint16_t BinStrToInt(const QString &s)
{
    std::uint16_t value = 0;
    int weight = 0;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s.at(i);
        if (c == u' ')
            continue;
        if (!isBin(c))
            return 0;
        // Digits past the sixteenth add nothing but are still checked, so a bad character among
        // them gives 0.
        if (weight < 16 && c == u'1')
            value = static_cast<std::uint16_t>(value | (1u << weight));
        ++weight;
    }
    return value;
}

std::int32_t StrToIntSouple(const QString &text, bool msg)
{
    const QString shown = text.trimmed();
    QString s = shown;
    // These count as zero, not as errors: no box appears even with msg.
    if (s.isEmpty() || s == u"$" || s == u"0x")
        return 0;
    while (s.startsWith(QLatin1Char('#')))
        s.remove(0, 1);
    // Reduces a doubled prefix, "$$1F" to "$1F".
    while (s.size() > 1 && s.at(1) == u'$')
        s.remove(1, 1);
    if (s.startsWith(QLatin1String("0x")))
        s = QLatin1Char('$') + s.mid(2);
    else if (s.endsWith(QLatin1Char('H')) || s.endsWith(QLatin1Char('h')))
        s = QLatin1Char('$') + s.left(s.size() - 1);

    // A view into s, which must therefore stay unchanged from here on.
    const QStringView rest = QStringView(s).mid(1);
    if (s.startsWith(QLatin1Char('$')) && !rest.isEmpty() && allOf(rest, isHex)) {
        bool ok = false;
        const qulonglong v = rest.toULongLong(&ok, 16);
        // Up to 8 digits as the old parser took them: $FFFFFFFF is -1.
        if (!ok || v > 0xFFFFFFFFull)
            return refuse(shown, msg);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    if (s.startsWith(QLatin1Char('%')) && !rest.isEmpty() && allOf(rest, isBin))
        return BinStrToInt(rest.toString());
    // A sign or an inner blank is not a digit, so "-5" and "1 000" are refused.
    if (!s.isEmpty() && allOf(s, isDec)) {
        bool ok = false;
        const qulonglong v = s.toULongLong(&ok, 10);
        if (!ok || v > 2147483647ull)
            return refuse(shown, msg);
        return static_cast<std::int32_t>(v);
    }
    return refuse(shown, msg);
}
