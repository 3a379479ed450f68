// The font on the null device: the face it finds, measuring, placement flags, the quads it draws,
// the glyph cache under pressure, and the device states it leaves as it found them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx/font.h"
#include "platform/d3dx/font_face.h"
#include "platform/d3dx/glyph_atlas.h"
#include "platform/gfx/device.h"
#include "platform/gfx/null_backend.h"

namespace {

// The game's gothic face by its Windows name, in UTF-8.
constexpr const char* kGothic = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";

dx::LogFont Gothic(int32_t height, int32_t weight = dx::FW_BOLD) {
    dx::LogFont lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = dx::DEFAULT_CHARSET;
    lf.lfQuality = dx::ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = dx::VARIABLE_PITCH;
    std::strcpy(lf.lfFaceName, kGothic);
    return lf;
}

struct Box {
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
};

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::PresentParameters pp;
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        pp.Windowed = 1;
        pp.EnableAutoDepthStencil = 1;
        gfx::HRESULT hr = gfx::ERR_FAIL;
        m_dev = gfx::Device::CreateForWindow(nullptr, pp, &hr);
        ASSERT_NE(m_dev, nullptr);
        m_rec = m_dev->GetRecorder();
        ASSERT_NE(m_rec, nullptr);
        m_rec->StartRecording();
    }
    void TearDown() override {
        if (m_font) m_font->Release();
        if (m_dev) {
            EXPECT_EQ(m_dev->Release(), 0u) << "something still holds the device";
        }
    }
    void Make(const dx::LogFont& lf) {
        ASSERT_EQ(dx::CreateFontIndirect(m_dev, &lf, &m_font), gfx::OK);
        ASSERT_NE(m_font, nullptr);
    }
    // The rectangle DT_CALCRECT gives text from (0, 0).
    gfx::Rect Measure(const char* text, gfx::DWORD format = 0, int32_t width = 0, int32_t* ret = nullptr) {
        gfx::Rect r{0, 0, width, 0};
        const int32_t h = m_font->DrawText(text, -1, &r, format | dx::DT_CALCRECT, 0xFFFFFFFFu);
        if (ret) *ret = h;
        return r;
    }
    int32_t Width(const char* text) { return Measure(text).right; }
    // Draws and returns the bounding box of the quads drawn (in pixels covered).
    Box Draw(const char* text, gfx::Rect r, gfx::DWORD format, gfx::COLOR color = 0xFFFFFFFFu) {
        m_rec->Forget();
        m_font->DrawText(text, -1, &r, format, color);
        Box box;
        for (const gfx::RecordedDraw& d : m_rec->draws)
            for (const gfx::RecordedVertex& v : d.vertices) {
                box.l = std::min(box.l, v.position[0] + 0.5f);
                box.t = std::min(box.t, v.position[1] + 0.5f);
                box.r = std::max(box.r, v.position[0] + 0.5f);
                box.b = std::max(box.b, v.position[1] + 0.5f);
            }
        return box;
    }

    gfx::Device* m_dev = nullptr;
    gfx::NullRecorder* m_rec = nullptr;
    dx::Font* m_font = nullptr;
};

TEST_F(FontTest, TheGothicNameFindsAJapaneseGothic) {
    Make(Gothic(32));
    // The face Windows would give: IPAGothic keeps the gothic's metrics, one em per cell.
    EXPECT_EQ(m_font->FaceFamily(), "IPAGothic") << m_font->FaceFile();
    EXPECT_EQ(m_font->LineHeight(), 32);
    dx::LogFont back;
    ASSERT_EQ(m_font->GetLogFont(&back), gfx::OK);
    EXPECT_EQ(back.lfHeight, 32);
    EXPECT_EQ(back.lfWeight, dx::FW_BOLD);
    EXPECT_STREQ(back.lfFaceName, kGothic);
}

