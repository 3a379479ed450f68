// The check chain, the tallies, the advice counters and texts, and a lesson-shaped script run
// through the harness: reminders, failure and completion, a failing check, a crash, a stall.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "career/flight_results.h"
#include "lessons/lesson_scores.h"
#include "lessons/scenario.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/lesson_harness.h"

using lessontest::CTableHost;

// ---- tallies ----

namespace {

struct TallyRow {
    int lesson;
    int max[6];
    // The categories each score entry 0..19 counts in, as a bit mask of categories.
    unsigned entryCats[20];
};

constexpr unsigned C0 = 1, C1 = 2, C2 = 4, C3 = 8, C4 = 16;

const TallyRow kTallies[] = {
    {1, {30, 50, 20, -1, -1, -1}, {C0, 0, C1, C1, C1, C2}},
    {2, {30, -1, 50, 20, -1, -1}, {C0, 0, 0, C2, C2, C2, C2, C2, C2, C2, 0, 0, C3}},
    {3, {30, -1, -1, 70, -1, -1}, {C0, 0, 0, 0, 0, 0, 0, 0, 0, 0, C3, C3, C3}},
    {4, {30, -1, -1, 30, 40, -1}, {C0, 0, 0, C4, 0, 0, 0, 0, 0, C3, 0, 0, C3, C4, C4, C4, C4, C4}},
    {10, {30, -1, 20, 20, 30, -1},
     {C0, 0, 0, C2 | C4, C2, C2, C2, C2, C2, C2, C3, C3, C3, C4, C4, C4, C4, C4}},
    {11, {30, -1, -1, 70, -1, -1}, {C0, 0, 0, 0, 0, 0, C3, 0, 0, 0, C3, C3, 0, 0, C3, 0, 0, 0, C3}},
    {15, {30, -1, 20, 20, 30, -1},
     {C0, 0, 0, C2 | C4, C2, C2, C2, C2 | C3, C2 | C3, C2, C3, C3, C3, C4, C4, C4, C4, C4, C3}},
    {17, {30, -1, 70, -1, -1, -1}, {C0, 0, 0, C2, 0, C2}},
    {18, {30, -1, 50, 20, -1, -1}, {C0, 0, 0, C2, C2, C2, C2, C2, C2, 0, 0, 0, C3}},
};

// The standard tally of the other lessons.
const TallyRow kStandard = {0,
                            {30, -1, 20, 20, 30, -1},
                            {C0, 0, 0, C2 | C4, C2, C2, C2, C2, C2, C3, 0, 0, C3, C4, C4, C4, C4, C4}};

int CountBits(unsigned v) {
    int n = 0;
    for (; v; v &= v - 1) ++n;
    return n;
}

}  // namespace

TEST(Tally, MaximaPerLessonAndEveryEntryInItsCategories) {
    std::vector<std::pair<int, const TallyRow*>> cases;
    for (const TallyRow& r : kTallies) cases.push_back({r.lesson, &r});
    for (int lesson : {5, 12, 13, 16, 19, 20, 24, 25, 0, 7}) cases.push_back({lesson, &kStandard});
    for (const auto& [lesson, row] : cases) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        CTableHost host;
        int sum = 0;
        for (int m : row->max) sum += m > 0 ? m : 0;
        EXPECT_EQ(sum, 100);
        // A flight without penalties scores 100.
        EXPECT_EQ(LessonTally(lesson), 100);
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(g_TallyMax[c], row->max[c]) << "category " << c;
            EXPECT_EQ(g_TallyScore[c], row->max[c]) << "category " << c;
        }
        // Three points off each entry in turn cost three points in each category it counts in.
        for (int n = 0; n < 20; ++n) {
            std::memset(g_CheckScore, 0, sizeof(g_CheckScore));
            g_CheckScore[n] = -3;
            EXPECT_EQ(LessonTally(lesson), 100 - 3 * CountBits(row->entryCats[n])) << "entry " << n;
            for (int c = 0; c < 6; ++c) {
                if (row->max[c] < 0) {
                    EXPECT_EQ(g_TallyScore[c], -1);
                    continue;
                }
                const int expected = row->max[c] - ((row->entryCats[n] >> c) & 1u ? 3 : 0);
                EXPECT_EQ(g_TallyScore[c], expected) << "entry " << n << " category " << c;
            }
        }
    }
}

