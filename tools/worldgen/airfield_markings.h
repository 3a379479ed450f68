// The paint on an airfield's pavements, as a pilot knows it: on the runway in white its edge
// stripes, the threshold bars, the designators, the centre line, the touchdown zone and the
// aiming point at each end; in yellow the taxiways' guide lines with their turns and the
// runway-holding positions.
#pragma once
#include <vector>

#include "tools/worldgen/world_layout.h"

namespace worldgen {

struct Mark {
    bool yellow;
    Quad quad;  // in the airfield's runway frame
};

std::vector<Mark> AirfieldMarks(const Airfield& a);

// The runway's designator for landing along +s (forward) or -s: its heading in tens of degrees,
// 1 to 36.
int RunwayDesignator(const Airfield& a, bool forward);

}  // namespace worldgen
