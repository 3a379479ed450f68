#include "tools/worldgen/terrain_colour.h"

#include <algorithm>
#include <cmath>

#include "tools/worldgen/world_layout.h"

namespace worldgen {

namespace {

Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<uint8_t>(a.r + (b.r - a.r) * t), static_cast<uint8_t>(a.g + (b.g - a.g) * t),
            static_cast<uint8_t>(a.b + (b.b - a.b) * t)};
}

bool OnAirfield(double x, double z) {
    for (const Airfield& a : Airfields()) {
        double s, l;
        a.frame.Local({x, z}, &s, &l);
        if (s >= a.flatS0 && s <= a.flatS1 && l >= a.flatL0 && l <= a.flatL1) return true;
    }
    return false;
}

}  // namespace

Rgb TerrainColour(double x, double z, double height, double slope) {
    const Rgb shallow{38, 112, 136}, sand{206, 190, 146}, grass{88, 132, 62}, forest{50, 96, 46},
        rock{128, 118, 100}, snowless{150, 142, 126}, mown{118, 156, 84};
    if (height <= 0.0) return shallow;
    if (OnAirfield(x, z)) return mown;
    Rgb c;
    if (height < 3.0) c = Mix(sand, grass, (height - 1.0) / 2.0);
    else if (height < 160.0) c = Mix(grass, forest, (height - 60.0) / 100.0);
    else if (height < 420.0) c = Mix(forest, rock, (height - 320.0) / 100.0);
    else c = Mix(rock, snowless, (height - 600.0) / 200.0);
    // Steep ground shows bare rock.
    return Mix(c, rock, (slope - 0.25) / 0.25);
}

}  // namespace worldgen
