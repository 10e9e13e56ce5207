/*
 * Turns the show and hide events of QMenu widgets, seen by a filter on the application object,
 * into signals for whole menu loops. Submenus share one depth counter, so signals go out only as
 * it leaves zero or comes back to it.
 */
#include "uPopupListExt.h"

#include "uExceptions.h"
#include "uProcessState.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace {
int g_depth = 0; // menus open now

void resetPopupDepth()
{
    g_depth = 0;
}
const ProcessState::Registration registration(resetPopupDepth);
} // namespace

TPopupListEx::TPopupListEx()
{
    qApp->installEventFilter(this);
}

TPopupListEx &TPopupListEx::Instance()
{
    static TPopupListEx *one = new TPopupListEx; // lives as long as the application object
    return *one;
}

void InstallPopupListEx()
{
    TPopupListEx::Instance();
}

bool TPopupListEx::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if ((t != QEvent::Show && t != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu)
        return false;
    // A notification must never break the menu itself: its fault goes to the report.
    try {
        QWidget *form = QApplication::activeWindow();
        if (t == QEvent::Show) {
            // Counted even without an active form, so that shows and hides stay paired: a menu
            // with a submenu goes 0, 1, 2, 1, 0 and signals at its two ends.
            if (g_depth++ == 0 && form)
                Q_EMIT MenuLoopStarted(form, menu);
        } else if (g_depth > 0 && --g_depth == 0 && form) {
            Q_EMIT MenuClosed(form, menu);
            Q_EMIT MenuLoopEnded(form, menu);
        }
    } catch (...) {
        SignaleExceptionCourante(watched);
    }
    return false;
}
