#include <gtest/gtest.h>

#include <cstring>

#include "engine/model/geom_data.h"
#include "tests/model/model_fixtures.h"
#include "tests/world/world_fixtures.h"

using namespace worldfix;

namespace {

class Areas : public ::testing::Test {
protected:
    void SetUp() override { ResetWorldTables(); }
    void TearDown() override { ResetWorldTables(); }
};

// A square zone of 200 m by 100 m made of two indexed triangles, in a frame moved by
// (1000, 0, 2000), on a tile placed at (-25172, 0, 9246): the square covers x -24072..-23872
// and z 11246..11346 in the world.
CModelMesh SquareZoneModel(const std::string& name = "SHC00003") {
    CModelMesh mesh;
    mesh.frames.push_back(Frame("root"));
    mesh.frames.push_back(Frame("zones", 1000, 0, 2000));
    mesh.surfaces.push_back(Surface(name, 0x80, 1, {{100, 0, 0}, {100, 0, 100}, {300, 0, 100}, {300, 0, 0}},
                                    {0, 1, 2, 0, 2, 3}));
    return mesh;
}
const CMatrix kTile = Translation(-25172, 0, 9246);

TEST_F(Areas, PointInZoneOnEdgesAndCorners) {
    BuildAreasFromModel(SquareZoneModel(), kTile);
    ASSERT_EQ(g_AreaList.size(), 1u);
    EXPECT_EQ(g_AreaList[0].iVertexCount, 6);
    EXPECT_EQ(g_iAreaVertexCount, 6);

    struct Case {
        float x, z;
        int inside;
        const char* what;
    } cases[] = {
        {-23972, 11296, 1, "centre"},
        {-24072, 11246, 1, "corner"},
        {-23872, 11346, 1, "opposite corner (on the diagonal)"},
        {-23872, 11246, 1, "corner of the second triangle only"},
        {-24072, 11300, 1, "on the left edge"},
        {-23950, 11346, 1, "on the far edge"},
        {-23922, 11296, 1, "on the shared diagonal"},
        {-24072.01f, 11300, 0, "just left of the edge"},
        {-23950, 11346.01f, 0, "just beyond the far edge"},
        {-23972, 9000, 0, "far away"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInArea("SHC00003", CVec3(c.x, 5000, c.z)), c.inside) << c.what;
        EXPECT_EQ(IsInArea("shc00003", CVec3(c.x, -5, c.z)), c.inside) << c.what << " (lower case)";
    }
    EXPECT_EQ(IsInArea("SHC00002", CVec3(-23972, 0, 11296)), 0);
    EXPECT_EQ(IsInArea("SHC0000", CVec3(-23972, 0, 11296)), 0);
    EXPECT_EQ(IsInArea(nullptr, CVec3(-23972, 0, 11296)), 0);
}

TEST_F(Areas, EitherWindingIsInside) {
    CModelMesh mesh;
    mesh.surfaces.push_back(Surface("CW", 0x80, -1, {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}));
    mesh.surfaces.push_back(Surface("CCW", 0x80, -1, {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}));
    BuildAreasFromModel(mesh, CMatrix());
    for (const char* n : {"CW", "CCW"}) {
        EXPECT_EQ(IsInArea(n, CVec3(2, 0, 2)), 1) << n;
        EXPECT_EQ(IsInArea(n, CVec3(5, 0, 5)), 1) << n << " on the hypotenuse";
        EXPECT_EQ(IsInArea(n, CVec3(6, 0, 6)), 0) << n;
    }
}

TEST_F(Areas, SameNameOnTwoTilesAndLongQueries) {
    // The area continues on a neighbouring tile: both records are searched, the first gives the
    // point.
    BuildAreasFromModel(SquareZoneModel("SHC07013"), Translation(0, 0, 0));
    BuildAreasFromModel(SquareZoneModel("SHC07013"), Translation(12586, 0, 0));
    ASSERT_EQ(g_AreaList.size(), 2u);
    EXPECT_EQ(g_AreaList[1].iFirstVertex, 6);
    EXPECT_EQ(IsInArea("SHC07013", CVec3(1200, 0, 2050)), 1);
    EXPECT_EQ(IsInArea("SHC07013", CVec3(12586 + 1200, 0, 2050)), 1);
    CVec3 p;
    ASSERT_EQ(GetAreaPoint("SHC07013", &p), 1);
    EXPECT_EQ(p.x, 1100.0f);
    EXPECT_EQ(p.z, 2000.0f);

    // A 16-character name fills its record with no terminator; a 20-character query matches it
    // on its first 16 characters, but not as a whole name.
    CModelMesh mesh;
    mesh.surfaces.push_back(PointZone("ABCDEFGHIJKLMNOP", 7, 8, 9));
    BuildAreasFromModel(mesh, CMatrix());
    EXPECT_EQ(IsInArea("abcdefghijklmnopQRST", CVec3(7.2f, 0, 9.2f)), 1);
    ASSERT_EQ(GetAreaPoint("ABCDEFGHIJKLMNOPQRST", &p), 1);
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(p.y, 8.0f);
    EXPECT_EQ(g_AirportPoints.SetFromArea(0, "ABCDEFGHIJKLMNOPQRST"), 0);
    EXPECT_EQ(g_AirportPoints.SetFromArea(0, "abcdefghijklmnop"), 1);
    EXPECT_EQ(g_AirportPoints.vPoint[0].x, 7.0f);
    EXPECT_EQ(g_AirportPoints.vPoint[0].y, 0.0f);

    // Missing names: 0 and nothing written.
    CVec3 untouched(1, 2, 3);
    EXPECT_EQ(GetAreaPoint("SHC99999", &untouched), 0);
    EXPECT_EQ(untouched.x, 1.0f);
}

TEST_F(Areas, WhichSurfacesBecomeAreas) {
    CModelMesh mesh;
    mesh.frames.push_back(Frame("root", 0, 50, 0));
    const std::vector<dx::Vector3> tri = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}};
    mesh.surfaces.push_back(Surface("GROU01", 0, 0, tri));        // plain ground: no
    mesh.surfaces.push_back(Surface("ZONE1", 0x80, 0, tri));      // zone flag: yes
    mesh.surfaces.push_back(Surface("", 0x80, 0, tri));           // no name: never
    mesh.surfaces.push_back(Surface("cam01", 0, 0, tri));         // "CAM" is case-sensitive
    mesh.surfaces.push_back(Surface("ZONE2", 0x7F, 0, tri));      // other flags: no
    mesh.surfaces.push_back(Surface("CAMTOWER", 0, 0, {{5, 1, 5}, {6, 1, 6}}));  // camera: yes
    BuildAreasFromModel(mesh, Translation(100, 0, 0));
    ASSERT_EQ(g_AreaList.size(), 2u);
    EXPECT_EQ(std::strncmp(g_AreaList[0].szName, "ZONE1", 16), 0);
    EXPECT_EQ(std::strncmp(g_AreaList[1].szName, "CAMTOWER", 16), 0);
    CVec3 p;
    ASSERT_EQ(GetAreaPoint("CAMTOWER", &p), 1);
    EXPECT_EQ(p.x, 105.0f);
    EXPECT_EQ(p.y, 51.0f);
    EXPECT_EQ(p.z, 5.0f);
}

