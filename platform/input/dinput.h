// Keyboard, game controller and force feedback in the shape the input manager was written
// for: a DirectInput object makes devices, devices are acquired and read as whole state
// records, and a controller can play one periodic effect.
//
// Two backends stand behind it. With a window on SDL the devices read snapshots that the
// window thread takes each time it pumps the window system's events (the keyboard by key
// position, the first connected game controller, hot-plugged in and out). Without one (tests,
// headless runs) the devices read the scripted input below, which a test sets step by step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace di {

using HRESULT = int32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using BYTE = uint8_t;

// Result codes (the classic values).
constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_NOEFFECT = 1;
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_UNPLUGGED = static_cast<HRESULT>(0x80040209u);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// Devices and effects are named by these in place of GUIDs.
enum GUID { GUID_SysKeyboard, GUID_SysMouse, GUID_Joystick, GUID_SawtoothUp };
// Data formats.
enum DataFormat { c_dfDIKeyboard, c_dfDIMouse, c_dfDIJoystick2 };

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

// The extended joystick state (272 bytes). Axes 0..65535, POV in hundredths of a degree
// clockwise from up (0xFFFFFFFF centred), buttons 0x80 when down.
struct DIJOYSTATE2 {
    LONG lX, lY, lZ;
    LONG lRx, lRy, lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[128];
    LONG lVX, lVY, lVZ;
    LONG lVRx, lVRy, lVRz;
    LONG rglVSlider[2];
    LONG lAX, lAY, lAZ;
    LONG lARx, lARy, lARz;
    LONG rglASlider[2];
    LONG lFX, lFY, lFZ;
    LONG lFRx, lFRy, lFRz;
    LONG rglFSlider[2];
};
static_assert(sizeof(DIJOYSTATE2) == 272, "joystick state record is 272 bytes");

struct DIMOUSESTATE {
    LONG lX, lY, lZ;
    BYTE rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16, "mouse state record is 16 bytes");

constexpr DWORD POV_CENTRED = 0xFFFFFFFFu;

// Effects.
constexpr DWORD DIEFF_OBJECTOFFSETS = 0x02;
constexpr DWORD DIEFF_POLAR = 0x20;
constexpr DWORD DIEB_NOTRIGGER = 0xFFFFFFFFu;
constexpr DWORD DI_FFNOMINALMAX = 10000;
constexpr DWORD DIJOFS_X = 0;
constexpr DWORD DIJOFS_Y = 4;
constexpr DWORD DIEP_DURATION = 0x01;
constexpr DWORD DIEP_TYPESPECIFICPARAMS = 0x100;
constexpr DWORD DIEP_START = 0x20000000;

struct DIENVELOPE {
    DWORD dwSize = sizeof(DIENVELOPE);
    DWORD dwAttackLevel = 0;
    DWORD dwAttackTime = 0;
    DWORD dwFadeLevel = 0;
    DWORD dwFadeTime = 0;
};

struct DIPERIODIC {
    DWORD dwMagnitude = 0;
    LONG lOffset = 0;
    DWORD dwPhase = 0;
    DWORD dwPeriod = 0;
};

struct DIEFFECT {
    DWORD dwSize = sizeof(DIEFFECT);
    DWORD dwFlags = 0;
    DWORD dwDuration = 0;        // microseconds
    DWORD dwSamplePeriod = 0;
    DWORD dwGain = 0;
    DWORD dwTriggerButton = DIEB_NOTRIGGER;
    DWORD dwTriggerRepeatInterval = 0;
    DWORD cAxes = 0;
    const DWORD* rgdwAxes = nullptr;
    const LONG* rglDirection = nullptr;
    const DIENVELOPE* lpEnvelope = nullptr;
    DWORD cbTypeSpecificParams = 0;
    const void* lpvTypeSpecificParams = nullptr;  // DIPERIODIC for periodic effects
    DWORD dwStartDelay = 0;
};

