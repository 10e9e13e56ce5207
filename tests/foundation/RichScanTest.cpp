/*
 * Checks how a line of text is cut into coloured and styled runs, what state passes from one line
 * to the next, and how runs become HTML. Most of it is a table: a row gives the line, the state
 * before it, the expected runs and the state after it. Actual and expected runs are both turned
 * into strings and compared as lists, so a mismatch prints in readable form. The colours of hives
 * and queens come from sources installed by the test fixture, while the separate tests at the end
 * cover the missing sources, the two schemes, the quick state scan and the HTML.
 */
#include "QtPrinters.h"
#include "kwRichScan.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"

#include <gtest/gtest.h>

#include <QtCore/QHash>

namespace {

// Colours below are $BBGGRR like the tables they come from. The light pane colour of these
// tests is $F0F0F0.
constexpr quint32 PANE = 0xF0F0F0;
// The highest byte is blue, so 0x800000 is a dark blue, while 0x0000FF is pure red. Ordinary
// words, blanks and punctuation are expected in this colour.
constexpr quint32 NAVY = 0x800000;   // colour 0
constexpr quint32 BLACK = 0x000000;
// One step away from BLACK so that the two can be told apart in a comparison: text on light hive
// and date colours is expected in this one, names with # in true black.
constexpr quint32 NEARBLACK = 0x000001;
constexpr quint32 WHITE = 0xFFFFFF;
constexpr quint32 SILVER = 0xC0C0C0;
// In the rows below the index equals the remainder of the year divided by 5: 2024 takes entry 4
// and 2023 entry 3.
constexpr quint32 QUEEN[5] = {0xFF8000, 0xEEEEEE, 0x13DAEA, 0x4D51E6, 0x06D00C};

// The style letters must be written in the order b, i, u, c, since they are compared as a string;
// "ib" would never match "bi".
struct WantRun {
    const char *text;
    quint32 color;
    quint32 back;
    const char *style = ""; // b bold, i italic, u underline, c Courier New
};

// Reduces a run to one string with its text, both colours in hexadecimal and the style letters. A
// font other than Courier New appears as "?font", which no expected style contains, so an
// unexpected font makes the row fail.
std::string describe(const TRichRun &r)
{
    std::string s = "\"" + r.text.toStdString() + "\" " + QString::number(ColorToBgr(r.color), 16).toStdString() + "/"
        + QString::number(ColorToBgr(r.back), 16).toStdString() + " ";
    if (r.bold)
        s += 'b';
    if (r.italic)
        s += 'i';
    if (r.underline)
        s += 'u';
    if (r.font == QLatin1String("Courier New"))
        s += 'c';
    else if (!r.font.isEmpty())
        s += "?font";
    return s;
}

// Has to build the same layout as the overload for TRichRun, down to the blank before the style
// letters, because the two strings are compared directly.
std::string describe(const WantRun &r)
{
    return "\"" + std::string(r.text) + "\" " + QString::number(r.color, 16).toStdString() + "/"
        + QString::number(r.back, 16).toStdString() + " " + r.style;
}

// One row of the table. The in state is what the previous line left behind and out is what the
// next line will receive; big is expected for lines that begin with a tab.
struct Case {
    const char *name;
    const char *line;
    TRichState in;
    std::vector<WantRun> runs;
    TRichState out;
    bool big = false;
};

class RichScan : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // Knows two hives, one on a light colour and one on a dark colour, to show both choices of
        // text colour. Any other name gives no colour, and the scanner then falls back to silver,
        // as the rows with C3 expect.
        SetHiveColourSource([](const QString &name) -> std::optional<QColor> {
            static const QHash<QString, quint32> known = {{QStringLiteral("A12"), 0x00FF00},
                                                          {QStringLiteral("B7"), 0x800000}};
            const auto it = known.constFind(name);
            if (it == known.constEnd())
                return std::nullopt;
            return BgrToColor(*it);
        });
        SetQueenColourSource([](int i) { return BgrToColor(QUEEN[i]); });
    }
};

