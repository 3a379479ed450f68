// Worlds generated for the test: the same bytes every time; in a whole world every airfield's
// starts and points, the runway table complete; and a broken file found by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/util/data_list.h"
#include "tests/support/sanitizer.h"
#include "tests/worlddata/world_data_fixture.h"
#include "tools/worldgen/world_check.h"

using namespace worlddata;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Every file under a folder, by its path relative to the folder.
std::map<std::string, std::vector<uint8_t>> Files(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = ReadAll(e.path());
    return out;
}

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/torvane_world_XXXXXX";
        const char* d = mkdtemp(tmpl);
        path = d ? d : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

// One full world, generated once for the suite.
class FullWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        generated = RunGenerator((dir->path / "Media/DATA").string(), "full");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(generated) << "the generator failed on the full world"; }
    static TempDir* dir;
    static bool generated;
};
TempDir* FullWorld::dir = nullptr;
bool FullWorld::generated = false;

}  // namespace

// A second run into a folder of its own gives every file of the first, the one the build wrote
// beside the game (the same profile), byte for byte. The build's cache index of the spoken
// voices is left out: it keeps the entries of every earlier build. The list of the files is
// the build's own, written again once the demo recordings and the effects were added: every
// file the generator listed is in it as it listed it, and the new folder measures up to its
// list. In the sanitizer build the build's own run of the generator is its run under the
// sanitizers.
TEST(Generator, GeneratingAgainGivesTheBuildsBytes) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer build runs the generator once, when it builds";
    TempDir a;
    ASSERT_TRUE(RunGenerator((a.path / "Media/DATA").string(), TORVANE_WORLD));
    const fs::path built = fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA";
    const auto fresh = Files(a.path / "Media/DATA");
    // The small world: 16 tiles and their textures, the runway textures, the pavement, the
    // placeholders (the full one more).
    EXPECT_GE(fresh.size(), 16u * 2 + 5 + 1 + 2);
    for (const auto& [name, bytes] : fresh) {
        if (name == "VOICES.IDX" || name == data_list::kListName) continue;
        EXPECT_TRUE(bytes == ReadAll(built / name)) << name << " differs between two runs";
    }

    std::vector<data_list::Entry> listed, builtListed;
    std::string why;
    const auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    ASSERT_TRUE(data_list::Parse(text(fresh.at(data_list::kListName)), &listed, &why)) << why;
    ASSERT_TRUE(data_list::Parse(text(ReadAll(built / data_list::kListName)), &builtListed, &why)) << why;
    EXPECT_EQ(listed.size(), fresh.size() - 1) << "every file but the list";
    std::map<std::string, data_list::Entry> byPath;
    for (const data_list::Entry& e : builtListed) byPath[e.path] = e;
    for (const data_list::Entry& e : listed) {
        if (e.path == "VOICES.IDX") continue;
        const auto it = byPath.find(e.path);
        ASSERT_NE(it, byPath.end()) << e.path << " is not in the build's list";
        EXPECT_EQ(it->second.size, e.size) << e.path;
        EXPECT_EQ(it->second.digest, e.digest) << e.path;
    }
    for (const char* later : {"ReplayData00.sav", "ReplayData01.sav", "EFFECT/PCQD00.sha"})
        EXPECT_EQ(byPath.count(later), 1u) << later << " is not in the build's list";
    const data_list::Problems problems = data_list::Check((a.path / "Media/DATA/").string(), 3);
    EXPECT_TRUE(problems.empty()) << data_list::English(problems.first[0]);
}

TEST(Generator, RefusesAnUnknownProfile) {
    TempDir a;
    EXPECT_FALSE(RunGenerator((a.path / "Media/DATA").string(), "medium"));
    EXPECT_FALSE(std::filesystem::exists(a.path / "Media/DATA/372511.BSO"));
}

