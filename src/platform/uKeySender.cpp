/*
 * Sends simulated keys and window requests over one Xlib connection, or does nothing where XTest
 * is not built in or no display can be opened. That choice is made once, at the first KeySender()
 * call that needs it, and kept; an installed service takes precedence. The X sender turns a
 * virtual-key code into a keysym, then into a keycode of the current keyboard map, and asks XTest
 * to play it. Requests may wait in Xlib's buffer, so a run of key() calls should end with flush().
 */
#include "uKeySender.h"

#include "uProcessState.h"

#include <memory>

#ifdef MELVADO_HAVE_XTEST
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace {
// Without a desktop that takes keys: nothing is sent, no window is found.
class NoSender final : public IKeySender {
public:
    bool available() override { return false; }
    WindowId foregroundWindow() override { return 0; }
    QList<WindowId> topLevelWindows() override { return {}; }
    QString windowTitle(WindowId) override { return {}; }
    bool activate(WindowId, bool) override { return false; }
    void key(std::uint8_t, bool, bool) override {}
    void toggleNumLock() override {}
    void flush() override {}
};

#ifdef MELVADO_HAVE_XTEST
// The X keysym of a virtual-key code (US meanings for the punctuation codes).
KeySym keysymOf(std::uint8_t vk)
{
    // Letters map to the lowercase keysym, so 67 gives XK_c: a capital comes from a separate Shift
    // event (16) held around the key.
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    // 112 to 127 are F1 to F16; X numbers these keysyms in sequence, so 116 gives XK_F5.
    if (vk >= 112 && vk <= 127)
        return XK_F1 + (vk - 112);
    switch (vk) {
    case 3: return XK_Break;
    case 8: return XK_BackSpace;
    case 9: return XK_Tab;
    case 12: return XK_Clear;
    case 13: return XK_Return;
    case 16: return XK_Shift_L;
    case 17: return XK_Control_L;
    case 18: return XK_Alt_L;
    case 20: return XK_Caps_Lock;
    case 27: return XK_Escape;
    case 32: return XK_space;
    case 33: return XK_Prior;
    case 34: return XK_Next;
    case 35: return XK_End;
    case 36: return XK_Home;
    case 37: return XK_Left;
    case 38: return XK_Up;
    case 39: return XK_Right;
    case 40: return XK_Down;
    case 42: return XK_Print;
    case 45: return XK_Insert;
    case 46: return XK_Delete;
    case 47: return XK_Help;
    case 144: return XK_Num_Lock;
    case 145: return XK_Scroll_Lock;
    case 186: return XK_semicolon;
    case 187: return XK_equal;
    case 188: return XK_comma;
    case 189: return XK_minus;
    case 190: return XK_period;
    case 191: return XK_slash;
    case 192: return XK_grave;
    case 219: return XK_bracketleft;
    case 220: return XK_backslash;
    case 221: return XK_bracketright;
    case 222: return XK_apostrophe;
    default: return NoSymbol;
    }
}

class XTestSender final : public IKeySender {
public:
    explicit XTestSender(Display *display) : m_display(display) {}
    ~XTestSender() override { XCloseDisplay(m_display); }

    // Gives a connection only when the server also has XTest; the caller then owns it. A null name
    // makes Xlib use DISPLAY.
    static Display *open(const char *name)
    {
        Display *display = XOpenDisplay(name);
        if (!display)
            return nullptr;
        int event, error, major, minor;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
            XCloseDisplay(display);
            return nullptr;
        }
        return display;
    }

    bool available() override { return true; }

    WindowId foregroundWindow() override
    {
        // The window manager's answer comes first, because the input focus may sit on an inner
        // window of the active application.
        const QList<unsigned long> active = property(DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (!active.isEmpty() && active.front())
            return active.front();
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        // None is 0 and PointerRoot is 1, neither of them a real window, so only larger values are
        // passed on.
        return focus > PointerRoot ? focus : 0;
    }

    QList<WindowId> topLevelWindows() override
    {
        QList<WindowId> out;
        for (unsigned long w : property(DefaultRootWindow(m_display), "_NET_CLIENT_LIST", XA_WINDOW))
            out.append(w);
        if (!out.isEmpty())
            return out;
        // No window manager list: the mapped children of the root.
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i)
                out.append(children[i]);
            XFree(children);
        }
        return out;
    }

    QString windowTitle(WindowId window) override
    {
        const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        // The UTF-8 name is preferred; the older WM_NAME of type STRING is Latin-1 by X
        // convention.
        const QByteArray name = text(window, XInternAtom(m_display, "_NET_WM_NAME", False), utf8);
        if (!name.isEmpty())
            return QString::fromUtf8(name);
        return QString::fromLatin1(text(window, XA_WM_NAME, XA_STRING));
    }

    bool activate(WindowId window, bool maximise) override
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return false;
        XMapRaised(m_display, window);
        // The leading 1 tells the window manager that the request comes from an ordinary
        // application.
        clientMessage(window, "_NET_ACTIVE_WINDOW", 1, CurrentTime, 0);
        if (maximise)
            clientMessage(window, "_NET_WM_STATE", 1, XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                          XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XFlush(m_display);
        return true;
    }

    void key(std::uint8_t vk, bool extended, bool down) override
    {
        Q_UNUSED(extended); // X keycodes already tell the navigation block apart
        const KeySym sym = keysymOf(vk);
        if (sym == NoSymbol)
            return;
        // Zero means the current keyboard map has no key for this keysym; nothing is sent then.
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        if (code)
            XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
    }

    void toggleNumLock() override
    {
        const KeyCode code = XKeysymToKeycode(m_display, XK_Num_Lock);
        if (!code)
            return;
        // The release must follow the press, or the server would keep the key held down.
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    }

    // XSync waits until the server has handled the requests, which XFlush would not do; False
    // keeps the queued events.
    void flush() override { XSync(m_display, False); }

