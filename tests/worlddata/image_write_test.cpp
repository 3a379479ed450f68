// The generator's image writers against the game's own image readers: every texel comes back
// as written, in every format and at odd sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dx/texture_file.h"
#include "tools/worldgen/image_write.h"

using worldgen::Image;

namespace {

// Every texel different, alpha included (opaque when asked).
Image Pattern(int w, int h, bool opaque) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y, static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(255 - x * 5 - y * 23),
                    static_cast<uint8_t>(x * y * 7 + 3), opaque ? 255 : static_cast<uint8_t>((x * 53 + y * 97) % 256));
    return img;
}

struct Format {
    const char* name;
    std::vector<uint8_t> (*encode)(const Image&);
    bool (*decode)(const uint8_t*, size_t, dx::DecodedImage&, std::string*);
    dx::ImageFileType type;
};

const Format kFormats[] = {
    {"DDS", worldgen::EncodeDds, dx::DecodeDDS, dx::ImageFileType::DDS},
    {"TGA", worldgen::EncodeTga, dx::DecodeTGA, dx::ImageFileType::TGA},
    {"PNG", worldgen::EncodePng, dx::DecodePNG, dx::ImageFileType::PNG},
};

}  // namespace

TEST(ImageWrite, EveryFormatReadsBackTexelForTexel) {
    struct Size {
        int w, h;
        bool opaque;
    };
    const Size sizes[] = {{1, 1, true}, {3, 2, false}, {17, 5, true}, {64, 33, false}};
    for (const Format& f : kFormats)
        for (const Size& s : sizes) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            const Image img = Pattern(s.w, s.h, s.opaque);
            const std::vector<uint8_t> bytes = f.encode(img);
            dx::DecodedImage out;
            std::string error;
            ASSERT_TRUE(f.decode(bytes.data(), bytes.size(), out, &error)) << error;
            EXPECT_EQ(out.type, f.type);
            ASSERT_EQ(out.Width(), s.w);
            ASSERT_EQ(out.Height(), s.h);
            // One level: the game makes the mip chain itself.
            EXPECT_EQ(out.levels.size(), 1u);
            EXPECT_EQ(out.levels[0].rgba, img.rgba);
            // The same image gives the same bytes.
            EXPECT_EQ(f.encode(img), bytes);
        }
}

TEST(ImageWrite, AnOpaquePngIsStoredWithoutAlpha) {
    const std::vector<uint8_t> opaque = worldgen::EncodePng(Pattern(8, 8, true));
    const std::vector<uint8_t> clear = worldgen::EncodePng(Pattern(8, 8, false));
    ASSERT_GT(opaque.size(), 26u);
    ASSERT_GT(clear.size(), 26u);
    // The colour type byte of the header chunk: 2 = RGB, 6 = RGBA.
    EXPECT_EQ(opaque[25], 2);
    EXPECT_EQ(clear[25], 6);
}

TEST(ImageWrite, FillClipsToTheImage) {
    Image img(4, 3, 0x000000FFu);
    img.Fill(-5, 1, 2, 10, 9, 8, 7, 6);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool painted = x < 2 && y >= 1;
            const uint8_t* p = img.At(x, y);
            EXPECT_EQ(p[0], painted ? 9 : 0) << x << "," << y;
            EXPECT_EQ(p[3], painted ? 6 : 255) << x << "," << y;
        }
}
