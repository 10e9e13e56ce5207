#pragma once
// Key scripts: texts such as "^V^{HOME}" typed into another application's window.
// ParseKeys turns a script into key events and waits (pure); SendKeys plays them through the
// installed key sender, showing the script's errors.
#include "uKeySender.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <cstdint>

struct TKeyAction {
    enum Kind : std::uint8_t { Down, Up, Wait, NumLock, Error };
    Kind kind = Down;
    std::uint8_t vk = 0;  // Down, Up
    bool extended = false; // Down, Up: the navigation block
    int ms = 0;           // Wait
    QString text;         // Error: the message of the box
};

struct TKeyScript {
    QList<TKeyAction> actions;
    bool complete = true; // false when a "{" had no "}" (the script stopped there)
};

// The key events of a script; in raw mode every character is typed as itself (Home pressed
// after each line feed). Errors become Error actions where they occur.
TKeyScript ParseKeys(const QString &keys, bool raw);

// Plays keys unless wnd is set and is not the foreground window (then false and nothing sent);
// with wait the program's own events are processed after each key. True when the script ran to
// its end. A script started while another one runs is refused.
bool SendKeys(const QString &keys, bool wait, bool raw, WindowId wnd = 0);
void TypeKeys(const QString &keys, WindowId wnd = 0);
// wnd; else the window titled exactly title; else the first whose title begins with it (any
// case). Found: it becomes FoundWindow, is activated (and maximised) and the result is true.
bool ActivateWindow(WindowId wnd, const QString &title, bool maximise);
// The window last found by ActivateWindow.
WindowId FoundWindow();
// Opens file (unless a window titled title can be activated), waits up to about 25 s for a
// foreground window whose title contains title, sends keys there and gives that window; 0 when
// none came.
WindowId ExeClav(const QString &file, const QString &title, const QString &keys);
// ExeClav with WordPad: there is none here, so 0.
WindowId ExeClavWordPad(const QString &keys);
// Waits ms milliseconds while the program's events are processed (every caller pumps).
void PauseMs(int ms, bool noPump = false);

// dest takes source's position and size (forms or windows).
template <class Form>
void CopyFormBounds(const Form &source, Form &dest)
{
    dest.setGeometry(source.geometry());
}
