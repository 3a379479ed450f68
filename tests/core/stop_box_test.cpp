// The box that stops the game shows its Japanese lines only where the system's box can draw
// them: it draws with the X server's core fonts in the player's locale, and in the C locale the
// Japanese lines come out empty, on a server without a Japanese font as rows of Latin letters.
// Elsewhere the box shows the English lines alone (stderr has both wherever the box is shown).
#include <gtest/gtest.h>

#include <cstdlib>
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
