// Tab 4 of the lesson menu: the aircraft viewer. One of the six base aircraft turns slowly
// with its shadow beneath it; left and right step through the aircraft the pilot has opened,
// keys 1 and Q move the camera in and out.
#pragma once
#include "career/tab_common.h"
#include "career/tab_panel.h"

class CCommandList;
class CSpriteItem;

struct ViewerAircraft {
    const char* szModel;
    const char* szTexture;
    float fStartDistance;
    float fMinDistance;
    float fShadowHeight;
};

class CPanelPlane : public CTabPanel {
public:
    static constexpr int kAircraftCount = 6;
    static constexpr float kMaxDistance = 300.0f;
    static const ViewerAircraft kAircraft[kAircraftCount];

    CPanelPlane() = default;
    ~CPanelPlane() override;

    int Create() override;
    int Update(CCommandList* pList) override;
    int SwapModel() override;
    int Render3D() override;
    int Render() override;

    // Whether the pilot may look at aircraft i (aircraft 0 always).
    static int IsAvailable(int i);
    // The aircraft before or after from (dir -1 or +1) that is available; each is tried once,
    // so a record with nothing open stays on aircraft 0.
    static int StepAircraft(int from, int dir);

    // Draws one pass of the aircraft's model: 1 the shadow, 0 the model. 0 when not loaded.
    int RenderPlane(int aircraft, int pass);

    int m_iLoadState = 0;
    int m_iChosen = 0;
    int m_iShown = -1;
    float m_fDistance = 20.0f;
    float m_fTurn = 0.0f;
    int m_bModelReady = 1;
    TabHelpSprites m_Help;
    CSpriteItem* m_pBackground = nullptr;
    CSpriteItem* m_pCaptions[6] = {};
    CSpriteItem* m_pStrips[7] = {};   // the name, then the six data strips
    CSpriteItem* m_pArrows[2] = {};
    CSpriteItem* m_pLoading = nullptr;

private:
    void SetStrips();
};
