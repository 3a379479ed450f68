// The graphics device: a Direct3D-8-shaped device in names of our own.
//
// The game keeps the shape it was written in: it creates a Direct3D object, asks it for a device
// bound to the window, sets render states, texture stage states, transforms, a light and a
// material, and draws from vertex and index buffers or from its own memory. Everything keeps
// Direct3D 8's meaning (left-handed, row vectors, depth 0..1, pixel centres on integers,
// 0xAARRGGBB colours, sticky state).
//
// Two backends stand behind the device: OpenGL (a window with a GL context) and null (no GPU;
// every draw is recorded with its state and vertices, see null_backend.h). The state lives here,
// in the device, for both: every getter reads back what was set.
//
// Resources are reference counted (AddRef/Release). Buffers and textures keep a copy of their
// contents in memory, so the game can lock them and read back what it wrote, and the null
// backend can record real vertices. Binding a resource (SetTexture, SetStreamSource, SetIndices,
// SetRenderTarget) holds a reference until it is unbound, as Direct3D does.
//
// Threads: resources may be made, filled and released on any thread (the background loader
// makes and fills textures and models while the game thread draws); everything else (state,
// scenes, draws) is made by one thread at a time. Only where two threads meet is there a lock
// (see Mutex), so a headless draw costs no lock at all. A fill (LockRect to UnlockRect, Lock to
// Unlock) holds that lock from end to end, so a draw on another thread sees a resource before
// its fill or after it, never half filled, and uploads every fill: the thread that locks unlocks,
// and waits for no other thread in between.
//
// Effects are built on top of the device by the effect code: an effect pass sets render states,
// stage states and textures through the ordinary setters and draws with a shader program of its
// own (ShaderProgram: GLSL source with named uniforms) in place of the fixed-function pipeline.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gfx/types.h"
#include "platform/sys/recent_names.h"

namespace gfx {

class Device;
class Backend;

class Resource {
public:
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    uint32_t AddRef();
    // Drops one reference; the object is deleted when the last one goes. Returns the count left.
    uint32_t Release();
    Device* GetDevice() const { return m_pDevice; }

protected:
    explicit Resource(Device* device);
    virtual ~Resource();
    Device* m_pDevice;   // null once the device is gone (the resource still frees itself)
    friend class Device;

private:
    std::atomic<uint32_t> m_refs{1};
};

class Surface;

// A 2-D texture with its mip levels. Managed and system-memory textures keep every level in
// memory; a render target (USAGE_RENDERTARGET, default pool) lives only on the GPU and cannot be
// locked.
class Texture : public Resource {
public:
    uint32_t GetLevelCount() const { return static_cast<uint32_t>(m_levels.size()); }
    HRESULT GetLevelDesc(uint32_t level, SurfaceDesc* desc) const;
    // rect null: the whole level. The pitch is the level's packed row size.
    HRESULT LockRect(uint32_t level, LockedRect* locked, const Rect* rect, DWORD flags);
    HRESULT UnlockRect(uint32_t level);
    // A surface for one level (a render target's level 0 is what SetRenderTarget takes).
    HRESULT GetSurfaceLevel(uint32_t level, Surface** surface);

    Format GetFormat() const { return m_format; }
    uint32_t Width(uint32_t level = 0) const;
    uint32_t Height(uint32_t level = 0) const;
    DWORD Usage() const { return m_usage; }
    Pool GetPool() const { return m_pool; }
    bool IsRenderTarget() const { return (m_usage & USAGE_RENDERTARGET) != 0; }
    // The bytes of a level as last unlocked (empty for a render target).
    const std::vector<uint8_t>& LevelData(uint32_t level) const { return m_levels[level].data; }

    // Backend bookkeeping.
    uint32_t m_backendId = 0;
    uint32_t m_dirtyLevels = 0;   // bit per level changed since the backend last uploaded it

private:
    friend class Device;
    // contents: each level's bytes, taken over (null: levels of zeros, none for a render target).
    Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, DWORD usage, Format format, Pool pool,
            std::vector<std::vector<uint8_t>>* contents = nullptr);
    ~Texture() override;
    struct Level {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> data;
        bool locked = false;
    };
    Format m_format;
    DWORD m_usage;
    Pool m_pool;
    std::vector<Level> m_levels;
};

