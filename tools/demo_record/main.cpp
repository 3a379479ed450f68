// Records the title's two demo flights: the game itself, headless on a test clock, flown at the
// keyboard by a scripted pilot (a take-off from airfield 0 and a circuit, each longer than the
// demo's 100 seconds), each written through the replay store as "ReplayData00.sav" and
// "ReplayData01.sav" in the data folder. The same program and data give the same files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/obj/obj_man.h"
#include "flight/plane_flight_model.h"
#include "flightscene/flight_start.h"
#include "flightscene/scene_flight.h"
#include "platform/audio/audiolib.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/replay_data.h"
#include "tests/support/game_harness.h"
#include "tools/demo_record/keyboard_pilot.h"

namespace {

constexpr int kFlightSteps = 3300;  // of the running flight: 110 s

struct Demo {
    const char* file;
    std::vector<KeyboardPilot::Leg> legs;
};

void Keys(GameHarness& h, const std::vector<int>& keys) {
    di::ScriptedStep s;
    for (int k : keys) s.keys[k] = 0x80;
    di::scripted::SetStep(s);
    h.Step();
}

bool Fly(GameHarness& h, const Demo& demo) {
    CFlightStat& fs = g_GameEnv.FlightStat;
    fs.iPlayMode = 2;
    fs.iFlightKind = 2;
    fs.iPlaneType = 3;
    fs.iLocation = 0;
    fs.iTimeOfDay = 1;
    fs.iCloudLevel = 0;
    fs.iBgmNo = 0;
    fs.SetWind(0.0f, 0.0f);
    fs.iReturnScene = 0;
    auto* rec = new CFlightStartRec;
    rec->iPlayMode = 2;
    rec->iPlaneType = 3;
    if (StartFlight(rec) < 0) return false;
    for (int i = 0; i < 3 && g_pSceneFlight == nullptr; ++i) Keys(h, {});
    if (g_pSceneFlight == nullptr) return false;
    for (int i = 0; i < 200 && g_pSceneFlight->m_iState != 10; ++i) Keys(h, {});

    KeyboardPilot pilot(demo.legs);
    for (int i = 0; i < kFlightSteps; ++i) {
        if (g_pSceneFlight == nullptr || g_pMyPlane == nullptr || g_pSceneFlight->m_iState != 10) {
            std::fprintf(stderr, "demo_record: %s: the flight ended after %d steps\n", demo.file, i);
            return false;
        }
        Keys(h, pilot.Keys(*g_pMyPlane));
        if (std::getenv("TORVANE_DEMO_TRACE") != nullptr && i % 150 == 0)
            std::printf("  %4d leg %d y %.0f hdg %.1f pitch %.1f bank %.1f ias %.0f\n", i, pilot.LegIndex(),
                        g_pMyPlane->m_vPos.y, g_pMyPlane->m_pFlightModel->m_dAtt[0] * 57.29578,
                        g_pMyPlane->m_pFlightModel->m_dAtt[1] * 57.29578, g_pMyPlane->m_pFlightModel->m_dAtt[2] * 57.29578,
                        g_pMyPlane->IndicatedAirspeed());
    }
    std::printf("demo_record: %s: %d steps flown, %d of %zu circuit legs, %.0f m high, heading %.0f\n", demo.file,
                kFlightSteps, pilot.LegIndex(), demo.legs.size(), g_pMyPlane->m_vPos.y,
                g_pMyPlane->m_pFlightModel->m_dAtt[0] * 57.29577951308232);
    // Leave through the pause window, as a player does.
    for (int key : {int(di::DIK_P), 0, int(di::DIK_BACK), 0}) Keys(h, key != 0 ? std::vector<int>{key} : std::vector<int>{});
    for (int i = 0; i < 400 && g_pSceneFlight != nullptr; ++i) Keys(h, {});
    if (g_pSceneFlight != nullptr) return false;
    const std::string path = std::string("Media\\DATA\\") + demo.file;
    return g_ReplayData.SaveGame(path.c_str()) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string programDir;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--program-dir") == 0) programDir = argv[i + 1];
    if (programDir.empty()) {
        std::fprintf(stderr, "usage: demo_record --program-dir <folder holding Media/DATA>\n");
        return 2;
    }
    programDir = std::filesystem::absolute(programDir).string();
    if (programDir.back() != '/') programDir += '/';
    plat::SetDebugEcho(std::getenv("TORVANE_DEMO_LOG") != nullptr);
    setenv("TORVANE_HEADLESS", "1", 1);
    plat::audio::SetBackend(plat::audio::Backend::Null);
    plat::SetProgramDir(programDir);
    di::UseScriptedInput(true);
    di::scripted::Reset();

    // Left-hand and right-hand circuits from the runway heading of 165.9 degrees.
    const Demo demos[2] = {
        {"ReplayData00.sav", {{75.9, -1, 60}, {345.9, -1, 240}, {255.9, -1, 60}}},
        {"ReplayData01.sav", {{255.9, 1, 60}, {345.9, 1, 240}, {75.9, 1, 60}}},
    };
    int failed = 0;
    {
        GameHarness h;
        h.Start();
        g_GameStat.Init();
        g_GameEnv.iFadeSpeed = 8;
        for (int i = 0; i < 3; ++i) Keys(h, {});
        // The flights are started as the loading screen starts them, with no menu screen left.
        if (!h.EndMainScene()) std::fprintf(stderr, "demo_record: the first scene did not end\n");
        for (const Demo& d : demos) {
            // The first flight ends on the save screen: it goes, as the loading screen would go,
            // before the next flight resets what it draws with.
            if (&d != &demos[0]) h.EndMainScene();
            if (!Fly(h, d)) {
                std::fprintf(stderr, "demo_record: %s was not written\n", d.file);
                ++failed;
            }
        }
        h.Close();
    }
    plat::audio::Shutdown();
    return failed == 0 ? 0 : 1;
}
