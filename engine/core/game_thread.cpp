/*
 * Runs the game tick on its own thread, or one wake per Cycle call when manual stepping was on at
 * Start. ThreadProc calls RunOnce until m_bRun is cleared, and RunOnce runs the tick under the
 * recursive lock, then sleeps out the rest of the period. Terminate only clears m_bRun, so the
 * loop ends after its current wake and then clears m_bRunning. IsRunning joins the thread once
 * that flag is clear, and the destructor joins a thread still marked running.
 */
#include "engine/core/game_thread.h"

#include <algorithm>

#include "engine/util/debug.h"
#include "platform/sys/clock.h"

namespace {
std::atomic<bool> g_manualStepping{false};
}

CGameThread::CGameThread() : m_dwLastWake(plat::GetClock().Milliseconds()) {}

CGameThread::~CGameThread() {
    // Only a real thread still marked running is joined; a manual one has nothing to join.
    if (m_bRunning.load() && !m_bManual) {
        m_bRun = 0;
        m_Thread.Join();
    }
    m_pLock.reset();
    m_pCallback = nullptr;
    m_bRun = m_bInLoop = m_bRunning = m_bLockOn = 0;
    DebugPrintf("[[~CGameThread()]].\n");
}

void CGameThread::SetManualStepping(bool on) { g_manualStepping.store(on); }

int CGameThread::Start(CGameCore* owner, Callback callback) {
    DebugPrintf("*** CGameThread::Start() : Started. \n");
    m_pOwner = owner;
    m_pCallback = callback;
    m_bLockOn = 1;
    if (!m_pLock) m_pLock = std::make_unique<plat::RecursiveLock>();
    m_bManual = g_manualStepping.load();
    m_dwLastWake = plat::GetClock().Milliseconds();
    m_bRun = 1;
    m_bRunning = 1;
    if (m_bManual) {
        m_bInLoop = 1;
    } else if (!m_Thread.Start([this] { ThreadProc(); })) {
        DebugPrintf("### _beginthread : Complete. \n");
        // No loop will ever end and clear the flag: nobody may wait for one.
        m_bRunning = 0;
    }
    DebugPrintf("*** CGameThread::Start() : Completed. \n");
    return 1;
}

int CGameThread::Terminate() {
    DebugPrintf("**** CGameThread::Terminate() : Started. \n");
    // A second call finds m_bLockOn already cleared and leaves m_bRun alone.
    if (m_bLockOn.load()) {
        m_bLockOn = 0;
        m_bRun = 0;
    }
    if (m_bManual) {
        // No loop runs by hand once terminated.
        m_bInLoop = 0;
        m_bRunning = 0;
    }
    DebugPrintf("**** CGameThread::Terminate() : Completed. \n");
    return 1;
}

int CGameThread::SetPriority(int) { return m_bManual ? 1 : (m_Thread.SetPriority(plat::ThreadPriority::Normal) ? 1 : 0); }

int CGameThread::IsRunning() {
    if (m_bLockOn.load() && m_pLock) {
        std::lock_guard<plat::RecursiveLock> lock(*m_pLock);
        return m_bRunning.load();
    }
    // After Terminate the lock is skipped, and once the loop has ended the thread is joined before
    // 0 is returned.
    int running = m_bRunning.load();
    if (!running && !m_bManual) m_Thread.Join();
    return running;
}

void CGameThread::Lock() {
    if (m_pLock) m_pLock->Lock();
}

void CGameThread::Unlock() {
    if (m_pLock) m_pLock->Unlock();
}

void CGameThread::RunOnce() {
    if (m_pLock) {
        std::lock_guard<plat::RecursiveLock> lock(*m_pLock);
        if (m_pCallback != nullptr) m_pCallback(m_pOwner);
    }
    if (m_bSleep) {
        plat::Clock& clock = plat::GetClock();
        // Unsigned subtraction and then a signed cast keep the span right across the wrap of the
        // millisecond counter. With the period 16, a wake that spent 5 ms sleeps 11, and one that
        // spent 20 ms sleeps 1, never 0.
        int32_t spent = static_cast<int32_t>(clock.Milliseconds() - m_dwLastWake);
        int32_t sleep = std::max<int32_t>(m_iPeriod - spent, 1);
        clock.Sleep(static_cast<uint32_t>(sleep));
        m_dwLastWake = clock.Milliseconds();
    }
}

void CGameThread::Cycle() {
    if (!m_bManual || !m_bRun.load()) return;
    RunOnce();
}

void CGameThread::ThreadProc() {
    DebugPrintf("[[Tread Start]](%lX).\n", m_Thread.Id());
    m_bInLoop = 1;
    // Being a do-while, the loop runs one tick even if m_bRun was cleared before the thread got
    // here.
    do {
        RunOnce();
    } while (m_bRun.load());
    m_bInLoop = 0;
    m_bRunning = 0;
    DebugPrintf("[[Tread End]](%lX).\n", m_Thread.Id());
}
