/*
 * Implements the render packs' storage and frame cycle. A CPackMan has three buffers, but only
 * buffer 0 is sized, written and drawn: BeginUpdate clears it, AddRender appends object sequence
 * numbers to its layers, EndUpdate marks it written, BeginRender makes it the read buffer, and
 * Render calls each listed object through the object manager. State and sequence changes happen
 * under the pack's lock. Clearing, adding and drawing run outside the lock.
 */
#include "engine/graph/pack_man.h"

#include <utility>

#include "engine/graph/graph_man.h"
#include "engine/obj/obj.h"
#include "engine/obj/obj_man.h"
#include "engine/util/debug.h"

CPackLayer::~CPackLayer() { delete[] m_pEntries; }

// A move hands the entries array to the new layer and empties the source, so the array is freed
// exactly once.
CPackLayer::CPackLayer(CPackLayer&& other) noexcept
    : m_iCapacity(std::exchange(other.m_iCapacity, 0)),
      m_iUsed(std::exchange(other.m_iUsed, 0)),
      m_pEntries(std::exchange(other.m_pEntries, nullptr)) {}

CPackLayer& CPackLayer::operator=(CPackLayer&& other) noexcept {
    if (this != &other) {
        delete[] m_pEntries;
        m_iCapacity = std::exchange(other.m_iCapacity, 0);
        m_iUsed = std::exchange(other.m_iUsed, 0);
        m_pEntries = std::exchange(other.m_pEntries, nullptr);
    }
    return *this;
}

CPackBuffer::~CPackBuffer() { delete[] m_pLayers; }

CPackBuffer::CPackBuffer(CPackBuffer&& other) noexcept
    : m_iState(std::exchange(other.m_iState, STATE_FREE)),
      m_iSequence(std::exchange(other.m_iSequence, 0)),
      m_iLayerCount(std::exchange(other.m_iLayerCount, 0)),
      m_matView(other.m_matView),
      m_pLayers(std::exchange(other.m_pLayers, nullptr)) {}

CPackBuffer& CPackBuffer::operator=(CPackBuffer&& other) noexcept {
    if (this != &other) {
        delete[] m_pLayers;
        m_iState = std::exchange(other.m_iState, STATE_FREE);
        m_iSequence = std::exchange(other.m_iSequence, 0);
        m_iLayerCount = std::exchange(other.m_iLayerCount, 0);
        m_matView = other.m_matView;
        m_pLayers = std::exchange(other.m_pLayers, nullptr);
    }
    return *this;
}

// Drops the old layers together with their entries. A count of 0 or less leaves no layers.
void CPackBuffer::SetLayerCount(int count) {
    delete[] m_pLayers;
    m_pLayers = nullptr;
    m_iLayerCount = count > 0 ? count : 0;
    if (m_iLayerCount > 0) m_pLayers = new CPackLayer[m_iLayerCount];
}

// Resizing discards the layer's current entries. A capacity of 0 or less leaves none, so every
// AddRender to that layer is refused.
int CPackBuffer::SetLayerSize(int layer, int capacity) {
    if (layer < 0 || layer >= m_iLayerCount) return 0;
    CPackLayer& l = m_pLayers[layer];
    delete[] l.m_pEntries;
    l.m_iCapacity = capacity > 0 ? capacity : 0;
    l.m_iUsed = 0;
    l.m_pEntries = l.m_iCapacity > 0 ? new CPackEntry[l.m_iCapacity] : nullptr;
    return 1;
}

// Only the first m_iUsed entries need resetting; the rest are still empty from allocation or an
// earlier clear.
void CPackBuffer::ClearLayers() {
    for (int i = 0; i < m_iLayerCount; ++i) {
        CPackLayer& l = m_pLayers[i];
        for (int e = 0; e < l.m_iUsed; ++e) {
            l.m_pEntries[e].m_bUsed = 0;
            l.m_pEntries[e].m_iObjSeq = -2;
        }
        l.m_iUsed = 0;
    }
}

CPackMan::CPackMan() {
    // The projection every pack draws with: left-handed perspective, fov pi/4, aspect 4:3,
    // near 1, far 140000.
    dx::MatrixPerspectiveFovLH(&m_matProj, m_fFov, m_fAspect, m_fNear, m_fFar);
    dx::MatrixIdentity(&m_matView);
    // Every buffer's view starts as identity, so a pack drawn before any SetViewMatrix uses an
    // identity view.
    for (CPackBuffer& b : m_Buffer) dx::MatrixIdentity(&b.m_matView);
}

