#include "platform/sys/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/input/event_pump.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/exit_signals.h"

namespace plat {

struct Window {
    WndProc proc = nullptr;
    SDL_Window* sdl = nullptr;
    bool fullscreen = false;
    int clientWidth = 0;
    int clientHeight = 0;
    bool alive = true;
};

namespace {

std::mutex g_queueMutex;
std::condition_variable g_queueCv;
std::deque<Msg> g_queue;
bool g_wakePending = false;            // a wake without a message (under g_queueMutex)
Window* g_window = nullptr;            // the one window (the game opens exactly one)
std::thread::id g_windowThread;
std::atomic<int> g_modeOverride{-1};
std::atomic<bool> g_sdlVideoUp{false};  // read by threads that wake the loop
// SDL's drivers without a display (offscreen, dummy) have no events from outside and no
// blocking wait of their own (SDL polls them every millisecond): the loop then sleeps on the
// queue's condition variable instead.
bool g_sdlOutsideEvents = false;

VideoMode ModeFromEnvironment() {
    const char* env = std::getenv("TORVANE_HEADLESS");
    if (env != nullptr && env[0] != '\0' && std::strcmp(env, "0") != 0) return VideoMode::Null;
    return VideoMode::Sdl;
}

// The connection to the display went away under the game (its server ended): set once, by
// whichever thread met the loss first.
std::atomic<bool> g_displayLost{false};
bool g_displayLossTaken = false;  // window thread

// On an X display the loop waits for the display's connection itself (not in SDL's wait, which
// would never return once the display is gone, and which other threads could only wake
// through a connection of SDL's own): its descriptor, and an event counter other threads
// write to wake the loop. -1 when the loop waits in SDL or on the queue alone. Set by the
// window thread, read by any thread that wakes the loop.
std::atomic<int> g_displayFd{-1};
std::atomic<int> g_wakeFd{-1};
void* g_xDisplay = nullptr;
// The longest wait on the display's connection: events another thread's graphics calls read
// off the connection wait at most this long for the loop.
constexpr int kDisplayPollMs = 50;

// Wakes a message loop blocked in SDL's event wait: the event stays in SDL's queue until
// the loop pumps, so a wake sent just before the loop starts waiting is not lost.
void WakeSdlWait() {
    if (!g_sdlVideoUp || g_displayFd >= 0) return;
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_USEREVENT;
    SDL_PushEvent(&ev);
}

// Wakes the loop wherever it waits, short of SDL: nothing here calls the window system.
void WakeQueue() {
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_wakePending = true;
    }
    g_queueCv.notify_all();
    const int wake = g_wakeFd;
    if (wake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wake, &one, sizeof one);
    }
}

void Enqueue(const Msg& msg) {
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queue.push_back(msg);
    }
    WakeQueue();
    WakeSdlWait();
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib ends the program with exit() when a display connection breaks, under the game's
// running threads. Instead the loss is noted and the window closed in order, as its close
// button does; the dead connection answers every later call at once.
void OnDisplayLost(Display* display, void*) {
    // Xlib takes the display's user lock for its exit and, when the exit handler returns,
    // keeps it: every other thread's next call on the display would wait for it for ever.
    XUnlockDisplay(display);
    if (!g_displayLost.exchange(true)) WakeQueue();
}

// Xlib's own first word on a broken connection ends the program; this one only reports it
// and leaves the connection's end to its exit handler.
int OnDisplayConnectionBroken(Display* display) {
    if (!g_displayLost) {
        std::string line = std::string("*** Window : the connection to the display \"") + DisplayString(display) +
                           "\" broke. \n";
        DebugOutput(line.c_str());
    }
    return 0;
}
#endif

void WatchDisplayConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
        XSetIOErrorHandler(&OnDisplayConnectionBroken);
        XSetIOErrorExitHandler(info.info.x11.display, &OnDisplayLost, nullptr);
        if (g_wakeFd < 0) g_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (g_wakeFd >= 0) {
            g_xDisplay = info.info.x11.display;
            g_displayFd = ConnectionNumber(info.info.x11.display);
        }
    }
#endif
}

// The wait on an X display's connection (window thread): until the connection has something,
// another thread wakes the loop, or the time is up.
void WaitOnDisplay(uint32_t ms) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Events already read off the connection (by a graphics call of the game thread) and
    // SDL's own queue are not waited for.
    if (XEventsQueued(static_cast<Display*>(g_xDisplay), QueuedAlready) > 0) return;
#endif
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;
    int timeout = ms == kWaitForever ? kDisplayPollMs : static_cast<int>(std::min<uint32_t>(ms, kDisplayPollMs));
    // Controllers are read by polling, as SDL's own wait does.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0 && SDL_NumJoysticks() > 0) timeout = std::min(timeout, 1);
    pollfd fds[2] = {{g_displayFd, POLLIN, 0}, {g_wakeFd, POLLIN, 0}};
    ::poll(fds, 2, timeout);
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(g_wakeFd, &count, sizeof count);
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_wakePending = false;
}

