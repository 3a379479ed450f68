/*
 * Draws the record book's licence widgets from licence0.dds through SetupMenuSprite. These are
 * digit rows that show a clamped number with leading zeros blanked, a 3x3 dot, and a text line
 * holding the pilot's name from g_GameStat. Each widget keeps its own position. SetPos rebuilds
 * the digit sprites or moves the dot, and for the name label it reads the name again.
 */
#include "career/licence_digits_standin.h"

#include <algorithm>
#include <new>

#include "engine/sprite/text_widgets.h"
#include "menus/scene.h"
#include "state/game_stat.h"

// The digit count is clamped to 1 through 5, so any request fits m_Digits.
CLicenceDigits::CLicenceDigits(int digits, int cellW, int cellH, int stripU)
    : m_iDigits(std::clamp(digits, 1, kMaxDigits)), m_iCellW(cellW), m_iCellH(cellH), m_iStripU(stripU) {}

int CLicenceDigits::Create() {
    for (int i = 0; i < m_iDigits; ++i) {
        SetupMenuSprite(m_Digits[i], "licence0.dds", 512, 512, m_iX + i * m_iCellW, m_iY, m_iCellW, m_iCellH, m_iStripU,
                        kStripV, 1, 1);
        m_Digits[i].SetColor(0, 0, 0, 255);
    }
    // Create puts every sprite back on the strip's first cell, so the stored value is applied
    // again to restore the shown digits.
    return SetValue(m_iValue);
}

int CLicenceDigits::SetPos(int x, int y) {
    m_iX = x;
    m_iY = y;
    return Create();
}

// The value is split into all five places from the right, and the last m_iDigits are shown. For
// example, 307 in five places with blank zeros shows two blanks, then 3, 0 and 7. The units cell
// always shows a digit, so 0 appears as one 0. A value wider than the row keeps only its lowest
// digits: 1234 in two places shows 34.
int CLicenceDigits::SetValue(int value) {
    m_iValue = value;
    int v = std::clamp(value, 0, 99999);
    int digits[kMaxDigits];
    for (int i = kMaxDigits - 1; i >= 0; --i) {
        digits[i] = v % 10;
        v /= 10;
    }
    bool leading = m_bBlankZeros != 0;
    for (int i = 0; i < m_iDigits; ++i) {
        const int d = digits[kMaxDigits - m_iDigits + i];
        if (leading && d == 0 && i != m_iDigits - 1) {
            m_Digits[i].SetUV(kBlankU, kBlankV);
        } else {
            leading = false;
            // A cell's u is the strip start plus the digit times the cell width; for the medium
            // size, 7 is at u 210 + 70 = 280.
            m_Digits[i].SetUV(m_iStripU + d * m_iCellW, kStripV);
        }
    }
    return 1;
}

int CLicenceDigits::Render() {
    for (int i = 0; i < m_iDigits; ++i) m_Digits[i].Render();
    return 1;
}

CDotSprite::CDotSprite() {
    m_pSprite = new (std::nothrow) CSpriteItem;
    // If allocation fails, m_pSprite stays null, and SetPos and Render then do nothing.
    if (m_pSprite != nullptr) SetupMenuSprite(*m_pSprite, "licence0.dds", 512, 512, 0, 0, 3, 3, 320, 501, 0, 1);
}

CDotSprite::~CDotSprite() {
    delete m_pSprite;
    m_pSprite = nullptr;
}

int CDotSprite::SetPos(int x, int y) {
    m_iX = x;
    m_iY = y;
    if (m_pSprite != nullptr) m_pSprite->SetPos(x, y);
    return 1;
}

int CDotSprite::Render() {
    if (m_pSprite != nullptr) m_pSprite->Render();
    return 1;
}

CPilotNameLabel::CPilotNameLabel() { m_pLine = new (std::nothrow) CTextLine(18); }

CPilotNameLabel::~CPilotNameLabel() {
    delete m_pLine;
    m_pLine = nullptr;
}

int CPilotNameLabel::Refresh() {
    if (m_pLine == nullptr) return 0;
    m_pLine->SetPos(m_iX, m_iY);
    // SetColor only stores m_iR through m_iA; the line is always set to near-black (1, 1, 1).
    m_pLine->SetColor(1, 1, 1, 255);
    m_pLine->SetText(g_GameStat.wszPilotName);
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
    // Only the first m_iCount glyphs of the line are drawn.
    for (int i = 0; i < m_pLine->m_iCount; ++i) m_pLine->m_Glyphs[i].Render();
    return 1;
}
