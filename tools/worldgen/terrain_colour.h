// The colour of the ground at a place: on the map, and in the tiles' ground textures.
#pragma once
#include <cstdint>

#include "tools/worldgen/art.h"

namespace worldgen {

struct Rgb {
    uint8_t r, g, b;
};

// height in metres, slope as rise over run.
Rgb TerrainColour(double x, double z, double height, double slope);

// A texel of a tile's ground texture at a place. The world draws the ground in the colour of its
// light, which is white in the sun of a clear day: the texel is painted as the ground looks then.
// Under the sea the texel is clear (alpha 0), so that the sea drawn beneath shows through along
// the coast.
Rgba GroundTexel(double x, double z, double height, double slope);

}  // namespace worldgen
