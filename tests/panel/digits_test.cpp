// The panel's digit read-outs: glyph cells, clamping, leading zeros and the styles' spacing.
#include <string>
#include <vector>

#include "panel/panel_digits.h"
#include "tests/panel/panel_fixture.h"

namespace {

class Digits : public PanelFixture {};

// One digit as shown: 'h' hidden, 'z' the read-out's dim leading-zero cell, else the digit.
std::string Shown(const CPanelDigits& d) {
    // Shown reads back only sprite state, visibility and texture cell, one character per place, so
    // each case checks what Draw would put on screen rather than the stored value.
    std::string out;
    for (int i = 0; i < d.m_iDigits; ++i) {
        const CSpriteItem& s = d.m_Digit[i];
        if (!s.m_bVisible) {
            out += 'h';
            continue;
        }
        const int u = PanelFixture::U(s), v = PanelFixture::V(s);
        // The cell at (223, 455) is the one TintsAndLeadingCellOfTheReadout expects on the
        // read-out's dim leading places, so it is tested before the glyph search.
        if (u == 223 && v == 455) {
            out += 'z';
            continue;
        }
        // A visible cell that matches none of the style's ten glyphs stays '?', so a wrong cell
        // fails the comparison instead of passing as some digit.
        char c = '?';
        for (int digit = 0; digit < 10; ++digit) {
            int gu, gv;
            CPanelDigits::GlyphOf(d.m_Style, digit, &gu, &gv);
            if (gu == u && gv == v) c = static_cast<char>('0' + digit);
        }
        out += c;
    }
    return out;
}

TEST_F(Digits, ValuesShowTheirLowestPlacesWithLeadingZerosTreatedByStyle) {
    // blank feeds SetBlankLeading and leadingVisible is SetValue's second argument. With the
    // read-out style a 1 turns hidden leading places into the dim cell, as z1234 against h1234
    // shows. The ones place shows even for 0.
    struct Case {
        PanelDigitStyle style;
        int digits;
        int blank;
        int value;
        int leadingVisible;
        const char* shown;
    };
    // Out-of-range values: 123456 in five places shows 99999 and 100000 in three shows 999, while
    // 1000 in three places shows its lowest places 000, blanked to hh0. Negatives show 0. Leading
    // zeros stay visible only with blank 0, as in the scale and rose cases.
    const Case cases[] = {
        {DIGITS_READOUT, 5, 1, 1234, 1, "z1234"},
        {DIGITS_READOUT, 5, 1, 1234, 0, "h1234"},
        {DIGITS_READOUT, 5, 1, 0, 0, "hhhh0"},
        {DIGITS_READOUT, 5, 1, 0, 1, "zzzz0"},
        {DIGITS_READOUT, 5, 1, 123456, 0, "99999"},
        {DIGITS_READOUT, 3, 1, 1000, 0, "hh0"},      // the three lowest places of 1000
        {DIGITS_READOUT, 3, 1, 360, 0, "360"},
        {DIGITS_READOUT, 3, 1, 5, 0, "hh5"},
        {DIGITS_READOUT, 3, 1, -40, 0, "hh0"},       // below the range shows 0
        {DIGITS_BOX, 5, 1, 12345, 0, "12345"},
        {DIGITS_BOX, 5, 1, 305, 0, "hh305"},
        {DIGITS_BOX, 3, 1, -1000, 0, "hh0"},
        {DIGITS_SCALE, 5, 0, 150, 0, "00150"},
        {DIGITS_SCALE, 5, 1, 150, 0, "hh150"},
        {DIGITS_SCALE, 3, 1, -20, 0, "hh0"},
        {DIGITS_SCALE, 5, 0, -20, 0, "00000"},
        {DIGITS_SCALE, 3, 0, 100000, 0, "999"},
        {DIGITS_ROSE, 2, 0, 36, 0, "36"},
        {DIGITS_ROSE, 2, 0, 3, 0, "03"},
        {DIGITS_ROSE, 2, 1, 3, 0, "h3"},
    };
    for (const Case& c : cases) {
        // A fresh object is built per case, because the read-out and box styles skip a value equal
        // to the last one they were given.
        CPanelDigits d(c.style, c.digits);
        d.SetPos(100, 50);
        d.SetBlankLeading(c.blank);
        d.SetValue(c.value, c.leadingVisible);
        EXPECT_EQ(Shown(d), c.shown) << "style " << c.style << " value " << c.value;
        // m_iValue keeps the value as given, such as 123456 or -40, not the clamped one shown.
        EXPECT_EQ(d.m_iValue, c.value);
    }
}

TEST_F(Digits, GlyphCellsOfEachStyle) {
    struct Case {
        PanelDigitStyle style;
        int digit, u, v;
    };
    // Glyphs step by a fixed cell width. The read-out's 0 at 103 and 9 at 211 give 12 px a digit.
    // Box cells step 21 px, with 0 and 3 on row 417 and 7 and 9 on row 439 (288 + 2 × 21 = 330).
    // Scale 4 at 384 and rose 9 at 424 both fit 8 px steps from 352.
    const Case cases[] = {
        {DIGITS_READOUT, 0, 103, 455}, {DIGITS_READOUT, 9, 211, 455}, {DIGITS_BOX, 3, 309, 417},
        {DIGITS_BOX, 7, 288, 439},     {DIGITS_BOX, 0, 246, 417},     {DIGITS_BOX, 9, 330, 439},
        {DIGITS_SCALE, 4, 384, 447},   {DIGITS_ROSE, 9, 424, 447},
    };
    for (const Case& c : cases) {
        // Zeroed, so a style that writes nothing fails the check instead of comparing garbage.
        int u = 0, v = 0;
        CPanelDigits::GlyphOf(c.style, c.digit, &u, &v);
        EXPECT_EQ(u, c.u) << c.style << " " << c.digit;
        EXPECT_EQ(v, c.v) << c.style << " " << c.digit;
    }
}

TEST_F(Digits, TintsAndLeadingCellOfTheReadout) {
    CPanelDigits d(DIGITS_READOUT, 3);
    d.SetPos(0, 0);
    // Three places, value 7, leading visible: places 0 and 1 take the dim cell and tint, and place
    // 2 takes the full-green 7.
    d.SetValue(7, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(d.m_Digit[i].m_iR, 0);
        EXPECT_EQ(d.m_Digit[i].m_iG, 190);   // dim green
        EXPECT_EQ(std::lround(d.m_Digit[i].m_fU1 * 512), 236);   // (223, 455)..(235, 471) inclusive
        EXPECT_EQ(std::lround(d.m_Digit[i].m_fV1 * 512), 472);
    }
    EXPECT_EQ(d.m_Digit[2].m_iG, 255);
    d.SetValue(107, 1);   // the re-tint brings the leading digit back to green
    EXPECT_EQ(d.m_Digit[0].m_iG, 255);
    // The inner 0 of 107 is a real glyph, not the dim cell, because only leading places get that
    // cell.
    EXPECT_EQ(Shown(d), "107");
}

TEST_F(Digits, CreatePlacesCellsAtTheStylesSpacing) {
    struct Case {
        PanelDigitStyle style;
        int digits, spacing, w, h, createU;
    };
    // Spacing minus width is the gap between cells: 1 px for the read-out, 2 for the box and 1 for
    // the scale. For the rose it is -1, so its 8 px cells overlap by one. Box cell 4 sits at 200 +
    // 22 × 4 = 288.
    const Case cases[] = {{DIGITS_READOUT, 3, 13, 12, 18, 104}, {DIGITS_BOX, 5, 22, 20, 19, 104},
                          {DIGITS_SCALE, 3, 9, 8, 10, 104},      {DIGITS_ROSE, 2, 7, 8, 10, 105}};
    for (const Case& c : cases) {
        CPanelDigits d(c.style, c.digits);
        d.SetPos(200, 40);
        for (int i = 0; i < c.digits; ++i) {
            EXPECT_EQ(d.m_Digit[i].m_fX, 200.0f + static_cast<float>(c.spacing * i)) << c.style;
            EXPECT_EQ(d.m_Digit[i].m_fY, 40.0f);
            EXPECT_EQ(d.m_Digit[i].m_fW, static_cast<float>(c.w));
            EXPECT_EQ(d.m_Digit[i].m_fH, static_cast<float>(c.h));
            EXPECT_TRUE(d.m_Digit[i].m_bAlphaBlend);
            EXPECT_NE(d.m_Digit[i].m_pVB, nullptr);
        }
        if (c.style == DIGITS_READOUT || c.style == DIGITS_BOX) {
            // Never given a value: every digit shows the cell Create set.
            for (int i = 0; i < c.digits; ++i) EXPECT_EQ(U(d.m_Digit[i]), c.createU) << c.style;
        } else {
            // The scale styles always apply their value, and -1 shows as 0.
            EXPECT_EQ(U(d.m_Digit[c.digits - 1]), 352);
            EXPECT_EQ(V(d.m_Digit[c.digits - 1]), 447);
        }
    }
}

TEST_F(Digits, ReadoutAndBoxSkipAnUnchangedValue) {
    CPanelDigits r(DIGITS_READOUT, 3);
    r.SetPos(0, 0);
    // SetValue returns 1 when it rewrote the cells and 0 when it skipped them. The hidden cell
    // staying hidden shows that the skip touched nothing.
    EXPECT_EQ(r.SetValue(42, 0), 1);
    r.m_Digit[2].SetVisible(0);   // a change only SetValue would undo
    EXPECT_EQ(r.SetValue(42, 0), 0);
    EXPECT_FALSE(r.m_Digit[2].m_bVisible);
    CPanelDigits s(DIGITS_SCALE, 3);
    s.SetPos(0, 0);
    s.SetValue(42);
    s.m_Digit[2].SetVisible(0);
    EXPECT_EQ(s.SetValue(42), 1);   // the scale style always applies
    EXPECT_TRUE(s.m_Digit[2].m_bVisible);
}

TEST_F(Digits, DrawDrawsOnlyVisibleDigits) {
    CPanelDigits d(DIGITS_BOX, 5);
    d.SetPos(10, 10);
    // SetBlankLeading is never called here, and 42 in five box places leaves three leading cells
    // hidden. The recorder should therefore see one draw per visible digit, two in all.
    d.SetValue(42);
    Rec()->draws.clear();
    d.Draw();
    EXPECT_EQ(Rec()->draws.size(), 2u);
}

}  // namespace
