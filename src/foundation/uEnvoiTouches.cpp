/*
 * Turns a text of key codes into a list of key actions and plays it through the installed key
 * sender. ParseKeys feeds the characters to a Builder, which appends actions and remembers the
 * modifiers held; SendKeys then hands the finished list to pumpAndSend, action by action.
 * ActivateWindow finds and raises a window, and ExeClav joins it with a wait and SendKeys. The
 * last window found and the flag of a running script are file-level variables shared by these
 * functions.
 */
#include "uEnvoiTouches.h"

#include "uClock.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uPompe.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uTraceur.h"
#include "uWait.h"


#include <algorithm>
#include <array>
#include <optional>

namespace {
WindowId g_found = 0;
bool g_sending = false;

void reset()
{
    g_found = 0;
    g_sending = false;
}
const ProcessState::Registration registration(reset);

constexpr std::uint8_t vkShift = 16, vkCtrl = 17, vkAlt = 18, vkEnter = 13, vkHome = 36, vkNumLock = 144;

struct Named {
    const char *name;
    std::uint8_t vk;
};
constexpr std::array<Named, 25> kNames = {{
    {"BKSP", 8},      {"BS", 8},         {"BACKSPACE", 8}, {"BREAK", 3},  {"CAPSLOCK", 20}, {"CLEAR", 12},
    {"DEL", 46},      {"DELETE", 46},    {"DOWN", 40},     {"END", 35},   {"ENTER", 13},    {"ESC", 27},
    {"ESCAPE", 27},   {"HELP", 47},      {"HOME", 36},     {"INS", 45},   {"LEFT", 37},     {"NUMLOCK", 144},
    {"PGDN", 34},     {"PGUP", 33},      {"PRTSC", 42},    {"RIGHT", 39}, {"SCROLLLOCK", 145},
    {"TAB", 9},       {"UP", 38},
}};

// The name must already be in capitals, since the table is compared exactly; braces converts it
// first. An unknown name gives nothing, and braces makes the error of it.
std::optional<std::uint8_t> namedKey(const QString &name)
{
    for (const Named &n : kNames)
        if (name == QLatin1String(n.name))
            return n.vk;
    // F1..F16
    if (name.size() >= 2 && name[0] == u'F') {
        bool ok = false;
        const int f = name.mid(1).toInt(&ok);
        // toInt also accepts "01" or "+1"; writing the number back and comparing rejects them, so
        // "F01" is no key. F1 gives 111 + 1 = 112 and F16 gives 127.
        if (ok && f >= 1 && f <= 16 && name.mid(1) == QString::number(f))
            return std::uint8_t(111 + f);
    }
    return std::nullopt;
}

bool isExtended(std::uint8_t vk)
{
    return (vk >= 33 && vk <= 40) || vk == 45 || vk == 46;
}

// The key and modifiers that type a character on a US keyboard.
struct Stroke {
    std::uint8_t vk;
    bool shift = false, ctrl = false;
};

std::optional<Stroke> strokeOf(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'a' && c <= u'z')
        return Stroke{std::uint8_t(c - u'a' + 'A')};
    if (c >= u'A' && c <= u'Z')
        return Stroke{std::uint8_t(c), true};
    if (c >= u'0' && c <= u'9')
        return Stroke{std::uint8_t(c)};
    // The position in the text is the digit of the key: "!" stands at 1, giving code '0' + 1 = 49
    // with Shift, and ")" stands at 0.
    static constexpr char16_t shiftedDigits[] = u")!@#$%^&*(";
    for (int i = 0; i < 10; ++i)
        if (c == shiftedDigits[i])
            return Stroke{std::uint8_t('0' + i), true};
    struct Punct {
        char16_t plain, shifted;
        std::uint8_t vk;
    };
    static constexpr Punct punct[] = {
        {u';', u':', 186}, {u'=', u'+', 187}, {u',', u'<', 188}, {u'-', u'_', 189}, {u'.', u'>', 190}, {u'/', u'?', 191},
        {u'`', u'~', 192}, {u'[', u'{', 219}, {u'\\', u'|', 220}, {u']', u'}', 221}, {u'\'', u'"', 222},
    };
    for (const Punct &p : punct) {
        if (c == p.plain)
            return Stroke{p.vk};
        if (c == p.shifted)
            return Stroke{p.vk, true};
    }
    switch (c) {
    case u' ':
        return Stroke{32};
    case u'\t':
        return Stroke{9};
    case u'\b':
        return Stroke{8};
    case u'\r':
        return Stroke{vkEnter};
    case u'\n':
        return Stroke{vkEnter, false, true};
    default:
        return std::nullopt;
    }
}

// Collects the actions of one script and tracks which modifiers are down. One pressed by
// holdModifier stays down until the next key has been added or, when a group is open, until it
// closes: "^(AB)" gives Ctrl down, A, B, Ctrl up.
class Builder {
public:
    TKeyScript script;

