// The results sheet, the logbook page and the save screen drawn on the OpenGL device at
// 640 x 480 from the generated pictures, compared with golden pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "career/briefing_scene.h"
#include "career/debriefing_scene.h"
#include "career/practice_menu.h"
#include "career/logbook_page.h"
#include "career/save_scene.h"
#include "engine/graph/graph_man.h"
#include "engine/model/geom_man.h"
#include "engine/util/random.h"
#include "lessons/lesson_scores.h"
#include "menus/popup_windows.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

class CareerPixels : public GLGameFixture {
protected:
    void SetUp() override { Open(Folder::Build); }
    void Open(Folder folder, uint32_t w = kW, uint32_t h = kH) {
        OpenGame("career pixel test", folder, w, h);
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

namespace {

// The save screen after a short career flight, taking keys.
CObjScn1012* SaveScreenAfterAShortFlight(std::unique_ptr<CObjScene>& scene, const std::function<void()>& step) {
    g_GameEnv.FlightStat.iFlightKind = 1;
    g_GameEnv.FlightStat.iPlayMode = 1;
    g_GameEnv.FlightStat.iLessonNo = 2;
    g_GameEnv.iFlightSeconds = 20;
    g_bSaveReplayRunning = 0;
    auto* screen = new CObjScn1012;
    scene.reset(screen);
    if (screen->Create() != 1) return nullptr;
    for (int i = 0; i < 5 && screen->m_iState != 32; ++i) step();
    return screen->m_iState == 32 ? screen : nullptr;
}

// The pilot file made a link to `to`, in a folder that is not there, and saved: the save fails
// there.
void FailASaveThroughALinkTo(const std::string& to) {
    const std::filesystem::path link = std::filesystem::path(plat::ResolvePath("Media\\SAVE")) / "PlayerSave.SAV";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(to, link);
    ASSERT_FALSE(plat::WriteFileAtomic("Media\\SAVE\\PlayerSave.SAV", "x", 1));
    ASSERT_EQ(plat::LastSaveFailure(), plat::SaveFailure::NoFolder);
}

// Folders a link leads to, none of them there: one the notice breaks over three lines, one too
// long for its four lines.
const std::string kLinkFolder = "/mnt/torvane-sync/Dropbox/ゲーム/Pilot Torvane/セーブデータ/パイロットの記録/2026年12月";
std::string DeepLinkFolder() {
    std::string f = "/mnt/torvane-sync";
    for (int i = 1; i <= 16; ++i) f += "/保存フォルダ" + std::to_string(i);
    return f;
}

class SaveNoticePixels : public CareerPixels {
protected:
    void SetUp() override { Open(Folder::OwnSaves); }
};

class SaveNoticePixels1024 : public CareerPixels {
protected:
    void SetUp() override { Open(Folder::OwnSaves, 1024, 768); }
};

}  // namespace

// The save screen's notice when a save failed: the reason in the player's words (the folder
// cannot be written, the disk is full, the system's size limit), and Y to go on.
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
        CObjScn1012* screen = SaveScreenAfterAShortFlight(m_scene, [this] { Step(); });
        ASSERT_NE(screen, nullptr);
        // The save that failed as the screen tells it.
        plat::NoteSaveFailure(c.why);
        screen->m_SaveC.Show(3000, 45);
        Draw();
        const std::string diff = golden::Compare(kGoldenDir, c.golden, m_px, m_w, m_h);
        EXPECT_TRUE(diff.empty()) << diff;
    }
}


// A save through a link into a folder that is not there: the notice names that folder in the
// words of the save folder's cell, written over the lines the folder takes, and grows to hold
// them; a folder too long for four lines keeps its end after "…". Shown again for a failure in
// the save folder, the notice is the cell's once more.
TEST_F(SaveNoticePixels, SaveScreenNoticeNamesTheFolderALinkLeadsTo) {
    CObjScn1012* screen = SaveScreenAfterAShortFlight(m_scene, [this] { Step(); });
    ASSERT_NE(screen, nullptr);
    struct Case {
        std::string folder;
        const char* golden;
    };
    const Case cases[] = {{kLinkFolder, "save_failed_link_folder"}, {DeepLinkFolder(), "save_failed_link_folder_cut"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        ASSERT_NO_FATAL_FAILURE(FailASaveThroughALinkTo(c.folder + "/PlayerSave.SAV"));
        screen->m_SaveC.Show(3000, 45);
        ASSERT_FALSE(screen->m_SaveC.WrittenReason().empty()) << "no Japanese font on this system";
        Draw();
        const std::string diff = golden::Compare(kGoldenDir, c.golden, m_px, m_w, m_h);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    EXPECT_EQ(screen->m_SaveC.WrittenReason().size(), size_t{CPopupSaveC::kMaxWrittenLines});
    EXPECT_EQ(screen->m_SaveC.WrittenReason().front().rfind("セーブフォルダ（…/保存フォルダ", 0), 0u)
        << screen->m_SaveC.WrittenReason().front();
    const std::string end = "/保存フォルダ16）が見つかりません";
    const std::string& last = screen->m_SaveC.WrittenReason().back();
    EXPECT_TRUE(last.size() >= end.size() && last.compare(last.size() - end.size(), end.size(), end) == 0) << last;

    plat::NoteSaveFailure(plat::SaveFailure::DiskFull);
    screen->m_SaveC.Show(3000, 45);
    EXPECT_TRUE(screen->m_SaveC.WrittenReason().empty());
    Draw();
    const std::string diff = golden::Compare(kGoldenDir, "save_failed_disk_full", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// In a window of 1024 x 768 the written folder is set larger with the window, on the same lines.
TEST_F(SaveNoticePixels1024, SaveScreenNoticeNamesTheFolderALinkLeadsTo) {
    CObjScn1012* screen = SaveScreenAfterAShortFlight(m_scene, [this] { Step(); });
    ASSERT_NE(screen, nullptr);
    ASSERT_NO_FATAL_FAILURE(FailASaveThroughALinkTo(kLinkFolder + "/PlayerSave.SAV"));
    screen->m_SaveC.Show(3000, 45);
    ASSERT_FALSE(screen->m_SaveC.WrittenReason().empty()) << "no Japanese font on this system";
    Draw();
    const std::string diff = golden::Compare(kGoldenDir, "save_failed_link_folder_1024", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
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
