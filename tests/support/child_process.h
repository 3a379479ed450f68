// Runs a piece of a test in a child process: for work that may block for ever (a FIFO), that
// kills its process on purpose (a save cut short), or whose peak memory is to be measured on
// its own; or runs another program (a test program, a script) and reads what it writes.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ChildResult {
    bool exited = false;  // ended by _exit (else by a signal)
    int code = 0;         // the exit code, or the signal that ended it
    std::string message;  // what the child wrote to its report pipe
};

// Forks with a pipe from the child to the parent: the child runs `child` with the pipe's
// writing end and never returns (it exits or execs); the parent reads all the child writes into
// message and waits for it.
inline ChildResult ForkAndCollect(const std::function<void(int writeFd)>& child) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        result.message = "no pipe";
        return result;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        result.message = "no fork";
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(127);
    }
    close(fds[1]);
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.message.append(buf, size_t(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}

// Forks; the child runs fn with an alarm of `seconds` as a guard against blocking, writes the
// text fn returns to the parent and exits with 0. The parent waits for it.
inline ChildResult RunInChild(const std::function<std::string()>& fn, unsigned seconds = 30) {
    return ForkAndCollect([&](int out) {
        alarm(seconds);
        const std::string text = fn();
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(out, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        close(out);
        _exit(0);
    });
}

// Runs the program at `path` with its arguments, with the environment changed by `env` (a name
// and its value; an empty value unsets the name), and waits for it (killed after `seconds`).
// message holds what it wrote to its standard output and error, in the order written.
inline ChildResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                              const std::vector<std::pair<std::string, std::string>>& env, unsigned seconds = 120) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return ForkAndCollect([&](int out) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
        for (const auto& [name, value] : env) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        alarm(seconds);
        execv(path.c_str(), argv.data());
        _exit(127);
    });
}

// The peak resident memory of this process so far, in kilobytes.
inline long PeakMemoryKb() {
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

}  // namespace test_support
