/*
 * Runs the application's window and game loop on two threads. Create makes the window, and showing
 * it sends WM_SHOWWINDOW to MsgProc. MsgProc's _Create2 then builds the graphics, object and input
 * managers, the 3-D environment and the game, and starts the timer and the game thread on
 * GameFunc. Each GameFunc call runs at most one fixed step of input, update and drawing, while Run
 * pumps window messages on the main thread until WM_QUIT. Both threads share the manager globals,
 * and resize and Shutdown hold m_GameThread's lock around their changes, while m_bAppActive and
 * m_bAppReady gate every game step.
 */
#include "engine/core/game_core.h"

#include <cstdio>
#include <cstring>

#include "engine/core/app_timer.h"
#include "engine/graph/graph_man.h"
#include "engine/input/input_man.h"
#include "engine/obj/command_list.h"
#include "engine/obj/obj_man.h"
#include "engine/util/debug.h"
#include "platform/audio/audiolib.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance.h"
#include "platform/sys/message_box.h"

// The live core; GameWndProc routes window messages to it.
CGameCore* g_pGameCore = nullptr;
char g_szCmdLine[1024] = {};
std::string g_szExeDir;
std::string g_szDataDir;
std::string g_szSaveDir;
// Seconds of elapsed time not yet consumed by fixed steps.
float g_fFrameAccum = 0.0f;
// Nonzero until GameFunc has posted its one WM_CLOSE.
int g_bPostQuit = 1;

CGameCore::CGameCore() {
    g_pGameCore = this;
    // A new application starts from a clean loop (tests build several in one process).
    g_fFrameAccum = 0.0f;
    g_bPostQuit = 1;
    AppTimerInit();
    m_InputList.SetSize(8);
    DebugPrintf("CGameCore::CGameCore() : Started. \n");
    DebugPrintf("CGameCore::CGameCore() : Completed. \n");
}

CGameCore::~CGameCore() {
    // Clears the global only when it still names this core, so destroying an older core leaves a
    // newer one registered.
    if (g_pGameCore == this) g_pGameCore = nullptr;
}

intptr_t GameWndProc(plat::HWND hWnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // Messages that arrive while no core is registered get the default handling.
    if (g_pGameCore != nullptr) return g_pGameCore->MsgProc(hWnd, msg, wParam, lParam);
    return plat::DefWindowProc(hWnd, msg, wParam, lParam);
}

int CheckSingleInstance(const char* title) { return plat::AcquireSingleInstance(title) ? 1 : 0; }

int CGameCore::ApplyWindowStyle() {
    // The window's look is fixed when it is made (decorated window or desktop full screen).
    return 0;
}

int CGameCore::Create() {
    DebugPrintf("CGameCore::Create() : Started. \n");
    // The window procedure is GameWndProc, so every message reaches MsgProc once the constructor
    // has set g_pGameCore.
    m_hWnd = plat::CreateGameWindow(m_pszTitle, m_iWidth, m_iHeight, m_bFullScreen != 0, GameWndProc);
    m_rcWindow = plat::GetWindowRect(m_hWnd);
    m_rcWindowClient = plat::GetClientRect(m_hWnd);
    // WM_SHOWWINDOW runs _Create2 before this returns.
    plat::ShowGameWindow(m_hWnd);
    plat::ShowCursor(false);
    DebugPrintf("CGameCore::Create() : Completed. \n");
    return 0;
}

