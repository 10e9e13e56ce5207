#include "uPompe.h"

#include "uProcessState.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>

namespace Pompe {
namespace {
int g_occupe = 0;
Traitement g_traitement = nullptr;

void reset()
{
    g_occupe = 0;
    g_traitement = nullptr;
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

TOccupation::TOccupation() { ++g_occupe; }
TOccupation::~TOccupation() { --g_occupe; }

void SetTraitement(Traitement t) { g_traitement = std::move(t); }

} // namespace Pompe