TEST_F(FontTest, HeightIsTheCellOrTheCharacter) {
    struct Case {
        int32_t height;
        int32_t minLine, maxLine;
    } cases[] = {{32, 32, 32}, {18, 18, 18}, {-16, 16, 24}, {0, 8, 32}};
    for (const Case& c : cases) {
        dx::Font* f = nullptr;
        const dx::LogFont lf = Gothic(c.height);
        ASSERT_EQ(dx::CreateFontIndirect(m_dev, &lf, &f), gfx::OK);
        EXPECT_GE(f->LineHeight(), c.minLine) << c.height;
        EXPECT_LE(f->LineHeight(), c.maxLine) << c.height;
        EXPECT_GT(f->Ascent(), f->LineHeight() / 2) << c.height;
        f->Release();
    }
}

TEST_F(FontTest, WildHeightsStayBounded) {
    for (int32_t height : {INT32_MAX, INT32_MIN, 100000}) {
        dx::Font* f = nullptr;
        const dx::LogFont lf = Gothic(height);
        ASSERT_EQ(dx::CreateFontIndirect(m_dev, &lf, &f), gfx::OK) << height;
        EXPECT_GT(f->LineHeight(), 0) << height;
        EXPECT_LE(f->LineHeight(), 8192) << height;
        // A glyph larger than the glyph texture is measured but cannot be drawn.
        m_rec->Forget();
        gfx::Rect r{0, 0, 640, 480};
        EXPECT_EQ(f->DrawText("A", -1, &r, dx::DT_NOCLIP, 0xFFFFFFFFu), f->LineHeight()) << height;
        EXPECT_TRUE(m_rec->draws.empty()) << height;
        f->Release();
    }
}

TEST_F(FontTest, BoldIsTheRegularFaceStruckTwice) {
    // The gothic has no bold design: as in Windows, every glyph is one pixel wider.
    const char* samples[] = {"A", "i", " ", "\xE3\x81\x82", "\xE6\x97\xA5"};
    dx::Font* regular = nullptr;
    const dx::LogFont lf = Gothic(32, dx::FW_NORMAL);
    ASSERT_EQ(dx::CreateFontIndirect(m_dev, &lf, &regular), gfx::OK);
    Make(Gothic(32, dx::FW_BOLD));
    for (const char* s : samples) {
        gfx::Rect r{0, 0, 0, 0};
        regular->DrawText(s, -1, &r, dx::DT_CALCRECT, 0xFFFFFFFFu);
        EXPECT_EQ(Width(s), r.right + 1) << s;
    }
    // A half-width character is half a full-width one in the regular face.
    gfx::Rect a{0, 0, 0, 0}, kana{0, 0, 0, 0};
    regular->DrawText("A", -1, &a, dx::DT_CALCRECT, 0xFFFFFFFFu);
    regular->DrawText("\xE3\x81\x82", -1, &kana, dx::DT_CALCRECT, 0xFFFFFFFFu);
    EXPECT_EQ(kana.right, 2 * a.right);
    EXPECT_GE(kana.right, 28);   // the em of a 32-pixel cell
    regular->Release();
}

TEST_F(FontTest, MeasuresLatinAndJapaneseText) {
    Make(Gothic(32));
    const int32_t a = Width("A"), kana = Width("\xE3\x81\x82");   // あ
    ASSERT_GT(a, 8);
    // A gothic's full-width glyph is two half-width ones, less the pixel bold adds to each; text
    // adds up without kerning.
    EXPECT_EQ(kana, 2 * a - 1);
    EXPECT_EQ(Width("AVAV"), 4 * a);
    EXPECT_EQ(Width("fps 60.000000"), 13 * a);
    // The frame-rate read-out's sample line: sixteen full-width characters.
    std::string sample;
    for (int i = 0; i < 16; ++i) sample += "\xE3\x80\x80";   // full-width space
    int32_t ret = 0;
    const gfx::Rect r = Measure(sample.c_str(), 0, 0, &ret);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 16 * kana);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_EQ(ret, 32);
}

