// The input on SDL: the keyboard by key position, the first connected controller (a known
// game controller through SDL's mapping, any other joystick by its raw numbers), and the
// vibration effect through SDL's haptic API or, failing that, its rumble.
//
// SDL is only touched on the thread that pumps the window system's events: there each pump
// takes a snapshot of the controller and carries out the effect requests. The keyboard and the
// window's focus are followed from the window system's own events, through an event watch, as
// they are reported. The game thread reads both and leaves its requests under the backend's
// lock.
//
// A key or button pressed since the game's last read counts as down in a read to come, even
// when it was released again before: a tap shorter than a game step is seen once. Keys pressed
// between two reads reach the game one per read, in the order they were pressed: a quick Down
// then Return moves the cursor and then decides, however the presses fall between the steps.
#include <SDL.h>

#include <cstring>
#include <mutex>
#include <string>

#include "platform/input/event_pump.h"
#include "platform/input/input_backend.h"
#include "platform/input/pad_map.h"
#include "platform/input/dik.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/window.h"

namespace di {

namespace {

// ---------------------------------------------------------------------------------------
// Key positions to key codes.

struct ScancodeRow {
    SDL_Scancode scancode;
    int dik;
};

constexpr ScancodeRow kScancodeTable[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    {SDL_SCANCODE_1, DIK_1}, {SDL_SCANCODE_2, DIK_2}, {SDL_SCANCODE_3, DIK_3},
    {SDL_SCANCODE_4, DIK_4}, {SDL_SCANCODE_5, DIK_5}, {SDL_SCANCODE_6, DIK_6},
    {SDL_SCANCODE_7, DIK_7}, {SDL_SCANCODE_8, DIK_8}, {SDL_SCANCODE_9, DIK_9},
    {SDL_SCANCODE_0, DIK_0},
    {SDL_SCANCODE_MINUS, DIK_MINUS}, {SDL_SCANCODE_EQUALS, DIK_EQUALS},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK}, {SDL_SCANCODE_TAB, DIK_TAB},
    {SDL_SCANCODE_Q, DIK_Q}, {SDL_SCANCODE_W, DIK_W}, {SDL_SCANCODE_E, DIK_E},
    {SDL_SCANCODE_R, DIK_R}, {SDL_SCANCODE_T, DIK_T}, {SDL_SCANCODE_Y, DIK_Y},
    {SDL_SCANCODE_U, DIK_U}, {SDL_SCANCODE_I, DIK_I}, {SDL_SCANCODE_O, DIK_O},
    {SDL_SCANCODE_P, DIK_P},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET}, {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    {SDL_SCANCODE_RETURN, DIK_RETURN}, {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    {SDL_SCANCODE_A, DIK_A}, {SDL_SCANCODE_S, DIK_S}, {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_F, DIK_F}, {SDL_SCANCODE_G, DIK_G}, {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_J, DIK_J}, {SDL_SCANCODE_K, DIK_K}, {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON}, {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE}, {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},  // the same position on ISO keyboards
    {SDL_SCANCODE_Z, DIK_Z}, {SDL_SCANCODE_X, DIK_X}, {SDL_SCANCODE_C, DIK_C},
    {SDL_SCANCODE_V, DIK_V}, {SDL_SCANCODE_B, DIK_B}, {SDL_SCANCODE_N, DIK_N},
    {SDL_SCANCODE_M, DIK_M},
    {SDL_SCANCODE_COMMA, DIK_COMMA}, {SDL_SCANCODE_PERIOD, DIK_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH}, {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY}, {SDL_SCANCODE_LALT, DIK_LMENU},
    {SDL_SCANCODE_SPACE, DIK_SPACE}, {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    {SDL_SCANCODE_F1, DIK_F1}, {SDL_SCANCODE_F2, DIK_F2}, {SDL_SCANCODE_F3, DIK_F3},
    {SDL_SCANCODE_F4, DIK_F4}, {SDL_SCANCODE_F5, DIK_F5}, {SDL_SCANCODE_F6, DIK_F6},
    {SDL_SCANCODE_F7, DIK_F7}, {SDL_SCANCODE_F8, DIK_F8}, {SDL_SCANCODE_F9, DIK_F9},
    {SDL_SCANCODE_F10, DIK_F10}, {SDL_SCANCODE_F11, DIK_F11}, {SDL_SCANCODE_F12, DIK_F12},
    {SDL_SCANCODE_F13, DIK_F13}, {SDL_SCANCODE_F14, DIK_F14}, {SDL_SCANCODE_F15, DIK_F15},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7}, {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9}, {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4}, {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6}, {SDL_SCANCODE_KP_PLUS, DIK_ADD},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1}, {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3}, {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA}, {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
    {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT}, {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},
    {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN},
    {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
    {SDL_SCANCODE_AUDIOPREV, DIK_PREVTRACK}, {SDL_SCANCODE_AUDIONEXT, DIK_NEXTTRACK},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER}, {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    {SDL_SCANCODE_MUTE, DIK_MUTE}, {SDL_SCANCODE_AUDIOMUTE, DIK_MUTE},
    {SDL_SCANCODE_CALCULATOR, DIK_CALCULATOR}, {SDL_SCANCODE_AUDIOPLAY, DIK_PLAYPAUSE},
    {SDL_SCANCODE_AUDIOSTOP, DIK_MEDIASTOP},
    {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN}, {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP},
    {SDL_SCANCODE_AC_HOME, DIK_WEBHOME}, {SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ}, {SDL_SCANCODE_SYSREQ, DIK_SYSRQ},
    {SDL_SCANCODE_RALT, DIK_RMENU}, {SDL_SCANCODE_PAUSE, DIK_PAUSE},
    {SDL_SCANCODE_HOME, DIK_HOME}, {SDL_SCANCODE_UP, DIK_UP}, {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    {SDL_SCANCODE_LEFT, DIK_LEFT}, {SDL_SCANCODE_RIGHT, DIK_RIGHT}, {SDL_SCANCODE_END, DIK_END},
    {SDL_SCANCODE_DOWN, DIK_DOWN}, {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    {SDL_SCANCODE_INSERT, DIK_INSERT}, {SDL_SCANCODE_DELETE, DIK_DELETE},
    {SDL_SCANCODE_LGUI, DIK_LWIN}, {SDL_SCANCODE_RGUI, DIK_RWIN},
    {SDL_SCANCODE_APPLICATION, DIK_APPS}, {SDL_SCANCODE_POWER, DIK_POWER},
    {SDL_SCANCODE_SLEEP, DIK_SLEEP},
    {SDL_SCANCODE_AC_SEARCH, DIK_WEBSEARCH}, {SDL_SCANCODE_AC_BOOKMARKS, DIK_WEBFAVORITES},
    {SDL_SCANCODE_AC_REFRESH, DIK_WEBREFRESH}, {SDL_SCANCODE_AC_STOP, DIK_WEBSTOP},
    {SDL_SCANCODE_AC_FORWARD, DIK_WEBFORWARD}, {SDL_SCANCODE_AC_BACK, DIK_WEBBACK},
    {SDL_SCANCODE_COMPUTER, DIK_MYCOMPUTER}, {SDL_SCANCODE_MAIL, DIK_MAIL},
    {SDL_SCANCODE_MEDIASELECT, DIK_MEDIASELECT},
};

struct ScancodeLookup {
    BYTE dik[SDL_NUM_SCANCODES] = {};
    ScancodeLookup() {
        for (const ScancodeRow& row : kScancodeTable) dik[row.scancode] = static_cast<BYTE>(row.dik);
    }
};

const ScancodeLookup& Lookup() {
    static const ScancodeLookup lookup;
    return lookup;
}

// ---------------------------------------------------------------------------------------
// Controller inputs to the joystick state record.

enum class Slot { X, Y, Z, Rx, Ry, Rz, Slider, Pov, Button };
enum class Src {
    None,
    Axis,            // -32768..32767 -> 0..65535
    ReleasedTrigger, // 0..32767 -> 65535..0: at rest the slider reads 65535
    Button,          // down -> 0x80
    DPad,            // the game controller's d-pad buttons as one hat
    Hat,             // a raw hat
};

struct PadMapRow {
    Slot slot;
    int slotIndex;  // slider, POV or button number
    Src padSrc;     // from a known game controller
    int padIndex;
    Src rawSrc;     // from any other joystick
    int rawIndex;
};

constexpr PadMapRow kPadMap[] = {
    {Slot::X, 0, Src::Axis, SDL_CONTROLLER_AXIS_LEFTX, Src::Axis, 0},
    {Slot::Y, 0, Src::Axis, SDL_CONTROLLER_AXIS_LEFTY, Src::Axis, 1},
    {Slot::Z, 0, Src::Axis, SDL_CONTROLLER_AXIS_RIGHTX, Src::Axis, 4},
    {Slot::Rz, 0, Src::Axis, SDL_CONTROLLER_AXIS_RIGHTY, Src::Axis, 2},
    {Slot::Slider, 0, Src::ReleasedTrigger, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Src::Axis, 3},
    {Slot::Slider, 1, Src::ReleasedTrigger, SDL_CONTROLLER_AXIS_TRIGGERLEFT, Src::Axis, 7},
    {Slot::Rx, 0, Src::None, 0, Src::Axis, 5},
    {Slot::Ry, 0, Src::None, 0, Src::Axis, 6},
    {Slot::Pov, 0, Src::DPad, 0, Src::Hat, 0},
    {Slot::Pov, 1, Src::None, 0, Src::Hat, 1},
    {Slot::Pov, 2, Src::None, 0, Src::Hat, 2},
    {Slot::Pov, 3, Src::None, 0, Src::Hat, 3},
    {Slot::Button, 0, Src::Button, SDL_CONTROLLER_BUTTON_A, Src::Button, 0},
    {Slot::Button, 1, Src::Button, SDL_CONTROLLER_BUTTON_B, Src::Button, 1},
    {Slot::Button, 2, Src::Button, SDL_CONTROLLER_BUTTON_X, Src::Button, 2},
    {Slot::Button, 3, Src::Button, SDL_CONTROLLER_BUTTON_Y, Src::Button, 3},
    {Slot::Button, 4, Src::Button, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Src::Button, 4},
    {Slot::Button, 5, Src::Button, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Src::Button, 5},
    {Slot::Button, 6, Src::Button, SDL_CONTROLLER_BUTTON_BACK, Src::Button, 6},
    {Slot::Button, 7, Src::Button, SDL_CONTROLLER_BUTTON_START, Src::Button, 7},
    {Slot::Button, 8, Src::Button, SDL_CONTROLLER_BUTTON_LEFTSTICK, Src::Button, 8},
    {Slot::Button, 9, Src::Button, SDL_CONTROLLER_BUTTON_RIGHTSTICK, Src::Button, 9},
    {Slot::Button, 10, Src::Button, SDL_CONTROLLER_BUTTON_GUIDE, Src::Button, 10},
    {Slot::Button, 11, Src::Button, SDL_CONTROLLER_BUTTON_MISC1, Src::Button, 11},
    {Slot::Button, 12, Src::Button, SDL_CONTROLLER_BUTTON_PADDLE1, Src::Button, 12},
    {Slot::Button, 13, Src::Button, SDL_CONTROLLER_BUTTON_PADDLE2, Src::Button, 13},
    {Slot::Button, 14, Src::Button, SDL_CONTROLLER_BUTTON_PADDLE3, Src::Button, 14},
    {Slot::Button, 15, Src::Button, SDL_CONTROLLER_BUTTON_PADDLE4, Src::Button, 15},
    {Slot::Button, 16, Src::Button, SDL_CONTROLLER_BUTTON_TOUCHPAD, Src::Button, 16},
    // Raw joystick buttons past the last row keep their own numbers.
};
constexpr int kFirstUnlistedRawButton = 17;

// The game-controller numbering that readings (and the tests) rely on.
static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5);
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_START == 6 &&
              SDL_CONTROLLER_BUTTON_LEFTSHOULDER == 9 && SDL_CONTROLLER_BUTTON_DPAD_UP == 11 &&
              SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14 && SDL_CONTROLLER_BUTTON_MAX <= 128);
static_assert(SDL_HAT_UP == HAT_UP && SDL_HAT_RIGHT == HAT_RIGHT && SDL_HAT_DOWN == HAT_DOWN &&
              SDL_HAT_LEFT == HAT_LEFT);

constexpr LONG kAxisCentre = 32768;
constexpr LONG kSliderRest = 65535;

LONG* AxisSlot(DIJOYSTATE2* s, Slot slot, int index) {
    switch (slot) {
        case Slot::X: return &s->lX;
        case Slot::Y: return &s->lY;
        case Slot::Z: return &s->lZ;
        case Slot::Rx: return &s->lRx;
        case Slot::Ry: return &s->lRy;
        case Slot::Rz: return &s->lRz;
        case Slot::Slider: return &s->rglSlider[index];
        default: return nullptr;
    }
}

}  // namespace

int DikFromScancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return Lookup().dik[scancode];
}

DWORD PovFromHat(uint8_t bits) {
    bool up = (bits & HAT_UP) != 0, down = (bits & HAT_DOWN) != 0;
    bool left = (bits & HAT_LEFT) != 0, right = (bits & HAT_RIGHT) != 0;
    if (up && down) up = down = false;
    if (left && right) left = right = false;
    if (up) return right ? 4500 : left ? 31500 : 0;
    if (down) return right ? 13500 : left ? 22500 : 18000;
    if (right) return 9000;
    if (left) return 27000;
    return POV_CENTRED;
}

void MapPadReading(const PadReading& r, DIJOYSTATE2* out) {
    std::memset(out, 0, sizeof *out);
    for (const PadMapRow& row : kPadMap) {
        Src src = r.gameController ? row.padSrc : row.rawSrc;
        int idx = r.gameController ? row.padIndex : row.rawIndex;
        if (row.slot == Slot::Pov) {
            DWORD pov = POV_CENTRED;
            if (src == Src::DPad) {
                auto down = [&](int b) { return b < r.numButtons && r.buttons[b] != 0; };
                uint8_t bits = (down(SDL_CONTROLLER_BUTTON_DPAD_UP) ? HAT_UP : 0) |
                               (down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? HAT_RIGHT : 0) |
                               (down(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? HAT_DOWN : 0) |
                               (down(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? HAT_LEFT : 0);
                pov = PovFromHat(bits);
            } else if (src == Src::Hat && idx < r.numHats && idx < 4) {
                pov = PovFromHat(r.hats[idx]);
            }
            out->rgdwPOV[row.slotIndex] = pov;
            continue;
        }
        if (row.slot == Slot::Button) {
            bool down = src == Src::Button && idx < r.numButtons && r.buttons[idx] != 0;
            out->rgbButtons[row.slotIndex] = down ? 0x80 : 0;
            continue;
        }
        LONG* axis = AxisSlot(out, row.slot, row.slotIndex);
        bool have = (src == Src::Axis || src == Src::ReleasedTrigger) && idx < r.numAxes && idx < 16;
        if (!have) {
            *axis = row.slot == Slot::Slider ? kSliderRest : kAxisCentre;
        } else if (src == Src::Axis) {
            *axis = static_cast<LONG>(r.axes[idx]) + 32768;
        } else {
            LONG t = r.axes[idx] < 0 ? 0 : r.axes[idx];
            *axis = 65535 - (t * 65535 + 16383) / 32767;
        }
    }
    if (!r.gameController) {
        int n = r.numButtons < 128 ? r.numButtons : 128;
        for (int b = kFirstUnlistedRawButton; b < n; ++b) out->rgbButtons[b] = r.buttons[b] ? 0x80 : 0;
    }
}

namespace {

// ---------------------------------------------------------------------------------------
// The backend.

class Sdl final : public InputBackend {
public:
    // The end of the program: the watch and the pad's handles go back before SDL quits.
    ~Sdl() override {
        if (m_bWatching) SDL_DelEventWatch(&Sdl::Watch, this);
        ReleasePad();
    }

    bool Init() {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
        SDL_AddEventWatch(&Sdl::Watch, this);
        m_bWatching = true;
        {
            // The watch follows the keyboard and the focus from here on; what they are now.
            std::lock_guard<std::mutex> lock(m_mutex);
            int count = 0;
            const Uint8* state = SDL_GetKeyboardState(&count);
            for (int s = 0; s < count && s < SDL_NUM_SCANCODES; ++s) m_scanDown[s] = state[s] != 0;
            m_bFocus = SDL_GetKeyboardFocus() != nullptr;
        }
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            m_bPadsUp = true;
        } else {
            Log(std::string("*** Input : no game controllers (") + SDL_GetError() + "). \n");
        }
        if (m_bPadsUp && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) m_bHapticUp = true;
        Pump();  // the devices as they stand now
        return true;
    }

    // Window-system thread.
    void Pump() {
        if (m_bPadsUp) {
            if (m_pJoy != nullptr && !SDL_JoystickGetAttached(m_pJoy)) ClosePad();
            if (m_pJoy == nullptr) OpenFirstPad();
        }
        PadReading reading;
        bool attached = m_pJoy != nullptr;
        if (attached) Read(&reading);
        DIJOYSTATE2 joy;
        MapPadReading(reading, &joy);

        Request req;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bAttached = attached;
            m_joy = joy;
            m_bEffectAvailable = attached && (m_pHaptic != nullptr || m_bRumble);
            req = m_request;
            m_request.paramsChanged = false;
            m_request.command = Command::None;
        }
        Carry(req);
    }

    bool KeyboardAvailable(bool foreground) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !foreground || m_bFocus;
    }
    HRESULT ReadKeyboard(bool foreground, BYTE out[256]) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (foreground && !m_bFocus) {
            DropKeyPresses();
            return DIERR_INPUTLOST;
        }
        BYTE keys[256] = {};
        KeysDown(keys);
        // A key whose press waits for its turn reads up until then, held or not.
        for (int i = 0; i < m_iPresses; ++i) keys[m_presses[i]] = 0;
        if (m_iPresses > 0) {
            keys[m_presses[0]] = 0x80;
            std::memmove(m_presses, m_presses + 1, static_cast<size_t>(--m_iPresses));
        }
        std::memcpy(out, keys, sizeof keys);
        return DI_OK;
    }
    bool JoystickAttached() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bAttached;
    }
    HRESULT ReadJoystick(DIJOYSTATE2* out) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bAttached) return DIERR_INPUTLOST;
        *out = m_joy;
        for (int b = 0; b < 128; ++b) out->rgbButtons[b] |= m_buttonLatch[b];
        std::memset(m_buttonLatch, 0, sizeof m_buttonLatch);
        return DI_OK;
    }
    bool EffectAvailable() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bEffectAvailable;
    }
    void EffectCreated(const EffectParams& p) override { EffectSetParams(p, false); }
    // Requests are carried out by the window-system thread when it next pumps; it sleeps until
    // there is something to do, so each request wakes it.
    void EffectSetParams(const EffectParams& p, bool start) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_request.params = p;
            m_request.paramsChanged = true;
            if (start) {
                m_request.command = Command::Start;
                m_request.iterations = 1;
            }
        }
        plat::WakeMessageLoop();
    }
    void EffectStart(DWORD iterations) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_request.command = Command::Start;
            m_request.iterations = iterations;
        }
        plat::WakeMessageLoop();
    }
    void EffectStop() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_request.command = Command::Stop;
        }
        plat::WakeMessageLoop();
    }

