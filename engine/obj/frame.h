// Transform frames: a position and a local matrix, linked into trees.
#pragma once
#include "engine/util/matrix.h"
#include "engine/util/vec.h"

class CFrame {
public:
    CFrame() {}
    virtual ~CFrame() {}

    int GetPos(CVec3* out) const { *out = m_vPos; return 1; }
    int SetPos(const CVec3& v) { m_vPos = v; return 1; }
    int SetPos(float x, float y, float z) { m_vPos.Set(x, y, z); return 1; }
    // Copies out the first two spare vectors.
    int GetVectors(CVec3* a, CVec3* b) const { *a = m_vVec[0]; *b = m_vVec[1]; return 1; }

    CVec3 m_vPos;
    CVec3 m_vVec[3];   // kept for the frame's users; the frame does not read them
    CMatrix m_matLocal;
};

class CFrameLink : public CFrame {
public:
    CFrameLink() {}
    ~CFrameLink() override {}

    // The child becomes the first child (children are kept newest first).
    int AddChild(CFrameLink* child);

    CFrameLink* m_pNext = nullptr;
    CFrameLink* m_pPrev = nullptr;
    CFrameLink* m_pParent = nullptr;
    CFrameLink* m_pChild = nullptr;
};

// A named node of a model hierarchy. Owns its first child and its next sibling.
class CNamedFrame : public CFrameLink {
public:
    explicit CNamedFrame(const char* name);
    ~CNamedFrame() override;
    CNamedFrame(const CNamedFrame&) = delete;
    CNamedFrame& operator=(const CNamedFrame&) = delete;

    // World = local x T(pos) [x parentWorld], then the siblings with the same parent and
    // the children with this world.
    void UpdateWorld(const CMatrix* parentWorld);

    const char* GetName() const { return m_szName; }

    int m_iFlag = 1;
    char m_szName[512];
    CMatrix m_matWorld;
    void* m_pData0 = nullptr;
    void* m_pData1 = nullptr;
};
