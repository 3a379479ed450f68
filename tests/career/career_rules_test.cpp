// The career's rules without a screen: the career order, the lesson marks, what a finished
// flight writes into the progress record, the comment and advice the debriefing chooses, the
// next scene and career reset of the save screen, and the logbook window's rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "career/debriefing_scene.h"
#include "career/flight_results.h"
#include "career/licence_widgets.h"
#include "career/logbook_list.h"
#include "career/save_scene.h"
#include "career/status_panel.h"
#include "engine/obj/command_list.h"
#include "engine/sprite/text_widgets.h"
#include "engine/util/random.h"
#include "lessons/lesson_scores.h"
#include "menus/scene.h"
#include "state/game_env.h"
#include "state/game_stat.h"

namespace {

// A new pilot and a finished flight of a lesson with its score.
class Results : public ::testing::Test {
protected:
    // Each test starts from a fresh pilot and a cleared flight. All six tally slots are set to 20
    // so that a later change to one of them shows up, as the aborted flight's test relies on.
    void SetUp() override {
        g_GameStat = CGameStat();
        g_GameStat.Init();
        g_GameEnv.SetDefaults();
        g_GameEnv.FlightStat = CFlightStat();
        g_GameEnv.iScore = 0;
        g_GameEnv.bScenarioAbort = 0;
        g_GameEnv.iFlightSeconds = 0;
        g_CareerComplete = 0;
        for (int k = 0; k < 6; ++k) {
            g_TallyScore[k] = 20;
            g_TallyMax[k] = 20;
        }
    }
    // Writes the lesson, flight kind, play mode, score and abort flag into the global environment,
    // then applies the results to the global record. The defaults, kind 1 and mode 1, are the
    // career flight that these tests see recorded in the logbook and the lesson table.
    FlightResult Fly(int lesson, int score, int kind = 1, int mode = 1, int abort = 0) {
        g_GameEnv.FlightStat.iLessonNo = lesson;
        g_GameEnv.FlightStat.iFlightKind = kind;
        g_GameEnv.FlightStat.iPlayMode = mode;
        g_GameEnv.iScore = score;
        g_GameEnv.bScenarioAbort = abort;
        return ApplyFlightResults(g_GameStat, g_GameEnv);
    }
    // This is a reference to the global record, so every assertion reads exactly what
    // ApplyFlightResults wrote.
    CGameStat& gs = g_GameStat;
};

}  // namespace

// Starting from 0, each NextCareerLesson call must give the next entry of the order, and each
// entry must count as a career lesson. Lessons 6 to 9, 14 and 21 to 23 are skipped.
TEST(CareerOrder, NextLessonMarkAndTitle) {
    const int order[] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 24, 25};
    int last = 0;
    for (int n : order) {
        EXPECT_EQ(NextCareerLesson(last), n) << "after " << last;
        EXPECT_EQ(IsCareerLessonNo(n), 1) << n;
        last = n;
    }
    // Lesson 25 is the last, so its successor is 0, like that of any number outside the order.
    for (int n : {6, 7, 8, 9, 14, 21, 22, 23, 25, 26, -1, 99}) EXPECT_EQ(NextCareerLesson(n), 0) << n;
    for (int n : {0, 6, 14, 21, 26, -3}) EXPECT_EQ(IsCareerLessonNo(n), 0) << n;
    // GetNextLesson follows the same order from the last passed lesson, so after 13 it gives 15,
    // not 14.
    CGameStat s;
    s.iLastPassedLesson = 13;
    EXPECT_EQ(s.GetNextLesson(), 15);
    // The marks count 1 to 5, then 6 for lesson 10, then restart at 1 for lesson 11 and again for
    // lesson 16. Lesson 7 is outside the career but still gets mark 7, and lesson 0 gets mark 0.
    const std::vector<std::pair<int, int>> marks = {{1, 1}, {5, 5}, {10, 6}, {11, 1}, {13, 3}, {15, 4},
                                                    {16, 1}, {20, 5}, {24, 6}, {25, 7}, {7, 7}, {0, 0}};
    for (auto [lesson, mark] : marks) EXPECT_EQ(LessonMark(lesson), mark) << lesson;
    // Title positions step 24 in v from 98: lesson 10 lands at u 256, v 194 (98 + 24 × 4), and
    // lesson 25 at v 386 (98 + 24 × 12).
    int u = 0, v = 0;
    LessonTitleUV(1, &u, &v);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 98);
    LessonTitleUV(10, &u, &v);
    EXPECT_EQ(u, 256);
    EXPECT_EQ(v, 98 + 24 * 4);
    LessonTitleUV(25, &u, &v);
    EXPECT_EQ(v, 98 + 24 * 12);
}

