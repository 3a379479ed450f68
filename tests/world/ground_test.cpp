#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/model/geom_data.h"
#include "tests/model/model_fixtures.h"
#include "tests/world/world_fixtures.h"
#include "world/ground_tiles.h"

using namespace worldfix;

namespace {

// Table row 31 is the tile at column 21, row 18: its corner is at x = 37758, z = 0.
constexpr int kRow = 31;
constexpr float kX0 = 37758.0f;
constexpr float kZ0 = 0.0f;

class Ground : public ::testing::Test {
protected:
    void SetUp() override { ResetWorldTables(); }
    void TearDown() override { ResetWorldTables(); }
};

// The tile's terrain frame ("3...") holds a slope over x 0..1000, z 0..1000 rising from 10 m
// at x = 0 to 20 m at x = 1000 (positions used as stored, whatever the frame's matrix), and a
// "GROU" plateau of 40 m in a frame moved by (2000, 40, 0) covering x 2000..2500, z 0..500.
CModelMesh TileModel() {
    CModelMesh mesh;
    mesh.frames.push_back(Frame("372521", 0, 0, 0));
    mesh.frames.push_back(Frame("3terrain", 5555, 5555, 5555));
    mesh.frames.push_back(Frame("buildings", 2000, 40, 0));
    mesh.surfaces.push_back(Surface("MESH", 0, 1, {{0, 10, 0}, {0, 10, 1000}, {1000, 20, 1000}, {1000, 20, 0}},
                                    {0, 1, 2, 0, 2, 3}));
    mesh.surfaces.push_back(GroundQuad("GROU_A", 0, 2, 0, 0, 500, 500, 0));
    return mesh;
}

float Height(float lx, float lz) { return GetGroundHeight(kX0 + lx, 12345.0f, kZ0 + lz); }

TEST_F(Ground, HeightOnBetweenAndOffTheTriangles) {
    const CModelMesh mesh = TileModel();
    ASSERT_EQ(BuildGroundTriangles(kRow, &mesh, nullptr), 1);
    EXPECT_EQ(g_GroundTriTables[kRow].vPlanes.size(), 4u);
    EXPECT_EQ(g_GroundTriTables[kRow].vVertices.size(), 12u);

    struct Case {
        float lx, lz, h;
        const char* what;
    } cases[] = {
        {500, 300, 15.0f, "inside the slope"},
        {250, 750, 12.5f, "the other triangle of the slope"},
        {500, 500, 15.0f, "on the shared diagonal"},
        {0, 0, 10.0f, "the tile's corner"},
        {1000, 1000, 20.0f, "the slope's far corner"},
        {1000, 400, 20.0f, "on the slope's edge"},
        {2250, 250, 40.0f, "on the plateau, placed by its frame"},
        {1500, 250, 0.0f, "between the slope and the plateau"},
        {6000, 6000, 0.0f, "inside the tile, off every triangle"},
    };
    for (const Case& c : cases) EXPECT_NEAR(Height(c.lx, c.lz), c.h, 1e-3f) << c.what;

    // Off the tile, and over tiles that are not loaded.
    EXPECT_EQ(GetGroundHeight(kX0 - 1, 0, 500), 0.0f);
    EXPECT_EQ(GetGroundHeight(kX0 + 500, 0, -300), 0.0f);
    EXPECT_EQ(GetGroundHeight(0, 0, 0), 0.0f);
}

TEST_F(Ground, LastQueryIsKept) {
    const CModelMesh mesh = TileModel();
    BuildGroundTriangles(kRow, &mesh, nullptr);
    EXPECT_NEAR(Height(500, 300), 15.0f, 1e-3f);
    EXPECT_EQ(g_vGroundQuery.x, kX0 + 500);
    EXPECT_EQ(g_vGroundQuery.z, kZ0 + 300);
    EXPECT_NEAR(g_vGroundQuery.y, 15.0f, 1e-3f);
    // A miss leaves 0 in y, not the earlier height.
    EXPECT_EQ(Height(1500, 250), 0.0f);
    EXPECT_EQ(g_vGroundQuery.y, 0.0f);
    EXPECT_EQ(g_vGroundQuery.x, kX0 + 1500);
}

TEST_F(Ground, SharedEdgeTakesTheFirstTriangle) {
    // A step: two triangles meeting along the line x = 100 at different heights.
    CModelMesh mesh;
    mesh.frames.push_back(Frame("3t"));
    mesh.surfaces.push_back(Surface("HIGH", 0, 0, {{100, 50, 0}, {100, 50, 100}, {200, 50, 0}}, {0, 1, 2}));
    mesh.surfaces.push_back(Surface("LOW", 0, 0, {{0, 10, 0}, {0, 10, 100}, {100, 10, 100}, {100, 10, 0}},
                                    {0, 1, 2, 0, 2, 3}));
    BuildGroundTriangles(kRow, &mesh, nullptr);
    EXPECT_NEAR(Height(100, 30), 50.0f, 1e-4f);
    EXPECT_NEAR(Height(99.5f, 30), 10.0f, 1e-4f);
    EXPECT_NEAR(Height(100.5f, 30), 50.0f, 1e-4f);
}

TEST_F(Ground, SurfacesThatAreNotGround) {
    CModelMesh mesh;
    mesh.frames.push_back(Frame("3terrain"));
    mesh.frames.push_back(Frame("house", 0, 100, 0));
    // In the terrain frame: a zone and a coral surface are left out, anything else is ground.
    mesh.surfaces.push_back(GroundQuad("RUNWAY", 0x80, 0, 0, 0, 100, 100, 70));
    mesh.surfaces.push_back(GroundQuad("SANGO", 0, 0, 0, 0, 100, 100, 60));
    mesh.surfaces.push_back(GroundQuad("RANW01", 0, 0, 0, 0, 100, 100, 5));
    // In another frame only "GROU" surfaces count.
    mesh.surfaces.push_back(GroundQuad("ROOF", 0, 1, 200, 0, 300, 100, 0));
    mesh.surfaces.push_back(GroundQuad("GROUND2", 0, 1, 400, 0, 500, 100, 0));
    // A surface without indices contributes nothing.
    mesh.surfaces.push_back(Surface("GROU_PTS", 0, 1, {{600, 0, 0}, {600, 0, 100}, {700, 0, 100}}));
    BuildGroundTriangles(kRow, &mesh, nullptr);
    EXPECT_EQ(g_GroundTriTables[kRow].vPlanes.size(), 4u);
    EXPECT_NEAR(Height(50, 50), 5.0f, 1e-4f);
    EXPECT_EQ(Height(250, 50), 0.0f);
    EXPECT_NEAR(Height(450, 50), 100.0f, 1e-4f);
    EXPECT_EQ(Height(650, 80), 0.0f);
}

TEST_F(Ground, ReversedWindingNeverHits) {
    CModelMesh mesh;
    mesh.frames.push_back(Frame("3t"));
    // Two quads: one wound the other way (normal down) over x 0..100, one the right way.
    mesh.surfaces.push_back(Surface("DOWN", 0, 0, {{0, 30, 0}, {100, 30, 0}, {100, 30, 100}, {0, 30, 100}},
                                    {0, 1, 2, 0, 2, 3}));
    mesh.surfaces.push_back(GroundQuad("UP", 0, 0, 200, 0, 300, 100, 30));
    BuildGroundTriangles(kRow, &mesh, nullptr);
    EXPECT_EQ(Height(50, 50), 0.0f);
    EXPECT_EQ(Height(0, 0), 0.0f);
    EXPECT_NEAR(Height(250, 50), 30.0f, 1e-4f);
}

TEST_F(Ground, VerticalAndDegenerateTrianglesAreLeftOut) {
    CModelMesh mesh;
    mesh.frames.push_back(Frame("3t"));
    // Ahead of the ground, in table order: a wall standing on the line z = 50, and a triangle
    // collapsed into one point (whose inside test holds everywhere).
    mesh.surfaces.push_back(Surface("WALL", 0, 0, {{0, 0, 50}, {100, 0, 50}, {50, 80, 50}}, {0, 1, 2}));
    mesh.surfaces.push_back(Surface("SPECK", 0, 0, {{10, 5, 10}}, {0, 0, 0}));
    mesh.surfaces.push_back(GroundQuad("FLOOR", 0, 0, 0, 0, 100, 100, 7));
    BuildGroundTriangles(kRow, &mesh, nullptr);
    EXPECT_EQ(g_GroundTriTables[kRow].vPlanes.size(), 2u);
    for (float lx : {10.0f, 50.0f, 99.0f}) {
        const float h = Height(lx, 50);
        EXPECT_TRUE(std::isfinite(h)) << lx;
        EXPECT_NEAR(h, 7.0f, 1e-4f) << lx;
    }
}

TEST_F(Ground, QueriesThatAreNotNumbersGiveSeaLevel) {
    const CModelMesh mesh = TileModel();
    BuildGroundTriangles(kRow, &mesh, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf, 3.0e38f, -3.0e38f}) {
        EXPECT_EQ(GetGroundHeight(bad, 0, kZ0 + 300), 0.0f);
        EXPECT_EQ(GetGroundHeight(kX0 + 500, 0, bad), 0.0f);
        EXPECT_EQ(g_vGroundQuery.y, 0.0f);
    }
    EXPECT_NEAR(GetGroundHeight(kX0 + 500, nan, kZ0 + 300), 15.0f, 1e-3f);  // y is not used
}

