// Pieces the lesson menu's tab panels share: the help buttons in the menu's help bar, the
// window viewport a panel clips its page to, and the sound cue of a tab.
#pragma once

class CSpriteItem;
class CCommandList;

// The two button icons and their labels in the help bar, as every tab from the record table
// on shows them: icons from "09-00.dds", labels from "09-01.dds".
struct TabHelpSprites {
    CSpriteItem* pIcon[2] = {};
    CSpriteItem* pLabel[2] = {};

    TabHelpSprites() = default;
    ~TabHelpSprites();
    TabHelpSprites(const TabHelpSprites&) = delete;
    TabHelpSprites& operator=(const TabHelpSprites&) = delete;

    void Create();
    void Render();
};

// A new sprite of the 640 x 480 screen (see SetupMenuSprite), or null when none can be made.
CSpriteItem* NewTabSprite(const char* tex, int texW, int texH, int x, int y, int w, int h, int u, int v,
                          int alphaBlend);

// The pad's held directions, beside the keyboard's MENU_UP_HELD and its neighbours.
constexpr int kPadUpHeld = 41, kPadDownHeld = 42, kPadLeftHeld = 43, kPadRightHeld = 44;

// The code of command i (1..count) of the list, or 0.
int TabCommand(const CCommandList& list, int i);

// The client area's size (640 x 480 without a graphics manager).
void TabClientSize(int* w, int* h);
// Sets the device viewport in pixels of the client area, depth 0 to 1.
void SetTabViewport(int x, int y, int w, int h);
