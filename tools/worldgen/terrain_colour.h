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

// A texel of a tile's ground texture at a place. The world draws the ground in the tile colour,
// which on a clear day is half the sun's: the texel is painted twice as bright as the ground
// should look then, so that grass shows grass green and not a dark olive. Under the sea the
// texel is clear (alpha 0), so that the sea drawn beneath shows through along the coast.
Rgba GroundTexel(double x, double z, double height, double slope);

}  // namespace worldgen
