// The results sheet, the logbook page and the save screen drawn on the OpenGL device at
// 640 x 480 from the generated pictures, compared with golden pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "career/debriefing_scene.h"
#include "career/logbook_page.h"
#include "career/save_scene.h"
#include "engine/util/random.h"
#include "lessons/lesson_scores.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = std::filesystem::path(__FILE__).parent_path() / "golden";

class CareerPixels : public GLGameFixture {
protected:
    void SetUp() override {
        OpenGame("career pixel test");
        if (!m_skip.empty()) return;
        g_GameStat = CGameStat();
        g_GameStat.Init();
        const char16_t name[] = u"TEST";
        std::memcpy(g_GameStat.wszPilotName, name, sizeof name);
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
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    g_GameEnv.FlightStat.iFlightKind = 1;
    g_GameEnv.FlightStat.iPlayMode = 1;
    g_GameEnv.FlightStat.iLessonNo = 3;
    g_GameEnv.iScore = 72;
    g_GameEnv.bScenarioAbort = 0;
    const int scores[6] = {25, 18, 14, 15, -1, -1};
    const int maxima[6] = {30, 25, 25, 20, -1, -1};
    for (int k = 0; k < 6; ++k) {
        g_TallyScore[k] = scores[k];
        g_TallyMax[k] = maxima[k];
    }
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

// The page after a flight with three logbook lines: the newest in the third row, the fourth empty.
TEST_F(CareerPixels, LogbookPageWithTheNewLine) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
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

// The save screen after a 40-second flight, asking whether to keep the replay.
TEST_F(CareerPixels, SaveScreenWithItsQuestion) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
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
