/*
 * Checks the text, colour and confirmation helpers against literal results. Field cutting runs
 * from one table of cases, and the month list serves both ExtractField and NthLine, so the two
 * must agree on what ends a line. Colours travel as integers with red in the low byte. Two kinds
 * of state lie outside the arguments: the global FondNoir, which changes what DarkBgColor returns,
 * and the answers given to TestBoxes before a box is due, whose shown boxes are read afterwards.
 */
#include "uCouleurs.h"
#include "uDiversOutils.h"

#include "TestBoxes.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

namespace {
// The months are parted by a bare carriage return, so both readers of this list have to accept \r
// without \n as a line end.
const QString kMonths = QStringLiteral(
    "Janvier\rFévrier\rMars\rAvril\rMai\rJuin\rJuillet\rAout\rSeptembre\rOctobre\rNovembre\rDécembre");

// n counts fields from 1, opts is an OR of ef flags with 0 for the default separators, and field
// is the expected result, empty when there is no such field.
struct FieldCase {
    std::uint16_t n;
    const char16_t *text;
    std::uint16_t opts;
    const char16_t *field;
};
} // namespace

TEST(ExtractField, PicksFieldsBySeparatorOptions)
{
    // With no options a run of separators makes one break: "a, b;c" has three fields, and leading
    // blanks make no empty first one. Asking for field 0 gives the first. efSansPonct stops
    // punctuation from separating, so the comma stays in "a,". efReste returns everything from
    // field n on, closing blank included. U+0100 has a zero low byte and must stay inside its
    // word, which a cut to eight bits would break.
    const FieldCase cases[] = {
        {2, u"a, b;c", 0, u"b"},
        {3, u"a, b;c", 0, u"c"},
        {1, u"a, b;c", efSansPonct, u"a,"},
        {2, u"a, b;c", efSansPonct, u"b;c"},
        {0, u"  lead  two", 0, u"lead"},
        {2, u"a\t\t b", 0, u"b"},
        {3, u"a b", 0, u""},
        {2, u"a b c", efReste, u"b c "},
        {4, u"a b c", efReste, u""},
        {2, u"1.5", efPoint, u"5"},
        {3, u"x=1+2", efSignes, u"2"},
        {2, u"a b\r\nc d", efSeulLignes, u"c d"},
        {2, u"a b\nc", efLignes, u"b"},
        {2, u"f(x)", efParentheses, u"x"},
        {3, u"a/b[c]", efChemins, u"c"},
        {2, u"C:\\Mes docs\\x", efSeulAntislash, u"Mes docs"},
        {2, u"a\u0100b c", 0, u"c"},
        {1, u"", 0, u""},
    };
    for (const FieldCase &c : cases)
        EXPECT_EQ(ExtractField(c.n, QString::fromUtf16(c.text), c.opts), QString::fromUtf16(c.field))
            << c.n << " of \"" << QString::fromUtf16(c.text).toStdString() << "\" opts " << c.opts;
}

TEST(ExtractField, TwelfthMonthOfTheMonthList)
{
    // Twelve names give twelve fields, and a thirteenth is empty rather than December again.
    EXPECT_EQ(ExtractField(12, kMonths, efSansPonct | efSeulLignes), QStringLiteral("Décembre"));
    EXPECT_EQ(ExtractField(13, kMonths, efSansPonct | efSeulLignes), QString());
}

TEST(FieldRange, JoinsFieldsWithSingleBlanks)
{
    // The separators of the source are not kept: the tab between "b,c" and "d" comes back as one
    // blank. The comma does not part fields here.
    EXPECT_EQ(FieldRange(2, 3, QStringLiteral("a  b,c\td e")), QStringLiteral("b,c d"));
    // An end past the last field is cut to what exists, while a reversed range gives nothing.
    EXPECT_EQ(FieldRange(2, 9, QStringLiteral("a b c")), QStringLiteral("b c"));
    EXPECT_EQ(FieldRange(3, 2, QStringLiteral("a b c")), QString());
}

TEST(NthLine, SplitsAtAnyLineBreak)
{
    const QString list = QStringLiteral("un\r\ndeux\rtrois\nquatre\r\n");
    EXPECT_EQ(NthLine(1, list), QStringLiteral("un"));
    EXPECT_EQ(NthLine(2, list), QStringLiteral("deux"));
    EXPECT_EQ(NthLine(4, list), QStringLiteral("quatre"));
    EXPECT_EQ(NthLine(5, list), QString());
    EXPECT_EQ(NthLine(0, list), QString());
    EXPECT_EQ(NthLine(12, kMonths), QStringLiteral("Décembre"));
}

