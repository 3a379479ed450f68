// Waiting for the loader a boot or loading screen runs on its own thread: the test lets it
// finish before the next game step, so a run takes the same steps however busy the machine is
// (the game's clock, and the random seed the title takes from it, then agree from run to run).
#pragma once
#include <chrono>
#include <thread>

#include "engine/loader/load_thread.h"
#include "menus/loading_scene.h"

namespace gamesteps {

// Returns once no loader runs, or false when one still runs after the limit.
inline bool LetTheLoaderFinish(std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (g_pLoadThread != nullptr && g_pLoadThread->IsDone() == 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

}  // namespace gamesteps
