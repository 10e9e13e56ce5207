/*
 * Tests the text helpers: length-prefixed strings in a binary stream, cutting, searching,
 * character classes, padding, number parsing and in-place changes. Most checks are direct calls
 * with literal input and expected output, many of them on the edges: empty text, missing
 * delimiter, start past the end. Positions found in a text count from 1 with 0 for "not found",
 * while line numbers count from 0 with -1. Helpers that warn the user are checked through
 * TestBoxes, whose answers are queued before the call.
 */
#include "TestBoxes.h"
#include "uBinStream.h"
#include "uRichInfo.h"
#include "uTextesOutils.h"

#include <QtGui/QFont>
#include <gtest/gtest.h>

namespace {
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

// ---- stream strings

TEST(AnsiStr16, WritesByteCountThenAnsiBytesAndReadsThemBack)
{
    // The count is 16 bits, low byte first, and counts Windows-1252 bytes: "€œ²" takes seven bytes
    // in UTF-8 but three here, hence 03 00.
    const std::pair<const char *, const char *> cases[] = {
        {"", "00 00"},
        {"abc", "03 00 61 62 63"},
        {"€œ²", "03 00 80 9c b2"},
    };
    for (const auto &[text, bytes] : cases) {
        QByteArray out;
        TBinWriter w(out);
        WriteAnsiStr(u(text), w);
        EXPECT_EQ(out.toHex(' '), QByteArray(bytes)) << text;
        TBinReader r(out);
        EXPECT_EQ(ReadAnsiStr(r), u(text));
        EXPECT_TRUE(r.ok() && r.atEnd()) << text;
        // Every shorter prefix is tried, whether it cuts the count or the text. A partial string
        // is never returned: the result is empty and the reader is marked as failed.
        for (qsizetype n = 0; n < out.size(); ++n) {
            const QByteArray prefix = out.left(n);
            TBinReader cut(prefix);
            EXPECT_EQ(ReadAnsiStr(cut), QString()) << text << " cut at " << n;
            EXPECT_TRUE(cut.failed()) << text << " cut at " << n;
        }
    }
}

// ---- cutting and searching

TEST(TextCut, BeforeAfterAndParens)
{
    // The last argument is the start position, counted from 1: from 3 in "a;b;c" the text begins
    // at b and stops at the next delimiter. A start past the end gives an empty text.
    EXPECT_EQ(TextBefore(";", "a;b", 1), "a");
    EXPECT_EQ(TextBefore(";", "a;b", 3), "b");
    EXPECT_EQ(TextBefore(";", "a;b;c", 3), "b");
    EXPECT_EQ(TextBefore(";", "abc", 1), "abc");
    EXPECT_EQ(TextBefore(";", "abc", 9), "");
    EXPECT_EQ(TextBefore("", "abc", 2), "bc") << "an empty delimiter never occurs";

    // The flag decides what a missing delimiter gives: an empty text when true, the whole text
    // when false.
    EXPECT_EQ(TextAfter(";", "a;b;c", true), "b;c");
    EXPECT_EQ(TextAfter("::", "a::b", false), "b");
    EXPECT_EQ(TextAfter(";", "abc", true), "");
    EXPECT_EQ(TextAfter(";", "abc", false), "abc");
    EXPECT_EQ(TextAfter("", "abc", true), "");

    EXPECT_EQ(TextInParens("Ruche (Buckfast) 3"), "Buckfast");
    // A missing "(" means from the beginning, a missing ")" means up to the end.
    EXPECT_EQ(TextInParens("sans parenthèse)"), "sans parenthèse");
    EXPECT_EQ(TextInParens("a (ouverte"), "ouverte");

    EXPECT_EQ(RemoveParens("a(1)b(2)c"), "abc");
    // Only a "(" with a ")" after it is removed; the wrong order or an unclosed one leaves the
    // text alone.
    EXPECT_EQ(RemoveParens("a)b(c"), "a)b(c");
    EXPECT_EQ(RemoveParens("a(b"), "a(b");
    EXPECT_EQ(RemoveParens(QStringLiteral("(a)").repeated(102) + "z"), "(a)z")
        << "at most 101 deletions";
}

TEST(TextSearch, NthPosCountsFromEachPreviousOccurrence)
{
    // Line ends fall on positions 100, 200 and so on up to 1000, ten in all, so the fifth is at
    // 500 and a twelfth does not exist.
    QString text;
    for (int i = 1; i <= 1000; ++i)
        text += (i % 100 == 0) ? QLatin1Char('\n') : QLatin1Char('x');
    EXPECT_EQ(NthPos("\n", text, 5), 500);
    EXPECT_EQ(NthPos("\n", text, 1), 100);
    EXPECT_EQ(NthPos("\n", text, 12), 1000) << "fewer than n: the last one found";
    EXPECT_EQ(NthPos("y", text, 1), 0);
    EXPECT_EQ(NthPos("", text, 1), 0);
    // The search resumes one character after the last match: "aa" is found at 1, 2 and 3.
    EXPECT_EQ(NthPos("aa", "aaaa", 3), 3) << "searches overlap";
}

TEST(TextSearch, PositionsAndLines)
{
    EXPECT_EQ(CharsAfterLast('\\', "C:\\x\\abc"), 3);
    EXPECT_EQ(CharsAfterLast('\\', "abc\\"), 0);
    // Without the character the whole length is returned.
    EXPECT_EQ(CharsAfterLast('\\', "abcd"), 4);
    EXPECT_EQ(CharsAfterLast('\\', ""), 0);

    EXPECT_EQ(LineOfText("c", "a\rb\rc"), 2);
    EXPECT_EQ(LineOfText("a", "a\rb"), 0);
    EXPECT_EQ(LineOfText("z", "a\rb"), -1);
    EXPECT_EQ(LineOfText("", "a\rb"), -1);
    EXPECT_EQ(LineOfTextLF("B", "a\nb\nB", false), 2);
    EXPECT_EQ(LineOfTextLF("B", "a\nb\nB", true), 1);
    EXPECT_EQ(LineOfTextLF("", "a\nb", true), -1);

    EXPECT_EQ(StrPosNoCase("Ruche Été", "ruche"), 1);
    EXPECT_EQ(StrPosNoCase("abCD", "cd"), 3);
    EXPECT_EQ(StrPosNoCase("Ruche Été", "été"), 0) << "only ASCII letters ignore case";
    EXPECT_EQ(StrPosNoCase("abc", ""), 0);
}

TEST(TextSearch, FieldsWordsAndOccurrences)
{
    // Fields count from 1 and must match whole: "b" is not found in "bb".
    EXPECT_EQ(FieldIndexOf("b", "a;b;c", ';'), 2);
    EXPECT_EQ(FieldIndexOf("a", "a;b;c", ';'), 1);
    EXPECT_EQ(FieldIndexOf("c", "a;b;c", ';'), 3);
    EXPECT_EQ(FieldIndexOf("d", "a;b;c", ';'), 0);
    EXPECT_EQ(FieldIndexOf("b", "a;bb;c", ';'), 0);

    // A match that directly touches the one before is not counted, so "abab" gives 1, while a
    // single character between them is enough for 2. Blanks around the searched text are ignored,
    // and blanks alone match nothing.
    EXPECT_EQ(CountOccurrences("ab", "abab"), 1);
    EXPECT_EQ(CountOccurrences("ab", "ab ab"), 2);
    EXPECT_EQ(CountOccurrences(" ab ", "xabyab"), 2);
    EXPECT_EQ(CountOccurrences("  ", "a  b"), 0);

    // Blank, tab and semicolon all separate words, and several in a row count as one separator.
    EXPECT_EQ(CountWords(" a;;b\tc  "), 3);
    EXPECT_EQ(CountWords(" ;\t"), 0);
    EXPECT_EQ(CountChar('/', "1/2/3"), 2);
}

TEST(TextSearch, CharacterClasses)
{
    // Kind 1 is digits only, kind 2 allows slashes as well, even a slash alone; 0 is anything
    // else, the empty text included.
    const std::pair<const char *, int> kinds[] = {{"", 0}, {"12", 1}, {"1/2", 2}, {"/", 2}, {"1-2", 0}, {"1 2", 0}};
    for (const auto &[s, kind] : kinds)
        EXPECT_EQ(DateTextKind(u(s)), kind) << s;

    // The empty text passes as all digits but does not count as printable further down.
    EXPECT_TRUE(AllDigits(""));
    EXPECT_TRUE(AllDigits("0789"));
    EXPECT_FALSE(AllDigits("12a"));
    EXPECT_TRUE(AllInCharSet(u("éa"), u"aé"));
    EXPECT_FALSE(AllInCharSet(u("€"), u"€")) << "characters above 255 are never in a set";

    EXPECT_FALSE(IsPrintableText(""));
    EXPECT_TRUE(IsPrintableText(u("Ruche é\r\n~")));
    EXPECT_FALSE(IsPrintableText(u("a\tb")));
    EXPECT_FALSE(IsPrintableText(QString(QChar(0x7F))));

    EXPECT_TRUE(IsIdentStartChar('_'));
    EXPECT_TRUE(IsIdentStartChar('Z'));
    EXPECT_FALSE(IsIdentStartChar('1'));
    EXPECT_FALSE(IsIdentStartChar(u("é")[0]));
    EXPECT_EQ(LastChar("ab"), QChar('b'));
    EXPECT_EQ(LastChar(""), QChar(0));
}

// ---- building texts

TEST(TextBuild, PaddingAndNumbering)
{
    EXPECT_EQ(RepeatChar(3, '-'), "---");
    EXPECT_EQ(Spaces(2), "  ");
    QString s = "ab";
    PadRight(s, 4);
    EXPECT_EQ(s, "ab  ");
    // Padding only lengthens: a width below the current length cuts nothing.
    PadRight(s, 1);
    EXPECT_EQ(s, "ab  ");

    // The first argument is the total width, so 42 gets three blanks; a longer number is left
    // whole.
    EXPECT_EQ(PadNumLeft(5, 42), "   42");
    EXPECT_EQ(PadNumLeft(1, 420), "420");
    EXPECT_EQ(PadNumLeft(20, 7), "        7") << "at most 8 blanks";

    // The flag writes 1 as "1er" and changes no other number. Lines are joined by CR with none at
    // the end, unlike CharsToLines, which puts one after every character.
    EXPECT_EQ(NumberLines(1, 3, true), "1er\r2\r3");
    EXPECT_EQ(NumberLines(1, 2, false), "1\r2");
    EXPECT_EQ(NumberLines(9, 10, true), "9\r10");
    EXPECT_EQ(NumberLines(3, 2, true), "");
    // At the top of the 16-bit range, a loop counter of that size would wrap to 0 instead of
    // passing the end.
    EXPECT_EQ(NumberLines(65535, 65535, false), "65535");

    EXPECT_EQ(CharsToLines("ab"), "a\rb\r");
    EXPECT_EQ(CharsToLines(""), "");
    EXPECT_EQ(BytesToStr(QByteArray("\x80z")), u("€z"));
    EXPECT_EQ(WordToTextOrEmpty(0), "");
    EXPECT_EQ(WordToTextOrEmpty(65535), "65535");
}

TEST(TextBuild, PadToWidthGoesJustBeyondTheWidth)
{
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    // The width is measured from the text itself, so the test holds with whatever font the machine
    // substitutes.
    const int width = TextWidthInFont(font, "Ruche") + 20;
    const QString right = PadRightToWidth(font, "Ruche", width);
    const QString left = PadLeftToWidth(font, "Ruche", width);
    ASSERT_TRUE(right.startsWith("Ruche ") && right.trimmed() == "Ruche");
    // The padded text exceeds the width by less than one blank: with the last blank removed it
    // fits again.
    EXPECT_GT(TextWidthInFont(font, right), width);
    EXPECT_LE(TextWidthInFont(font, right.chopped(1)), width);
    EXPECT_EQ(left.size(), right.size());
    EXPECT_TRUE(left.endsWith(" Ruche"));
    EXPECT_EQ(PadRightToWidth(font, "Ruche", 0), "Ruche");
}

TEST(TextToWord, AcceptsWordsAndRefusesTheRest)
{
    struct Case {
        const char *text;
        bool ok;
        std::uint16_t value; // w after the call, starting from 7
        bool box;
    };
    // 65535 is a case of its own: the value is stored but the call returns false, without a box.
    // Refused texts, from 65536 up or not a number, show the box and leave w at 7.
    const Case cases[] = {
        {"12", true, 12, false},   {" 65534 ", true, 65534, false}, {"0", true, 0, false},
        {"+3", true, 3, false},    {"65535", false, 65535, false},  {"65536", false, 7, true},
        {"70000", false, 7, true}, {"-1", false, 7, true},          {"abc", false, 7, true},
        {"", false, 7, true},      {"99999999999", false, 7, true}, {"1 2", false, 7, true},
    };
    for (const Case &c : cases) {
        // The count of boxes below is per case, so each turn has to start with none shown.
        TestBoxes::Install();
        if (c.box)
            TestBoxes::Answer(mrOk);
        std::uint16_t w = 7;
        EXPECT_EQ(TextToWord(u(c.text), w), c.ok) << c.text;
        EXPECT_EQ(w, c.value) << c.text;
        ASSERT_EQ(TestBoxes::Shown().size(), c.box ? 1u : 0u) << c.text;
        if (c.box) {
            EXPECT_EQ(TestBoxes::Shown()[0].texte, u("Mauvaise valeur numérique : ") + u(c.text));
            EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
        }
    }
}

TEST(AgendaDayOffset, ReadsTheNumberAfterTheLetter)
{
    // No number after the letter means 0, and the number must end at a blank, a tab or the end of
    // the text. Only the first six digits of a long number are read: 123456789 gives 123456.
    const std::pair<const char *, int> cases[] = {
        {"J Visite", 0}, {"J0 Visite", 0}, {"J+5 : Pose", 5}, {"J-12\tRetour", -12}, {"J123456789", 123456},
    };
    for (const auto &[tok, offset] : cases)
        EXPECT_EQ(AgendaDayOffset(u(tok)), offset) << tok;
    // A bare "J" and a tab right after the letter are errors, although a blank in that place gives
    // 0.
    for (const char *bad : {"Jx", "J", "J\t5", "J5x"})
        EXPECT_THROW(AgendaDayOffset(u(bad)), EConvertError) << bad;
}

// ---- changing texts

TEST(TextChange, DeletingReplacingAndTrimming)
{
    // Removing the inner "ab" joins the outer letters into a new "ab", which is removed in turn.
    QString s = "aabb";
    DeleteAll(s, "ab");
    EXPECT_EQ(s, "") << "removal repeats from the left";
    s = "abc";
    DeleteAll(s, "");
    EXPECT_EQ(s, "abc");

    EXPECT_EQ(ReplaceChar("a,b,c", ',', ';'), "a;b;c");
    // A CR LF pair gives one separator, not two, and a line end that closes the text gives none.
    EXPECT_EQ(CRToSep("a\r\nb\rc\n", ", "), "a, b, c");
    EXPECT_EQ(TrimTrailingCRLF("a\r\n\n\r"), "a");
    EXPECT_EQ(DropLastChar("ab"), "a");
    EXPECT_EQ(DropLastChar(""), "");
    EXPECT_EQ(LowerChar('Q'), QChar('q'));
    // Only ASCII letters are lowered, so É stays as it is.
    EXPECT_EQ(LowerChar(u("É")[0]), u("É")[0]);
    EXPECT_TRUE(SameTrimText(" Ruche\t", "RUCHE"));
    EXPECT_FALSE(SameTrimText("Ruche", "Ruches"));
    // The no-break space does not count as blank here, and it stops the trimming.
    EXPECT_EQ(TrimText(u("\t a b\u00A0\r\n")), u("a b\u00A0"));

    // The four functions share one signature and change the string in place, so a single table
    // covers them all.
    struct Trim {
        const char *in;
        void (*fn)(QString &, QChar);
        const char *out;
    };
    const Trim trims[] = {
        {",a,b,,", TrimChar, "a,b"},        {",,,", TrimChar, ""},
        {",a,", TrimCharLeft, "a,"},        {",a,", TrimCharRight, ",a"},
        {"a,,,b,,c", CollapseDoubleChar, "a,b,c"},
    };
    for (const Trim &t : trims) {
        QString v = t.in;
        t.fn(v, ',');
        EXPECT_EQ(v, t.out) << t.in;
    }
    s = "Ruche_2 (!).";
    // Characters are dropped from the right until one that may stand in an identifier, here the 2;
    // the underscore inside is not reached.
    TrimRightNonIdent(s);
    EXPECT_EQ(s, "Ruche_2");
}

TEST(TextChange, ListsAndLines)
{
    QStringList list{"a", "b", "a"};
    // One call removes only the first match, and case counts, so the second call removes nothing.
    DeleteListItem("a", list);
    DeleteListItem("A", list);
    EXPECT_EQ(list, (QStringList{"b", "a"}));

    // Lines may end in CR, LF or both, but the lines kept all come back with CR LF.
    QString text = "garder 1\rôter ceci\ngarder 2\r\nôter\r\n";
    DeleteLinesWith(u("ôter"), text);
    EXPECT_EQ(text, "garder 1\r\ngarder 2\r\n");
    // An empty search text deletes nothing, although every line could be said to contain it.
    DeleteLinesWith("", text);
    EXPECT_EQ(text, "garder 1\r\ngarder 2\r\n");
}

TEST(RemoveAccents, ReplacesTheListedLettersWithOneWarning)
{
    // The first flag asks for the warning; the second treats the text as a path and changes only
    // what follows the last slash or backslash.
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(RemoveAccents(u("Rucher été"), true, false), "Rucher ete");
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte,
              u("Des accents ont été supprimés\rpour la compatibilité réseaux :\r\rRucher ete"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibAvertissement);

    // Only the listed letters are replaced: â, î and the capital É stay.
    EXPECT_EQ(RemoveAccents(u("àçèéêôùû âîÉ"), false, false), u("aceeeouu âîÉ"));
    EXPECT_EQ(RemoveAccents(u("Données/Prés/Côté"), false, true), u("Données/Prés/Cote"));
    EXPECT_EQ(RemoveAccents(u("C:\\Été\\où"), false, true), u("C:\\Été\\ou"));
    // The warning is asked for, but nothing was replaced, so the number of boxes stays at 1.
    EXPECT_EQ(RemoveAccents(u("sans accent"), true, false), "sans accent");
    EXPECT_EQ(TestBoxes::Shown().size(), 1u);
}
