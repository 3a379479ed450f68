#include "platform/sys/thread.h"

#include <SDL.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace plat {

namespace {
std::atomic<unsigned long> g_nextId{1};
}

struct Thread::Impl {
    std::thread thread;
    unsigned long id = 0;
};

Thread::Thread() : m_pImpl(std::make_unique<Impl>()) {}

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
    if (m_pImpl->thread.joinable()) return false;
    try {
        m_pImpl->id = g_nextId.fetch_add(1);
        m_pImpl->thread = std::thread([body = std::move(body)] {
            body();
            // SDL keeps per-thread data (the current GL context) that it frees by itself only
            // for threads it made.
            SDL_TLSCleanup();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Thread::Join() {
    if (m_pImpl->thread.joinable() && m_pImpl->thread.get_id() != std::this_thread::get_id()) {
        m_pImpl->thread.join();
    }
}

bool Thread::SetPriority(ThreadPriority) {
    // Every thread of the game runs at the normal priority; nothing to change.
    return m_pImpl->thread.joinable();
}

bool Thread::Started() const { return m_pImpl->thread.joinable(); }

unsigned long Thread::Id() const { return m_pImpl->id; }

}  // namespace plat
