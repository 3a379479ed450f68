// The altimeter: a three-pointer dial with a window on the analog panel, a scrolling tape on
// the glass panel, a digital box in the compact layouts.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "panel/panel_digits.h"
#include "panel/panel_parts.h"

class CGaugeAltimeter {
public:
    explicit CGaugeAltimeter(int panelKind) : m_iPanelKind(panelKind) {}
    ~CGaugeAltimeter() { Release(); }
    CGaugeAltimeter(const CGaugeAltimeter&) = delete;
    CGaugeAltimeter& operator=(const CGaugeAltimeter&) = delete;

    int Create();
    int Render(int compact);
    void Release();

    CSpriteItem* m_pDial = nullptr;
    CSpriteItem* m_pPointer10k = nullptr;
    CSpriteItem* m_pPointer1k = nullptr;
    CSpriteItem* m_pPointer100k = nullptr;
    CSpriteItem* m_pWindow = nullptr;
    CPanelDigits* m_pReadout = nullptr;
    CSpriteItem* m_pTapeBack = nullptr;
    CPanelDigits* m_pTapeReadout = nullptr;
    CSpriteItem* m_pMinorTick[16] = {};
    CSpriteItem* m_pMajorTick[16] = {};
    CPanelDigits* m_pScaleLabel[16] = {};
    CSpriteItem* m_pBoxLeft = nullptr;
    CSpriteItem* m_pBoxRight = nullptr;
    CSpriteItem* m_pBoxBody = nullptr;
    CSpriteItem* m_pBoxCaption = nullptr;
    CSpriteItem* m_pBoxUnit = nullptr;
    CPanelDigits* m_pBoxReadout = nullptr;
    int m_iPanelKind = 0;
    int m_iX = AnalogCockpitPart(PANEL_PART_ALTIMETER).x, m_iY = AnalogCockpitPart(PANEL_PART_ALTIMETER).y;
    float m_fAltitude = 0.0f;   // feet

    // Pointer angles in degrees for the altitude (10,000 ft, 1,000 ft and 100,000 ft pointers).
    static void PointerAngles(float altitude, float* deg10k, float* deg1k, float* deg100k);

private:
    void CreateAnalog();
    void CreateTape();
    void CreateDigital();
    void DrawAnalog();
    void DrawTape();
    void DrawDigital();
    void DrawRow(int k);
};
