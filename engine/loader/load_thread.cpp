/*
 * Runs each CLoadThread's name list on a thread made by CThreadBase, sends every texture or model
 * entry to the current load target and counts it in g_iLoadedCount. Start launches ThreadProc,
 * which calls the derived Run, stores the exit code and sets the state to 2 under the mutex, so
 * Wait can sleep on the condition variable until then. A process-wide busy count rises in the
 * loader's constructor before its thread starts and falls at the end of Run. WaitForLoaders
 * therefore returns only once every constructed loader has worked through its list.
 */
#include "engine/loader/load_thread.h"

#include <chrono>
#include <cstring>

#include "engine/util/debug.h"

std::atomic<int> g_iLoadedCount{0};

namespace {
std::atomic<ILoadTarget*> g_pLoadTarget{nullptr};
std::atomic<bool> g_bFailNextStart{false};

// Loaders whose list is not finished yet.
std::mutex g_busyMutex;
std::condition_variable g_busyDone;
int g_iBusyLoaders = 0;

void LoaderBusy() {
    std::lock_guard<std::mutex> g(g_busyMutex);
    ++g_iBusyLoaders;
}

// The lock is released before notifying; waiters recheck the count under the mutex, so the zero
// they see is current.
void LoaderIdle() {
    {
        std::lock_guard<std::mutex> g(g_busyMutex);
        --g_iBusyLoaders;
    }
    g_busyDone.notify_all();
}
}  // namespace

void WaitForLoaders() {
    std::unique_lock<std::mutex> g(g_busyMutex);
    g_busyDone.wait(g, [] { return g_iBusyLoaders == 0; });
}

void SetLoadTarget(ILoadTarget* target) { g_pLoadTarget.store(target); }
ILoadTarget* GetLoadTarget() { return g_pLoadTarget.load(); }

// ---- CThreadBase ----

CThreadBase::CThreadBase() = default;

CThreadBase::~CThreadBase() { Wait(INFINITE_WAIT); }

void CThreadBase::FailNextStartForTest() { g_bFailNextStart.store(true); }

bool CThreadBase::Start() {
    if (m_pThread) return false;
    if (g_bFailNextStart.exchange(false)) return false;
    auto thread = std::make_unique<plat::Thread>();
    // The state becomes 1 before the thread can run, so a quick Run's final 2 cannot be
    // overwritten by a later 1.
    m_iState.store(1);
    if (!thread->Start([this] { ThreadProc(this); })) {
        m_iState.store(0);
        return false;
    }
    m_dwThreadId = thread->Id();
    m_pThread = std::move(thread);
    return true;
}

unsigned CThreadBase::ThreadProc(void* self) {
    CThreadBase* t = static_cast<CThreadBase*>(self);
    const int code = t->Run();
    t->m_iExitCode.store(code);
    {
        std::lock_guard<std::mutex> g(t->m_mutex);
        // Changing the state under m_mutex means a Wait that has just tested the predicate cannot
        // miss the notify that follows.
        t->m_iState.store(2);
    }
    t->m_finished.notify_all();
    return unsigned(code);
}

int CThreadBase::Wait(uint32_t ms) {
    if (!m_pThread) return -1;
    {
        std::unique_lock<std::mutex> g(m_mutex);
        auto ended = [this] { return m_iState.load() == 2; };
        if (ms == INFINITE_WAIT) {
            m_finished.wait(g, ended);
        } else if (!m_finished.wait_for(g, std::chrono::milliseconds(ms), ended)) {
            return WAIT_TIMED_OUT;
        }
    }
    m_pThread->Join();
    m_pThread.reset();
    return WAIT_DONE;
}

// ---- CLoadThread ----

CLoadThread::CLoadThread(int count, const char* const names[]) {
    std::memset(m_szNames, 0, sizeof m_szNames);
    if (count < 0 || names == nullptr) count = 0;
    if (count > kMaxNames) count = kMaxNames;
    for (int i = 0; i < count; ++i) {
        if (names[i]) std::strncpy(m_szNames[i], names[i], kNameSize - 1);
    }
    m_iCount = count;
    m_bDone.store(0);
    // Counted as busy before Start, so WaitForLoaders cannot return between the thread starting
    // and Run finishing.
    LoaderBusy();
    if (!Start()) {
        DebugPrintf("*** CLoadThread::CLoadThread() : ERROR ! No thread, loading here. \n");
        Run();
    }
}

CLoadThread::~CLoadThread() { Wait(INFINITE_WAIT); }

int CLoadThread::Run() {
    for (int i = 0; i < m_iCount; ++i) {
        const char* entry = m_szNames[i];
        const char* file = entry + 2;  // kind letter and separator; the rest is zero-filled
        switch (entry[0]) {
            case 'T':
                if (ILoadTarget* target = GetLoadTarget()) target->LoadTexture(file);
                // Example: a list of three textures and one entry starting with X raises
                // g_iLoadedCount by 3.
                g_iLoadedCount.fetch_add(1);
                break;
            case 'G':
                if (ILoadTarget* target = GetLoadTarget()) target->LoadModel(file);
                g_iLoadedCount.fetch_add(1);
                break;
            default:
                break;
        }
    }
    // IsDone turns 1 before the busy count drops, so a caller released by WaitForLoaders already
    // sees it.
    m_bDone.store(1);
    LoaderIdle();
    return 0;
}
