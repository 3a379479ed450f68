// How flights end: a crash, the flying area, the ceiling and the free-flight time limit, each
// with its counts and the scene that follows; and a lesson part started again from its start.
#include <cmath>
#include <vector>

#include "tests/flightscene/flight_fixture.h"

namespace {

constexpr int kLightSingle = 3;
constexpr double kFeetPerMetre = 3.280839895013123;

CScenarioStandIn* Lesson() { return dynamic_cast<CScenarioStandIn*>(g_pSceneFlight->m_pScenario); }

class FlightEndTest : public FlightTest {
protected:
    void TearDown() override {
        CScenarioStandIn::s_Parts.clear();
        FlightTest::TearDown();
    }
    // The state of the light single in a steady climb shortly after its take-off from airfield 0.
    CPlaneState ClimbingState() {
        FreeFlightSettings(kLightSingle, 0);
        Start(2);
        StepToState(10);
        TakeoffPilot pilot;
        int airborne = 0;
        for (int i = 0; i < 3000 && airborne < 200; ++i) {
            pilot.Fly([&](int c, float v) { Control(c, v); });
            Step();
            airborne = Airborne() ? airborne + 1 : 0;
        }
        EXPECT_EQ(airborne, 200);
        CPlaneState state;
        g_pMyPlane->m_pFlightModel->GetState(&state);
        ScriptedSceneFlight::s_Messages.push_back(1);
        ScriptedSceneFlight::s_Messages.push_back(2);
        StepToEnd();
        return state;
    }
    static StandInPart AirPart(const CPlaneState& state, double feet) {
        StandInPart p;
        p.bAirStart = 1;
        p.StartState = state;
        p.StartState.Pos.dAltitude = feet / kFeetPerMetre;
        p.fThrottle = 1.0f;
        return p;
    }
    double Feet() const { return static_cast<double>(g_pMyPlane->m_vPos.y) * kFeetPerMetre; }
};

TEST_F(FlightEndTest, RollingOntoTheGrassCrashesAndEndsTheLesson) {
    LessonSettings(kLightSingle, 1);
    const CGameStat before = g_GameStat;
    Start(1);
    ASSERT_NE(Lesson(), nullptr);
    EXPECT_EQ(StepToState(10) > 0, true);
    EXPECT_EQ(g_pMyPlane->m_bControlLock, 1);
    Step();
    // The lesson has let the aircraft go; straight on down the exit crosses the runway.
    EXPECT_EQ(g_pMyPlane->m_bControlLock, 0);
    int steps = 0;
    while (g_pSceneFlight->m_iState == 10 && steps < 3000) {
        Control(51, 0.5f);
        Step();
        ++steps;
    }
    EXPECT_EQ(g_GameStat.iTotalCrashes, before.iTotalCrashes + 1);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    EXPECT_GT(std::fabs(TakeoffPilot::Across(g_pMyPlane->m_vPos)), 30.0);
    StepToEnd();
    EXPECT_EQ(g_iPlaceholderSceneId, 42);
    EXPECT_EQ(g_GameEnv.iScore, 100);
    EXPECT_EQ(g_GameEnv.bFlightQuit, 0);
}

TEST_F(FlightEndTest, AFinishedLessonGoesToTheDebriefingWithItsScore) {
    CScenarioStandIn::s_iEndAfterSteps = 50;
    LessonSettings(kLightSingle, 1);
    Start(1);
    StepToState(10);
    EXPECT_EQ(StepToState(11), 50);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
    StepToEnd();
    EXPECT_EQ(g_iPlaceholderSceneId, 42);
    EXPECT_EQ(g_GameEnv.iScore, 100);
    EXPECT_EQ(g_GameEnv.bFlightQuit, 0);
}

TEST_F(FlightEndTest, FreeFlightTimeLimit) {
    struct Case {
        int minutes, steps;
    } cases[] = {{0, 1}, {1, 1801}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        g_GameStat.iFreeFlightMin = c.minutes;
        FreeFlightSettings(kLightSingle, 0);
        Start(2);
        StepToState(10);
        EXPECT_EQ(StepToState(11, 4000), c.steps);
        EXPECT_EQ(g_GameStat.iTotalCrashes, 0);
        StepToEnd();
        EXPECT_EQ(g_iPlaceholderSceneId, 44);
        EXPECT_EQ(g_GameEnv.bFlightQuit, 0);
    }
}

TEST_F(FlightEndTest, LeavingTheFlyingAreaEndsTheFlightWithoutACrash) {
    StandInPart beyond;
    beyond.vStartPos.Set(117400.0f, 0.0f, -20000.0f);
    beyond.fHeading = 90.0f;
    CScenarioStandIn::s_Parts = {beyond};
    LessonSettings(kLightSingle, 1);
    Start(1);
    StepToState(10);
    EXPECT_EQ(StepToState(11), 1);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    EXPECT_EQ(g_GameStat.iTotalCrashes, 0);
    StepToEnd();
    EXPECT_EQ(g_iPlaceholderSceneId, 42);
}

TEST_F(FlightEndTest, CeilingSignAndLimitOfTheLightSingle) {
    const CPlaneState climb = ClimbingState();
    // Between the two bounds, climbing: the sign comes on above 13000 ft.
    CScenarioStandIn::s_Parts = {AirPart(climb, 12900.0)};
    LessonSettings(kLightSingle, 1);
    Start(1);
    // An airborne start counts no take-off: the first count is a landing.
    EXPECT_TRUE(Airborne());
    EXPECT_EQ(Ship()->m_iTakeoffCount, -1);
    EXPECT_EQ(Ship()->m_iLandingCount, 0);
    StepToState(10);
    TakeoffPilot pilot;
    pilot.m_bOnRunway = true;
    pilot.m_fClimbPitch = 6.0;
    const auto fly = [&](double pitch, float throttle, auto until) {
        pilot.m_fClimbPitch = pitch;
        for (int i = 0; i < 20000 && !until(); ++i) {
            Control(45, TakeoffPilot::Clamp((pitch - TakeoffPilot::PitchDeg()) * pilot.m_fPitchGain));
            Control(51, throttle);
            Step();
            ASSERT_EQ(g_FlightEnd.bEndRequest, 0);
        }
    };
    EXPECT_EQ(Ship()->m_pAltWarn->m_bVisible, 0);
    fly(6.0, 1.0f, [&] { return Feet() > 12990.0; });
    EXPECT_EQ(Ship()->m_pAltWarn->m_bVisible, 0);
    fly(6.0, 1.0f, [&] { return Feet() > 13010.0; });
    EXPECT_EQ(Ship()->m_pAltWarn->m_bVisible, 1);
    // Descending, it stays on down to 12500 ft and goes off below.
    fly(-6.0, 0.2f, [&] { return Feet() < 12510.0; });
    EXPECT_EQ(Ship()->m_pAltWarn->m_bVisible, 1);
    fly(-6.0, 0.2f, [&] { return Feet() < 12490.0; });
    EXPECT_EQ(Ship()->m_pAltWarn->m_bVisible, 0);
    ScriptedSceneFlight::s_Messages.push_back(1);
    ScriptedSceneFlight::s_Messages.push_back(2);
    StepToEnd();
    EXPECT_EQ(g_iPlaceholderSceneId, 44);

    // Above 14000 ft the flight ends and the lesson is marked aborted.
    CScenarioStandIn::s_Parts = {AirPart(climb, 13960.0)};
    const int crashes = g_GameStat.iTotalCrashes;
    Start(1);
    StepToState(10);
    ASSERT_LT(Feet(), 14000.0);
    while (g_pSceneFlight->m_iState == 10) {
        Control(45, TakeoffPilot::Clamp((6.0 - TakeoffPilot::PitchDeg()) * pilot.m_fPitchGain));
        Control(51, 1.0f);
        Step();
    }
    EXPECT_GT(Feet(), 14000.0);
    EXPECT_LT(Feet(), 14001.0);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    EXPECT_EQ(g_GameStat.iTotalCrashes, crashes);
    StepToEnd();
    EXPECT_EQ(g_iPlaceholderSceneId, 42);
}

TEST_F(FlightEndTest, CheckpointRestartsThePartAtItsStartAndReplaysOnce) {
    StandInPart first, second;
    first.vStartPos.Set(39780.80f, 8.650005f, -246.2731f);
    first.fHeading = 203.0f;
    first.fGroundLevel = 7.6f;
    second.vStartPos.Set(39678.36f, 8.650005f, 399.8815f);
    second.fHeading = 255.0f;
    second.fGroundLevel = 7.6f;
    CScenarioStandIn::s_Parts = {first, second};
    LessonSettings(kLightSingle, 1);
    Start(1);
    std::vector<CVec3> flown{g_pMyPlane->m_vPos};
    std::vector<int> parts{g_iCheckPoint};
    const auto step = [&] {
        Step();
        flown.push_back(g_pMyPlane->m_vPos);
        parts.push_back(g_iCheckPoint);
    };
    while (g_pSceneFlight->m_iState != 10) step();
    for (int i = 0; i < 150; ++i) {
        Control(51, 0.4f);
        step();
    }
    ASSERT_GT(g_pMyPlane->m_vPos.Distance(first.vStartPos), 5.0f);

    // The lesson reaches its next part: the scene starts it from the part's start.
    Lesson()->SetCheckPoint(1);
    step();
    EXPECT_EQ(g_iCheckPoint, 1);
    EXPECT_EQ(Lesson()->m_iInitCount, 2);
    EXPECT_EQ(g_pSceneFlight->m_iState, 1);
    const size_t restart = flown.size() - 1;
    EXPECT_NEAR(g_pMyPlane->m_vPos.x, second.vStartPos.x, 0.05f);
    EXPECT_NEAR(g_pMyPlane->m_vPos.z, second.vStartPos.z, 0.05f);
    EXPECT_NEAR(TakeoffPilot::Wrap(TakeoffPilot::HeadingDeg() - 255.0), 0.0, 0.05);
    EXPECT_EQ(g_pMyPlane->m_bControlLock, 1);
    // It fades in again and the lesson lets the aircraft go.
    while (g_pSceneFlight->m_iState != 10) step();
    step();
    EXPECT_EQ(g_pMyPlane->m_bControlLock, 0);
    for (int i = 0; i < 60; ++i) {
        Control(51, 0.4f);
        step();
    }
    ScriptedSceneFlight::s_Messages.push_back(1);
    ScriptedSceneFlight::s_Messages.push_back(2);
    StepToEnd();
    EXPECT_EQ(g_iPlaceholderSceneId, 44);
    const size_t recorded = flown.size() - 2;  // the pause step is no flying

    // The replay flies the same way up to the restart, which the recorded event brings once: in
    // the step after the aircraft has read the frame that carries it.
    g_GameEnv.FlightStat.iPlayMode = 4;
    Start(4, 29);
    ASSERT_NE(g_pSceneFlight->m_pScenarioReplay, nullptr);
    ASSERT_EQ(g_pMyPlane->m_vPos.Distance(flown[0]), 0.0f);
    for (size_t i = 1; i < restart; ++i) {
        Step();
        ASSERT_EQ(g_iCheckPoint, 0) << "frame " << i;
        ASSERT_EQ(g_pMyPlane->m_vPos.Distance(flown[i]), 0.0f) << "frame " << i;
    }
    Step();
    EXPECT_EQ(g_iCheckPoint, 0);
    Step();
    EXPECT_EQ(g_iCheckPoint, 1);
    EXPECT_EQ(g_pSceneFlight->m_iState, 1);
    EXPECT_LT(g_pMyPlane->m_vPos.Distance(second.vStartPos), 1.0f);
    for (size_t i = restart + 2; i < recorded; ++i) {
        Step();
        ASSERT_EQ(g_iCheckPoint, 1) << "frame " << i;
    }
}

}  // namespace
