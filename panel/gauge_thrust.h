// The engine thrust gauge: one bar per engine with the spool as a fill, the throttle as a
// marker, reverse thrust as a red fill below the zero line, and one engine-state caption.
#pragma once
#include "engine/sprite/sprite_anime.h"

class CThrustBar {
public:
    CThrustBar() = default;
    ~CThrustBar() { Release(); }
    CThrustBar(const CThrustBar&) = delete;
    CThrustBar& operator=(const CThrustBar&) = delete;

    int Create();
    // engineNumber counts from 1.
    int Render(int engineNumber);
    void Release();

    CSpriteItem* m_pFrame = nullptr;
    CSpriteItem* m_pScale = nullptr;
    CSpriteItem* m_pFill = nullptr;
    CSpriteItem* m_pMarker = nullptr;
    int m_iX = 0, m_iY = 0;
    float m_fThrottle = 0.0f;   // 0..1 over the marker's 80-px travel
    float m_fOutput = 0.0f;     // the engine's spool
};

class CGaugeThrust {
public:
    CGaugeThrust(int panelKind, int engines);
    ~CGaugeThrust();
    CGaugeThrust(const CGaugeThrust&) = delete;
    CGaugeThrust& operator=(const CGaugeThrust&) = delete;

    int Create();
    void SetValue(float value);
    int Render(int compact);

    CSpriteItem* m_pCaption = nullptr;
    CSpriteItem* m_pCutCaption = nullptr;
    CSpriteItem* m_pOffCaption = nullptr;
    CSpriteItem* m_pReverseCaption = nullptr;
    int m_iPanelKind = 0;
    int m_iEngines = 1;
    int m_iX = 0, m_iY = 0;
    CThrustBar m_Bar[4];

private:
    int UsedBars() const { return m_iEngines < 0 ? 0 : (m_iEngines > 4 ? 4 : m_iEngines); }
};