TEST_F(FontTest, MeasuresLinesAndWordBreaks) {
    Make(Gothic(18));
    const int32_t a = Width("a"), line = m_font->LineHeight();
    int32_t ret = 0;
    gfx::Rect r = Measure("ab\ncdef\r\ng", 0, 0, &ret);
    EXPECT_EQ(r.right, 4 * a);
    EXPECT_EQ(r.bottom, 3 * line);
    EXPECT_EQ(ret, 3 * line);
    // Word break: the width given decides the lines; the result is as wide as the widest line.
    r = Measure("aaa bbb ccc", dx::DT_WORDBREAK, 8 * a);
    EXPECT_EQ(r.right, 7 * a);
    EXPECT_EQ(r.bottom, 2 * line);
    // Japanese text breaks between characters: ten kana in the room of four.
    const int32_t kana = Width("\xE3\x81\x82");
    r = Measure("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F"
                "\xE3\x81\x91\xE3\x81\x93",
                dx::DT_WORDBREAK, 4 * kana + 1);
    EXPECT_EQ(r.right, 4 * kana);
    EXPECT_EQ(r.bottom, 3 * line);
    // One line: feeds do not break it.
    r = Measure("ab\ncd", dx::DT_SINGLELINE);
    EXPECT_EQ(r.bottom, line);
    // Nothing to measure.
    r = Measure("");
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
}

TEST_F(FontTest, ShiftJisFontsReadShiftJisText) {
    dx::LogFont lf = Gothic(24);
    lf.lfCharSet = dx::SHIFTJIS_CHARSET;
    // The face name in Shift-JIS too.
    const char sjisGothic[] = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::memcpy(lf.lfFaceName, sjisGothic, sizeof(sjisGothic));
    Make(lf);
    EXPECT_EQ(m_font->FaceFamily(), "IPAGothic");
    EXPECT_EQ(m_font->Decode("\x82\xA0\x93\xFA", -1), U"あ日");
    EXPECT_EQ(m_font->Decode("\x82\xA0\x93\xFA", 2), U"あ");
    EXPECT_EQ(Width("\x82\xA0\x82\xA2"), 2 * Width("\x82\xA0"));
    EXPECT_EQ(Width("\x82\xA0"), 2 * Width("A") - 1);
}

