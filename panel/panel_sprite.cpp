/*
 * Builds sprites from the shared panel texture and maps the 640 x 480 virtual screen onto the real
 * client area for viewports. It also provides a bounded float-to-int conversion for gauge
 * arithmetic.
 */
#include "panel/panel_sprite.h"

#include <cmath>
#include <limits>

#include "engine/graph/graph_man.h"
#include "engine/tex/tex_man.h"

namespace {

gfx::Device* PanelDevice() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr; }

}  // namespace

CSpriteItem* NewPanelSprite(int x, int y, int w, int h, int u, int v, int uEnd, int vEnd, int r, int g, int b,
                            int flags) {
    CTexture* tex = nullptr;
    if (g_pGraphMan != nullptr && g_pGraphMan->m_pTexMan != nullptr) tex = g_pGraphMan->m_pTexMan->GetTexture(kPanelTexture);
    // The caller owns the returned sprite and frees it, for example with DeleteAndNull.
    auto* s = new CSpriteItem(0);
    s->SetTexture(tex, kPanelTextureSize, kPanelTextureSize);
    s->SetAlphaBlend((flags & PANEL_BLEND) != 0 ? 1 : 0);
    s->m_bLinearFilter = (flags & PANEL_LINEAR) != 0 ? 1 : 0;
    s->SetColor(r, g, b, 255);
    // The texel origin and end pass straight to the sprite, which handles the uEnd/vEnd of 0 or
    // less.
    s->SetRect(x, y, w, h, u, v, uEnd, vEnd);
    s->CreateBuffer();
    return s;
}

void SetPanelViewport(int x, int y, int w, int h) {
    gfx::Device* d = PanelDevice();
    if (d == nullptr) return;
    const int W = g_pGraphMan->m_rcClient.Width(), H = g_pGraphMan->m_rcClient.Height();
    gfx::Viewport vp;
    // Multiplying before dividing keeps the scaling in integers without losing the fraction early:
    // x = 320 on a 1280-wide client gives 320·1280/640 = 640.
    vp.X = static_cast<gfx::DWORD>(x * W / 640);
    vp.Y = static_cast<gfx::DWORD>(y * H / 480);
    vp.Width = static_cast<gfx::DWORD>(w * W / 640);
    vp.Height = static_cast<gfx::DWORD>(h * H / 480);
    vp.MinZ = 0.0f;
    vp.MaxZ = 1.0f;
    d->SetViewport(&vp);
}

int TruncToInt(double v) {
    // Only a NaN compares unequal to itself.
    if (!(v == v)) return 0;
    // Values at or beyond the int limits return the limit rather than overflowing the conversion.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
