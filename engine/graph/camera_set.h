// Four view slots, one per render pack: eye, target, up and the view matrix built from them.
#pragma once
#include "engine/util/matrix.h"
#include "engine/util/vec.h"

class CCameraSet {
public:
    CCameraSet() {}
    virtual ~CCameraSet() {}
    // Stores the vectors in slot view (0..3, not checked), builds the left-handed look-at view
    // and gives it to render pack view and to the main pack. Returns 1.
    int SetView(int view, const CVec3* eye, const CVec3* target, const CVec3* up);

    CVec3 m_vEye[4];
    CVec3 m_vTarget[4];
    CVec3 m_vUp[4];
    CMatrix m_matView[4];
};
