/*
 * Finds links in plain text with one pattern and uses the same search both to mark them and to
 * hit-test the mouse. Each text change rebuilds the marks for the whole document, while a mouse
 * move or left press searches just the block nearest the pointer; no list of links is kept between
 * events. A left press on a link selects it and calls the handler instead of going on to the base
 * class.
 */
#include "RichEditUrl.h"

#include "uExceptions.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>

std::vector<TUrlSpan> FindUrls(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("(?:\\b(?:https?|ftp|file|mailto|news|nntp|telnet|gopher|wais|prospero):|\\bwww\\.)"
                       "[^\\s<>\"{}|\\\\^`]+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QString trailing = QStringLiteral(".,;:!?)]'");
    std::vector<TUrlSpan> spans;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int len = int(m.capturedLength());
        while (len > 0 && trailing.contains(text.at(m.capturedStart() + len - 1)))
            --len;
        const QString word = text.mid(m.capturedStart(), len);
        // A bare scheme or "www." is no link.
        if (word.endsWith(QLatin1Char(':')) || word.compare(QStringLiteral("www."), Qt::CaseInsensitive) == 0 ||
            len <= word.indexOf(QLatin1Char(':')) + 1)
            continue;
        spans.push_back({int(m.capturedStart()), len});
    }
    return spans;
}

TRichEditURL::TRichEditURL(QWidget *parent) : QTextEdit(parent)
{
    // Without tracking, move events come just while a button is held, and the cursor shape would
    // not follow the pointer.
    viewport()->setMouseTracking(true);
    // setExtraSelections leaves the document's text alone, so markLinks does not set off
    // textChanged again.
    connect(this, &QTextEdit::textChanged, this, &TRichEditURL::markLinks);
}

QString TRichEditURL::UrlAt(QPoint p, int *start, int *length) const
{
    const QTextCursor c = cursorForPosition(p);
    const QTextBlock block = c.block();
    const int inBlock = c.position() - block.position();
    // The nearest cursor position can lie beyond the text: the point must be on the link itself.
    for (const TUrlSpan &s : FindUrls(block.text())) {
        // The end counts as inside, since a point on the right half of the last character gives
        // the cursor position after it.
        if (inBlock < s.start || inBlock > s.start + s.length)
            continue;
        QTextCursor a(document());
        a.setPosition(block.position() + s.start);
        QTextCursor b(document());
        b.setPosition(block.position() + s.start + s.length);
        const QRect ra = cursorRect(a);
        const QRect rb = cursorRect(b);
        // This test is for a link on a single line; for a wrapped one the rectangles of its two
        // ends do not frame the text between them.
        if (ra.top() == rb.top() && (p.x() < ra.left() || p.x() > rb.right() || p.y() < ra.top() || p.y() > ra.bottom()))
            continue;
        if (start)
            *start = block.position() + s.start;
        if (length)
            *length = s.length;
        return block.text().mid(s.start, s.length);
    }
    return QString();
}

void TRichEditURL::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        int start = 0;
        int length = 0;
        const QString url = UrlAt(e->position().toPoint(), &start, &length);
        if (!url.isEmpty()) {
            QTextCursor sel(document());
            sel.setPosition(start);
            sel.setPosition(start + length, QTextCursor::KeepAnchor);
            setTextCursor(sel);
            // Whatever the handler does, the edit goes on; its fault goes to the report.
            Protege([&] {
                if (OnURLClick)
                    OnURLClick(this, url);
            }, this);
            // Returning here keeps the base class from placing its own caret, which would drop the
            // selection just made.
            e->accept();
            return;
        }
    }
    QTextEdit::mousePressEvent(e);
}

void TRichEditURL::mouseMoveEvent(QMouseEvent *e)
{
    viewport()->setCursor(UrlAt(e->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    QTextEdit::mouseMoveEvent(e);
}

void TRichEditURL::markLinks()
{
    // Links are marked on top of the text's own formats, which stay untouched.
    QList<ExtraSelection> marks;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        for (const TUrlSpan &s : FindUrls(b.text())) {
            ExtraSelection sel;
            sel.cursor = QTextCursor(document());
            sel.cursor.setPosition(b.position() + s.start);
            sel.cursor.setPosition(b.position() + s.start + s.length, QTextCursor::KeepAnchor);
            sel.format.setForeground(QColor(0, 0, 255));
            sel.format.setFontUnderline(true);
            marks.append(sel);
        }
    }
    setExtraSelections(marks);
}
