// The font on the OpenGL device, compared with golden pictures: the frame-rate read-out and a
// line of Latin and Japanese text at 640 x 480. On a mismatch the picture drawn is written into
// the build folder (golden::ActualPath); TORVANE_UPDATE_GOLDEN=1 writes the goldens anew (not
// under CI).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3dx/font.h"
#include "platform/d3dx/texture_file.h"
#include "platform/gfx/device.h"
#include "tests/support/gl_test_device.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBE32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// 0xAARRGGBB pixels, row 0 at the top, as an RGB PNG.
bool WritePng(const std::filesystem::path& path, const std::vector<uint32_t>& px, uint32_t w, uint32_t h) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (w * 3 + 1));
    for (uint32_t y = 0; y < h; ++y) {
        raw.push_back(0);   // no filter
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t c = px[static_cast<size_t>(y) * w + x];
            raw.push_back(static_cast<uint8_t>(c >> 16));
            raw.push_back(static_cast<uint8_t>(c >> 8));
            raw.push_back(static_cast<uint8_t>(c));
        }
    }
    uLongf zsize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zsize);
    if (compress2(z.data(), &zsize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    z.resize(zsize);
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutBE32(ihdr, w);
    PutBE32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});   // 8-bit RGB
    Chunk(file, "IHDR", ihdr);
    Chunk(file, "IDAT", z);
    Chunk(file, "IEND", {});
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return f.good();
}

// Compares the picture with the golden of that name; a channel may be off by a little in a few
// pixels (the rasteriser's rounding), no more.
void ExpectGolden(const std::string& name, const std::vector<uint32_t>& px, uint32_t w, uint32_t h) {
    const std::filesystem::path golden = kGoldenDir / (name + ".png");
    const std::filesystem::path actual = golden::ActualPath(name);
    std::string refusal;
    if (testci::UpdateGoldens(&refusal)) {
        ASSERT_TRUE(WritePng(golden, px, w, h)) << golden;
        std::filesystem::remove(actual);
        return;
    }
    ASSERT_TRUE(refusal.empty()) << refusal;
    std::ifstream f(golden, std::ios::binary);
    if (!f) {
        WritePng(actual, px, w, h);
        FAIL() << "no golden " << golden << " (the picture drawn is " << actual << "; TORVANE_UPDATE_GOLDEN=1 makes it)";
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    dx::DecodedImage img;
    std::string error;
    ASSERT_TRUE(dx::DecodePNG(bytes.data(), bytes.size(), img, &error)) << golden << ": " << error;
    ASSERT_EQ(img.Width(), static_cast<int>(w));
    ASSERT_EQ(img.Height(), static_cast<int>(h));
    size_t off = 0, far = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t a = px[static_cast<size_t>(y) * w + x], b = img.Texel(static_cast<int>(x), static_cast<int>(y));
            int worst = 0;
            for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
            off += worst > 0;
            far += worst > 8;
        }
    const bool same = far == 0 && off <= static_cast<size_t>(w) * h / 1000;
    if (!same) WritePng(actual, px, w, h);
    else std::filesystem::remove(actual);
    EXPECT_TRUE(same) << name << ": " << off << " pixels differ, " << far << " by more than 8; see " << actual;
}

dx::LogFont Gothic(int32_t height) {
    dx::LogFont lf;
    lf.lfHeight = height;
    lf.lfWeight = dx::FW_BOLD;
    lf.lfCharSet = dx::DEFAULT_CHARSET;
    lf.lfQuality = dx::ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = dx::VARIABLE_PITCH;
    std::strcpy(lf.lfFaceName, "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    return lf;
}

TEST(FontPixels, FrameRateAndJapaneseLinesMatchTheGolden) {
    GLTestDevice gl;
    GL_OPEN_OR_SKIP(gl, "font pixel test", 640, 480);
    gfx::Device* dev = gl.Device();
    dx::Font* fps = nullptr;
    dx::Font* text = nullptr;
    const dx::LogFont big = Gothic(32), small = Gothic(18);
    ASSERT_EQ(dx::CreateFontIndirect(dev, &big, &fps), gfx::OK);
    ASSERT_EQ(dx::CreateFontIndirect(dev, &small, &text), gfx::OK);

    ASSERT_EQ(dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF3A6EA5u, 1.0f, 0), gfx::OK);
    dev->BeginScene();
    // The frame-rate read-out: a shadow one pixel down and right in half-transparent black, then
    // the text in white, in the rectangle its sample line measured.
    std::string sample;
    for (int i = 0; i < 16; ++i) sample += "\xE3\x80\x80";
    gfx::Rect rect{0, 0, 0, 0};
    fps->DrawText(sample.c_str(), -1, &rect, dx::DT_CALCRECT, 0xFFFFFFFFu);
    ASSERT_GT(rect.right, 0);
    const char* reading = "60.000000 fps";
    gfx::Rect shadow{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    ASSERT_EQ(fps->Begin(), gfx::OK);
    EXPECT_EQ(fps->DrawText(reading, -1, &shadow, 0, 0x80000000u), 32);
    EXPECT_EQ(fps->DrawText(reading, -1, &rect, 0, 0xFFFFFFFFu), 32);
    ASSERT_EQ(fps->End(), gfx::OK);
    // A line of Latin and Japanese, and a centred one below it, in the debriefing's size.
    gfx::Rect line{54, 229, 54 + 535, 229 + 49};
    EXPECT_EQ(text->DrawText("Torvane 飛行訓練 ありがとう\n着陸進入は安定していました。", -1, &line, 0, 0xFFFFFFFFu), 36);
    gfx::Rect centred{0, 320, 640, 360};
    text->DrawText("Centre 中央", -1, &centred, dx::DT_CENTER | dx::DT_SINGLELINE | dx::DT_VCENTER, 0xFFFFE080u);
    dev->EndScene();

    std::vector<uint32_t> px;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(dev->ReadPixels(&px, &w, &h));
    ASSERT_EQ(w, 640u);
    ASSERT_EQ(h, 480u);
    // Without a golden to hand, the text is still where it belongs: white inside the read-out's
    // rectangle and the line's, none between them.
    auto whiteIn = [&](int l, int t, int r, int b) {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += (px[static_cast<size_t>(y) * w + x] & 0xFFFFFF) == 0xFFFFFF;
        return n;
    };
    EXPECT_GT(whiteIn(0, 0, 14 * 16, 32), 200);
    EXPECT_GT(whiteIn(54, 229, 589, 278), 400);
    EXPECT_EQ(whiteIn(0, 40, 640, 220), 0);
    ExpectGolden("font_lines", px, w, h);
    fps->Release();
    text->Release();
}

}  // namespace
