/*
 * Holds a fixed table of key bindings, each an action, a kind and a code, fills it with the
 * built-in presets, and maps action names to action ids. The table is allocated at full size in
 * the constructor and never grows; every access goes through the bounds-checked slot lookup, so an
 * index outside 0..count-1 yields 0 or nullptr. SetDefaultKeyBinds clears the table and then
 * writes the presets into the first slots in order. CActionNameList copies the name table once on
 * construction, and GetID turns a name into its id, with 0 meaning no action.
 */
#include "engine/input/key_bind.h"

#include <cstring>

#include "platform/input/dik.h"

using namespace di;

// Every slot exists from the start; m_iCount is the full size, not the number of bindings set.
CKeyBindTable::CKeyBindTable() : m_iCount(kSlotCount), m_pBinds(new KeyBind[kSlotCount]) {}

CKeyBindTable::~CKeyBindTable() { delete[] m_pBinds; }

// Resets each slot to an empty binding instead of shrinking the count.
void CKeyBindTable::Clear() {
    for (int i = 0; i < m_iCount; ++i) m_pBinds[i] = KeyBind{};
}

// An out-of-range index returns 0 and leaves the table unchanged.
int CKeyBindTable::Set(int index, int iAction, int iKind, int iCode) {
    KeyBind* b = Get(index);
    if (b == nullptr) return 0;
    b->iAction = iAction;
    b->iKind = iKind;
    b->iCode = iCode;
    return 1;
}

// A null out-pointer skips that field, so a caller can ask for the action alone.
int CKeyBindTable::Get(int index, int* piAction, int* piKind, int* piCode) const {
    const KeyBind* b = Get(index);
    if (b == nullptr) return 0;
    if (piAction != nullptr) *piAction = b->iAction;
    if (piKind != nullptr) *piKind = b->iKind;
    if (piCode != nullptr) *piCode = b->iCode;
    return 1;
}

// The one place slot bounds are checked for writes.
KeyBind* CKeyBindTable::Get(int slot) {
    if (slot < 0 || slot >= m_iCount) return nullptr;
    return &m_pBinds[slot];
}

const KeyBind* CKeyBindTable::Get(int slot) const {
    if (slot < 0 || slot >= m_iCount) return nullptr;
    return &m_pBinds[slot];
}

