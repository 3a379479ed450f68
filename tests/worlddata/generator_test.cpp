// The generator refuses to write pictures without their text, leaves no list behind a
// generation that failed, and tells the build when the data folder no longer measures up to its
// list, so that the build makes it again.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/util/data_list.h"

namespace fs = std::filesystem;

namespace {

class GeneratorRun : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/torvane-gen-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_data = m_dir / "Media" / "DATA";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // The generator's exit code with these arguments (and environment settings before it), and
    // what it wrote to stdout and stderr.
    int Run(const std::string& env, const std::string& args, std::string* out) {
        const fs::path said = m_dir / "said.txt";
        const std::string cmd = env + " \"" + TORVANE_WORLDGEN + "\" " + args + " > \"" + said.string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(said);
        *out = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        fs::remove(said);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_dir, m_data;
};

}  // namespace

// Without a Japanese face the generator stops before it writes anything, where it used to exit 0
// with menus and briefing books that had no text in them. Fontconfig is pointed at a folder of
// the test's own: one with no face at all, and one with only a Latin face (what fontconfig
// offers when no Japanese one is installed).
TEST_F(GeneratorRun, FailsWithoutAJapaneseFontAndWritesNothing) {
    const fs::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(fs::exists(latin)) << latin << " (fonts-dejavu-core) stands in for a system without a Japanese face";
    struct Case {
        const char* what;
        const char* font;  // the one face in the folder, or none
        const char* said;
    };
    const Case cases[] = {
        {"no face at all", nullptr, "fontconfig found no face"},
        {"a Latin face only", "DejaVuSans.ttf", "DejaVuSans.ttf (DejaVu Sans) has no Japanese characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path fonts = m_dir / c.what;
        fs::create_directories(fonts);
        if (c.font != nullptr) fs::create_symlink(latin, fonts / c.font);
        const fs::path conf = m_dir / (std::string(c.what) + ".conf");
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                            << "<fontconfig><dir>" << fonts.string() << "</dir><cachedir>" << (m_dir / "cache").string()
                            << "</cachedir></fontconfig>\n";
        std::string said;
        EXPECT_EQ(Run("FONTCONFIG_FILE=\"" + conf.string() + "\"", "--out \"" + m_data.string() + "\" --profile small", &said), 1);
        EXPECT_NE(said.find("worldgen: no Japanese font: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find("fonts-ipafont-gothic"), std::string::npos) << "what to install: " << said;
        EXPECT_FALSE(fs::exists(m_data)) << "nothing is written";
    }
}

// A generation that stops part-way leaves no list, even where an earlier one left a list the
// old files still match: the game then refuses the folder instead of reading it blind.
TEST_F(GeneratorRun, AGenerationThatFailsLeavesNoList) {
    fs::create_directories(m_data);
    std::ofstream(m_data / "372512.BSO") << "an earlier generation's tile";
    std::string why;
    ASSERT_TRUE(data_list::WriteFor(m_data.string(), &why)) << why;
    // A folder where the generator writes its first tile.
    fs::create_directory(m_data / "372511.BSO");
    std::string said;
    EXPECT_EQ(Run("", "--out \"" + m_data.string() + "\" --profile small", &said), 1);
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(m_data / data_list::kListName));
}

// The build's check before it generates: a whole folder is left alone, a damaged one marked,
// with the reason said.
TEST_F(GeneratorRun, TheBuildsCheckMarksOnlyAFolderThatIsNotWhole) {
    fs::create_directories(m_data / "EFFECT");
    std::ofstream(m_data / "caution.dds") << "a caution";
    std::ofstream(m_data / "EFFECT" / "PCQD00.sha") << "an effect";
    std::string why;
    ASSERT_TRUE(data_list::WriteFor(m_data.string(), &why)) << why;
    const fs::path mark = m_dir / "damaged.mark";
    const fs::file_time_type listed = fs::last_write_time(m_data / data_list::kListName);
    const std::string args = "--out \"" + m_data.string() + "\" --check \"" + mark.string() + "\"";
    std::string said;
    // The first check makes the mark, dated before anything the build made, and the next leaves it.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Run("", args, &said), 0);
        EXPECT_EQ(said, "");
        ASSERT_TRUE(fs::exists(mark));
        EXPECT_LT(fs::last_write_time(mark), listed) << "check " << i;
    }

    fs::remove(m_data / "caution.dds");
    EXPECT_EQ(Run("", args, &said), 0);
    EXPECT_GE(fs::last_write_time(mark), listed);
    EXPECT_NE(said.find("(caution.dds is missing); it is made again"), std::string::npos) << said;

    fs::remove(mark);
    fs::remove(m_data / data_list::kListName);
    EXPECT_EQ(Run("", args, &said), 0);
    EXPECT_GE(fs::last_write_time(mark), listed);
    EXPECT_NE(said.find("FILELIST.TXT, the list of its files, is missing"), std::string::npos) << said;
}
