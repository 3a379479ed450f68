// The display going away under the running game (its X server ends): the game closes its
// window and shuts down in order, as on its close button, instead of being ended by the
// window system's library from under its threads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/game_process.h"
#include "tests/core/virtual_display.h"
#include "tests/support/ci.h"

TEST(DisplayLoss, TheGameShutsDownInOrderWhenItsDisplayEnds) {
    VirtualDisplay display;
    TORVANE_REQUIRE_TOOL(!display.Name().empty(), "no virtual X server (Xvfb) to run on");
    GameProcess game(GameProcess::Mode::OnDisplay, display.Name());
    ASSERT_GT(game.Pid(), 0);
    ASSERT_TRUE(game.WaitForLog("CGameCore::Run() : Started. \n", std::chrono::seconds(60))) << game.Log();
    // The first scene runs: the window is shown and the device draws into it.
    ASSERT_TRUE(game.WaitForLog("CObjMain::Create() : Completed.", std::chrono::seconds(60))) << game.Log();
    std::this_thread::sleep_for(std::chrono::seconds(2));

    display.End();
    ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(60))) << "still running without its display\n" << game.Log();
    const std::string log = game.Log();
    ASSERT_TRUE(WIFEXITED(game.Status())) << "ended by signal " << WTERMSIG(game.Status()) << "\n" << log;
    EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << log;
    EXPECT_EQ(log.find("terminate called"), std::string::npos) << log;

    const std::vector<std::string> inOrder = {
        "*** Window : the display's connection is lost, closing the window. \n",
        "message[WM_DESTROY].\n",
        "*** CGameCore::MsgProc() : ***    Thread Terminate Complete. \n",
        "*** CGameCore::MsgProc() : ***    Terminate Graphman Complete. \n",
        "CGameCore::Run() : Completed. \n",
    };
    size_t at = 0;
    for (const std::string& line : inOrder) {
        const size_t next = log.find(line, at);
        ASSERT_NE(next, std::string::npos) << "missing or out of order: " << line << log;
        at = next + line.size();
    }
}
