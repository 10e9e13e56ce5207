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

    QString lastTrashedPath() const override
    {
        return dossier.isEmpty() || trashed.isEmpty() ? QString() : dossier + QLatin1Char('/') + trashed.back().section(QLatin1Char('/'), -1);
    }

    QStringList trashed;
    bool accept = true;
    QString dossier; // where it says it put them (empty: it does not say)
};