int CGameCore::_Create2() {
    // A later WM_SHOWWINDOW finds the graphics manager already made and returns 0 without building
    // anything twice.
    if (g_pGraphMan != nullptr) return 0;
    g_pGraphMan = new CGraphMan;
    g_pGraphMan->m_bSound = m_bSoundOn;
    g_pGraphMan->m_rcClient = plat::GetClientRect(m_hWnd);
    g_pGraphMan->Create(m_hWnd, m_iLayerCount, m_iLayerSize, m_bFullScreen);

    g_pObjMan = new CObjMan;

    g_pInputMan = new CInputMan;
    g_pInputMan->Create(m_hWnd);

    int32_t hr = Initialize3DEnvironment();
    // ShowErrorMessage type 1 also closes the window, so a failed 3-D setup ends the application.
    if (hr < 0) {
        ShowErrorMessage(hr, 1);
        return hr;
    }
    int r = Initialize();
    if (r < 0) {
        DebugPrintf("XBApp: Call to Initialize() failed!\n");
        return r;
    }
    // The first start sets the timer base to now, so application time counts from 0 here, after
    // loading.
    AppTimer(TIMER_START);
    m_GameThread.Start(this, &CGameCore::GameFunc);
    if (!m_GameThread.SetPriority(0)) DebugPrintf("*** CGameCore::_Create2() : ERROR : SetPriority Failed. \n");
    // Set last: GameFunc, InputFunc and RenderFunc do nothing until every manager exists.
    m_bAppReady = 1;
    DebugPrintf("[ALT+TAB(9x) Lock]\n");
    return 0;
}

int32_t CGameCore::Initialize3DEnvironment() {
    ApplyWindowStyle();
    int32_t hr = g_pGraphMan->Initialize3DEnvironment();
    if (hr < 0) return hr;
    int r1 = OnDeviceCreated();
    // OnDeviceReset runs only after OnDeviceCreated succeeds; on either failure the lost and
    // destroyed hooks both run, and the first negative code is returned.
    int r2 = r1 >= 0 ? OnDeviceReset() : r1;
    if (r1 >= 0 && r2 >= 0) {
        m_bAppActive = 1;
        return 0;
    }
    OnDeviceLost();
    OnDeviceDestroyed();
    return r1 < 0 ? r1 : r2;
}

int32_t CGameCore::Resize3DEnvironment() {
    DebugPrintf("CGameCore::Resize3DEnvironment() : Started \n");
    // Held across the device reset and released on both return paths.
    m_GameThread.Lock();
    if (OnDeviceLost() < 0) DebugPrintf("CGameCore::Resize3DEnvironment() : Failed. #1 \n");
    // Without a graphics manager the reset counts as succeeded.
    int32_t hr = g_pGraphMan != nullptr ? g_pGraphMan->ResetDevice() : 0;
    if (hr < 0) {
        DebugPrintf("CGameCore::Resize3DEnvironment() : Failed. #2 \n");
        m_GameThread.Unlock();
        return hr;
    }
    OnDeviceReset();
    m_GameThread.Unlock();
    DebugPrintf("CGameCore::Resize3DEnvironment() : Completed \n");
    return 0;
}

int CGameCore::Cleanup3DEnvironment() {
    // The flags drop before the thread is terminated and the managers are freed, so the step
    // functions' guards return early.
    m_bAppActive = 0;
    m_bAppReady = 0;
    m_GameThread.Terminate();
    OnDeviceLost();
    OnDeviceDestroyed();
    delete g_pObjMan;
    g_pObjMan = nullptr;
    delete g_pInputMan;
    g_pInputMan = nullptr;
    delete g_pGraphMan;
    g_pGraphMan = nullptr;
    return OnCleanup();
}

const char* CGameCore::ErrorText(int32_t hr) {
    // Codes not listed here fall through to the generic text.
    switch (static_cast<uint32_t>(hr)) {
        case 0x8007000E: return "Not enough memory.";
        case 0x82000001:
            return "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is "
                   "correctly installed on your\nsystem.  Also make sure that this program\nwas compiled with "
                   "header files that match\nthe installed DirectX DLLs.";
        case 0x82000003: return "Could not find any compatible Direct3D\ndevices.";
        case 0x82000004:
            return "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease change "
                   "your desktop settings to a\n16- or 32-bit display mode and re-run this\nsample.";
        case 0x82000005: return "No hardware-accelerated Direct3D devices\nwere found.";
        case 0x82000006:
            return "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator.";
        case 0x82000007:
            return "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app is "
                   "running to see a\nlist of available devices and modes.";
        case 0x82000008:
            return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop "
                   "display settings.\nPress F2 while the app is running to see a\nlist of available devices and "
                   "modes.";
        case 0x82000009:
            return "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator "
                   "with the current desktop display\nsettings.\nPress F2 while the app is running to see a\nlist of "
                   "available devices and modes.";
        case 0x8200000A:
            return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
        case 0x8200000B: return "Could not load required media.";
        case 0x8200000C: return "Could not reset the Direct3D device.";
        case 0x8876017C: return "Not enough video memory.";
        default: return "Generic application error. Enable\ndebug output for detailed information.";
    }
}

