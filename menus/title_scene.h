// The title screen: title music, a pulsing "press start" line, then new game, load game and
// quit; left alone it plays one of the two demo recordings. And the still picture that leads
// back to the title.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CObjScn0103 : public CObjScene {
public:
    static constexpr int kIdleSteps = 1200;

    explicit CObjScn0103(void* pParam = nullptr);
    ~CObjScn0103() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    CSpriteItem m_Background;
    CSpriteItem m_TitleLogo;
    CSpriteItem m_PressStart;
    CSpriteItem m_Item[3];
    CSpriteItem m_Cursor;
    int m_iCursor = 0;
    int m_iAlpha = 0;
    int m_iAlphaStep = 0;
    int m_bBlinkOn = 0;
    int m_iBlinkCount = 0;
    int m_iBlinkToggles = 0;
    int m_bGlide = 0;

    // Which demo recording plays next: flipped before each demo, 1 plays "ReplayData01.sav".
    static int s_iDemoToggle;

private:
    void ShowItems();
    void PlaceCursor();
    // Loads the next demo recording and hands over to its loading screen; 0 (nothing changed
    // but the toggle) when the recording cannot be read.
    int StartDemo();
};

class CObjScn0104 : public CObjScene {
public:
    explicit CObjScn0104(void* pParam = nullptr);
    ~CObjScn0104() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override { return RenderBackground(); }
};

// The demo recordings the title plays in turn.
extern const char* const kDemoRecordings[2];
