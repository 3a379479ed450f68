// The running game, headless on a test clock with the null sound backend, in the build's program
// folder with the world it generated.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/obj/obj_man.h"
#include "platform/audio/null_audio.h"
#include "platform/input/dinput.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/game_harness.h"
#include "tests/support/placeholder_scene.h"

class GameFixture : public testing::Test {
protected:
    void SetUp() override {
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        plat::SetProgramDir(std::filesystem::path(TORVANE_BIN).parent_path().string() + "/");
        di::scripted::Reset();
        m_h.Start();
        // These tests follow a flight to its hand-over only: the screens after it stay stand-ins,
        // so a flight started straight from a test never meets a career screen's textures.
        for (int id : {42, 43, 44}) RegisterPlaceholderScene(id);
        g_GameStat.Init();
        g_GameEnv.iFadeSpeed = 8;
        // The boot scene takes the focus in the first steps; it ends, as the loading screen
        // before a flight does.
        for (int i = 0; i < 3; ++i) Step();
        ASSERT_TRUE(m_h.EndMainScene());
    }
    void TearDown() override {
        m_h.Close();
        di::scripted::Reset();
        plat::SetProgramDir("");
        plat::audio::Shutdown();
    }
    void Step() { ASSERT_TRUE(m_h.Step()); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    static bool Alive(int seq) { return g_pObjMan != nullptr && seq >= 0 && g_pObjMan->GetObject(seq) != nullptr; }

    GameHarness m_h;
};
