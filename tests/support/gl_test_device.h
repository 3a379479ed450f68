// An OpenGL device for pixel tests: a window on SDL's off-screen video driver and a device on
// Mesa's software renderer. Where no context can be had, Open says why and the test skips
// (GL_SKIP), except under continuous integration, where the device is expected and the test fails.
// TORVANE_TEST_NO_GL=1 in the environment makes Open find no device, for the tests of that rule.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/sys/window.h"
#include "tests/support/ci.h"

class GLTestDevice {
public:
    GLTestDevice() = default;
    // Releases what it still holds, closes the window and goes back to null video.
    ~GLTestDevice();
    GLTestDevice(const GLTestDevice&) = delete;
    GLTestDevice& operator=(const GLTestDevice&) = delete;

    // Opens a w x h window with a device on it (depth buffer on). "" when ready, else why not.
    std::string Open(const char* title, uint32_t w, uint32_t h);
    gfx::Device* Device() const { return m_pDevice; }
    // Hands the device to an owner that releases it (a graphics manager); the window stays here.
    gfx::Device* TakeDevice();

private:
    plat::HWND m_hWnd = nullptr;
    gfx::Direct3D* m_pD3D = nullptr;
    gfx::Device* m_pDevice = nullptr;
};

// Leaves a test that has no OpenGL device, saying why: skipped, or failed under CI.
#define GL_SKIP(why) TORVANE_REQUIRE_TOOL(false, why)

// Leaves the test (GL_SKIP) when the device cannot be opened.
#define GL_OPEN_OR_SKIP(device, title, w, h)                  \
    do {                                                      \
        const std::string why_ = (device).Open(title, w, h);  \
        if (!why_.empty()) GL_SKIP(why_);                     \
    } while (0)
