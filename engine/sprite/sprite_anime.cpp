/*
 * CgmSpriteAnime plays a frame animation on one CgmSprite it owns. SetTextureInfo records the
 * texture name and builds a grid of 170-unit cells, SetFrames turns cell numbers into texel
 * rectangles and builds a new sprite, and Update advances time and moves the sprite's texel origin
 * to the current frame. Most setters store their values for the next sprite and pass them to the
 * current one. CgmNamedSprite is a sprite that keeps a copy of its texture name. CSpriteItem is a
 * sprite that either draws itself or, when made animated, forwards its setters and drawing to an
 * owned CgmSpriteAnime.
 */
#include "engine/sprite/sprite_anime.h"

#include <cstring>

#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"

namespace {

// Heap copy with its terminator, freed by the caller with delete[]; a null name gives null and
// length 0.
char* CopyName(const char* name, int* len) {
    if (name == nullptr) {
        *len = 0;
        return nullptr;
    }
    const size_t n = std::strlen(name);
    char* copy = new char[n + 1];
    std::memcpy(copy, name, n + 1);
    *len = static_cast<int>(n);
    return copy;
}

// Null without a texture manager or a name, so a sprite built before any name was set has no
// texture.
CTexture* TextureNamed(const char* name) {
    CTexMan* texMan = GetTexMan();
    return texMan != nullptr && name != nullptr ? texMan->GetTexture(name) : nullptr;
}

}  // namespace

// ---- CgmSpriteAnime ----

CgmSpriteAnime::CgmSpriteAnime() { DebugPrintf("### CgmSpriteAnime::CgmSpriteAnime(): Started. \n"); }

// Owns the frame table, the cells, the name copy and the sprite.
CgmSpriteAnime::~CgmSpriteAnime() {
    DebugPrintf("### CgmSpriteAnime::~CgmSpriteAnime(): Started. \n");
    delete[] m_pFrames;
    delete[] m_pCells;
    delete[] m_pszTexName;
    delete m_pSprite;
}

// Only asks the texture manager to load; the current sprite keeps its texture until SetFrames
// builds a new one.
void CgmSpriteAnime::LoadTexture(const char* name) {
    CTexMan* texMan = GetTexMan();
    if (name != nullptr && texMan != nullptr) texMan->NewLoad(name);
}

void CgmSpriteAnime::SetTextureInfo(const char* name, int texW, int texH) {
    delete[] m_pszTexName;
    m_pszTexName = CopyName(name, &m_iNameLen);
    m_iTexW = texW;
    m_iTexH = texH;
    m_fCellSize = 170.0f;
    // The cell table is built on the first call only; later calls change the name and texture size
    // but keep the cells, while m_fCellSize is set to 170 every time.
    if (m_pCells == nullptr) {
        m_pCells = new Cell[kCellCount];
        for (int k = 0; k < kCellCount; ++k) m_pCells[k] = {0, 0, 0, 0};
        // The first nine cells form a 3 × 3 grid read row by row, and the rest stay zero: cell 5
        // is column 2, row 1, giving (340, 170) to (510, 340).
        for (int k = 0; k < 9; ++k) {
            const float col = static_cast<float>(k % 3), row = static_cast<float>(k / 3);
            m_pCells[k] = {m_fCellSize * col, m_fCellSize * row, m_fCellSize * (col + 1), m_fCellSize * (row + 1)};
        }
    }
}

