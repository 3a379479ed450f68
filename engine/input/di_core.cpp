/*
 * Creates the DirectInput object with its keyboard, mouse and joystick devices, keeps them
 * acquired, and reads keyboard and joystick state with retries. Init must run first:
 * CreateJoyStick and the device reads do nothing without m_pDI. Every read first reacquires all
 * devices. The destructor stops and releases the effect before unacquiring and releasing the
 * devices, and releases the DirectInput object last.
 */
#include "engine/input/di_core.h"

#include "engine/util/debug.h"

using namespace di;

namespace {

// Retries after the first failed read, each only while the device reports input lost: at most
// seven reads per call.
constexpr int kReadRetries = 6;


}  // namespace


CDICore::CDICore() = default;

CDICore::~CDICore() {
    if (m_pEffect != nullptr) {
        m_pEffect->Stop();
        m_pEffect->Release();
    }
    for (IDirectInputDevice8* d : {m_pJoyStick, m_pMouse, m_pKeyboard}) {
        if (d != nullptr) {
            d->Unacquire();
            d->Release();
        }
    }
    if (m_pDI != nullptr) m_pDI->Release();
}

int CDICore::Init(plat::HWND hWnd) {
    m_hWnd = hWnd;
    // Returns 1 even here; the devices then stay null and every read returns 0.
    if (FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, &m_pDI)) || m_pDI == nullptr) return 1;
    CreateJoyStick();

    if (SUCCEEDED(m_pDI->CreateDevice(GUID_SysMouse, &m_pMouse))) {
        m_pMouse->SetDataFormat(c_dfDIMouse);
        m_pMouse->SetCooperativeLevel(hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        AcquireDevices();
    }
    if (SUCCEEDED(m_pDI->CreateDevice(GUID_SysKeyboard, &m_pKeyboard))) {
        m_pKeyboard->SetDataFormat(c_dfDIKeyboard);
        m_pKeyboard->SetCooperativeLevel(hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        AcquireDevices();
    }
    return 1;
}

int CDICore::CreateJoyStick() {
    DebugPrintf("*** CDICore::CreateJoyStick() : Started. \n");
    // A second call after a joystick was made returns 1 without making another.
    if (m_pDI == nullptr || m_pJoyStick != nullptr) return m_pJoyStick != nullptr ? 1 : 0;
    if (FAILED(m_pDI->CreateDevice(GUID_Joystick, &m_pJoyStick)) || m_pJoyStick == nullptr) {
        m_pJoyStick = nullptr;
        return 0;
    }
    m_pJoyStick->SetDataFormat(c_dfDIJoystick2);
    // Background cooperation keeps the joystick readable while the window is not in front, unlike
    // the mouse and keyboard.
    m_pJoyStick->SetCooperativeLevel(m_hWnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    AcquireDevices();

    SawtoothEffect params(DI_FFNOMINALMAX);
    // A failed effect leaves m_pEffect null, yet the joystick still counts as made and 1 is
    // returned.
    if (FAILED(m_pJoyStick->CreateEffect(GUID_SawtoothUp, &params.effect, &m_pEffect))) m_pEffect = nullptr;
    DebugPrintf("*** CDICore::CreateJoyStick() : Completed. \n");
    return 1;
}

void CDICore::AcquireDevices() {
    if (m_pJoyStick != nullptr) {
        m_pJoyStick->Acquire();
        m_pJoyStick->Poll();
    }
    if (m_pMouse != nullptr) m_pMouse->Acquire();
    if (m_pKeyboard != nullptr) m_pKeyboard->Acquire();
}

int CDICore::ReadDevice(IDirectInputDevice8* device, DWORD size, void* out) {
    AcquireDevices();
    HRESULT hr = device->GetDeviceState(size, out);
    if (SUCCEEDED(hr)) return 1;
    for (int i = 0; i < kReadRetries; ++i) {
        // Only lost input is retried; any other error returns 0 at once.
        if (hr != DIERR_INPUTLOST) return 0;
        AcquireDevices();
        hr = device->GetDeviceState(size, out);
        if (SUCCEEDED(hr)) return 1;
    }
    return 0;
}

int CDICore::GetJoyState(void* out) {
    if (m_pJoyStick == nullptr || !m_bEnabled || out == nullptr) return 0;
    return ReadDevice(m_pJoyStick, sizeof(DIJOYSTATE2), out);
}

int CDICore::GetKeyState(unsigned char* out) {
    if (m_pKeyboard == nullptr || out == nullptr) return 0;
    // One byte per key code, 0..255.
    return ReadDevice(m_pKeyboard, 256, out);
}
