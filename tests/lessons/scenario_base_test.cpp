// The lesson base: waits, freeze, hold, checkpoints, the instructor's voices, the aircraft
// queries, the airborne start states and the per-lesson sky tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lessons/lesson_scores.h"
#include "lessons/scenario.h"
#include "records/plane_state.h"
#include "state/game_env.h"
#include "tests/support/lesson_harness.h"

using lessontest::CTableHost;

// Constructing a CScenario resets the global abort flag and all six tally entries, even when they
// were left set by a previous flight. The untouched Start and Update both report 1, and Tally
// reports 0, so a lesson that overrides nothing finishes at once with no score.
TEST(ScenarioBase, ConstructionClearsTheAbortFlagAndTheTally) {
    CTableHost host;
    g_GameEnv.bScenarioAbort = 1;
    for (int& t : g_TallyScore) t = 17;
    g_CheckScore[5] = -3;
    g_AdviceCount[10] = 3;
    CScenario s;
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g_TallyScore[c], 0) << c;
    // The penalties and advice of the flight are not the constructor's to clear.
    EXPECT_EQ(g_CheckScore[5], -3);
    EXPECT_EQ(g_AdviceCount[10], 3);
    EXPECT_EQ(s.m_iScenarioStatus, 0);
    EXPECT_EQ(s.m_bCheckRun, 1);
    EXPECT_EQ(s.Start(), 1);
    EXPECT_EQ(s.Update(), 1);
    EXPECT_EQ(s.Tally(), 0);
}

// Wait(n) returns 1 on n successive calls and 0 on call n+1, which also resets m_iWaitCount. For
// example, with n = 2, calls one and two return 1 and call three returns 0.
TEST(ScenarioBase, WaitCountsDownAndCarriesOver) {
    CTableHost host;
    for (int n : {1, 2, 5, 60}) {
        SCOPED_TRACE(n);
        CScenario s;
        for (int i = 0; i < n; ++i) EXPECT_EQ(s.Wait(n), 1) << "call " << i + 1;
        EXPECT_EQ(s.Wait(n), 0);
        EXPECT_EQ(s.m_iWaitCount, 0);
        EXPECT_EQ(s.Wait(n), 1);  // the next call arms a new countdown
    }
    // A countdown left running is continued by the next Wait, whatever it asks for.
    CScenario s;
    s.Wait(10);
    s.Wait(10);  // 9 left
    // The countdown already running had 9 left. This call decrements it to 8 and returns 1, so the
    // 150 passed in is ignored until the count reaches zero.
    EXPECT_EQ(s.Wait(150), 1);
    EXPECT_EQ(s.m_iWaitCount, 8);
    // No wait at all: over at once, and nothing armed.
    CScenario z;
    EXPECT_EQ(z.Wait(0), 0);
    EXPECT_EQ(z.Wait(-5), 0);
    EXPECT_EQ(z.m_iWaitCount, 0);
}

