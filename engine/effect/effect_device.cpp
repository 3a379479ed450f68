#include "engine/effect/effect_device.h"

namespace {
gfx::Device* g_pEffectDevice = nullptr;
}

gfx::Device* GetEffectDevice() {
    return g_pEffectDevice;
}

void SetEffectDevice(gfx::Device* device) {
    g_pEffectDevice = device;
}
