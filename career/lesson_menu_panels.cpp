// The panel of each lesson-menu tab.
#include <new>

#include "career/tab_panel.h"

CTabPanel* MakeLessonMenuPanel(int tab) {
    switch (tab) {
        default:
            // Tabs whose content is not part of the game yet show the empty frame.
            return new (std::nothrow) CTabPanel;
    }
}
