// The controller presets: the built-in tables of all five, the game pad 2 yaw axis of either
// screen, and the bindings taken from a controller file written here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/controller_def.h"
#include "engine/input/key_bind.h"
#include "menus/controller_presets.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"

namespace {

struct B {
    int action, kind, code;
    bool operator==(const B& o) const { return action == o.action && kind == o.kind && code == o.code; }
};
std::ostream& operator<<(std::ostream& os, const B& b) {
    return os << "{" << b.action << ", " << b.kind << ", 0x" << std::hex << b.code << std::dec << "}";
}

// Every slot up to the last used one; empty slots as {-1, -1, 0}.
std::vector<B> Slots(const CKeyBindTable& t) {
    std::vector<B> out;
    for (int i = 0; i < CKeyBindTable::kSlotCount; ++i) {
        int a = 0, k = 0, c = 0;
        t.Get(i, &a, &k, &c);
        out.push_back({a, k, c});
    }
    while (!out.empty() && out.back() == B{-1, -1, 0}) out.pop_back();
    return out;
}

// The keys kept by every preset, written out from the key list (not from the code's table).
const std::vector<B> kCommon = {
    {81, 0, 0x1A}, {82, 0, 0x1B}, {61, 0, 0x2F}, {85, 0, 0xC8}, {86, 0, 0xD0}, {87, 0, 0xCB},
    {88, 0, 0xCD}, {71, 0, 0x3B}, {72, 0, 0x3C}, {73, 0, 0x3D}, {74, 0, 0x3E}, {75, 0, 0x3F},
    {76, 0, 0x40}, {77, 0, 0x41}, {78, 0, 0x42}, {95, 0, 0x1F}, {26, 0, 0x22}, {96, 0, 0x13},
    {97, 0, 0x21}, {98, 0, 0x30}, {91, 0, 0x15}, {92, 0, 0x31}, {91, 0, 0x1C}, {91, 0, 0x9C},
};

std::vector<B> Join(std::vector<B> a, const std::vector<B>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<B> BuiltInExpected(int preset, int yaw3) {
    switch (preset) {
        case 0:
            return Join({{12, 0, 0x4F}, {13, 0, 0x51}, {15, 0, 0x50}, {16, 0, 0x48}, {18, 0, 0x4B}, {19, 0, 0x4D},
                         {22, 0, 0x2D}, {23, 0, 0x2C}, {38, 0, 0x1E}},
                        kCommon);
        case 1:
            return Join({{12, 0, 0x32}, {13, 0, 0x34}, {15, 0, 0x33}, {16, 0, 0x17}, {18, 0, 0x24}, {19, 0, 0x26},
                         {22, 0, 0x2D}, {23, 0, 0x2C}, {38, 0, 0x1E}},
                        kCommon);
        case 2:
            return Join({{11, 1, 0x2A}, {14, 1, 0x29}, {17, 1, 0x28}, {0, 1, 0x2E}, {38, 1, 0}, {26, 1, 1}, {95, 1, 2},
                         {55, 1, 3}, {96, 1, 4}, {97, 1, 5}, {98, 1, 6}, {0, 1, 7}, {22, 1, 0x30}, {23, 1, 0x32}},
                        kCommon);
        case 3:
            return Join({{11, 1, yaw3}, {14, 1, 0x29}, {17, 1, 0x28}, {0, 1, 0x2E}, {95, 1, 0}, {38, 1, 1}, {55, 1, 2},
                         {26, 1, 3}, {98, 1, 4}, {96, 1, 5}, {0, 1, 6}, {97, 1, 7}, {22, 1, 0x30}, {23, 1, 0x32}},
                        kCommon);
        default:
            return Join({{11, 1, 0x2D}, {14, 1, 0x29}, {17, 1, 0x28}, {21, 1, 0x2E}, {38, 1, 0}, {26, 1, 1}, {95, 1, 2},
                         {55, 1, 3}, {96, 1, 4}, {97, 1, 5}, {98, 1, 6}, {0, 1, 7}},
                        kCommon);
    }
}

TEST(ControllerPresets, BuiltInTablesOfEveryPresetFromBothScreens) {
    const size_t sizes[5] = {33, 33, 38, 38, 36};
    for (const int yaw3 : {kPreset3YawOnLoad, kPreset3YawInOptions}) {
        for (int p = 0; p < 5; ++p) {
            CKeyBindTable t;
            PresetOptions o;
            o.iPreset3YawAxis = yaw3;
            ASSERT_EQ(ApplyControllerPreset(t, nullptr, p, o), 1);
            const std::vector<B> got = Slots(t);
            EXPECT_EQ(got.size(), sizes[p]) << "preset " << p;
            EXPECT_EQ(got, BuiltInExpected(p, yaw3)) << "preset " << p << " yaw " << yaw3;
        }
    }
    // The two screens differ only in game pad 2's yaw: 0x2A on loading, 0x2D in the options.
    EXPECT_EQ(kPreset3YawOnLoad, 0x2A);
    EXPECT_EQ(kPreset3YawInOptions, 0x2D);
}

TEST(ControllerPresets, AnUnreadFileUsesTheBuiltInTables) {
    CControllerDef def;  // nothing read: version 0
    CKeyBindTable t;
    ASSERT_EQ(ApplyControllerPreset(t, &def, 1, PresetOptions{}), 1);
    EXPECT_EQ(Slots(t), BuiltInExpected(1, 0x2A));
}

TEST(ControllerPresets, OutOfRangePresetKeepsTheBindings) {
    CKeyBindTable t;
    ASSERT_EQ(ApplyControllerPreset(t, nullptr, 2, PresetOptions{}), 1);
    const std::vector<B> before = Slots(t);
    EXPECT_EQ(ApplyControllerPreset(t, nullptr, 5, PresetOptions{}), 0);
    EXPECT_EQ(ApplyControllerPreset(t, nullptr, -1, PresetOptions{}), 0);
    EXPECT_EQ(Slots(t), before);
}

TEST(ControllerPresets, ClearsWhatThePreviousPresetBound) {
    CKeyBindTable t;
    ASSERT_EQ(ApplyControllerPreset(t, nullptr, 2, PresetOptions{}), 1);
    ASSERT_EQ(ApplyControllerPreset(t, nullptr, 0, PresetOptions{}), 1);
    EXPECT_EQ(Slots(t).size(), 33u);  // slots 33..37 of the game pad emptied
}

class ControllerFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("torvane_presets_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Writes the file and reads it the way the screens do, by path.
    void Load(const std::string& text) {
        const std::filesystem::path p = m_dir / "CONTROLLER.DEF";
        std::ofstream(p, std::ios::binary) << text;
        ASSERT_TRUE(m_def.Load(p.string().c_str()));
        ASSERT_NE(m_def.GetVersion(), 0);
    }
    std::filesystem::path m_dir;
    CControllerDef m_def;
};

// A file with every section: each preset takes exactly its own section's lines in file order,
// keyboards as keys with nothing added, pads and joystick as controller inputs followed by the
// kept keys.
TEST_F(ControllerFile, EachPresetTakesItsOwnSection) {
    Load("#VER=0101\n"
         "#KEYBOARD1\nINPUT_ACTION_YAW_LEFT=2c\nINPUT_ACTION_YAW_RIGHT=2e\nINPUT_ACTION_PAUSE=19\n"
         "#GAMEPAD1\nINPUT_ACTION_ROLL=28\nINPUT_ACTION_PITCH=29\n"
         "#KEYBOARD2\nINPUT_ACTION_AIRBRAKE=30\n"
         "#JOYSTICK\nINPUT_ACTION_THROTTLE=2e\nINPUT_ACTION_GEAR_BRAKE=3\n"
         "#KEYBOARD1\nINPUT_ACTION_FLAP_UP=13\n");
    const std::vector<B> expected[5] = {
        {{12, 0, 0x2c}, {13, 0, 0x2e}, {55, 0, 0x19}, {96, 0, 0x13}},
        {{38, 0, 0x30}},
        Join({{17, 1, 0x28}, {14, 1, 0x29}}, kCommon),
        kCommon,  // an empty section still gets the keys, from slot 0
        Join({{21, 1, 0x2e}, {26, 1, 3}}, kCommon),
    };
    for (int p = 0; p < 5; ++p) {
        CKeyBindTable t;
        PresetOptions o;
        o.bLogPreset0 = 1;
        ASSERT_EQ(ApplyControllerPreset(t, &m_def, p, o), 1);
        EXPECT_EQ(Slots(t), expected[p]) << "preset " << p;
    }
}

TEST_F(ControllerFile, ASectionOfMoreThanSixtyFourLinesKeepsTheFirstSixtyFour) {
    std::string text = "#VER=1\n#GAMEPAD2\n";
    for (int i = 0; i < 70; ++i) text += "INPUT_ACTION_PAUSE=" + std::to_string(i % 8) + "\n";
    Load(text);
    CKeyBindTable t;
    ASSERT_EQ(ApplyControllerPreset(t, &m_def, 3, PresetOptions{}), 1);
    const std::vector<B> got = Slots(t);
    ASSERT_EQ(got.size(), 64u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], (B{55, 1, i % 8})) << i;
}

// A pilot's keyboard preset taken from a large controller file logs one line, not one per entry.
TEST_F(ControllerFile, ALargeFileLogsASummary) {
    std::string text = "#VER=1\n#KEYBOARD1\n";
    for (int i = 0; i < 5000; ++i) text += "INPUT_ACTION_PAUSE=" + std::to_string(i % 8) + "\n";
    text += "#KEYBOARD2\nINPUT_ACTION_PAUSE=19\n";
    Load(text);
    CKeyBindTable t;
    PresetOptions o;
    o.bLogPreset0 = 1;
    plat::DebugCapture log;
    ASSERT_EQ(ApplyControllerPreset(t, &m_def, 0, o), 1);
    ASSERT_EQ(log.Texts().size(), 1u) << log.All().substr(0, 400);
    EXPECT_EQ(log.All(),
              "*** ApplyControllerPreset() : keyboard 1 from the controller file: 5000 of its 5001 entries, 64 bound. \n");
    EXPECT_EQ(Slots(t).size(), 64u);
}

TEST(ControllerPresets, StartupBindingsComeBack) {
    CKeyBindTable startup, t;
    SetDefaultKeyBinds(startup);
    ASSERT_EQ(ApplyControllerPreset(t, nullptr, 1, PresetOptions{}), 1);
    ASSERT_NE(Slots(t), Slots(startup));
    RestoreStartupBindings(t);
    EXPECT_EQ(Slots(t), Slots(startup));
}

}  // namespace
