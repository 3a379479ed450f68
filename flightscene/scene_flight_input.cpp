// The flight scene's input: scene messages on its own list, aircraft commands on the player
// aircraft's list, once per step, through the mapping of the chosen controller preset.
#include "engine/input/input_man.h"
#include "engine/obj/command_list.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "state/game_env.h"
#include "state/game_stat.h"

namespace {

// Without an aircraft there is no list to fill, so only the scene's list gets commands.
CCommandList* ShipList(CObjMyShip* ship) { return ship != nullptr ? ship->m_pCommandList : nullptr; }

}  // namespace

int CObjSceneFlight::GetInput(CCommandList* pList) {
    // While input is off, neither list is cleared or filled.
    if (m_bInputOn == 0) return 1;
    CCommandList* ship = ShipList(m_pMyShip);
    // Both lists are cleared each step so that a command is never acted on twice.
    if (pList != nullptr) pList->Clear();
    if (ship != nullptr) ship->Clear();
    // Bound again each step, since the aircraft's plane can be missing and the pause flag changes.
    m_Input.Attach(g_pInputMan, &g_GameEnv.KeyBind, m_pMyShip != nullptr ? m_pMyShip->m_pPlane : nullptr,
                   g_GameEnv.bPause);
    // In the demo, any nonzero result from the mapping sets m_bDemoEnd, and StepFlight then leaves
    // the flight.
    if (m_Input.Map(g_GameStat.iControllerPreset, m_iPlayMode == 6 ? 1 : 0, pList, ship) != 0) m_bDemoEnd = 1;
    return 1;
}

// Each preset's mapping forwards to the input map, which keeps the edge state.
int CObjSceneFlight::MapKeyboard1(int iPlayer, CCommandList* pScene, CCommandList* pShip) {
    return m_Input.MapKeyboard1(iPlayer, pScene, pShip);
}
int CObjSceneFlight::MapKeyboard2(int iPlayer, CCommandList* pScene, CCommandList* pShip) {
    return m_Input.MapKeyboard2(iPlayer, pScene, pShip);
}
int CObjSceneFlight::MapGamepad(int iPlayer, CCommandList* pScene, CCommandList* pShip) {
    return m_Input.MapGamepad(iPlayer, pScene, pShip);
}
int CObjSceneFlight::MapJoystick(int iPlayer, CCommandList* pScene, CCommandList* pShip) {
    return m_Input.MapJoystick(iPlayer, pScene, pShip);
}
float CObjSceneFlight::ReadJoystickAxis(int iItem, int bHeld) { return m_Input.ReadJoystickAxis(iItem, bHeld); }
