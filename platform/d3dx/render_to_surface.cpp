/*
 * Switches a device's render target to a given surface for one scene and then back. Each instance
 * holds a device reference for its whole life and is reference-counted, starting at one from
 * CreateRenderToSurface.
 */
#include "platform/d3dx/render_to_surface.h"

namespace dx {

RenderToSurface::RenderToSurface(gfx::Device* device, uint32_t width, uint32_t height, gfx::Format format)
    : m_pDevice(device), m_width(width), m_height(height), m_format(format) {
    m_pDevice->AddRef();
}

RenderToSurface::~RenderToSurface() {
    // An open scene is closed first so the device gets its old target back before the reference is
    // dropped.
    if (m_inScene) EndScene();
    m_pDevice->Release();
}

uint32_t RenderToSurface::Release() {
    const uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
}

gfx::HRESULT RenderToSurface::BeginScene(gfx::Surface* surface, const gfx::Viewport* viewport) {
    if (m_inScene || surface == nullptr) return gfx::ERR_INVALIDCALL;
    gfx::Surface* saved = nullptr;
    m_pDevice->GetRenderTarget(&saved);   // holds a reference
    gfx::Viewport vp;
    m_pDevice->GetViewport(&vp);
    const gfx::HRESULT hr = m_pDevice->SetRenderTarget(surface, nullptr);
    // The switch failed: the saved target's reference is returned and nothing is recorded, so no
    // scene is open.
    if (gfx::Failed(hr)) {
        if (saved) saved->Release();
        return hr;
    }
    m_pSaved = saved;
    m_savedViewport = vp;
    if (viewport != nullptr) m_pDevice->SetViewport(viewport);
    m_ownScene = m_pDevice->BeginScene() == gfx::OK;
    m_inScene = true;
    return gfx::OK;
}

gfx::HRESULT RenderToSurface::EndScene() {
    if (!m_inScene) return gfx::ERR_INVALIDCALL;
    if (m_ownScene) m_pDevice->EndScene();
    m_pDevice->SetRenderTarget(m_pSaved, nullptr);
    m_pDevice->SetViewport(&m_savedViewport);
    // The reference taken by GetRenderTarget in BeginScene is returned here, after the target is
    // restored.
    if (m_pSaved) m_pSaved->Release();
    m_pSaved = nullptr;
    m_inScene = false;
    m_ownScene = false;
    return gfx::OK;
}

gfx::HRESULT CreateRenderToSurface(gfx::Device* device, uint32_t width, uint32_t height, gfx::Format format,
                                   int depthStencil, gfx::Format, RenderToSurface** out) {
    // The depth-stencil format is ignored; only a depthStencil of zero is accepted.
    if (out == nullptr) return gfx::ERR_INVALIDCALL;
    *out = nullptr;
    // Our render targets have no depth buffer of their own.
    if (device == nullptr || width == 0 || height == 0 || depthStencil != 0) return gfx::ERR_INVALIDCALL;
    *out = new RenderToSurface(device, width, height, format);
    return gfx::OK;
}

}  // namespace dx
