/*
 * Sleeps the calling thread, or hands the wait to an installed handler, which then gets zero and
 * negative times too; the registered reset removes it.
 */
#include "uWait.h"

#include "uProcessState.h"

#include <QtCore/QThread>

namespace Wait {
namespace {
std::function<void(int)> g_handler;

void reset()
{
    g_handler = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

void Pause(int ms)
{
    if (g_handler) {
        g_handler(ms);
        return;
    }
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void SetHandler(std::function<void(int)> handler)
{
    g_handler = std::move(handler);
}

} // namespace Wait