// A damaged record never reaches the career: the last passed lesson must be 0 or a career
// lesson, failure counts 0..9, best scores 0..100.
TEST(CareerOrder, RecordsWithValuesTheCareerCannotUseAreRefused) {
    // The good record sits on every upper limit at once (last passed 24, nine failures, best score
    // 100), so each limit is shown to be accepted before each spoiled copy is shown to be refused.
    std::vector<uint8_t> bytes(CGameStat::kStoredSize);
    CGameStat good;
    good.Init();
    good.iLastPassedLesson = 24;
    good.LessonTable[24].iFailCount = 9;
    good.LessonTable[24].iBestScore = 100;
    good.Serialize(bytes.data());
    CGameStat in;
    EXPECT_TRUE(in.Deserialize(bytes.data(), bytes.size()));
    EXPECT_EQ(in.iLastPassedLesson, 24);

    // Each case moves exactly one field one step past its range, so a refusal can only come from
    // that field.
    struct Case {
        const char* what;
        void (*spoil)(CGameStat&);
    };
    const Case cases[] = {
        {"last passed lesson 14", [](CGameStat& s) { s.iLastPassedLesson = 14; }},
        {"last passed lesson -1", [](CGameStat& s) { s.iLastPassedLesson = -1; }},
        {"last passed lesson 26", [](CGameStat& s) { s.iLastPassedLesson = 26; }},
        {"ten failures", [](CGameStat& s) { s.LessonTable[3].iFailCount = 10; }},
        {"negative failures", [](CGameStat& s) { s.LessonTable[0].iFailCount = -1; }},
        {"best score 101", [](CGameStat& s) { s.LessonTable[25].iBestScore = 101; }},
        {"negative best score", [](CGameStat& s) { s.LessonTable[12].iBestScore = -5; }},
    };
    // Each spoiled copy is serialized over the same buffer and read into a target preset to last
    // passed lesson 5. Refusal must return false and leave that 5, so a record that is partly read
    // and then refused would be caught.
    for (const Case& c : cases) {
        CGameStat bad = good;
        c.spoil(bad);
        bad.Serialize(bytes.data());
        CGameStat target;
        target.iLastPassedLesson = 5;
        EXPECT_FALSE(target.Deserialize(bytes.data(), bytes.size())) << c.what;
        EXPECT_EQ(target.iLastPassedLesson, 5) << c.what << ": the record must stay as it was";
    }
}

// 79 is a failure and 80 a pass. The failure counts once and still stays 1 after the pass, while
// the best score follows the higher flight. Each career flight adds its own logbook line, in
// order.
TEST_F(Results, PassMarkIsEightyAndACareerPassIsRecorded) {
    FlightResult r = Fly(1, 79);
    EXPECT_EQ(r.bPassed, 0);
    EXPECT_EQ(gs.bLastPassed, 0);
    EXPECT_EQ(gs.LessonTable[1].iFailCount, 1);
    EXPECT_EQ(gs.LessonTable[1].bPassed, 0);
    EXPECT_EQ(gs.LessonTable[1].iBestScore, 79);
    EXPECT_EQ(gs.iLastPassedLesson, 0);

    r = Fly(1, 80);
    EXPECT_EQ(r.bPassed, 1);
    EXPECT_EQ(gs.bLastPassed, 1);
    EXPECT_EQ(gs.LessonTable[1].bPassed, 1);
    EXPECT_EQ(gs.LessonTable[1].iFailCount, 1);
    EXPECT_EQ(gs.LessonTable[1].iBestScore, 80);
    EXPECT_EQ(gs.iLastPassedLesson, 1);
    EXPECT_EQ(gs.GetNextLesson(), 2);
    // A pass of lesson 1 opens the first menu; the second stays shut until lesson 3 is passed, as
    // the next test traces.
    EXPECT_EQ(gs.bMenuOpen1, 1);
    EXPECT_EQ(gs.bMenuOpen2, 0);
    // This is an ASSERT because the lines below index the logbook's first two entries.
    ASSERT_EQ(gs.iLogCount, 2);
    EXPECT_EQ(gs.Logbook[0].iScore, 79);
    EXPECT_EQ(gs.Logbook[0].bPassed, 0);
    EXPECT_EQ(gs.Logbook[1].iLessonNo, 1);
    EXPECT_EQ(gs.Logbook[1].iScore, 80);
    EXPECT_EQ(gs.Logbook[1].bPassed, 1);
    // The entry's date comes from the clock, so only its ranges are checked.
    EXPECT_GE(gs.Logbook[1].iMonth, 1);
    EXPECT_LE(gs.Logbook[1].iMonth, 12);
    EXPECT_GE(gs.Logbook[1].iDay, 1);

    // A failed re-flight clears the pass; the best score stays.
    Fly(1, 60);
    EXPECT_EQ(gs.LessonTable[1].bPassed, 0);
    EXPECT_EQ(gs.LessonTable[1].iBestScore, 80);
}