    void down(std::uint8_t vk) { script.actions.append({TKeyAction::Down, vk, isExtended(vk), 0, {}}); }
    void up(std::uint8_t vk) { script.actions.append({TKeyAction::Up, vk, isExtended(vk), 0, {}}); }
    void wait(int ms) { script.actions.append({TKeyAction::Wait, 0, false, ms, {}}); }
    void error(const QString &text) { script.actions.append({TKeyAction::Error, 0, false, 0, text}); }

    void holdModifier(std::uint8_t vk)
    {
        down(vk);
        held(vk) = true;
    }
    void openGroup() { m_group = true; }
    void closeGroup()
    {
        m_group = false;
        releaseHeld();
    }
    // After every key, outside a group.
    void afterKey()
    {
        if (!m_group)
            releaseHeld();
    }
    void releaseHeld()
    {
        for (std::uint8_t vk : {vkShift, vkCtrl, vkAlt})
            if (held(vk)) {
                up(vk);
                held(vk) = false;
            }
    }

    void press(std::uint8_t vk, int times, bool shift = false, bool ctrl = false)
    {
        if (vk == vkNumLock) {
            for (int i = 0; i < times; ++i)
                script.actions.append({TKeyAction::NumLock, vk, false, 0, {}});
            return;
        }
        // Only a modifier that is not already held is added: releasing one that holdModifier
        // pressed would end it in the middle of a group while its mark still said held. The added
        // ones surround the whole run of repetitions.
        const bool addShift = shift && !m_shift, addCtrl = ctrl && !m_ctrl;
        if (addShift)
            down(vkShift);
        if (addCtrl)
            down(vkCtrl);
        for (int i = 0; i < times; ++i) {
            down(vk);
            up(vk);
        }
        if (addCtrl)
            up(vkCtrl);
        if (addShift)
            up(vkShift);
    }

    void type(QChar ch, int times)
    {
        const std::optional<Stroke> stroke = strokeOf(ch);
        if (!stroke) {
            error(QStringLiteral("Mauvaise commande"));
            return;
        }
        // With Ctrl or Alt held a capital names the key, as in "^V": no Shift is added.
        const bool letter = stroke->vk >= 'A' && stroke->vk <= 'Z';
        // For "^V" strokeOf gives 86 with Shift, the held Ctrl cancels that Shift, and the result
        // is 17 down, 86 down, 86 up, then 17 up from afterKey. "^!" keeps its Shift, as 49 is no
        // letter.
        press(stroke->vk, times, stroke->shift && !(letter && (m_ctrl || m_alt)), stroke->ctrl);
    }

private:
    bool &held(std::uint8_t vk) { return vk == vkShift ? m_shift : vk == vkCtrl ? m_ctrl : m_alt; }
    bool m_shift = false, m_ctrl = false, m_alt = false, m_group = false;
};

// More repetitions than this are a mistyped script, not keys anybody wants sent (and would fill
// the memory before the first key went).
constexpr int kRepetitionsMax = 1000;

// The inside of braces: a name or a character, with an optional count after a blank.
void braces(Builder &b, const QString &inside)
{
    QString name = inside;
    int times = 1;
    const qsizetype blank = inside.lastIndexOf(QLatin1Char(' '));
    // The blank must not come first: "{ }" is the space itself. "{TAB 3}" has its blank at 3 and
    // gives the name "TAB" three times. When what follows is no number, or a negative one, the
    // whole text stays the name.
    if (blank > 0) {
        bool ok = false;
        const int n = inside.mid(blank + 1).toInt(&ok);
        if (ok && n > kRepetitionsMax) {
            b.error(QStringLiteral("Nombre de répétitions trop grand: {") + inside + QLatin1Char('}'));
            return;
        }
        if (ok && n >= 0) {
            times = n;
            name = inside.left(blank);
        }
    }
    if (name.size() == 1) {
        b.type(name[0].toUpper(), times);
        return;
    }
    const QString upper = name.toUpper();
    if (const std::optional<std::uint8_t> vk = namedKey(upper))
        b.press(*vk, times);
    else
        b.error(QStringLiteral("Nom de clé invalide: ") + upper);
}

bool pumpAndSend(IKeySender &sender, const TKeyAction &a, bool wait)
{
    switch (a.kind) {
    case TKeyAction::Down:
    case TKeyAction::Up:
        sender.key(a.vk, a.extended, a.kind == TKeyAction::Down);
        break;
    case TKeyAction::NumLock:
        sender.toggleNumLock();
        break;
    case TKeyAction::Wait:
        sender.flush();
        PauseMs(a.ms);
        return true;
    case TKeyAction::Error:
        sender.flush();
        InfoBox(a.text, ibErreur, QStringLiteral("SendKeys"));
        return true;
    }
    if (wait) {
        sender.flush();
        Pompe::Traite();
    }
    return true;
}
} // namespace

