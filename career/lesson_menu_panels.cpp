// The panel of each lesson-menu tab.
#include <new>

#include "career/panel_card.h"
#include "career/panel_map.h"
#include "career/panel_plane.h"
#include "career/panel_record.h"
#include "career/tab_panel.h"

CTabPanel* MakeLessonMenuPanel(int tab) {
    switch (tab) {
        case 2: return new (std::nothrow) CPanelRecord;
        case 3: return new (std::nothrow) CPanelMap;
        case 4: return new (std::nothrow) CPanelPlane;
        case 5: return new (std::nothrow) CPanelCard;
        default:
            // Tabs whose content is not part of the game yet show the empty frame.
            return new (std::nothrow) CTabPanel;
    }
}
