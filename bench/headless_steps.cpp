// Headless game steps per second: the real application frame in null video (window,
// managers, device, object manager, input, the frame's render pass) stepped by hand as fast
// as it goes. Each step is one or more game-thread wakes on a test clock, so the figure is
// the cost of the game's own work, without the 30-a-second pacing.
#include <ctime>
#include <cstdio>
#include <cstdlib>

#include "platform/sys/debug_output.h"
#include "platform/sys/window.h"
#include "tests/support/game_harness.h"

namespace {

// CPU time of this thread: the work is all on it, and other programs on a busy machine do
// not count against it the way they would against the wall clock.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr int kWarmUp = 300;
constexpr int kSteps = 20000;
constexpr int kRuns = 9;

double RunOnce() {
    GameHarness h;
    h.Start();
    for (int i = 0; i < kWarmUp; ++i) {
        if (!h.Step()) {
            std::fprintf(stderr, "the game stopped stepping during the warm-up\n");
            std::exit(1);
        }
    }
    const int before = h.StepCount();
    const double t0 = ThreadSeconds();
    for (int i = 0; i < kSteps; ++i) {
        if (!h.Step()) {
            std::fprintf(stderr, "the game stopped stepping after %d steps\n", i);
            std::exit(1);
        }
    }
    const double t1 = ThreadSeconds();
    if (h.StepCount() - before != kSteps) {
        std::fprintf(stderr, "expected %d steps, the game counted %d\n", kSteps, h.StepCount() - before);
        std::exit(1);
    }
    h.Close();
    return t1 - t0;
}

}  // namespace

int main() {
    setenv("TORVANE_HEADLESS", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    plat::SetVideoMode(plat::VideoMode::Null);
    plat::SetDebugEcho(false);
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const double secs = RunOnce();
        if (secs < best) best = secs;
    }
    std::printf("headless game: %.0f game steps per second\n", kSteps / best);
    std::printf("  (the application frame in null video from start-up, stepped by hand on a test clock; "
                "%d steps after %d warm-up steps; best of %d runs, %.1f ms of thread CPU time)\n",
                kSteps, kWarmUp, kRuns, best * 1000.0);
    return 0;
}
