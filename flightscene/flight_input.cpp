/*
 * Translates keyboard, gamepad and joystick state into command-list messages for the flight scene
 * and the player's aircraft each frame. Map first sends the fixed scene keys, then dispatches by
 * preset to one of four variants. Each variant walks the binding table in MapBindings, sending key
 * rows to KeyboardRow and controller rows to ControllerRow. The controller variants capture the
 * joystick once with TakeJoyState before any row reads it. Rows share an idle flag, and a
 * throttle-idle command follows when no row moved the throttle. m_bReverserAsked and its Prev copy
 * carry reverser requests across frames.
 */
#include "flightscene/flight_input.h"

#include <bit>
#include <cstring>

#include "aircraft/plane.h"
#include "engine/input/input_man.h"
#include "engine/input/key_bind.h"
#include "engine/obj/command_list.h"
#include "engine/util/debug.h"
#include "flight/plane_flight_model.h"
#include "platform/input/dik.h"

namespace {

// Aircraft command codes.
enum : int {
    CMD_LOOK_UP = 7,
    CMD_LOOK_DOWN = 8,
    CMD_LOOK_LEFT = 9,
    CMD_LOOK_RIGHT = 10,
    CMD_ZOOM_IN = 15,
    CMD_ZOOM_OUT = 16,
    CMD_IGNITION = 41,
    CMD_YAW_AXIS = 42,
    CMD_YAW_LEFT = 43,
    CMD_YAW_RIGHT = 44,
    CMD_PITCH = 45,
    CMD_ROLL = 48,
    CMD_THROTTLE_SET = 51,
    CMD_THROTTLE_UP = 52,
    CMD_THROTTLE_DOWN = 53,
    CMD_THROTTLE_IDLE = 54,
    CMD_FLAPS_UP = 60,
    CMD_FLAPS_DOWN = 61,
    CMD_BRAKE = 62,
    CMD_GEAR = 65,
    CMD_VOR = 67,
    CMD_AIRBRAKE = 68,
    CMD_REVERSER = 69,
    CMD_NEXT_VIEW = 89,
};

// Scales a 0..65535 axis reading to 0..1.
constexpr float kInv65535 = 0.000015259022f;

// Floats travel in a command's int parameter as their raw bit pattern, so 0.5f is not truncated to
// 0.
int F(float v) { return std::bit_cast<int>(v); }

// A null list drops the command, so mapping can run with either list absent.
void Send(CCommandList* list, int code, int value) {
    if (list != nullptr) list->Add(code, value);
}

// Inside ±0.1 the value snaps to 0 and beyond ±0.9 to full deflection; between them it passes
// unscaled: 0.05 gives 0, 0.5 gives 0.5, 0.95 gives 1.
float ShapeAxis(float v) {
    if (v > -0.1f && v < 0.1f) return 0.0f;
    if (v < -0.9f) return -1.0f;
    if (v > 0.9f) return 1.0f;
    return v;
}

// The same shaping with a 0.001 band, used for the slider.
float ShapeSlider(float v) {
    if (v > -0.001f && v < 0.001f) return 0.0f;
    if (v < -0.999f) return -1.0f;
    if (v > 0.999f) return 1.0f;
    return v;
}

}  // namespace

// With the history cleared, a button already down on the first read counts as a fresh press.
CFlightInputMap::CFlightInputMap() { std::memset(m_cButtonPrev, 0, sizeof m_cButtonPrev); }

// Any of these pointers may be null; every use below checks before dereferencing.
void CFlightInputMap::Attach(CInputMan* pInput, const CKeyBindTable* pBinds, CObjPlane* pPlane, int bPaused) {
    m_pInput = pInput;
    m_pBinds = pBinds;
    m_pPlane = pPlane;
    m_bPaused = bPaused;
}

// False without a plane or its flight model, so the ground-only branches (brake, ignition) apply
// then.
bool CFlightInputMap::Airborne() const {
    return m_pPlane != nullptr && m_pPlane->m_pFlightModel != nullptr && m_pPlane->IsAirborne() != 0;
}

int CFlightInputMap::ReverserState() const {
    return m_pPlane != nullptr ? m_pPlane->m_ControlState.GetReverserState() : 0;
}

// A failed read marks the joystick invalid, and ReadJoystickAxis then returns 0 for every item.
void CFlightInputMap::TakeJoyState() {
    m_bJoyValid = m_pInput != nullptr && m_pInput->GetJoyState(&m_Joy) != 0 ? 1 : 0;
}

