// Clocks: a monotonic system clock, and a test clock that tests set and advance by hand.
#pragma once
#include <cstdint>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t Counter() = 0;       // high-resolution counter ticks
    virtual int64_t Frequency() = 0;     // ticks per second
    virtual uint32_t Milliseconds() = 0; // millisecond counter (wraps like a 32-bit tick count)
    virtual void Sleep(uint32_t ms) = 0; // waits (the test clock advances instead)
};

// The clock every part of the game reads.
Clock& GetClock();
// Replaces it (nullptr puts the system clock back). The caller keeps ownership.
void SetClock(Clock* clock);

// A clock that only moves when told to. Counter ticks are nanoseconds.
class TestClock : public Clock {
public:
    explicit TestClock(int64_t startNs = 1'000'000'000) : m_ns(startNs) {}
    int64_t Counter() override { return m_ns; }
    int64_t Frequency() override { return 1'000'000'000; }
    uint32_t Milliseconds() override { return static_cast<uint32_t>(m_ns / 1'000'000); }
    void Sleep(uint32_t ms) override { if (m_sleepAdvances) AdvanceMs(ms); }
    void AdvanceNs(int64_t ns) { m_ns += ns; }
    void AdvanceMs(int64_t ms) { m_ns += ms * 1'000'000; }
    void AdvanceSeconds(double s) { m_ns += static_cast<int64_t>(s * 1e9); }
    void SetSleepAdvances(bool on) { m_sleepAdvances = on; }

private:
    int64_t m_ns;
    bool m_sleepAdvances = true;
};

// Installs a clock for the lifetime of the guard.
class ScopedClock {
public:
    explicit ScopedClock(Clock* clock) { SetClock(clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace plat
