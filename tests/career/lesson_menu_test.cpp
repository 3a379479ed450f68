// The lesson menu's tab bar and its question box, stepped on their own.
#include <gtest/gtest.h>

#include "career/lesson_menu.h"
#include "state/game_env.h"
#include "tests/career/scene_steps.h"

namespace {

using careertest::Step;

// A panel that counts what the menu asks of it.
class CountingPanel : public CTabPanel {
public:
    int Update(CCommandList*) override { return ++updates; }
    int SwapModel() override { return ++swaps; }
    int UpdateBook() override { return ++books; }
    int updates = 0, swaps = 0, books = 0;
};

class LessonMenu : public ::testing::Test {
protected:
    void SetUp() override {
        g_NextSceneId = 0;
        g_GameEnv.iStartMode = 0;
        g_GameEnv.FlightStat.iPlayMode = 0;
        g_GameEnv.FlightStat.iFlightKind = 0;
        g_GameEnv.FlightStat.iLessonNo = 7;
        ASSERT_EQ(menu.Create(), 1);
        for (int i = 0; i < CObjScn0901::kTabs; ++i) {
            delete menu.m_pPanel[i];
            menu.m_pPanel[i] = panel[i] = new CountingPanel;
        }
        ASSERT_EQ(careertest::StepUntilState(menu, 11), 3);
    }
    void TearDown() override { g_NextSceneId = 0; }

    // The tab whose sprite shows the selected (taller) look.
    int SelectedTab() const {
        int selected = -1;
        for (int i = 0; i < CObjScn0901::kTabs; ++i)
            if (menu.m_pTab[i]->m_fH == 33.0f) {
                EXPECT_EQ(selected, -1) << "two tabs selected";
                selected = i;
            }
        return selected;
    }

    CObjScn0901 menu;
    CountingPanel* panel[CObjScn0901::kTabs] = {};
};

}  // namespace

TEST_F(LessonMenu, StartsOnTheStatusTabWithTheBoxClosed) {
    EXPECT_EQ(menu.m_iTab, 0);
    Step(menu);
    EXPECT_EQ(SelectedTab(), 0);
    EXPECT_EQ(menu.m_pTab[0]->m_fH, 33.0f);
    EXPECT_EQ(menu.m_pTab[1]->m_fH, 29.0f);
}

// Return gives 3 and 72: only 3 acts and opens the box; a second press starts the lesson with
// the career's settings, leaving the lesson number to the briefing.
TEST_F(LessonMenu, DecideTwiceStartsTheNextCareerLesson) {
    Step(menu, {MENU_DECIDE, MENU_ENTER});
    EXPECT_EQ(menu.m_iTab, 10);
    EXPECT_EQ(menu.m_iState, 11);
    Step(menu, {MENU_DECIDE, MENU_ENTER});
    EXPECT_EQ(menu.m_iTab, 0);
    EXPECT_EQ(menu.m_iState, 12);
    EXPECT_EQ(g_NextSceneId, 39);
    EXPECT_EQ(g_GameEnv.iStartMode, 1);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlayMode, 1);
    EXPECT_EQ(g_GameEnv.FlightStat.iFlightKind, 1);
    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 7);
    // 12, 90, 92, then 99 hands over (no object manager here: the scene stays in 0).
    EXPECT_EQ(careertest::StepUntilState(menu, 99), 3);
}

TEST_F(LessonMenu, TabKeysWrapAndOnlyTheFirstActs) {
    Step(menu, {MENU_KEY8, MENU_KEY9});  // both in one step: previous wins
    EXPECT_EQ(menu.m_iTab, 5);
    EXPECT_EQ(SelectedTab(), 5);
    Step(menu, {MENU_KEY9});
    EXPECT_EQ(menu.m_iTab, 0);
    Step(menu, {MENU_KEY9});
    Step(menu, {MENU_KEY9});
    EXPECT_EQ(menu.m_iTab, 2);
    EXPECT_EQ(SelectedTab(), 2);
}

// The shown panel takes the step's commands only while the box is closed; the model swap and
// the book's animation run every step, whatever the tab and the box.
TEST_F(LessonMenu, PanelsWhileTheBoxIsOpen) {
    Step(menu, {MENU_KEY9});  // tab 1
    const int before = panel[1]->updates;
    Step(menu);
    EXPECT_EQ(panel[1]->updates, before + 1);
    EXPECT_EQ(panel[2]->updates, 0);
    Step(menu, {MENU_DECIDE});  // box open on tab 1
    const int frozen = panel[1]->updates;
    const int swaps = panel[4]->swaps, books = panel[5]->books;
    Step(menu, {MENU_KEY9});
    Step(menu, {MENU_KEY8});
    EXPECT_EQ(menu.m_iTab, 11) << "tab keys do nothing while the box is open";
    EXPECT_EQ(SelectedTab(), 1);
    EXPECT_EQ(panel[1]->updates, frozen);
    EXPECT_EQ(panel[4]->swaps, swaps + 2);
    EXPECT_EQ(panel[5]->books, books + 2);
    // Cancel only closes the box; a second cancel leaves for the main menu.
    Step(menu, {MENU_CANCEL});
    EXPECT_EQ(menu.m_iTab, 1);
    EXPECT_EQ(menu.m_iState, 11);
    Step(menu, {MENU_CANCEL});
    EXPECT_EQ(menu.m_iState, 12);
    EXPECT_EQ(g_NextSceneId, SCENE_MAIN_MENU);
    EXPECT_EQ(g_GameEnv.iStartMode, 0);
}

// Tab 0 reads no input: its panel is never handed the commands.
TEST_F(LessonMenu, TheStatusPanelTakesNoCommands) {
    for (int i = 0; i < 5; ++i) Step(menu, {MENU_DOWN});
    EXPECT_EQ(panel[0]->updates, 0);
}
