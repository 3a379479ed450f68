// Input manager: keyboard and controller states, read once per game step.
#pragma once
#include <cstdint>

#include "platform/input/dinput.h"
#include "platform/sys/window.h"

class CDICore;

// Edge states of a key.
enum : uint8_t {
    KEY_UP = 0,        // up
    KEY_HELD = 1,      // down, and was down at the step before
    KEY_RELEASED = 2,  // went up this step
    KEY_PRESSED = 3,   // went down this step
};

class CInputMan {
public:
    static constexpr int kKeyCount = 256;
    static constexpr int kShiftEntry = 256;    // either Shift key
    static constexpr int kControlEntry = 257;  // either Ctrl key

    CInputMan();
    virtual ~CInputMan();
    CInputMan(const CInputMan&) = delete;
    CInputMan& operator=(const CInputMan&) = delete;

    // Makes the devices. 1.
    int Create(plat::HWND hwnd);
    // Reads the devices and updates the key edge states. Called once per step.
    // 0 when the keyboard could not be read: each key then stays down or up as it was, and a
    // press or release of the step before is over (held or up).
    int Update();
    // 1 and a copy of the 272-byte joystick state, or 0 when the last poll did not read it.
    int GetJoyState(void* out);

    int StartVibration(float fLeft, float fRight, int iRepeat);
    int StartPadVibration(int iPad, float fLeft, float fRight, int iRepeat);
    int StopVibration();
    int SetVibrationParam(float fLeft, float fRight);

    // The edge state of key code k (0..255) or of a combined entry; 0 outside the table.
    uint8_t GetKey(int k) const { return (k >= 0 && k < kKeyCount + 2) ? m_byKeyState[k] : 0; }

private:
    CDICore* m_pDICore;
    int m_bJoyValid;
    di::DIJOYSTATE2 m_JoyState;
    uint8_t m_byRawKeys[kKeyCount];

public:
    // Read directly by the menus: the edge state per key code, then the combined Shift and Ctrl.
    uint8_t m_byKeyState[kKeyCount + 2];
};

extern CInputMan* g_pInputMan;
