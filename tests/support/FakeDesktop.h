#pragma once
// Records what the program asked the desktop to open; installs itself for its lifetime.
#include "uDesktop.h"

#include <QtCore/QList>

class FakeDesktop final : public IDesktop {
public:
    FakeDesktop() { SetDesktop(this); }
    ~FakeDesktop() override { SetDesktop(nullptr); }
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return accept;
    }

    QList<QUrl> opened;
    bool accept = true;
};
