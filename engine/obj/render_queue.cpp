#include "engine/obj/render_queue.h"

#include "engine/obj/obj.h"

void QueueMainRender(CObj*, int) {
    // Drawing is queued through the graphics manager's render packs.
}
