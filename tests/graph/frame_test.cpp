// The frame's render step on the null device: each step clears to the clear colour, draws the
// packs in one scene and presents; a lost device skips drawing until it can be reset.
#include <gtest/gtest.h>

#include "engine/graph/graph_man.h"
#include "platform/gfx/null_backend.h"
#include "tests/support/game_harness.h"

namespace {

TEST(Frame, EveryStepClearsAndPresents) {
    GameHarness game;
    game.Start();
    ASSERT_NE(g_pGraphMan, nullptr);
    gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
    ASSERT_NE(dev, nullptr);
    ASSERT_TRUE(dev->IsNull());
    gfx::NullRecorder* rec = dev->GetRecorder();
    rec->StartRecording();
    g_pGraphMan->m_dwClearColor = 0xFF102030u;
    uint64_t before = rec->presentCount;
    ASSERT_TRUE(game.Step());
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(rec->presentCount, before + 2);
    ASSERT_EQ(rec->lastFrameClears.size(), 1u);
    EXPECT_EQ(rec->lastFrameClears[0].color, 0xFF102030u);
    EXPECT_EQ(rec->lastFrameClears[0].flags, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER);
    EXPECT_EQ(rec->lastFrameClears[0].z, 1.0f);
    EXPECT_EQ(rec->beginSceneCount, rec->endSceneCount);
    game.Close();
}

TEST(Frame, LostDeviceSkipsDrawingThenResets) {
    GameHarness game;
    game.Start();
    gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
    gfx::NullRecorder* rec = dev->GetRecorder();
    ASSERT_TRUE(game.Step());
    uint64_t presents = rec->presentCount;
    int steps = game.StepCount();
    dev->SimulateLost(true);
    ASSERT_TRUE(game.Step());
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(rec->presentCount, presents);       // no frames
    EXPECT_EQ(game.StepCount(), steps + 2);       // but the game goes on
    uint64_t resets = rec->resetCount;
    dev->SimulateLost(false);                     // can be reset now
    ASSERT_TRUE(game.Step());                     // this step resets
    EXPECT_EQ(rec->resetCount, resets + 1);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(rec->presentCount, presents + 1);   // drawing resumes
    game.Close();
}

}  // namespace
