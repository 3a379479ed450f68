// A virtual X server of a test's own, on a display number it picks itself.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

class VirtualDisplay {
public:
    // args are more of the server's arguments (a font path of the test's own).
    explicit VirtualDisplay(const std::vector<std::string>& args = {}) {
        if (access(kServer, X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<const char*> argv = {kServer, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        m_Pid = fork();
        if (m_Pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execv(kServer, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) m_Name = ":" + number;
    }
    ~VirtualDisplay() { End(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& Name() const { return m_Name; }

    void End() {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

private:
    static constexpr const char* kServer = "/usr/bin/Xvfb";
    pid_t m_Pid = -1;
    std::string m_Name;
};
