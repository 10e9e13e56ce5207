#pragma once
// Physical keys as the Windows virtual-key codes of a French (AZERTY) keyboard, the codes the
// main window's key table is written in.
#include <QtCore/Qt>

#include <cstdint>

class QKeyEvent;

namespace Clavier {

// From the X11 keycode (evdev code + 8) of a key: the code of the key at that place on an
// AZERTY keyboard; 0 when the key is not one the table knows. numLock: keypad digits give the
// numpad codes (else the keypad's navigation codes).
std::uint16_t DeCodeX11(quint32 keycode, bool numLock = true);
// From the Qt key with AZERTY meanings (where no keycode is given): "&" is the key 1, "ù" the
// key of code 192, and so on; keypad keys (KeypadModifier) give the numpad codes. 0: unknown.
std::uint16_t DeToucheQt(int key, Qt::KeyboardModifiers modifiers);
// The event's code: from its keycode under X11 (xcb) when it has one, else from its Qt key.
std::uint16_t DeEvenement(const QKeyEvent &e);

} // namespace Clavier
