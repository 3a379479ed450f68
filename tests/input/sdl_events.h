// The window system's events as the window's thread hands them to SDL: a key going down or up,
// the window's focus gained or lost. The tests push them between two reads of the game.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

namespace sdl_events {

inline void Key(SDL_Scancode code, bool down) {
    SDL_Event ev = {};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

inline void Focus(bool gained) {
    SDL_Event ev = {};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

}  // namespace sdl_events