TEST_F(Areas, CameraWithIndexListStartsAtItsFirstStoredVertex) {
    CModelMesh mesh;
    mesh.surfaces.push_back(Surface("CAM_RWY", 0, -1, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {2, 1, 0, 2, 0, 1}));
    mesh.surfaces.push_back(PointZone("NEXT", 50, 0, 50));
    BuildAreasFromModel(mesh, CMatrix());
    ASSERT_EQ(g_AreaList.size(), 2u);
    // Three stored vertices, then six indexed ones; the record counts the indexed ones.
    EXPECT_EQ(g_AreaList[0].iFirstVertex, 0);
    EXPECT_EQ(g_AreaList[0].iVertexCount, 6);
    EXPECT_EQ(g_AreaList[1].iFirstVertex, 9);
    EXPECT_EQ(g_iAreaVertexCount, 12);
    CVec3 p;
    ASSERT_EQ(GetAreaPoint("CAM_RWY", &p), 1);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.z, 3.0f);
    ASSERT_EQ(GetAreaPoint("NEXT", &p), 1);
    EXPECT_EQ(p.x, 50.0f);
}

TEST_F(Areas, NeverReadsPastAnAreasOwnVertices) {
    // "SHORT" has four positions: one triangle far away and a stray fourth. The next record's
    // first two positions would close a triangle with that stray one around the query point.
    CModelMesh mesh;
    mesh.surfaces.push_back(
        Surface("SHORT", 0x80, -1, {{1000, 0, 1000}, {1000, 0, 1010}, {1010, 0, 1000}, {0, 0, 0}}));
    mesh.surfaces.push_back(Surface("OTHER", 0x80, -1, {{0, 0, 10}, {10, 0, 0}, {500, 0, 500}}));
    BuildAreasFromModel(mesh, CMatrix());
    EXPECT_EQ(IsInArea("SHORT", CVec3(2, 0, 2)), 0);
    EXPECT_EQ(IsInArea("SHORT", CVec3(1002, 0, 1002)), 1);
    EXPECT_EQ(IsInArea("OTHER", CVec3(2, 0, 2)), 0);

    // A record without positions has no point to give.
    CModelMesh empty;
    empty.surfaces.push_back(Surface("EMPTY", 0x80, -1, {}));
    BuildAreasFromModel(empty, CMatrix());
    CVec3 p(1, 1, 1);
    EXPECT_EQ(GetAreaPoint("EMPTY", &p), 0);
    EXPECT_EQ(IsInArea("EMPTY", CVec3(0, 0, 0)), 0);
    EXPECT_EQ(g_AirportPoints.SetFromArea(1, "EMPTY"), 0);
}

