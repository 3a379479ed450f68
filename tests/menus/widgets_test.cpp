// The number widgets: which texel cell each digit shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "menus/popup_windows.h"
#include "menus/widgets.h"

namespace {

// The texel origin a sprite shows, as "u,v".
std::string Cell(const CgmSprite& s) {
    return std::to_string(static_cast<int>(std::lround(s.m_fU0 * s.m_fTexW))) + "," +
           std::to_string(static_cast<int>(std::lround(s.m_fV0 * s.m_fTexH)));
}

const std::string kBlank = "240,0";
std::string FieldDigit(int d) { return std::to_string(19 * d + 1) + ",106"; }
std::string BlockDigit(int d) { return std::to_string(7 * d + 185) + ",207"; }

}  // namespace

TEST(NumberField, ShowsTheLowDigitsWithLeadingZerosBlank) {
    struct Case {
        int digits, value;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {3, 7, {kBlank, kBlank, FieldDigit(7)}},
        {3, 0, {kBlank, kBlank, FieldDigit(0)}},
        {3, 1234, {FieldDigit(2), FieldDigit(3), FieldDigit(4)}},
        {3, 105, {FieldDigit(1), FieldDigit(0), FieldDigit(5)}},
        {5, 123456, {FieldDigit(9), FieldDigit(9), FieldDigit(9), FieldDigit(9), FieldDigit(9)}},
        {1, 40, {FieldDigit(0)}},
    };
    for (const Case& c : cases) {
        CNumberField field(c.digits);
        field.CreateAt(310, 228);
        field.SetValue(c.value);
        EXPECT_EQ(field.iValue, c.value);
        for (int i = 0; i < c.digits; ++i) {
            EXPECT_EQ(Cell(field.Digit(i)), c.cells[static_cast<size_t>(i)]) << c.value << " digit " << i;
            EXPECT_EQ(field.Digit(i).m_fX, 310 + 8 * i);
            EXPECT_EQ(field.Digit(i).m_fW, 9);
            EXPECT_EQ(field.Digit(i).m_iR, 0) << "the field's digits are black";
        }
    }
}

TEST(BlockDisp, CapsAtFiftyThousandWithTheMarker) {
    struct Case {
        int value, stored;
        std::vector<std::string> digits;  // ten-thousands to units
        std::string separator, marker;
    };
    const std::string sep = "181,207", mark = "168,209";
    const Case cases[] = {
        {999, 999, {kBlank, kBlank, BlockDigit(9), BlockDigit(9), BlockDigit(9)}, kBlank, kBlank},
        {1000, 1000, {kBlank, BlockDigit(1), BlockDigit(0), BlockDigit(0), BlockDigit(0)}, sep, kBlank},
        {0, 0, {kBlank, kBlank, kBlank, kBlank, BlockDigit(0)}, kBlank, kBlank},
        {50000, 50000, {BlockDigit(5), BlockDigit(0), BlockDigit(0), BlockDigit(0), BlockDigit(0)}, sep, kBlank},
        {50001, 50000, {BlockDigit(5), BlockDigit(0), BlockDigit(0), BlockDigit(0), BlockDigit(0)}, sep, mark},
        {99999, 50000, {BlockDigit(5), BlockDigit(0), BlockDigit(0), BlockDigit(0), BlockDigit(0)}, sep, mark},
    };
    for (const Case& c : cases) {
        CBlockDisp block;
        block.CreateAt(100, 50);
        block.SetValue(c.value);
        EXPECT_EQ(block.iValue, c.stored) << c.value;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(block.Glyph(i)), c.digits[static_cast<size_t>(i)]) << c.value << " digit " << i;
        EXPECT_EQ(Cell(block.Glyph(CBlockDisp::kSeparator)), c.separator) << c.value;
        EXPECT_EQ(Cell(block.Glyph(CBlockDisp::kMarker)), c.marker) << c.value;
    }
    // The glyphs sit at their offsets from the position: hundreds after the separator's gap.
    CBlockDisp block;
    block.CreateAt(100, 50);
    EXPECT_EQ(block.Glyph(2).m_fX, 122);
    EXPECT_EQ(block.Glyph(CBlockDisp::kMarker).m_fY, 51);
}

TEST(PopupWindows, NumberWindowShowsItsValueAndEmptyWindowsDeleteSafely) {
    CPopupMenuB window;
    window.bVisible = 0;
    window.iValue = 7;
    window.Create();
    ASSERT_NE(window.pNumber, nullptr);
    EXPECT_EQ(Cell(window.pNumber->Digit(0)), kBlank);
    EXPECT_EQ(Cell(window.pNumber->Digit(1)), kBlank);
    EXPECT_EQ(Cell(window.pNumber->Digit(2)), FieldDigit(7));
    EXPECT_EQ(window.pNumber->Digit(0).m_fX, 310);
    // Every line of the window is cut where its layout says and drawn 16 high.
    ASSERT_NE(window.pLine[4], nullptr);
    EXPECT_EQ(Cell(*window.pLine[4]), "270,64");
    EXPECT_EQ(window.pLine[4]->m_fX, 334);
    EXPECT_EQ(window.pLine[6]->m_fH, 16);
    EXPECT_EQ(window.pFrame->m_fH, 100);
    EXPECT_EQ(window.pPanel->m_fW, 512);
    {
        CPopupSaveB never;  // never created: nothing to delete
        EXPECT_EQ(never.pBackdrop, nullptr);
    }
}
