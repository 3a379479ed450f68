// The practice menu's list, cursor and choice, stepped on their own over a progress record
// made by the test.
#include <gtest/gtest.h>

#include <vector>

#include "career/practice_menu.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/career/scene_steps.h"

namespace {

using careertest::Step;

// Each test starts from an empty progress record, no next scene and lesson number 0, so any lesson
// number or scene a test reads back can only have been written by the menu.
class PracticeMenu : public ::testing::Test {
protected:
    void SetUp() override {
        g_GameStat = CGameStat();
        g_NextSceneId = 0;
        g_GameEnv.FlightStat.iLessonNo = 0;
    }
    void TearDown() override {
        menu.reset();
        g_GameStat = CGameStat();
        g_NextSceneId = 0;
    }
    // Marks each listed lesson passed with the same best score. For example, Pass({2}, 100) gives
    // lesson 2 a best of 100; the default of 85 is used where the score does not matter.
    void Pass(std::initializer_list<int> lessons, int best = 85) {
        for (int n : lessons) {
            g_GameStat.LessonTable[n].bPassed = 1;
            g_GameStat.LessonTable[n].iBestScore = best;
        }
    }
    // Builds a fresh menu, replacing one from an earlier call, and expects it to reach its input
    // state 11 in three steps. The checks are EXPECT rather than ASSERT because gtest's ASSERT
    // macros only work in functions that return void.
    CObjScn1401& Open() {
        menu = std::make_unique<CObjScn1401>();
        EXPECT_EQ(menu->Create(), 1);
        EXPECT_EQ(careertest::StepUntilState(*menu, 11), 3);
        return *menu;
    }
    // The lessons of the rows shown, top down.
    std::vector<int> Rows() const {
        std::vector<int> out;
        for (const CPracticeRow& r : menu->m_Row)
            if (r.m_pTitle->m_bVisible) out.push_back(r.m_iLesson);
        return out;
    }
    // The mark numbers of the visible rows count 1, 2, 3 within each course, whatever lessons the
    // rows hold.
    std::vector<int> Marks() const {
        std::vector<int> out;
        for (const CPracticeRow& r : menu->m_Row)
            if (r.m_pTitle->m_bVisible) out.push_back(r.m_pMark->m_iValue);
        return out;
    }
    std::unique_ptr<CObjScn1401> menu;
};

}  // namespace

// With no lesson passed, decide stays in state 11 and sets no scene; only cancel leaves, through
// state 90, for the main menu.
TEST_F(PracticeMenu, NewPilotSeesAnEmptyCourseAndCanOnlyLeave) {
    CObjScn1401& m = Open();
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(m.m_pCursor->m_bVisible);
    Step(m, {MENU_DECIDE});
    EXPECT_EQ(m.m_iState, 11);
    EXPECT_EQ(g_NextSceneId, 0);
    Step(m, {MENU_CANCEL});
    EXPECT_EQ(m.m_iState, 90);
    EXPECT_EQ(g_NextSceneId, SCENE_MAIN_MENU);
}

// Five downs over three rows leave the cursor on row 2. Course 1 has no passed lesson here, so the
// cursor returns to row 0 and is hidden.
TEST_F(PracticeMenu, PassedLessonsOnlyBeforeTheCareerIsCompleted) {
    Pass({1, 2, 3});
    CObjScn1401& m = Open();
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Marks(), (std::vector<int>{1, 2, 3}));
    for (int i = 0; i < 5; ++i) Step(m, {MENU_DOWN});
    EXPECT_EQ(m.m_iCursorRow, 2) << "the cursor stops on the last row";
    Step(m, {MENU_RIGHT});
    EXPECT_EQ(m.m_iCourse, 1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(m.m_iCursorRow, 0);
    EXPECT_FALSE(m.m_pCursor->m_bVisible);
}

// Lesson 25 joins course 2 as a seventh row, with mark 7, when its best score is 92 but not when
// it is 0.
TEST_F(PracticeMenu, EveryCareerLessonOnceTheCareerIsCompleted) {
    g_GameStat.bGameCleared = 1;
    struct Case {
        int lesson25Best;
        std::vector<std::vector<int>> rows, marks;
    };
    const Case cases[] = {
        {0, {{1, 2, 3, 4, 5, 10}, {11, 12, 13, 15}, {16, 17, 18, 19, 20, 24}}, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}}},
        {92, {{1, 2, 3, 4, 5, 10}, {11, 12, 13, 15}, {16, 17, 18, 19, 20, 24, 25}}, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7}}},
    };
    for (const Case& c : cases) {
        // The score is set before Open, which builds a new menu for each case.
        g_GameStat.LessonTable[25].iBestScore = c.lesson25Best;
        CObjScn1401& m = Open();
        for (int course = 0; course < 3; ++course) {
            EXPECT_EQ(Rows(), c.rows[course]) << "course " << course << ", lesson 25 best " << c.lesson25Best;
            EXPECT_EQ(Marks(), c.marks[course]) << "course " << course;
            EXPECT_EQ(m.m_iRowCount, static_cast<int>(c.rows[course].size()));
            // After course 2 the third press does nothing, as CourseEndsDoNothing shows.
            Step(m, {MENU_RIGHT});
        }
    }
}

