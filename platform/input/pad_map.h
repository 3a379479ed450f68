// How the window system's keyboard and controllers turn into the DirectInput-shaped records.
// Pure functions, so that the tables can be checked without any device.
#pragma once
#include <cstdint>

#include "platform/input/dinput.h"

namespace di {

// The key code of a window-system scan code (a key position, numbered as USB usages are),
// or 0 for a key that has none.
int DikFromScancode(int scancode);

// Hat bits as the window system gives them: 1 up, 2 right, 4 down, 8 left.
enum : uint8_t { HAT_UP = 1, HAT_RIGHT = 2, HAT_DOWN = 4, HAT_LEFT = 8 };
// Hundredths of a degree clockwise from up, POV_CENTRED when no direction (or only
// opposite ones) is held.
DWORD PovFromHat(uint8_t hatBits);

// One reading of a controller. For a known game controller the axes and buttons are in the
// window system's game-controller order (axes: left x, left y, right x, right y, left
// trigger, right trigger, -32768..32767 and triggers 0..32767; buttons: A, B, X, Y, back,
// guide, start, left stick, right stick, left shoulder, right shoulder, d-pad up, down,
// left, right, then the extra ones); otherwise they are the raw joystick's numbers.
struct PadReading {
    bool gameController = false;
    int numAxes = 0;
    int16_t axes[16] = {};
    int numButtons = 0;
    uint8_t buttons[128] = {};
    int numHats = 0;
    uint8_t hats[4] = {};
};

// Fills the joystick state record from a reading. Axes the reading lacks rest at their
// centre (32768); a slider it lacks rests at 65535 (no throttle).
void MapPadReading(const PadReading& reading, DIJOYSTATE2* out);

}  // namespace di
