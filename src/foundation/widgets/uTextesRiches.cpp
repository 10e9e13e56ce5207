/*
 * Writes coloured text into a QTextEdit through cursors and reads the content back as RTF.
 * AddColoredLine builds on AddColoredText, and both work at the widget's caret and move it on;
 * ColorRichLine and AppendToLastLine find their line in the document with cursors of their own.
 */
#include "uTextesRiches.h"

#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uRtf.h"
#include "uTraceur.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QTextEdit>

namespace {

QTextCharFormat styled(const QTextEdit *re, std::uint32_t color, std::uint32_t backColor, TFontStyles style)
{
    QTextCharFormat f;
    f.setForeground(BgrToColor(DarkBgColor(color)));
    // The edit's own colour is looked up now and stored as a fixed one: text already inserted does
    // not follow a later palette change.
    f.setBackground(backColor == kEditColour ? re->palette().color(QPalette::Base) : BgrToColor(backColor));
    f.setFontWeight(style & fsBold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(style & fsItalic);
    f.setFontUnderline(style & fsUnderline);
    f.setFontStrikeOut(style & fsStrikeOut);
    return f;
}

} // namespace

void AddColoredText(QTextEdit *re, const QString &s, std::uint32_t color, std::uint32_t backColor, TFontStyles style)
{
    TraceStep("38180");
    QTextCursor c = re->textCursor();
    c.insertText(s, styled(re, color, backColor, style));
    // textCursor() gives a copy; setting it back leaves the caret after the new text, where the
    // next call goes on.
    re->setTextCursor(c);
}

void AddColoredLine(QTextEdit *re, const QString &s, std::uint32_t color, std::uint32_t backColor, TFontStyles style)
{
    AddColoredText(re, s, color, backColor, style);
    QTextCursor c = re->textCursor();
    c.insertBlock();
    re->setTextCursor(c);
}

void ColorRichLine(QTextEdit *re, int line, std::uint32_t color, bool italic)
{
    TraceStep("38181");
    const QTextBlock block = re->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor c(re->document());
    c.setPosition(block.position());
    // A block's length counts its separator: "abc" at position 10 has length 4, so 10 to 13 is
    // selected.
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(BgrToColor(color));
    if (italic)
        f.setFontItalic(true);
    // Merging changes only what f sets: weight and background stay, and so does existing italic
    // when italic is false.
    c.mergeCharFormat(f);
}

void AppendToLastLine(QTextEdit *re, const QString &s)
{
    QTextBlock last = re->document()->lastBlock();
    // After a final line break the last block is empty: with "A", "B" and an empty block, s goes
    // after "B".
    if (last.text().isEmpty() && last.previous().isValid())
        last = last.previous();
    QTextCursor c(last);
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(s);
}

QString RichEditRtfText(const QTextEdit *re)
{
    return QString::fromLatin1(DocumentToRtf(*re->document(), re->palette().color(QPalette::Base)));
}

bool RichEditIsFormatted(const QTextEdit *re)
{
    return RtfLooksFormatted(DocumentToRtf(*re->document(), re->palette().color(QPalette::Base)));
}

void RichEditToEnd(QTextEdit *re)
{
    re->setFocus();
    re->moveCursor(QTextCursor::End);
    re->ensureCursorVisible();
}
