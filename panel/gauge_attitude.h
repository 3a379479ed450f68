// The attitude indicator: translucent sky and ground split by a white horizon line that moves
// with the pitch and turns with the bank, a pitch ladder, a roll pointer and a fixed frame.
// Circular on the analog panel's cockpit layout, rectangular on the glass panel's, and a
// compact rectangle in the compact layouts of both.
#pragma once
#include "engine/graph/vb.h"
#include "engine/sprite/sprite_anime.h"

class CGaugeAttitude {
public:
    explicit CGaugeAttitude(int panelKind) : m_iPanelKind(panelKind) {}
    ~CGaugeAttitude() { Release(); }
    CGaugeAttitude(const CGaugeAttitude&) = delete;
    CGaugeAttitude& operator=(const CGaugeAttitude&) = delete;

    int Create();
    void SetPitch(float rad) { m_fPitch = rad; }
    int Render(int compact);
    void Release();

    // The horizon and ladder of each variant, as Render refreshes them before drawing.
    void UpdateHorizonRound();
    void UpdateHorizonRect();
    void UpdateHorizonCommon();

    int m_iPanelKind = 0;
    CSpriteItem* m_pBezel = nullptr;
    CSpriteItem* m_pRollPointer = nullptr;
    CSpriteItem* m_pLadder[16] = {};
    CSpriteItem* m_pRectFrame = nullptr;
    CSpriteItem* m_pRectRollPointer = nullptr;
    CSpriteItem* m_pRectSymbol = nullptr;
    CSpriteItem* m_pRectRollScale = nullptr;
    CSpriteItem* m_pRectEdge[4] = {};
    CSpriteItem* m_pCompactFrame = nullptr;
    CSpriteItem* m_pCompactRollPointer = nullptr;
    CSpriteItem* m_pCompactSymbol = nullptr;
    CSpriteItem* m_pCompactRollScale = nullptr;
    CSpriteItem* m_pCompactEdge[4] = {};
    CSpriteItem* m_pCompactLadder[16] = {};
    int m_iX = 0, m_iY = 0;
    int m_iCentreX = 254, m_iCentreY = 353;
    int m_iCompactCentreX = 104, m_iCompactCentreY = 387;
    float m_fRoll = 0.0f;    // bank, radians
    float m_fPitch = 0.0f;   // radians
    CgmVB* m_pRectSky = nullptr;
    CgmVB* m_pRectGround = nullptr;
    CgmVB* m_pRectLine = nullptr;
    CgmVB* m_pRoundSky = nullptr;
    CgmVB* m_pRoundGround = nullptr;
    CgmVB* m_pRoundLine = nullptr;
    CgmVB* m_pCompactSky = nullptr;
    CgmVB* m_pCompactGround = nullptr;
    CgmVB* m_pCompactLine = nullptr;

private:
    void CreateRound();
    void CreateRect();
    void CreateCommon();
    // The bank and pitch to draw: the members when they are usable numbers, else the last
    // usable ones.
    void TakeAttitude(float* pitch, float* roll);
    void UpdateHorizon(int variant, CgmVB* sky, CgmVB* ground, CgmVB* line, CSpriteItem* const* ladder, int lx,
                       int ly);
    void DrawHorizon(CgmVB* sky, CgmVB* ground, CgmVB* line, int clockwiseCull);

    float m_fGoodPitch = 0.0f;
    float m_fGoodRoll = 0.0f;
};
