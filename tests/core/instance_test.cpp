#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <fcntl.h>

namespace {

// errPath: where the program's stderr goes.
pid_t Spawn(const std::string& runtimeDir, const std::string& errPath = "/dev/null") {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        setenv("TORVANE_HEADLESS", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        execl(TORVANE_BIN, TORVANE_BIN, "/FULLSCREEN", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

}  // namespace

// The second instance says in one line of stderr that another copy runs, and leaves with 0.
TEST(SingleInstance, SecondInstanceSaysSoAndLeavesWhileTheFirstRuns) {
    char tmpl[] = "/tmp/torvane-run-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;

    pid_t first = Spawn(dir);
    ASSERT_GT(first, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    pid_t second = Spawn(dir, dir + "/second.err");
    ASSERT_GT(second, 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 100 && done == 0; ++i) {
        done = waitpid(second, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(done, second) << "the second instance did not leave";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream errFile(dir + "/second.err");
    const std::string err((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(err, "PILOT TORVANE: another copy of the game is already running; this one leaves.\n");

    // The first one is still running.
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0);
    kill(first, SIGKILL);
    waitpid(first, &status, 0);
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}
