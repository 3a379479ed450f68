/*
 * Drives the real application headless for tests. The constructor joins the argument words with
 * single spaces, selects null video and manual stepping of the game thread, and only then builds
 * the application object. Start copies that line into the global command line before Create runs.
 * Cycle runs one game-thread wake and then drains the message queue, and Step repeats Cycle until
 * the object manager's step count moves. A quit message is recorded in m_bQuit rather than
 * dispatched. The destructor closes a started, unquit application before destroying it and turning
 * manual stepping back off.
 */
#include "tests/support/game_harness.h"

#include <cstdio>

#include "engine/core/game_thread.h"
#include "engine/obj/obj_man.h"
#include "engine/loader/load_thread.h"
#include "menus/loading_scene.h"
#include "platform/sys/window.h"

GameHarness::GameHarness(std::vector<std::string> args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) m_CmdLine += ' ';
        m_CmdLine += args[i];
    }
    plat::SetVideoMode(plat::VideoMode::Null);
    CGameThread::SetManualStepping(true);
    ConnectGameModules();
    m_pApp = std::make_unique<CXBoxSample>();
}

GameHarness::~GameHarness() {
    if (m_bStarted && !m_bQuit) Close();
    m_pApp.reset();
    CGameThread::SetManualStepping(false);
}

void GameHarness::Start() {
    std::snprintf(g_szCmdLine, sizeof g_szCmdLine, "%s", m_CmdLine.c_str());
    m_pApp->Create();
    m_bStarted = true;
}

void GameHarness::PumpMessages() {
    plat::Msg msg;
    while (plat::PeekMsg(&msg, true)) {
        if (msg.message == plat::WM_QUIT) {
            m_bQuit = true;
            continue;
        }
        plat::DispatchMsg(msg);
    }
}

void GameHarness::Cycle() {
    m_pApp->m_GameThread.Cycle();
    PumpMessages();
}

int GameHarness::StepCount() const { return g_pObjMan != nullptr ? g_pObjMan->GetStepCount() : -1; }

bool GameHarness::Step() {
    int before = StepCount();
    // A wake need not run a step, so up to 100 are tried; the loop also ends if the object manager
    // disappears, when StepCount reads -1.
    for (int i = 0; i < 100 && g_pObjMan != nullptr; ++i) {
        Cycle();
        if (StepCount() != before) return true;
    }
    return false;
}

bool GameHarness::EndMainScene() {
    if (g_pObjMan == nullptr) return false;
    CObj* scene = g_pObjMan->GetMainObject();
    if (scene == nullptr) return false;
    // The boot screen's loader fills the texture manager from its own thread; a flight start
    // empties that manager, so the loader finishes first, as the logo screen waits for it.
    if (g_pLoadThread != nullptr) g_pLoadThread->Wait(60000);
    g_pObjMan->DeleteObjectReq(scene->m_iObjSeq);
    // The scene is checked only after steps; if it still has the input after three, the call
    // reports false.
    for (int i = 0; i < 3 && g_pObjMan->GetMainObject() == scene; ++i) Step();
    return g_pObjMan->GetMainObject() != scene;
}

void GameHarness::Close() {
    if (plat::IsGameWindow(m_pApp->m_hWnd)) plat::PostMsg(m_pApp->m_hWnd, plat::WM_CLOSE, 0, 0);
    PumpMessages();
}
