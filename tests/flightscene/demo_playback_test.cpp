// The title's demo recordings, as generated with the build: each loads and plays in the demo
// mode to its end with nothing counted, and a bound key ends it early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/graph/graph_man.h"
#include "engine/obj/factory.h"
#include "flightscene/flight_start.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "menus/menu_objects.h"
#include "platform/gfx/null_backend.h"
#include "platform/input/dik.h"
#include "state/replay_data.h"
#include "tests/flightscene/game_fixture.h"
#include "tests/support/placeholder_scene.h"

namespace {

class DemoPlayback : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        g_iPlaceholderSceneId = 0;
        // The scene after the demo is only recorded here: the title itself draws from textures
        // that the next demo's start, made directly, lets go of.
        RegisterPlaceholderScene(5);
    }
    void TearDown() override {
        GameFixture::TearDown();
        RegisterMenuObjects();
    }
    // Loads a demo as the title screen does and starts it.
    void StartDemo(const char* file) {
        ASSERT_EQ(g_ReplayData.LoadFromFile((std::string("Media\\DATA\\") + file).c_str()), 1) << file;
        CFlightStat& fs = g_GameEnv.FlightStat;
        g_ReplayData.GetHeaderToStat(fs);
        fs.iPlayMode = 6;
        m_iLength = g_ReplayData.iLength;
        auto* rec = new CFlightStartRec;
        rec->iPlayMode = 6;
        rec->iPlaneType = fs.iPlaneType;
        rec->iReturnScene = 5;
        ASSERT_GE(StartFlight(rec), 0);
        Step();  // made
        ASSERT_NE(g_pSceneFlight, nullptr);
    }
    void Keys(std::initializer_list<int> keys) {
        di::ScriptedStep s;
        for (int k : keys) s.keys[k] = 0x80;
        di::scripted::SetStep(s);
        Step();
    }
    int m_iLength = 0;
};

TEST_F(DemoPlayback, EachRecordingPlaysToItsEndWithNothingCounted) {
    for (const char* file : {"ReplayData00.sav", "ReplayData01.sav"}) {
        SCOPED_TRACE(file);
        struct {
            int takeoffs, landings, crashes;
        } before = {g_GameStat.iTotalTakeoffs, g_GameStat.iTotalLandings, g_GameStat.iTotalCrashes};
        g_iPlaceholderSceneId = 0;
        StartDemo(file);
        EXPECT_EQ(g_pSceneFlight->m_bShowPanel, 0);
        ASSERT_NE(g_pSceneFlight->m_pReplayMark, nullptr) << "the demo mark";
        int steps = 0, running = 0, zoomed = 0, framesSeen = 0;
        gfx::NullRecorder* rec = g_pGraphMan->m_pd3dDevice->GetRecorder();
        ASSERT_NE(rec, nullptr);
        float highest = 0.0f;
        while (g_pSceneFlight != nullptr && steps++ < 4000) {
            const bool look = rec->recording;
            Keys({});
            if (look && g_pSceneFlight != nullptr) {
                // The world of this frame is drawn with the projection of the tower camera's zoom.
                const float fov = (1.0f - g_pSceneFlight->m_fZoom) * 0.7363108f + 0.049087387f;
                int matching = 0;
                for (const gfx::RecordedDraw& d : rec->lastFrameDraws)
                    if (std::fabs(d.state.projection.m[1][1] - 1.0f / std::tan(fov / 2.0f)) < 1e-3f) ++matching;
                EXPECT_GT(matching, 0) << "zoom " << g_pSceneFlight->m_fZoom;
                ++framesSeen;
                rec->recording = false;
                rec->Forget();
            }
            if (g_pSceneFlight != nullptr && g_pSceneFlight->m_iState == 10) {
                ++running;
                const int mode = g_pSceneFlight->m_pMyShip->m_iCameraMode;
                // From its first running step the demo watches from the television view.
                if (running > 1) { ASSERT_TRUE(mode == 12 || mode == 13) << "mode " << mode << " step " << running; }
                if (g_pMyPlane != nullptr) highest = std::max(highest, g_pMyPlane->m_vPos.y);
                // Now and then a frame with the camera zoomed in is looked at.
                const float zoom = g_pSceneFlight->m_fZoom;
                if (zoom > 0.1f && ++zoomed % 400 == 1) rec->StartRecording();
            }
        }
        EXPECT_EQ(g_pSceneFlight, nullptr);
        EXPECT_EQ(g_iPlaceholderSceneId, 5);
        EXPECT_EQ(running, 3001) << "a hundred seconds of flight";
        EXPECT_GT(highest, 200.0f) << "the recording takes off and climbs";
        EXPECT_GT(zoomed, 100) << "the tower camera zooms in on the aircraft";
        EXPECT_GT(framesSeen, 0);
        EXPECT_EQ(g_GameStat.iTotalTakeoffs, before.takeoffs);
        EXPECT_EQ(g_GameStat.iTotalLandings, before.landings);
        EXPECT_EQ(g_GameStat.iTotalCrashes, before.crashes);
        EXPECT_EQ(g_ReplayData.iLength, m_iLength) << "the demo records nothing";
    }
}

TEST_F(DemoPlayback, AnyBoundKeyEndsTheDemo) {
    StartDemo("ReplayData00.sav");
    int n = 0;
    while (g_pSceneFlight->m_iState != 10 && n++ < 200) Keys({});
    for (int i = 0; i < 100; ++i) Keys({});
    Keys({di::DIK_M});  // bound to nothing
    Keys({});
    ASSERT_EQ(g_pSceneFlight->m_iState, 10);
    Keys({di::DIK_G});
    n = 0;
    while (g_pSceneFlight != nullptr && n++ < 200) Keys({});
    EXPECT_EQ(g_pSceneFlight, nullptr);
    EXPECT_EQ(g_iPlaceholderSceneId, 5);
}

}  // namespace
