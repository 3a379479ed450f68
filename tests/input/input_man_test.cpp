// The input manager over the scripted devices: key edge states, the joystick copy, vibration.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/input/input_man.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "platform/sys/debug_output.h"

using namespace di;

namespace {

class InputManTest : public ::testing::Test {
protected:
    void SetUp() override { scripted::Reset(); }
    void TearDown() override { scripted::Reset(); }
};

// Feeds one keyboard state per step and returns the edge state of key k after each step.
std::vector<int> StatesOver(CInputMan& man, int k, const std::vector<std::vector<int>>& downPerStep) {
    std::vector<int> states;
    for (const auto& down : downPerStep) {
        ScriptedStep step;
        for (int key : down) step.keys[key] = 0x80;
        scripted::SetStep(step);
        EXPECT_EQ(man.Update(), 1);
        states.push_back(man.GetKey(k));
    }
    return states;
}

TEST_F(InputManTest, KeyHeldThreeStepsThenReleased) {
    CInputMan man;
    ASSERT_EQ(man.Create(nullptr), 1);
    auto s = StatesOver(man, DIK_X, {{DIK_X}, {DIK_X}, {DIK_X}, {}, {}});
    EXPECT_EQ(s, (std::vector<int>{3, 1, 1, 2, 0}));
    // A fresh manager starts with every entry up.
    CInputMan fresh;
    for (int k = 0; k < 258; ++k) ASSERT_EQ(fresh.m_byKeyState[k], 0) << k;
}

// The key states are the last member, after the device wrapper, the joystick state and the
// raw keys.
TEST_F(InputManTest, KeyStatesFollowTheDeviceState) {
    CInputMan man;
    const char* base = reinterpret_cast<const char*>(&man);
    const char* keys = reinterpret_cast<const char*>(&man.m_byKeyState[0]);
    EXPECT_GE(static_cast<size_t>(keys - base), sizeof(void*) + sizeof(DIJOYSTATE2) + 256);
    EXPECT_LE(static_cast<size_t>(keys - base) + sizeof man.m_byKeyState, sizeof man);
}

TEST_F(InputManTest, PressAgainRightAfterReleaseIsANewEdge) {
    CInputMan man;
    man.Create(nullptr);
    auto s = StatesOver(man, DIK_RETURN, {{DIK_RETURN}, {}, {DIK_RETURN}, {DIK_RETURN}});
    EXPECT_EQ(s, (std::vector<int>{3, 2, 3, 1}));
}

TEST_F(InputManTest, CombinedShiftAndCtrlEntries) {
    CInputMan man;
    man.Create(nullptr);
    // Left Shift, then right Shift in the next step without a gap: one edge only.
    auto shift = StatesOver(man, CInputMan::kShiftEntry,
                            {{DIK_LSHIFT}, {DIK_RSHIFT}, {DIK_LSHIFT, DIK_RSHIFT}, {}, {}});
    EXPECT_EQ(shift, (std::vector<int>{3, 1, 1, 2, 0}));
    EXPECT_EQ(man.GetKey(DIK_LSHIFT), 0);

    auto ctrl = StatesOver(man, CInputMan::kControlEntry, {{DIK_RCONTROL}, {DIK_LCONTROL}, {}});
    EXPECT_EQ(ctrl, (std::vector<int>{3, 1, 2}));
    // Each key keeps its own edges beside the combined entry.
    auto right = StatesOver(man, DIK_RCONTROL, {{DIK_RCONTROL}, {DIK_LCONTROL}});
    EXPECT_EQ(right, (std::vector<int>{3, 2}));
    EXPECT_EQ(man.GetKey(CInputMan::kShiftEntry), 0);
    EXPECT_EQ(man.GetKey(-1), 0);
    EXPECT_EQ(man.GetKey(258), 0);
}

// While the keyboard cannot be read each key stays down or up as last read, and no edge is
// invented; but a press or a release is over after its own step: a press kept as a press would
// act again in every step until the keyboard came back.
TEST_F(InputManTest, LostKeyboardKeepsEachKeyDownOrUpButNotItsEdge) {
    CInputMan man;
    man.Create(nullptr);
    scripted::SetKey(DIK_A, true);
    scripted::SetKey(DIK_LSHIFT, true);
    scripted::SetKey(DIK_B, true);
    ASSERT_EQ(man.Update(), 1);
    scripted::SetKey(DIK_B, false);
    scripted::SetKey(DIK_C, true);
    ASSERT_EQ(man.Update(), 1);
    ASSERT_EQ(man.GetKey(DIK_A), 1);
    ASSERT_EQ(man.GetKey(DIK_B), 2);
    ASSERT_EQ(man.GetKey(DIK_C), 3);
    ASSERT_EQ(man.GetKey(CInputMan::kShiftEntry), 1);

    scripted::SetKeyboardReadable(false);
    scripted::SetKey(DIK_A, false);
    scripted::SetKey(DIK_C, false);
    int before = scripted::KeyboardReads();
    EXPECT_EQ(man.Update(), 0);
    EXPECT_GE(scripted::KeyboardReads() - before, 1);
    EXPECT_LE(scripted::KeyboardReads() - before, 7);
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(man.GetKey(DIK_A), 1) << "held stays held";
        EXPECT_EQ(man.GetKey(DIK_B), 0) << "the release is over";
        EXPECT_EQ(man.GetKey(DIK_C), 1) << "the press is over, the key still down";
        EXPECT_EQ(man.GetKey(CInputMan::kShiftEntry), 1);
        EXPECT_EQ(man.Update(), 0);
    }

