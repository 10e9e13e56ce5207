#pragma once
// A chosen user for the code that asks who runs it; installs itself for its lifetime.
#include "uAccount.h"

class FakeAccount final : public IAccount {
public:
    FakeAccount() { SetAccount(this); }
    ~FakeAccount() override { SetAccount(nullptr); }
    unsigned effectiveUserId() const override { return uid; }
    QString userName() const override { return name; }

    unsigned uid = 1000;
    QString name = QStringLiteral("apiculteur");
};
