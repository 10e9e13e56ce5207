#include "uClavier.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

namespace Clavier {

namespace {

// evdev codes of the keys the key table knows, with their AZERTY codes.
struct Place {
    quint16 evdev;
    std::uint16_t vk;
};
constexpr Place kPlaces[] = {
    // Main block, top row: ² & é " ' ( - è _ ç à ) =
    {41, 222}, {2, '1'}, {3, '2'}, {4, '3'}, {5, '4'}, {6, '5'}, {7, '6'}, {8, '7'}, {9, '8'}, {10, '9'},
    {11, '0'}, {12, 219}, {13, 187},
    // A Z E R T Y U I O P ^ $
    {16, 'A'}, {17, 'Z'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'}, {22, 'U'}, {23, 'I'}, {24, 'O'}, {25, 'P'},
    {26, 221}, {27, 186},
    // Q S D F G H J K L M ù *
    {30, 'Q'}, {31, 'S'}, {32, 'D'}, {33, 'F'}, {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'}, {38, 'L'}, {39, 'M'},
    {40, 192}, {43, 220},
    // < W X C V B N , ; : !
    {86, 226}, {44, 'W'}, {45, 'X'}, {46, 'C'}, {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 188}, {51, 190}, {52, 191},
    {53, 223},
    {57, 32}, {1, 27}, {14, 8}, {15, 9}, {28, 13},
    // F1..F10, F11, F12
    {59, 112}, {60, 113}, {61, 114}, {62, 115}, {63, 116}, {64, 117}, {65, 118}, {66, 119}, {67, 120}, {68, 121},
    {87, 122}, {88, 123},
    // Navigation block
    {110, 45}, {111, 46}, {102, 36}, {107, 35}, {104, 33}, {109, 34}, {105, 37}, {103, 38}, {106, 39}, {108, 40},
    // Keypad operators and enter
    {55, 106}, {98, 111}, {74, 109}, {78, 107}, {96, 13}, {121, 108},
};

// Keypad digits and decimal: numpad code with Num Lock, navigation code without.
struct Pave {
    quint16 evdev;
    std::uint16_t num, nav;
};
constexpr Pave kPave[] = {{82, 96, 45}, {79, 97, 35}, {80, 98, 40}, {81, 99, 34}, {75, 100, 37}, {76, 101, 12},
                          {77, 102, 39}, {71, 103, 36}, {72, 104, 38}, {73, 105, 33}, {83, 110, 46}};

} // namespace

std::uint16_t DeCodeX11(quint32 keycode, bool numLock)
{
    if (keycode < 8)
        return 0;
    const quint32 evdev = keycode - 8;
    for (const Pave &p : kPave)
        if (p.evdev == evdev)
            return numLock ? p.num : p.nav;
    for (const Place &p : kPlaces)
        if (p.evdev == evdev)
            return p.vk;
    return 0;
}

std::uint16_t DeToucheQt(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return std::uint16_t(96 + key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        case Qt::Key_Enter: return 13;
        default: break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::uint16_t('A' + key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return std::uint16_t('0' + key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return std::uint16_t(112 + key - Qt::Key_F1);
    switch (key) {
    // The top row without Shift: & é " ' ( - è _ ç à
    case Qt::Key_Ampersand: return '1';
    case Qt::Key_Eacute: return '2';
    case Qt::Key_QuoteDbl: return '3';
    case Qt::Key_Apostrophe: return '4';
    case Qt::Key_ParenLeft: return '5';
    case Qt::Key_Minus: return '6';
    case Qt::Key_Egrave: return '7';
    case Qt::Key_Underscore: return '8';
    case Qt::Key_Ccedilla: return '9';
    case Qt::Key_Agrave: return '0';
    case Qt::Key_ParenRight:
    case Qt::Key_degree: return 219;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_twosuperior: return 222;
    case Qt::Key_AsciiCircum:
    case Qt::Key_Dead_Circumflex:
    case Qt::Key_diaeresis:
    case Qt::Key_Dead_Diaeresis: return 221;
    case Qt::Key_Dollar:
    case Qt::Key_sterling:
    case Qt::Key_currency: return 186;
    case Qt::Key_Ugrave:
    case Qt::Key_Percent: return 192;
    case Qt::Key_Asterisk:
    case Qt::Key_mu: return 220;
    case Qt::Key_Less:
    case Qt::Key_Greater: return 226;
    case Qt::Key_Comma:
    case Qt::Key_Question: return 188;
    case Qt::Key_Semicolon:
    case Qt::Key_Period: return 190;
    case Qt::Key_Colon:
    case Qt::Key_Slash: return 191;
    case Qt::Key_Exclam:
    case Qt::Key_section: return 223;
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

std::optional<std::uint16_t> DeToucheEtPlace(int key, quint32 keycode, bool numLock)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::uint16_t('A' + key - Qt::Key_A);
    const std::uint16_t place = DeCodeX11(keycode, numLock);
    if (place == 0)
        return std::nullopt;
    // The place of an AZERTY letter where this layout types something else (";" on a US
    // keyboard, "é" on a Swiss one): its letter is elsewhere on this keyboard.
    if (place >= 'A' && place <= 'Z')
        return std::uint16_t(0);
    return place;
}

std::uint16_t DeEvenement(const QKeyEvent &e)
{
    if (e.nativeScanCode() != 0 && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // A keypad key with Num Lock off reads as a navigation key.
        const int k = e.key();
        const bool navigation = (k >= Qt::Key_Home && k <= Qt::Key_PageDown) || k == Qt::Key_Insert
                                || k == Qt::Key_Delete || k == Qt::Key_Clear;
        if (const std::optional<std::uint16_t> vk = DeToucheEtPlace(k, e.nativeScanCode(), !navigation))
            return *vk;
    }
    return DeToucheQt(e.key(), e.modifiers());
}

} // namespace Clavier
