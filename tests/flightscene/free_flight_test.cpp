// A free flight of the light single from airfield 0, as a player flies it: the scene and its
// children, the start, the take-off, a pause, and the quit to the save screen with the flight
// time booked.
#include <cmath>
#include <cstring>

#include "panel/gauge_airspeed.h"
#include "tests/flightscene/flight_fixture.h"
#include "worlddraw/cloud.h"
#include "worlddraw/sky.h"
#include "worlddraw/weather.h"
#include "worlddraw/world.h"

namespace {

constexpr int kLightSingle = 3;

int LoadedTiles() {
    int n = 0;
    for (const CGroundTile& t : g_pWorld->m_Tiles)
        if (!t.IsEmpty()) ++n;
    return n;
}

TEST_F(FlightTest, FreeFlightOfTheLightSingleFromStartToSaveScreen) {
    FreeFlightSettings(kLightSingle, 0);
    const CGameStat before = g_GameStat;
    Start(2);
    CObjSceneFlight* scene = g_pSceneFlight;
    const int64_t startNs = m_h.Clock().Counter();

    // The six children, in the order the scene made them.
    ASSERT_EQ(scene->m_iChildCount, 6);
    CObj* child[6];
    int childSeq[6];
    for (int i = 0; i < 6; ++i) {
        childSeq[i] = scene->m_ChildSeq[i];
        child[i] = g_pObjMan->GetObject(childSeq[i]);
    }
    EXPECT_NE(dynamic_cast<CObjCloud01*>(child[0]), nullptr);
    EXPECT_EQ(child[1], static_cast<CObj*>(scene->m_pMyShip));
    EXPECT_NE(dynamic_cast<CObjWeather*>(child[2]), nullptr);
    EXPECT_NE(dynamic_cast<StarVertex*>(child[3]), nullptr);
    EXPECT_NE(dynamic_cast<CObjCloudBack*>(child[4]), nullptr);
    EXPECT_NE(dynamic_cast<CObjWorld*>(child[5]), nullptr);
    ASSERT_NE(g_pWorld, nullptr);
    EXPECT_EQ(LoadedTiles(), 37);

    // The light aircraft's start of airfield 0: engines running, throttle closed, held.
    EXPECT_EQ(g_pMyPlane->m_iPlaneType, kLightSingle);
    EXPECT_EQ(Ship(), g_pCameraShip);
    EXPECT_NEAR(g_pMyPlane->m_vPos.x, 39780.80f, 0.01f);
    EXPECT_NEAR(g_pMyPlane->m_vPos.z, -246.2731f, 0.01f);
    EXPECT_NEAR(g_pMyPlane->m_vPos.y, 8.65f, 1.0f);
    EXPECT_NEAR(TakeoffPilot::Wrap(TakeoffPilot::HeadingDeg() - 203.0), 0.0, 0.05);
    EXPECT_EQ(g_pMyPlane->m_ControlState.AreEnginesRunning(), 1);
    EXPECT_EQ(g_pMyPlane->m_ControlState.GetThrottle(), 0.0f);
    EXPECT_EQ(g_pMyPlane->m_ControlState.GetGearLever(), 0);
    EXPECT_EQ(g_pMyPlane->m_bControlLock, 1);
    // The opening key frame and the thirty frames run before the first step.
    EXPECT_EQ(g_ReplayData.iLength, static_cast<int>(CPlaneState::kSize + 30 * ControlFrameRec::kSize));
    EXPECT_EQ(g_pMyPlane->m_InstPanel.m_iLayout, 0);

    // Thirty-one steps of music before the camera list, then the fade-in; the aircraft is free.
    const int waited = scene->m_iWait;
    EXPECT_EQ(waited + StepToState(1), 31);
    StepToState(10);
    ASSERT_EQ(scene->m_iState, 10);
    EXPECT_EQ(g_pMyPlane->m_bControlLock, 0);

    // Full throttle and rotation: the take-off counts after 301 airborne frames in a row.
    TakeoffPilot pilot;
    int airborneRun = 0, runAtTakeoff = -1;
    for (int i = 0; i < 3000 && runAtTakeoff < 0; ++i) {
        pilot.Fly([&](int c, float v) { Control(c, v); });
        Step();
        airborneRun = Airborne() ? airborneRun + 1 : 0;
        if (g_GameStat.iTotalTakeoffs != before.iTotalTakeoffs) runAtTakeoff = airborneRun;
        // The panel shows what the instruments measure.
        ASSERT_EQ(g_pMyPlane->m_InstPanel.m_pAirspeed->m_fAirspeed, g_pMyPlane->IndicatedAirspeed());
        ASSERT_EQ(g_pMyPlane->m_InstPanel.m_fVerticalSpeed, g_pMyPlane->VerticalSpeedFpm());
        ASSERT_EQ(g_FlightEnd.bEndRequest, 0) << "step " << i;
    }
    EXPECT_EQ(runAtTakeoff, 301);
    EXPECT_EQ(g_GameStat.iTotalTakeoffs, before.iTotalTakeoffs + 1);
    EXPECT_GT(g_pMyPlane->m_vPos.y, 30.0f);

    // Five minutes of flying pass on the clock.
    for (int i = 0; i < 30; ++i) {
        pilot.Fly([&](int c, float v) { Control(c, v); });
        Step();
    }
    m_h.Clock().AdvanceSeconds(300.0);
    Step();
    const int64_t pauseNs = m_h.Clock().Counter();

    // Pause: the aircraft and the flight clock stop, the free-flight limit still counts.
    ScriptedSceneFlight::s_Messages.push_back(1);
    Step();
    ASSERT_EQ(g_GameEnv.bPause, 1);
    EXPECT_EQ(scene->m_bTimerOn, 0);
    const CVec3 held = g_pMyPlane->m_vPos;
    const int64_t flown = scene->m_ftFlight;
    const int limit = scene->m_iLimitCount;
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_EQ(g_pMyPlane->m_vPos.x, held.x);
        ASSERT_EQ(g_pMyPlane->m_vPos.y, held.y);
        ASSERT_EQ(g_pMyPlane->m_vPos.z, held.z);
    }
    m_h.Clock().AdvanceSeconds(120.0);
    Step();
    EXPECT_EQ(scene->m_ftFlight, flown);
    EXPECT_EQ(scene->m_iLimitCount, limit + 61);
    ScriptedSceneFlight::s_Messages.push_back(1);
    Step();
    const int64_t resumeNs = m_h.Clock().Counter();
    EXPECT_EQ(g_GameEnv.bPause, 0);
    Step();
    EXPECT_NE(g_pMyPlane->m_vPos.z, held.z);

