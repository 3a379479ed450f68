// The running frame makes the texture and sprite-set managers with the graphics manager and
// points the texture manager at the data folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_core.h"
#include "engine/graph/graph_man.h"
#include "engine/sprite/sprite_man.h"
#include "engine/tex/tex_man.h"
#include "tests/support/game_harness.h"

namespace {

TEST(FrameManagers, MadeAtStartAndPointedAtTheDataFolder) {
    GameHarness game;
    game.Start();
    ASSERT_NE(g_pGraphMan, nullptr);
    ASSERT_NE(g_pGraphMan->m_pTexMan, nullptr);
    ASSERT_NE(g_pGraphMan->m_pSpriteMan, nullptr);
    ASSERT_NE(g_pGraphMan->m_pSprite3DMan, nullptr);
    EXPECT_EQ(g_pGraphMan->m_pTexMan->m_iCapacity, 384);
    EXPECT_EQ(g_pGraphMan->m_pSpriteMan->m_iCapacity, 768);
    EXPECT_EQ(g_pGraphMan->m_pSprite3DMan->m_iCapacity, 256);
    EXPECT_EQ(std::string(g_pGraphMan->m_pTexMan->m_szDir), g_szDataDir);
    EXPECT_EQ(g_szDataDir.substr(g_szDataDir.size() - 11), "Media\\DATA\\");
    game.Close();
}

}  // namespace