int CgmSpriteAnime::SetFrames(int count, const int* cells, const int* durations, int loop) {
    // The old table and sprite go first, so even a rejected table leaves a fresh sprite and no
    // frames.
    delete[] m_pFrames;
    m_pFrames = nullptr;
    m_iFrameCount = 0;
    delete m_pSprite;
    m_pSprite = nullptr;

    // Needs the cells from SetTextureInfo, a cell list and a positive count; one bad cell number
    // rejects the whole table.
    bool valid = m_pCells != nullptr && cells != nullptr && count > 0;
    for (int i = 0; valid && i < count; ++i) {
        if (cells[i] < 0 || cells[i] >= kCellCount) {
            DebugPrintf("### CgmSpriteAnime::SetFrames(): ERROR !! cell %d of frame %d is not a cell. \n", cells[i], i);
            valid = false;
        }
    }
    if (valid) {
        m_iFrameCount = count;
        m_bLoop = loop;
        m_pFrames = new Frame[static_cast<size_t>(count)];
        for (int i = 0; i < count; ++i) {
            const Cell& c = m_pCells[cells[i]];
            // Each frame is its cell moved by the offset (m_iU, m_iV): cell 1 with offset (0, 340)
            // gives (170, 340) to (340, 510). Without a duration list, every frame lasts 1.
            m_pFrames[i] = {cells[i], durations != nullptr ? durations[i] : 1, static_cast<float>(m_iU) + c.fLeft,
                            static_cast<float>(m_iV) + c.fTop, static_cast<float>(m_iU) + c.fRight,
                            static_cast<float>(m_iV) + c.fBottom};
        }
        // A shorter table than before starts again from its first frame.
        if (m_iFrame >= m_iFrameCount || m_iFrame < 0) {
            m_iFrame = 0;
            m_fTime = 0;
        }
    }

    // Without a frame table the sprite shows the texel rectangle at the offset, of its own size.
    int uL = m_iU, vT = m_iV, uR = -1, vB = -1;
    // The current frame's right and bottom become SetRect's exclusive edges.
    if (m_pFrames != nullptr) {
        const Frame& f = m_pFrames[m_iFrame];
        uL = static_cast<int>(f.fLeft);
        vT = static_cast<int>(f.fTop);
        uR = static_cast<int>(f.fRight);
        vB = static_cast<int>(f.fBottom);
    }
    m_pSprite = new CgmSprite;
    // Returns Setup's result: 1, or the failure code when no buffer could be made.
    return m_pSprite->Setup(TextureNamed(m_pszTexName), m_iTexW, m_iTexH, m_iX, m_iY, m_iW, m_iH, uL, vT, uR, vB,
                            m_bAlphaBlend, m_iR, m_iG, m_iB, m_iA, m_bVisible);
}

int CgmSpriteAnime::Update() {
    // Time advances on every call, even when there is no sprite or frame table.
    m_fTime += m_fStep;
    if (m_pSprite == nullptr || m_pFrames == nullptr) return 1;
    const Frame& f = m_pFrames[m_iFrame];
    // Only the frame's left and top are passed, so the texel extent here comes from m_iW and m_iH,
    // and the frame shown is the one from before any advance below.
    m_pSprite->SetRect(m_iX, m_iY, m_iW, m_iH, static_cast<int>(f.fLeft), static_cast<int>(f.fTop));
    const int div = m_iSpeedDiv > 0 ? m_iSpeedDiv : 1;
    // Integer threshold: duration 10 with m_iSpeedDiv 3 gives 3, so with m_fStep 1 the frame
    // changes on the third call after a reset. A divisor of 0 or less counts as 1.
    if (static_cast<int>(m_fTime) < f.iDuration / div) return 1;
    // Looping wraps from the last frame back to frame 0.
    if (m_bLoop) {
        m_fTime = 0;
        m_iFrame = m_iFrame + 1 < m_iFrameCount ? m_iFrame + 1 : 0;
    } else if (m_iFrame + 1 < m_iFrameCount) {
        ++m_iFrame;
        m_fTime = 0;
    } else {
        // Without looping, the last frame stays; m_bFinished is set and time restarts, so this
        // branch repeats on later calls.
        m_bFinished = 1;
        m_fTime = 0;
    }
    return 1;
}

void CgmSpriteAnime::Draw() {
    if (m_pSprite != nullptr) m_pSprite->Draw();
}

