/*
 * Implements the DirectInput-shaped object, devices and effect as thin wrappers that pass every
 * availability check, read and effect call to one InputBackend. DirectInput8Create chooses that
 * backend once, and CreateDevice and CreateEffect hand the same pointer down to each device and
 * effect they make. A device must have its matching data format set before Acquire succeeds, and
 * must be acquired before GetDeviceState reads anything. A read that returns DIERR_INPUTLOST drops
 * the acquisition, so the caller has to Acquire again. Each object deletes itself in Release.
 */
#include "platform/input/dinput.h"

#include <atomic>
#include <cstring>

#include "platform/input/input_backend.h"
#include "platform/sys/window.h"

namespace di {

namespace {

// Only DirectInput8Create reads this, so changing it affects objects made afterwards; devices that
// already exist keep their backend.
std::atomic<bool> g_forceScripted{false};

class Effect final : public IDirectInputEffect {
public:
    explicit Effect(InputBackend* backend) : m_pBackend(backend) {}

    HRESULT SetParameters(const DIEFFECT* effect, DWORD flags) override {
        if (effect == nullptr) return DIERR_INVALIDPARAM;
        EffectParams p;
        if (!Read(*effect, &p)) return DIERR_INVALIDPARAM;
        // DIEP_START makes the backend start the effect along with the new parameters. Other flag
        // bits, such as DIEP_DURATION, are not looked at, so every call replaces magnitude, period
        // and duration together.
        m_pBackend->EffectSetParams(p, (flags & DIEP_START) != 0);
        return DI_OK;
    }
    HRESULT Start(DWORD iterations, DWORD) override {
        m_pBackend->EffectStart(iterations);
        return DI_OK;
    }
    HRESULT Stop() override {
        m_pBackend->EffectStop();
        return DI_OK;
    }
    void Release() override { delete this; }

    // The periodic parameters of an effect record; magnitudes above the nominal maximum
    // play at the maximum.
    static bool Read(const DIEFFECT& e, EffectParams* out) {
        // A larger type-specific buffer is accepted, and only its first sizeof(DIPERIODIC) bytes
        // are read.
        if (e.lpvTypeSpecificParams == nullptr || e.cbTypeSpecificParams < sizeof(DIPERIODIC)) return false;
        DIPERIODIC per;
        std::memcpy(&per, e.lpvTypeSpecificParams, sizeof per);
        // For example, a magnitude of 15000 is stored as 10000, while 7500 passes unchanged;
        // period and duration are copied as given.
        out->magnitude = per.dwMagnitude > DI_FFNOMINALMAX ? DI_FFNOMINALMAX : per.dwMagnitude;
        out->periodUs = per.dwPeriod;
        out->durationUs = e.dwDuration;
        return true;
    }

private:
    InputBackend* m_pBackend;
};

class Device final : public IDirectInputDevice8 {
public:
    Device(InputBackend* backend, GUID kind) : m_pBackend(backend), m_kind(kind) {}

    HRESULT SetDataFormat(DataFormat format) override {
        // Each device kind accepts only its own format. The mouse pairing is accepted even though
        // reads of the mouse return zeros.
        bool ok = (m_kind == GUID_SysKeyboard && format == c_dfDIKeyboard) ||
                  (m_kind == GUID_SysMouse && format == c_dfDIMouse) ||
                  (m_kind == GUID_Joystick && format == c_dfDIJoystick2);
        if (!ok) return DIERR_INVALIDPARAM;
        m_bFormatSet = true;
        return DI_OK;
    }
    HRESULT SetCooperativeLevel(void*, DWORD flags) override {
        // Only the foreground bit is kept, and it is passed to the keyboard backend on Acquire and
        // on each read. The window handle and the exclusive and background bits are ignored.
        m_bForeground = (flags & DISCL_FOREGROUND) != 0;
        return DI_OK;
    }
    HRESULT Acquire() override {
        if (!m_bFormatSet) return DIERR_INVALIDPARAM;
        // Availability is checked on every Acquire, before the already-acquired test, so an
        // acquired device still fails here once its keyboard or joystick has gone.
        switch (m_kind) {
            case GUID_SysKeyboard:
                if (!m_pBackend->KeyboardAvailable(m_bForeground)) return DIERR_OTHERAPPHASPRIO;
                break;
            case GUID_Joystick:
                if (!m_pBackend->JoystickAttached()) return DIERR_UNPLUGGED;
                break;
            default:
                break;
        }
        // Acquiring twice is not an error: DI_NOEFFECT counts as success for SUCCEEDED.
        if (m_bAcquired) return DI_NOEFFECT;
        m_bAcquired = true;
        return DI_OK;
    }
    HRESULT Unacquire() override {
        if (!m_bAcquired) return DI_NOEFFECT;
        m_bAcquired = false;
        return DI_OK;
    }
    // Poll never touches the backend; state is fetched only by GetDeviceState.
    HRESULT Poll() override { return m_bAcquired ? DI_NOEFFECT : DIERR_NOTACQUIRED; }

