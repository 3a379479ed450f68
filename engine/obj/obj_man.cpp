/*
 * Holds objects in a fixed table of nodes, linked into a free list and a used list, and moves each
 * node through the create-pending, live and delete-pending states. AddObjectReq takes a free node
 * and gives the object a sequence number made of a serial and the index. Update runs PreUpdate,
 * the pairwise collision tests, UpdateProc and AddRender over the live active nodes in used-list
 * order, then deletes the marked objects and creates the pending ones. A new object gets Create in
 * that closing pass and is stepped from the following Update on.
 */
#include "engine/obj/obj_man.h"

#include "engine/util/debug.h"
#include "platform/sys/clock.h"

CObjMan* g_pObjMan = nullptr;

// ---------------------------------------------------------------- entry table

CObjEntry::CObjEntry() : m_pNodes(new CObjEntryNode[kCapacity]) {
    for (int i = 0; i < kCapacity; ++i) {
        m_pNodes[i].m_iIndex = i;
        // The free list is first-in first-out: Alloc takes the head and freed nodes go to the
        // tail, so a just-freed index is not handed out again at once unless it is the only free
        // one.
        Append(m_pFreeHead, m_pFreeTail, &m_pNodes[i]);
    }
}

CObjEntry::~CObjEntry() {
    for (int i = 0; i < kCapacity; ++i) {
        CObjEntryNode& n = m_pNodes[i];
        // Every occupied node is deleted, whatever its state; the pointer is cleared and the owner
        // told before the delete.
        if (n.m_bInUse && n.m_pObj != nullptr) {
            CObj* obj = n.m_pObj;
            n.m_pObj = nullptr;
            if (m_pOwner != nullptr) m_pOwner->ForgetMainObject(obj);
            delete obj;
        }
    }
    delete[] m_pNodes;
}

void CObjEntry::Detach(CObjEntryNode*& head, CObjEntryNode*& tail, CObjEntryNode* n) {
    if (n->m_pPrev != nullptr) n->m_pPrev->m_pNext = n->m_pNext;
    else head = n->m_pNext;
    if (n->m_pNext != nullptr) n->m_pNext->m_pPrev = n->m_pPrev;
    else tail = n->m_pPrev;
    n->m_pPrev = n->m_pNext = nullptr;
}

void CObjEntry::Append(CObjEntryNode*& head, CObjEntryNode*& tail, CObjEntryNode* n) {
    n->m_pNext = nullptr;
    n->m_pPrev = tail;
    if (tail != nullptr) tail->m_pNext = n;
    else head = n;
    tail = n;
}

int CObjEntry::Alloc(CObj* obj, int iValue) {
    if (m_pFreeHead == nullptr) return -1;
    int index = m_pFreeHead->m_iIndex;
    // Returns -1 when the table is full.
    return SetUse(index, obj, iValue) ? index : -1;
}

void CObjEntry::Free(int index) { Unlink(index); }

CObjEntryNode* CObjEntry::GetNode(int index) {
    if (index < 0 || index >= m_iCapacity) return nullptr;
    return m_pNodes[index].m_bInUse ? &m_pNodes[index] : nullptr;
}

int CObjEntry::SetUse(int index, CObj* obj, int iValue) {
    if (index < 0 || index >= m_iCapacity) return 0;
    CObjEntryNode* n = &m_pNodes[index];
    if (n->m_bInUse) {
        DebugPrintf("*** CObjEntry::SetUse() : ERROR !! : Already used. \n");
        return 0;
    }
    n->m_pObj = obj;
    n->m_iValue = iValue;
    n->m_bInUse = 1;
    // A new node starts create-pending and goes to the tail of the used list, so the used-list
    // order is the order objects were added, and each step follows it.
    n->m_iState = CObjEntryNode::kCreatePending;
    ++m_iCreatePending;
    Detach(m_pFreeHead, m_pFreeTail, n);
    Append(m_pUsedHead, m_pUsedTail, n);
    ++m_iInUse;
    return 1;
}

int CObjEntry::Unlink(int index) {
    if (index < 0 || index >= m_iCapacity) return 0;
    CObjEntryNode* n = &m_pNodes[index];
    if (!n->m_bInUse) return 0;
    // Keeps the pending counters in step with the node's state; the object itself is not deleted
    // here.
    if (n->m_iState == CObjEntryNode::kCreatePending) --m_iCreatePending;
    else if (n->m_iState == CObjEntryNode::kDeletePending) --m_iDeletePending;
    n->m_bInUse = 0;
    n->m_iState = CObjEntryNode::kFree;
    n->m_pObj = nullptr;
    Detach(m_pUsedHead, m_pUsedTail, n);
    Append(m_pFreeHead, m_pFreeTail, n);
    --m_iInUse;
    return 1;
}

