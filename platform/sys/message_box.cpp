#include "platform/sys/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sys/window.h"

namespace plat {

namespace {
MessageBoxCapture* g_capture = nullptr;
}  // namespace

MessageBoxCapture::MessageBoxCapture() : m_pPrev(g_capture) { g_capture = this; }
MessageBoxCapture::~MessageBoxCapture() { g_capture = m_pPrev; }

void ShowMessageBox(const char* title, const char* text, BoxIcon icon) {
    std::fprintf(stderr, "%s: %s\n", title, text);
    if (g_capture != nullptr) g_capture->boxes.push_back({title, text});
    if (GetVideoMode() == VideoMode::Null) return;
    // SDL shows a box also before its video is up (a fault found before the window opens);
    // without a display the box fails and stderr has said it all.
    Uint32 flags = icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(flags, title, text, nullptr);
}

}  // namespace plat
