#include "uPompe.h"

#include "uProcessState.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>

#include <utility>
#include <vector>

namespace Pompe {
namespace {
int g_occupe = 0;
Traitement g_traitement = nullptr;
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> g_attente;

void reset()
{
    g_occupe = 0;
    g_traitement = nullptr;
    g_attente.clear();
}

void poste(QObject *contexte, std::function<void()> f)
{
    QMetaObject::invokeMethod(contexte, std::move(f), Qt::QueuedConnection);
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
TOccupation::~TOccupation()
{
    if (--g_occupe > 0 || g_attente.empty())
        return;
    auto attente = std::move(g_attente);
    g_attente.clear();
    for (auto &[contexte, f] : attente)
        if (contexte)
            poste(contexte, std::move(f));
}

void QuandLibre(QObject *contexte, std::function<void()> f)
{
    if (!contexte)
        return;
    if (Occupe())
        g_attente.emplace_back(contexte, std::move(f));
    else
        poste(contexte, std::move(f));
}

void SetTraitement(Traitement t) { g_traitement = std::move(t); }

} // namespace Pompe
