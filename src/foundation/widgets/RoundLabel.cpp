/*
 * Paints a rounded, outlined box first and then lets QLabel draw its content over it; with
 * Transpar set, the label is drawn alone.
 */
#include "RoundLabel.h"

#include "uCouleurs.h"

#include <QtGui/QPainter>

TRoundLabel::TRoundLabel(QWidget *parent) : QLabel(parent)
{
}

void TRoundLabel::paintEvent(QPaintEvent *e)
{
    if (!Transpar) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(BgrToColor(0x0070E0));
        p.setBrush(BgrToColor(0xD0FFFF));
        // Corner ellipses of 8 x 8 pixels.
        p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 4, 4);
    }
    QLabel::paintEvent(e);
}
