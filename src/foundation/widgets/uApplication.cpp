#include "uApplication.h"

#include "uExceptions.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include <chrono>
#include <cstdio>

namespace {

double maintenantMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_chrono(qEnvironmentVariableIsSet("MELVADO_CHRONO"))
{
}

bool TApplication::notifieChrono(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && receiver->isWindowType())
        std::fprintf(stderr, "chrono touche %s %.1f\n",
                     qPrintable(QKeySequence(static_cast<QKeyEvent *>(event)->key()).toString()), maintenantMs());
    else if (type == QEvent::MouseButtonPress && receiver->isWindowType())
        std::fprintf(stderr, "chrono clic %.1f\n", maintenantMs());
    const bool fait = QApplication::notify(receiver, event);
    if (type != QEvent::UpdateRequest && type != QEvent::Expose)
        return fait;
    auto *w = qobject_cast<QWidget *>(receiver);
    if (w && !w->isWindow())
        return fait;
    QWindow *fenetre = w ? w->windowHandle() : qobject_cast<QWindow *>(receiver);
    if (!fenetre || !fenetre->isExposed())
        return fait;
    // The window system answers for a pixel of the window once it has drawn what came before.
    if (QScreen *ecran = fenetre->screen())
        (void)ecran->grabWindow(fenetre->winId(), 0, 0, 1, 1);
    std::fprintf(stderr, "chrono dessin %s %.1f\n", qPrintable(fenetre->title()), maintenantMs());
    return fait;
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        if (m_chrono)
            return notifieChrono(receiver, event);
        return QApplication::notify(receiver, event);
    } catch (...) {
        SignaleExceptionCourante(receiver);
        return false;
    }
}

QTranslator *ChargeTraductionsQt()
{
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(t)) {
        delete t;
        return nullptr;
    }
    return t;
}