TEST_F(Areas, AirportPoints) {
    // Before any area exists nothing is changed.
    g_AirportPoints.vPoint[2].Set(1, 2, 3);
    EXPECT_EQ(g_AirportPoints.SetFromArea(2, "TRC03001"), 0);
    EXPECT_EQ(g_AirportPoints.vPoint[2].x, 1.0f);

    CModelMesh mesh;
    mesh.surfaces.push_back(PointZone("SHC09001", 10, 11, 12));
    mesh.surfaces.push_back(PointZone("MIC03001", 20, 21, 22));
    mesh.surfaces.push_back(PointZone("isc01001", 40, 41, 42));
    mesh.surfaces.push_back(PointZone("HTC01001", 50, 51, 52));
    BuildAreasFromModel(mesh, CMatrix());
    EXPECT_EQ(g_AirportPoints.Load(), 1);

    const float expectX[5] = {10, 20, 0, 40, 50};
    const float expectZ[5] = {12, 22, 0, 42, 52};
    for (unsigned i = 0; i < 5; ++i) {
        CVec3 p(9, 9, 9);
        ASSERT_EQ(g_AirportPoints.Get(i, &p), 1);
        EXPECT_EQ(p.x, expectX[i]) << i;
        EXPECT_EQ(p.y, 0.0f) << i;
        EXPECT_EQ(p.z, expectZ[i]) << i;  // "TRC03001" missing: zeroed
    }
    CVec3 p(9, 9, 9);
    EXPECT_EQ(g_AirportPoints.Get(5, &p), 0);
    EXPECT_EQ(p.x, 9.0f);
    EXPECT_EQ(g_AirportPoints.SetFromArea(5, "SHC09001"), 0);
}

// The same through a real model file: frames from the file's hierarchy, data from its body.
TEST_F(Areas, BuiltFromAModelFile) {
    fixture::BsoSpec desc;
    fixture::FrameSpec root;
    root.name = "362441";
    root.child = 1;
    root.position[0] = 100;
    fixture::FrameSpec child;
    child.name = "zones";
    child.parent = 0x10000000;  // frame 0
    child.position[2] = 20;
    fixture::SurfaceSpec zone;
    zone.name = "SHC02004";
    zone.flags = 0x80;
    zone.vertices = {fixture::Vertex(0, 0, 0), fixture::Vertex(0, 0, 10), fixture::Vertex(10, 0, 10),
                     fixture::Vertex(10, 0, 0)};
    zone.indices = {0, 1, 2, 0, 2, 3};
    fixture::SurfaceSpec cam;
    cam.name = "CAM01";
    cam.vertices = {fixture::Vertex(3, 4, 5)};
    child.surfaces = {zone, cam};
    desc.frames = {root, child};

    fixture::TempProgramDir dir;
    dir.Write("Media\\DATA\\Z.BSO", fixture::BuildBso(desc));
    CGeomData geom;
    ASSERT_EQ(geom.ReadBso("Media\\DATA\\Z.BSO"), 1);
    EXPECT_EQ(BuildAreasFromModel(&geom, Translation(0, 0, 1000)), 1);
    ASSERT_EQ(g_AreaList.size(), 2u);
    EXPECT_EQ(IsInArea("SHC02004", CVec3(105, 0, 1025)), 1);
    EXPECT_EQ(IsInArea("SHC02004", CVec3(95, 0, 1025)), 0);
    CVec3 p;
    ASSERT_EQ(GetAreaPoint("CAM01", &p), 1);
    EXPECT_EQ(p.x, 103.0f);
    EXPECT_EQ(p.y, 4.0f);
    EXPECT_EQ(p.z, 1025.0f);
}

}  // namespace
