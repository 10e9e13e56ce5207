#pragma once
// The rules of the hive operations that need no window; the main window's commands call them
// with the box and the hive they act on.
#include <QtCore/QString>

#include <cstdint>

class TOBox;
class TFigure;

// Until the rename form exists, a name is asked here: at least two characters, fit to be a file
// name, and one no other hive of the box bears. True when f took it (its handles follow it);
// with ancienNom the former name joins f's former names.
bool NommeRuche(TFigure &f, const QString &titre, const QString &explication, bool ancienNom);

// The action of Ou (1 truck, 2 cellar; idx its movement code) joins f's visit of the working
// date once the user agrees (this season's apiaries only). The status text ("Visite créée" or
// "Visite modifiée"), empty when nothing was written.
QString IntegreDansVisite(TOBox &box, TFigure &f, std::uint8_t Ou, std::uint8_t idx);
