/*
 * Wraps device vertex and index buffers so that each object owns and releases only its own buffer,
 * and draws a vertex buffer with or without an attached index buffer. Create stores the creation
 * parameters before asking the device, so they are kept even when there is no device or the
 * creation fails. Moves go through Swap: the move constructor swaps with a freshly built object,
 * and move assignment moves the source into a temporary and then swaps with it. Render binds the
 * stream, shader and indices, draws, and adds to the per-frame counters.
 */
#include "engine/graph/vb.h"

#include <utility>

#include "engine/graph/graph_man.h"
#include "engine/util/debug.h"

int g_iDrawCallCount = 0;
int g_iPrimitiveCount = 0;

namespace {
// nullptr while there is no graphics manager; every caller here checks for that and returns an
// error or 0 without drawing.
gfx::Device* Dev() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr; }
}  // namespace

// A moved-from object holds nullptr after its swap, so it releases nothing.
CgmIB::~CgmIB() {
    if (m_pIndexBuffer != nullptr) m_pIndexBuffer->Release();
}

gfx::HRESULT CgmIB::Create(uint32_t length, gfx::DWORD usage, gfx::Format format, gfx::Pool pool) {
    m_uLength = length;
    m_dwUsage = usage;
    m_Format = format;
    m_Pool = pool;
    gfx::Device* dev = Dev();
    if (dev == nullptr) return gfx::ERR_INVALIDCALL;
    return dev->CreateIndexBuffer(length, usage, format, pool, &m_pIndexBuffer);
}

// This object starts with the default member values, so after the swap other is left as a freshly
// built object with no buffer.
CgmIB::CgmIB(CgmIB&& other) noexcept { Swap(other); }

CgmIB& CgmIB::operator=(CgmIB&& other) noexcept {
    // Moving into a temporary first keeps self-assignment harmless: other becomes empty, the
    // temporary holds the buffer, and the swap hands it back to this.
    CgmIB taken(std::move(other));
    Swap(taken);  // what this held goes with taken
    return *this;
}

void CgmIB::Swap(CgmIB& other) noexcept {
    std::swap(m_iValid, other.m_iValid);
    std::swap(m_pIndexBuffer, other.m_pIndexBuffer);
    std::swap(m_iIndexCount, other.m_iIndexCount);
    std::swap(m_uLength, other.m_uLength);
    std::swap(m_Format, other.m_Format);
    std::swap(m_dwUsage, other.m_dwUsage);
    std::swap(m_Pool, other.m_Pool);
}

// Deleting the owned CgmIB lets its own destructor release the index buffer.
CgmVB::~CgmVB() {
    if (m_pVertexBuffer != nullptr) m_pVertexBuffer->Release();
    delete m_pIndexBuffer;
}

// The index-buffer pointer moves with the rest, so the owned CgmIB is deleted exactly once.
CgmVB::CgmVB(CgmVB&& other) noexcept { Swap(other); }

CgmVB& CgmVB::operator=(CgmVB&& other) noexcept {
    CgmVB taken(std::move(other));
    Swap(taken);
    return *this;
}

void CgmVB::Swap(CgmVB& other) noexcept {
    std::swap(m_iValid, other.m_iValid);
    std::swap(m_iPrimType, other.m_iPrimType);
    std::swap(m_iVertexCount, other.m_iVertexCount);
    std::swap(m_iStride, other.m_iStride);
    std::swap(m_dwFVF, other.m_dwFVF);
    std::swap(m_iStartVertex, other.m_iStartVertex);
    std::swap(m_iPrimCount, other.m_iPrimCount);
    std::swap(m_UserValue, other.m_UserValue);
    std::swap(m_pVertexBuffer, other.m_pVertexBuffer);
    std::swap(m_pIndexBuffer, other.m_pIndexBuffer);
    std::swap(m_uLength, other.m_uLength);
    std::swap(m_dwUsage, other.m_dwUsage);
    std::swap(m_dwCreateFVF, other.m_dwCreateFVF);
    std::swap(m_Pool, other.m_Pool);
}

// Only the vertex buffer is made; m_dwCreateFVF keeps the creation format apart from m_dwFVF,
// which Render hands to the device as the vertex shader.
gfx::HRESULT CgmVB::Create(uint32_t length, gfx::DWORD usage, gfx::DWORD fvf, gfx::Pool pool) {
    m_uLength = length;
    m_dwUsage = usage;
    m_dwCreateFVF = fvf;
    m_Pool = pool;
    gfx::Device* dev = Dev();
    if (dev == nullptr) return gfx::ERR_INVALIDCALL;
    return dev->CreateVertexBuffer(length, usage, fvf, pool, &m_pVertexBuffer);
}

int CgmVB::Render(int maxPrimitives) {
    // Returns before any device call, so an unfilled buffer costs no state changes.
    if (m_iPrimCount == 0 || m_pVertexBuffer == nullptr || m_iStride == 0) return 0;
    // With m_iPrimCount 10: maxPrimitives 0 draws 10, 4 draws 4, 25 draws 10.
    int n = (maxPrimitives < 1 || maxPrimitives > m_iPrimCount) ? m_iPrimCount : maxPrimitives;
    gfx::Device* dev = Dev();
    if (dev == nullptr) return 0;
    dev->SetStreamSource(0, m_pVertexBuffer, static_cast<uint32_t>(m_iStride));
    dev->SetVertexShader(m_dwFVF);
    // Clears any pixel shader set by earlier drawing.
    dev->SetPixelShader(0);
    if (m_pIndexBuffer != nullptr) {
        // An attached CgmIB without a device buffer or with zero length skips the draw, still
        // returns 1, and is not counted.
        if (m_pIndexBuffer->m_pIndexBuffer == nullptr) {
            DebugPrintf(" **************************** \n");
            return 1;
        }
        if (m_pIndexBuffer->m_uLength == 0) return 1;
        // m_iStartVertex is passed as the base vertex of the indices, so index 0 refers to that
        // vertex; the indexed draw then starts at index 0.
        dev->SetIndices(m_pIndexBuffer->m_pIndexBuffer, static_cast<uint32_t>(m_iStartVertex));
        gfx::HRESULT hr = dev->DrawIndexedPrimitive(m_iPrimType, 0, static_cast<uint32_t>(m_iVertexCount), 0, static_cast<uint32_t>(n));
        if (gfx::Failed(hr)) DebugPrintf("CgmVB::Render (DrawIndexedPrimitive)<ERROR>[%X].\n", static_cast<unsigned>(hr));
    } else {
        // Without indices the draw starts at m_iStartVertex.
        gfx::HRESULT hr = dev->DrawPrimitive(m_iPrimType, static_cast<uint32_t>(m_iStartVertex), static_cast<uint32_t>(n));
        if (gfx::Failed(hr)) DebugPrintf("CgmVB::Render (DrawPrimitive)<ERROR>[%X].\n", static_cast<unsigned>(hr));
    }
    // Counted even when the draw call failed.
    ++g_iDrawCallCount;
    g_iPrimitiveCount += n;
    return 1;
}
