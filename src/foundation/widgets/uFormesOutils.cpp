/*
 * Gives forms their theme colours and a window to centre on, and lends the mouse to a modal
 * question. TSourisLibre works by scope: its constructor releases the grab and its destructor
 * takes it again.
 */
#include "uFormesOutils.h"

#include "uDiversOutils.h"

#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

void DarkPanelColors(QWidget *control)
{
    if (!control)
        return;
    const QColor back = FondNoir ? QColor(Qt::black) : QApplication::palette().color(QPalette::Button);
    const QColor text = FondNoir ? QColor(0, 255, 255) : QColor(0, 0, 128);
    QPalette p = control->palette();
    // A scroll area paints its page with Base and Text, other widgets use Window and WindowText.
    if (qobject_cast<QAbstractScrollArea *>(control)) {
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Text, text);
    } else {
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::WindowText, text);
        // Without this a child widget would not paint its Window colour.
        control->setAutoFillBackground(true);
    }
    control->setPalette(p);
}

QColor MoneyGreen()
{
    return QColor(192, 220, 192);
}

QWidget *MainFormOrActive()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return QApplication::activeWindow();
}

TSourisLibre::TSourisLibre() : m_prise(QWidget::mouseGrabber())
{
    if (m_prise)
        m_prise->releaseMouse();
}

TSourisLibre::~TSourisLibre()
{
    // m_prise is null if the widget was destroyed meanwhile.
    if (m_prise && m_prise->isVisible() && !QWidget::mouseGrabber())
        m_prise->grabMouse();
}