class IDirectInputEffect {
public:
    virtual HRESULT SetParameters(const DIEFFECT* effect, DWORD flags) = 0;
    // Plays the effect iterations times (restarting it when it plays).
    virtual HRESULT Start(DWORD iterations, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual void Release() = 0;

protected:
    virtual ~IDirectInputEffect() = default;
};

class IDirectInputDevice8 {
public:
    virtual HRESULT SetDataFormat(DataFormat format) = 0;
    virtual HRESULT SetCooperativeLevel(void* hwnd, DWORD flags) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT Poll() = 0;
    // Copies the device's state record (its size must match the data format).
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
    virtual HRESULT CreateEffect(GUID effect, const DIEFFECT* params, IDirectInputEffect** out) = 0;
    virtual void Release() = 0;

protected:
    virtual ~IDirectInputDevice8() = default;
};

class IDirectInput8 {
public:
    // DIERR_DEVICENOTREG when no such device is attached (a joystick: the first attached one).
    virtual HRESULT CreateDevice(GUID device, IDirectInputDevice8** out) = 0;
    virtual void Release() = 0;

protected:
    virtual ~IDirectInput8() = default;
};

// Makes the DirectInput object on the backend in use: SDL when a window is up on SDL,
// the scripted input otherwise (or always, after UseScriptedInput(true)).
HRESULT DirectInput8Create(void* hinst, DWORD version, IDirectInput8** out);

// ---------------------------------------------------------------------------------------
// Scripted input: what the devices read when no window system is there. Tests set the
// state of each step (or queue whole steps and advance through them); every call takes a
// lock, so a test may drive a game running on another thread.

// A joystick state with every axis centred (32768, sliders too), hats centred, no button down.
inline DIJOYSTATE2 MakeCentredJoyState() {
    DIJOYSTATE2 j = {};
    j.lX = j.lY = j.lZ = j.lRx = j.lRy = j.lRz = 32768;
    j.rglSlider[0] = j.rglSlider[1] = 32768;
    for (DWORD& pov : j.rgdwPOV) pov = POV_CENTRED;
    return j;
}

struct ScriptedStep {
    BYTE keys[256] = {};          // non-zero = down, by key code
    bool keyboardReadable = true; // false: keyboard reads fail as if the input was lost
    bool joystickAttached = false;
    DIJOYSTATE2 joy = MakeCentredJoyState();
};

// What the force-feedback effect was last asked to do.
struct ScriptedEffectLog {
    bool created = false;   // an effect was made on the controller
    bool playing = false;
    DWORD magnitude = 0;
    DWORD iterations = 0;   // of the last Start
    DWORD periodUs = 0;
    DWORD durationUs = 0;
    int starts = 0;         // Start calls, and SetParameters with DIEP_START
    int stops = 0;
};

namespace scripted {
// Back to the start: all keys up, keyboard readable, no controller, force feedback on,
// nothing queued, effect log and read counts cleared.
void Reset();
void SetKey(int keyCode, bool down);
void SetStep(const ScriptedStep& step);
ScriptedStep CurrentStep();
void SetKeyboardReadable(bool readable);
void AttachJoystick(bool attached);
void SetJoyState(const DIJOYSTATE2& state);
inline DIJOYSTATE2 CentredJoyState() { return MakeCentredJoyState(); }
// Whether an attached controller can play the effect.
void SetForceFeedback(bool available);
// Queues steps; Advance makes the next queued step current (false when none is left, and
// the current step stays).
void Push(const ScriptedStep& step);
bool Advance();
size_t Queued();
ScriptedEffectLog EffectLog();
// GetDeviceState calls made on each device since the last Reset.
int KeyboardReads();
int JoystickReads();
}  // namespace scripted

// Forces the scripted input even when a window is up on SDL (false: choose by video mode).
void UseScriptedInput(bool on);

}  // namespace di