namespace {

// A free flight finds every runway point and every start on its ground.
void CheckRunwaysAndStarts(const fs::path& root) {
    LoadedWorld world(root.string() + "/", 0);
    ASSERT_EQ(world.loadedRows.size(), 37u);
    EXPECT_EQ(world.buildResult, 1);
    EXPECT_EQ(g_RunwayTable.GetCount(), 10);
    // The course direction of each runway points from the far course point back over its own
    // approach, and the glide point of a landing direction lies on its approach side of the
    // middle.
    for (int r = 0; r < 10; ++r) {
        CVec3 glide, course, dir;
        ASSERT_EQ(g_RunwayTable.Get(r, &glide, &course, &dir), 1);
        CVec3 other;
        g_RunwayTable.Get(r ^ 1, &other, nullptr, nullptr);
        EXPECT_GT((glide.x - other.x) * dir.x + (glide.z - other.z) * dir.z, 1000.0f) << "runway " << r;
    }
    struct Start {
        const char* what;
        float x, z, ground;
        const char* zonePrefix;
    };
    const Start starts[] = {
        {"airfield 1", 55598.17f, -5228.589f, 42.6f, "MIC"},
        {"airfield 2, group A", -4607.24f, -21026.16f, 9.4f, "TRC"},
        {"airfield 2, others", -4609.46f, -21031.14f, 9.4f, "TRC"},
        {"airfield 3, group A", -56204.01f, -54330.64f, 26.2f, "ISC"},
        {"airfield 3, jets", -56186.76f, -54310.48f, 26.2f, "ISC"},
        {"airfield 4, group A", -95020.85f, -86113.45f, 13.1f, "HTC"},
        {"airfield 4, jets", -95012.88f, -86094.59f, 13.1f, "HTC"},
        {"airfield 4, others", -95021.24f, -86115.09f, 13.1f, "HTC"},
        {"airfield 0, jets", 39678.36f, 399.8815f, 7.6f, "SHC"},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        EXPECT_NEAR(GetGroundHeight(s.x, 0, s.z), s.ground, 1e-3f);
        const std::string p = s.zonePrefix;
        const CVec3 pos(s.x, 0, s.z);
        EXPECT_EQ(IsInArea((p + "00001").c_str(), pos) + IsInArea((p + "00002").c_str(), pos) +
                      IsInArea((p + "00003").c_str(), pos) > 0, true);
    }
    for (unsigned k = 0; k < 5; ++k) {
        CVec3 p;
        ASSERT_EQ(g_AirportPoints.Get(k, &p), 1);
        EXPECT_TRUE(p.x != 0.0f || p.z != 0.0f) << "airfield " << k;
    }
    // The far end of airfield 3's runway lies on the tile south of it, which takes its ground.
    EXPECT_NEAR(GetGroundHeight(-57700.0f, 0, -56080.0f), 26.2f, 1e-3f);
}

// The generator's own checks pass on both tile sets.
void CheckGeneratorsChecksPass(const fs::path& root) {
    EXPECT_EQ(worldgen::CheckWorld((root / "Media/DATA").string()),
              std::vector<std::string>{});
}

// A damaged world is reported with the name of the file, not found later by a crash.
void CheckDamagedTilesAreNamed(const fs::path& root) {
    struct Case {
        const char* file;
        bool truncate;  // else removed
    };
    const Case cases[] = {{"372511.BSO", true}, {"372521.BSO", false}, {"362306.BSO", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir copy;
        fs::copy(root, copy.path, fs::copy_options::recursive);
        const fs::path victim = copy.path / "Media/DATA" / c.file;
        if (c.truncate) {
            const std::vector<uint8_t> bytes = ReadAll(victim);
            std::ofstream(victim, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), 100);
        } else {
            fs::remove(victim);
        }
        const std::vector<std::string> faults =
            worldgen::CheckWorld((copy.path / "Media/DATA").string());
        bool named = false;
        for (const std::string& f : faults) named = named || f.find(c.file) != std::string::npos;
        EXPECT_TRUE(named) << "no fault names the file; faults: " << faults.size();
    }
}

}  // namespace

// The three read one full world: it takes minutes to generate in the sanitizer build, and each
// test runs in a process of its own.
TEST_F(FullWorld, RunwaysAndStartsOnTheirGroundTheGeneratorsChecksAndADamagedTileNamed) {
    {
        SCOPED_TRACE("runway points and starts");
        CheckRunwaysAndStarts(dir->path);
    }
    {
        SCOPED_TRACE("the generator's checks");
        CheckGeneratorsChecksPass(dir->path);
    }
    {
        SCOPED_TRACE("a damaged tile");
        CheckDamagedTilesAreNamed(dir->path);
    }
}