int32_t CGameCore::ShowErrorMessage(int32_t hr, int iType) {
    char text[512];
    const char* tail = "";
    // Type 1 is fatal, with an error icon and a WM_CLOSE; type 2 gets a warning icon; any other
    // type gets no extra text and a warning icon.
    if (iType == 1) tail = "\n\nThis sample will now exit.";
    else if (iType == 2)
        tail = "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\n"
               "Direct3D feature set, but runs very slowly.";
    // snprintf cuts the message at 511 characters and always terminates it.
    std::snprintf(text, sizeof text, "%s%s", ErrorText(hr), tail);
    plat::ShowMessageBox(m_pszTitle, text, iType == 1 ? plat::BoxIcon::Error : plat::BoxIcon::Warning);
    if (iType == 1 && plat::IsGameWindow(m_hWnd)) plat::SendMsg(m_hWnd, plat::WM_CLOSE, 0, 0);
    return hr;
}

int CGameCore::Run() {
    DebugPrintf("CGameCore::Run() : Started. \n");
    plat::Msg msg;
    plat::PeekMsg(&msg, false);
    for (;;) {
        bool got = true;
        // An active window polls so the loop keeps turning, while an inactive one blocks in
        // GetMsg. An empty poll waits for the next message instead of spinning.
        if (m_bAppActive) got = plat::PeekMsg(&msg, true);
        else plat::GetMsg(&msg);
        if (got) {
            if (msg.message == plat::WM_QUIT) break;
            plat::DispatchMsg(msg);
        } else {
            // Nothing to do here until the window system or the game thread has something.
            plat::WaitMsg(plat::kWaitForever);
        }
    }
    DebugPrintf("CGameCore::Run() : Completed. \n");
    // The WM_QUIT parameter, which is 0 after Shutdown's PostQuit(0).
    return static_cast<int>(msg.wParam);
}

