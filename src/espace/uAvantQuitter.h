#pragma once
// The questions open windows ask before the program ends. A window with unsaved work registers
// the question it asks; quitting asks every registered question, in the order of registration,
// before the tabs' own questions. A window of a lower layer is registered by the shell that
// wires it; its question answers true at once when it holds nothing unsaved.
#include <functional>

class QObject;

namespace AvantQuitter {

// Asks its own box(es); false when the user cancelled (the program then keeps running).
using Question = std::function<bool()>;

// Registers q for fenetre, replacing the question fenetre had; dropped by itself when fenetre is
// destroyed.
void Inscrit(QObject *fenetre, Question q);
// Drops the question of fenetre, if any.
void Retire(QObject *fenetre);
// Asks every question in the order of registration; false at the first one cancelled, and the
// later ones are not asked.
bool ToutesAcceptent();

} // namespace AvantQuitter
