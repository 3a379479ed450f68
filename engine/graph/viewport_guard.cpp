/*
 * Saves the device viewport on construction and restores it on destruction. m_bKept is set only
 * when the viewport was read, so a guard made without a device, or whose read failed, restores
 * nothing.
 */
#include "engine/graph/viewport_guard.h"

#include "engine/graph/graph_man.h"

namespace {

gfx::Device* GuardDevice() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr; }

}  // namespace

ViewportGuard::ViewportGuard() {
    gfx::Device* d = GuardDevice();
    if (d == nullptr) return;
    gfx::Viewport vp;
    if (gfx::Failed(d->GetViewport(&vp))) return;
    m_bKept = 1;
    m_uX = vp.X;
    m_uY = vp.Y;
    m_uW = vp.Width;
    m_uH = vp.Height;
    m_fMinZ = vp.MinZ;
    m_fMaxZ = vp.MaxZ;
}

ViewportGuard::~ViewportGuard() {
    gfx::Device* d = GuardDevice();
    if (m_bKept == 0 || d == nullptr) return;
    gfx::Viewport vp;
    vp.X = m_uX;
    vp.Y = m_uY;
    vp.Width = m_uW;
    vp.Height = m_uH;
    vp.MinZ = m_fMinZ;
    vp.MaxZ = m_fMaxZ;
    d->SetViewport(&vp);
}
