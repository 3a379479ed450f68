// What a device backend does for the device (platform-internal: game code uses device.h).
// The device keeps all state and resolves every draw; a backend only turns that into pixels
// (OpenGL) or into a record (null).
#pragma once
#include <vector>

#include "platform/gfx/device.h"

namespace gfx {

// Groups of device state, as the setters mark them changed and a backend flushes them: one bit
// per GL object or uniform block a state feeds. A state may feed several.
enum StateGroup : uint32_t {
    SG_DEPTH = 1u << 0,        // depth test, function and writes
    SG_BLEND = 1u << 1,
    SG_RASTER = 1u << 2,       // culling, fill mode, colour writes
    SG_STENCIL = 1u << 3,
    SG_KEY = 1u << 4,          // shapes the fixed-function program
    SG_UNIFORMS = 1u << 5,     // render and stage states read as uniforms (fog, factor, bias, ...)
    SG_TRANSFORM = 1u << 6,
    SG_LIGHTING = 1u << 7,     // material and lights
    SG_VIEWPORT = 1u << 8,     // viewport, scissor and depth range
    SG_PROGRAM = 1u << 9,      // the effect program set
    SG_TEXTURE0 = 1u << 10,    // the texture of stage i: SG_TEXTURE0 << i
    SG_SAMPLER0 = 1u << 14,    // the sampler states of stage i: SG_SAMPLER0 << i
    SG_ALL = 0xFFFFFFFFu,
};
static_assert(kDrawStages <= 4, "one texture and one sampler bit per drawn stage");

// The groups a render state or a texture stage state feeds.
uint32_t RenderStateGroups(RenderState state);
uint32_t StageStateGroups(uint32_t stage, TextureStageState type);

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
    // changed: the state groups set to a new value since the last draw (a backend that caches GL
    // state keeps what it has not flushed yet for the next draw).
    virtual HRESULT Draw(const DeviceState& state, const DrawCall& call, uint32_t changed) = 0;
    // Resources may be destroyed on any thread; the backend frees its copies on its own thread.
    virtual void TextureDestroyed(Texture*) {}
    virtual void VertexBufferDestroyed(VertexBuffer*) {}
    virtual void IndexBufferDestroyed(IndexBuffer*) {}
    virtual void ProgramDestroyed(ShaderProgram*) {}
    // A render-target texture needs its GPU storage at once (it has no memory copy).
    virtual HRESULT RenderTargetCreated(Texture*) { return OK; }
    virtual bool ReadPixels(const DeviceState&, std::vector<uint32_t>*, uint32_t*, uint32_t*) { return false; }
    virtual NullRecorder* Recorder() { return nullptr; }
    // GL state calls made by flushes before draws so far (tests).
    virtual uint64_t StateCallCount() const { return 0; }
    // True when what the backend draws into is gone for good (its display ended).
    virtual bool Gone() const { return false; }
};

std::unique_ptr<Backend> MakeNullBackend();
std::unique_ptr<Backend> MakeGLBackend();

}  // namespace gfx