// One level of a texture, or the device's back buffer.
class Surface : public Resource {
public:
    HRESULT GetDesc(SurfaceDesc* desc) const;
    HRESULT LockRect(LockedRect* locked, const Rect* rect, DWORD flags);
    HRESULT UnlockRect();
    Texture* GetTexture() const { return m_pTexture; }   // null for the back buffer
    uint32_t Level() const { return m_level; }

private:
    friend class Device;
    friend class Texture;
    Surface(Device* device, Texture* texture, uint32_t level);
    ~Surface() override;
    Texture* m_pTexture;
    uint32_t m_level;
};

// A vertex or index buffer: bytes in memory the game locks and writes (and may read back).
class Buffer : public Resource {
public:
    // offset and size in bytes; size 0 locks from offset to the end.
    HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, DWORD flags);
    HRESULT Unlock();
    HRESULT GetDesc(BufferDesc* desc) const;
    const std::vector<uint8_t>& Data() const { return m_data; }
    uint32_t m_backendId = 0;
    bool m_dirty = true;

protected:
    Buffer(Device* device, const BufferDesc& desc);
    ~Buffer() override;
    // Moves on with every Lock: what was worked out from the contents before is out of date.
    uint64_t Locks() const { return m_locks; }
    bool IsLocked() const { return m_locked; }

private:
    BufferDesc m_desc;
    std::vector<uint8_t> m_data;
    bool m_locked = false;
    uint64_t m_locks = 0;
};

class VertexBuffer : public Buffer {
private:
    friend class Device;
    VertexBuffer(Device* device, uint32_t length, DWORD usage, DWORD fvf, Pool pool);
    ~VertexBuffer() override;
};

class IndexBuffer : public Buffer {
public:
    // The largest index the buffer holds, as last unlocked (worked out once after each lock;
    // 0xFFFFFFFF while the buffer is locked).
    uint32_t LargestIndex() const;

private:
    friend class Device;
    IndexBuffer(Device* device, uint32_t length, DWORD usage, Format format, Pool pool);
    ~IndexBuffer() override;
    mutable uint32_t m_largest = 0;
    mutable uint64_t m_largestAt = ~0ull;   // Locks() when m_largest was worked out
};

// The value of one named uniform of a shader program.
enum class ProgramValueKind : uint8_t { Matrix, Uint, Int, Vector };
struct ProgramValue {
    std::string name;
    ProgramValueKind kind = ProgramValueKind::Uint;
    float f[16] = {};   // a matrix (row by row, as Direct3D keeps it) or a vector
    uint32_t u = 0;
    int32_t i = 0;
};

// A GLSL program an effect draws with while it is set on the device (SetProgram). The OpenGL
// backend compiles it on first use and feeds it the device's transforms, lighting, fog and
// texture factor under the names of the fixed-function programs (uWorldView, uProj, ...), plus
// the program's own uniform values kept here; the null backend records its name and values with
// each draw. Sources are complete GLSL 3.30 shaders.
class ShaderProgram : public Resource {
public:
    const std::string& Name() const { return m_name; }
    const std::string& VertexSource() const { return m_vertex; }
    const std::string& FragmentSource() const { return m_fragment; }
    // Uniform values by name; a later call for the same name replaces the value (and its kind).
    HRESULT SetMatrix(const char* name, const Matrix* m);
    HRESULT SetUint(const char* name, DWORD value);
    HRESULT SetInt(const char* name, int32_t value);
    HRESULT SetVector(const char* name, const float v[4]);
    const ProgramValue* FindValue(const char* name) const;
    std::vector<ProgramValue> Values() const;
    // For a backend drawing under the device lock: the values in the order first set (a value
    // keeps its place), and a number that changes whenever one of them does.
    const std::vector<ProgramValue>& ValueList() const { return m_values; }
    uint32_t Version() const { return m_version; }
    uint32_t m_backendId = 0;

private:
    friend class Device;
    ShaderProgram(Device* device, std::string name, std::string vertex, std::string fragment);
    ~ShaderProgram() override;
    ProgramValue* Slot(const char* name, ProgramValueKind kind);
    std::string m_name, m_vertex, m_fragment;
    std::vector<ProgramValue> m_values;
    plat::RecentNames m_names;   // where Slot found each name last
    uint32_t m_version = 1;
};