TEST_F(Ground, TileLookupAtCornersAndColumnZero) {
    // A flat tile-wide ground on row 31 (column 21, row 18) and on row 28 (column 21, row 17,
    // the tile on its -z side) at different heights.
    CModelMesh a, b;
    a.frames.push_back(Frame("3a"));
    a.surfaces.push_back(GroundQuad("G", 0, 0, 0, 0, GROUND_TILE_WIDTH, GROUND_TILE_DEPTH, 3));
    b.frames.push_back(Frame("3b"));
    b.surfaces.push_back(GroundQuad("G", 0, 0, 0, 0, GROUND_TILE_WIDTH, GROUND_TILE_DEPTH, 8));
    BuildGroundTriangles(31, &a, nullptr);
    BuildGroundTriangles(28, &b, nullptr);
    // The corner (x0, z0) of row 31 belongs to it, not to row 28 below it.
    EXPECT_NEAR(GetGroundHeight(kX0, 0, kZ0), 3.0f, 1e-4f);
    EXPECT_NEAR(GetGroundHeight(kX0 + 10, 0, kZ0 - 0.01f), 8.0f, 1e-4f);
    EXPECT_NEAR(GetGroundHeight(kX0 + 10, 0, kZ0 - GROUND_TILE_DEPTH), 8.0f, 1e-4f);
    // Far west, x / 12586 + 18 lies between -1 and 0 and truncates to column 0: no tile.
    EXPECT_EQ(GetGroundHeight(-230000.0f, 0, 0), 0.0f);
}

