/*
 * Emulates a Direct3D-style device on top of a backend that draws with OpenGL when a native window
 * is given and records otherwise. The Direct3D object answers adapter queries with fixed values
 * and creates the Device, which holds all state in m_state. Each setter compares the new value
 * with the stored one and ORs the state groups it feeds into m_changed; Draw hands those groups to
 * the backend and clears them. Textures, surfaces, buffers and programs register with their
 * device, are reference counted, and report their end to the backend. A texture or buffer Lock
 * keeps the device's recursive mutex held until its Unlock.
 */
#include "platform/gfx/device.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gfx/backend.h"
#include "platform/gfx/caps.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/window.h"

namespace gfx {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Holds the lock of the device a resource belongs to; nothing once the device is gone (the
// resource is then only memory of its own). A resource must not be released on one thread
// while its device's last reference goes on another, as with Direct3D.
class ResourceGuard {
public:
    // A null device means no lock at all. The mutex is recursive, so a thread that already holds
    // it, for example inside a fill, can take it again.
    explicit ResourceGuard(const Device* device) : m_lock(device ? &device->Mutex() : nullptr) {
        if (m_lock) m_lock->lock();
    }
    ~ResourceGuard() {
        if (m_lock) m_lock->unlock();
    }
    ResourceGuard(const ResourceGuard&) = delete;
    ResourceGuard& operator=(const ResourceGuard&) = delete;

private:
    // The owning device's mutex, or null for a resource that has no device or has outlived it.
    std::recursive_mutex* m_lock;
};

// A fill (a texture level's or a buffer's Lock to its Unlock) holds its device's lock from end
// to end, whichever thread fills: a draw on another thread then uploads the contents before the
// fill or after it, never half of them, and the mark the fill leaves is never cleared by an
// upload of what was there before. Lock makes one; Keep leaves the lock held when the lock
// succeeded, and Unlock lets it go through Release.
class FillLock {
public:
    // Locks just as ResourceGuard does. The destructor unlocks unless Keep ran, so every early
    // error return inside a Lock lets the mutex go again.
    explicit FillLock(const Device* device) : m_lock(device ? &device->Mutex() : nullptr) {
        if (m_lock) m_lock->lock();
    }
    ~FillLock() {
        if (m_lock) m_lock->unlock();
    }
    FillLock(const FillLock&) = delete;
    FillLock& operator=(const FillLock&) = delete;
    // Forgets the mutex so the destructor leaves it held; the matching unlock comes later from
    // Release, inside the resource's Unlock.
    void Keep() { m_lock = nullptr; }
    // When Unlock calls this, the recursive mutex is held twice: once by the kept fill and once by
    // Unlock's own ResourceGuard. This drops the fill's hold, and the guard drops the other when
    // it goes out of scope.
    static void Release(const Device* device) {
        if (device) device->Mutex().unlock();
    }

private:
    std::recursive_mutex* m_lock;
};

// Writes straight to the platform debug output; callers supply their own prefix and line end.
void Log(const std::string& text) { plat::DebugOutput(text.c_str()); }

// Counts a full mip chain by halving each side, never below 1, until both sides are 1. For 8 × 2
// the chain is 8×2, 4×1, 2×1, 1×1, so the count is 4.
uint32_t LevelCountFor(uint32_t w, uint32_t h) {
    uint32_t n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++n;
    }
    return n;
}

}  // namespace

// ---- small tables --------------------------------------------------------------------------

uint32_t VertexCountFor(PrimitiveType type, uint32_t n) {
    // How many vertices a draw of n primitives reads. Strips and fans share vertices, so three
    // triangles in a strip need 5 rather than 9. Zero primitives give zero vertices for every
    // type.
    switch (type) {
    case PT_POINTLIST: return n;
    case PT_LINELIST: return n * 2;
    case PT_LINESTRIP: return n == 0 ? 0 : n + 1;
    case PT_TRIANGLELIST: return n * 3;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN: return n == 0 ? 0 : n + 2;
    }
    // A type the switch does not list also gives 0. The draw calls treat that as invalid whenever
    // a non-zero primitive count was asked for.
    return 0;
}

// Bytes per texel or per index. Block formats and formats not listed give 0, which callers read as
// "not a plain format".
uint32_t FormatBytes(Format f) {
    switch (f) {
    case FMT_A8R8G8B8: case FMT_X8R8G8B8: case FMT_D32: case FMT_D24S8: case FMT_D24X8: case FMT_D24X4S4: case FMT_INDEX32: return 4;
    case FMT_R8G8B8: return 3;
    case FMT_R5G6B5: case FMT_X1R5G5B5: case FMT_A1R5G5B5: case FMT_A4R4G4B4: case FMT_A8L8: case FMT_V8U8:
    case FMT_D16: case FMT_D15S1: case FMT_INDEX16: return 2;
    case FMT_A8: case FMT_L8: return 1;
    default: return 0;
    }
}

bool IsBlockFormat(Format f) {
    return f == FMT_DXT1 || f == FMT_DXT2 || f == FMT_DXT3 || f == FMT_DXT4 || f == FMT_DXT5;
}

uint32_t LevelPitch(Format f, uint32_t width) {
    // Block formats store 4 × 4 texel blocks: 8 bytes each for DXT1 and 16 for the others. A row
    // of blocks rounds the width up, so a width of 10 gives 3 blocks, or 24 bytes in DXT1.
    if (IsBlockFormat(f)) return ((width + 3) / 4) * (f == FMT_DXT1 ? 8u : 16u);
    return width * FormatBytes(f);
}

uint32_t LevelSize(Format f, uint32_t width, uint32_t height) {
    // The height also rounds up to whole block rows. A 10 × 10 DXT5 level is 3 × 3 blocks of 16
    // bytes, 144 bytes in all.
    if (IsBlockFormat(f)) return LevelPitch(f, width) * ((height + 3) / 4);
    return LevelPitch(f, width) * height;
}

// The vertex stride an FVF code implies on stream 0, or 0 when LayoutFromFvf refuses the code.
uint32_t FvfStride(DWORD fvf) {
    VertexLayout layout;
    return LayoutFromFvf(fvf, &layout) ? layout.stride0 : 0;
}

// Returns the first attribute read into the register, or null when the layout has none there.
const VertexAttribute* VertexLayout::Find(uint8_t reg) const {
    for (const VertexAttribute& a : attributes)
        if (a.reg == reg) return &a;
    return nullptr;
}

// Lays attributes out in the fixed FVF order, all on stream 0, each at an offset equal to the
// summed sizes of the attributes before it.
bool LayoutFromFvf(DWORD fvf, VertexLayout* layout) {
    *layout = VertexLayout();
    // The layout was reset just above, so every false return leaves an empty layout behind. A code
    // with bit 0 set is a declaration handle (CreateVertexShader makes only odd handles), never an
    // FVF code.
    if (fvf & 1u) return false;
    uint16_t off = 0;
    // Appends an attribute at the running offset on stream 0, then moves the offset past its
    // bytes.
    auto add = [&](uint8_t reg, uint8_t type, uint16_t bytes) {
        layout->attributes.push_back({reg, type, 0, off});
        off = static_cast<uint16_t>(off + bytes);
    };
    switch (fvf & FVF_POSITION_MASK) {
    case FVF_XYZ: add(VREG_POSITION, VDT_FLOAT3, 12); break;
    case FVF_XYZRHW: add(VREG_POSITION, VDT_FLOAT4, 16); layout->pretransformed = true; break;
    case FVF_XYZB1: case FVF_XYZB2: case FVF_XYZB3: {
        add(VREG_POSITION, VDT_FLOAT3, 12);
        // n is the number of blend weights, one float each. With n = 2 the weights take 8 bytes
        // after the 12-byte position, so the next attribute starts at offset 20.
        uint32_t n = ((fvf & FVF_POSITION_MASK) - FVF_XYZRHW) / 2;   // 1..3
        // Relies on the float vertex types following one another, so that FLOAT1 + n - 1 names an
        // n-float type.
        add(VREG_BLENDWEIGHT, static_cast<uint8_t>(VDT_FLOAT1 + n - 1), static_cast<uint16_t>(4 * n));
        layout->blendWeights = n;
        break;
    }
    default: return false;   // no position (or the 4- and 5-weight forms we do not draw)
    }
    // The order of these checks fixes the offsets. For XYZ | NORMAL | DIFFUSE with one two-float
    // texture set, position sits at 0, normal at 12, diffuse at 24 and texture set 0 at 28, giving
    // a stride of 36.
    if (fvf & FVF_NORMAL) add(VREG_NORMAL, VDT_FLOAT3, 12);
    if (fvf & FVF_PSIZE) add(VREG_PSIZE, VDT_FLOAT1, 4);
    if (fvf & FVF_DIFFUSE) add(VREG_DIFFUSE, VDT_COLOR, 4);
    if (fvf & FVF_SPECULAR) add(VREG_SPECULAR, VDT_COLOR, 4);
    uint32_t tex = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
    // There are eight texture coordinate registers, and the high word holds two size bits for each
    // of only eight sets.
    if (tex > 8) return false;
    // Per-set coordinate sizes live in the high word; 0 there means two floats each.
    for (uint32_t i = 0; i < tex; ++i) {
        uint32_t code = (fvf >> (16 + 2 * i)) & 3u;   // 0: 2, 1: 3, 2: 4, 3: 1 floats
        static const uint8_t kTypes[4] = {VDT_FLOAT2, VDT_FLOAT3, VDT_FLOAT4, VDT_FLOAT1};
        static const uint16_t kBytes[4] = {8, 12, 16, 4};
        // Set i always feeds register TEXCOORD0 + i, so the sets fill consecutive registers.
        add(static_cast<uint8_t>(VREG_TEXCOORD0 + i), kTypes[code], kBytes[code]);
    }
    layout->texCoordSets = tex;
    // The final offset is the full vertex size, which Draw compares against the stream's stride
    // through the attribute offsets.
    layout->stride0 = off;
    return true;
}

