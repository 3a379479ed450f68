// The flight as the player sees it, drawn by the game on the OpenGL device: the cockpit view
// with its panel, the chase view with the compact panel, the pause window, and the cockpit at
// night; each compared with a golden picture.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "engine/graph/graph_man.h"
#include "flightscene/flight_start.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "platform/audio/audiolib.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "platform/sys/files.h"
#include "platform/sys/window.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/game_harness.h"
#include "tests/support/gl_test_device.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

class FlightPicture : public testing::Test {
protected:
    void SetUp() override {
        // The software renderer's libraries stay loaded, as the GL test device keeps them.
        for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE);
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        plat::SetProgramDir(std::filesystem::path(TORVANE_BIN).parent_path().string() + "/");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_h = std::make_unique<GameHarness>();
        plat::SetVideoMode(plat::VideoMode::Sdl);
        di::UseScriptedInput(true);
        di::scripted::Reset();
        m_h->Start();
        m_bStarted = true;
        if (g_pGraphMan == nullptr || g_pGraphMan->m_pd3dDevice == nullptr || g_pGraphMan->m_pd3dDevice->IsNull())
            GL_SKIP("no OpenGL device on the offscreen video driver");
        g_GameStat.Init();
        g_GameEnv.iFadeSpeed = 8;
        for (int i = 0; i < 3; ++i) Keys({});
        // The flights start as the loading screen starts them, with no menu screen left.
        ASSERT_TRUE(m_h->EndMainScene());
    }
    void TearDown() override {
        if (m_bStarted) m_h->Close();
        m_h.reset();
        di::UseScriptedInput(false);
        di::scripted::Reset();
        plat::SetVideoMode(plat::VideoMode::Null);
        plat::SetProgramDir("");
        plat::audio::Shutdown();
    }

    void Keys(std::initializer_list<int> keys) {
        di::ScriptedStep s;
        for (int k : keys) s.keys[k] = 0x80;
        di::scripted::SetStep(s);
        ASSERT_TRUE(m_h->Step());
    }
    void FreeFlight(int timeOfDay) {
        CFlightStat& fs = g_GameEnv.FlightStat;
        fs.iPlayMode = 2;
        fs.iFlightKind = 2;
        fs.iPlaneType = 3;
        fs.iLocation = 0;
        fs.iTimeOfDay = timeOfDay;
        fs.iCloudLevel = 0;
        fs.iBgmNo = 0;
        fs.SetWind(0.0f, 0.0f);
        fs.iReturnScene = 0;
        auto* rec = new CFlightStartRec;
        rec->iPlayMode = 2;
        rec->iPlaneType = 3;
        ASSERT_GE(StartFlight(rec), 0);
        // About a hundred steps: the fade is over and the engine runs.
        for (int i = 0; i < 100; ++i) Keys({});
        ASSERT_NE(g_pSceneFlight, nullptr);
        ASSERT_EQ(g_pSceneFlight->m_iState, 10);
    }
    // The next frame, kept in the back buffer and read back, compared with the golden picture.
    void Expect(const char* name) {
        g_pGraphMan->m_bPresent = 0;
        Keys({});
        g_pGraphMan->m_bPresent = 1;
        std::vector<uint32_t> px;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(g_pGraphMan->m_pd3dDevice->ReadPixels(&px, &w, &h));
        ASSERT_EQ(w, 640u);
        ASSERT_EQ(h, 480u);
        const std::string diff = golden::Compare(kGoldenDir, name, px, w, h);
        EXPECT_EQ(diff, "") << name;
    }
    CObjMyShip* Ship() const { return g_pSceneFlight->m_pMyShip; }

    std::unique_ptr<GameHarness> m_h;
    bool m_bStarted = false;
};

TEST_F(FlightPicture, CockpitChaseAndPauseByDay) {
    FreeFlight(1);
    ASSERT_EQ(Ship()->m_iCameraMode, 0);
    Expect("cockpit_day");
    Keys({di::DIK_V});
    Keys({});
    ASSERT_EQ(Ship()->m_iCameraMode, 4);
    Expect("chase_day");
    Keys({di::DIK_P});
    Keys({});
    ASSERT_EQ(g_pSceneFlight->m_bPaused, 1);
    Expect("paused_chase_day");
}

TEST_F(FlightPicture, CockpitAtNight) {
    FreeFlight(3);
    ASSERT_EQ(Ship()->m_iCameraMode, 0);
    Expect("cockpit_night");
}

}  // namespace
