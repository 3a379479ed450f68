// Platform-internal: what the DirectInput-shaped devices need of a backend. Every call is
// atomic with respect to the backend's own lock.
#pragma once
#include "platform/input/dinput.h"

namespace di {

struct EffectParams {
    DWORD magnitude = 0;   // 0..10000
    DWORD periodUs = 0;
    DWORD durationUs = 0;  // of one iteration
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Keyboard: whether it can be acquired (a foreground keyboard only while the window has
    // the focus), and the read: DI_OK and 256 bytes, or DIERR_INPUTLOST.
    virtual bool KeyboardAvailable(bool foreground) = 0;
    virtual HRESULT ReadKeyboard(bool foreground, BYTE out[256]) = 0;
    // Joystick: whether one is attached, and the read: DI_OK, or DIERR_INPUTLOST when unplugged.
    virtual bool JoystickAttached() = 0;
    virtual HRESULT ReadJoystick(DIJOYSTATE2* out) = 0;
    // The one periodic effect of the controller.
    virtual bool EffectAvailable() = 0;
    virtual void EffectCreated(const EffectParams& params) = 0;
    virtual void EffectSetParams(const EffectParams& params, bool start) = 0;
    virtual void EffectStart(DWORD iterations) = 0;
    virtual void EffectStop() = 0;
};

InputBackend* ScriptedBackend();
// nullptr when the window system's input cannot be had.
InputBackend* SdlBackend();

}  // namespace di
