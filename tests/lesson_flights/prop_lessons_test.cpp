// Lessons 5, 13 and 25 flown on the real flight model by their students, from the briefing to
// the score: lesson 5's take-off and full-stop landing in a 20-kt wind from 140 degrees, lesson
// 13's two circuits in the light twin into a 20-kt wind from the south, and lesson 25's two
// circuits in the B777.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/flightscene/lesson_pilot_fixture.h"
#include "tests/support/pilot_prop.h"
#include "tests/support/sanitizer.h"

namespace {

// The touchdown voices in the order heard: the grade of each landing the instructor graded.
std::vector<std::string> Touchdowns(const std::vector<std::string>& heard) {
    std::vector<std::string> out;
    for (const std::string& v : heard) {
        const std::string f = v.substr(v.find_last_of('\\') + 1);
        if (f.rfind("LD_", 0) == 0) out.push_back(f);
    }
    return out;
}

class PropLessonTest : public LessonPilotTest {
protected:
    // Handed to the debriefing with every entry of the standard tally full: nothing deducted,
    // no advice, no reminder, one restart at the checkpoint.
    static void ExpectCleanPass(const Flight& f) {
        const std::vector<std::string> heard = f.Voices();
        ExpectFullMarks(f, Joined(heard));
        EXPECT_EQ(CountReminders(heard), 0) << Joined(heard);
        const int maxima[5] = {30, -1, 20, 20, 30};
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(g_TallyMax[c], maxima[c]) << "category " << c;
            EXPECT_EQ(g_TallyScore[c], maxima[c]) << "category " << c;
        }
        EXPECT_EQ(f.restarts, 1) << "one checkpoint";
        ASSERT_FALSE(f.log.empty());
        EXPECT_EQ(f.log.back().checkPoint, 1);
        for (const std::string& v : heard) EXPECT_EQ(v.rfind(File("W_"), 0), std::string::npos) << v;
    }

    // The lesson flown by its student to a clean pass, every voice of the list heard in order and
    // each of the landings graded good.
    void FlyCleanPass(int lesson, size_t landings, const std::vector<std::string>& voices) {
        const Flight f = FlyCareerLesson(lesson);
        ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end: " << Joined(f.Voices());
        ExpectCleanPass(f);
        EXPECT_TRUE(HeardInOrder(f.Voices(), voices)) << Joined(f.Voices());
        ExpectGoodTouchdowns(f, landings);
    }

    // Each landing graded by the instructor as a good one (no points lost).
    static void ExpectGoodTouchdowns(const Flight& f, size_t landings) {
        const std::vector<std::string> td = Touchdowns(f.Voices());
        ASSERT_EQ(td.size(), landings) << Joined(f.Voices());
        for (const std::string& v : td) EXPECT_TRUE(v == "LD_A.wav" || v == "LD_B.wav") << v;
    }
};

// Lesson 5: lesson 4's take-off and full stop, in a wind from 140 degrees at 20 kt.
TEST_F(PropLessonTest, Lesson5InAQuarteringWindFlownCleanScores100WithOneRestart) {
    FlyCleanPass(5, 1,
                 {"FL005_001.wav", "TOF001.wav", "TOF002_A1.wav", "TOF002_A2.wav", "TOF002_A3.wav", "TOF003_A.wav",
                  "TOF004_A.wav", "TOF005_A.wav", "TOF007_A.wav", "TOF008_A.wav", "TOF009_A.wav", "TO_SP_01.wav",
                  "TOF011.wav", "TOF012.wav", "TOF013_A.wav", "TOF014_A.wav", "TOF015_A.wav", "TOF016_A.wav",
                  "FL005_002.wav", "FL005_003.wav", "LDF001_A.wav", "LDF006.wav", "LDF012.wav", "LDF005.wav",
                  "LDF007_A.wav", "LDF011_A.wav", "LDF009ALD.wav", "LDF013ALD.wav", "LDF014_A.wav",
                  "LDF016_A.wav", "LDF018_A.wav", "LDF020_A.wav", "LDF021_A.wav", "FL005_004.wav"});
}

