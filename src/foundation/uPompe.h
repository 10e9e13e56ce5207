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

// Marks a long job busy for the lifetime of the object (nested jobs count).
class TOccupation {
public:
    TOccupation();
    ~TOccupation();
    TOccupation(const TOccupation &) = delete;
    TOccupation &operator=(const TOccupation &) = delete;
};

// Runs f once no pump or long job runs: posted to contexte's event loop at once when none does,
// else when the last one ends. Dropped when contexte is gone by then.
void QuandLibre(QObject *contexte, std::function<void()> f);

// Tests: what a pump does instead of processing events (nullptr gives the real one back).
using Traitement = std::function<void()>;
void SetTraitement(Traitement t);

} // namespace Pompe
