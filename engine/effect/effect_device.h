// The device the effect manager and the 3D effect drawing functions draw with.
#pragma once
#include "platform/gfx/device.h"

// The graphics manager's device (null before there is one).
gfx::Device* GetEffectDevice();
// Points the effect code at a device of the caller's (tests; null goes back to the default).
void SetEffectDevice(gfx::Device* device);