// Items 0..7 are buttons, 40..46 axes and 48..51 hat directions. bHeld 0 asks buttons for a press
// edge and is ignored by axes and the hat.
float CFlightInputMap::ReadJoystickAxis(int iItem, int bHeld) {
    if (m_bJoyValid == 0) return 0.0f;
    if (iItem >= 0 && iItem <= 7) {
        // The high bit of a DirectInput button byte means down.
        const uint8_t down = (m_Joy.rgbButtons[iItem] & 0x80) != 0 ? 1 : 0;
        if (bHeld != 0) return down;
        // Only edge reads update the history, so two edge reads of one button in a frame see the
        // press only once.
        const uint8_t before = m_cButtonPrev[iItem];
        m_cButtonPrev[iItem] = down;
        return down != 0 && before == 0 ? 1.0f : 0.0f;
    }
    // 0 maps to -1, 32767 to about 0 and 65535 to 1.
    auto axis = [](int32_t v) { return static_cast<float>(v) * 2.0f * kInv65535 - 1.0f; };
    switch (iItem) {
    case 40: return ShapeAxis(axis(m_Joy.lX));
    case 41: return ShapeAxis(axis(m_Joy.lY));
    case 42: return ShapeAxis(axis(m_Joy.lZ));
    case 45: return ShapeAxis(axis(m_Joy.lRz));
    // Inverted and spanning 0..1: raw 0 reads 1 and raw 65535 reads 0.
    case 46: return ShapeSlider(1.0f - static_cast<float>(m_Joy.rglSlider[0]) * kInv65535);
    case 48:
    case 49:
    case 50:
    case 51: {
        // The hat reports hundredths of a degree; a centred hat reads negative once cast to int
        // and returns 0.
        const int32_t pov = static_cast<int32_t>(m_Joy.rgdwPOV[0]);
        if (pov < 0) return 0.0f;
        const int d = pov / 100;
        bool on = false;
        // Examples: 9000 reads 90 and lights item 49, 18500 reads 185 and lights 50, and a
        // diagonal such as 4500 lights none.
        if (iItem == 48) on = d > 345 || d < 15;
        if (iItem == 49) on = d > 75 && d < 105;
        if (iItem == 50) on = d > 165 && d < 205;
        if (iItem == 51) on = d > 255 && d < 295;
        return on ? 1.0f : 0.0f;
    }
    default: return 0.0f;
    }
}

// Returns 1 when, in demo mode, a bound key was pressed this frame; the controls are still mapped
// in that frame.
int CFlightInputMap::Map(int iPreset, int bDemo, CCommandList* pScene, CCommandList* pShip) {
    int demoEnd = 0;
    const CInputMan* in = m_pInput;
    auto key = [in](int code) -> int { return in != nullptr ? in->GetKey(code) : 0; };
    if (bDemo != 0 && m_pBinds != nullptr) {
        // Any key that some binding names ends the demo, whatever the binding's kind; a code
        // outside the key table names no key.
        int action, kind, code;
        for (int i = 0; m_pBinds->Get(i, &action, &kind, &code) != 0; ++i) {
            if (key(code) == KEY_PRESSED) demoEnd = 1;
        }
    }
    if (key(di::DIK_P) == KEY_PRESSED) Send(pScene, FLIGHT_MSG_PAUSE, 0);
    if (key(di::DIK_BACK) == KEY_PRESSED) Send(pScene, FLIGHT_MSG_BACKSPACE, 0);
    if (key(di::DIK_Y) == KEY_PRESSED) Send(pScene, FLIGHT_MSG_YES, 0);
    // N is tested for held (bit 0) rather than a fresh press, so holding it sends FLIGHT_MSG_NO
    // every frame.
    if ((key(di::DIK_N) & 1) != 0) Send(pScene, FLIGHT_MSG_NO, 0);
    if (key(di::DIK_X) == KEY_PRESSED) Send(pScene, FLIGHT_MSG_X, 0);
    // Presets outside 1..4, including 0, fall back to the first keyboard layout.
    switch (iPreset) {
    case 1: MapKeyboard2(0, pScene, pShip); break;
    case 2:
    case 3: MapGamepad(0, pScene, pShip); break;
    case 4: MapJoystick(0, pScene, pShip); break;
    default: MapKeyboard1(0, pScene, pShip); break;
    }
    return demoEnd;
}

