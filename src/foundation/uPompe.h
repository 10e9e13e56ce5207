#pragma once
// The one place where pending events are processed inside a job. User input is never
// delivered meanwhile, and the program is "busy" for as long as a pump or a long job runs:
// commands and the main timer's jobs ask Occupe() and do nothing while it holds.
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

namespace Pompe {

// Processes the pending events, user input excluded, with the busy state held. When fenetre is
// given, false once it was destroyed or hidden (closed) by what the pump delivered: the caller
// stops its job then.
bool Traite(const QObject *fenetre = nullptr);

// True while a pump or a long job (TOccupation) runs.
bool Occupe();

// Runs suite once nothing is busy: now when idle, otherwise as soon as the outermost busy state
// ends (a command's whole run, its questions included). Deferred steps run in the order given.
void Apres(std::function<void()> suite);

// Marks a long job busy for the lifetime of the object (nested jobs count). Every command holds
// one for its whole run.
class TOccupation {
public:
    TOccupation();
    ~TOccupation();
    TOccupation(const TOccupation &) = delete;
    TOccupation &operator=(const TOccupation &) = delete;
};

// Tests: what a pump does instead of processing events (nullptr gives the real one back).
using Traitement = std::function<void()>;
void SetTraitement(Traitement t);

} // namespace Pompe
