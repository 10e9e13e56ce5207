/*
 * Answers questions about the date, the time and elapsed ticks from an installed provider when
 * there is one, otherwise from the real clock.
 */
#include "uClock.h"

#include "uProcessState.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>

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

QDate Today()
{
    if (g_now)
        return g_now().date();
    // The day held for [debut, fin), in milliseconds since the epoch.
    thread_local std::int64_t debut = 0, fin = 0;
    thread_local QDate jour;
    const std::int64_t ms = QDateTime::currentMSecsSinceEpoch();
    // Both bounds start at 0, so a thread's first call computes the day; ms < debut catches a
    // clock that was set back.
    if (ms < debut || ms >= fin) {
        jour = QDateTime::fromMSecsSinceEpoch(ms).date();
        debut = ms;
        fin = std::min<std::int64_t>(ms + 60000, QDateTime(jour.addDays(1), QTime(0, 0)).toMSecsSinceEpoch());
    }
    return jour;
}

std::int64_t TickCountMs()
{
    if (g_tick)
        return g_tick();
    // Started by the first call, which therefore returns about 0; readings are useful for their
    // differences.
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
