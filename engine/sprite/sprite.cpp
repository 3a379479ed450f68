/*
 * Draws a textured, tinted rectangle given in a 640 × 480 virtual screen. Setters store position,
 * size, texel rectangle and colour, and each one rewrites a four-vertex triangle-fan buffer scaled
 * to the current client size. Setup or CreateBuffer must run before anything reaches the buffer;
 * until then setters only store values. Drawing is split into SetRenderStates, which configures
 * depth, alpha test, filtering, addressing and blending of texture × diffuse, and Submit, which
 * binds the texture and renders the buffer; DrawNoStates skips the first, so a run of sprites can
 * share one state setup.
 */
#include "engine/sprite/sprite.h"

#include <cmath>
#include <cstring>

#include "engine/graph/graph_man.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"

namespace {

// Null without a graphics manager; the drawing methods then return without touching the device.
gfx::Device* TheDevice() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr; }

// Falls back to 640 × 480, where virtual units map one to one onto pixels.
void ClientSize(float* w, float* h) {
    if (g_pGraphMan != nullptr) {
        *w = static_cast<float>(g_pGraphMan->m_rcClient.Width());
        *h = static_cast<float>(g_pGraphMan->m_rcClient.Height());
    } else {
        *w = 640.0f;
        *h = 480.0f;
    }
}

}  // namespace

CgmSprite::CgmSprite() = default;

// The sprite owns its buffer; this destructor and CreateBuffer are where it is freed.
CgmSprite::~CgmSprite() { delete m_pVB; }

int CgmSprite::Setup(CTexture* tex, int texW, int texH, int x, int y, int w, int h, int uL, int vT, int uR, int vB,
                     int alphaBlend, int r, int g, int b, int a, int visible) {
    m_pTexture = tex;
    // Texture size is stored before SetRect, which divides the texel rectangle by it; a size of 0
    // or less keeps the previous one, 512 by default.
    if (texW > 0) m_fTexW = static_cast<float>(texW);
    if (texH > 0) m_fTexH = static_cast<float>(texH);
    m_bAlphaBlend = alphaBlend;
    m_iR = r;
    m_iG = g;
    m_iB = b;
    m_iA = a;
    m_bVisible = visible;
    // SetRect writes into any old buffer first; CreateBuffer then replaces it and writes the same
    // vertices again.
    SetRect(x, y, w, h, uL, vT, uR, vB);
    return CreateBuffer();
}

int CgmSprite::CreateBuffer() {
    // The old buffer goes first, so after a failure the sprite has none, and later setters and
    // draws skip it.
    delete m_pVB;
    m_pVB = nullptr;
    if (g_pGraphMan == nullptr) return gfx::ERR_FAIL;
    CgmVB* vb = g_pGraphMan->CreateVertexBuffer(4 * sizeof(SpriteVertex), gfx::USAGE_WRITEONLY, kSpriteFVF,
                                                gfx::POOL_MANAGED);
    if (vb == nullptr) return gfx::ERR_FAIL;   // logged by the graphics manager
    // Four vertices drawn as one fan make the two triangles of the quad, (0, 1, 2) and (0, 2, 3).
    vb->m_iPrimType = gfx::PT_TRIANGLEFAN;
    vb->m_iVertexCount = 4;
    vb->m_iStride = sizeof(SpriteVertex);
    vb->m_dwFVF = kSpriteFVF;
    vb->m_iStartVertex = 0;
    vb->m_iPrimCount = 2;
    m_pVB = vb;
    UpdateVertices();
    return 1;
}

void CgmSprite::BuildVertices(SpriteVertex out[4]) const {
    float W, H;
    ClientSize(&W, &H);
    // Virtual to client units: on a 1280 × 960 client, m_fX 100 and m_fW 64 become sx 200 and sw
    // 128.
    const float sx = W * m_fX / 640.0f, sy = H * m_fY / 480.0f;
    const float sw = W * m_fW / 640.0f, sh = H * m_fH / 480.0f;
    // Edges move up and left by half a pixel, the usual alignment of texel centres on pixel
    // centres for pre-transformed vertices; the example above gives left 199.5 and right 327.5.
    const float left = sx - 0.5f, right = sx + sw - 0.5f;
    const float top = sy - 0.5f, bottom = sy + sh - 0.5f;
    // Packs A, R, G, B from the top byte down; each component fills its own byte only when it is
    // within 0..255.
    const uint32_t colour = (static_cast<uint32_t>(m_iA) << 24) | (static_cast<uint32_t>(m_iR) << 16) |
                            (static_cast<uint32_t>(m_iG) << 8) | static_cast<uint32_t>(m_iB);
    // Order is bottom-left, top-left, top-right, bottom-right, the fan order set in CreateBuffer;
    // V1 goes with the bottom edge.
    out[0] = {left, bottom, 0.0f, 1.0f, colour, m_fU0, m_fV1};
    out[1] = {left, top, 0.0f, 1.0f, colour, m_fU0, m_fV0};
    out[2] = {right, top, 0.0f, 1.0f, colour, m_fU1, m_fV0};
    out[3] = {right, bottom, 0.0f, 1.0f, colour, m_fU1, m_fV1};
}

