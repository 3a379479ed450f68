// Queues an object for drawing in a layer of the main scene pass (and of the second view
// when the view is split).
#pragma once

class CObj;

void QueueMainRender(CObj* obj, int layer);
