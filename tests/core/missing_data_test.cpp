// The game without its data folders: one message names the missing folder and how to make it,
// and the program stops with a non-zero code before it opens a window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/application.h"
#include "platform/sys/files.h"

namespace fs = std::filesystem;

namespace {

class MissingData : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/torvane-nodata-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = std::string(tmpl) + "/";
        plat::SetProgramDir(m_dir);
        // No message box on a display: the message goes to stderr alone.
        const char* was = std::getenv("TORVANE_HEADLESS");
        m_bHadHeadless = was != nullptr;
        if (was != nullptr) m_headless = was;
        setenv("TORVANE_HEADLESS", "1", 1);
    }
    void TearDown() override {
        if (m_bHadHeadless) setenv("TORVANE_HEADLESS", m_headless.c_str(), 1);
        else unsetenv("TORVANE_HEADLESS");
        plat::SetProgramDir("");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // GameMain's exit code, with what it wrote to stderr.
    int RunGame(std::string* err) {
        const std::string errPath = m_dir + "stderr.txt";
        std::fflush(stderr);
        const int saved = dup(2);
        const int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        close(fd);
        const int code = GameMain(0, nullptr);
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        std::ifstream in(errPath);
        *err = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        fs::remove(errPath);
        return code;
    }

    std::string m_dir;
    bool m_bHadHeadless = false;
    std::string m_headless;
};

}  // namespace

TEST_F(MissingData, TheMissingFolderIsNamedAndTheGameStops) {
    struct Case {
        const char* what;
        void (*make)(const std::string& dir);
        const char* missing;
    };
    const Case cases[] = {
        {"no Media", [](const std::string&) {}, "Media"},
        {"no Media/DATA", [](const std::string& d) { fs::create_directories(d + "Media/SAVE"); }, "Media/DATA"},
        {"Media/DATA a file",
         [](const std::string& d) {
             fs::create_directories(d + "Media");
             std::ofstream(d + "Media/DATA") << "x";
         },
         "Media/DATA"},
    };
    for (const Case& c : cases) {
        for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
        c.make(m_dir);
        const std::string text = MissingGameDataText();
        const std::string folder = "The folder " + m_dir + c.missing + " is missing";
        EXPECT_EQ(text.rfind(folder, 0), 0u) << c.what << ": " << text;
        EXPECT_NE(text.find("./run.sh"), std::string::npos) << c.what << ": how to make it";
        std::string err;
        EXPECT_EQ(RunGame(&err), 1) << c.what;
        // One message, and nothing else: the game stopped before it started anything.
        EXPECT_EQ(err, "PILOT TORVANE: " + text + "\n") << c.what;
    }
    // With both folders the game has what it needs.
    fs::remove(m_dir + "Media/DATA");
    fs::create_directories(m_dir + "Media/DATA");
    EXPECT_EQ(MissingGameDataText(), "");
}
