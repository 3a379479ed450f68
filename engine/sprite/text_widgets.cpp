/*
 * Builds text and number widgets from arrays of CSpriteItem, one sprite per cell, laid out left to
 * right from the widget's position. SetPos and SetText rebuild every sprite through Build. Build
 * ends with the content: a glyph UV per character, or SetValue's digit UVs. SetValue alone changes
 * only the UVs of digit sprites already set up.
 */
#include "engine/sprite/text_widgets.h"

#include <algorithm>

#include "engine/sprite/glyph.h"
#include "engine/tex/tex_man.h"

namespace {

constexpr int kDigitBlankU = 240;
constexpr int kDigitBlankV = 0;
constexpr int kDigitV = 64;
constexpr int kDigitPitch = 19;

// Null when there is no texture manager or the name is not held; CTextLine::Build passes that null
// on to SetTexture.
CTexture* LookUp(const char* name) {
    CTexMan* texMan = GetTexMan();
    return texMan != nullptr ? texMan->GetTexture(name) : nullptr;
}

}  // namespace

// ---- CTextLine ----

CTextLine::CTextLine(int count) : m_iCount(count <= 0 || count > kMaxChars ? kMaxChars : count) {}

void CTextLine::Build() {
    CTexture* tex = LookUp("word.dds");
    for (int i = 0; i < m_iCount; ++i) {
        CSpriteItem& g = m_Glyphs[i];
        g.SetTexture(tex, 512, 512);
        g.SetAlphaBlend(1);
        // Each sprite is one texel wider than the step between cells, so neighbours overlap by
        // one; e.g. with 24-wide cells, slot 2 starts at m_iX + 48 and spans 25.
        g.SetRect(m_iX + i * m_iCellW, m_iY, m_iCellW + 1, m_iCellH, kGlyphBlankU, kGlyphBlankV);
        g.SetColor(m_iR, m_iG, m_iB, m_iA);
        // A 0 marks a slot past the text's end; giving it the blank glyph keeps old characters
        // from lingering.
        if (m_szText[i] != 0) {
            int u = 0, v = 0;
            GetGlyphUV(m_szText[i], &u, &v);
            g.SetUV(u, v);
        } else {
            g.SetUV(kGlyphBlankU, kGlyphBlankV);
        }
        g.CreateBuffer();
    }
}

void CTextLine::SetPos(int x, int y) {
    m_iX = x;
    m_iY = y;
    Build();
}

void CTextLine::SetColor(int r, int g, int b, int a) {
    m_iR = r;
    m_iG = g;
    m_iB = b;
    m_iA = a;
}

int CTextLine::SetText(const char16_t* text) {
    // Clearing first means a shorter text leaves none of the previous one; a null text clears the
    // line.
    std::fill(std::begin(m_szText), std::end(m_szText), char16_t{0});
    for (int i = 0; text != nullptr && i < m_iCount && text[i] != 0; ++i) m_szText[i] = text[i];
    Build();
    return m_iCount;
}

// ---- CNumberDisplay ----

CNumberDisplay::CNumberDisplay(int digits) : m_iDigits(std::clamp(digits, 1, kMaxDigits)) {}

void CNumberDisplay::Build() {
    CTexMan* texMan = GetTexMan();
    CTexture* tex = LookUp("number.dds");
    // Unlike the text line, this loads the digit texture on demand when the manager does not hold
    // it yet.
    if (tex == nullptr && texMan != nullptr) {
        texMan->NewLoad("number.dds");
        tex = texMan->GetTexture("number.dds");
    }
    for (int i = 0; i < m_iDigits; ++i) {
        CSpriteItem& d = m_Digits[i];
        d.SetTexture(tex, 256, 256);
        d.SetAlphaBlend(1);
        d.SetColor(m_iR, m_iG, m_iB, 255);
        d.SetRect(m_iX + i * m_iDigitW, m_iY, m_iDigitW, m_iDigitH, 0, kDigitV);
        d.CreateBuffer();
    }
    // Build set every digit to the 0 cell, so SetValue must run last to show the stored value.
    SetValue(m_iValue);
}

void CNumberDisplay::SetPos(int x, int y) {
    m_iX = x;
    m_iY = y;
    Build();
}

void CNumberDisplay::SetValue(int value) {
    m_iValue = value;
    const int n = std::clamp(value, 0, 99999);
    // Five decimal digits, highest first. With 3 digits shown skips two: 1234 gives all
    // {0,1,2,3,4} and shown {2,3,4}.
    const int all[kMaxDigits] = {n / 10000, (n % 10000) / 1000, (n % 1000) / 100, (n % 100) / 10, n % 10};
    const int* shown = all + (kMaxDigits - m_iDigits);
    bool leading = m_bBlankZeros != 0;
    for (int i = 0; i < m_iDigits; ++i) {
        const bool last = i == m_iDigits - 1;
        // The last digit is never blanked, so 0 shows as "0". E.g. 42 on 5 digits gives three
        // blanks, then 4 at u 76 and 2 at u 38.
        if (leading && shown[i] == 0 && !last) {
            m_Digits[i].SetUV(kDigitBlankU, kDigitBlankV);
        } else {
            leading = false;
            m_Digits[i].SetUV(kDigitPitch * shown[i], kDigitV);
        }
    }
}

int CNumberDisplay::Render() {
    for (int i = 0; i < m_iDigits; ++i) m_Digits[i].Render();
    return m_iDigits;
}
