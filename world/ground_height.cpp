#include "world/ground_height.h"

#include <algorithm>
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

// The cells of the triangle grid, and how far beyond a triangle's bounds its cells reach.
constexpr double kCellSize = 256.0;
constexpr double kCellMargin = 32.0;
// At most this many cells, and this many cell entries a triangle on average (a generated tile
// has under 4000 cells and 5 entries a triangle).
constexpr size_t kMaxCells = 1u << 16;
constexpr size_t kEntriesPerTriangle = 64;

// Whether the inside test of GetGroundHeight, rounded as it is, can only hold for points less
// than kCellMargin / 2 from the triangle. A point at distance D outside it is, for the edge it
// lies beyond (or for one of the two at the nearest corner), at least D * sin(a / 2) from the
// edge's line, a the smallest angle; that edge's test term is at least shortest edge * D *
// sin(a / 2) / 2 below zero (halved for the winding that never holds), while the rounding of a
// term stays under 6.1 * 2^-24 * 2 * (D + longest edge)^2. The term wins over [kCellMargin / 2,
// farthest point] when it wins at both ends (the rounding bound is convex in D); here with a
// safety factor above 2.5.
bool RoundingStaysNear(const CVec3* v) {
    const double x[3] = {v[0].x, v[1].x, v[2].x}, z[3] = {v[0].z, v[1].z, v[2].z};
    double len[3];
    for (int i = 0; i < 3; ++i) len[i] = std::hypot(x[(i + 1) % 3] - x[i], z[(i + 1) % 3] - z[i]);
    std::sort(len, len + 3);
    const double area = std::fabs((x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0])) / 2.0;
    if (!(len[0] > 0.0) || !(area > 0.0)) return false;
    // sin(a / 2) >= sin(a) / 2 >= area / (the two longest edges' product), a the smallest angle.
    const double sinHalf = area / (len[1] * len[2]);
    // A query point lies within two tiles of the tile's corner (GetGroundHeight).
    const double qx = 2.0 * GROUND_TILE_WIDTH, qz = 2.0 * GROUND_TILE_DEPTH;
    const double x0 = std::min({x[0], x[1], x[2]}), x1 = std::max({x[0], x[1], x[2]});
    const double z0 = std::min({z[0], z[1], z[2]}), z1 = std::max({z[0], z[1], z[2]});
    const double farthest = std::hypot(std::max(qx - x0, x1 + qx), std::max(qz - z0, z1 + qz));
    const double near = kCellMargin / 2.0;
    auto wins = [&](double d) {
        const double reach = d + len[2];
        return len[0] * d * sinHalf / 2.0 > 32.0 * 0x1p-24 * reach * reach;
    };
    return farthest <= near || (wins(near) && wins(farthest));
}

// Fills the grid of a table whose triangles are all in.
void BuildGrid(GroundTriTable& table) {
    GroundTriGrid& g = table.grid;
    g = GroundTriGrid();
    const size_t count = table.vPlanes.size();
    if (count == 0) return;
    struct Bounds {
        double x0, z0, x1, z1;
        bool anywhere;
    };
    std::vector<Bounds> bounds(count);
    g.dX0 = g.dZ0 = HUGE_VAL;
    g.dX1 = g.dZ1 = -HUGE_VAL;
    for (size_t t = 0; t < count; ++t) {
        const CVec3* v = &table.vVertices[3 * t];
        Bounds& b = bounds[t];
        b.x0 = std::min({v[0].x, v[1].x, v[2].x}) - kCellMargin;
        b.x1 = std::max({v[0].x, v[1].x, v[2].x}) + kCellMargin;
        b.z0 = std::min({v[0].z, v[1].z, v[2].z}) - kCellMargin;
        b.z1 = std::max({v[0].z, v[1].z, v[2].z}) + kCellMargin;
        b.anywhere = !RoundingStaysNear(v);
        g.dX0 = std::min(g.dX0, b.x0);
        g.dX1 = std::max(g.dX1, b.x1);
        g.dZ0 = std::min(g.dZ0, b.z0);
        g.dZ1 = std::max(g.dZ1, b.z1);
    }
    // A model that is not a tile's ground (ground far beyond the tile, or mostly thin or huge
    // triangles) gets no cells: its table is then looked through whole, which finds the same.
    const double cols = std::floor((g.dX1 - g.dX0) / kCellSize) + 1.0, rows = std::floor((g.dZ1 - g.dZ0) / kCellSize) + 1.0;
    if (!(cols * rows <= static_cast<double>(kMaxCells))) {
        g = GroundTriGrid();
        return;
    }
    g.iCols = static_cast<int>(cols);
    g.iRows = static_cast<int>(rows);
    const size_t cells = static_cast<size_t>(g.iCols) * static_cast<size_t>(g.iRows);
    auto col = [&](double x) { return static_cast<size_t>(std::floor((x - g.dX0) / kCellSize)); };
    auto row = [&](double z) { return static_cast<size_t>(std::floor((z - g.dZ0) / kCellSize)); };
    // The cells a triangle is listed in (none for one looked at everywhere).
    auto each = [&](const Bounds& b, auto&& visit) {
        if (b.anywhere) return;
        for (size_t r = row(b.z0), r1 = row(b.z1); r <= r1; ++r)
            for (size_t c = col(b.x0), c1 = col(b.x1); c <= c1; ++c) visit(r * static_cast<size_t>(g.iCols) + c);
    };
    double entries = 0.0;
    for (const Bounds& b : bounds)
        if (!b.anywhere)
            entries += (static_cast<double>(col(b.x1) - col(b.x0)) + 1.0) * (static_cast<double>(row(b.z1) - row(b.z0)) + 1.0);
    if (entries > static_cast<double>(kEntriesPerTriangle * count + cells)) {
        g = GroundTriGrid();
        return;
    }
    // Counted first, then filled in table order, so each cell's list is in table order.
    std::vector<uint32_t> fill(cells + 1, 0);
    for (const Bounds& b : bounds) each(b, [&](size_t cell) { ++fill[cell + 1]; });
    for (size_t c = 0; c < cells; ++c) fill[c + 1] += fill[c];
    g.vCellStart = fill;
    g.vCellTris.resize(fill[cells]);
    for (size_t t = 0; t < count; ++t) {
        each(bounds[t], [&](size_t cell) { g.vCellTris[fill[cell]++] = static_cast<uint32_t>(t); });
        if (bounds[t].anywhere) g.vAnywhere.push_back(static_cast<uint32_t>(t));
    }
    g.nTriangles = count;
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
        t.grid = GroundTriGrid();
    }
}

