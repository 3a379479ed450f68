/*
 * Rebuilds a CKeyBindTable from one of five presets: 0 and 1 are keyboards bound as keys, while 2
 * to 4 are game pad 1, game pad 2 and the joystick, bound as controller inputs.
 * ApplyControllerPreset clears the table, then fills it in one of two ways. With a read controller
 * file, it takes the file entries whose device equals the preset number; otherwise it uses the
 * built-in tables. Both paths write consecutive slots from 0 and append the common keys, except
 * for keyboard presets read from the file.
 */
#include "menus/controller_presets.h"

#include "engine/input/controller_def.h"
#include "engine/input/key_bind.h"
#include "engine/util/debug.h"

namespace {

// An action with its key code or controller input code; the kind given to Set tells which of the
// two it is.
struct Bind {
    int action;
    int code;
};

// The keys every preset keeps: view, engine, gear, flaps, radio and the answers.
constexpr Bind kCommonKeys[24] = {
    {INPUT_ACTION_VIEW_ZOOM_IN, 0x1A},     {INPUT_ACTION_VIEW_ZOOM_OUT, 0x1B},   {INPUT_ACTION_VIEW_CHANGE, 0x2F},
    {INPUT_ACTION_VIEW_CHANGE_UP, 0xC8},   {INPUT_ACTION_VIEW_CHANGE_DOWN, 0xD0}, {INPUT_ACTION_VIEW_CHANGE_LEFT, 0xCB},
    {INPUT_ACTION_VIEW_CHANGE_RIGHT, 0xCD}, {INPUT_ACTION_VIEW_CHANGE_F1, 0x3B}, {INPUT_ACTION_VIEW_CHANGE_F2, 0x3C},
    {INPUT_ACTION_VIEW_CHANGE_F3, 0x3D},   {INPUT_ACTION_VIEW_CHANGE_F4, 0x3E},  {INPUT_ACTION_VIEW_CHANGE_F5, 0x3F},
    {INPUT_ACTION_VIEW_CHANGE_F6, 0x40},   {INPUT_ACTION_VIEW_CHANGE_F7, 0x41},  {INPUT_ACTION_VIEW_CHANGE_F8, 0x42},
    {INPUT_ACTION_IGNITION, 0x1F},         {INPUT_ACTION_GEAR_BRAKE, 0x22},      {INPUT_ACTION_FLAP_UP, 0x13},
    {INPUT_ACTION_FLAP_DOWN, 0x21},        {INPUT_ACTION_VOR_CHANGE, 0x30},      {INPUT_ACTION_YES, 0x15},
    {INPUT_ACTION_NO, 0x31},               {INPUT_ACTION_YES, 0x1C},             {INPUT_ACTION_YES, 0x9C},
};

// Flight keys of the two keyboard layouts: numeric pad, and letters for keyboards without one.
constexpr Bind kKeyboard[2][9] = {
    {{INPUT_ACTION_YAW_LEFT, 0x4F}, {INPUT_ACTION_YAW_RIGHT, 0x51}, {INPUT_ACTION_PITCH_UP, 0x50},
     {INPUT_ACTION_PITCH_DOWN, 0x48}, {INPUT_ACTION_ROLL_LEFT, 0x4B}, {INPUT_ACTION_ROLL_RIGHT, 0x4D},
     {INPUT_ACTION_THROTTLE_UP, 0x2D}, {INPUT_ACTION_THROTTLE_DOWN, 0x2C}, {INPUT_ACTION_AIRBRAKE, 0x1E}},
    {{INPUT_ACTION_YAW_LEFT, 0x32}, {INPUT_ACTION_YAW_RIGHT, 0x34}, {INPUT_ACTION_PITCH_UP, 0x33},
     {INPUT_ACTION_PITCH_DOWN, 0x17}, {INPUT_ACTION_ROLL_LEFT, 0x24}, {INPUT_ACTION_ROLL_RIGHT, 0x26},
     {INPUT_ACTION_THROTTLE_UP, 0x2D}, {INPUT_ACTION_THROTTLE_DOWN, 0x2C}, {INPUT_ACTION_AIRBRAKE, 0x1E}},
};

// Controller rows of game pad 1, game pad 2 and the joystick; slot 0 of game pad 2 (yaw) takes
// its axis from the caller. Action 0 keeps an input bound to nothing.
constexpr int kPadRows[3] = {14, 14, 12};
// Rows past kPadRows[pad] are zero-filled and never read, so the joystick's last two rows go
// unused. BuiltIn replaces the code of game pad 2's row 0.
constexpr Bind kPads[3][14] = {
    {{INPUT_ACTION_YAW, 0x2A}, {INPUT_ACTION_PITCH, 0x29}, {INPUT_ACTION_ROLL, 0x28}, {0, 0x2E},
     {INPUT_ACTION_AIRBRAKE, 0}, {INPUT_ACTION_GEAR_BRAKE, 1}, {INPUT_ACTION_IGNITION, 2}, {INPUT_ACTION_PAUSE, 3},
     {INPUT_ACTION_FLAP_UP, 4}, {INPUT_ACTION_FLAP_DOWN, 5}, {INPUT_ACTION_VOR_CHANGE, 6}, {0, 7},
     {INPUT_ACTION_THROTTLE_UP, 0x30}, {INPUT_ACTION_THROTTLE_DOWN, 0x32}},
    {{INPUT_ACTION_YAW, 0x2A}, {INPUT_ACTION_PITCH, 0x29}, {INPUT_ACTION_ROLL, 0x28}, {0, 0x2E},
     {INPUT_ACTION_IGNITION, 0}, {INPUT_ACTION_AIRBRAKE, 1}, {INPUT_ACTION_PAUSE, 2}, {INPUT_ACTION_GEAR_BRAKE, 3},
     {INPUT_ACTION_VOR_CHANGE, 4}, {INPUT_ACTION_FLAP_UP, 5}, {0, 6}, {INPUT_ACTION_FLAP_DOWN, 7},
     {INPUT_ACTION_THROTTLE_UP, 0x30}, {INPUT_ACTION_THROTTLE_DOWN, 0x32}},
    {{INPUT_ACTION_YAW, 0x2D}, {INPUT_ACTION_PITCH, 0x29}, {INPUT_ACTION_ROLL, 0x28}, {INPUT_ACTION_THROTTLE, 0x2E},
     {INPUT_ACTION_AIRBRAKE, 0}, {INPUT_ACTION_GEAR_BRAKE, 1}, {INPUT_ACTION_IGNITION, 2}, {INPUT_ACTION_PAUSE, 3},
     {INPUT_ACTION_FLAP_UP, 4}, {INPUT_ACTION_FLAP_DOWN, 5}, {INPUT_ACTION_VOR_CHANGE, 6}, {0, 7}},
};

// The kind argument of CKeyBindTable::Set: a keyboard key or a controller input.
constexpr int kKindKey = 0;
constexpr int kKindController = 1;

// Slots past the table's end are refused by Set and so dropped.
int AppendCommonKeys(CKeyBindTable& table, int slot) {
    // Returns the slot after the last one written; starting at slot 9, it writes slots 9 to 32 and
    // returns 33.
    for (const Bind& b : kCommonKeys) table.Set(slot++, b.action, kKindKey, b.code);
    return slot;
}

// Keeps, in file order, each entry whose device number equals the preset. Presets 0 and 1 are
// bound as keys and the rest as controller inputs.
void FromFile(CKeyBindTable& table, const CControllerDef& def, int preset, const PresetOptions& options) {
    const int kind = preset <= 1 ? kKindKey : kKindController;
    int slot = 0;
    int entries = 0;
    for (int i = 0; i < def.GetCount(); ++i) {
        const CControllerEntry e = def.GetEntry(i);
        if (e.GetDevice() != preset) continue;
        // Slots beyond the table's size are refused by Set, which is why the summary line caps the
        // bound count at kSlotCount.
        table.Set(slot++, e.GetAction(), kind, e.GetValue());
        ++entries;
    }
    // One line however large the file: what it gave and what the table could hold.
    if (preset == 0 && options.bLogPreset0)
        DebugPrintf("*** ApplyControllerPreset() : keyboard 1 from the controller file: %d of its %d entries, %d bound. \n",
                    entries, def.GetCount(), entries < CKeyBindTable::kSlotCount ? entries : CKeyBindTable::kSlotCount);
    // Keyboards read from the file get no common keys here, so their section alone defines them.
    if (preset >= 2) AppendCommonKeys(table, slot);
}

// Preset 1, for example, writes the nine letter-layout keys to slots 0 to 8 and the common keys to
// slots 9 to 32. Preset 4 writes its 12 joystick rows, then the common keys to slots 12 to 35.
void BuiltIn(CKeyBindTable& table, int preset, const PresetOptions& options) {
    int slot = 0;
    if (preset <= 1) {
        for (const Bind& b : kKeyboard[preset]) table.Set(slot++, b.action, kKindKey, b.code);
    } else {
        const int pad = preset - 2;
        for (int r = 0; r < kPadRows[pad]; ++r) {
            Bind b = kPads[pad][r];
            // Game pad 2's yaw axis comes from the caller, as kPreset3YawOnLoad or
            // kPreset3YawInOptions.
            if (preset == 3 && r == 0) b.code = options.iPreset3YawAxis;
            table.Set(slot++, b.action, kKindController, b.code);
        }
    }
    AppendCommonKeys(table, slot);
}

}  // namespace

int ApplyControllerPreset(CKeyBindTable& table, const CControllerDef* def, int preset, const PresetOptions& options) {
    // The range check comes before Clear, so a rejected preset leaves the table untouched.
    if (preset < 0 || preset >= kControllerPresetCount) return 0;
    table.Clear();
    // A reader whose version is 0 counts as unread, and the built-in tables are used.
    if (def != nullptr && def->GetVersion() != 0) FromFile(table, *def, preset, options);
    else BuiltIn(table, preset, options);
    return 1;
}

void RestoreStartupBindings(CKeyBindTable& table) { SetDefaultKeyBinds(table); }