// Only the MW variant with instructor 1 puts "W_" in front of the file name. PlayVoice keeps the
// name as given for either instructor. In these cases PlayVoiceMW returns 1 and PlayVoice returns
// 0. The name recorded for replay is the played file without its ".wav" extension.
TEST(ScenarioBase, VoicesPlayFromTheDataFolderAndAreRecorded) {
    struct Case {
        int instructor;
        bool mw;
        const char* name;
        const char* path;
        const char* recorded;
        int result;
    };
    const Case cases[] = {
        {0, true, "TAX_SPD_A.wav", ".\\Media\\DATA\\TAX_SPD_A.wav", "TAX_SPD_A", 1},
        {1, true, "TAX_SPD_A.wav", ".\\Media\\DATA\\W_TAX_SPD_A.wav", "W_TAX_SPD_A", 1},
        {0, false, "FL005_001.wav", ".\\Media\\DATA\\FL005_001.wav", "FL005_001", 0},
        {1, false, "FL005_001.wav", ".\\Media\\DATA\\FL005_001.wav", "FL005_001", 0},
        // The replay frame keeps 12 characters of a name.
        {1, true, "APP_FLP3_D.wav", ".\\Media\\DATA\\W_APP_FLP3_D.wav", "W_APP_FLP3_D", 1},
        {1, true, "RWY_POS_L1.wav", ".\\Media\\DATA\\W_RWY_POS_L1.wav", "W_RWY_POS_L1", 1},
    };
    for (const Case& c : cases) {
        // The trace names the file, whether the MW call is used, and the instructor, so a failing
        // row can be told apart from the others.
        SCOPED_TRACE(std::string(c.name) + (c.mw ? " MW" : "") + " instructor " + std::to_string(c.instructor));
        CTableHost host;
        CScenario s;
        s.m_iInstructor = c.instructor;
        EXPECT_EQ(c.mw ? s.PlayVoiceMW(c.name) : s.PlayVoice(c.name), c.result);
        ASSERT_EQ(host.voices.size(), 1u);
        EXPECT_EQ(host.voices[0].path, c.path);
        ASSERT_EQ(host.recordedVoiceNames.size(), 1u);
        EXPECT_EQ(host.recordedVoiceNames[0], c.recorded);
        EXPECT_EQ(s.IsVoicePlaying(), 1);
    }
    // Heading prompts 1 to 3; anything else says nothing.
    CTableHost host;
    CScenario s;
    s.m_iInstructor = 1;
    // PlayHeadingVoice returns 1 for every argument, including 0, 4 and -1. Only 1 to 3 queue a
    // file, and with instructor 1 those files take the W_ prefix.
    for (int n : {0, 1, 2, 3, 4, -1}) EXPECT_EQ(s.PlayHeadingVoice(n), 1);
    std::vector<std::string> names;
    for (const auto& v : host.voices) names.push_back(lessontest::FileOf(v.path));
    EXPECT_EQ(names, (std::vector<std::string>{"W_FL001_HDG1.wav", "W_FL001_HDG2.wav", "W_FL001_HDG3.wav"}));
}

// SetFreeze switches the control lock, its value, the panel and the freeze event on or off
// together. SetHold copies the current throttle into holdThrottle.
TEST(ScenarioBase, FreezeHoldAndCheckPointReachAircraftSceneAndReplayFrame) {
    CTableHost host;
    CScenario s;
    host.state.throttle = 0.65f;
    s.SetFreeze(1);
    EXPECT_EQ(host.controlLock, 1);
    EXPECT_EQ(host.controlLockValue, 1);
    EXPECT_EQ(host.panelShown, 1);
    EXPECT_EQ(host.freezeEvent, 1);
    s.SetFreeze(0);
    EXPECT_EQ(host.controlLock, 0);
    EXPECT_EQ(host.controlLockValue, 0);
    EXPECT_EQ(host.panelShown, 0);
    EXPECT_EQ(host.freezeEvent, 0);

    s.SetHold(1);
    EXPECT_EQ(host.inputHold, 1);
    // The expected value is the float 0.65f widened to double. It must match exactly, so the hold
    // keeps the throttle's float value unchanged.
    EXPECT_DOUBLE_EQ(host.holdThrottle, 0.65f);
    EXPECT_EQ(host.holdEvent, 1);
    s.SetHold(0);
    EXPECT_EQ(host.inputHold, 0);
    EXPECT_EQ(host.holdEvent, 0);

    // Each SetCheckPoint(1) adds a restart request and advances the checkpoint number.
    // SetCheckPoint(0) clears only the event, so the second SetCheckPoint(1) makes the checkpoint
    // 2.
    s.SetCheckPoint(1);
    EXPECT_EQ(host.restartRequests, 1);
    EXPECT_EQ(host.checkPoint, 1);
    EXPECT_EQ(host.checkPointEvent, 1);
    s.SetCheckPoint(0);
    EXPECT_EQ(host.restartRequests, 1);
    EXPECT_EQ(host.checkPoint, 1);
    EXPECT_EQ(host.checkPointEvent, 0);
    s.SetCheckPoint(1);
    EXPECT_EQ(host.checkPoint, 2);
}

