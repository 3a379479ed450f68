// Graphics manager: the device, the client rectangle, the render packs and the resource
// managers. (Minimal frame-facing form; the device and packs are filled in on top of it.)
#pragma once
#include <cstdint>

#include "platform/sys/window.h"

namespace gfx { class Device; }
class CTexMan;
class CSpriteMan;
class CSprite3DMan;

class CGraphMan {
public:
    CGraphMan();
    virtual ~CGraphMan();

    int Create(plat::HWND hwnd, int layerCount, const int* layerSizes, int fullScreen);
    // Device selection and creation; 0 or a negative error code.
    int32_t Initialize3DEnvironment();
    // Resets the device for the current client size; 0 or a negative error code.
    int32_t ResetDevice();

    void BeginUpdate();
    void EndUpdate();
    void BeginRender();
    // Scene begin and end, the packs' layers drawn in order. 1 when a frame was drawn.
    int RenderPacks();
    void EndRender();

    // Device-level steps of the frame.
    int32_t TestCooperativeLevel();
    int32_t Clear(uint32_t color, float z, uint32_t stencil);
    int32_t Present();

    plat::HWND m_hWnd = nullptr;
    plat::HWND m_hWndFocus = nullptr;
    plat::Rect m_rcClient;
    uint32_t m_dwClearColor = 0;
    int m_bPresent = 1;
    int m_bFrameLimit = 1;
    int m_bFullScreen = 0;
    int m_bSound = 1;

    // The device and the resource managers the drawing code reaches through the manager.
    gfx::Device* m_pd3dDevice = nullptr;
    CTexMan* m_pTexMan = nullptr;
    CSpriteMan* m_pSpriteMan = nullptr;
    CSprite3DMan* m_pSprite3DMan = nullptr;
};

extern CGraphMan* g_pGraphMan;