// The arguments are comment, string, parenthesis, in that order: st(false, true, false) means that
// a quote is still open.
TRichState st(bool com, bool chaine, bool par)
{
    TRichState s;
    s.ModeCom = com;
    s.ModeChaine = chaine;
    s.ModePar = par;
    return s;
}
// Must stay above the table: objects at namespace scope in one file are initialised in the order
// of their definition, and the rows copy this one.
const TRichState none = st(false, false, false);

// Runs one row. A short date such as "12/5" is expected in the pane colour on the pane colour xor
// 0x888888, here 0xF0F0F0 ^ 0x888888 = 0x787878. A line opened by a style character such as a
// comma loses that character, gets a closing blank in the pane colour, and leaves no state open
// even if it holds a single quote.
TEST_P(RichScan, RunsAndCarriedState)
{
    const Case &c = GetParam();
    // The scanner reads the state and updates it in place, so it works on a copy and the row stays
    // unchanged.
    TRichState state = c.in;
    const TRichLine line = ScanRichLine(QString::fromUtf8(c.line), state, LightRichScheme(BgrToColor(PANE)));
    std::vector<std::string> got;
    for (const TRichRun &r : line.runs)
        got.push_back(describe(r));
    std::vector<std::string> want;
    for (const WantRun &r : c.runs)
        want.push_back(describe(r));
    // Comparing whole lists also checks the number of runs and their order, so a run split in two
    // fails even if its colours are right.
    EXPECT_EQ(got, want);
    EXPECT_EQ(line.big, c.big);
    EXPECT_EQ(state.ModeChaine, c.out.ModeChaine);
    EXPECT_EQ(state.ModeCom, c.out.ModeCom);
    // An open parenthesis is reported here but does not continue on the next line: with the flag
    // set on entry, "b)" gives plain runs and a cleared flag. Open strings and comments do
    // continue.
    EXPECT_EQ(state.ModePar, c.out.ModePar);
}

