/*
 * One process-wide timer state, guarded by a mutex, that AppTimer reads and changes per command;
 * while the timer is stopped, the frozen stop time stands in for the clock.
 */
#include "engine/core/app_timer.h"

#include <mutex>

#include "platform/sys/clock.h"

namespace {

struct TimerState {
    double base = 0.0;
    double stop = 0.0;         // 0 = running
    double lastElapsed = 0.0;
    bool started = false;
};

std::mutex g_timerMutex;
TimerState g_timer;

double ClockSeconds() {
    plat::Clock& c = plat::GetClock();
    // Counter ticks divided by ticks per second give seconds.
    return static_cast<double>(c.Counter()) / static_cast<double>(c.Frequency());
}

}  // namespace

void AppTimerInit() {
    std::lock_guard<std::mutex> lock(g_timerMutex);
    g_timer = TimerState{};
}

float AppTimer(int command) {
    std::lock_guard<std::mutex> lock(g_timerMutex);
    TimerState& t = g_timer;
    double clock = ClockSeconds();
    // Queries on a stopped timer read the stop time, so application time and elapsed time freeze.
    double now = (t.stop != 0.0 && command != TIMER_START && command != TIMER_GETABSOLUTETIME) ? t.stop : clock;

    switch (command) {
        case TIMER_RESET:
            t.base = now;
            t.lastElapsed = now;
            return 0.0f;
        case TIMER_START:
            // Only a stopped (or never started) timer moves its base: starting a running
            // timer again must not shift the application time.
            if (t.stop != 0.0 || !t.started) t.base += now - t.stop;
            t.started = true;
            t.stop = 0.0;
            t.lastElapsed = now;
            return 0.0f;
        case TIMER_STOP:
            t.stop = now;
            t.lastElapsed = now;
            return 0.0f;
        case TIMER_ADVANCE:
            t.stop += 0.1;
            return 0.0f;
        case TIMER_GETABSOLUTETIME:
            return static_cast<float>(now);
        case TIMER_GETAPPTIME:
            return static_cast<float>(now - t.base);
        case TIMER_GETELAPSEDTIME: {
            double elapsed = now - t.lastElapsed;
            t.lastElapsed = now;
            return static_cast<float>(elapsed);
        }
        default:
            return -1.0f;
    }
}
