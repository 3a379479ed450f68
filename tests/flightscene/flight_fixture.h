// A flight in the running game: the headless application on a test clock and the null sound
// backend, in the program folder of the build with the world it generated. The test flies
// through the player object's commands and speaks to the flight scene through its input.
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "flight/plane_flight_model.h"
#include "flightscene/flight_start.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "platform/audio/null_audio.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/replay_data.h"
#include "tests/support/game_harness.h"
#include "tests/support/lesson_standin.h"
#include "tests/support/placeholder_scene.h"

// The flight scene with a scripted keyboard: the scene messages a test queues arrive through
// the scene's own input, one step's worth at a time.
class ScriptedSceneFlight : public CObjSceneFlight {
public:
    explicit ScriptedSceneFlight(void* pParam) : CObjSceneFlight(pParam) {}
    int GetInput(CCommandList* pList) override {
        pList->Clear();
        if (!s_Messages.empty()) {
            pList->Add(s_Messages.front(), 0);
            s_Messages.pop_front();
        }
        return 1;
    }
    static inline std::deque<int> s_Messages;
};

class FlightTest : public testing::Test {
protected:
    void SetUp() override {
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        plat::SetProgramDir(std::filesystem::path(TORVANE_BIN).parent_path().string() + "/");
        ScriptedSceneFlight::s_Messages.clear();
        CScenarioStandIn::s_iEndAfterSteps = 0;
        g_iPlaceholderSceneId = 0;
        m_h.Start();
        // These tests follow a flight to its hand-over only: the screens after it stay stand-ins,
        // so a flight started straight from a test never meets a career screen's textures.
        for (int id : {42, 43, 44}) RegisterPlaceholderScene(id);
        RegisterObjectClass(OBJID_FLIGHT_SCENE, &MakeObject<ScriptedSceneFlight>);
        // The replay list a replay returns to is only recorded here, as every other scene after
        // a flight is.
        RegisterPlaceholderScene(29);
        g_GameStat.Init();
        g_GameEnv.iFadeSpeed = 8;
        // The boot scene takes the focus in the first steps; it ends, as the loading screen
        // before a flight does, and the flight takes the focus from there.
        for (int i = 0; i < 3; ++i) Step();
        ASSERT_TRUE(m_h.EndMainScene());
    }
    void TearDown() override {
        m_h.Close();
        plat::SetProgramDir("");
        plat::audio::Shutdown();
    }

    // The settings a free-flight set-up screen writes.
    static void FreeFlightSettings(int kind, int location) {
        CFlightStat& fs = g_GameEnv.FlightStat;
        fs.iPlayMode = 2;
        fs.iFlightKind = 2;
        fs.iPlaneType = kind;
        fs.iLocation = location;
        fs.iTimeOfDay = 1;
        fs.iCloudLevel = 0;
        fs.iBgmNo = 0;
        fs.SetWind(0.0f, 0.0f);
        fs.iReturnScene = 0;
    }
    static void LessonSettings(int kind, int lesson) {
        CFlightStat& fs = g_GameEnv.FlightStat;
        fs.iPlayMode = 1;
        fs.iFlightKind = 1;
        fs.iLessonNo = lesson;
        fs.iPlaneType = kind;
        fs.iReturnScene = 0;
    }

    // Starts the flight as the loading screen does and steps until the scene and its children exist.
    void Start(int playMode, int returnScene = 0) {
        auto* rec = new CFlightStartRec;
        rec->iPlayMode = playMode;
        rec->iPlaneType = g_GameEnv.FlightStat.iPlaneType;
        rec->iReturnScene = returnScene;
        ASSERT_GE(StartFlight(rec), 0);
        for (int i = 0; i < 3 && (g_pSceneFlight == nullptr || g_pMyPlane == nullptr); ++i) Step();
        ASSERT_NE(g_pSceneFlight, nullptr);
        ASSERT_NE(g_pMyPlane, nullptr);
    }

    void Step() { ASSERT_TRUE(m_h.Step()); }
    // Steps until the scene reaches the state, at most limit steps; the steps taken.
    int StepToState(int state, int limit = 400) {
        int n = 0;
        while (g_pSceneFlight != nullptr && g_pSceneFlight->m_iState != state && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
    // Steps until the flight scene is gone (the hand-over done).
    int StepToEnd(int limit = 400) {
        int n = 0;
        while (g_pSceneFlight != nullptr && n < limit) {
            Step();
            ++n;
        }
        return n;
    }

    CObjMyShip* Ship() { return g_pSceneFlight != nullptr ? g_pSceneFlight->m_pMyShip : nullptr; }
    // One control input for the player object's next step.
    void Control(int code, float value = 0.0f) {
        ASSERT_NE(Ship(), nullptr);
        Ship()->m_pCommandList->Add(code, std::bit_cast<int>(value));
    }
    void ControlInt(int code, int value) { Ship()->m_pCommandList->Add(code, value); }
    static bool Airborne() {
        return g_pMyPlane != nullptr && g_pMyPlane->m_pFlightModel != nullptr && g_pMyPlane->m_pFlightModel->m_iAirState == 1;
    }

    GameHarness m_h;
};

// A pilot for airfield 0's light-aircraft start: down the exit onto the runway, a left turn to
// the runway heading, full power and a climb at a steady pitch. Works only the controls.
class TakeoffPilot {
public:
    // Runway frame of airfield 0: origin, along (towards heading 165.9) and across (east).
    static double Across(const CVec3& p) { return (p.x - 39722.61) * 0.96987 + (p.z + 260.89) * 0.24362; }
    static double HeadingDeg() { return g_pMyPlane->m_pFlightModel->m_dAtt[0] * 57.29577951308232; }
    static double PitchDeg() { return g_pMyPlane->m_pFlightModel->m_dAtt[1] * 57.29577951308232; }
    static double Wrap(double d) {
        while (d > 180.0) d -= 360.0;
        while (d < -180.0) d += 360.0;
        return d;
    }
    static float Clamp(double v) { return static_cast<float>(v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v)); }

    // The inputs of one step, handed to the test's control function.
    template <typename ControlFn>
    void Fly(ControlFn control) {
        if (!m_bOnRunway && Across(g_pMyPlane->m_vPos) < 8.0) m_bOnRunway = true;
        const double target = m_bOnRunway ? 165.9 : 203.0;
        const double err = Wrap(HeadingDeg() - target);
        control(42, Clamp(-err * 0.15));
        const bool lined = m_bOnRunway && std::fabs(err) < 4.0;
        control(51, lined ? 1.0f : 0.3f);
        if (lined && g_pMyPlane->IndicatedAirspeed() > 60.0f) {
            // Hold the nose at a steady climb attitude.
            control(45, Clamp((m_fClimbPitch - PitchDeg()) * m_fPitchGain));
        }
    }
    bool m_bOnRunway = false;
    double m_fClimbPitch = 8.0;
    double m_fPitchGain = -0.1;
};
