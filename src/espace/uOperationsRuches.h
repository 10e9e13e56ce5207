#pragma once
// The rules of the hive operations that need no window; the main window's commands call them
// with the box and the hive they act on.
#include <QtCore/QString>

#include <cstdint>

class TOBox;
class TFigure;

// The action of Ou (1 truck, 2 cellar; idx its movement code) joins f's visit of the working
// date once the user agrees (this season's apiaries only). The status text ("Visite créée" or
// "Visite modifiée"), empty when nothing was written.
QString IntegreDansVisite(TOBox &box, TFigure &f, std::uint8_t Ou, std::uint8_t idx);
