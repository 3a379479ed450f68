// An evening of flying in one program: free flights and lessons one after another. The live heap
// is sampled after every round; once the first round has filled what is filled once (the loaders'
// caches, the replay buffer), it must stay flat to the byte, and nothing may be logged as failed.
// TORVANE_LONG_RUN_MINUTES sets the game time flown (20 minutes by default, three rounds in the
// sanitizer build; 120 for the full run).
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/debug_output.h"
#include "tests/flightscene/flight_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define TORVANE_LONG_RUN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVANE_LONG_RUN_ASAN 1
#endif
#endif
#ifdef TORVANE_LONG_RUN_ASAN
#include <sanitizer/allocator_interface.h>
#endif

#ifndef TORVANE_LONG_RUN_ASAN
// The plain build's allocator keeps no exact count of what is in use, so this program counts the
// bytes its operator new hands out and takes back: the game's own memory, to the byte. (The
// sanitizer's allocator counts exactly by itself and keeps its own operator new, with its checks.)
namespace {
std::atomic<long long> g_newBytes{0};

// Each block carries the size asked for in a header of its own: what malloc reports as usable
// depends on which free chunk the block happened to land in, so counting that would make the same
// memory count differently from round to round. The header keeps the default new alignment.
constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

void* CountedAllocate(std::size_t n) noexcept {
    auto* base = static_cast<unsigned char*>(std::malloc(kHeader + n));
    if (base == nullptr) return nullptr;
    *reinterpret_cast<std::size_t*>(base) = n;
    g_newBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
    return base + kHeader;
}
void CountedFree(void* p) noexcept {
    if (p == nullptr) return;
    unsigned char* base = static_cast<unsigned char*>(p) - kHeader;
    g_newBytes.fetch_sub(static_cast<long long>(*reinterpret_cast<std::size_t*>(base)), std::memory_order_relaxed);
    std::free(base);
}
void* CountedAllocateOrThrow(std::size_t n) {
    void* p = CountedAllocate(n);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

// The whole plain family is replaced, so every delete meets the new that made its memory; the
// aligned family keeps the library's pair and goes uncounted on both sides.
void* operator new(std::size_t n) { return CountedAllocateOrThrow(n); }
void* operator new[](std::size_t n) { return CountedAllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAllocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAllocate(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
#endif

namespace {

constexpr int kLightSingle = 3;
constexpr int kParkingScene = 99;          // where each flight hands over, so the next can start
constexpr int kStepsPerSecond = 30;
constexpr int kFreeFlightSteps = 6 * 60 * kStepsPerSecond;

// Bytes the game holds right now, counted exactly: everything in the sanitizer build, what came
// through operator new in the plain build.
size_t ExactLiveBytes() {
#ifdef TORVANE_LONG_RUN_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return static_cast<size_t>(g_newBytes.load());
#endif
}

// Bytes of the whole heap in use right now, the libraries' malloc included; in the plain build it
// counts the blocks the allocator keeps in its per-thread caches as in use.
size_t WholeHeapBytes() {
#ifdef TORVANE_LONG_RUN_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The sanitizer build steps the game many times slower: there the run is the three rounds the
// check needs, unless a length is asked for.
#ifdef TORVANE_LONG_RUN_ASAN
constexpr int kDefaultMinutes = 0;
#else
constexpr int kDefaultMinutes = 20;
#endif

int MinutesToFly() {
    const char* env = std::getenv("TORVANE_LONG_RUN_MINUTES");
    const int m = env != nullptr ? std::atoi(env) : 0;
    return m > 0 ? m : kDefaultMinutes;
}

// A log line that reports something going wrong.
bool IsFailureLine(std::string line) {
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return line.find("error") != std::string::npos || line.find("fail") != std::string::npos;
}

class LongRunTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        RegisterPlaceholderScene(kParkingScene);
    }

    // Steps while the flight scene lives, at most limit steps; the steps taken.
    int FlyUntilEnd(int limit, TakeoffPilot* pilot) {
        int n = 0;
        while (g_pSceneFlight != nullptr && n < limit) {
            if (pilot != nullptr && Ship() != nullptr && g_pSceneFlight->m_iState == 10)
                pilot->Fly([&](int c, float v) { Control(c, v); });
            Step();
            ++n;
        }
        return n;
    }

    // The parking scene that took over from the flight is ended, as a loading screen would.
    void LeaveParkingScene() {
        EXPECT_EQ(g_iPlaceholderSceneId, kParkingScene);
        ASSERT_TRUE(m_h.EndMainScene());
    }

    // A free flight from airfield 0: a take-off and six minutes in the air, then pause and leave.
    int FreeFlight() {
        FreeFlightSettings(kLightSingle, 0);
        Start(2, kParkingScene);
        TakeoffPilot pilot;
        int steps = FlyUntilEnd(kFreeFlightSteps, &pilot);
        if (g_pSceneFlight != nullptr) {
            ScriptedSceneFlight::s_Messages.push_back(1);
            ScriptedSceneFlight::s_Messages.push_back(2);
            steps += FlyUntilEnd(2000, nullptr);
        }
        EXPECT_EQ(g_pSceneFlight, nullptr) << "the free flight did not end";
        return steps;
    }

    // Lesson 2 with nobody at the controls: the instructor's flap reminders go unanswered and the
    // lesson fails on its own.
    int UnflownLesson() {
        LessonSettings(kLightSingle, 2);
        Start(1, kParkingScene);
        const int steps = FlyUntilEnd(20000, nullptr);
        EXPECT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
        return steps;
    }
};

TEST_F(LongRunTest, FreeFlightsAndLessonsKeepTheHeapFlatAndLogNoFailure) {
    const long stepsWanted = static_cast<long>(MinutesToFly()) * 60 * kStepsPerSecond;
    std::optional<plat::DebugCapture> log;
    std::vector<size_t> exact, heap;
    // The samples' own storage stays out of what they measure.
    exact.reserve(4096);
    heap.reserve(4096);
    long steps = 0;
    int rounds = 0;
    const auto t0 = std::chrono::steady_clock::now();
    // At least three rounds: one to fill what is filled once, two to show nothing more is.
    while (steps < stepsWanted || rounds < 3) {
        log.emplace();
        steps += FreeFlight();
        LeaveParkingScene();
        steps += UnflownLesson();
        LeaveParkingScene();
        ++rounds;
        for (const std::string& line : log->Texts()) EXPECT_FALSE(IsFailureLine(line)) << "round " << rounds << ": " << line;
        // The round's log lines, and the capture's own storage, stay out of what is measured.
        log.reset();
        exact.push_back(ExactLiveBytes());
        heap.push_back(WholeHeapBytes());
        if (HasFailure()) return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("long run: %d rounds, %ld game steps (%.1f game minutes) in %.1f s, %.0f steps/s\n", rounds, steps,
                steps / double(kStepsPerSecond * 60), seconds, steps / seconds);
    for (size_t i = 0; i < heap.size(); ++i)
        std::printf("  after round %zu: %zu bytes held exactly, %zu in the whole heap\n", i + 1, exact[i], heap[i]);

    // What the game holds is counted to the byte, and once the first round has filled what is
    // filled once it is the same after every round in both builds: each flight gives back all it
    // took, so any growth at all is a fault. (One such fault: the device's table of vertex declarations kept the two each aircraft
    // model makes, 21 bytes of elements per flight and a slot that was never reused; to find one,
    // list the blocks made in one round still alive after the next with the sanitizer's
    // __asan_get_alloc_stack.)
    for (size_t i = 1; i < exact.size(); ++i)
        EXPECT_LE(exact[i], exact[0]) << "round " << i + 1 << " kept what the game took";
    // The whole heap, the libraries' malloc included, may move by a little but never keeps
    // growing: no later round ends more than 64 KiB above round two. The little, in the plain
    // build: mallinfo2 counts the blocks the allocator keeps in its per-thread caches as in use,
    // and those caches go on filling for some rounds (a few hundred bytes a round; 18 KiB over the
    // two hours while the exact count above stays the same to the byte). A library that kept a
    // buffer per flight would add far more than 64 KiB in one round.
    for (size_t i = 2; i < heap.size(); ++i)
        EXPECT_LE(heap[i], heap[1] + 64 * 1024) << "round " << i + 1 << " grew the heap";
    EXPECT_LE(heap.back(), heap[0] + 256 * 1024) << "the heap grew over the run";
}

}  // namespace
