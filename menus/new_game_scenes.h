// The two scenes that open a new game: the prologue (text scrolling over the background flight
// behind a darkening veil, with music and narration) and the introduction to the name entry.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CObjScn0301 : public CObjScene {
public:
    static constexpr int kRows = 16;
    static constexpr int kRowOffset[kRows] = {0, 50, 100, 200, 300, 350, 450, 500, 550, 600, 650, 700, 800, 850, 950, 1000};
    static constexpr int kScrollEnd = -1100;

    explicit CObjScn0301(void* pParam = nullptr);
    ~CObjScn0301() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    CSpriteItem m_Veil;
    CSpriteItem m_Row[kRows];
    float m_fScroll = 500.0f;
    int m_iScroll = 500;
    int m_iFrame = 0;

    // The veil's alpha, kept beside the scene.
    static int s_iVeilAlpha;

private:
    void PlaceRows();
};

class CObjScn0302 : public CObjScene {
public:
    explicit CObjScn0302(void* pParam = nullptr);
    ~CObjScn0302() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    CSpriteItem m_Back;
    CSpriteItem m_Panel;
    CSpriteItem m_Text[4];
};
