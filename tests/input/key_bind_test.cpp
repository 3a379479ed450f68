// The binding table, its start-up contents and the action names.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/key_bind.h"

namespace {

// One expected binding, in the order Get writes its three outputs: action, kind, code. An unbound
// slot reads back as {-1, -1, 0}.
struct Slot {
    int action, kind, code;
};

// The defaults fill slots 0 to 43 in this exact order, and the other 20 of the 64 slots stay
// unbound. One action may hold several slots: 91 has three codes, and 38 has one slot of each
// kind.
TEST(KeyBindTable, DefaultBindings) {
    // slot by slot: action, kind, code
    const Slot expected[44] = {
        {11, 1, 45}, {14, 1, 41}, {17, 1, 40}, {21, 1, 46}, {38, 1, 4},  {55, 1, 7},
        {12, 0, 79}, {13, 0, 81}, {15, 0, 80}, {16, 0, 72}, {18, 0, 75}, {19, 0, 77},
        {22, 0, 45}, {23, 0, 44}, {38, 0, 30}, {45, 0, 35}, {61, 0, 47}, {65, 0, 200},
        {66, 0, 208}, {67, 0, 203}, {68, 0, 205}, {71, 0, 59}, {72, 0, 60}, {73, 0, 61},
        {74, 0, 62}, {75, 0, 63}, {76, 0, 64}, {77, 0, 65}, {78, 0, 66}, {81, 0, 26},
        {82, 0, 27}, {85, 0, 200}, {86, 0, 208}, {87, 0, 203}, {88, 0, 205}, {91, 0, 21},
        {92, 0, 49}, {91, 0, 28}, {91, 0, 156}, {95, 0, 31}, {26, 0, 34}, {96, 0, 19},
        {97, 0, 33}, {98, 0, 48},
    };
    CKeyBindTable table;
    // Slot 50 lies past the defaults, so it reads back unbound only if SetDefaultKeyBinds empties
    // the table before filling it.
    table.Set(50, 1, 1, 1);  // leftovers are cleared first
    SetDefaultKeyBinds(table);
    for (int i = 0; i < 64; ++i) {
        // The outputs start at 7, a value no slot holds, so a Get that skipped writing one would
        // fail the comparison below.
        int a = 7, k = 7, c = 7;
        ASSERT_EQ(table.Get(i, &a, &k, &c), 1) << i;
        Slot want = i < 44 ? expected[i] : Slot{-1, -1, 0};
        EXPECT_EQ(a, want.action) << "slot " << i;
        EXPECT_EQ(k, want.kind) << "slot " << i;
        EXPECT_EQ(c, want.code) << "slot " << i;
    }
    // Index 64 is one past the last slot; Get rejects it with 0 even when every output pointer is
    // null.
    EXPECT_EQ(table.Get(64, nullptr, nullptr, nullptr), 0);
}

TEST(KeyBindTable, SetGetBoundsAndClear) {
    CKeyBindTable table;
    EXPECT_EQ(table.GetCount(), 64);
    // Both ends are probed: negative indices and a very large one. Set and Get each return 0 and
    // change nothing.
    for (int bad : {64, 65, -1, -64, 1 << 30}) {
        EXPECT_EQ(table.Set(bad, 1, 0, 2), 0) << bad;
        int a = 9, k = 9, c = 9;
        EXPECT_EQ(table.Get(bad, &a, &k, &c), 0) << bad;
        EXPECT_EQ(a, 9);  // outputs untouched
    }
    for (int i = 0; i < 64; ++i) {
        int a, k, c;
        ASSERT_EQ(table.Get(i, &a, &k, &c), 1);
        EXPECT_EQ(a, -1);
        EXPECT_EQ(k, -1);
        EXPECT_EQ(c, 0);
    }
    // The first and last valid slots, 0 and 63, both accept writes; the same action and code may
    // appear with different kinds.
    EXPECT_EQ(table.Set(0, 22, 0, 45), 1);
    EXPECT_EQ(table.Set(63, 11, 1, 45), 1);
    int a, k, c;
    table.Get(63, &a, &k, &c);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(c, 45);
    int only = 0;
    // A null output pointer skips that field, so a caller can ask for the action alone.
    EXPECT_EQ(table.Get(0, &only, nullptr, nullptr), 1);
    EXPECT_EQ(only, 22);
    // Clear returns every slot to the unbound state that a new table starts with.
    table.Clear();
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(table.Get(i, &a, &k, &c), 1);
        EXPECT_EQ(a, -1);
        EXPECT_EQ(k, -1);
        EXPECT_EQ(c, 0);
    }
}

