#pragma once
// Keys as the Windows virtual-key codes the main window's key table is written in. Letters are
// read by the letter the layout types (Q quits on every keyboard); the other keys by their
// place on a French (AZERTY) keyboard, where a layout's own characters are no guide.
#include <QtCore/Qt>

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace Clavier {

// From the X11 keycode (evdev code + 8) of a key: the code of the key at that place on an
// AZERTY keyboard; 0 when the key is not one the table knows. numLock: keypad digits give the
// numpad codes (else the keypad's navigation codes).
std::uint16_t DeCodeX11(quint32 keycode, bool numLock = true);
// From the Qt key with AZERTY meanings (where no keycode is given): "&" is the key 1, "ù" the
// key of code 192, and so on; keypad keys (KeypadModifier) give the numpad codes. 0: unknown.
std::uint16_t DeToucheQt(int key, Qt::KeyboardModifiers modifiers);
// Under X11, from the Qt key and the keycode of one key: a letter A to Z gives its own code;
// any other key the code of its place (0 at a letter's place typing no letter); nullopt when
// the place is not one the table knows.
std::optional<std::uint16_t> DeToucheEtPlace(int key, quint32 keycode, bool numLock = true);
// The event's code: by DeToucheEtPlace under X11 (xcb) when the event has a keycode, else from
// its Qt key.
std::uint16_t DeEvenement(const QKeyEvent &e);

} // namespace Clavier
