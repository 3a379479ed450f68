#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/core/game_process.h"

namespace {

// The shutdown's log, in the order it must appear.
const std::vector<std::string> kShutdownLines = {
    "message[WM_DESTROY].\n",
    "*** CGameCore::MsgProc() : ***    Thread Terminate Start. \n",
    "*** CGameCore::MsgProc() : ***    Thread Terminate Complete. \n",
    "*** CGameCore::MsgProc() : ***    Terminate Inputman Start. \n",
    "*** CGameCore::MsgProc() : ***    Terminate Inputman Complete. \n",
    "*** CGameCore::MsgProc() : ***    Terminate Objectman Start. \n",
    "*** CGameCore::MsgProc() : ***    Terminate Objectman Complete. \n",
    "*** CGameCore::MsgProc() : ***    Terminate Graphman Start. \n",
    "*** CGameCore::MsgProc() : ***    Terminate Graphman Complete. \n",
    "message [Cleanup3DEnvironment()<Start>.]\n",
    "message [Cleanup3DEnvironment()<End>.]\n",
    "CGameCore::Run() : Completed. \n",
};

struct SignalCase {
    int sig;
    const char* name;
    GameProcess::Mode mode;
};

std::string ModeName(GameProcess::Mode m) { return m == GameProcess::Mode::Headless ? "headless" : "no display"; }

}  // namespace

// SIGTERM, SIGINT and SIGHUP close the game as its window's close button does: the ordered
// shutdown runs to its end and the program exits 0 (under the sanitizers too: nothing leaks).
TEST(ExitSignals, EachSignalRunsTheOrderedShutdown) {
    const SignalCase cases[] = {
        {SIGTERM, "SIGTERM", GameProcess::Mode::Headless},  {SIGINT, "SIGINT", GameProcess::Mode::Headless},
        {SIGHUP, "SIGHUP", GameProcess::Mode::Headless},    {SIGTERM, "SIGTERM", GameProcess::Mode::NoDisplay},
        {SIGINT, "SIGINT", GameProcess::Mode::NoDisplay},   {SIGHUP, "SIGHUP", GameProcess::Mode::NoDisplay},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + ModeName(c.mode));
        GameProcess game(c.mode);
        ASSERT_GT(game.Pid(), 0);
        ASSERT_TRUE(game.WaitForLog("CGameCore::Run() : Started. \n", std::chrono::seconds(60))) << game.Log();
        ASSERT_EQ(kill(game.Pid(), c.sig), 0);
        ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(60))) << "still running after the signal\n" << game.Log();
        const std::string log = game.Log();
        ASSERT_TRUE(WIFEXITED(game.Status())) << "ended by signal " << WTERMSIG(game.Status()) << "\n" << log;
        EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << log;

        const std::string asked = "*** Window : signal " + std::to_string(c.sig) + ", closing the window. \n";
        size_t at = log.find(asked);
        ASSERT_NE(at, std::string::npos) << log;
        for (const std::string& line : kShutdownLines) {
            const size_t next = log.find(line, at);
            ASSERT_NE(next, std::string::npos) << "missing or out of order: " << line << log;
            at = next + line.size();
        }
        // The sound library leaves no device open behind it.
        if (c.mode == GameProcess::Mode::NoDisplay) {
            EXPECT_NE(log.find("**** CSoundMan::Create() : Completed."), std::string::npos) << "no sound device\n"
                                                                                            << log;
        }
        EXPECT_EQ(log.find("device not closed"), std::string::npos) << log;
    }
}

// A signal that comes while the program starts waits for the window and then closes it.
TEST(ExitSignals, SignalDuringStartUpStillShutsDownInOrder) {
    GameProcess game(GameProcess::Mode::Headless);
    ASSERT_GT(game.Pid(), 0);
    ASSERT_TRUE(game.WaitForLog("CGameCore::CGameCore() : Started. \n", std::chrono::seconds(60))) << game.Log();
    // The handlers are in place before the application is built.
    ASSERT_EQ(kill(game.Pid(), SIGTERM), 0);
    ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(60))) << game.Log();
    const std::string log = game.Log();
    ASSERT_TRUE(WIFEXITED(game.Status())) << log;
    EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << log;
    const size_t destroy = log.find("message[WM_DESTROY].\n");
    ASSERT_NE(destroy, std::string::npos) << log;
    EXPECT_NE(log.find("CGameCore::Run() : Completed. \n", destroy), std::string::npos) << log;
}
