#include "uChoixFichiers.h"

#include "uProcessState.h"

namespace {

ChoixFichiersHandler g_handler;
void resetChoix() { g_handler = nullptr; }
const ProcessState::Registration r(resetChoix);

} // namespace

QStringList ChoisirFichiers(const TDemandeFichiers &demande)
{
    return g_handler ? g_handler(demande) : QStringList();
}

ChoixFichiersHandler SetChoixFichiersHandler(ChoixFichiersHandler handler)
{
    ChoixFichiersHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

QString FiltreQt(const QString &filtre)
{
    const qsizetype barre = filtre.indexOf(QLatin1Char('|'));
    if (barre < 0)
        return filtre;
    return filtre.left(barre) + QStringLiteral(" (") + filtre.mid(barre + 1).replace(QLatin1Char(';'), QLatin1Char(' '))
           + QLatin1Char(')');
}
