/*
 * Keeps an on/off flag, on at the start, and plays no sound itself.
 */
#include "uSystemBeep.h"

#include "uProcessState.h"

namespace {
class RealSystemBeep final : public ISystemBeep {
public:
    bool enabled() const override { return m_on; }
    void setEnabled(bool on) override { m_on = on; }
    bool m_on = true;
};

RealSystemBeep &real()
{
    static RealSystemBeep instance;
    return instance;
}

ISystemBeep *g_service = nullptr;

void reset()
{
    g_service = nullptr;
    // The flag lives in a static object that outlasts the reset, so its default is put back by
    // hand.
    real().m_on = true;
}
const ProcessState::Registration registration(reset);
} // namespace

ISystemBeep &SystemBeep()
{
    return g_service ? *g_service : real();
}

void SetSystemBeepService(ISystemBeep *service)
{
    g_service = service;
}
