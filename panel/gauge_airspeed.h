// The airspeed indicator: a needle dial with a non-linear scale and a window on the analog
// panel, a scrolling tape on the glass panel, a digital box in the compact layouts.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "panel/panel_digits.h"

class CGaugeAirspeed {
public:
    explicit CGaugeAirspeed(int panelKind) : m_iPanelKind(panelKind) {}
    ~CGaugeAirspeed() { Release(); }
    CGaugeAirspeed(const CGaugeAirspeed&) = delete;
    CGaugeAirspeed& operator=(const CGaugeAirspeed&) = delete;

    int Create();
    int Render(int compact);
    void Release();

    // The needle's angle in degrees for a speed in knots.
    static float NeedleAngle(float knots);

    CSpriteItem* m_pDial = nullptr;
    CSpriteItem* m_pNeedle = nullptr;
    CSpriteItem* m_pWindow = nullptr;
    CPanelDigits* m_pReadout = nullptr;
    CSpriteItem* m_pTapeBack = nullptr;
    CPanelDigits* m_pTapeReadout = nullptr;
    CSpriteItem* m_pMinorTick[14] = {};
    CSpriteItem* m_pMajorTick[14] = {};
    CPanelDigits* m_pScaleLabel[14] = {};
    CSpriteItem* m_pBoxLeft = nullptr;
    CSpriteItem* m_pBoxRight = nullptr;
    CSpriteItem* m_pBoxBody = nullptr;
    CSpriteItem* m_pBoxCaption = nullptr;
    CSpriteItem* m_pBoxUnit = nullptr;
    CPanelDigits* m_pBoxReadout = nullptr;
    int m_iPanelKind = 0;
    float m_fAirspeed = 0.0f;   // knots

private:
    void CreateAnalog();
    void CreateTape();
    void CreateDigital();
    void DrawAnalog();
    void DrawTape();
    void DrawDigital();
    void DrawRow(int k);
};
