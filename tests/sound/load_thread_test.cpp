// The background pre-loader: list copying and cutting, counting, the thread it loads on,
// waiting for it, and what happens when no thread can be had.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/loader/load_thread.h"

namespace {

// Records every load; can hold the loader at its first load until let go.
class RecordingTarget : public ILoadTarget {
public:
    // One recorded call: 'T' for a texture or 'G' for a model, the name the loader passed (the
    // entry after its kind and space), and the calling thread, so tests can tell background
    // loading from loading on the test's own thread.
    struct Load {
        char kind;
        std::string name;
        std::thread::id thread;
    };

    void LoadTexture(const char* name) override { Add('T', name); }
    void LoadModel(const char* name) override { Add('G', name); }

    // Must be called before the loader is made for its first load to stop; Add reads the flag
    // under the same mutex.
    void Hold() {
        std::lock_guard<std::mutex> g(m_mutex);
        m_bHold = true;
    }
    // The flag is cleared under the lock but notified after it is released, so a loader blocked in
    // Add wakes, sees no hold and records its load.
    void LetGo() {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_bHold = false;
        }
        m_cv.notify_all();
    }
    // Waits until the loader is held at a load.
    void WaitUntilHeld() {
        // Shares the condition variable with Add and returns once Add has set m_bWaiting; pair it
        // with Hold, since an unheld load clears the flag again straight away.
        std::unique_lock<std::mutex> g(m_mutex);
        m_cv.wait(g, [this] { return m_bWaiting; });
    }
    std::vector<Load> Loads() {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_loads;
    }

private:
    // Sets m_bWaiting and notifies before blocking, so WaitUntilHeld can return; the wait gives up
    // the mutex so LetGo can take it. The load is recorded only after release, so Loads() read
    // while held does not list it.
    void Add(char kind, const char* name) {
        std::unique_lock<std::mutex> g(m_mutex);
        m_bWaiting = true;
        m_cv.notify_all();
        m_cv.wait(g, [this] { return !m_bHold; });
        m_bWaiting = false;
        m_loads.push_back({kind, name, std::this_thread::get_id()});
    }

    // One mutex guards both flags and the list; one condition variable serves both the test
    // waiting for a hold and the held loader waiting to go.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bHold = false;
    bool m_bWaiting = false;
    std::vector<Load> m_loads;
};

class LoadThreadTest : public ::testing::Test {
protected:
    // g_iLoadedCount is global and outlives each test, so it is zeroed here; the target is
    // installed before any CLoadThread is made.
    void SetUp() override {
        g_iLoadedCount = 0;
        SetLoadTarget(&target);
    }
    // Cleared so no later loader is left holding a pointer to this fixture's target.
    void TearDown() override { SetLoadTarget(nullptr); }
    RecordingTarget target;
};

}  // namespace

TEST_F(LoadThreadTest, LoadsTexturesAndModelsAndSkipsOtherKinds) {
    const char* names[] = {"T a.dds", "X b", "G c.BSO"};
    {
        CLoadThread loader(3, names);
        EXPECT_EQ(loader.GetCount(), 3);
        EXPECT_EQ(loader.Wait(CThreadBase::INFINITE_WAIT), CThreadBase::WAIT_DONE);
        EXPECT_EQ(loader.IsDone(), 1);
        // After the infinite wait the loader reports state 2 and exit code 0.
        EXPECT_EQ(loader.GetState(), 2);
        EXPECT_EQ(loader.GetExitCode(), 0);
        EXPECT_EQ(loader.Wait(0), -1) << "the thread has been let go";
    }
    // Two of three: the 'X' entry stays in the list and in GetCount but is neither loaded nor
    // counted.
    EXPECT_EQ(g_iLoadedCount.load(), 2);
    const auto loads = target.Loads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].kind, 'T');
    EXPECT_EQ(loads[0].name, "a.dds");
    EXPECT_EQ(loads[1].kind, 'G');
    EXPECT_EQ(loads[1].name, "c.BSO");
    EXPECT_NE(loads[0].thread, std::this_thread::get_id()) << "loaded in the background";
}

TEST_F(LoadThreadTest, EmptyListFinishesAtOnceWithoutCounting) {
    // Preset to 5 to show that an empty list leaves the counter untouched rather than zeroing it.
    g_iLoadedCount = 5;
    CLoadThread loader(0, nullptr);
    loader.Wait(CThreadBase::INFINITE_WAIT);
    EXPECT_EQ(loader.IsDone(), 1);
    EXPECT_EQ(g_iLoadedCount.load(), 5);
    EXPECT_TRUE(target.Loads().empty());
}

