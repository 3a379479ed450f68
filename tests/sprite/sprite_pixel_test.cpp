// Sprites and text on the OpenGL device: drawn through SDL's off-screen video driver and
// Mesa's software renderer from generated textures, and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/graph/graph_man.h"
#include "engine/sprite/glyph.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/text_widgets.h"
#include "engine/tex/tex_man.h"
#include "platform/sys/files.h"
#include "platform/sys/window.h"
#include "tests/support/gl_test_device.h"
#include "tests/tex/image_fixtures.h"

using namespace fixtures;

namespace {

class SpritePixels : public ::testing::Test {
protected:
    // An empty string when the device is ready, else why it is not.
    std::string Open(int w, int h) {
        if (std::string why = m_gl.Open("sprite pixels", static_cast<uint32_t>(w), static_cast<uint32_t>(h)); !why.empty())
            return why;
        gfx::Device* dev = m_gl.TakeDevice();
        m_dir = std::filesystem::temp_directory_path() / ("torvane_pix_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "Media" / "DATA");
        plat::SetProgramDir(m_dir.string() + "/");
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_rcClient.right = w;
        g_pGraphMan->m_rcClient.bottom = h;
        g_pGraphMan->m_pd3dDevice = dev;   // the manager releases it
        g_pGraphMan->m_pTexMan = new CTexMan;
        g_pGraphMan->m_pTexMan->Create(16);
        g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
        return "";
    }
    void TearDown() override {
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
        plat::SetProgramDir("");
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }
    void WriteData(const std::string& name, const Bytes& b) {
        std::ofstream f(m_dir / "Media" / "DATA" / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    gfx::Device* Dev() { return g_pGraphMan->m_pd3dDevice; }
    void Read() {
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Dev()->ReadPixels(&m_px, &w, &h));
        m_w = w;
    }
    uint32_t At(int x, int y) const { return m_px[static_cast<size_t>(y) * m_w + static_cast<size_t>(x)] & 0xFFFFFF; }
    static bool Near(uint32_t px, int r, int g, int b, int tol = 3) {
        return std::abs(static_cast<int>((px >> 16) & 255) - r) <= tol && std::abs(static_cast<int>((px >> 8) & 255) - g) <= tol &&
               std::abs(static_cast<int>(px & 255) - b) <= tol;
    }

    GLTestDevice m_gl;
    std::filesystem::path m_dir;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0;
};

#define OPEN_OR_SKIP(w, h)                         \
    do {                                           \
        std::string why = Open(w, h);              \
        if (!why.empty()) GL_SKIP(why);     \
    } while (0)

// A 4 x 4 texture, left half opaque red, right half green at half alpha, drawn as a
// 64 x 32 sprite at (50, 40) in a 1280 x 960 client over blue: pixels 99.5..227.5 by
// 79.5..143.5, so x 100..227 and y 80..143.
TEST_F(SpritePixels, TexturedAlphaBlendedSprite) {
    OPEN_OR_SKIP(1280, 960);
    std::vector<uint32_t> texels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texels.push_back(x < 2 ? 0xffff0000u : 0x8000ff00u);
    WriteData("half.dds", MakeDdsArgb(4, 4, texels));
    ASSERT_EQ(g_pGraphMan->m_pTexMan->NewLoad("half.dds"), 1);
    CgmSprite s;
    ASSERT_EQ(s.Setup(g_pGraphMan->m_pTexMan->GetTexture("half"), 4, 4, 50, 40, 64, 32, 0, 0, 4, 4, 1, 255, 255, 255, 255, 1), 1);
    s.m_bLinearFilter = 0;
    // A second sprite below it, in its vertex colour only (no texture), half transparent white.
    CgmSprite plain;
    ASSERT_EQ(plain.Setup(nullptr, 0, 0, 50, 100, 64, 32, 0, 0, -1, -1, 1, 255, 255, 255, 128, 1), 1);

    Dev()->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff0000ffu, 1.0f, 0);
    Dev()->BeginScene();
    s.Draw();
    plain.Draw();
    Dev()->EndScene();
    Read();
    EXPECT_TRUE(Near(At(120, 100), 255, 0, 0)) << std::hex << At(120, 100);     // opaque red
    EXPECT_TRUE(Near(At(200, 100), 0, 128, 127)) << std::hex << At(200, 100);   // green over blue at half
    // Edges: the first and last covered pixels, and the ones just outside.
    EXPECT_TRUE(Near(At(100, 80), 255, 0, 0)) << std::hex << At(100, 80);
    EXPECT_TRUE(Near(At(227, 143), 0, 128, 127)) << std::hex << At(227, 143);
    EXPECT_EQ(At(99, 100), 0x0000ffu);
    EXPECT_EQ(At(228, 100), 0x0000ffu);
    EXPECT_EQ(At(120, 79), 0x0000ffu);
    EXPECT_EQ(At(120, 144), 0x0000ffu);
    // The untextured sprite: white at half over blue.
    EXPECT_TRUE(Near(At(150, 220), 128, 128, 255)) << std::hex << At(150, 220);
    EXPECT_EQ(At(150, 199), 0x0000ffu);
    EXPECT_EQ(Dev()->Present(), gfx::OK);
}

// A glyph texture with two cells painted: 'A' solid, 'B' only its left half; everything else,
// the blank cell included, transparent. The line "AB " in yellow at (100, 150), 640 x 480.
TEST_F(SpritePixels, LineOfTextFromAGlyphTexture) {
    OPEN_OR_SKIP(640, 480);
    std::vector<uint32_t> texels(512 * 512, 0x00000000u);
    int ua, va, ub, vb;
    GetGlyphUV(u'A', &ua, &va);
    GetGlyphUV(u'B', &ub, &vb);
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 24; ++x) texels[static_cast<size_t>(va + y) * 512 + static_cast<size_t>(ua + x)] = 0xffffffffu;
        for (int x = 0; x < 12; ++x) texels[static_cast<size_t>(vb + y) * 512 + static_cast<size_t>(ub + x)] = 0xffffffffu;
    }
    WriteData("word.dds", MakeDdsArgb(512, 512, texels));
    ASSERT_EQ(g_pGraphMan->m_pTexMan->NewLoad("word.dds"), 1);
    CTextLine line(3);
    line.SetColor(255, 255, 0, 255);
    line.m_iX = 100;
    line.m_iY = 150;
    line.SetText(u"AB");

