// A second copy of the game, started while the first runs: by the same login (the user-wide
// lock) or by another login, sudo or ssh with a runtime folder of its own, on the same save
// folder (the save folder's lock). It says so in the message box, in Japanese and in English
// (stderr alone here, headless), and leaves with 1 before it opens or changes anything; the
// first runs on.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <fcntl.h>

#include "game_process.h"
#include "platform/sys/message_box.h"

namespace {

// The program at `program` with its runtime folder and its stderr going to errPath.
pid_t Spawn(const std::string& program, const std::string& runtimeDir, const std::string& errPath) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        setenv("TORVANE_HEADLESS", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        execl(program.c_str(), program.c_str(), "/FULLSCREEN", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

}  // namespace

TEST(SingleInstance, ASecondCopySaysSoAndLeavesWhileTheFirstRuns) {
    struct Case {
        const char* what;
        bool ownRuntimeFolder;  // the second copy's login has a runtime folder of its own
    };
    const Case cases[] = {
        {"the same login", false},
        {"another login on the same save folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameProcess first(GameProcess::Mode::Headless);
        // The first copy is up (its locks taken) once it has begun to make its window.
        ASSERT_TRUE(first.WaitForLog("CGameCore::Create() : Started.", std::chrono::seconds(30))) << first.Log();

        const std::string runtime = first.Dir() + (c.ownRuntimeFolder ? "/other-login" : "");
        std::filesystem::create_directories(runtime);
        const std::string errPath = first.Dir() + "/second.err";
        const pid_t second = Spawn(first.Program(), runtime, errPath);
        ASSERT_GT(second, 0);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 200 && done == 0; ++i) {
            done = waitpid(second, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (done == 0) {
            kill(second, SIGKILL);
            waitpid(second, &status, 0);
        }
        ASSERT_EQ(done, second) << "the second copy did not leave";
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << "a copy that refuses to run does not end as a success";

        std::ifstream errFile(errPath);
        const std::string err((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
        // The message box's one message, in short lines, and nothing else: what runs, the save
        // folder it runs on, and what to do.
        const std::string saves = first.Dir() + "/Media/SAVE";
        const plat::BoxText says =
            c.ownRuntimeFolder
                ? plat::BoxText{"このセーブフォルダは、別のゲームが使っています：\n" + saves +
                                    "\nひとつのセーブフォルダを使えるのは、一度にひとつのゲームだけです。"
                                    "そのゲームを閉じてから、もう一度始めてください。",
                                "Another copy of the game is already running on the save folder\n" + saves +
                                    "\nOnly one copy at a time can use a save folder: close it, then start the game again."}
                : plat::BoxText{"このゲームはすでに起動しています。\n"
                                "同時に起動できるのはひとつだけです。起動中のゲームを閉じてから、もう一度始めてください。",
                                "Another copy of the game is already running.\n"
                                "Only one can run at a time: close it, then start the game again."};
        EXPECT_EQ(err, "PILOT TORVANE: " + plat::StopBoxText(says) + "\n");

        // The first one is still running.
        EXPECT_EQ(waitpid(first.Pid(), &status, WNOHANG), 0);
    }
}