TEST_F(Ground, NeighbourGroundSpillsIntoTwoRows) {
    // "372511.BSO" (row 28) has ground reaching 1000 m beyond its +z edge, which row 31 takes
    // moved by -9246; "362441.BSO" (row 14) reaches 1000 m beyond its -z edge, which row 12
    // takes moved by +9246. Only "GROU" surfaces of the neighbour count, whatever their flags.
    EXPECT_STREQ(GetGroundNeighbourModel(31), "372511.BSO");
    EXPECT_STREQ(GetGroundNeighbourModel(12), "362441.BSO");
    EXPECT_EQ(GetGroundNeighbourModel(28), nullptr);

    CModelMesh south;
    south.frames.push_back(Frame("3s"));
    south.frames.push_back(Frame("edge", 0, 0, GROUND_TILE_DEPTH));
    south.surfaces.push_back(GroundQuad("GROU_SPILL", 0x80, 1, 0, 0, 500, 1000, 25));
    south.surfaces.push_back(GroundQuad("HANGAR", 0, 1, 500, 0, 1000, 1000, 99));
    CModelMesh own;
    own.frames.push_back(Frame("3own"));
    own.surfaces.push_back(GroundQuad("G", 0, 0, 0, 2000, 500, 3000, 4));
    BuildGroundTriangles(31, &own, &south);
    EXPECT_EQ(g_GroundTriTables[31].vPlanes.size(), 4u);
    EXPECT_NEAR(Height(250, 500), 25.0f, 1e-4f);
    EXPECT_EQ(Height(750, 500), 0.0f);
    EXPECT_NEAR(Height(250, 2500), 4.0f, 1e-4f);

    CModelMesh north;
    north.frames.push_back(Frame("north", 0, 0, -1000));
    north.surfaces.push_back(GroundQuad("GROU", 0, 0, 0, 0, 500, 1000, 33));
    BuildGroundTriangles(12, &own, &north);
    // Row 12 is the tile at column 13, row 11.
    const float x12 = (13 - 18) * GROUND_TILE_WIDTH, z12 = (11 - 18) * GROUND_TILE_DEPTH;
    EXPECT_NEAR(GetGroundHeight(x12 + 250, 0, z12 + 9000), 33.0f, 1e-3f);
    EXPECT_EQ(GetGroundHeight(x12 + 250, 0, z12 + 500), 0.0f);

    // Other rows take no neighbour.
    BuildGroundTriangles(29, &own, &south);
    EXPECT_EQ(g_GroundTriTables[29].vPlanes.size(), 2u);
}

