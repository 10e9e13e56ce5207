#pragma once
// Records every change of the beep setting; installs itself for its lifetime.
#include "uSystemBeep.h"

#include <QtCore/QList>

class FakeSystemBeep final : public ISystemBeep {
public:
    explicit FakeSystemBeep(bool on) : value(on) { SetSystemBeepService(this); }
    ~FakeSystemBeep() override { SetSystemBeepService(nullptr); }
    bool enabled() const override { return value; }
    void setEnabled(bool on) override
    {
        value = on;
        changes.append(on);
    }

    bool value;
    QList<bool> changes;
};
