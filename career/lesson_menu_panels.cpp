// The panel of each lesson-menu tab.
#include <new>

#include "career/logbook_list.h"
#include "career/panel_card.h"
#include "career/panel_map.h"
#include "career/panel_plane.h"
#include "career/panel_record.h"
#include "career/status_panel.h"
#include "career/tab_panel.h"

namespace {

// The logbook tab: the logbook window, scrolled with the up and down keys.
class CLogTab : public CTabPanel {
public:
    int Create() override { return m_Log.Create(); }
    int Update(CCommandList* pList) override { return m_Log.Update(pList); }
    int Render() override { return m_Log.Render(); }

    CPanelLog m_Log;
};

}  // namespace

CTabPanel* MakeLessonMenuPanel(int tab) {
    switch (tab) {
        case 0:
            return new (std::nothrow) CPanelStatus;
        case 1:
            return new (std::nothrow) CLogTab;
        case 2: return new (std::nothrow) CPanelRecord;
        case 3: return new (std::nothrow) CPanelMap;
        case 4: return new (std::nothrow) CPanelPlane;
        case 5: return new (std::nothrow) CPanelCard;
        default:
            // A tab without a panel of its own shows the empty frame.
            return new (std::nothrow) CTabPanel;
    }
}
