/*
 * Stores a camera slot's eye, target and up vectors, builds a left-handed look-at view from them,
 * and sends that view to the render pack of the same index and to the main pack.
 */
#include "engine/graph/camera_set.h"

#include "engine/graph/graph_man.h"
#include "platform/d3dx/dxmath.h"

int CCameraSet::SetView(int view, const CVec3* eye, const CVec3* target, const CVec3* up) {
    m_vEye[view] = *eye;
    m_vTarget[view] = *target;
    m_vUp[view] = *up;
    dx::Vector3 e(eye->x, eye->y, eye->z), t(target->x, target->y, target->z), u(up->x, up->y, up->z);
    gfx::Matrix m;
    dx::MatrixLookAtLH(&m, &e, &t, &u);
    m_matView[view].SetFloats(m.Floats());
    // Without a graphics manager, the view is kept only in this camera set.
    if (g_pGraphMan != nullptr) {
        g_pGraphMan->m_Pack[view].SetViewMatrix(&m);
        g_pGraphMan->m_pMainPack->SetViewMatrix(&m);
    }
    return 1;
}
