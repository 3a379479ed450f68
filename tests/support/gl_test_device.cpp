/*
 * Opens an OpenGL device for a test and returns an empty string when ready, or a reason otherwise.
 * Setting TORVANE_TEST_NO_GL to "1" refuses at once. Otherwise the GL libraries are pinned and SDL
 * is set to its offscreen driver. A window is then made, with a device on it that has a windowed
 * X8R8G8B8 back buffer and D24S8 depth. TakeDevice hands the device to its new owner and clears
 * the pointer, so the destructor releases only what is still held, then destroys the window and
 * restores null video.
 */
#include "tests/support/gl_test_device.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

intptr_t Proc(plat::HWND h, uint32_t m, uintptr_t w, intptr_t l) { return plat::DefWindowProc(h, m, w, l); }

void PinGLLibraries() {
    // RTLD_NODELETE keeps each library mapped even after a later dlclose, so none is unloaded
    // between tests; a library that cannot be found just returns null and is ignored.
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
}

}  // namespace

std::string GLTestDevice::Open(const char* title, uint32_t w, uint32_t h) {
    const char* none = std::getenv("TORVANE_TEST_NO_GL");
    if (none != nullptr && std::strcmp(none, "1") == 0) return "no OpenGL device (TORVANE_TEST_NO_GL=1)";
    PinGLLibraries();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    plat::SetVideoMode(plat::VideoMode::Sdl);
    m_hWnd = plat::CreateGameWindow(title, static_cast<int>(w), static_cast<int>(h), false, Proc);
    if (m_hWnd == nullptr || plat::NativeWindowOf(m_hWnd) == nullptr) return "no SDL window with the offscreen video driver";
    m_pD3D = gfx::Direct3DCreate(gfx::kSdkVersion);
    gfx::PresentParameters pp;
    pp.BackBufferWidth = w;
    pp.BackBufferHeight = h;
    pp.BackBufferFormat = gfx::FMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.Windowed = 1;
    pp.EnableAutoDepthStencil = 1;
    pp.AutoDepthStencilFormat = gfx::FMT_D24S8;
    pp.hDeviceWindow = m_hWnd;
    gfx::HRESULT hr = m_pD3D->CreateDevice(0, gfx::DEVTYPE_HAL, m_hWnd, gfx::CREATE_HARDWARE_VERTEXPROCESSING, &pp, &m_pDevice);
    if (gfx::Failed(hr) || m_pDevice == nullptr) {
        m_pDevice = nullptr;
        return "no OpenGL 3.3+ context with clip control (Mesa through EGL)";
    }
    if (m_pDevice->IsNull()) return "the device opened is not the OpenGL one";
    return "";
}

gfx::Device* GLTestDevice::TakeDevice() {
    gfx::Device* dev = m_pDevice;
    m_pDevice = nullptr;
    return dev;
}

GLTestDevice::~GLTestDevice() {
    if (m_pDevice != nullptr) m_pDevice->Release();
    if (m_pD3D != nullptr) m_pD3D->Release();
    if (m_hWnd != nullptr) plat::DestroyGameWindow(m_hWnd);
    plat::SetVideoMode(plat::VideoMode::Null);
}
