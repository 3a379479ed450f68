// The game thread: wakes about every 16 ms and calls the game tick under its own lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/sys/thread.h"

class CGameCore;

class CGameThread {
public:
    using Callback = int (*)(CGameCore*);

    CGameThread();
    ~CGameThread();
    CGameThread(const CGameThread&) = delete;
    CGameThread& operator=(const CGameThread&) = delete;

    int Start(CGameCore* owner, Callback callback);
    int Terminate();
    int SetPriority(int priority);
    int IsRunning();

    // Takes and releases the thread's lock (re-entrant), when it exists.
    void Lock();
    void Unlock();
    bool HasLock() const { return m_pLock != nullptr; }

    // Stepping by hand (tests): Start makes the lock but no thread, and each Cycle runs one
    // wake of the loop (the tick under the lock, then the sleep on the current clock).
    static void SetManualStepping(bool on);
    void Cycle();

    int GetPeriod() const { return m_iPeriod; }

private:
    void ThreadProc();
    void RunOnce();

    uint32_t m_dwLastWake;
    int m_bSleep = 1;
    std::atomic<int> m_bRun{0};
    std::atomic<int> m_bInLoop{0};
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_bLockOn{0};
    plat::Thread m_Thread;
    CGameCore* m_pOwner = nullptr;
    Callback m_pCallback = nullptr;
    std::unique_ptr<plat::RecursiveLock> m_pLock;
    int m_iPeriod = 16;
    bool m_bManual = false;
};
