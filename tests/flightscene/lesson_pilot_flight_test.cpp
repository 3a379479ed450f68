// Lessons 2, 4 and 12 flown on the real flight model by their students, from the briefing to
// the score, then played back from their recordings.
#include "tests/flightscene/lesson_pilot_fixture.h"
#include "tests/support/sanitizer.h"

namespace {

using testpilot::ScriptStudent;
using Lesson4Student = ScriptStudent<testpilot::Lesson4Script>;

// ---- the flights ----

TEST_F(LessonPilotTest, Lesson2FlownCleanScores100ReplaysAlikeAndFliesTheSameTwice) {
    const Flight flown = FlyCareerLesson(2, 0, 12000);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    ExpectFullMarks(flown);
    EXPECT_TRUE(HeardInOrder(heard, {"FL002_001.wav", "TOF001.wav", "TOF002_A1.wav", "TOF002_A2.wav", "TOF002_A3.wav",
                                     "TOF003_A.wav", "TOF004_A.wav", "TOF005_A.wav", "TOF007_A.wav", "TOF008_A.wav",
                                     "TOF009_A.wav", "TO_SP_01.wav", "TOF011.wav", "TOF012.wav", "TOF013_A.wav",
                                     "TOF014_A.wav", "TOF015_A.wav", "TOF016_A.wav", "FL002_002.wav", "FL002_003.wav"}));
    EXPECT_EQ(CountReminders(heard), 0);
    EXPECT_EQ(flown.restarts, 0) << "one part: no checkpoint";
    ExpectFramesCarryTheLesson(flown);

    const Flight replayed = Replay(flown);
    ExpectReplayRepeats(flown, replayed);
    EXPECT_EQ(g_GameEnv.iScore, 77) << "a replay leaves the score alone";

    const Flight second = FlyCareerLesson(2, 0, 12000);
    EXPECT_TRUE(second.log == flown.log) << "two flights of the same lesson differ";
    for (size_t i = 0; i < std::min(second.log.size(), flown.log.size()); ++i)
        if (!(second.log[i] == flown.log[i])) {
            ADD_FAILURE() << "first difference at step " << i << ": " << second.log[i].voice << "/" << flown.log[i].voice << " lock " << second.log[i].lock << "/" << flown.log[i].lock << " state " << second.log[i].sceneState << "/" << flown.log[i].sceneState << " rv " << second.log[i].recordedVoice << "/" << flown.log[i].recordedVoice;
            break;
        }
    EXPECT_EQ(second.log.size(), flown.log.size());
}

// Lesson 4: the take-off, the restart at the checkpoint in the air, the circuit to a full stop.
TEST_F(LessonPilotTest, Lesson4FlownCleanScores100WithOneRestartAndReplaysAlike) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight flown = FlyCareerLesson(4);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    ExpectFullMarks(flown);
    EXPECT_TRUE(HeardInOrder(
        heard, {"FL004_001.wav", "TOF001.wav", "TOF002_A1.wav", "TOF002_A2.wav", "TOF002_A3.wav", "TOF003_A.wav",
                "TOF004_A.wav", "TOF005_A.wav", "TOF007_A.wav", "TOF008_A.wav", "TOF009_A.wav", "TO_SP_01.wav",
                "TOF011.wav", "TOF012.wav", "TOF013_A.wav", "TOF014_A.wav", "TOF015_A.wav", "TOF016_A.wav",
                "FL004_002.wav", "FL004_003.wav", "LDF001_A.wav", "LDF006.wav", "LDF012.wav", "LDF005.wav",
                "LDF007_A.wav", "LDF011_A.wav", "LDF009ALD.wav", "LDF013ALD.wav", "LDF014_A.wav", "LDF015_A.wav",
                "LD_A.wav", "LDF016_A.wav", "LDF018_A.wav", "LDF020_A.wav", "LDF021_A.wav", "FL004_004.wav"}));
    EXPECT_EQ(CountReminders(heard), 0);
    // One checkpoint, one restart (the replay below restarts there too, from the mark the
    // recorded frames carry).
    EXPECT_EQ(flown.restarts, 1);
    EXPECT_EQ(flown.log.back().checkPoint, 1);
    ExpectFramesCarryTheLesson(flown);

    const Flight replayed = Replay(flown);
    ExpectReplayRepeats(flown, replayed);
    EXPECT_EQ(g_GameEnv.iScore, 77) << "a replay leaves the score alone";
}

