#include "engine/obj/frame.h"

#include <cstdio>

int CFrameLink::AddChild(CFrameLink* child) {
    if (child == nullptr) return 0;
    child->m_pNext = m_pChild;
    if (m_pChild != nullptr) m_pChild->m_pPrev = child;
    child->m_pPrev = nullptr;
    child->m_pParent = this;
    m_pChild = child;
    return 1;
}

CNamedFrame::CNamedFrame(const char* name) {
    std::snprintf(m_szName, sizeof m_szName, "%s", name != nullptr ? name : "");
    m_matLocal.Identity();
}

CNamedFrame::~CNamedFrame() {
    // Children and later siblings are named frames too: they were linked by this tree's builder.
    delete static_cast<CNamedFrame*>(m_pChild);
    delete static_cast<CNamedFrame*>(m_pNext);
}

void CNamedFrame::UpdateWorld(const CMatrix* parentWorld) {
    // Iterate along the sibling chain so that long chains do not deepen the stack.
    for (CNamedFrame* f = this; f != nullptr; f = static_cast<CNamedFrame*>(f->m_pNext)) {
        CMatrix t;
        t.m[12] = f->m_vPos.x;
        t.m[13] = f->m_vPos.y;
        t.m[14] = f->m_vPos.z;
        f->m_matWorld = f->m_matLocal * t;
        if (parentWorld != nullptr) f->m_matWorld = f->m_matWorld * *parentWorld;
        if (f->m_pChild != nullptr) static_cast<CNamedFrame*>(f->m_pChild)->UpdateWorld(&f->m_matWorld);
    }
}