TEST(Tally, ACategoryBelowZeroAddsNothingAndTakesNothing) {
    CTableHost host;
    CScenario s;
    // 25 points of take-off and climb penalties: category 2 at -5 adds nothing.
    g_CheckScore[4] = -6;
    g_CheckScore[5] = -5;
    g_CheckScore[7] = -14;
    EXPECT_EQ(s.TallyStd(), 80);
    EXPECT_EQ(g_TallyScore[2], -5);
    // Reminders beyond 30 points: category 0 goes negative, the others keep their points.
    g_CheckScore[0] = -45;
    EXPECT_EQ(s.TallyStd(), 50);
    EXPECT_EQ(g_TallyScore[0], -15);
    // A sub-scenario's tally only zeroes the results.
    EXPECT_EQ(s.ClearTally(), 0);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g_TallyScore[c], 0);
}

// The tally as the flight scene hands it on (the flight's score), judged by the results the
// debriefing applies.
TEST(Tally, PassAtEightyAndAnAbortedLessonScoresZero) {
    struct Case {
        int penalty;  // on entry 0
        int aborted;
        int judged;
        int passed;
    };
    const Case cases[] = {{0, 0, 100, 1}, {20, 0, 80, 1}, {21, 0, 79, 0}, {0, 1, 0, 0}, {5, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("penalty " + std::to_string(c.penalty) + " aborted " + std::to_string(c.aborted));
        CTableHost host;
        CScenario s;
        g_CheckScore[0] = -c.penalty;
        CGameEnv env;  // judged on its own: no career record is kept
        env.iScore = s.TallyStd();
        env.bScenarioAbort = c.aborted;
        CGameStat stat;
        const FlightResult r = ApplyFlightResults(stat, env);
        EXPECT_EQ(env.iScore, c.judged);
        EXPECT_EQ(r.bPassed, c.passed);
        EXPECT_EQ(stat.bLastPassed, c.passed);
    }
}

// ---- advice ----

TEST(Advice, CountersSaturateBelowTheFailureMark) {
    CTableHost host;
    struct Step {
        int add;       // 0: mark as failed
        int expected;
    };
    const Step steps[] = {{6, 6}, {200, 206}, {48, 254}, {1, 254}, {250, 254}, {0, 255}, {3, 255}};
    for (const Step& st : steps) {
        if (st.add) AddAdvice(17, st.add);
        else MarkAdviceFailed(17);
        EXPECT_EQ(g_AdviceCount[17], st.expected) << "after adding " << st.add;
    }
    // Out-of-range indices and non-positive additions change nothing.
    uint8_t before[kAdviceCount];
    std::memcpy(before, g_AdviceCount, sizeof(before));
    AddAdvice(-1, 5);
    AddAdvice(50, 5);
    AddAdvice(3, 0);
    AddAdvice(3, -4);
    MarkAdviceFailed(50);
    EXPECT_EQ(std::memcmp(before, g_AdviceCount, sizeof(before)), 0);
    Penalize(2, 15, 3);
    EXPECT_EQ(g_CheckScore[2], -3);
    EXPECT_EQ(g_AdviceCount[15], 3);
    ClearAdviceCounts();
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0);
}

TEST(Advice, TextsAreShiftJisRecords) {
    // A text's first characters, as Shift-JIS: 指示 (0x8E77 0x8EA6), 移動, 誘導路, 機首, 滑走路.
    struct Row {
        int k;
        std::vector<uint8_t> start;
        size_t length;
    };
    const Row rows[] = {
        {1, {0x8E, 0x77, 0x8E, 0xA6}, 46},
        {3, {0x88, 0xDA, 0x93, 0xAE}, 65},
        {4, {0x97, 0x55, 0x93, 0xB1, 0x98, 0x48}, 69},
        {11, {0x8B, 0x40, 0x8E, 0xF1}, 69},
        {21, {0x8A, 0x8A, 0x91, 0x96, 0x98, 0x48}, 36},
        {47, {0x8E, 0x77, 0x8E, 0xA6}, 48},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.k);
        const char* t = g_AdviceText[r.k];
        EXPECT_EQ(std::strlen(t), r.length);
        EXPECT_EQ(std::memcmp(t, r.start.data(), r.start.size()), 0);
        // Every text ends with the full stop 。 (0x81 0x42).
        EXPECT_EQ(static_cast<uint8_t>(t[r.length - 2]), 0x81);
        EXPECT_EQ(static_cast<uint8_t>(t[r.length - 1]), 0x42);
    }
    // Entries 4 and 11 break their line with one line feed.
    for (int k : {3, 4, 11}) EXPECT_NE(std::strchr(g_AdviceText[k], '\n'), nullptr) << k;
    for (int k : {0, 48, 49}) EXPECT_EQ(g_AdviceText[k][0], '\0') << k;
    for (int k = 1; k < 48; ++k) {
        EXPECT_GT(std::strlen(g_AdviceText[k]), 0u) << k;
        // The rest of the record after the text is zero.
        const size_t len = std::strlen(g_AdviceText[k]);
        for (size_t i = len; i < kAdviceTextSize; ++i) EXPECT_EQ(g_AdviceText[k][i], '\0') << k;
    }
    // Pairs the table gives the same words.
    for (auto [a, b] : {std::pair{5, 6}, std::pair{18, 19}, std::pair{21, 41}, std::pair{36, 37}, std::pair{39, 47}})
        EXPECT_STREQ(g_AdviceText[a], g_AdviceText[b]);
}

