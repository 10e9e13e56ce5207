#pragma once
// Records what the program sent to the trash; installs itself for its lifetime.
#include "uTrash.h"

#include <QtCore/QStringList>

class FakeTrash final : public ITrash {
public:
    FakeTrash() { SetTrash(this); }
    ~FakeTrash() override { SetTrash(nullptr); }
    bool moveToTrash(const QString &path) override
    {
        trashed.append(path);
        return accept;
    }

    QStringList trashed;
    bool accept = true;
};
