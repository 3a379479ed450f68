// Checks of a generated world as the game reads it: the tile models are read by the game's own
// model reader and turned into the zone list, the runway table, the airfield points and the
// ground tables by the game's own code; then every start position, approach start and paved
// area is checked against them. Used by the generator on what it has just written and by the
// data test.
#pragma once
#include <string>
#include <vector>

#include "tools/worldgen/worldgen.h"

namespace worldgen {

enum class TileSet {
    Lesson,  // the rows a lesson or demo flight loads
    Free,    // every row
};

// The tile-table rows of a set, in table order.
std::vector<int> TileSetRows(TileSet set);

// Reads the set's tile models from the data folder and builds the game's world tables from them,
// as the world object does. Each file that cannot be read adds a fault naming it.
void LoadWorldTables(const std::string& dataDir, TileSet set, std::vector<std::string>* faults);

// Checks the world tables (as LoadWorldTables left them) against the layout; one line per fault.
std::vector<std::string> CheckWorldTables(TileSet set);

// Loads and checks both tile sets (every profile has them). Empty when the world is sound.
std::vector<std::string> CheckWorld(const std::string& dataDir);

}  // namespace worldgen