// ---- the chain ----

TEST(CheckChain, RunsOnlyChecksThatAreEnabledAndArmed) {
    CTableHost host;
    CScenario s;
    host.state.speed = 100.0;
    host.state.throttle = 1.0f;
    // Check 7 armed but not enabled, check 8 enabled but not armed, check 5 both.
    s.m_bCheckActive[7] = 1;
    g_CheckEnable[8] = 1;
    g_CheckEnable[5] = 1;
    s.m_bCheckActive[5] = 1;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.ScoreCheckAll(), 1);
    EXPECT_EQ(s.m_iCheckPhase[7], 0);
    EXPECT_EQ(s.m_iCheckPhase[8], 0);
    EXPECT_GT(s.m_iCheckPhase[5], 1);
    // Slots 1 and 19 pass whatever happens.
    g_CheckEnable[1] = g_CheckEnable[19] = 1;
    s.m_bCheckActive[1] = s.m_bCheckActive[19] = 1;
    EXPECT_EQ(s.ScoreCheckAll(), 1);
}

TEST(CheckChain, StopsAtTheFirstFailingCheck) {
    CTableHost host;
    CScenario s;
    host.state.speed = 60.0;  // fails check 7 (65 and below) and check 8
    for (int n : {7, 8, 18}) {
        g_CheckEnable[n] = 1;
        s.m_bCheckActive[n] = 1;
    }
    int result = 1;
    for (int i = 0; i < 5 && result; ++i) result = s.ScoreCheckAll();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host.LastVoice(), "CLM_FLP1_A.wav");
    EXPECT_EQ(s.m_iCheckPhase[8], 1);  // started in the first frame, never measured
    EXPECT_EQ(s.m_CheckStat[8], 0);
    EXPECT_EQ(s.m_CheckStat[18], 0);
    EXPECT_EQ(g_AdviceCount[17], 255);
    EXPECT_EQ(g_AdviceCount[25], 0);
}

// ---- a lesson-shaped script through the harness ----

namespace {

// The common shape of a lesson: instruct while frozen, wait for the flap lever with three
// reminders, fly one phase with a check armed, then complete.
class ShapeLesson : public CScenario {
public:
    int Init() override { return 1; }
    int Update() override {
        switch (m_iScenarioStatus) {
        case 0: SetFreeze(1); m_iFrameCount = 0; m_iScenarioStatus = 10; break;
        case 10: if (!Wait(60)) m_iScenarioStatus = 11; break;
        case 11: PlayVoice("FL005_001.wav"); m_iScenarioStatus = 12; break;
        case 12:
            if (!IsVoicePlaying()) {
                m_iRetryCount = 0;
                SetFreeze(0);
                m_iScenarioStatus = 20;
            }
            break;
        case 20:
            if (LessonHost().GetFlapLever() != 0) {
                m_iScenarioStatus = 29;
            } else if (++m_iFrameCount >= 150) {
                m_iFrameCount = 0;
                m_iScenarioStatus = 21;
            }
            break;
        case 21: {
            g_CheckScore[0] -= 1;
            AddAdvice(7, 1);
            m_iRetryCount += 1;
            static const char* const kReminders[3] = {"X005A1.wav", "X005A2.wav", "X005A3.wav"};
            PlayVoice(kReminders[m_iRetryCount - 1]);
            m_iScenarioStatus = 22;
            break;
        }
        case 22: if (!IsVoicePlaying()) m_iScenarioStatus = 23; break;
        case 23:
            if (m_iRetryCount < 3) {
                m_iScenarioStatus = 24;
            } else {
                MarkAdviceFailed(7);
                m_iScenarioStatus = 250;
            }
            break;
        case 24: if (!Wait(90)) m_iScenarioStatus = 20; break;
        case 29: m_iRetryCount = 0; m_bCheckActive[7] = 1; m_iScenarioStatus = 30; break;
        case 30: if (!Wait(300)) { DisarmCheck(7); m_iScenarioStatus = 255; } break;
        case 250: if (!Wait(150)) { SetAborted(); return -1; } break;
        case 255: if (!Wait(30)) return 1; break;
        default: break;  // steps not listed do nothing
        }
        return FinishLessonFrame();
    }
    int Tally() override { return TallyStd(); }
};

}  // namespace