// Starts from a freshly built DeviceState, so every binding and every state not written here is
// whatever that fresh value holds. Then it writes the non-zero defaults. Float states are stored
// as their bit patterns, because the state table holds DWORDs.
void SetDefaultState(DeviceState* s, bool zEnable, uint32_t width, uint32_t height) {
    DeviceState fresh;
    *s = fresh;
    DWORD* rs = s->renderStates;
    // The depth test is on only when the device was created with an automatic depth-stencil
    // buffer.
    rs[RS_ZENABLE] = zEnable ? ZB_TRUE : ZB_FALSE;
    rs[RS_FILLMODE] = FILL_SOLID;
    rs[RS_SHADEMODE] = SHADE_GOURAUD;
    rs[RS_ZWRITEENABLE] = 1;
    rs[RS_LASTPIXEL] = 1;
    rs[RS_SRCBLEND] = BLEND_ONE;
    rs[RS_DESTBLEND] = BLEND_ZERO;
    rs[RS_CULLMODE] = CULL_CCW;
    rs[RS_ZFUNC] = CMP_LESSEQUAL;
    rs[RS_ALPHAFUNC] = CMP_ALWAYS;
    rs[RS_FOGSTART] = FloatBits(0.0f);
    rs[RS_FOGEND] = FloatBits(1.0f);
    rs[RS_FOGDENSITY] = FloatBits(1.0f);
    rs[RS_STENCILFAIL] = rs[RS_STENCILZFAIL] = rs[RS_STENCILPASS] = STENCILOP_KEEP;
    rs[RS_STENCILFUNC] = CMP_ALWAYS;
    rs[RS_STENCILMASK] = rs[RS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[RS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[RS_CLIPPING] = 1;
    rs[RS_LIGHTING] = 1;
    rs[RS_COLORVERTEX] = 1;
    rs[RS_LOCALVIEWER] = 1;
    rs[RS_DIFFUSEMATERIALSOURCE] = MCS_COLOR1;
    rs[RS_SPECULARMATERIALSOURCE] = MCS_COLOR2;
    rs[RS_AMBIENTMATERIALSOURCE] = MCS_MATERIAL;
    rs[RS_EMISSIVEMATERIALSOURCE] = MCS_MATERIAL;
    rs[RS_POINTSIZE] = FloatBits(1.0f);
    rs[RS_POINTSIZE_MIN] = FloatBits(0.0f);
    rs[RS_POINTSCALE_A] = FloatBits(1.0f);
    rs[RS_POINTSCALE_B] = FloatBits(0.0f);
    rs[RS_POINTSCALE_C] = FloatBits(0.0f);
    // Multisampling is reported as on and the mask as all samples, although RenderStateGroups maps
    // both to no group, so no draw reads them.
    rs[RS_MULTISAMPLEANTIALIAS] = 1;
    rs[RS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[RS_PATCHSEGMENTS] = FloatBits(1.0f);
    // The largest point size defaults to the same limit the caps report.
    rs[RS_POINTSIZE_MAX] = FloatBits(kMaxPointSize);
    rs[RS_COLORWRITEENABLE] = 0xF;
    rs[RS_BLENDOP] = BLENDOP_ADD;
    // Stage 0 modulates the texture with the current colour and takes its alpha from the texture.
    // Every later stage starts disabled, so only stage 0 draws by default. Each stage reads the
    // coordinate set with its own number.
    for (uint32_t st = 0; st < kMaxStages; ++st) {
        DWORD* t = s->stageStates[st];
        t[TSS_COLOROP] = st == 0 ? TOP_MODULATE : TOP_DISABLE;
        t[TSS_COLORARG1] = TA_TEXTURE;
        t[TSS_COLORARG2] = TA_CURRENT;
        t[TSS_ALPHAOP] = st == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        t[TSS_ALPHAARG1] = TA_TEXTURE;
        t[TSS_ALPHAARG2] = TA_CURRENT;
        t[TSS_TEXCOORDINDEX] = st;
        t[TSS_ADDRESSU] = t[TSS_ADDRESSV] = t[TSS_ADDRESSW] = TADDRESS_WRAP;
        t[TSS_MAGFILTER] = t[TSS_MINFILTER] = TEXF_POINT;
        t[TSS_MIPFILTER] = TEXF_NONE;
        t[TSS_MAXANISOTROPY] = 1;
        t[TSS_TEXTURETRANSFORMFLAGS] = TTFF_DISABLE;
        t[TSS_COLORARG0] = t[TSS_ALPHAARG0] = t[TSS_RESULTARG] = TA_CURRENT;
        dx::MatrixIdentity(&s->textureTransform[st]);
    }
    for (Matrix& m : s->world) dx::MatrixIdentity(&m);
    dx::MatrixIdentity(&s->view);
    dx::MatrixIdentity(&s->projection);
    // The viewport covers the whole back buffer with a depth range of 0 to 1.
    s->viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
}

// ---- resources -----------------------------------------------------------------------------

Resource::Resource(Device* device) : m_pDevice(device) {
    // Registers the resource in its device's set under the device lock. The device destructor uses
    // the set to detach survivors, and ResourceCount reads its size.
    if (m_pDevice) {
        Guard g(m_pDevice->m_lock);
        m_pDevice->m_resources.insert(this);
    }
}

Resource::~Resource() = default;

uint32_t Resource::AddRef() { return ++m_refs; }

uint32_t Resource::Release() {
    // On the last reference the resource leaves its device's set and the backend is told, both
    // under the device lock. The object is deleted only after the guard has let the mutex go.
    uint32_t left = --m_refs;
    if (left == 0) {
        {
            ResourceGuard g(m_pDevice);
            if (m_pDevice) {
                m_pDevice->m_resources.erase(this);
                // Dispatches on the dynamic type, so the backend can free its GPU copy of a
                // texture, buffer or program.
                m_pDevice->ResourceDestroyed(this);
            }
        }
        delete this;
    }
    return left;
}

Texture::Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, DWORD usage, Format format, Pool pool,
                 std::vector<std::vector<uint8_t>>* contents)
    : Resource(device), m_format(format), m_usage(usage), m_pool(pool) {
    // Each level halves the one before, never below 1. Contents given by the caller are moved out
    // of its vectors, so the vector for each level must already have that level's exact size. A
    // render target gets no memory copy; any other texture gets a zero-filled level.
    uint32_t w = width, h = height;
    for (uint32_t i = 0; i < levels; ++i) {
        Level l;
        l.width = w;
        l.height = h;
        if (contents != nullptr) l.data = std::move((*contents)[i]);
        else if (!IsRenderTarget()) l.data.assign(LevelSize(format, w, h), 0);
        m_levels.push_back(std::move(l));
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    // The mask starts with every level marked dirty, so the first upload covers them all. The
    // shift is guarded because shifting by 32 or more is undefined; 3 levels give 0b111.
    m_dirtyLevels = levels >= 32 ? 0xFFFFFFFFu : ((1u << levels) - 1u);
}

Texture::~Texture() = default;

uint32_t Texture::Width(uint32_t level) const { return level < m_levels.size() ? m_levels[level].width : 0; }
uint32_t Texture::Height(uint32_t level) const { return level < m_levels.size() ? m_levels[level].height : 0; }

HRESULT Texture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const {
    if (level >= m_levels.size() || desc == nullptr) return ERR_INVALIDCALL;
    desc->format = m_format;
    desc->type = RTYPE_SURFACE;
    desc->usage = m_usage;
    desc->pool = m_pool;
    desc->width = m_levels[level].width;
    desc->height = m_levels[level].height;
    // The size comes from the format formula even for a render target, which holds no bytes in
    // memory.
    desc->size = LevelSize(m_format, desc->width, desc->height);
    return OK;
}

HRESULT Texture::LockRect(uint32_t level, LockedRect* locked, const Rect* rect, DWORD) {
    // Render targets are refused because they have no memory copy to point into.
    if (level >= m_levels.size() || locked == nullptr || IsRenderTarget()) return ERR_INVALIDCALL;
    // A lock that succeeds keeps the device's lock until UnlockRect (FillLock).
    FillLock fill(m_pDevice);
    Level& l = m_levels[level];
    // A second lock of a level that is already locked is refused; locks do not nest.
    if (l.locked) return ERR_INVALIDCALL;
    uint32_t pitch = LevelPitch(m_format, l.width);
    size_t offset = 0;
    if (rect != nullptr) {
        // The rect must be non-empty and inside the level, with right and bottom exclusive.
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(l.width) ||
            rect->bottom > static_cast<int32_t>(l.height) || rect->left >= rect->right || rect->top >= rect->bottom)
            return ERR_INVALIDCALL;
        if (IsBlockFormat(m_format)) {
            // Block textures lock on whole blocks only. With DXT5, a width of 16 and a rect at
            // left 8, top 4: the pitch is 64, so the offset is 1 × 64 + 2 × 16 = 96.
            if ((rect->left & 3) || (rect->top & 3)) return ERR_INVALIDCALL;
            offset = static_cast<size_t>(rect->top / 4) * pitch + static_cast<size_t>(rect->left / 4) * (m_format == FMT_DXT1 ? 8 : 16);
        } else {
            // With A8R8G8B8, a width of 16 and a rect at left 3, top 2: the pitch is 64, so the
            // offset is 2 × 64 + 3 × 4 = 140.
            offset = static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * FormatBytes(m_format);
        }
    }
    l.locked = true;
    // The pitch is always the whole level's row pitch, so a caller steps rows with it even when
    // the rect is narrower.
    locked->Pitch = static_cast<int32_t>(pitch);
    locked->pBits = l.data.data() + offset;
    fill.Keep();
    return OK;
}

HRESULT Texture::UnlockRect(uint32_t level) {
    // At this point the guard and the fill kept by LockRect each hold the recursive mutex once.
    ResourceGuard g(m_pDevice);
    if (level >= m_levels.size() || !m_levels[level].locked) return ERR_INVALIDCALL;
    m_levels[level].locked = false;
    // Marking the level dirty makes the next upload include what the fill wrote. Textures made by
    // this device have at most 13 levels, since each side is at most 4096.
    if (level < 32) m_dirtyLevels |= 1u << level;
    FillLock::Release(m_pDevice);
    return OK;
}

HRESULT Texture::GetSurfaceLevel(uint32_t level, Surface** surface) {
    if (surface == nullptr || level >= m_levels.size()) return ERR_INVALIDCALL;
    *surface = new Surface(m_pDevice, this, level);
    return OK;
}

Surface::Surface(Device* device, Texture* texture, uint32_t level) : Resource(device), m_pTexture(texture), m_level(level) {
    if (m_pTexture) m_pTexture->AddRef();
}

Surface::~Surface() {
    if (m_pTexture) m_pTexture->Release();
}

HRESULT Surface::GetDesc(SurfaceDesc* desc) const {
    if (desc == nullptr) return ERR_INVALIDCALL;
    // A surface with a texture answers for its level. One without a texture is the back buffer,
    // described from the device's present parameters.
    if (m_pTexture) return m_pTexture->GetLevelDesc(m_level, desc);
    if (m_pDevice == nullptr) return ERR_INVALIDCALL;
    const PresentParameters& p = m_pDevice->GetPresentParameters();
    desc->format = p.BackBufferFormat == FMT_UNKNOWN ? kDisplayFormat : p.BackBufferFormat;
    desc->type = RTYPE_SURFACE;
    desc->usage = USAGE_RENDERTARGET;
    desc->pool = POOL_DEFAULT;
    desc->width = p.BackBufferWidth;
    desc->height = p.BackBufferHeight;
    // Counted at four bytes a pixel whatever the format, so 640 × 480 gives 1,228,800.
    desc->size = desc->width * desc->height * 4;
    return OK;
}

HRESULT Surface::LockRect(LockedRect* locked, const Rect* rect, DWORD flags) {
    if (!m_pTexture) return ERR_INVALIDCALL;   // the back buffer cannot be locked
    return m_pTexture->LockRect(m_level, locked, rect, flags);
}

HRESULT Surface::UnlockRect() {
    if (!m_pTexture) return ERR_INVALIDCALL;
    return m_pTexture->UnlockRect(m_level);
}

// The contents start as desc.size zero bytes.
Buffer::Buffer(Device* device, const BufferDesc& desc) : Resource(device), m_desc(desc) { m_data.assign(desc.size, 0); }
Buffer::~Buffer() = default;
HRESULT Buffer::Lock(uint32_t offset, uint32_t size, uint8_t** out, DWORD) {
    if (out == nullptr) return ERR_INVALIDCALL;
    // A lock that succeeds keeps the device's lock until Unlock (FillLock).
    FillLock fill(m_pDevice);
    if (m_locked) return ERR_INVALIDCALL;
    // Checked in two steps so the sum cannot overflow: offset must not pass the end, then size
    // must fit in what is left. A size of 0 passes, and the pointer still lands at offset.
    if (offset > m_data.size() || size > m_data.size() - offset) return ERR_INVALIDCALL;
    m_locked = true;
    // Every successful lock marks the buffer dirty and counts the lock. IndexBuffer::LargestIndex
    // reads that count to tell whether its cached maximum is stale.
    m_dirty = true;
    ++m_locks;
    *out = m_data.data() + offset;
    fill.Keep();
    return OK;
}
HRESULT Buffer::Unlock() {
    ResourceGuard g(m_pDevice);
    // Unlock only clears the locked flag; the dirty mark set by Lock stays for whoever uploads the
    // contents.
    if (!m_locked) return ERR_INVALIDCALL;
    m_locked = false;
    FillLock::Release(m_pDevice);
    return OK;
}
HRESULT Buffer::GetDesc(BufferDesc* desc) const {
    if (!desc) return ERR_INVALIDCALL;
    *desc = m_desc;
    return OK;
}

namespace {
// Vertex buffers pass FMT_UNKNOWN with their FVF; index buffers pass their index format with an
// FVF of 0.
BufferDesc MakeBufferDesc(uint32_t length, DWORD usage, Format format, DWORD fvf, Pool pool) {
    BufferDesc d;
    d.format = format;
    d.usage = usage;
    d.pool = pool;
    d.size = length;
    d.fvf = fvf;
    return d;
}
}  // namespace

VertexBuffer::VertexBuffer(Device* device, uint32_t length, DWORD usage, DWORD fvf, Pool pool)
    : Buffer(device, MakeBufferDesc(length, usage, FMT_UNKNOWN, fvf, pool)) {}
VertexBuffer::~VertexBuffer() = default;

IndexBuffer::IndexBuffer(Device* device, uint32_t length, DWORD usage, Format format, Pool pool)
    : Buffer(device, MakeBufferDesc(length, usage, format, 0, pool)) {}
IndexBuffer::~IndexBuffer() = default;

uint32_t IndexBuffer::LargestIndex() const {
    // While the buffer is locked, the answer is all ones. Draw's check of LargestIndex() >=
    // available then always holds, so each index of the draw is looked at.
    if (IsLocked()) return 0xFFFFFFFFu;
    // A differing lock count means the contents may have changed since the last scan. The scan
    // covers the whole buffer, not just the indices a draw uses.
    if (m_largestAt != Locks()) {
        BufferDesc desc;
        GetDesc(&desc);
        const std::vector<uint8_t>& d = Data();
        uint32_t largest = 0;
        if (desc.format == FMT_INDEX32) {
            // Trailing bytes that do not make a whole index are skipped.
            for (size_t i = 0; i + 4 <= d.size(); i += 4) {
                uint32_t v;
                std::memcpy(&v, d.data() + i, 4);
                largest = std::max(largest, v);
            }
        } else {
            // Any format other than FMT_INDEX32 is read as 16-bit indices.
            for (size_t i = 0; i + 2 <= d.size(); i += 2) {
                uint16_t v;
                std::memcpy(&v, d.data() + i, 2);
                largest = std::max<uint32_t>(largest, v);
            }
        }
        m_largest = largest;
        m_largestAt = Locks();
    }
    return m_largest;
}

// ---- the Direct3D object ------------------------------------------------------------------

Direct3D* Direct3DCreate(uint32_t sdkVersion) {
    // Only the exact SDK version this code declares is accepted; any other gives null.
    if (sdkVersion != kSdkVersion) return nullptr;
    return new Direct3D();
}

uint32_t Direct3D::AddRef() { return ++m_refs; }
uint32_t Direct3D::Release() {
    uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3D::GetAdapterIdentifier(uint32_t adapter, DWORD, AdapterIdentifier* id) const {
    if (adapter != 0 || id == nullptr) return ERR_INVALIDCALL;
    *id = AdapterIdentifier();
    std::strncpy(id->Driver, "torvane", sizeof id->Driver - 1);
    std::strncpy(id->Description, "Torvane OpenGL device", sizeof id->Description - 1);
    return OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const {
    if (adapter != 0 || mode == nullptr) return ERR_INVALIDCALL;
    *mode = DisplayMode{640, 480, 0, kDisplayFormat};
    return OK;
}

uint32_t Direct3D::GetAdapterModeCount(uint32_t adapter) const { return adapter == 0 ? 1 : 0; }

HRESULT Direct3D::EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* out) const {
    if (adapter != 0 || mode != 0 || out == nullptr) return ERR_INVALIDCALL;
    return GetAdapterDisplayMode(adapter, out);
}

HRESULT Direct3D::CheckDeviceType(uint32_t adapter, DeviceType type, Format display, Format backBuffer, int) const {
    if (adapter != 0 || type != DEVTYPE_HAL) return ERR_NOTAVAILABLE;
    // The display must use the display format, and the back buffer either 32-bit format.
    if (display != kDisplayFormat || (backBuffer != kDisplayFormat && backBuffer != FMT_A8R8G8B8)) return ERR_NOTAVAILABLE;
    return OK;
}

HRESULT Direct3D::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format, DWORD usage, ResourceType, Format check) const {
    if (adapter != 0 || type != DEVTYPE_HAL) return ERR_NOTAVAILABLE;
    // For depth-stencil usage only the three depth formats pass; otherwise any plain or block
    // format passes.
    if (usage & USAGE_DEPTHSTENCIL) return (check == kDepthFormat || check == FMT_D24X8 || check == FMT_D16) ? OK : ERR_NOTAVAILABLE;
    return (FormatBytes(check) != 0 || IsBlockFormat(check)) ? OK : ERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format, Format, Format depthStencil) const {
    if (adapter != 0 || type != DEVTYPE_HAL) return ERR_NOTAVAILABLE;
    return (depthStencil == kDepthFormat || depthStencil == FMT_D24X8 || depthStencil == FMT_D16) ? OK : ERR_NOTAVAILABLE;
}

HRESULT Direct3D::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const {
    if (adapter != 0 || caps == nullptr) return ERR_INVALIDCALL;
    if (type != DEVTYPE_HAL) return ERR_NOTAVAILABLE;
    *caps = FixedCaps();
    return OK;
}

HRESULT Direct3D::CreateDevice(uint32_t adapter, DeviceType type, void* focusWindow, DWORD, PresentParameters* params, Device** device) {
    if (device == nullptr || params == nullptr) return ERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != 0 || type != DEVTYPE_HAL) return ERR_NOTAVAILABLE;
    // The device window takes precedence over the focus window. Without either, native is null and
    // CreateForWindow picks the null backend.
    void* window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    void* native = window ? plat::NativeWindowOf(static_cast<plat::HWND>(window)) : nullptr;
    // Zero back-buffer sizes are filled from the window's client area, with at least 1 pixel so
    // that an empty client area still gives a usable size.
    if (window && (params->BackBufferWidth == 0 || params->BackBufferHeight == 0)) {
        plat::Rect rc = plat::GetClientRect(static_cast<plat::HWND>(window));
        if (params->BackBufferWidth == 0) params->BackBufferWidth = static_cast<uint32_t>(std::max(1, rc.Width()));
        if (params->BackBufferHeight == 0) params->BackBufferHeight = static_cast<uint32_t>(std::max(1, rc.Height()));
    }
    HRESULT hr = OK;
    *device = Device::CreateForWindow(native, *params, &hr);
    return hr;
}

// ---- the device ----------------------------------------------------------------------------

Device* Device::CreateForWindow(void* nativeWindow, const PresentParameters& in, HRESULT* result) {
    PresentParameters params = in;
    // Sizes still zero, because no window filled them, default to 640 × 480. This adjusted copy is
    // what the device keeps; the caller's parameters stay as they were.
    if (params.BackBufferWidth == 0) params.BackBufferWidth = 640;
    if (params.BackBufferHeight == 0) params.BackBufferHeight = 480;
    if (params.BackBufferFormat == FMT_UNKNOWN) params.BackBufferFormat = kDisplayFormat;
    // The backend is chosen only by whether a native window was given.
    std::unique_ptr<Backend> backend = nativeWindow ? MakeGLBackend() : MakeNullBackend();
    HRESULT hr = backend->Init(nativeWindow, params);
    if (result) *result = hr;
    if (Failed(hr)) return nullptr;
    return new Device(std::move(backend), params);
}

Device::Device(std::unique_ptr<Backend> backend, const PresentParameters& params)
    : m_backend(std::move(backend)), m_pRecorder(m_backend->Recorder()), m_params(params) {
    SetDefaultState(&m_state, params.EnableAutoDepthStencil != 0, params.BackBufferWidth, params.BackBufferHeight);
    // The back buffer is a Surface with no texture, registered as one of this device's resources.
    m_pBackBuffer = new Surface(this, nullptr, 0);
}

Device::~Device() {
    // Bindings are released while the backend still exists, so any resource they free reaches the
    // backend's destroyed hooks.
    Guard g(m_lock);
    // Unbind everything first (the bindings hold references).
    for (Texture*& t : m_state.textures) Bind(t, static_cast<Texture*>(nullptr));
    for (VertexBuffer*& v : m_state.streams) Bind(v, static_cast<VertexBuffer*>(nullptr));
    Bind(m_state.indices, static_cast<IndexBuffer*>(nullptr));
    Bind(m_state.renderTarget, static_cast<Surface*>(nullptr));
    Bind(m_state.program, static_cast<ShaderProgram*>(nullptr));
    if (m_pBackBuffer) m_pBackBuffer->Release();
    // Resources the game still holds outlive the device: they only free their memory now.
    for (Resource* r : m_resources) r->m_pDevice = nullptr;
    m_resources.clear();
    // The backend goes last, after every resource has been detached.
    m_backend.reset();
}

uint32_t Device::AddRef() { return ++m_refs; }
uint32_t Device::Release() {
    uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
}

template <class T>
void Device::Bind(T*& slot, T* value) {
    // Binding the value that is already bound changes no reference counts.
    if (slot == value) return;
    // The new value gains its reference before the old one is released, so a value kept alive only
    // through the old one survives the swap.
    if (value) value->AddRef();
    T* old = slot;
    slot = value;
    if (old) old->Release();
}

template <class T>
void Device::Store(T& slot, const T& value, uint32_t groups) {
    // Compared as bytes: a float state set to the same bits is no change.
    if (std::memcmp(&slot, &value, sizeof(T)) == 0) return;
    slot = value;
    // Groups are marked only on a real change, so a draw flushes only what moved.
    m_changed |= groups;
}

uint32_t RenderStateGroups(RenderState state) {
    // Maps a render state to the groups it feeds. A state not named here gets both the
    // program-shape and the uniform bits, which at worst causes more flushing than needed.
    switch (state) {
    case RS_ZENABLE: case RS_ZWRITEENABLE: case RS_ZFUNC: return SG_DEPTH;
    case RS_ALPHABLENDENABLE: case RS_SRCBLEND: case RS_DESTBLEND: case RS_BLENDOP: return SG_BLEND;
    case RS_CULLMODE: case RS_FILLMODE: case RS_COLORWRITEENABLE: return SG_RASTER;
    case RS_STENCILENABLE: case RS_STENCILFAIL: case RS_STENCILZFAIL: case RS_STENCILPASS: case RS_STENCILFUNC:
    case RS_STENCILREF: case RS_STENCILMASK: case RS_STENCILWRITEMASK: return SG_STENCIL;
    case RS_ZBIAS: case RS_FOGSTART: case RS_FOGEND: case RS_FOGDENSITY: case RS_FOGCOLOR: case RS_TEXTUREFACTOR:
    case RS_ALPHAREF: case RS_AMBIENT: case RS_POINTSIZE: case RS_POINTSIZE_MIN: case RS_POINTSIZE_MAX:
    case RS_POINTSCALE_A: case RS_POINTSCALE_B: case RS_POINTSCALE_C: return SG_UNIFORMS;
    case RS_SHADEMODE: case RS_LASTPIXEL: case RS_DITHERENABLE: case RS_CLIPPING: case RS_MULTISAMPLEANTIALIAS:
    case RS_MULTISAMPLEMASK: case RS_PATCHSEGMENTS: return 0;   // not drawn with
    default: return SG_KEY | SG_UNIFORMS;   // the lighting and fog switches, and anything not named here
    }
}

uint32_t StageStateGroups(uint32_t stage, TextureStageState type) {
    // Maps a stage state to the groups it feeds. Sampler states of stage i set SG_SAMPLER0 << i,
    // so stage 2 sets bit 16. Bump matrix entries go to the uniforms, and every other stage state,
    // such as operations, arguments and coordinate index, shapes the program.
    if (stage >= kDrawStages) return 0;   // stages past the drawn ones are kept, never drawn
    switch (type) {
    case TSS_ADDRESSU: case TSS_ADDRESSV: case TSS_ADDRESSW: case TSS_BORDERCOLOR: case TSS_MAGFILTER:
    case TSS_MINFILTER: case TSS_MIPFILTER: case TSS_MIPMAPLODBIAS: case TSS_MAXMIPLEVEL: case TSS_MAXANISOTROPY:
        return SG_SAMPLER0 << stage;
    case TSS_BUMPENVMAT00: case TSS_BUMPENVMAT01: case TSS_BUMPENVMAT10: case TSS_BUMPENVMAT11: return SG_UNIFORMS;
    default: return SG_KEY;
    }
}

void Device::ResourceDestroyed(Resource* r) {
    // Called from Resource::Release under the device lock. It does nothing once the backend has
    // been destroyed.
    if (!m_backend) return;
    if (auto* t = dynamic_cast<Texture*>(r)) m_backend->TextureDestroyed(t);
    else if (auto* v = dynamic_cast<VertexBuffer*>(r)) m_backend->VertexBufferDestroyed(v);
    else if (auto* i = dynamic_cast<IndexBuffer*>(r)) m_backend->IndexBufferDestroyed(i);
    else if (auto* p = dynamic_cast<ShaderProgram*>(r)) m_backend->ProgramDestroyed(p);
}

void Device::LogOnce(const std::string& what) {
    // Each distinct message is logged once per device, found by a linear search of the ones
    // already logged.
    if (std::find(m_logged.begin(), m_logged.end(), what) != m_logged.end()) return;
    m_logged.push_back(what);
    Log("*** gfx : " + what + "\n");
}

bool Device::IsNull() const { return m_backend->IsNull(); }
uint64_t Device::StateCallCount() const {
    Guard g(m_lock);
    return m_backend->StateCallCount();
}
NullRecorder* Device::GetRecorder() { return m_pRecorder; }
size_t Device::ResourceCount() const {
    Guard g(m_lock);
    return m_resources.size();
}

void Device::SimulateLost(bool lost) {
    // m_lost is 0 when usable, 1 when lost, and 2 when lost and ready for Reset. Ending a loss
    // moves 1 only to 2, so the device still needs a Reset.
    if (lost) m_lost = 1;
    else if (m_lost == 1) m_lost = 2;
}

HRESULT Device::TestCooperativeLevel() {
    Guard g(m_lock);
    // A device whose display has gone is lost for good.
    if (m_backend->Gone()) m_lost = 1;
    if (m_lost == 1) return ERR_DEVICELOST;
    if (m_lost == 2) return ERR_DEVICENOTRESET;
    return OK;
}

HRESULT Device::Reset(PresentParameters* params) {
    Guard g(m_lock);
    if (params == nullptr) return ERR_INVALIDCALL;
    PresentParameters p = *params;
    // Zero sizes come from the window's client area first, then from the current parameters, so a
    // Reset with zeros keeps the current size.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
        if (p.hDeviceWindow) {
            plat::Rect rc = plat::GetClientRect(static_cast<plat::HWND>(p.hDeviceWindow));
            if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<uint32_t>(std::max(1, rc.Width()));
            if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<uint32_t>(std::max(1, rc.Height()));
        }
        if (p.BackBufferWidth == 0) p.BackBufferWidth = m_params.BackBufferWidth;
        if (p.BackBufferHeight == 0) p.BackBufferHeight = m_params.BackBufferHeight;
    }
    if (p.BackBufferFormat == FMT_UNKNOWN) p.BackBufferFormat = kDisplayFormat;
    // A device still lost is refused. A device ready for reset, or one not lost at all, goes on.
    if (m_lost == 1) return ERR_DEVICELOST;
    // The backend resets before any device state changes, so a failed reset leaves the device as
    // it was.
    HRESULT hr = m_backend->Reset(p);
    if (Failed(hr)) return hr;
    m_params = p;
    // A reset returns every state to its default and unbinds the render target, as Direct3D does.
    for (Texture*& t : m_state.textures) Bind(t, static_cast<Texture*>(nullptr));
    for (VertexBuffer*& v : m_state.streams) Bind(v, static_cast<VertexBuffer*>(nullptr));
    Bind(m_state.indices, static_cast<IndexBuffer*>(nullptr));
    Bind(m_state.renderTarget, static_cast<Surface*>(nullptr));
    Bind(m_state.program, static_cast<ShaderProgram*>(nullptr));
    SetDefaultState(&m_state, p.EnableAutoDepthStencil != 0, p.BackBufferWidth, p.BackBufferHeight);
    // Every group is marked changed, so the next draw flushes all state against the fresh
    // defaults.
    m_changed = SG_ALL;
    // The defaults set the vertex shader handle back to 0, so the layout must be resolved anew.
    m_layoutValid = false;
    m_lost = 0;
    m_inScene = false;
    return OK;
}

