// The main menu and the load-game list drawn on the OpenGL device at 640 x 480 from the
// generated pictures, compared with golden pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "menus/load_game_scene.h"
#include "menus/main_menu_scene.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = TORVANE_GOLDEN_DIR;

class MainMenuPixels : public GLGameFixture {
protected:
    void SetUp() override {
        // A save folder of the test's own with no pilots in it.
        OpenGame("main menu pixel test", Folder::OwnSaves);
        if (!m_skip.empty()) return;
        g_GameStat.Init();
    }
    // Makes the scene the one drawn, creates it and steps it into the state and one step on;
    // null (with a failure) when it does not get there.
    template <class T>
    T* RunScene(int state) {
        auto* scene = new T;
        m_scene.reset(scene);
        EXPECT_EQ(scene->Create(), 1);
        for (int i = 0; i < 5 && scene->m_iState != state; ++i) Step();
        EXPECT_EQ(scene->m_iState, state);
        if (scene->m_iState != state) return nullptr;
        Step();
        return scene;
    }
};

}  // namespace

// A pilot who has passed lesson 13: pictures 0, 5, 8, 9, 10, 13, 14 and 15 over the wall, the
// six items with the cursor on the first, and the help bar.
TEST_F(MainMenuPixels, MainMenuWithProgressPictures) {
    g_GameStat.iLastPassedLesson = 13;
    g_GameStat.iPlayerSlot = 1;
    g_MainMenuCursor = 0;
    auto* menu = RunScene<CObjScn0401>(11);
    ASSERT_NE(menu, nullptr);
    const int shown[16] = {1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(menu->m_bPicture[i], shown[i]) << "picture " << i;
    Draw();
    // Picture 0 (right edge) is shown, picture 3 (bottom right) is not: only the wall is there.
    EXPECT_GT(Brightness(470, 150, 570, 250), Brightness(470, 365, 570, 395) + 15.0);
    const std::string diff = golden::Compare(kGoldenDir, "main_menu", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// Eight pilots: six rows with their slot numbers and names, the cursor on the first row and the
// scroll-down arrow.
TEST_F(MainMenuPixels, LoadGameList) {
    {
        CPlayerSave save;
        const char16_t* names[8] = {u"ACE", u"BRAVO", u"CHARLIE", u"DELTA", u"ECHO", u"FOXTROT", u"GOLF", u"HOTEL"};
        auto r = std::make_unique<CGameStat>();
        for (int i = 0; i < 8; ++i) {
            r->Init();
            r->stCreated.wYear = 2026;
            r->iPlayerSlot = i + 1;
            std::memset(r->wszPilotName, 0, sizeof r->wszPilotName);
            for (int c = 0; names[i][c] != 0; ++c) r->wszPilotName[c] = names[i][c];
            ASSERT_EQ(save.StoreGameStat(*r, i + 1), 1);
        }
        ASSERT_EQ(save.Write(), 1);
    }
    auto* list = RunScene<CObjScn0211>(11);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_iPilotCount, 8);
    EXPECT_EQ(list->m_ArrowDown.m_bVisible, 1);
    EXPECT_EQ(list->m_ArrowUp.m_bVisible, 0);
    Draw();
    // The unused cells of a name line are clear, so the sky shows through them; the letters
    // themselves are dark.
    EXPECT_GT(Brightness(340, 152, 590, 172), 120.0);
    EXPECT_LT(Brightness(170, 152, 186, 172), Brightness(340, 152, 590, 172) - 20.0);
    // Every row's number and name read clearly against the picture behind them, down to the
    // sixth (the title's picture is the list's background).
    for (uint32_t row = 0; row < 6; ++row) {
        EXPECT_GE(TextContrast(111, 150 + 40 * row, 50, 25), 120) << "number of row " << row;
        EXPECT_GE(TextContrast(164, 150 + 40 * row, 96, 25), 120) << "name of row " << row;
    }
    const std::string diff = golden::Compare(kGoldenDir, "load_list", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// A pilot file the game cannot take: no list and no "no pilots" line, but the notice over the
// dimmed screen: the file is damaged, or cannot be opened; it is kept in the save folder, and
// moving it out lets a new pilot register; Y goes on.
TEST_F(MainMenuPixels, LoadGameWithAPilotFileItCannotTake) {
    struct Case {
        const char* golden;
        bool unreadable;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"load_damaged_pilot_file", false,
         [](const std::string& path) {
             const std::vector<uint8_t> zeros(CPlayerSave::kFileSize / 2, 0);
             std::FILE* f = std::fopen(path.c_str(), "wb");
             ASSERT_NE(f, nullptr);
             ASSERT_EQ(std::fwrite(zeros.data(), 1, zeros.size(), f), zeros.size());
             std::fclose(f);
         }},
        // A file the system will not open for the game: a loop of links (as root, a file
        // without read permission is opened all the same).
        {"load_unreadable_pilot_file", true, [](const std::string& path) { fs::create_symlink("PlayerSave.SAV", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string path = plat::ResolvePath(CPlayerSave().szFileName);
        fs::remove(path);
        ASSERT_NO_FATAL_FAILURE(c.make(path));
        auto* list = RunScene<CObjScn0211>(70);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->m_DamagedNotice.bVisible, 1);
        EXPECT_EQ(list->m_DamagedNotice.IsUnreadable(), c.unreadable);
        EXPECT_EQ(list->m_NoData.m_bVisible, 0);
        Draw();
        // The notice's lines are drawn: the panel is brighter where they are than at its empty end.
        EXPECT_GT(Brightness(66, 182, 380, 242), Brightness(530, 182, 570, 242) + 10.0);
        const std::string diff = golden::Compare(kGoldenDir, c.golden, m_px, m_w, m_h);
        EXPECT_TRUE(diff.empty()) << diff;
    }
}
