// The one height function of the generated world. Every tile, the map and the checks take their
// ground from it, so neighbouring tiles meet without seams and the ground a tile spills into its
// neighbour agrees with the neighbour's own.
#pragma once

namespace worldgen {

// Terrain height in metres at world (x, z): 0 over the sea and outside the named tiles, the field
// elevation exactly on and around every airfield.
double TerrainHeight(double x, double z);

// The terrain before the airfields are levelled (for the map's shading and the tests).
double NaturalHeight(double x, double z);

// Smooth noise of about -1..1 over the world, its longest wavelength `scale` metres.
double GroundNoise(double x, double z, double scale);

// The tile-table row whose tile covers world (x, z), or -1.
int TileRowAt(double x, double z);

// The corner (minimum x and z) of a tile-table row.
void TileCorner(int row, double* x, double* z);

}  // namespace worldgen
