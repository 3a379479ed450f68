// The checks that read the runway and its zones (13 alignment, 16 glide path, 17 touchdown),
// driven with positions around the generated airfield 0, loaded from the build's data folder
// the way a lesson flight loads it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "lessons/lesson_scores.h"
#include "lessons/scenario.h"
#include "state/game_env.h"
#include "tests/support/lesson_harness.h"
#include "tests/worlddata/world_data_fixture.h"
#include "world/area.h"
#include "world/runway.h"

using lessontest::CTableHost;
using lessontest::MeasureOnce;
using lessontest::Measurement;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr int kLessonFirstRow = 22;  // lesson flights load rows 22 to 36 of the tile table

class RunwayChecks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = std::make_unique<worlddata::LoadedWorld>(worlddata::ProgramDir(), kLessonFirstRow);
    }
    static void TearDownTestSuite() { world.reset(); }

    void SetUp() override {
        // A lesson flight loads three of the five airfields, so the table reports itself
        // incomplete; airfield 0's points must be there.
        ASSERT_EQ(world->loadedRows.size(), 15u) << "lesson tiles missing from bin/Media/DATA";
        for (const char* name : {g_RunwayPointNames[0].szGlide0, g_RunwayPointNames[0].szGlide1,
                                 g_RunwayPointNames[0].szCourseA, g_RunwayPointNames[0].szCourseB}) {
            CVec3 p;
            ASSERT_EQ(GetAreaPoint(name, &p), 1) << name;
        }
        ilsRunway = -1;
        for (int r = 0; r < 2; ++r)
            if (g_RunwayTable.bHasIls[r]) ilsRunway = r;
        ASSERT_GE(ilsRunway, 0) << "airfield 0 has no runway with instrument-landing coverage";
    }

    // A point seen from the course point of runway r at course angle a (degrees), dist metres out.
    static CVec3 AtCourseAngle(int r, double a, double dist, float y) {
        const CVec3 c = g_RunwayTable.vCoursePoint[r];
        const CVec3 d = g_RunwayTable.vCourseDir[r];
        // Turning the course direction by phi gives the course angle -phi.
        const double phi = -a * kDegToRad;
        const double nx = d.x * std::cos(phi) - d.z * std::sin(phi);
        const double nz = d.x * std::sin(phi) + d.z * std::cos(phi);
        return CVec3(static_cast<float>(c.x + nx * dist), y, static_cast<float>(c.z + nz * dist));
    }

    // A point on the extended centreline of runway r, dist metres out from its glide point, at
    // glide-path error e (degrees).
    static CVec3 OnApproach(int r, double dist, double e) {
        const CVec3 g = g_RunwayTable.vGlidePoint[r];
        const CVec3 d = g_RunwayTable.vCourseDir[r];
        const double h = dist * std::tan((3.0 + e) * kDegToRad);
        return CVec3(static_cast<float>(g.x + d.x * dist), static_cast<float>(g.y + h),
                     static_cast<float>(g.z + d.z * dist));
    }

    static void Place(CTableHost& host, const CVec3& p) {
        host.state.x = p.x;
        host.state.y = p.y;
        host.state.z = p.z;
    }

    static std::unique_ptr<worlddata::LoadedWorld> world;
    int ilsRunway = -1;
};

std::unique_ptr<worlddata::LoadedWorld> RunwayChecks::world;

}  // namespace