// A vertex input layout: where each input register is found.
struct VertexAttribute {
    uint8_t reg = 0;      // VertexRegister
    uint8_t type = 0;     // VertexDataType
    uint8_t stream = 0;
    uint16_t offset = 0;  // bytes into the stream's vertex
};
struct VertexLayout {
    std::vector<VertexAttribute> attributes;
    bool pretransformed = false;   // position is (x, y, z, rhw) in pixels
    uint32_t blendWeights = 0;     // weights carried in the vertex (FVF_XYZBn) or a declaration
    uint32_t texCoordSets = 0;
    uint32_t stride0 = 0;          // bytes per vertex of stream 0 as the format describes it
    const VertexAttribute* Find(uint8_t reg) const;
};
// The layout of a flexible vertex format. False for a format we cannot draw.
bool LayoutFromFvf(DWORD fvf, VertexLayout* layout);

// Every piece of state Direct3D keeps, as set. Plain data: the null backend copies it per draw.
struct DeviceState {
    DWORD renderStates[kRenderStateCount] = {};
    DWORD stageStates[kMaxStages][kStageStateCount] = {};
    Texture* textures[kMaxStages] = {};
    Matrix world[4];
    Matrix view, projection;
    Matrix textureTransform[kMaxStages];
    Viewport viewport;
    Material material;
    Light lights[kMaxLights];
    bool lightEnabled[kMaxLights] = {};
    DWORD vertexShader = 0;
    DWORD pixelShader = 0;
    VertexBuffer* streams[kMaxStreams] = {};
    uint32_t streamStrides[kMaxStreams] = {};
    IndexBuffer* indices = nullptr;
    uint32_t baseVertexIndex = 0;
    Surface* renderTarget = nullptr;   // null: the back buffer
    ShaderProgram* program = nullptr;  // null: the fixed-function pipeline
    bool depthStencilBound = true;     // false while a render target without depth is bound

    DWORD RS(RenderState s) const { return renderStates[s]; }
    float RSFloat(RenderState s) const { return BitsFloat(renderStates[s]); }
    DWORD TSS(uint32_t stage, TextureStageState t) const { return stageStates[stage][t]; }
};
// Direct3D's initial state (zEnable: whether the device has a depth buffer).
void SetDefaultState(DeviceState* state, bool zEnable, uint32_t width, uint32_t height);

// A draw as the backend receives it: the state, the resolved vertex source and the primitives.
struct DrawCall {
    PrimitiveType type = PT_TRIANGLELIST;
    uint32_t primitiveCount = 0;
    uint32_t vertexCount = 0;          // vertices the primitives use (after indexing)
    const VertexLayout* layout = nullptr;
    // Vertex data per stream: the first byte of vertex 0 (base vertex applied), stride, and the
    // number of vertices that can be read from there.
    const uint8_t* streamData[kMaxStreams] = {};
    uint32_t streamStride[kMaxStreams] = {};
    uint32_t streamVertices[kMaxStreams] = {};
    // Non-indexed: vertices firstVertex .. firstVertex + vertexCount - 1.
    uint32_t firstVertex = 0;
    // Indexed: vertexCount indices from here (16- or 32-bit), each relative to vertex 0 above.
    const uint8_t* indexData = nullptr;
    uint32_t indexSize = 0;            // 0: not indexed, 2 or 4
    // Resource identity for backends that cache GPU copies (null for user-memory draws).
    VertexBuffer* sourceBuffers[kMaxStreams] = {};
    IndexBuffer* sourceIndices = nullptr;
    uint32_t baseVertex = 0;           // vertices skipped in sourceBuffers[0] before vertex 0
    uint32_t firstIndex = 0;           // indices skipped in sourceIndices
};

// The Direct3D object: one adapter, one device type, one display mode. Device enumeration on
// this platform collapses to that single choice; the answers are fixed (caps.h).
class Direct3D {
public:
    uint32_t AddRef();
    uint32_t Release();

    uint32_t GetAdapterCount() const { return 1; }
    HRESULT GetAdapterIdentifier(uint32_t adapter, DWORD flags, AdapterIdentifier* id) const;
    HRESULT GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const;
    uint32_t GetAdapterModeCount(uint32_t adapter) const;
    HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* out) const;
    HRESULT CheckDeviceType(uint32_t adapter, DeviceType type, Format display, Format backBuffer, int windowed) const;
    HRESULT CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, DWORD usage, ResourceType rtype, Format check) const;
    HRESULT CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTarget, Format depthStencil) const;
    HRESULT GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const;
    // focusWindow is a plat::HWND. A window with a native (SDL) window gets the OpenGL backend,
    // one without (null video mode) the null backend.
    HRESULT CreateDevice(uint32_t adapter, DeviceType type, void* focusWindow, DWORD behaviour,
                         PresentParameters* params, Device** device);

