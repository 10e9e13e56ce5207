/*
 * Turns a Qt key and its modifiers into a virtual-key code through lookups that give 0 for a key
 * they do not know. Keypad keys go to duPave alone; the others are tried as characters, then,
 * without Shift, as plain keys.
 */
#include "uClavier.h"

#include <QtGui/QKeyEvent>

namespace Clavier {

namespace {

// The characters the table names, each with the code of the French key bearing it. Digits are
// the one-action commands (the numpad codes), as Shift + digit on a French keyboard.
std::uint16_t deCaractere(int key)
{
    // The digit 3 gives 99, the same code as on the keypad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return std::uint16_t(96 + key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Ampersand: return 49;
    case Qt::Key_Underscore: return 56;
    case Qt::Key_twosuperior: return 222;
    case Qt::Key_Dollar: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Question: return 188;
    case Qt::Key_Colon:
    case Qt::Key_Slash: return 191;
    case Qt::Key_Ugrave:
    case Qt::Key_Percent: return 192;
    case Qt::Key_Asterisk:
    case Qt::Key_mu: return 220;
    case Qt::Key_Exclam:
    case Qt::Key_section: return 223;
    case Qt::Key_Less:
    case Qt::Key_Greater: return 226;
    default: return 0;
    }
}

std::uint16_t deTouche(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::uint16_t('A' + key - Qt::Key_A);
    // F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return std::uint16_t(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Space: return 32;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
    }
}

// The keypad's digits and operators; with Num Lock off its keys read as navigation keys.
std::uint16_t duPave(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return std::uint16_t(96 + key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    case Qt::Key_Clear: return 12;
    // Navigation keys and Enter have the same code here as on the main keyboard.
    default: return deTouche(key);
    }
}

} // namespace

std::uint16_t DeToucheQt(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    // The keypad is tested first because its operators have codes of their own: "/" is 111 here
    // but 191 as a character.
    if (modifiers & Qt::KeypadModifier)
        return shift ? 0 : duPave(key);
    // Characters come before the Shift test because some need Shift to be typed: "$" gives 186
    // either way, while A gives 65 alone and 0 with Shift.
    if (const std::uint16_t c = deCaractere(key))
        return c;
    return shift ? 0 : deTouche(key);
}

std::uint16_t DeEvenement(const QKeyEvent &e) { return DeToucheQt(e.key(), e.modifiers()); }

} // namespace Clavier
