/*
 * Types through the XTest sender into a real window on a private X server and reads the keys back
 * as X events. The test owns the window and its connection, while the sender is given only the
 * display name.
 */
#include "XvfbServer.h"
#include "uKeySender.h"

#include <gtest/gtest.h>

#if __has_include(<X11/extensions/XTest.h>)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

// The XTest sender against a private X server: a window of the test's own takes the focus and
// reads back the keys the sender typed.
TEST(XTestSender, TypesIntoTheFocusedWindowAndFindsItByTitle)
{
    XvfbServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not installed";
    Display *display = XOpenDisplay(server.display().constData());
    ASSERT_NE(display, nullptr);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    XStoreName(display, window, "Bilan - Traitement de texte");
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(display, window);
    XEvent event;
    // An X server refuses the focus to a window that is not viewable yet, so activation has to
    // wait for MapNotify.
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);

    const std::unique_ptr<IKeySender> sender = NewXTestSender(server.display());
    ASSERT_TRUE(sender);
    EXPECT_TRUE(sender->available());
    EXPECT_TRUE(sender->topLevelWindows().contains(WindowId(window)));
    EXPECT_EQ(sender->windowTitle(window), QStringLiteral("Bilan - Traitement de texte"));
    ASSERT_TRUE(sender->activate(window, false));
    sender->flush();
    EXPECT_EQ(sender->foregroundWindow(), WindowId(window));

    // Shift+A, then "1", then Home (an extended key).
    for (auto [vk, down] : {std::pair{16, true}, {65, true}, {65, false}, {16, false}, {49, true}, {49, false}, {36, true}, {36, false}})
        sender->key(std::uint8_t(vk), vk == 36, down);
    sender->flush();
    // The events arrive on the test's connection, not through the sender: this round trip brings
    // in those already sent, and False keeps them queued.
    XSync(display, False);
    QStringList typed;
    while (XPending(display)) {
        XNextEvent(display, &event);
        if (event.type != KeyPress)
            continue;
        char text[8] = {};
        KeySym sym = NoSymbol;
        const int n = XLookupString(&event.xkey, text, sizeof text - 1, &sym, nullptr);
        // Shift yields no text, so its key name is used. Home is always written by name.
        typed.append(n > 0 && sym != XK_Home ? QString::fromLatin1(text, n) : QString::fromLatin1(XKeysymToString(sym)));
    }
    EXPECT_EQ(typed.join(QLatin1Char(' ')).toStdString(), "Shift_L A 1 Home");
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}
#endif

// Outside the #if, so it also runs where the XTest header is absent.
TEST(XTestSender, NoServerMeansNoSender)
{
    EXPECT_FALSE(NewXTestSender(":7999"));
}