    scripted::SetKeyboardReadable(true);
    EXPECT_EQ(man.Update(), 1);
    EXPECT_EQ(man.GetKey(DIK_A), 2);
    EXPECT_EQ(man.GetKey(DIK_C), 2);
    EXPECT_EQ(man.GetKey(DIK_B), 0);
}

TEST_F(InputManTest, WithoutDevicesNothingIsRead) {
    CInputMan man;  // never created
    unsigned char buf[272];
    EXPECT_EQ(man.Update(), 0);
    EXPECT_EQ(man.GetJoyState(buf), 0);
    EXPECT_EQ(man.StartVibration(1.0f, 1.0f, 1), 1);
    EXPECT_EQ(man.StopVibration(), 1);
}

TEST_F(InputManTest, JoystickCopyAndControllerLogLines) {
    scripted::AttachJoystick(true);
    DIJOYSTATE2 js = scripted::CentredJoyState();
    js.lX = 0;
    js.lRz = 65535;
    js.rglSlider[0] = 1234;
    js.rgdwPOV[0] = 4500;
    js.rgbButtons[7] = 0x80;
    scripted::SetJoyState(js);

    plat::DebugCapture log;
    CInputMan man;
    man.Create(nullptr);
    EXPECT_TRUE(log.Contains("*** CDICore::CreateJoyStick() : Started. \n"));
    EXPECT_TRUE(log.Contains("*** CDICore::CreateJoyStick() : Completed. \n"));

    DIJOYSTATE2 out;
    EXPECT_EQ(man.GetJoyState(&out), 0);  // nothing polled yet
    ASSERT_EQ(man.Update(), 1);
    ASSERT_EQ(man.GetJoyState(&out), 1);
    EXPECT_EQ(std::memcmp(&out, &js, sizeof js), 0);
}

TEST_F(InputManTest, NoControllerAtStartMeansNoJoystick) {
    plat::DebugCapture log;
    CInputMan man;
    man.Create(nullptr);
    EXPECT_TRUE(log.Contains("CreateJoyStick() : Started."));
    EXPECT_FALSE(log.Contains("CreateJoyStick() : Completed."));
    scripted::AttachJoystick(true);  // plugged in later: this manager made no device for it
    man.Update();
    DIJOYSTATE2 out;
    EXPECT_EQ(man.GetJoyState(&out), 0);
    EXPECT_EQ(scripted::JoystickReads(), 0);
}

TEST_F(InputManTest, UnpluggedControllerFailsFastAndComesBack) {
    scripted::AttachJoystick(true);
    CInputMan man;
    man.Create(nullptr);
    ASSERT_EQ(man.Update(), 1);
    DIJOYSTATE2 out;
    ASSERT_EQ(man.GetJoyState(&out), 1);

    scripted::AttachJoystick(false);
    scripted::SetKey(DIK_G, true);
    int before = scripted::JoystickReads();
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(man.Update(), 1);  // the keyboard is still read
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_LT(took, std::chrono::milliseconds(100));
    EXPECT_EQ(man.GetJoyState(&out), 0);
    EXPECT_EQ(man.GetKey(DIK_G), 3);
    int reads = scripted::JoystickReads() - before;
    EXPECT_GE(reads, 1);
    EXPECT_LE(reads, 7);

    scripted::AttachJoystick(true);  // the same controller plugged back
    EXPECT_EQ(man.Update(), 1);
    EXPECT_EQ(man.GetJoyState(&out), 1);
}