HRESULT Device::GetDeviceCaps(Caps* caps) const {
    if (!caps) return ERR_INVALIDCALL;
    *caps = FixedCaps();
    return OK;
}

HRESULT Device::GetDisplayMode(DisplayMode* mode) const {
    if (!mode) return ERR_INVALIDCALL;
    *mode = DisplayMode{m_params.BackBufferWidth, m_params.BackBufferHeight, 0, kDisplayFormat};
    return OK;
}

uint32_t Device::GetAvailableTextureMem() const { return kTextureMemory; }

HRESULT Device::BeginScene() {
    Guard g(m_lock);
    // Scenes do not nest: a second BeginScene before EndScene is refused.
    if (m_inScene) return ERR_INVALIDCALL;
    m_inScene = true;
    m_backend->BeginScene();
    return OK;
}

HRESULT Device::EndScene() {
    Guard g(m_lock);
    if (!m_inScene) return ERR_INVALIDCALL;
    m_inScene = false;
    m_backend->EndScene();
    return OK;
}

HRESULT Device::Clear(DWORD count, const Rect* rects, DWORD flags, COLOR color, float z, DWORD stencil) {
    Guard g(m_lock);
    // Both lost states refuse to clear.
    if (m_lost) return ERR_DEVICELOST;
    if ((flags & (CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL)) == 0) return ERR_INVALIDCALL;
    if (count > 0 && rects == nullptr) return ERR_INVALIDCALL;
    // With no rects, count becomes 0, which asks the backend to clear the whole target.
    if (rects == nullptr) count = 0;
    // The depth value is clamped to 0 to 1 before it reaches the backend.
    return m_backend->Clear(m_state, count, rects, flags, color, std::clamp(z, 0.0f, 1.0f), stencil);
}