    HRESULT GetDeviceState(DWORD size, void* data) override {
        if (data == nullptr) return DIERR_INVALIDPARAM;
        if (!m_bAcquired) return DIERR_NOTACQUIRED;
        HRESULT hr = DI_OK;
        switch (m_kind) {
            case GUID_SysKeyboard:
                // One byte per key code, matching the 256-byte buffer that ReadKeyboard fills.
                if (size != 256) return DIERR_INVALIDPARAM;
                hr = m_pBackend->ReadKeyboard(m_bForeground, static_cast<BYTE*>(data));
                break;
            case GUID_Joystick: {
                if (size != sizeof(DIJOYSTATE2)) return DIERR_INVALIDPARAM;
                // The joystick is read into a local record and copied out only on success, so the
                // caller's buffer is left as it was on failure.
                DIJOYSTATE2 state;
                hr = m_pBackend->ReadJoystick(&state);
                if (SUCCEEDED(hr)) std::memcpy(data, &state, sizeof state);
                break;
            }
            case GUID_SysMouse:
                if (size != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
                std::memset(data, 0, size);  // the game never reads the mouse this way
                break;
            default:
                return DIERR_INVALIDPARAM;
        }
        // After a lost keyboard or an unplugged joystick, later reads and Poll return
        // DIERR_NOTACQUIRED until Acquire succeeds again.
        if (hr == DIERR_INPUTLOST) m_bAcquired = false;
        return hr;
    }

    HRESULT CreateEffect(GUID effect, const DIEFFECT* params, IDirectInputEffect** out) override {
        if (out == nullptr) return DIERR_INVALIDPARAM;
        *out = nullptr;
        // Only a sawtooth-up effect on a joystick device can be made.
        if (m_kind != GUID_Joystick || effect != GUID_SawtoothUp) return DIERR_UNSUPPORTED;
        if (!m_pBackend->EffectAvailable()) return DIERR_UNSUPPORTED;
        EffectParams p;
        // When params is null, p keeps its zero defaults, so the backend records an effect with
        // magnitude, period and duration all 0.
        if (params != nullptr && !Effect::Read(*params, &p)) return DIERR_INVALIDPARAM;
        m_pBackend->EffectCreated(p);
        *out = new Effect(m_pBackend);
        return DI_OK;
    }

    void Release() override { delete this; }

private:
    InputBackend* m_pBackend;
    GUID m_kind;
    bool m_bFormatSet = false;
    bool m_bForeground = false;
    bool m_bAcquired = false;
};

class DirectInput final : public IDirectInput8 {
public:
    explicit DirectInput(InputBackend* backend) : m_pBackend(backend) {}

    HRESULT CreateDevice(GUID device, IDirectInputDevice8** out) override {
        if (out == nullptr) return DIERR_INVALIDPARAM;
        *out = nullptr;
        switch (device) {
            case GUID_SysKeyboard:
            case GUID_SysMouse:
                break;
            case GUID_Joystick:
                // A joystick device is only made while one is attached; keyboard and mouse devices
                // are always made.
                if (!m_pBackend->JoystickAttached()) return DIERR_DEVICENOTREG;
                break;
            default:
                return DIERR_DEVICENOTREG;
        }
        *out = new Device(m_pBackend, device);
        return DI_OK;
    }
    void Release() override { delete this; }

private:
    InputBackend* m_pBackend;
};

}  // namespace

void UseScriptedInput(bool on) { g_forceScripted.store(on); }

HRESULT DirectInput8Create(void*, DWORD version, IDirectInput8** out) {
    if (out == nullptr) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (version != DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    InputBackend* backend = nullptr;
    // SdlBackend may return null, and then the scripted backend is used as well.
    if (!g_forceScripted.load() && plat::GetVideoMode() == plat::VideoMode::Sdl) backend = SdlBackend();
    if (backend == nullptr) backend = ScriptedBackend();
    *out = new DirectInput(backend);
    return DI_OK;
}

}  // namespace di
