// The device the fuzz targets draw on: the null backend, 64 x 64, made once per run.
#pragma once
#include "platform/gfx/device.h"

inline gfx::Device* FuzzNullDevice() {
    static gfx::Device* device = [] {
        gfx::PresentParameters pp;
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        pp.Windowed = 1;
        gfx::HRESULT hr;
        return gfx::Device::CreateForWindow(nullptr, pp, &hr);
    }();
    return device;
}