void CgmSprite::UpdateVertices() {
    gfx::VertexBuffer* vb = Vertices();
    if (vb == nullptr) return;
    SpriteVertex v[4];
    BuildVertices(v);
    uint8_t* data = nullptr;
    // Locks the whole buffer; if the lock fails, the old vertices stay.
    if (gfx::Failed(vb->Lock(0, 0, &data, 0)) || data == nullptr) return;
    std::memcpy(data, v, sizeof v);
    vb->Unlock();
}

int CgmSprite::SetRect(int x, int y, int w, int h, int u, int v, int uR, int vB) {
    m_fX = static_cast<float>(x);
    m_fY = static_cast<float>(y);
    m_fW = static_cast<float>(w);
    m_fH = static_cast<float>(h);
    m_fU0 = static_cast<float>(u) / m_fTexW;
    m_fV0 = static_cast<float>(v) / m_fTexH;
    // uR is an exclusive edge: u 24 and w 24 on a 512 texture give U0 24/512 and U1 48/512. A uR
    // of 0 or less falls back to u + w.
    m_fU1 = static_cast<float>(uR > 0 ? uR : u + w) / m_fTexW;
    m_fV1 = static_cast<float>(vB > 0 ? vB : v + h) / m_fTexH;
    UpdateVertices();
    return 1;
}

int CgmSprite::SetUVRect(int uL, int vT, int uR, int vB) {
    m_fU0 = static_cast<float>(uL) / m_fTexW;
    m_fV0 = static_cast<float>(vT) / m_fTexH;
    // Here the right and bottom texels are inclusive, hence the + 1: SetUVRect(24, 0, 47, 24)
    // gives the same U range as the SetRect example.
    m_fU1 = static_cast<float>(uR + 1) / m_fTexW;
    m_fV1 = static_cast<float>(vB + 1) / m_fTexH;
    UpdateVertices();
    return 1;
}

int CgmSprite::SetUV(int u, int v) {
    m_fU0 = static_cast<float>(u) / m_fTexW;
    m_fV0 = static_cast<float>(v) / m_fTexH;
    // The extent is the sprite's size in virtual units, used as a count of texels.
    m_fU1 = (static_cast<float>(u) + m_fW) / m_fTexW;
    m_fV1 = (static_cast<float>(v) + m_fH) / m_fTexH;
    UpdateVertices();
    return 1;
}

int CgmSprite::SetPos(int x, int y) { return SetPosF(static_cast<float>(x), static_cast<float>(y)); }

int CgmSprite::SetPosF(float x, float y) {
    m_fX = x;
    m_fY = y;
    UpdateVertices();
    return 1;
}

int CgmSprite::SetPosYF(float y) {
    m_fY = y;
    UpdateVertices();
    return 1;
}

int CgmSprite::SetSize(int w, int h) { return SetSizeF(static_cast<float>(w), static_cast<float>(h)); }

int CgmSprite::SetSizeF(float w, float h) {
    m_fW = w;
    m_fH = h;
    UpdateVertices();
    return 1;
}

int CgmSprite::SetTexture(CTexture* tex, int texW, int texH) {
    m_pTexture = tex;
    if (texW > 0) m_fTexW = static_cast<float>(texW);
    if (texH > 0) m_fTexH = static_cast<float>(texH);
    UpdateVertices();
    return 1;
}

int CgmSprite::SetColor(int r, int g, int b, int a) {
    m_iR = r;
    m_iG = g;
    m_iB = b;
    m_iA = a;
    UpdateVertices();
    return 1;
}

int CgmSprite::SetAlpha(int a) {
    m_iA = a;
    UpdateVertices();
    return 1;
}

