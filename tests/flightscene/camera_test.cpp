// The player's views and the tower cameras: the view commands and their limits, the cycle of
// views by kind of flight, the tower cameras from the generated world's points and the
// television view that looks from them at the aircraft.
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/graph/graph_man.h"
#include "tests/flightscene/flight_fixture.h"
#include "world/area.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class CameraTest : public FlightTest {
protected:
    void Press(int code, float value = 1.0f) {
        Control(code, value);
        Step();
    }
    void Leave() {
        ScriptedSceneFlight::s_Messages.push_back(1);
        ScriptedSceneFlight::s_Messages.push_back(2);
        StepToEnd();
    }
    // The table row whose zone point lies at an entry's zone (-1 for none).
    static int RowOf(const TowerCameraRec& e) {
        for (int r = 0; r < kCameraPointRows; ++r) {
            CVec3 zone, camera;
            if (GetAreaPoint(g_CameraPointTable[r].szZone, &zone) && GetAreaPoint(g_CameraPointTable[r].szCamera, &camera) &&
                zone.x == e.vZone.x && zone.y == e.vZone.y && zone.z == e.vZone.z && camera.x == e.vCamera.x &&
                camera.y == e.vCamera.y && camera.z == e.vCamera.z && g_CameraPointTable[r].fRadius == e.fRadius)
                return r;
        }
        return -1;
    }
};

TEST_F(CameraTest, ViewCommandsAndTheirLimits) {
    FreeFlightSettings(3, 0);
    Start(2);
    StepToState(10);
    CObjMyShip* ship = Ship();
    // The free-flight cycle: cockpit, chase, far chase, fly-by, cockpit; the panel follows.
    const int modes[] = {4, 3, 7, 0};
    const int layouts[] = {1, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        Press(89);
        EXPECT_EQ(ship->m_iCameraMode, modes[i]);
        EXPECT_EQ(g_pMyPlane->m_InstPanel.m_iLayout, layouts[i]);
        EXPECT_EQ(ship->m_fCamDist, 20.0f);
    }

    // The head turns 7.2 degrees a step up to 70 degrees and comes back 9 degrees a step.
    for (int i = 0; i < 12; ++i) Press(9);
    EXPECT_FLOAT_EQ(ship->m_fCamYaw, 1.2217305f);
    Step();
    EXPECT_FLOAT_EQ(ship->m_fCamYaw, 1.2217305f - 0.15707964f);
    for (int i = 0; i < 8; ++i) Step();
    EXPECT_EQ(ship->m_fCamYaw, 0.0f);
    for (int i = 0; i < 3; ++i) Press(10);
    EXPECT_FLOAT_EQ(ship->m_fCamYaw, -3 * 0.12566371f);

    // The orbit stops at 72 degrees either way (the fly-by view has no ground to keep off).
    for (int i = 0; i < 3; ++i) Press(89);
    ASSERT_EQ(ship->m_iCameraMode, 7);
    for (int i = 0; i < 60; ++i) Press(8);
    EXPECT_FLOAT_EQ(ship->m_fCamPitch, 0.4f * kPi);
    for (int i = 0; i < 120; ++i) Press(7, -1.0f);
    EXPECT_FLOAT_EQ(ship->m_fCamPitch, 1.6f * kPi);
    // The azimuth turns without a stop.
    for (int i = 0; i < 80; ++i) Press(10, 3.0f);
    EXPECT_GE(ship->m_fCamYaw, 0.0f);
    EXPECT_LT(ship->m_fCamYaw, 2.0f * kPi);

    // In the chase view the orbit may not take the camera into the ground, and the distance stops
    // at its bounds.
    Press(89);
    Press(89);
    ASSERT_EQ(ship->m_iCameraMode, 4);
    for (int i = 0; i < 60; ++i) {
        Press(8);
        ASSERT_GE(g_pGraphMan->m_CameraSet.m_vEye[0].y, 7.6f + 1.5f - 0.01f);
    }
    EXPECT_GT(ship->m_fCamPitch, 0.0f);
    EXPECT_LT(ship->m_fCamPitch, 0.4f * kPi);
    for (int i = 0; i < 40; ++i) Press(15);
    EXPECT_EQ(ship->m_fCamDist, 15.0f);
    for (int i = 0; i < 200; ++i) Press(16, 10.0f);
    EXPECT_EQ(ship->m_fCamDist, 400.0f);

    // Paused, the views do not change.
    ScriptedSceneFlight::s_Messages.push_back(1);
    Step();
    Press(89);
    EXPECT_EQ(ship->m_iCameraMode, 4);
    ScriptedSceneFlight::s_Messages.push_back(1);
    Step();
    Press(89);
    EXPECT_EQ(ship->m_iCameraMode, 3);
    Leave();
}

TEST_F(CameraTest, LessonViewsToggleBetweenCockpitAndChase) {
    LessonSettings(3, 5);
    Start(1);
    StepToState(10);
    for (int expected : {4, 0, 4, 0}) {
        Press(89);
        EXPECT_EQ(Ship()->m_iCameraMode, expected);
    }
    Leave();
}

