#include "platform/sys/exit_signals.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "platform/sys/window.h"

namespace plat {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kStopWatcher = 0;

static_assert(std::atomic<int>::is_always_lock_free, "the handler stores into an atomic int");
std::atomic<int> g_pending{0};
int g_pipe[2] = {-1, -1};
std::thread g_watcher;
bool g_installed = false;

// Runs in whatever thread the signal lands on: only async-signal-safe work here.
void OnExitSignal(int sig) {
    const int savedErrno = errno;
    g_pending.store(sig);
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void Watch() {
    for (;;) {
        char byte = kStopWatcher;
        ssize_t n = ::read(g_pipe[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStopWatcher) break;
        WakeMessageLoop();
    }
    // Waking an SDL event wait may leave SDL data on this thread, which SDL does not free.
    SDL_TLSCleanup();
}

}  // namespace

void InstallExitSignals() {
    if (g_installed) return;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    // A full pipe must never block the handler; one byte in it is enough to wake the watcher.
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    g_watcher = std::thread(Watch);
    struct sigaction sa = {};
    sa.sa_handler = OnExitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    g_installed = true;
}

void RemoveExitSignals() {
    if (!g_installed) return;
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    const char stop = kStopWatcher;
    // The write end is non-blocking: retry in the unlikely case the pipe is full of signals.
    while (::write(g_pipe[1], &stop, 1) != 1) std::this_thread::yield();
    g_watcher.join();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_installed = false;
}

int TakeExitRequest() { return g_pending.exchange(0); }

}  // namespace plat