TEST_F(FontTest, DrawsOneQuadPerVisibleGlyphInTheColour) {
    Make(Gothic(32));
    m_dev->BeginScene();
    const Box box = Draw("A B\xE3\x81\x82", gfx::Rect{100, 50, 600, 200}, 0, 0x80102030u);
    m_dev->EndScene();
    ASSERT_EQ(m_rec->draws.size(), 1u);
    const gfx::RecordedDraw& d = m_rec->draws[0];
    EXPECT_EQ(d.type, gfx::PT_TRIANGLELIST);
    EXPECT_EQ(d.primitiveCount, 6u);   // A, B and あ; the space draws nothing
    ASSERT_EQ(d.vertices.size(), 18u);
    EXPECT_TRUE(d.layout.pretransformed);
    for (const gfx::RecordedVertex& v : d.vertices) {
        EXPECT_EQ(v.diffuse, 0x80102030u);
        EXPECT_EQ(v.position[3], 1.0f);
    }
    // Glyphs run left to right from the rectangle's corner, inside one line.
    EXPECT_GE(box.l, 100.0f);
    EXPECT_LT(box.l, 104.0f);
    EXPECT_GE(box.t, 50.0f);
    EXPECT_LE(box.b, 50.0f + 32.0f);
    EXPECT_LE(box.r, 100.0f + 5 * Width("A") + 2);
    EXPECT_LT(d.vertices[0].position[0], d.vertices[6].position[0]);
    EXPECT_LT(d.vertices[6].position[0], d.vertices[12].position[0]);
    // Drawn blended from the glyph texture.
    EXPECT_EQ(d.state.RS(gfx::RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(d.state.RS(gfx::RS_SRCBLEND), gfx::BLEND_SRCALPHA);
    EXPECT_EQ(d.state.RS(gfx::RS_DESTBLEND), gfx::BLEND_INVSRCALPHA);
    EXPECT_EQ(d.state.RS(gfx::RS_ZENABLE), 0u);
    EXPECT_EQ(d.state.TSS(0, gfx::TSS_COLOROP), gfx::TOP_MODULATE);
    EXPECT_EQ(d.state.TSS(0, gfx::TSS_ALPHAOP), gfx::TOP_MODULATE);
    EXPECT_EQ(d.state.TSS(1, gfx::TSS_COLOROP), gfx::TOP_DISABLE);
    EXPECT_NE(d.state.textures[0], nullptr);
}

TEST_F(FontTest, QuadsSampleTheirOwnGlyphs) {
    Make(Gothic(32));
    dx::FaceRequest req;
    req.family = kGothic;
    req.height = 32;
    req.weight = dx::FW_BOLD;
    std::string why;
    auto face = dx::FontFace::Open(req, &why);
    ASSERT_NE(face, nullptr) << why;
    const std::u32string text = U"Fq日本語あ";
    std::string utf8 = "Fq\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\x82";
    m_dev->BeginScene();
    Draw(utf8.c_str(), gfx::Rect{10, 10, 630, 470}, 0);
    m_dev->EndScene();
    ASSERT_EQ(m_rec->draws.size(), 1u);
    const gfx::RecordedDraw& d = m_rec->draws[0];
    ASSERT_EQ(d.vertices.size(), 6 * text.size());
    const gfx::Texture* tex = d.state.textures[0];
    ASSERT_NE(tex, nullptr);
    const std::vector<uint8_t>& texels = tex->LevelData(0);
    for (size_t i = 0; i < text.size(); ++i) {
        const dx::GlyphImage g = face->Render(text[i]);
        const gfx::RecordedVertex& lt = d.vertices[i * 6];
        const gfx::RecordedVertex& rb = d.vertices[i * 6 + 2];
        // Pixel-exact: as many texels as pixels, texel centres on pixel centres.
        EXPECT_FLOAT_EQ((rb.position[0] - lt.position[0]), static_cast<float>(g.width));
        EXPECT_FLOAT_EQ((rb.position[1] - lt.position[1]), static_cast<float>(g.height));
        EXPECT_FLOAT_EQ(lt.position[0] + 0.5f, std::round(lt.position[0] + 0.5f));
        const int tx = static_cast<int>(std::lround(lt.tex[0][0] * tex->Width()));
        const int ty = static_cast<int>(std::lround(lt.tex[0][1] * tex->Height()));
        size_t wrong = 0;
        for (uint32_t y = 0; y < g.height; ++y)
            for (uint32_t x = 0; x < g.width; ++x)
                wrong += texels[((ty + y) * tex->Width() + tx + x) * 4 + 3] != g.coverage[y * g.width + x];
        EXPECT_EQ(wrong, 0u) << "glyph " << i;
    }
}

TEST_F(FontTest, AlignmentFlagsPlaceTheLine) {
    Make(Gothic(32));
    const gfx::Rect rect{100, 100, 500, 300};
    const int32_t w = Width("ABCD");
    m_dev->BeginScene();
    const Box left = Draw("ABCD", rect, dx::DT_LEFT);
    const Box center = Draw("ABCD", rect, dx::DT_CENTER);
    const Box right = Draw("ABCD", rect, dx::DT_RIGHT);
    const Box vcenter = Draw("ABCD", rect, dx::DT_SINGLELINE | dx::DT_VCENTER);
    const Box bottom = Draw("ABCD", rect, dx::DT_SINGLELINE | dx::DT_BOTTOM);
    const Box vcenterMulti = Draw("ABCD", rect, dx::DT_VCENTER);   // only for one line, as Windows
    m_dev->EndScene();
    const float shift = (400 - w) / 2;
    EXPECT_FLOAT_EQ(center.l - left.l, shift);
    EXPECT_FLOAT_EQ(right.l - left.l, static_cast<float>(400 - w));
    EXPECT_FLOAT_EQ(center.t, left.t);
    EXPECT_FLOAT_EQ(vcenter.t - left.t, static_cast<float>((200 - 32) / 2));
    EXPECT_FLOAT_EQ(bottom.t - left.t, static_cast<float>(200 - 32));
    EXPECT_FLOAT_EQ(vcenterMulti.t, left.t);
    EXPECT_LE(right.r, 500.0f);
    // DrawText answers the text's height, counted from the top with vertical placement.
    gfx::Rect r = rect;
    EXPECT_EQ(m_font->DrawText("ABCD", -1, &r, dx::DT_SINGLELINE | dx::DT_VCENTER, 0xFFFFFFFFu), (200 - 32) / 2 + 32);
    EXPECT_EQ(m_font->DrawText("AB\nCD", -1, &r, 0, 0xFFFFFFFFu), 64);
}

TEST_F(FontTest, ClipsToTheRectangleUnlessTold) {
    Make(Gothic(32));
    const gfx::Rect rect{50, 60, 50 + Width("AB") + 5, 60 + 20};   // room for two and a bit, not a whole line
    m_dev->BeginScene();
    const Box clipped = Draw("ABCDEFGH", rect, 0);
    const size_t clippedQuads = m_rec->draws.empty() ? 0 : m_rec->draws[0].vertices.size() / 6;
    const Box free = Draw("ABCDEFGH", rect, dx::DT_NOCLIP);
    const size_t freeQuads = m_rec->draws.empty() ? 0 : m_rec->draws[0].vertices.size() / 6;
    m_dev->EndScene();
    EXPECT_GE(clipped.l, 50.0f);
    EXPECT_GE(clipped.t, 60.0f);
    EXPECT_LE(clipped.r, static_cast<float>(rect.right));
    EXPECT_LE(clipped.b, 80.0f);
    EXPECT_EQ(clippedQuads, 3u);   // A, B and the cut left edge of C
    EXPECT_EQ(freeQuads, 8u);
    EXPECT_GT(free.r, static_cast<float>(rect.right + 5 * Width("A")));
    EXPECT_GT(free.b, 80.0f);
}

TEST_F(FontTest, BeginEndLeavesTheDeviceAsItWas) {
    Make(Gothic(24));
    gfx::Texture* tex = nullptr;
    ASSERT_EQ(m_dev->CreateTexture(4, 4, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &tex), gfx::OK);
    gfx::VertexBuffer* vb = nullptr;
    ASSERT_EQ(m_dev->CreateVertexBuffer(256, 0, gfx::FVF_XYZ, gfx::POOL_MANAGED, &vb), gfx::OK);
    // A scene's states, unlike the font's in every way it cares about.
    m_dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    m_dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_ONE);
    m_dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CW);
    m_dev->SetRenderState(gfx::RS_FOGENABLE, 1);
    m_dev->SetRenderState(gfx::RS_ZENABLE, 1);
    m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_ADD);
    m_dev->SetTextureStageState(0, gfx::TSS_MINFILTER, gfx::TEXF_LINEAR);
    m_dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    m_dev->SetTexture(0, tex);
    m_dev->SetStreamSource(0, vb, 12);
    m_dev->SetVertexShader(gfx::FVF_XYZ);
    const gfx::DeviceState before = m_dev->State();

    m_dev->BeginScene();
    ASSERT_EQ(m_font->Begin(), gfx::OK);
    EXPECT_EQ(m_font->Begin(), gfx::ERR_INVALIDCALL);
    gfx::Rect r{0, 0, 640, 480};
    EXPECT_GT(m_font->DrawText("fps", -1, &r, 0, 0xFFFFFFFFu), 0);
    EXPECT_GT(m_font->DrawText("60", -1, &r, 0, 0xFF000000u), 0);
    ASSERT_EQ(m_font->End(), gfx::OK);
    EXPECT_EQ(m_font->End(), gfx::ERR_INVALIDCALL);
    // Outside Begin and End the font begins and ends by itself.
    EXPECT_GT(m_font->DrawText("alone", -1, &r, 0, 0xFFFFFFFFu), 0);
    m_dev->EndScene();

    const gfx::DeviceState& after = m_dev->State();
    EXPECT_EQ(std::memcmp(before.renderStates, after.renderStates, sizeof(before.renderStates)), 0);
    EXPECT_EQ(std::memcmp(before.stageStates, after.stageStates, sizeof(before.stageStates)), 0);
    EXPECT_EQ(after.textures[0], tex);
    EXPECT_EQ(after.streams[0], vb);
    EXPECT_EQ(after.streamStrides[0], 12u);
    EXPECT_EQ(after.vertexShader, gfx::FVF_XYZ);
    EXPECT_EQ(m_rec->draws.size(), 3u);
    m_dev->SetTexture(0, nullptr);
    m_dev->SetStreamSource(0, nullptr, 0);
    EXPECT_EQ(tex->Release(), 0u);
    EXPECT_EQ(vb->Release(), 0u);
}