TEST_F(RunwayChecks, AlignmentBands13) {
    struct Row {
        double angle;
        double vs;
        int grade;
        int penalty;  // -1 failure
        const char* voice;
    };
    const Row rows[] = {
        {0.0, -100, 1, 0, "RWY_POS_L1.wav"},   {0.45, -100, 1, 0, "RWY_POS_L1.wav"},
        {-0.99, -100, 1, 0, "RWY_POS_L1.wav"}, {-1.05, -100, 7, 0, "RWY_POS_R2.wav"},
        {1.05, -100, 2, 0, "RWY_POS_L2.wav"},  {3.5, -100, 3, 0, "RWY_POS_L3.wav"},
        {6.0, -100, 4, 1, "RWY_POS_L4.wav"},   {9.0, -100, 5, 2, "RWY_POS_L5.wav"},
        {10.5, -100, 6, -1, "RWY_POS_L6.wav"}, {-3.5, -100, 8, 0, "RWY_POS_R3.wav"},
        {-6.0, -100, 9, 1, "RWY_POS_R4.wav"},  {-9.0, -100, 10, 2, "RWY_POS_R5.wav"},
        {-10.5, -100, 11, -1, "RWY_POS_R6.wav"},
        // Descending faster than 200 ft/min: the grades without penalty keep quiet.
        {0.0, -500, 1, 0, ""},                 {2.0, -500, 2, 0, ""},
        {-2.0, -500, 7, 0, ""},                {-4.0, -500, 8, 0, ""},
        {6.0, -500, 4, 1, "RWY_POS_L4.wav"},   {-9.0, -500, 10, 2, "RWY_POS_R5.wav"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("angle " + std::to_string(r.angle) + " vs " + std::to_string(r.vs));
        CTableHost host;
        CScenario s;
        const CVec3 p = AtCourseAngle(ilsRunway, r.angle, 8000.0, 300.0f);
        ASSERT_EQ(FindNearestIlsRunway(&p), ilsRunway);
        ASSERT_NEAR(GetCourseAngle(ilsRunway, &p), r.angle, 0.01);
        Place(host, p);
        host.state.vs = r.vs;
        const Measurement m = MeasureOnce(host, s, 13);
        EXPECT_EQ(m.grade, r.grade);
        EXPECT_EQ(m.voice, std::string(r.voice));
        if (r.penalty < 0) {
            EXPECT_EQ(m.result, 0);
            EXPECT_EQ(g_AdviceCount[21], 255);
            EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
        } else {
            EXPECT_EQ(m.result, 1);
            EXPECT_EQ(g_CheckScore[13], -r.penalty);
            EXPECT_EQ(g_AdviceCount[21], r.penalty);
        }
    }
}

TEST_F(RunwayChecks, AlignmentGapRepeatsTheLastGrade13) {
    CTableHost host;
    CScenario s;
    host.state.vs = -100.0;
    struct Step {
        double angle;
        int grade;
        const char* voice;
        int score;
    };
    const Step steps[] = {
        {2.0, 2, "RWY_POS_L2.wav", 0}, {0.7, 2, "RWY_POS_L2.wav", 0},  // the gap: grade 2 again
        {6.0, 4, "RWY_POS_L4.wav", -1}, {0.75, 4, "RWY_POS_L4.wav", -2}, {0.8, 4, "RWY_POS_L4.wav", -3},
        {0.2, 1, "RWY_POS_L1.wav", -3}, {0.9, 1, "", -3},  // a repeated grade 1 stays quiet
    };
    for (const Step& st : steps) {
        SCOPED_TRACE("angle " + std::to_string(st.angle));
        Place(host, AtCourseAngle(ilsRunway, st.angle, 8000.0, 300.0f));
        const Measurement m = MeasureOnce(host, s, 13);
        EXPECT_EQ(m.result, 1);
        EXPECT_EQ(m.grade, st.grade);
        EXPECT_EQ(m.voice, std::string(st.voice));
        EXPECT_EQ(g_CheckScore[13], st.score);
    }
    // A first measurement inside the gap has no grade to repeat.
    CScenario fresh;
    Place(host, AtCourseAngle(ilsRunway, 0.7, 8000.0, 300.0f));
    const Measurement m = MeasureOnce(host, fresh, 13);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.grade, 0);
    EXPECT_EQ(m.voice, "");
}