TEST_F(Ground, RebuildReplacesAndBadRowsAreRefused) {
    const CModelMesh mesh = TileModel();
    BuildGroundTriangles(kRow, &mesh, nullptr);
    BuildGroundTriangles(kRow, &mesh, nullptr);
    EXPECT_EQ(g_GroundTriTables[kRow].vPlanes.size(), 4u);
    // A row whose model is missing is emptied: sea level.
    BuildGroundTriangles(kRow, static_cast<const CModelMesh*>(nullptr), nullptr);
    EXPECT_TRUE(g_GroundTriTables[kRow].vPlanes.empty());
    EXPECT_EQ(Height(500, 300), 0.0f);
    EXPECT_EQ(BuildGroundTriangles(-1, &mesh, nullptr), 0);
    EXPECT_EQ(BuildGroundTriangles(GROUND_TABLE_COUNT, &mesh, nullptr), 0);
    EXPECT_EQ(BuildGroundTriangles(GROUND_TABLE_COUNT - 1, &mesh, nullptr), 1);
}

// The same through a real model file: the "GROU" surface hangs on a child frame, so its
// world matrix combines both frames' moves.
TEST_F(Ground, BuiltFromAModelFile) {
    fixture::BsoSpec desc;
    fixture::FrameSpec root;
    root.name = "372521";
    root.child = 1;
    root.position[0] = 1000;
    fixture::FrameSpec child;
    child.name = "apron";
    child.parent = 0x10000000;
    child.position[1] = 12;
    fixture::SurfaceSpec ground;
    ground.name = "GROU03";
    ground.vertices = {fixture::Vertex(0, 0, 0), fixture::Vertex(0, 0, 100), fixture::Vertex(100, 0, 100),
                       fixture::Vertex(100, 0, 0)};
    ground.indices = {0, 1, 2, 0, 2, 3};
    fixture::SurfaceSpec zone = ground;
    zone.name = "GROU_ZONE";
    zone.flags = 0x80;
    child.surfaces = {zone, ground};
    desc.frames = {root, child};

    fixture::TempProgramDir dir;
    dir.Write("Media\\DATA\\372521.BSO", fixture::BuildBso(desc));
    CGeomData geom;
    ASSERT_EQ(geom.ReadBso("Media\\DATA\\372521.BSO"), 1);
    ASSERT_EQ(BuildGroundTriangles(kRow, &geom, nullptr), 1);
    EXPECT_EQ(g_GroundTriTables[kRow].vPlanes.size(), 2u);
    EXPECT_NEAR(Height(1050, 50), 12.0f, 1e-4f);
    EXPECT_EQ(Height(50, 50), 0.0f);
}

