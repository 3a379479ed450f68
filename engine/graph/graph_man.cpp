/*
 * Sets up and tears down the graphics manager. Create makes the sound manager, the layers of the
 * main pack and four render packs, the viewports, the resource managers and the Direct3D object,
 * then builds a device list. BuildDeviceList leaves one chosen windowable device in m_dwAdapter
 * and dwCurrentDevice. Initialize3DEnvironment needs that choice and creates the device from it,
 * retrying once at 640 x 480. ResetDevice resizes the device and viewports. Each frame, the update
 * and render calls go to the main pack and then packs 0..3, and RenderPacks draws the packs inside
 * one scene.
 */
#include "engine/graph/graph_man.h"
#include "engine/loader/load_thread.h"

#include "engine/model/geom_man.h"
#include "engine/sound/sound_man.h"
#include "engine/sprite/sprite_man.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"

// Null until assigned; CCameraSet::SetView and CPackMan::Render check it for null before touching
// the device or the packs.
CGraphMan* g_pGraphMan = nullptr;

namespace {

// Packs 0 and 1: eight layers.
constexpr int kSmallPackLayers = 8;
// Entry capacity of each layer of packs 0 and 1. AddRender refuses and logs once a layer is full,
// so layer 0 takes at most 16 objects per update.
constexpr int kSmallPackSizes[kSmallPackLayers] = {16, 32, 32, 256, 256, 64, 32, 32};

// Gives every buffer the pack counts that many layers, but sizes only the layers of buffer 0, the
// one AddRender writes into. A null sizes table leaves each layer with capacity 0, so AddRender
// refuses every entry there; a count of 0 or less leaves no layers.
void SetLayers(CPackMan& pack, int count, const int* sizes) {
    pack.SetLayerCount(count);
    for (int i = 0; i < count; ++i) pack.m_Buffer[0].SetLayerSize(i, sizes != nullptr ? sizes[i] : 0);
}

// Only the 640 x 480 retry in Initialize3DEnvironment uses this, to prefer a 16-bit mode.
bool Is16Bit(gfx::Format f) { return f == gfx::FMT_R5G6B5 || f == gfx::FMT_X1R5G5B5 || f == gfx::FMT_A1R5G5B5; }

}  // namespace

// CCameraSet::SetView sends views through this pointer, so it must point at the manager's own main
// pack.
CGraphMan::CGraphMan() { m_pMainPack = &m_MainPack; }

CGraphMan::~CGraphMan() {
    // A pre-loader still at work finishes before the managers it loads into go.
    WaitForLoaders();
    // Detaches the load target that Create set before the managers it refers to are deleted.
    SetLoadTarget(nullptr);
    // The resource managers go before the device: models, textures, sprite sets, 3-D sprite sets.
    delete m_pGeomMan;
    m_pGeomMan = nullptr;
    delete m_pTexMan;
    m_pTexMan = nullptr;
    delete m_pSpriteMan;
    m_pSpriteMan = nullptr;
    delete m_pSprite3DMan;
    m_pSprite3DMan = nullptr;
    // The device is released before the Direct3D object that created it.
    if (m_pd3dDevice != nullptr) {
        m_pd3dDevice->Release();
        m_pd3dDevice = nullptr;
    }
    if (m_pD3D != nullptr) {
        m_pD3D->Release();
        m_pD3D = nullptr;
    }
    // This runs even when m_bSound was 0 and no sound manager was made; deleting null does
    // nothing.
    delete g_pSoundMan;
    g_pSoundMan = nullptr;
}

