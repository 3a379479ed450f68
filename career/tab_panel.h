// The panels of the lesson menu's tabs. The menu owns one panel per tab and talks to each
// through this interface only, so a tab's content can be built on its own: a panel that has
// nothing to show yet is this base, which draws and does nothing.
#pragma once

class CCommandList;

class CTabPanel {
public:
    CTabPanel() = default;
    virtual ~CTabPanel() = default;
    CTabPanel(const CTabPanel&) = delete;
    CTabPanel& operator=(const CTabPanel&) = delete;

    // Builds the panel once, when the menu is made.
    virtual int Create() { return 1; }
    // The step's menu commands, only while the panel is shown and no box covers it.
    virtual int Update(CCommandList* /*pList*/) { return 1; }
    virtual int Render() { return 1; }
    // Called every step of the menu whatever the tab: the aircraft viewer's model swap and
    // the record book's animation keep running behind other tabs.
    virtual int SwapModel() { return 1; }
    virtual int UpdateBook() { return 1; }
    // The 3-D pass, requested every step before the menu's own drawing.
    virtual int Render3D() { return 1; }
};

// The panel of lesson-menu tab 0..5; never null (a plain CTabPanel where a tab has no content).
CTabPanel* MakeLessonMenuPanel(int tab);
