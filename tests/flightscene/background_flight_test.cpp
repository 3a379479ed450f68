// The world behind the menus: the camera circles each path's target, and the backdrop is gone
// in the step after its end request.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graph/graph_man.h"
#include "engine/obj/factory.h"
#include "flightscene/scene_flight.h"
#include "flightscene/scene_flight2.h"
#include "tests/flightscene/game_fixture.h"
#include "worlddraw/cloud.h"
#include "worlddraw/weather.h"

namespace {

struct Path {
    float x, y, z, step, d;
};
const Path kPaths[4] = {{},
                        {40780.80f, 8.650005f, -2046.273f, 0.05f, 3000.0f},
                        {40180.80f, 8.650005f, -1046.273f, 0.25f, 1000.0f},
                        {39780.80f, 8.650005f, -2046.273f, 0.5f, 3000.0f}};

class BackgroundFlight : public GameFixture {
protected:
    // Makes the backdrop as a screen does; -1 without a record.
    CObjSceneFlight2* Make(int variant) {
        CFlightStartRec* rec = nullptr;
        if (variant >= 0) {
            rec = new CFlightStartRec;
            rec->iPlaneType = variant;
            rec->iPlayMode = 1;
        }
        auto* obj = dynamic_cast<CObjSceneFlight2*>(CreateObject(OBJID_BACKGROUND_FLIGHT, rec));
        EXPECT_NE(obj, nullptr);
        if (obj == nullptr) return nullptr;
        m_seq = g_pObjMan->AddObjectReq(obj, 0, nullptr, 1);
        EXPECT_GE(m_seq, 0);
        return obj;
    }
    CVec3 Eye() const { return g_pGraphMan->m_CameraSet.m_vEye[0]; }
    // The eye's bearing from the target, degrees 0..360 (0 along +z, 90 along +x).
    static float Bearing(const CVec3& e, const Path& p) {
        float a = std::atan2(e.x - p.x, e.z - p.z) * 57.29578f;
        return a < 0.0f ? a + 360.0f : a;
    }
    int m_seq = -1;
};

TEST_F(BackgroundFlight, CirclesEachTargetAndGoesInTheStepAfterItsEnd) {
    for (int v = 1; v <= 3; ++v) {
        SCOPED_TRACE(v);
        const Path& p = kPaths[v];
        CObjSceneFlight2* bg = Make(v);
        ASSERT_NE(bg, nullptr);
        Steps(40);
        ASSERT_EQ(bg->m_iState, 10);
        EXPECT_EQ(g_GameEnv.FlightStat.iPlayMode, 6) << "the world treats it as a playback";
        const int children[6] = {bg->m_ChildSeq[0], bg->m_ChildSeq[1], bg->m_ChildSeq[2],
                                 bg->m_ChildSeq[3], bg->m_ChildSeq[4], bg->m_ChildSeq[5]};
        ASSERT_EQ(bg->m_iChildCount, 6);

        // A quarter turn, sampled: always at distance d from the target and d above it.
        const int quarter = static_cast<int>(90.0f / p.step + 0.5f);
        const int samples = 6;
        float last = Bearing(Eye(), p);
        for (int s = 0; s < samples; ++s) {
            Steps(quarter / samples);
            const CVec3 e = Eye();
            EXPECT_NEAR(std::hypot(e.x - p.x, e.z - p.z), p.d, p.d * 1e-4f);
            EXPECT_NEAR(e.y, p.y + p.d, 0.01f);
            const float b = Bearing(e, p);
            float moved = b - last;
            if (moved < 0.0f) moved += 360.0f;
            EXPECT_NEAR(moved, p.step * static_cast<float>(quarter / samples), 0.05f);
            last = b;
            EXPECT_NEAR(b, BackgroundCameraAngle(v), 0.05f);
            ASSERT_NE(g_pWeather, nullptr);
            EXPECT_EQ(g_pWeather->m_vEye.x, e.x) << "the glare sees from the camera";
        }
        // Render pack 0's view is copied to the others.
        for (int i = 1; i <= 3; ++i)
            for (int k = 0; k < 16; ++k)
                ASSERT_EQ(g_pGraphMan->m_Pack[i].m_matView.Floats()[k], g_pGraphMan->m_Pack[0].m_matView.Floats()[k]);

        g_FlightEnd.bEndRequest = 1;
        Step();
        EXPECT_FALSE(Alive(m_seq));
        for (int c : children) EXPECT_FALSE(Alive(c)) << c;
        EXPECT_EQ(g_pWeather, nullptr);
        EXPECT_EQ(g_pCloud01, nullptr);
        g_FlightEnd.bEndRequest = 0;
    }
}

TEST_F(BackgroundFlight, WithoutARecordPathOneAndTheAngleGoesOnInTheNext) {
    CObjSceneFlight2* bg = Make(-1);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->m_iVariant, 1);
    EXPECT_EQ(bg->m_iPlayMode, 1);
    // A request before the backdrop runs is cleared when it starts.
    g_FlightEnd.bEndRequest = 1;
    Steps(40);
    EXPECT_TRUE(Alive(m_seq));
    EXPECT_EQ(bg->m_iState, 10);
    g_FlightEnd.bEndRequest = 1;
    Step();
    ASSERT_FALSE(Alive(m_seq));
    const float before = BackgroundCameraAngle(1);
    EXPECT_GT(before, 0.0f);
    g_FlightEnd.bEndRequest = 0;
    Make(1);
    Step();  // created
    Step();  // its camera's first step
    EXPECT_NEAR(BackgroundCameraAngle(1), before + 0.05f, 1e-4f);
}

TEST_F(BackgroundFlight, AnUnknownPathLeavesTheCameraAlone) {
    g_pGraphMan->m_CameraSet.m_vEye[0] = CVec3(1.0f, 2.0f, 3.0f);
    CObjSceneFlight2* bg = Make(7);
    ASSERT_NE(bg, nullptr);
    Steps(40);
    EXPECT_EQ(Eye().x, 1.0f);
    EXPECT_EQ(Eye().y, 2.0f);
    EXPECT_EQ(Eye().z, 3.0f);
}

}  // namespace
