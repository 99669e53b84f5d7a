// Millisecond timers and the clock. The millisecond count is monotonic, so a
// step of the wall clock neither expires nor stretches a timer.
#include "oswrap_internal.h"
#include "oswrap_test.h"

#include <sys/time.h>
#include <time.h>

namespace {

enum : uint8_t { kStopped = 0, kFreeRunning = 1, kOneshotRunning = 2, kOneshotExpired = 3 };

std::atomic<OSW_MS_CLOCK> s_clock{nullptr};

// False when the clock cannot be read.
bool readMs(uint32_t* ms)
{
    OSW_MS_CLOCK hook = s_clock.load(std::memory_order_acquire);
    if (hook != nullptr) {
        *ms = hook();
        return true;
    }
    struct timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) {
        *ms = 0;
        return false;
    }
    // Modulo 2^32: wraps about every 49.7 days; differences stay right.
    *ms = (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
    return true;
}

} // namespace

void oswrap_testSetMsClock(OSW_MS_CLOCK clock)
{
    s_clock.store(clock, std::memory_order_release);
}

OSW_ER oswrap_svcInitTimerMs(T_OSW_TIMER* timer)
{
    if (timer == nullptr)
        return OSW_E_PAR;
    timer->state = kStopped;
    return OSW_E_OK;
}

OSW_ER oswrap_svcStartOneshotTimerMs(T_OSW_TIMER* timer, uint32_t ms)
{
    if (timer == nullptr)
        return OSW_E_PAR;
    if (timer->state == kFreeRunning)
        return OSW_E_OBJ;
    uint32_t now;
    if (!readMs(&now))
        return OSW_E_SYS;
    timer->start = now;
    timer->duration = ms;
    timer->state = kOneshotRunning;
    return OSW_E_OK;
}

OSW_ER oswrap_svcCheckOneshotTimerMs(T_OSW_TIMER* timer)
{
    uint32_t now;
    readMs(&now);
    return oswrap_svcCheckOneshotTimerAtMs(timer, now);
}

OSW_ER oswrap_svcCheckOneshotTimerAtMs(T_OSW_TIMER* timer, uint32_t now)
{
    if (timer == nullptr)
        return OSW_E_PAR;
    if (timer->state == kOneshotExpired)
        return OSW_R_EXPIRED;
    if (timer->state != kOneshotRunning)
        return OSW_E_OBJ;
    uint32_t elapsed = now - timer->start;
    if (now < timer->start && elapsed < timer->duration) {
        // The count wrapped: keep the remaining time on a new base.
        timer->start = now;
        timer->duration -= elapsed;
        elapsed = 0;
    }
    if (elapsed < timer->duration)
        return OSW_E_OK;
    timer->state = kOneshotExpired;
    return OSW_R_EXPIRED;
}

OSW_ER oswrap_svcStartFreerunTimerMs(T_OSW_TIMER* timer)
{
    if (timer == nullptr)
        return OSW_E_PAR;
    if (timer->state != kStopped && timer->state != kFreeRunning)
        return OSW_E_OBJ;
    uint32_t now;
    if (!readMs(&now))
        return OSW_E_SYS;
    timer->start = now;
    timer->state = kFreeRunning;
    return OSW_E_OK;
}

OSW_ER oswrap_svcWatchFreerunTimerMs(T_OSW_TIMER* timer, uint32_t* elapsed, uint32_t limit)
{
    if (timer == nullptr || timer->state != kFreeRunning) {
        if (elapsed != nullptr)
            *elapsed = 0;
        return timer == nullptr ? OSW_E_PAR : OSW_E_OBJ;
    }
    uint32_t now;
    readMs(&now);
    const uint32_t e = now - timer->start;
    if (elapsed != nullptr)
        *elapsed = e;
    return e >= limit ? OSW_R_EXPIRED : OSW_E_OK;
}

OSW_ER oswrap_svcStopTimerMs(T_OSW_TIMER* timer)
{
    if (timer == nullptr)
        return OSW_E_PAR;
    timer->state = kStopped;
    return OSW_E_OK;
}

OSW_ER oswrap_svcIsActiveTimerMs(T_OSW_TIMER* timer)
{
    if (timer == nullptr)
        return OSW_E_PAR;
    return timer->state != kStopped ? OSW_E_OK : OSW_E_OBJ;
}

OSW_ER oswrap_Get1msCount(uint32_t* count)
{
    if (count != nullptr)
        readMs(count);
    return OSW_E_OK;
}

// Time of day (wall clock) in seconds and microseconds; not used for timing.
OSW_ER oswrap_Get1usCount(uint32_t* seconds, uint32_t* microseconds)
{
    struct timeval tv;
    uint32_t s = 0;
    uint32_t us = 0;
    if (gettimeofday(&tv, nullptr) == 0) {
        s = (uint32_t)tv.tv_sec;
        us = (uint32_t)tv.tv_usec;
    }
    if (seconds != nullptr)
        *seconds = s;
    if (microseconds != nullptr)
        *microseconds = us;
    return OSW_E_OK;
}