// The abort zeroes the environment's score before the pass check, so 95 still fails. The first
// five tally slots become -1 while the sixth keeps its 20. The logbook line and the best score
// both show 0.
TEST_F(Results, AnAbortedFlightFailsWithScoreZeroWhateverItsTally) {
    const FlightResult r = Fly(2, 95, 1, 1, 1);
    EXPECT_EQ(r.bPassed, 0);
    EXPECT_EQ(g_GameEnv.iScore, 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(g_TallyScore[k], -1) << k;
    EXPECT_EQ(g_TallyScore[5], 20);
    EXPECT_EQ(gs.LessonTable[2].iFailCount, 1);
    EXPECT_EQ(gs.LessonTable[2].iBestScore, 0);
    ASSERT_EQ(gs.iLogCount, 1);
    EXPECT_EQ(gs.Logbook[0].iScore, 0);
    EXPECT_EQ(gs.Logbook[0].bPassed, 0);
}

// A practice flight (kind 5, mode 5) at 95 raises only the best score. It still sets bLastPassed,
// since 95 is at least 80, but it writes no pass, logbook line or unlock. A replay (mode 4) at 100
// then changes neither the best score nor the fail count.
TEST_F(Results, PracticeOnlyRaisesTheBestScoreAndAReplayChangesNothing) {
    Fly(12, 95, 5, 5);
    EXPECT_EQ(gs.LessonTable[12].iBestScore, 95);
    EXPECT_EQ(gs.LessonTable[12].bPassed, 0);
    EXPECT_EQ(gs.iLogCount, 0);
    EXPECT_EQ(gs.iLastPassedLesson, 0);
    EXPECT_EQ(gs.bPlaneOpen[1], 0);
    EXPECT_EQ(gs.bLastPassed, 1);

    Fly(12, 100, 1, 4);
    EXPECT_EQ(gs.LessonTable[12].iBestScore, 95) << "a replay must not raise the best score";
    EXPECT_EQ(gs.iLogCount, 0);
    EXPECT_EQ(gs.LessonTable[12].iFailCount, 0);
}

// Passing licence lesson 10 sets achievement 0 and record flag 2 with a date, opens aircraft 3 and
// location 1, and gives 20 free-flight minutes. The year is overwritten by hand before re-flying,
// to show that the second pass keeps the first date.
TEST_F(Results, LicenceLessonsUnlockAndDateTheirFlagsOnce) {
    Fly(10, 90);
    EXPECT_EQ(gs.bAchieved[0], 1);
    EXPECT_EQ(gs.bRecordSet[2], 1) << "the licence flags are records 2..7";
    EXPECT_NE(gs.RecordDates[2].wYear, 0);
    EXPECT_EQ(gs.bPlaneOpen[3], 1);
    EXPECT_EQ(gs.bLocationOpen[1], 1);
    EXPECT_EQ(gs.iFreeFlightMin, 20);
    gs.RecordDates[2].wYear = 1999;
    Fly(10, 95);
    EXPECT_EQ(gs.RecordDates[2].wYear, 1999) << "a flag is dated once";

    // Lesson 15 opens aircraft 4 together with achievement 5, time slot 0 and music 4, and raises
    // the free-flight minutes to 30.
    Fly(15, 85);
    EXPECT_EQ(gs.bAchieved[1], 1);
    EXPECT_EQ(gs.bPlaneOpen[4], 1);
    EXPECT_EQ(gs.bAchieved[5], 1) << "the rating that goes with aircraft 4";
    EXPECT_EQ(gs.bTimeOpen[0], 1);
    EXPECT_EQ(gs.bBgmOpen[4], 1);
    EXPECT_EQ(gs.iFreeFlightMin, 30);
}

// Each row gives the flight and the two menu flags expected after it. The practice pass of lesson
// 3 at 95 opens nothing. Lesson 1 at 70 fails, and at 85 opens practice. Lesson 3 at 60 leaves
// free flight shut, and at 80 opens it. The failure of lesson 4 at 30 closes neither menu.
TEST_F(Results, PassesOpenPracticeFromLessonOneAndFreeFlightFromLessonThree) {
    // Career flights in order (kind 1), a practice pass (kind 5) first: it opens nothing.
    const struct {
        int lesson, score, kind, practice, free;
    } flights[] = {{3, 95, 5, 0, 0}, {1, 70, 1, 0, 0}, {1, 85, 1, 1, 0}, {2, 90, 1, 1, 0},
                   {3, 60, 1, 1, 0}, {3, 80, 1, 1, 1},  {4, 30, 1, 1, 1}};
    for (const auto& f : flights) {
        Fly(f.lesson, f.score, f.kind);
        EXPECT_EQ(gs.bMenuOpen1, f.practice) << "lesson " << f.lesson << " scored " << f.score;
        EXPECT_EQ(gs.bMenuOpen2, f.free) << "lesson " << f.lesson << " scored " << f.score;
    }
}

// 91 is above the line, so it earns the bonus without completing the career. 90 is not, so the
// same lesson then clears the bonus flag and completes the career instead, setting the global
// completion flag the save screen reads.
TEST_F(Results, LessonTwentyFourEarnsTheBonusAboveNinetyElseCompletesTheCareer) {
    FlightResult r = Fly(24, 91);
    EXPECT_EQ(gs.bBonusEarned, 1);
    EXPECT_EQ(r.bCareerComplete, 0);
    EXPECT_EQ(g_CareerComplete, 0);
    EXPECT_EQ(gs.bAchieved[2], 1);
    EXPECT_EQ(gs.bAchieved[3], 1);
    EXPECT_EQ(gs.bLocationOpen[4], 1);

    r = Fly(24, 90);
    EXPECT_EQ(gs.bBonusEarned, 0);
    EXPECT_EQ(r.bCareerComplete, 1);
    EXPECT_EQ(g_CareerComplete, 1);
    EXPECT_EQ(gs.bGameCleared, 1);
    EXPECT_EQ(gs.iFreeFlightMin, 60);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(gs.bTimeOpen[k], 1);
    EXPECT_EQ(gs.bPlaneOpen[14], 0) << "lesson 24 had failed attempts: no perfect career";
}

// A best score of 100 on every career lesson before 25, plus 100 on lesson 25, opens all aircraft
// 0 to 14.
TEST_F(Results, APerfectCareerOpensEveryAircraft) {
    for (int n = 1; n <= 24; ++n)
        if (IsCareerLessonNo(n) != 0) gs.LessonTable[n].iBestScore = 100;
    Fly(25, 100);
    EXPECT_EQ(gs.bGameCleared, 1);
    for (int k = 0; k <= 14; ++k) EXPECT_EQ(gs.bPlaneOpen[k], 1) << k;

    // One failure anywhere and the second kind of completion opens nothing beyond the lessons.
    SetUp();
    // The same setup on a reset pilot, with a single failure on lesson 3, keeps aircraft 14 shut
    // while aircraft 5 still opens.
    for (int n = 1; n <= 24; ++n)
        if (IsCareerLessonNo(n) != 0) gs.LessonTable[n].iBestScore = 100;
    gs.LessonTable[3].iFailCount = 1;
    Fly(25, 100);
    EXPECT_EQ(gs.bPlaneOpen[14], 0);
    EXPECT_EQ(gs.bPlaneOpen[5], 1);
}

// The first nine failures only count up. The tenth returns game over and resets the lesson's count
// to 0.
TEST_F(Results, TheTenthFailureIsGameOverAndAFullLogbookTakesNoLine) {
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(Fly(3, 10).bGameOver, 0) << i;
    EXPECT_EQ(gs.LessonTable[3].iFailCount, 9);
    const FlightResult r = Fly(3, 10);
    EXPECT_EQ(r.bGameOver, 1);
    EXPECT_EQ(gs.LessonTable[3].iFailCount, 0);

    // With the logbook at 250 entries, a pass adds no line but is still recorded in the lesson
    // table and as the last passed lesson.
    gs.iLogCount = 250;
    Fly(4, 88);
    EXPECT_EQ(gs.iLogCount, 250);
    EXPECT_EQ(gs.LessonTable[4].bPassed, 1);
    EXPECT_EQ(gs.iLastPassedLesson, 4);
}

// Lesson 31 is past the lesson table, so the table is compared byte for byte with its copy from
// before the flight.
TEST_F(Results, ALessonNumberOutsideTheTableTouchesNoRow) {
    const CGameStat before = gs;
    Fly(31, 95, 5, 5);
    EXPECT_EQ(std::memcmp(before.LessonTable, gs.LessonTable, sizeof gs.LessonTable), 0);
}

// Instructor 0 takes the M_ files and instructor 1 the W_ files. For lesson 1 the score bands are
// tried at both edges across the two instructors: 100 A, 95–99 B, 85–94 C, 80–84 D, 50–79 E, 0–49
// F. Licence lessons at 100 use G100_, lessons 24 and 25 when passed use G_, and failures use
// BAD_. The count is the number of files in that band for that instructor.
TEST(DebriefChoice, CommentBandsAndFilesStayWithinEachInstructorsSet) {
    struct Case {
        int lesson, score, instructor;
        const char* prefix;
        int count;
    };
    const Case cases[] = {
        {1, 100, 0, "media\\data\\M_DEB_A", 6}, {1, 99, 0, "media\\data\\M_DEB_B", 8},
        {1, 95, 1, "media\\data\\W_DEB_B", 6},  {1, 94, 0, "media\\data\\M_DEB_C", 7},
        {1, 85, 1, "media\\data\\W_DEB_C", 5},  {1, 84, 1, "media\\data\\W_DEB_D", 4},
        {1, 80, 0, "media\\data\\M_DEB_D", 7},  {1, 79, 1, "media\\data\\W_DEB_E", 3},
        {1, 50, 0, "media\\data\\M_DEB_E", 8},  {1, 49, 1, "media\\data\\W_DEB_F", 6},
        {1, 0, 0, "media\\data\\M_DEB_F", 7},   {10, 100, 0, "media\\data\\M_G100_", 3},
        {15, 100, 1, "media\\data\\W_G100_", 1}, {24, 80, 0, "media\\data\\M_G_", 3},
        {25, 99, 1, "media\\data\\W_G_", 1},    {10, 79, 0, "media\\data\\M_BAD_", 4},
        {24, 0, 1, "media\\data\\W_BAD_", 4},
    };
    // With seed 7, 200 draws must each start with the band's prefix and end in .wav. The character
    // after the prefix is mapped to an index: 'C' gives 2 and '3' also gives 2. That index must
    // stay below the count, and every index must turn up at least once.
    for (const Case& c : cases) {
        std::vector<int> seen(10, 0);
        GameSrand(7);
        for (int i = 0; i < 200; ++i) {
            const std::string v = ChooseDebriefVoice(c.lesson, c.score, c.instructor);
            ASSERT_EQ(v.rfind(c.prefix, 0), 0u) << v << " for score " << c.score;
            ASSERT_EQ(v.substr(v.size() - 4), ".wav");
            const char tag = v[std::strlen(c.prefix)];
            const int k = tag >= 'A' && tag <= 'Z' ? tag - 'A' : tag - '1';
            ASSERT_GE(k, 0) << v;
            ASSERT_LT(k, c.count) << v;
            seen[k] = 1;
        }
        int distinct = 0;
        for (int s : seen) distinct += s;
        EXPECT_EQ(distinct, c.count) << c.prefix << ": every file of the band is chosen now and then";
    }
    // A pinned seed gives the same comment.
    GameSrand(1234);
    const std::string a = ChooseDebriefVoice(3, 70, 0);
    GameSrand(1234);
    EXPECT_EQ(ChooseDebriefVoice(3, 70, 0), a);
}

// With all counters zero, index 0 is chosen and its text is empty. With ties at 12 between
// counters 7 and 3, the lower index, 3, wins. A counter of 255 at index 49 then outranks them.
// Indexes 50 and -1 give empty text.
TEST(DebriefChoice, AdviceIsTheLargestCounterLowestIndexOnTiesAndReadsAsJapanese) {
    ClearAdviceCounts();
    EXPECT_EQ(ChooseAdviceIndex(), 0);
    EXPECT_TRUE(AdviceTextUtf8(0).empty());
    g_AdviceCount[7] = 12;
    g_AdviceCount[3] = 12;
    g_AdviceCount[40] = 11;
    EXPECT_EQ(ChooseAdviceIndex(), 3);
    g_AdviceCount[49] = 255;
    EXPECT_EQ(ChooseAdviceIndex(), 49);
    ClearAdviceCounts();
    EXPECT_EQ(AdviceTextUtf8(1), "指示どおりにエンジンを掛けるようにしましょう。");
    EXPECT_TRUE(AdviceTextUtf8(50).empty());
    EXPECT_TRUE(AdviceTextUtf8(-1).empty());
}

namespace {

// The save screen's decision for a flight.
class SaveDecision : public Results {
protected:
    // Sets the flight and the pass flag, clears the replay-running flag, and runs a fresh save
    // screen's decision. The result is read back from the global next-scene value that Decide
    // writes.
    int Decide(int lesson, int passed, int kind = 1, int mode = 1) {
        g_GameEnv.FlightStat.iLessonNo = lesson;
        g_GameEnv.FlightStat.iFlightKind = kind;
        g_GameEnv.FlightStat.iPlayMode = mode;
        gs.bLastPassed = passed;
        g_bSaveReplayRunning = 0;
        CObjScn1012 screen;
        screen.Decide();
        return g_SaveNextScene;
    }
};

}  // namespace

// Only licence lessons passed, lessons 24 and 25 passed, and practice flights leave the main menu
// as the next scene. Lesson 24 goes to the bonus scene only while bBonusEarned is set.
TEST_F(SaveDecision, NextSceneByFlight) {
    EXPECT_EQ(Decide(3, 1), SCENE_MAIN_MENU);
    EXPECT_EQ(Decide(3, 0), SCENE_MAIN_MENU);
    EXPECT_EQ(Decide(10, 1), SCENE_LICENCE);
    EXPECT_EQ(Decide(15, 1), SCENE_LICENCE);
    EXPECT_EQ(Decide(15, 0), SCENE_MAIN_MENU);
    gs.bBonusEarned = 1;
    EXPECT_EQ(Decide(24, 1), SCENE_BONUS);
    gs.bBonusEarned = 0;
    EXPECT_EQ(Decide(24, 1), SCENE_ALL_LESSONS_DONE);
    EXPECT_EQ(Decide(25, 1), SCENE_ALL_LESSONS_DONE);
    EXPECT_EQ(Decide(12, 1, 5, 5), SCENE_PRACTICE_MENU);
    EXPECT_EQ(Decide(0, 0, 2, 2), SCENE_MAIN_MENU);
    EXPECT_EQ(Decide(10, 1, 1, 4), SCENE_MAIN_MENU) << "a replay watched from the replay list";
}

// The first visit picks the licence scene. On the return from its own replay (mode 4, running flag
// set), the screen keeps that choice instead of the main menu that a plain mode-4 flight gets, and
// it clears the flag.
TEST_F(SaveDecision, TheVisitAfterItsOwnReplayKeepsTheFirstChoice) {
    EXPECT_EQ(Decide(10, 1), SCENE_LICENCE);
    // The replay has set the play mode to 4; the screen comes back.
    g_GameEnv.FlightStat.iPlayMode = 4;
    g_bSaveReplayRunning = 1;
    CObjScn1012 again;
    again.Decide();
    EXPECT_EQ(g_SaveNextScene, SCENE_LICENCE);
    EXPECT_EQ(g_bSaveReplayRunning, 0);
}

// The global completion flag makes the decision reset the career: last passed lesson, bonus,
// logbook, fail counts and pass flags, but not the best scores. The flag is cleared, so the reset
// cannot run twice.
TEST_F(SaveDecision, CompletionResetsTheCareerOnceAndFlightTimeOpensLiveries) {
    gs.iLastPassedLesson = 24;
    gs.bBonusEarned = 1;
    gs.iLogCount = 40;
    gs.LessonTable[5].iFailCount = 3;
    gs.LessonTable[5].bPassed = 1;
    gs.LessonTable[5].iBestScore = 88;
    g_CareerComplete = 1;
    EXPECT_EQ(Decide(25, 1), SCENE_ALL_LESSONS_DONE);
    EXPECT_EQ(g_CareerComplete, 0);
    EXPECT_EQ(gs.iLastPassedLesson, 0);
    EXPECT_EQ(gs.bBonusEarned, 0);
    EXPECT_EQ(gs.iLogCount, 0);
    EXPECT_EQ(gs.LessonTable[5].iFailCount, 0);
    EXPECT_EQ(gs.LessonTable[5].bPassed, 0);
    EXPECT_EQ(gs.LessonTable[5].iBestScore, 88);

    // Aircraft 12 stays shut on flight time alone until aircraft 4 is open. Aircraft 13 waits for
    // more minutes in the second and third totals, and aircraft 14 waits for bGameCleared.
    gs.iTotalMinutes[0] = 100;
    gs.iTotalMinutes[1] = 20;
    Decide(0, 0, 2, 2);
    EXPECT_EQ(gs.bPlaneOpen[12], 0) << "only after lesson 15 opened aircraft 4";
    gs.bPlaneOpen[4] = 1;
    Decide(0, 0, 2, 2);
    EXPECT_EQ(gs.bPlaneOpen[12], 1);
    EXPECT_EQ(gs.bPlaneOpen[13], 0);
    gs.iTotalMinutes[1] = 60;
    gs.iTotalMinutes[2] = 80;
    Decide(0, 0, 2, 2);
    EXPECT_EQ(gs.bPlaneOpen[13], 1);
    EXPECT_EQ(gs.bPlaneOpen[14], 0);
    gs.bGameCleared = 1;
    Decide(0, 0, 2, 2);
    EXPECT_EQ(gs.bPlaneOpen[14], 1);
}

// 29 seconds of flight offer no replay; 30 do.
TEST_F(SaveDecision, TheReplayIsOfferedFromThirtySeconds) {
    g_GameEnv.iFlightSeconds = 29;
    Decide(3, 1);
    EXPECT_EQ(g_bReplayOffered, 0);
    g_GameEnv.iFlightSeconds = 30;
    Decide(3, 1);
    EXPECT_EQ(g_bReplayOffered, 1);
}

namespace {

// A row counts as shown when the first item in that row is visible.
bool RowShown(const CLogbookList& list, int row) { return list.m_pItems[row][0]->m_bVisible != 0; }

}  // namespace

// With an empty logbook, all four rows and both arrows are hidden, while the row lines stay
// visible.
TEST_F(Results, LogbookRowsAndArrowsFollowTheEntries) {
    CLogbookList list;
    list.Create();
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(RowShown(list, r));
    EXPECT_EQ(list.m_pUpArrow->m_bVisible, 0);
    EXPECT_EQ(list.m_pDownArrow->m_bVisible, 0);
    EXPECT_EQ(list.m_pLines[0][0]->m_bVisible, 1) << "row lines stay";

    for (int i = 0; i < 7; ++i) {
        // Seven entries alternate between lessons 1 and 15, with the third field 10 + i and a
        // score of 70 + i. Entry 2 has a pass value of 2.
        gs.Logbook[i] = {0, 5, 10 + i, i % 2 == 0 ? 1 : 15, 70 + i, i == 2 ? 2 : 1};
    }
    gs.iLogCount = 3;
    // Filling from entry 0 with three entries shows rows 0 to 2 and hides row 3. Row 1 displays
    // 11, 71 and lesson 15's mark, 4.
    list.ScrollTo(0);
    EXPECT_TRUE(RowShown(list, 2));
    EXPECT_FALSE(RowShown(list, 3));
    EXPECT_EQ(list.m_pNumbers[1][1]->m_iValue, 11);
    EXPECT_EQ(list.m_pNumbers[1][3]->m_iValue, 71);
    EXPECT_EQ(list.m_pNumbers[1][2]->m_iValue, 4) << "lesson 15's mark, through the lesson table";
    // Only exactly 1 is a pass.
    EXPECT_EQ(static_cast<int>(list.m_pItems[0][11]->m_fV0 * 512.0f + 0.5f), 0);
    EXPECT_EQ(static_cast<int>(list.m_pItems[2][11]->m_fV0 * 512.0f + 0.5f), 25);

    // With seven entries and four rows, the first row stops at 3 (7 − 4) after five presses. The
    // down arrow hides at the end and comes back after one step up.
    gs.iLogCount = 7;
    CPanelLog panel;
    panel.Create();
    CCommandList cmds;
    cmds.SetSize(8);
    auto press = [&](int code) {
        cmds.Clear();
        cmds.Add(code, 0);
        panel.Update(&cmds);
    };
    for (int i = 0; i < 5; ++i) press(MENU_DOWN);
    EXPECT_EQ(panel.m_iFirstRow, 3);
    EXPECT_EQ(panel.m_pList->m_pUpArrow->m_bVisible, 1);
    EXPECT_EQ(panel.m_pList->m_pDownArrow->m_bVisible, 0);
    press(MENU_UP_PAD);
    EXPECT_EQ(panel.m_iFirstRow, 2);
    EXPECT_EQ(panel.m_pList->m_pDownArrow->m_bVisible, 1);

    // Four entries fill the four rows exactly, so a down press leaves the first row at 0.
    gs.iLogCount = 4;
    CPanelLog small;
    small.Create();
    cmds.Clear();
    cmds.Add(MENU_DOWN, 0);
    small.Update(&cmds);
    EXPECT_EQ(small.m_iFirstRow, 0) << "four entries do not scroll";

    // A lesson number from a damaged file shows no lesson, and nothing reads past the table.
    gs.iLogCount = 1;
    // Lesson 400 keeps the row itself shown but hides its lesson item and the mark's digit.
    gs.Logbook[0].iLessonNo = 400;
    list.ScrollTo(0);
    EXPECT_TRUE(RowShown(list, 0));
    EXPECT_EQ(list.m_pItems[0][4]->m_bVisible, 0);
    EXPECT_EQ(list.m_pNumbers[0][2]->m_Digits[1].m_bVisible, 0);
}

// Digits are read back as u times 512, rounded. Small digits start at 321 in steps of 8, with 490
// as the blank. For 305 in four places, the leading zero is blank, the inner zero is shown, and a
// value of 0 still shows its last digit. Two medium places show 123 as 2 and 3, and put 9 in the
// first place for 100000. The large strip (1 + 19 × d), with blanking off, shows 7 as 0 0 7.
TEST(LicenceDigits, LowDigitsBlankLeadingZerosAndTheStrips) {
    auto u = [](CLicenceDigits& d, int i) { return static_cast<int>(d.m_Digits[i].m_fU0 * 512.0f + 0.5f); };
    CDigitDisplayS s(4);
    s.Create();
    s.SetValue(305);
    EXPECT_EQ(u(s, 0), 490);
    EXPECT_EQ(u(s, 1), 321 + 8 * 3);
    EXPECT_EQ(u(s, 2), 321);
    EXPECT_EQ(u(s, 3), 321 + 8 * 5);
    s.SetValue(0);
    EXPECT_EQ(u(s, 2), 490);
    EXPECT_EQ(u(s, 3), 321);
    CDigitDisplayM m(2);
    m.Create();
    m.SetValue(123);
    EXPECT_EQ(u(m, 0), 210 + 10 * 2);
    EXPECT_EQ(u(m, 1), 210 + 10 * 3);
    m.SetValue(100000);
    EXPECT_EQ(u(m, 0), 210 + 10 * 9);
    CDigitDisplayL l(3);
    l.m_bBlankZeros = 0;
    l.Create();
    l.SetValue(7);
    EXPECT_EQ(u(l, 0), 1);
    EXPECT_EQ(u(l, 1), 1);
    EXPECT_EQ(u(l, 2), 1 + 19 * 7);
}

// The label asks for red, but its line is drawn at 1, 1, 1. Fourteen characters fit, with the
// terminator at index 14, and an emptied name refreshes to empty text.
TEST(PilotNameLabel, ShowsTheNameInNearBlackWhateverTheColourAsked) {
    g_GameStat = CGameStat();
    const char16_t name[] = u"ABCDEFGHIJKLMN";
    std::memcpy(g_GameStat.wszPilotName, name, sizeof name);
    CPilotNameLabel label;
    label.SetColor(255, 0, 0, 255);
    label.SetPos(117, 129);
    EXPECT_EQ(label.m_pLine->m_iR, 1);
    EXPECT_EQ(label.m_pLine->m_iG, 1);
    EXPECT_EQ(label.m_pLine->m_iB, 1);
    EXPECT_EQ(label.m_pLine->m_szText[13], u'N');
    EXPECT_EQ(label.m_pLine->m_szText[14], 0);
    g_GameStat.wszPilotName[0] = 0;
    label.Refresh();
    EXPECT_EQ(label.m_pLine->m_szText[0], 0);
}

// The last line is missing before any pass, and the next line is missing after lesson 25. Each
// mark is LessonMark of that lesson, so 13 is followed by lesson 15's mark, 4. The minute totals
// of 100 and 25 come to 125 and show as 2 hours 5 minutes.
TEST_F(Results, StatusPanelShowsTheLastAndNextLessonAndTheFlightTime) {
    struct Case {
        int last;
        bool lastLine, nextLine;
        int lastMark, nextMark;
    };
    const Case cases[] = {{0, false, true, 0, 1}, {5, true, true, 5, 6}, {13, true, true, 3, 4},
                          {24, true, true, 6, 7}, {25, true, false, 7, 0}};
    for (const Case& c : cases) {
        gs.iLastPassedLesson = c.last;
        gs.iTotalMinutes[0] = 100;
        gs.iTotalMinutes[2] = 25;
        CPanelStatus panel;
        panel.Create();
        EXPECT_EQ(panel.m_pLastMark != nullptr, c.lastLine) << c.last;
        EXPECT_EQ(panel.m_pNextMark != nullptr, c.nextLine) << c.last;
        EXPECT_EQ(panel.m_pCaption[1]->m_bVisible, c.lastLine ? 1 : 0) << c.last;
        EXPECT_EQ(panel.m_pCaption[2]->m_bVisible, c.nextLine ? 1 : 0) << c.last;
        if (c.lastLine) { EXPECT_EQ(panel.m_pLastMark->m_iValue, c.lastMark) << c.last; }
        if (c.nextLine) { EXPECT_EQ(panel.m_pNextMark->m_iValue, c.nextMark) << c.last; }
        EXPECT_EQ(panel.m_pHours->m_iValue, 2);
        EXPECT_EQ(panel.m_pMinutes->m_iValue, 5);
    }
}