void CObjEntry::MarkLive(CObjEntryNode* n) {
    if (!n->m_bInUse || n->m_iState == CObjEntryNode::kLive) return;
    if (n->m_iState == CObjEntryNode::kCreatePending) --m_iCreatePending;
    else if (n->m_iState == CObjEntryNode::kDeletePending) --m_iDeletePending;
    n->m_iState = CObjEntryNode::kLive;
}

void CObjEntry::MarkForDeletion(CObjEntryNode* n) {
    // A create-pending node can go straight to delete-pending, and it is then deleted without
    // Create ever being called.
    if (!n->m_bInUse || n->m_iState == CObjEntryNode::kDeletePending) return;
    if (n->m_iState == CObjEntryNode::kCreatePending) --m_iCreatePending;
    n->m_iState = CObjEntryNode::kDeletePending;
    ++m_iDeletePending;
}

int CObjEntry::DeleteMarked() {
    // Index order; a destructor may mark another object, which is then deleted here when its
    // index is higher, otherwise at the end of the next step.
    for (int i = 0; i < m_iCapacity && m_iDeletePending > 0; ++i) {
        CObjEntryNode* n = &m_pNodes[i];
        if (!n->m_bInUse || n->m_iState != CObjEntryNode::kDeletePending) continue;
        CObj* obj = n->m_pObj;
        // The node is unlinked and the owner told before the delete, so a destructor that looks
        // the object up does not find it.
        Unlink(i);
        if (m_pOwner != nullptr) m_pOwner->ForgetMainObject(obj);
        delete obj;
    }
    return 1;
}

// ---------------------------------------------------------------- manager

CObjMan::CObjMan() : m_pEntry(new CObjEntry) {
    m_pEntry->m_pOwner = this;
    m_dwLastTime = plat::GetClock().Milliseconds();
}

CObjMan::~CObjMan() {
    delete m_pEntry;
    m_pEntry = nullptr;
    m_pMainObj = nullptr;
}

CObjEntryNode* CObjMan::NodeOfSeq(int iObjSeq) {
    if (iObjSeq < 0) return nullptr;
    // Only the low 16 bits select the node. The full number must still match: serial 5 at index 3
    // is 327683, and once the slot holds a later serial that number finds nothing.
    CObjEntryNode* n = m_pEntry->GetNode(iObjSeq & 0xFFFF);
    if (n == nullptr || n->m_pObj == nullptr || n->m_pObj->m_iObjSeq != iObjSeq) return nullptr;
    return n;
}

int CObjMan::AddObjectReq(CObj* obj, int bMain, void*, int iValue) {
    if (obj == nullptr) return -1;
    int index = m_pEntry->Alloc(obj, iValue);
    if (index < 0) {
        DebugPrintf("*** CObjMan::AddObjectReq() : ERROR ! \n");
        return -1;
    }
    ++m_iSerial;
    obj->m_iObjSeq = (m_iSerial << 16) + index;
    // Only dynamic objects get the main flag and a fresh command list; any earlier list is deleted
    // first.
    auto* dyn = dynamic_cast<CObjDyn*>(obj);
    if (dyn != nullptr) {
        dyn->m_bMain = bMain == 1 ? 1 : 0;
        delete dyn->m_pCommandList;
        dyn->m_pCommandList = new CCommandList;
        dyn->m_pCommandList->SetSize(4);
    }
    // The new object replaces any earlier main object.
    if (bMain == 1) m_pMainObj = obj;
    return obj->m_iObjSeq;
}

int CObjMan::DeleteObjectReq(int iObjSeq) {
    DebugPrintf("*** CObjMan::DeleteObjectReq() : Started. iObjSeq = %d . \n", iObjSeq);
    // The whole number must name the current occupant: a stale number deletes nothing.
    CObjEntryNode* n = NodeOfSeq(iObjSeq);
    if (n == nullptr) {
        DebugPrintf("*** CObjMan::DeleteObjectReq() : Failed. iObjSeq = %d . \n", iObjSeq);
        return 0;
    }
    m_pEntry->MarkForDeletion(n);
    DebugPrintf("*** CObjMan::DeleteObjectReq() : Completed. iObjSeq = %d . \n", iObjSeq);
    return 1;
}

