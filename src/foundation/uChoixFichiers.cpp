/*
 * Passes file requests to one replaceable handler shared by the process, and turns "|" filters
 * into the ";;" form used by Qt dialogs.
 */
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

QString ChoisirFichier(const TDemandeFichiers &demande)
{
    const QStringList choix = ChoisirFichiers(demande);
    return choix.isEmpty() ? QString() : choix.first();
}

ChoixFichiersHandler SetChoixFichiersHandler(ChoixFichiersHandler handler)
{
    // The previous handler is handed back so that a caller can reinstall it afterwards.
    ChoixFichiersHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

QString FiltreQt(const QString &filtre)
{
    if (!filtre.contains(QLatin1Char('|')))
        return filtre;
    const QStringList p = filtre.split(QLatin1Char('|'));
    QStringList f;
    // Parts are taken in pairs, so a last description without patterns is dropped: "A|*.a|B" gives
    // "A (*.a)".
    for (qsizetype i = 0; i + 1 < p.size(); i += 2)
        f.append(p[i] + QStringLiteral(" (") + QString(p[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')'));
    return f.join(QStringLiteral(";;"));
}