TEST_F(RunwayChecks, NoRunwayFailsAlignmentAndGlidePath) {
    // Far out at sea, beyond every runway's coverage.
    const CVec3 far(200000.0f, 300.0f, 200000.0f);
    ASSERT_EQ(FindNearestIlsRunway(&far), -1);
    ASSERT_EQ(FindApproachRunway(&far), -1);
    struct Case {
        int check;
        const char* voice;
        int advice;
    };
    for (const Case& c : {Case{13, "RWY_POS_L6.wav", 21}, Case{16, "PTH_H_A.wav", 23}}) {
        SCOPED_TRACE("check " + std::to_string(c.check));
        CTableHost host;
        CScenario s;
        Place(host, far);
        const Measurement m = MeasureOnce(host, s, c.check);
        EXPECT_EQ(m.result, 0);
        EXPECT_EQ(m.voice, c.voice);
        EXPECT_EQ(g_AdviceCount[c.advice], 255);
        EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    }
}

TEST_F(RunwayChecks, GlidePathBands16) {
    struct Row {
        double error;
        double courseOffset;  // degrees off the centreline
        int grade;            // the stored grade afterwards
        int penalty;          // -1 failure
        const char* voice;
    };
    const Row rows[] = {
        {0.25, 0.0, 4, 0, "PTH_NUT.wav"}, {0.25, 2.0, 0, 0, ""},  // on the path but off the course line
        {-0.25, 0.0, 0, 0, ""},           {-0.75, 0.0, 5, 2, "PTH_L_A.wav"},
        {-1.25, 0.0, 6, 4, "PTH_L_B.wav"}, {-2.0, 0.0, 7, -1, "PTH_L_C.wav"},
        {0.75, 0.0, 3, 1, "PTH_H_C.wav"}, {1.25, 0.0, 2, 2, "PTH_H_B.wav"},
        {2.0, 0.0, 1, -1, "PTH_H_A.wav"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("error " + std::to_string(r.error) + " offset " + std::to_string(r.courseOffset));
        CTableHost host;
        CScenario s;
        CVec3 p = OnApproach(ilsRunway, 6000.0, r.error);
        if (r.courseOffset != 0.0) {
            // Swing the point round the glide point, keeping its distance and height.
            const CVec3 g = g_RunwayTable.vGlidePoint[ilsRunway];
            const double phi = r.courseOffset * kDegToRad;
            const double dx = p.x - g.x, dz = p.z - g.z;
            p.x = static_cast<float>(g.x + dx * std::cos(phi) - dz * std::sin(phi));
            p.z = static_cast<float>(g.z + dx * std::sin(phi) + dz * std::cos(phi));
        }
        ASSERT_EQ(FindApproachRunway(&p), ilsRunway);
        ASSERT_NEAR(GetGlidePathError(ilsRunway, &p), r.error, 0.02);
        Place(host, p);
        host.state.speed = 75.0;
        host.state.vs = -400.0;
        const Measurement m = MeasureOnce(host, s, 16);
        EXPECT_EQ(m.grade, r.grade);
        EXPECT_EQ(m.voice, std::string(r.voice));
        if (r.penalty < 0) {
            EXPECT_EQ(m.result, 0);
            EXPECT_EQ(g_AdviceCount[23], 255);
        } else {
            EXPECT_EQ(m.result, 1);
            EXPECT_EQ(g_CheckScore[16], -r.penalty);
            EXPECT_EQ(g_AdviceCount[23], r.penalty);
        }
    }
}

TEST_F(RunwayChecks, GlidePathCommentNeedsTheSpeedWindowAndSpeaksOnEntering16) {
    CTableHost host;
    CScenario s;
    Place(host, OnApproach(ilsRunway, 6000.0, 0.25));
    host.state.vs = -400.0;
    struct Step {
        double speed;
        double error;
        const char* voice;
        int stored;
    };
    const Step steps[] = {
        {95.0, 0.25, "", 4},              // on the path, too fast for the comment
        {75.0, 0.25, "", 4},              // already graded 4: no comment
        {75.0, 0.75, "PTH_H_C.wav", 3},   // high
        {75.0, -0.25, "", 3},             // grade 0 is not stored
        {75.0, 0.25, "PTH_NUT.wav", 4},   // back on the path within the window
    };
    for (const Step& st : steps) {
        SCOPED_TRACE("speed " + std::to_string(st.speed) + " error " + std::to_string(st.error));
        Place(host, OnApproach(ilsRunway, 6000.0, st.error));
        host.state.speed = st.speed;
        const Measurement m = MeasureOnce(host, s, 16);
        EXPECT_EQ(m.voice, std::string(st.voice));
        EXPECT_EQ(m.grade, st.stored);
    }
}

// ---- 17: touchdown ----

namespace {

struct Touchdown {
    int planeClass;
    double speed;
    double t;  // touchdown distance: along the runway + 1180 m
    double pitch, bank;
    float gear;
    bool offRunway;
    int total;
    int penalty;  // -1 failure
    const char* voice;
    bool enginesCut;
};

}  // namespace

TEST_F(RunwayChecks, TouchdownGrades17) {
    const Touchdown rows[] = {
        {0, 70, 100, 5, 0, 1.0f, false, 0, 0, "LD_A.wav", false},
        {0, 85, 100, 5, 0, 1.0f, false, 1, 0, "LD_B.wav", false},
        {0, 50, 100, 5, 0, 1.0f, false, 3, 0, "LD_B.wav", false},
        {0, 70, -100, 5, 0, 1.0f, false, 4, 0, "LD_B.wav", false},
        {0, 70, 400, 5, 6, 1.0f, false, 12, 4, "LD_D.wav", false},     // 2 + 10 (bank over 5)
        {0, 70, 100, -1.5, 0, 1.0f, false, 8, 2, "LD_C.wav", false},   // nose down a little
        {0, 70, 100, 22, 0, 1.0f, false, 10, 2, "LD_C.wav", false},    // nose high
        {0, 45, -170, 5, 0, 1.0f, false, 13, 4, "LD_D.wav", false},    // 5 + 8
        {0, 96, -220, 5, 0, 1.0f, false, 17, 6, "LD_E.wav", false},    // 5 + 12
        {0, 96, -260, 5, 0, 1.0f, false, 23, 8, "LD_F.wav", false},    // 5 + 18
        {0, 96, -260, -1.5, 0, 1.0f, false, 31, -1, "LD_G.wav", false},
        {0, 70, 100, 5, 9, 1.0f, false, 100, -1, "LAND_MISS.wav", false},
        {0, 70, 100, 5, 0, 0.5f, false, 100, -1, "LAND_MISS.wav", true},  // gear up
        {0, 70, 100, 5, 0, 1.0f, true, 100, -1, "LAND_MISS.wav", false},  // off the runway
        {2, 130, 100, 3, 0, 1.0f, false, 0, 0, "LD_A.wav", false},
        {2, 110, 100, 3, 0, 1.0f, false, 6, 2, "LD_C.wav", false},
        {2, 158, 600, 3, 0, 1.0f, false, 6, 2, "LD_C.wav", false},
    };
    for (const Touchdown& r : rows) {
        SCOPED_TRACE("class " + std::to_string(r.planeClass) + " speed " + std::to_string(r.speed) + " t " +
                     std::to_string(r.t) + " pitch " + std::to_string(r.pitch) + " bank " + std::to_string(r.bank));
        CTableHost host;
        CScenario s;
        s.m_iPlaneClass = r.planeClass;
        // On the runway centre line at the wanted distance (the along-runway axis of airfield 0).
        const CVec3 g0 = g_RunwayTable.vGlidePoint[0], g1 = g_RunwayTable.vGlidePoint[1];
        const CVec3 dir = g_RunwayTable.vCourseDir[1];
        const double along = r.t - 1180.0;
        CVec3 p(static_cast<float>((g0.x + g1.x) * 0.5 + dir.x * along), 8.0f,
                static_cast<float>((g0.z + g1.z) * 0.5 + dir.z * along));
        if (r.offRunway) p.x += 400.0f;
        ASSERT_EQ(IsInArea("SHC00003", p), r.offRunway ? 0 : 1);
        if (!r.offRunway) {
            ASSERT_NEAR(GetDistanceAlongRunway(&p) + 1180.0f, r.t, 0.5);
        }
        Place(host, p);
        host.state.speed = r.speed;
        host.state.pitch = r.pitch;
        host.state.bank = r.bank;
        host.state.gear = r.gear;
        host.state.airState = 1;
        // Airborne: the check waits for the touchdown.
        for (int i = 0; i < 50; ++i) ASSERT_EQ(lessontest::StepCheck(host, s, 17), 1);
        EXPECT_EQ(s.m_iCheckPhase[17], 1);
        host.state.airState = 2;
        int result = 1, frames = 0;
        while (result == 1 && frames < 60 && s.m_iCheckPhase[17] != 31) {
            result = lessontest::StepCheck(host, s, 17);
            ++frames;
        }
        EXPECT_EQ(frames, 30);  // touchdown seen, 18 frames, measured, 9 frames, graded
        EXPECT_EQ(g_iLandTotalPts, r.total);
        EXPECT_EQ(s.m_CheckStat[17], r.total);
        EXPECT_EQ(host.LastVoice(), r.voice);
        if (r.penalty < 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(s.m_iCheckPhase[17], 99);
            EXPECT_EQ(g_AdviceCount[24], 255);
            EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(g_CheckScore[17], -r.penalty);
            EXPECT_EQ(g_AdviceCount[24], r.penalty);
        }
        for (int e = 1; e <= 4; ++e) EXPECT_EQ(host.engineCut[e], r.enginesCut ? 1 : 0) << "engine " << e;
        EXPECT_EQ(g_bLandGearUp, r.gear < 0.9f ? 1 : 0);
    }
}

TEST_F(RunwayChecks, TouchdownMeasuresOncePerObject17) {
    CTableHost host;
    CScenario s;
    const CVec3 g0 = g_RunwayTable.vGlidePoint[0], g1 = g_RunwayTable.vGlidePoint[1];
    const CVec3 dir = g_RunwayTable.vCourseDir[1];
    Place(host, CVec3((g0.x + g1.x) * 0.5f - dir.x * 1080.0f, 8.0f, (g0.z + g1.z) * 0.5f - dir.z * 1080.0f));
    host.state.speed = 85.0;  // 1 point: LD_B
    host.state.airState = 2;
    // The check runs in the object's chain, armed and disarmed as the scripts do it.
    g_CheckEnable[17] = 1;
    s.m_bCheckActive[17] = 1;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            host.NextFrame();
            ASSERT_EQ(s.ScoreCheckAll(), 1);
        }
    };
    // Disarmed during the wait after the touchdown, the check stands still...
    frames(6);
    const int phase = s.m_iCheckPhase[17];
    ASSERT_GT(phase, 2);
    ASSERT_LT(phase, 20);
    s.DisarmCheck(17);
    frames(100);
    EXPECT_EQ(s.m_iCheckPhase[17], phase);
    EXPECT_TRUE(host.voices.empty());
    // ...and armed again it carries on from where it stood, to one measurement.
    s.m_bCheckActive[17] = 1;
    frames(300);
    EXPECT_EQ(s.m_iCheckPhase[17], 31);
    EXPECT_EQ(host.VoicesSince(0), (std::vector<std::string>{"LD_B.wav"}));
    // Disarmed and armed again after it, with steps between: no new measurement on the object.
    s.DisarmCheck(17);
    frames(30);
    s.m_bCheckActive[17] = 1;
    frames(300);
    EXPECT_EQ(host.voices.size(), 1u);
    EXPECT_EQ(s.m_iCheckPhase[17], 31);
    // Without a flight model the touchdown is taken as seen.
    CScenario other;
    host.state.hasFlightModel = 0;
    host.state.airState = 1;
    for (int i = 0; i < 40; ++i) ASSERT_EQ(lessontest::StepCheck(host, other, 17), 1);
    EXPECT_EQ(other.m_iCheckPhase[17], 31);
}
