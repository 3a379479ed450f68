// Render packs: per-frame draw lists. During the step each object that wants drawing puts its
// sequence number into a layer of a pack; during the frame the pack sets its projection,
// viewport and view and calls back each listed object's Render, layer by layer, in order of
// insertion. Objects are looked up again by sequence number when drawn, so one deleted in
// between is skipped.
#pragma once
#include "platform/gfx/device.h"
#include "platform/sys/thread.h"

class CObj;

class CPackEntry {
public:
    virtual ~CPackEntry() {}
    int m_bUsed = 0;
    int m_iReserved = 0;
    int m_iObjSeq = -2;   // -2: empty
};

// A layer owns its entries and a buffer its layers: move-only.
class CPackLayer {
public:
    CPackLayer() = default;
    virtual ~CPackLayer();
    CPackLayer(const CPackLayer&) = delete;
    CPackLayer& operator=(const CPackLayer&) = delete;
    CPackLayer(CPackLayer&& other) noexcept;
    CPackLayer& operator=(CPackLayer&& other) noexcept;
    int m_iCapacity = 0;
    int m_iUsed = 0;
    CPackEntry* m_pEntries = nullptr;
};

class CPackBuffer {
public:
    enum { STATE_WRITING = 1, STATE_WRITTEN = 2, STATE_RENDERING = 3, STATE_FREE = 4 };
    CPackBuffer() = default;
    virtual ~CPackBuffer();
    CPackBuffer(const CPackBuffer&) = delete;
    CPackBuffer& operator=(const CPackBuffer&) = delete;
    CPackBuffer(CPackBuffer&& other) noexcept;
    CPackBuffer& operator=(CPackBuffer&& other) noexcept;
    // Gives the buffer that many layers, all empty and without room.
    void SetLayerCount(int count);
    // 1, or 0 when the layer is outside 0..layerCount - 1.
    int SetLayerSize(int layer, int capacity);
    // Every used entry back to empty, used counts 0.
    void ClearLayers();

    int m_iState = STATE_FREE;
    int m_iSequence = 0;
    int m_iLayerCount = 0;
    gfx::Matrix m_matView;
    CPackLayer* m_pLayers = nullptr;
};

class CPackMan {
public:
    CPackMan();
    virtual ~CPackMan();
    CPackMan(const CPackMan&) = delete;
    CPackMan& operator=(const CPackMan&) = delete;

    int SetLayerCount(int count);
    int BeginUpdate();
    int EndUpdate();
    int BeginRender();
    // 1 when at least one entry was rendered, else 0.
    int Render();
    int EndRender();
    // 1, or 0 (logged) when the layer is full. The layer index is not checked: 0..5 only.
    int AddRender(int layer, CObj* obj);
    int SetViewMatrix(const gfx::Matrix* view);

    int m_iBufferCount = 1;
    int m_iWriteBuffer = -1;
    int m_iReadBuffer = -1;
    int m_iSequence = 0;
    plat::RecursiveLock m_Lock;
    CPackBuffer m_Buffer[3];
    CPackBuffer* m_pReadBuffer = nullptr;
    gfx::Matrix m_matView;
    gfx::Matrix m_matProj;
    gfx::Viewport m_Viewport;
    float m_fFov = 0.7853982f;
    float m_fAspect = 1.3333334f;
    float m_fNear = 1.0f;
    float m_fFar = 140000.0f;
};
