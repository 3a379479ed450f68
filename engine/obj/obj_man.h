// The object manager: owns every game object in a table of 512 entries, defers creation and
// deletion to the end of a step, runs the per-step passes and keeps the input focus.
#pragma once
#include <cstdint>

#include "engine/obj/obj.h"

class CObjEntryNode {
public:
    enum State { kFree = -1, kCreatePending = 0, kLive = 1, kDeletePending = -2 };

    virtual ~CObjEntryNode() {}

    int m_iIndex = 0;
    int m_bInUse = 0;
    int m_iState = kFree;
    CObj* m_pObj = nullptr;
    int m_iValue = 0;
    CObjEntryNode* m_pPrev = nullptr;
    CObjEntryNode* m_pNext = nullptr;
};

// The entry table: every node is on exactly one of the free and used lists.
class CObjEntry {
public:
    static constexpr int kCapacity = 512;

    CObjEntry();
    virtual ~CObjEntry();
    CObjEntry(const CObjEntry&) = delete;
    CObjEntry& operator=(const CObjEntry&) = delete;

    int Alloc(CObj* obj, int iValue);        // index or -1
    void Free(int index);
    CObjEntryNode* GetNode(int index);       // node in use, or null
    int SetUse(int index, CObj* obj, int iValue);
    int Unlink(int index);
    int DeleteMarked();                      // deletes the objects marked for deletion

    CObjEntryNode* UsedHead() const { return m_pUsedHead; }
    CObjEntryNode* NodeAt(int index) { return (index >= 0 && index < kCapacity) ? &m_pNodes[index] : nullptr; }
    int InUseCount() const { return m_iInUse; }
    int HasFreeNode() const { return m_pFreeHead != nullptr ? 1 : 0; }

    // State changes of nodes in use go through these, so the end-of-step passes know whether
    // they have anything to do without looking at every node.
    void MarkLive(CObjEntryNode* n);
    void MarkForDeletion(CObjEntryNode* n);
    int CreatePendingCount() const { return m_iCreatePending; }
    int DeletePendingCount() const { return m_iDeletePending; }

    // Set by the manager: the object being deleted was its main object.
    class CObjMan* m_pOwner = nullptr;

private:
    static void Detach(CObjEntryNode*& head, CObjEntryNode*& tail, CObjEntryNode* n);
    static void Append(CObjEntryNode*& head, CObjEntryNode*& tail, CObjEntryNode* n);

    CObjEntryNode* m_pNodes;
    int m_iCapacity = kCapacity;
    int m_iInUse = 0;
    int m_iCreatePending = 0;  // nodes in use in state kCreatePending
    int m_iDeletePending = 0;  // nodes in use in state kDeletePending
    CObjEntryNode* m_pFreeHead = nullptr;
    CObjEntryNode* m_pFreeTail = nullptr;
    CObjEntryNode* m_pUsedHead = nullptr;
    CObjEntryNode* m_pUsedTail = nullptr;
};

class CObjMan {
public:
    static constexpr int kMaxCollision = 256;

    CObjMan();
    virtual ~CObjMan();
    CObjMan(const CObjMan&) = delete;
    CObjMan& operator=(const CObjMan&) = delete;

    // Registers an object (created at the end of the step). Returns its sequence number or -1.
    int AddObjectReq(CObj* obj, int bMain, void* pParam, int iValue);
    // Whether AddObjectReq would find a free entry now (the table holds kCapacity objects).
    int HasRoom() const { return m_pEntry->HasFreeNode(); }
    // Marks the object with this sequence number for deletion at the end of the step.
    int DeleteObjectReq(int iObjSeq);
    CObj* GetObject(int iObjSeq);
    CObj* FindObject(int iObjID);
    CObjEntryNode* GetEntry(int iObjSeq);
    int Update();
    int DoCreate();
    int DoDelete();

    CObj* GetMainObject() const { return m_pMainObj; }
    void ForgetMainObject(CObj* obj) { if (m_pMainObj == obj) m_pMainObj = nullptr; }
    int GetStepCount() const { return m_iStepCount; }
    uint32_t GetFrameDelta() const { return m_dwFrameDelta; }
    CObjEntry* GetTable() { return m_pEntry; }

    int m_bRunning = 1;

private:
    // The node a sequence number names, only when it is in use by that very object.
    CObjEntryNode* NodeOfSeq(int iObjSeq);

    int m_iSerial = 0;
    CObjEntry* m_pEntry;
    int m_iStepCount = 0;
    uint32_t m_dwLastTime = 0;
    uint32_t m_dwFrameDelta = 0;
    CObj* m_pMainObj = nullptr;
    int m_iCandidateCount = 0;
    CObj* m_pCollision[kMaxCollision] = {};
};

extern CObjMan* g_pObjMan;
