// The ILS deviation indicator: localizer and glide-slope bars on a square instrument, or two
// pointers beside the glass attitude display; nothing outside every runway's ILS coverage.
#pragma once
#include "engine/sprite/sprite_anime.h"

class CGaugeILS {
public:
    explicit CGaugeILS(int panelKind) : m_iPanelKind(panelKind) {}
    ~CGaugeILS() { Release(); }
    CGaugeILS(const CGaugeILS&) = delete;
    CGaugeILS& operator=(const CGaugeILS&) = delete;

    int Create();
    int Render(int compact);
    void Release();

    CSpriteItem* m_pBack = nullptr;
    CSpriteItem* m_pLocBar = nullptr;
    CSpriteItem* m_pGsBar = nullptr;
    CSpriteItem* m_pLocPointer = nullptr;
    CSpriteItem* m_pGsPointer = nullptr;
    int m_iPanelKind = 0;
    int m_iX = 0, m_iY = 0;
    int m_iLocCentre = 36, m_iGsCentre = 38;
    float m_fGlideDev = -1.0f;   // -1..1, positive above the path
    float m_fLocDev = -1.0f;     // -1..1
    int m_bGlideShown = 0;       // a glide path was found for the last draw
};
