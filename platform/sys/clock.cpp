/*
 * Supplies the clock the whole game reads: by default a system clock on std::chrono::steady_clock,
 * counting nanoseconds, held in an atomic pointer so another clock can be swapped in at run time.
 */
#include "platform/sys/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {

namespace {

class SystemClock : public Clock {
public:
    int64_t Counter() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    int64_t Frequency() override { return 1'000'000'000; }
    // Casting to 32 bits makes this wrap every 2^32 ms, about 49.7 days.
    uint32_t Milliseconds() override { return static_cast<uint32_t>(Counter() / 1'000'000); }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};

}  // namespace

Clock& GetClock() { return *g_clock.load(); }

void SetClock(Clock* clock) { g_clock.store(clock != nullptr ? clock : &g_systemClock); }

}  // namespace plat