HRESULT Device::Present(const Rect*, const Rect*, void*, const void*) {
    Guard g(m_lock);
    if (m_lost) return ERR_DEVICELOST;
    // The source and destination rects, the window override and the dirty region are all ignored.
    return m_backend->Present();
}

namespace {
// Whether a texture of this size, usage and format can be made.
bool TextureShapeOk(uint32_t width, uint32_t height, DWORD usage, Format format) {
    // Sides must be 1 to 4096, as the caps report, and the format must be plain or block. Index
    // formats and depth-stencil usage are refused.
    const Caps caps = FixedCaps();
    if (width == 0 || height == 0 || width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) return false;
    if (FormatBytes(format) == 0 && !IsBlockFormat(format)) return false;
    return format != FMT_INDEX16 && format != FMT_INDEX32 && (usage & USAGE_DEPTHSTENCIL) == 0;
}
}  // namespace

HRESULT Device::CreateTextureWithLevels(uint32_t width, uint32_t height, Format format, Pool pool,
                                        std::vector<std::vector<uint8_t>>& levels, Texture** out) {
    Guard g(m_lock);
    if (out == nullptr) return ERR_INVALIDCALL;
    *out = nullptr;
    if (!TextureShapeOk(width, height, 0, format)) return ERR_INVALIDCALL;
    // The chain may be shorter than the full one, but never longer or empty.
    if (levels.empty() || levels.size() > LevelCountFor(width, height)) return ERR_INVALIDCALL;
    uint32_t w = width, h = height;
    for (const std::vector<uint8_t>& level : levels) {
        // Each level's bytes must exactly match its halved size. For an 8 × 8 DXT1 texture, level
        // 0 needs 32 bytes and level 1 needs 8.
        if (level.size() != LevelSize(format, w, h)) return ERR_INVALIDCALL;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    *out = new Texture(this, width, height, static_cast<uint32_t>(levels.size()), 0, format, pool, &levels);
    return OK;
}

HRESULT Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, DWORD usage, Format format, Pool pool, Texture** out) {
    Guard g(m_lock);
    if (out == nullptr) return ERR_INVALIDCALL;
    *out = nullptr;
    if (!TextureShapeOk(width, height, usage, format)) return ERR_INVALIDCALL;
    uint32_t full = LevelCountFor(width, height);
    // A level count of 0, or one larger than the full chain, gives the full chain: 256 × 64 gives
    // 9 levels.
    if (levels == 0 || levels > full) levels = full;
    if (usage & USAGE_RENDERTARGET) {
        if (pool != POOL_DEFAULT) return ERR_INVALIDCALL;
        if (format != FMT_A8R8G8B8 && format != FMT_X8R8G8B8 && format != FMT_R5G6B5) return ERR_INVALIDCALL;
        // Render targets have a single level in the default pool, in one of three colour formats.
        levels = 1;
    }
    auto* t = new Texture(this, width, height, levels, usage, format, pool);
    if (t->IsRenderTarget()) {
        // The backend makes the GPU storage now. If that fails, the texture is released, which
        // also unregisters it from the device.
        HRESULT hr = m_backend->RenderTargetCreated(t);
        if (Failed(hr)) {
            t->Release();
            return hr;
        }
    }
    *out = t;
    return OK;
}

