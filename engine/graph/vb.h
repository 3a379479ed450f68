// Vertex and index buffers with everything needed to draw them. CgmVB::Render is the one
// drawing call of sprites, models and most world objects.
#pragma once
#include <cstdint>

#include "platform/gfx/device.h"

// Each owns its device buffer (and a vertex buffer its index buffer): move-only, so that no
// two objects ever release the same buffer.
class CgmIB {
public:
    CgmIB() {}
    virtual ~CgmIB();
    CgmIB(const CgmIB&) = delete;
    CgmIB& operator=(const CgmIB&) = delete;
    CgmIB(CgmIB&& other) noexcept;
    CgmIB& operator=(CgmIB&& other) noexcept;
    // The device's result of creating the buffer; keeps the parameters.
    gfx::HRESULT Create(uint32_t length, gfx::DWORD usage, gfx::Format format, gfx::Pool pool);

    int m_iValid = 1;
    gfx::IndexBuffer* m_pIndexBuffer = nullptr;
    int m_iIndexCount = 0;
    uint32_t m_uLength = 0;
    gfx::Format m_Format = gfx::FMT_INDEX16;
    gfx::DWORD m_dwUsage = 0;
    gfx::Pool m_Pool = gfx::POOL_DEFAULT;

private:
    void Swap(CgmIB& other) noexcept;  // every member: keep it in step with the list above
};

class CgmVB {
public:
    CgmVB() {}
    virtual ~CgmVB();
    CgmVB(const CgmVB&) = delete;
    CgmVB& operator=(const CgmVB&) = delete;
    CgmVB(CgmVB&& other) noexcept;
    CgmVB& operator=(CgmVB&& other) noexcept;
    gfx::HRESULT Create(uint32_t length, gfx::DWORD usage, gfx::DWORD fvf, gfx::Pool pool);
    // Draws maxPrimitives primitives (all of them when below 1 or above the count).
    // 0 when there is nothing to draw, else 1 (also when the draw failed: that is logged).
    int Render(int maxPrimitives);

    int m_iValid = 1;
    gfx::PrimitiveType m_iPrimType = static_cast<gfx::PrimitiveType>(0);
    int m_iVertexCount = 0;
    int m_iStride = 0;
    gfx::DWORD m_dwFVF = 0;
    int m_iStartVertex = 0;
    int m_iPrimCount = 0;
    struct CUserValue { int m_iValue = 0; } m_UserValue;
    gfx::VertexBuffer* m_pVertexBuffer = nullptr;
    CgmIB* m_pIndexBuffer = nullptr;   // owned
    uint32_t m_uLength = 0;
    gfx::DWORD m_dwUsage = 0;
    gfx::DWORD m_dwCreateFVF = 0;
    gfx::Pool m_Pool = gfx::POOL_DEFAULT;

private:
    void Swap(CgmVB& other) noexcept;  // every member: keep it in step with the list above
};

// Draw calls and primitives of the current frame; the render step resets both.
extern int g_iDrawCallCount;
extern int g_iPrimitiveCount;
