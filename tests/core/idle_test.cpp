#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/core/game_process.h"

namespace {

struct ThreadCost {
    long wakes = 0;      // voluntary context switches: how often the thread went to sleep
    long cpuTicks = 0;   // user + system time in clock ticks
};

// The main thread of a process has the process's own id as its thread id.
ThreadCost MainThreadCost(pid_t pid) {
    ThreadCost c;
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    std::ifstream status(task + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) c.wakes = std::stol(line.substr(24));
    }
    std::ifstream statFile(task + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces): state is field 3, utime 14, stime 15.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return c;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14 || i == 15) c.cpuTicks += std::stol(field);
    }
    return c;
}


void MeasureIdle(GameProcess::Mode mode) {
    GameProcess game(mode);
    ASSERT_GT(game.Pid(), 0);
    ASSERT_TRUE(game.WaitForLog("CGameCore::Run() : Started. \n", std::chrono::seconds(60))) << game.Log();
    // Let start-up settle (the first steps load and make things).
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const ThreadCost before = MainThreadCost(game.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const ThreadCost after = MainThreadCost(game.Pid());
    const long wakes = after.wakes - before.wakes;
    const long ticks = after.cpuTicks - before.cpuTicks;
    std::cout << "main thread over 2 s: " << wakes << " wakes, " << ticks << " CPU ticks of "
              << sysconf(_SC_CLK_TCK) << " a second\n";
    // A loop that polls every millisecond wakes about 2,000 times here.
    EXPECT_LT(wakes, 20);
    EXPECT_LE(ticks, 1);
    // Sleeping did not cost the program its way out.
    ASSERT_EQ(kill(game.Pid(), SIGTERM), 0);
    ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(60))) << game.Log();
    EXPECT_TRUE(WIFEXITED(game.Status()) && WEXITSTATUS(game.Status()) == 0) << game.Log();
}

}  // namespace

// With nothing happening on screen the window thread sleeps until the window system or the
// game thread has something for it: over two seconds it hardly wakes and takes no CPU time.
TEST(Idle, MainThreadSleepsWhileTheGameRuns) {
    for (GameProcess::Mode mode : {GameProcess::Mode::Headless, GameProcess::Mode::NoDisplay}) {
        SCOPED_TRACE(mode == GameProcess::Mode::Headless ? "headless" : "no display");
        MeasureIdle(mode);
    }
}
