// Tab 0 of the lesson menu: the pilot's name, the last lesson passed, the next lesson of the
// career and the total flight time, filled once when the menu is made.
#pragma once
#include "career/tab_panel.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"

class CPilotNameLabel;

class CPanelStatus : public CTabPanel {
public:
    CPanelStatus() = default;
    ~CPanelStatus() override;

    int Create() override;
    int Render() override;

    CSpriteItem* m_pHelpIcon[2] = {};
    CSpriteItem* m_pHelpLabel[2] = {};
    CSpriteItem* m_pCaption[12] = {};
    CPilotNameLabel* m_pName = nullptr;
    CSpriteItem* m_pLastIcon = nullptr;
    CSpriteItem* m_pLastTitle = nullptr;
    CSpriteItem* m_pNextIcon = nullptr;
    CSpriteItem* m_pNextTitle = nullptr;
    CNumberDisplay* m_pLastMark = nullptr;
    CNumberDisplay* m_pNextMark = nullptr;
    CNumberDisplay* m_pHours = nullptr;
    CNumberDisplay* m_pMinutes = nullptr;
    // The last lesson passed as the panel was made.
    int m_iLast = 0;
};