HRESULT Device::CreateVertexBuffer(uint32_t length, DWORD usage, DWORD fvf, Pool pool, VertexBuffer** out) {
    Guard g(m_lock);
    if (out == nullptr) return ERR_INVALIDCALL;
    *out = nullptr;
    // Lengths from 1 byte to 256 MiB are accepted.
    if (length == 0 || length > (256u << 20)) return ERR_INVALIDCALL;
    *out = new VertexBuffer(this, length, usage, fvf, pool);
    return OK;
}

HRESULT Device::CreateIndexBuffer(uint32_t length, DWORD usage, Format format, Pool pool, IndexBuffer** out) {
    Guard g(m_lock);
    if (out == nullptr) return ERR_INVALIDCALL;
    *out = nullptr;
    if (length == 0 || length > (256u << 20)) return ERR_INVALIDCALL;
    if (format != FMT_INDEX16 && format != FMT_INDEX32) return ERR_INVALIDCALL;
    *out = new IndexBuffer(this, length, usage, format, pool);
    return OK;
}

// The handle names a vertex declaration, not a program. Up to 16 elements are allowed, and at
// least one must feed the position register.
HRESULT Device::CreateVertexShader(const VertexElement* elements, uint32_t count, DWORD* handle, DWORD) {
    if (handle == nullptr) return ERR_INVALIDCALL;
    *handle = 0;
    if (elements == nullptr || count == 0 || count > 16) return ERR_INVALIDCALL;
    bool hasPosition = false;
    for (uint32_t i = 0; i < count; ++i) {
        const VertexElement& e = elements[i];
        if (e.stream >= kMaxStreams || e.type > VDT_COLOR) return ERR_INVALIDCALL;
        if (e.reg > VREG_TEXCOORD0 + 7 || e.reg == 2) return ERR_INVALIDCALL;
        if (e.reg == VREG_POSITION) hasPosition = true;
    }
    if (!hasPosition) return ERR_INVALIDCALL;
    // A deleted declaration leaves its slot free and the next one takes it: every aircraft
    // model makes its declarations afresh and deletes them when it goes, so a table that only
    // grew would gain a slot with every flight of a long session.
    size_t index = 0;
    while (index < m_declarations.size() && !m_declarations[index].empty()) ++index;
    if (index == m_declarations.size()) m_declarations.emplace_back();
    m_declarations[index].assign(elements, elements + count);
    *handle = static_cast<DWORD>((index << 1) | 1u);
    return OK;
}

