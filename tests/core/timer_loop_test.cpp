/*
 * Tests the application timer and the game loop against a test clock that the tests move on by
 * hand, so every check runs on known times. The timer test drives AppTimer through its command
 * codes. The loop tests start the game through GameHarness, run wake cycles, count fixed steps and
 * read g_fFrameAccum for the time carried from one cycle to the next. Other tests check that a
 * minimised window does not step, that a quit request ends with one close message, that shutdown
 * logs its stages in order, and how CGameThread sleeps and ends. The slow-tick test turns manual
 * stepping on around its thread and off again after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/app_timer.h"
#include "engine/core/game_thread.h"
#include "engine/graph/graph_man.h"
#include "engine/input/input_man.h"
#include "engine/obj/obj_man.h"
#include "menus/scene.h"
#include "platform/sys/debug_output.h"
#include "tests/support/game_harness.h"

// Worked through: 1 s running gives 1.0, the 5 s while stopped add nothing, the nudge makes 1.1,
// and 0.5 s running again gives 1.6.
TEST(AppTimer, StoppedTimeDoesNotCount) {
    plat::TestClock clock;
    plat::ScopedClock guard(&clock);
    AppTimerInit();
    AppTimer(TIMER_START);
    clock.AdvanceSeconds(1.0);
    EXPECT_NEAR(AppTimer(TIMER_GETAPPTIME), 1.0f, 1e-4);
    EXPECT_NEAR(AppTimer(TIMER_GETELAPSEDTIME), 1.0f, 1e-4);

    AppTimer(TIMER_STOP);
    clock.AdvanceSeconds(5.0);
    EXPECT_NEAR(AppTimer(TIMER_GETAPPTIME), 1.0f, 1e-4);
    // While stopped, elapsed time reads 0 even though 5 s passed on the clock.
    EXPECT_NEAR(AppTimer(TIMER_GETELAPSEDTIME), 0.0f, 1e-4);
    AppTimer(TIMER_ADVANCE);  // a stopped timer can be nudged on by 0.1 s
    EXPECT_NEAR(AppTimer(TIMER_GETAPPTIME), 1.1f, 1e-4);

    AppTimer(TIMER_START);
    EXPECT_NEAR(AppTimer(TIMER_GETAPPTIME), 1.1f, 1e-4);
    EXPECT_NEAR(AppTimer(TIMER_GETELAPSEDTIME), 0.0f, 1e-4);
    clock.AdvanceSeconds(0.5);
    EXPECT_NEAR(AppTimer(TIMER_GETAPPTIME), 1.6f, 1e-4);
    EXPECT_NEAR(AppTimer(TIMER_GETELAPSEDTIME), 0.5f, 1e-4);

    // Starting a running timer again does not shift it.
    AppTimer(TIMER_START);
    EXPECT_NEAR(AppTimer(TIMER_GETAPPTIME), 1.6f, 1e-4);

    // Absolute time follows the clock's counter itself, divided by 1e9, whether the timer runs or
    // not; the looser tolerance allows for float rounding of a large value.
    EXPECT_NEAR(AppTimer(TIMER_GETABSOLUTETIME), static_cast<float>(clock.Counter() / 1e9), 1e-2);
    // A command code the timer does not know answers -1.
    EXPECT_EQ(AppTimer(42), -1.0f);
    AppTimer(TIMER_RESET);
    EXPECT_NEAR(AppTimer(TIMER_GETAPPTIME), 0.0f, 1e-4);
}

namespace {
// A scene that asks to quit on a chosen step and counts its own updates.
class QuittingScene : public CObjScene {
public:
    // quitOnStep counts updates from 1, and QuitGame is asked for on that update alone, since the
    // test is an equality.
    explicit QuittingScene(int quitOnStep) : m_iQuitOn(quitOnStep) {}
    int UpdateProc() override {
        if (++m_iUpdates == m_iQuitOn) QuitGame();
        return 1;
    }
    int AddRender() override {
        ++m_iDraws;
        return 1;
    }
    int m_iQuitOn;
    int m_iUpdates = 0;
    int m_iDraws = 0;
};

// Counts exact matches only, so the text given must carry the log line's trailing newline.
int CountTexts(const plat::DebugCapture& cap, const std::string& text) {
    auto t = cap.Texts();
    return static_cast<int>(std::count(t.begin(), t.end(), text));
}
}  // namespace

TEST(GameLoop, OneStepPerCycleAtMost) {
    GameHarness h;
    h.Start();
    // The first wake sees no time yet, the next two see 16 and 32 ms: not a whole step;
    // the fourth sees 48 ms and steps once, keeping the remainder.
    int steps0 = h.StepCount();
    h.Cycle();
    h.Cycle();
    h.Cycle();
    EXPECT_EQ(h.StepCount(), steps0);
    h.Cycle();
    EXPECT_EQ(h.StepCount(), steps0 + 1);
    EXPECT_NEAR(g_fFrameAccum, 0.048f - kFrameStep, 1e-4);

    // Thirty seconds' worth of wakes give thirty seconds' worth of steps (within one).
    int before = h.StepCount();
    uint32_t t0 = h.Clock().Milliseconds();
    while (h.Clock().Milliseconds() - t0 < 30000) h.Cycle();
    // 900 steps over 30 s is 30 steps a second, allowing two either way for where the count starts
    // and ends.
    EXPECT_NEAR(h.StepCount() - before, 900, 2);
}

TEST(GameLoop, LongGapGivesOneStepThenTheNormalRate) {
    GameHarness h;
    h.Start();
    for (int i = 0; i < 10; ++i) h.Cycle();
    h.Clock().AdvanceSeconds(10.0);
    int before = h.StepCount();
    h.Cycle();
    EXPECT_EQ(h.StepCount(), before + 1);
    // After a 10 s gap the loop takes one step and sets the carried time to exactly zero, so the
    // next second runs at the normal rate, about 30 steps.
    EXPECT_EQ(g_fFrameAccum, 0.0f);  // the backlog is dropped
    before = h.StepCount();
    uint32_t t0 = h.Clock().Milliseconds();
    while (h.Clock().Milliseconds() - t0 < 1000) h.Cycle();
    EXPECT_NEAR(h.StepCount() - before, 30, 1);
}

TEST(GameLoop, MinimisedWindowDoesNotStep) {
    GameHarness h;
    h.Start();
    h.Step();
    int before = h.StepCount();
    plat::SendMsg(h.App().m_hWnd, plat::WM_SIZE, plat::SIZE_MINIMIZED, 0);
    // Twenty wakes while minimised add no step; on restore a single step follows and the next wake
    // adds none.
    for (int i = 0; i < 20; ++i) h.Cycle();
    EXPECT_EQ(h.StepCount(), before);
    plat::SendMsg(h.App().m_hWnd, plat::WM_SIZE, plat::SIZE_RESTORED, 0);
    h.Cycle();
    EXPECT_EQ(h.StepCount(), before + 1);  // one step, not a catch-up
    h.Cycle();
    EXPECT_EQ(h.StepCount(), before + 1);
}

TEST(GameLoop, QuitFinishesTheStepAndPostsOneClose) {
    plat::DebugCapture cap;
    GameHarness h;
    h.Start();
    h.Step();
    auto* scene = new QuittingScene(3);
    ASSERT_GE(g_pObjMan->AddObjectReq(scene, 1, nullptr, 1), 0);
    // Keep the window messages queued so that the close can be counted before it is handled.
    for (int i = 0; i < 40; ++i) h.App().m_GameThread.Cycle();
    EXPECT_EQ(scene->m_iUpdates, 3);
    // The scene's draw count equals its update count.
    EXPECT_EQ(scene->m_iDraws, 3);  // the quitting step still ran its later passes
    EXPECT_EQ(CountTexts(cap, "[MenuScene->(WM_CLOSE)<Start>].\n"), 1);
    int closes = 0;
    plat::Msg msg;
    std::vector<plat::Msg> kept;
    // Each message is taken off the queue to count the closes and kept, then dispatched in order
    // so the close still reaches the window and the harness sees the quit posted.
    while (plat::PeekMsg(&msg, true)) {
        if (msg.message == plat::WM_CLOSE) ++closes;
        kept.push_back(msg);
    }
    EXPECT_EQ(closes, 1);
    for (const auto& m : kept) plat::DispatchMsg(m);
    h.PumpMessages();
    EXPECT_TRUE(h.QuitPosted());
}

TEST(GameLoop, ShutdownLogsInOrder) {
    plat::DebugCapture cap;
    {
        GameHarness h;
        h.Start();
        h.Step();
        h.Close();
        EXPECT_TRUE(h.QuitPosted());
        EXPECT_EQ(g_pObjMan, nullptr);
        EXPECT_EQ(g_pGraphMan, nullptr);
        EXPECT_EQ(g_pInputMan, nullptr);
    }
    const std::vector<std::string> expected = {
        "message[WM_DESTROY].\n",
        "*** CGameCore::MsgProc() : ***    Thread Terminate Start. \n",
        "**** CGameThread::Terminate() : Started. \n",
        "**** CGameThread::Terminate() : Completed. \n",
        "*** CGameCore::MsgProc() : ***    Thread Terminate Complete. \n",
        "*** CGameCore::MsgProc() : ***    Terminate Inputman Start. \n",
        "*** CGameCore::MsgProc() : ***    Terminate Inputman Complete. \n",
        "*** CGameCore::MsgProc() : ***    Terminate Objectman Start. \n",
        "*** CGameCore::MsgProc() : ***    Terminate Objectman Complete. \n",
        "*** CGameCore::MsgProc() : ***    Terminate Graphman Start. \n",
        "*** CGameCore::MsgProc() : ***    Terminate Graphman Complete. \n",
        "message [Cleanup3DEnvironment()<Start>.]\n",
        "message [Cleanup3DEnvironment()<End>.]\n",
    };
    auto texts = cap.Texts();
    size_t pos = 0;
    for (const auto& line : expected) {
        // Each search starts just after the last match, so the lines must appear in this order,
        // though other log lines may come between them.
        auto it = std::find(texts.begin() + static_cast<long>(pos), texts.end(), line);
        ASSERT_NE(it, texts.end()) << "missing or out of order: " << line;
        pos = static_cast<size_t>(it - texts.begin()) + 1;
    }
}

namespace {
plat::TestClock* g_slowClock = nullptr;
int SlowTick(CGameCore*) {
    // Each tick moves the test clock 20 ms, longer than the 16 ms period.
    g_slowClock->AdvanceMs(20);  // a tick that takes longer than the 16 ms period
    return 1;
}
}  // namespace

TEST(GameThread, LongTickIsFollowedByShortSleep) {
    plat::TestClock clock;
    plat::ScopedClock guard(&clock);
    g_slowClock = &clock;
    CGameThread::SetManualStepping(true);
    {
        CGameThread thread;
        thread.Start(nullptr, &SlowTick);
        uint32_t t0 = clock.Milliseconds();
        thread.Cycle();
        EXPECT_EQ(clock.Milliseconds() - t0, 21u);  // 20 ms of tick, then the 1 ms minimum sleep
        thread.Terminate();
        EXPECT_EQ(thread.IsRunning(), 0);
    }
    CGameThread::SetManualStepping(false);
}

TEST(GameThread, RealThreadEndsAfterTerminate) {
    CGameThread thread;
    thread.Start(nullptr, [](CGameCore*) { return 1; });
    EXPECT_EQ(thread.IsRunning(), 1);
    thread.Terminate();
    int polls = 0;
    // The 1000-poll bound makes a thread that never ends fail the test instead of hanging it;
    // fewer than 200 polls of 1 ms sleeps are expected.
    while (thread.IsRunning() && polls < 1000) {
        plat::GetClock().Sleep(1);
        ++polls;
    }
    EXPECT_EQ(thread.IsRunning(), 0);
    EXPECT_LT(polls, 200);
}
