// The box that stops the game shows its Japanese lines only where the system's box can draw
// them: it draws with the X server's core fonts in the player's locale, and in the C locale the
// Japanese lines come out empty, on a server without a Japanese font as rows of Latin letters.
// Elsewhere the box shows the English lines alone (stderr has both wherever the box is shown).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/message_box.h"
#include "tests/core/virtual_display.h"
#include "tests/support/child_process.h"
#include "tests/support/ci.h"

namespace fs = std::filesystem;

namespace {

// A font folder of the Latin fonts the box asks for, without a Japanese one.
class LatinFonts {
public:
    LatinFonts() {
        char tmpl[] = "/tmp/torvane-fonts-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) return;
        m_Dir = tmpl;
        const fs::path system = "/usr/share/fonts/X11/misc";
        const std::pair<const char*, const char*> fonts[] = {
            {"7x13-ISO8859-1.pcf.gz", "-misc-fixed-medium-r-normal--13-120-75-75-c-70-iso8859-1"},
            {"7x13.pcf.gz", "-misc-fixed-medium-r-normal--13-120-75-75-c-70-iso10646-1"},
        };
        std::string list = std::to_string(std::size(fonts)) + "\n";
        std::error_code ec;
        for (const auto& [file, name] : fonts) {
            if (!fs::copy_file(system / file, fs::path(m_Dir) / file, ec)) {
                m_Dir.clear();
                return;
            }
            list += std::string(file) + " " + name + "\n";
        }
        std::ofstream(fs::path(m_Dir) / "fonts.dir") << list;
    }
    ~LatinFonts() {
        std::error_code ec;
        if (!m_Dir.empty()) fs::remove_all(m_Dir, ec);
    }
    LatinFonts(const LatinFonts&) = delete;
    LatinFonts& operator=(const LatinFonts&) = delete;

    // Empty when the system has no such fonts.
    const std::string& Dir() const { return m_Dir; }

private:
    std::string m_Dir;
};

// Whether the box would draw the text on the display, for a player whose locale is set by the
// variables given (every other locale variable unset).
std::string Draws(const std::string& display, const std::vector<std::pair<const char*, const char*>>& locale,
                  const std::string& text) {
    const test_support::ChildResult r = test_support::RunInChild([&] {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG", "LANGUAGE"}) unsetenv(name);
        for (const auto& [name, value] : locale) setenv(name, value, 1);
        if (display.empty()) unsetenv("DISPLAY");
        else setenv("DISPLAY", display.c_str(), 1);
        return std::string(plat::MessageBoxDraws(text) ? "draws" : "does not draw");
    });
    return r.message;
}

}  // namespace

TEST(StopBox, JapaneseGoesInTheBoxOnlyWhereTheBoxCanDrawIt) {
    VirtualDisplay display;
    TORVANE_REQUIRE_TOOL(!display.Name().empty(), "no virtual X server (Xvfb) to run on");
    LatinFonts latin;
    TORVANE_REQUIRE_TOOL(!latin.Dir().empty(), "no X core fonts (xfonts-base) to give a server");
    VirtualDisplay latinOnly({"-fp", latin.Dir() + ",built-ins"});
    TORVANE_REQUIRE_TOOL(!latinOnly.Name().empty(), "no virtual X server (Xvfb) with a font path of its own");

    const std::string japanese = "ゲームのデータのフォルダ（/tmp/x/Media/DATA）が\n見つからないか、フォルダではありません。";
    const std::string english = "The folder /tmp/x/Media/DATA is missing (or is not a folder).";
    struct Case {
        const char* what;
        const std::string& display;
        std::vector<std::pair<const char*, const char*>> locale;
        const std::string& text;
        const char* expected;
    };
    const std::string none;
    const Case cases[] = {
        {"a UTF-8 locale", display.Name(), {{"LANG", "C.UTF-8"}}, japanese, "draws"},
        {"a UTF-8 locale for the characters alone", display.Name(), {{"LC_CTYPE", "C.UTF-8"}}, japanese, "draws"},
        {"the C locale", display.Name(), {{"LC_ALL", "C"}}, japanese, "does not draw"},
        {"no locale set", display.Name(), {}, japanese, "does not draw"},
        {"a locale the system does not have", display.Name(), {{"LANG", "xx_XX.UTF-8"}}, japanese, "does not draw"},
        {"English in the C locale", display.Name(), {{"LC_ALL", "C"}}, english, "draws"},
        {"a server without a Japanese font", latinOnly.Name(), {{"LANG", "C.UTF-8"}}, japanese, "does not draw"},
        {"English on a server without a Japanese font", latinOnly.Name(), {{"LANG", "C.UTF-8"}}, english, "draws"},
        {"no display", none, {{"LANG", "C.UTF-8"}}, japanese, "does not draw"},
    };
    for (const Case& c : cases) EXPECT_EQ(Draws(c.display, c.locale, c.text), c.expected) << c.what;
}

// A display that takes the connection and never answers (a server hung, a tunnel gone quiet)
// does not hold the game at its start: the font check gives up after its 10 seconds, even when
// the game was launched with the alarm signal ignored and blocked (both pass through exec).
TEST(StopBox, TheFontCheckGivesUpOnADisplayThatDoesNotAnswer) {
    // A TCP display: the system accepts the connection into the listener's queue, and nothing
    // ever reads or answers it.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    int display = -1;
    for (int n = 90; n < 190 && display < 0; ++n) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<uint16_t>(6000 + n));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) display = n;
    }
    ASSERT_GE(display, 0) << "no free display port";
    ASSERT_EQ(listen(listener, 4), 0);
    // The test's own guard: a check that waits on past its deadline is cut off here, by the
    // listener closing, and then fails on its time.
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    std::thread guard([&] {
        std::unique_lock<std::mutex> lock(m);
        done.wait_for(lock, std::chrono::seconds(40), [&] { return finished; });
        shutdown(listener, SHUT_RDWR);
    });
    const std::string name = "127.0.0.1:" + std::to_string(display);
    const test_support::ChildResult r = test_support::RunInChild([&] {
        close(listener);
        std::signal(SIGALRM, SIG_IGN);
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        sigprocmask(SIG_BLOCK, &alarmOnly, nullptr);
        setenv("DISPLAY", name.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        const auto start = std::chrono::steady_clock::now();
        const bool draws = plat::MessageBoxDraws("ゲームのデータ");
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        return std::string(draws ? "draws" : "does not draw") + (seconds <= 20 ? " in time" : " too late");
    }, 120);
    {
        std::lock_guard<std::mutex> lock(m);
        finished = true;
    }
    done.notify_all();
    guard.join();
    close(listener);
    EXPECT_TRUE(r.exited) << "ended by signal " << r.code;
    EXPECT_EQ(r.message, "does not draw in time");
}