TEST_F(FontTest, LostDeviceDrawsNothingUntilReset) {
    Make(Gothic(24));
    m_dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CW);
    m_dev->BeginScene();
    ASSERT_EQ(m_font->Begin(), gfx::OK);
    m_font->OnLostDevice();   // ends the open Begin: the states are back
    EXPECT_EQ(m_dev->State().RS(gfx::RS_CULLMODE), gfx::CULL_CW);
    m_rec->Forget();
    gfx::Rect r{0, 0, 640, 480};
    EXPECT_EQ(m_font->DrawText("lost", -1, &r, 0, 0xFFFFFFFFu), 0);
    EXPECT_EQ(m_font->Begin(), gfx::ERR_INVALIDCALL);
    EXPECT_TRUE(m_rec->draws.empty());
    m_font->OnResetDevice();
    EXPECT_EQ(m_font->DrawText("back", -1, &r, 0, 0xFFFFFFFFu), m_font->LineHeight());
    EXPECT_EQ(m_rec->draws.size(), 1u);
    m_dev->EndScene();
}

TEST_F(FontTest, GlyphCacheGrowsThenEmptiesWithoutWrongGlyphs) {
    // A small cache: 256 x 64 growing to 256 x 128 holds a few dozen 24-pixel glyphs.
    const dx::LogFont lf = Gothic(24);
    ASSERT_EQ(dx::CreateFontWithCache(m_dev, &lf, 256, 64, 128, &m_font), gfx::OK);
    dx::FaceRequest req;
    req.family = kGothic;
    req.height = 24;
    req.weight = dx::FW_BOLD;
    std::string why;
    auto face = dx::FontFace::Open(req, &why);
    ASSERT_NE(face, nullptr) << why;

    // Lines of distinct kanji, each checked against FreeType's own rendering as drawn.
    auto drawAndCheck = [&](char32_t first, int count) {
        std::u32string text;
        std::string utf8;
        for (int i = 0; i < count; ++i) {
            const char32_t c = first + static_cast<char32_t>(i);
            text += c;
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
        m_rec->Forget();
        gfx::Rect r{0, 0, 100000, 480};
        m_font->DrawText(utf8.c_str(), -1, &r, dx::DT_SINGLELINE, 0xFFFFFFFFu);
        // The record keeps the texture, not its contents at each draw: a draw made before the cache
        // emptied is counted, and the last draw (the glyphs the cache holds now) checked texel by texel.
        size_t quad = 0, wrong = 0;
        for (size_t di = 0; di < m_rec->draws.size(); ++di) {
            const gfx::RecordedDraw& d = m_rec->draws[di];
            const gfx::Texture* tex = d.state.textures[0];
            const std::vector<uint8_t>& texels = tex->LevelData(0);
            for (size_t k = 0; k + 5 < d.vertices.size(); k += 6, ++quad) {
                if (di + 1 != m_rec->draws.size()) continue;
                const dx::GlyphImage g = face->Render(text[quad]);
                const int tx = static_cast<int>(std::lround(d.vertices[k].tex[0][0] * tex->Width()));
                const int ty = static_cast<int>(std::lround(d.vertices[k].tex[0][1] * tex->Height()));
                for (uint32_t y = 0; y < g.height; ++y)
                    for (uint32_t x = 0; x < g.width; ++x)
                        wrong += texels[((ty + y) * tex->Width() + tx + x) * 4 + 3] != g.coverage[y * g.width + x];
            }
        }
        EXPECT_EQ(quad, static_cast<size_t>(count));
        EXPECT_EQ(wrong, 0u) << "from U+" << std::hex << static_cast<uint32_t>(first);
        return m_rec->draws.size();
    };

    m_dev->BeginScene();
    drawAndCheck(0x4E00, 8);
    EXPECT_EQ(m_font->Atlas().Grows(), 0u);
    drawAndCheck(0x4E10, 30);   // more than 64 rows hold: the cache grows, the first glyphs stay
    EXPECT_GE(m_font->Atlas().Grows(), 1u);
    EXPECT_EQ(m_font->Atlas().Evictions(), 0u);
    drawAndCheck(0x4E00, 8);    // drawn from where they were
    // Far more than the largest cache holds in one line: it empties mid-line, drawing what it had.
    const size_t draws = drawAndCheck(0x5000, 90);
    EXPECT_GE(m_font->Atlas().Evictions(), 1u);
    EXPECT_GE(draws, 2u);
    drawAndCheck(0x4E00, 8);    // the first glyphs come back after being thrown out
    m_dev->EndScene();
}

TEST_F(FontTest, GdiFontHandleMakesTheSameFont) {
    dx::HFONT h = dx::CreateGdiFont(32, 0, 0, 0, dx::FW_BOLD, 0, 0, 0, dx::DEFAULT_CHARSET, dx::OUT_DEFAULT_PRECIS,
                                    dx::CLIP_DEFAULT_PRECIS, dx::ANTIALIASED_QUALITY, dx::VARIABLE_PITCH, kGothic);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(dx::CreateFont(m_dev, h, &m_font), gfx::OK);
    dx::DeleteGdiFont(h);
    dx::LogFont lf;
    m_font->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 32);
    EXPECT_EQ(lf.lfQuality, dx::ANTIALIASED_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, dx::VARIABLE_PITCH);
    EXPECT_STREQ(lf.lfFaceName, kGothic);
    EXPECT_EQ(m_font->LineHeight(), 32);
    // A face name longer than the description holds is cut on a whole character.
    std::string longName;
    for (int i = 0; i < 12; ++i) longName += "\xE3\x81\x82";   // 36 bytes
    h = dx::CreateGdiFont(16, 0, 0, 0, 0, 0, 0, 0, dx::DEFAULT_CHARSET, 0, 0, 0, 0, longName.c_str());
    EXPECT_EQ(std::string(h->logFont.lfFaceName), longName.substr(0, 30));
    dx::DeleteGdiFont(h);
    std::string longSjis = "A";
    for (int i = 0; i < 16; ++i) longSjis += "\x82\xA0";   // 33 bytes, pairs from the second
    h = dx::CreateGdiFont(16, 0, 0, 0, 0, 0, 0, 0, dx::SHIFTJIS_CHARSET, 0, 0, 0, 0, longSjis.c_str());
    EXPECT_EQ(std::string(h->logFont.lfFaceName), longSjis.substr(0, 31));
    dx::DeleteGdiFont(h);
    longSjis = longSjis.substr(1);   // pairs from the first: the 31st byte would be a lone lead
    h = dx::CreateGdiFont(16, 0, 0, 0, 0, 0, 0, 0, dx::SHIFTJIS_CHARSET, 0, 0, 0, 0, longSjis.c_str());
    EXPECT_EQ(std::string(h->logFont.lfFaceName), longSjis.substr(0, 30));
    dx::DeleteGdiFont(h);
    dx::Font* none = m_font;
    EXPECT_EQ(dx::CreateFont(m_dev, nullptr, &none), gfx::ERR_INVALIDCALL);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
