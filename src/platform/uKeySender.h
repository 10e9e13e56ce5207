#pragma once
// Simulated keystrokes sent to the desktop's foreground window, and the few window services the
// key-script sender needs. Keys are the old virtual-key codes (8 Backspace, 13 Enter, 16 Shift,
// 17 Ctrl, 18 Alt, 65..90 letters, 186..222 punctuation of a US keyboard...). The real sender
// uses XTest where an X server offers it; tests install a recording fake.
#include <QtCore/QList>
#include <QtCore/QString>
#include <cstdint>
#include <memory>

using WindowId = std::uint64_t; // 0: none

class IKeySender {
public:
    virtual ~IKeySender() = default;
    // False when no desktop can receive keys (no X server, no XTest).
    virtual bool available() = 0;
    virtual WindowId foregroundWindow() = 0;
    virtual QList<WindowId> topLevelWindows() = 0;
    virtual QString windowTitle(WindowId window) = 0;
    // Raises, activates and (with maximise) maximises the window; false when it is gone.
    virtual bool activate(WindowId window, bool maximise) = 0;
    // One key event; extended keys are the navigation block (arrows, Home, Insert...).
    virtual void key(std::uint8_t vk, bool extended, bool down) = 0;
    virtual void toggleNumLock() = 0;
    // Delivers what was queued.
    virtual void flush() = 0;
};

// The installed sender (the real one unless a test installed another).
IKeySender &KeySender();
// Installs service (not owned; nullptr gives the real one back).
void SetKeySender(IKeySender *service);
// The XTest sender on a given X display (":99"), for tests that run their own X server;
// nullptr when it cannot be opened.
std::unique_ptr<IKeySender> NewXTestSender(const QByteArray &display);
