// The lesson menu, the hub of the career: a bar of six tabs over one framed panel, and a box
// that asks whether to fly the next lesson of the career. The lesson itself is chosen by the
// briefing from the career order.
#pragma once
#include "career/tab_panel.h"
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CObjScn0901 : public CObjScene {
public:
    static constexpr int kTabs = 6;
    static constexpr int kBoxOpen = 10;   // added to the tab while the box is open

    explicit CObjScn0901(void* pParam = nullptr);
    ~CObjScn0901() override;
    int Create() override;
    int UpdateProc() override;
    int AddRender() override;
    int Render() override;

    // The tab shown, plus kBoxOpen while the confirmation box is open.
    int m_iTab = 0;
    CTabPanel* m_pPanel[kTabs] = {};

    CSpriteItem* m_pDim = nullptr;
    CSpriteItem* m_pWall = nullptr;
    CSpriteItem* m_pFrame[10] = {};       // 4 corners, 4 edges, fill, the status tab's separator
    CSpriteItem* m_pTabArrow[4] = {};
    CSpriteItem* m_pTab[kTabs] = {};
    CSpriteItem* m_pHelpBar[5] = {};
    CSpriteItem* m_pHelpButton[2] = {};
    CSpriteItem* m_pBox[9] = {};
    CSpriteItem* m_pBoxItem[8] = {};

private:
    void MenuStep();
    void ShowTabs();
};
