/*
 * Passes each job to the installed launcher, or to Qt's global thread pool while none is set;
 * resetTacheFond, registered with ProcessState, clears the launcher.
 */
#include "uTacheFond.h"

#include "uProcessState.h"

#include <QtCore/QThreadPool>

namespace {

TacheFond::Lanceur g_lanceur;
void resetTacheFond() { g_lanceur = nullptr; }
const ProcessState::Registration r(resetTacheFond);

} // namespace

namespace TacheFond {

void Lance(Job job)
{
    if (g_lanceur)
        g_lanceur(std::move(job));
    else
        QThreadPool::globalInstance()->start(std::move(job));
}

void SetLanceur(Lanceur lanceur) { g_lanceur = std::move(lanceur); }

} // namespace TacheFond
