// A flight recorded and played back through the replay store: the playback flies the same
// flight, frame by frame, across keyframes on the ground and in the air.
#include <gtest/gtest.h>

#include <vector>

#include "tests/aircraft/plane_fixture.h"

namespace {

constexpr int kC172 = 3;
constexpr int kFrames = 1000;

struct FrameRec {
    float x, y, z;
    float fx, fy, fz;
    int airState;
    int touchdown;
};

using AircraftReplay = PlaneFixture;

// The pilot of the recording: full power from the start, a pull to climb away, a push and the
// power off to come back down. The aircraft starts just above the runway and settles first, so
// the keyframes fall on the ground after a touchdown (frame 301), in the climb (602) and on the
// ground after the landing (903).
void Fly(PlaneFixture& t, int f) {
    t.CmdF(51, f < 700 ? 1.0f : 0.0f);
    if (f > 400 && f < 560) t.CmdF(45, -1.0f);
    if (f > 640 && f < 700) t.CmdF(45, 0.5f);
}

std::vector<FrameRec> FlyFrames(PlaneFixture& t, CObjPlane* p, bool pilot) {
    std::vector<FrameRec> out;
    if (pilot) {
        t.Cmd(64);
        t.Cmd(41);
    }
    // The recording holds one frame more: the store's last frame is where a playback ends.
    for (int f = 0; f < kFrames + (pilot ? 1 : 0); ++f) {
        if (pilot) Fly(t, f);
        EXPECT_EQ(p->Update(), 1) << f;
        out.push_back({p->m_vPos.x, p->m_vPos.y, p->m_vPos.z, p->m_vForward.x, p->m_vForward.y, p->m_vForward.z,
                       p->m_pFlightModel->m_iAirState, p->m_pFlightModel->m_iTouchdown});
    }
    return out;
}

TEST_F(AircraftReplay, ThousandFramesPlayBackIdentically) {
    g_iPlayModeCopy = 1;
    g_GameEnv.FlightStat.iPlayMode = 1;
    CObjPlane* p = Load(kC172);
    const std::vector<FrameRec> flown = FlyFrames(*this, p, true);
    // The flight this test is about: airborne in the middle, on the ground at the keyframes
    // either side, with a graded touchdown.
    EXPECT_EQ(flown[301].airState, 2);
    EXPECT_EQ(flown[301].touchdown, 1);
    EXPECT_EQ(flown[602].airState, 1);
    EXPECT_GT(flown[602].y, 5.0f);
    EXPECT_EQ(flown[903].airState, 2);
    EXPECT_NE(flown[903].touchdown, 0);

    m_plane.reset();
    g_iPlayModeCopy = 4;
    g_GameEnv.FlightStat.iPlayMode = 4;
    CObjPlane* q = Load(kC172);
    const std::vector<FrameRec> played = FlyFrames(*this, q, false);
    ASSERT_EQ(played.size() + 1, flown.size());
    int mismatches = 0;
    for (size_t f = 0; f < played.size() && mismatches < 5; ++f) {
        const FrameRec& a = flown[f];
        const FrameRec& b = played[f];
        const bool same = a.x == b.x && a.y == b.y && a.z == b.z && a.fx == b.fx && a.fy == b.fy && a.fz == b.fz &&
                          a.airState == b.airState && a.touchdown == b.touchdown;
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << "frame " << f << ": flown (" << a.x << ", " << a.y << ", " << a.z << ") air "
                          << a.airState << " grade " << a.touchdown << ", played (" << b.x << ", " << b.y << ", "
                          << b.z << ") air " << b.airState << " grade " << b.touchdown;
        }
    }
}

}  // namespace
