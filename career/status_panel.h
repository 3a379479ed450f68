// The status tab of the lesson menu: the pilot's name, the last lesson passed and the next one
// of the career (course mark, title and number), and the total flight time.
#pragma once
#include "engine/sprite/sprite_anime.h"

class CNumberDisplay;
class CPilotNameLabel;

class CPanelStatus {
public:
    static constexpr int kCaptions = 12;

    CPanelStatus() = default;
    ~CPanelStatus();
    CPanelStatus(const CPanelStatus&) = delete;
    CPanelStatus& operator=(const CPanelStatus&) = delete;

    // Built once from the progress record; not refreshed while the menu runs.
    int Create();
    int Render();

    CSpriteItem* m_pHelpIcon[2] = {};
    CSpriteItem* m_pHelpLabel[2] = {};
    CSpriteItem* m_pCaption[kCaptions] = {};
    CPilotNameLabel* m_pName = nullptr;
    CSpriteItem* m_pLastIcon = nullptr;
    CSpriteItem* m_pLastTitle = nullptr;
    CSpriteItem* m_pNextIcon = nullptr;
    CSpriteItem* m_pNextTitle = nullptr;
    CNumberDisplay* m_pLastMark = nullptr;
    CNumberDisplay* m_pNextMark = nullptr;
    CNumberDisplay* m_pHours = nullptr;
    CNumberDisplay* m_pMinutes = nullptr;
};
