// Ground height: per loaded ground tile, its ground triangles in tile-local coordinates with the
// plane of each, and the height query over them. Outside every ground triangle the height is 0
// (sea level).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/util/vec.h"
#include "platform/d3dx/dxmath.h"

class CGeomData;
struct CModelMesh;

constexpr int GROUND_TABLE_COUNT = 40;

// Where to look for the triangles under a point: the tile cut into square cells, each listing
// (in table order) the triangles that may hold a point of the cell. A triangle is listed in
// every cell that comes near its bounds; one so thin that rounding in the inside test could
// take a point farther off for inside it is listed in vAnywhere instead, looked at for every
// point. The height found is the one the whole table in order would give. A table whose
// triangles would need too many cells or entries has none (nTriangles 0) and is looked
// through whole.
struct GroundTriGrid {
    double dX0 = 0, dZ0 = 0, dX1 = 0, dZ1 = 0;  // the cells cover x dX0..dX1, z dZ0..dZ1
    int iCols = 0, iRows = 0;
    size_t nTriangles = 0;                  // the table's triangle count the cells were made for
    std::vector<uint32_t> vCellStart;       // cell c lists vCellTris[vCellStart[c] .. vCellStart[c + 1]]
    std::vector<uint32_t> vCellTris;
    std::vector<uint32_t> vAnywhere;        // for points outside every cell
};

struct GroundTriTable {
    std::vector<CVec3> vVertices;  // tile-local, three per triangle
    std::vector<dx::Plane> vPlanes;  // one per triangle, a*x + b*y + c*z + d = 0
    GroundTriGrid grid;
};

extern GroundTriTable g_GroundTriTables[GROUND_TABLE_COUNT];
// x and z of the last query; y the height it found (0 when no triangle was found).
extern CVec3 g_vGroundQuery;

// The model whose ground a tile row also takes (its neighbour's spill-over), or null.
const char* GetGroundNeighbourModel(int row);

// Fills the ground table of a tile-table row from its model and, for the rows that take one,
// from the neighbour model (GetGroundNeighbourModel). A null model leaves the table empty.
// Vertical and degenerate triangles are left out: they have no height to give. Returns 1, or 0
// for a row outside the tables.
int BuildGroundTriangles(int row, const CModelMesh* model, const CModelMesh* neighbour);
int BuildGroundTriangles(int row, CGeomData* model, CGeomData* neighbour);

// Empties every ground table (keeping their storage).
void ClearGroundTables();

// Terrain height at (x, z); y is not used.
float GetGroundHeight(float x, float y, float z);
