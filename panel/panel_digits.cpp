/*
 * Draws a panel number as one sprite per digit, cut from the panel texture. Each style has a fixed
 * geometry and tint. Create builds the sprites, and SetPos rebuilds them at a new place. SetValue
 * moves each sprite's texel origin onto its digit's glyph and blanks leading zeros as the style
 * requires.
 */
#include "panel/panel_digits.h"

#include <algorithm>

#include "engine/graph/graph_man.h"
#include "engine/tex/tex_man.h"
#include "panel/panel_sprite.h"

namespace {

// Per-style geometry. The cell size is what the read-out reports to callers. The glyph size is
// each sprite's size. Spacing is the x step between digits, and createU is the texel u a sprite
// starts at.
struct StyleInfo {
    int cellW, cellH;
    int glyphW, glyphH;
    int spacing;
    int createU;
    int r, g, b;
};

// A value outside the enum falls back to the scale style's geometry.
StyleInfo Info(PanelDigitStyle s) {
    switch (s) {
    case DIGITS_READOUT: return {13, 18, 12, 18, 13, 104, 0, 255, 0};
    case DIGITS_BOX: return {22, 19, 20, 19, 22, 104, 255, 255, 255};
    case DIGITS_SCALE: return {9, 10, 8, 10, 9, 104, 0, 255, 0};
    case DIGITS_ROSE: return {9, 10, 8, 10, 7, 105, 0, 255, 0};
    }
    return {9, 10, 8, 10, 9, 104, 0, 255, 0};
}

}  // namespace

CPanelDigits::CPanelDigits(PanelDigitStyle style, int digits) : m_Style(style) {
    m_iDigits = std::clamp(digits, 1, 5);
    const StyleInfo info = Info(style);
    m_iCellWidth = info.cellW;
    m_iCellHeight = info.cellH;
}

// Box glyphs lie in two rows of five, 21 texels apart: for example, d = 7 gives u = 246 + 21·2 =
// 288 on row 439.
void CPanelDigits::GlyphOf(PanelDigitStyle style, int d, int* u, int* v) {
    switch (style) {
    case DIGITS_READOUT:
        *u = 103 + 12 * d;
        *v = 455;
        return;
    case DIGITS_BOX:
        *u = 246 + 21 * (d % 5);
        *v = d < 5 ? 417 : 439;
        return;
    case DIGITS_SCALE:
    case DIGITS_ROSE:
        *u = 352 + 8 * d;
        *v = 447;
        return;
    }
}

int CPanelDigits::Create() {
    const StyleInfo info = Info(m_Style);
    CTexture* tex = nullptr;
    if (g_pGraphMan != nullptr && g_pGraphMan->m_pTexMan != nullptr) tex = g_pGraphMan->m_pTexMan->GetTexture(kPanelTexture);
    for (int i = 0; i < m_iDigits; ++i) {
        CSpriteItem& s = m_Digit[i];
        s.SetTexture(tex, kPanelTextureSize, kPanelTextureSize);
        s.SetAlphaBlend(1);
        s.m_bLinearFilter = 0;
        s.SetColor(info.r, info.g, info.b, 255);
        // The rose's spacing of 7 is one less than its glyph width of 8, so neighbouring rose
        // digits overlap by one pixel.
        s.SetRect(m_iX + i * info.spacing, m_iY, info.glyphW, info.glyphH, info.createU, 455);
        s.CreateBuffer();
    }
    SetValue(m_iValue, 0);
    return 1;
}

void CPanelDigits::SetPos(int x, int y) {
    m_iX = x;
    m_iY = y;
    Create();
}

int CPanelDigits::SetValue(int value, int leadingVisible) {
    // The scale and rose styles redo their glyphs on every call, even with an unchanged value.
    if ((m_Style == DIGITS_READOUT || m_Style == DIGITS_BOX) && value == m_iValue) return 0;
    // Visibility and tint are restored first, because the leading-zero pass below may have hidden
    // or dimmed digits on an earlier call.
    for (int i = 0; i < m_iDigits; ++i) m_Digit[i].SetVisible(1);
    m_iValue = value;
    // Below 0 is outside every read-out's range: show 0 rather than digits of a negative.
    const int v = std::clamp(value, 0, 99999);
    const StyleInfo info = Info(m_Style);
    for (int i = 0; i < m_iDigits; ++i) m_Digit[i].SetColor(info.r, info.g, info.b, 255);
    // The five decimal places, most significant first. The read-out uses the last m_iDigits of
    // them, so three digits showing 742 take places 2..4 = 7, 4, 2.
    const int places[5] = {v / 10000, v % 10000 / 1000, v % 1000 / 100, v % 100 / 10, v % 10};
    for (int i = 0; i < m_iDigits; ++i) {
        int u = 0, w = 0;
        GlyphOf(m_Style, places[5 - m_iDigits + i], &u, &w);
        m_Digit[i].SetUV(u, w);
    }
    if (m_bBlankLeading) {
        // Stops at the first non-zero place and never touches the last digit, so 0 still shows one
        // digit. For example, three digits showing 5 blank only the first two.
        for (int i = 0; i < m_iDigits - 1 && places[5 - m_iDigits + i] == 0; ++i) {
            CSpriteItem& s = m_Digit[i];
            switch (m_Style) {
            case DIGITS_READOUT:
                s.SetUVRect(223, 455, 235, 471);
                s.SetColor(0, 190, 0, 255);
                s.SetVisible(leadingVisible);
                break;
            case DIGITS_ROSE:
                s.SetUVRect(506, 506, 506, 506);
                s.SetColor(0, 190, 0, 255);
                s.SetVisible(0);
                break;
            case DIGITS_BOX:
            case DIGITS_SCALE:
                s.SetVisible(0);
                break;
            }
        }
    }
    return 1;
}

void CPanelDigits::SetVisible(int flag) {
    for (int i = 0; i < m_iDigits; ++i) m_Digit[i].SetVisible(flag);
}

int CPanelDigits::Draw() {
    for (int i = 0; i < m_iDigits; ++i) m_Digit[i].Draw();
    return 1;
}
