// The application frame: window, device life cycle, game thread and message handling.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/game_thread.h"
#include "engine/obj/command_list.h"
#include "platform/sys/window.h"

class CGameCore {
public:
    CGameCore();
    // The frame is the program's outermost object and is never deleted through a base pointer.
    virtual ~CGameCore();
    CGameCore(const CGameCore&) = delete;
    CGameCore& operator=(const CGameCore&) = delete;

    virtual int ApplyWindowStyle();
    virtual int Reserved1(int) { return 1; }
    virtual int Reserved2(int) { return 1; }
    virtual int Initialize() { return 0; }
    virtual int Reserved4() { return 0; }
    virtual int OnDeviceCreated() { return 0; }
    virtual int OnDeviceReset() { return 0; }
    virtual int OnFrameStep() { return 0; }
    virtual int Reserved8() { return 0; }
    virtual int OnDeviceLost() { return 0; }
    virtual int OnDeviceDestroyed() { return 0; }
    virtual int OnCleanup() { return 0; }
    virtual int Create();
    virtual int Run();
    virtual intptr_t MsgProc(plat::HWND hWnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    virtual int Pause(int) { return 0; }

    int _Create2();
    int32_t Initialize3DEnvironment();
    int32_t Resize3DEnvironment();
    int Cleanup3DEnvironment();
    int32_t ShowErrorMessage(int32_t hr, int iType);

    // The game tick and its two halves.
    static int GameFunc(CGameCore* core);
    static int InputFunc(CGameCore* core);
    static int RenderFunc(CGameCore* core);

    // The text of an error box (without the type's closing sentence).
    static const char* ErrorText(int32_t hr);

    CGameThread m_GameThread;
    int m_bFullScreen = 0;
    int m_bAppActive = 0;
    int m_bAppReady = 0;
    plat::HWND m_hWnd = nullptr;
    plat::Rect m_rcWindow;
    plat::Rect m_rcWindowClient;
    int m_iLayerCount = 1;
    int m_iLayerSize[6] = {128, 256, 256, 256, 128, 6};
    float m_fTime = 0.0f;
    float m_fElapsedTime = 0.0f;
    int m_bSoundOn = 1;
    const char* m_pszTitle = "TEMMARIS";
    int m_iWidth = 640;
    int m_iHeight = 480;

private:
    void Shutdown();

    // The commands the main object reads each step, kept so the step makes no new list.
    CCommandList m_InputList;
};

// Error codes the frame shows boxes for.
enum : int32_t {
    E_OUTOFMEMORY_CODE = static_cast<int32_t>(0x8007000E),
    D3DAPPERR_NODIRECT3D = static_cast<int32_t>(0x82000001),
    D3DAPPERR_NOCOMPATIBLEDEVICES = static_cast<int32_t>(0x82000003),
    D3DAPPERR_NOWINDOWABLEDEVICES = static_cast<int32_t>(0x82000004),
    D3DAPPERR_NOHARDWAREDEVICE = static_cast<int32_t>(0x82000005),
    D3DAPPERR_HALNOTCOMPATIBLE = static_cast<int32_t>(0x82000006),
    D3DAPPERR_NOWINDOWEDHAL = static_cast<int32_t>(0x82000007),
    D3DAPPERR_NODESKTOPHAL = static_cast<int32_t>(0x82000008),
    D3DAPPERR_NOHALTHISMODE = static_cast<int32_t>(0x82000009),
    D3DAPPERR_NONZEROREFCOUNT = static_cast<int32_t>(0x8200000A),
    D3DAPPERR_MEDIANOTFOUND = static_cast<int32_t>(0x8200000B),
    D3DAPPERR_RESIZEFAILED = static_cast<int32_t>(0x8200000C),
    D3DERR_OUTOFVIDEOMEMORY_CODE = static_cast<int32_t>(0x8876017C),
    D3DERR_DEVICELOST_CODE = static_cast<int32_t>(0x88760868),
    D3DERR_DEVICENOTRESET_CODE = static_cast<int32_t>(0x88760869),
};

extern CGameCore* g_pGameCore;
extern char g_szCmdLine[1024];
extern std::string g_szExeDir;
extern std::string g_szDataDir;
extern std::string g_szSaveDir;
extern float g_fFrameAccum;
extern int g_bPostQuit;

// The step length: 1/30 s as a float.
constexpr float kFrameStep = 0.033333335f;

// Forwards every window message to the application's MsgProc.
intptr_t GameWndProc(plat::HWND hWnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Takes the single-instance lock named after the title. 1 when this is the only instance.
int CheckSingleInstance(const char* title);