HRESULT Device::DeleteVertexShader(DWORD handle) {
    // An even handle is an FVF code, which was never created, so it cannot be deleted.
    if ((handle & 1u) == 0) return ERR_INVALIDCALL;
    size_t index = handle >> 1;
    // A slot that is already empty is refused, so deleting the same handle twice fails the second
    // time.
    if (index >= m_declarations.size() || m_declarations[index].empty()) return ERR_INVALIDCALL;
    // clear() would keep the elements' storage for a slot that may never be used again.
    std::vector<VertexElement>().swap(m_declarations[index]);
    // Deleting the declaration in use resets the handle to 0, and the layout is resolved again at
    // the next draw.
    if (m_state.vertexShader == handle) {
        m_state.vertexShader = 0;
        m_layoutValid = false;
        m_changed |= SG_KEY;
    }
    return OK;
}

HRESULT Device::SetRenderTarget(Surface* target, Surface*) {
    // Binding the back buffer is stored as null, which means drawing to the back buffer. The
    // depth-stencil argument is ignored.
    if (target == m_pBackBuffer) target = nullptr;
    // Any other target must be a surface of a render-target texture.
    if (target != nullptr && (target->GetTexture() == nullptr || !target->GetTexture()->IsRenderTarget())) return ERR_INVALIDCALL;
    Bind(m_state.renderTarget, target);
    uint32_t w = m_params.BackBufferWidth, h = m_params.BackBufferHeight;
    if (target) {
        w = target->GetTexture()->Width(target->Level());
        h = target->GetTexture()->Height(target->Level());
    }
    // Direct3D sets the viewport to the whole new target.
    m_state.viewport = Viewport{0, 0, w, h, 0.0f, 1.0f};
    // The depth-stencil buffer counts as bound only while drawing to the back buffer.
    m_state.depthStencilBound = target == nullptr;
    // Whether depth and stencil apply goes with the target.
    m_changed |= SG_VIEWPORT | SG_DEPTH | SG_STENCIL;
    return OK;
}

HRESULT Device::GetRenderTarget(Surface** target) {
    if (!target) return ERR_INVALIDCALL;
    *target = m_state.renderTarget ? m_state.renderTarget : m_pBackBuffer;
    (*target)->AddRef();
    return OK;
}

HRESULT Device::GetBackBuffer(uint32_t index, Surface** out) {
    if (!out || index != 0) return ERR_INVALIDCALL;
    m_pBackBuffer->AddRef();
    *out = m_pBackBuffer;
    return OK;
}

HRESULT Device::SetRenderState(RenderState state, DWORD value) {
    // The state number is checked against the size of the table before it is used as an index.
    if (state >= kRenderStateCount) return ERR_INVALIDCALL;
    if (m_state.renderStates[state] != value) Store(m_state.renderStates[state], value, RenderStateGroups(state));
    return OK;
}

HRESULT Device::GetRenderState(RenderState state, DWORD* value) const {
    if (state >= kRenderStateCount || value == nullptr) return ERR_INVALIDCALL;
    *value = m_state.renderStates[state];
    return OK;
}

HRESULT Device::SetTextureStageState(uint32_t stage, TextureStageState type, DWORD value) {
    // Any of the stages up to kMaxStages can be set, but StageStateGroups marks nothing for stages
    // past the drawn ones.
    if (stage >= kMaxStages || type >= kStageStateCount) return ERR_INVALIDCALL;
    if (m_state.stageStates[stage][type] != value)
        Store(m_state.stageStates[stage][type], value, StageStateGroups(stage, type));
    return OK;
}

HRESULT Device::GetTextureStageState(uint32_t stage, TextureStageState type, DWORD* value) const {
    if (stage >= kMaxStages || type >= kStageStateCount || value == nullptr) return ERR_INVALIDCALL;
    *value = m_state.stageStates[stage][type];
    return OK;
}

HRESULT Device::SetTexture(uint32_t stage, Texture* texture) {
    if (stage >= kMaxStages) return ERR_INVALIDCALL;
    // The texture's format shapes the fixed-function program.
    if (m_state.textures[stage] != texture && stage < kDrawStages) m_changed |= (SG_TEXTURE0 << stage) | SG_KEY;
    Bind(m_state.textures[stage], texture);
    return OK;
}

HRESULT Device::SetProgram(ShaderProgram* program) {
    // Binding null unbinds the program. Only a different program marks SG_PROGRAM.
    if (m_state.program != program) m_changed |= SG_PROGRAM;
    Bind(m_state.program, program);
    return OK;
}

HRESULT Device::GetProgram(ShaderProgram** program) const {
    if (program == nullptr) return ERR_INVALIDCALL;
    *program = m_state.program;
    if (*program) (*program)->AddRef();
    return OK;
}

HRESULT Device::CreateProgram(const char* name, const char* vertexSource, const char* fragmentSource, ShaderProgram** out) {
    Guard g(m_lock);
    if (out == nullptr) return ERR_INVALIDCALL;
    *out = nullptr;
    // Both sources must be non-empty, and a null name becomes empty. Nothing is compiled here.
    if (vertexSource == nullptr || fragmentSource == nullptr || vertexSource[0] == '\0' || fragmentSource[0] == '\0')
        return ERR_INVALIDCALL;
    *out = new ShaderProgram(this, name ? name : "", vertexSource, fragmentSource);
    return OK;
}

ShaderProgram::ShaderProgram(Device* device, std::string name, std::string vertex, std::string fragment)
    : Resource(device), m_name(std::move(name)), m_vertex(std::move(vertex)), m_fragment(std::move(fragment)) {}

ShaderProgram::~ShaderProgram() = default;

ProgramValue* ShaderProgram::Slot(const char* name, ProgramValueKind kind) {
    // Finds a value by name or appends a new one. The version moves on when a value is added or
    // changes kind. The returned pointer points into m_values, so adding a later name can move it.
    if (name == nullptr || name[0] == '\0') return nullptr;
    const int count = static_cast<int>(m_values.size());
    auto holds = [&](int i) { return std::strcmp(m_values[static_cast<size_t>(i)].name.c_str(), name) == 0; };
    const int found = m_names.Find(name, count, holds, [](int) { return true; });
    if (found >= 0) {
        ProgramValue& v = m_values[static_cast<size_t>(found)];
        if (v.kind != kind) {
            v.kind = kind;
            ++m_version;
        }
        return &v;
    }
    m_names.Remember(count, count + 1, [](int) { return true; });
    m_values.push_back(ProgramValue{});
    m_values.back().name = name;
    m_values.back().kind = kind;
    ++m_version;
    return &m_values.back();
}

namespace {
// Copies a value in, moving the version on only when it differs.
template <class T>
void StoreValue(T* slot, const T* value, size_t count, uint32_t* version) {
    // Values are compared as bytes: -0.0 after 0.0 counts as a change, and a NaN stored again with
    // the same bits does not.
    if (std::memcmp(slot, value, count * sizeof(T)) == 0) return;
    std::memcpy(slot, value, count * sizeof(T));
    ++*version;
}
}  // namespace

HRESULT ShaderProgram::SetMatrix(const char* name, const Matrix* m) {
    if (m == nullptr) return ERR_INVALIDCALL;
    ProgramValue* v = Slot(name, ProgramValueKind::Matrix);
    if (!v) return ERR_INVALIDCALL;
    // A matrix is stored as its 16 floats in the value's float array.
    StoreValue(v->f, m->Floats(), 16, &m_version);
    return OK;
}

HRESULT ShaderProgram::SetUint(const char* name, DWORD value) {
    ProgramValue* v = Slot(name, ProgramValueKind::Uint);
    if (!v) return ERR_INVALIDCALL;
    StoreValue(&v->u, &value, 1, &m_version);
    return OK;
}

HRESULT ShaderProgram::SetInt(const char* name, int32_t value) {
    ProgramValue* v = Slot(name, ProgramValueKind::Int);
    if (!v) return ERR_INVALIDCALL;
    StoreValue(&v->i, &value, 1, &m_version);
    return OK;
}

HRESULT ShaderProgram::SetVector(const char* name, const float vec[4]) {
    if (vec == nullptr) return ERR_INVALIDCALL;
    ProgramValue* v = Slot(name, ProgramValueKind::Vector);
    if (!v) return ERR_INVALIDCALL;
    StoreValue(v->f, vec, 4, &m_version);
    return OK;
}

const ProgramValue* ShaderProgram::FindValue(const char* name) const {
    // A linear scan by name that does not use the m_names index.
    if (name == nullptr) return nullptr;
    for (const ProgramValue& v : m_values)
        if (v.name == name) return &v;
    return nullptr;
}

