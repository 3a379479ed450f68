// The graphics manager: the Direct3D object and device, the client rectangle, the camera set,
// the main render pack and four render packs, the resource managers, the clear colour and the
// view mode. Drawing code everywhere uses its members directly.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/graph/camera_set.h"
#include "engine/graph/pack_man.h"
#include "engine/graph/vb.h"
#include "engine/loader/manager_target.h"
#include "platform/gfx/device.h"
#include "platform/sys/window.h"

class CGeomMan;
class CTexMan;
class CSpriteMan;
class CSprite3DMan;

// One display mode a device type offers, with how to create a device for it.
struct CD3DModeInfo {
    uint32_t Width = 0, Height = 0;
    gfx::Format Format = gfx::FMT_UNKNOWN;
    gfx::DWORD dwBehavior = 0;
    gfx::Format DepthStencilFormat = gfx::FMT_UNKNOWN;
};

struct CD3DDeviceInfo {
    gfx::DeviceType DeviceType = gfx::DEVTYPE_HAL;
    gfx::Caps d3dCaps;
    const char* strDesc = "HAL";
    std::vector<CD3DModeInfo> modes;
    uint32_t dwCurrentMode = 0;
    int bCanDoWindowed = 0;
    int bWindowed = 0;
    gfx::MultisampleType MultiSampleType = gfx::MULTISAMPLE_NONE;
};

struct CD3DAdapterInfo {
    gfx::AdapterIdentifier d3dAdapterIdentifier;
    gfx::DisplayMode d3ddmDesktop;
    std::vector<CD3DDeviceInfo> devices;
    uint32_t dwCurrentDevice = 0;
};

class CGraphMan {
public:
    CGraphMan();
    virtual ~CGraphMan();
    CGraphMan(const CGraphMan&) = delete;
    CGraphMan& operator=(const CGraphMan&) = delete;

    // 1, or -1 when the Direct3D object or a usable device cannot be had.
    int Create(plat::HWND hwnd, int layerCount, const int* layerSizes, int fullScreen);
    // 0, or -1 when no usable device exists.
    int BuildDeviceList();
    // 1 and the format, or 0.
    int FindDepthStencilFormat(uint32_t adapter, gfx::DeviceType type, gfx::Format adapterFormat, gfx::Format* depthStencil);
    // The device's creation result.
    gfx::HRESULT Initialize3DEnvironment();
    // The device's reset result.
    gfx::HRESULT ResetDevice();
    // Stores the view mode and sets the packs' viewports; returns the mode.
    int SetViewMode(int mode);

    int BeginUpdate();
    int EndUpdate();
    int BeginRender();
    // Scene begin and end with the packs drawn in order. Always 1.
    int RenderPacks();
    int EndRender();

    // New buffers, or null (logged) when the device refuses them.
    CgmVB* CreateVertexBuffer(uint32_t length, gfx::DWORD usage, gfx::DWORD fvf, gfx::Pool pool);
    CgmIB* CreateIndexBuffer(uint32_t length, gfx::DWORD usage, gfx::Format format, gfx::Pool pool);

    // The device steps of the frame, for callers without the device at hand.
    gfx::HRESULT TestCooperativeLevel();
    gfx::HRESULT Clear(uint32_t color, float z, uint32_t stencil);
    gfx::HRESULT Present();

    CCameraSet m_CameraSet;
    gfx::PresentParameters m_d3dpp;
    plat::HWND m_hWnd = nullptr;
    plat::HWND m_hWndFocus = nullptr;
    gfx::Direct3D* m_pD3D = nullptr;
    gfx::Device* m_pd3dDevice = nullptr;
    plat::Rect m_rcClient;
    std::vector<CD3DAdapterInfo> m_Adapters;
    uint32_t m_dwAdapter = 0;
    int m_bWindowed = 0;
    int m_bUseDepthBuffer = 1;
    uint32_t m_dwMinDepthBits = 24;
    uint32_t m_dwMinStencilBits = 0;
    uint32_t m_dwClearColor = 0;
    int m_iViewMode = 0;
    int m_bPresent = 1;
    int m_bFrameLimit = 1;
    int m_bFullScreen = 0;
    CPackMan m_MainPack;
    int m_iPackCount = 0;
    CPackMan m_Pack[4];
    CPackMan* m_pMainPack = nullptr;
    CGeomMan* m_pGeomMan = nullptr;
    CTexMan* m_pTexMan = nullptr;
    CSpriteMan* m_pSpriteMan = nullptr;
    CSprite3DMan* m_pSprite3DMan = nullptr;
    int m_bSound = 1;
    // Where the pre-loader puts what it loads (the managers above).
    CManagerLoadTarget m_LoadTarget;
};

extern CGraphMan* g_pGraphMan;
