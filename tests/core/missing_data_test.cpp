// The game without its data folders, or with data made only in part: one message, in Japanese
// and in English, names the missing folder or the first damaged files and how to make the
// data, and the program stops with a non-zero code before it opens a window. The message is
// broken into lines a 640-pixel screen shows whole, however long the install folder.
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
#include "platform/sys/message_box.h"
#include "platform/sys/text_wrap.h"
#include "tests/support/box_lines.h"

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
        const plat::BoxText text = MissingGameDataText();
        const std::string folder = m_dir + c.missing;
        EXPECT_EQ(text.english.rfind("The folder " + folder + " is missing", 0), 0u) << c.what << ": " << text.english;
        EXPECT_EQ(text.japanese.rfind("ゲームのデータのフォルダ（" + folder + "）が見つからないか", 0), 0u)
            << c.what << ": " << text.japanese;
        for (const std::string& told : {text.japanese, text.english})
            EXPECT_NE(told.find("./run.sh"), std::string::npos) << c.what << ": how to make it";
        std::string err;
        EXPECT_EQ(RunGame(&err), 1) << c.what;
        // One message, and nothing else: the game stopped before it started anything.
        EXPECT_EQ(err, "PILOT TORVANE: " + plat::StopBoxText(text) + "\n") << c.what;
    }
    // With both folders the game has what it needs.
    fs::remove(m_dir + "Media/DATA");
    fs::create_directories(m_dir + "Media/DATA");
    EXPECT_TRUE(MissingGameDataText().empty());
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

    // Into the program folder dir (the test's own by default).
    void LinkWorld(const std::string& dir = {}) {
        const fs::path built = fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA";
        m_data = fs::path(dir.empty() ? m_dir : dir) / "Media" / "DATA";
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
    EXPECT_TRUE(DamagedGameDataText().empty()) << "the build's own data";
    struct Case {
        const char* what;
        void (*damage)(DamagedData& t);
        std::vector<std::string> said;
        std::vector<std::string> japanese;  // the same, as the Japanese lines say it
    };
    const Case cases[] = {
        {"an empty data folder",
         [](DamagedData& t) {
             for (const auto& e : fs::directory_iterator(t.m_data)) fs::remove_all(e.path());
         },
         {"FILELIST.TXT, the list of its files, is missing"},
         {"ファイルの一覧 FILELIST.TXT がありません"}},
        {"no list", [](DamagedData& t) { t.Unlink("FILELIST.TXT"); }, {"FILELIST.TXT, the list of its files, is missing"},
         {"ファイルの一覧 FILELIST.TXT がありません"}},
        {"a removed texture", [](DamagedData& t) { t.Unlink("caution.dds"); }, {"caution.dds is missing"},
         {"caution.dds がありません"}},
        {"a tile cut short",
         [](DamagedData& t) { t.Write("372511.BSO", t.Unlink("372511.BSO").substr(0, 100)); },
         {"372511.BSO has the wrong size (100 bytes where the list has "},
         {"372511.BSO の大きさが違います（一覧では "}},
        {"a zero-filled tile of its size",
         [](DamagedData& t) { t.Write("372511.BSO", std::string(t.Unlink("372511.BSO").size(), '\0')); },
         {"372511.BSO has the wrong contents"},
         {"372511.BSO の中身が違います"}},
        {"a damaged list",
         [](DamagedData& t) { t.Write("FILELIST.TXT", t.Unlink("FILELIST.TXT").substr(0, 500)); },
         {"FILELIST.TXT, the list of its files, is damaged (line "},
         {"ファイルの一覧 FILELIST.TXT が壊れています（line "}},
        {"seven textures gone",
         [](DamagedData& t) {
             for (const char* n : {"00-01.dds", "01-01.dds", "01-03.dds", "03-01.dds", "03-02.dds", "03-03.dds", "caution.dds"})
                 t.Unlink(n);
         },
         {"00-01.dds is missing", "01-01.dds is missing", "01-03.dds is missing", "03-01.dds is missing",
          "03-02.dds is missing", "and 2 more"},
         {"00-01.dds がありません", "03-02.dds がありません", "ほか 2 件"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fs::path(m_dir) / "Media");
        LinkWorld();
        if (HasFatalFailure()) return;
        c.damage(*this);
        const plat::BoxText text = DamagedGameDataText();
        // Without a problem found the game would start and run on: the case ends here.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.english.rfind("The game's data in " + m_dir + "Media/DATA is not whole", 0), 0u) << text.english;
        EXPECT_EQ(text.japanese.rfind("ゲームのデータ（" + m_dir + "Media/DATA）がそろっていないため", 0), 0u)
            << text.japanese;
        for (const std::string& s : c.said) EXPECT_NE(text.english.find("\n  " + s), std::string::npos) << s << "\n" << text.english;
        for (const std::string& s : c.japanese)
            EXPECT_NE(text.japanese.find("\n  " + s), std::string::npos) << s << "\n" << text.japanese;
        EXPECT_NE(text.english.find("./run.sh"), std::string::npos) << "how to make it";
        EXPECT_NE(text.japanese.find("./run.sh"), std::string::npos) << "how to make it";
        std::string err;
        EXPECT_EQ(RunGame(&err), 1);
        EXPECT_EQ(err, "PILOT TORVANE: " + plat::StopBoxText(text) + "\n");
    }
}

// A game installed deep in a player's folders: the folder is too long for a line, and each
// message still fits a 640-pixel screen, the folder broken after a '/' and read whole again,
// each command to make the data whole on its line, in both languages.
TEST_F(DamagedData, ALongInstallFolderIsBrokenIntoLinesThatFit) {
    std::string program = m_dir + "a-player-s-own-games/installed-from-source/";
    program += std::string(110 - 1 - program.size(), 'x') + "/";
    ASSERT_EQ(program.size(), 110u);
    const std::string folder = program + "Media/DATA";
    struct Case {
        const char* what;
        void (*make)(DamagedData& t, const std::string& program);
        plat::BoxText (*text)();
    };
    const Case cases[] = {
        {"no data folder", [](DamagedData&, const std::string& program) { fs::create_directories(program + "Media"); },
         &MissingGameDataText},
        {"a texture gone",
         [](DamagedData& t, const std::string& program) {
             t.LinkWorld(program);
             t.Unlink("caution.dds");
         },
         &DamagedGameDataText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fs::path(m_dir) / "a-player-s-own-games");
        fs::create_directories(program);
        plat::SetProgramDir(program);
        c.make(*this, program);
        if (HasFatalFailure()) return;
        const plat::BoxText text = c.text();
        ASSERT_FALSE(text.empty());
        const std::string box = plat::StopBoxText(text);
        const std::vector<std::string> lines = test_support::Lines(box);
        for (const std::string& line : lines) EXPECT_LE(plat::DisplayColumns(line), plat::kBoxColumns) << line;
        // The Japanese first, then the English, each naming the folder whole.
        const size_t english = box.find("\n\n" + test_support::Lines(plat::WrapText(text.english, plat::kBoxColumns))[0]);
        ASSERT_NE(english, std::string::npos) << box;
        for (const std::string& part : {box.substr(0, english), box.substr(english)}) {
            EXPECT_NE(test_support::JoinedAfterSlashes(part).find(folder), std::string::npos) << part;
            size_t runSh = 0, cmake = 0;
            for (const std::string& line : test_support::Lines(part)) {
                runSh += line.find("./run.sh") != std::string::npos;
                cmake += line.find("cmake --build") != std::string::npos;
            }
            EXPECT_EQ(runSh, 1u) << part;
            EXPECT_EQ(cmake, 1u) << part;
        }
        std::string err;
        EXPECT_EQ(RunGame(&err), 1);
        EXPECT_EQ(err, "PILOT TORVANE: " + box + "\n");
    }
    plat::SetProgramDir(m_dir);
}
