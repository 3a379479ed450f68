// The window and its message queue. The game keeps the message-driven shape it was written
// in: a window procedure receives numbered messages (close, destroy, size, paint, ...), a
// message loop takes them from a queue, and another thread may post into that queue.
// Underneath is an SDL window, or nothing at all in the null video mode (tests, machines
// without a display), where the messages still flow but no window is shown.
#pragma once
#include <cstdint>

namespace plat {

struct Window;
using HWND = Window*;

// Message numbers the game handles (the values are the classic ones).
enum : uint32_t {
    WM_NULL = 0x0000,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_SHOWWINDOW = 0x0018,
    WM_SETCURSOR = 0x0020,
    WM_GETMINMAXINFO = 0x0024,
    WM_NCHITTEST = 0x0084,
    WM_NCACTIVATE = 0x0086,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_POWERBROADCAST = 0x0218,
    WM_ENTERSIZEMOVE = 0x0231,
    WM_EXITSIZEMOVE = 0x0232,
    WM_IME_SETCONTEXT = 0x0281,
};

// WM_SIZE kinds.
enum : uintptr_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2, SIZE_MAXSHOW = 3, SIZE_MAXHIDE = 4 };
// WM_SYSCOMMAND commands.
enum : uintptr_t {
    SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MAXIMIZE = 0xF030, SC_KEYMENU = 0xF100,
    SC_SCREENSAVE = 0xF140, SC_MONITORPOWER = 0xF170,
};
// WM_POWERBROADCAST events.
enum : uintptr_t { PBT_APMQUERYSUSPEND = 0x0000, PBT_APMRESUMESUSPEND = 0x0007 };
constexpr intptr_t HTCLIENT = 1;

struct Msg {
    HWND hwnd = nullptr;
    uint32_t message = WM_NULL;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct MinMaxInfo {
    int minTrackWidth = 0, minTrackHeight = 0;
};

using WndProc = intptr_t (*)(HWND, uint32_t, uintptr_t, intptr_t);

enum class VideoMode { Sdl, Null };
// The video mode for windows made from now on. The default is Sdl, or Null when the
// environment variable TORVANE_HEADLESS is set to a non-empty value other than "0".
VideoMode GetVideoMode();
void SetVideoMode(VideoMode mode);

// Creates the window, hidden. fullscreen: desktop full screen, the picture scaled to it.
HWND CreateGameWindow(const char* title, int clientWidth, int clientHeight, bool fullscreen, WndProc proc);
// Shows the window: WM_SHOWWINDOW reaches the procedure before this returns.
void ShowGameWindow(HWND hwnd);
// Sends WM_DESTROY to the procedure, then closes the window.
void DestroyGameWindow(HWND hwnd);
bool IsGameWindow(HWND hwnd);

// Calls the window procedure now, on this thread.
intptr_t SendMsg(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues a message for the message loop; any thread may post.
bool PostMsg(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues WM_QUIT with the exit code.
void PostQuit(int exitCode);
// Takes the next message, if any (remove = false only looks). Pumps the window system.
bool PeekMsg(Msg* msg, bool remove);
// Waits for the next message. Returns false when it is WM_QUIT.
bool GetMsg(Msg* msg);
// Hands a message to its window's procedure.
intptr_t DispatchMsg(const Msg& msg);
// What a procedure does with a message it does not handle itself (WM_CLOSE destroys the window).
intptr_t DefWindowProc(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Sleeps on the message-loop thread until a message or a window-system event arrives, or
// until ms have passed (kWaitForever: no limit).
constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
void WaitMsg(uint32_t ms);
// Wakes a message loop sleeping in WaitMsg without queueing anything, so it pumps the window
// system once (any thread; the input stand-in uses it to have its requests carried out).
void WakeMessageLoop();
// True once the connection to the display has broken under the game (its server ended): the
// window is then closed in order and nothing more is drawn.
bool DisplayLost();

Rect GetClientRect(HWND hwnd);
Rect GetWindowRect(HWND hwnd);
bool IsFullScreen(HWND hwnd);
// Shows or hides the mouse cursor over the window.
void ShowCursor(bool show);

// Pulls x and y out of a WM_MOUSEMOVE lParam.
inline int MouseX(intptr_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
inline int MouseY(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

// At the end of the program, after the window is gone: closes the window system (SDL) and
// what the input holds of it.
void QuitWindowSystem();

// Platform-internal: the SDL window behind a handle (nullptr in null mode). Backends only.
void* NativeWindowOf(HWND hwnd);

}  // namespace plat
