// The game without its data folders, or with data made only in part: one message names the
// missing folder or the first damaged files and how to make the data, and the program stops
// with a non-zero code before it opens a window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

namespace {

// The build's own generated world, hard-linked into the test's folder: a file is damaged by
// replacing its link, so the build's file stays as it is.
class DamagedData : public MissingData {
public:
    void SetUp() override {
        MissingData::SetUp();
        LinkWorld();
    }

    void LinkWorld() {
        const fs::path built = fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA";
        m_data = fs::path(m_dir) / "Media" / "DATA";
        fs::create_directories(m_data);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(built)) {
            const fs::path to = m_data / fs::relative(e.path(), built);
            if (e.is_directory()) fs::create_directories(to);
            else if (e.is_regular_file()) fs::create_hard_link(e.path(), to);
        }
        ASSERT_TRUE(fs::exists(m_data / "FILELIST.TXT")) << "the build wrote no list of its data";
    }

    // The file's bytes, the link gone.
    std::string Unlink(const std::string& name) {
        std::ifstream in(m_data / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(m_data / name);
        return bytes;
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_data / name, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path m_data;
};

}  // namespace

// Each way a data folder is left in part by a generation cut short, a partial copy or a failing
// disk: the start names the file and stops, where it used to open a window on blank textures
// and a world without its ground.
TEST_F(DamagedData, TheFirstDamagedFilesAreNamedAndTheGameStops) {
    EXPECT_EQ(DamagedGameDataText(), "") << "the build's own data";
    struct Case {
        const char* what;
        void (*damage)(DamagedData& t);
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"an empty data folder",
         [](DamagedData& t) {
             for (const auto& e : fs::directory_iterator(t.m_data)) fs::remove_all(e.path());
         },
         {"FILELIST.TXT, the list of its files, is missing"}},
        {"no list", [](DamagedData& t) { t.Unlink("FILELIST.TXT"); }, {"FILELIST.TXT, the list of its files, is missing"}},
        {"a removed texture", [](DamagedData& t) { t.Unlink("caution.dds"); }, {"caution.dds is missing"}},
        {"a tile cut short",
         [](DamagedData& t) { t.Write("372511.BSO", t.Unlink("372511.BSO").substr(0, 100)); },
         {"372511.BSO has the wrong size (100 bytes where the list has "}},
        {"a zero-filled tile of its size",
         [](DamagedData& t) { t.Write("372511.BSO", std::string(t.Unlink("372511.BSO").size(), '\0')); },
         {"372511.BSO has the wrong contents"}},
        {"a damaged list",
         [](DamagedData& t) { t.Write("FILELIST.TXT", t.Unlink("FILELIST.TXT").substr(0, 500)); },
         {"FILELIST.TXT, the list of its files, is damaged (line "}},
        {"seven textures gone",
         [](DamagedData& t) {
             for (const char* n : {"00-01.dds", "01-01.dds", "01-03.dds", "03-01.dds", "03-02.dds", "03-03.dds", "caution.dds"})
                 t.Unlink(n);
         },
         {"00-01.dds is missing", "01-01.dds is missing", "01-03.dds is missing", "03-01.dds is missing",
          "03-02.dds is missing", "and 2 more"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fs::path(m_dir) / "Media");
        LinkWorld();
        if (HasFatalFailure()) return;
        c.damage(*this);
        const std::string text = DamagedGameDataText();
        // Without a problem found the game would start and run on: the case ends here.
        ASSERT_NE(text, "");
        EXPECT_EQ(text.rfind("The game's data in " + m_dir + "Media/DATA is not whole", 0), 0u) << text;
        for (const std::string& s : c.said) EXPECT_NE(text.find("\n  " + s), std::string::npos) << s << "\n" << text;
        EXPECT_NE(text.find("./run.sh"), std::string::npos) << "how to make it";
        std::string err;
        EXPECT_EQ(RunGame(&err), 1);
        EXPECT_EQ(err, "PILOT TORVANE: " + text + "\n");
    }
}
