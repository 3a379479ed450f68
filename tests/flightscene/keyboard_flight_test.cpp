// A free flight flown end to end through the keyboard: start, take-off, the views, pause, quit;
// then its replay, frame by frame the same.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/obj/factory.h"
#include "flightscene/flight_start.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "state/replay_data.h"
#include "tests/flightscene/game_fixture.h"
#include "tests/support/placeholder_scene.h"
#include "tools/demo_record/keyboard_pilot.h"

namespace {

struct Pose {
    float pos[3];
    double att[3];
    bool operator==(const Pose& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

class KeyboardFlight : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        g_iPlaceholderSceneId = 0;
    }
    static void FreeFlightSettings() {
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
    }
    void Start(int playMode, int returnScene) {
        auto* rec = new CFlightStartRec;
        rec->iPlayMode = playMode;
        rec->iPlaneType = g_GameEnv.FlightStat.iPlaneType;
        rec->iReturnScene = returnScene;
        ASSERT_GE(StartFlight(rec), 0);
        for (int i = 0; i < 3 && (g_pSceneFlight == nullptr || g_pMyPlane == nullptr); ++i) Step();
        ASSERT_NE(g_pSceneFlight, nullptr);
        ASSERT_NE(g_pMyPlane, nullptr);
    }
    // One step with these keys down (all others up), the aircraft's pose kept when it moved.
    void Keys(const std::vector<int>& keys) {
        di::ScriptedStep s;
        for (int k : keys) s.keys[k] = 0x80;
        di::scripted::SetStep(s);
        Step();
        Keep();
    }
    // The poses of the running flight (state 10): after the quit the aircraft is no longer
    // recorded.
    void Keep() {
        if (g_pMyPlane == nullptr || g_pMyPlane->m_pFlightModel == nullptr) return;
        if (g_pSceneFlight == nullptr || g_pSceneFlight->m_iState != 10) return;
        Pose p;
        std::memset(&p, 0, sizeof p);
        p.pos[0] = g_pMyPlane->m_vPos.x;
        p.pos[1] = g_pMyPlane->m_vPos.y;
        p.pos[2] = g_pMyPlane->m_vPos.z;
        for (int i = 0; i < 3; ++i) p.att[i] = g_pMyPlane->m_pFlightModel->m_dAtt[i];
        if (m_Poses.empty() || !(m_Poses.back() == p)) m_Poses.push_back(p);
    }
    // Flies with the pilot, with extra keys down in this step.
    void Fly(std::initializer_list<int> extra = {}) {
        std::vector<int> keys = g_pMyPlane != nullptr ? m_Pilot.Keys(*g_pMyPlane) : std::vector<int>{};
        keys.insert(keys.end(), extra.begin(), extra.end());
        Keys(keys);
    }
    // A key pressed for one step and let go in the next, flying on.
    void Press(int key) {
        Fly({key});
        Fly();
    }
    CObjMyShip* Ship() const { return g_pSceneFlight != nullptr ? g_pSceneFlight->m_pMyShip : nullptr; }

    KeyboardPilot m_Pilot;
    std::vector<Pose> m_Poses;
};

TEST_F(KeyboardFlight, FreeFlightStartTakeOffViewsPauseQuitAndItsReplay) {
    FreeFlightSettings();
    const int takeoffs = g_GameStat.iTotalTakeoffs;
    const int crashes = g_GameStat.iTotalCrashes;
    Start(2, 0);
    int n = 0;
    while (g_pSceneFlight->m_iState != 10 && n++ < 200) Keys({});
    ASSERT_EQ(g_pSceneFlight->m_iState, 10);
    EXPECT_EQ(g_pMyPlane->m_bControlLock, 0);

    // Take-off: the count comes after 301 airborne frames.
    n = 0;
    while (g_GameStat.iTotalTakeoffs == takeoffs && g_pSceneFlight != nullptr && n++ < 3000) Fly();
    ASSERT_NE(g_pSceneFlight, nullptr) << "the flight ended after " << n << " steps";
    ASSERT_EQ(g_GameStat.iTotalTakeoffs, takeoffs + 1);
    EXPECT_GT(g_pMyPlane->m_vPos.y, 30.0f) << "climbing away from the runway at 8.65";
    EXPECT_EQ(g_pMyPlane->m_ControlState.GetThrottle(), 1.0f);

    // The view key: cockpit, chase, far chase, fly-by, back to the cockpit.
    std::vector<int> modes = {Ship()->m_iCameraMode};
    for (int i = 0; i < 4; ++i) {
        Press(di::DIK_V);
        modes.push_back(Ship()->m_iCameraMode);
    }
    ASSERT_EQ(modes.size(), 5u);
    EXPECT_EQ(modes[0], 0);
    EXPECT_EQ(modes[1], 4);
    EXPECT_EQ(modes[2], 3);
    EXPECT_TRUE(modes[3] == 6 || modes[3] == 7) << modes[3];
    EXPECT_EQ(modes[4], 0);

    // Pause: the aircraft and the flight clock stand still, the limit count goes on.
    Press(di::DIK_P);
    ASSERT_EQ(g_GameEnv.bPause, 1);
    EXPECT_EQ(g_pSceneFlight->m_bTimerOn, 0);
    const CVec3 held = g_pMyPlane->m_vPos;
    const int limit = g_pSceneFlight->m_iLimitCount;
    for (int i = 0; i < 60; ++i) Keys({});
    EXPECT_EQ(g_pMyPlane->m_vPos.x, held.x);
    EXPECT_EQ(g_pMyPlane->m_vPos.y, held.y);
    EXPECT_EQ(g_pMyPlane->m_vPos.z, held.z);
    EXPECT_EQ(g_pSceneFlight->m_iLimitCount, limit + 60);
    Press(di::DIK_P);
    EXPECT_EQ(g_GameEnv.bPause, 0);
    for (int i = 0; i < 30; ++i) Fly();
    EXPECT_NE(g_pMyPlane->m_vPos.z, held.z);

    // Quit from the pause window.
    Press(di::DIK_P);
    Press(di::DIK_BACK);
    EXPECT_EQ(g_GameEnv.bFlightQuit, 1);
    n = 0;
    while (g_pSceneFlight != nullptr && n++ < 400) Keys({});
    EXPECT_EQ(g_pSceneFlight, nullptr);
    EXPECT_EQ(g_iPlaceholderSceneId, 44);
    EXPECT_EQ(g_pMyPlane, nullptr);
    EXPECT_EQ(g_pCameraShip, nullptr);
    EXPECT_EQ(g_GameStat.iTotalCrashes, crashes);
    EXPECT_GT(g_GameEnv.iFlightSeconds, 0);
    const std::vector<Pose> flown = m_Poses;
    ASSERT_GT(flown.size(), 300u);

    // The replay of the recording just made: the same poses in the same order.
    m_Poses.clear();
    g_GameEnv.FlightStat.iPlayMode = 4;
    Start(4, 29);
    n = 0;
    while (m_Poses.size() < flown.size() && g_pSceneFlight != nullptr && n++ < 6000) Keys({});
    ASSERT_GE(m_Poses.size(), flown.size());
    // The last step of a recording comes back short (three of its four model frames), which the
    // aircraft's playback owns; every step before it is the same to the bit.
    const size_t compared = flown.size() - 1;
    size_t same = 0;
    while (same < compared && flown[same] == m_Poses[same]) ++same;
    EXPECT_EQ(same, compared) << "the replay leaves the flight at pose " << same;
    EXPECT_EQ(g_GameStat.iTotalTakeoffs, takeoffs + 1) << "a replay counts nothing";
}

}  // namespace