namespace {

// Array order is slot order. Kind 1 entries carry joystick codes such as JOY_AXIS_RZ, kind 0
// entries keyboard DIK codes. An action may have several keys (YES on Y, Return and keypad Enter)
// and a key several actions (the arrows bind both 65..68 and the view directions).
constexpr KeyBind kDefaultBinds[] = {
    {INPUT_ACTION_YAW, 1, JOY_AXIS_RZ},
    {INPUT_ACTION_PITCH, 1, JOY_AXIS_Y},
    {INPUT_ACTION_ROLL, 1, JOY_AXIS_X},
    {INPUT_ACTION_THROTTLE, 1, JOY_SLIDER_0},
    {INPUT_ACTION_AIRBRAKE, 1, 4},
    {INPUT_ACTION_PAUSE, 1, 7},
    {INPUT_ACTION_YAW_LEFT, 0, DIK_NUMPAD1},
    {INPUT_ACTION_YAW_RIGHT, 0, DIK_NUMPAD3},
    {INPUT_ACTION_PITCH_UP, 0, DIK_NUMPAD2},   // pulled back, as a control column
    {INPUT_ACTION_PITCH_DOWN, 0, DIK_NUMPAD8},
    {INPUT_ACTION_ROLL_LEFT, 0, DIK_NUMPAD4},
    {INPUT_ACTION_ROLL_RIGHT, 0, DIK_NUMPAD6},
    {INPUT_ACTION_THROTTLE_UP, 0, DIK_X},
    {INPUT_ACTION_THROTTLE_DOWN, 0, DIK_Z},
    {INPUT_ACTION_AIRBRAKE, 0, DIK_A},
    {INPUT_ACTION_HUD_SWITCH, 0, DIK_H},
    {INPUT_ACTION_VIEW_CHANGE, 0, DIK_V},
    {65, 0, DIK_UP},  // 65..68 have no name
    {66, 0, DIK_DOWN},
    {67, 0, DIK_LEFT},
    {68, 0, DIK_RIGHT},
    {INPUT_ACTION_VIEW_CHANGE_F1, 0, DIK_F1},
    {INPUT_ACTION_VIEW_CHANGE_F2, 0, DIK_F2},
    {INPUT_ACTION_VIEW_CHANGE_F3, 0, DIK_F3},
    {INPUT_ACTION_VIEW_CHANGE_F4, 0, DIK_F4},
    {INPUT_ACTION_VIEW_CHANGE_F5, 0, DIK_F5},
    {INPUT_ACTION_VIEW_CHANGE_F6, 0, DIK_F6},
    {INPUT_ACTION_VIEW_CHANGE_F7, 0, DIK_F7},
    {INPUT_ACTION_VIEW_CHANGE_F8, 0, DIK_F8},
    {INPUT_ACTION_VIEW_ZOOM_IN, 0, DIK_LBRACKET},
    {INPUT_ACTION_VIEW_ZOOM_OUT, 0, DIK_RBRACKET},
    {INPUT_ACTION_VIEW_CHANGE_UP, 0, DIK_UP},
    {INPUT_ACTION_VIEW_CHANGE_DOWN, 0, DIK_DOWN},
    {INPUT_ACTION_VIEW_CHANGE_LEFT, 0, DIK_LEFT},
    {INPUT_ACTION_VIEW_CHANGE_RIGHT, 0, DIK_RIGHT},
    {INPUT_ACTION_YES, 0, DIK_Y},
    {INPUT_ACTION_NO, 0, DIK_N},
    {INPUT_ACTION_YES, 0, DIK_RETURN},
    {INPUT_ACTION_YES, 0, DIK_NUMPADENTER},
    {INPUT_ACTION_IGNITION, 0, DIK_S},
    {INPUT_ACTION_GEAR_BRAKE, 0, DIK_G},
    {INPUT_ACTION_FLAP_UP, 0, DIK_R},
    {INPUT_ACTION_FLAP_DOWN, 0, DIK_F},
    {INPUT_ACTION_VOR_CHANGE, 0, DIK_B},
};
// SetDefaultKeyBinds writes these into slots 0..43, so kSlotCount must be at least 44; past the
// end Set returns 0 and the binding is silently dropped.
static_assert(sizeof kDefaultBinds / sizeof kDefaultBinds[0] == 44);

struct ActionRecord {
    // Up to 31 characters plus the terminating NUL.
    char name[32];
    int id;
};

// Ended by a record with an empty name.
constexpr ActionRecord kActionNames[] = {
    {"INPUT_ACTION_YAW", 11}, {"INPUT_ACTION_YAW_LEFT", 12}, {"INPUT_ACTION_YAW_RIGHT", 13},
    {"INPUT_ACTION_PITCH", 14}, {"INPUT_ACTION_PITCH_UP", 15}, {"INPUT_ACTION_PITCH_DOWN", 16},
    {"INPUT_ACTION_ROLL", 17}, {"INPUT_ACTION_ROLL_LEFT", 18}, {"INPUT_ACTION_ROLL_RIGHT", 19},
    {"INPUT_ACTION_THROTTLE", 21}, {"INPUT_ACTION_THROTTLE_UP", 22},
    {"INPUT_ACTION_THROTTLE_DOWN", 23}, {"INPUT_ACTION_THROTTLE_AB", 24},
    {"INPUT_ACTION_SPEED_BRAKE", 25}, {"INPUT_ACTION_GEAR_BRAKE", 26},
    {"INPUT_ACTION_TRIGGER", 31}, {"INPUT_ACTION_RELEASE", 32}, {"INPUT_ACTION_DECOY", 33},
    {"INPUT_ACTION_ARM_MODE", 34}, {"INPUT_ACTION_LOCK_CHANGE", 35},
    {"INPUT_ACTION_RADER_RANGE", 36}, {"INPUT_ACTION_GUN_MODE", 37},
    {"INPUT_ACTION_AIRBRAKE", 38}, {"INPUT_ACTION_RADER_RANGE_OUT", 41},
    {"INPUT_ACTION_RADER_RANGE_IN", 42}, {"INPUT_ACTION_RADER_SIZE_LARGE", 43},
    {"INPUT_ACTION_RADER_SIZE_SMALL", 44}, {"INPUT_ACTION_HUD_SWITCH", 45},
    {"INPUT_ACTION_CHARGE_ARMAMENTS", 51}, {"INPUT_ACTION_PAUSE", 55},
    {"INPUT_ACTION_SKIP", 56}, {"INPUT_ACTION_VIEW_CHANGE", 61},
    {"INPUT_ACTION_VIEW_CHANGE_F1", 71}, {"INPUT_ACTION_VIEW_CHANGE_F2", 72},
    {"INPUT_ACTION_VIEW_CHANGE_F3", 73}, {"INPUT_ACTION_VIEW_CHANGE_F4", 74},
    {"INPUT_ACTION_VIEW_CHANGE_F5", 75}, {"INPUT_ACTION_VIEW_CHANGE_F6", 76},
    {"INPUT_ACTION_VIEW_CHANGE_F7", 77}, {"INPUT_ACTION_VIEW_CHANGE_F8", 78},
    {"INPUT_ACTION_VIEW_ZOOM_IN", 81}, {"INPUT_ACTION_VIEW_ZOOM_OUT", 82},
    {"INPUT_ACTION_VIEW_CHANGE_UP", 85}, {"INPUT_ACTION_VIEW_CHANGE_DOWN", 86},
    {"INPUT_ACTION_VIEW_CHANGE_LEFT", 87}, {"INPUT_ACTION_VIEW_CHANGE_RIGHT", 88},
    {"INPUT_ACTION_YES", 91}, {"INPUT_ACTION_NO", 92}, {"INPUT_ACTION_IGNITION", 95},
    {"INPUT_ACTION_FLAP_UP", 96}, {"INPUT_ACTION_FLAP_DOWN", 97}, {"INPUT_ACTION_VOR_CHANGE", 98},
    {"", 0},
};
// 52 named records plus the terminator.
static_assert(sizeof kActionNames / sizeof kActionNames[0] == 53);

}  // namespace

