// Game objects: everything the object manager steps.
#pragma once
#include "engine/obj/command_list.h"
#include "engine/obj/frame.h"

// A linked frame carrying the flags and collision data that the object manager reads each step.
class CObj : public CFrameLink {
public:
    CObj() {}
    ~CObj() override {}

    // The operations the object manager and the game tick call, in this order.
    virtual int Create() = 0;
    virtual int GetInput(CCommandList* pList) = 0;
    virtual int Reserved3() = 0;
    virtual int Reserved4() = 0;
    virtual int PreUpdate() = 0;
    virtual int UpdateProc() = 0;
    virtual int AddRender() = 0;
    virtual int Render() = 0;
    // Called by the manager for each overlapping pair, once on each side, with the other object's
    // sequence number.
    virtual int Collision(int iOtherSeq) = 0;
    virtual int Reserved10(int) = 0;

    // Set by AddObjectReq to the serial shifted left 16 bits plus the entry index; it stays -1
    // until then.
    int m_iObjSeq = -1;
    int m_iObjKind = 0;
    int m_iObjID = 0;
    // Must be 1 for the manager to call any step operation.
    int m_bActive = 1;
    int m_bSpare1 = 1;
    int m_bSpare2 = 1;
    // Gates PreUpdate and UpdateProc.
    int m_bUpdate = 1;
    int m_bSpare3 = 1;
    // Gates AddRender.
    int m_bDraw = 1;
    CVec3 m_vObj[5];
    int m_bCollision = 0;
    // A pair collides when the sum of their radii exceeds the distance between their positions.
    float m_fRadius = 0.0f;
};

// The base of every concrete object, with harmless defaults.
class CObjDyn : public CObj {
public:
    CObjDyn() { m_iObjKind = 2; }
    ~CObjDyn() override;

    int Create() override { return 1; }
    int GetInput(CCommandList*) override { return 1; }
    int Reserved3() override { return 1; }
    int Reserved4() override { return 1; }
    int PreUpdate() override { return 1; }
    int UpdateProc() override { return 1; }
    int AddRender() override { return 1; }
    int Render() override { return 1; }
    int Collision(int) override { return 1; }
    int Reserved10(int) override { return 1; }

    int m_bMain = 0;
    // Owned. AddObjectReq replaces it with a list of three command slots, the manager clears it
    // after each UpdateProc, and the destructor deletes it.
    CCommandList* m_pCommandList = nullptr;
    void* m_pReserved = nullptr;
    int m_bRenderFlag = 0;
    int m_iReserved[2] = {0, 0};
};
