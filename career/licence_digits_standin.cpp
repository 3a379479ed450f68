#include "career/licence_digits_standin.h"

#include <new>

#include "menus/scene.h"
#include "state/game_stat.h"

void SetupLicenceDigitSprite(CSpriteItem& s, int x, int y, int w, int h, int u, int v) {
    SetupMenuSprite(s, "licence0.dds", 512, 512, x, y, w, h, u, v, 1, 1);
    s.SetColor(0, 0, 0, 255);
}

CDotSprite::CDotSprite() {
    m_pSprite = new (std::nothrow) CSpriteItem;
    if (m_pSprite != nullptr) SetupMenuSprite(*m_pSprite, "licence0.dds", 512, 512, 0, 0, 3, 3, 320, 501, 0, 1);
}

CDotSprite::~CDotSprite() {
    delete m_pSprite;
    m_pSprite = nullptr;
}

void CDotSprite::SetPos(int x, int y) {
    iX = x;
    iY = y;
    if (m_pSprite != nullptr) m_pSprite->SetPos(x, y);
}

void CDotSprite::Render() {
    if (m_pSprite != nullptr) m_pSprite->Render();
}

CPilotNameLabel::CPilotNameLabel() { m_pLine = new (std::nothrow) CTextLine(18); }

CPilotNameLabel::~CPilotNameLabel() {
    delete m_pLine;
    m_pLine = nullptr;
}

void CPilotNameLabel::Refresh() {
    if (m_pLine == nullptr) return;
    m_pLine->SetPos(iX, iY);
    m_pLine->SetColor(1, 1, 1, 255);
    m_pLine->SetText(g_GameStat.wszPilotName);
}

void CPilotNameLabel::Render() {
    if (m_pLine == nullptr) return;
    for (int i = 0; i < m_pLine->m_iCount; ++i) m_pLine->m_Glyphs[i].Render();
}