// Course 0 lists lessons 1 to 5 and 10, so five downs put the cursor on lesson 10. Practice sets 5
// as the start mode, the play mode and the flight kind.
TEST_F(PracticeMenu, DecideOnTheSixthRowFliesLessonTenAsPractice) {
    g_GameStat.bGameCleared = 1;
    CObjScn1401& m = Open();
    for (int i = 0; i < 5; ++i) Step(m, {MENU_DOWN});
    Step(m, {MENU_DECIDE});
    EXPECT_EQ(g_NextSceneId, 39);
    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 10);
    EXPECT_EQ(g_GameEnv.iStartMode, 5);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlayMode, 5);
    EXPECT_EQ(g_GameEnv.FlightStat.iFlightKind, 5);
    EXPECT_EQ(m.m_iState, 90);
}

// The lesson flown is the one the row shows, also when the passed lessons are not the first
// ones of the course (a record from elsewhere): the course's fixed list would give lesson 1.
TEST_F(PracticeMenu, TheLessonComesFromTheRowShown) {
    Pass({2, 4});
    CObjScn1401& m = Open();
    EXPECT_EQ(Rows(), (std::vector<int>{2, 4}));
    Step(m, {MENU_DECIDE});
    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 2);
}

// Decide and cancel in one step: the later one decides where the menu goes.
TEST_F(PracticeMenu, DecideThenCancelInOneStepLeavesForTheMainMenu) {
    Pass({1});
    CObjScn1401& m = Open();
    Step(m, {MENU_DECIDE, MENU_CANCEL});
    EXPECT_EQ(g_NextSceneId, SCENE_MAIN_MENU);
}

// Left on course 0 and a third right on course 2 both do nothing. Headers 1 and 2 swap visibility
// between the two ends.
TEST_F(PracticeMenu, CourseEndsDoNothing) {
    Pass({1, 11, 16});
    CObjScn1401& m = Open();
    Step(m, {MENU_LEFT});
    EXPECT_EQ(m.m_iCourse, 0);
    EXPECT_FALSE(m.m_pHeader[1]->m_bVisible);
    EXPECT_TRUE(m.m_pHeader[2]->m_bVisible);
    Step(m, {MENU_RIGHT});
    Step(m, {MENU_RIGHT});
    Step(m, {MENU_RIGHT});
    EXPECT_EQ(m.m_iCourse, 2);
    EXPECT_TRUE(m.m_pHeader[1]->m_bVisible);
    EXPECT_FALSE(m.m_pHeader[2]->m_bVisible);
    EXPECT_EQ(Rows(), (std::vector<int>{16}));
}

// Rows lie 27 apart and the cursor moves 9 a step: 153, 162, 171, then 180, where it stays.
TEST_F(PracticeMenu, TheCursorSlidesToTheNextRowInFourSteps) {
    Pass({1, 2});
    CObjScn1401& m = Open();
    EXPECT_EQ(m.m_pCursor->m_fY, 153.0f);
    std::vector<float> heights;
    Step(m, {MENU_DOWN});
    heights.push_back(m.m_pCursor->m_fY);
    for (int i = 0; i < 4; ++i) {
        Step(m);
        heights.push_back(m.m_pCursor->m_fY);
    }
    EXPECT_EQ(heights, (std::vector<float>{153, 162, 171, 180, 180}));
}

// The best score shows in three cells. For 0, cells 0 and 1 are blank and cell 2 shows the digit;
// for 100, cell 0 shows a digit, so its origin differs from the blank.
TEST_F(PracticeMenu, BestScoresShowWithoutLeadingZeros) {
    Pass({1}, 0);
    Pass({2}, 100);
    CObjScn1401& m = Open();
    const CNumberDisplay& zero = *m.m_Row[0].m_pBest;
    const CNumberDisplay& hundred = *m.m_Row[1].m_pBest;
    EXPECT_EQ(zero.m_iValue, 0);
    EXPECT_EQ(hundred.m_iValue, 100);
    // Blank cells show the blank glyph, digit cells another texel origin.
    EXPECT_EQ(zero.m_Digits[0].m_fU0, zero.m_Digits[1].m_fU0) << "leading zeros blank";
    EXPECT_NE(zero.m_Digits[2].m_fU0, zero.m_Digits[0].m_fU0) << "the single zero shows";
    EXPECT_NE(hundred.m_Digits[0].m_fU0, zero.m_Digits[0].m_fU0);
}
