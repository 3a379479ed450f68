/*
 * Implements the licence card widgets on licence0.dds, which is taken from the texture manager and
 * loaded on first use. A digit row builds one alpha-blended sprite per place and points each one
 * at a cell of its strip. The dot and the name label draw small fixed pieces, and
 * CSpriteGroup::SetVisible switches all digits of a number display on or off.
 */
#include "career/licence_widgets.h"

#include <algorithm>

#include "engine/sprite/text_widgets.h"
#include "engine/tex/tex_man.h"
#include "menus/scene.h"
#include "state/game_stat.h"

namespace {

// This returns the texture already loaded, or loads it by name and looks it up again. Without a
// texture manager it returns nullptr, and the sprites are given that null texture.
CTexture* LicenceTexture() {
    CTexMan* tm = GetTexMan();
    if (tm == nullptr) return nullptr;
    CTexture* t = tm->GetTexture("licence0.dds");
    if (t == nullptr) {
        tm->NewLoad("licence0.dds");
        t = tm->GetTexture("licence0.dds");
    }
    return t;
}

}  // namespace

CLicenceDigits::CLicenceDigits(int digits, int cellW, int cellH, int stripU)
    : m_iDigits(std::clamp(digits, 1, kMaxDigits)), m_iCellW(cellW), m_iCellH(cellH), m_iStripU(stripU) {}

int CLicenceDigits::Create() {
    CTexture* tex = LicenceTexture();
    for (int i = 0; i < m_iDigits; ++i) {
        CSpriteItem& d = m_Digits[i];
        d.SetTexture(tex, 512, 512);
        d.SetAlphaBlend(1);
        d.SetColor(0, 0, 0, 255);
        d.SetRect(m_iX + i * m_iCellW, m_iY, m_iCellW, m_iCellH, m_iStripU, kStripV);
        d.CreateBuffer();
    }
    return SetValue(m_iValue);
}

int CLicenceDigits::SetPos(int x, int y) {
    m_iX = x;
    m_iY = y;
    return Create();
}

int CLicenceDigits::SetValue(int value) {
    m_iValue = value;
    const int n = std::clamp(value, 0, 99999);
    // The places are split from the ten-thousands down: 4075 gives 0, 4, 0, 7, 5.
    const int all[kMaxDigits] = {n / 10000, (n % 10000) / 1000, (n % 1000) / 100, (n % 100) / 10, n % 10};
    // This skips the high places a shorter row does not show. A three-place row of 4075 shows 0,
    // 7, 5, and with blank zeros its first cell is blank.
    const int* shown = all + (kMaxDigits - m_iDigits);
    bool leading = m_bBlankZeros != 0;
    for (int i = 0; i < m_iDigits; ++i) {
        // The last place is never blanked, so a value of 0 shows a single 0.
        if (leading && shown[i] == 0 && i != m_iDigits - 1) {
            m_Digits[i].SetUV(kBlankU, kBlankV);
        } else {
            leading = false;
            m_Digits[i].SetUV(m_iStripU + shown[i] * m_iCellW, kStripV);
        }
    }
    return 1;
}

int CLicenceDigits::Render() {
    for (int i = 0; i < m_iDigits; ++i) m_Digits[i].Render();
    return 1;
}

CDotSprite::CDotSprite() {
    // This is plain new, so a failed allocation throws rather than leaving the pointer null.
    m_pSprite = new CSpriteItem(0);
    m_pSprite->SetTexture(LicenceTexture(), 512, 512);
    // The dot is built at (0, 0) because m_iX and m_iY are still 0 here. SetPos moves it and
    // rebuilds its buffer.
    m_pSprite->SetRect(m_iX, m_iY, 3, 3, 320, 501);
    m_pSprite->SetAlphaBlend(0);
    m_pSprite->CreateBuffer();
}

CDotSprite::~CDotSprite() { delete m_pSprite; }

int CDotSprite::SetPos(int x, int y) {
    m_iX = x;
    m_iY = y;
    if (m_pSprite != nullptr) {
        m_pSprite->SetPos(x, y);
        m_pSprite->CreateBuffer();
    }
    return 1;
}

int CDotSprite::Render() {
    if (m_pSprite != nullptr) m_pSprite->Render();
    return 1;
}

CPilotNameLabel::CPilotNameLabel() : m_pLine(new CTextLine(18)) {}

CPilotNameLabel::~CPilotNameLabel() { delete m_pLine; }

// Whatever colour the owner asks for, the name is printed near-black like the rest of the card.
int CPilotNameLabel::Refresh() {
    if (m_pLine == nullptr) return 0;
    m_pLine->m_iX = m_iX;
    m_pLine->m_iY = m_iY;
    m_pLine->SetColor(1, 1, 1, 255);
    // At most kMaxChars characters are copied into a zeroed buffer, so a longer name is cut off
    // and the copy always ends with a terminator.
    char16_t name[CTextLine::kMaxChars + 1] = {};
    for (int i = 0; i < CTextLine::kMaxChars && g_GameStat.wszPilotName[i] != 0; ++i)
        name[i] = g_GameStat.wszPilotName[i];
    m_pLine->SetText(name);
    return 1;
}

int CPilotNameLabel::SetPos(int x, int y) {
    m_iX = x;
    m_iY = y;
    return Refresh();
}

int CPilotNameLabel::SetColor(int r, int g, int b, int a) {
    m_iR = r;
    m_iG = g;
    m_iB = b;
    m_iA = a;
    return 1;
}

int CPilotNameLabel::Render() {
    if (m_pLine == nullptr) return 0;
    for (int i = 0; i < m_pLine->m_iCount; ++i) m_pLine->m_Glyphs[i].Render();
    return 1;
}

namespace CSpriteGroup {
// A null display is ignored, and only its first m_iDigits sprites are changed.
void SetVisible(CNumberDisplay* display, int visible) {
    if (display == nullptr) return;
    for (int i = 0; i < display->m_iDigits; ++i) display->m_Digits[i].SetVisible(visible);
}
}  // namespace CSpriteGroup
