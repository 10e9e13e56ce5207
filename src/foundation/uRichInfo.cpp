#include "uRichInfo.h"

#include "uProcessState.h"

#include <QtCore/QtGlobal>

namespace {
InfoBoxHandler g_handler;

void reset()
{
    g_handler = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

std::uint8_t InfoBox(const QString &Texte, std::uint8_t Genre, const QString &Titre)
{
    if (g_handler)
        return g_handler(Texte, Genre, Titre);
    // No door installed (a tool without a window): say it on the console; nobody answered.
    qInfo("%s", qPrintable(QString(Texte).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
    return mrFerme;
}

InfoBoxHandler SetInfoBoxHandler(InfoBoxHandler handler)
{
    InfoBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}
