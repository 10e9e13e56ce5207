#pragma once
// The questions open windows ask before the program ends. A window with unsaved work registers
// the question it asks; quitting asks every registered question, in the order of registration,
// before the tabs' own questions. A window of a lower layer is registered by the shell that
// wires it; its question answers true at once when it holds nothing unsaved. Closing a tab
// asks the questions of the windows that hold something of its box, first.
#include <functional>

class QObject;
class TOBox;

namespace AvantQuitter {

// Asks its own box(es); false when the user cancelled (the program then keeps running).
using Question = std::function<bool()>;

// Whether the window holds something of box (a hive of it), so that closing its tab asks.
using Concerne = std::function<bool(const TOBox &box)>;

// Registers q for fenetre, replacing the question fenetre had; dropped by itself when fenetre is
// destroyed. With concerne, closing the tab of a box it holds asks q too.
void Inscrit(QObject *fenetre, Question q, Concerne concerne = {});
// Drops the question of fenetre, if any.
void Retire(QObject *fenetre);
// Asks every question in the order of registration; false at the first one cancelled, and the
// later ones are not asked.
bool ToutesAcceptent();
// Before the tab of box closes: the questions of the windows that hold something of box, in the
// order of registration; false at the first one cancelled (the tab then stays).
bool RucherAccepte(const TOBox &box);

} // namespace AvantQuitter