private:
    friend Direct3D* Direct3DCreate(uint32_t sdkVersion);
    Direct3D() = default;
    ~Direct3D() = default;
    std::atomic<uint32_t> m_refs{1};
};

// The version the game asks for.
constexpr uint32_t kSdkVersion = 220;
// Null when the version is not ours.
Direct3D* Direct3DCreate(uint32_t sdkVersion);

class NullRecorder;

class Device {
public:
    uint32_t AddRef();
    uint32_t Release();

    // ---- device level
    HRESULT TestCooperativeLevel();
    HRESULT Reset(PresentParameters* params);
    HRESULT GetDeviceCaps(Caps* caps) const;
    HRESULT GetDisplayMode(DisplayMode* mode) const;
    uint32_t GetAvailableTextureMem() const;
    HRESULT BeginScene();
    HRESULT EndScene();
    // rects null / count 0: the whole viewport. Clears only inside the viewport, as Direct3D.
    HRESULT Clear(DWORD count, const Rect* rects, DWORD flags, COLOR color, float z, DWORD stencil);
    // Shows the back buffer. The rectangles and window override of Direct3D are not used.
    HRESULT Present(const Rect* src = nullptr, const Rect* dst = nullptr, void* window = nullptr, const void* dirty = nullptr);
    const PresentParameters& GetPresentParameters() const { return m_params; }