// The height the whole table gives, triangle by triangle in table order, for the point the
// query at (kX0 + lx, kZ0 + lz) works with.
uint32_t HeightByEveryTriangle(float lx, float lz) {
    const GroundTriTable& table = g_GroundTriTables[kRow];
    for (size_t t = 0; t < table.vPlanes.size(); ++t) {
        const CVec3* v = &table.vVertices[3 * t];
        const float a0 = v[0].x - lx, b0 = v[0].z - lz;
        const float a1 = v[1].x - lx, b1 = v[1].z - lz;
        const float a2 = v[2].x - lx, b2 = v[2].z - lz;
        if (b0 * a1 - b1 * a0 >= 0.0f && b1 * a2 - b2 * a1 >= 0.0f && b2 * a0 - b0 * a2 >= 0.0f) {
            const dx::Plane& p = table.vPlanes[t];
            return std::bit_cast<uint32_t>(-(p.a * lx + p.c * lz + p.d) / p.b);
        }
    }
    return std::bit_cast<uint32_t>(0.0f);
}

// A tile crowded with overlapping triangles of both windings, large and small, and slivers so
// thin that rounding lets points well off them count as inside (points on the slivers' lines,
// far beyond their ends): wherever it is asked, the height is, to the bit, the one the table in
// order gives.
TEST_F(Ground, EveryPointGetsTheHeightOfTheFirstTriangleInTableOrder) {
    uint32_t seed = 12345;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    CModelMesh mesh;
    mesh.frames.push_back(Frame("3crowd"));
    std::vector<dx::Vector3> pos;
    std::vector<uint16_t> idx;
    auto add = [&](dx::Vector3 a, dx::Vector3 b, dx::Vector3 c) {
        for (const dx::Vector3& p : {a, b, c}) {
            idx.push_back(static_cast<uint16_t>(pos.size()));
            pos.push_back(p);
        }
    };
    for (int i = 0; i < 1500; ++i) {
        const float cx = next(-500, 3500), cz = next(-500, 3500), r = next(5, 400);
        dx::Vector3 a(cx + next(-r, r), next(0, 50), cz + next(-r, r));
        dx::Vector3 b(cx + next(-r, r), next(0, 50), cz + next(-r, r));
        dx::Vector3 c(cx + next(-r, r), next(0, 50), cz + next(-r, r));
        add(a, b, c);
    }
    struct Line {
        float x, z, dx, dz;
    };
    std::vector<Line> slivers;
    for (int i = 0; i < 300; ++i) {
        const float x = next(0, 3000), z = next(0, 3000), ang = next(0, 6.2831853f), len = next(100, 2000);
        const float dx = std::cos(ang) * len, dz = std::sin(ang) * len;
        const float thick = i % 3 == 0 ? 1e-4f : i % 3 == 1 ? 2e-3f : 0.05f;
        const dx::Vector3 a(x, next(0, 50), z), b(x + dx, next(0, 50), z + dz);
        const dx::Vector3 mid(x + dx / 2 - dz / len * thick, next(0, 50), z + dz / 2 + dx / len * thick);
        if (i % 2 == 0) add(a, b, mid); else add(a, mid, b);
        slivers.push_back({x, z, dx, dz});
    }
    add({-100, 1, -100}, {-100, 1, 4000}, {4000, 1, 4000});   // under the crowd's half
    mesh.surfaces.push_back(Surface("CROWD", 0, 0, pos, idx));
    ASSERT_EQ(BuildGroundTriangles(kRow, &mesh, nullptr), 1);
    const GroundTriTable& table = g_GroundTriTables[kRow];
    ASSERT_GT(table.vPlanes.size(), 1700u);
    EXPECT_GT(table.grid.iCols * table.grid.iRows, 100);   // asked cell by cell ...
    EXPECT_FALSE(table.grid.vAnywhere.empty());            // ... with the slivers looked at everywhere

    int asked = 0, hits = 0;
    auto ask = [&](float lx, float lz) {
        // The query works with the point relative to the tile's corner, as rounded there.
        const float x = kX0 + lx, z = kZ0 + lz;
        const float qx = x - kX0, qz = z - kZ0;
        if (!(qx >= 0 && qx < GROUND_TILE_WIDTH && qz >= 0 && qz < GROUND_TILE_DEPTH)) return;   // another tile
        const uint32_t want = HeightByEveryTriangle(qx, qz);
        const uint32_t got = std::bit_cast<uint32_t>(GetGroundHeight(x, 0, z));
        ++asked;
        if (want != std::bit_cast<uint32_t>(0.0f)) ++hits;
        if (got != want) ADD_FAILURE() << "at " << qx << ", " << qz << ": " << std::bit_cast<float>(got) << " for "
                                       << std::bit_cast<float>(want);
    };
    for (int i = 0; i < 6000; ++i) ask(next(0, 6000), next(0, 6000));   // and beyond every cell
    for (size_t i = 0; i < pos.size(); ++i) ask(pos[i].x, pos[i].z);   // corners, on edges of others
    for (const Line& l : slivers)
        for (float t : {-6.0f, -2.5f, -1.0f, -0.3f, 0.25f, 0.5f, 1.4f, 3.0f, 7.0f}) ask(l.x + t * l.dx, l.z + t * l.dz);
    EXPECT_GT(asked, 6000);
    EXPECT_GT(hits, asked / 3);
}

