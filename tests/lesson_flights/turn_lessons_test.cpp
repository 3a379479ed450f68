// The turn lessons flown on the real flight model by their students, from the briefing to the
// score: 3 (level turns) and 11 (climbing and descending turns in the light twin) from level
// flight at 2,000 ft; 10 and 15 the same turns between a take-off and a landing, each part after
// a restart at the lesson's checkpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/flightscene/lesson_pilot_fixture.h"
#include "tests/support/pilot_turns.h"
#include "tests/support/sanitizer.h"

namespace {

// The instructions of the level-turn exercise in the voice set of lesson 3 or 10, in order.
std::vector<std::string> LevelTurnVoices(const char* set) {
    std::vector<std::string> v;
    for (const char* n : {"005", "006", "008", "010", "011", "020", "021", "023", "025", "026", "027"})
        v.push_back(std::string(set) + "_" + n + ".wav");
    return v;
}

// The instructions of the climbing and descending turns of lesson 11 or 15, in order.
std::vector<std::string> TurnVoices(int lesson) {
    const char* set = lesson == 11 ? "FL011" : "FL015";
    const char* down = lesson == 11 ? "022" : "021";
    std::vector<std::string> v;
    for (const char* n : {"005", "006", "008", "010", "011", "020", down, "023", "025", "026", "027"})
        v.push_back(std::string(set) + "_" + n + ".wav");
    return v;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The take-off of a light single (class A voices) or twin (class B), as lesson 2 hears it.
std::vector<std::string> TakeoffVoices(char c) {
    const std::string k(1, c);
    return {"TOF001.wav",       "TOF002_" + k + "1.wav", "TOF002_" + k + "2.wav", "TOF002_" + k + "3.wav",
            "TOF003_" + k + ".wav", "TOF004_" + k + ".wav", "TOF005_" + k + ".wav", "TOF007_" + k + ".wav",
            "TOF008_" + k + ".wav", "TOF009_" + k + ".wav", "TO_SP_01.wav",       "TOF011.wav",
            "TOF012.wav",       "TOF013_" + k + ".wav", "TOF014_" + k + ".wav", "TOF015_" + k + ".wav",
            "TOF016_" + k + ".wav"};
}

// The full-stop landing, as lesson 4 hears it.
std::vector<std::string> LandingVoices(char c) {
    const std::string k(1, c);
    return {"LDF001_" + k + ".wav", "LDF006.wav",          "LDF012.wav",          "LDF005.wav",
            "LDF007_" + k + ".wav", "LDF011_" + k + ".wav", "LDF009" + k + "LD.wav", "LDF013" + k + "LD.wav",
            "LDF014_" + k + ".wav", "LDF015_" + k + ".wav", "LD_A.wav",            "LDF016_" + k + ".wav",
            "LDF018_" + k + ".wav", "LDF020_" + k + ".wav", "LDF021_" + k + ".wav"};
}

class TurnLessonFlight : public LessonPilotTest {
protected:
    // A clean flight: handed to the debriefing with full marks, every penalty entry and advice
    // counter untouched, no reminder heard, one restart per checkpoint.
    void ExpectClean(const Flight& f, int restarts) {
        ExpectHandedOver(f, restarts);
        EXPECT_EQ(f.score, 100);
        for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
        for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
        EXPECT_EQ(CountReminders(f.Voices()), 0);
    }

private:
    void ExpectHandedOver(const Flight& f, int restarts) {
        ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
        EXPECT_EQ(f.nextScene, 42) << "to the debriefing";
        EXPECT_EQ(f.aborted, 0);
        EXPECT_EQ(f.restarts, restarts);
        ASSERT_FALSE(f.log.empty());
        EXPECT_EQ(f.log.back().checkPoint, restarts);
    }
};

TEST_F(TurnLessonFlight, Lesson3LevelTurnsBothWaysFlownCleanScore100) {
    const Flight f = FlyCareerLesson(3, 0, 30000);
    ExpectClean(f, 0);
    EXPECT_TRUE(HeardInOrder(f.Voices(), LevelTurnVoices("FL003")));
    ExpectFramesCarryTheLesson(f);
}

TEST_F(TurnLessonFlight, Lesson11ClimbingAndDescendingTurnsInTheTwinFlownCleanScore100) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight f = FlyCareerLesson(11, 0, 30000);
    ExpectClean(f, 0);
    EXPECT_TRUE(HeardInOrder(f.Voices(), TurnVoices(11)));
    ExpectFramesCarryTheLesson(f);
}

TEST_F(TurnLessonFlight, Lesson10TakeOffLevelTurnsAndLandingFlownCleanScore100) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight f = FlyCareerLesson(10);
    ExpectClean(f, 2);
    EXPECT_TRUE(HeardInOrder(f.Voices(), Joined({{"FL010_001.wav"}, TakeoffVoices('A'), {"FL010_002.wav"},
                                                 LevelTurnVoices("FL010"), {"FL010_030.wav"}, LandingVoices('A'),
                                                 {"FL010_031.wav"}})));
}

