/*
 * Tells who runs the process from the system's user database, unless SetAccount has put another
 * service in its place.
 */
#include "uAccount.h"

#include "uProcessState.h"

#include <QtCore/QtGlobal>

#include <pwd.h>
#include <unistd.h>

namespace {
class RealAccount final : public IAccount {
public:
    unsigned effectiveUserId() const override { return ::geteuid(); }
    QString userName() const override
    {
        // Without an entry for the effective user, the USER variable answers; the name is empty if
        // that is unset.
        if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
            return QString::fromLocal8Bit(pw->pw_name);
        return qEnvironmentVariable("USER");
    }
};

IAccount *g_service = nullptr;

void reset()
{
    g_service = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

IAccount &Account()
{
    static RealAccount real;
    return g_service ? *g_service : real;
}

void SetAccount(IAccount *service)
{
    g_service = service;
}
