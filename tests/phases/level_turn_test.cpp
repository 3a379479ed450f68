// The level-turn phase flown by a scripted pilot in level flight at 2,000 ft: the nominal right
// and left circles with their voices pinned frame by frame, every failure cause, and the band
// edges of the bank holds and the level-flight tests.
#include <cctype>

#include "lessons/scenario_level_turn.h"
#include "tests/phases/phase_host.h"

namespace phasetest {
namespace {

inline double Wrap(double h) {
    while (h > 180.0) h -= 360.0;
    while (h <= -180.0) h += 360.0;
    return h;
}

enum class Fault { None, ShallowRight, ShallowLeft, NotLevel, OffHeading };

// Rolls into a 20-degree right turn when told, turns at 0.5 degrees a step, rolls out on north
// after the roll-out call, then the same to the left; level at 2,000 ft throughout.
struct LevelTurnPilot {
    Fault fault = Fault::None;
    const char* set = "FL010";
    bool rightOut = false, leftOut = false;

    std::string V(const char* n) const { return std::string(set) + "_" + n + ".wav"; }

    void operator()(CTableHost& h) {
        AircraftState& st = h.state;
        if (Told(h, V("006")) && !Heard(h, V("020"))) {
            if (Told(h, V("010")) && !rightOut && st.heading >= 0.0 && st.heading < 90.0) rightOut = true;
            if (!rightOut) {
                st.bank = fault == Fault::ShallowRight ? 10.0 : 20.0;
                st.heading = Wrap(st.heading + 0.5);
            } else {
                st.bank = fault == Fault::NotLevel ? 20.0 : 0.0;
                if (fault == Fault::OffHeading) st.heading = 60.0;
            }
        }
        if (Told(h, V("021"))) {
            if (Told(h, V("025")) && !leftOut && st.heading <= 0.0 && st.heading > -90.0) leftOut = true;
            if (!leftOut) {
                st.bank = fault == Fault::ShallowLeft ? -5.0 : -20.0;
                st.heading = Wrap(st.heading - 0.5);
            } else {
                st.bank = 0.0;
            }
        }
    }
};

class LevelTurnTest : public PhaseTest {
protected:
    ScenarioLevelTurn turn;

