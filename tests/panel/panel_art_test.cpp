// The painted panel texture: every cell the panel cuts from it holds art, the digit cells hold
// ten different glyphs, and the whole texture matches its golden picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/panel/golden.h"
#include "tools/worldgen/panel_art.h"

namespace {

// A rectangle of texels: top-left corner (u, v), width w and height h.
struct Cell {
    const char* name;
    int u, v, w, h;
};

// Every cell of the panel and its gauges (texel rectangles as the sprites cut them).
const Cell kCells[] = {
    {"vsi dial", 379, 1, 123, 123},        {"vsi needle", 248, 320, 10, 47},     {"vsi bar", 198, 328, 6, 10},
    {"gear plate", 2, 486, 122, 25},       {"gear up", 61, 472, 27, 14},         {"gear down", 2, 472, 58, 14},
    {"flap plate", 124, 486, 92, 25},      {"spoiler plate", 218, 486, 122, 25}, {"target plate", 343, 486, 157, 25},
    {"caption 0", 195, 472, 75, 15},       {"caption 1", 271, 472, 68, 15},      {"caption 2", 340, 472, 75, 15},
    {"caption 3", 417, 472, 75, 15},       {"caption 4", 2, 458, 99, 14},        {"box cap", 153, 125, 8, 17},
    {"box body", 161, 125, 31, 17},        {"compact plate", 349, 491, 38, 13},  {"gear lamp", 2, 390, 62, 37},
    {"spoiler lamp", 2, 351, 62, 37},      {"flaps 1", 66, 351, 62, 37},         {"flaps 2", 66, 390, 62, 37},
    {"flaps 3", 129, 351, 62, 37},         {"flap label 1", 89, 472, 11, 13},    {"flap label 1 glass", 102, 472, 18, 13},
    {"flap label 2", 122, 472, 16, 13},    {"flap label 2 glass", 140, 472, 27, 13}, {"flap label 3", 169, 472, 24, 13},
    {"altimeter dial", 128, 2, 122, 122},  {"pointer 10k", 426, 128, 10, 22},    {"pointer 1k", 248, 319, 10, 46},
    {"pointer 100k", 267, 321, 14, 56},    {"altimeter window", 80, 126, 72, 25}, {"altitude tape", 98, 203, 71, 148},
    {"minor tick", 207, 320, 6, 2},        {"major tick", 197, 321, 9, 3},       {"speed box left", 234, 126, 8, 37},
    {"speed box body", 246, 126, 9, 37},   {"speed caption", 3, 430, 38, 13},    {"knots", 45, 430, 46, 13},
    {"alt caption", 94, 430, 37, 13},      {"feet", 134, 430, 18, 13},           {"engine caption", 153, 126, 49, 18},
    {"cut", 319, 459, 34, 12},             {"off", 245, 459, 35, 12},            {"reverse", 282, 459, 35, 12},
    {"thrust frame", 226, 333, 17, 120},   {"thrust scale", 7, 211, 7, 101},     {"thrust fill", 189, 327, 9, 11},
    {"throttle marker", 130, 169, 16, 16}, {"tape left", 203, 125, 13, 44},      {"tape body", 225, 125, 1, 44},
    {"heading window", 79, 175, 43, 24},   {"line", 172, 322, 1, 1},             {"tick 5", 178, 328, 2, 12},
    {"tick 10", 172, 328, 2, 12},          {"bearing mark", 189, 145, 12, 12},   {"left arrow", 162, 145, 12, 12},
    {"right arrow", 175, 145, 12, 12},     {"rose", 340, 171, 149, 147},         {"rose left", 131, 152, 16, 13},
    {"rose right", 149, 152, 16, 13},      {"bezel", 386, 322, 122, 122},        {"roll pointer", 199, 346, 11, 20},
    {"ladder", 209, 318, 3, 7},            {"rect frame", 172, 169, 164, 146},   {"symbol", 132, 393, 78, 14},
    {"roll scale", 266, 131, 97, 32},      {"edge", 160, 179, 3, 10},            {"edge top", 156, 174, 11, 2},
    {"compact frame", 193, 174, 141, 117}, {"airspeed dial", 2, 2, 122, 122},    {"airspeed needle", 442, 127, 8, 42},
    {"airspeed window", 80, 151, 50, 25},  {"speed tape", 21, 204, 74, 147},     {"ils", 1, 125, 78, 78},
    {"loc bar", 184, 328, 3, 11},          {"gs bar", 185, 321, 10, 3},          {"loc pointer", 404, 143, 13, 18},
    {"gs pointer", 401, 128, 18, 13},      {"leading zero", 223, 455, 13, 17},
};

// Counts the texels in the rectangle whose alpha exceeds 64; rows are 512 texels wide, so (x, y)
// sits at y*512 + x.
int Opaque(const std::vector<uint32_t>& px, int u, int v, int w, int h) {
    int n = 0;
    for (int y = v; y < v + h; ++y)
        for (int x = u; x < u + w; ++x) n += (px[static_cast<size_t>(y) * 512 + static_cast<size_t>(x)] >> 24) > 64 ? 1 : 0;
    return n;
}

TEST(PanelArt, EveryCellHoldsArt) {
    const std::vector<uint32_t> px = worldgen::PaintPanelTexture();
    // 512 by 512 texels, one 0xAARRGGBB value each.
    ASSERT_EQ(px.size(), 512u * 512u);
    for (const Cell& c : kCells) EXPECT_GT(Opaque(px, c.u, c.v, c.w, c.h), 0) << c.name;
    // The texel the hidden rose digits are set to stays clear.
    EXPECT_EQ(px[506 * 512 + 506] >> 24, 0u);
}

TEST(PanelArt, DigitCellsHoldTenDifferentGlyphs) {
    const std::vector<uint32_t> px = worldgen::PaintPanelTexture();
    // A digit style: the glyph cell's size and two functions that map a digit to its cell's
    // top-left texel.
    struct Style {
        const char* name;
        int w, h;
        int (*u)(int), (*v)(int);
    };
    // Read-out digits sit in one row at 103 + 12d; box digits sit in two rows of five, so 7 is at
    // (246 + 21*2, 439) = (288, 439); scale digits are 8 wide from 352.
    const Style styles[] = {
        {"read-out", 12, 18, [](int d) { return 103 + 12 * d; }, [](int) { return 455; }},
        {"box", 20, 19, [](int d) { return 246 + 21 * (d % 5); }, [](int d) { return d < 5 ? 417 : 439; }},
        {"scale", 8, 10, [](int d) { return 352 + 8 * d; }, [](int) { return 447; }},
    };
    for (const Style& s : styles) {
        // Identical masks collapse in the set, so a size of 10 means that no two glyphs share a
        // shape.
        std::set<std::vector<bool>> shapes;
        for (int d = 0; d < 10; ++d) {
            std::vector<bool> shape;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x)
                    shape.push_back((px[static_cast<size_t>(s.v(d) + y) * 512 + static_cast<size_t>(s.u(d) + x)] >> 24) > 64);
            // More than 4 opaque texels rules out an empty or nearly empty cell.
            EXPECT_GT(std::count(shape.begin(), shape.end(), true), 4) << s.name << " " << d;
            shapes.insert(shape);
        }
        EXPECT_EQ(shapes.size(), 10u) << s.name;
    }
}

