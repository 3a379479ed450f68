// Texture file decoders on tiny generated files: decoded texels, mip chains, and refusal of
// truncated and lying files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <zlib.h>

#include "platform/d3dx/texture_file.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"
#include "tests/tex/image_fixtures.h"

using namespace fixtures;
using dx::DecodedImage;

namespace {

// These forward the buffer and its length to the decoders. When why is given, it receives the
// reason for a refusal.
bool Dds(const Bytes& b, DecodedImage& img, std::string* why = nullptr) { return dx::DecodeDDS(b.data(), b.size(), img, why); }
bool Tga(const Bytes& b, DecodedImage& img, std::string* why = nullptr) { return dx::DecodeTGA(b.data(), b.size(), img, why); }
bool Bmp(const Bytes& b, DecodedImage& img, std::string* why = nullptr) { return dx::DecodeBMP(b.data(), b.size(), img, why); }

// ---- DDS ----

TEST(DdsDecode, ArgbWithMipChain) {
    DdsSpec s;
    s.width = 2;
    s.height = 2;
    // Two declared levels need 4 + 1 texels, which are the five words written below.
    s.mipCount = 2;
    Bytes px;
    for (uint32_t v : {0xff102030u, 0x80405060u, 0x00708090u, 0xffa0b0c0u, 0x7f010203u}) Put32(px, v);
    DecodedImage img;
    ASSERT_TRUE(Dds(MakeDds(s, px), img));
    EXPECT_EQ(img.type, dx::ImageFileType::DDS);
    ASSERT_EQ(img.levels.size(), 2u);
    EXPECT_EQ(img.Width(), 2);
    // Texel returns 0xAARRGGBB, so a word written with Put32 as B, G, R, A comes back unchanged.
    EXPECT_EQ(img.Texel(0, 0), 0xff102030u);
    EXPECT_EQ(img.Texel(1, 0), 0x80405060u);
    EXPECT_EQ(img.Texel(0, 1), 0x00708090u);
    EXPECT_EQ(img.Texel(1, 1), 0xffa0b0c0u);
    EXPECT_EQ(img.levels[1].width, 1);
    // The third argument picks the mip level; level 1 of a 2 × 2 image is 1 × 1.
    EXPECT_EQ(img.Texel(0, 0, 1), 0x7f010203u);
    EXPECT_TRUE(img.hasAlpha);
}

// Uncompressed formats by their masks: one texel each.
TEST(DdsDecode, UncompressedFormats) {
    // Each case is a 1 × 1 file whose texel is written in exactly bits / 8 little-endian bytes.
    // Masks that pick fewer than 8 bits are widened to 8 bits, and a zero alpha mask gives an
    // opaque texel.
    struct Case {
        const char* name;
        uint32_t pfFlags, bits, r, g, b, a;
        uint32_t pixel;
        uint32_t expect;
    } cases[] = {
        {"X8R8G8B8", 0x40, 32, 0xff0000, 0xff00, 0xff, 0, 0x00112233, 0xff112233},
        {"R8G8B8", 0x40, 24, 0xff0000, 0xff00, 0xff, 0, 0x445566, 0xff445566},
        {"R5G6B5", 0x40, 16, 0xf800, 0x07e0, 0x001f, 0, 0xf81f, 0xffff00ff},
        {"A1R5G5B5 clear", 0x41, 16, 0x7c00, 0x03e0, 0x001f, 0x8000, 0x03e0, 0x0000ff00},
        {"A4R4G4B4", 0x41, 16, 0x0f00, 0x00f0, 0x000f, 0xf000, 0x8f0a, 0x88ff00aa},
        {"L8", 0x20000, 8, 0xff, 0, 0, 0, 0x80, 0xff808080},
        {"A8L8", 0x20001, 16, 0x00ff, 0, 0, 0xff00, 0x4020, 0x40202020},
        {"A8", 0x2, 8, 0, 0, 0, 0xff, 0x9a, 0x9a000000},
        {"A8B8G8R8", 0x41, 32, 0xff, 0xff00, 0xff0000, 0xff000000, 0x01020304, 0x01040302},
    };
    for (const Case& c : cases) {
        DdsSpec s;
        s.pfFlags = c.pfFlags;
        s.bitCount = c.bits;
        s.r = c.r;
        s.g = c.g;
        s.b = c.b;
        s.a = c.a;
        Bytes px;
        // For R5G6B5 0xf81f, red 31 and blue 31 widen to ff and green is 0, giving 0xffff00ff. For
        // A4R4G4B4 0x8f0a, each nibble is repeated, giving 88 ff 00 aa.
        for (uint32_t i = 0; i < c.bits / 8; ++i) px.push_back(static_cast<uint8_t>(c.pixel >> (8 * i)));
        DecodedImage img;
        ASSERT_TRUE(Dds(MakeDds(s, px), img)) << c.name;
        // For A8B8G8R8, red sits in the low byte, so 0x01020304 gives R 04, G 03, B 02 and A 01,
        // which reads 0x01040302.
        EXPECT_EQ(img.Texel(0, 0), c.expect) << c.name;
    }
}

// DXT1 in four-colour mode, three-colour mode with transparency, and an image whose sides are
// not multiples of four.
TEST(DdsDecode, Dxt1Blocks) {
    // A 6 × 3 image needs two 4 × 4 blocks across and one down, at 8 bytes each, so 16 bytes in
    // all.
    Bytes blocks;
    // Block 0: red (0xF800) over blue (0x001F), indices 0,1,2,3 across each row.
    Put16(blocks, 0xf800);
    Put16(blocks, 0x001f);
    // Each row's index byte 0xe4 is 11 10 01 00 in binary, with the low two bits first, so the
    // four texels of a row take indices 0, 1, 2 and 3.
    Put32(blocks, 0xe4e4e4e4);
    // Block 1: c0 <= c1: index 2 the midpoint, index 3 transparent black.
    Put16(blocks, 0x001f);
    Put16(blocks, 0xf800);
    Put32(blocks, 0xe4e4e4e4);
    DecodedImage img;
    ASSERT_TRUE(Dds(MakeDds(DxtSpec("DXT1", 6, 3), blocks), img));
    EXPECT_EQ(img.block, dx::BlockFormat::DXT1);
    // The compressed blocks are kept as read, next to the decoded texels.
    EXPECT_EQ(img.levels[0].blocks, blocks);
    EXPECT_EQ(img.Width(), 6);
    EXPECT_EQ(img.Height(), 3);
    EXPECT_EQ(img.Texel(0, 0), 0xffff0000u);
    EXPECT_EQ(img.Texel(1, 2), 0xff0000ffu);
    // In four-colour mode, index 2 is (2 c0 + c1) / 3: red is 2 × 255 / 3 = 170 (0xaa) and blue is
    // 255 / 3 = 85 (0x55).
    EXPECT_EQ(img.Texel(2, 1), 0xffaa0055u);  // (2 red + blue) / 3
    EXPECT_EQ(img.Texel(3, 0), 0xff5500aau);
    // Texels 4 and 5 come from block 1's columns 0 and 1, with indices 0 and 1, and that block's
    // colours are swapped: c0 blue, c1 red.
    EXPECT_EQ(img.Texel(4, 0), 0xff0000ffu);
    EXPECT_EQ(img.Texel(5, 0), 0xffff0000u);
    // Reading past the image width gives 0 instead of a texel from a column that does not exist.
    EXPECT_EQ(img.Texel(6, 0), 0u);  // outside the image
    // Second block: texels 4 and 5 of each row hold indices 0 and 1; rebuild with 2 and 3.
    Bytes b2 = blocks;
    // Block 1 starts at byte 8, so its index bytes are 12 to 15. The value 0xfe is 10 then 11 11
    // 11 from the low bits up.
    b2[12] = b2[13] = b2[14] = b2[15] = 0xfe;  // indices 2, 3, 3, 3
    ASSERT_TRUE(Dds(MakeDds(DxtSpec("DXT1", 6, 3), b2), img));
    // In three-colour mode, index 2 is the plain midpoint, 255 / 2 = 127 (0x7f) for both red and
    // blue.
    EXPECT_EQ(img.Texel(4, 0), 0xff7f007fu);
    EXPECT_EQ(img.Texel(5, 0), 0x00000000u);
    EXPECT_TRUE(img.hasAlpha);
}

TEST(DdsDecode, Dxt3AndDxt5Alpha) {
    Bytes b3;
    // Explicit alpha: texel i gets nibble i (0..15) → 17 × i.
    for (int i = 0; i < 8; ++i) b3.push_back(static_cast<uint8_t>((2 * i) | ((2 * i + 1) << 4)));
    // Both colours are white over black with all indices 0, so every texel's colour is white and
    // only the alpha varies.
    Put16(b3, 0xffff);
    Put16(b3, 0x0000);
    Put32(b3, 0);
    DecodedImage img;
    ASSERT_TRUE(Dds(MakeDds(DxtSpec("DXT3", 4, 4), b3), img));
    EXPECT_EQ(img.Texel(0, 0), 0x00ffffffu);
    // Texel 1 takes the high nibble of byte 0, which is 1; times 17 that gives 0x11.
    EXPECT_EQ(img.Texel(1, 0), 0x11ffffffu);
    EXPECT_EQ(img.Texel(3, 3), 0xffffffffu);

    // Interpolated alpha, eight-value mode (a0 > a1): index 2 = (6 a0 + a1) / 7.
    Bytes b5 = {210, 0};
    uint64_t bits = 0;
    // The 3-bit indices are packed little-endian across 48 bits, with texel i taking i & 7, so
    // texels 8 to 15 repeat indices 0 to 7.
    for (int i = 0; i < 16; ++i) bits |= static_cast<uint64_t>(i & 7) << (3 * i);
    for (int i = 0; i < 6; ++i) b5.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    Put16(b5, 0x07e0);
    Put16(b5, 0x07e0);
    Put32(b5, 0);
    ASSERT_TRUE(Dds(MakeDds(DxtSpec("DXT5", 4, 4), b5), img));
    EXPECT_EQ(img.Texel(0, 0) >> 24, 210u);
    EXPECT_EQ(img.Texel(1, 0) >> 24, 0u);
    // Index 2 in eight-value mode is (6 × 210 + 0) / 7 = 180.
    EXPECT_EQ(img.Texel(2, 0) >> 24, 180u);
    // Texel (3, 1) is texel 7 in row-major order within the block, so it takes index 7: (210 + 6 ×
    // 0) / 7 = 30.
    EXPECT_EQ(img.Texel(3, 1) >> 24, 30u);   // index 7: (a0 + 6 a1) / 7
    // Colour 0x07e0 in both endpoints is pure green.
    EXPECT_EQ(img.Texel(0, 0) & 0xffffff, 0x00ff00u);
    // Six-value mode (a0 <= a1): indices 6 and 7 are 0 and 255.
    b5[0] = 0;
    b5[1] = 100;
    ASSERT_TRUE(Dds(MakeDds(DxtSpec("DXT5", 4, 4), b5), img));
    // With a0 = 0 and a1 = 100, index 2 in six-value mode is (4 a0 + a1) / 5 = 20. Texels (2, 1)
    // and (3, 1) take indices 6 and 7.
    EXPECT_EQ(img.Texel(2, 0) >> 24, 20u);
    EXPECT_EQ(img.Texel(2, 1) >> 24, 0u);
    EXPECT_EQ(img.Texel(3, 1) >> 24, 255u);
}

TEST(DdsDecode, DxtMipChainDownToOneTexel) {
    // 8x4 DXT1: levels 8x4 (2 blocks), 4x2, 2x1, 1x1 (1 block each).
    DdsSpec s = DxtSpec("DXT1", 8, 4);
    // Five blocks in all: two for 8 × 4, then one each for 4 × 2, 2 × 1 and 1 × 1. Only the last
    // block is blue, so each level can be told apart.
    s.mipCount = 4;
    Bytes blocks;
    for (int i = 0; i < 5; ++i) {
        Put16(blocks, i == 4 ? 0x001f : 0xf800);
        Put16(blocks, 0);
        Put32(blocks, 0);
    }
    DecodedImage img;
    ASSERT_TRUE(Dds(MakeDds(s, blocks), img));
    ASSERT_EQ(img.levels.size(), 4u);
    EXPECT_EQ(img.levels[3].width, 1);
    EXPECT_EQ(img.levels[3].height, 1);
    // A level smaller than a block still takes a whole block; the 1 × 1 texel is its top-left
    // texel.
    EXPECT_EQ(img.Texel(0, 0, 3), 0xff0000ffu);
    EXPECT_EQ(img.Texel(1, 0, 2), 0xffff0000u);
}

// Files that must be refused: each keeps the decoder inside the data and says why.
TEST(DdsDecode, RefusesBadFiles) {
    DdsSpec good;
    good.width = 4;
    good.height = 2;
    Bytes px(4 * 2 * 4, 0x55);
    // The 4 × 2 file holds exactly 32 texel bytes. Each refusal case below changes one thing from
    // it.
    const Bytes ok = MakeDds(good, px);
    DecodedImage img;
    ASSERT_TRUE(Dds(ok, img));

    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated by one byte", Bytes(ok.begin(), ok.end() - 1)});
    cases.push_back({"header only, cut", Bytes(ok.begin(), ok.begin() + 100)});
    {
        DdsSpec s = good;
        // The header declares 4000 × 4000 texels, but the file holds only 32 bytes.
        s.width = 4000;  // lying header: far more texels than the file holds
        s.height = 4000;
        cases.push_back({"lying size", MakeDds(s, px)});
    }
    {
        DdsSpec s = good;
        s.mipCount = 3;  // 4x2, 2x1, 1x1 declared but only level 0 present
        cases.push_back({"missing mips", MakeDds(s, px)});
    }
    {
        DdsSpec s = good;
        // A 4 × 2 chain has at most three levels. The file holds 4096 bytes, so this case is
        // refused for the count alone, not for missing data.
        s.mipCount = 9;  // more than a 4x2 chain can have
        Bytes many(4096, 0);
        cases.push_back({"mip count beyond chain", MakeDds(s, many)});
    }
    {
        DdsSpec s = good;
        s.width = 0;
        cases.push_back({"zero width", MakeDds(s, px)});
    }
    {
        DdsSpec s = good;
        // The texel byte count for this width does not fit in 32 bits.
        s.width = 0x80000000u;
        cases.push_back({"huge width", MakeDds(s, px)});
    }
    {
        DdsSpec s = DxtSpec("ATI2", 4, 4);
        cases.push_back({"unknown fourcc", MakeDds(s, px)});
    }
    {
        DdsSpec s = good;
        s.bitCount = 12;
        cases.push_back({"odd bit count", MakeDds(s, px)});
    }
    {
        DdsSpec s = good;
        // The case name counts these caps2 bits as a cube map, which the decoder refuses.
        s.caps2 = 0xfe00;
        cases.push_back({"cube map", MakeDds(s, px)});
    }
    {
        Bytes b = ok;
        // Offset 4 is the low byte of the header size field, just after the signature.
        b[4] = 100;  // header size field
        cases.push_back({"header size", b});
    }
    {
        Bytes b = ok;
        b[0] = 'X';
        cases.push_back({"signature", b});
    }
    {
        DdsSpec s = DxtSpec("DXT5", 8, 8);
        // An 8 × 8 DXT5 image needs four 16-byte blocks, which is 64 bytes; the file gives one
        // byte fewer.
        cases.push_back({"dxt truncated", MakeDds(s, Bytes(63, 0))});
    }
    for (const Case& c : cases) {
        std::string why;
        // Each case starts with a non-empty levels list, so the check below shows that a refused
        // decode clears it.
        img.levels.resize(1);
        EXPECT_FALSE(Dds(c.file, img, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_TRUE(img.levels.empty()) << c.name;
    }
    // A null buffer with length zero is refused like any other bad file.
    EXPECT_FALSE(dx::DecodeDDS(nullptr, 0, img));
}

// ---- TGA ----

// 2x2 true-colour images in every row order: the decoded image is always top row first.
TEST(TgaDecode, RowAndColumnOrigins) {
    // Stored order A B / C D (first stored row first).
    const uint32_t A = 0xff0000ffu, B = 0x8000ff00u, C = 0x40ff0000u, D = 0x00ffffffu;
    Bytes px;
    // Put32 stores B, G, R, A, so each stored texel reads back as the word written.
    for (uint32_t v : {A, B, C, D}) Put32(px, v);  // BGRA little-endian = ARGB word
    struct Case {
        uint8_t desc;
        uint32_t tl, tr, bl, br;
    } cases[] = {
        {0x08, C, D, A, B},  // bottom-left origin: first stored row is the bottom
        {0x28, A, B, C, D},  // top-left
        {0x18, D, C, B, A},  // bottom-right
        {0x38, B, A, D, C},  // top-right
    };
    // Descriptor bit 0x20 marks the first stored row as the top and bit 0x10 the first stored
    // column as the right; 0x08 is the count of alpha bits.
    for (const auto& c : cases) {
        TgaSpec s;
        s.width = 2;
        s.height = 2;
        s.desc = c.desc;
        DecodedImage img;
        ASSERT_TRUE(Tga(MakeTga(s, {}, px), img)) << int(c.desc);
        EXPECT_EQ(img.Texel(0, 0), c.tl) << int(c.desc);
        EXPECT_EQ(img.Texel(1, 0), c.tr) << int(c.desc);
        EXPECT_EQ(img.Texel(0, 1), c.bl) << int(c.desc);
        EXPECT_EQ(img.Texel(1, 1), c.br) << int(c.desc);
        EXPECT_TRUE(img.hasAlpha);
    }
}

TEST(TgaDecode, PixelDepths) {
    struct Case {
        const char* name;
        uint8_t type, depth, desc;
        Bytes pixel;
        uint32_t expect;
    } cases[] = {
        {"24-bit", 2, 24, 0x20, {0x10, 0x20, 0x30}, 0xff302010},
        {"16-bit with alpha bit", 2, 16, 0x21, {0x1f, 0x00}, 0x000000ff},
        {"16-bit alpha bit set", 2, 16, 0x21, {0x00, 0xfc}, 0xffff0000},
        {"16-bit without alpha", 2, 16, 0x20, {0x00, 0x7c}, 0xffff0000},
        {"15-bit", 2, 15, 0x20, {0xe0, 0x03}, 0xff00ff00},
        {"grey", 3, 8, 0x20, {0x7e}, 0xff7e7e7e},
    };
    // The two-byte id is skipped before the texels. In 16-bit data the top bit counts as alpha
    // only when the descriptor gives one alpha bit, as with 0xfc00 under 0x21, which gives alpha
    // ff and red 31 → ff. With no alpha bits the texel is opaque.
    for (const auto& c : cases) {
        TgaSpec s;
        s.type = c.type;
        s.depth = c.depth;
        s.desc = c.desc;
        s.id = "id";
        DecodedImage img;
        ASSERT_TRUE(Tga(MakeTga(s, {}, c.pixel), img)) << c.name;
        EXPECT_EQ(img.Texel(0, 0), c.expect) << c.name;
    }
}

// Run-length packets, including ones that run across a row end.
TEST(TgaDecode, RunLengthTrueColour) {
    TgaSpec s;
    s.type = 10;
    s.width = 3;
    s.height = 2;
    s.depth = 24;
    s.desc = 0x20;
    // The packet byte's high bit marks a run and its low seven bits hold the count minus 1. So
    // 0x83 is a run of four and 0x01 a raw packet of two; 24-bit pixels are stored B, G, R.
    Bytes data = {
        0x83, 0x00, 0x00, 0xff,              // run of 4 red: row 0 and the first of row 1
        0x01, 0x00, 0xff, 0x00, 0xff, 0x00, 0x00,  // raw: green, blue
    };
    DecodedImage img;
    ASSERT_TRUE(Tga(MakeTga(s, {}, data), img));
    EXPECT_EQ(img.Texel(0, 0), 0xffff0000u);
    EXPECT_EQ(img.Texel(2, 0), 0xffff0000u);
    EXPECT_EQ(img.Texel(0, 1), 0xffff0000u);
    EXPECT_EQ(img.Texel(1, 1), 0xff00ff00u);
    EXPECT_EQ(img.Texel(2, 1), 0xff0000ffu);
    // 24-bit data has no alpha, so every texel is opaque.
    EXPECT_FALSE(img.hasAlpha);
}

TEST(TgaDecode, ColourMapped) {
    // Map entries 5..7 (first entry 5): 32-bit BGRA.
    Bytes map;
    // Indices are offset by mapFirst, so index 5 picks the first entry here and index 7 the third.
    Put32(map, 0x80112233);
    Put32(map, 0xff445566);
    Put32(map, 0x00778899);
    for (uint8_t type : {uint8_t{1}, uint8_t{9}}) {
        TgaSpec s;
        s.type = type;
        s.width = 3;
        s.height = 1;
        s.depth = 8;
        s.mapType = 1;
        s.mapFirst = 5;
        s.mapLength = 3;
        s.mapBits = 32;
        // For type 9, 0x00 is a raw packet of one (index 7) and 0x81 is a run of two (index 5).
        Bytes idx = type == 1 ? Bytes{7, 5, 6} : Bytes{0x00, 7, 0x81, 5};  // raw 7, run of two 5
        DecodedImage img;
        ASSERT_TRUE(Tga(MakeTga(s, map, idx), img)) << int(type);
        EXPECT_EQ(img.Texel(0, 0), 0x00778899u) << int(type);
        EXPECT_EQ(img.Texel(1, 0), 0x80112233u) << int(type);
        EXPECT_EQ(img.Texel(2, 0), type == 1 ? 0xff445566u : 0x80112233u) << int(type);
        EXPECT_TRUE(img.hasAlpha);
    }
    // A 24-bit map gives opaque texels.
    TgaSpec s;
    s.type = 1;
    s.depth = 8;
    s.mapType = 1;
    s.mapLength = 1;
    s.mapBits = 24;
    DecodedImage img;
    // A 24-bit map entry is stored B, G, R, so 01 02 03 gives 0xff030201.
    ASSERT_TRUE(Tga(MakeTga(s, {0x01, 0x02, 0x03}, {0}), img));
    EXPECT_EQ(img.Texel(0, 0), 0xff030201u);
}

TEST(TgaDecode, RefusesBadFiles) {
    TgaSpec raw;
    raw.width = 2;
    raw.height = 2;
    const Bytes px(16, 0x44);
    const Bytes ok = MakeTga(raw, {}, px);
    DecodedImage img;
    ASSERT_TRUE(Tga(ok, img));

    TgaSpec mapped;
    mapped.type = 1;
    mapped.depth = 8;
    mapped.mapType = 1;
    // The map covers indices 2 and 3 only, so 3 is valid while 1 falls below it and 4 past it.
    mapped.mapFirst = 2;
    mapped.mapLength = 2;
    mapped.mapBits = 24;
    const Bytes map(6, 0x10);
    ASSERT_TRUE(Tga(MakeTga(mapped, map, {3}), img));

    TgaSpec rle = raw;
    rle.type = 10;

    struct Case {
        const char* name;
        Bytes file;
    };
    // The header is 18 bytes, so 17 cuts it. Raw packet 0x03 needs 16 texel bytes but 8 are given,
    // and two 24-bit map entries need 6 bytes but 5 are given. An id length of 255 runs past a
    // 30-byte file.
    std::vector<Case> cases = {
        {"truncated texels", Bytes(ok.begin(), ok.end() - 1)},
        {"header cut", Bytes(ok.begin(), ok.begin() + 17)},
        {"rle cut mid-packet", MakeTga(rle, {}, {0x03, 1, 2, 3, 4, 5, 6, 7, 8})},
        {"rle run without its pixel", MakeTga(rle, {}, {0x83})},
        {"index below map", MakeTga(mapped, map, {1})},
        {"index past map", MakeTga(mapped, map, {4})},
        {"colour map cut", MakeTga(mapped, Bytes(5, 0), {})},
        {"colour-mapped without map", [&] { TgaSpec s = mapped; s.mapType = 0; return MakeTga(s, {}, {0}); }()},
        {"bad type", [&] { TgaSpec s = raw; s.type = 4; return MakeTga(s, {}, px); }()},
        {"bad depth", [&] { TgaSpec s = raw; s.depth = 12; return MakeTga(s, {}, px); }()},
        {"zero height", [&] { TgaSpec s = raw; s.height = 0; return MakeTga(s, {}, px); }()},
        {"lying size", [&] { TgaSpec s = raw; s.width = 5000; s.height = 5000; return MakeTga(s, {}, px); }()},
        {"lying rle size", [&] { TgaSpec s = rle; s.width = 8000; s.height = 8000; return MakeTga(s, {}, {0xff, 1, 2, 3, 4}); }()},
        {"id past end", [&] { Bytes b = ok; b[0] = 255; b.resize(30); return b; }()},
    };
    // img is reused, and each refusal must leave it with no levels.
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Tga(c.file, img, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_TRUE(img.levels.empty()) << c.name;
    }
}

// ---- BMP ----

TEST(BmpDecode, TrueColourRowsAndPadding) {
    // 3x2, 24-bit: rows of 9 bytes padded to 12; bottom row first.
    Bytes rows = {
        0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0x00, 0, 0, 0,   // bottom: red green blue
        0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0, 0, 0,   // top
    };
    DecodedImage img;
    ASSERT_TRUE(Bmp(MakeBmp(3, 2, 24, 0, {}, rows), img));
    EXPECT_EQ(img.type, dx::ImageFileType::BMP);
    // The top row is the second stored row, and its bytes 11 22 33 are B, G, R, giving 0xff332211.
    // The three padding bytes of each row are skipped.
    EXPECT_EQ(img.Texel(0, 0), 0xff332211u);
    EXPECT_EQ(img.Texel(2, 0), 0xff998877u);
    EXPECT_EQ(img.Texel(0, 1), 0xffff0000u);
    EXPECT_EQ(img.Texel(2, 1), 0xff0000ffu);
    // Negative height: top row first.
    ASSERT_TRUE(Bmp(MakeBmp(3, -2, 24, 0, {}, rows), img));
    // With a negative height the first stored row is the top, so red is now at (0, 0).
    EXPECT_EQ(img.Texel(0, 0), 0xffff0000u);
    EXPECT_EQ(img.Texel(2, 1), 0xff998877u);
}

TEST(BmpDecode, PalettedAndMasked) {
    // 8-bit with a 2-entry palette.
    Bytes pal = {0x10, 0x20, 0x30, 0, 0xa0, 0xb0, 0xc0, 0};
    // Palette entries are B, G, R and a fourth byte. The fourth byte is not used as alpha, so
    // entry 1 gives 0xffc0b0a0.
    DecodedImage img;
    ASSERT_TRUE(Bmp(MakeBmp(2, 1, 8, 0, pal, {1, 0, 0, 0}, 2), img));
    EXPECT_EQ(img.Texel(0, 0), 0xffc0b0a0u);
    EXPECT_EQ(img.Texel(1, 0), 0xff302010u);
    // 1-bit: high bit first.
    ASSERT_TRUE(Bmp(MakeBmp(3, 1, 1, 0, pal, {0xa0, 0, 0, 0}, 2), img));
    // 0xa0 is 1010 0000, with the high bit first, so the three texels take indices 1, 0 and 1.
    EXPECT_EQ(img.Texel(0, 0), 0xffc0b0a0u);
    EXPECT_EQ(img.Texel(1, 0), 0xff302010u);
    EXPECT_EQ(img.Texel(2, 0), 0xffc0b0a0u);
    // 32-bit with colour masks and alpha (the masks follow the 40-byte header).
    Bytes masks;
    // The masks are written red, green, blue, alpha. Red 0x0000ff00 picks 0x33 from the texel word
    // 0x11223344, giving 0x44332211.
    for (uint32_t m : {0x0000ff00u, 0x00ff0000u, 0xff000000u, 0x000000ffu}) Put32(masks, m);
    Bytes px;
    Put32(px, 0x11223344);  // B=0x11 G=0x22 R=0x33 A=0x44
    ASSERT_TRUE(Bmp(MakeBmp(1, 1, 32, 6, masks, px), img));
    EXPECT_EQ(img.Texel(0, 0), 0x44332211u);
    EXPECT_TRUE(img.hasAlpha);
    // 32-bit plain: the fourth byte is not alpha.
    ASSERT_TRUE(Bmp(MakeBmp(1, 1, 32, 0, {}, px), img));
    // Without masks the stored bytes 44 33 22 11 are B, G, R and a fourth byte that is dropped,
    // giving 0xff223344.
    EXPECT_EQ(img.Texel(0, 0), 0xff223344u);
    // 16-bit plain is 5-5-5.
    Bytes p16;
    // Put32 pads the single 16-bit texel to a 4-byte row. In 0x7c00 the five red bits are all set,
    // so red widens to ff.
    Put32(p16, 0x7c00);
    ASSERT_TRUE(Bmp(MakeBmp(1, 1, 16, 0, {}, p16), img));
    EXPECT_EQ(img.Texel(0, 0), 0xffff0000u);
}

TEST(BmpDecode, RefusesBadFiles) {
    Bytes rows(8, 0);
    const Bytes ok = MakeBmp(2, 1, 24, 0, {}, rows);
    DecodedImage img;
    ASSERT_TRUE(Bmp(ok, img));
    Bytes pal = {0, 0, 0, 0};
    struct Case {
        const char* name;
        Bytes file;
    };
    // Cases the decoder must refuse: a declared palette of 3 entries for 1-bit data; a
    // colours-used count of 1, so index 1 is past the palette; a compression value other than 0;
    // an info header size of 20 at offset 14; and 7 bits per texel.
    std::vector<Case> cases = {
        {"truncated", Bytes(ok.begin(), ok.end() - 1)},
        {"lying height", MakeBmp(2, 1000, 24, 0, {}, rows)},
        {"offset past end", [&] { Bytes b = ok; Set32(b, 10, 0xfffffff0u); return b; }()},
        {"index past palette", MakeBmp(1, 1, 8, 0, pal, {1, 0, 0, 0}, 1)},
        {"palette too large", MakeBmp(1, 1, 1, 0, pal, {0, 0, 0, 0}, 3)},
        {"rle", MakeBmp(1, 1, 8, 1, pal, {0, 0, 0, 0}, 1)},
        {"info size", [&] { Bytes b = ok; Set32(b, 14, 20); return b; }()},
        {"zero width", MakeBmp(0, 1, 24, 0, {}, rows)},
        {"bit count", MakeBmp(1, 1, 7, 0, {}, rows)},
        {"signature", [&] { Bytes b = ok; b[1] = 'X'; return b; }()},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Bmp(c.file, img, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

// ---- PNG and JPEG ----

TEST(PngDecode, TexelsAndRefusals) {
    Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                  10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 255};
    Bytes file = EncodePng(3, 2, rgba);
    ASSERT_FALSE(file.empty());
    DecodedImage img;
    ASSERT_TRUE(dx::DecodePNG(file.data(), file.size(), img));
    EXPECT_EQ(img.type, dx::ImageFileType::PNG);
    EXPECT_EQ(img.Width(), 3);
    EXPECT_EQ(img.Height(), 2);
    // The level's byte array equals the input, so PNG levels keep R, G, B, A byte order.
    EXPECT_EQ(img.levels[0].rgba, rgba);
    EXPECT_TRUE(img.hasAlpha);

    std::string why;
    Bytes cut(file.begin(), file.end() - 20);
    EXPECT_FALSE(dx::DecodePNG(cut.data(), cut.size(), img, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(img.levels.empty());
    // A header that claims more rows than the compressed data holds (CRC patched to match).
    Bytes lying = file;
    // Byte 23 is the low byte of the IHDR height, after the 8-byte signature, the 4-byte length,
    // the 4-byte chunk type and the 4-byte width. The height becomes 200 rows where the data hold
    // 2.
    lying[16 + 4 + 3] = 200;  // IHDR height low byte
    // The CRC covers the chunk type and its 13 data bytes, which are bytes 12 to 28, and is stored
    // big-endian at bytes 29 to 32. The decoder therefore sees a valid chunk that claims too many
    // rows.
    uint32_t crc = static_cast<uint32_t>(crc32(0, &lying[12], 17));
    for (int i = 0; i < 4; ++i) lying[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    EXPECT_FALSE(dx::DecodePNG(lying.data(), lying.size(), img, &why));
    // Only the 8-byte signature is kept.
    Bytes headerOnly(file.begin(), file.begin() + 8);
    EXPECT_FALSE(dx::DecodePNG(headerOnly.data(), headerOnly.size(), img, &why));
}

TEST(JpegDecode, TexelsAndRefusals) {
    // 16x8: left 8x8 block orange, right block dark blue (flat blocks decode nearly exactly).
    Bytes rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            if (x < 8) rgb.insert(rgb.end(), {240, 160, 32});
            else rgb.insert(rgb.end(), {16, 32, 112});
        }
    // Quality 100 with flat 8 × 8 blocks keeps each channel within the tolerance of 4 that near()
    // allows.
    Bytes file = EncodeJpeg(16, 8, rgb, 100);
    DecodedImage img;
    ASSERT_TRUE(dx::DecodeJPEG(file.data(), file.size(), img));
    EXPECT_EQ(img.type, dx::ImageFileType::JPEG);
    ASSERT_EQ(img.Width(), 16);
    ASSERT_EQ(img.Height(), 8);
    auto near = [](uint32_t texel, int r, int g, int b) {
        return std::abs(static_cast<int>((texel >> 16) & 255) - r) <= 4 &&
               std::abs(static_cast<int>((texel >> 8) & 255) - g) <= 4 &&
               std::abs(static_cast<int>(texel & 255) - b) <= 4 && (texel >> 24) == 255;
    };
    EXPECT_TRUE(near(img.Texel(2, 3), 240, 160, 32)) << std::hex << img.Texel(2, 3);
    EXPECT_TRUE(near(img.Texel(13, 6), 16, 32, 112)) << std::hex << img.Texel(13, 6);
    EXPECT_FALSE(img.hasAlpha);

    std::string why;
    // The first two thirds of the file are kept, so the scan data end early.
    Bytes cut(file.begin(), file.begin() + static_cast<long>(file.size() * 2 / 3));
    EXPECT_FALSE(dx::DecodeJPEG(cut.data(), cut.size(), img, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(img.levels.empty());
    // The start-of-image marker is followed by bytes that are not a valid marker segment.
    Bytes junk = {0xff, 0xd8, 0xff, 0x00, 1, 2, 3};
    EXPECT_FALSE(dx::DecodeJPEG(junk.data(), junk.size(), img, &why));
}

// ---- By file type, through the resolver ----

TEST(ImageFile, DetectsTypeBySignatureAndTgaByName) {
    const Bytes dds = MakeDdsArgb(1, 1, {0xff000000u});
    const Bytes tga = MakeTga(TgaSpec{}, {}, {0, 0, 0, 0});
    // A DDS is recognised by its signature even when its name says .tga.
    EXPECT_EQ(dx::DetectImageType(dds.data(), dds.size(), "x.tga"), dx::ImageFileType::DDS);
    EXPECT_EQ(dx::DetectImageType(tga.data(), tga.size(), "PANEL.TGA"), dx::ImageFileType::TGA);
    // TGA has no signature, so the same bytes are recognised as TGA only through a .tga name.
    // Under a .dds name, or with no extension as in DecodeImage below, they are refused.
    EXPECT_EQ(dx::DetectImageType(tga.data(), tga.size(), "panel.dds"), dx::ImageFileType::Unknown);
    DecodedImage img;
    std::string why;
    EXPECT_FALSE(dx::DecodeImage(tga.data(), tga.size(), "panel", img, &why));
    EXPECT_FALSE(why.empty());
}

// This sets up the same per-test temporary program folder as GraphFixture but without a device,
// for tests that only load files.
class ImageFileDir : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("torvane_tex_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "Media" / "DATA");
        plat::SetProgramDir(m_dir.string() + "/");
    }
    void TearDown() override {
        plat::SetProgramDir("");
        std::filesystem::remove_all(m_dir);
    }
    void Write(const std::string& name, const Bytes& b) {
        std::ofstream f(m_dir / "Media" / "DATA" / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::filesystem::path m_dir;
};

TEST_F(ImageFileDir, LoadsThroughCaseInsensitivePathAndLogsRefusals) {
    Write("word.dds", MakeDdsArgb(1, 1, {0x12345678u}));
    Bytes cut = MakeDdsArgb(2, 2, {1, 2, 3, 4});
    cut.pop_back();
    Write("bad.dds", cut);
    DecodedImage img;
    // The file is written in lower case, but the path asks for upper case with backslash
    // separators, and it still loads.
    ASSERT_TRUE(dx::LoadImageFile("Media\\DATA\\WORD.DDS", img));
    EXPECT_EQ(img.Texel(0, 0), 0x12345678u);

    plat::DebugCapture log;
    // A file that is found but refused logs "refused" with its name, while a missing file logs
    // "not found", so the two failures can be told apart.
    EXPECT_FALSE(dx::LoadImageFile("Media\\DATA\\BAD.DDS", img));
    EXPECT_TRUE(log.Contains("refused")) << log.All();
    EXPECT_TRUE(log.Contains("BAD.DDS")) << log.All();
    EXPECT_TRUE(img.levels.empty());
    log.Clear();
    EXPECT_FALSE(dx::LoadImageFile("Media\\DATA\\NONE.DDS", img));
    EXPECT_TRUE(log.Contains("not found")) << log.All();
}

// Each new level averages 2 × 2 blocks per channel with +2 before dividing by 4. A side of 1 is
// sampled twice, and an odd last row or column is dropped.
TEST(ImageFile, CompleteMipChainBoxFilters) {
    struct Level {
        int w, h;
        std::vector<uint32_t> texels;   // row by row
    };
    struct Case {
        const char* what;
        int w, h;
        std::vector<uint32_t> texels;
        std::vector<Level> mips;   // the levels after the first
    } cases[] = {
        {"4 x 2", 4, 2,
         {0xff000000u, 0xff0000ffu, 0xffffffffu, 0xffffffffu, 0xff000000u, 0xff0000ffu, 0x00000000u, 0x00000000u},
         // (0 + 255 + 0 + 255 + 2) / 4 = 128
         {{2, 1, {0xff000080u, 0x80808080u}}, {1, 1, {0xc0404080u}}}},
        // One texel wide: the column is taken twice, the odd last row left out.
        {"1 x 3", 1, 3, {0x0a0000ffu, 0x140000ffu, 0xc80000ffu}, {{1, 1, {0x0f0000ffu}}}},   // (10 + 10 + 20 + 20 + 2) / 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage img;
        std::string why;
        const Bytes dds = MakeDdsArgb(c.w, c.h, c.texels);
        ASSERT_TRUE(dx::DecodeDDS(dds.data(), dds.size(), img, &why)) << why;
        dx::CompleteMipChain(img);
        ASSERT_EQ(img.levels.size(), c.mips.size() + 1);
        for (size_t i = 0; i < c.mips.size(); ++i) {
            const Level& want = c.mips[i];
            EXPECT_EQ(img.levels[i + 1].width, want.w);
            EXPECT_EQ(img.levels[i + 1].height, want.h);
            for (int y = 0; y < want.h; ++y)
                for (int x = 0; x < want.w; ++x)
                    EXPECT_EQ(img.Texel(x, y, static_cast<int>(i) + 1), want.texels[static_cast<size_t>(y * want.w + x)])
                        << "level " << i + 1 << " at " << x << ", " << y;
        }
        // A chain already complete stays as it is.
        dx::CompleteMipChain(img);
        EXPECT_EQ(img.levels.size(), c.mips.size() + 1);
    }
}

}  // namespace
