// Action bindings: which key or controller input triggers which input action.
#pragma once

// Input actions.
enum : int {
    INPUT_ACTION_YAW = 11,
    INPUT_ACTION_YAW_LEFT = 12,
    INPUT_ACTION_YAW_RIGHT = 13,
    INPUT_ACTION_PITCH = 14,
    INPUT_ACTION_PITCH_UP = 15,
    INPUT_ACTION_PITCH_DOWN = 16,
    INPUT_ACTION_ROLL = 17,
    INPUT_ACTION_ROLL_LEFT = 18,
    INPUT_ACTION_ROLL_RIGHT = 19,
    INPUT_ACTION_THROTTLE = 21,
    INPUT_ACTION_THROTTLE_UP = 22,
    INPUT_ACTION_THROTTLE_DOWN = 23,
    INPUT_ACTION_THROTTLE_AB = 24,
    INPUT_ACTION_SPEED_BRAKE = 25,
    INPUT_ACTION_GEAR_BRAKE = 26,
    INPUT_ACTION_TRIGGER = 31,
    INPUT_ACTION_RELEASE = 32,
    INPUT_ACTION_DECOY = 33,
    INPUT_ACTION_ARM_MODE = 34,
    INPUT_ACTION_LOCK_CHANGE = 35,
    INPUT_ACTION_RADER_RANGE = 36,
    INPUT_ACTION_GUN_MODE = 37,
    INPUT_ACTION_AIRBRAKE = 38,
    INPUT_ACTION_RADER_RANGE_OUT = 41,
    INPUT_ACTION_RADER_RANGE_IN = 42,
    INPUT_ACTION_RADER_SIZE_LARGE = 43,
    INPUT_ACTION_RADER_SIZE_SMALL = 44,
    INPUT_ACTION_HUD_SWITCH = 45,
    INPUT_ACTION_CHARGE_ARMAMENTS = 51,
    INPUT_ACTION_PAUSE = 55,
    INPUT_ACTION_SKIP = 56,
    INPUT_ACTION_VIEW_CHANGE = 61,
    INPUT_ACTION_VIEW_CHANGE_F1 = 71,
    INPUT_ACTION_VIEW_CHANGE_F2 = 72,
    INPUT_ACTION_VIEW_CHANGE_F3 = 73,
    INPUT_ACTION_VIEW_CHANGE_F4 = 74,
    INPUT_ACTION_VIEW_CHANGE_F5 = 75,
    INPUT_ACTION_VIEW_CHANGE_F6 = 76,
    INPUT_ACTION_VIEW_CHANGE_F7 = 77,
    INPUT_ACTION_VIEW_CHANGE_F8 = 78,
    INPUT_ACTION_VIEW_ZOOM_IN = 81,
    INPUT_ACTION_VIEW_ZOOM_OUT = 82,
    INPUT_ACTION_VIEW_CHANGE_UP = 85,
    INPUT_ACTION_VIEW_CHANGE_DOWN = 86,
    INPUT_ACTION_VIEW_CHANGE_LEFT = 87,
    INPUT_ACTION_VIEW_CHANGE_RIGHT = 88,
    INPUT_ACTION_YES = 91,
    INPUT_ACTION_NO = 92,
    INPUT_ACTION_IGNITION = 95,
    INPUT_ACTION_FLAP_UP = 96,
    INPUT_ACTION_FLAP_DOWN = 97,
    INPUT_ACTION_VOR_CHANGE = 98,
};

// Controller inputs of kind-1 bindings.
enum : int {
    JOY_BUTTON_0 = 0,      // buttons 0..7
    JOY_AXIS_X = 40,
    JOY_AXIS_Y = 41,
    JOY_AXIS_Z = 42,
    JOY_AXIS_RZ = 45,
    JOY_SLIDER_0 = 46,
    JOY_HAT_UP = 48,
    JOY_HAT_RIGHT = 49,
    JOY_HAT_DOWN = 50,
    JOY_HAT_LEFT = 51,
};

struct KeyBind {
    int iAction = -1;  // action number, -1 = empty slot
    int iKind = -1;    // 0 keyboard key, 1 controller input, -1 empty
    int iCode = 0;     // key code (kind 0) or controller input number (kind 1)
};

class CKeyBindTable {
public:
    static constexpr int kSlotCount = 64;

    CKeyBindTable();
    virtual ~CKeyBindTable();
    CKeyBindTable(const CKeyBindTable&) = delete;
    CKeyBindTable& operator=(const CKeyBindTable&) = delete;

    // Empties every slot: (-1, -1, 0).
    void Clear();
    int GetCount() const { return m_iCount; }
    // 1, or 0 (and nothing changed) when index is outside 0..63.
    int Set(int index, int iAction, int iKind, int iCode);
    // 1 and the slot, or 0 when index is outside 0..63. Null outputs are skipped.
    int Get(int index, int* piAction, int* piKind, int* piCode) const;
    // The slot, or nullptr outside 0..count-1.
    KeyBind* Get(int slot);
    const KeyBind* Get(int slot) const;

private:
    int m_iCount;
    KeyBind* m_pBinds;
};

// Clears the table and sets the start-up bindings.
void SetDefaultKeyBinds(CKeyBindTable& table);

// The name and number of one input action.
struct CActionName {
    char szName[32];
    int iID;
};

// The input actions by name, for the controller file.
class CActionNameList {
public:
    static constexpr int kNameSize = 32;

    CActionNameList();
    virtual ~CActionNameList();
    CActionNameList(const CActionNameList&) = delete;
    CActionNameList& operator=(const CActionNameList&) = delete;

    // The number of the action whose name is exactly this one (letter case counts), or 0 for
    // a null, unknown or over-long (32 characters or more) name.
    int GetID(const char* name) const;
    int GetCount() const { return m_iCount; }
    // The entry, or nullptr outside 0..count-1.
    const CActionName* GetEntry(int i) const;

private:
    CActionName* m_pNames;
    int m_iCount;
};
