// The README's two commands, ./run.sh and ./test.sh, run one after the other in one clone as a
// player and a developer would run them: each builds in a folder of its own, so no option of one
// (warnings as errors, the world's size, the generator) reaches the other's build, and neither
// throws away what the other built; the game's first build of its own takes along the saves of
// the folder it was built in before. The commands run on a copy of the clone's scripts with
// stand-ins for cmake, ctest and ninja (tests/ci/stub_tools) that keep each folder's cache as
// CMake does and note what every build saw.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TORVANE_SOURCE_DIR;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One "build|<folder>|generator=...|werror=...|world=..." line of the stand-in cmake.
struct Build {
    std::string folder;
    std::map<std::string, std::string> options;
};

Build ParseBuild(const std::string& line) {
    Build b;
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
    if (fields.size() > 1) b.folder = fields[1];
    for (size_t i = 2; i < fields.size(); ++i) {
        const size_t eq = fields[i].find('=');
        if (eq != std::string::npos) b.options[fields[i].substr(0, eq)] = fields[i].substr(eq + 1);
    }
    return b;
}

}  // namespace

TEST(BuildFolders, RunAndTestCommandsKeepOutOfEachOthersBuild) {
    const fs::path root = fs::temp_directory_path() / ("torvane-commands-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "stubs");
    fs::copy_file(kSource / "run.sh", root / "run.sh");
    fs::copy_file(kSource / "test.sh", root / "test.sh");
    fs::copy(kSource / "scripts", root / "scripts");
    const fs::path stubs = kSource / "tests" / "ci" / "stub_tools";
    for (const char* tool : {"cmake", "ctest", "ninja"}) fs::copy_file(stubs / tool, root / "stubs" / tool);
    for (const char* step : {"setup.sh", "check_layers.sh"})
        fs::copy_file(stubs / "noop.sh", root / "scripts" / step, fs::copy_options::overwrite_existing);
    const fs::path log = root / "stub.log";
    const std::vector<std::pair<std::string, std::string>> env = {
        {"PATH", (root / "stubs").string() + ":" + std::getenv("PATH")},
        {"STUB_LOG", log.string()},
        {"TORVANE_CI", "1"},
        {"FUZZ_SECONDS", "1"},
    };

    // A player's saves from the time the game was built in the tests' folder.
    const fs::path oldSaves = root / "build/release/bin/Media/SAVE";
    const std::vector<std::string> saves = {"PlayerSave.SAV", "savegame.sav", "REPLAY01_01_A.sav"};
    fs::create_directories(oldSaves);
    for (const std::string& name : saves) std::ofstream(oldSaves / name) << name;
    std::ofstream(oldSaves / "notes.txt") << "not a save";
    const fs::path gameSaves = root / "build/game/bin/Media/SAVE";

    std::set<std::string> gameFolders, testFolders;
    size_t seen = 0;
    int step = 0;
    for (const char* command : {"run.sh", "test.sh", "run.sh", "test.sh"}) {
        const bool game = std::string(command) == "run.sh";
        const std::string what = "./" + std::string(command) + " (command " + std::to_string(++step) + ")";
        SCOPED_TRACE(what);
        // The player starts afresh before the game's second run: the old saves stay out.
        if (step == 3) fs::remove(gameSaves / "PlayerSave.SAV");
        const test_support::ChildResult r = test_support::RunProgram("/bin/bash", {(root / command).string()}, env);
        ASSERT_TRUE(r.exited && r.code == 0) << r.code << "\n" << r.message;
        if (step == 1) {
            // The game's first build takes the saves along; the old files stay where they were.
            for (const std::string& name : saves) {
                std::ifstream in(gameSaves / name);
                std::string text;
                in >> text;
                EXPECT_EQ(text, name) << name << " was not copied";
                EXPECT_TRUE(fs::exists(oldSaves / name)) << name;
            }
            EXPECT_FALSE(fs::exists(gameSaves / "notes.txt"));
        }
        if (step == 3) {
            EXPECT_FALSE(fs::exists(gameSaves / "PlayerSave.SAV")) << "the old pilots came back";
        }
        std::ifstream in(log);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::string> lines = Lines(all.substr(seen));
        seen = all.size();

        std::set<std::string> built, tested, ran;
        for (const std::string& line : lines) {
            EXPECT_NE(line.rfind("from-scratch ", 0), 0u) << "a build folder lost its cache and builds everything again: " << line;
            if (line.rfind("build|", 0) == 0) {
                Build b = ParseBuild(line);
                built.insert(b.folder);
                EXPECT_EQ(b.options["generator"], "Ninja") << line;
                if (game) {
                    EXPECT_NE(b.options["werror"], "ON") << "the game's build stops at a warning: " << line;
                    EXPECT_EQ(b.options["world"], "full") << line;
                } else {
                    EXPECT_EQ(b.options["werror"], "ON") << "the test run lets a warning pass: " << line;
                    EXPECT_EQ(b.options["world"], "small") << "the tests read another world: " << line;
                }
            } else if (line.rfind("ctest ", 0) == 0) {
                tested.insert(line.substr(6));
            } else if (line.rfind("game ", 0) == 0) {
                ran.insert(line.substr(5));
            }
        }
        if (game) {
            EXPECT_EQ(built.size(), 1u) << all;
            EXPECT_EQ(ran, built) << "the game started is not the one built";
            gameFolders.insert(built.begin(), built.end());
        } else {
            EXPECT_EQ(built.size(), 2u) << "a plain and a sanitizer build\n" << all;
            EXPECT_EQ(tested, built) << "the tests ran in other folders than were built";
            EXPECT_TRUE(ran.empty());
            testFolders.insert(built.begin(), built.end());
        }
    }
    for (const std::string& folder : gameFolders) {
        EXPECT_EQ(testFolders.count(folder), 0u) << folder << " is built by both commands";
    }
    EXPECT_EQ(gameFolders.size(), 1u) << "the game is built in one folder every time";
    fs::remove_all(root);
}
