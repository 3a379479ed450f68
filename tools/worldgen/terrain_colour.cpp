#include "tools/worldgen/terrain_colour.h"

#include <algorithm>
#include <cmath>

#include "tools/worldgen/terrain.h"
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

// Metres from (x, z) to the nearest pavement of an airfield, each paving taken as the rectangle
// of its corners in the runway frame.
double DistanceToPavement(double x, double z) {
    double best = 1e9;
    for (const Airfield& a : Airfields()) {
        double s, l;
        a.frame.Local({x, z}, &s, &l);
        if (s < a.flatS0 - 2000 || s > a.flatS1 + 2000 || l < a.flatL0 - 2000 || l > a.flatL1 + 2000) continue;
        for (const Paving& p : a.paving) {
            const double s0 = std::min({p.quad.s[0], p.quad.s[1], p.quad.s[2], p.quad.s[3]});
            const double s1 = std::max({p.quad.s[0], p.quad.s[1], p.quad.s[2], p.quad.s[3]});
            const double l0 = std::min({p.quad.l[0], p.quad.l[1], p.quad.l[2], p.quad.l[3]});
            const double l1 = std::max({p.quad.l[0], p.quad.l[1], p.quad.l[2], p.quad.l[3]});
            const double ds = std::max({s0 - s, 0.0, s - s1}), dl = std::max({l0 - l, 0.0, l - l1});
            best = std::min(best, std::hypot(ds, dl));
        }
    }
    return best;
}

Rgb Scale(Rgb c, double k) {
    auto ch = [&](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.0, 255.0)); };
    return {ch(c.r), ch(c.g), ch(c.b)};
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

Rgba GroundTexel(double x, double z, double height, double slope) {
    // Painted colours: what the ground shows in the sun of a clear day.
    const Rgb wetSand{150, 140, 112}, sand{206, 192, 152}, meadow{92, 122, 56}, lush{74, 112, 48},
        hay{116, 124, 64}, forest{48, 78, 38}, rock{120, 112, 96}, bare{150, 144, 130}, mown{100, 130, 66};
    // Under the sea: clear, its colour that of the shore it frays into.
    if (height <= 0.0) return {wetSand.r, wetSand.g, wetSand.b, 0};

    // Fields of different greens, and woods scattered over the low ground.
    const double fields = GroundNoise(x, z, 1500.0), crops = GroundNoise(x + 9100.0, z - 4300.0, 600.0);
    Rgb grass = Mix(meadow, lush, 0.5 + 1.4 * fields);
    grass = Mix(grass, hay, (crops - 0.15) * 3.0);
    const double woods = std::clamp((height - 60.0) / 100.0, 0.0, 1.0) +
                         std::clamp((GroundNoise(x - 7700.0, z + 2900.0, 2200.0) - 0.2) * 4.0, 0.0, 1.0);
    Rgb c = Mix(grass, forest, woods);
    // A narrow beach along the shore.
    if (height < 2.0) c = Mix(sand, c, (height - 0.6) / 1.4);
    if (height >= 320.0) c = Mix(c, rock, (height - 320.0) / 100.0);
    if (height >= 600.0) c = Mix(c, bare, (height - 600.0) / 200.0);
    // Mown grass along the airfields' pavements.
    c = Mix(c, mown, 1.0 - (DistanceToPavement(x, z) - 60.0) / 100.0);
    // Steep ground shows bare rock.
    c = Mix(c, rock, (slope - 0.25) / 0.25);
    // A little unevenness everywhere.
    c = Scale(c, 1.0 + 0.05 * GroundNoise(x + 300.0, z + 700.0, 180.0));
    return {c.r, c.g, c.b, 255};
}

}  // namespace worldgen