    Dev()->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff000040u, 1.0f, 0);
    Dev()->BeginScene();
    for (int i = 0; i < line.m_iCount; ++i) line.m_Glyphs[i].Render();
    Dev()->EndScene();
    Read();
    const uint32_t bg = 0x000040u;
    // 'A': x 100..123 (its 25th column is 'B''s first texel, also painted), rows 150..174.
    EXPECT_TRUE(Near(At(101, 151), 255, 255, 0)) << std::hex << At(101, 151);
    EXPECT_TRUE(Near(At(122, 173), 255, 255, 0)) << std::hex << At(122, 173);
    // 'B' from x 124: its left half painted (x 124..135), its right half clear.
    EXPECT_TRUE(Near(At(130, 160), 255, 255, 0)) << std::hex << At(130, 160);
    EXPECT_EQ(At(140, 160), bg);
    // The third slot shows the blank cell: nothing.
    EXPECT_EQ(At(160, 160), bg);
    // Outside the line.
    EXPECT_EQ(At(99, 160), bg);
    EXPECT_EQ(At(110, 149), bg);
    EXPECT_EQ(At(110, 175), bg);
    // The software renderer's linear filter weighs the clear neighbour of an edge texel by a
    // few hundredths, so edge pixels are allowed a wider margin.
    int yellow = 0;
    for (int y = 140; y < 185; ++y)
        for (int x = 90; x < 180; ++x)
            if (Near(At(x, y), 255, 255, 0, 12)) ++yellow;
    EXPECT_EQ(yellow, (24 + 12) * 25);
}

}  // namespace