// A close asked for by a signal, or forced by the loss of the display, becomes WM_CLOSE for
// the window, as its close button gives. Before the window exists the request waits for it.
void TakeSignalledClose() {
    if (g_window == nullptr || std::this_thread::get_id() != g_windowThread) return;
    if (g_displayLost && !g_displayLossTaken) {
        g_displayLossTaken = true;
        DebugOutput("*** Window : the display's connection is lost, closing the window. \n");
        Enqueue({g_window, WM_CLOSE, 0, 0});
    }
    const int sig = TakeExitRequest();
    if (sig == 0) return;
    std::string line = "*** Window : signal " + std::to_string(sig) + ", closing the window. \n";
    DebugOutput(line.c_str());
    Enqueue({g_window, WM_CLOSE, 0, 0});
}

intptr_t PackXY(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                 static_cast<uint16_t>(x));
}

// Turns the window system's events into messages. Only on the thread that made the window.
void PumpEvents() {
    if (!g_sdlVideoUp || g_window == nullptr || g_window->sdl == nullptr) return;
    if (std::this_thread::get_id() != g_windowThread) return;
    SDL_PumpEvents();
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        HWND w = g_window;
        switch (ev.type) {
            case SDL_QUIT:
                Enqueue({w, WM_CLOSE, 0, 0});
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: Enqueue({w, WM_CLOSE, 0, 0}); break;
                    case SDL_WINDOWEVENT_MINIMIZED: Enqueue({w, WM_SIZE, SIZE_MINIMIZED, 0}); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        Enqueue({w, WM_SIZE, SIZE_RESTORED, PackXY(w->clientWidth, w->clientHeight)});
                        break;
                    case SDL_WINDOWEVENT_HIDDEN: Enqueue({w, WM_SIZE, SIZE_MAXHIDE, 0}); break;
                    case SDL_WINDOWEVENT_EXPOSED: Enqueue({w, WM_PAINT, 0, 0}); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Enqueue({w, WM_NCACTIVATE, 1, 0}); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Enqueue({w, WM_NCACTIVATE, 0, 0}); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (!w->fullscreen &&
                            (ev.window.data1 != w->clientWidth || ev.window.data2 != w->clientHeight)) {
                            // A size change arrives whole: frame it as a move-size loop.
                            w->clientWidth = ev.window.data1;
                            w->clientHeight = ev.window.data2;
                            Enqueue({w, WM_ENTERSIZEMOVE, 0, 0});
                            Enqueue({w, WM_SIZE, SIZE_RESTORED, PackXY(w->clientWidth, w->clientHeight)});
                            Enqueue({w, WM_EXITSIZEMOVE, 0, 0});
                        }
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                Enqueue({w, WM_MOUSEMOVE, 0, PackXY(ev.motion.x, ev.motion.y)});
                break;
            default:
                break;  // keyboard and controllers are read by the input stand-in
        }
    }
    InputSnapshotOnEventPump();
}

bool TakeMessage(Msg* msg, bool remove) {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_wakePending = false;
    if (g_queue.empty()) return false;
    *msg = g_queue.front();
    if (remove) g_queue.pop_front();
    return true;
}

}  // namespace

VideoMode GetVideoMode() {
    int o = g_modeOverride.load();
    if (o >= 0) return static_cast<VideoMode>(o);
    return ModeFromEnvironment();
}

void SetVideoMode(VideoMode mode) { g_modeOverride.store(static_cast<int>(mode)); }

HWND CreateGameWindow(const char* title, int clientWidth, int clientHeight, bool fullscreen, WndProc proc) {
    auto* w = new Window;
    w->proc = proc;
    w->fullscreen = fullscreen;
    w->clientWidth = clientWidth;
    w->clientHeight = clientHeight;
    if (GetVideoMode() == VideoMode::Sdl) {
        if (!g_sdlVideoUp) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
                g_sdlVideoUp = true;
                const char* driver = SDL_GetCurrentVideoDriver();
                g_sdlOutsideEvents = driver == nullptr ||
                                     (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
            } else {
                std::string line = std::string("*** Window : no display (") + SDL_GetError() +
                                   "), running without a window. \n";
                DebugOutput(line.c_str());
            }
        }
        if (g_sdlVideoUp) {
            Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
            if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            w->sdl = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                                      clientHeight, flags);
            if (w->sdl == nullptr) {
                std::string line = std::string("*** Window : SDL_CreateWindow failed (") + SDL_GetError() +
                                   "), running without a window. \n";
                DebugOutput(line.c_str());
            } else {
                WatchDisplayConnection(w->sdl);
            }
        }
    }
    g_window = w;
    g_windowThread = std::this_thread::get_id();
    return w;
}