// Contrast of the $BBGGRR colours used below: near black on light ones, white on dark ones.
const std::vector<Case> kCases = {
    {"Empty", "", none, {}, none},
    {"CommaGreenBold", ",Reine marquée", none, {{"Reine marquée", 0x008000, PANE, "b"}, {" ", PANE, PANE}}, none},
    {"StarPurpleBoldItalic", "*note", none, {{"note", 0x800080, PANE, "bi"}, {" ", PANE, PANE}}, none},
    {"DotRedBold", ".Alerte", none, {{"Alerte", 0x0000FF, PANE, "b"}, {" ", PANE, PANE}}, none},
    {"ColonEntryTwoUnderlined", ":Titre", none, {{"Titre", 0xFF8000, PANE, "bu"}, {" ", PANE, PANE}}, none},
    {"SemicolonOrange", ";x", none, {{"x", 0x0070E0, PANE, "b"}, {" ", PANE, PANE}}, none},
    {"EqualsOnTeal", "=x", none, {{"x", PANE, 0x808000, "b"}, {" ", PANE, PANE}}, none},
    {"PoundOnRed", "£x", none, {{"x", PANE, 0x0000FF, "b"}, {" ", PANE, PANE}}, none},
    {"StyledLineKeepsNoOpenState", ",a \"b", none, {{"a \"b", 0x008000, PANE, "b"}, {" ", PANE, PANE}}, none},
    {"TabLineIsBig", "\tle rucher", none,
     {{"\t", NAVY, PANE}, {"le", NAVY, PANE}, {" ", NAVY, PANE}, {"rucher", 0xFF8000, PANE}}, none, true},
    {"KnownHiveOnItsColour", "A12 fait", none,
     {{"A12", NEARBLACK, 0x00FF00, "b"}, {" ", NAVY, PANE}, {"fait", NAVY, PANE}}, none},
    {"DarkHiveColourGetsWhiteText", "B7,", none, {{"B7", WHITE, 0x800000, "b"}, {",", NAVY, PANE}}, none},
    {"UnknownHiveOnSilver", "C3: ok", none,
     {{"C3", NEARBLACK, SILVER, "b"}, {":", NAVY, PANE}, {" ", NAVY, PANE}, {"ok", NAVY, PANE}}, none},
    {"HiveAtLineEndGetsBlackBlank", "A12", none, {{"A12", NEARBLACK, 0x00FF00, "b"}, {" ", BLACK, PANE}}, none},
    {"HiveFollowedByLetterIsAWord", "A12x", none, {{"A12x", NAVY, PANE}}, none},
    // A part of a path is no hive: a folder named like one ends the path or precedes a blank.
    {"PathPartAfterSlashIsAWord", "/C3 ok", none,
     {{"/", NAVY, PANE}, {"C3", NAVY, PANE}, {" ", NAVY, PANE}, {"ok", NAVY, PANE}}, none},
    {"PathPartAfterBackslashIsAWord", "\\A12.", none, {{"\\", NAVY, PANE}, {"A12", NAVY, PANE}, {".", NAVY, PANE}}, none},
    {"SingleCapitalIsAWord", "A fait", none, {{"A", NAVY, PANE}, {" ", NAVY, PANE}, {"fait", NAVY, PANE}}, none},
    {"HashNameOnOrange", "#12 x", none,
     {{"#12", BLACK, 0x0070E0, "b"}, {" ", NAVY, PANE}, {"x", NAVY, PANE}}, none},
    {"LoneHashIsAnOtherCharacter", "# x", none, {{"#", NAVY, PANE}, {" ", NAVY, PANE}, {"x", NAVY, PANE}}, none},
    {"TildeNameWithoutTilde", "~Ruche-3.", none, {{"Ruche-3", NEARBLACK, SILVER, "b"}, {".", NAVY, PANE}}, none},
    {"TildeSingleLetterIsAWord", "~x y", none, {{"x", NAVY, PANE}, {" ", NAVY, PANE}, {"y", NAVY, PANE}}, none},
    {"LongDateOnQueenColourOfItsYear", "le 12/05/2024 à", none,
     {{"le", NAVY, PANE},
      {" ", NAVY, PANE},
      {" ", PANE, PANE},
      {"12/05/2024", NEARBLACK, QUEEN[4], "b"},
      {" ", PANE, PANE},
      {" ", NAVY, PANE},
      {"à", NAVY, PANE}},
     none},
    {"DoubleSlashKeepsTheSecondDate", "01//03/2023", none,
     {{" ", PANE, PANE}, {"03/2023", WHITE, QUEEN[3], "b"}, {" ", PANE, PANE}}, none},
    {"DateWithoutYearDigitsOnGrey", "12/05/2", none,
     {{" ", PANE, PANE}, {"12/05/2", WHITE, 0x808080, "b"}, {" ", PANE, PANE}}, none},
    {"ShortDateOnPaneXor", "12/5", none, {{"12/5", PANE, PANE ^ 0x888888, "b"}}, none},
    {"SlashAfterFirstCharacter", "1/5 x", none,
     {{"1/5", PANE, PANE ^ 0x888888, "b"}, {" ", NAVY, PANE}, {"x", NAVY, PANE}}, none},
    {"TabThenDateIsNoDate", "\t1/5", none,
     {{"\t", NAVY, PANE}, {"1/5", PANE, PANE ^ 0x888888, "b"}}, none, true},
    // A quoted path is one string, its parts are no dates.
    {"QuotedPathIsOneString", "\"/home/u/2025/Le Pre\"", none, {{"\"/home/u/2025/Le Pre\"", 0x0070DF, PANE, "b"}}, none},
    {"PathPartsAreNoDates", "/home/u/2025/x", none,
     {{"/", NAVY, PANE}, {"home", NAVY, PANE}, {"/", NAVY, PANE}, {"u", NAVY, PANE}, {"/", NAVY, PANE},
      {"2025", 0x0000FF, PANE, "b"}, {"/", NAVY, PANE}, {"x", NAVY, PANE}}, none},
    {"NumberBold", "12 x", none, {{"12", 0x0000FF, PANE, "b"}, {" ", NAVY, PANE}, {"x", NAVY, PANE}}, none},
    {"SwatchIsRedForLowByte", "$0000FF", none, {{"$0000FF", 0x0000FF, 0x0000FF, "c"}}, none},
    {"SwatchIsBlueForHighByte", "$FF0000", none, {{"$FF0000", 0xFF0000, 0xFF0000, "c"}}, none},
    {"ShortDollarCodeInColourSix", "$FF00 x", none,
     {{"$FF00", 0x0000FF, PANE}, {" ", NAVY, PANE}, {"x", NAVY, PANE}}, none},
    {"PluralBeeWord", "reines", none, {{"reines", 0xFF8000, PANE}}, none},
    {"MarsKeepsItsS", "mars", none, {{"mars", NAVY, PANE}}, none},
    {"PluralWeekday", "lundis", none, {{"lundis", 0x145CD6, PANE}}, none},
    {"CapitalisedWeekday", "Mardi", none, {{"Mardi", 0x145CD6, PANE}}, none},
    {"CapitalisedPluralBeeWord", "RUCHES Cadres", none,
     {{"RUCHES", 0xFF8000, PANE}, {" ", NAVY, PANE}, {"Cadres", 0xFF8000, PANE}}, none},
    {"SignBeyondLatinOneIsItsOwnRun", "x€y", none, {{"x", NAVY, PANE}, {"€", NAVY, PANE}, {"y", NAVY, PANE}}, none},
    {"AbbreviationExactCase", "VC vc", none, {{"VC", 0x008000, PANE}, {" ", NAVY, PANE}, {"vc", NAVY, PANE}}, none},
    {"AccentStopsAWord", "remérage", none, {{"rem", NAVY, PANE}, {"é", NAVY, PANE}, {"rage", NAVY, PANE}}, none},
    {"ClosedString", "a \"b c\" d", none,
     {{"a", NAVY, PANE}, {" ", NAVY, PANE}, {"\"b c\"", 0x0070DF, PANE, "b"}, {" ", NAVY, PANE}, {"d", NAVY, PANE}},
     none},
    {"OpenStringCarried", "a \"b", none, {{"a", NAVY, PANE}, {" ", NAVY, PANE}, {"\"b", 0x0070DF, PANE, "b"}},
     st(false, true, false)},
    {"CarriedStringCloses", "c\" d", st(false, true, false),
     {{"c\"", 0x0070DF, PANE, "b"}, {" ", NAVY, PANE}, {"d", NAVY, PANE}}, none},
    {"CarriedStringLineKeepsStyleCharacter", ",x", st(false, true, false), {{",x", 0x0070DF, PANE, "b"}},
     st(false, true, false)},
    {"OpenCommentCarried", "x {note", none, {{"x", NAVY, PANE}, {" ", NAVY, PANE}, {"{note", 0x800080, PANE, "i"}},
     st(true, false, false)},
    {"CarriedCommentCloses", "suite} 3", st(true, false, false),
     {{"suite}", 0x800080, PANE, "i"}, {" ", NAVY, PANE}, {"3", 0x0000FF, PANE, "b"}}, none},
    {"ParenthesisClosed", "(a) b", none, {{"(a)", 0x5F6A1A, PANE, "i"}, {" ", NAVY, PANE}, {"b", NAVY, PANE}}, none},
    {"OpenParenthesisRecordedNotCarried", "(a", none, {{"(a", 0x5F6A1A, PANE, "i"}}, st(false, false, true)},
    {"ParenthesisNotContinued", "b)", st(false, false, true), {{"b", NAVY, PANE}, {")", NAVY, PANE}}, none},
};

