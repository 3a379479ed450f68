// Runs a piece of a test in a child process: for work that may block for ever (a FIFO), that
// kills its process on purpose (a save cut short), or whose peak memory is to be measured on
// its own.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

namespace test_support {

struct ChildResult {
    bool exited = false;  // ended by _exit (else by a signal)
    int code = 0;         // the exit code, or the signal that ended it
    std::string message;  // what the child wrote to its report pipe
};

// Forks; the child runs fn with an alarm of `seconds` as a guard against blocking, writes the
// text fn returns to the parent and exits with 0. The parent waits for it.
inline ChildResult RunInChild(const std::function<std::string()>& fn, unsigned seconds = 30) {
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
        alarm(seconds);
        const std::string text = fn();
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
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

// The peak resident memory of this process so far, in kilobytes.
inline long PeakMemoryKb() {
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

}  // namespace test_support