void ShowGameWindow(HWND hwnd) {
    if (!IsGameWindow(hwnd)) return;
    SendMsg(hwnd, WM_SHOWWINDOW, 1, 0);
    if (hwnd->sdl != nullptr) SDL_ShowWindow(hwnd->sdl);
}

void DestroyGameWindow(HWND hwnd) {
    if (!IsGameWindow(hwnd) || !hwnd->alive) return;
    hwnd->alive = false;
    if (hwnd->proc != nullptr) hwnd->proc(hwnd, WM_DESTROY, 0, 0);
    if (hwnd->sdl != nullptr) {
        // Without its display the window system would wait for ever for the window's end.
        if (!g_displayLost) SDL_DestroyWindow(hwnd->sdl);
        hwnd->sdl = nullptr;
    }
    {
        // Messages still queued for the window are dropped with it.
        std::lock_guard<std::mutex> lock(g_queueMutex);
        for (auto it = g_queue.begin(); it != g_queue.end();) {
            if (it->hwnd == hwnd && it->message != WM_QUIT) it = g_queue.erase(it);
            else ++it;
        }
    }
    if (g_window == hwnd) g_window = nullptr;
    delete hwnd;
}

bool IsGameWindow(HWND hwnd) { return hwnd != nullptr && hwnd == g_window; }

intptr_t SendMsg(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!IsGameWindow(hwnd) || hwnd->proc == nullptr) return 0;
    return hwnd->proc(hwnd, message, wParam, lParam);
}

bool PostMsg(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (hwnd == nullptr) return false;
    Enqueue({hwnd, message, wParam, lParam});
    return true;
}

void PostQuit(int exitCode) { Enqueue({nullptr, WM_QUIT, static_cast<uintptr_t>(exitCode), 0}); }

bool PeekMsg(Msg* msg, bool remove) {
    PumpEvents();
    TakeSignalledClose();
    return TakeMessage(msg, remove);
}

bool GetMsg(Msg* msg) {
    for (;;) {
        if (PeekMsg(msg, true)) return msg->message != WM_QUIT;
        WaitMsg(kWaitForever);
    }
}

void WaitMsg(uint32_t ms) {
    if (g_sdlVideoUp && g_sdlOutsideEvents && !g_displayLost && g_window != nullptr && g_window->sdl != nullptr &&
        std::this_thread::get_id() == g_windowThread) {
        if (g_displayFd >= 0) {
            WaitOnDisplay(ms);
        } else if (ms == kWaitForever) {
            SDL_WaitEvent(nullptr);
        } else {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
        }
        return;
    }
    std::unique_lock<std::mutex> lock(g_queueMutex);
    auto ready = [] { return !g_queue.empty() || g_wakePending; };
    if (ms == kWaitForever) g_queueCv.wait(lock, ready);
    else g_queueCv.wait_for(lock, std::chrono::milliseconds(ms), ready);
    g_wakePending = false;
}

void WakeMessageLoop() {
    WakeQueue();
    WakeSdlWait();
}

bool DisplayLost() { return g_displayLost; }

intptr_t DispatchMsg(const Msg& msg) {
    if (!IsGameWindow(msg.hwnd)) return 0;
    return SendMsg(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

intptr_t DefWindowProc(HWND hwnd, uint32_t message, uintptr_t, intptr_t) {
    switch (message) {
        case WM_CLOSE:
            DestroyGameWindow(hwnd);
            return 0;
        case WM_NCHITTEST:
            return HTCLIENT;
        default:
            return 0;
    }
}

Rect GetClientRect(HWND hwnd) {
    Rect r;
    if (IsGameWindow(hwnd)) {
        r.right = hwnd->clientWidth;
        r.bottom = hwnd->clientHeight;
    }
    return r;
}

Rect GetWindowRect(HWND hwnd) {
    Rect r;
    if (!IsGameWindow(hwnd)) return r;
    int x = 0, y = 0;
    if (hwnd->sdl != nullptr) SDL_GetWindowPosition(hwnd->sdl, &x, &y);
    r.left = x;
    r.top = y;
    r.right = x + hwnd->clientWidth;
    r.bottom = y + hwnd->clientHeight;
    return r;
}

bool IsFullScreen(HWND hwnd) { return IsGameWindow(hwnd) && hwnd->fullscreen; }

void ShowCursor(bool show) {
    if (g_sdlVideoUp) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void QuitWindowSystem() {
    InputCloseOnQuit();
    // Also after a failed start of the video: SDL keeps what it opened on the way (D-Bus).
    // After the display's loss SDL is left as it stands: its end would wait on the dead
    // connection for windows to close.
    if (!g_displayLost) SDL_Quit();
    g_sdlVideoUp = false;
}

void* NativeWindowOf(HWND hwnd) { return IsGameWindow(hwnd) ? hwnd->sdl : nullptr; }

}  // namespace plat