int CFlightInputMap::MapKeyboard1(int, CCommandList* pScene, CCommandList* pShip) {
    // The arrows are read outside the binding table, so in this layout they look around whatever
    // the bindings say.
    const int idle = MapBindings(Variant::Keyboard1, pScene, pShip);
    if (m_pInput != nullptr) {
        const int arrows[4][2] = {{di::DIK_UP, CMD_LOOK_UP},
                                  {di::DIK_DOWN, CMD_LOOK_DOWN},
                                  {di::DIK_LEFT, CMD_LOOK_LEFT},
                                  {di::DIK_RIGHT, CMD_LOOK_RIGHT}};
        for (const auto& a : arrows) {
            if ((m_pInput->GetKey(a[0]) & 1) != 0) Send(pShip, a[1], F(0.5f));
        }
    }
    // Sent after all rows, so idle reflects every binding checked this frame.
    if (idle != 0) Send(pShip, CMD_THROTTLE_IDLE, 0);
    return 1;
}

int CFlightInputMap::MapKeyboard2(int, CCommandList* pScene, CCommandList* pShip) {
    if (MapBindings(Variant::Keyboard2, pScene, pShip) != 0) Send(pShip, CMD_THROTTLE_IDLE, 0);
    return 1;
}

int CFlightInputMap::MapGamepad(int, CCommandList* pScene, CCommandList* pShip) {
    TakeJoyState();
    if (MapBindings(Variant::Gamepad, pScene, pShip) != 0) Send(pShip, CMD_THROTTLE_IDLE, 0);
    return 1;
}

int CFlightInputMap::MapJoystick(int, CCommandList* pScene, CCommandList* pShip) {
    TakeJoyState();
    if (MapBindings(Variant::Joystick, pScene, pShip) != 0) Send(pShip, CMD_THROTTLE_IDLE, 0);
    return 1;
}

// idle starts at 1 and any row moving the throttle clears it. The reverser flag is reset here and
// copied to Prev at the end, so ThrottleDown can tell a new press from a held one.
int CFlightInputMap::MapBindings(Variant v, CCommandList* pScene, CCommandList* pShip) {
    int idle = 1;
    m_bReverserAsked = 0;
    if (m_pBinds != nullptr) {
        const bool keyboardOnly = v == Variant::Keyboard1 || v == Variant::Keyboard2;
        int action, kind, code;
        for (int i = 0; m_pBinds->Get(i, &action, &kind, &code) != 0; ++i) {
            // Kind 0 rows are keys and kind 1 controller items; other kinds are ignored, and the
            // keyboard layouts skip controller rows.
            if (kind == 0) KeyboardRow(action, code, keyboardOnly, pScene, pShip, idle);
            else if (kind == 1 && !keyboardOnly) ControllerRow(v, action, code, pScene, pShip, idle);
        }
    }
    m_bReverserAskedPrev = m_bReverserAsked;
    return idle;
}

// The reverser is requested on the ground, or airborne with reverser state 3, and only when
// neither this frame nor the last has asked, so a held key sends it once.
void CFlightInputMap::ThrottleDown(bool held, CCommandList* pShip, int& idle) {
    if (!held) return;
    Send(pShip, CMD_THROTTLE_DOWN, 0);
    idle = 0;
    if (Airborne() && ReverserState() != 3) return;
    if (m_bReverserAsked == 0 && m_bReverserAskedPrev == 0) Send(pShip, CMD_REVERSER, 1);
    m_bReverserAsked = 1;
}

