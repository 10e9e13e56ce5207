/*
 * Judges the connection from the system's own interface table at each call; no host is contacted
 * and nothing is kept between calls.
 */
#include "uNetState.h"

#include "uProcessState.h"

#include <QtNetwork/QNetworkInterface>

namespace {
// Connected when an interface other than the loopback is up and has an address.
class RealNetState final : public INetState {
public:
    bool connected() override
    {
        for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
            const auto flags = nic.flags();
            // The tests must hold together on one interface: a running card without an address
            // beside an addressed one that is down still gives false.
            if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
                && !flags.testFlag(QNetworkInterface::IsLoopBack) && !nic.addressEntries().isEmpty())
                return true;
        }
        return false;
    }
};

INetState *g_service = nullptr;

void reset()
{
    g_service = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

INetState &NetState()
{
    static RealNetState real;
    return g_service ? *g_service : real;
}

void SetNetState(INetState *service)
{
    g_service = service;
}
