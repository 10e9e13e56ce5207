#pragma once
// Jobs run off the interface thread (loading a picture, a web fetch whose answer the window
// must not wait for). Their results come back through a queued call. Tests install a launcher
// that keeps the jobs, so no test ever waits on a worker thread.
#include <functional>

namespace TacheFond {

using Job = std::function<void()>;
using Lanceur = std::function<void(Job)>;

// Runs job on a worker thread of the global pool, or hands it to the installed launcher.
void Lance(Job job);
// Installs how jobs are run (nullptr gives the pool back).
void SetLanceur(Lanceur lanceur);

} // namespace TacheFond
