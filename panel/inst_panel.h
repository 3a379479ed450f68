// The cockpit instrument panel of the player's aircraft, drawn in 2-D over the flight scene
// from one texture: it owns the six gauges and draws the vertical-speed indicator, the gear
// lamps, the spoiler and flap indications and the caption of the target airfield.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "panel/panel_parts.h"

class CGaugeAirspeed;
class CGaugeAttitude;
class CGaugeAltimeter;
class CGaugeHeading;
class CGaugeThrust;
class CGaugeILS;

enum PanelLayout {
    PANEL_LAYOUT_ANALOG = 0,
    PANEL_LAYOUT_ANALOG_COMPACT = 1,
    PANEL_LAYOUT_GLASS = 2,
    PANEL_LAYOUT_GLASS_COMPACT = 3,
};

// Frame counters of the blinking gear lamps, shared by every panel.
extern int g_iPanelBlinkCounter;
extern int g_iCompactBlinkCounter;

class CInstPanel {
public:
    CInstPanel() = default;
    ~CInstPanel() { Release(); }
    CInstPanel(const CInstPanel&) = delete;
    CInstPanel& operator=(const CInstPanel&) = delete;

    int Create(int panelKind);
    void Release();
    void SetThrustBarsValue(float value);
    void SetAirspeed(float kt);
    void SetAltitude(float ft);
    void SetVerticalSpeed(float fpm);
    int Render();

    // The flap group (0..3) of a flap lever position.
    static int FlapGroup(int lever);
    // One frame of a blinking lamp: the lamp's visibility after the frame.
    static int BlinkStep(int* counter, int visible);

    CGaugeAirspeed* m_pAirspeed = nullptr;
    CGaugeAttitude* m_pAttitude = nullptr;
    CGaugeAltimeter* m_pAltimeter = nullptr;
    CSpriteItem* m_pVsiDial = nullptr;
    CSpriteItem* m_pVsiNeedle = nullptr;
    CSpriteItem* m_pVsiBar = nullptr;
    CGaugeHeading* m_pHeading = nullptr;
    CGaugeThrust* m_pThrust = nullptr;
    CGaugeILS* m_pIls = nullptr;
    CSpriteItem* m_pPlate0 = nullptr;
    CSpriteItem* m_pGearUpLamp = nullptr;
    CSpriteItem* m_pGearDownLamp = nullptr;
    CSpriteItem* m_pPlate1 = nullptr;
    CSpriteItem* m_pFlapLabel = nullptr;
    CSpriteItem* m_pPlate2 = nullptr;
    CSpriteItem* m_pAirfieldCaption[5] = {};
    CSpriteItem* m_pCompactBox[4] = {};
    CSpriteItem* m_pCompactAirfieldCaption[5] = {};
    CSpriteItem* m_pSpoilerPlate = nullptr;
    CSpriteItem* m_pSpoilerCaption = nullptr;
    CSpriteItem* m_pCompactGearLamp = nullptr;
    CSpriteItem* m_pCompactSpoilerLamp = nullptr;
    CSpriteItem* m_pCompactFlapPicture[3] = {};
    CSpriteItem* m_pCompactFlapLabel[5] = {};
    int m_iVsiDialX = AnalogCockpitPart(PANEL_PART_VERTICAL_SPEED).x;
    int m_iVsiDialY = AnalogCockpitPart(PANEL_PART_VERTICAL_SPEED).y;
    int m_iDialRed = 255, m_iDialGreen = 255, m_iDialBlue = 255;
    int m_iPanelKind = 0;
    int m_iLayout = PANEL_LAYOUT_ANALOG;
    int m_iGearLamp = 0;          // 0 down, 1 moving down, 2 up, 3 moving up
    int m_iTargetAirfield = 0;    // 0..4
    float m_fVerticalSpeed = 0.0f;   // ft/min

private:
    // The target airfield held to 0..4: a value outside keeps the last good one.
    int TargetAirfield();
    int FlapLever() const;
    float SpoilerValue() const;
    void ShowCaption(CSpriteItem* const* captions);
    void DrawLayout0();
    void DrawLayout1();
    void DrawLayout2();

    int m_iGoodTarget = 0;
};
