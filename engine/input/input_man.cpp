#include "engine/input/input_man.h"

#include <cstring>

#include "engine/input/di_core.h"
#include "platform/input/dik.h"

using namespace di;

CInputMan* g_pInputMan = nullptr;

namespace {

// One step of a key's edge state.
uint8_t NextKeyState(uint8_t state, bool down) {
    if (down) return (state == KEY_UP || state == KEY_RELEASED) ? KEY_PRESSED : KEY_HELD;
    return (state == KEY_HELD || state == KEY_PRESSED) ? KEY_RELEASED : KEY_UP;
}

// A step without a keyboard reading: the key stays down or up as last read, but a press or a
// release belongs to the step that read it. Kept as it was, a press would be pressed again in
// every step until the keyboard came back (the window out of focus), and taken by every
// screen on the way.
uint8_t UnreadKeyState(uint8_t state) {
    if (state == KEY_PRESSED) return KEY_HELD;
    if (state == KEY_RELEASED) return KEY_UP;
    return state;
}

}  // namespace

CInputMan::CInputMan() : m_pDICore(nullptr), m_bJoyValid(0) {
    std::memset(&m_JoyState, 0, sizeof m_JoyState);
    std::memset(m_byRawKeys, 0, sizeof m_byRawKeys);
    std::memset(m_byKeyState, 0, sizeof m_byKeyState);
}

CInputMan::~CInputMan() { delete m_pDICore; }

int CInputMan::Create(plat::HWND hwnd) {
    delete m_pDICore;
    m_pDICore = new CDICore;
    m_pDICore->Init(hwnd);
    return 1;
}

int CInputMan::Update() {
    m_bJoyValid = (m_pDICore != nullptr && m_pDICore->GetJoyState(&m_JoyState)) ? 1 : 0;
    if (m_pDICore == nullptr || !m_pDICore->GetKeyState(m_byRawKeys)) {
        for (uint8_t& state : m_byKeyState) state = UnreadKeyState(state);
        return 0;
    }
    for (int k = 0; k < kKeyCount; ++k) m_byKeyState[k] = NextKeyState(m_byKeyState[k], m_byRawKeys[k] != 0);
    bool shift = m_byRawKeys[DIK_LSHIFT] != 0 || m_byRawKeys[DIK_RSHIFT] != 0;
    bool control = m_byRawKeys[DIK_LCONTROL] != 0 || m_byRawKeys[DIK_RCONTROL] != 0;
    m_byKeyState[kShiftEntry] = NextKeyState(m_byKeyState[kShiftEntry], shift);
    m_byKeyState[kControlEntry] = NextKeyState(m_byKeyState[kControlEntry], control);
    return 1;
}

int CInputMan::GetJoyState(void* out) {
    if (!m_bJoyValid || out == nullptr) return 0;
    std::memcpy(out, &m_JoyState, sizeof m_JoyState);
    return 1;
}

int CInputMan::StartVibration(float fLeft, float fRight, int iRepeat) {
    if (m_pDICore == nullptr || m_pDICore->GetEffect() == nullptr) return 1;
    if (fLeft == 0.0f && fRight == 0.0f) return 1;
    SetVibrationParam(fLeft, fRight);
    if (fLeft == 1.0f && fRight == 1.0f) iRepeat = 10;
    m_pDICore->GetEffect()->Start(static_cast<DWORD>(iRepeat), 0);
    return 1;
}

int CInputMan::StartPadVibration(int, float fLeft, float fRight, int iRepeat) {
    return StartVibration(fLeft, fRight, iRepeat);
}

int CInputMan::StopVibration() {
    if (m_pDICore != nullptr && m_pDICore->GetEffect() != nullptr) m_pDICore->GetEffect()->Stop();
    return 1;
}

int CInputMan::SetVibrationParam(float fLeft, float fRight) {
    if (m_pDICore == nullptr || m_pDICore->GetEffect() == nullptr) return 1;
    // Strengths outside 0..1 are held to the effect's range.
    float strength = (fLeft + fRight) / 2.0f * 10000.0f;
    DWORD magnitude = 0;
    if (strength >= 10000.0f) magnitude = DI_FFNOMINALMAX;
    else if (strength > 0.0f) magnitude = static_cast<DWORD>(static_cast<int>(strength));

    SawtoothEffect params(magnitude);
    m_pDICore->GetEffect()->SetParameters(&params.effect, DIEP_TYPESPECIFICPARAMS | DIEP_START);
    return 1;
}
