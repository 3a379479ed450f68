// The DirectInput devices of the input manager: keyboard, mouse (made, never read) and the
// first game controller with its force-feedback effect.
#pragma once
#include "platform/input/dinput.h"
#include "platform/sys/window.h"

// The parameters of the force-feedback effect: a rising sawtooth of 40 ms on X and Y,
// 0.2 s long, of the given magnitude (0..10000).
struct SawtoothEffect {
    di::DWORD axes[2] = {di::DIJOFS_X, di::DIJOFS_Y};
    di::LONG direction[2] = {0, 0};
    di::DIENVELOPE envelope;
    di::DIPERIODIC periodic;
    di::DIEFFECT effect;

    explicit SawtoothEffect(di::DWORD magnitude) {
        envelope.dwAttackLevel = envelope.dwAttackTime = envelope.dwFadeLevel = envelope.dwFadeTime = 0;
        periodic.dwMagnitude = magnitude;
        periodic.lOffset = 0;
        periodic.dwPhase = 0;
        periodic.dwPeriod = 40000;
        effect.dwFlags = di::DIEFF_OBJECTOFFSETS | di::DIEFF_POLAR;
        effect.dwDuration = 200000;
        effect.dwSamplePeriod = 0;
        effect.dwGain = 10000;
        effect.dwTriggerButton = di::DIEB_NOTRIGGER;
        effect.dwTriggerRepeatInterval = 0;
        effect.cAxes = 2;
        effect.rgdwAxes = axes;
        effect.rglDirection = direction;
        effect.lpEnvelope = &envelope;
        effect.cbTypeSpecificParams = sizeof(di::DIPERIODIC);
        effect.lpvTypeSpecificParams = &periodic;
        effect.dwStartDelay = 0;
    }
    SawtoothEffect(const SawtoothEffect&) = delete;
    SawtoothEffect& operator=(const SawtoothEffect&) = delete;
};

class CDICore {
public:
    CDICore();
    virtual ~CDICore();
    CDICore(const CDICore&) = delete;
    CDICore& operator=(const CDICore&) = delete;

    int Init(plat::HWND hWnd);
    // Makes the joystick device and its effect: 1, or 0 when no controller is attached.
    int CreateJoyStick();
    // 1 and the 272-byte joystick state, or 0.
    int GetJoyState(void* out);
    // 1 and the 256-byte keyboard state, or 0.
    int GetKeyState(unsigned char* out);

    di::IDirectInputEffect* GetEffect() const { return m_pEffect; }
    bool HasJoyStick() const { return m_pJoyStick != nullptr; }

private:
    void AcquireDevices();
    int ReadDevice(di::IDirectInputDevice8* device, di::DWORD size, void* out);

    plat::HWND m_hWnd = nullptr;
    di::IDirectInput8* m_pDI = nullptr;
    di::IDirectInputDevice8* m_pKeyboard = nullptr;
    di::IDirectInputDevice8* m_pMouse = nullptr;
    int m_bEnabled = 1;
    di::IDirectInputDevice8* m_pJoyStick = nullptr;
    di::IDirectInputEffect* m_pEffect = nullptr;
};
