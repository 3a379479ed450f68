// The results sheet, the logbook page and the save screen drawn on the OpenGL device at
// 640 x 480 from the generated pictures, compared with golden pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "career/briefing_scene.h"
#include "career/debriefing_scene.h"
#include "career/practice_menu.h"
#include "career/logbook_page.h"
#include "career/save_scene.h"
#include "engine/graph/graph_man.h"
#include "engine/model/geom_man.h"
#include "engine/util/random.h"
#include "lessons/lesson_scores.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

class CareerPixels : public GLGameFixture {
protected:
    void SetUp() override {
        OpenGame("career pixel test");
        if (!m_skip.empty()) return;
        // The briefing's book is a model.
        g_pGraphMan->m_pGeomMan = new CGeomMan(64);
        g_GameStat = CGameStat();
        g_GameStat.Init();
        const char16_t name[] = u"TEST";
        std::memcpy(g_GameStat.wszPilotName, name, sizeof name);
    }
    // Lesson 3 of the career has ended with this score (aborted or not), each of its four
    // categories scoring so much of its maximum.
    static void LessonThreeEnded(int score, bool aborted, const int (&scores)[4]) {
        g_GameEnv.FlightStat.iFlightKind = 1;
        g_GameEnv.FlightStat.iPlayMode = 1;
        g_GameEnv.FlightStat.iLessonNo = 3;
        g_GameEnv.iScore = score;
        g_GameEnv.bScenarioAbort = aborted ? 1 : 0;
        const int maxima[4] = {30, 25, 25, 20};
        for (int k = 0; k < 6; ++k) {
            g_TallyScore[k] = k < 4 ? scores[k] : -1;
            g_TallyMax[k] = k < 4 ? maxima[k] : -1;
        }
    }
    // Pixels of a box whose three channels are all above 200.
    int WhitePixels(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        int n = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const uint32_t c = At(x, y);
                if (((c >> 16) & 255) > 200 && ((c >> 8) & 255) > 200 && (c & 255) > 200) ++n;
            }
        return n;
    }
};

}  // namespace

