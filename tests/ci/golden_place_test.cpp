// A golden picture the frame does not match: the frame goes into the test program's build folder
// and the failure names it; nothing is written beside the expected pictures in the source tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace fs = std::filesystem;

TEST(GoldenPictures, AMismatchWritesTheFrameIntoTheBuildFolder) {
    // Comparisons, even where the environment asks for new golden pictures.
    const char* update = std::getenv("TORVANE_UPDATE_GOLDEN");
    const std::string updateWas = update != nullptr ? update : "";
    unsetenv("TORVANE_UPDATE_GOLDEN");
    const fs::path dir = fs::temp_directory_path() / ("torvane-golden-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::vector<uint32_t> white(16, 0xFFFFFFFFu), black(16, 0xFF000000u), wide(32, 0xFFFFFFFFu);
    golden::WritePng(dir / "differs.png", black, 4, 4);
    golden::WritePng(dir / "wider.png", wide, 8, 4);
    golden::WritePng(dir / "same.png", white, 4, 4);
    struct Case {
        const char* name;
        bool matches;
    } cases[] = {{"differs", false}, {"wider", false}, {"missing", false}, {"same", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path actual = fs::path(TORVANE_GOLDEN_ACTUAL_DIR) / (std::string(c.name) + ".actual.png");
        fs::remove(actual);
        const std::string diff = golden::Compare(dir, c.name, white, 4, 4);
        EXPECT_EQ(diff.empty(), c.matches) << diff;
        EXPECT_EQ(fs::exists(actual), !c.matches) << actual;
        if (!c.matches) {
            EXPECT_NE(diff.find(actual.string()), std::string::npos) << diff;
        }
        fs::remove(actual);
    }
    // Only the expected pictures are in their folder.
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"differs.png", "same.png", "wider.png"}));
    fs::remove_all(dir);
    if (update != nullptr) setenv("TORVANE_UPDATE_GOLDEN", updateWas.c_str(), 1);
}
