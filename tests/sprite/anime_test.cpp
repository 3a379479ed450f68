// Animated sprites, named sprites and sprite items on the null device.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sprite/sprite_anime.h"
#include "platform/sys/debug_output.h"
#include "tests/tex/graph_fixture.h"

namespace {

class AnimeTest : public GraphFixture {
protected:
    void SetUp() override {
        GraphFixture::SetUp();
        // Each test starts with a 1 x 1 white anim.dds in the data directory; Make declares it 512
        // x 512, so cells of 170 texels form a 3 x 3 grid numbered row-major, and the real texel
        // count never enters the frame maths.
        WriteData("anim.dds", fixtures::MakeDdsArgb(1, 1, {0xffffffffu}));
    }
    // An animation of the grid cells with the given durations, as a screen sets one up.
    static void Make(CgmSpriteAnime& a, std::vector<int> cells, std::vector<int> durations, int loop, int u = 0, int v = 0) {
        // LoadTexture gives the inner sprite a texture; SetTextureInfo supplies the 512 x 512 size
        // that cell rectangles and texture coordinates are computed from.
        a.LoadTexture("anim.dds");
        a.SetTextureInfo("anim.dds", 512, 512);
        // Cell size 170 x 170 with the sprite at (0, 0); u and v are added to every cell's texel
        // origin.
        a.SetRect(0, 0, 170, 170, u, v);
        // An empty durations vector passes nullptr, which the timing cases show as one update per
        // frame.
        a.SetFrames(static_cast<int>(cells.size()), cells.data(), durations.empty() ? nullptr : durations.data(), loop);
        // Without ResetStep, Update leaves the frame where it is, as the second half of
        // FinishedOnlyAfterTheLastFrameHasRun checks.
        a.ResetStep();
    }
    // The grid cell the inner sprite shows (texel origin / 170, row-major).
    static int ShownCell(const CgmSpriteAnime& a) {
        // Rounds U0 back to a texel and removes the offset; for cell 4 with offset (7, 9) U0 is
        // 177/512, giving u 170 and v 170, so row 1, column 1, cell 4.
        const int u = static_cast<int>(a.m_pSprite->m_fU0 * 512.0f + 0.5f) - a.m_iU;
        const int v = static_cast<int>(a.m_pSprite->m_fV0 * 512.0f + 0.5f) - a.m_iV;
        return (v / 170) * 3 + u / 170;
    }
    // Each entry is taken after its Update, so the first one already shows the effect of one step.
    static std::vector<int> Run(CgmSpriteAnime& a, int updates) {
        std::vector<int> shown;
        for (int i = 0; i < updates; ++i) {
            a.Update();
            shown.push_back(ShownCell(a));
        }
        return shown;
    }
};

// With durations of 2 each cell holds for two updates; a divisor of 2 turns 3 into 1, so each
// update moves on, and a divisor of 0 behaves as 1. Loop 1 goes back to the first cell, loop 0
// stays on the last.
TEST_F(AnimeTest, FrameTiming) {
    struct Case {
        const char* name;
        std::vector<int> cells, durations;
        int loop, speedDiv;
        std::vector<int> shown;   // cell shown after each update
    } cases[] = {
        {"looping, two updates each", {0, 1, 2}, {2, 2, 2}, 1, 1, {0, 0, 1, 1, 2, 2, 0, 0}},
        {"once, stays on the last", {0, 1, 2}, {2, 2, 2}, 0, 1, {0, 0, 1, 1, 2, 2, 2, 2}},
        {"speed divisor halves (3 / 2 = 1)", {0, 4, 8}, {3, 3, 3}, 1, 2, {0, 4, 8, 0, 4}},
        {"speed divisor 0 counts as 1", {0, 1, 2}, {2, 2, 2}, 1, 0, {0, 0, 1, 1, 2, 2, 0}},
        {"no durations: one update each", {5, 3}, {}, 1, 1, {5, 3, 5, 3}},
        {"duration 0 moves on every update", {6, 7}, {0, 0}, 1, 1, {6, 7, 6}},
    };
    for (const Case& c : cases) {
        CgmSpriteAnime a;
        Make(a, c.cells, c.durations, c.loop);
        // The divisor is a public field that Update reads; it is set after Make.
        a.m_iSpeedDiv = c.speedDiv;
        EXPECT_EQ(Run(a, static_cast<int>(c.shown.size())), c.shown) << c.name;
    }
}

// Durations 2, 2, 2 played once: five updates leave the last frame with one update still to run,
// so only the sixth sets the flag, and the frame index stays 2.
TEST_F(AnimeTest, FinishedOnlyAfterTheLastFrameHasRun) {
    CgmSpriteAnime a;
    Make(a, {0, 1, 2}, {2, 2, 2}, 0);
    Run(a, 5);
    EXPECT_EQ(a.m_bFinished, 0);
    Run(a, 1);
    EXPECT_EQ(a.m_bFinished, 1);
    EXPECT_EQ(a.m_iFrame, 2);
    // Without ResetStep an animation does not advance.
    CgmSpriteAnime still;
    // No LoadTexture and no ResetStep: the first cell, 1, is shown on every update.
    still.SetTextureInfo("anim.dds", 512, 512);
    still.SetRect(0, 0, 170, 170, 0, 0);
    const int cells[] = {1, 2};
    still.SetFrames(2, cells, nullptr, 1);
    EXPECT_EQ(Run(still, 3), (std::vector<int>{1, 1, 1}));
}

TEST_F(AnimeTest, CellsOfTheGridWithTexelOffset) {
    CgmSpriteAnime a;
    Make(a, {4, 8}, {1, 1}, 1, 7, 9);
    ASSERT_NE(a.m_pFrames, nullptr);
    // Cell 4 is row 1, column 1: left 170 + 7 = 177, top 170 + 9 = 179. Cell 8 is row 2, column 2:
    // right 340 + 170 + 7 = 517, bottom 340 + 170 + 9 = 519.
    EXPECT_EQ(a.m_pFrames[0].fLeft, 177.0f);
    EXPECT_EQ(a.m_pFrames[0].fTop, 179.0f);
    EXPECT_EQ(a.m_pFrames[1].fRight, 517.0f);
    EXPECT_EQ(a.m_pFrames[1].fBottom, 519.0f);
    // Index 9 is past the nine cells of the 3 x 3 grid and stays zero.
    EXPECT_EQ(a.m_pCells[9].fRight, 0.0f);
    // The new sprite shows the current frame's rectangle, with the stored colour and flags.
    EXPECT_FLOAT_EQ(a.m_pSprite->m_fU0, 177.0f / 512);
    // U1 is the left edge plus one cell: (177 + 170) / 512.
    EXPECT_FLOAT_EQ(a.m_pSprite->m_fU1, 347.0f / 512);
    EXPECT_NE(a.m_pSprite->m_pTexture, nullptr);
    // A width or height of 0 means a whole cell.
    a.SetRect(1, 2, 0, 0, 0, 0);
    EXPECT_EQ(a.m_iW, 170);
    EXPECT_EQ(a.m_iH, 170);
}

TEST_F(AnimeTest, ColourAlphaAndFlagsReachTheInnerSprite) {
    CgmSpriteAnime a;
    // Set before Make: the values are held and handed to the inner sprite when Make creates it.
    a.SetColor(10, 20, 30, 40);
    a.SetAlphaBlend(1);
    a.SetVisible(0);
    Make(a, {0}, {1}, 1);
    EXPECT_EQ(a.m_pSprite->m_iR, 10);
    EXPECT_EQ(a.m_pSprite->m_iA, 40);
    EXPECT_EQ(a.m_pSprite->m_bAlphaBlend, 1);
    EXPECT_EQ(a.m_pSprite->m_bVisible, 0);
    a.SetAlpha(99);   // forwarded, not stored
    EXPECT_EQ(a.m_pSprite->m_iA, 99);
    const int cells[] = {0};
    // SetFrames puts the stored alpha 40 back, replacing the forwarded 99.
    a.SetFrames(1, cells, nullptr, 1);
    EXPECT_EQ(a.m_pSprite->m_iA, 40);
    a.SetVisible(1);
    a.SetColor(1, 2, 3, 4);
    EXPECT_EQ(a.m_pSprite->m_iG, 2);
    a.Draw();
    ASSERT_EQ(Rec()->draws.size(), 1u);
    // Diffuse packs alpha, red, green, blue from high byte to low: 4, 1, 2, 3.
    EXPECT_EQ(Rec()->draws[0].vertices[0].diffuse, 0x04010203u);
}

// Frame tables that do not fit: cells outside the grid, a shorter table, no texture info.
TEST_F(AnimeTest, BadFrameTablesAreSafe) {
    {
        CgmSpriteAnime a;
        plat::DebugCapture log;
        // Cell 10 lies outside the 3 x 3 grid (0 to 8): the whole table is dropped and an error
        // logged, yet the inner sprite is still made and Update and Draw run on it.
        Make(a, {0, 10}, {1, 1}, 1);
        EXPECT_EQ(a.m_pFrames, nullptr);
        EXPECT_EQ(a.m_iFrameCount, 0);
        EXPECT_TRUE(log.Contains("SetFrames(): ERROR")) << log.All();
        ASSERT_NE(a.m_pSprite, nullptr);
        a.Update();
        a.Draw();
        // A negative cell is refused the same way.
        Make(a, {-1}, {1}, 1);
        EXPECT_EQ(a.m_pFrames, nullptr);
    }
    {
        CgmSpriteAnime a;
        Make(a, {0, 1, 2}, {1, 1, 1}, 1);
        Run(a, 2);
        EXPECT_EQ(a.m_iFrame, 2);
        const int shorter[] = {5};
        // The old frame 2 would be past a one-entry table, so the frame restarts at 0 and cell 5
        // shows.
        a.SetFrames(1, shorter, nullptr, 1);
        EXPECT_EQ(a.m_iFrame, 0);
        EXPECT_EQ(Run(a, 2), (std::vector<int>{5, 5}));
        // A table as long keeps the frame.
        const int same[] = {3, 4, 5};
        Make(a, {0, 1, 2}, {1, 1, 1}, 1);
        Run(a, 1);
        // Same length: the current frame index 1 carries over to the new table.
        a.SetFrames(3, same, nullptr, 1);
        EXPECT_EQ(a.m_iFrame, 1);
    }
    {
        CgmSpriteAnime a;   // SetFrames before SetTextureInfo
        // No SetTextureInfo before SetFrames: no frame table and no texture, but Update after
        // ResetStep still runs.
        a.SetRect(0, 0, 64, 64, 16, 32);
        const int cells[] = {1};
        a.SetFrames(1, cells, nullptr, 1);
        EXPECT_EQ(a.m_pFrames, nullptr);
        ASSERT_NE(a.m_pSprite, nullptr);
        EXPECT_EQ(a.m_pSprite->m_pTexture, nullptr);
        a.ResetStep();
        a.Update();
    }
}

TEST_F(AnimeTest, SpriteItemPlainAndAnimated) {
    // The default constructor makes no animation; the item draws as a plain sprite.
    CSpriteItem plain;
    EXPECT_EQ(plain.m_pAnime, nullptr);
    // The last two arguments are right and bottom texels, so U1 is 40 / 512.
    plain.SetRect(10, 10, 20, 20, 0, 0, 40, 40);
    EXPECT_FLOAT_EQ(plain.m_fU1, 40.0f / 512);
    plain.SetColor(1, 2, 3, 4);
    plain.SetAlphaBlend(1);
    plain.CreateBuffer();
    EXPECT_EQ(plain.Render(), 1);
    ASSERT_EQ(Rec()->draws.size(), 1u);
    EXPECT_EQ(Rec()->draws[0].vertices[0].diffuse, 0x04010203u);
    EXPECT_EQ(Rec()->draws[0].state.RS(gfx::RS_ALPHABLENDENABLE), 1u);
    plain.SetVisible(0);
    plain.Render();
    EXPECT_EQ(Rec()->draws.size(), 1u);

    // With argument 1 the item owns an animation and forwards SetRect to it, leaving its own
    // position at 0.
    CSpriteItem item(1);
    ASSERT_NE(item.m_pAnime, nullptr);
    item.SetRect(1, 2, 3, 4, 5, 6, 100, 100);   // right and bottom are dropped
    EXPECT_EQ(item.m_pAnime->m_iX, 1);
    EXPECT_EQ(item.m_pAnime->m_iV, 6);
    EXPECT_EQ(item.m_fX, 0.0f);
    // Render returns 1 even when there is nothing to draw.
    EXPECT_EQ(item.Render(), 1);                  // no animation sprite yet: nothing drawn
    EXPECT_EQ(Rec()->draws.size(), 1u);
    item.CreateBuffer();                          // its own sprite part is never drawn
    item.m_pAnime->SetTextureInfo("anim.dds", 512, 512);
    item.SetRect(100, 100, 170, 170, 0, 0);
    const int cells[] = {2};
    item.m_pAnime->SetFrames(1, cells, nullptr, 1);
    item.SetColor(9, 9, 9, 9);
    item.SetAlphaBlend(1);
    EXPECT_EQ(item.m_pAnime->m_pSprite->m_iR, 9);
    EXPECT_EQ(item.m_pAnime->m_pSprite->m_bAlphaBlend, 1);
    item.Render();
    ASSERT_EQ(Rec()->draws.size(), 2u);
    // x 100 doubled for the 1280-wide client, less half a pixel, is 199.5; cell 2 is column 2, so
    // the texel origin is 340.
    EXPECT_FLOAT_EQ(Rec()->draws[1].vertices[1].position[0], 199.5f);
    EXPECT_FLOAT_EQ(Rec()->draws[1].vertices[1].tex[0][0], 340.0f / 512);
    item.SetVisible(0);
    EXPECT_EQ(item.m_pAnime->m_pSprite->m_bVisible, 0);
    item.Render();
    EXPECT_EQ(Rec()->draws.size(), 2u);
}

TEST_F(AnimeTest, NamedSpriteKeepsItsTextureName) {
    CgmNamedSprite s;
    // LoadTexture returns 1 when the file loads and 0 when it is missing.
    EXPECT_EQ(s.LoadTexture("anim.dds"), 1);
    EXPECT_EQ(s.LoadTexture("none.dds"), 0);
    std::string name = "ANIM.dds";
    // The name is copied: changing the source string afterwards leaves m_pszName as given, with
    // length 8.
    s.SetTextureName(name.c_str(), 256, 128);
    name = "changed";
    EXPECT_STREQ(s.m_pszName, "ANIM.dds");
    EXPECT_EQ(s.m_iNameLen, 8);
    // The manager entry matches although the given name is upper-case and carries an extension.
    EXPECT_EQ(s.m_pTexture, TexMan()->GetTexture("anim"));
    EXPECT_EQ(s.m_fTexW, 256.0f);
    EXPECT_EQ(s.m_fTexH, 128.0f);
}

}  // namespace
