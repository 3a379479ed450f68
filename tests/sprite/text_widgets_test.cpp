// Text lines and number displays on the null device.
#include <gtest/gtest.h>

#include <string>

#include "engine/sprite/glyph.h"
#include "engine/sprite/text_widgets.h"
#include "tests/tex/graph_fixture.h"

namespace {

class TextWidgetTest : public GraphFixture {
protected:
    void SetUp() override {
        GraphFixture::SetUp();
        WriteData("word.dds", fixtures::MakeDdsArgb(1, 1, {0xffffffffu}));
        WriteData("number.dds", fixtures::MakeDdsArgb(1, 1, {0xffffffffu}));
    }
    // The texel origin a sprite shows.
    static std::pair<int, int> Origin(const CgmSprite& s) {
        return {static_cast<int>(s.m_fU0 * s.m_fTexW + 0.5f), static_cast<int>(s.m_fV0 * s.m_fTexH + 0.5f)};
    }
};

TEST_F(TextWidgetTest, TextLineTakesAtMostItsCount) {
    ASSERT_EQ(TexMan()->NewLoad("word.dds"), 1);
    CTextLine line(5);
    EXPECT_EQ(line.SetText(u"ABCDEFG"), 5);
    EXPECT_EQ(std::u16string(line.m_szText), u"ABCDE");
    for (int i = 0; i < 5; ++i) {
        int u, v;
        GetGlyphUV(static_cast<char16_t>(u'A' + i), &u, &v);
        EXPECT_EQ(Origin(line.m_Glyphs[i]), std::make_pair(u, v)) << i;
        EXPECT_NE(line.m_Glyphs[i].m_pVB, nullptr);
    }
    EXPECT_EQ(line.m_Glyphs[5].m_pVB, nullptr);   // slots past the count stay untouched

    line.SetText(u"AB");
    EXPECT_EQ(Origin(line.m_Glyphs[1]), std::make_pair(24, 200));
    for (int i = 2; i < 5; ++i) EXPECT_EQ(Origin(line.m_Glyphs[i]), std::make_pair(480, 100)) << i;
    line.SetText(nullptr);
    EXPECT_EQ(Origin(line.m_Glyphs[0]), std::make_pair(480, 100));

    // A text without a terminator within the line is read only as far as the count.
    CTextLine full(0);
    EXPECT_EQ(full.m_iCount, 18);
    char16_t unterminated[18];
    std::fill(std::begin(unterminated), std::end(unterminated), u'z');
    EXPECT_EQ(full.SetText(unterminated), 18);
    EXPECT_EQ(Origin(full.m_Glyphs[17]), std::make_pair(96, 275));
    EXPECT_EQ(full.m_szText[18], 0);
    EXPECT_EQ(CTextLine(19).m_iCount, 18);
    EXPECT_EQ(CTextLine(-3).m_iCount, 18);
    EXPECT_EQ(CTextLine(18).m_iCount, 18);
    EXPECT_EQ(CTextLine(1).m_iCount, 1);
}

TEST_F(TextWidgetTest, TextLineLayoutAndColour) {
    ASSERT_EQ(TexMan()->NewLoad("word.dds"), 1);
    CTextLine line(3);
    line.SetText(u"あ゛");
    line.SetColor(10, 20, 30, 40);   // shows at the next build
    EXPECT_EQ(line.m_Glyphs[0].m_iR, 255);
    line.SetPos(100, 50);
    for (int i = 0; i < 3; ++i) {
        const CSpriteItem& g = line.m_Glyphs[i];
        EXPECT_EQ(g.m_fX, 100.0f + 24.0f * i) << i;
        EXPECT_EQ(g.m_fY, 50.0f);
        EXPECT_EQ(g.m_fW, 25.0f);   // one unit wider than the pitch
        EXPECT_EQ(g.m_fH, 25.0f);
        EXPECT_EQ(g.m_iR, 10);
        EXPECT_EQ(g.m_iA, 40);
        EXPECT_EQ(g.m_bAlphaBlend, 1);
        EXPECT_EQ(g.m_fTexW, 512.0f);
        EXPECT_EQ(g.m_pTexture, TexMan()->GetTexture("word"));
    }
    EXPECT_EQ(Origin(line.m_Glyphs[1]), std::make_pair(360, 75));
    EXPECT_FLOAT_EQ(line.m_Glyphs[1].m_fU1, 385.0f / 512);   // texel extent 25 x 25
    EXPECT_FLOAT_EQ(line.m_Glyphs[1].m_fV1, 100.0f / 512);
    // Drawn by the owner, glyph by glyph.
    for (int i = 0; i < line.m_iCount; ++i) line.m_Glyphs[i].Render();
    ASSERT_EQ(Rec()->draws.size(), 3u);
    EXPECT_FLOAT_EQ(Rec()->draws[2].vertices[1].position[0], 2 * (100.0f + 48.0f) - 0.5f);
    EXPECT_EQ(Rec()->draws[0].vertices[0].diffuse, 0x280a141eu);
}

TEST_F(TextWidgetTest, NumberDisplayDigits) {
    struct Case {
        int digits, blank, value;
        const char* shown;   // ' ' is the blank cell
    } cases[] = {
        {3, 1, 7, "  7"},
        {3, 1, 40, " 40"},
        {3, 1, 0, "  0"},
        {2, 1, 1234, "34"},
        {5, 1, 123456, "99999"},
        {4, 0, 12, "0012"},
        {3, 1, 1005, "  5"},
        {5, 1, 10203, "10203"},
        {1, 1, 0, "0"},
        {5, 0, 0, "00000"},
        {3, 1, -5, "  0"},     // negative values show as 0
        {0, 1, 42, "2"},       // the digit count is kept within 1..5
        {9, 1, 42, "   42"},
    };
    for (const Case& c : cases) {
        CNumberDisplay n(c.digits);
        n.m_bBlankZeros = c.blank;
        n.Build();
        n.SetValue(c.value);
        EXPECT_EQ(n.m_iValue, c.value);
        std::string got;
        for (int i = 0; i < n.m_iDigits; ++i) {
            auto [u, v] = Origin(n.m_Digits[i]);
            if (u == 240 && v == 0) got += ' ';
            else if (v == 64 && u % 19 == 0 && u / 19 < 10) got += static_cast<char>('0' + u / 19);
            else got += '?';
        }
        EXPECT_EQ(got, c.shown) << c.digits << " digits, value " << c.value;
    }
}

TEST_F(TextWidgetTest, NumberDisplayBuildLoadsItsTextureAndLaysOutDigits) {
    EXPECT_LT(TexMan()->Find("NUMBER"), 0);
    CNumberDisplay n(3);
    EXPECT_EQ(n.m_iDigitW, 11);
    EXPECT_EQ(n.m_iDigitH, 20);
    EXPECT_EQ(n.m_bBlankZeros, 1);
    n.m_iValue = 58;
    n.SetPos(200, 100);   // builds and shows the stored value
    EXPECT_GE(TexMan()->Find("NUMBER"), 0);
    CTexture* tex = TexMan()->GetTexture("number.dds");
    ASSERT_NE(tex, nullptr);
    for (int i = 0; i < 3; ++i) {
        const CSpriteItem& d = n.m_Digits[i];
        EXPECT_EQ(d.m_pTexture, tex);
        EXPECT_EQ(d.m_fTexW, 256.0f);
        EXPECT_EQ(d.m_fX, 200.0f + 11.0f * i);
        EXPECT_EQ(d.m_fY, 100.0f);
        EXPECT_EQ(d.m_fW, 11.0f);
        EXPECT_EQ(d.m_fH, 20.0f);
        EXPECT_EQ(d.m_bAlphaBlend, 1);
        EXPECT_EQ(d.m_iA, 255);
        EXPECT_EQ(d.m_iR, 0);
    }
    EXPECT_EQ(Origin(n.m_Digits[1]), std::make_pair(95, 64));
    EXPECT_FLOAT_EQ(n.m_Digits[2].m_fU1, (152.0f + 11.0f) / 256);
    EXPECT_EQ(n.m_Digits[3].m_pVB, nullptr);
    EXPECT_EQ(n.Render(), 3);
    ASSERT_EQ(Rec()->draws.size(), 3u);
    EXPECT_EQ(Rec()->draws[0].vertices[0].diffuse, 0xff000000u);
    // A second display finds the texture loaded already.
    CNumberDisplay m(2);
    m.Build();
    EXPECT_EQ(m.m_Digits[0].m_pTexture, tex);
    EXPECT_EQ(TexMan()->m_iCount, 1);
}

}  // namespace