// The name of the row becomes part of the test name. GoogleTest needs these names to be unique and
// made of plain letters and digits, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Lines, RichScan, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Needs to run while no colour sources are installed; with those of the fixture A12 would be green
// and the date would have the colour of 2024.
TEST(RichScanSources, DatesAndHivesFallBackWithoutSources)
{
    TRichState state;
    const TRichLine line = ScanRichLine(QStringLiteral("A12 12/05/2024"), state, LightRichScheme(BgrToColor(PANE)));
    // The five runs are the hive, the blank, a blank in the pane colour, the date and another such
    // blank. That puts the hive at index 0 and the date at index 3, and the assertion keeps both
    // accesses in range.
    ASSERT_EQ(line.runs.size(), 5);
    EXPECT_EQ(ColorToBgr(line.runs[0].back), SILVER);
    EXPECT_EQ(ColorToBgr(line.runs[3].back), 0x808080u);
}

TEST(RichScanSchemes, DarkTableDiffersWhereTheTablesDo)
{
    const TRichScheme dark = DarkRichScheme();
    EXPECT_TRUE(dark.dark);
    EXPECT_EQ(ColorToBgr(dark.pane), 0u);
    // Entry 0, the colour of ordinary text, is dark blue in the light scheme; on the black pane it
    // becomes cyan, with full blue and green.
    EXPECT_EQ(ColorToBgr(dark.colText[0]), 0xFFFF00u);
    EXPECT_EQ(ColorToBgr(dark.colText[10]), 0xFF00FFu);
    const TRichScheme light = LightRichScheme(BgrToColor(PANE));
    EXPECT_EQ(ColorToBgr(light.colText[11]), 0x5F6A1Au);
    // This entry is shared, so changing it in one table alone breaks the test.
    EXPECT_EQ(light.colText[9], dark.colText[9]);
}

