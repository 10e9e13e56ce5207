#pragma once
// Records every text given to the voice; installs itself for its lifetime.
#include "uParole.h"

#include <QtCore/QStringList>

class FakeParole final : public IParole {
public:
    FakeParole() { SetParoleService(this); }
    ~FakeParole() override { SetParoleService(nullptr); }
    bool disponible() const override { return true; }
    void say(const QString &texte) override { dits.append(texte); }

    QStringList dits;
};
