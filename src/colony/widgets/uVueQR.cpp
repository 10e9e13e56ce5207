/*
 * Builds the module image once, when a code is set, so that each repaint only scales the stored
 * picture.
 */
#include "uVueQR.h"

#include <QtGui/QPainter>

#include <cmath>

TVueQR::TVueQR(Echelle e, QWidget *parent) : QWidget(parent), m_echelle(e)
{
    // Qt no longer clears the background before painting, so paintEvent must fill the whole
    // control itself on every path.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVueQR::SetCode(const TMatriceQR &code)
{
    m_code = code;
    m_image = ImageQR(m_code);
    update();
}

QRect TVueQR::Cible() const
{
    if (m_image.isNull())
        return QRect();
    if (m_echelle == Echelle::Etiree)
        return rect();
    // A 25-pixel square picture in a 100 by 200 control gets f = 4 and lands at 100 by 100.
    const double f = width() < height() ? double(width()) / m_image.width() : double(height()) / m_image.height();
    return QRect(0, 0, int(std::lround(m_image.width() * f)), int(std::lround(m_image.height() * f)));
}

void TVueQR::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_image.isNull()) {
        if (!m_code.erreur.isEmpty()) {
            p.setPen(Qt::black);
            p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_code.erreur);
        }
        return;
    }
    // Modules stay sharp squares: no smoothing.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(Cible(), m_image);
}
