// The window system's controller reaches the game as the flight expects it: slider 0 from
// 0 to 65535 and the hat in hundredths of a degree, centred as -1. A virtual joystick of the
// window system is scripted and read back through the SDL backend.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/input/dinput.h"
#include "platform/input/event_pump.h"
#include "platform/input/input_backend.h"
#include "tests/support/ci.h"

using namespace di;

namespace {

TEST(SdlJoystick, SliderAndHatAreFilled) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    TORVANE_REQUIRE_TOOL(SDL_Init(SDL_INIT_VIDEO) == 0, "no window system: " << SDL_GetError());
    const bool joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    const std::string joystickError = joysticks ? "" : SDL_GetError();
    if (!joysticks) SDL_Quit();
    TORVANE_REQUIRE_TOOL(joysticks, "no joystick subsystem: " << joystickError);
    // A flight stick of six axes (the fourth is the throttle slider), eight buttons, one hat.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 6, 8, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();

    InputBackend* backend = SdlBackend();
    ASSERT_NE(backend, nullptr);

    struct Case {
        Sint16 slider;
        Uint8 hat;
        LONG wantSlider;
        DWORD wantPov;
    } cases[] = {
        {-32768, SDL_HAT_CENTERED, 0, POV_CENTRED},
        {32767, SDL_HAT_UP, 65535, 0},
        {0, SDL_HAT_RIGHT, 32768, 9000},
        {-16384, SDL_HAT_DOWN, 16384, 18000},
        {16384, SDL_HAT_LEFT, 49152, 27000},
        {100, SDL_HAT_RIGHTUP, 32868, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slider " << c.slider << " hat " << int(c.hat));
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, 3, c.slider), 0);
        ASSERT_EQ(SDL_JoystickSetVirtualHat(stick, 0, c.hat), 0);
        ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, 2, c.hat != SDL_HAT_CENTERED), 0);
        SDL_JoystickUpdate();
        plat::InputSnapshotOnEventPump();
        ASSERT_TRUE(backend->JoystickAttached());
        DIJOYSTATE2 s;
        ASSERT_EQ(backend->ReadJoystick(&s), DI_OK);
        EXPECT_EQ(s.rglSlider[0], c.wantSlider);
        EXPECT_EQ(s.rgdwPOV[0], c.wantPov);
        EXPECT_EQ(s.rgbButtons[2] != 0, c.hat != SDL_HAT_CENTERED);
    }

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    plat::InputCloseOnQuit();
    SDL_Quit();
}

}  // namespace
