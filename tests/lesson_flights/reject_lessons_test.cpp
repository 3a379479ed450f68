// The jet exercises flown on the real flight model by their students, from the briefing to the
// score: lesson 17 (the rejected take-off), lesson 18 (an engine fails after lift-off) and
// lesson 24 (both, then an approach and full-stop landing from the air).
#include "tests/flightscene/lesson_pilot_fixture.h"
#include "tests/support/pilot_reject.h"
#include "tests/support/sanitizer.h"

namespace {

// The rejected take-off: the roll to full power on the runway from the jets' holding point, the
// engine failure at 110 kt, the stop on the brakes and the instructor's closing words.
TEST_F(LessonPilotTest, Lesson17RejectedTakeoffFlownCleanScores100) {
    const Flight flown = FlyCareerLesson(17, 0, 12000);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    ExpectFullMarks(flown);
    EXPECT_TRUE(HeardInOrder(heard, {"FL017_001.wav", "TOF001.wav", "TOF002_C1.wav", "TOF002_C2.wav", "TOF002_C3.wav",
                                     "TOF003_C.wav", "TOF004_C.wav", "TOF005_C.wav", "FL017_80KN.wav",
                                     "FL017_006.wav", "FL017_007.wav", "FL017_009.wav"}));
    EXPECT_EQ(CountReminders(heard), 0);
    for (const char* v : {"RTO_EG1.wav", "TOFOUT.wav", "TOF007_C.wav", "TOF011.wav"})
        EXPECT_EQ(std::count(heard.begin(), heard.end(), File(v)), 0) << v;
    EXPECT_EQ(flown.restarts, 0) << "one part: no checkpoint";
    // The tally of this lesson: the reminders, and the take-off's spoilers and power.
    EXPECT_EQ(g_TallyScore[0], 30);
    EXPECT_EQ(g_TallyScore[2], 70);
    ExpectFramesCarryTheLesson(flown);

    // The recording replays the same exercise: the engine the instructor failed fails again
    // at the same point of the roll, and the stop is spoken as before.
    const Flight replayed = Replay(flown);
    ExpectReplayRepeats(flown, replayed);
    EXPECT_EQ(g_GameEnv.iScore, 77) << "a replay leaves the score alone";
}

// A student who closes the thrust levers when the engine fails but never brakes: the aircraft
// slows on its own, so the instructor never asks for more deceleration, but it is still faster
// than 40 kt once 800 m past the runway's middle: the stop came too late, the exercise ends
// with "TOFOUT" and the lesson fails with the late stop (43) and the failed take-off (35) marked.
TEST_F(LessonPilotTest, Lesson17WithoutBrakesStopsTooLateAndFails) {
    testpilot::ExerciseHabits habits;
    habits.brakes = false;
    testpilot::JetExerciseStudent student(17, Hands(), habits);
    const Flight flown = FlyLesson(2, 17, 0, student, 12000);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    EXPECT_EQ(flown.aborted, 1);
    EXPECT_EQ(flown.nextScene, 42) << "the results and debriefing follow a failed lesson too";
    EXPECT_TRUE(HeardInOrder(heard, {"FL017_006.wav", "FL017_007.wav", "TOFOUT.wav"})) << Joined(heard);
    for (const char* v : {"FL017_009.wav", "XLD009_A.wav", "RTO_EG1.wav", "FL001_T321.wav"})
        EXPECT_EQ(std::count(heard.begin(), heard.end(), File(v)), 0) << v;
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], k == 35 || k == 43 ? 255 : 0) << "advice " << k;
    for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
}

// The take-off in which an engine fails just after lift-off: the climb-out goes on as usual on
// three engines, with no call-out of the initial climb.
TEST_F(LessonPilotTest, Lesson18EngineFailureAfterLiftOffFlownCleanScores100) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight flown = FlyCareerLesson(18, 0, 20000);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    ExpectFullMarks(flown);
    EXPECT_TRUE(HeardInOrder(heard, {"FL018_001.wav", "TOF001.wav", "TOF002_C1.wav", "TOF002_C2.wav",
                                     "TOF002_C3.wav", "TOF003_C.wav", "TOF004_C.wav", "TOF005_C.wav", "TOF007_C.wav",
                                     "TOF008_C.wav", "TOF009_C.wav", "TO_SP_01.wav", "TOFEGF.wav", "TOF011.wav",
                                     "TOF012.wav", "TOF013_C.wav", "TOF014_C.wav", "TOF015_C.wav", "TOF016_C.wav",
                                     "FL018_004.wav"}));
    EXPECT_EQ(CountReminders(heard), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), File("TOF010_C.wav")), 0) << "the initial climb call is skipped";
    EXPECT_EQ(flown.restarts, 0) << "one part: no checkpoint";
    EXPECT_EQ(g_TallyScore[0], 30);
    EXPECT_EQ(g_TallyScore[2], 50);
    EXPECT_EQ(g_TallyScore[3], 20);
}

// The whole exercise with the female instructor: the rejected take-off, the restart on the
// ground for the take-off in which an engine fails after lift-off, the restart in the air and
// the approach to a full stop; every voice in her files.
TEST_F(LessonPilotTest, Lesson24WithTheFemaleInstructorFlownCleanScores100) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight flown = FlyCareerLesson(24, 1, 60000);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end: " << Joined(flown.Voices());
    const std::vector<std::string> heard = flown.Voices();
    ExpectFullMarks(flown, Joined(heard));
    ASSERT_FALSE(heard.empty());
    for (const std::string& v : heard) EXPECT_EQ(v.rfind(File("W_"), 0), 0u) << v;
    EXPECT_TRUE(HeardInOrder(
        heard, {"W_FL024_001.wav", "W_TOF001.wav", "W_TOF003_C.wav", "W_TOF004_C.wav", "W_TOF005_C.wav",
                "W_FL024_80KN.wav", "W_FL024_006.wav", "W_FL024_007.wav", "W_FL024_009.wav",
                "W_FL024_003.wav", "W_TOF001.wav", "W_TOF003_C.wav", "W_TOF004_C.wav", "W_TOF005_C.wav",
                "W_TOF009_C.wav", "W_TO_SP_01.wav", "W_TOFEGF.wav", "W_TOF011.wav", "W_TOF012.wav",
                "W_TOF015_C.wav", "W_TOF016_C.wav", "W_FL024_004.wav",
                "W_FL024_010.wav", "W_LDF001_C.wav", "W_LDF006.wav", "W_LDF012.wav", "W_LDF005.wav",
                "W_LDF007_C.wav", "W_LDF011_C.wav", "W_LDF009CLD.wav", "W_LDF013CLD.wav", "W_LDF018_C.wav",
                "W_LDF020_C.wav", "W_LDF021_C.wav", "W_FL024_011.wav"}))
        << Joined(heard);
    EXPECT_EQ(CountReminders(heard), 0) << Joined(heard);
    EXPECT_EQ(flown.restarts, 2) << "two checkpoints, two restarts";
    EXPECT_EQ(flown.log.back().checkPoint, 2);
    ExpectFramesCarryTheLesson(flown);

    // The recording replays all three parts, her voices and both restarts.
    const Flight replayed = Replay(flown);
    ExpectReplayRepeats(flown, replayed);
}

}  // namespace