std::vector<ProgramValue> ShaderProgram::Values() const {
    // Returns a copy, so a caller's values stay as they were when later sets change the program.
    return m_values;
}

HRESULT Device::GetTexture(uint32_t stage, Texture** texture) const {
    if (stage >= kMaxStages || texture == nullptr) return ERR_INVALIDCALL;
    *texture = m_state.textures[stage];
    if (*texture) (*texture)->AddRef();
    return OK;
}

namespace {
Matrix* TransformSlot(DeviceState& s, uint32_t type) {
    // Maps a transform type to its storage. Any other type gives null, which every caller refuses.
    if (type == TS_VIEW) return &s.view;
    if (type == TS_PROJECTION) return &s.projection;
    if (type >= TS_TEXTURE0 && type <= TS_TEXTURE7) return &s.textureTransform[type - TS_TEXTURE0];
    if (type >= TS_WORLD && type <= TS_WORLD3) return &s.world[type - TS_WORLD];
    return nullptr;
}
}  // namespace

namespace {
// Table fog reads the projection's shape, so the projection also shapes the program.
uint32_t TransformGroups(uint32_t type) { return type == TS_PROJECTION ? SG_TRANSFORM | SG_KEY : SG_TRANSFORM; }
}  // namespace

HRESULT Device::SetTransform(uint32_t type, const Matrix* m) {
    Matrix* slot = TransformSlot(m_state, type);
    if (slot == nullptr || m == nullptr) return ERR_INVALIDCALL;
    // Setting the projection also marks the program shape, through TransformGroups.
    Store(*slot, *m, TransformGroups(type));
    return OK;
}

HRESULT Device::GetTransform(uint32_t type, Matrix* m) const {
    // The const_cast only lets the getter share TransformSlot; nothing is written through the
    // slot.
    Matrix* slot = TransformSlot(const_cast<DeviceState&>(m_state), type);
    if (slot == nullptr || m == nullptr) return ERR_INVALIDCALL;
    *m = *slot;
    return OK;
}

HRESULT Device::MultiplyTransform(uint32_t type, const Matrix* m) {
    Matrix* slot = TransformSlot(m_state, type);
    if (slot == nullptr || m == nullptr) return ERR_INVALIDCALL;
    Matrix r;
    // The new matrix is passed first, so the result is m times the current matrix.
    dx::MatrixMultiply(&r, m, slot);
    Store(*slot, r, TransformGroups(type));
    return OK;
}

HRESULT Device::SetViewport(const Viewport* vp) {
    if (vp == nullptr) return ERR_INVALIDCALL;
    // Bounds come from the bound target's level size, or from the back buffer when no target is
    // bound.
    uint32_t w = m_params.BackBufferWidth, h = m_params.BackBufferHeight;
    if (m_state.renderTarget) {
        w = m_state.renderTarget->GetTexture()->Width(m_state.renderTarget->Level());
        h = m_state.renderTarget->GetTexture()->Height(m_state.renderTarget->Level());
    }
    // A viewport must lie inside the render target, as Direct3D demands.
    if (vp->Width == 0 || vp->Height == 0 || vp->X > w || vp->Y > h || vp->Width > w - vp->X || vp->Height > h - vp->Y)
        return ERR_INVALIDCALL;
    // The negated form also refuses NaN depths, since every comparison with NaN is false.
    if (!(vp->MinZ >= 0.0f && vp->MaxZ <= 1.0f && vp->MinZ <= vp->MaxZ)) return ERR_INVALIDCALL;
    Store(m_state.viewport, *vp, SG_VIEWPORT);
    return OK;
}

HRESULT Device::GetViewport(Viewport* vp) const {
    if (vp == nullptr) return ERR_INVALIDCALL;
    *vp = m_state.viewport;
    return OK;
}

HRESULT Device::SetMaterial(const Material* m) {
    if (!m) return ERR_INVALIDCALL;
    Store(m_state.material, *m, SG_LIGHTING);
    return OK;
}

HRESULT Device::GetMaterial(Material* m) const {
    if (!m) return ERR_INVALIDCALL;
    *m = m_state.material;
    return OK;
}

HRESULT Device::SetLight(uint32_t index, const Light* light) {
    if (index >= kMaxLights || light == nullptr) return ERR_INVALIDCALL;
    // The light is stored whatever its type; only the first non-directional light logs a message.
    if (light->Type != LIGHT_DIRECTIONAL) LogOnce("only directional lights are drawn; a point or spot light acts as directional");
    Store(m_state.lights[index], *light, SG_LIGHTING);
    return OK;
}

HRESULT Device::GetLight(uint32_t index, Light* light) const {
    if (index >= kMaxLights || light == nullptr) return ERR_INVALIDCALL;
    *light = m_state.lights[index];
    return OK;
}

HRESULT Device::LightEnable(uint32_t index, int enable) {
    if (index >= kMaxLights) return ERR_INVALIDCALL;
    // Stored as a bool, so any non-zero value enables the light, and enabling it twice is no
    // change.
    Store(m_state.lightEnabled[index], enable != 0, SG_LIGHTING | SG_KEY);
    return OK;
}

HRESULT Device::GetLightEnable(uint32_t index, int* enable) const {
    if (index >= kMaxLights || enable == nullptr) return ERR_INVALIDCALL;
    *enable = m_state.lightEnabled[index] ? 1 : 0;
    return OK;
}

HRESULT Device::SetVertexShader(DWORD handle) {
    // The handle is not checked here. Draw resolves it on first use and refuses one that cannot be
    // drawn.
    if (m_state.vertexShader == handle) return OK;
    m_state.vertexShader = handle;
    m_layoutValid = false;
    m_changed |= SG_KEY;
    return OK;
}

HRESULT Device::GetVertexShader(DWORD* handle) const {
    if (!handle) return ERR_INVALIDCALL;
    *handle = m_state.vertexShader;
    return OK;
}

HRESULT Device::SetPixelShader(DWORD handle) {
    // Only 0 is accepted, so the pixel shader always stays 0.
    if (handle != 0) return ERR_INVALIDCALL;   // programmable pixel shaders are not offered
    m_state.pixelShader = 0;
    return OK;
}

HRESULT Device::GetPixelShader(DWORD* handle) const {
    if (!handle) return ERR_INVALIDCALL;
    *handle = m_state.pixelShader;
    return OK;
}

HRESULT Device::SetStreamSource(uint32_t stream, VertexBuffer* vb, uint32_t stride) {
    // A stride up to 256 is accepted, matching MaxStreamStride in the caps. A null buffer unbinds
    // the stream.
    if (stream >= kMaxStreams || stride > 256) return ERR_INVALIDCALL;
    Bind(m_state.streams[stream], vb);
    m_state.streamStrides[stream] = stride;
    return OK;
}

HRESULT Device::GetStreamSource(uint32_t stream, VertexBuffer** vb, uint32_t* stride) const {
    if (stream >= kMaxStreams || vb == nullptr || stride == nullptr) return ERR_INVALIDCALL;
    *vb = m_state.streams[stream];
    if (*vb) (*vb)->AddRef();
    *stride = m_state.streamStrides[stream];
    return OK;
}

HRESULT Device::SetIndices(IndexBuffer* ib, uint32_t baseVertexIndex) {
    Bind(m_state.indices, ib);
    // The base vertex is stored even when ib is null, and is added to every index of later indexed
    // draws.
    m_state.baseVertexIndex = baseVertexIndex;
    return OK;
}

HRESULT Device::GetIndices(IndexBuffer** ib, uint32_t* baseVertexIndex) const {
    if (!ib || !baseVertexIndex) return ERR_INVALIDCALL;
    *ib = m_state.indices;
    if (*ib) (*ib)->AddRef();
    *baseVertexIndex = m_state.baseVertexIndex;
    return OK;
}

// ---- drawing --------------------------------------------------------------------------------

bool Device::ResolveLayout(VertexLayout* layout) const {
    DWORD h = m_state.vertexShader;
    // An even handle is read as an FVF code; an odd one names a declaration slot.
    if ((h & 1u) == 0) return LayoutFromFvf(h, layout);
    size_t index = h >> 1;
    if (index >= m_declarations.size() || m_declarations[index].empty()) return false;
    *layout = VertexLayout();
    uint16_t offsets[kMaxStreams] = {};
    // Bytes per vertex type, in table order: one to four floats, then a 4-byte colour.
    static const uint16_t kBytes[] = {4, 8, 12, 16, 4};
    for (const VertexElement& e : m_declarations[index]) {
        // Offsets build up separately on each stream in declaration order. Position FLOAT3 on
        // stream 0 and a FLOAT2 coordinate on stream 1 both sit at offset 0, and stride0 is 12.
        layout->attributes.push_back({e.reg, e.type, e.stream, offsets[e.stream]});
        offsets[e.stream] = static_cast<uint16_t>(offsets[e.stream] + kBytes[e.type]);
        // The weight count is the number of floats in the type, and a colour gives none. The
        // texture set count is the highest coordinate register used plus one, even when lower ones
        // are skipped.
        if (e.reg == VREG_BLENDWEIGHT) layout->blendWeights = e.type <= VDT_FLOAT4 ? e.type + 1u : 0u;
        if (e.reg >= VREG_TEXCOORD0) layout->texCoordSets = std::max<uint32_t>(layout->texCoordSets, e.reg - VREG_TEXCOORD0 + 1u);
    }
    layout->stride0 = offsets[0];
    return true;
}