TEST(PanelArt, NumberTextureHoldsTenDigitsAndAClearBlank) {
    // A 256 by 256 texture: digit d fills the 11-by-20 cell at x = 19d in rows 64 to 83, and the
    // cell at x 240 to 250 in rows 0 to 19 stays fully clear.
    const std::vector<uint32_t> px = worldgen::PaintNumberTexture();
    ASSERT_EQ(px.size(), 256u * 256u);
    std::set<std::vector<bool>> shapes;
    for (int d = 0; d < 10; ++d) {
        std::vector<bool> shape;
        for (int y = 64; y < 84; ++y)
            for (int x = 19 * d; x < 19 * d + 11; ++x) shape.push_back((px[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)] >> 24) > 64);
        // Each digit needs more than 8 opaque texels.
        EXPECT_GT(std::count(shape.begin(), shape.end(), true), 8) << d;
        shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), 10u);
    for (int y = 0; y < 20; ++y)
        for (int x = 240; x < 251; ++x) EXPECT_EQ(px[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)] >> 24, 0u);
}

TEST(PanelArt, MatchesItsGoldenPicture) {
    std::vector<uint32_t> px = worldgen::PaintPanelTexture();
    // Shown over a checkerboard so that the clear texels can be told from the dark ones.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            uint32_t& p = px[static_cast<size_t>(y) * 512 + static_cast<size_t>(x)];
            // Alpha as a fraction, used to blend each channel over an 8-by-8 checker of greys 0xB0
            // and 0x80.
            const double a = (p >> 24) / 255.0;
            const int back = ((x / 8 + y / 8) % 2) ? 0xB0 : 0x80;
            auto mix = [&](int shift) {
                // Blends one channel: red 0xFF at alpha 0x80 (a about 0.502) over 0x80 gives
                // 255*0.502 + 128*0.498, about 192; a clear texel shows the checker grey.
                return static_cast<uint32_t>(std::lround(((p >> shift) & 255) * a + back * (1 - a))) << shift;
            };
            // Every result is opaque, so dropping alpha when the PNG is written loses nothing.
            p = 0xFF000000u | mix(16) | mix(8) | mix(0);
        }
    // Tolerance 0 and maxBad 0: any channel difference in any texel fails.
    const GoldenResult r = CompareGolden("inst_pnl_texture", px, 512, 512, 0, 0);
    EXPECT_TRUE(r.ok) << r.message;
}