// The order is sound, pack layers, viewports, resource managers, load target, then Direct3D. If a
// later step fails, -1 is returned but the managers already made stay until the destructor deletes
// them.
int CGraphMan::Create(plat::HWND hwnd, int layerCount, const int* layerSizes, int fullScreen) {
    DebugPrintf("CGraphMan::Create() : Started. \n");
    m_hWnd = hwnd;
    m_hWndFocus = hwnd;
    m_bFullScreen = fullScreen;
    // (The system timer already runs at a millisecond here.)
    if (m_bSound) {
        g_pSoundMan = new CSoundMan;
        g_pSoundMan->Create(hwnd);
    }
    // The main pack and packs 2 and 3 take the caller's layer table; packs 0 and 1 use the fixed
    // eight-layer table.
    SetLayers(m_MainPack, layerCount, layerSizes);
    m_iPackCount = 4;
    SetLayers(m_Pack[0], kSmallPackLayers, kSmallPackSizes);
    SetLayers(m_Pack[1], kSmallPackLayers, kSmallPackSizes);
    SetLayers(m_Pack[2], layerCount, layerSizes);
    SetLayers(m_Pack[3], layerCount, layerSizes);
    // Viewports come from m_rcClient as it stands now. An empty client gives 0 x 0 viewports until
    // SetViewMode runs again; ResetDevice calls it.
    SetViewMode(0);
    m_pGeomMan = new CGeomMan(64);
    m_pTexMan = new CTexMan;
    m_pTexMan->Create(384);
    m_pSpriteMan = new CSpriteMan;
    m_pSpriteMan->Create(768);
    m_pSprite3DMan = new CSprite3DMan;
    m_pSprite3DMan->Create(256);
    SetLoadTarget(&m_LoadTarget);

    m_pD3D = gfx::Direct3DCreate(gfx::kSdkVersion);
    if (m_pD3D == nullptr) {
        DebugPrintf("CGraphMan::Create() : ERROR : Direct3DCreate8() failed!\n");
        return -1;
    }
    DebugPrintf("CGraphMan::Create() : Direct3DCreate8() SUCCEED. \n");
    // The parameters start from defaults here; Initialize3DEnvironment fills them in for real.
    m_d3dpp = gfx::PresentParameters();
    // On failure the Direct3D object is also released. A later Initialize3DEnvironment then finds
    // it null and returns ERR_NOTAVAILABLE.
    if (BuildDeviceList() < 0) {
        m_pD3D->Release();
        m_pD3D = nullptr;
        DebugPrintf("CGraphMan::Create() : ERROR : BuildDeviceList() failed!\n");
        return -1;
    }
    DebugPrintf("CGraphMan::Create() : Completed. \n");
    DebugPrintf("CGraphMan::Create() : Completed. m_pSpriteMan = %X \n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_pSpriteMan)));
    return 1;
}

// Device enumeration keeps its shape, but this platform offers one adapter, one device type
// and one display mode: the client size in the desktop format. So the list always holds that
// single choice (or nothing, when the device refuses it).
int CGraphMan::BuildDeviceList() {
    DebugPrintf("CGraphMan::BuildDeviceList() : Started. \n");
    // The list is rebuilt from scratch on every call.
    m_Adapters.clear();
    DebugPrintf("CGraphMan::BuildDeviceList() :   ---------------------- #1 \n");
    DebugPrintf("CGraphMan::BuildDeviceList() :   ---------------------- #2 \n");
    DebugPrintf("CGraphMan::BuildDeviceList() :   ---------------------- #3 \n");
    for (uint32_t a = 0; a < m_pD3D->GetAdapterCount(); ++a) {
        CD3DAdapterInfo adapter;
        m_pD3D->GetAdapterIdentifier(a, 0, &adapter.d3dAdapterIdentifier);
        m_pD3D->GetAdapterDisplayMode(a, &adapter.d3ddmDesktop);
        CD3DModeInfo mode;
        // The mode takes the client size, or the desktop size when the client is empty. For
        // example, a 0 x 0 client on a 1920 x 1080 desktop gives a 1920 x 1080 mode in the desktop
        // format.
        mode.Width = m_rcClient.Width() > 0 ? static_cast<uint32_t>(m_rcClient.Width()) : adapter.d3ddmDesktop.Width;
        mode.Height = m_rcClient.Height() > 0 ? static_cast<uint32_t>(m_rcClient.Height()) : adapter.d3ddmDesktop.Height;
        mode.Format = adapter.d3ddmDesktop.format;
        // Below 640 x 400 the mode becomes 640 x 480 in both sizes. An 800 x 300 client therefore
        // gives 640 x 480, not 800 x 400.
        if (mode.Width < 640 || mode.Height < 400) {
            mode.Width = 640;
            mode.Height = 480;
        }
        // The hardware type is tried first, then the reference type. Each type that passes every
        // check is added, so one adapter can list both.
        const gfx::DeviceType types[2] = {gfx::DEVTYPE_HAL, gfx::DEVTYPE_REF};
        const char* names[2] = {"HAL", "REF"};
        for (int t = 0; t < 2; ++t) {
            CD3DDeviceInfo dev;
            dev.DeviceType = types[t];
            dev.strDesc = names[t];
            // A type is skipped when its caps or the desktop format are refused, when it has no
            // alpha texture support, or when a depth buffer is wanted but FindDepthStencilFormat
            // finds no format.
            if (gfx::Failed(m_pD3D->GetDeviceCaps(a, types[t], &dev.d3dCaps))) continue;
            if (gfx::Failed(m_pD3D->CheckDeviceType(a, types[t], mode.Format, mode.Format, 0))) continue;
            // Hardware transform and lighting selects hardware vertex processing. The flag is
            // written into the shared mode, which is copied into this device's list by the push
            // below.
            mode.dwBehavior = (dev.d3dCaps.DevCaps & gfx::DEVCAPS_HWTRANSFORMANDLIGHT) ? gfx::CREATE_HARDWARE_VERTEXPROCESSING
                                                                                       : gfx::CREATE_SOFTWARE_VERTEXPROCESSING;
            if (!(dev.d3dCaps.TextureCaps & (gfx::PTEXTURECAPS_ALPHA | gfx::PTEXTURECAPS_ALPHAPALETTE))) continue;
            if (m_bUseDepthBuffer && !FindDepthStencilFormat(a, types[t], mode.Format, &mode.DepthStencilFormat)) continue;
            dev.modes.push_back(mode);
            dev.dwCurrentMode = 0;
            // Only a device that can render in a window is marked bWindowed, and the selection
            // below requires that mark.
            if (dev.d3dCaps.Caps2 & gfx::CAPS2_CANRENDERWINDOWED) {
                dev.bCanDoWindowed = 1;
                dev.bWindowed = 1;
            }
            adapter.devices.push_back(dev);
        }
        // An adapter with no passing device is left out of the list.
        if (!adapter.devices.empty()) m_Adapters.push_back(adapter);
    }
    if (m_Adapters.empty()) {
        DebugPrintf("*** CGraphMan::BuildDeviceList() : ERROR : no compatible devices were found!\n");
        return -1;
    }
    DebugPrintf("CGraphMan::BuildDeviceList() :   ---------------------- #4 \n");
    // Takes the first windowed device, scanning adapters in list order and HAL before REF within
    // each adapter. If none exists, -1 is returned and the choice fields are left unchanged.
    for (uint32_t a = 0; a < m_Adapters.size(); ++a) {
        for (uint32_t d = 0; d < m_Adapters[a].devices.size(); ++d) {
            if (!m_Adapters[a].devices[d].bWindowed) continue;
            m_dwAdapter = a;
            m_Adapters[a].dwCurrentDevice = d;
            m_bWindowed = 1;
            DebugPrintf("CGraphMan::BuildDeviceList() : Completed. \n");
            return 0;
        }
    }
    DebugPrintf("*** CGraphMan::BuildDeviceList() : ERROR : GAMECOREERR_NOWINDOWABLEDEVICE!\n");
    return -1;
}

// When no stencil is wanted, tries D32, D24X8, D16 in that order, then the stencil formats D24S8,
// D24X4S4, D15S1. The first format that fits is written out.
int CGraphMan::FindDepthStencilFormat(uint32_t adapter, gfx::DeviceType type, gfx::Format adapterFormat, gfx::Format* depthStencil) {
    const gfx::Format depthOnly[3] = {gfx::FMT_D32, gfx::FMT_D24X8, gfx::FMT_D16};
    const gfx::Format withStencil[3] = {gfx::FMT_D24S8, gfx::FMT_D24X4S4, gfx::FMT_D15S1};
    // A format fits when the device can make a depth-stencil surface of it and it pairs with the
    // adapter format as both display and render-target format.
    auto fits = [&](gfx::Format f) {
        return gfx::Succeeded(m_pD3D->CheckDeviceFormat(adapter, type, adapterFormat, gfx::USAGE_DEPTHSTENCIL, gfx::RTYPE_SURFACE, f)) &&
               gfx::Succeeded(m_pD3D->CheckDepthStencilMatch(adapter, type, adapterFormat, adapterFormat, f));
    };
    // A zero minimum depth yields 0 (no format). While m_bUseDepthBuffer is set, BuildDeviceList
    // treats that result as a refusal of the device type.
    if (m_dwMinDepthBits == 0) return 0;
    // With no stencil wanted, depth-only formats come first; if none fits, a stencil format is
    // still accepted.
    if (m_dwMinStencilBits == 0) {
        for (gfx::Format f : depthOnly)
            if (fits(f)) {
                *depthStencil = f;
                return 1;
            }
    }
    for (gfx::Format f : withStencil)
        if (fits(f)) {
            *depthStencil = f;
            return 1;
        }
    return 0;
}

// Creates the device from the adapter, device and mode that BuildDeviceList chose. If creation
// fails, it retries once at 640 x 480.
gfx::HRESULT CGraphMan::Initialize3DEnvironment() {
    DebugPrintf("CGraphMan::Initialize3DEnvironment() : Started. \n");
    // An empty device list, from a failed or skipped BuildDeviceList, makes any adapter index out
    // of range.
    if (m_pD3D == nullptr || m_dwAdapter >= m_Adapters.size()) return gfx::ERR_NOTAVAILABLE;
    CD3DAdapterInfo& adapter = m_Adapters[m_dwAdapter];
    CD3DDeviceInfo& dev = adapter.devices[adapter.dwCurrentDevice];
    CD3DModeInfo* mode = &dev.modes[dev.dwCurrentMode];
    // The parameters are rebuilt from defaults on each call, so fields not set below keep their
    // default values.
    m_d3dpp = gfx::PresentParameters();
    m_d3dpp.BackBufferCount = 1;
    m_d3dpp.MultiSampleType = dev.MultiSampleType;
    m_d3dpp.swapEffect = gfx::SWAPEFFECT_DISCARD;
    m_d3dpp.hDeviceWindow = m_hWnd;
    m_d3dpp.EnableAutoDepthStencil = m_bUseDepthBuffer;
    m_d3dpp.AutoDepthStencilFormat = mode->DepthStencilFormat;
    m_d3dpp.Flags = 0;
    m_d3dpp.FullScreen_PresentationInterval = 0;
    // Windowed mode takes the client size and desktop format. Full screen takes the chosen mode's
    // size and format, with a refresh rate of 0.
    if (m_bFullScreen == 0) {
        m_d3dpp.Windowed = dev.bWindowed;
        m_d3dpp.BackBufferWidth = static_cast<uint32_t>(m_rcClient.Width());
        m_d3dpp.BackBufferHeight = static_cast<uint32_t>(m_rcClient.Height());
        m_d3dpp.BackBufferFormat = adapter.d3ddmDesktop.format;
    } else {
        m_d3dpp.Windowed = 0;
        m_d3dpp.BackBufferWidth = mode->Width;
        m_d3dpp.BackBufferHeight = mode->Height;
        m_d3dpp.BackBufferFormat = mode->Format;
        m_d3dpp.FullScreen_RefreshRateInHz = 0;
    }
    // The mode's vertex-processing flag is combined with multithreaded creation, and m_hWndFocus
    // is used as the focus window.
    gfx::HRESULT hr = m_pD3D->CreateDevice(m_dwAdapter, dev.DeviceType, m_hWndFocus, mode->dwBehavior | gfx::CREATE_MULTITHREADED,
                                           &m_d3dpp, &m_pd3dDevice);
    if (gfx::Failed(hr)) {
        // Once more in a 640 x 480 mode, a 16-bit one when there is one.
        m_rcClient.right = m_rcClient.left + 640;
        m_rcClient.bottom = m_rcClient.top + 480;
        // Picks the first 640 x 480 mode that is 16-bit, otherwise the last 640 x 480 mode; with
        // no such mode the current mode stays. For example, with modes 640 x 480 X8R8G8B8 then 640
        // x 480 R5G6B5, index 1 is chosen.
        for (uint32_t i = 0; i < dev.modes.size(); ++i) {
            if (dev.modes[i].Width != 640 || dev.modes[i].Height != 480) continue;
            dev.dwCurrentMode = i;
            if (Is16Bit(dev.modes[i].Format)) break;
        }
        mode = &dev.modes[dev.dwCurrentMode];
        // Only the back-buffer and depth formats follow the retried mode; the other parameters
        // stay as set above.
        m_d3dpp.BackBufferFormat = mode->Format;
        m_d3dpp.AutoDepthStencilFormat = mode->DepthStencilFormat;
        hr = m_pD3D->CreateDevice(m_dwAdapter, dev.DeviceType, m_hWndFocus, mode->dwBehavior | gfx::CREATE_MULTITHREADED, &m_d3dpp,
                                  &m_pd3dDevice);
        if (gfx::Failed(hr)) return hr;
    }
    DebugPrintf("CGraphMan::Initialize3DEnvironment() : CreateDevice() SUCCEED. \n");
    DebugPrintf("///////////// FREE TEXTURE VRAM SIZE = %d Bytes /////////////\n",
                static_cast<int>(m_pd3dDevice->GetAvailableTextureMem()));
    DebugPrintf("CGraphMan::Initialize3DEnvironment() : Completed. \n");
    return hr;
}

// Resets the existing device with the stored parameters. The pack viewports are rebuilt only after
// the reset succeeds.
gfx::HRESULT CGraphMan::ResetDevice() {
    DebugPrintf("** CGraphMan::ResetDevice() : Started. \n");
    if (m_pd3dDevice == nullptr) {
        DebugPrintf("** CGraphMan::ResetDevice() : Failed. \n");
        return gfx::ERR_INVALIDCALL;
    }
    // A windowed back buffer follows the window's client size.
    if (m_d3dpp.Windowed && m_rcClient.Width() > 0 && m_rcClient.Height() > 0) {
        m_d3dpp.BackBufferWidth = static_cast<uint32_t>(m_rcClient.Width());
        m_d3dpp.BackBufferHeight = static_cast<uint32_t>(m_rcClient.Height());
    }
    // On failure the viewports keep their old sizes, and the device's result goes back to the
    // caller.
    gfx::HRESULT hr = m_pd3dDevice->Reset(&m_d3dpp);
    if (gfx::Failed(hr)) {
        DebugPrintf("** CGraphMan::ResetDevice() : Failed. \n");
        return hr;
    }
    // The packs' viewports follow the new size.
    SetViewMode(m_iViewMode);
    DebugPrintf("** CGraphMan::ResetDevice() : Completed. \n");
    return hr;
}

// Packs 0 and 1 always cover the whole client. Mode 1 splits packs 2 and 3 left and right, mode 2
// splits them top and bottom, and any other value gives both the whole client. For example, 800 x
// 600 in mode 1 puts pack 2 at x 0 and pack 3 at x 400, each 400 wide.
int CGraphMan::SetViewMode(int mode) {
    m_iViewMode = mode;
    // A negative width or height counts as 0.
    gfx::DWORD w = static_cast<gfx::DWORD>(m_rcClient.Width() > 0 ? m_rcClient.Width() : 0);
    gfx::DWORD h = static_cast<gfx::DWORD>(m_rcClient.Height() > 0 ? m_rcClient.Height() : 0);
    gfx::Viewport full{0, 0, w, h, 0.0f, 1.0f};
    m_Pack[0].m_Viewport = full;
    m_Pack[1].m_Viewport = full;
    if (mode == 1) {
        // The halves round down: a width of 801 gives pack 2 width 400 and pack 3 x 400, width
        // 400.
        m_Pack[2].m_Viewport = gfx::Viewport{0, 0, w / 2, h, 0.0f, 1.0f};
        m_Pack[3].m_Viewport = gfx::Viewport{w / 2, 0, w / 2, h, 0.0f, 1.0f};
    } else if (mode == 2) {
        m_Pack[2].m_Viewport = gfx::Viewport{0, 0, w, h / 2, 0.0f, 1.0f};
        m_Pack[3].m_Viewport = gfx::Viewport{0, h / 2, w, h / 2, 0.0f, 1.0f};
    } else {
        m_Pack[2].m_Viewport = full;
        m_Pack[3].m_Viewport = full;
    }
    return mode;
}

// Main pack first, then packs 0..3; EndUpdate, BeginRender and EndRender follow the same order.
int CGraphMan::BeginUpdate() {
    m_MainPack.BeginUpdate();
    for (CPackMan& p : m_Pack) p.BeginUpdate();
    return 1;
}

int CGraphMan::EndUpdate() {
    m_MainPack.EndUpdate();
    for (CPackMan& p : m_Pack) p.EndUpdate();
    return 1;
}

int CGraphMan::BeginRender() {
    m_MainPack.BeginRender();
    for (CPackMan& p : m_Pack) p.BeginRender();
    return 1;
}

int CGraphMan::EndRender() {
    m_MainPack.EndRender();
    for (CPackMan& p : m_Pack) p.EndRender();
    return 1;
}

// Draws pack 0, pack 2, pack 3 only when the view mode is not 0, then pack 1 last. The main pack
// is not drawn here. With no device, or when the scene cannot begin, nothing is drawn and 1 is
// still returned.
int CGraphMan::RenderPacks() {
    if (m_pd3dDevice == nullptr || gfx::Failed(m_pd3dDevice->BeginScene())) return 1;
    m_Pack[0].Render();
    m_Pack[2].Render();
    if (m_iViewMode != 0) m_Pack[3].Render();
    m_Pack[1].Render();
    m_pd3dDevice->EndScene();
    return 1;
}

// The manager keeps no reference to the buffer; the caller owns it. On failure the buffer is
// deleted and null is returned.
CgmVB* CGraphMan::CreateVertexBuffer(uint32_t length, gfx::DWORD usage, gfx::DWORD fvf, gfx::Pool pool) {
    CgmVB* vb = new CgmVB;
    if (vb->Create(length, usage, fvf, pool) != gfx::OK) {
        DebugPrintf("*** CGraphMan::CreateVertexBuffer() : ERROR !! \n");
        delete vb;
        return nullptr;
    }
    return vb;
}

// Same ownership and failure handling as CreateVertexBuffer.
CgmIB* CGraphMan::CreateIndexBuffer(uint32_t length, gfx::DWORD usage, gfx::Format format, gfx::Pool pool) {
    CgmIB* ib = new CgmIB;
    if (ib->Create(length, usage, format, pool) != gfx::OK) {
        DebugPrintf("*** CGraphMan::CreateIndexBuffer() : ERROR !! \n");
        delete ib;
        return nullptr;
    }
    return ib;
}

// Before a device exists, this returns ERR_INVALIDCALL; Clear and Present do the same.
gfx::HRESULT CGraphMan::TestCooperativeLevel() {
    return m_pd3dDevice != nullptr ? m_pd3dDevice->TestCooperativeLevel() : gfx::ERR_INVALIDCALL;
}

gfx::HRESULT CGraphMan::Clear(uint32_t color, float z, uint32_t stencil) {
    if (m_pd3dDevice == nullptr) return gfx::ERR_INVALIDCALL;
    // Clears the whole target and depth buffer. The stencil value is passed, but the stencil
    // buffer is not among the clear flags.
    return m_pd3dDevice->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, color, z, stencil);
}

gfx::HRESULT CGraphMan::Present() {
    // Null rectangles and window present the whole back buffer to the device window.
    return m_pd3dDevice != nullptr ? m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr) : gfx::ERR_INVALIDCALL;
}
