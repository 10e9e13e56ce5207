/*
 * Keeps the one host the reports talk to: HoteRapports gives the installed one, or else g_rien,
 * whose base methods do nothing and let every report go ahead.
 */
#include "uRapportHote.h"

#include "uProcessState.h"

namespace {

THoteRapports g_rien;
THoteRapports *g_hote = nullptr;

void reset()
{
    g_hote = nullptr;
}
const ProcessState::Registration registration(reset);

} // namespace

bool THoteRapports::OffreSauvegardeRuchers(const QString &)
{
    return true;
}

void THoteRapports::PanneauAJour() {}

void THoteRapports::DeclareIntervenants() {}

THoteRapports &HoteRapports()
{
    return g_hote ? *g_hote : g_rien;
}

THoteRapports *SetHoteRapports(THoteRapports *host)
{
    THoteRapports *avant = g_hote;
    g_hote = host;
    return avant;
}
