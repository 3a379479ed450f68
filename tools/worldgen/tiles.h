// Which tiles a profile writes, and the names the tile models give their textures.
#pragma once
#include <string>
#include <vector>

#include "tools/worldgen/worldgen.h"

namespace worldgen {

// Tile-table rows written by the profile, in table order. The small profile has the tiles a
// lesson flight loads (rows 22 to 36), the other tile the flight scene preloads (row 14) and
// the tile of airfield 4 (row 0), so that every airfield's free-flight start can be flown.
std::vector<int> TileRows(Profile profile);

// The terrain texture of a tile-table row, e.g. "g372511.dds".
std::string GroundTextureName(int row);
// The texture of taxiways and aprons.
inline const char* kPavementTexture = "pave.dds";

// The terrain grid of every tile, in cells.
constexpr int kGridX = 64;
constexpr int kGridZ = 48;

}  // namespace worldgen