// The ids run from 11 to 98 with gaps, so the table index and the id differ. GetEntry takes the
// index, and GetID takes the full name with its INPUT_ACTION_ prefix.
TEST(ActionNameList, AllFiftyTwoNames) {
    CActionNameList list;
    ASSERT_EQ(list.GetCount(), 52);
    // The names the controller file may use, with their numbers, in table order.
    const struct {
        const char* name;
        int id;
    } expected[52] = {
        {"YAW", 11}, {"YAW_LEFT", 12}, {"YAW_RIGHT", 13}, {"PITCH", 14}, {"PITCH_UP", 15},
        {"PITCH_DOWN", 16}, {"ROLL", 17}, {"ROLL_LEFT", 18}, {"ROLL_RIGHT", 19}, {"THROTTLE", 21},
        {"THROTTLE_UP", 22}, {"THROTTLE_DOWN", 23}, {"THROTTLE_AB", 24}, {"SPEED_BRAKE", 25},
        {"GEAR_BRAKE", 26}, {"TRIGGER", 31}, {"RELEASE", 32}, {"DECOY", 33}, {"ARM_MODE", 34},
        {"LOCK_CHANGE", 35}, {"RADER_RANGE", 36}, {"GUN_MODE", 37}, {"AIRBRAKE", 38},
        {"RADER_RANGE_OUT", 41}, {"RADER_RANGE_IN", 42}, {"RADER_SIZE_LARGE", 43},
        {"RADER_SIZE_SMALL", 44}, {"HUD_SWITCH", 45}, {"CHARGE_ARMAMENTS", 51}, {"PAUSE", 55},
        {"SKIP", 56}, {"VIEW_CHANGE", 61}, {"VIEW_CHANGE_F1", 71}, {"VIEW_CHANGE_F2", 72},
        {"VIEW_CHANGE_F3", 73}, {"VIEW_CHANGE_F4", 74}, {"VIEW_CHANGE_F5", 75}, {"VIEW_CHANGE_F6", 76},
        {"VIEW_CHANGE_F7", 77}, {"VIEW_CHANGE_F8", 78}, {"VIEW_ZOOM_IN", 81}, {"VIEW_ZOOM_OUT", 82},
        {"VIEW_CHANGE_UP", 85}, {"VIEW_CHANGE_DOWN", 86}, {"VIEW_CHANGE_LEFT", 87},
        {"VIEW_CHANGE_RIGHT", 88}, {"YES", 91}, {"NO", 92}, {"IGNITION", 95}, {"FLAP_UP", 96},
        {"FLAP_DOWN", 97}, {"VOR_CHANGE", 98},
    };
    // Each entry is checked three ways: its stored name, its stored id, and a lookup by that name.
    for (int i = 0; i < 52; ++i) {
        const std::string name = std::string("INPUT_ACTION_") + expected[i].name;
        const CActionName* e = list.GetEntry(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::string(e->szName), name) << i;
        EXPECT_EQ(e->iID, expected[i].id) << name;
        EXPECT_EQ(list.GetID(name.c_str()), expected[i].id) << name;
    }
    // This loop bounds on GetCount rather than 52, so any entry beyond the expected list would
    // also have to look itself up by name.
    for (int i = 0; i < list.GetCount(); ++i) {
        const CActionName* e = list.GetEntry(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(list.GetID(e->szName), e->iID) << e->szName;
    }
    // Indices outside 0 to 51 yield a null entry rather than a fault.
    EXPECT_EQ(list.GetEntry(52), nullptr);
    EXPECT_EQ(list.GetEntry(-1), nullptr);
}

TEST(ActionNameList, LookUps) {
    CActionNameList list;
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"INPUT_ACTION_YAW", 11},
        {"INPUT_ACTION_THROTTLE_UP", 22},
        {"INPUT_ACTION_VIEW_CHANGE_RIGHT", 88},  // 30 characters
        {"INPUT_ACTION_CHARGE_ARMAMENTS", 51},
        {"INPUT_ACTION_VOR_CHANGE", 98},
        {"INPUT_ACTION_yaw", 0},       // letter case counts
        {"", 0},
        {"INPUT_ACTION_YAW ", 0},      // exact match only
        {" INPUT_ACTION_YAW", 0},
        {"INPUT_ACTION_", 0},
        {"INPUT_ACTION_VIEW_CHANGE_RIGHTX", 0},   // 31 characters, no such name
        {"INPUT_ACTION_VIEW_CHANGE_RIGHT__", 0},  // 32 characters
    };
    // An unknown name gives 0. Every real id is at least 11, so 0 cannot be mistaken for a match.
    for (const auto& c : cases) EXPECT_EQ(list.GetID(c.name), c.id) << '"' << c.name << '"';
    // A null name is treated like an unknown one and gives 0.
    EXPECT_EQ(list.GetID(nullptr), 0);
    // A very long name whose first 31 characters are a real name: never matched, never copied.
    std::string longName = std::string("INPUT_ACTION_YAW") + std::string(5000, 'X');
    EXPECT_EQ(list.GetID(longName.c_str()), 0);
}

}  // namespace
