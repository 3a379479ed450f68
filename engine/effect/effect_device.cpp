/*
 * Returns the device set by SetEffectDevice when there is one, else the graphics manager's device,
 * else null.
 */
#include "engine/effect/effect_device.h"

#include "engine/graph/graph_man.h"

namespace {
gfx::Device* g_pEffectDevice = nullptr;
}

gfx::Device* GetEffectDevice() {
    if (g_pEffectDevice != nullptr) return g_pEffectDevice;
    return g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
}

void SetEffectDevice(gfx::Device* device) {
    g_pEffectDevice = device;
}
