// The jet exercises that branch off the take-off: the rejected take-off (engine 3 fails at
// 110 kt, the pilot stops on the runway) and the engine failure right after lift-off.
#include <cctype>

#include "lessons/scenario_takeoff.h"
#include "tests/phases/phase_host.h"

namespace phasetest {
namespace {

constexpr double kJetLineUpS = -650.0;  // lined up on the runway abeam the jet exit

class JetTakeoffTest : public PhaseTest {
protected:
    ScenarioTakeoff takeoff;

    void SetUp() override {
        PhaseTest::SetUp();
        PlaceAt(host->state, kJetLineUpS, 0.0);
        host->state.heading = kRunwayHeading;
        host->state.flaps = 0.3f;
        host->state.flapLever = 2;
        takeoff.m_iPlaneClass = 2;
        takeoff.SetLessonNo(17);
    }

    // Starts the phase at a step of the branch, as the owner's own run would reach it.
    void StartAt(int step) { takeoff.m_iScenarioStatus = step; }
};

// A jet take-off lined up at the jet exit: full power when told, 0.2 kt per step, rotation at
// 152 kt, gear and flaps up when told, 4,500 ft/min to 2,000 ft. With a rejected take-off the
// pilot closes the throttle and brakes as soon as the failure is announced.
struct JetPilot {
    bool reject = false;
    void operator()(CTableHost& h) {
        AircraftState& st = h.state;
        const double alt = st.y * kFeetPerMetre;
        const bool failed = Heard(h, "FL017_006.wav");
        if (Told(h, "TOF005_C.wav") && !failed) {
            st.throttle = 1.0f;
            Approach(st.speed, 170.0, 0.2);
        }
        if (reject && failed) {
            st.throttle = 0.0f;
            st.brake = 1.0f;
            Approach(st.speed, 0.0, 0.3);
        }
        if (!reject && st.speed >= 152.0 && st.airState == 0) st.vs = 4500.0;
        if (Told(h, "TOF011.wav")) st.gear = 0.0f;
        if (Told(h, "TOF012.wav")) st.flaps = 0.0f, st.flapLever = 0;
        if (st.airState == 1 && alt >= 2000.0) st.vs = 0.0;
        Fly(st);
    }
};

TEST_F(JetTakeoffTest, RejectedTakeoffStopsOnTheRunwayAndCompletesFrozen) {
    takeoff.m_bRejectedTakeoff = 1;
    StartAt(100);
    JetPilot pilot;
    pilot.reject = true;
    ASSERT_EQ(Run(takeoff, std::ref(pilot), 20000), 1) << "step " << takeoff.m_iScenarioStatus;
    EXPECT_EQ(host->engineCut[3], 1) << "engine 3";
    EXPECT_GE(atCut.speed, 110.0);
    EXPECT_LT(atCut.speed, 110.2) << "cut in the first step at 110 kt";
    EXPECT_EQ(host->controlLock, 1) << "the lesson releases the aircraft";
    EXPECT_EQ(host->state.speed, 0.0);
    EXPECT_EQ(g_CheckScore[0], 0);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    for (int n = 0; n < 20; ++n) EXPECT_EQ(takeoff.m_bCheckActive[n], 0) << "check " << n;
    const std::vector<std::string> order = {"TOF004_C.wav", "TOF005_C.wav", "FL017_80KN.wav", "FL017_006.wav",
                                            "FL017_007.wav", "FL017_009.wav"};
    EXPECT_EQ(VoiceNames(*host), order);
}

TEST_F(JetTakeoffTest, RejectedTakeoffSpeaksTheNamedLessonsFilesWithEitherInstructor) {
    const struct {
        int lesson;
        int instructor;
        std::vector<std::string> voices;
    } cases[] = {
        {24, 0, {"TOF004_C.wav", "TOF005_C.wav", "FL024_80KN.wav", "FL024_006.wav", "FL024_007.wav", "FL024_009.wav"}},
        {24, 1,
         {"W_TOF004_C.wav", "W_TOF005_C.wav", "W_FL024_80KN.wav", "W_FL024_006.wav", "W_FL024_007.wav",
          "W_FL024_009.wav"}},
        {0, 0, {"TOF004_C.wav", "TOF005_C.wav"}},
    };
    for (const auto& c : cases) {
        SetUp();
        ScenarioTakeoff t;
        t.m_iPlaneClass = 2;
        t.SetLessonNo(c.lesson);
        t.m_iInstructor = c.instructor;
        t.m_bRejectedTakeoff = 1;
        t.m_iScenarioStatus = 100;
        // The failure is announced by the engine, not only by a voice: the pilot reacts to it.
        auto pilot = [&](CTableHost& h) {
            AircraftState& st = h.state;
            if ((Told(h, "TOF005_C.wav") || Told(h, "W_TOF005_C.wav")) && !h.engineCut[3]) {
                st.throttle = 1.0f;
                Approach(st.speed, 170.0, 0.2);
            }
            if (h.engineCut[3]) {
                st.throttle = 0.0f;
                Approach(st.speed, 0.0, 0.3);
            }
            Fly(st);
        };
        EXPECT_EQ(Run(t, pilot, 20000), 1) << "lesson " << c.lesson;
        EXPECT_EQ(VoiceNames(*host), c.voices) << "lesson " << c.lesson;
        EXPECT_EQ(host->engineCut[3], 1) << "lesson " << c.lesson;
    }
}

// The two speed gates before the failure: 100 kt to look, 110 kt to cut engine 3.
TEST_F(JetTakeoffTest, EngineCutsAtItsSpeedAndNotBefore) {
    const struct {
        double speed;
        int step;  // where the branch waits
        bool cut;
    } cases[] = {
        {99.99, 1031, false}, {100.0, 1032, false}, {109.99, 1032, false}, {110.0, 1034, true}, {110.01, 1034, true},
    };
    for (const auto& c : cases) {
        SetUp();
        ScenarioTakeoff t;
        t.m_iPlaneClass = 2;
        t.SetLessonNo(17);
        t.m_iScenarioStatus = 1030;
        host->state.speed = c.speed;
        host->state.throttle = 1.0f;
        EXPECT_EQ(Run(t, [](CTableHost&) {}, 4), 0);
        EXPECT_EQ(t.m_iScenarioStatus, c.step) << c.speed << " kt";
        EXPECT_EQ(host->engineCut[3] != 0, c.cut) << c.speed << " kt";
        EXPECT_EQ(Heard(*host, "FL017_006.wav"), c.cut) << c.speed << " kt";
    }
}

// The 80-kt call-out speaks between 77 and 90 kt; faster or airborne goes straight on.
TEST_F(JetTakeoffTest, EightyKnotCallOutBand) {
    const struct {
        double speed;
        int air;
        int step;
        bool callOut;
    } cases[] = {
        {77.0, 0, 1020, false}, {77.01, 0, 1022, true}, {90.0, 0, 1022, true},
        {90.01, 0, 1031, false}, {60.0, 1, 1031, false},
    };
    for (const auto& c : cases) {
        SetUp();
        ScenarioTakeoff t;
        t.m_iPlaneClass = 2;
        t.SetLessonNo(17);
        t.m_iScenarioStatus = 1000;
        host->state.speed = c.speed;
        host->state.airState = c.air;
        EXPECT_EQ(Run(t, [](CTableHost&) {}, 6), 0);
        EXPECT_EQ(t.m_iScenarioStatus, c.step) << c.speed << " kt";
        EXPECT_EQ(Heard(*host, "FL017_80KN.wav"), c.callOut) << c.speed << " kt";
    }
}

// Where the stop is judged: the distance along the runway of the marked position (below 800 m
// fine, below 1,200 m fine only at 40 kt or less), on every pass until the aircraft has stopped.
TEST_F(JetTakeoffTest, StopLimitsAlongTheRunway) {
    const struct {
        double distance;  // metres along the runway from its midpoint
        double speed;     // knots at the first test
        bool completes;
        bool advice43;
    } cases[] = {
        {799.5, 60.0, true, false},   {800.5, 40.1, false, true},  {800.5, 40.0, true, false},
        {800.5, 39.9, true, false},   {1199.5, 40.0, true, false}, {1199.5, 40.1, false, true},
        {1200.5, 10.0, false, false}, {-500.0, 100.0, true, false},
    };
    for (const auto& c : cases) {
        SetUp();
        ScenarioTakeoff t;
        t.m_iPlaneClass = 2;
        t.SetLessonNo(17);
        t.m_iScenarioStatus = 1100;  // the throttle reminders are behind
        // The runway's midpoint lies at s = 500 in the frame, its course along s.
        PlaceAt(host->state, 500.0 + c.distance, 0.0);
        const CVec3 at(host->state.x, host->state.y, host->state.z);
        const float d = GetDistanceAlongRunway(&at);
        ASSERT_NEAR(d, c.distance, 0.05);
        host->state.heading = kRunwayHeading;
        host->state.speed = c.speed;
        // Slowing by a hair for the first pass, then braking hard; the position stays where the
        // case puts it so that every pass measures the same distance.
        const double v0 = c.speed;
        auto pilot = [&, v0](CTableHost& h) {
            const int f = h.frame;
            h.state.speed = f < 60 ? v0 - 0.0001 * f : std::max(0.0, v0 - 0.0001 * 60 - 0.5 * (f - 60));
        };
        const int r = Run(t, pilot, 5000);
        EXPECT_EQ(r, c.completes ? 1 : -1) << c.distance << " m at " << c.speed << " kt";
        EXPECT_EQ(Heard(*host, "TOFOUT.wav"), !c.completes) << c.distance << " m";
        EXPECT_EQ(g_AdviceCount[43] == 255, c.advice43) << c.distance << " m at " << c.speed << " kt";
    }
}

enum class RtoFault { OffRunwayInRoll, ThrottleOpen, ThrottleReopened, NoDeceleration, OffRunwayFirst,
                      OffRunwaySecond, HeadingOff, CreepWhenStopped };

struct RtoFailure {
    const char* what;
    RtoFault fault;
    int start;
    const char* causeVoice;
    std::vector<int> advice255;
};

const RtoFailure kRtoFailures[] = {
    {"left the runway zone in the roll", RtoFault::OffRunwayInRoll, 1000, "FL001_T321.wav", {43}},
    {"throttle open after the first three reminders", RtoFault::ThrottleOpen, 1041, "RTO_EG3.wav", {}},
    {"throttle open after the second three reminders", RtoFault::ThrottleReopened, 1100, "RTO_EG3.wav", {10}},
    {"not decelerating three times", RtoFault::NoDeceleration, 1100, "XLD009_C.wav", {38}},
    {"off the runway at the first zone test", RtoFault::OffRunwayFirst, 1100, "TOFOUT.wav", {41, 47}},
    {"off the runway at the second zone test", RtoFault::OffRunwaySecond, 1100, "TOFOUT.wav", {4, 47}},
    {"heading off three times", RtoFault::HeadingOff, 1100, "FL001_HDG3.wav", {11}},
    {"moving while holding still three times", RtoFault::CreepWhenStopped, 1100, "X017K3.wav", {6}},
};

class RtoFailureTest : public JetTakeoffTest, public ::testing::WithParamInterface<RtoFailure> {};

TEST_P(RtoFailureTest, FailsWithItsVoiceAndAdvice) {
    const RtoFailure& c = GetParam();
    takeoff.m_bRejectedTakeoff = 1;
    StartAt(c.start);
    PlaceAt(host->state, 0.0, c.fault == RtoFault::OffRunwayInRoll || c.fault == RtoFault::OffRunwayFirst ? 40.0 : 0.0);
    host->state.speed = c.fault == RtoFault::OffRunwayInRoll ? 60.0 : 80.0;
    host->state.throttle = c.fault == RtoFault::ThrottleOpen || c.fault == RtoFault::ThrottleReopened ? 0.5f : 0.0f;
    if (c.fault == RtoFault::HeadingOff) host->state.heading = 100.0;
    if (c.fault == RtoFault::CreepWhenStopped) host->state.speed = 3.0;
    auto pilot = [&](CTableHost& h) {
        AircraftState& st = h.state;
        switch (c.fault) {
        case RtoFault::NoDeceleration:
        case RtoFault::OffRunwayInRoll:
        case RtoFault::ThrottleOpen:
        case RtoFault::ThrottleReopened:
            break;  // keeps its speed
        case RtoFault::OffRunwaySecond:
            // On the runway when the first zone test marks, beside it at the second.
            if (h.frame == 40) PlaceAt(st, 0.0, 40.0);
            Approach(st.speed, 0.0, 0.2);
            break;
        case RtoFault::CreepWhenStopped:
            Approach(st.speed, 1.5, 0.05);
            break;
        default:
            Approach(st.speed, 0.0, 0.2);
            break;
        }
    };
    ASSERT_EQ(Run(takeoff, pilot, 5000), -1) << "step " << takeoff.m_iScenarioStatus;
    EXPECT_EQ(host->LastVoice(), c.causeVoice);
    for (int k = 0; k < kAdviceCount; ++k) {
        const bool cause = std::find(c.advice255.begin(), c.advice255.end(), k) != c.advice255.end();
        EXPECT_EQ(g_AdviceCount[k] == 255, cause) << "advice " << k;
    }
    if (c.fault == RtoFault::ThrottleOpen) { EXPECT_EQ(g_AdviceCount[10], 3) << "three penalties, no failure mark"; }
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
}

INSTANTIATE_TEST_SUITE_P(Causes, RtoFailureTest, ::testing::ValuesIn(kRtoFailures),
                         [](const ::testing::TestParamInfo<RtoFailure>& i) {
                             std::string n = i.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(JetTakeoffTest, EngineFailsRightAfterLiftOffAndTheClimbGoesOn) {
    takeoff.m_bEngineFailLiftoff = 1;
    takeoff.SetLessonNo(18);
    StartAt(100);
    JetPilot pilot;
    ASSERT_EQ(Run(takeoff, std::ref(pilot), 30000), 1) << "step " << takeoff.m_iScenarioStatus;
    EXPECT_EQ(host->engineCut[3], 1);
    EXPECT_EQ(atCut.airState, 1) << "cut in the air";
    EXPECT_TRUE(Heard(*host, "TOFEGF.wav"));
    EXPECT_FALSE(Heard(*host, "TOF010_C.wav")) << "the initial-climb call-out is skipped";
    const std::vector<std::string> names = VoiceNames(*host);
    const auto egf = std::find(names.begin(), names.end(), "TOFEGF.wav");
    ASSERT_NE(egf, names.end());
    ASSERT_NE(egf + 1, names.end());
    EXPECT_EQ(*(egf + 1), "TOF011.wav") << "gear up follows";
    EXPECT_EQ(g_CheckScore[0], 0);
}

}  // namespace
}  // namespace phasetest