TEST_F(TurnLessonFlight, Lesson15TakeOffTurnsAndLandingInTheTwinFlownCleanScore100) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    const Flight f = FlyCareerLesson(15);
    ExpectClean(f, 2);
    EXPECT_TRUE(HeardInOrder(f.Voices(), Joined({{"FL015_001.wav"}, TakeoffVoices('B'), {"FL015_002.wav"},
                                                 TurnVoices(15), {"FL015_030.wav"}, LandingVoices('B'),
                                                 {"FL015_031.wav"}})));
}

}  // namespace

namespace {

// ---- students who do not do as told ----

// Lesson 3 with a student who banks only 8 degrees: the right turn's bank hold reminds him three
// times, a point each (advice 33), and the third fails the exercise and the lesson before the
// turn has been graded.
TEST_F(TurnLessonFlight, Lesson3WithTooShallowABankIsRemindedThriceAndFails) {
    testpilot::TurnHabits shallow;
    shallow.bank = 8.0;
    std::unique_ptr<testpilot::Student> student = testpilot::MakeTurnStudent(3, Hands(), shallow);
    ASSERT_NE(student, nullptr);
    const Flight f = FlyLesson(kLightSingle, 3, 0, *student, 30000);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = f.Voices();
    EXPECT_EQ(f.aborted, 1);
    EXPECT_EQ(f.nextScene, 42);
    EXPECT_TRUE(HeardInOrder(heard, {"FL003_006.wav", "X010B1.wav", "X010B2.wav", "X010B3.wav"}));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), File("FL003_008.wav")), 0) << "the turn never got that far";
    EXPECT_EQ(g_CheckScore[0], -3);
    EXPECT_EQ(static_cast<int>(g_AdviceCount[33]), 255);
    for (int n = 1; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
}

// Lesson 11 with a student who keeps his altitude in the descending turn: the descent watch
// reminds him three times and fails the exercise with advice 33; the lesson aborts with entry 0
// three points down.
TEST_F(TurnLessonFlight, Lesson11WithoutDescendingInTheLeftTurnIsRemindedThriceAndFails) {
    testpilot::TurnHabits level;
    level.descentFpm = 0.0;
    std::unique_ptr<testpilot::Student> student = testpilot::MakeTurnStudent(11, Hands(), level);
    ASSERT_NE(student, nullptr);
    const Flight f = FlyLesson(kLightTwin, 11, 0, *student, 30000);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = f.Voices();
    EXPECT_EQ(f.aborted, 1);
    EXPECT_EQ(f.nextScene, 42);
    EXPECT_TRUE(HeardInOrder(heard, {"FL011_022.wav", "X011F1.wav", "X011F2.wav", "X011F3.wav"}));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), File("X011E1.wav")), 0) << "he banked as told";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), File("FL011_023.wav")), 0) << "the turn never got that far";
    EXPECT_EQ(g_CheckScore[0], -3);
    EXPECT_EQ(static_cast<int>(g_AdviceCount[33]), 255);
}

}  // namespace
