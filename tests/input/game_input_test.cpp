// The input in the running game: the frame polls the input manager once per step.
#include <gtest/gtest.h>

#include "engine/input/input_man.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "state/game_env.h"
#include "tests/support/game_harness.h"

using namespace di;

TEST(GameInput, ScriptedKeysReachTheGameOncePerStep) {
    scripted::Reset();
    GameHarness game;
    game.Start();
    ASSERT_NE(g_pInputMan, nullptr);
    // The start-up bindings are in place.
    int a, k, c;
    ASSERT_EQ(g_GameEnv.KeyBind.Get(37, &a, &k, &c), 1);
    EXPECT_EQ(a, 91);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(c, DIK_RETURN);

    scripted::SetKey(DIK_RETURN, true);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(g_pInputMan->GetKey(DIK_RETURN), 3);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(g_pInputMan->GetKey(DIK_RETURN), 1);
    scripted::SetKey(DIK_RETURN, false);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(g_pInputMan->GetKey(DIK_RETURN), 2);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(g_pInputMan->GetKey(DIK_RETURN), 0);
    game.Close();
    scripted::Reset();
}
