// The climbing and descending turns flown by a scripted pilot from level flight at 2,000 ft:
// the nominal exercise with its voices pinned frame by frame, every failure cause, the
// low-altitude guard, and the voices chosen by the lesson the owner names.
#include <cctype>

#include "lessons/scenario_turn.h"
#include "tests/phases/phase_host.h"

namespace phasetest {
namespace {

inline double Wrap(double h) {
    while (h > 180.0) h -= 360.0;
    while (h <= -180.0) h += 360.0;
    return h;
}

enum class Fault {
    None,
    ShallowClimbingTurn,   // banks only 10 degrees
    NoClimb,               // does not climb at all
    ClimbStops,            // stops climbing past 110 degrees of heading
    BankedLevel,           // keeps 20 degrees of bank in the level segment
    OffHeadingLevel,       // flies the level segment at 60 degrees
    ShallowDescent,        // banks left only 5 degrees
    NoDescent,             // does not descend at all
    DescentStops,          // stops descending past -130 degrees of heading
    BankedFinal,           // keeps 20 degrees of bank in the final segment
    TooLow,                // descends through 500 ft in the descending turn
};

// Rolls into a 20-degree right turn climbing at 700 ft/min when told, turns at 0.3 degrees a
// step through a full circle and rolls out level on north; then a 20-degree left turn
// descending at 500 ft/min through a full circle, rolled out level on north.
struct TurnPilot {
    Fault fault = Fault::None;
    int lesson = 11;
    bool rightOut = false, leftOut = false, passedSouth = false, passedSouthLeft = false;
    bool climbStopped = false, descentStopped = false;

    std::string V(int n) const {
        char b[32];
        std::snprintf(b, sizeof b, "FL%03d_%03d.wav", lesson, n);
        return b;
    }

    void operator()(CTableHost& h) {
        AircraftState& st = h.state;
        if (Told(h, V(6)) && !Heard(h, V(20))) {
            if (st.heading >= 170.0) passedSouth = true;
            if (passedSouth && !rightOut && st.heading >= 0.0 && st.heading < 90.0) rightOut = true;
            if (fault == Fault::ClimbStops && st.heading >= 110.0) climbStopped = true;
            if (!rightOut) {
                st.bank = fault == Fault::ShallowClimbingTurn ? 10.0 : 20.0;
                st.heading = Wrap(st.heading + 0.3);
                st.vs = fault == Fault::NoClimb || climbStopped ? 0.0 : 700.0;
            } else {
                st.bank = fault == Fault::BankedLevel ? 20.0 : 0.0;
                st.vs = 0.0;
                if (fault == Fault::OffHeadingLevel) st.heading = 60.0;
            }
        }
        const int left = lesson == 11 ? 22 : 21;
        if (Told(h, V(left))) {
            if (st.heading <= -179.0 || st.heading >= 170.0) passedSouthLeft = true;
            if (passedSouthLeft && !leftOut && st.heading <= 0.0 && st.heading > -90.0) leftOut = true;
            if (fault == Fault::DescentStops && st.heading <= -130.0) descentStopped = true;
            if (!leftOut) {
                st.bank = fault == Fault::ShallowDescent ? -5.0 : -20.0;
                st.heading = Wrap(st.heading - 0.3);
                st.vs = fault == Fault::NoDescent || descentStopped ? 0.0
                        : fault == Fault::TooLow                                                         ? -8000.0
                                                                                                         : -500.0;
            } else {
                st.bank = fault == Fault::BankedFinal ? 20.0 : 0.0;
                st.vs = 0.0;
            }
        }
        Fly(st);
    }
};

class TurnTest : public PhaseTest {
protected:
    ScenarioTurn turn;

