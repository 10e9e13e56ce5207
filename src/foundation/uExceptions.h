#pragma once
// The one door of the faults no routine handles: every place that must not let an exception
// cross Qt's frames (the application's event dispatch, our slots, the main timer's steps)
// hands it here, and the shell's exception report answers it. A crash that cannot be
// continued from (a signal, std::terminate) is not an exception and is not caught.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// The text of a failed stream write; a fault whose message holds it is answered by the
// write-failure question alone.
inline constexpr char TexteErreurEcritureFlux[] = "Erreur d'écriture dans le flux";

// A stream write that failed.
class EErreurEcriture : public std::runtime_error {
public:
    EErreurEcriture();
};

// While set, faults are dropped without a word (a check that expects some sets it around).
extern bool IgnorerExceptions;

// What answers a fault: the object it happened in (may be null) and the fault's message.
using ExceptionHandler = std::function<void(QObject *sender, const QString &message)>;
// Installs handler and returns the previous one. Without one a fault is a qCritical.
ExceptionHandler SetExceptionHandler(ExceptionHandler handler);

// Inside a catch block: hands the exception being handled to the handler. Never throws.
void SignaleExceptionCourante(QObject *sender = nullptr) noexcept;
// The message of the exception being handled ("Exception inconnue" for one that is no
// std::exception). Inside a catch block only.
QString MessageExceptionCourante();
// True when message is the one of a failed stream write.
bool EstErreurEcritureFlux(const QString &message);

// Runs f; a fault it throws goes to the handler. False when it threw.
template <class F>
bool Protege(F &&f, QObject *sender = nullptr) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        SignaleExceptionCourante(sender);
        return false;
    }
}

// The slot of ConnectProtege: takes as many of the signal's arguments as slot accepts (Qt
// tries fewer until the call fits) and hands a fault to the handler.
template <class F>
struct TSlotProtege {
    QObject *context;
    F slot;
    template <class... A>
        requires std::is_invocable_v<F &, A...>
    void operator()(A &&...args)
    {
        Protege([&] { slot(std::forward<A>(args)...); }, context);
    }
};

// QObject::connect with a slot whose faults go to the handler instead of into Qt.
template <class Sender, class Signal, class F>
QMetaObject::Connection ConnectProtege(const Sender *sender, Signal signal, QObject *context, F slot)
{
    return QObject::connect(sender, signal, context, TSlotProtege<F>{context, std::move(slot)});
}
