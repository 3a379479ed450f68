// Threads and a re-entrant lock.
#pragma once
#include <functional>
#include <memory>
#include <mutex>

namespace plat {

// A lock the owning thread may take again while it holds it.
class RecursiveLock {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }
    // For std::lock_guard and friends.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::recursive_mutex m_mutex;
};

enum class ThreadPriority { Low, Normal, High };

// A detached worker thread. Start returns false when the thread could not be made.
class Thread {
public:
    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool Start(std::function<void()> body);
    // Waits for the body to return (no-op when not started or already joined).
    void Join();
    bool SetPriority(ThreadPriority priority);
    bool Started() const;
    // A small number naming the thread in log lines.
    unsigned long Id() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace plat