TEST_F(CameraTest, TowerCamerasResolveFromTheWorldsPointsInTableOrder) {
    // Every airfield is loaded in a free flight: every row resolves.
    FreeFlightSettings(3, 0);
    Start(2);
    StepToState(2);
    ASSERT_EQ(g_pSceneFlight->m_iCameraCount, kCameraPointRows);
    for (int i = 0; i < kCameraPointRows; ++i) EXPECT_EQ(RowOf(g_pSceneFlight->m_Camera[i]), i);
    Leave();

    // A lesson loads only its own tiles: the rows of the other airfields give no camera, and
    // the rest keep their order.
    LessonSettings(3, 1);
    Start(1);
    StepToState(2);
    const int count = g_pSceneFlight->m_iCameraCount;
    EXPECT_GT(count, 0);
    EXPECT_LT(count, kCameraPointRows);
    int last = -1;
    for (int i = 0; i < count; ++i) {
        const int row = RowOf(g_pSceneFlight->m_Camera[i]);
        EXPECT_GT(row, last);
        last = row;
    }
    Leave();
}

TEST_F(CameraTest, ChoosingTheTowerCamera) {
    FreeFlightSettings(3, 0);
    Start(2);
    StepToState(10);
    CObjSceneFlight* scene = g_pSceneFlight;
    CVec3 pos;
    g_pMyPlane->GetPosition(&pos.x, &pos.y, &pos.z);
    // Two zones around the aircraft (a small one first in the list) and one that is switched off.
    scene->m_iCameraCount = 3;
    scene->m_Camera[0] = {50.0f, pos + CVec3(30.0f, 0.0f, 0.0f), CVec3(1.0f, 2.0f, 3.0f)};
    scene->m_Camera[1] = {200.0f, pos + CVec3(0.0f, 0.0f, -150.0f), CVec3(4.0f, 5.0f, 6.0f)};
    scene->m_Camera[2] = {0.0f, pos, CVec3(7.0f, 8.0f, 9.0f)};
    scene->m_iCamera = -1;
    scene->ChooseTowerCamera();
    EXPECT_EQ(scene->m_iCamera, 0);
    EXPECT_EQ(Ship()->m_bTowerCam, 1);
    EXPECT_EQ(Ship()->m_vTowerCam.z, 3.0f);
    // A camera in use stays while the aircraft is in its zone.
    scene->m_iCamera = 1;
    scene->ChooseTowerCamera();
    EXPECT_EQ(scene->m_iCamera, 1);
    EXPECT_EQ(Ship()->m_vTowerCam.z, 6.0f);
    // Out of its zone the first one that holds the aircraft takes over; height does not count.
    scene->m_Camera[1].vZone = pos + CVec3(0.0f, 0.0f, -200.5f);
    scene->m_Camera[0].vZone.y = pos.y + 5000.0f;
    scene->ChooseTowerCamera();
    EXPECT_EQ(scene->m_iCamera, 0);
    // In no zone: no camera, and the flag is down.
    scene->m_Camera[0].vZone = pos + CVec3(50.5f, 0.0f, 0.0f);
    scene->ChooseTowerCamera();
    EXPECT_EQ(scene->m_iCamera, -1);
    EXPECT_EQ(Ship()->m_bTowerCam, 0);
    Leave();
}

TEST_F(CameraTest, ReplayTelevisionViewLooksFromTheTowerAtTheAircraft) {
    // A short recording: down the exit at walking pace.
    FreeFlightSettings(3, 0);
    Start(2);
    StepToState(10);
    for (int i = 0; i < 300; ++i) {
        Control(51, 0.3f);
        Step();
    }
    Leave();

    g_GameEnv.FlightStat.iPlayMode = 4;
    Start(4, 29);
    StepToState(10);
    Press(89);
    EXPECT_EQ(Ship()->m_iCameraMode, 4);
    Press(89);
    EXPECT_EQ(Ship()->m_iCameraMode, 13);
    // The aircraft stands in the zone of the camera at the runway's northern part.
    CVec3 zone, camera;
    ASSERT_EQ(GetAreaPoint("CAM120101", &zone), 1);
    ASSERT_EQ(GetAreaPoint("CAM120100", &camera), 1);
    // The scene picks the camera for the aircraft's place in its next step; the new camera
    // starts wide.
    Step();
    EXPECT_EQ(g_pSceneFlight->m_iCamera, 1);
    EXPECT_EQ(Ship()->m_bTowerCam, 1);
    EXPECT_EQ(g_fFlybyZoom, 0.0f);
    float zoom = g_fFlybyZoom;
    for (int i = 0; i < 40; ++i) {
        Step();
        CVec3 pos;
        g_pMyPlane->GetPosition(&pos.x, &pos.y, &pos.z);
        const CCameraSet& cams = g_pGraphMan->m_CameraSet;
        ASSERT_EQ(cams.m_vEye[0].x, camera.x);
        ASSERT_EQ(cams.m_vEye[0].z, camera.z);
        ASSERT_EQ(cams.m_vTarget[0].x, pos.x);
        ASSERT_EQ(cams.m_vTarget[0].z, pos.z);
        // The camera closes in on the aircraft, 0.02 a step.
        ASSERT_NEAR(g_fFlybyZoom, std::min(zoom + 0.02f, 1.0f), 1e-5f);
        zoom = g_fFlybyZoom;
        ASSERT_EQ(g_pMyPlane->m_InstPanel.m_iLayout, 1);
    }
    EXPECT_NE(g_pGraphMan->m_CameraSet.m_vTarget[0].z, g_GameEnv.FlightStat.vStartPos.z);
    Press(89);
    EXPECT_EQ(Ship()->m_iCameraMode, 0);
    Leave();
    EXPECT_EQ(g_iPlaceholderSceneId, 29);
}

}  // namespace
