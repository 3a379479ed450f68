// The parts of the cockpit's instrument panel a player reads, and the rectangle of the 640 x 480
// screen each takes in the cockpit view of the light aircraft (the analog layout). The panel
// places its gauges from this table, and the tutorial's pictures point at the same rectangles,
// so a page that names a part shows it where the cockpit draws it.
#pragma once

enum PanelPart {
    PANEL_PART_AIRSPEED = 0,      // the airspeed dial and its read-out
    PANEL_PART_ATTITUDE,          // the attitude indicator in its round bezel
    PANEL_PART_ALTIMETER,         // the altimeter dial and its read-out
    PANEL_PART_HEADING,           // the heading tape with the target airfield's mark
    PANEL_PART_VERTICAL_SPEED,    // the vertical-speed dial
    PANEL_PART_THRUST,            // the thrust bars and the engine-state caption under them
    PANEL_PART_ILS,               // the ILS box (shown only inside an ILS's coverage)
    PANEL_PART_TARGET,            // the "TO" plate naming the target airfield
    PANEL_PART_COUNT
};

struct PanelRect {
    int x, y, w, h;
};

constexpr PanelRect kAnalogCockpitParts[PANEL_PART_COUNT] = {
    {58, 293, 122, 122},
    {194, 293, 122, 122},
    {330, 293, 122, 122},
    {222, 35, 197, 44},
    {465, 293, 123, 123},
    {550, 150, 49, 139},    // one bar at 566 or two at 558 and 575; the caption at 550, 271
    {67, 211, 78, 78},
    {286, 419, 157, 25},
};

constexpr const PanelRect& AnalogCockpitPart(PanelPart part) { return kAnalogCockpitParts[part]; }
