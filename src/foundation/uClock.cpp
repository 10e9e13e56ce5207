#include "uClock.h"

#include "uProcessState.h"

#include <QtCore/QElapsedTimer>

namespace Clock {
namespace {
std::function<QDateTime()> g_now;
std::function<std::int64_t()> g_tick;

void reset()
{
    g_now = nullptr;
    g_tick = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

QDateTime SystemNow()
{
    return g_now ? g_now() : QDateTime::currentDateTime();
}

std::int64_t TickCountMs()
{
    if (g_tick)
        return g_tick();
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void SetNowProvider(std::function<QDateTime()> provider)
{
    g_now = std::move(provider);
}

void SetTickProvider(std::function<std::int64_t()> provider)
{
    g_tick = std::move(provider);
}

} // namespace Clock
