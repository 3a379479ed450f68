// Steps per second of a whole lesson-1 flight: the lesson's script, its checks and the zone
// queries against the generated airfield 0, with the scripted pilot of the lesson tests taxiing
// a small ground-roll model on the lesson harness (no flight model, no drawing). CPU time of
// this thread; the median of several flights.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "lessons/scenario01.h"
#include "platform/sys/debug_output.h"
#include "state/game_env.h"
#include "tests/lessons/lesson1_pilot.h"
#include "tests/support/lesson_harness.h"
#include "tests/worlddata/world_data_fixture.h"

namespace {

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr int kRuns = 7;

}  // namespace

int main() {
    plat::SetDebugEcho(false);
    worlddata::LoadedWorld world(worlddata::ProgramDir(), 22);
    if (world.loadedRows.size() != 15u) {
        std::fprintf(stderr, "lesson tiles missing from bin/Media/DATA\n");
        return 1;
    }
    std::vector<double> rates;
    int steps = 0;
    for (int run = 0; run < kRuns; ++run) {
        lessontest::CTableHost host;
        host.defaultVoiceFrames = 60;
        g_GameEnv.FlightStat.iInstructor = 0;
        CScenario01 lesson;
        lesson.Start();
        lesson.Init();
        lesson1::Pilot pilot(host);
        const double t0 = ThreadSeconds();
        const lessontest::ScriptRun r = lessontest::RunScript(host, lesson, 40000, 3000,
                                                              [&](lessontest::CTableHost&, CScenario&) { pilot.Step(); });
        const double t = ThreadSeconds() - t0;
        if (r.result != 1) {
            std::fprintf(stderr, "the lesson did not complete (result %d, step %d)\n", r.result, lesson.m_iScenarioStatus);
            return 1;
        }
        steps = r.frames;
        rates.push_back(r.frames / t);
    }
    std::sort(rates.begin(), rates.end());
    std::printf("lesson 1 on the lesson harness: %d game steps a flight, %.0f steps/s (median of %d flights, thread CPU time)\n",
                steps, rates[rates.size() / 2], kRuns);
    return 0;
}
