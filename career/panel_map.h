// Tab 3 of the lesson menu: the map of the world in a 460 x 256 window, scrolled with the held
// direction keys, zoomed in four steps, with twenty name labels pinned to it.
#pragma once
#include "career/tab_common.h"
#include "career/tab_panel.h"

class CCommandList;
class CSpriteItem;

struct MapLabel {
    int iMapX, iMapY;   // the point it is pinned to, in texels of "map01.dds"
    int iW, iH;
    int iU, iV;         // texel origin in "09-04.dds"
    int iDX, iDY;       // offset from the point to the label's top-left corner
    int iMaxZoom;       // shown at zoom levels 0 up to this
};

class CPanelMap : public CTabPanel {
public:
    static constexpr int kLabelCount = 20;
    static constexpr int kWindowX = 90, kWindowY = 102, kWindowW = 460, kWindowH = 256;
    static constexpr int kMapSize = 1024;
    static const MapLabel kLabels[kLabelCount];

    CPanelMap() = default;
    ~CPanelMap() override;

    int Create() override;
    int Update(CCommandList* pList) override;
    int Render() override;

    // Map texels per screen pixel at a zoom level.
    static float Scale(int zoom) { return static_cast<float>(zoom) * 0.5f + 0.5f; }

    float m_fViewX = 685.0f;
    float m_fViewY = 286.0f;
    int m_iZoom = 0;
    TabHelpSprites m_Help;
    CSpriteItem* m_pHint[4] = {};
    CSpriteItem* m_pMap = nullptr;
    CSpriteItem* m_pLabels[kLabelCount] = {};

private:
    void Place();
};