    // ---- resources
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, DWORD usage, Format format, Pool pool, Texture** out);
    // A texture whose levels take over bytes made ready beforehand: the same as CreateTexture
    // (usage 0, as many levels as given) with each level then written, without a copy. Each
    // level must be its packed size (LevelSize); the vectors are left empty, or untouched on
    // an error.
    HRESULT CreateTextureWithLevels(uint32_t width, uint32_t height, Format format, Pool pool,
                                    std::vector<std::vector<uint8_t>>& levels, Texture** out);
    HRESULT CreateVertexBuffer(uint32_t length, DWORD usage, DWORD fvf, Pool pool, VertexBuffer** out);
    HRESULT CreateIndexBuffer(uint32_t length, DWORD usage, Format format, Pool pool, IndexBuffer** out);
    // A vertex shader handle for a declaration (fixed-function pipeline, no shader function).
    HRESULT CreateVertexShader(const VertexElement* elements, uint32_t count, DWORD* handle, DWORD usage = 0);
    HRESULT DeleteVertexShader(DWORD handle);
    // A shader program from GLSL source (nothing is compiled until a draw on the OpenGL backend).
    HRESULT CreateProgram(const char* name, const char* vertexSource, const char* fragmentSource, ShaderProgram** out);

    // ---- render targets: the back buffer, or level 0 of a render-target texture
    HRESULT SetRenderTarget(Surface* target, Surface* depthStencil);
    HRESULT GetRenderTarget(Surface** target);
    HRESULT GetBackBuffer(uint32_t index, Surface** out);

    // ---- state
    HRESULT SetRenderState(RenderState state, DWORD value);
    HRESULT GetRenderState(RenderState state, DWORD* value) const;
    HRESULT SetTextureStageState(uint32_t stage, TextureStageState type, DWORD value);
    HRESULT GetTextureStageState(uint32_t stage, TextureStageState type, DWORD* value) const;
    HRESULT SetTexture(uint32_t stage, Texture* texture);
    HRESULT GetTexture(uint32_t stage, Texture** texture) const;   // adds a reference
    HRESULT SetTransform(uint32_t type, const Matrix* m);
    HRESULT GetTransform(uint32_t type, Matrix* m) const;
    HRESULT MultiplyTransform(uint32_t type, const Matrix* m);
    HRESULT SetViewport(const Viewport* vp);
    HRESULT GetViewport(Viewport* vp) const;
    HRESULT SetMaterial(const Material* m);
    HRESULT GetMaterial(Material* m) const;
    HRESULT SetLight(uint32_t index, const Light* light);
    HRESULT GetLight(uint32_t index, Light* light) const;
    HRESULT LightEnable(uint32_t index, int enable);
    HRESULT GetLightEnable(uint32_t index, int* enable) const;
    HRESULT SetVertexShader(DWORD handle);
    HRESULT GetVertexShader(DWORD* handle) const;
    // Draws use the program while it is set; null goes back to the fixed-function pipeline.
    HRESULT SetProgram(ShaderProgram* program);
    HRESULT GetProgram(ShaderProgram** program) const;   // adds a reference
    HRESULT SetPixelShader(DWORD handle);   // only 0 (fixed function)
    HRESULT GetPixelShader(DWORD* handle) const;
    HRESULT SetStreamSource(uint32_t stream, VertexBuffer* vb, uint32_t stride);
    HRESULT GetStreamSource(uint32_t stream, VertexBuffer** vb, uint32_t* stride) const;
    HRESULT SetIndices(IndexBuffer* ib, uint32_t baseVertexIndex);
    HRESULT GetIndices(IndexBuffer** ib, uint32_t* baseVertexIndex) const;

    // ---- drawing
    HRESULT DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    HRESULT DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount);
    HRESULT DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    HRESULT DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices, uint32_t primitiveCount,
                                   const void* indices, Format indexFormat, const void* vertices, uint32_t stride);

    // ---- for the platform and tests
    const DeviceState& State() const { return m_state; }
    // The null backend's record; null on the OpenGL backend.
    NullRecorder* GetRecorder();
    bool IsNull() const;
    // Reads the back buffer (or the bound render target) as 0xAARRGGBB, row 0 at the top.
    // False on the null backend.
    bool ReadPixels(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height);
    // Simulates losing the device (tests): TestCooperativeLevel answers DEVICELOST; once the
    // loss ends (lost = false) it answers DEVICENOTRESET until Reset.
    void SimulateLost(bool lost);
    // Creates a device directly on a backend (tests). null backend when nativeWindow is null.
    static Device* CreateForWindow(void* nativeWindow, const PresentParameters& params, HRESULT* result);
    // GL state calls the OpenGL backend has made to get ready for draws (0 on the null backend).
    uint64_t StateCallCount() const;
    // Live resources of this device (textures, surfaces, buffers, programs).
    size_t ResourceCount() const;
    // The device's lock, held where two threads meet: making, filling and freeing resources (the
    // loader thread may do all three while the game thread draws) and every call into the
    // backend, whose tables of GPU copies a freed resource changes. State, scene and draw calls
    // come from one thread at a time (the game thread, or the window thread's reset under the
    // game thread's lock) and take it only to reach the backend.
    std::recursive_mutex& Mutex() const { return m_lock; }

private:
    friend class Direct3D;
    friend class Texture;
    friend class VertexBuffer;
    friend class IndexBuffer;
    friend class ShaderProgram;
    friend class Resource;
    Device(std::unique_ptr<Backend> backend, const PresentParameters& params);
    ~Device();
    void ResourceDestroyed(Resource* r);
    HRESULT Draw(DrawCall& call);
    bool ResolveLayout(VertexLayout* layout) const;
    void LogOnce(const std::string& what);
    template <class T> void Bind(T*& slot, T* value);
    // Stores a value; marks its groups changed when it differs from what was there.
    template <class T> void Store(T& slot, const T& value, uint32_t groups);

    mutable std::recursive_mutex m_lock;
    std::atomic<uint32_t> m_refs{1};
    std::unique_ptr<Backend> m_backend;
    NullRecorder* m_pRecorder = nullptr;   // the null backend's record; null on OpenGL
    PresentParameters m_params;
    DeviceState m_state;
    uint32_t m_changed = 0xFFFFFFFFu;   // StateGroup bits changed since the last draw
    // The vertex layout of m_state.vertexShader, resolved once per change of the handle.
    VertexLayout m_layout;
    bool m_layoutValid = false;
    bool m_inScene = false;
    int m_lost = 0;   // 0 working, 1 lost, 2 waiting for a reset
    std::vector<std::vector<VertexElement>> m_declarations;   // handle (i << 1) | 1
    Surface* m_pBackBuffer = nullptr;
    std::vector<std::string> m_logged;
    std::unordered_set<Resource*> m_resources;   // every live resource of this device
};

}  // namespace gfx
