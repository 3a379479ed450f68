/*
 * Draws the two menu number widgets glyph by glyph. Create places one sprite per glyph and then
 * calls SetValue, which picks each sprite's texture cell from the value. Both widgets take their
 * position through CreateAt, or from iX and iY set before Create. Both blank leading zeros when
 * bBlank is set, but always show the last digit.
 */
#include "menus/widgets.h"

#include <algorithm>

#include "menus/scene.h"

namespace {

constexpr int kBlankU = 240, kBlankV = 0;
constexpr int kFieldDigitV = 106;
constexpr int kBlockDigitV = 207;
constexpr int kSeparatorU = 181, kSeparatorV = 207;
constexpr int kMarkerU = 168, kMarkerV = 209;

// Glyph rectangles of the counter relative to its position: five digits, separator, marker.
struct BlockCell {
    int x, y, w, h;
};
constexpr BlockCell kBlockCells[CBlockDisp::kGlyphs] = {{0, 0, 8, 13},  {7, 0, 8, 13},  {22, 0, 8, 13}, {29, 0, 8, 13},
                                                        {36, 0, 8, 13}, {14, 0, 4, 13}, {46, 1, 11, 11}};

}  // namespace

// The digit count is clamped to 1–5, the size of m_Digits.
CNumberField::CNumberField(int digits) : iDigits(std::clamp(digits, 1, kMaxDigits)) {}

int CNumberField::Create() {
    LoadMenuTexture("number.dds");
    for (int i = 0; i < iDigits; ++i) {
        SetupMenuSprite(m_Digits[i], "number.dds", 256, 256, iX + i * iCellW, iY, iCellW + 1, iCellH + 1, 1,
                        kFieldDigitV, 1, 1);
        m_Digits[i].SetColor(0, 0, 0, 255);
    }
    SetValue(iValue);
    return 1;
}

int CNumberField::CreateAt(int x, int y) {
    iX = x;
    iY = y;
    return Create();
}

int CNumberField::SetValue(int value) {
    iValue = value;
    // Negative values show as 0, and digits beyond iDigits are dropped: 1234 in a 3-digit field
    // shows 234.
    int shown = std::clamp(value, 0, 99999);
    int digit[kMaxDigits] = {};
    for (int i = iDigits - 1; i >= 0; --i) {
        digit[i] = shown % 10;
        shown /= 10;
    }
    bool leading = bBlank != 0;
    for (int i = 0; i < iDigits; ++i) {
        const bool last = i == iDigits - 1;
        if (leading && digit[i] == 0 && !last) {
            m_Digits[i].SetUV(kBlankU, kBlankV);
            continue;
        }
        leading = false;
        // Digit glyphs sit 19 texels apart starting at u 1, so digit 3 uses u 58.
        m_Digits[i].SetUV(19 * digit[i] + 1, kFieldDigitV);
    }
    return 1;
}

int CBlockDisp::Create() {
    for (int i = 0; i < kGlyphs; ++i) {
        const BlockCell& c = kBlockCells[i];
        // Every glyph starts blank, and SetValue then fills them in.
        SetupMenuSprite(m_Glyphs[i], "09-00.dds", 256, 256, iX + c.x, iY + c.y, c.w, c.h, kBlankU, kBlankV, 1, 1);
    }
    SetValue(iValue);
    return 1;
}

int CBlockDisp::CreateAt(int x, int y) {
    iX = x;
    iY = y;
    return Create();
}

int CBlockDisp::SetValue(int value) {
    iValue = value;
    // Above 50000 the value is stored as 50000 and the marker shows, so 60000 reads "50,000" with
    // the marker.
    if (value > kLimit) {
        iValue = kLimit;
        m_Glyphs[kMarker].SetUV(kMarkerU, kMarkerV);
        m_Glyphs[kSeparator].SetUV(kSeparatorU, kSeparatorV);
    } else {
        m_Glyphs[kMarker].SetUV(kBlankU, kBlankV);
        // The separator appears only from 1000 up: 999 shows no comma, while 1234 shows " 1,234"
        // with its leading zero blanked.
        m_Glyphs[kSeparator].SetUV(iValue >= 1000 ? kSeparatorU : kBlankU, iValue >= 1000 ? kSeparatorV : kBlankV);
    }
    int shown = std::clamp(iValue, 0, 99999);
    int digit[5] = {};
    for (int i = 4; i >= 0; --i) {
        digit[i] = shown % 10;
        shown /= 10;
    }
    bool leading = bBlank != 0;
    for (int i = 0; i < 5; ++i) {
        if (leading && digit[i] == 0 && i < 4) {
            m_Glyphs[i].SetUV(kBlankU, kBlankV);
            continue;
        }
        leading = false;
        // With the default cell width, u = digit * 7 + 185, so digit 2 sits at u 199.
        m_Glyphs[i].SetUV(digit[i] * iCellW + 185, kBlockDigitV);
    }
    return 1;
}

void CBlockDisp::SetVisible(int flag) {
    for (CSpriteItem& g : m_Glyphs) g.SetVisible(flag);
}