TEST(ScenarioBase, QueriesConvertTheAircraftsReadings) {
    CTableHost host;
    CScenario s;
    host.state = {};
    host.state.x = 1.5f;
    host.state.y = 300.0f;
    host.state.z = -7.0f;
    host.state.heading = 123.0;
    host.state.bank = -20.0;
    host.state.gear = 0.25f;
    host.state.speed = 88.5;
    host.state.throttle = 0.4f;
    host.state.enginesRunning = 1;
    float x, y, z;
    s.GetPlanePos(&x, &y, &z);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, 300.0f);
    EXPECT_EQ(z, -7.0f);
    // Heading and bank come back as float from double readings, so they are compared with a
    // tolerance. When hasFlightModel is 0, both read 0 whatever the state holds.
    EXPECT_NEAR(s.GetHeading(), 123.0f, 1e-4);
    EXPECT_NEAR(s.GetBank(), -20.0f, 1e-4);
    EXPECT_EQ(s.GetGearPos(), 0.25f);
    EXPECT_EQ(s.GetSpeed(), 88.5);
    EXPECT_EQ(s.GetThrottle(), 0.4f);
    EXPECT_EQ(s.AreEnginesRunning(), 1);
    host.state.hasFlightModel = 0;
    EXPECT_EQ(s.GetHeading(), 0.0f);
    EXPECT_EQ(s.GetBank(), 0.0f);

    EXPECT_EQ(s.IsAborted(), 0);
    // SetAborted raises the shared g_GameEnv flag as well as the lesson's own, which is what the
    // lesson tests check after a failed flight.
    s.SetAborted();
    EXPECT_EQ(s.IsAborted(), 1);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    s.m_iScenarioStatus = 20;
    s.NextStep();
    EXPECT_EQ(s.m_iScenarioStatus, 21);
    s.m_bCheckActive[7] = 1;
    s.DisarmCheck(7);
    EXPECT_EQ(s.m_bCheckActive[7], 0);
}

namespace {

// memcpy reads the value at an arbitrary byte offset without alignment or aliasing trouble, in the
// host's byte order. IntAt does the same for four bytes.
double DoubleAt(const uint8_t* b, size_t at) {
    double v;
    std::memcpy(&v, b + at, 8);
    return v;
}
int32_t IntAt(const uint8_t* b, size_t at) {
    int32_t v;
    std::memcpy(&v, b + at, 4);
    return v;
}

// d lists the expected doubles at the offsets given in ExpectPreset. i32, i48 and count are the
// 32-bit integers at offsets 32, 48 and 176. The remaining fields are expected in each engine
// record that is in use.
struct PresetExpect {
    double d[14];  // positions 0, 8, 16, 24, 40, 56 ... 120 (in this order, 32 and 48 apart)
    int32_t i32, i48, count;
    int32_t engType, engFlags;
    double spool, throttle, pressRatio, absSpool;
};

// The state is serialized and checked field by field. Bytes 128 to 175 must be zero. Four 88-byte
// engine records follow from offset 184, so record k starts at 184 + 88k; for example, record 2
// starts at 360. Records at or beyond the engines count must be entirely zero.
void ExpectPreset(const CPlaneState& st, const PresetExpect& e, int engines) {
    uint8_t b[CPlaneState::kSize];
    st.Serialize(b);
    const size_t doubles[14] = {0, 8, 16, 24, 40, 56, 64, 72, 80, 88, 96, 104, 112, 120};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(DoubleAt(b, doubles[i]), e.d[i]) << "position " << doubles[i];
    EXPECT_EQ(IntAt(b, 32), e.i32);
    EXPECT_EQ(IntAt(b, 48), e.i48);
    EXPECT_EQ(IntAt(b, 176), e.count);
    for (size_t at = 128; at < 176; ++at) EXPECT_EQ(b[at], 0) << "position " << at;
    for (int k = 0; k < 4; ++k) {
        const uint8_t* r = b + 184 + 88 * k;
        if (k < engines) {
            EXPECT_EQ(IntAt(r, 0), e.engType);
            EXPECT_EQ(IntAt(r, 4), e.engFlags);
            EXPECT_EQ(DoubleAt(r, 8), e.spool);
            EXPECT_EQ(DoubleAt(r, 16), 0.0);
            EXPECT_EQ(DoubleAt(r, 24), e.throttle);
            EXPECT_EQ(DoubleAt(r, 48), e.pressRatio);
            EXPECT_EQ(DoubleAt(r, 56), e.absSpool);
            for (size_t at = 32; at < 48; ++at) EXPECT_EQ(r[at], 0);
            for (size_t at = 64; at < 88; ++at) EXPECT_EQ(r[at], 0);
        } else {
            for (size_t at = 0; at < 88; ++at) EXPECT_EQ(r[at], 0) << "engine " << k << " byte " << at;
        }
    }
}

}  // namespace

