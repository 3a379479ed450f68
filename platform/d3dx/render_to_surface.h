// Rendering into a render-target texture, as the Direct3D extension library's render-to-
// surface helper does for the game: BeginScene points the device at the surface (without a
// depth buffer) and sets the viewport; EndScene puts the previous target and viewport back.
#pragma once
#include "platform/gfx/device.h"

namespace dx {

class RenderToSurface {
public:
    uint32_t AddRef() { return ++m_refs; }
    uint32_t Release();
    // viewport null: the whole surface. ERR_INVALIDCALL while a scene is open or for a
    // surface that is not a render target.
    gfx::HRESULT BeginScene(gfx::Surface* surface, const gfx::Viewport* viewport);
    gfx::HRESULT EndScene();
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    gfx::Format GetFormat() const { return m_format; }
    RenderToSurface(const RenderToSurface&) = delete;
    RenderToSurface& operator=(const RenderToSurface&) = delete;

private:
    friend gfx::HRESULT CreateRenderToSurface(gfx::Device*, uint32_t, uint32_t, gfx::Format, int, gfx::Format,
                                              RenderToSurface**);
    RenderToSurface(gfx::Device* device, uint32_t width, uint32_t height, gfx::Format format);
    ~RenderToSurface();
    gfx::Device* m_pDevice;
    uint32_t m_width, m_height;
    gfx::Format m_format;
    gfx::Surface* m_pSaved = nullptr;
    gfx::Viewport m_savedViewport;
    bool m_inScene = false;
    bool m_ownScene = false;   // the device's scene was opened here (none was open before)
    uint32_t m_refs = 1;
};

gfx::HRESULT CreateRenderToSurface(gfx::Device* device, uint32_t width, uint32_t height, gfx::Format format,
                                   int depthStencil, gfx::Format depthStencilFormat, RenderToSurface** out);

}  // namespace dx
