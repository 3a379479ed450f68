// The replay list drawn on the OpenGL device at 640 x 480 from the generated pictures: the
// replay level of one pilot with the delete box open on its second row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "career/replay_list.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/replay_data.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = TORVANE_GOLDEN_DIR;

class ReplayListPixels : public GLGameFixture {
protected:
    void SetUp() override { OpenGame("replay list pixel test", Folder::OwnSaves); }
    void TearDown() override {
        GLGameFixture::TearDown();
        g_ReplayData.Clear();
        g_ReplayData.FlightStat = CFlightStat();
    }
    std::string Record(const CFlightStat& stat) {
        g_GameStat.iPlayerSlot = 4;
        std::fill(std::begin(g_GameStat.wszPilotName), std::end(g_GameStat.wszPilotName), char16_t{0});
        std::u16string(u"はなこ").copy(g_GameStat.wszPilotName, 3);
        g_ReplayData.Clear();
        g_ReplayData.SetHeaderFromStat(stat);
        EXPECT_EQ(g_ReplayData.SaveNew(), 1);
        return g_ReplayData.szFileName;
    }
    // Five replays of the pilot (the fourth file cut short), the list opened on them with fixed
    // recording dates, and the pilot's level entered: the list in state 28.
    void OpenPilotLevel(CObjScn0801** out);
};

CFlightStat Free(int plane, int cloud) {
    CFlightStat s;
    s.iFlightKind = 2;
    s.iPlaneType = plane;
    s.iCloudLevel = cloud;
    return s;
}
CFlightStat Lesson(int lesson) {
    CFlightStat s;
    s.iFlightKind = 1;
    s.iLessonNo = lesson;
    return s;
}

void ReplayListPixels::OpenPilotLevel(CObjScn0801** out) {
    Record(Free(8, 5));
    Record(Lesson(24));
    Record(Lesson(12));
    const std::string cut = Record(Free(0, 0));
    fs::resize_file(m_dir / "Media" / "SAVE" / cut, 500);
    Record(Free(13, 11));
    CObjScn0801* list = Show(new CObjScn0801);
    ASSERT_EQ(list->Create(), 1);
    // Without a fader the fades end at once: the scan, the fade-in, the pilot level.
    for (int i = 0; i < 5 && list->m_iState != 11; ++i) Step();
    ASSERT_EQ(list->m_iState, 11);
    ASSERT_EQ(list->m_iFileCount, 5);
    // The files were made just now; the picture shows fixed recording dates instead.
    for (int i = 0; i < list->m_iFileCount; ++i)
        list->m_pFiles[i].ftCreated = plat::FileTimeFromUnix(1717243200 + 86400 * 3 * i + 3540 * i, 0);
    Step({MENU_DECIDE});
    for (int i = 0; i < 5 && list->m_iState != 28; ++i) Step();
    ASSERT_EQ(list->m_iState, 28);
    *out = list;
}

}  // namespace

TEST_F(ReplayListPixels, ReplayLevelWithTheDeleteBox) {
    CObjScn0801* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPilotLevel(&list));
    Step({MENU_DOWN});
    for (int i = 0; i < 5; ++i) Step();
    Step({MENU_D});
    ASSERT_EQ(list->m_bDeleteBox, 1);
    Draw();
    // The cursor's row stays bright between the two dimmed bands.
    EXPECT_GT(Brightness(300, 188, 540, 206), Brightness(300, 350, 540, 370) + 20.0);
    const std::string diff = golden::Compare(kGoldenDir, "replay_level_delete_box", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The same pilot's replays listed, the cursor on the first: the heading over the wall, each
// row's date, kind and content, the damaged file's notice, the help bar.
TEST_F(ReplayListPixels, ReplayLevelList) {
    CObjScn0801* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPilotLevel(&list));
    for (int i = 0; i < 5; ++i) Step();
    Draw();
    // The heading stands off the wall; the rows' dates and contents read on the list.
    EXPECT_GE(TextContrast(90, 70, 290, 26), 120) << "heading";
    for (uint32_t row = 0; row < 5; ++row)
        EXPECT_GE(TextContrast(88, 157 + 27 * row, 460, 22), 120) << "row " << row;
    const std::string diff = golden::Compare(kGoldenDir, "replay_list", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The cut-short replay chosen: the window that says it cannot be read, why, and what Y does,
// over the dimmed list.
TEST_F(ReplayListPixels, AReplayThatCannotBeRead) {
    CObjScn0801* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPilotLevel(&list));
    int row = -1;
    for (int i = 0; i < list->m_iReplayCount; ++i)
        if (fs::file_size(m_dir / "Media" / "SAVE" / list->m_pReplays[i].szFileName) == 500) row = i;
    ASSERT_GE(row, 0) << "the cut-short replay is listed";
    for (int i = 0; i < row; ++i) Step({MENU_DOWN});
    for (int i = 0; i < 5; ++i) Step();
    ASSERT_EQ(list->m_iReplayCursor, row);
    Step({MENU_DECIDE});
    for (int i = 0; i < 5 && list->m_iState != 81; ++i) Step();
    ASSERT_EQ(list->m_iState, 81);
    Draw();
    const std::string diff = golden::Compare(kGoldenDir, "replay_unreadable", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}
