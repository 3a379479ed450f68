// A whole lesson-1 flight in the running flight scene: the lesson's script and checks, the real
// flight model of the light single taxiing through the generated airfield 0 at the hands of the
// lessons' scripted pilot, the world, the instruments and the voices (null video, null sound
// timed by the step clock). Reports game steps per second of this thread's CPU (the game runs
// on it) and the process's peak resident memory.
#include <sys/resource.h>

#include <bit>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/obj/command_list.h"
#include "engine/obj/factory.h"
#include "flightscene/flight_start.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "lessons/lesson_scores.h"
#include "platform/audio/null_audio.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/lesson_students.h"
#include "tests/support/game_harness.h"

namespace {

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The flight scene without keys: the pilot's inputs reach the aircraft's command list as they are.
class PilotedSceneFlight : public CObjSceneFlight {
public:
    explicit PilotedSceneFlight(void* pParam) : CObjSceneFlight(pParam) {}
    int GetInput(CCommandList* pList) override {
        pList->Clear();
        return 1;
    }
};

}  // namespace

int main() {
    plat::SetDebugEcho(false);
    plat::audio::SetBackend(plat::audio::Backend::Null);
    plat::SetProgramDir(std::filesystem::path(TORVANE_BIN).parent_path().string() + "/");

    GameHarness h;
    h.Start();
    RegisterObjectClass(OBJID_FLIGHT_SCENE, &MakeObject<PilotedSceneFlight>);
    g_GameStat.Init();
    g_GameEnv.iFadeSpeed = 8;
    for (int i = 0; i < 3; ++i) h.Step();
    h.EndMainScene();

    CFlightStat& fs = g_GameEnv.FlightStat;
    fs.iPlayMode = 1;
    fs.iFlightKind = 1;
    fs.iLessonNo = 1;
    fs.iPlaneType = 0;
    fs.iReturnScene = 0;
    fs.iInstructor = 0;
    auto* rec = new CFlightStartRec;
    rec->iPlayMode = 1;
    rec->iPlaneType = 0;
    if (StartFlight(rec) < 0) {
        std::printf("lesson_flight: the flight did not start\n");
        return 1;
    }

    // The lesson-1 student; its hands are the player aircraft's command list.
    std::unique_ptr<testpilot::Student> student = testpilot::MakeStudent(1, [](int code, uint32_t value) {
        if (g_pSceneFlight != nullptr && g_pSceneFlight->m_pMyShip != nullptr)
            g_pSceneFlight->m_pMyShip->m_pCommandList->Add(code, static_cast<int>(value));
    });
    int steps = 0;
    const double t0 = ThreadSeconds();
    for (; steps < 30000 && (steps < 10 || g_pSceneFlight != nullptr); ++steps) {
        student->Fly();
        if (!h.Step()) break;
        student->Listen();
    }
    const double t = ThreadSeconds() - t0;
    const bool ended = g_pSceneFlight == nullptr;
    const int score = g_GameEnv.iScore;
    h.Close();
    plat::audio::Shutdown();

    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    if (!ended) {
        std::printf("lesson_flight: the lesson did not end in %d steps\n", steps);
        return 1;
    }
    std::printf("lesson_flight: lesson 1 in the flight scene, %d game steps, %.0f steps/s (thread CPU time), score %d, "
                "peak memory %.1f MB\n",
                steps, steps / t, score, static_cast<double>(ru.ru_maxrss) / 1024.0);
    return 0;
}
