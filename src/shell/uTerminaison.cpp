/*
 * Ends the program in a fixed order: the shared folder is released, the final action runs if the
 * code is 0, the code is recorded, then the handler or the Qt event loop receives it.
 */
#include "uTerminaison.h"

#include "uPartage.h"
#include "uProcessState.h"

#include <QtCore/QCoreApplication>

#include <utility>

namespace {

TerminaisonHandler g_terminaison;
int g_codeTerminaison = -1;
std::function<void()> g_actionFinale;

void resetTerminaison()
{
    g_actionFinale = nullptr;
    g_terminaison = nullptr;
    g_codeTerminaison = -1;
}
const ProcessState::Registration r(resetTerminaison);

} // namespace

TerminaisonHandler SetTerminaisonHandler(TerminaisonHandler handler)
{
    TerminaisonHandler old = std::move(g_terminaison);
    g_terminaison = std::move(handler);
    return old;
}

void SetActionFinale(std::function<void()> action) { g_actionFinale = std::move(action); }

void TermineApplication(int code)
{
    // Every orderly end gives the shared folder back (it only removes a lock that names us).
    if (partageForm)
        partageForm->libere();
    // Emptied before it runs, so an action that itself ends the program is not run twice.
    if (code == 0 && g_actionFinale)
        std::exchange(g_actionFinale, nullptr)();
    // A non-zero code drops the action without running it.
    g_actionFinale = nullptr;
    g_codeTerminaison = code;
    if (g_terminaison)
        g_terminaison(code);
    else
        QCoreApplication::exit(code);
}

int CodeTerminaison() { return g_codeTerminaison; }
