/*
 * Checks the helpers that write coloured and styled text into a QTextEdit, recolour or extend its
 * lines, and export it as RTF. Results are read back from the document through formatAt, with
 * colours compared as $BBGGRR numbers, so 0x0000FF is red.
 */
#include "QtPrinters.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uTextesRiches.h"

#include <gtest/gtest.h>

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QTextEdit>

namespace {

QTextCharFormat formatAt(const QTextEdit &re, int pos)
{
    QTextCursor c(re.document());
    // A cursor's charFormat describes the character before it, hence the step past pos.
    c.setPosition(pos + 1);
    return c.charFormat();
}

TEST(TextesRiches, ColouredTextAndLinesInsertAtTheCaret)
{
    QTextEdit re;
    AddColoredLine(&re, QStringLiteral("Ruche"), 0x0000FF, kEditColour, fsBold);
    AddColoredText(&re, QStringLiteral("suite"), 0x008000, 0x00FFFF, fsItalic | fsUnderline);
    EXPECT_EQ(re.toPlainText(), QStringLiteral("Ruche\nsuite"));
    EXPECT_EQ(ColorToBgr(formatAt(re, 0).foreground().color()), 0x0000FFu);
    // kEditColour is not a colour of its own here: it resolves to the edit's palette base.
    EXPECT_EQ(formatAt(re, 0).background().color(), re.palette().color(QPalette::Base));
    EXPECT_TRUE(formatAt(re, 0).fontWeight() >= QFont::Bold);
    EXPECT_EQ(ColorToBgr(formatAt(re, 6).background().color()), 0x00FFFFu);
    EXPECT_TRUE(formatAt(re, 6).fontItalic());
    EXPECT_TRUE(formatAt(re, 6).fontUnderline());
}

TEST(TextesRiches, DarkThemeLightensTheDarkTextColours)
{
    QTextEdit re;
    // Set before the insertion, because the colour is converted as the text goes in: 0x008000 is
    // stored as 0x00FF00.
    FondNoir = true;
    AddColoredText(&re, QStringLiteral("a"), 0x008000, kEditColour, 0);
    EXPECT_EQ(ColorToBgr(formatAt(re, 0).foreground().color()), 0x00FF00u);
}

TEST(TextesRiches, RecolouredLineAndAppendedLastLine)
{
    QTextEdit re;
    re.setPlainText(QStringLiteral("un\ndeux\n"));
    // Lines count from 0, so 1 is "deux", whose first character is at position 3.
    ColorRichLine(&re, 1, 0x0000FF, true);
    EXPECT_EQ(ColorToBgr(formatAt(re, 3).foreground().color()), 0x0000FFu);
    EXPECT_TRUE(formatAt(re, 3).fontItalic());
    EXPECT_FALSE(formatAt(re, 0).fontItalic());
    EXPECT_FALSE(re.textCursor().hasSelection());
    ColorRichLine(&re, 9, 0x0000FF, false);
    AppendToLastLine(&re, QStringLiteral(" trois"));
    // The appended text goes before the final line break, not into the empty block after it.
    EXPECT_EQ(re.toPlainText(), QStringLiteral("un\ndeux trois\n"));
}

TEST(TextesRiches, RtfAndFormattedTest)
{
    QTextEdit plain;
    plain.setPlainText(QStringLiteral("a\nb"));
    EXPECT_TRUE(RichEditRtfText(&plain).startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_FALSE(RichEditIsFormatted(&plain));
    QTextEdit styled;
    AddColoredLine(&styled, QStringLiteral("é"), 0x0000FF, kEditColour, fsBold);
    EXPECT_TRUE(RichEditIsFormatted(&styled));
    EXPECT_TRUE(RichEditRtfText(&styled).contains(QStringLiteral("\\'e9")));
    RichEditToEnd(&styled);
    // characterCount includes the closing paragraph separator, so the last caret position is one
    // less.
    EXPECT_EQ(styled.textCursor().position(), styled.document()->characterCount() - 1);
}

} // namespace
