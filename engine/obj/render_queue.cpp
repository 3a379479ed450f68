#include "engine/obj/render_queue.h"

#include "engine/graph/graph_man.h"
#include "engine/obj/obj.h"

void QueueMainRender(CObj* obj, int layer) {
    // Pack 2 carries the main scene; pack 3 the second half of a split view.
    if (g_pGraphMan == nullptr) return;
    g_pGraphMan->m_Pack[2].AddRender(layer, obj);
    if (g_pGraphMan->m_iViewMode != 0) g_pGraphMan->m_Pack[3].AddRender(layer, obj);
}
