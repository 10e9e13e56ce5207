/*
 * Keeps the latest ids in fixed buffers, so recording a step allocates nothing. Apart from the
 * registered reset, TraceStep alone writes them. The trail, the last id and their lengths change
 * together under one lock, while the pause flag is atomic and read without it.
 */
#include "uTraceur.h"

#include "uProcessState.h"

#include <atomic>
#include <cstring>

namespace {
constexpr int kMaxTrail = 100;
constexpr int kCut = 20;
constexpr int kMaxId = 15;

// A spin lock: the GUI thread nearly always finds it free, the webcam thread takes it once.
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
std::atomic<bool> g_paused{false};
// TraceStep appends before it cuts, so there is room for one whole id beyond the limit: at most
// 100 + 15 characters.
char g_trail[kMaxTrail + kMaxId + 1];
int g_trailLen = 0;
char g_last[kMaxId + 1];
int g_lastLen = 0;

struct Guard {
    Guard()
    {
        while (g_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Guard() { g_lock.clear(std::memory_order_release); }
};

void reset()
{
    Guard g;
    g_trailLen = 0;
    g_lastLen = 0;
    g_paused.store(false, std::memory_order_relaxed);
}
const ProcessState::Registration registration(reset);
} // namespace

void TraceStep(const char *id)
{
    if (g_paused.load(std::memory_order_relaxed))
        return;
    int n = 0;
    while (n < kMaxId && id[n])
        ++n;
    Guard g;
    if (n == g_lastLen && std::memcmp(id, g_last, n) == 0)
        return;
    std::memcpy(g_last, id, n);
    g_lastLen = n;
    std::memcpy(g_trail + g_trailLen, id, n);
    g_trailLen += n;
    if (g_trailLen > kMaxTrail) {
        // Drops the oldest 20 characters, four ids of five digits: 105 characters become 85.
        std::memmove(g_trail, g_trail + kCut, g_trailLen - kCut);
        g_trailLen -= kCut;
    }
}

QByteArray TraceTrail()
{
    Guard g;
    return QByteArray(g_trail, g_trailLen);
}

QByteArray TraceLastId()
{
    Guard g;
    return QByteArray(g_last, g_lastLen);
}

void SetTracePaused(bool paused)
{
    g_paused.store(paused, std::memory_order_relaxed);
}

bool TracePaused()
{
    return g_paused.load(std::memory_order_relaxed);
}
