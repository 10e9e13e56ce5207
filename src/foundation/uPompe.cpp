#include "uPompe.h"

#include "uExceptions.h"
#include "uProcessState.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>

#include <vector>

namespace Pompe {
namespace {
int g_occupe = 0;
Traitement g_traitement = nullptr;
std::vector<std::function<void()>> g_apres;

void reset()
{
    g_occupe = 0;
    g_traitement = nullptr;
    g_apres.clear();
}
const ProcessState::Registration r(reset);

bool ferme(const QPointer<const QObject> &p)
{
    if (!p)
        return true;
    // A widget answers "visible"; other objects only end by being destroyed.
    const QVariant v = p->property("visible");
    return v.isValid() && !v.toBool();
}
} // namespace

bool Traite(const QObject *fenetre)
{
    const QPointer<const QObject> garde(fenetre);
    const bool ouverteAvant = fenetre && !ferme(garde);
    {
        TOccupation occupe;
        if (g_traitement)
            g_traitement();
        else
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!fenetre)
        return true;
    return !(ouverteAvant && ferme(garde)) && garde;
}

bool Occupe() { return g_occupe > 0; }

void Apres(std::function<void()> suite)
{
    if (!suite)
        return;
    if (g_occupe > 0)
        g_apres.push_back(std::move(suite));
    else
        suite();
}

TOccupation::TOccupation() { ++g_occupe; }

TOccupation::~TOccupation()
{
    if (--g_occupe > 0)
        return;
    // Each deferred step runs idle; one that starts a busy job of its own defers the rest to
    // the end of that job.
    while (!g_apres.empty() && g_occupe == 0) {
        std::function<void()> suite = std::move(g_apres.front());
        g_apres.erase(g_apres.begin());
        // A failing step goes to the application's handler; the steps after it still run.
        Protege(suite);
    }
}

void SetTraitement(Traitement t) { g_traitement = std::move(t); }

} // namespace Pompe
