// The DirectInput-shaped devices on the scripted input.
#include <gtest/gtest.h>

#include "platform/input/dinput.h"

using namespace di;

namespace {

// The scripted input is reset before and after each test, so keys, the attached joystick and
// readability never leak from one test into another.
class DInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        scripted::Reset();
        ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, &m_pDI), DI_OK);
    }
    void TearDown() override {
        // Created only when SetUp got as far as DirectInput8Create, so the pointer is checked
        // first.
        if (m_pDI != nullptr) m_pDI->Release();
        scripted::Reset();
    }
    IDirectInput8* m_pDI = nullptr;
};

// Steps must come in order: data format, then Acquire, then GetDeviceState; each step taken too
// early fails with its own error code.
TEST_F(DInputTest, KeyboardNeedsFormatAndAcquire) {
    IDirectInputDevice8* kb = nullptr;
    ASSERT_EQ(m_pDI->CreateDevice(GUID_SysKeyboard, &kb), DI_OK);
    BYTE keys[256];
    EXPECT_EQ(kb->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
    // The joystick format is refused for a keyboard, and only the keyboard format is taken.
    EXPECT_EQ(kb->SetDataFormat(c_dfDIJoystick2), DIERR_INVALIDPARAM);
    EXPECT_EQ(kb->SetDataFormat(c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(kb->GetDeviceState(256, keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(kb->Acquire(), DI_OK);
    // Acquiring an already acquired device succeeds with DI_NOEFFECT.
    EXPECT_EQ(kb->Acquire(), DI_NOEFFECT);
    // The keyboard state must be exactly 256 bytes; 255 is refused.
    EXPECT_EQ(kb->GetDeviceState(255, keys), DIERR_INVALIDPARAM);
    scripted::SetKey(0x1C, true);
    ASSERT_EQ(kb->GetDeviceState(256, keys), DI_OK);
    // A pressed key reads 0x80 and an unpressed one reads 0.
    EXPECT_EQ(keys[0x1C], 0x80);
    EXPECT_EQ(keys[0x1D], 0);
    // Lost input: the read fails, the device has to be acquired again.
    scripted::SetKeyboardReadable(false);
    // The first failed read reports the loss and also unacquires, so the next read says not
    // acquired, and Acquire is refused until the keyboard is readable again.
    EXPECT_EQ(kb->GetDeviceState(256, keys), DIERR_INPUTLOST);
    EXPECT_EQ(kb->GetDeviceState(256, keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(kb->Acquire(), DIERR_OTHERAPPHASPRIO);
    scripted::SetKeyboardReadable(true);
    EXPECT_EQ(kb->Acquire(), DI_OK);
    EXPECT_EQ(kb->GetDeviceState(256, keys), DI_OK);
    kb->Release();
}

TEST_F(DInputTest, JoystickOnlyWhenAttached) {
    // Preset to a non-null value, so the check below proves CreateDevice writes nullptr when it
    // fails.
    IDirectInputDevice8* js = reinterpret_cast<IDirectInputDevice8*>(1);
    EXPECT_EQ(m_pDI->CreateDevice(GUID_Joystick, &js), DIERR_DEVICENOTREG);
    EXPECT_EQ(js, nullptr);
    scripted::AttachJoystick(true);
    ASSERT_EQ(m_pDI->CreateDevice(GUID_Joystick, &js), DI_OK);
    ASSERT_EQ(js->SetDataFormat(c_dfDIJoystick2), DI_OK);
    ASSERT_EQ(js->Acquire(), DI_OK);
    DIJOYSTATE2 s;
    EXPECT_EQ(js->GetDeviceState(sizeof s, &s), DI_OK);
    // After a reset the joystick reads the axis midpoint 32768 and a centred POV.
    EXPECT_EQ(s.lX, 32768);
    EXPECT_EQ(s.rgdwPOV[0], POV_CENTRED);

    // Effects are for the controller only.
    IDirectInputEffect* fx = nullptr;
    IDirectInputDevice8* kb = nullptr;
    ASSERT_EQ(m_pDI->CreateDevice(GUID_SysKeyboard, &kb), DI_OK);
    EXPECT_EQ(kb->CreateEffect(GUID_SawtoothUp, nullptr, &fx), DIERR_UNSUPPORTED);
    EXPECT_EQ(fx, nullptr);
    ASSERT_EQ(js->CreateEffect(GUID_SawtoothUp, nullptr, &fx), DI_OK);
    ASSERT_NE(fx, nullptr);
    DIEFFECT bad;  // no periodic parameters
    EXPECT_EQ(fx->SetParameters(&bad, DIEP_START), DIERR_INVALIDPARAM);
    EXPECT_EQ(fx->SetParameters(nullptr, 0), DIERR_INVALIDPARAM);
    fx->Release();

    scripted::AttachJoystick(false);
    // Once detached, a read reports lost input and Acquire reports the device unplugged.
    EXPECT_EQ(js->GetDeviceState(sizeof s, &s), DIERR_INPUTLOST);
    EXPECT_EQ(js->Acquire(), DIERR_UNPLUGGED);
    kb->Release();
    js->Release();
}

TEST(DInputCreate, RefusesOtherVersions) {
    // Preset to a non-null value, so the check shows a refused version also nulls the output.
    IDirectInput8* di = reinterpret_cast<IDirectInput8*>(1);
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, &di), DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(di, nullptr);
    // A null output pointer is refused even with the right version.
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, nullptr), DIERR_INVALIDPARAM);
}

}  // namespace
