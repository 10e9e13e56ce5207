/*
 * Holds the numeric helpers to fixed results: reading integers in decimal, hexadecimal and binary
 * notation, writing numbers with a decimal comma, setting and shifting bits, and testing an
 * interval. The parsing tests also look at the boxes recorded by TestBoxes, because a reported
 * failure differs from a quiet one by its box and by the value returned. Where many inputs share
 * one rule they sit in a table, and the failing input is printed with the message.
 */
#include "uNombresOutils.h"

#include "TestBoxes.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
struct ParseCase {
    const char16_t *text;
    std::int32_t value;
};
} // namespace

TEST(StrToIntSouple, ReadsEveryNotation)
{
    // Hexadecimal digits fill all 32 bits and are then read as signed, so $FFFFFFFF gives -1,
    // while decimal ends at 2147483647. The % sign marks binary: 101 is 4 + 1 = 5. A marker
    // without digits, such as "$" or "0x", counts as 0.
    const ParseCase cases[] = {
        {u"12", 12},         {u" 7 ", 7},          {u"0x1F", 31},       {u"1Fh", 31},
        {u"1FH", 31},        {u"$1F", 31},         {u"#$1F", 31},       {u"$$1F", 31},
        {u"##12", 12},       {u"%101", 5},         {u"$FFFFFFFF", -1},  {u"2147483647", 2147483647},
        {u"", 0},            {u"$", 0},            {u"0x", 0},          {u"007", 7},
    };
    for (const ParseCase &c : cases)
        EXPECT_EQ(StrToIntSouple(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST(StrToIntSouple, UnreadableOrOutOfRangeGivesZeroQuietly)
{
    // The rows fail for different reasons: a sign, a decimal comma, a digit foreign to its base (2
    // in binary, G in hexadecimal), a value past the limit, or a marker alone. The result is the
    // same 0 that a real zero gives, so a caller cannot tell them apart without the message.
    const char16_t *bad[] = {u"-5", u"+5", u"1,5", u"abc", u"%102", u"$1G", u"2147483648",
                             u"99999999999999999999", u"$100000000", u"#", u"h"};
    for (const char16_t *text : bad)
        EXPECT_EQ(StrToIntSouple(QString::fromUtf16(text)), 0) << QString::fromUtf16(text).toStdString();
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST(StrToIntSouple, WithMessageUnreadableOrOutOfRangeShowsTheBoxAndGivesMaxInt)
{
    for (const char *text : {"-5", "2147483648"}) {
        TestBoxes::Answer(mrOk);
        EXPECT_EQ(StrToIntSouple(QString::fromLatin1(text), true), 2147483647);
    }
    // ASSERT stops the test here if a box is missing; the lines below index entries 0 and 1 and
    // would read past the end.
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Mauvais format numérique pour \" -5 \"\r\rAbandon.."));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
    EXPECT_EQ(TestBoxes::Shown()[1].texte,
              QStringLiteral("Mauvais format numérique pour \" 2147483648 \"\r\rAbandon.."));
}

TEST(BinStrToInt, RightmostDigitIsTheLowestBit)
{
    EXPECT_EQ(BinStrToInt(QStringLiteral("101")), 5);
    // Blanks between digits are skipped, so this reads 100, which is 4. One digit other than 0 or
    // 1 makes the whole result 0.
    EXPECT_EQ(BinStrToInt(QStringLiteral("1 0 0")), 4);
    EXPECT_EQ(BinStrToInt(QStringLiteral("102")), 0);
    // A 17th digit no longer counts.
    EXPECT_EQ(BinStrToInt(QStringLiteral("1") + QString(16, QLatin1Char('0'))), 0);
    EXPECT_EQ(BinStrToInt(QString(16, QLatin1Char('1'))), 0xFFFF);
}

TEST(NumberText, TrailingZerosGo)
{
    // Zeros go only when they follow a comma, so "10" and "100" stay whole. The comma goes too
    // once nothing is left behind it, hence "2,000" to "2" and ",0" to an empty string.
    const std::pair<const char *, const char *> cases[] = {
        {"1,500", "1,5"}, {"2,000", "2"}, {"10", "10"}, {"1,05", "1,05"}, {"100", "100"}, {",0", ""},
    };
    for (const auto &[in, out] : cases) {
        QString s = QString::fromLatin1(in);
        OteZerosFinaux(s);
        EXPECT_EQ(s, QString::fromLatin1(out)) << in;
    }
}

TEST(NumberText, FloatsWithDecimalCommaAndSevenDigits)
{
    EXPECT_EQ(FloatToStrFixe(1.5, 2), QStringLiteral("1,5"));
    EXPECT_EQ(FloatToStrFixe(2.0, 3), QStringLiteral("2"));
    EXPECT_EQ(FloatToStrFixe(-0.25, 1), QStringLiteral("-0,3"));
    EXPECT_EQ(FloatToStrFixe(-0.01, 1), QStringLiteral("0"));
    // Seven significant digits outrank the requested decimals: four digits before the comma leave
    // room for three after it, although four were asked for.
    EXPECT_EQ(FloatToStrFixe(1234.56789, 4), QStringLiteral("1234,568"));
    EXPECT_EQ(FloatToStrFixe(123456.789, 3), QStringLiteral("123456,8"));
    EXPECT_EQ(FloatToStrFixe(123456789.0, 2), QStringLiteral("1,234568E8"));
    // One rounding, ties away from zero; a carry may add a digit.
    EXPECT_EQ(FloatToStrFixe(0.125, 2), QStringLiteral("0,13"));
    EXPECT_EQ(FloatToStrFixe(9.96, 1), QStringLiteral("10"));
    EXPECT_EQ(FloatToStrFixe(0.0006, 3), QStringLiteral("0,001"));
    EXPECT_EQ(FloatToStrFixe(0.0004, 3), QStringLiteral("0"));
    EXPECT_EQ(FloatToStrFixe(9999999.6, 0), QStringLiteral("1E7"));
    EXPECT_EQ(FloatToStrNombre(1234567.891, 2), QStringLiteral("1\u00A0234\u00A0567,89"));
    EXPECT_EQ(FloatToStrNombre(-950.0, 1), QStringLiteral("-950"));
}

TEST(NumberText, IntToStrZerosPadsToWidth)
{
    EXPECT_EQ(IntToStrZeros(7, 3), QStringLiteral("007"));
    EXPECT_EQ(IntToStrZeros(1234, 3), QStringLiteral("1234"));
    // Padding has a ceiling: a width of 20 still yields ten zeros and the digit, 11 characters.
    EXPECT_EQ(IntToStrZeros(1, 20), QString(10, QLatin1Char('0')) + QLatin1Char('1'));
}

TEST(Bits, ByteAndWordBits)
{
    std::uint8_t b = 0;
    SetBit(b, 7);
    SetBit(b, 0);
    EXPECT_EQ(b, 0x81);
    ClearBit(b, 7);
    ToggleBit(b, 1);
    EXPECT_EQ(b, 0x03);
    std::uint16_t w = 0;
    SetBitW(w, 15, true);
    EXPECT_TRUE(TestBitW(w, 15));
    SetBitW(w, 15, false);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(HiWord(0x12345678u), 0x1234);
    EXPECT_EQ(LoWord(0x12345678u), 0x5678);
}

TEST(Bits, ShiftBitsBothWaysAndBeyondTheWidth)
{
    EXPECT_EQ(ShiftBits(0x100u, 4), 0x10u);
    EXPECT_EQ(ShiftBits(0x1u, -4), 0x10u);
    // C++ leaves a shift by the full width of the type undefined, so counts of 32 and more need
    // their own branch, which must give 0.
    EXPECT_EQ(ShiftBits(0xFFFFFFFFu, 32), 0u);
    EXPECT_EQ(ShiftBits(0xFFFFFFFFu, -128), 0u);
}

TEST(DansIntervalle, SwapsBoundsUnlessOrdered)
{
    EXPECT_TRUE(DansIntervalle(5, 10, 1, false));
    // With true the bounds are taken as given, and no value lies from 10 up to 1. The next line
    // shows that both bounds belong to the interval.
    EXPECT_FALSE(DansIntervalle(5, 10, 1, true));
    EXPECT_TRUE(DansIntervalle(10, 1, 10, true));
    EXPECT_FALSE(DansIntervalle(-1, 0, 10, false));
}
