// The fixed grid of ground tiles: which model lies at which column and row. A tile covers
// x from (col - 18) * 12586 to (col - 17) * 12586 and z from (row - 18) * 9246 to
// (row - 17) * 9246, in metres.
#pragma once

constexpr float GROUND_TILE_WIDTH = 12586.0f;
constexpr float GROUND_TILE_DEPTH = 9246.0f;
constexpr int GROUND_TILE_ROWS = 37;  // rows before the end marker

struct GroundTileRec {
    int iCol;
    int iRow;
    char szModel[64];
};

// 37 rows, then a row with column -1 that ends the table.
extern const GroundTileRec g_GroundTileTable[GROUND_TILE_ROWS + 1];
