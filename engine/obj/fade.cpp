/*
 * Draws a full-screen quad of pre-transformed vertices whose vertex alpha is the fade level.
 * Create builds a four-vertex triangle-strip buffer and writes it. UpdateProc moves the level by
 * the step and rewrites the vertices only while fading. Render sets blending with z off and draws
 * the quad untextured. StartFadeOut and StartFadeIn only set the state, the start level and the
 * step; the quad shows the new level from the next UpdateProc.
 */
#include "engine/obj/fade.h"

#include <cstdlib>
#include <cstring>

#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "engine/obj/render_queue.h"

namespace {
struct QuadVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
};
// Keeps the layout equal to the stride that Create stores, matching FVF_XYZRHW with FVF_DIFFUSE.
static_assert(sizeof(QuadVertex) == 20, "pre-transformed vertex with a colour");
}  // namespace

CObjFade::CObjFade(void*) {}

CObjFade::~CObjFade() { delete m_pQuad; }

int CObjFade::Create() {
    m_bUpdate = 1;
    m_bDraw = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    // Without the graphics manager no quad exists, and Render then draws nothing.
    if (g_pGraphMan == nullptr) return static_cast<int>(gfx::ERR_FAIL);
    m_pQuad = g_pGraphMan->CreateVertexBuffer(4 * sizeof(QuadVertex), gfx::USAGE_DYNAMIC | gfx::USAGE_WRITEONLY,
                                              gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE, gfx::POOL_SYSTEMMEM);
    if (m_pQuad == nullptr) return static_cast<int>(gfx::ERR_FAIL);
    m_pQuad->m_dwFVF = gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE;
    m_pQuad->m_iStride = sizeof(QuadVertex);
    m_pQuad->m_iVertexCount = 4;
    m_pQuad->m_iPrimType = gfx::PT_TRIANGLESTRIP;
    m_pQuad->m_iPrimCount = 2;
    WriteQuad(0);
    return 1;
}

void CObjFade::WriteQuad(uint32_t lockFlags) {
    if (m_pQuad == nullptr || m_pQuad->m_pVertexBuffer == nullptr) return;
    // 640 by 480 is used only when there is no graphics manager.
    float w = 640.0f, h = 480.0f;
    if (g_pGraphMan != nullptr) {
        w = static_cast<float>(g_pGraphMan->m_rcClient.Width());
        h = static_cast<float>(g_pGraphMan->m_rcClient.Height());
    }
    // Strip order bottom-left, top-left, bottom-right, top-right gives two triangles that cover
    // the client area.
    const float xy[4][2] = {{0.0f, h}, {0.0f, 0.0f}, {w, h}, {w, 0.0f}};
    QuadVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {xy[i][0], xy[i][1], 0.9f, 1.0f, QuadColor(m_iFadeLevel)};
    uint8_t* data = nullptr;
    // A failed lock leaves the previous vertices in place.
    if (m_pQuad->m_pVertexBuffer->Lock(0, sizeof v, &data, lockFlags) < 0 || data == nullptr) return;
    std::memcpy(data, v, sizeof v);
    m_pQuad->m_pVertexBuffer->Unlock();
}

int CObjFade::UpdateProc() {
    if (m_iFadeState == kFadingOut) {
        m_iFadeLevel += m_iFadeStep;
        // With step 16 the level runs 0, 16, ..., 240, then 256, which is clamped to 255, and the
        // state becomes dark.
        if (m_iFadeLevel > 254) {
            m_iFadeLevel = 255;
            m_iFadeState = kDark;
        }
    } else if (m_iFadeState == kFadingIn) {
        m_iFadeLevel -= m_iFadeStep;
        if (m_iFadeLevel < 1) {
            m_iFadeLevel = 0;
            m_iFadeState = kClear;
        }
    } else {
        // Dark and clear states leave the vertices untouched.
        return 1;
    }
    // A no-overwrite lock lets the rewrite go ahead without waiting on draws that use the buffer.
    WriteQuad(gfx::LOCK_NOOVERWRITE);
    return 1;
}

int CObjFade::AddRender() {
    QueueMainRender(this, 5);
    return 1;
}

int CObjFade::Render() {
    if (m_pQuad == nullptr || g_pGraphMan == nullptr || g_pGraphMan->m_pd3dDevice == nullptr) return 1;
    gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
    dev->SetRenderState(gfx::RS_ZBIAS, 0);
    dev->SetRenderState(gfx::RS_ZENABLE, 0);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
    dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    // SELECTARG2 takes both colour and alpha from the vertex diffuse, so the null texture set
    // below does not matter.
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG2);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG2);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
    for (uint32_t stage = 1; stage <= 2; ++stage) {
        dev->SetTextureStageState(stage, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
        dev->SetTextureStageState(stage, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
    }
    dev->SetTexture(0, nullptr);
    m_pQuad->Render(0);
    return 1;
}

void CObjFade::StartFadeOut(int iStep) {
    m_iFadeState = kFadingOut;
    m_iFadeLevel = 0;
    m_iFadeStep = iStep;
}

int CObjFade::StartFadeIn(int iStep) {
    m_iFadeState = kFadingIn;
    m_iFadeLevel = 255;
    // The absolute value makes a negative step ramp down as well.
    m_iFadeStep = std::abs(iStep);
    return 1;
}