    void SetUp() override {
        PhaseTest::SetUp();
        const worldgen::AirbornePreset& p = worldgen::AirbornePresets()[2];  // level flight
        host->state.x = static_cast<float>(p.x);
        host->state.y = static_cast<float>(p.y);
        host->state.z = static_cast<float>(p.z);
        host->state.speed = 110.0;
        host->state.airState = 1;
        host->state.gear = 0.0f;
        turn.SetVoiceSet(10);
    }
};

TEST_F(LevelTurnTest, NominalTurnsCompleteWithTheirVoicesAtTheirFrames) {
    LevelTurnPilot pilot;
    ASSERT_EQ(Run(turn, std::ref(pilot), 20000), 1) << "step " << turn.m_iScenarioStatus;
    EXPECT_EQ(g_CheckScore[0], 0);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    EXPECT_EQ(host->controlLock, 1) << "frozen for the closing words; the lesson releases it";
    EXPECT_EQ(host->inputHold, 1);
    for (int n = 0; n < 20; ++n) EXPECT_EQ(turn.m_bCheckActive[n], 0) << "check " << n << " left armed";
    // Frozen and held: Wait 60 lets go in frame 63, so voice 005 starts in frame 64. The right
    // circle is flown at 0.5 degrees a step: 170 degrees 340 steps after the bank hold began.
    const std::vector<Voice> expected = {
        {64, "FL010_005.wav"},   {171, "FL010_006.wav"},  {558, "FL010_008.wav"},  {878, "FL010_010.wav"},
        {928, "FL010_011.wav"},  {1434, "FL010_020.wav"}, {1541, "FL010_021.wav"}, {1944, "FL010_023.wav"},
        {2248, "FL010_025.wav"}, {2298, "FL010_026.wav"}, {2711, "FL010_027.wav"},
    };
    EXPECT_EQ(Voices(*host), expected);
}

TEST_F(LevelTurnTest, VoiceSetFollowsTheLessonNumber) {
    const struct {
        int lesson;
        const char* first;
    } cases[] = {{3, "FL003_005.wav"}, {10, "FL010_005.wav"}, {0, "FL010_005.wav"}, {15, "FL010_005.wav"}};
    for (const auto& c : cases) {
        NewHost();
        ScenarioLevelTurn t;
        t.SetVoiceSet(c.lesson);
        t.m_iInstructor = 1;  // instructions are always the male files
        EXPECT_EQ(Run(t, [](CTableHost&) {}, 64), 0);  // frame 64: after Wait 60
        EXPECT_EQ(VoiceNames(*host), std::vector<std::string>{c.first}) << "lesson " << c.lesson;
    }
}

struct FailureCase {
    const char* what;
    Fault fault;
    int instructor;
    const char* causeVoice;
    int advice;
};

const FailureCase kFailures[] = {
    {"right bank under 15 degrees three times", Fault::ShallowRight, 0, "X010B3.wav", 33},
    {"left bank over -10 degrees three times", Fault::ShallowLeft, 0, "X010D3.wav", 33},
    {"not level after the right turn three times", Fault::NotLevel, 0, "X010C3.wav", 26},
    {"the female instructor gives the level-flight reminders", Fault::NotLevel, 1, "W_X010C3.wav", 26},
    {"heading off after the right turn three times", Fault::OffHeading, 0, "FL001_HDG3.wav", 26},
};

class LevelTurnFailureTest : public LevelTurnTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LevelTurnFailureTest, FailsWithItsVoiceAndAdvice) {
    const FailureCase& c = GetParam();
    turn.m_iInstructor = c.instructor;
    LevelTurnPilot pilot;
    pilot.fault = c.fault;
    ASSERT_EQ(Run(turn, std::ref(pilot), 20000), -1) << "step " << turn.m_iScenarioStatus;
    EXPECT_EQ(host->LastVoice(), c.causeVoice);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k] == 255, k == c.advice) << "advice " << k;
    EXPECT_EQ(g_CheckScore[0], -3);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
}

INSTANTIATE_TEST_SUITE_P(Causes, LevelTurnFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& i) {
                             std::string n = i.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// One test frame of a hold or a level-flight test, entered with the aircraft in a given state.
TEST_F(LevelTurnTest, BandEdgesOfTheHoldsAndLevelTests) {
    const struct {
        int step;
        double bank, heading;
        const char* voice;  // the reminder started, or "" for none
    } cases[] = {
        {40, 15.0, 0.0, ""},          {40, 14.9, 0.0, "X010B1.wav"},
        {140, -10.0, 0.0, ""},        {140, -9.0, 0.0, "X010D1.wav"},
        {3000, 15.0, 0.0, ""},        {4000, -15.0, 0.0, ""},       {4000, -14.9, 0.0, "X010D1.wav"},
        {102, 10.0, 0.0, ""},         {202, 10.0, 0.0, "X010C1.wav"}, {202, 5.0, 0.0, ""},
        {102, 0.0, 45.0, "FL001_HDG1.wav"}, {102, 20.0, 45.0, "FL001_HDG1.wav"},
        {202, 0.0, -50.0, ""},        {202, 0.0, -50.1, "FL001_HDG1.wav"}, {102, 0.0, 40.1, "FL001_HDG1.wav"},
    };
    for (const auto& c : cases) {
        NewHost();
        ScenarioLevelTurn t;
        t.SetVoiceSet(10);
        t.m_iScenarioStatus = c.step;
        host->state.bank = c.bank;
        host->state.heading = c.heading;
        EXPECT_EQ(Run(t, [](CTableHost&) {}, 2), 0);
        EXPECT_EQ(host->LastVoice(), c.voice) << "step " << c.step << " bank " << c.bank << " heading " << c.heading;
    }
}

}  // namespace
}  // namespace phasetest
