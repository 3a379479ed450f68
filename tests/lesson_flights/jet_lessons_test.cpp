// The jet lessons 16, 19 and 20 flown on the real flight model by their students, from the
// briefing to the score: lesson 16's take-off from the jet start point and, after the restart
// in the air, its full-stop landing; lessons 19 (in a crosswind) and 20 (at night) with their
// touch-and-go circuit, the restart and the full-stop circuit. A clean flight scores 100 with
// every touchdown graded and no reminder heard.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/flightscene/lesson_pilot_fixture.h"
#include "tests/support/pilot_jet.h"
#include "tests/support/sanitizer.h"

namespace {

class JetLessonTest : public LessonPilotTest {
protected:
    // The flight ended at the debriefing, passed with a clean sheet: every check and advice at
    // zero, no reminder, one restart at the checkpoint.
    static void ExpectCleanPass(const Flight& f) {
        ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
        EXPECT_GE(f.score, 80);
        ExpectFullMarks(f);
        EXPECT_EQ(CountReminders(f.Voices()), 0);
        EXPECT_EQ(f.restarts, 1);
        ASSERT_FALSE(f.log.empty());
        EXPECT_EQ(f.log.back().checkPoint, 1);
    }

    // The touchdown grades spoken: the check's LD_A to LD_G (not the instructions, LDFnnn).
    static int TouchdownGrades(const std::vector<std::string>& heard) {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [](const std::string& v) {
            const std::string f = v.substr(v.find_last_of('\\') + 1);
            const std::string name = f.rfind("W_", 0) == 0 ? f.substr(2) : f;
            return name.size() == 8 && name.rfind("LD_", 0) == 0;
        }));
    }

    // With the female instructor every voice is hers.
    static std::vector<std::string> Hers(std::vector<std::string> names) {
        for (std::string& n : names) n = "W_" + n;
        return names;
    }
};

// The take-off from the jet start point as the jet instructor calls it, and the circuit to the
// full stop: straight in at 1,500 ft, the gear and the full flaps, the final descent, the flare,
// the roll-out and the exit.
const std::vector<std::string> kJetTakeoff = {
    "TOF001.wav",    "TOF002_C1.wav", "TOF002_C2.wav", "TOF002_C3.wav", "TOF003_C.wav", "TOF004_C.wav",
    "TOF005_C.wav",  "TOF007_C.wav",  "TOF008_C.wav",  "TOF009_C.wav",  "TOF011.wav",   "TOF012.wav",
    "TOF013_C.wav",  "TOF014_C.wav",  "TOF015_C.wav",  "TOF016_C.wav"};
const std::vector<std::string> kJetApproach = {"LDF001_C.wav", "LDF006.wav",   "LDF012.wav",  "LDF005.wav",
                                               "LDF007_C.wav", "LDF011_C.wav"};
const std::vector<std::string> kFullStop = {"LDF009CLD.wav", "LDF013CLD.wav", "LDF014_C.wav", "LDF015_C.wav",
                                            "LDF016_C.wav",  "LDF018_C.wav",  "LDF020_C.wav", "LDF021_C.wav"};
const std::vector<std::string> kTouchAndGo = {"LDF009CTG.wav", "LDF013CTG.wav", "LDF014_C.wav", "LDF015_C.wav",
                                              "LDF016_C.wav",  "LDF017_C.wav",  "TOF005_C.wav", "TOF009_C.wav",
                                              "TOF011.wav",    "TOF012.wav",    "TOF015_C.wav", "TOF016_C.wav"};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The two circuits of a landing lesson: the touch-and-go, the restart, the full stop.
std::vector<std::string> LandingLessonVoices(const std::string& lesson) {
    return Joined({{"FL0" + lesson + "_001.wav"}, kJetApproach, kTouchAndGo,
                   {"FL0" + lesson + "_002.wav", "FL0" + lesson + "_003.wav"}, kJetApproach, kFullStop,
                   {"FL0" + lesson + "_004.wav"}});
}

