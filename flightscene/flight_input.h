// The flight's input mapping: keyboard keys and controller items, through the action bindings,
// become scene messages and aircraft commands once per step.
#pragma once
#include <cstdint>

#include "platform/input/dinput.h"

class CCommandList;
class CInputMan;
class CKeyBindTable;
class CObjPlane;

// Scene messages the mapping sends (value 0).
enum : int {
    FLIGHT_MSG_PAUSE = 1,
    FLIGHT_MSG_BACKSPACE = 2,
    FLIGHT_MSG_YES = 3,
    FLIGHT_MSG_NO = 4,
    FLIGHT_MSG_X = 5,
};

class CFlightInputMap {
public:
    CFlightInputMap();

    // What the mapping reads: the input manager, the bindings and the player's aircraft (any
    // of them may be null: no keys, no bindings, no aircraft). Paused is g_GameEnv.bPause.
    void Attach(CInputMan* pInput, const CKeyBindTable* pBinds, CObjPlane* pPlane, int bPaused);

    // One step: the demo's end key, the fixed scene keys and the variant of the controller
    // preset. 1 when a bound key ended the demo (bDemo set), else 0.
    int Map(int iPreset, int bDemo, CCommandList* pScene, CCommandList* pShip);

    int MapKeyboard1(int iPlayer, CCommandList* pScene, CCommandList* pShip);
    int MapKeyboard2(int iPlayer, CCommandList* pScene, CCommandList* pShip);
    int MapGamepad(int iPlayer, CCommandList* pScene, CCommandList* pShip);
    int MapJoystick(int iPlayer, CCommandList* pScene, CCommandList* pShip);

    // A controller item of a kind-1 binding, shaped; buttons read with bHeld 0 only report the
    // step they go down. 0 with no controller.
    float ReadJoystickAxis(int iItem, int bHeld);

    uint8_t m_cButtonPrev[8];

private:
    enum class Variant { Keyboard1, Keyboard2, Gamepad, Joystick };
    // Walks the bindings; the throttle-idle flag: 1 when no throttle input came this step.
    int MapBindings(Variant v, CCommandList* pScene, CCommandList* pShip);
    void KeyboardRow(int action, int code, bool allRows, CCommandList* pScene, CCommandList* pShip, int& idle);
    void ControllerRow(Variant v, int action, int item, CCommandList* pScene, CCommandList* pShip, int& idle);
    void ThrottleDown(bool held, CCommandList* pShip, int& idle);
    void ThrottleLever(int item, CCommandList* pShip, int& idle);
    bool Airborne() const;
    int ReverserState() const;
    void TakeJoyState();

    CInputMan* m_pInput = nullptr;
    const CKeyBindTable* m_pBinds = nullptr;
    CObjPlane* m_pPlane = nullptr;
    int m_bPaused = 0;
    int m_bJoyValid = 0;
    di::DIJOYSTATE2 m_Joy{};
    // A held throttle-down asks for the reversers every step; the aircraft takes only the
    // first step of a run as a press, or one held key would deploy and stow them in turn.
    int m_bReverserAsked = 0;
    int m_bReverserAskedPrev = 0;
};
