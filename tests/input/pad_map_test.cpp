// Key positions to key codes, and controller readings to the joystick state record.
#include <gtest/gtest.h>

#include <set>

#include "platform/input/dik.h"
#include "platform/input/pad_map.h"

using namespace di;

namespace {

// Window-system scan codes are USB usage numbers of key positions.
TEST(ScancodeTable, EveryKeyTheGameNames) {
    const struct {
        const char* key;
        int scancode;
        int dik;
    } keys[] = {
        {"A", 4, 0x1E},          {"B", 5, 0x30},          {"D", 7, 0x20},
        {"F", 9, 0x21},          {"G", 10, 0x22},         {"H", 11, 0x23},
        {"I", 12, 0x17},         {"J", 13, 0x24},         {"L", 15, 0x26},
        {"M", 16, 0x32},         {"N", 17, 0x31},         {"P", 19, 0x19},
        {"Q", 20, 0x10},         {"R", 21, 0x13},         {"S", 22, 0x1F},
        {"U", 24, 0x16},         {"V", 25, 0x2F},         {"X", 27, 0x2D},
        {"Y", 28, 0x15},         {"Z", 29, 0x2C},         {"1", 30, 0x02},
        {"8", 37, 0x09},         {"9", 38, 0x0A},         {"Return", 40, 0x1C},
        {"Escape", 41, 0x01},    {"Backspace", 42, 0x0E}, {"[", 47, 0x1A},
        {"]", 48, 0x1B},         {",", 54, 0x33},         {".", 55, 0x34},
        {"F1", 58, 0x3B},        {"F2", 59, 0x3C},        {"F3", 60, 0x3D},
        {"F4", 61, 0x3E},        {"F5", 62, 0x3F},        {"F6", 63, 0x40},
        {"F7", 64, 0x41},        {"F8", 65, 0x42},        {"Right", 79, 0xCD},
        {"Left", 80, 0xCB},      {"Down", 81, 0xD0},      {"Up", 82, 0xC8},
        {"Numpad Enter", 88, 0x9C}, {"Numpad 1", 89, 0x4F}, {"Numpad 2", 90, 0x50},
        {"Numpad 3", 91, 0x51},  {"Numpad 4", 92, 0x4B},  {"Numpad 6", 94, 0x4D},
        {"Numpad 8", 96, 0x48},  {"Left Ctrl", 224, 0x1D}, {"Left Shift", 225, 0x2A},
        {"Right Ctrl", 228, 0x9D}, {"Right Shift", 229, 0x36},
    };
    for (const auto& k : keys) EXPECT_EQ(DikFromScancode(k.scancode), k.dik) << k.key;
}

TEST(ScancodeTable, FullKeyboardIsCoveredOnce) {
    // Every position of a full-size keyboard (letters to the numeric pad, usages 4..99,
    // the ISO key 100, the modifiers 224..231) has a code; no two positions share one
    // except the two spellings of the key left of Return.
    std::set<int> seen;
    for (int sc = 4; sc <= 100; ++sc) {
        int dik = DikFromScancode(sc);
        EXPECT_NE(dik, 0) << "scancode " << sc;
        if (sc == 50) continue;
        EXPECT_TRUE(seen.insert(dik).second) << "scancode " << sc << " repeats " << dik;
    }
    for (int sc = 224; sc <= 231; ++sc) {
        int dik = DikFromScancode(sc);
        EXPECT_NE(dik, 0) << "scancode " << sc;
        EXPECT_TRUE(seen.insert(dik).second) << "scancode " << sc;
    }
    EXPECT_EQ(DikFromScancode(50), DikFromScancode(49));
    EXPECT_EQ(DikFromScancode(0), 0);
    EXPECT_EQ(DikFromScancode(-1), 0);
    EXPECT_EQ(DikFromScancode(100000), 0);
    EXPECT_EQ(DikFromScancode(107), 0);  // F16: no key code
}

TEST(PadMap, HatDirections) {
    const struct {
        uint8_t bits;
        DWORD pov;
    } cases[] = {
        {0, POV_CENTRED},
        {HAT_UP, 0},
        {HAT_UP | HAT_RIGHT, 4500},
        {HAT_RIGHT, 9000},
        {HAT_DOWN | HAT_RIGHT, 13500},
        {HAT_DOWN, 18000},
        {HAT_DOWN | HAT_LEFT, 22500},
        {HAT_LEFT, 27000},
        {HAT_UP | HAT_LEFT, 31500},
        {HAT_UP | HAT_DOWN, POV_CENTRED},
        {HAT_LEFT | HAT_RIGHT, POV_CENTRED},
        {HAT_UP | HAT_DOWN | HAT_RIGHT, 9000},
        {HAT_UP | HAT_DOWN | HAT_LEFT | HAT_RIGHT, POV_CENTRED},
    };
    for (const auto& c : cases) EXPECT_EQ(PovFromHat(c.bits), c.pov) << int(c.bits);
}

TEST(PadMap, GameControllerLayout) {
    PadReading r;
    r.gameController = true;
    r.numAxes = 6;
    r.axes[0] = -32768;  // left x
    r.axes[1] = 32767;   // left y
    r.axes[2] = 0;       // right x
    r.axes[3] = -1;      // right y
    r.axes[4] = 32767;   // left trigger fully in
    r.axes[5] = 0;       // right trigger at rest
    r.numButtons = 21;
    r.buttons[6] = 1;    // start
    r.buttons[9] = 1;    // left shoulder
    r.buttons[11] = 1;   // d-pad up
    r.buttons[14] = 1;   // d-pad right
    DIJOYSTATE2 s;
    MapPadReading(r, &s);
    EXPECT_EQ(s.lX, 0);
    EXPECT_EQ(s.lY, 65535);
    EXPECT_EQ(s.lZ, 32768);
    EXPECT_EQ(s.lRz, 32767);
    EXPECT_EQ(s.rglSlider[0], 65535);  // throttle at rest reads as no throttle
    EXPECT_EQ(s.rglSlider[1], 0);
    EXPECT_EQ(s.rgdwPOV[0], 4500u);
    EXPECT_EQ(s.rgdwPOV[1], POV_CENTRED);
    EXPECT_EQ(s.rgbButtons[7], 0x80);  // start is button 7 (pause by default)
    EXPECT_EQ(s.rgbButtons[4], 0x80);  // left shoulder is button 4 (air brake by default)
    for (int b : {0, 1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14}) EXPECT_EQ(s.rgbButtons[b], 0) << b;

    r.axes[5] = 16384;  // right trigger half in
    MapPadReading(r, &s);
    EXPECT_NEAR(s.rglSlider[0], 32767, 2);
}

TEST(PadMap, RawJoystickNumbers) {
    PadReading r;
    r.numAxes = 4;
    r.axes[0] = 100;
    r.axes[1] = -100;
    r.axes[2] = 32767;   // twist
    r.axes[3] = -32768;  // throttle lever
    r.numButtons = 20;
    r.buttons[0] = 1;
    r.buttons[18] = 1;
    r.numHats = 1;
    r.hats[0] = HAT_DOWN | HAT_LEFT;
    DIJOYSTATE2 s;
    MapPadReading(r, &s);
    EXPECT_EQ(s.lX, 32868);
    EXPECT_EQ(s.lY, 32668);
    EXPECT_EQ(s.lRz, 65535);
    EXPECT_EQ(s.rglSlider[0], 0);
    EXPECT_EQ(s.lZ, 32768);            // axis the stick lacks rests at the centre
    EXPECT_EQ(s.rglSlider[1], 65535);  // a missing slider rests at no throttle
    EXPECT_EQ(s.rgdwPOV[0], 22500u);
    EXPECT_EQ(s.rgdwPOV[1], POV_CENTRED);
    EXPECT_EQ(s.rgbButtons[0], 0x80);
    EXPECT_EQ(s.rgbButtons[18], 0x80);
    EXPECT_EQ(s.rgbButtons[1], 0);
    EXPECT_EQ(s.rgbButtons[19], 0);

    PadReading none;  // a device with nothing on it
    MapPadReading(none, &s);
    EXPECT_EQ(s.lX, 32768);
    EXPECT_EQ(s.rglSlider[0], 65535);
    EXPECT_EQ(s.rgdwPOV[0], POV_CENTRED);
}

}  // namespace
