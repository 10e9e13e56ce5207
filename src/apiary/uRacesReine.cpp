/*
 * Keeps the fixed list of queen races and turns a stored index into its text. The list is built
 * once, at the first call, and shared by reference.
 */
#include "uRacesReine.h"

const QStringList &ListeRaces()
{
    // Stored values are positions in this list: never reorder or tidy it.
    static const QStringList races = {
        QStringLiteral("?"), QStringLiteral("Buckfast"), QString(), QStringLiteral("Carnica"),
        QStringLiteral("Cecropia"), QStringLiteral("Cypria"), QStringLiteral("Ligustica"), QString(),
        QStringLiteral("Anatolica"), QStringLiteral("Caucasica"), QString(),
        QStringLiteral("Melifera (noire)"), QString(), QStringLiteral("Adansonii"),
        QStringLiteral("Intermissa"), QStringLiteral("Lamarckii"), QStringLiteral("Meda"),
        QStringLiteral("Sahariensis"), QStringLiteral("Syriava"), QString(),
        QStringLiteral("Carpatica"), QString(), QStringLiteral("Hybride locale"),
    };
    return races;
}

QString RaceDeReine(std::uint16_t w)
{
    const QStringList &l = ListeRaces();
    // Index 1 gives "Buckfast", 2 an empty separator, and 23 is already past the last item, 22.
    return w < l.size() ? l[w] : QString();
}