TEST(LessonFrame, NominalFlightCompletesWithFullMarks) {
    CTableHost host;
    host.voiceFrames["FL005_001.wav"] = 90;
    ShapeLesson lesson;
    g_CheckEnable[7] = 1;
    host.state.speed = 100.0;
    const auto run = lessontest::RunScript(host, lesson, 2000, 400, [](CTableHost& h, CScenario& s) {
        // The pilot sets the flaps once the instruction is over.
        if (s.m_iScenarioStatus == 20 && h.frame > 200) h.state.flapLever = 2;
    });
    EXPECT_EQ(run.result, 1);
    EXPECT_FALSE(run.stalled);
    EXPECT_EQ(lesson.Tally(), 100);
    EXPECT_EQ(host.VoicesSince(0), (std::vector<std::string>{"FL005_001.wav"}));
    EXPECT_EQ(host.controlLock, 0);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
}

TEST(LessonFrame, ThreeUnansweredRemindersFailAfterTheWait) {
    CTableHost host;
    ShapeLesson lesson;
    const auto run = lessontest::RunScript(host, lesson, 3000, 400);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(host.VoicesSince(0),
              (std::vector<std::string>{"FL005_001.wav", "X005A1.wav", "X005A2.wav", "X005A3.wav"}));
    EXPECT_EQ(g_CheckScore[0], -3);
    EXPECT_EQ(g_AdviceCount[7], 255);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    // The failure waits 150 frames after the last reminder has been spoken.
    const int lastReminder = host.voices.back().frame;
    EXPECT_EQ(run.frames, lastReminder + host.defaultVoiceFrames + 2 + 150);
    // Whatever the tally, the failed lesson is judged 0 and not passed.
    CGameEnv env;
    env.iScore = lesson.Tally();
    env.bScenarioAbort = g_GameEnv.bScenarioAbort;
    CGameStat stat;
    EXPECT_EQ(ApplyFlightResults(stat, env).bPassed, 0);
    EXPECT_EQ(env.iScore, 0);
}

TEST(LessonFrame, AFailingCheckEndsTheLessonInTheSameFrame) {
    CTableHost host;
    ShapeLesson lesson;
    g_CheckEnable[7] = 1;
    host.state.speed = 50.0;  // below every climb band
    const auto run = lessontest::RunScript(host, lesson, 2000, 400, [](CTableHost& h, CScenario&) {
        h.state.flapLever = 2;
    });
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(lesson.m_iScenarioStatus, CScenario::kStepFailed);
    EXPECT_EQ(host.LastVoice(), "CLM_FLP1_A.wav");
    // The abort ends the lesson at once, without the failure step's wait.
    EXPECT_LT(run.frames, 60 + 2 + 30 + 10);
}

TEST(LessonFrame, ACrashMakesTheNextFrameFail) {
    CTableHost host;
    ShapeLesson lesson;
    for (int i = 0; i < 20; ++i) {
        host.NextFrame();
        ASSERT_EQ(lesson.Update(), 0);
    }
    g_GameEnv.bScenarioAbort = 1;  // the aircraft object reports a crash
    host.NextFrame();
    EXPECT_EQ(lesson.Update(), -1);
    EXPECT_EQ(lesson.m_iScenarioStatus, 10);
}

TEST(LessonFrame, TheHarnessFlagsAScriptThatStalls) {
    CTableHost host;
    ShapeLesson lesson;
    lesson.m_iScenarioStatus = 10350;  // a step no table defines
    const auto run = lessontest::RunScript(host, lesson, 5000, 600);
    EXPECT_TRUE(run.stalled);
    EXPECT_EQ(run.stalledStep, 10350);
    EXPECT_EQ(run.frames, 600);
    EXPECT_EQ(run.result, 0);
}
