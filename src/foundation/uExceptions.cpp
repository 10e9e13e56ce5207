/*
 * Turns the exception being handled into a message and passes it, with the object concerned, to
 * one installed handler, or to Qt's critical log when there is none. The handler is a file-level
 * variable that SetExceptionHandler exchanges.
 */
#include "uExceptions.h"

#include "uProcessState.h"

#include <QtCore/QtGlobal>

#include <exception>

bool IgnorerExceptions = false;

namespace {

ExceptionHandler g_handler;

void resetExceptions()
{
    IgnorerExceptions = false;
    g_handler = nullptr;
}
const ProcessState::Registration r(resetExceptions);

} // namespace

EErreurEcriture::EErreurEcriture() : std::runtime_error(TexteErreurEcritureFlux) {}

ExceptionHandler SetExceptionHandler(ExceptionHandler handler)
{
    // Moved out before the new one goes in, so the caller can keep the old handler and install it
    // again.
    ExceptionHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

QString MessageExceptionCourante()
{
    const std::exception_ptr p = std::current_exception();
    if (!p)
        return QStringLiteral("Exception inconnue");
    try {
        // Throwing it again is what lets its type be told; the text is read as UTF-8.
        std::rethrow_exception(p);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Exception inconnue");
}

bool EstErreurEcritureFlux(const QString &message)
{
    return message.contains(QString::fromUtf8(TexteErreurEcritureFlux));
}

void SignaleExceptionCourante(QObject *sender) noexcept
{
    try {
        const QString message = MessageExceptionCourante();
        if (g_handler)
            g_handler(sender, message);
        else
            qCritical("Exception non traitée : %s", qUtf8Printable(message));
    } catch (...) {
        // The handler's own fault has nowhere further to go.
    }
}
