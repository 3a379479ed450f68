// Background pre-loader: loading screens hand a list of texture and model names to a
// CLoadThread, which loads them on a thread of its own while the screen keeps animating,
// and watch g_iLoadedCount and IsDone.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/sys/thread.h"

// What the loader loads through. The texture and model managers sit behind this: a load
// reads and decodes the file on the calling (loader) thread and leaves the device objects
// to be made on the game thread, so the managers must take inserts from the loader while
// the game thread looks things up.
class ILoadTarget {
public:
    virtual ~ILoadTarget() = default;
    virtual void LoadTexture(const char* name) = 0;  // the texture manager's NewLoad
    virtual void LoadModel(const char* name) = 0;    // the model manager's NewLoad
};

// Where loads go. Null: nothing is loaded, but every entry is still counted. The target must
// outlive every loader that uses it.
void SetLoadTarget(ILoadTarget* target);
ILoadTarget* GetLoadTarget();

// Blocks while any loader still has entries to load (shutdown calls it before the texture
// and model managers go).
void WaitForLoaders();

// Entries handled so far; loading screens set it to 0 before they start a loader.
extern std::atomic<int> g_iLoadedCount;

// A thread that runs Run once.
class CThreadBase {
public:
    static constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;
    static constexpr int WAIT_DONE = 0;       // the thread has ended
    static constexpr int WAIT_TIMED_OUT = 258;

    CThreadBase();
    virtual ~CThreadBase();
    CThreadBase(const CThreadBase&) = delete;
    CThreadBase& operator=(const CThreadBase&) = delete;

    // Starts the thread running Run. False when no thread could be made.
    bool Start();
    // Waits up to ms for the thread to end. WAIT_DONE (the thread is then let go),
    // WAIT_TIMED_OUT (it is kept, so a later wait still waits for it), or -1 without a thread.
    int Wait(uint32_t ms);
    // The thread's body: Run, then the finished state.
    static unsigned ThreadProc(void* self);

    int GetState() const { return m_iState.load(); }  // 0 no thread, 1 running, 2 finished
    int GetExitCode() const { return m_iExitCode.load(); }

    // Tests: make the next Start fail as if the system had no thread to give.
    static void FailNextStartForTest();

protected:
    virtual int Run() = 0;

private:
    std::unique_ptr<plat::Thread> m_pThread;
    unsigned long m_dwThreadId = 0;
    std::atomic<int> m_iExitCode{0};
    std::atomic<int> m_iState{0};
    std::mutex m_mutex;
    std::condition_variable m_finished;
};

class CLoadThread : public CThreadBase {
public:
    static constexpr int kMaxNames = 128;
    static constexpr int kNameSize = 64;  // 63 characters and the terminator

    // Copies the list (at most 128 names, each cut to 63 characters) and starts loading at
    // once. Each name is a kind letter, a separator and a file name under the data folder:
    // "T name" a texture, "G name" a model; other kinds are skipped. When no thread can be
    // started the list is loaded here and now, so the loader still finishes.
    CLoadThread(int count, const char* const names[]);
    // Waits for the list to be finished.
    ~CLoadThread() override;

    int IsDone() const { return m_bDone.load(); }
    int GetCount() const { return m_iCount; }
    const char* GetName(int i) const { return (i >= 0 && i < m_iCount) ? m_szNames[i] : nullptr; }

protected:
    int Run() override;

private:
    int m_iReserved[3] = {0, 0, 0};
    std::atomic<uint8_t> m_bDone{0};
    int m_iCount = 0;
    char m_szNames[kMaxNames][kNameSize];
};