int BuildGroundTriangles(int row, const CModelMesh* model, const CModelMesh* neighbour) {
    if (row < 0 || row >= GROUND_TABLE_COUNT) return 0;
    GroundTriTable& table = g_GroundTriTables[row];
    table.vVertices.clear();
    table.vPlanes.clear();
    table.grid = GroundTriGrid();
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
    BuildGrid(table);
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
    // The first triangle in table order that holds the point gives the height.
    auto holds = [&](size_t t) {
        const CVec3* v = &table.vVertices[3 * t];
        const float a0 = v[0].x - lx, b0 = v[0].z - lz;
        const float a1 = v[1].x - lx, b1 = v[1].z - lz;
        const float a2 = v[2].x - lx, b2 = v[2].z - lz;
        // One winding only (upward-facing in the plane's sense); a point on an edge is inside.
        return b0 * a1 - b1 * a0 >= 0.0f && b1 * a2 - b2 * a1 >= 0.0f && b2 * a0 - b0 * a2 >= 0.0f;
    };
    auto height = [&](size_t t) {
        const dx::Plane& p = table.vPlanes[t];
        const float h = -(p.a * lx + p.c * lz + p.d) / p.b;
        g_vGroundQuery.y = h;
        return h;
    };
    const GroundTriGrid& g = table.grid;
    if (g.nTriangles == count && count > 0 && table.vVertices.size() >= 3 * count) {
        // Only the triangles listed for the point's cell, and those looked at everywhere, can
        // hold it: both lists are in table order, and are taken together in that order.
        const uint32_t* cell = nullptr;
        const uint32_t* cellEnd = nullptr;
        if (lx >= g.dX0 && lx <= g.dX1 && lz >= g.dZ0 && lz <= g.dZ1) {
            const size_t c = static_cast<size_t>(std::floor((lx - g.dX0) / kCellSize));
            const size_t r = static_cast<size_t>(std::floor((lz - g.dZ0) / kCellSize));
            const size_t at = r * static_cast<size_t>(g.iCols) + c;
            cell = g.vCellTris.data() + g.vCellStart[at];
            cellEnd = g.vCellTris.data() + g.vCellStart[at + 1];
        }
        const uint32_t* any = g.vAnywhere.data();
        const uint32_t* anyEnd = any + g.vAnywhere.size();
        while (cell != cellEnd || any != anyEnd) {
            const bool fromCell = any == anyEnd || (cell != cellEnd && *cell < *any);
            const uint32_t t = fromCell ? *cell++ : *any++;
            if (holds(t)) return height(t);
        }
        return 0.0f;
    }
    for (size_t t = 0; t < count && 3 * t + 2 < table.vVertices.size(); ++t)
        if (holds(t)) return height(t);
    return 0.0f;
}
