// Runs the real program in a child process with its log going to a file the test reads back.
// Each runs from a program folder of its own (a copy of the program beside a link to the
// build's data), so its save folder is its own: only one game may run on a save folder, and
// tests run side by side.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

class GameProcess {
public:
    enum class Mode {
        Headless,   // TORVANE_HEADLESS=1: null video, silent sound stand-in
        NoDisplay,  // the ordinary program on a machine without a display, its sound
                    // going through OpenAL into a wave file (a real device that must be closed)
        OnDisplay,  // the ordinary program in a window on the X display given, silent
    };

    explicit GameProcess(Mode mode, const std::string& display = {}) {
        char tmpl[] = "/tmp/torvane-proc-XXXXXX";
        if (mkdtemp(tmpl) != nullptr) m_Dir = tmpl;
        m_Log = m_Dir + "/log.txt";
        const std::string program = MakeProgramFolder(m_Dir);
        m_Pid = fork();
        if (m_Pid == 0) {
            setenv("XDG_RUNTIME_DIR", m_Dir.c_str(), 1);
            if (mode == Mode::Headless) {
                setenv("TORVANE_HEADLESS", "1", 1);
            } else if (mode == Mode::OnDisplay) {
                unsetenv("TORVANE_HEADLESS");
                unsetenv("WAYLAND_DISPLAY");
                setenv("DISPLAY", display.c_str(), 1);
                setenv("SDL_VIDEODRIVER", "x11", 1);
                const std::string conf = m_Dir + "/alsoft.conf";
                std::ofstream(conf) << "[general]\ndrivers=null\n";
                setenv("ALSOFT_CONF", conf.c_str(), 1);
            } else {
                unsetenv("TORVANE_HEADLESS");
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                const std::string conf = m_Dir + "/alsoft.conf";
                std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << m_Dir << "/sound.wav\n";
                setenv("ALSOFT_CONF", conf.c_str(), 1);
            }
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            int fd = open(m_Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            execl(program.c_str(), program.c_str(), "/FULLSCREEN", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Makes dir a program folder: a copy of the program and Media/DATA linked to the build's
    // generated data. The copy's path (a copy that failed does not start, which the test sees).
    static std::string MakeProgramFolder(const std::string& dir) {
        namespace fs = std::filesystem;
        const fs::path bin = TORVANE_BIN;
        std::error_code ec;
        const fs::path copy = fs::path(dir) / bin.filename();
        fs::copy_file(bin, copy, ec);
        fs::create_directories(fs::path(dir) / "Media", ec);
        fs::create_directory_symlink(bin.parent_path() / "Media" / "DATA", fs::path(dir) / "Media" / "DATA", ec);
        return copy.string();
    }

    ~GameProcess() {
        if (m_Pid > 0 && !m_bReaped) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (!m_Dir.empty()) std::filesystem::remove_all(m_Dir);
    }

    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t Pid() const { return m_Pid; }
    // The program folder (also the process's runtime folder) and the program in it.
    const std::string& Dir() const { return m_Dir; }
    std::string Program() const { return m_Dir + "/" + std::filesystem::path(TORVANE_BIN).filename().string(); }

    std::string Log() const {
        std::ifstream in(m_Log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Waits until the log holds the text. False when it did not come in time or the program ended.
    bool WaitForLog(const std::string& text, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (Log().find(text) != std::string::npos) return true;
            if (!m_bReaped && waitpid(m_Pid, &m_Status, WNOHANG) == m_Pid) m_bReaped = true;
            if (m_bReaped) return Log().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Waits for the program to end. False when it is still running after the limit.
    bool WaitForExit(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_bReaped && std::chrono::steady_clock::now() < end) {
            if (waitpid(m_Pid, &m_Status, WNOHANG) == m_Pid) m_bReaped = true;
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_bReaped;
    }

    int Status() const { return m_Status; }

private:
    std::string m_Dir;
    std::string m_Log;
    pid_t m_Pid = -1;
    int m_Status = 0;
    bool m_bReaped = false;
};