void CgmSpriteAnime::SetRect(int x, int y, int w, int h, int u, int v) {
    m_iX = x;
    m_iY = y;
    // A width or height of 0 is stored as 170, one cell, while the current sprite still gets w and
    // h as given.
    m_iW = w != 0 ? w : 170;
    m_iH = h != 0 ? h : 170;
    m_iU = u;
    m_iV = v;
    if (m_pSprite != nullptr) m_pSprite->SetRect(x, y, w, h, u, v);
}

void CgmSpriteAnime::SetColor(int r, int g, int b, int a) {
    m_iR = r;
    m_iG = g;
    m_iB = b;
    m_iA = a;
    if (m_pSprite != nullptr) m_pSprite->SetColor(r, g, b, a);
}

// Goes only to the current sprite: m_iA is not changed, so a sprite built by a later SetFrames
// uses m_iA again.
void CgmSpriteAnime::SetAlpha(int a) {
    if (m_pSprite != nullptr) m_pSprite->SetAlpha(a);
}

void CgmSpriteAnime::SetAlphaBlend(int flag) {
    m_bAlphaBlend = flag;
    if (m_pSprite != nullptr) m_pSprite->m_bAlphaBlend = flag;
}

void CgmSpriteAnime::SetVisible(int flag) {
    m_bVisible = flag;
    if (m_pSprite != nullptr) m_pSprite->m_bVisible = flag;
}

// ---- CgmNamedSprite ----

CgmNamedSprite::~CgmNamedSprite() { delete[] m_pszName; }

// The loader's result, or 0 without a texture manager.
int CgmNamedSprite::LoadTexture(const char* name) {
    CTexMan* texMan = GetTexMan();
    return texMan != nullptr ? texMan->NewLoad(name) : 0;
}

void CgmNamedSprite::SetTextureName(const char* name, int texW, int texH) {
    delete[] m_pszName;
    m_pszName = CopyName(name, &m_iNameLen);
    // The texture is looked up by the stored copy; texture coordinates stay fractions of the old
    // size, as with CgmSprite::SetTexture.
    CgmSprite::SetTexture(TextureNamed(m_pszName), texW, texH);
}

// ---- CSpriteItem ----

CSpriteItem::CSpriteItem(int animated) : m_bAnimated(animated) {
    // Only an animated item owns an animation; the destructor deletes it whether or not one was
    // made.
    if (animated) m_pAnime = new CgmSpriteAnime;
}

CSpriteItem::~CSpriteItem() { delete m_pAnime; }

int CSpriteItem::SetTexture(CTexture* tex, int texW, int texH) {
    CgmSprite::SetTexture(tex, texW, texH);
    return 1;
}

int CSpriteItem::SetRect(int x, int y, int w, int h, int u, int v, int uR, int vB) {
    // An animated item ignores uR and vB, and its own rectangle stays unchanged.
    if (m_bAnimated && m_pAnime != nullptr) m_pAnime->SetRect(x, y, w, h, u, v);
    else CgmSprite::SetRect(x, y, w, h, u, v, uR, vB);
    return 1;
}

void CSpriteItem::SetAlphaBlend(int flag) {
    if (m_bAnimated && m_pAnime != nullptr) m_pAnime->SetAlphaBlend(flag);
    // The item's own flag is set in both modes, whereas SetColor below changes only the animation
    // when the item is animated.
    m_bAlphaBlend = flag;
}

int CSpriteItem::SetColor(int r, int g, int b, int a) {
    if (m_bAnimated && m_pAnime != nullptr) m_pAnime->SetColor(r, g, b, a);
    else CgmSprite::SetColor(r, g, b, a);
    return 1;
}

void CSpriteItem::SetVisible(int flag) {
    if (m_bAnimated && m_pAnime != nullptr) m_pAnime->SetVisible(flag);
    m_bVisible = flag;
}

// Animated items draw only the animation's sprite, never their own quad; an animated item without
// an animation draws nothing.
int CSpriteItem::Render() {
    if (m_bAnimated) {
        if (m_pAnime != nullptr) m_pAnime->Draw();
    } else {
        Draw();
    }
    return 1;
}