private:
    enum class Command { None, Start, Stop };
    struct Request {
        bool paramsChanged = false;
        EffectParams params;
        Command command = Command::None;
        DWORD iterations = 0;
    };

    static void Log(const std::string& line) { plat::DebugOutput(line.c_str()); }

    // Runs on whichever thread hands SDL the event (the event pump, as a rule). Follows the keys
    // and the window's focus, queues the key presses and latches the presses of the open
    // controller's buttons until the game reads them.
    static int SDLCALL Watch(void* self, SDL_Event* ev) {
        static_cast<Sdl*>(self)->Latch(*ev);
        return 1;
    }

    void Latch(const SDL_Event& ev) {
        std::lock_guard<std::mutex> lock(m_mutex);
        switch (ev.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const int scancode = ev.key.keysym.scancode;
                if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) break;
                const bool down = ev.type == SDL_KEYDOWN;
                m_scanDown[scancode] = down;
                const int dik = DikFromScancode(scancode);
                // A key held down repeats its press; only the first one is a press. A key
                // pressed again before the game read its press is pressed once.
                if (down && ev.key.repeat == 0 && dik != 0) QueuePress(static_cast<BYTE>(dik));
                break;
            }
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    m_bFocus = true;
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    m_bFocus = false;
                    DropKeyPresses();
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (m_bPadIsController && ev.cbutton.which == m_padInstance) LatchButton(true, ev.cbutton.button);
                break;
            case SDL_JOYBUTTONDOWN:
                if (!m_bPadIsController && ev.jbutton.which == m_padInstance) LatchButton(false, ev.jbutton.button);
                break;
            default:
                break;
        }
    }

    // The presses made before the window lost the focus are not delivered when it comes back:
    // the player has gone elsewhere, and they would act on whatever screen is up by then.
    // Under the lock.
    void DropKeyPresses() { m_iPresses = 0; }

    // Under the lock.
    void QueuePress(BYTE key) {
        for (int i = 0; i < m_iPresses; ++i)
            if (m_presses[i] == key) return;
        if (m_iPresses < kPressQueue) m_presses[m_iPresses++] = key;
    }

    // The keys down now by key code (several positions may share one code). Under the lock.
    void KeysDown(BYTE out[256]) const {
        const ScancodeLookup& lookup = Lookup();
        for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
            if (m_scanDown[s] && lookup.dik[s] != 0) out[lookup.dik[s]] = 0x80;
    }

    // The joystick-state button a controller button fills, by the same table as a reading.
    void LatchButton(bool gameController, int button) {
        if (button < 0 || button >= 128) return;
        PadReading one;
        one.gameController = gameController;
        one.numButtons = gameController ? SDL_CONTROLLER_BUTTON_MAX : button + 1;
        one.buttons[button] = 1;
        DIJOYSTATE2 mapped;
        MapPadReading(one, &mapped);
        for (int b = 0; b < 128; ++b) m_buttonLatch[b] |= mapped.rgbButtons[b];
    }

    void OpenFirstPad() {
        int n = SDL_NumJoysticks();
        for (int i = 0; i < n && m_pJoy == nullptr; ++i) {
            if (SDL_IsGameController(i)) {
                m_pPad = SDL_GameControllerOpen(i);
                if (m_pPad != nullptr) m_pJoy = SDL_GameControllerGetJoystick(m_pPad);
            } else {
                m_pJoy = SDL_JoystickOpen(i);
            }
        }
        if (m_pJoy == nullptr) return;
        if (m_bHapticUp && SDL_JoystickIsHaptic(m_pJoy) == SDL_TRUE) {
            m_pHaptic = SDL_HapticOpenFromJoystick(m_pJoy);
            if (m_pHaptic != nullptr && (SDL_HapticQuery(m_pHaptic) & SDL_HAPTIC_SAWTOOTHUP) == 0) {
                SDL_HapticClose(m_pHaptic);
                m_pHaptic = nullptr;
            }
        }
        m_bRumble = m_pHaptic == nullptr && SDL_JoystickHasRumble(m_pJoy) == SDL_TRUE;
        m_iHapticEffect = -1;
        m_bUploaded = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_padInstance = SDL_JoystickInstanceID(m_pJoy);
            m_bPadIsController = m_pPad != nullptr;
        }
        const char* name = m_pPad != nullptr ? SDL_GameControllerName(m_pPad) : SDL_JoystickName(m_pJoy);
        Log(std::string("*** Input : controller \"") + (name != nullptr ? name : "?") + "\" connected. \n");
    }

    void ClosePad() {
        ReleasePad();
        Log("*** Input : controller disconnected. \n");
    }

    void ReleasePad() {
        if (m_pHaptic != nullptr) SDL_HapticClose(m_pHaptic);
        if (m_pPad != nullptr) SDL_GameControllerClose(m_pPad);
        else if (m_pJoy != nullptr) SDL_JoystickClose(m_pJoy);
        m_pHaptic = nullptr;
        m_pPad = nullptr;
        m_pJoy = nullptr;
        m_bRumble = false;
        m_iHapticEffect = -1;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_padInstance = -1;
        std::memset(m_buttonLatch, 0, sizeof m_buttonLatch);
    }

    void Read(PadReading* r) {
        if (m_pPad != nullptr) {
            r->gameController = true;
            r->numAxes = SDL_CONTROLLER_AXIS_MAX;
            for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
                r->axes[a] = SDL_GameControllerGetAxis(m_pPad, static_cast<SDL_GameControllerAxis>(a));
            r->numButtons = SDL_CONTROLLER_BUTTON_MAX;
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                r->buttons[b] = SDL_GameControllerGetButton(m_pPad, static_cast<SDL_GameControllerButton>(b));
            return;
        }
        int axes = SDL_JoystickNumAxes(m_pJoy), buttons = SDL_JoystickNumButtons(m_pJoy);
        int hats = SDL_JoystickNumHats(m_pJoy);
        r->numAxes = axes < 0 ? 0 : axes > 16 ? 16 : axes;
        r->numButtons = buttons < 0 ? 0 : buttons > 128 ? 128 : buttons;
        r->numHats = hats < 0 ? 0 : hats > 4 ? 4 : hats;
        for (int a = 0; a < r->numAxes; ++a) r->axes[a] = SDL_JoystickGetAxis(m_pJoy, a);
        for (int b = 0; b < r->numButtons; ++b) r->buttons[b] = SDL_JoystickGetButton(m_pJoy, b);
        for (int h = 0; h < r->numHats; ++h) r->hats[h] = SDL_JoystickGetHat(m_pJoy, h);
    }

    // Carries out the effect requests of the game thread.
    void Carry(const Request& req) {
        if (req.paramsChanged) {
            m_params = req.params;
            m_bUploaded = false;
        }
        if (m_pJoy == nullptr) return;
        if (m_pHaptic != nullptr) {
            if (!m_bUploaded && (req.paramsChanged || req.command == Command::Start)) {
                SDL_HapticEffect e;
                std::memset(&e, 0, sizeof e);
                e.type = SDL_HAPTIC_SAWTOOTHUP;
                e.periodic.direction.type = SDL_HAPTIC_POLAR;
                e.periodic.direction.dir[0] = 0;
                e.periodic.period = static_cast<Uint16>(Clamp(m_params.periodUs / 1000, 0xFFFF));
                e.periodic.magnitude = static_cast<Sint16>(m_params.magnitude * 32767u / DI_FFNOMINALMAX);
                e.periodic.length = Clamp(m_params.durationUs / 1000, 0x7FFFFFFF);
                if (m_iHapticEffect < 0) m_iHapticEffect = SDL_HapticNewEffect(m_pHaptic, &e);
                else if (SDL_HapticUpdateEffect(m_pHaptic, m_iHapticEffect, &e) != 0) m_iHapticEffect = -1;
                m_bUploaded = m_iHapticEffect >= 0;
            }
            if (m_iHapticEffect >= 0) {
                if (req.command == Command::Start) {
                    Uint32 it = req.iterations == 0xFFFFFFFFu ? SDL_HAPTIC_INFINITY : req.iterations;
                    SDL_HapticRunEffect(m_pHaptic, m_iHapticEffect, it);
                } else if (req.command == Command::Stop) {
                    SDL_HapticStopEffect(m_pHaptic, m_iHapticEffect);
                }
            }
        } else if (m_bRumble) {
            if (req.command == Command::Start) {
                Uint16 strength = static_cast<Uint16>(m_params.magnitude * 65535u / DI_FFNOMINALMAX);
                uint64_t ms = static_cast<uint64_t>(m_params.durationUs / 1000) * req.iterations;
                SDL_JoystickRumble(m_pJoy, strength, strength, static_cast<Uint32>(Clamp64(ms, 0xFFFFFFFFu)));
            } else if (req.command == Command::Stop) {
                SDL_JoystickRumble(m_pJoy, 0, 0, 0);
            }
        }
    }

    static Uint32 Clamp(DWORD v, DWORD max) { return v > max ? max : v; }
    static uint64_t Clamp64(uint64_t v, uint64_t max) { return v > max ? max : v; }

    // Window-system thread only.
    bool m_bWatching = false;
    bool m_bPadsUp = false;
    bool m_bHapticUp = false;
    SDL_GameController* m_pPad = nullptr;
    SDL_Joystick* m_pJoy = nullptr;
    SDL_Haptic* m_pHaptic = nullptr;
    bool m_bRumble = false;
    int m_iHapticEffect = -1;
    bool m_bUploaded = false;
    EffectParams m_params;

    // Shared, under the lock.
    std::mutex m_mutex;
    bool m_scanDown[SDL_NUM_SCANCODES] = {};  // keys down, by position, as the window system reports them
    static constexpr int kPressQueue = 256;  // a place for each key code
    BYTE m_presses[kPressQueue] = {};  // keys pressed that the game has not read yet, oldest first
    int m_iPresses = 0;
    BYTE m_buttonLatch[128] = {};   // joystick-state buttons pressed since its last read
    SDL_JoystickID m_padInstance = -1;
    bool m_bPadIsController = false;
    bool m_bFocus = false;          // the window has the keyboard focus
    bool m_bAttached = false;
    DIJOYSTATE2 m_joy = {};
    bool m_bEffectAvailable = false;
    Request m_request;
};

std::mutex g_sdlMutex;
Sdl* g_pSdl = nullptr;  // made once, kept for the whole run

}  // namespace

InputBackend* SdlBackend() {
    std::lock_guard<std::mutex> lock(g_sdlMutex);
    if (g_pSdl == nullptr) {
        auto* sdl = new Sdl;
        if (sdl->Init()) g_pSdl = sdl;
        else delete sdl;
    }
    return g_pSdl;
}

}  // namespace di

namespace plat {

void InputCloseOnQuit() {
    std::lock_guard<std::mutex> lock(di::g_sdlMutex);
    delete di::g_pSdl;
    di::g_pSdl = nullptr;
}

void InputSnapshotOnEventPump() {
    di::Sdl* sdl = nullptr;
    {
        std::lock_guard<std::mutex> lock(di::g_sdlMutex);
        sdl = di::g_pSdl;
    }
    if (sdl != nullptr) sdl->Pump();
}

}  // namespace plat
