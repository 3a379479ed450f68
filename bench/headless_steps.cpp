// Headless game steps per second: the real application frame in null video (window,
// managers, device, object manager, input, the frame's render pass) stepped by hand as fast
// as it goes. Each step is one or more game-thread wakes on a test clock, so the figure is
// the cost of the game's own work, without the 30-a-second pacing.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/sys/debug_output.h"
#include "platform/sys/window.h"
#include "tests/support/game_harness.h"

namespace {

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
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) {
        if (!h.Step()) {
            std::fprintf(stderr, "the game stopped stepping after %d steps\n", i);
            std::exit(1);
        }
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (h.StepCount() - before != kSteps) {
        std::fprintf(stderr, "expected %d steps, the game counted %d\n", kSteps, h.StepCount() - before);
        std::exit(1);
    }
    h.Close();
    return std::chrono::duration<double>(t1 - t0).count();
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
                "%d steps after %d warm-up steps; best of %d runs, %.1f ms)\n",
                kSteps, kWarmUp, kRuns, best * 1000.0);
    return 0;
}
