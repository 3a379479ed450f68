// The still picture: decide is ignored for its first 100 steps after the fade-in, and it
// leaves by itself on the 601st.
#include <gtest/gtest.h>

#include "engine/obj/command_list.h"
#include "menus/title_scene.h"

namespace {

// The step (counted from the scene's first) at which the still picture chose the title, with
// decide pressed at the given step (0: never); no fader, so the fade-in ends at step 2.
int LeavingStep(int decideAt) {
    g_NextSceneId = 0;
    CObjScn0104 still;
    still.Create();
    still.m_pCommandList = new CCommandList;
    still.m_pCommandList->SetSize(8);
    for (int step = 1; step <= 1000; ++step) {
        still.m_pCommandList->Clear();
        if (step == decideAt) still.m_pCommandList->Add(MENU_DECIDE, 0);
        still.UpdateProc();
        if (g_NextSceneId == SCENE_TITLE) return step;
    }
    return -1;
}

}  // namespace

TEST(StillPicture, IgnoresDecideAtFirstAndLeavesByItself) {
    struct Case {
        int decideAt, leaves;
    };
    const Case cases[] = {
        {0, 2 + 601},    // alone: the 601st step after the fade-in
        {50, 2 + 601},   // too early: ignored
        {102, 2 + 601},  // the 100th step after the fade-in still ignores it
        {103, 103},      // from the 101st step on, decide leaves at once
        {400, 400},
    };
    for (const Case& c : cases) EXPECT_EQ(LeavingStep(c.decideAt), c.leaves) << "decide at " << c.decideAt;
    g_NextSceneId = 0;
}