// Lesson 13: the light twin's touch-and-go, the restart, the full stop; the full-stop landing is
// graded too.
TEST_F(PropLessonTest, Lesson13TwoCircuitsIntoTheWindFlownCleanScores100AndBothLandingsAreGraded) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    FlyCleanPass(13, 2,
                 {"FL013_001.wav", "LDF001_B.wav", "LDF006.wav", "LDF012.wav", "LDF005.wav", "LDF007_B.wav",
                  "LDF011_B.wav", "LDF009BTG.wav", "LDF013BTG.wav", "LDF014_B.wav", "LDF016_B.wav",
                  "LDF017_B.wav", "TOF005_B.wav", "TOF007_B.wav", "TOF008_B.wav", "TOF009_B.wav", "TO_SP_01.wav",
                  "TOF011.wav", "TOF012.wav", "TOF015_B.wav", "TOF016_B.wav", "FL013_002.wav", "FL013_003.wav",
                  "LDF001_B.wav", "LDF006.wav", "LDF012.wav", "LDF005.wav", "LDF007_B.wav", "LDF011_B.wav",
                  "LDF009BLD.wav", "LDF013BLD.wav", "LDF014_B.wav", "LDF016_B.wav", "LDF018_B.wav",
                  "LDF020_B.wav", "LDF021_B.wav", "FL013_004.wav"});
}

// Lesson 25: the B777 from the jets' airborne start with two engines running; the heavy
// aircraft's voices (_C), its circuit altitude and speeds.
TEST_F(PropLessonTest, Lesson25InTheB777FlownCleanScores100AndBothLandingsAreGraded) {
    if (kSanitized) GTEST_SKIP() << kFamilyFlownWhenSanitized;
    ASSERT_EQ(g_GameStat.LessonTable[25].iPlaneType, 5) << "lesson 25 is flown in the B777";
    FlyCleanPass(25, 2,
                 {"FL025_001.wav", "LDF001_C.wav", "LDF006.wav", "LDF012.wav", "LDF005.wav", "LDF007_C.wav",
                  "LDF011_C.wav", "LDF009CTG.wav", "LDF013CTG.wav", "LDF014_C.wav", "LDF015_C.wav",
                  "LDF016_C.wav", "LDF017_C.wav", "TOF005_C.wav", "TOF007_C.wav", "TOF008_C.wav", "TOF009_C.wav",
                  "TO_SP_01.wav", "TOF011.wav", "TOF012.wav", "TOF015_C.wav", "TOF016_C.wav", "FL025_002.wav",
                  "FL025_003.wav", "LDF001_C.wav", "LDF006.wav", "LDF012.wav", "LDF005.wav", "LDF007_C.wav",
                  "LDF011_C.wav", "LDF009CLD.wav", "LDF013CLD.wav", "LDF014_C.wav", "LDF015_C.wav",
                  "LDF016_C.wav", "LDF018_C.wav", "LDF020_C.wav", "LDF021_C.wav", "FL025_004.wav"});
}

}  // namespace

namespace {

using Lesson5Student = testpilot::ScriptStudent<testpilot::Lesson5Script>;

// A student who never sets the flaps: three reminders a point each, then the lesson fails on the
// ground with the flap advice marked.
TEST_F(PropLessonTest, Lesson5WithoutFlapsHearsThreeRemindersAndFails) {
    Lesson5Student student(Hands());
    student.GetScript().flapNotches = 0;
    const Flight f = FlyLesson(kLightSingle, 5, 0, student, 6000);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end: " << Joined(f.Voices());
    EXPECT_EQ(f.aborted, 1);
    const std::vector<std::string> heard = f.Voices();
    EXPECT_TRUE(HeardInOrder(heard, {"FL005_001.wav", "X005A1.wav", "X005A2.wav", "X005A3.wav"})) << Joined(heard);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), File("TOF001.wav")), 0) << "no take-off without flaps";
    EXPECT_EQ(g_CheckScore[0], -3);
    EXPECT_EQ(g_AdviceCount[7], 255);
    EXPECT_EQ(f.restarts, 0);
}

// In lesson 5 any flap setting counts: the student who sets the second detent at once (the lever
// running on past the first) hears no reminder and is led on to the take-off with it.
TEST_F(PropLessonTest, Lesson5WithTheSecondFlapDetentGoesOnToTheTakeoff) {
    Lesson5Student student(Hands());
    student.GetScript().flapNotches = 2;
    const Flight f = FlyLesson(kLightSingle, 5, 0, student, 2500);
    const std::vector<std::string> heard = f.Voices();
    EXPECT_TRUE(HeardInOrder(heard, {"FL005_001.wav", "TOF001.wav", "TOF002_A1.wav"})) << Joined(heard);
    EXPECT_EQ(CountReminders(heard), 0) << Joined(heard);
    ASSERT_NE(g_pMyPlane, nullptr);
    EXPECT_EQ(g_pMyPlane->m_ControlState.GetFlapLever(), 4);
    EXPECT_EQ(g_CheckScore[0], 0);
}

}  // namespace
