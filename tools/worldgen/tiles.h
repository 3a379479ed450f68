// Which tiles the generator writes, and the names the tile models give their textures.
#pragma once
#include <string>
#include <vector>

#include "tools/worldgen/worldgen.h"

namespace worldgen {

// Tile-table rows written, in table order: every row in both profiles, since a free flight
// loads them all wherever it starts.
std::vector<int> TileRows();

// The terrain texture of a tile-table row, e.g. "g372511.dds".
std::string GroundTextureName(int row);
// The texture of taxiways and aprons.
inline const char* kPavementTexture = "pave.dds";
// The paint on the pavements: white in its left half, yellow in its right.
inline const char* kPaintTexture = "paint.dds";

// The terrain grid of every tile, in cells.
constexpr int kGridX = 64;
constexpr int kGridZ = 48;

}  // namespace worldgen