// Ground a model spreads far beyond its tile, or lays in triangles each covering most of it, is
// not cut into cells (that would take memory without end): it is looked through whole, with
// the same heights.
TEST_F(Ground, GroundTooWideForCellsIsLookedThroughWhole) {
    struct Case {
        const char* what;
        std::function<void(std::vector<dx::Vector3>&, std::vector<uint16_t>&)> add;
    } cases[] = {
        {"a triangle ten thousand tiles away", [](std::vector<dx::Vector3>& p, std::vector<uint16_t>& i) {
             const uint16_t n = static_cast<uint16_t>(p.size());
             p.insert(p.end(), {{1.0e8f, 5, 1.0e8f}, {1.0e8f, 5, 1.0e8f + 1000}, {1.0e8f + 1000, 5, 1.0e8f}});
             i.insert(i.end(), {n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2)});
         }},
        {"thousands of triangles over the whole tile", [](std::vector<dx::Vector3>& p, std::vector<uint16_t>& i) {
             for (int k = 0; k < 3000; ++k) {
                 const uint16_t n = static_cast<uint16_t>(p.size());
                 const float y = 100.0f + static_cast<float>(k);
                 p.insert(p.end(), {{-9000, y, -9000}, {-9000, y, 20000}, {20000, y, 20000}});
                 i.insert(i.end(), {n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2)});
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorldTables();
        std::vector<dx::Vector3> pos = {{0, 10, 0}, {0, 10, 1000}, {1000, 20, 1000}, {1000, 20, 0}};
        std::vector<uint16_t> idx = {0, 1, 2, 0, 2, 3};
        c.add(pos, idx);
        CModelMesh mesh;
        mesh.frames.push_back(Frame("3wide"));
        mesh.surfaces.push_back(Surface("WIDE", 0, 0, pos, idx));
        ASSERT_EQ(BuildGroundTriangles(kRow, &mesh, nullptr), 1);
        const GroundTriTable& table = g_GroundTriTables[kRow];
        EXPECT_GT(table.vPlanes.size(), 2u);
        EXPECT_EQ(table.grid.nTriangles, 0u);
        EXPECT_TRUE(table.grid.vCellTris.empty());
        EXPECT_NEAR(Height(500, 300), 15.0f, 1e-3f);   // the slope, first in the table
        EXPECT_NEAR(Height(250, 750), 12.5f, 1e-3f);
    }
}

}  // namespace
