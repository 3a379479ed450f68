// The colour of the ground at a place: the tile textures and the map share it.
#pragma once
#include <cstdint>

namespace worldgen {

struct Rgb {
    uint8_t r, g, b;
};

// height in metres, slope as rise over run.
Rgb TerrainColour(double x, double z, double height, double slope);

}  // namespace worldgen