int CgmSprite::SetRotation(float x, float y, float pivotX, float pivotY, float angle) {
    gfx::VertexBuffer* vb = Vertices();
    // Without a buffer nothing turns, yet it still returns 1.
    if (vb == nullptr) return 1;
    float W, H;
    ClientSize(&W, &H);
    const float ox = W * x / 640.0f, oy = H * y / 480.0f;
    const float px = W * pivotX / 640.0f, py = H * pivotY / 480.0f;
    const float left = W * m_fX / 640.0f, top = H * m_fY / 480.0f;
    // Corners are taken without BuildVertices' half-pixel shift, and right and bottom sit one
    // pixel in.
    const float right = W * (m_fX + m_fW) / 640.0f - 1.0f, bottom = H * (m_fY + m_fH) / 480.0f - 1.0f;
    const float corners[4][2] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    const float c = std::cos(angle), s = std::sin(angle);
    uint8_t* data = nullptr;
    if (gfx::Failed(vb->Lock(0, 0, &data, 0)) || data == nullptr) return 1;
    SpriteVertex* v = reinterpret_cast<SpriteVertex*>(data);
    for (int i = 0; i < 4; ++i) {
        // Each corner is moved relative to the centre (ox + px, oy + py), turned, and moved back.
        // Only x and y are rewritten, so colour and texture coordinates stay from the last write.
        // With angle π/2, an offset of (10, 0) becomes (0, 10), a step down on screen.
        const float dx = corners[i][0] - ox - px, dy = corners[i][1] - oy - py;
        v[i].x = c * dx - s * dy + px + ox;
        v[i].y = s * dx + c * dy + py + oy;
    }
    vb->Unlock();
    return 1;
}

int CgmSprite::SetRenderStates() {
    gfx::Device* d = TheDevice();
    // An invisible sprite leaves every device state untouched.
    if (!m_bVisible || d == nullptr) return 1;
    d->SetVertexShader(kSpriteFVF);
    // With the depth test on, depth is written but every pixel passes, since ZFUNC is always;
    // Submit sets LESSEQUAL back after drawing.
    if (m_bDepthTest) {
        d->SetRenderState(gfx::RS_ZENABLE, 1);
        d->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
        d->SetRenderState(gfx::RS_ZFUNC, gfx::CMP_ALWAYS);
        d->SetRenderState(gfx::RS_ZBIAS, 0);
    } else {
        d->SetRenderState(gfx::RS_ZENABLE, 0);
        d->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    }
    d->SetRenderState(gfx::RS_LIGHTING, 0);
    d->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    if (m_bAlphaTest) {
        d->SetRenderState(gfx::RS_ALPHATESTENABLE, 1);
        // With the alpha test on, texels with alpha below 8 are dropped.
        d->SetRenderState(gfx::RS_ALPHAREF, 8);
        d->SetRenderState(gfx::RS_ALPHAFUNC, gfx::CMP_GREATEREQUAL);
    } else {
        d->SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    }
    const gfx::DWORD address = m_bWrap ? gfx::TADDRESS_WRAP : gfx::TADDRESS_CLAMP;
    const gfx::DWORD filter = m_bLinearFilter ? gfx::TEXF_LINEAR : gfx::TEXF_POINT;
    d->SetTextureStageState(0, gfx::TSS_ADDRESSU, address);
    d->SetTextureStageState(0, gfx::TSS_ADDRESSV, address);
    d->SetTextureStageState(0, gfx::TSS_MAGFILTER, filter);
    d->SetTextureStageState(0, gfx::TSS_MINFILTER, filter);
    // Colour is texture times vertex diffuse, so SetColor tints the texture.
    d->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    d->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    d->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    if (m_bAlphaBlend) {
        d->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
        // Blends by source alpha, which is texture alpha times diffuse alpha, so SetAlpha fades
        // the whole sprite.
        d->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
        d->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
        d->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
        d->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
        d->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
    } else {
        d->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
        d->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
    }
    // Stages 1 and 2 are turned off, so only stage 0 shapes the result.
    for (uint32_t stage = 1; stage <= 2; ++stage) {
        d->SetTextureStageState(stage, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
        d->SetTextureStageState(stage, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
    }
    return 1;
}

// The texture, then the buffer's fan of two triangles. A visible sprite without a buffer
// draws nothing.
void CgmSprite::Submit() {
    gfx::Device* d = TheDevice();
    if (d == nullptr) return;
    // Without a texture object, stage 0 is bound to null.
    d->SetTexture(0, m_pTexture != nullptr ? m_pTexture->m_pTexture : nullptr);
    if (m_pVB != nullptr) {
        m_pVB->m_iStartVertex = 0;
        m_pVB->Render(0);
    }
    // Runs after every submit, whichever depth settings were used, so later draws get LESSEQUAL
    // rather than the always-pass function SetRenderStates may set.
    d->SetRenderState(gfx::RS_ZFUNC, gfx::CMP_LESSEQUAL);
}

int CgmSprite::Draw() {
    if (!m_bVisible) return 1;
    SetRenderStates();
    Submit();
    return 1;
}

// Uses whatever states are already on the device, for example from an earlier sprite's
// SetRenderStates; this sprite's own flags, such as m_bAlphaBlend, have no effect here.
int CgmSprite::DrawNoStates() {
    if (!m_bVisible) return 1;
    Submit();
    return 1;
}
