/*
 * Gives the report windows something to call at any time: without an installed host, HoteFenetres
 * answers with g_rien, whose methods do nothing or reply as a cancelled choice.
 */
#include "uHoteFenetres.h"

void IHoteFenetres::RendCourante(TOBox &, const QString &) {}
void IHoteFenetres::Historique(TOBox &, const QString &) {}
QString IHoteFenetres::ChoixRuches(TOBox &, const QString &) { return QStringLiteral("_"); }
void IHoteFenetres::Statut(char, const QString &) {}
QRect IHoteFenetres::CadrePrincipal() { return {}; }
void IHoteFenetres::CopieImage(TOBox &, std::uint8_t) {}

namespace {
IHoteFenetres g_rien;
IHoteFenetres *g_hote = nullptr;
} // namespace

IHoteFenetres &HoteFenetres() { return g_hote ? *g_hote : g_rien; }

IHoteFenetres *SetHoteFenetres(IHoteFenetres *host)
{
    // Returning the previous host lets the caller put it back afterwards.
    IHoteFenetres *avant = g_hote;
    g_hote = host;
    return avant;
}