CObj* CObjMan::GetObject(int iObjSeq) {
    CObjEntryNode* n = NodeOfSeq(iObjSeq);
    // Create-pending objects are returned; only delete-pending ones are hidden.
    if (n == nullptr || n->m_iState == CObjEntryNode::kDeletePending) return nullptr;
    return n->m_pObj;
}

CObj* CObjMan::FindObject(int iObjID) {
    // Returns the first match in used-list order, in any state, delete-pending included.
    for (CObjEntryNode* n = m_pEntry->UsedHead(); n != nullptr; n = n->m_pNext) {
        if (n->m_pObj != nullptr && n->m_pObj->m_iObjID == iObjID) return n->m_pObj;
    }
    return nullptr;
}

CObjEntryNode* CObjMan::GetEntry(int iObjSeq) {
    if (iObjSeq < 0) return nullptr;
    // Unlike GetObject, this does not check the serial, so it returns whatever object now holds
    // the index.
    return m_pEntry->GetNode(iObjSeq & 0xFFFF);
}

namespace {
inline bool Live(const CObjEntryNode* n) {
    // Stepping needs the live state, an object and the active flag.
    return n->m_iState == CObjEntryNode::kLive && n->m_pObj != nullptr && n->m_pObj->m_bActive == 1;
}
}  // namespace

int CObjMan::Update() {
    // While stopped nothing runs, not even the pending deletions and creations.
    if (m_bRunning == 0) return 1;
    ++m_iStepCount;
    uint32_t now = plat::GetClock().Milliseconds();
    // Unsigned subtraction keeps the delta right across a wrap of the millisecond clock.
    m_dwFrameDelta = now - m_dwLastTime;
    m_dwLastTime = now;

    for (CObjEntryNode* n = m_pEntry->UsedHead(); n != nullptr; n = n->m_pNext)
        if (Live(n) && n->m_pObj->m_bUpdate == 1) n->m_pObj->PreUpdate();

    m_iCandidateCount = 0;
    // Candidates past kMaxCollision are skipped for this step, in used-list order.
    for (CObjEntryNode* n = m_pEntry->UsedHead(); n != nullptr && m_iCandidateCount < kMaxCollision; n = n->m_pNext)
        if (Live(n) && n->m_pObj->m_bCollision == 1) m_pCollision[m_iCandidateCount++] = n->m_pObj;
    for (int i = 0; i < m_iCandidateCount; ++i) {
        for (int j = i + 1; j < m_iCandidateCount; ++j) {
            CObj* a = m_pCollision[i];
            CObj* b = m_pCollision[j];
            float d = a->m_vPos.Distance(b->m_vPos);
            // Each unordered pair is tested once. Radii 1 and 2 collide at distance 2.5 (3 > 2.5)
            // but not at distance 3.
            if (a->m_fRadius + b->m_fRadius > d) {
                a->Collision(b->m_iObjSeq);
                b->Collision(a->m_iObjSeq);
            }
        }
    }

    for (CObjEntryNode* n = m_pEntry->UsedHead(); n != nullptr; n = n->m_pNext) {
        if (Live(n) && n->m_pObj->m_bUpdate == 1) {
            n->m_pObj->UpdateProc();
            auto* dyn = dynamic_cast<CObjDyn*>(n->m_pObj);
            // Commands stay until the object's next UpdateProc returns; an object that was not
            // updated keeps its list.
            if (dyn != nullptr && dyn->m_pCommandList != nullptr) dyn->m_pCommandList->Clear();
        }
    }

    for (CObjEntryNode* n = m_pEntry->UsedHead(); n != nullptr; n = n->m_pNext)
        if (Live(n) && n->m_pObj->m_bDraw == 1) n->m_pObj->AddRender();

    // Deletions run first, so the nodes they free are back in the free list before the pending
    // objects are created.
    DoDelete();
    DoCreate();
    return 1;
}

int CObjMan::DoDelete() { return m_pEntry->DeleteMarked(); }

int CObjMan::DoCreate() {
    // Index order; an object registered by a Create here is created in this same pass when its
    // index is higher than its creator's, otherwise at the end of the next step.
    for (int i = 0; i < CObjEntry::kCapacity && m_pEntry->CreatePendingCount() > 0; ++i) {
        CObjEntryNode* n = m_pEntry->NodeAt(i);
        if (!n->m_bInUse || n->m_iState != CObjEntryNode::kCreatePending) continue;
        // The node is marked live before Create, so a Create that asks for its own deletion leaves
        // the object delete-pending for the next DoDelete.
        m_pEntry->MarkLive(n);
        if (n->m_pObj != nullptr) n->m_pObj->Create();
    }
    return 1;
}
