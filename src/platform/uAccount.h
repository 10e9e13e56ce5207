#pragma once
// Who runs the program: the effective user id (0 is the administrator) and the logon name.
#include <QtCore/QString>

class IAccount {
public:
    virtual ~IAccount() = default;
    virtual unsigned effectiveUserId() const = 0;
    virtual QString userName() const = 0;
};

IAccount &Account();
// Installs service (not owned; nullptr gives the real one back).
void SetAccount(IAccount *service);
