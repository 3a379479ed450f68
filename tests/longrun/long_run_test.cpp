// An evening of flying in one program: free flights and lessons one after another. The live heap
// is sampled after every round; once the first round has filled what is filled once (the loaders'
// caches, the replay buffer), it must stay flat, and nothing may be logged as failed.
// TORVANE_LONG_RUN_MINUTES sets the game time flown (20 minutes by default, three rounds in the
// sanitizer build; 120 for the full run).
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

namespace {

constexpr int kLightSingle = 3;
constexpr int kParkingScene = 99;          // where each flight hands over, so the next can start
constexpr int kStepsPerSecond = 30;
constexpr int kFreeFlightSteps = 6 * 60 * kStepsPerSecond;

// Bytes of the heap in use right now.
size_t LiveHeapBytes() {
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
    plat::DebugCapture log;
    std::vector<size_t> heap;
    heap.reserve(4096);  // the samples' own storage stays out of what they measure
    long steps = 0;
    int rounds = 0;
    const auto t0 = std::chrono::steady_clock::now();
    // At least three rounds: one to fill what is filled once, two to show nothing more is.
    while (steps < stepsWanted || rounds < 3) {
        steps += FreeFlight();
        LeaveParkingScene();
        steps += UnflownLesson();
        LeaveParkingScene();
        ++rounds;
        heap.push_back(LiveHeapBytes());
        for (const std::string& line : log.Texts()) EXPECT_FALSE(IsFailureLine(line)) << "round " << rounds << ": " << line;
        log.Clear();
        if (HasFailure()) return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("long run: %d rounds, %ld game steps (%.1f game minutes) in %.1f s, %.0f steps/s\n", rounds, steps,
                steps / double(kStepsPerSecond * 60), seconds, steps / seconds);
    for (size_t i = 0; i < heap.size(); ++i) std::printf("  heap after round %zu: %zu bytes\n", i + 1, heap[i]);

    // After the first round the heap may move by a little but never keeps growing: no later round
    // ends more than 64 KiB above round two. The little: mallinfo2 counts the blocks the allocator
    // keeps in its per-thread caches as in use, and those caches go on filling for some rounds
    // (a few hundred bytes a round, fewer each time; 10 KiB over the two hours). A flight that
    // kept a model, a texture or a replay buffer would add far more than 64 KiB in one round.
    for (size_t i = 2; i < heap.size(); ++i)
        EXPECT_LE(heap[i], heap[1] + 64 * 1024) << "round " << i + 1 << " grew the heap";
    EXPECT_LE(heap.back(), heap[0] + 256 * 1024) << "the heap grew over the run";
}

}  // namespace
