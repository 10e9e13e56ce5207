#pragma once
// Records the key events sent, as text ("v17 v86x ^86x ^17": v down, ^ up, x extended,
// N Num Lock), over a small list of windows; installs itself for its lifetime.
#include "uKeySender.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>

#include <functional>

class FakeKeySender final : public IKeySender {
public:
    FakeKeySender() { SetKeySender(this); }
    ~FakeKeySender() override { SetKeySender(nullptr); }

    bool available() override { return true; }
    WindowId foregroundWindow() override
    {
        ++foregroundAsked;
        if (onForegroundAsked)
            onForegroundAsked(foregroundAsked);
        return foreground;
    }
    QList<WindowId> topLevelWindows() override { return titles.keys(); }
    QString windowTitle(WindowId window) override { return titles.value(window); }
    bool activate(WindowId window, bool maximise) override
    {
        activated.append(QStringLiteral("%1%2").arg(window).arg(maximise ? "+max" : ""));
        foreground = window;
        return true;
    }
    void key(std::uint8_t vk, bool extended, bool down) override
    {
        events.append(QStringLiteral("%1%2%3").arg(down ? "v" : "^").arg(vk).arg(extended ? "x" : ""));
    }
    void toggleNumLock() override { events.append(QStringLiteral("N")); }
    void flush() override {}

    QString sent() const { return events.join(QLatin1Char(' ')); }

    QMap<WindowId, QString> titles;
    WindowId foreground = 0;
    int foregroundAsked = 0;
    std::function<void(int)> onForegroundAsked;
    QStringList events;
    QStringList activated;
};
