// What a device backend does for the device (platform-internal: game code uses device.h).
// The device keeps all state and resolves every draw; a backend only turns that into pixels
// (OpenGL) or into a record (null).
#pragma once
#include <vector>

#include "platform/gfx/device.h"

namespace gfx {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool IsNull() const = 0;
    // nativeWindow: the SDL window (OpenGL backend) or null.
    virtual HRESULT Init(void* nativeWindow, const PresentParameters& params) = 0;
    virtual HRESULT Reset(const PresentParameters& params) = 0;
    virtual void BeginScene() {}
    virtual void EndScene() {}
    virtual HRESULT Clear(const DeviceState& state, DWORD count, const Rect* rects, DWORD flags, COLOR color, float z, DWORD stencil) = 0;
    virtual HRESULT Present() = 0;
    virtual HRESULT Draw(const DeviceState& state, const DrawCall& call) = 0;
    // Resources may be destroyed on any thread; the backend frees its copies on its own thread.
    virtual void TextureDestroyed(Texture*) {}
    virtual void VertexBufferDestroyed(VertexBuffer*) {}
    virtual void IndexBufferDestroyed(IndexBuffer*) {}
    // A render-target texture needs its GPU storage at once (it has no memory copy).
    virtual HRESULT RenderTargetCreated(Texture*) { return OK; }
    virtual bool ReadPixels(const DeviceState&, std::vector<uint32_t>*, uint32_t*, uint32_t*) { return false; }
    virtual NullRecorder* Recorder() { return nullptr; }
};

std::unique_ptr<Backend> MakeNullBackend();
std::unique_ptr<Backend> MakeGLBackend();

}  // namespace gfx
