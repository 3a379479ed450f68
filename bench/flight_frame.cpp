// A free flight of the light single from airfield 0, flown at the keyboard by the scripted
// pilot: game steps per second headless (null video, null sound), then milliseconds per frame
// of the same flight drawn at 640 x 480 on the OpenGL device (each frame read back, so that the
// time includes the renderer's work). The headless figure is of this thread's CPU (the game runs
// on it); the drawn one is wall-clock time, since the software renderer works on threads of its own.
//
// Usage: bench_flight_frame [steps]   (default 1500: the take-off run and the climb)
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/graph/graph_man.h"
#include "flightscene/flight_start.h"
#include "flightscene/scene_flight.h"
#include "platform/audio/audiolib.h"
#include "platform/input/dinput.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"
#include "platform/sys/window.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/game_harness.h"
#include "tools/demo_record/keyboard_pilot.h"

namespace {

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Keys(GameHarness& h, const std::vector<int>& keys) {
    di::ScriptedStep s;
    for (int k : keys) s.keys[k] = 0x80;
    di::scripted::SetStep(s);
    h.Step();
}

// Flies `steps` steps of the running flight; the CPU seconds they took, or a negative number
// when the flight did not run. readBack: read every frame back from the device.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Fly(GameHarness& h, int steps, bool readBack) {
    g_GameStat.Init();
    g_GameEnv.iFadeSpeed = 8;
    for (int i = 0; i < 3; ++i) Keys(h, {});
    // Started as the loading screen starts a flight: no menu screen left beside it.
    h.EndMainScene();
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
    if (StartFlight(rec) < 0) return -1.0;
    for (int i = 0; i < 200 && (g_pSceneFlight == nullptr || g_pSceneFlight->m_iState != 10); ++i) Keys(h, {});
    if (g_pSceneFlight == nullptr) return -1.0;
    KeyboardPilot pilot;
    std::vector<uint32_t> px;
    uint32_t w = 0, hgt = 0;
    gfx::Device* dev = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    auto now = readBack ? &WallSeconds : &ThreadSeconds;
    const double start = now();
    for (int i = 0; i < steps; ++i) {
        if (g_pSceneFlight == nullptr || g_pMyPlane == nullptr) return -1.0;
        Keys(h, pilot.Keys(*g_pMyPlane));
        if (readBack && dev != nullptr) dev->ReadPixels(&px, &w, &hgt);
    }
    return now() - start;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1500;
    plat::SetDebugEcho(false);
    plat::audio::SetBackend(plat::audio::Backend::Null);
    plat::SetProgramDir(std::filesystem::path(TORVANE_BIN).parent_path().string() + "/");
    di::UseScriptedInput(true);

    {
        GameHarness h;
        h.Start();
        const double s = Fly(h, steps, false);
        h.Close();
        if (s <= 0.0) {
            std::printf("flight_frame: the headless flight did not run\n");
            return 1;
        }
        std::printf("flight_frame headless: %.0f game steps per second (%d steps of a free flight, null video and sound)\n",
                    steps / s, steps);
    }

    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
        auto h = std::make_unique<GameHarness>();
        plat::SetVideoMode(plat::VideoMode::Sdl);
        h->Start();
        if (g_pGraphMan == nullptr || g_pGraphMan->m_pd3dDevice == nullptr || g_pGraphMan->m_pd3dDevice->IsNull()) {
            std::printf("flight_frame: no OpenGL device on the offscreen video driver\n");
            h->Close();
            return 0;
        }
        const double s = Fly(*h, steps, true);
        h->Close();
        if (s <= 0.0) {
            std::printf("flight_frame: the drawn flight did not run\n");
            return 1;
        }
        std::printf("flight_frame OpenGL: %.3f ms per frame (%d frames of the same flight at 640x480, read back)\n",
                    s * 1000.0 / steps, steps);
    }
    plat::SetVideoMode(plat::VideoMode::Null);
    plat::audio::Shutdown();
    return 0;
}