void CFlightInputMap::KeyboardRow(int action, int code, bool allRows, CCommandList* pScene, CCommandList* pShip,
                                  int& idle) {
    // Bit 0 of the key state means held; KEY_PRESSED means a fresh press this frame.
    const int state = m_pInput != nullptr ? m_pInput->GetKey(code) : 0;
    const bool held = (state & 1) != 0;
    const bool pressed = state == KEY_PRESSED;
    const bool running = m_bPaused == 0;
    if (!allRows) {
        // The controller variants take from the keyboard only the rows from throttle-up on.
        switch (action) {
        case INPUT_ACTION_YAW_LEFT:
        case INPUT_ACTION_YAW_RIGHT:
        case INPUT_ACTION_PITCH_UP:
        case INPUT_ACTION_PITCH_DOWN:
        case INPUT_ACTION_ROLL_LEFT:
        case INPUT_ACTION_ROLL_RIGHT: return;
        default: break;
        }
    }
    switch (action) {
    case INPUT_ACTION_YAW_LEFT:
        if (held) Send(pShip, CMD_YAW_LEFT, 255);
        break;
    case INPUT_ACTION_YAW_RIGHT:
        if (held) Send(pShip, CMD_YAW_RIGHT, 255);
        break;
    case INPUT_ACTION_PITCH_UP:
        // Pitch-up sends -1, matching ControllerRow, which negates the stick axis.
        if (held) Send(pShip, CMD_PITCH, F(-1.0f));
        break;
    case INPUT_ACTION_PITCH_DOWN:
        if (held) Send(pShip, CMD_PITCH, F(1.0f));
        break;
    case INPUT_ACTION_ROLL_LEFT:
        if (held) Send(pShip, CMD_ROLL, F(-1.0f));
        break;
    case INPUT_ACTION_ROLL_RIGHT:
        if (held) Send(pShip, CMD_ROLL, F(1.0f));
        break;
    case INPUT_ACTION_THROTTLE_UP:
        if (held) {
            Send(pShip, CMD_THROTTLE_UP, 1);
            idle = 0;
        }
        break;
    case INPUT_ACTION_THROTTLE_DOWN: ThrottleDown(held, pShip, idle); break;
    case INPUT_ACTION_GEAR_BRAKE:
        // One binding serves two purposes: in the air a press sends the gear command, and on the
        // ground holding it sends the brake every frame.
        if (m_pPlane == nullptr) break;
        if (Airborne()) {
            if (pressed) Send(pShip, CMD_GEAR, 1);
        } else if (held) {
            Send(pShip, CMD_BRAKE, 1);
        }
        break;
    case INPUT_ACTION_AIRBRAKE:
        if (pressed) Send(pShip, CMD_AIRBRAKE, 1);
        break;
    case INPUT_ACTION_PAUSE:
        if (pressed) Send(pScene, FLIGHT_MSG_PAUSE, 0);
        break;
    case INPUT_ACTION_VIEW_CHANGE:
        // View, zoom, ignition, flap and VOR rows are ignored while paused; the pause row is not,
        // so pause can be undone.
        if (pressed && running) Send(pShip, CMD_NEXT_VIEW, 0);
        break;
    case INPUT_ACTION_VIEW_ZOOM_IN:
        if (held && running) Send(pShip, CMD_ZOOM_IN, F(1.0f));
        break;
    case INPUT_ACTION_VIEW_ZOOM_OUT:
        if (held && running) Send(pShip, CMD_ZOOM_OUT, F(1.0f));
        break;
    case INPUT_ACTION_VIEW_CHANGE_UP:
    case INPUT_ACTION_VIEW_CHANGE_DOWN:
    case INPUT_ACTION_VIEW_CHANGE_LEFT:
    case INPUT_ACTION_VIEW_CHANGE_RIGHT:
        // The offset from INPUT_ACTION_VIEW_CHANGE_UP is added to CMD_LOOK_UP, so the look
        // commands 7..10 follow the order of the four view actions.
        if (held) Send(pShip, CMD_LOOK_UP + (action - INPUT_ACTION_VIEW_CHANGE_UP), F(0.5f));
        break;
    case INPUT_ACTION_IGNITION:
        if (pressed && running && !Airborne()) Send(pShip, CMD_IGNITION, 1);
        break;
    case INPUT_ACTION_FLAP_UP:
        if (held && running) Send(pShip, CMD_FLAPS_UP, 1);
        break;
    case INPUT_ACTION_FLAP_DOWN:
        if (held && running) Send(pShip, CMD_FLAPS_DOWN, 1);
        break;
    case INPUT_ACTION_VOR_CHANGE:
        if (pressed && running) {
            Send(pShip, CMD_VOR, 1);
            DebugOutputString("***VOR***\n");
        }
        break;
    default: break;
    }
}

void CFlightInputMap::ThrottleLever(int item, CCommandList* pShip, int& idle) {
    // For a 0..1 slider, subtracting 0.1 and scaling maps 0.1..1 to 0..1 (0.55 gives 0.5), while
    // slider 0..0.1 gives a small negative value down to -0.1.
    float t = ReadJoystickAxis(item, 1) - 0.1f;
    if (t > 0.0f) {
        t = t * 1.1111112f;
        // Any forward lever with a nonzero reverser state sends CMD_REVERSER, repeating each frame
        // until that state reads 0.
        if (ReverserState() != 0) Send(pShip, CMD_REVERSER, 1);
    }
    Send(pShip, CMD_THROTTLE_SET, F(t));
    // A forward lever under 0.05 still sends its value but leaves idle set, so the idle command
    // follows.
    if (t > 0.05f) idle = 0;
    // Below -0.05 (slider under about 0.05), on the ground with the reverser off, the reverser is
    // requested.
    if (t < -0.05f && !Airborne() && ReverserState() == 0) Send(pShip, CMD_REVERSER, 1);
}