TEST(RichScanOpenStates, TogglesOnCharactersAlone)
{
    // The first two quotes cancel out and the third, after the line break, leaves a string open.
    // The brace and the parenthesis are never closed. They count although a string or comment may
    // be open around them, and the line break resets nothing.
    const TRichState s = ScanOpenStates(QStringLiteral("a \"b\" {c (d\r\n\"e"));
    EXPECT_TRUE(s.ModeChaine);
    EXPECT_TRUE(s.ModeCom);
    EXPECT_TRUE(s.ModePar);
    const TRichState closed = ScanOpenStates(QStringLiteral("{c} (d)"));
    EXPECT_FALSE(closed.ModeCom);
    EXPECT_FALSE(closed.ModePar);
}

TEST(RichScanHtml, SpansNameEveryPropertyAndEscapeText)
{
    TRichLine line;
    // The colours go in as $BBGGRR and must come out as #RRGGBB, so 0x0000FF is written #FF0000.
    // With all three style flags set, the expected text also fixes the order of the properties.
    line.runs.append(TRichRun{QStringLiteral("a<b>&\"c\""), BgrToColor(0x0000FF), BgrToColor(0xF0F0F0), true, true, true,
                              QString()});
    // With no flag set the style properties are left out entirely, and the font family appears
    // only because the run names a font.
    line.runs.append(TRichRun{QStringLiteral("$00FF00"), BgrToColor(0x00FF00), BgrToColor(0x00FF00), false, false,
                              false, QStringLiteral("Courier New")});
    EXPECT_EQ(RichLineToHtml(line),
              QStringLiteral("\r\n<span style=\"color:#FF0000;font-style: italic;text-decoration: underline;"
                             "font-weight: bold;background-color:#F0F0F0;\">a&lt;b&gt;&amp;&quot;c&quot;</span>"
                             "\r\n<span style=\"color:#00FF00;background-color:#00FF00;font-family: 'Courier New';\">"
                             "$00FF00</span>"));
    // A big line adds hard blanks and two nested big tags before the first span, and the same two
    // tags must be closed after the last one.
    line.big = true;
    EXPECT_TRUE(RichLineToHtml(line).startsWith(
        QStringLiteral("&nbsp;&nbsp;&nbsp&nbsp;&nbsp;&nbsp&nbsp;&nbsp;&nbsp<big><big>\r\n<span")));
    EXPECT_TRUE(RichLineToHtml(line).endsWith(QStringLiteral("</span></big></big>")));
}

} // namespace