TEST_F(LoadThreadTest, NamesAreCutTo63CharactersAndTheListTo128) {
    const std::string longName = "T " + std::string(68, 'n');  // 70 characters
    std::vector<std::string> storage(130, "G m.BSO");
    storage[0] = longName;
    storage[1] = "T";   // a kind with no file name still counts
    storage[2] = "";    // an empty entry has no kind
    std::vector<const char*> names;
    for (const auto& s : storage) names.push_back(s.c_str());
    names[3] = nullptr;  // treated as an empty entry
    CLoadThread loader(int(names.size()), names.data());
    loader.Wait(CThreadBase::INFINITE_WAIT);
    // 130 entries given, 128 kept; each kept name is cut to 63 characters, so the 70-character
    // entry keeps "T " plus 61 'n's.
    EXPECT_EQ(loader.GetCount(), 128);
    EXPECT_EQ(std::string(loader.GetName(0)), longName.substr(0, 63));
    EXPECT_EQ(loader.GetName(128), nullptr);
    const auto loads = target.Loads();
    ASSERT_EQ(loads.size(), 126u);  // 128 taken, the empty and the null entry skipped
    // 63 kept characters minus the kind letter and space gives 61.
    EXPECT_EQ(loads[0].name, std::string(61, 'n'));
    EXPECT_EQ(loads[1].kind, 'T');
    EXPECT_EQ(loads[1].name, "");
    // Counted 126 = 128 kept minus the empty and the null entry.
    EXPECT_EQ(g_iLoadedCount.load(), 126);
}

TEST_F(LoadThreadTest, WithoutATargetEveryEntryIsStillCounted) {
    // With no target, texture and model entries still count while the 'Q' entry does not; the
    // loader's destructor at the end of the inner scope waits for it to finish before the check.
    SetLoadTarget(nullptr);
    const char* names[] = {"T missing.dds", "G missing.BSO", "Q nothing"};
    { CLoadThread loader(3, names); }
    EXPECT_EQ(g_iLoadedCount.load(), 2);
}

TEST_F(LoadThreadTest, TimedWaitKeepsTheThreadAndDeletingWaitsForTheEnd) {
    const char* names[] = {"T one.dds", "T two.dds", "G three.BSO"};
    // Held before the loader is made, so its first load stops inside Add; once WaitUntilHeld
    // returns, nothing has been recorded or counted.
    target.Hold();
    auto loader = std::make_unique<CLoadThread>(3, names);
    target.WaitUntilHeld();
    EXPECT_EQ(loader->IsDone(), 0);
    EXPECT_EQ(g_iLoadedCount.load(), 0);
    // A timed wait gives up, but keeps the thread for the next wait.
    EXPECT_EQ(loader->Wait(10), CThreadBase::WAIT_TIMED_OUT);
    // After the timeout the loader still reports state 1, running.
    EXPECT_EQ(loader->GetState(), 1);
    // Lets go from another thread after 50 ms, because reset below blocks this thread until all
    // three loads are done.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        target.LetGo();
    });
    loader.reset();  // blocks until the whole list is loaded
    EXPECT_EQ(g_iLoadedCount.load(), 3);
    EXPECT_EQ(target.Loads().size(), 3u);
    releaser.join();
}

TEST_F(LoadThreadTest, NoThreadMeansTheListIsLoadedHere) {
    // The next thread start fails, so the constructor loads the whole list on this thread before
    // returning; with no thread there is state 0 and Wait answers -1.
    CThreadBase::FailNextStartForTest();
    const char* names[] = {"T a.dds", "G c.BSO"};
    CLoadThread loader(2, names);
    EXPECT_EQ(loader.IsDone(), 1) << "a loading screen must not wait for ever";
    EXPECT_EQ(loader.GetState(), 0);
    EXPECT_EQ(loader.Wait(CThreadBase::INFINITE_WAIT), -1);
    EXPECT_EQ(g_iLoadedCount.load(), 2);
    const auto loads = target.Loads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].thread, std::this_thread::get_id());
}

TEST_F(LoadThreadTest, ShutdownWaitsForARunningLoader) {
    const char* names[] = {"T one.dds", "G two.BSO"};
    target.Hold();
    CLoadThread loader(2, names);
    target.WaitUntilHeld();
    std::atomic<bool> waited{false};
    // WaitForLoaders runs on its own thread because it blocks while the held loader is still
    // running.
    std::thread shutdown([&] {
        WaitForLoaders();
        waited = true;
    });
    // The 30 ms sleep only gives an early return time to show; it cannot prove the call is
    // blocked.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(waited.load()) << "the managers must not go while the loader uses them";
    target.LetGo();
    shutdown.join();
    EXPECT_EQ(target.Loads().size(), 2u);
    EXPECT_EQ(loader.IsDone(), 1);
    WaitForLoaders();  // nothing running: returns at once
}