// The start state is filled with 0x5A before the propeller presets are applied. Any byte the
// preset fails to write therefore shows up as a nonzero byte where zero is expected.
TEST(ScenarioBase, AirborneStartStatesHoldTheirValues) {
    const PresetExpect prop = {{2.355489, 0.613043, 304.8, -25.421121, 45.0, 2.889295, 0.02, 0.015877, -50.372905,
                                12.754444, 0.267032, 0.015608, -0.152777, -0.009532},
                               8098, 2107, 4, 2, 1, 0.543307, 0.543307, 0.0, 0.0};
    const PresetExpect jet = {{2.35509, 0.614397, 457.2, -47.801426, 12.0, 2.921331, 0.03594, -0.003067, -79.430005,
                               17.709357, -0.176888, 0.074469, 0.015956, 0.006462},
                              8097, 2112, 4, 1, 1, 0.43937, 0.299213, 1.20726, 0.43937};
    const PresetExpect level = {{2.35571, 0.61001, 609.6, -39.976535, -56.445333, -0.013689, 0.053232, 0.00271,
                                 75.612414, -0.679604, 0.538631, 0.193865, 0.00842, -0.380145},
                                8099, 2098, 4, 0, 1, 0.692913, 0.692913, 0.0, 0.0};
    CTableHost host;
    CScenario s;
    for (int n : {1, 2}) {
        SCOPED_TRACE("propeller engines " + std::to_string(n));
        std::memset(static_cast<void*>(&g_GameEnv.FlightStat.StartState), 0x5A, sizeof(CPlaneState));
        s.SetAirStartProp(n);
        ExpectPreset(g_GameEnv.FlightStat.StartState, prop, n);
    }
    for (int n : {4, 2}) {
        SCOPED_TRACE("jet engines " + std::to_string(n));
        s.SetAirStartJet(n);
        ExpectPreset(g_GameEnv.FlightStat.StartState, jet, n);
    }
    CPlaneState st;
    // The level-flight state is built into a local CPlaneState. Its last argument sets how many
    // engine records are filled, and the second argument changes the count field from 4 to 2.
    BuildLevelFlightState(&st, 1, 4);
    ExpectPreset(st, level, 1);
    BuildLevelFlightState(&st, 2, 2);  // lesson 11 writes the count 2
    PresetExpect level11 = level;
    level11.count = 2;
    ExpectPreset(st, level11, 2);
    // The game's own reader takes every preset.
    for (const CPlaneState* p : {&st, &g_GameEnv.FlightStat.StartState}) {
        uint8_t b[CPlaneState::kSize];
        p->Serialize(b);
        CPlaneState back;
        EXPECT_EQ(back.Deserialize(b, sizeof(b)), 1);
    }
}

// Each listed lesson has its own time of day and cloud level. Lessons absent from the table, such
// as 0, 6, 99 and -1, give 0 for both.
TEST(ScenarioBase, SkyTablesByLesson) {
    struct Row {
        int lesson, timeOfDay, cloud;
    };
    const Row rows[] = {
        {1, 1, 0},  {2, 1, 2},  {3, 1, 0},  {4, 1, 2},  {5, 1, 6},  {10, 0, 0}, {11, 1, 3},
        {12, 2, 4}, {13, 1, 7}, {15, 1, 2}, {16, 0, 4}, {17, 1, 6}, {18, 1, 4}, {19, 1, 11},
        {20, 3, 4}, {24, 1, 0}, {25, 2, 2}, {0, 0, 0},  {6, 0, 0},  {99, 0, 0}, {-1, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetLessonTimeOfDay(r.lesson), r.timeOfDay) << r.lesson;
        EXPECT_EQ(GetLessonCloudLevel(r.lesson), r.cloud) << r.lesson;
    }
}
