// Flight-model steps per second: a light aircraft (the 172) in cruise at 1,500 m, flown for
// 6,000 game steps, which is 24,000 model steps of 1/120 s. The run is repeated and the best
// run counts, so a busy machine disturbs the figure as little as it can.
#include <ctime>
#include <cstdio>
#include <cstdlib>

#include "records/plane_state.h"
#include "tests/flight/flight_fixture.h"

namespace {

// CPU time of this thread: the work is all on it, and other programs on a busy machine do
// not count against it the way they would against the wall clock.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr int kModelSteps = 24000;
constexpr int kRuns = 25;

// One cruise flight; returns seconds spent stepping and leaves the end height in *height.
double FlyOnce(double* height) {
    TestFlight f(3);
    const CPlaneSpec& s = f.model.m_Spec;
    CPlaneState st;
    const double pos[3] = {0.0, 0.0, 1500.0};
    XYZToGeo(pos, &st.Pos);
    st.dVel[0] = 1.4 * s.dStallSpeed * 0.5144;
    st.iEngineCount = 0;
    f.model.SetState(&st, 0);
    f.Controls(0.7, 0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < f.model.m_Engines.m_iCount; ++i) f.model.m_Engines.m_Engine[i].dSpool = 0.7;

    const double t0 = ThreadSeconds();
    for (int i = 0; i < kModelSteps; ++i) f.model.Step(kDt);
    const double t1 = ThreadSeconds();
    *height = f.model.m_dPos[2];
    if (!f.Finite()) {
        std::fprintf(stderr, "the flight went wrong: the model's state is not finite\n");
        std::exit(1);
    }
    return t1 - t0;
}

}  // namespace

int main() {
    double best = 1e30;
    double height = 0.0;
    for (int run = 0; run < kRuns; ++run) {
        const double secs = FlyOnce(&height);
        if (secs < best) best = secs;
    }
    std::printf("flight model: %.0f model steps per second\n", kModelSteps / best);
    std::printf("  (Cessna 172 in cruise from 1500 m at 1.4 x stall speed, throttle 0.7; %d model steps of 1/120 s "
                "= 6000 game steps; best of %d runs, %.1f ms of thread CPU time; end height %.0f m)\n",
                kModelSteps, kRuns, best * 1000.0, height);
    return 0;
}
