// Stepping the headless game as a player does: which scene has the input, a tapped key, and
// waiting for a scene or one of its states. Each takes the fixture's own step, which may do
// more than step the game (note the scene sequence, let a student fly).
#pragma once
#include <chrono>

#include "engine/obj/obj_man.h"
#include "platform/input/dinput.h"

namespace gamesteps {

// The id of the object that has the input focus, or 0.
inline int MainId() {
    CObj* main = g_pObjMan != nullptr ? g_pObjMan->GetMainObject() : nullptr;
    return main != nullptr ? main->m_iObjID : 0;
}

// The object that has the input focus as a T, or null.
template <class T>
T* Main() {
    return g_pObjMan != nullptr ? dynamic_cast<T*>(g_pObjMan->GetMainObject()) : nullptr;
}

// Presses a key for one step and lets it go at the next, as a player taps it.
template <class Step>
void Tap(Step&& step, int key) {
    di::scripted::SetKey(key, true);
    step();
    di::scripted::SetKey(key, false);
    step();
}

// Steps until the object with the id has the input: false after limit steps, or once the real
// time passes realLimit when one is given (a loader on its own thread runs in real time).
template <class Step>
bool UntilMain(Step&& step, int id, int limit, std::chrono::seconds realLimit = std::chrono::seconds(0)) {
    const auto deadline = std::chrono::steady_clock::now() + realLimit;
    for (int i = 0; i < limit; ++i) {
        if (realLimit.count() > 0 && std::chrono::steady_clock::now() >= deadline) return false;
        step();
        if (MainId() == id) return true;
    }
    return false;
}

// Steps until the object with the input is a T in the state; false after limit steps.
template <class T, class Step>
bool UntilState(Step&& step, int state, int limit) {
    for (int i = 0; i < limit; ++i) {
        T* s = Main<T>();
        if (s != nullptr && s->m_iState == state) return true;
        step();
    }
    return false;
}

}  // namespace gamesteps