HRESULT Device::Draw(DrawCall& call) {
    // Both lost states refuse to draw. A draw outside a scene is logged once but still drawn.
    if (m_lost) return ERR_DEVICELOST;
    if (!m_inScene) LogOnce("drawing outside BeginScene/EndScene");
    if (!m_layoutValid) {
        // The layout is cached until the vertex shader handle changes, its declaration is deleted,
        // or the device is reset.
        m_layoutValid = ResolveLayout(&m_layout);
        if (!m_layoutValid) {
            LogOnce("draw with a vertex format that cannot be drawn");
            return ERR_INVALIDCALL;
        }
    }
    const VertexLayout& layout = m_layout;
    // The backend reads the layout through this pointer, which points at the device's cached copy.
    call.layout = &layout;
    // Every stream the layout reads must be there and hold every vertex the draw reaches.
    uint32_t available = 0xFFFFFFFFu;
    for (const VertexAttribute& a : layout.attributes) {
        uint32_t s = a.stream;
        if (call.streamData[s] == nullptr || call.streamStride[s] == 0) {
            LogOnce("draw without a vertex stream the vertex format needs");
            return ERR_INVALIDCALL;
        }
        static const uint32_t kBytes[] = {4, 8, 12, 16, 4};
        // Every attribute must fit inside its stream's stride.
        if (a.offset + kBytes[a.type] > call.streamStride[s]) {
            LogOnce("draw with a stream stride smaller than its vertex format");
            return ERR_INVALIDCALL;
        }
        available = std::min(available, call.streamVertices[s]);
    }
    if (call.indexSize == 0) {
        // Written with a subtraction so the sum cannot overflow. With 60 vertices, firstVertex 50
        // and a count of 20 fail because 20 > 10.
        if (call.firstVertex > available || call.vertexCount > available - call.firstVertex) {
            LogOnce("draw reaching past the end of its vertex buffer");
            return ERR_INVALIDCALL;
        }
    } else if (call.sourceIndices == nullptr || call.sourceIndices->LargestIndex() >= available) {
        // A buffer whose every index is in range needs no look at the indices this draw takes.
        for (uint32_t i = 0; i < call.vertexCount; ++i) {
            // Reads indices from indexData, which for a buffer draw already starts at startIndex.
            // Streams were filled from the base vertex on, so an index must stay below the
            // vertices left after the base. A user-memory draw has no source buffer, so every one
            // of its indices is looked at.
            uint32_t v = call.indexSize == 2 ? reinterpret_cast<const uint16_t*>(call.indexData)[i]
                                             : reinterpret_cast<const uint32_t*>(call.indexData)[i];
            if (v >= available) {
                LogOnce("indexed draw with an index past the end of its vertex buffer");
                return ERR_INVALIDCALL;
            }
        }
    }
    if (m_pRecorder != nullptr) {
        // With a recorder present, every draw that passes the checks is counted.
        ++m_pRecorder->drawCount;
        // Nobody reads a headless draw that is not recorded: counting it is all there is to do.
        if (!m_pRecorder->recording) return OK;
    }
    // The marks are taken and cleared before the backend draws. Per the backend's contract, a
    // backend that does not flush them all keeps the rest itself.
    uint32_t changed = m_changed;
    m_changed = 0;
    // The backend's tables of GPU copies change when another thread frees a resource.
    Guard g(m_lock);
    // Only the backend call runs under the device lock.
    return m_backend->Draw(m_state, call, changed);
}

namespace {
// Stream data from a bound buffer, from a starting vertex on.
void FillStream(DrawCall& call, uint32_t s, VertexBuffer* vb, uint32_t stride, uint32_t baseVertex) {
    // An empty or zero-stride binding leaves the stream unset, and Draw refuses any layout that
    // reads it.
    if (vb == nullptr || stride == 0) return;
    const std::vector<uint8_t>& d = vb->Data();
    // The start is computed in 64 bits so a large base vertex cannot overflow. With 1000 bytes at
    // stride 32 there are 31 whole vertices, the last 8 bytes are ignored, and base 10 leaves 21
    // vertices from byte 320.
    uint64_t start = static_cast<uint64_t>(baseVertex) * stride;
    uint32_t total = static_cast<uint32_t>(d.size() / stride);
    call.streamStride[s] = stride;
    call.sourceBuffers[s] = vb;
    if (start > d.size() || baseVertex > total) {
        // A base past the end gives zero vertices, so Draw refuses any draw that reads this
        // stream.
        call.streamData[s] = d.data();
        call.streamVertices[s] = 0;
        return;
    }
    call.streamData[s] = d.data() + start;
    call.streamVertices[s] = total - baseVertex;
}
}  // namespace

HRESULT Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    uint32_t count = VertexCountFor(type, primitiveCount);
    // Zero primitives is a successful draw that does nothing. A zero count with primitives asked
    // for means an unknown type.
    if (count == 0) return primitiveCount == 0 ? OK : ERR_INVALIDCALL;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = count;
    call.firstVertex = startVertex;
    // Streams are filled from vertex 0, and Draw checks the start vertex against them.
    for (uint32_t s = 0; s < kMaxStreams; ++s) FillStream(call, s, m_state.streams[s], m_state.streamStrides[s], 0);
    return Draw(call);
}

// The minimum index and vertex count arguments are ignored. The indices themselves are checked
// against the streams in Draw.
HRESULT Device::DrawIndexedPrimitive(PrimitiveType type, uint32_t, uint32_t, uint32_t startIndex, uint32_t primitiveCount) {
    uint32_t count = VertexCountFor(type, primitiveCount);
    if (count == 0) return primitiveCount == 0 ? OK : ERR_INVALIDCALL;
    IndexBuffer* ib = m_state.indices;
    if (ib == nullptr) return ERR_INVALIDCALL;
    BufferDesc desc;
    ib->GetDesc(&desc);
    uint32_t size = desc.format == FMT_INDEX32 ? 4 : 2;
    uint64_t indexCount = ib->Data().size() / size;
    // Checked in 64 bits. A 600-byte 16-bit buffer holds 300 indices, so startIndex 290 with a
    // count of 12 fails because 302 > 300.
    if (static_cast<uint64_t>(startIndex) + count > indexCount) {
        LogOnce("indexed draw reaching past the end of its index buffer");
        return ERR_INVALIDCALL;
    }
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = count;
    call.indexSize = size;
    call.indexData = ib->Data().data() + static_cast<size_t>(startIndex) * size;
    call.sourceIndices = ib;
    call.firstIndex = startIndex;
    call.baseVertex = m_state.baseVertexIndex;
    for (uint32_t s = 0; s < kMaxStreams; ++s)
        FillStream(call, s, m_state.streams[s], m_state.streamStrides[s], m_state.baseVertexIndex);
    return Draw(call);
}

HRESULT Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    uint32_t count = VertexCountFor(type, primitiveCount);
    if (vertices == nullptr || stride == 0) return ERR_INVALIDCALL;
    if (count == 0) return primitiveCount == 0 ? OK : ERR_INVALIDCALL;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = count;
    call.streamData[0] = static_cast<const uint8_t*>(vertices);
    call.streamStride[0] = stride;
    // Stream 0 holds exactly the vertices this draw reads, starting at vertex 0.
    call.streamVertices[0] = count;
    for (uint32_t s = 1; s < kMaxStreams; ++s) FillStream(call, s, m_state.streams[s], m_state.streamStrides[s], 0);
    HRESULT hr = Draw(call);
    // Direct3D leaves stream 0 unset after a draw from user memory.
    Bind(m_state.streams[0], static_cast<VertexBuffer*>(nullptr));
    m_state.streamStrides[0] = 0;
    return hr;
}

HRESULT Device::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices, uint32_t primitiveCount,
                                       const void* indices, Format indexFormat, const void* vertices, uint32_t stride) {
    uint32_t count = VertexCountFor(type, primitiveCount);
    if (vertices == nullptr || indices == nullptr || stride == 0) return ERR_INVALIDCALL;
    if (indexFormat != FMT_INDEX16 && indexFormat != FMT_INDEX32) return ERR_INVALIDCALL;
    if (count == 0) return primitiveCount == 0 ? OK : ERR_INVALIDCALL;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = count;
    call.indexSize = indexFormat == FMT_INDEX32 ? 4 : 2;
    call.indexData = static_cast<const uint8_t*>(indices);
    call.streamData[0] = static_cast<const uint8_t*>(vertices);
    call.streamStride[0] = stride;
    // The vertex count taken for the user memory is minIndex + numVertices, the range the indices
    // may reach. There is no source buffer, so Draw looks at every index.
    call.streamVertices[0] = minIndex + numVertices;
    HRESULT hr = Draw(call);
    Bind(m_state.streams[0], static_cast<VertexBuffer*>(nullptr));
    m_state.streamStrides[0] = 0;
    // Both stream 0 and the index buffer are unbound after the draw, whatever its result.
    Bind(m_state.indices, static_cast<IndexBuffer*>(nullptr));
    return hr;
}

bool Device::ReadPixels(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) {
    Guard g(m_lock);
    if (!pixels || !width || !height) return false;
    // All three outputs must be given. The backend reads from the current render target and can
    // answer false, as the base class does.
    return m_backend->ReadPixels(m_state, pixels, width, height);
}

}  // namespace gfx