TKeyScript ParseKeys(const QString &keys, bool raw)
{
    Builder b;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (raw) {
            // Home goes before the character that follows a line feed, so a line feed at the very
            // end gets none.
            if (i > 0 && keys[i - 1] == u'\n')
                b.press(vkHome, 1);
            b.type(c, 1);
            continue;
        }
        // The cases that end in continue skip afterKey, so a modifier survives them: in "^@V" Ctrl
        // stays down through the pause and is released after V. The cases that end in break let
        // the modifiers go, unless a group is open.
        switch (c.unicode()) {
        case u'+':
            b.holdModifier(vkShift);
            continue;
        case u'^':
            b.holdModifier(vkCtrl);
            continue;
        case u'%':
            b.holdModifier(vkAlt);
            continue;
        case u'(':
            b.openGroup();
            continue;
        case u')':
            b.closeGroup();
            continue;
        case u'@':
            b.wait(10);
            continue;
        case u'\u00B2':
            b.wait(100);
            continue;
        case u'\u00A3':
            b.wait(1000);
            continue;
        case u'~':
            b.press(vkEnter, 1);
            break;
        case u'{': {
            if (keys.mid(i, 3) == u"{}}") {
                b.type(QLatin1Char('}'), 1);
                i += 2;
                break;
            }
            // The search starts two characters on, so the character just after the opening brace
            // is never taken for the closing one: "{} 3}" has the inside "} 3" and types "}" three
            // times.
            const qsizetype close = keys.indexOf(QLatin1Char('}'), i + 2);
            // Modifiers still down must be let go before leaving here, or they would stay pressed
            // in the other window. The actions gathered so far are kept and still get played.
            if (close < 0) {
                b.error(QStringLiteral("No Close"));
                b.releaseHeld();
                b.script.complete = false;
                return b.script;
            }
            braces(b, keys.mid(i + 1, close - i - 1));
            i = close;
            break;
        }
        default:
            b.type(c, 1);
            break;
        }
        b.afterKey();
    }
    b.releaseHeld();
    return b.script;
}

bool SendKeys(const QString &keys, bool wait, bool raw, WindowId wnd)
{
    IKeySender &sender = KeySender();
    // Playing a script processes events and may open a box, so a handler can call back in here;
    // the flag turns that call away before its keys mix with the running ones.
    if (g_sending || (wnd != 0 && sender.foregroundWindow() != wnd))
        return false;
    g_sending = true;
    const TKeyScript script = ParseKeys(keys, raw);
    for (const TKeyAction &a : script.actions)
        pumpAndSend(sender, a, wait);
    sender.flush();
    g_sending = false;
    return script.complete;
}

void TypeKeys(const QString &keys, WindowId wnd)
{
    SendKeys(keys, true, false, wnd);
}

bool ActivateWindow(WindowId wnd, const QString &title, bool maximise)
{
    IKeySender &sender = KeySender();
    WindowId found = wnd;
    // An empty title is not searched, as any title begins with an empty text.
    if (!found && !title.isEmpty()) {
        const QList<WindowId> windows = sender.topLevelWindows();
        for (WindowId w : windows)
            if (sender.windowTitle(w) == title) {
                found = w;
                break;
            }
        // The looser comparison runs only when no window had the exact title. It looks at the
        // first 80 characters, so a longer title can match only exactly.
        if (!found)
            for (WindowId w : windows)
                if (sender.windowTitle(w).left(80).startsWith(title, Qt::CaseInsensitive)) {
                    found = w;
                    break;
                }
    }
    if (!found)
        return false;
    g_found = found;
    sender.activate(found, maximise);
    return true;
}

WindowId FoundWindow()
{
    return g_found;
}

WindowId ExeClav(const QString &file, const QString &title, const QString &keys)
{
    TraceStep("65ExeClav");
    if (!file.isEmpty() && !ActivateWindow(0, title, false))
        ShellOpen(file);
    IKeySender &sender = KeySender();
    for (int i = 0; i < 250; ++i) {
        PauseMs(100);
        const WindowId w = sender.foregroundWindow();
        if (w && sender.windowTitle(w).contains(title)) {
            // The window is returned whatever SendKeys answers.
            SendKeys(keys, false, false);
            return w;
        }
    }
    return 0;
}

WindowId ExeClavWordPad(const QString &keys)
{
    const QString wordPad = WordPadPath(false);
    if (wordPad.isEmpty())
        return 0;
    return ExeClav(wordPad, QStringLiteral("WordPad"), keys);
}

void PauseMs(int ms, bool noPump)
{
    // The waited pieces are counted as well as the clock, so an instant test wait ends the loop.
    const std::int64_t start = Clock::TickCountMs();
    int waited = 0;
    // 25 ms are waited as 10, 10 and 5. Time spent on events counts on the clock and can end the
    // loop early; zero or less returns at once, without processing events.
    while (waited < ms && Clock::TickCountMs() - start < ms) {
        if (!noPump)
            Pompe::Traite();
        const int piece = std::min(10, ms - waited);
        Wait::Pause(piece);
        waited += piece;
    }
}
