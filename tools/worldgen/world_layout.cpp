#include "tools/worldgen/world_layout.h"

namespace worldgen {

Vec2 RunwayFrame::World(double s, double l) const {
    const Vec2 n = across();
    return {origin.x + s * along.x + l * n.x, origin.z + s * along.z + l * n.z};
}

void RunwayFrame::Local(Vec2 w, double* s, double* l) const {
    const Vec2 n = across();
    const double dx = w.x - origin.x, dz = w.z - origin.z;
    *s = dx * along.x + dz * along.z;
    *l = dx * n.x + dz * n.z;
}

Quad Rect(double s0, double s1, double l0, double l1) { return Quad{{s0, s0, s1, s1}, {l0, l1, l1, l0}}; }

// The start positions the game uses, as the flight scene and the lessons give them, and what
// the flight that starts there needs around it.
const std::vector<StartPosition>& StartPositions() {
    static const std::vector<StartPosition> kStarts = {
        {"airfield 0, jets", 0, 39678.36, 399.8815, 7.6f, {"SHC00002", "SHC02004"}, {}},
        {"airfield 0, other types", 0, 39780.80, -246.2731, 7.6f, {"SHC00002", "SHC02005"}, {"SHC00003"}},
        {"airfield 1", 1, 55598.17, -5228.589, 42.6f, {"MIC00003"}, {}},
        {"airfield 2, group A", 2, -4607.24, -21026.16, 9.4f, {"TRC00003"}, {}},
        {"airfield 2, jets and others", 2, -4609.46, -21031.14, 9.4f, {"TRC00003"}, {}},
        {"airfield 3, group A and others", 3, -56204.01, -54330.64, 26.2f, {"ISC00003"}, {}},
        {"airfield 3, jets", 3, -56186.76, -54310.48, 26.2f, {"ISC00003"}, {}},
        {"airfield 4, group A", 4, -95020.85, -86113.45, 13.1f, {"HTC00003"}, {}},
        {"airfield 4, jets", 4, -95012.88, -86094.59, 13.1f, {"HTC00003"}, {}},
        {"airfield 4, others", 4, -95021.24, -86115.09, 13.1f, {"HTC00003"}, {}},
        {"fallback", 0, 39843.70, -202.7, 7.6f, {"SHC00002"}, {}},
        {"lesson 1 stand", 0, 40253.0546875, -1174.3434, 7.6f,
         {"SHC00001", "SHC01007", "SHC07010", "SHC07011", "SHC07012"}, {"SHC01107", "SHC00002"}},
    };
    return kStarts;
}

// The lessons' airborne starts: the preset offsets added to the start point they are flown from.
const std::vector<AirbornePreset>& AirbornePresets() {
    static const std::vector<AirbornePreset> kPresets = {
        {"prop approach", 36097.4, 304.8, 14132.2, 0},
        {"jet approach", 33908.3, 457.2, 23034.4, 0},
        {"level flight", 37248.5, 609.6, -5702.2, -1},
    };
    return kPresets;
}

}  // namespace worldgen