// Clearing first leaves every slot after the presets empty.
void SetDefaultKeyBinds(CKeyBindTable& table) {
    table.Clear();
    int slot = 0;
    for (const KeyBind& b : kDefaultBinds) table.Set(slot++, b.iAction, b.iKind, b.iCode);
}

CActionNameList::CActionNameList() : m_pNames(nullptr), m_iCount(0) {
    while (kActionNames[m_iCount].name[0] != '\0') ++m_iCount;
    m_pNames = new CActionName[m_iCount];
    for (int i = 0; i < m_iCount; ++i) {
        // Copies whole fixed-size name fields, terminator included.
        std::memcpy(m_pNames[i].szName, kActionNames[i].name, kNameSize);
        m_pNames[i].iID = kActionNames[i].id;
    }
}

CActionNameList::~CActionNameList() { delete[] m_pNames; }

int CActionNameList::GetID(const char* name) const {
    if (name == nullptr) return 0;
    // Names longer than a table entry can hold are never an action.
    if (strnlen(name, kNameSize) >= static_cast<size_t>(kNameSize)) return 0;
    for (int i = 0; i < m_iCount; ++i) {
        // The first match wins; a name not in the table gives 0, the same as no action.
        if (std::strcmp(m_pNames[i].szName, name) == 0) return m_pNames[i].iID;
    }
    return 0;
}

const CActionName* CActionNameList::GetEntry(int i) const {
    // Bounds-checked like the slot lookup: nullptr outside 0..count-1.
    if (i < 0 || i >= m_iCount) return nullptr;
    return &m_pNames[i];
}
