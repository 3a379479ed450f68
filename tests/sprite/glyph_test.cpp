// Glyph cells of "word.dds".
#include <gtest/gtest.h>

#include "engine/sprite/glyph.h"

namespace {

TEST(GetGlyphUV, CellsOfCharacters) {
    struct Case {
        char16_t c;
        int u, v;
    } cases[] = {
        {u'あ', 0, 0},
        {u'と', 456, 0},
        {u'な', 0, 25},
        {u'ら', 481, 50},     // one texel right of the grid
        {u'ゅ', 144, 276},    // one texel low
        {u'，', 72, 301},
        {u'゛', 360, 75},     // listed in both kana rows: the hiragana cell wins
        {u'ー', 336, 75},
        {u'゜', 384, 75},
        {u'ヴ', 168, 175},
        {u'ア', 0, 100},
        {u'ン', 480, 125},
        {u'ラ', 480, 150},
        {u'ボ', 456, 150},
        {u'ポ', 96, 175},
        {u'A', 0, 200},
        {u'U', 480, 200},
        {u'V', 0, 225},
        {u'Z', 96, 225},
        {u'a', 0, 250},
        {u'z', 96, 275},
        {u'0', 120, 225},     // digits and signs: the capital rows' listing
        {u'9', 336, 225},
        {u'+', 264, 275},
        {u'*', 288, 300},
        {u'！', 456, 275},
        {u'？', 480, 275},
        {u'×', 480, 225},
        {u'（', 432, 225},
        {u'＃', 48, 325},
        {u'％', 0, 325},
        {u'□', 480, 300},
        {u'ぱ', 0, 75},
        {u'パ', 0, 175},
        {u' ', 480, 100},     // the blank cell
        {u'一', 480, 0},      // in no table
        {u'~', 480, 0},       // ASCII tilde is not the full-width one
        {char16_t{0}, 480, 0},
    };
    for (const Case& c : cases) {
        int u = -1, v = -1;
        GetGlyphUV(c.c, &u, &v);
        EXPECT_EQ(u, c.u) << "U+" << std::hex << static_cast<int>(c.c);
        EXPECT_EQ(v, c.v) << "U+" << std::hex << static_cast<int>(c.c);
    }
}

// Every character found lies in a cell that fits the 512 × 512 texture, and the blank cell
// constants match what the space gives.
TEST(GetGlyphUV, EveryCellInsideTheTexture) {
    int found = 0;
    for (int c = 1; c < 0x10000; ++c) {
        int u = 0, v = 0;
        GetGlyphUV(static_cast<char16_t>(c), &u, &v);
        if (u == 480 && v == 0) continue;
        ++found;
        EXPECT_GE(u, 0);
        EXPECT_LE(u + 24, 512) << c;
        EXPECT_GE(v, 0);
        EXPECT_LE(v + 25, 512) << c;
    }
    // 292 listings, less the repeats (spaces, marks, digits, signs, full-width ! and ?, ヴ).
    EXPECT_EQ(found, 266);
    int u = 0, v = 0;
    GetGlyphUV(u' ', &u, &v);
    EXPECT_EQ(u, kGlyphBlankU);
    EXPECT_EQ(v, kGlyphBlankV);
}

}  // namespace