TEST(LineIndex, FindsTheFirstEqualLine)
{
    const QString list = QStringLiteral("Mars\r\nAvril\r\nmai\r\nAvril");
    EXPECT_EQ(LineIndex(QStringLiteral("Avril"), list), 2);
    EXPECT_EQ(LineIndex(QStringLiteral("Mai"), list), 0);
    // Without a third argument case matters; with 1 here, and 2 below, the differently cased line
    // is found.
    EXPECT_EQ(LineIndex(QStringLiteral("Mai"), list, 1), 3);
    EXPECT_EQ(LineIndex(QStringLiteral("mars"), list, 2), 1);
    EXPECT_EQ(LineIndex(QStringLiteral("Avr"), list), 0);
    EXPECT_EQ(LineIndex(QString(), list), 0);
    // An empty search text matches an empty line, here the second; the list above has none and
    // gives 0.
    EXPECT_EQ(LineIndex(QString(), QStringLiteral("a\r\n\r\nb")), 2);
}

TEST(LastWord, TakesWhatFollowsTheLastSeparator)
{
    EXPECT_EQ(LastWord(QStringLiteral("Ruche=A12")), QStringLiteral("A12"));
    EXPECT_EQ(LastWord(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(LastWord(QStringLiteral(" a ")), QStringLiteral("a"));
    EXPECT_EQ(LastWord(QStringLiteral("  une deux, trois  ")), QStringLiteral("trois"));
    // A separator that ends the text does not produce an empty word: the text comes back whole.
    EXPECT_EQ(LastWord(QStringLiteral("fin=")), QStringLiteral("fin="));
    EXPECT_EQ(LastWord(QStringLiteral("seul")), QStringLiteral("seul"));
    // The word of 300 characters is cut to 255.
    EXPECT_EQ(LastWord(QStringLiteral("a ") + QString(300, QLatin1Char('x'))).size(), 255);
}

TEST(PluralS, FromTwoOn)
{
    EXPECT_EQ(PluralS(0), QString());
    EXPECT_EQ(PluralS(1), QString());
    EXPECT_EQ(PluralS(2), QStringLiteral("s"));
}

TEST(Colours, StoredValuesKeepRedInTheLowByte)
{
    const QColor red = BgrToColor(0x0000FFu);
    EXPECT_EQ(red, QColor(255, 0, 0));
    EXPECT_EQ(BgrToColor(0xFF0000u), QColor(0, 0, 255));
    // The top byte is ignored; the rest reads from the low end as red 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(BgrToColor(0xFF123456u), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ColorToBgr(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(ColorToBgr(BgrToColor(0x80FF40u)), 0x80FF40u);
    // CSS wants red first, so the bytes are turned round: 0x800A0B is written 0B0A80.
    EXPECT_EQ(CssColor(0x0000FFu), QStringLiteral("color:#FF0000;"));
    EXPECT_EQ(CssColor(0x800A0Bu), QStringLiteral("color:#0B0A80;"));
}

TEST(Colours, ContrastTextColorNearBlackOnLight)
{
    // The dark text colour is 0x000001, not plain 0, so a comparison with black would fail.
    EXPECT_EQ(ContrastTextColor(0xFFFFFFu), 0x000001u);
    EXPECT_EQ(ContrastTextColor(0x800000u), 0xFFFFFFu);
    EXPECT_EQ(ContrastTextColor(0x000000u), 0xFFFFFFu);
    // Green weighs most: 62 * 207 = 12834 is light, 62 * 206 = 12772 dark.
    EXPECT_EQ(ContrastTextColor(0x00CF00u), 0x000001u);
    EXPECT_EQ(ContrastTextColor(0x00CE00u), 0xFFFFFFu);
    // Red is the low byte: full red is dark (6375), full blue too (3060).
    EXPECT_EQ(ContrastTextColor(0x0000FFu), 0xFFFFFFu);
}

TEST(Colours, DarkThemeLightensTheFourDarkColours)
{
    const std::pair<std::uint32_t, std::uint32_t> pairs[] = {
        {0x000080u, 0x0000FFu}, {0x008000u, 0x00FF00u}, {0x808080u, 0xC0C0C0u}, {0xFF0000u, 0xFFFF00u}};
    // FondNoir has to be false on entry for the colours to come back unchanged.
    for (const auto &[dark, light] : pairs)
        EXPECT_EQ(DarkBgColor(dark), dark);
    FondNoir = true;
    for (const auto &[dark, light] : pairs)
        EXPECT_EQ(DarkBgColor(dark), light);
    // Colours outside the four pairs pass through even on the dark background.
    EXPECT_EQ(DarkBgColor(0x123456u), 0x123456u);
}

TEST(ConfirmIrreversible, OnlyYesGoesOn)
{
    TestBoxes::Answer(mrNon);
    EXPECT_FALSE(ConfirmIrreversible(QStringLiteral("La suppression")));
    TestBoxes::Answer(mrOui);
    // Without an argument the question speaks of "Cette action" in place of the caller's subject.
    EXPECT_TRUE(ConfirmIrreversible());
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("La suppression est irréversible\r\rContinuer ?"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibOuiNon);
    EXPECT_EQ(TestBoxes::Shown()[1].texte, QStringLiteral("Cette action est irréversible\r\rContinuer ?"));
}
