// The heading indicator: a heading tape with a read-out across the top of the screen and, on
// the glass panel's cockpit layout, an arc of a compass rose; both with a bearing mark towards
// the target airfield, or an arrow at the edge when the airfield is out of sight.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "engine/util/vec.h"
#include "panel/panel_digits.h"

class CGaugeHeading {
public:
    explicit CGaugeHeading(int panelKind) : m_iPanelKind(panelKind) {}
    ~CGaugeHeading() { Release(); }
    CGaugeHeading(const CGaugeHeading&) = delete;
    CGaugeHeading& operator=(const CGaugeHeading&) = delete;

    int Create();
    int Update(float headingRad);
    int Render(int compact);
    void Release();
    void PlaceTapeLabel(int base, float offset, int index, float x, float y);
    void PlaceRoseLabel(int base, float fraction, float offset, int index);

    // The heading shown for an angle in radians (1..360), and deg, the shown angle with its
    // fraction. False for an angle that is not finite.
    static bool ShownHeading(float headingRad, float* deg, int* shown);

    CSpriteItem* m_pTapeLeft = nullptr;
    CSpriteItem* m_pTapeBody = nullptr;
    CSpriteItem* m_pTapeRight = nullptr;
    CSpriteItem* m_pWindow = nullptr;
    CSpriteItem* m_pLine = nullptr;
    CPanelDigits* m_pReadout = nullptr;
    CSpriteItem* m_pTick5[12] = {};
    CSpriteItem* m_pTick10[12] = {};
    CPanelDigits* m_pTapeLabel[12] = {};
    CSpriteItem* m_pBearingMark = nullptr;
    CSpriteItem* m_pLeftArrow = nullptr;
    CSpriteItem* m_pRightArrow = nullptr;
    CSpriteItem* m_pRose = nullptr;
    CPanelDigits* m_pRoseReadout = nullptr;
    CSpriteItem* m_pRoseTick[12] = {};
    CPanelDigits* m_pRoseLabel[12] = {};
    CSpriteItem* m_pRoseMark = nullptr;
    CSpriteItem* m_pRoseLeftMarker = nullptr;
    CSpriteItem* m_pRoseRightMarker = nullptr;
    int m_iPanelKind = 0;
    int m_iTargetAirfield = 0;
    CVec3 m_vTarget;
    float m_fHeading = 0.0f;   // radians, the last finite heading given to Update

private:
    float m_fBearing = 0.0f;    // last good angle to the target, degrees
    int m_bLeft = 0;
};
