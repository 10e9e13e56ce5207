#pragma once
// The race list of the queen block (word 4 indexes it; empty items are separators).
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>

// The items in their stored order: "?", "Buckfast", "", "Carnica"...
const QStringList &ListeRaces();
// The item of index w; empty for an index outside the list.
QString RaceDeReine(std::uint16_t w);
