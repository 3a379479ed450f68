#include "world/ground_height.h"

#include <cmath>
#include <cstring>

#include "world/ground_tiles.h"
#include "world/model_mesh.h"

GroundTriTable g_GroundTriTables[GROUND_TABLE_COUNT];
CVec3 g_vGroundQuery;

namespace {

constexpr float kInvTileWidth = 7.945336e-05f;   // 1 / 12586
constexpr float kInvTileDepth = 1.0815488e-04f;  // 1 / 9246

// Row 31 ("372521.BSO") takes the ground of "372511.BSO" (row 28, on its -z side) that spills
// over into it; row 12 ("362431.BSO") that of "362441.BSO" (row 14, on its +z side). The move
// is from the neighbour's tile-local coordinates into this tile's: -9246 in z from the -z
// neighbour, and +9246 from the +z neighbour, so that the spill-over lands where it lies.
struct Neighbour {
    int iRow;
    const char* szModel;
    float fShiftZ;
};
constexpr Neighbour kNeighbours[] = {
    {31, "372511.BSO", -GROUND_TILE_DEPTH},
    {12, "362441.BSO", GROUND_TILE_DEPTH},
};

const Neighbour* FindNeighbour(int row) {
    for (const Neighbour& n : kNeighbours)
        if (n.iRow == row) return &n;
    return nullptr;
}

// Appends a triangle and its plane, unless the plane is vertical or degenerate (b = 0) or not a
// number: such a triangle has no height to give.
void AddTriangle(GroundTriTable& table, const dx::Vector3& v0, const dx::Vector3& v1, const dx::Vector3& v2) {
    dx::Plane p;
    dx::PlaneFromPoints(&p, &v0, &v1, &v2);
    if (p.b == 0.0f || !std::isfinite(p.a) || !std::isfinite(p.b) || !std::isfinite(p.c) || !std::isfinite(p.d))
        return;
    table.vPlanes.push_back(p);
    table.vVertices.emplace_back(v0.x, v0.y, v0.z);
    table.vVertices.emplace_back(v1.x, v1.y, v1.z);
    table.vVertices.emplace_back(v2.x, v2.y, v2.z);
}

// The indexed triangles of a surface, each position through m (when given) and then moved by
// shiftZ. A surface without indices contributes nothing.
void AddSurface(GroundTriTable& table, const CMeshSurface& s, const dx::Matrix* m, float shiftZ) {
    const size_t n = s.vPositions.size();
    for (size_t i = 0; i + 2 < s.wIndices.size(); i += 3) {
        const uint16_t i0 = s.wIndices[i], i1 = s.wIndices[i + 1], i2 = s.wIndices[i + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;  // never from a checked model
        dx::Vector3 v[3] = {s.vPositions[i0], s.vPositions[i1], s.vPositions[i2]};
        for (dx::Vector3& p : v) {
            if (m != nullptr) dx::Vec3TransformCoord(&p, &p, m);
            p.z += shiftZ;
        }
        AddTriangle(table, v[0], v[1], v[2]);
    }
}

}  // namespace

const char* GetGroundNeighbourModel(int row) {
    const Neighbour* n = FindNeighbour(row);
    return n ? n->szModel : nullptr;
}

void ClearGroundTables() {
    for (GroundTriTable& t : g_GroundTriTables) {
        t.vVertices.clear();
        t.vPlanes.clear();
    }
}

int BuildGroundTriangles(int row, const CModelMesh* model, const CModelMesh* neighbour) {
    if (row < 0 || row >= GROUND_TABLE_COUNT) return 0;
    GroundTriTable& table = g_GroundTriTables[row];
    table.vVertices.clear();
    table.vPlanes.clear();
    if (model == nullptr) return 1;

    for (const CMeshSurface& s : model->surfaces) {
        if ((s.dwFlags & 0x80u) || std::strncmp(s.szName, "SANG", 4) == 0) continue;
        if (model->FrameName(s.iFrame)[0] == '3') {
            // The tile's own terrain frame: positions as stored.
            AddSurface(table, s, nullptr, 0.0f);
        } else if (std::strncmp(s.szName, "GROU", 4) == 0) {
            const dx::Matrix m = model->FrameWorld(s.iFrame);
            AddSurface(table, s, &m, 0.0f);
        }
    }

    const Neighbour* n = FindNeighbour(row);
    if (n != nullptr && neighbour != nullptr) {
        for (const CMeshSurface& s : neighbour->surfaces) {
            if (std::strncmp(s.szName, "GROU", 4) != 0) continue;
            const dx::Matrix m = neighbour->FrameWorld(s.iFrame);
            AddSurface(table, s, &m, n->fShiftZ);
        }
    }
    return 1;
}

int BuildGroundTriangles(int row, CGeomData* model, CGeomData* neighbour) {
    CModelMesh own, next;
    if (model != nullptr) LoadModelMesh(model, &own);
    if (neighbour != nullptr) LoadModelMesh(neighbour, &next);
    return BuildGroundTriangles(row, model ? &own : nullptr, neighbour ? &next : nullptr);
}

float GetGroundHeight(float x, float y, float z) {
    g_vGroundQuery.Set(x, y, z);
    g_vGroundQuery.y = 0.0f;

    // Truncated towards zero, not floored: just left of column 0 still counts as column 0.
    const float fc = x * kInvTileWidth + 18.0f;
    const float fr = z * kInvTileDepth + 18.0f;
    // A point that is not a number, or far beyond any tile, is over the sea.
    if (!(std::fabs(fc) < 1.0e6f) || !(std::fabs(fr) < 1.0e6f)) return 0.0f;
    const int col = static_cast<int>(fc);
    const int row = static_cast<int>(fr);
    const float lx = x - static_cast<float>(col - 18) * GROUND_TILE_WIDTH;
    const float lz = z - static_cast<float>(row - 18) * GROUND_TILE_DEPTH;

    int found = -1;
    for (int r = 0; r < GROUND_TILE_ROWS + 1 && g_GroundTileTable[r].iCol >= 0; ++r) {
        if (g_GroundTileTable[r].iCol == col && g_GroundTileTable[r].iRow == row) {
            found = r;
            break;
        }
    }
    if (found < 0) return 0.0f;

    const GroundTriTable& table = g_GroundTriTables[found];
    const size_t count = table.vPlanes.size();
    for (size_t t = 0; t < count && 3 * t + 2 < table.vVertices.size(); ++t) {
        const CVec3* v = &table.vVertices[3 * t];
        const float a0 = v[0].x - lx, b0 = v[0].z - lz;
        const float a1 = v[1].x - lx, b1 = v[1].z - lz;
        const float a2 = v[2].x - lx, b2 = v[2].z - lz;
        // One winding only (upward-facing in the plane's sense); a point on an edge is inside.
        if (b0 * a1 - b1 * a0 >= 0.0f && b1 * a2 - b2 * a1 >= 0.0f && b2 * a0 - b0 * a2 >= 0.0f) {
            const dx::Plane& p = table.vPlanes[t];
            const float h = -(p.a * lx + p.c * lz + p.d) / p.b;
            g_vGroundQuery.y = h;
            return h;
        }
    }
    return 0.0f;
}
