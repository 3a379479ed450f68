// Animated and named sprites, and CSpriteItem, the sprite every screen uses: a plain sprite or,
// when made animated, an animation behind the same operations.
#pragma once
#include "engine/sprite/sprite.h"

// An animation: an inner sprite whose texel origin steps through a table of frames taken from
// a 3 × 3 grid of 170-texel cells.
class CgmSpriteAnime {
public:
    struct Frame {
        int iCell;
        int iDuration;   // in update calls
        float fLeft, fTop, fRight, fBottom;
    };
    struct Cell {
        float fLeft, fTop, fRight, fBottom;
    };
    static constexpr int kCellCount = 10;   // the grid's nine and one empty cell

    CgmSpriteAnime();
    virtual ~CgmSpriteAnime();
    CgmSpriteAnime(const CgmSpriteAnime&) = delete;
    CgmSpriteAnime& operator=(const CgmSpriteAnime&) = delete;

    void LoadTexture(const char* name);
    void SetTextureInfo(const char* name, int texW, int texH);
    // Builds the frame table (cells[i], durations[i] or 1 each) and a new inner sprite; the
    // result of the inner Setup, or 0 when no sprite could be made.
    int SetFrames(int count, const int* cells, const int* durations, int loop);
    void ResetStep() { m_fStep = 1.0f; }
    int Update();
    void Draw();
    void SetRect(int x, int y, int w, int h, int u, int v);
    void SetColor(int r, int g, int b, int a);
    void SetAlpha(int a);
    void SetAlphaBlend(int flag);
    void SetVisible(int flag);

    CgmSprite* m_pSprite = nullptr;
    char* m_pszTexName = nullptr;
    int m_iTexW = 0, m_iTexH = 0;
    int m_iX = 0, m_iY = 0, m_iW = 0, m_iH = 0;
    int m_iU = 0, m_iV = 0;
    int m_bVisible = 1;
    int m_bAlphaBlend = 0;
    int m_iR = 255, m_iG = 255, m_iB = 255, m_iA = 255;
    Frame* m_pFrames = nullptr;
    int m_iFrameCount = 0;
    int m_iFrame = 0;
    int m_iSpeedDiv = 1;
    int m_bLoop = 1;
    float m_fTime = 0;
    float m_fStep = 0;
    int m_bFinished = 0;
    float m_fCellSize = 0;
    Cell* m_pCells = nullptr;
    int m_iNameLen = 0;
};

// A sprite that keeps the file name of its texture.
class CgmNamedSprite : public CgmSprite {
public:
    CgmNamedSprite() = default;
    ~CgmNamedSprite() override;
    CgmNamedSprite(const CgmNamedSprite&) = delete;
    CgmNamedSprite& operator=(const CgmNamedSprite&) = delete;
    int LoadTexture(const char* name);
    void SetTextureName(const char* name, int texW, int texH);

    char* m_pszName = nullptr;
    int m_iNameLen = 0;
};

class CSpriteItem : public CgmSprite {
public:
    explicit CSpriteItem(int animated = 0);
    ~CSpriteItem() override;
    CSpriteItem(const CSpriteItem&) = delete;
    CSpriteItem& operator=(const CSpriteItem&) = delete;

    int SetTexture(CTexture* tex, int texW, int texH);
    // An animated item hands x, y, w, h, u, v to its animation and drops uR and vB.
    int SetRect(int x, int y, int w, int h, int u, int v, int uR = -1, int vB = -1);
    void SetAlphaBlend(int flag);
    int SetColor(int r, int g, int b, int a);
    void SetVisible(int flag);
    int Render();

    CgmSpriteAnime* m_pAnime = nullptr;
    int m_bAnimated = 0;
};