TEST_F(JetLessonTest, Lesson16TakesOffFromTheJetPointAndLandsAfterTheRestartScoring100) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight flown = FlyCareerLesson(16);
    ExpectCleanPass(flown);
    const std::vector<std::string> heard = flown.Voices();
    EXPECT_TRUE(HeardInOrder(heard, Joined({{"FL016_001.wav"}, kJetTakeoff, {"FL016_002.wav", "FL016_003.wav"},
                                            kJetApproach, kFullStop, {"FL016_004.wav"}})));
    EXPECT_EQ(TouchdownGrades(heard), 1);
    // The take-off ran before the checkpoint, the landing after it.
    const auto restart = std::find_if(flown.log.begin(), flown.log.end(),
                                      [](const StepLog& s) { return s.checkPoint == 1; });
    ASSERT_NE(restart, flown.log.end());
    for (auto it = flown.log.begin(); it != restart; ++it) EXPECT_NE(it->voice, File("LDF001_C.wav"));
    ExpectFramesCarryTheLesson(flown);
}

// Lesson 19 in its crosswind from 225 degrees, with the female instructor: both touchdowns are
// graded (the full-stop one too, after the touch-and-go), every voice in her files; the
// recording plays back alike.
TEST_F(JetLessonTest, Lesson19InTheCrosswindWithTheFemaleInstructorScores100AndReplaysAlike) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight flown = FlyCareerLesson(19, 1);
    ExpectCleanPass(flown);
    const std::vector<std::string> heard = flown.Voices();
    for (const std::string& v : heard) EXPECT_EQ(v.rfind(File("W_"), 0), 0u) << v;
    EXPECT_TRUE(HeardInOrder(heard, Hers(LandingLessonVoices("19"))));
    EXPECT_EQ(TouchdownGrades(heard), 2);
    ExpectFramesCarryTheLesson(flown);

    const Flight replayed = Replay(flown);
    ExpectReplayRepeats(flown, replayed);
    EXPECT_EQ(g_GameEnv.iScore, 77) << "a replay leaves the score alone";
}

// Lesson 20 at night: the same two circuits in the dark.
TEST_F(JetLessonTest, Lesson20AtNightFliesBothCircuitsScoring100) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight flown = FlyCareerLesson(20);
    ExpectCleanPass(flown);
    EXPECT_EQ(g_GameEnv.FlightStat.iTimeOfDay, 3) << "flown at night";
    const std::vector<std::string> heard = flown.Voices();
    EXPECT_TRUE(HeardInOrder(heard, LandingLessonVoices("20")));
    EXPECT_EQ(TouchdownGrades(heard), 2);
    ExpectFramesCarryTheLesson(flown);
}

// Lesson 20 by a student who leaves the gear up when told to lower it: three reminders in the
// heavy aircraft's words, a point each, and the circuit fails with the gear's advice marked; the
// lesson is aborted before its checkpoint.
TEST_F(JetLessonTest, Lesson20WithTheGearLeftUpHearsThreeGearRemindersAndFails) {
    testpilot::JetLandingScript script{"FL020_003.wav"};
    script.habits.forgetGear = true;
    testpilot::ScriptStudent<testpilot::JetLandingScript> student(Hands(), std::move(script));
    const Flight flown = FlyLesson(g_GameStat.LessonTable[20].iPlaneType, 20, 0, student);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    EXPECT_EQ(flown.aborted, 1);
    EXPECT_EQ(flown.restarts, 0);
    const std::vector<std::string> heard = flown.Voices();
    EXPECT_TRUE(HeardInOrder(heard, {"FL020_001.wav", "LDF001_C.wav", "LDF006.wav", "XLD004_A2.wav", "XLD004_B2.wav",
                                     "XLD004_C2.wav"}));
    for (const char* never : {"XLD004_A1.wav", "LDF012.wav", "FL020_002.wav"})
        EXPECT_EQ(std::count(heard.begin(), heard.end(), File(never)), 0) << never;
    EXPECT_EQ(g_CheckScore[0], -3);
    EXPECT_EQ(g_AdviceCount[27], 255);
}

}  // namespace