struct VibrationCase {
    float left, right;
    int repeat;
    bool starts;
    unsigned magnitude;
    unsigned iterations;
};

TEST_F(InputManTest, VibrationStrengthAndRepeats) {
    const VibrationCase cases[] = {
        {0.0f, 0.0f, 5, false, 0, 0},        // both exactly 0: nothing
        {1.0f, 1.0f, 3, true, 10000, 10},    // both exactly 1: ten repeats
        {0.5f, 0.0f, 2, true, 2500, 2},
        {0.0f, 0.3f, 1, true, 1500, 1},
        {1.0f, 0.5f, 4, true, 7500, 4},      // not both 1: repeats as asked
        {3.0f, 3.0f, 1, true, 10000, 1},     // held to the effect's range
        {-1.0f, 0.0f, 1, true, 0, 1},
    };
    for (const auto& c : cases) {
        scripted::Reset();
        scripted::AttachJoystick(true);
        CInputMan man;
        man.Create(nullptr);
        ASSERT_TRUE(scripted::EffectLog().created);
        EXPECT_EQ(man.StartVibration(c.left, c.right, c.repeat), 1);
        ScriptedEffectLog e = scripted::EffectLog();
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.right << ", " << c.repeat);
        EXPECT_EQ(e.playing, c.starts);
        if (c.starts) {
            EXPECT_EQ(e.magnitude, c.magnitude);
            EXPECT_EQ(e.iterations, c.iterations);
            EXPECT_EQ(e.periodUs, 40000u);
            EXPECT_EQ(e.durationUs, 200000u);
        } else {
            EXPECT_EQ(e.starts, 0);
        }
    }
}

TEST_F(InputManTest, VibrationStopAndMissingEffect) {
    scripted::AttachJoystick(true);
    CInputMan man;
    man.Create(nullptr);
    man.StartPadVibration(3, 0.5f, 0.5f, 1);
    EXPECT_TRUE(scripted::EffectLog().playing);
    EXPECT_EQ(scripted::EffectLog().magnitude, 5000u);
    EXPECT_EQ(man.StopVibration(), 1);
    EXPECT_FALSE(scripted::EffectLog().playing);

    // A controller that cannot vibrate: the calls succeed and do nothing.
    scripted::Reset();
    scripted::AttachJoystick(true);
    scripted::SetForceFeedback(false);
    CInputMan plain;
    plain.Create(nullptr);
    EXPECT_EQ(plain.Update(), 1);
    DIJOYSTATE2 out;
    EXPECT_EQ(plain.GetJoyState(&out), 1);
    EXPECT_EQ(plain.StartVibration(1.0f, 1.0f, 1), 1);
    EXPECT_EQ(plain.SetVibrationParam(1.0f, 1.0f), 1);
    EXPECT_EQ(plain.StopVibration(), 1);
    EXPECT_FALSE(scripted::EffectLog().created);
    EXPECT_EQ(scripted::EffectLog().starts, 0);
}

TEST_F(InputManTest, ScriptedStepsReplayInOrder) {
    CInputMan man;
    man.Create(nullptr);
    const std::vector<std::vector<int>> script = {{DIK_NUMPAD2}, {DIK_NUMPAD2, DIK_Z}, {DIK_Z}, {}};
    for (const auto& keys : script) {
        ScriptedStep step;
        for (int k : keys) step.keys[k] = 1;
        scripted::Push(step);
    }
    EXPECT_EQ(scripted::Queued(), 4u);
    std::vector<int> pitch, throttle;
    while (scripted::Advance()) {
        man.Update();
        pitch.push_back(man.GetKey(DIK_NUMPAD2));
        throttle.push_back(man.GetKey(DIK_Z));
    }
    EXPECT_EQ(pitch, (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(throttle, (std::vector<int>{0, 3, 1, 2}));
    EXPECT_FALSE(scripted::Advance());  // the last step stays current
    man.Update();
    EXPECT_EQ(man.GetKey(DIK_Z), 0);
}

}  // namespace
