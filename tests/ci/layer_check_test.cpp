// The module-layer check (scripts/check_layers.sh) on small trees of made-up modules: it fails on
// an include its module's CMake dependencies do not allow, follows the dependencies through
// other modules, and still fails on a higher module and on modules side by side; the
// repository's own tree passes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

// The script is run with a folder of made-up modules as its one argument, or with no argument at
// all in TheRepositoryPasses.
const std::string kScript = std::string(TORVANE_SOURCE_DIR) + "/scripts/check_layers.sh";

// Parent folders are made first so a case can add a file to any module folder; the stream
// truncates, so a case's CMakeLists.txt replaces the base tree's one.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A tree of modules, each with a header and a source that includes its dependencies' headers.
void WriteBaseTree(const fs::path& root) {
    // Each pair is a module and its space-separated DEPS, and every dependency is a module listed
    // earlier. That gives the order the check's "higher module" messages are tested against.
    const std::vector<std::pair<std::string, std::string>> modules = {
        {"platform", ""},          {"engine", "platform"},      {"state", "engine"},
        {"world", "engine"},       {"panel", "engine state"},   {"worlddraw", "engine state world"},
        {"aircraft", "worlddraw panel"}, {"flightscene", "aircraft"}, {"lessons", "flightscene"},
    };
    for (const auto& [mod, deps] : modules) {
        // For example, panel gets "torvane_module(panel DEPS engine state)", and platform, with no
        // dependencies, gets "torvane_module(platform)".
        Write(root / mod / "CMakeLists.txt",
              "# module " + mod + "\ntorvane_module(" + mod + (deps.empty() ? "" : " DEPS " + deps) + ")\n");
        Write(root / mod / (mod + ".h"), "#pragma once\n");
        // Every source includes its own header and one header per dependency, so the base tree
        // uses each allowed edge and passes as it is.
        std::string source = "#include \"" + mod + "/" + mod + ".h\"\n";
        size_t at = 0;
        // Splits deps on single spaces. For "engine state": at=0 gives end=6 and "engine", then
        // at=7; find fails, so end=12 gives "state", and at=13 ends the loop. An empty string
        // never enters the loop.
        while (at < deps.size()) {
            const size_t end = deps.find(' ', at) == std::string::npos ? deps.size() : deps.find(' ', at);
            const std::string dep = deps.substr(at, end - at);
            source += "#include \"" + dep + "/" + dep + ".h\"\n";
            at = end + 1;
        }
        Write(root / mod / (mod + ".cpp"), source);
    }
}

}  // namespace

TEST(LayerCheck, FailsOnAnIncludeItsModulesDependenciesDoNotAllow) {
    struct Case {
        const char* what;
        const char* file;   // written into the base tree (empty: the base tree as it is)
        const char* text;
        bool passes;
        const char* says;   // a line the check must print
    } cases[] = {
        {"the base tree", "", "", true, "layers: every module includes only"},
        {"panel includes worlddraw, which panel's dependencies do not name", "panel/more.cpp",
         "#include \"worlddraw/worlddraw.h\"\n", false,
         "layers: panel/more.cpp includes a header of worlddraw, which panel/CMakeLists.txt does not name"},
        {"lessons includes engine, named through flightscene and aircraft", "lessons/more.cpp",
         "#include \"engine/engine.h\"\n#include \"world/world.h\"\n", true, "layers: every module includes only"},
        {"engine includes lessons, a higher module", "engine/more.cpp", "#include \"lessons/lessons.h\"\n", false,
         "layers: engine/more.cpp includes a header of lessons, a higher module"},
        {"state includes world beside it", "state/more.h", "#include \"world/world.h\"\n", false,
         "layers: state/more.h includes a header of world (state, world and flight stand side by side)"},
        {"panel's dependencies over several lines, with patterns left out", "panel/CMakeLists.txt",
         "torvane_module(panel  # the gauges\n  DEPS engine\n       state  # records\n  EXCLUDE \"(worlddraw)\" "
         "\"/x\\\\.cpp$\")\n",
         true, "layers: every module includes only"},
        {"a dependency that is no module", "panel/CMakeLists.txt", "torvane_module(panel DEPS engine state gauges)\n",
         false, "layers: panel/CMakeLists.txt names gauges, which is no module"},
        {"a dependency on a higher module", "world/CMakeLists.txt", "torvane_module(world DEPS engine lessons)\n", false,
         "layers: world/CMakeLists.txt names lessons, a higher module"},
        {"a module without its torvane_module call", "world/CMakeLists.txt", "add_library(world STATIC world.cpp)\n",
         false, "layers: world/CMakeLists.txt makes no torvane_module(world ...)"},
    };
    // Each case gets a fresh tree at the same pid-named path, so one case's extra file never leaks
    // into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = fs::temp_directory_path() / ("torvane-layers-" + std::to_string(::getpid()));
        fs::remove_all(root);
        WriteBaseTree(root);
        // An empty file name keeps the base tree; otherwise the text adds a file or overwrites a
        // module's CMakeLists.txt.
        if (*c.file != '\0') Write(root / c.file, c.text);
        const test_support::ChildResult r = test_support::RunProgram("/bin/bash", {kScript, root.string()}, {});
        // Only the exit code's being zero is compared with passes, and c.says must appear
        // somewhere in the script's message, which holds its printed lines.
        ASSERT_TRUE(r.exited) << r.message;
        EXPECT_EQ(r.code == 0, c.passes) << r.message;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        fs::remove_all(root);
    }
}

// Here the check runs without a folder argument and no extra environment, and it must exit zero.
TEST(LayerCheck, TheRepositoryPasses) {
    const test_support::ChildResult r = test_support::RunProgram("/bin/bash", {kScript}, {});
    ASSERT_TRUE(r.exited) << r.message;
    EXPECT_EQ(r.code, 0) << r.message;
}