void CFlightInputMap::ControllerRow(Variant v, int action, int item, CCommandList* pScene, CCommandList* pShip,
                                    int& idle) {
    const bool running = m_bPaused == 0;
    // Lambdas read the item only when a case needs it; pressed() also advances the button history.
    auto pressed = [&] { return ReadJoystickAxis(item, 0) != 0.0f; };
    auto held = [&] { return ReadJoystickAxis(item, 1) != 0.0f; };
    switch (action) {
    case INPUT_ACTION_YAW: {
        // An axis at exactly 0, such as a stick in the dead zone, sends no command at all.
        const float a = ReadJoystickAxis(item, 0);
        if (a != 0.0f) Send(pShip, CMD_YAW_AXIS, F(a));
        break;
    }
    case INPUT_ACTION_PITCH: {
        const float a = ReadJoystickAxis(item, 0);
        if (a != 0.0f) Send(pShip, CMD_PITCH, F(-a));
        break;
    }
    case INPUT_ACTION_ROLL: {
        const float a = ReadJoystickAxis(item, 0);
        if (a != 0.0f) Send(pShip, CMD_ROLL, F(a));
        break;
    }
    case INPUT_ACTION_THROTTLE:
        // Without a controller the lever would read as pulled into reverse: it would hold the
        // throttle shut against the keys and ask for the reversers on every landing roll.
        if (v == Variant::Joystick && m_bJoyValid != 0) ThrottleLever(item, pShip, idle);
        break;
    case INPUT_ACTION_THROTTLE_UP:
        // Gamepad only; the joystick variant's throttle comes from the lever row.
        if (v == Variant::Gamepad && held()) {
            Send(pShip, CMD_THROTTLE_UP, 1);
            idle = 0;
        }
        break;
    case INPUT_ACTION_THROTTLE_DOWN:
        if (v == Variant::Gamepad) ThrottleDown(held(), pShip, idle);
        break;
    case INPUT_ACTION_GEAR_BRAKE:
        if (m_pPlane == nullptr) break;
        if (Airborne()) {
            if (pressed()) Send(pShip, CMD_GEAR, 1);
        } else if (held()) {
            Send(pShip, CMD_BRAKE, 1);
        }
        break;
    case INPUT_ACTION_AIRBRAKE:
        if (pressed()) Send(pShip, CMD_AIRBRAKE, 1);
        break;
    case INPUT_ACTION_HUD_SWITCH:
    case INPUT_ACTION_YES:
    // These rows only read the button, which keeps its edge history current; no command is sent.
    case INPUT_ACTION_NO: pressed(); break;
    case INPUT_ACTION_PAUSE:
        if (pressed()) Send(pScene, FLIGHT_MSG_PAUSE, 0);
        break;
    case INPUT_ACTION_VIEW_CHANGE:
        if (pressed() && running) Send(pShip, CMD_NEXT_VIEW, 0);
        break;
    case INPUT_ACTION_VIEW_ZOOM_IN:
        if (held() && running) Send(pShip, CMD_ZOOM_IN, F(1.0f));
        break;
    case INPUT_ACTION_VIEW_ZOOM_OUT:
        if (held() && running) Send(pShip, CMD_ZOOM_OUT, F(1.0f));
        break;
    case INPUT_ACTION_VIEW_CHANGE_UP:
    case INPUT_ACTION_VIEW_CHANGE_DOWN:
    case INPUT_ACTION_VIEW_CHANGE_LEFT:
    case INPUT_ACTION_VIEW_CHANGE_RIGHT:
        if (held()) Send(pShip, CMD_LOOK_UP + (action - INPUT_ACTION_VIEW_CHANGE_UP), F(0.5f));
        break;
    case INPUT_ACTION_IGNITION:
        if (pressed() && running && !Airborne()) Send(pShip, CMD_IGNITION, 1);
        break;
    case INPUT_ACTION_FLAP_UP:
        if (held() && running) Send(pShip, CMD_FLAPS_UP, 1);
        break;
    case INPUT_ACTION_FLAP_DOWN:
        if (held() && running) Send(pShip, CMD_FLAPS_DOWN, 1);
        break;
    case INPUT_ACTION_VOR_CHANGE:
        if (pressed() && running) {
            Send(pShip, CMD_VOR, 1);
            DebugOutputString("***VOR***\n");
        }
        break;
    default: break;
    }
}
