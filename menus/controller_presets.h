// The five controller presets: the bindings of one section of "CONTROLLER.DEF" when the file
// was read, else a built-in table. Both screens that own a controller file reader (the
// load-game screen and the options) apply presets through this one function; they differ in
// the game pad 2 yaw axis of the built-in table and in whether keyboard 1's lines are logged.
#pragma once

class CControllerDef;
class CKeyBindTable;

constexpr int kControllerPresetCount = 5;
// The game pad 2 yaw axis of the built-in table: on loading a pilot and in the options.
constexpr int kPreset3YawOnLoad = 0x2A;
constexpr int kPreset3YawInOptions = 0x2D;

struct PresetOptions {
    int iPreset3YawAxis = kPreset3YawOnLoad;
    // Keyboard 1 taken from the file logs one summary line (its entries, how many were bound).
    int bLogPreset0 = 0;
};

// Fills the table from scratch with the preset: 1, or 0 (the table unchanged) for a preset
// outside 0..4. def may be null or unread: the built-in tables are used then.
int ApplyControllerPreset(CKeyBindTable& table, const CControllerDef* def, int preset, const PresetOptions& options);

// Restores the bindings the program starts with (a pilot's preset must not outlive the pilot).
void RestoreStartupBindings(CKeyBindTable& table);