// A golden picture that is not there: the picture drawn goes into the build folder and the
// failure names it; nothing is written into the golden pictures' folder in the source tree.
TEST(PanelArt, AMissingGoldenWritesThePictureIntoTheBuildFolder) {
    namespace fs = std::filesystem;
    // A name for which no golden picture exists.
    const std::string name = "no_such_picture";
    const fs::path built = fs::path(TORVANE_GOLDEN_ACTUAL_DIR) / (name + ".actual.png");
    const fs::path beside = fs::path(TORVANE_GOLDEN_DIR) / (name + ".actual.png");
    // A comparison, even where the environment asks for new golden pictures.
    const char* update = std::getenv("TORVANE_UPDATE_GOLDEN");
    // Saved and unset so that the comparison path runs; it is put back at the end only if it was
    // set.
    const std::string updateWas = update != nullptr ? update : "";
    unsetenv("TORVANE_UPDATE_GOLDEN");
    fs::remove(built);
    // A 2x2 picture of one colour, compared with the default tolerance and bad-pixel limit.
    const GoldenResult r = CompareGolden(name, std::vector<uint32_t>(4, 0xFF102030u), 2, 2);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(built.string()), std::string::npos) << r.message;
    EXPECT_TRUE(fs::exists(built));
    // Checks that no actual picture appears beside the golden pictures in the source tree.
    EXPECT_FALSE(fs::exists(beside));
    fs::remove(built);
    fs::remove(beside);
    // Restores the saved value; an unset variable stays unset.
    if (update != nullptr) setenv("TORVANE_UPDATE_GOLDEN", updateWas.c_str(), 1);
}

}  // namespace

namespace {

// The read-out windows the panel lays over the airspeed and altimeter dials cover no scale
// label: within them each dial holds only its plain face (the windows' screen places less the
// dials', in the dials' texels).
TEST(PanelArt, NoScaleLabelUnderTheDialWindows) {
    // The airspeed window covers dial texels x 40 to 89 and y 71 to 95 (2 + 96 - 58 = 40, 2 + 362
    // - 293 = 71); the altimeter window covers x 156 to 227 and y 74 to 98.
    const std::vector<uint32_t> px = worldgen::PaintPanelTexture();
    struct Window {
        const char* dial;
        int x0, y0, x1, y1;
    } windows[] = {
        {"airspeed", 2 + 96 - 58, 2 + 362 - 293, 2 + 96 - 58 + 50, 2 + 362 - 293 + 25},
        {"altimeter", 128 + 358 - 330, 2 + 365 - 293, 128 + 358 - 330 + 72, 2 + 365 - 293 + 25},
    };
    for (const Window& w : windows) {
        int bright = 0;
        for (int y = w.y0; y < w.y1; ++y)
            for (int x = w.x0; x < w.x1; ++x) {
                const uint32_t p = px[static_cast<size_t>(y) * 512 + static_cast<size_t>(x)];
                // Luma is the plain mean of red, green and blue; a texel counts as bright only if
                // its alpha exceeds 128 and its luma exceeds 160.
                const int luma = (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
                if ((p >> 24) > 128 && luma > 160) ++bright;
            }
        EXPECT_EQ(bright, 0) << w.dial;
    }
}

}  // namespace