// Lesson 4 by a student who sets the flaps only when reminded, taxis onto the runway at 28 kt
// and levels off at 2,250 ft: the flap reminder costs a point (advice 7); the taxi speed draws the
// instructor's remark but is not scored in this lesson; 2,250 ft passes the level-off window on
// the way up, then the altitude check counts 250 ft off as its second grade, two points a
// remark (advice 20). Lesson 4's tally: 30 + check 0, 30 + checks 9 and 12, 40 for the landing.
TEST_F(LessonPilotTest, Lesson4WithLateFlapsFastTaxiAndAHighLevelOffLosesThePredictedPoints) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    Lesson4Student student(Hands());
    student.GetScript().lateFlaps = true;
    student.GetScript().habits.taxiKt = 28.0;
    student.GetScript().habits.lineUpS = 240.0;
    student.GetScript().habits.levelFt = 2250.0;
    const Flight flown = FlyLesson(kLightSingle, 4, 0, student);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    EXPECT_EQ(flown.nextScene, 42);
    EXPECT_EQ(flown.aborted, 0);
    EXPECT_TRUE(HeardInOrder(heard, {"FL004_001.wav", "X004A1.wav", "TOF001.wav", "TOF003_A.wav", "TAX_SPD_G.wav",
                                     "TOF004_A.wav", "TOF015_A.wav", "LVL_A_B.wav", "FL004_002.wav", "FL004_004.wav"}));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), File("X004A2.wav")), 0) << "the flaps set after one reminder";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), File("TAX_SPD_H.wav")), 0) << "never over 30 kt";
    for (const char* worse : {"LVL_A_C.wav", "LVL_A_D.wav", "LVL_A_E.wav", "TOS009_1.wav"})
        EXPECT_EQ(std::count(heard.begin(), heard.end(), File(worse)), 0) << worse;
    const int high = static_cast<int>(std::count(heard.begin(), heard.end(), File("LVL_A_B.wav")));
    ASSERT_GE(high, 1);
    EXPECT_EQ(g_CheckScore[0], -1);
    EXPECT_EQ(g_CheckScore[12], -2 * high);
    for (int n = 1; n < 20; ++n)
        if (n != 12) {
            EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
        }
    for (int k = 0; k < kAdviceCount; ++k)
        EXPECT_EQ(g_AdviceCount[k], k == 7 ? 1 : k == 20 ? 2 * high : 0) << "advice " << k;
    EXPECT_EQ(g_TallyScore[0], 29);
    EXPECT_EQ(g_TallyScore[3], 30 - 2 * high);
    EXPECT_EQ(g_TallyScore[4], 40);
    EXPECT_EQ(flown.score, 99 - 2 * high);
}

// Lesson 12 with the female instructor: the touch-and-go circuit, the restart at the checkpoint,
// the full-stop circuit; every voice in her files.
TEST_F(LessonPilotTest, Lesson12WithTheFemaleInstructorFlownCleanScores100AndReplaysHerVoices) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight flown = FlyCareerLesson(12, 1);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    ExpectFullMarks(flown);
    ASSERT_FALSE(heard.empty());
    for (const std::string& v : heard) EXPECT_EQ(v.rfind(File("W_"), 0), 0u) << v;
    EXPECT_TRUE(HeardInOrder(
        heard, {"W_FL012_001.wav", "W_LDF001_B.wav", "W_LDF006.wav", "W_LDF012.wav", "W_LDF005.wav",
                "W_LDF007_B.wav", "W_LDF011_B.wav", "W_LDF009BTG.wav", "W_LDF013BTG.wav", "W_LDF014_B.wav",
                "W_LDF016_B.wav", "W_LDF017_B.wav", "W_TOF005_B.wav", "W_TO_SP_01.wav", "W_TOF011.wav",
                "W_TOF012.wav", "W_TOF015_B.wav", "W_TOF016_B.wav", "W_FL012_002.wav", "W_FL012_003.wav",
                "W_LDF001_B.wav", "W_LDF006.wav", "W_LDF012.wav", "W_LDF009BLD.wav", "W_LDF013BLD.wav",
                "W_LDF018_B.wav", "W_LDF020_B.wav", "W_LDF021_B.wav", "W_FL012_004.wav"}));
    EXPECT_EQ(CountReminders(heard), 0);
    EXPECT_EQ(flown.restarts, 1);
    EXPECT_EQ(flown.log.back().checkPoint, 1);
    ExpectFramesCarryTheLesson(flown);

    const Flight replayed = Replay(flown);
    ExpectReplayRepeats(flown, replayed);
    EXPECT_EQ(g_GameEnv.iScore, 77) << "a replay leaves the score alone";
}

}  // namespace
