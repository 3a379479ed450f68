#include "platform/sys/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sys/window.h"

namespace plat {

void ShowMessageBox(const char* title, const char* text, BoxIcon icon) {
    std::fprintf(stderr, "%s: %s\n", title, text);
    if (GetVideoMode() == VideoMode::Null) return;
    // SDL shows a box also before its video is up (a fault found before the window opens);
    // without a display the box fails and stderr has said it all.
    Uint32 flags = icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(flags, title, text, nullptr);
}

}  // namespace plat
