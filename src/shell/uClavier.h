#pragma once
// Keys as the codes the main window's key table is written in (Windows virtual-key codes of a
// French keyboard). A key is read by what it types, on every layout: letters by their letter,
// punctuation by its character ("$" is the sharing box whether it is a key of its own or
// Shift + 4), digits of the main keyboard by the digit (the one-action commands); function
// keys, arrows and the keypad by the key.
#include <QtCore/Qt>

#include <cstdint>

class QKeyEvent;

namespace Clavier {

// The code of the key typed, from its Qt key and modifiers; 0 when it is none of the table's.
// A character is read whatever Shift it took; any other key held with Shift gives 0 (it does
// nothing). Keypad keys (KeypadModifier) give the numpad codes.
std::uint16_t DeToucheQt(int key, Qt::KeyboardModifiers modifiers);
std::uint16_t DeEvenement(const QKeyEvent &e);

} // namespace Clavier
