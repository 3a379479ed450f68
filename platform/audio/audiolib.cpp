/*
 * Chooses the sound backend and creates the program's single sound system on first demand. Backend
 * choice, null-backend options and the live system are shared state behind one mutex. The step
 * counter is atomic instead, so the game tick can advance it without locking. Shutdown frees the
 * system, and a later AudioCreate may build a new one.
 */
#include "platform/audio/audiolib.h"

#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <optional>

#include "platform/audio/null_audio.h"
#include "platform/audio/openal_audio.h"

namespace plat::audio {

namespace {

// Guards g_backend, g_nullOptions, g_pSystem and g_pDestroy.
std::mutex g_mutex;
std::optional<Backend> g_backend;
NullOptions g_nullOptions;

// The one sound system of the program, and how to free it.
AudioSystem* g_pSystem = nullptr;
// Matches how g_pSystem was made. CurrentNullSystem also uses its value to tell a null system
// apart.
void (*g_pDestroy)(AudioSystem*) = nullptr;

Backend DefaultBackend() {
    const char* headless = std::getenv("TORVANE_HEADLESS");
    // An empty value or "0" keeps real sound.
    if (headless && *headless && std::strcmp(headless, "0") != 0) return Backend::Null;
    return Backend::OpenAL;
}

void DestroyNull(AudioSystem* system) { delete static_cast<NullSystem*>(system); }

}  // namespace

Backend GetBackend() {
    std::lock_guard<std::mutex> g(g_mutex);
    // The default is chosen on the first query and then kept until SetBackend replaces it.
    if (!g_backend) g_backend = DefaultBackend();
    return *g_backend;
}

void SetBackend(Backend backend) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_backend = backend;
}

NullOptions GetNullOptions() {
    std::lock_guard<std::mutex> g(g_mutex);
    return g_nullOptions;
}

void SetNullOptions(const NullOptions& options) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_nullOptions = options;
}

namespace {
std::atomic<int64_t> g_stepCount{0};
}  // namespace

void AdvanceStep() { g_stepCount.fetch_add(1, std::memory_order_relaxed); }
int64_t GetStepCount() { return g_stepCount.load(std::memory_order_relaxed); }

int64_t StepsForFrames(int64_t frames, int rate) {
    // For example, 44100 frames at 44100 a second give (1323000 + 44099) / 44100 = 30 steps, and a
    // single frame gives 1.
    if (frames <= 0 || rate <= 0) return 0;
    // 30 steps a second: ceil(frames * 30 / rate).
    return (frames * 30 + rate - 1) / rate;
}

void Shutdown() {
    std::lock_guard<std::mutex> g(g_mutex);
    // Clearing both pointers lets a later AudioCreate build a fresh system.
    if (g_pSystem && g_pDestroy) g_pDestroy(g_pSystem);
    g_pSystem = nullptr;
    g_pDestroy = nullptr;
}

NullSystem* CurrentNullSystem() {
    std::lock_guard<std::mutex> g(g_mutex);
    return g_pDestroy == DestroyNull ? static_cast<NullSystem*>(g_pSystem) : nullptr;
}

}  // namespace plat::audio

int AudioCreate(AudioSystem** ppSystem, plat::HWND /*hwnd*/) {
    using namespace plat::audio;
    if (ppSystem == nullptr) return 0;
    // Read before locking, because GetBackend takes the same non-recursive mutex.
    const Backend backend = GetBackend();
    std::lock_guard<std::mutex> g(g_mutex);
    // An existing system is handed out unchanged, even if the backend was switched since it was
    // made.
    if (g_pSystem == nullptr) {
        switch (backend) {
            case Backend::OpenAL:
                g_pSystem = CreateOpenALSystem();
                // When OpenAL cannot start, g_pSystem stays null, so the next call tries again.
                g_pDestroy = g_pSystem ? DestroyOpenALSystem : nullptr;
                break;
            case Backend::Null:
                g_pSystem = new NullSystem;
                g_pDestroy = DestroyNull;
                break;
            case Backend::None:
                break;
        }
    }
    *ppSystem = g_pSystem;
    return g_pSystem ? 1 : 0;
}