private:
    // Reads up to 4096 items of 32 bits from a window property. A missing property or one of
    // another type gives an empty list, which lets the callers fall back to their second source.
    QList<unsigned long> property(Window window, const char *name, Atom type)
    {
        QList<unsigned long> out;
        Atom actual;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 4096, False, type, &actual,
                               &format, &count, &after, &data)
                == Success
            && data) {
            // Xlib hands 32-bit items over as C longs, 8 bytes each on 64-bit Linux, so the data
            // must be read as unsigned long and not as a 32-bit type.
            if (format == 32)
                for (unsigned long i = 0; i < count; ++i)
                    out.append(reinterpret_cast<unsigned long *>(data)[i]);
            XFree(data);
        }
        return out;
    }

    QByteArray text(WindowId window, Atom name, Atom type)
    {
        QByteArray out;
        Atom actual;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        // The length is counted in 32-bit units, so 1024 allows 4096 bytes; a longer title comes
        // back cut there.
        if (XGetWindowProperty(m_display, window, name, 0, 1024, False, type, &actual, &format, &count, &after, &data)
                == Success
            && data) {
            if (format == 8)
                out = QByteArray(reinterpret_cast<const char *>(data), qsizetype(count));
            XFree(data);
        }
        return out;
    }

    void clientMessage(WindowId window, const char *type, long a, long b, long c)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, type, False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = a;
        event.xclient.data.l[1] = b;
        event.xclient.data.l[2] = c;
        // The message goes to the root window with the substructure masks, because that is where
        // the window manager listens for such requests; the target is named inside the event.
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }

    Display *m_display;
};
#endif

IKeySender *g_service = nullptr;

void reset()
{
    g_service = nullptr;
}
const ProcessState::Registration registration(reset);

std::unique_ptr<IKeySender> makeReal()
{
#ifdef MELVADO_HAVE_XTEST
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        if (Display *display = XTestSender::open(nullptr))
            return std::make_unique<XTestSender>(display);
#endif
    return std::make_unique<NoSender>();
}
} // namespace

IKeySender &KeySender()
{
    static const std::unique_ptr<IKeySender> real = makeReal();
    return g_service ? *g_service : *real;
}

void SetKeySender(IKeySender *service)
{
    g_service = service;
}

// The caller owns the result, which has its own connection and does not replace the sender that
// KeySender() gives.
std::unique_ptr<IKeySender> NewXTestSender(const QByteArray &display)
{
#ifdef MELVADO_HAVE_XTEST
    if (Display *d = XTestSender::open(display.constData()))
        return std::make_unique<XTestSender>(d);
#else
    Q_UNUSED(display);
#endif
    return nullptr;
}
