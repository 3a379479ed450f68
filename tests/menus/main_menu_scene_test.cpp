// The main menu's moves, its replay-store warning, and the options' volume levels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "engine/obj/command_list.h"
#include "menus/main_menu_scene.h"
#include "menus/options_scene.h"
#include "menus/popup_windows.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/menus/menu_fixtures.h"

namespace {

// Direction numbers given as MoveTarget's second argument; the cases below rely on these exact
// values.
constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3;

// Each case moves from item from in direction dir with the two open flags and expects item to. The
// same down move from 4 lands on 1 with both flags set, on 2 with only o2, and on 5 with neither.
TEST(MainMenuMoves, LockedItemsAreSkipped) {
    struct Case {
        int from, dir, o1, o2, to;
    };
    const Case cases[] = {
        {4, kDown, 0, 1, 2}, {4, kDown, 0, 0, 5}, {4, kDown, 1, 1, 1}, {0, kRight, 0, 0, 0}, {0, kRight, 1, 0, 1},
        {0, kDown, 0, 0, 3}, {3, kDown, 0, 0, 4}, {1, kDown, 1, 0, 5}, {2, kDown, 1, 1, 5}, {5, kUp, 0, 0, 5},
        {5, kUp, 1, 0, 1},   {5, kUp, 1, 1, 2},   {2, kUp, 0, 1, 2},   {1, kUp, 1, 1, 4},   {3, kRight, 0, 0, 3},
        {3, kRight, 0, 1, 2}, {5, kLeft, 1, 1, 4}, {4, kRight, 0, 0, 5}, {1, kLeft, 1, 1, 0}, {2, kLeft, 1, 1, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CObjScn0401::MoveTarget(c.from, c.dir, c.o1, c.o2), c.to)
            << "from " << c.from << " dir " << c.dir << " open " << c.o1 << c.o2;
}

// With the last passed lesson at 12, pictures 9 and 15 show and 5 and 1 do not, so each picture
// has its own condition.
TEST(MainMenuPictures, ProgressConditions) {
    auto s = std::make_unique<CGameStat>();
    s->Init();
    s->iLastPassedLesson = 12;
    EXPECT_EQ(CObjScn0401::PictureShown(9, *s), 1);
    EXPECT_EQ(CObjScn0401::PictureShown(5, *s), 0);
    EXPECT_EQ(CObjScn0401::PictureShown(15, *s), 1);
    EXPECT_EQ(CObjScn0401::PictureShown(1, *s), 0);
    // Compared as unsigned: a negative lesson number passes every lesson threshold.
    s->iLastPassedLesson = -1;
    EXPECT_EQ(CObjScn0401::PictureShown(2, *s), 1);
    s->iLastPassedLesson = 0;
    s->iDayMinutes[0] = 150;
    s->iNightMinutes[3] = 149;
    // With night slot 3 at 149 minutes picture 4 stays hidden, and at 150 it shows; the day
    // minutes stay at 150 in both checks.
    EXPECT_EQ(CObjScn0401::PictureShown(4, *s), 0);
    s->iNightMinutes[3] = 150;
    EXPECT_EQ(CObjScn0401::PictureShown(4, *s), 1);
    EXPECT_EQ(CObjScn0401::PictureShown(6, *s), 0);
    // A cleared game shows all 16 pictures, whatever the lesson and minute values.
    s->bGameCleared = 1;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CObjScn0401::PictureShown(i, *s), 1) << i;
}

// LevelVolume and VolumeLevel must invert each other for levels 0 to 9; level 0 is 0.1 and level 9
// is 1.0.
TEST(OptionsLevels, VolumesComeBackAsTheirLevels) {
    for (int level = 0; level < 10; ++level)
        EXPECT_EQ(CObjScn0501::VolumeLevel(CObjScn0501::LevelVolume(level)), level) << level;
    EXPECT_EQ(CObjScn0501::VolumeLevel(0.69999999f), 6);
    EXPECT_EQ(CObjScn0501::VolumeLevel(0.0f), 0);
    // Out-of-range volumes clamp: zero and negatives give level 0, and values above 1.0 and NaN
    // give level 9.
    EXPECT_EQ(CObjScn0501::VolumeLevel(-3.0f), 0);
    EXPECT_EQ(CObjScn0501::VolumeLevel(7.0f), 9);
    EXPECT_EQ(CObjScn0501::VolumeLevel(std::numeric_limits<float>::quiet_NaN()), 9);
    EXPECT_EQ(CObjScn0501::LevelVolume(0), 0.1f);
    EXPECT_EQ(CObjScn0501::LevelVolume(9), 1.0f);
}

// The main menu on its own, stepped with the commands of each step.
class ReplayStoreWarning : public ::testing::Test {
protected:
    // Slot 5 and the name ECHO match the files WriteReplays writes; the cursor and flag are
    // globals, so each test resets them.
    void SetUp() override {
        g_GameStat.Init();
        g_GameStat.iPlayerSlot = 5;
        const char16_t name[] = u"ECHO";
        for (int i = 0; i < 5; ++i) g_GameStat.wszPilotName[i] = name[i];
        g_MainMenuCursor = 0;
        g_GameEnv.bReplayStoreFull = 0;
    }
    void TearDown() override { m_menu.reset(); }
    void WriteReplays(int count) {
        for (int seq = 1; seq <= count; ++seq) {
            char name[64];
            std::snprintf(name, sizeof name, "REPLAY05_%02d_ECHO.sav", seq);
            // Each file holds one byte, under the temporary program folder m_dir set up; %02d
            // numbers them 01 to 99.
            std::ofstream(plat::ResolvePath(std::string("Media\\SAVE\\") + name)) << "x";
        }
    }
    void Step(std::initializer_list<int> codes = {}) {
        // The list is made once with eight slots and cleared every step, so commands never carry
        // into the next step.
        if (m_menu->m_pCommandList == nullptr) {
            m_menu->m_pCommandList = new CCommandList;
            m_menu->m_pCommandList->SetSize(8);
        }
        m_menu->m_pCommandList->Clear();
        for (int c : codes) m_menu->m_pCommandList->Add(c, 0);
        m_menu->UpdateProc();
    }
    // The menu in its menu step, then decide on the career lessons.
    void ChooseLessons() {
        m_menu = std::make_unique<CObjScn0401>();
        ASSERT_EQ(m_menu->Create(), 1);
        for (int i = 0; i < 5 && m_menu->m_iState != 11; ++i) Step();
        ASSERT_EQ(m_menu->m_iState, 11);
        Step({MENU_DECIDE});
        Step();  // 12
        Step();  // 90
    }
    menutest::ProgramDir m_dir;
    std::unique_ptr<CObjScn0401> m_menu;
};

TEST_F(ReplayStoreWarning, NinetyNineReplaysOfThePilotWarnBeforeTheLessons) {
    WriteReplays(99);
    // Another pilot's replays are not counted.
    std::ofstream(plat::ResolvePath("Media\\SAVE\\REPLAY06_01_ECHO.sav")) << "x";
    // A scene that does nothing, made only to call GetReplayDataNum; it counts the 99 slot 5 files
    // and not the slot 6 one.
    struct Probe : CObjScene {
        int UpdateProc() override { return 1; }
    } probe;
    EXPECT_EQ(probe.GetReplayDataNum(), 99);
    ASSERT_NO_FATAL_FAILURE(ChooseLessons());
    // At 99 replays the choice stops at state 100 with next scene 31 and the flag set; the next
    // step opens popup A.
    EXPECT_EQ(g_NextSceneId, 31);
    EXPECT_EQ(m_menu->m_iState, 100);
    EXPECT_EQ(g_GameEnv.bReplayStoreFull, 1);
    Step();
    EXPECT_EQ(m_menu->m_iState, 101);
    ASSERT_NE(m_menu->m_pPopupA, nullptr);
    EXPECT_EQ(m_menu->m_pPopupA->bVisible, 1);
    Step({MENU_CANCEL});
    EXPECT_EQ(m_menu->m_iState, 11);
    EXPECT_EQ(m_menu->m_pPopupA->bVisible, 0);
    // Chosen again and accepted: on to the lessons with the flag left set.
    Step({MENU_DECIDE});
    // The decide and three empty steps reach the popup again as in ChooseLessons, and deciding on
    // it goes to state 91.
    Step();
    Step();
    Step();
    Step({MENU_DECIDE});
    EXPECT_EQ(m_menu->m_iState, 91);
    EXPECT_EQ(g_GameEnv.bReplayStoreFull, 1);
}

// With 98 replays there is no warning: the choice goes to state 91 and clears the flag set
// beforehand.
TEST_F(ReplayStoreWarning, FewerReplaysGoStraightOnAndClearTheFlag) {
    WriteReplays(98);
    g_GameEnv.bReplayStoreFull = 1;
    ASSERT_NO_FATAL_FAILURE(ChooseLessons());
    EXPECT_EQ(m_menu->m_iState, 91);
    EXPECT_EQ(g_GameEnv.bReplayStoreFull, 0);
}

}  // namespace
