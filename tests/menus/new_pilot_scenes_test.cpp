// The prologue's steps and the registration screen's keys, driven scene by scene with the
// commands a keyboard gives (no window: the fades finish at once).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <initializer_list>
#include <string>
#include <system_error>
#include <unistd.h>

#include "menus/new_game_scenes.h"
#include "menus/popup_windows.h"
#include "menus/registration_scene.h"
#include "platform/sys/files.h"
#include "state/game_stat.h"

namespace fs = std::filesystem;

namespace {

void Step(CObjScene& scene, std::initializer_list<int> codes = {}) {
    if (scene.m_pCommandList == nullptr) {
        scene.m_pCommandList = new CCommandList;
        scene.m_pCommandList->SetSize(8);
    }
    scene.m_pCommandList->Clear();
    for (int c : codes) scene.m_pCommandList->Add(c, 0);
    scene.UpdateProc();
}

// The steps until the scene reaches the state (-1 when it does not within the limit).
int StepsTo(CObjScene& scene, int state, int limit, std::initializer_list<int> codes = {}) {
    for (int i = 0; i < limit; ++i) {
        if (scene.m_iState == state) return i;
        Step(scene, codes);
    }
    return scene.m_iState == state ? limit : -1;
}

TEST(Prologue, CommandsCountOnlyWhileTheTextScrolls) {
    struct Case {
        int code;
        int next;
    };
    constexpr Case kCases[] = {{MENU_DECIDE, SCENE_NAME_INTRO}, {MENU_DECIDE_PAD, SCENE_NAME_INTRO},
                               {MENU_CANCEL, SCENE_TITLE},      {MENU_CANCEL_PAD, SCENE_TITLE}};
    for (const Case& c : kCases) {
        CObjScn0301 scene;
        scene.Create();
        g_NextSceneId = 0;
        // Pressed all the way through the fade-in, the 150-step wait and the veil: ignored.
        ASSERT_GT(StepsTo(scene, 11, 1000, {c.code}), 150);
        EXPECT_EQ(g_NextSceneId, 0);
        EXPECT_EQ(CObjScn0301::s_iVeilAlpha, 127);
        Step(scene, {c.code});
        EXPECT_EQ(scene.m_iState, 90);
        EXPECT_EQ(g_NextSceneId, c.next) << "code " << c.code;
    }
}

TEST(Prologue, TheTextRunsOutThenTheVeilLiftsAndTheIntroductionFollows) {
    CObjScn0301 scene;
    scene.Create();
    ASSERT_GE(StepsTo(scene, 11, 1000), 0);
    const int scroll = StepsTo(scene, 20, 5000);
    // 500 down to -1100 at 0.7 a step.
    EXPECT_NEAR(scroll, 2286, 2);
    EXPECT_LE(scene.m_iScroll, -1100);
    EXPECT_EQ(scene.m_Row[15].m_fY, static_cast<float>(scene.m_iScroll + 1000));
    const int veil = StepsTo(scene, 22, 500);
    EXPECT_EQ(veil, 127) << "the veil falls from 126 to 0";
    EXPECT_EQ(CObjScn0301::s_iVeilAlpha, 0);
    EXPECT_EQ(StepsTo(scene, 90, 500), 151);
    EXPECT_EQ(g_NextSceneId, SCENE_NAME_INTRO);
}

class Registration : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("torvane_registration_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "Media" / "Save");
        plat::SetProgramDir(m_dir.string() + "/");
        g_GameStat.Init();
        m_scene.Create();
        ASSERT_GE(StepsTo(m_scene, 11, 10), 0);
    }
    void TearDown() override {
        plat::SetProgramDir("");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
    CObjScn0303 m_scene;
};

TEST_F(Registration, HeldArrowsMoveOnThePressThen38StepsLaterThenEvery9) {
    struct Case {
        int press, held;
        int* position;
        int delta, size;
    };
    const Case kCases[] = {
        {MENU_RIGHT, MENU_RIGHT_HELD, &m_scene.m_iColumn, +1, 15},
        {MENU_LEFT, MENU_LEFT_HELD, &m_scene.m_iColumn, -1, 15},
        {MENU_DOWN, MENU_DOWN_HELD, &m_scene.m_iRow, +1, 4},
        {MENU_UP, MENU_UP_HELD, &m_scene.m_iRow, -1, 4},
    };
    for (const Case& c : kCases) {
        std::vector<int> moves;  // the steps on which the cursor moved, 0 being the press
        int last = *c.position;
        Step(m_scene, {c.press, c.held});
        for (int i = 0; i <= 70; ++i) {
            if (*c.position != last) {
                moves.push_back(i);
                EXPECT_EQ((last + c.delta + c.size) % c.size, *c.position) << "wrapping";
                last = *c.position;
            }
            Step(m_scene, {c.held});
        }
        EXPECT_EQ(moves, (std::vector<int>{0, 38, 47, 56, 65})) << "code " << c.press;
    }
}

TEST_F(Registration, TheEndTabFillsInTheDefaultNameThenTakesIt) {
    Step(m_scene, {MENU_KEY8});
    EXPECT_EQ(m_scene.m_iPage, name_entry::kEndTab);
    EXPECT_EQ(m_scene.m_EmptyPlate.m_bVisible, 1);
    // Arrows, held keys and cancel do nothing on the end tab.
    Step(m_scene, {MENU_RIGHT, MENU_RIGHT_HELD, MENU_DOWN, MENU_CANCEL});
    EXPECT_EQ(m_scene.m_iColumn, 0);
    EXPECT_EQ(m_scene.m_iRow, 0);
    Step(m_scene, {MENU_DECIDE});
    EXPECT_EQ(std::u16string(m_scene.m_szName), u"DEFAULT NAME");
    EXPECT_EQ(m_scene.m_iNameLen, 12);
    EXPECT_EQ(m_scene.m_ReadyPlate.m_bVisible, 1);
    EXPECT_EQ(m_scene.m_EmptyPlate.m_bVisible, 0);
    EXPECT_EQ(m_scene.m_iState, 11);
    Step(m_scene, {MENU_DECIDE});
    EXPECT_EQ(m_scene.m_iState, 12);
    EXPECT_EQ(std::u16string(g_GameStat.wszPilotName), u"DEFAULT NAME");
    Step(m_scene, {MENU_KEY9});
    EXPECT_EQ(m_scene.m_iPage, name_entry::kEndTab) << "keys 8 and 9 end with the name entry";
}

TEST_F(Registration, AnIncompleteProfileGoesBackAndCancelThereDoesNothing) {
    Step(m_scene, {MENU_KEY8});
    Step(m_scene, {MENU_DECIDE});
    Step(m_scene, {MENU_DECIDE});
    ASSERT_EQ(StepsTo(m_scene, 13, 3), 1);
    Step(m_scene, {MENU_RIGHT, MENU_RIGHT_HELD});  // the plate only
    Step(m_scene, {MENU_DECIDE});
    ASSERT_EQ(StepsTo(m_scene, 15, 2), 1);
    EXPECT_EQ(m_scene.m_Incomplete[0].m_bVisible, 1);
    EXPECT_EQ(m_scene.m_Question.m_bVisible, 0);
    Step(m_scene, {MENU_CANCEL});
    EXPECT_EQ(m_scene.m_iState, 15);
    Step(m_scene, {MENU_DECIDE});
    EXPECT_EQ(m_scene.m_iState, 13);
    // The whole profile at once, then decide and cancel: back to the profile.
    Step(m_scene, {MENU_KEY1});
    Step(m_scene, {MENU_DECIDE});
    ASSERT_EQ(StepsTo(m_scene, 15, 2), 1);
    EXPECT_EQ(m_scene.m_Question.m_bVisible, 1);
    Step(m_scene, {MENU_CANCEL});
    EXPECT_EQ(m_scene.m_iState, 13);
}

// The failed save is told with the failed-save caution, which says why (here the save folder is
// not there) and waits for yes; then the game goes on without the files.
TEST_F(Registration, ASaveThatFailsShowsTheCautionThenGoesOn) {
    // A file where the save folder should be: nothing can be written there.
    fs::remove_all(m_dir / "Media" / "Save");
    std::ofstream(m_dir / "Media" / "Save") << "not a folder";
    Step(m_scene, {MENU_KEY8});
    Step(m_scene, {MENU_DECIDE});
    Step(m_scene, {MENU_DECIDE});
    ASSERT_EQ(StepsTo(m_scene, 13, 3), 1);
    Step(m_scene, {MENU_KEY1});
    Step(m_scene, {MENU_DECIDE});
    ASSERT_EQ(StepsTo(m_scene, 15, 2), 1);
    Step(m_scene, {MENU_DECIDE});
    Step(m_scene);
    ASSERT_EQ(m_scene.m_iState, 18);
    ASSERT_NE(m_scene.m_SaveFailed.pWindow, nullptr);
    EXPECT_EQ(m_scene.m_SaveFailed.pWindow->bVisible, 1);
    EXPECT_EQ(m_scene.m_SaveFailed.Reason(), plat::SaveFailure::NoFolder);
    // Not the windows that ask whether to save or to register a second pilot of the same name.
    EXPECT_EQ(m_scene.m_pSaveA->bVisible, 0);
    EXPECT_EQ(m_scene.m_pSaveB->bVisible, 0);
    Step(m_scene);
    Step(m_scene, {MENU_CANCEL});
    EXPECT_EQ(m_scene.m_iState, 18) << "the caution waits for yes";
    Step(m_scene, {MENU_DECIDE});
    EXPECT_EQ(m_scene.m_SaveFailed.pWindow->bVisible, 0);
    EXPECT_EQ(StepsTo(m_scene, 99, 5), 3) << "then on to the tutorial";
    EXPECT_EQ(m_scene.m_iNextScene, SCENE_TUTORIAL_INTRO);
}

}  // namespace