intptr_t CGameCore::MsgProc(plat::HWND hWnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    using namespace plat;
    switch (msg) {
        case WM_SHOWWINDOW:
            _Create2();
            break;
        case WM_SIZE:
            // Minimized or hidden makes the app inactive, which stops input, updates and drawing
            // in the game thread; any other size event makes it active again.
            m_bAppActive = (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) ? 0 : 1;
            break;
        case WM_PAINT:
            // The game thread owns the device and presents every frame it draws; a repaint
            // request has nothing newer to show.
            break;
        case WM_SETCURSOR:
            // In full screen, with the app ready, the cursor stays hidden, and returning 1 skips
            // the default cursor handling.
            if (m_bAppActive && m_bAppReady && m_bFullScreen) {
                plat::ShowCursor(false);
                return 1;
            }
            break;
        case WM_NCACTIVATE:
            DebugPrintf("message [WM_NCACTIVATE]\n");
            break;
        case WM_NCHITTEST:
            // Full screen reports every point as client area, so there is no border or caption to
            // drag.
            if (m_bFullScreen) return HTCLIENT;
            break;
        case WM_SYSCOMMAND:
            // Full screen swallows these system commands by returning 1 without the default
            // handling.
            if ((wParam == SC_SIZE || wParam == SC_MOVE || wParam == SC_MAXIMIZE || wParam == SC_KEYMENU ||
                 wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) &&
                m_bFullScreen)
                return 1;
            break;
        case WM_POWERBROADCAST:
            // Answers these two power notifications with 1 instead of the default handling.
            if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMRESUMESUSPEND) return 1;
            break;
        case WM_ENTERSIZEMOVE:
            // Stopping the timer over a drag keeps application time from jumping when the game
            // steps resume after WM_EXITSIZEMOVE restarts it.
            AppTimer(TIMER_STOP);
            break;
        case WM_EXITSIZEMOVE:
            AppTimer(TIMER_START);
            if (m_bAppActive && !m_bFullScreen) {
                plat::Rect old = m_rcWindowClient;
                m_rcWindow = GetWindowRect(hWnd);
                m_rcWindowClient = GetClientRect(hWnd);
                if (g_pGraphMan != nullptr) g_pGraphMan->m_rcClient = m_rcWindowClient;
                // Only a changed client size resets the device; a plain move just stores the new
                // rectangles. m_bAppReady stays 0 during the reset, and a failed reset is fatal
                // and skips the default handling.
                if (old.Width() != m_rcWindowClient.Width() || old.Height() != m_rcWindowClient.Height()) {
                    m_bAppReady = 0;
                    if (Resize3DEnvironment() < 0) {
                        ShowErrorMessage(D3DAPPERR_RESIZEFAILED, 1);
                        return 0;
                    }
                    m_bAppReady = 1;
                }
            }
            break;
        case WM_IME_SETCONTEXT:
            // Returns 0 without passing the message to the default procedure.
            return 0;
        case WM_DESTROY:
            Shutdown();
            break;
        default:
            break;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

void CGameCore::Shutdown() {
    DebugPrintf("message[WM_DESTROY].\n");
    DebugPrintf("*** CGameCore::MsgProc() : ***    Thread Terminate Start. \n");
    // Under the lock the object and graphics managers are freed, then the thread is told to
    // terminate and is polled until it stops.
    m_GameThread.Lock();
    delete g_pObjMan;
    g_pObjMan = nullptr;
    delete g_pGraphMan;
    g_pGraphMan = nullptr;
    m_GameThread.Unlock();
    m_GameThread.Terminate();
    while (m_GameThread.IsRunning()) plat::GetClock().Sleep(1);
    DebugPrintf("*** CGameCore::MsgProc() : ***    Thread Terminate Complete. \n");
    DebugPrintf("*** CGameCore::MsgProc() : ***    Terminate Inputman Start. \n");
    delete g_pInputMan;
    g_pInputMan = nullptr;
    DebugPrintf("*** CGameCore::MsgProc() : ***    Terminate Inputman Complete. \n");
    DebugPrintf("*** CGameCore::MsgProc() : ***    Terminate Objectman Start. \n");
    DebugPrintf("*** CGameCore::MsgProc() : ***    Terminate Objectman Complete. \n");
    DebugPrintf("*** CGameCore::MsgProc() : ***    Terminate Graphman Start. \n");
    DebugPrintf("*** CGameCore::MsgProc() : ***    Terminate Graphman Complete. \n");
    DebugPrintf("message [Cleanup3DEnvironment()<Start>.]\n");
    // The object and graphics pointers are already null here, so Cleanup3DEnvironment's deletes of
    // them do nothing.
    Cleanup3DEnvironment();
    DebugPrintf("message [Cleanup3DEnvironment()<End>.]\n");
    plat::ShowCursor(true);
    // Posts the WM_QUIT that ends Run's loop with code 0.
    plat::PostQuit(0);
}

int CGameCore::GameFunc(CGameCore* core) {
    // Makes an input manager when none exists yet.
    if (g_pInputMan == nullptr) {
        g_pInputMan = new CInputMan;
        g_pInputMan->Create(core->m_hWnd);
    }
    if (!core->m_bAppActive || !core->m_bAppReady || g_pGraphMan == nullptr || g_pObjMan == nullptr ||
        g_pObjMan->m_bRunning == 0)
        return 1;

    // Elapsed time is read on every call that passes the guard and added to the accumulator, so
    // time between steps is not lost.
    float t = AppTimer(TIMER_GETAPPTIME);
    float dt = AppTimer(TIMER_GETELAPSEDTIME);
    g_fFrameAccum += dt;

    bool limit = g_pGraphMan->m_bFrameLimit != 0;
    // With the frame limit on, a step runs only once a whole kFrameStep has built up, and that
    // much is taken off; with it off, every call steps.
    if (g_fFrameAccum >= kFrameStep || !limit) {
        g_fFrameAccum -= kFrameStep;
        InputFunc(core);
        g_pGraphMan->BeginUpdate();
        core->m_fElapsedTime = dt;
        core->m_fTime = t;
        plat::audio::AdvanceStep();
        core->OnFrameStep();
        g_pObjMan->Update();
        g_pGraphMan->EndUpdate();
        RenderFunc(core);
    }
    // Leftover above one step is dropped: with 2.5 steps built up, one step runs, 1.5 remain and
    // the accumulator resets to 0, so late steps are not replayed.
    if (g_fFrameAccum > kFrameStep || !limit) g_fFrameAccum = 0.0f;

    // When the object manager stops running, WM_CLOSE is posted to the window once, and
    // g_bPostQuit keeps later calls from posting it again.
    if (g_pObjMan->m_bRunning == 0 && g_bPostQuit) {
        DebugPrintf("[MenuScene->(WM_CLOSE)<Start>].\n");
        plat::PostMsg(g_pGraphMan->m_hWnd, plat::WM_CLOSE, 0, 0);
        DebugPrintf("[MenuScene->(WM_CLOSE)<End>].\n");
        g_bPostQuit = 0;
    }
    return 1;
}

int CGameCore::InputFunc(CGameCore* core) {
    if (!core->m_bAppActive || !core->m_bAppReady) return 1;
    if (g_pInputMan != nullptr) g_pInputMan->Update();
    CCommandList& list = core->m_InputList;
    list.Clear();  // as a new list of 8: every pair zero, no commands
    CObj* main = g_pObjMan != nullptr ? g_pObjMan->GetMainObject() : nullptr;
    if (main != nullptr) {
        // Only an active main object fills the list; a CObjDyn also gets its own copy, made on
        // first use.
        if (main->m_bActive == 1) main->GetInput(&list);
        auto* dyn = dynamic_cast<CObjDyn*>(main);
        if (dyn != nullptr) {
            if (dyn->m_pCommandList == nullptr) dyn->m_pCommandList = new CCommandList;
            dyn->m_pCommandList->Copy(list);
        }
    }
    return 1;
}

int CGameCore::RenderFunc(CGameCore* core) {
    if (!core->m_bAppActive || !core->m_bAppReady) return 1;
    // The draw statistics count from zero each frame.
    g_iDrawCallCount = 0;
    g_iPrimitiveCount = 0;
    gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
    if (dev == nullptr) return 1;
    int32_t hr = dev->TestCooperativeLevel();
    if (hr < 0) {
        // A lost device skips the frame and returns 0.
        if (hr == D3DERR_DEVICELOST_CODE) return 0;
        if (hr == D3DERR_DEVICENOTRESET_CODE) {
            // A windowed device takes the desktop's current format for its back buffer before the
            // reset.
            if (g_pGraphMan->m_d3dpp.Windowed && g_pGraphMan->m_pD3D != nullptr) {
                gfx::DisplayMode desktop;
                g_pGraphMan->m_pD3D->GetAdapterDisplayMode(g_pGraphMan->m_dwAdapter, &desktop);
                g_pGraphMan->m_d3dpp.BackBufferFormat = desktop.format;
            }
            return core->Resize3DEnvironment();
        }
        return hr;
    }
    // A failed clear is only logged, and the frame is still drawn.
    if (dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, g_pGraphMan->m_dwClearColor, 1.0f, 0) < 0)
        DebugPrintf("CGameCore::RenderFunc() : ERROR!! : IDirect3DDevice->Clear() Failed. \n");
    g_pGraphMan->BeginRender();
    // Present runs only when RenderPacks returns 1 and m_bPresent is 1.
    if (g_pGraphMan->RenderPacks() == 1 && g_pGraphMan->m_bPresent == 1) dev->Present(nullptr, nullptr, nullptr, nullptr);
    g_pGraphMan->EndRender();
    return 1;
}
