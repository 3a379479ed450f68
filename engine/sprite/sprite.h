// CgmSprite: a textured, coloured quad placed in a virtual screen of 640 × 480 units whatever
// the real client size, drawn from a four-vertex buffer of pre-transformed vertices that is
// rewritten whenever a property changes.
#pragma once
#include <cstdint>

#include "engine/graph/vb.h"
#include "platform/gfx/device.h"

class CTexture;

// The sprite vertex: pre-transformed position, diffuse colour, one texture coordinate.
struct SpriteVertex {
    float x, y, z, rhw;
    uint32_t diffuse;   // A in the top byte, then R, G, B
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 28, "sprite vertices are 28 bytes");
constexpr gfx::DWORD kSpriteFVF = gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1;  // 0x144

class CgmSprite {
public:
    CgmSprite();
    virtual ~CgmSprite();
    CgmSprite(const CgmSprite&) = delete;
    CgmSprite& operator=(const CgmSprite&) = delete;

    // Sets everything (texture size only when above 0; texel rectangle as in SetRect), makes a
    // new buffer and writes it. 1, or ERR_FAIL when the buffer cannot be made.
    int Setup(CTexture* tex, int texW, int texH, int x, int y, int w, int h, int uL, int vT, int uR, int vB,
              int alphaBlend, int r, int g, int b, int a, int visible);
    // Replaces the buffer by a new one and writes it. 1 or ERR_FAIL.
    int CreateBuffer();

    // Position, size and texel rectangle u..uR, v..vB (uR, vB of 0 or less: u + w, v + h).
    int SetRect(int x, int y, int w, int h, int u, int v, int uR = -1, int vB = -1);
    // Inclusive texel rectangle.
    int SetUVRect(int uL, int vT, int uR, int vB);
    // Texel origin with the sprite's own size as extent.
    int SetUV(int u, int v);
    int SetPos(int x, int y);
    int SetPosF(float x, float y);
    int SetPosYF(float y);
    int SetSize(int w, int h);
    int SetSizeF(float w, float h);
    // Texture; the size only when above 0 (texture coordinates are not recomputed).
    int SetTexture(CTexture* tex, int texW, int texH);
    int SetColor(int r, int g, int b, int a);
    int SetAlpha(int a);
    // Turns the four corners by angle radians (clockwise on screen) about (x + pivotX,
    // y + pivotY), once: the next setter writes the plain quad again.
    int SetRotation(float x, float y, float pivotX, float pivotY, float angle);
    int SetRenderStates();
    int Draw();
    int DrawNoStates();

    // The four vertices for the current client size, as the buffer receives them.
    void BuildVertices(SpriteVertex out[4]) const;
    // Rewrites the buffer (nothing without one).
    void UpdateVertices();

    CTexture* m_pTexture = nullptr;
    float m_fTexW = 512, m_fTexH = 512;
    float m_fX = 0, m_fY = 0;
    float m_fW = 0, m_fH = 0;
    float m_fU0 = 0, m_fV0 = 0, m_fU1 = 1, m_fV1 = 1;
    int m_iA = 255, m_iR = 255, m_iG = 255, m_iB = 255;
    int m_bVisible = 1;
    int m_bAlphaBlend = 0;
    int m_bAlphaTest = 0;
    int m_bLinearFilter = 1;
    int m_bWrap = 1;
    int m_bDepthTest = 0;
    CgmVB* m_pVB = nullptr;

private:
    void Submit();
    gfx::VertexBuffer* Vertices() const { return m_pVB != nullptr ? m_pVB->m_pVertexBuffer : nullptr; }
};