    void SetUp() override {
        PhaseTest::SetUp();
        const worldgen::AirbornePreset& p = worldgen::AirbornePresets()[2];  // level flight
        host->state.x = static_cast<float>(p.x);
        host->state.y = static_cast<float>(p.y);
        host->state.z = static_cast<float>(p.z);
        host->state.speed = 120.0;
        host->state.airState = 1;
        host->state.gear = 0.0f;
        turn.SetLessonNo(11);
    }
};

TEST_F(TurnTest, NominalExerciseCompletesWithItsVoicesAtTheirFrames) {
    TurnPilot pilot;
    ASSERT_EQ(Run(turn, std::ref(pilot), 30000), 1) << "step " << turn.m_iScenarioStatus;
    EXPECT_EQ(g_CheckScore[0], 0);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    EXPECT_EQ(host->controlLock, 1) << "frozen at the end; the lesson releases it";
    EXPECT_EQ(host->inputHold, 1);
    for (int n = 0; n < 20; ++n) EXPECT_EQ(turn.m_bCheckActive[n], 0) << "check " << n << " left armed";
    // Frozen and held: Wait 60 lets go in frame 63, so 005 starts in frame 64. The circles are
    // flown at 0.3 degrees a step; each instruction waits for its heading gate.
    const std::vector<Voice> expected = {
        {64, "FL011_005.wav"},   {171, "FL011_006.wav"},  {784, "FL011_008.wav"},  {1317, "FL011_010.wav"},
        {1366, "FL011_011.wav"}, {1780, "FL011_020.wav"}, {1827, "FL011_022.wav"}, {2470, "FL011_023.wav"},
        {2973, "FL011_025.wav"}, {3022, "FL011_026.wav"}, {3586, "FL011_027.wav"},
    };
    EXPECT_EQ(Voices(*host), expected);
}

// Lesson 15 speaks its own files (its left-turn instruction is 021, lesson 11's 022); a class
// given another number flies the exercise in silence.
TEST_F(TurnTest, VoicesFollowTheLessonTheOwnerNames) {
    const struct {
        int lesson;
        std::vector<std::string> voices;
    } cases[] = {
        {15, {"FL015_005.wav", "FL015_006.wav", "FL015_008.wav", "FL015_010.wav", "FL015_011.wav", "FL015_020.wav",
              "FL015_021.wav", "FL015_023.wav", "FL015_025.wav", "FL015_026.wav", "FL015_027.wav"}},
    };
    for (const auto& c : cases) {
        NewHost();
        ScenarioTurn t;
        t.SetLessonNo(c.lesson);
        host->state.y = 609.6f;
        host->state.speed = 120.0;
        host->state.airState = 1;
        TurnPilot pilot;
        pilot.lesson = c.lesson;
        EXPECT_EQ(Run(t, std::ref(pilot), 30000), 1) << "lesson " << c.lesson;
        EXPECT_EQ(VoiceNames(*host), c.voices) << "lesson " << c.lesson;
    }
}

TEST_F(TurnTest, UnnamedLessonStaysSilentAndItsRemindersNeverFail) {
    ScenarioTurn t;  // no lesson number given
    t.m_iScenarioStatus = 40;
    host->state.bank = 0.0;  // never banks
    EXPECT_EQ(Run(t, [](CTableHost& h) { Fly(h.state); }, 3000), 0);
    EXPECT_TRUE(host->voices.empty());
    EXPECT_EQ(g_CheckScore[0], 0);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    EXPECT_EQ(t.m_iRetryCount, 0);
}

struct FailureCase {
    const char* what;
    Fault fault;
    const char* causeVoice;
    int advice;  // set to 255, -1 none
};

const FailureCase kFailures[] = {
    {"bank under 15 degrees three times", Fault::ShallowClimbingTurn, "X011B3.wav", 33},
    {"no climb at the start three times", Fault::NoClimb, "X011C3.wav", 44},
    {"climb stops in the turn three times", Fault::ClimbStops, "X011C3.wav", 45},
    {"banked in the level segment three times", Fault::BankedLevel, "X011D3.wav", 26},
    {"off heading in the level segment three times", Fault::OffHeadingLevel, "FL001_HDG3.wav", 26},
    {"left bank over -10 degrees three times", Fault::ShallowDescent, "X011E3.wav", 33},
    {"no descent at the start three times", Fault::NoDescent, "X011F3.wav", 33},
    {"descent stops in the turn three times", Fault::DescentStops, "X011F3.wav", 46},
    {"at 500 ft or lower while turning", Fault::TooLow, "ALT_LOW.wav", -1},
};

class TurnFailureTest : public TurnTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TurnFailureTest, FailsWithItsVoiceAndAdvice) {
    const FailureCase& c = GetParam();
    TurnPilot pilot;
    pilot.fault = c.fault;
    ASSERT_EQ(Run(turn, std::ref(pilot), 30000), -1) << "step " << turn.m_iScenarioStatus;
    EXPECT_EQ(host->LastVoice(), c.causeVoice);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k] == 255, k == c.advice) << "advice " << k;
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
    EXPECT_EQ(turn.Update(), -1) << "a failed phase keeps answering -1";
}

INSTANTIATE_TEST_SUITE_P(Causes, TurnFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& i) {
                             std::string n = i.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The final segment's third reminder ends the exercise with its counter raised, not marked.
TEST_F(TurnTest, FinalSegmentFailureRaisesItsAdviceByOne) {
    TurnPilot pilot;
    pilot.fault = Fault::BankedFinal;
    ASSERT_EQ(Run(turn, std::ref(pilot), 30000), -1) << "step " << turn.m_iScenarioStatus;
    const std::vector<std::string> names = VoiceNames(*host);
    const std::vector<std::string> tail(names.end() - 3, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"X011G1.wav", "X015G2.wav", "X011F3.wav"}));
    EXPECT_EQ(g_AdviceCount[26], 4) << "three reminders and the failure";
    EXPECT_EQ(g_CheckScore[0], -3);
}

}  // namespace
}  // namespace phasetest
