/*
 * Paints the label's text itself, with shifted light and dark copies under it for a raised or
 * sunken look; when FSensible is set, the mouse entering or leaving switches between the two
 * through SetTextStyle, which repaints only on a change.
 */
#include "KW_Show.h"

#include <QtGui/QPainter>

TKWLabel::TKWLabel(QWidget *parent) : QLabel(parent)
{
}

TKWLabel::TKWLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

void TKWLabel::SetTextStyle(TTextStyle v)
{
    if (FTextStyle == v)
        return;
    FTextStyle = v;
    repaint();
}

void TKWLabel::SetShowAccelChar(bool v)
{
    FShowAccelChar = v;
    update();
}

void TKWLabel::SetTransparent(bool v)
{
    FTransparent = v;
    update();
}

void TKWLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!FTransparent)
        p.fillRect(rect(), palette().color(backgroundRole()));
    p.setFont(font());
    // Only the first 255 characters are painted; text() keeps them all.
    const QString t = text().left(255);
    int flags = int(alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs;
    flags |= FShowAccelChar ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    const QRect r = contentsRect();
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (FTextStyle != tsNone) {
        const bool raised = FTextStyle == tsRaised;
        // The shifted copies come before the text, which must lie on top of them. Raised puts the
        // dark copy at the lower right and the light one at the upper left; recessed swaps the
        // colours.
        p.setPen(raised ? shadow : light);
        p.drawText(r.translated(1, 1), flags, t);
        p.setPen(raised ? light : shadow);
        p.drawText(r.translated(-1, -1), flags, t);
    }
    p.setPen(isEnabled() ? palette().color(QPalette::WindowText)
                         : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(r, flags, t);
}

void TKWLabel::enterEvent(QEnterEvent *e)
{
    QLabel::enterEvent(e);
    FSousSouris = true;
    if (FSensible)
        SetTextStyle(tsRecessed);
}

void TKWLabel::leaveEvent(QEvent *e)
{
    QLabel::leaveEvent(e);
    FSousSouris = false;
    if (FSensible)
        SetTextStyle(tsRaised);
}
