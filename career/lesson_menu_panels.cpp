// The panel of each lesson-menu tab.
#include <new>

#include "career/logbook_list.h"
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
        default:
            // The record, map, aircraft and pilot-card tabs show the empty frame until their
            // panels are part of the game.
            return new (std::nothrow) CTabPanel;
    }
}