CPackMan::~CPackMan() {}

int CPackMan::SetLayerCount(int count) {
    for (int i = 0; i < m_iBufferCount; ++i) m_Buffer[i].SetLayerCount(count);
    return 1;
}

int CPackMan::BeginUpdate() {
    m_Lock.Lock();
    CPackBuffer& b = m_Buffer[0];
    // The sequence rises on each update begin and each render begin, so one full frame adds 2.
    ++m_iSequence;
    b.m_iState = CPackBuffer::STATE_WRITING;
    b.m_iSequence = m_iSequence;
    m_iWriteBuffer = 0;
    m_Lock.Unlock();
    // The clear runs after the lock is released.
    b.ClearLayers();
    return 1;
}

int CPackMan::EndUpdate() {
    m_Lock.Lock();
    m_Buffer[0].m_iState = CPackBuffer::STATE_WRITTEN;
    m_iWriteBuffer = -1;
    m_Lock.Unlock();
    return 1;
}

int CPackMan::BeginRender() {
    // With one buffer the first try always takes it.
    m_Lock.Lock();
    CPackBuffer& b = m_Buffer[0];
    ++m_iSequence;
    b.m_iState = CPackBuffer::STATE_RENDERING;
    b.m_iSequence = m_iSequence;
    m_iReadBuffer = 0;
    m_pReadBuffer = &b;
    m_Lock.Unlock();
    return 1;
}

// Uses the buffer taken by BeginRender, or buffer 0 if none was taken. The device state is set
// only when a device exists, yet the listed objects are called either way.
int CPackMan::Render() {
    gfx::Device* dev = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    CPackBuffer* b = m_pReadBuffer != nullptr ? m_pReadBuffer : &m_Buffer[0];
    if (dev != nullptr) {
        dev->SetTransform(gfx::TS_PROJECTION, &m_matProj);
        dev->SetViewport(&m_Viewport);
        dev->SetTransform(gfx::TS_VIEW, &b->m_matView);
    }
    int count = 0;
    for (int i = 0; i < b->m_iLayerCount; ++i) {
        const CPackLayer& l = b->m_pLayers[i];
        for (int e = 0; e < l.m_iUsed; ++e) {
            const CPackEntry& entry = l.m_pEntries[e];
            // Entries below -1, such as the -2 empty marker, are skipped. A sequence the object
            // manager no longer resolves gives no call but is still counted.
            if (!entry.m_bUsed || entry.m_iObjSeq < -1) continue;
            CObj* obj = g_pObjMan != nullptr ? g_pObjMan->GetObject(entry.m_iObjSeq) : nullptr;
            if (obj != nullptr) obj->Render();
            ++count;
        }
    }
    return count > 0 ? 1 : 0;
}

int CPackMan::EndRender() {
    m_Lock.Lock();
    // The buffer goes back to free, but m_pReadBuffer keeps pointing at it for the next Render.
    if (m_pReadBuffer != nullptr) m_pReadBuffer->m_iState = CPackBuffer::STATE_FREE;
    m_iReadBuffer = -1;
    m_Lock.Unlock();
    return 1;
}

int CPackMan::AddRender(int layer, CObj* obj) {
    // Callers pass 0..5; a layer the pack does not have is refused rather than written past.
    if (layer < 0 || layer >= m_Buffer[0].m_iLayerCount) return 0;
    CPackLayer& l = m_Buffer[0].m_pLayers[layer];
    // A full layer refuses the entry and logs it. For example, pack 0's layer 0 holds 16 entries,
    // so the 17th AddRender in one update returns 0.
    if (l.m_iUsed >= l.m_iCapacity) {
        DebugPrintf("*** CPackMan::AddRender() : ERROR!! -- Table Overflow. : Layer = %d, Object = %08X \n", layer,
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)));
        return 0;
    }
    CPackEntry& e = l.m_pEntries[l.m_iUsed++];
    e.m_bUsed = 1;
    // A null object is stored as -2, which Render skips.
    e.m_iObjSeq = obj != nullptr ? obj->m_iObjSeq : -2;
    return 1;
}

// Writes only buffer 0's view, which Render uses, plus the pack's own copy.
int CPackMan::SetViewMatrix(const gfx::Matrix* view) {
    m_Buffer[0].m_matView = *view;
    m_matView = *view;
    return 1;
}
