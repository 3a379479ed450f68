// The generator's sky, sea, light and weather textures: every name the world's drawing loads is
// written, reads back through the game's image loader, and looks like what it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3dx/texture_file.h"
#include "tools/worldgen/worldgen.h"

namespace {

class SkyTextures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/torvane_skytex_XXXXXX";
        const char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        s_dir = d;
        worldgen::Context ctx;
        ctx.dataDir = s_dir;
        ASSERT_TRUE(worldgen::WriteSkyTextures(ctx));
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(s_dir, ec);
    }
    static dx::DecodedImage Load(const std::string& name) {
        std::ifstream in(std::filesystem::path(s_dir) / name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        dx::DecodedImage img;
        std::string error;
        EXPECT_TRUE(dx::DecodeImage(bytes.data(), bytes.size(), name, img, &error)) << name << ": " << error;
        return img;
    }
    // Mean of a channel (shift 24 alpha, 16 red, 8 green, 0 blue) over the whole picture.
    static double Mean(const dx::DecodedImage& img, int shift) {
        double sum = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) sum += (img.Texel(x, y) >> shift) & 255;
        return img.Width() > 0 ? sum / (img.Width() * img.Height()) : 0;
    }
    static std::string s_dir;
};
std::string SkyTextures::s_dir;

int A(uint32_t c) { return static_cast<int>(c >> 24); }
int R(uint32_t c) { return static_cast<int>((c >> 16) & 255); }
int G(uint32_t c) { return static_cast<int>((c >> 8) & 255); }
int B(uint32_t c) { return static_cast<int>(c & 255); }

}  // namespace

TEST_F(SkyTextures, EveryNameTheWorldLoadsIsThereAndReads) {
    std::vector<std::string> names = {
        "sea.dds", "envtest.tga", "gurer.dds", "ranwey.dds", "light0.dds", "light1.dds", "SUN.DDS",
        "radiance.dds", "lens.dds", "rain.dds", "test2.tga", "kumo_back.dds", "TAR_tm_n.dds", "shi_kanb_n.dds",
        "shi_hon_n.dds", "MIY_t2_n.dds", "MIY_t1_n.dds", "isg_t2_n.dds", "isg_t1_n.dds"};
    for (int i = 1; i <= 6; ++i) names.push_back("L_Tex0" + std::to_string(i) + ".dds");
    for (int set = 1; set <= 6; ++set)
        for (char v : {'A', 'B', 'C'}) names.push_back("kumo_LV" + std::to_string(set) + "_" + v + ".dds");
    for (const std::string& n : names) {
        const dx::DecodedImage img = Load(n);
        EXPECT_GT(img.Width(), 0) << n;
        EXPECT_GT(img.Height(), 0) << n;
    }
}

TEST_F(SkyTextures, TheSeaIsBlueAndTheDetailLayersGreyAboutTheMiddle) {
    const dx::DecodedImage sea = Load("sea.dds");
    EXPECT_GT(Mean(sea, 0), Mean(sea, 8) + 40);
    EXPECT_GT(Mean(sea, 8), Mean(sea, 16) + 30);
    for (const char* n : {"gurer.dds", "ranwey.dds"}) {
        const dx::DecodedImage d = Load(n);
        EXPECT_NEAR(Mean(d, 16), 128, 12) << n;
        EXPECT_NEAR(Mean(d, 16), Mean(d, 0), 0.5) << n;
    }
}

TEST_F(SkyTextures, LightsAreColouredSpotsOnNothing) {
    struct Case {
        const char* name;
        bool red, green, blue;   // strong channels in the middle
    };
    const Case cases[] = {{"L_Tex02.dds", true, false, false}, {"L_Tex03.dds", false, true, false},
                          {"L_Tex04.dds", false, false, true}, {"L_Tex06.dds", true, true, true}};
    for (const Case& c : cases) {
        const dx::DecodedImage img = Load(c.name);
        const uint32_t mid = img.Texel(img.Width() / 2, img.Height() / 2);
        EXPECT_EQ(R(mid) > 200, c.red) << c.name;
        EXPECT_EQ(G(mid) > 200, c.green) << c.name;
        EXPECT_EQ(B(mid) > 200, c.blue) << c.name;
        EXPECT_EQ(A(img.Texel(0, 0)), 0) << c.name;
        EXPECT_EQ(R(img.Texel(0, 0)), 0) << c.name;   // additive: the corners add nothing
    }
}

TEST_F(SkyTextures, TheSkyWallIsHazeAtItsFootAndClearAbove) {
    const dx::DecodedImage wall = Load("test2.tga");
    EXPECT_EQ(A(wall.Texel(0, 0)), 255);
    EXPECT_EQ(A(wall.Texel(0, wall.Height() / 2)), 0);
    for (int y = 1; y < wall.Height(); ++y) EXPECT_LE(A(wall.Texel(0, y)), A(wall.Texel(0, y - 1))) << y;
}

TEST_F(SkyTextures, CloudLayersCoverMoreOfTheSkyAsTheWeatherThickens) {
    double last = -1;
    for (int set = 1; set <= 5; ++set) {
        const dx::DecodedImage img = Load("kumo_LV" + std::to_string(set) + "_A.dds");
        const double cover = Mean(img, 24);
        EXPECT_GT(cover, last) << set;
        EXPECT_GT(cover, 10) << set;
        EXPECT_LT(cover, 250) << set;
        last = cover;
    }
    // The distant band's clouds stand on the bottom of each quarter: opaque low, clear high.
    const dx::DecodedImage band = Load("kumo_back.dds");
    const int q = band.Height() / 4;
    for (int quarter = 0; quarter < 4; ++quarter) {
        double low = 0, high = 0;
        for (int x = 0; x < band.Width(); ++x) {
            low += A(band.Texel(x, quarter * q + q - 2));
            high += A(band.Texel(x, quarter * q + 1));
        }
        EXPECT_GT(low, high + 50.0 * band.Width()) << quarter;
    }
}

// The backdrop shows the band's quarters one after another round the horizon, each from its left
// edge to its right: where one quarter ends the next begins (the last one's end meets the first
// one's start), with the same cloud tops on both sides of the join.
TEST_F(SkyTextures, TheDistantCloudBandJoinsRoundTheHorizonWithoutASeam) {
    const dx::DecodedImage band = Load("kumo_back.dds");
    const int w = band.Width(), q = band.Height() / 4;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int next = (quarter + 1) % 4;
        int worst = 0, inside = 0;
        for (int y = 0; y < q; ++y) {
            worst = std::max(worst, std::abs(A(band.Texel(w - 1, quarter * q + y)) - A(band.Texel(0, next * q + y))));
            // Within a quarter, neighbouring columns differ as little: the join is no worse.
            inside = std::max(inside, std::abs(A(band.Texel(w / 2, quarter * q + y)) - A(band.Texel(w / 2 + 1, quarter * q + y))));
        }
        EXPECT_LE(worst, std::max(inside, 8) * 2) << "quarter " << quarter << " into " << next;
    }
}
