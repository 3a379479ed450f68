// The glyph cache texture: packing, growing and emptying, and the texture it keeps up to date.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3dx/glyph_atlas.h"
#include "platform/gfx/device.h"

namespace {

// A bitmap whose every texel says which glyph and where: a mix-up of glyphs or rows shows.
std::vector<uint8_t> Pattern(uint32_t id, uint32_t w, uint32_t h) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) p[y * w + x] = static_cast<uint8_t>(1 + (id * 37 + y * 11 + x * 3) % 254);
    return p;
}

struct Placed {
    uint32_t id, w, h;
    dx::GlyphAtlas::Slot slot;
};

// True when the atlas still holds the glyph's bitmap at its slot.
::testing::AssertionResult Holds(const dx::GlyphAtlas& atlas, const Placed& g) {
    const std::vector<uint8_t> p = Pattern(g.id, g.w, g.h);
    for (uint32_t y = 0; y < g.h; ++y)
        for (uint32_t x = 0; x < g.w; ++x) {
            const uint8_t got = atlas.Coverage()[(g.slot.y + y) * atlas.Width() + g.slot.x + x];
            if (got != p[y * g.w + x])
                return ::testing::AssertionFailure() << "glyph " << g.id << " texel " << x << "," << y << " is " << int(got);
        }
    return ::testing::AssertionSuccess();
}

gfx::Device* NullDevice() {
    gfx::PresentParameters pp;
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    pp.Windowed = 1;
    gfx::HRESULT hr = gfx::ERR_FAIL;
    return gfx::Device::CreateForWindow(nullptr, pp, &hr);
}

TEST(GlyphAtlas, GrowingKeepsEveryEarlierGlyph) {
    dx::GlyphAtlas atlas({64, 16, 256});
    std::vector<Placed> placed;
    // Glyphs of mixed sizes, more than the first height holds: it must grow, twice at least.
    for (uint32_t id = 0; id < 40; ++id) {
        Placed g{id, 5 + id % 7, 6 + id % 9, {}};
        const std::vector<uint8_t> p = Pattern(id, g.w, g.h);
        ASSERT_TRUE(atlas.Fits(g.w, g.h)) << id;
        ASSERT_TRUE(atlas.Place(g.w, g.h, p.data(), g.w, &g.slot)) << id;
        placed.push_back(g);
    }
    EXPECT_GE(atlas.Grows(), 2u);
    EXPECT_EQ(atlas.Evictions(), 0u);
    EXPECT_GT(atlas.Height(), 16u);
    EXPECT_LE(atlas.Height(), 256u);
    for (const Placed& g : placed) {
        EXPECT_TRUE(atlas.Valid(g.slot)) << g.id;
        EXPECT_TRUE(Holds(atlas, g));
    }
    // No two glyphs overlap.
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const Placed &p = placed[a], &q = placed[b];
            const bool apart = p.slot.x + p.w <= q.slot.x || q.slot.x + q.w <= p.slot.x || p.slot.y + p.h <= q.slot.y ||
                               q.slot.y + q.h <= p.slot.y;
            EXPECT_TRUE(apart) << p.id << " and " << q.id;
        }
}

TEST(GlyphAtlas, FullAtItsLargestItEmptiesAndStartsAgain) {
    dx::GlyphAtlas atlas({32, 16, 32});
    std::vector<Placed> placed;
    uint32_t id = 0;
    while (atlas.Fits(10, 10)) {
        Placed g{id, 10, 10, {}};
        const std::vector<uint8_t> p = Pattern(id++, 10, 10);
        ASSERT_TRUE(atlas.Place(10, 10, p.data(), 10, &g.slot));
        placed.push_back(g);
        ASSERT_LT(id, 100u);
    }
    ASSERT_FALSE(placed.empty());
    const uint32_t before = atlas.Generation();
    Placed next{id, 10, 10, {}};
    const std::vector<uint8_t> p = Pattern(id, 10, 10);
    ASSERT_TRUE(atlas.Place(10, 10, p.data(), 10, &next.slot));
    EXPECT_EQ(atlas.Evictions(), 1u);
    EXPECT_NE(atlas.Generation(), before);
    for (const Placed& g : placed) EXPECT_FALSE(atlas.Valid(g.slot)) << g.id;
    EXPECT_TRUE(atlas.Valid(next.slot));
    EXPECT_TRUE(Holds(atlas, next));
    // What the old glyphs left is gone: only the new glyph is drawn in the atlas.
    size_t lit = 0;
    for (uint8_t c : atlas.Coverage()) lit += c != 0;
    EXPECT_EQ(lit, 100u);
}

TEST(GlyphAtlas, RefusesOnlyWhatCanNeverFit) {
    dx::GlyphAtlas atlas({32, 16, 64});
    std::vector<uint8_t> big(40 * 8, 1);
    dx::GlyphAtlas::Slot s;
    EXPECT_FALSE(atlas.Place(40, 8, big.data(), 40, &s));   // wider than the atlas
    EXPECT_FALSE(atlas.Place(8, 64, big.data(), 8, &s));    // taller than its largest height (with padding)
    EXPECT_TRUE(atlas.Place(8, 40, big.data(), 8, &s));     // grows to take it
    EXPECT_EQ(atlas.Height(), 64u);
}

TEST(GlyphAtlas, TextureFollowsThePixelsThroughGrowth) {
    gfx::Device* dev = NullDevice();
    ASSERT_NE(dev, nullptr);
    {
        dx::GlyphAtlas atlas({32, 16, 128});
        std::vector<Placed> placed;
        auto check = [&](gfx::Texture* tex) {
            ASSERT_NE(tex, nullptr);
            ASSERT_EQ(tex->Width(), atlas.Width());
            ASSERT_EQ(tex->Height(), atlas.Height());
            const std::vector<uint8_t>& data = tex->LevelData(0);
            for (uint32_t i = 0; i < atlas.Width() * atlas.Height(); ++i) {
                ASSERT_EQ(data[i * 4 + 3], atlas.Coverage()[i]) << "texel " << i;   // alpha: coverage
                ASSERT_EQ(data[i * 4 + 0] & data[i * 4 + 1] & data[i * 4 + 2], 0xFF) << "texel " << i;   // white
            }
        };
        for (uint32_t id = 0; id < 12; ++id) {
            Placed g{id, 7, 9, {}};
            const std::vector<uint8_t> p = Pattern(id, 7, 9);
            ASSERT_TRUE(atlas.Place(7, 9, p.data(), 7, &g.slot));
            placed.push_back(g);
            if (id == 1) check(atlas.Texture(dev));   // a texture made while the atlas is small
        }
        EXPECT_GE(atlas.Grows(), 1u);
        check(atlas.Texture(dev));
        atlas.ReleaseTexture();
        check(atlas.Texture(dev));   // made anew after the device was lost
    }
    EXPECT_EQ(dev->Release(), 0u);
}

}  // namespace