    // Pause and leave: the flight time is booked and the save screen follows.
    for (int i = 0; i < 20; ++i) Step();
    const int64_t quitNs = m_h.Clock().Counter();
    ScriptedSceneFlight::s_Messages.push_back(1);
    ScriptedSceneFlight::s_Messages.push_back(2);
    StepToEnd();
    EXPECT_EQ(g_GameEnv.bFlightQuit, 1);
    EXPECT_EQ(g_iPlaceholderSceneId, 44);
    const double flownSeconds = static_cast<double>((pauseNs - startNs) + (quitNs - resumeNs)) / 1e9;
    EXPECT_NEAR(g_GameEnv.iFlightSeconds, flownSeconds, 1.0);
    EXPECT_EQ(g_GameEnv.iFlightMinutes, g_GameEnv.iFlightSeconds / 60);
    EXPECT_GE(g_GameEnv.iFlightMinutes, 5);
    EXPECT_EQ(g_GameStat.iDayMinutes[0], before.iDayMinutes[0] + g_GameEnv.iFlightMinutes);
    EXPECT_EQ(g_GameStat.iTotalMinutes[0], before.iTotalMinutes[0] + g_GameEnv.iFlightMinutes);
    EXPECT_EQ(g_GameStat.iNightMinutes[0], before.iNightMinutes[0]);
    EXPECT_EQ(g_GameStat.iTotalCrashes, before.iTotalCrashes);

    // Every child and every global the flight published is gone.
    EXPECT_EQ(g_pSceneFlight, nullptr);
    EXPECT_EQ(g_pMyPlane, nullptr);
    EXPECT_EQ(g_pCameraShip, nullptr);
    EXPECT_EQ(g_iMyShipCount, 0);
    EXPECT_EQ(g_pWeather, nullptr);
    EXPECT_EQ(g_pWorld, nullptr);
    EXPECT_EQ(g_pCloud01, nullptr);
    for (int seq : childSeq) EXPECT_EQ(g_pObjMan->GetObject(seq), nullptr);
}

}  // namespace