// Lesson 3 failed with 72: four category rows (the lesson uses four), the total, and the advice
// with the most penalty points written in Japanese in the box under the sheet.
TEST_F(CareerPixels, DebriefingSheetWithItsAdviceLine) {
    LessonThreeEnded(72, false, {25, 18, 14, 15});
    ClearAdviceCounts();
    g_AdviceCount[2] = 6;
    g_AdviceCount[1] = 4;
    GameSrand(5);
    auto* sheet = new CObjScn1010;
    m_scene.reset(sheet);
    ASSERT_EQ(sheet->Create(), 1);
    EXPECT_EQ(g_AdviceIndex, 2);
    EXPECT_EQ(sheet->m_AdviceUtf8, "指示があるまで移動しないようにしましょう。");
    ASSERT_NE(g_pDebriefFont, nullptr) << "no Japanese font on this system";
    Draw();
    // The advice is white text on the dark box: many white pixels inside the text's rectangle.
    EXPECT_GT(WhitePixels(54, 429, 589, 478), 300);
    const std::string diff = golden::Compare(kGoldenDir, "debriefing_sheet", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// Lesson 3 ended by a crash: the score rows blank, the total 0, and the advice box lifted 200
// pixels into the blank rows, its text with it; under the sheet only the wallpaper shows.
TEST_F(CareerPixels, DebriefingAfterAnAbortedLesson) {
    LessonThreeEnded(0, true, {0, 0, 0, 0});
    ClearAdviceCounts();
    g_AdviceCount[2] = 3;
    GameSrand(5);
    auto* sheet = new CObjScn1010;
    m_scene.reset(sheet);
    ASSERT_EQ(sheet->Create(), 1);
    g_GameEnv.bScenarioAbort = 0;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(sheet->m_CategoryLabel[k].m_bVisible, 0) << k;
    EXPECT_EQ(sheet->m_AdviceFrame.m_fX, 24.0f);
    EXPECT_EQ(sheet->m_AdviceFrame.m_fY, 200.0f);
    EXPECT_EQ(sheet->m_AdviceHeading.m_fY, 212.0f);
    ASSERT_NE(g_pDebriefFont, nullptr) << "no Japanese font on this system";
    Draw();
    // The advice is written in the lifted box, from 229 down, the box's dark panel over the
    // sheet's light paper; nothing is written where the box stands after a flight that ended.
    EXPECT_GT(WhitePixels(54, 229, 589, 278), 300);
    EXPECT_LT(Brightness(100, 250, 390, 275), 120.0);
    EXPECT_EQ(WhitePixels(54, 429, 589, 478), 0);
    const std::string diff = golden::Compare(kGoldenDir, "debriefing_aborted", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The briefing of the first career lesson: the generated book for lesson 1 is found with its
// page animation; it opens in 60 steps after the wait, and a page turn plays in 60 more.
TEST_F(CareerPixels, BriefingOpensTheLessonsBookAndTurnsItsPages) {
    g_GameEnv.FlightStat.iFlightKind = 1;
    g_GameEnv.FlightStat.iPlayMode = 1;
    g_GameStat.iLastPassedLesson = 0;
    auto* briefing = new CObjScn1001;
    m_scene.reset(briefing);
    ASSERT_EQ(briefing->Create(), 1);
    EXPECT_EQ(briefing->m_iLesson, 1);
    CGeomManEntry* book = g_pGraphMan->m_pGeomMan->FindLoaded("book01.BSO");
    ASSERT_NE(book, nullptr) << "the generated book was not loaded";
    ASSERT_GE(briefing->m_iAnim, 0) << "its page animation was not loaded";
    Draw();
    const std::vector<uint32_t> closed = m_px;
    // The wait before the book opens, then the opening.
    int steps = 0;
    while (briefing->m_iState != 6 && steps < 200) {
        Step();
        ++steps;
    }
    ASSERT_EQ(briefing->m_iState, 6);
    EXPECT_EQ(briefing->m_iPage, 1);
    EXPECT_EQ(briefing->m_bTurning, 1);
    EXPECT_NE(book->m_Geom.IsAnimationPlaying(briefing->m_iAnim), 0);
    int opening = 0;
    while (briefing->m_bTurning != 0 && opening < 100) {
        Step();
        ++opening;
    }
    EXPECT_GE(opening, 58);
    EXPECT_LE(opening, 61);
    Step();
    Step();
    ASSERT_EQ(briefing->m_iState, 11);
    Draw();
    EXPECT_NE(m_px, closed) << "the open book looks like the closed one";
    const std::string open = golden::Compare(kGoldenDir, "briefing_book_open", m_px, m_w, m_h);
    EXPECT_TRUE(open.empty()) << open;

    Step({MENU_RIGHT});
    EXPECT_EQ(briefing->m_iPage, 2);
    EXPECT_EQ(briefing->m_bTurning, 1);
    for (int i = 0; i < 15; ++i) Step();
    Draw();
    const std::string turning = golden::Compare(kGoldenDir, "briefing_page_turning", m_px, m_w, m_h);
    EXPECT_TRUE(turning.empty()) << turning;
    for (int i = 0; i < 60 && briefing->m_bTurning != 0; ++i) Step();
    EXPECT_EQ(briefing->m_bTurning, 0);
    EXPECT_EQ(book->m_Geom.IsAnimationPlaying(briefing->m_iAnim), 0);
}

// The briefing of lesson 12 (the career after lesson 11), its book opened and turned once: the
// second spread, the lesson's flight step by step.
TEST_F(CareerPixels, BriefingOfLessonTwelveTurnedToItsFlight) {
    g_GameEnv.FlightStat.iFlightKind = 1;
    g_GameEnv.FlightStat.iPlayMode = 1;
    g_GameStat.iLastPassedLesson = 11;
    GameSrand(3);
    auto* briefing = new CObjScn1001;
    m_scene.reset(briefing);
    ASSERT_EQ(briefing->Create(), 1);
    EXPECT_EQ(briefing->m_iLesson, 12);
    ASSERT_NE(g_pGraphMan->m_pGeomMan->FindLoaded("book12.BSO"), nullptr);
    for (int steps = 0; briefing->m_iState != 11 && steps < 400; ++steps) Step();
    ASSERT_EQ(briefing->m_iState, 11);
    Step({MENU_RIGHT});
    for (int i = 0; i < 70 && briefing->m_bTurning != 0; ++i) Step();
    EXPECT_EQ(briefing->m_iPage, 2);
    Draw();
    const std::string diff = golden::Compare(kGoldenDir, "briefing_book_lesson12", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The page after a flight with three logbook lines: the newest in the third row, the fourth empty.
TEST_F(CareerPixels, LogbookPageWithTheNewLine) {
    g_GameStat.iLogCount = 3;
    g_GameStat.Logbook[0] = {0, 12, 1, 1, 64, 0};
    g_GameStat.Logbook[1] = {0, 12, 2, 1, 88, 1};
    g_GameStat.Logbook[2] = {0, 12, 14, 2, 100, 1};
    auto* page = new CObjScn1011;
    m_scene.reset(page);
    ASSERT_EQ(page->Create(), 1);
    Step();
    EXPECT_EQ(page->m_iFirstRow, 0);
    Draw();
    const std::string diff = golden::Compare(kGoldenDir, "logbook_page", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The save screen's caution when a save failed: the reason in the player's words (the folder
// cannot be written, the disk is full, the system's size limit), and whether to go on.
TEST_F(CareerPixels, SaveScreenCautionTellsWhyTheSaveFailed) {
    struct Case {
        plat::SaveFailure why;
        const char* golden;
    };
    const Case cases[] = {
        {plat::SaveFailure::FolderNotWritable, "save_failed_folder_not_writable"},
        {plat::SaveFailure::DiskFull, "save_failed_disk_full"},
        {plat::SaveFailure::TooLarge, "save_failed_size_limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        g_GameEnv.FlightStat.iFlightKind = 1;
        g_GameEnv.FlightStat.iPlayMode = 1;
        g_GameEnv.FlightStat.iLessonNo = 2;
        g_GameEnv.iFlightSeconds = 20;
        g_bSaveReplayRunning = 0;
        auto* screen = new CObjScn1012;
        m_scene.reset(screen);
        ASSERT_EQ(screen->Create(), 1);
        for (int i = 0; i < 5 && screen->m_iState != 32; ++i) Step();
        ASSERT_EQ(screen->m_iState, 32);
        // The save that failed as the screen tells it.
        plat::NoteSaveFailure(c.why);
        screen->m_SaveC.Show(3000, 45);
        Draw();
        const std::string diff = golden::Compare(kGoldenDir, c.golden, m_px, m_w, m_h);
        EXPECT_TRUE(diff.empty()) << diff;
    }
}

// The save screen after a 40-second flight, asking whether to keep the replay.
TEST_F(CareerPixels, SaveScreenWithItsQuestion) {
    g_GameEnv.FlightStat.iFlightKind = 1;
    g_GameEnv.FlightStat.iPlayMode = 1;
    g_GameEnv.FlightStat.iLessonNo = 2;
    g_GameEnv.iFlightSeconds = 40;
    g_GameEnv.bReplayStoreFull = 0;
    g_bSaveReplayRunning = 0;
    auto* screen = new CObjScn1012;
    m_scene.reset(screen);
    ASSERT_EQ(screen->Create(), 1);
    for (int i = 0; i < 5 && screen->m_iState != 32; ++i) Step();
    ASSERT_EQ(screen->m_iState, 32);
    Step({MENU_DECIDE});
    Step();
    ASSERT_EQ(screen->m_iState, 41);
    ASSERT_EQ(screen->m_bAskSave, 1);
    Draw();
    const std::string diff = golden::Compare(kGoldenDir, "save_question", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The practice menu of a pilot who passed lessons 1 to 4 of the first course: the title over
// the wall, the course tab, four rows of mark, title and best score, the cursor on the first.
TEST_F(CareerPixels, PracticeMenuWithFourLessons) {
    const int best[] = {0, 92, 85, 78, 100};
    for (int n = 1; n <= 4; ++n) {
        g_GameStat.LessonTable[n].bPassed = 1;
        g_GameStat.LessonTable[n].iBestScore = best[n];
    }
    auto* menu = new CObjScn1401;
    m_scene.reset(menu);
    ASSERT_EQ(menu->Create(), 1);
    for (int i = 0; i < 5 && menu->m_iState != 11; ++i) Step();
    ASSERT_EQ(menu->m_iState, 11);
    Draw();
    // The title stands off the wall; the course tab, a row's title and its score read.
    EXPECT_GE(TextContrast(130, 60, 383, 23), 120) << "title";
    EXPECT_GE(TextContrast(258, 105, 123, 24), 120) << "course tab";
    EXPECT_GE(TextContrast(240, 158, 256, 23), 120) << "first row's title";
    EXPECT_GE(TextContrast(505, 157, 40, 24), 120) << "first row's best score";
    const std::string diff = golden::Compare(kGoldenDir, "practice_menu", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}
