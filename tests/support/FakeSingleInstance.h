#pragma once
// A chosen set of titles held by "other instances"; records the claims of this one.
#include "uSingleInstance.h"

#include <QtCore/QStringList>

class FakeSingleInstance final : public ISingleInstance {
public:
    FakeSingleInstance() { SetSingleInstance(this); }
    ~FakeSingleInstance() override { SetSingleInstance(nullptr); }
    bool othersRunning(const QString &title) override { return others.contains(title); }
    bool claim(const QString &title) override
    {
        claimed.append(title);
        return !others.contains(title);
    }

    void release(const QString &title) override { released.append(title); }

    QStringList others;
    QStringList claimed;
    QStringList released;
};
