// The generated world as the game reads it: the lesson tiles that every build writes into
// bin/Media/DATA, loaded through the model manager, and a whole world generated for the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/worlddata/world_data_fixture.h"
#include "world/model_mesh.h"

using namespace worlddata;

namespace {

constexpr int kFirstLessonRow = 22;
constexpr float kPi = 3.14159265f;

// Heading of a horizontal direction, degrees clockwise from +z, in 0..360.
float Heading(float dx, float dz) {
    float h = std::atan2(dx, dz) * 180.0f / kPi;
    return h < 0 ? h + 360.0f : h;
}

// The start positions of the flight scene and the lessons (x, z), the ground level each flight
// is given, and the zones the flight needs around it.
struct Start {
    const char* what;
    float x, z, ground;
    int airfield;
    std::vector<const char*> in;     // inside every one of these
    std::vector<const char*> anyOf;  // inside at least one of these (when given)
    std::vector<const char*> out;    // inside none of these
};

const std::vector<Start>& Starts() {
    static const std::vector<Start> kStarts = {
        {"airfield 0, jets", 39678.36f, 399.8815f, 7.6f, 0, {"SHC00002"}, {"SHC02004", "SHC02005"}, {}},
        {"airfield 0, others", 39780.80f, -246.2731f, 7.6f, 0, {"SHC00002"}, {"SHC02004", "SHC02005"}, {"SHC00003"}},
        {"fallback", 39843.70f, -202.7f, 7.6f, 0, {}, {"SHC00001", "SHC00002", "SHC00003"}, {}},
        {"lesson 1 stand", 40253.0546875f, -1174.3434f, 7.6f, 0, {"SHC00001", "SHC01007", "SHC07010"}, {},
         {"SHC01107", "SHC00002", "SHC00003"}},
        {"airfield 1", 55598.17f, -5228.589f, 42.6f, 1, {}, {"MIC00001", "MIC00002", "MIC00003"}, {}},
        {"airfield 2, group A", -4607.24f, -21026.16f, 9.4f, 2, {}, {"TRC00001", "TRC00002", "TRC00003"}, {}},
        {"airfield 2, others", -4609.46f, -21031.14f, 9.4f, 2, {}, {"TRC00001", "TRC00002", "TRC00003"}, {}},
        {"airfield 3, group A", -56204.01f, -54330.64f, 26.2f, 3, {}, {"ISC00001", "ISC00002", "ISC00003"}, {}},
        {"airfield 3, jets", -56186.76f, -54310.48f, 26.2f, 3, {}, {"ISC00001", "ISC00002", "ISC00003"}, {}},
        {"airfield 4, group A", -95020.85f, -86113.45f, 13.1f, 4, {}, {"HTC00001", "HTC00002", "HTC00003"}, {}},
        {"airfield 4, jets", -95012.88f, -86094.59f, 13.1f, 4, {}, {"HTC00001", "HTC00002", "HTC00003"}, {}},
        {"airfield 4, others", -95021.24f, -86115.09f, 13.1f, 4, {}, {"HTC00001", "HTC00002", "HTC00003"}, {}},
    };
    return kStarts;
}

// Airfields 0 to 2 lie on the tiles a lesson flight loads.
bool OnLessonTiles(int airfield) { return airfield <= 2; }

void CheckStart(const Start& s) {
    SCOPED_TRACE(s.what);
    const CVec3 pos(s.x, 0.0f, s.z);
    EXPECT_NEAR(GetGroundHeight(s.x, 0.0f, s.z), s.ground, 1e-3f);
    for (const char* z : s.in) EXPECT_EQ(IsInArea(z, pos), 1) << z;
    if (!s.anyOf.empty()) {
        int inside = 0;
        for (const char* z : s.anyOf) inside += IsInArea(z, pos);
        EXPECT_GE(inside, 1);
    }
    for (const char* z : s.out) EXPECT_EQ(IsInArea(z, pos), 0) << z;
}

// The flight scene's camera table: trigger zone and camera point of every row.
const char* const kCameraRows[55][2] = {
    {"CAM020000", "CAM020000"}, {"CAM120101", "CAM120100"}, {"CAM120201", "CAM120200"}, {"CAM120301", "CAM120300"},
    {"CAM120401", "CAM120400"}, {"CAM120501", "CAM120500"}, {"CAM120601", "CAM120600"}, {"CAM120701", "CAM120700"},
    {"CAM120801", "CAM120800"}, {"CAM120901", "CAM120900"}, {"CAM121001", "CAM121000"}, {"CAM121101", "CAM121100"},
    {"CAM121201", "CAM121200"}, {"CAM121202", "CAM121200"}, {"CAM121203", "CAM121200"}, {"CAM121204", "CAM121200"},
    {"CAM001300", "CAM001300"}, {"CAM001400", "CAM001400"}, {"CAM121501", "CAM121500"}, {"CAM121601", "CAM121600"},
    {"CAM121701", "CAM121700"}, {"CAM121801", "CAM121800"}, {"CAM121901", "CAM121900"}, {"CAM122001", "CAM122000"},
    {"CAM022100", "CAM022100"}, {"CAM122201", "CAM122200"}, {"CAM122301", "CAM122300"}, {"CAM122401", "CAM122400"},
    {"CAM122501", "CAM122500"}, {"CAM122601", "CAM122600"}, {"CAM122701", "CAM122700"}, {"CAM122801", "CAM122800"},
    {"CAM122901", "CAM122900"}, {"CAM123001", "CAM123000"}, {"CAM123002", "CAM123000"}, {"CAM123003", "CAM123000"},
    {"CAM123004", "CAM123000"}, {"CAM003100", "CAM003100"}, {"CAM123201", "CAM123200"}, {"CAM123301", "CAM123300"},
    {"CAM123401", "CAM123400"}, {"CAM123402", "CAM123400"}, {"CAM123403", "CAM123400"}, {"CAM123404", "CAM123400"},
    {"CAM003500", "CAM003500"}, {"CAM003600", "CAM003600"}, {"CAM123701", "CAM123700"}, {"CAM123801", "CAM123800"},
    {"CAM123901", "CAM123900"}, {"CAM004000", "CAM004000"}, {"CAM124101", "CAM124100"}, {"CAM124201", "CAM124200"},
    {"CAM124301", "CAM124300"}, {"CAM124401", "CAM124400"}, {"CAM124501", "CAM124500"},
};
constexpr int kLessonCameraRows = 44;  // rows 0 to 43 belong to airfields 0 to 2

// Every ground triangle of a loaded tile reached the ground table: none was vertical or
// degenerate (the builder leaves those out), and the count matches the model's own; and every
// one faces up.
void CheckNoGroundTriangleDropped(LoadedWorld& world, int row) {
    const GroundTileRec& rec = g_GroundTileTable[row];
    CModelMesh mesh;
    CGeomData* model = world.Model(rec.szModel);
    ASSERT_NE(model, nullptr) << rec.szModel;
    ASSERT_EQ(LoadModelMesh(model, &mesh), 1) << rec.szModel;
    size_t triangles = 0;
    for (const CMeshSurface& s : mesh.surfaces) {
        if ((s.dwFlags & 0x80u) || std::strncmp(s.szName, "SANG", 4) == 0) continue;
        if (mesh.FrameName(s.iFrame)[0] == '3' || std::strncmp(s.szName, "GROU", 4) == 0) triangles += s.wIndices.size() / 3;
        EXPECT_LE(s.vPositions.size(), 65535u) << rec.szModel;
    }
    if (GetGroundNeighbourModel(row) != nullptr) {
        CModelMesh next;
        ASSERT_EQ(LoadModelMesh(world.Model(GetGroundNeighbourModel(row)), &next), 1);
        for (const CMeshSurface& s : next.surfaces)
            if (std::strncmp(s.szName, "GROU", 4) == 0) triangles += s.wIndices.size() / 3;
    }
    EXPECT_GT(triangles, 0u) << rec.szModel;
    EXPECT_EQ(g_GroundTriTables[row].vPlanes.size(), triangles) << rec.szModel;
    // The height query takes a triangle only when it is wound with its face up (plane b > 0):
    // one wound the other way would be ground that is never found.
    size_t faceDown = 0;
    for (const dx::Plane& p : g_GroundTriTables[row].vPlanes) faceDown += p.b > 0.0f ? 0 : 1;
    EXPECT_EQ(faceDown, 0u) << rec.szModel;
}

// Neighbouring tiles meet without a step: heights just either side of every shared edge agree.
void CheckTileEdgesMeet(const std::vector<int>& rows) {
    for (int a : rows)
        for (int b : rows) {
            const GroundTileRec& ra = g_GroundTileTable[a];
            const GroundTileRec& rb = g_GroundTileTable[b];
            const bool east = rb.iCol == ra.iCol + 1 && rb.iRow == ra.iRow;
            const bool north = rb.iRow == ra.iRow + 1 && rb.iCol == ra.iCol;
            if (!east && !north) continue;
            const float x0 = (rb.iCol - 18) * GROUND_TILE_WIDTH, z0 = (rb.iRow - 18) * GROUND_TILE_DEPTH;
            for (int i = 1; i < 40; ++i) {
                const float t = i / 40.0f;
                const float x = east ? x0 : x0 + t * GROUND_TILE_WIDTH;
                const float z = east ? z0 + t * GROUND_TILE_DEPTH : z0;
                const float dx = east ? 0.05f : 0.0f, dz = east ? 0.0f : 0.05f;
                EXPECT_NEAR(GetGroundHeight(x - dx, 0, z - dz), GetGroundHeight(x + dx, 0, z + dz), 0.05f)
                    << ra.szModel << " | " << rb.szModel << " at (" << x << ", " << z << ")";
            }
        }
}

// Whether (x, z) lies strictly inside the triangle in the ground plane (either winding).
bool InsideTriangle(const dx::Vector3& a, const dx::Vector3& b, const dx::Vector3& c, float x, float z) {
    auto side = [](const dx::Vector3& p, const dx::Vector3& q, float px, float pz) {
        return (q.x - p.x) * (pz - p.z) - (q.z - p.z) * (px - p.x);
    };
    const float s0 = side(a, b, x, z), s1 = side(b, c, x, z), s2 = side(c, a, x, z);
    const float e = 1e-3f;
    return (s0 > e && s1 > e && s2 > e) || (s0 < -e && s1 < -e && s2 < -e);
}

bool StartsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

// A tile's surfaces as the world draws them, each triangle in world coordinates.
struct WorldTriangle {
    dx::Vector3 v[3];
};
std::vector<WorldTriangle> Triangles(const CModelMesh& mesh, const CMeshSurface& s, int row) {
    const GroundTileRec& rec = g_GroundTileTable[row];
    const float x0 = (rec.iCol - 18) * GROUND_TILE_WIDTH, z0 = (rec.iRow - 18) * GROUND_TILE_DEPTH;
    const dx::Matrix m = mesh.FrameWorld(s.iFrame);
    std::vector<WorldTriangle> out;
    for (size_t i = 0; i + 2 < s.wIndices.size(); i += 3) {
        WorldTriangle t;
        for (int k = 0; k < 3; ++k) {
            dx::Vec3TransformCoord(&t.v[k], &s.vPositions[s.wIndices[i + k]], &m);
            t.v[k].x += x0;
            t.v[k].z += z0;
        }
        out.push_back(t);
    }
    return out;
}

}  // namespace

// --- The lesson tiles every build writes -------------------------------------------------------

class LessonWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world = new LoadedWorld(ProgramDir(), kFirstLessonRow); }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    void SetUp() override { ASSERT_EQ(world->loadedRows.size(), 15u) << "lesson tiles missing from bin/Media/DATA"; }
    static LoadedWorld* world;
};
LoadedWorld* LessonWorld::world = nullptr;

TEST_F(LessonWorld, EveryStartOnTheLessonTilesStandsOnItsGroundLevelInsideItsZones) {
    int checked = 0;
    for (const Start& s : Starts())
        if (OnLessonTiles(s.airfield)) {
            CheckStart(s);
            ++checked;
        }
    EXPECT_EQ(checked, 7);
}

TEST_F(LessonWorld, TheRunwayTableHasTheThreeLoadedAirfieldsAndReportsItselfIncomplete) {
    EXPECT_EQ(world->buildResult, 0);
    EXPECT_EQ(g_RunwayTable.GetCount(), 10);
    for (int k = 0; k < 5; ++k) {
        const RunwayPointNames& n = g_RunwayPointNames[k];
        for (const char* name : {n.szGlide0, n.szGlide1, n.szCourseA, n.szCourseB}) {
            CVec3 p;
            EXPECT_EQ(GetAreaPoint(name, &p), k <= 2 ? 1 : 0) << name;
        }
    }
}

TEST_F(LessonWorld, RunwaySeventeenRunsAtTheHeadingsTheLessonsExpect) {
    CVec3 glide, course, dir;
    ASSERT_EQ(g_RunwayTable.Get(0, &glide, &course, &dir), 1);
    // The course direction of runway 0 points back up the approach, to the north.
    const float approach = Heading(dir.x, dir.z);
    EXPECT_NEAR(approach, 345.9f, 0.2f);
    // Lined up for take-off or landing on 17 the heading lies within 160..180; the lesson-1
    // run northwards within -25..-5.
    const float landing = Heading(-dir.x, -dir.z);
    EXPECT_GT(landing, 160.0f);
    EXPECT_LT(landing, 180.0f);
    EXPECT_GT(approach - 360.0f, -25.0f);
    EXPECT_LT(approach - 360.0f, -5.0f);
    // A touchdown at the glide point of 17 scores as one at the aiming point: 1180 m before
    // the middle of the two glide points, along the course.
    EXPECT_NEAR(GetDistanceAlongRunway(&glide), -1180.0f, 1.0f);
    EXPECT_EQ(g_RunwayTable.bHasIls[0], 1);
    EXPECT_EQ(g_RunwayTable.bHasIls[1], 1);
}

TEST_F(LessonWorld, BothApproachStartsAreOnTheLocaliserOfRunwaySeventeen) {
    struct Case {
        const char* what;
        CVec3 pos;
    };
    const Case cases[] = {
        {"propeller approach", CVec3(36097.4f, 304.8f, 14132.2f)},
        {"jet approach", CVec3(33908.3f, 457.2f, 23034.4f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsInIlsCoverage(0, &c.pos), 1);
        EXPECT_EQ(FindApproachRunway(&c.pos), 0);
        EXPECT_LT(std::fabs(GetCourseAngle(0, &c.pos)), 0.5f);
        // Over the sea, as the lessons begin them.
        EXPECT_EQ(GetGroundHeight(c.pos.x, 0, c.pos.z), 0.0f);
    }
    // The level-flight start of the lessons is over the sea too.
    EXPECT_EQ(GetGroundHeight(37248.5f, 0, -5702.2f), 0.0f);
}

TEST_F(LessonWorld, TheLessonOneRouteRunsThroughItsZonesInOrder) {
    // Points of the route in the runway frame of airfield 0: s along runway 17 from abeam the
    // light start, l across it to the east.
    auto at = [](float s, float l) {
        return CVec3(39722.61f + s * 0.24362f + l * 0.96987f, 0.0f, -260.89f - s * 0.96987f + l * 0.24362f);
    };
    struct Step {
        const char* what;
        CVec3 pos;
        std::vector<const char*> in, out;
    };
    const std::vector<Step> route = {
        {"leaving the stand", at(1017, 250), {"SHC00001", "SHC07010"}, {"SHC00002"}},
        {"end of the outbound line", at(1017, 125), {"SHC01107", "SHC00002"}, {"SHC00001"}},
        {"turn complete", at(1140, 125), {"SHC07102", "SHC00002"}, {}},
        {"stop line", at(1350, 75), {"SHC02002", "SHC00002"}, {"SHC00003"}},
        {"beside the stop line", at(1350, 100), {"SHC03002"}, {"SHC00003"}},
        {"on the runway", at(1350, 0), {"SHC00003"}, {"SHC02002", "SHC02003", "SHC03001"}},
        {"first exit", at(40, 20), {"SHC00003", "SHC03005"}, {"SHC02003", "SHC03001"}},
        {"later exit", at(-651, 20), {"SHC00003", "SHC03004"}, {"SHC02003", "SHC03001"}},
        {"lesson-1 exit section", at(430, 15), {"SHC00003", "SHC03005"}, {"SHC02003", "SHC03001"}},
        {"lesson-1 exit", at(400, 27), {"SHC00003"}, {"SHC02003", "SHC03005", "SHC00002"}},
        {"lesson-1 exit way", at(400, 60), {"SHC00002", "SHC02005"}, {"SHC00003"}},
        {"east runway edge", at(600, 26), {"SHC02003", "SHC00003"}, {}},
        {"west runway edge", at(600, -26), {"SHC03001", "SHC00003"}, {}},
        {"turning back", at(930, 125), {"SHC07005", "SHC00002"}, {"SHC00001"}},
        {"return line", at(930, 200), {"SHC00001", "SHC07013"}, {}},
        {"home stand", at(930, 290), {"SHC01001", "SHC07013"}, {}},
    };
    for (const Step& s : route) {
        SCOPED_TRACE(s.what);
        EXPECT_NEAR(GetGroundHeight(s.pos.x, 0, s.pos.z), 7.6f, 1e-3f);
        for (const char* z : s.in) EXPECT_EQ(IsInArea(z, s.pos), 1) << z;
        for (const char* z : s.out) EXPECT_EQ(IsInArea(z, s.pos), 0) << z;
    }
    // The outbound corridors nest.
    for (float l = 115; l <= 310; l += 15)
        for (float ds : {-16.0f, -7.0f, -2.0f, 0.0f, 2.0f, 7.0f, 16.0f}) {
            const CVec3 p = at(1017 + ds, l);
            if (IsInArea("SHC07010", p)) {
                EXPECT_EQ(IsInArea("SHC07011", p), 1);
            }
            if (IsInArea("SHC07011", p)) {
                EXPECT_EQ(IsInArea("SHC07012", p), 1);
            }
        }
}

TEST_F(LessonWorld, EveryCameraRowOfTheLoadedAirfieldsFindsBothItsPoints) {
    for (int r = 0; r < kLessonCameraRows; ++r) {
        CVec3 zone, camera;
        EXPECT_EQ(GetAreaPoint(kCameraRows[r][0], &zone), 1) << kCameraRows[r][0];
        EXPECT_EQ(GetAreaPoint(kCameraRows[r][1], &camera), 1) << kCameraRows[r][1];
    }
}

TEST_F(LessonWorld, GroundTilesHoldOnlyTrianglesTheHeightQueryUses) {
    for (int row : world->loadedRows) CheckNoGroundTriangleDropped(*world, row);
}

TEST_F(LessonWorld, NeighbouringTilesMeetWithoutAStep) { CheckTileEdgesMeet(world->loadedRows); }

TEST_F(LessonWorld, ReferencePointsOfTheLoadedAirfields) {
    for (unsigned k = 0; k < 5; ++k) {
        CVec3 p;
        ASSERT_EQ(g_AirportPoints.Get(k, &p), 1);
        if (k <= 2) {
            EXPECT_TRUE(p.x != 0.0f || p.z != 0.0f) << k;
        } else {
            EXPECT_TRUE(p.x == 0.0f && p.z == 0.0f) << k;
        }
    }
}

TEST_F(LessonWorld, LightListsCarryAKnownTagAndDecimalFacings) {
    static const char* const kTags[] = {"[01]", "[02]", "[03]", "[04]", "[05]", "[06]", "[07]", "[08]", "[09]",
                                        "[00]", "[11]", "[12]", "[13]", "[14]", "[15]", "[16]", "[17]", "[18]"};
    int lists = 0, sequence = 0;
    for (int row : world->loadedRows) {
        CModelMesh mesh;
        ASSERT_EQ(LoadModelMesh(world->Model(g_GroundTileTable[row].szModel), &mesh), 1);
        for (const CMeshSurface& s : mesh.surfaces) {
            const std::string name(s.szName, strnlen(s.szName, 16));
            bool tagged = false;
            for (const char* t : kTags) tagged = tagged || name.compare(0, 4, t) == 0;
            if (!tagged) continue;
            SCOPED_TRACE(name);
            ++lists;
            EXPECT_TRUE(s.wIndices.empty());
            EXPECT_FALSE(s.vPositions.empty());
            EXPECT_EQ(s.dwFlags & 0x80u, 0u);
            ASSERT_EQ(name.size(), 12u);
            for (int i = 8; i < 12; ++i) EXPECT_TRUE(name[i] >= '0' && name[i] <= '9');
            const std::string kind = name.substr(4, 4);
            const int k1 = (name[8] - '0') * 10 + (name[9] - '0'), k2 = (name[10] - '0') * 10 + (name[11] - '0');
            // Facings are in tens of degrees.
            if (kind == "RTHL" || kind == "RCLL" || kind == "RTZL" || kind == "ALS_") {
                EXPECT_LT(k1, 36);
            }
            if (kind == "ALSF") {
                EXPECT_LT(k1, 15);
                EXPECT_EQ(k2, 17);  // towards aircraft landing on 17
                ++sequence;
            }
            // Lights stand on the ground, not under it.
            const dx::Matrix frame = mesh.FrameWorld(s.iFrame);
            const GroundTileRec& rec = g_GroundTileTable[row];
            for (const dx::Vector3& p : s.vPositions) {
                dx::Vector3 w;
                dx::Vec3TransformCoord(&w, &p, &frame);
                const float x = w.x + (rec.iCol - 18) * GROUND_TILE_WIDTH, z = w.z + (rec.iRow - 18) * GROUND_TILE_DEPTH;
                EXPECT_GE(w.y, GetGroundHeight(x, 0, z));
                // On the tile's own ground: a tile draws its lights after its own surfaces, and a
                // neighbour drawn later would cover any light standing on the neighbour's ground.
                EXPECT_TRUE(w.x >= 0.0f && w.x < GROUND_TILE_WIDTH && w.z >= 0.0f && w.z < GROUND_TILE_DEPTH)
                    << g_GroundTileTable[row].szModel << " at " << x << ", " << z;
            }
        }
    }
    EXPECT_GT(lists, 20);
    EXPECT_EQ(sequence, 15);
}

TEST_F(LessonWorld, ThePreloadedPlaceholderModelsLoad) {
    CGeomMan* man = g_pGraphMan->m_pGeomMan;
    for (const char* name : {"000001.BSO", "Kamome.BSO", "362441.BSO", "362475.BSO"})
        EXPECT_EQ(man->NewLoad(name), 1) << name;
}

// The runways, taxiways and aprons are not laid over drawn terrain: the terrain the world draws
// is cut round them, on their own tile and on a neighbour they reach into, while the ground the
// aircraft stands on stays the whole grid, first in the model and never drawn.
TEST_F(LessonWorld, PavementLiesInHolesOfTheDrawnTerrainOverTheWholeGround) {
    std::vector<dx::Vector3> paved;   // a point inside every pavement triangle
    std::vector<CModelMesh> meshes(world->loadedRows.size());
    for (size_t k = 0; k < world->loadedRows.size(); ++k) {
        const int row = world->loadedRows[k];
        ASSERT_EQ(LoadModelMesh(world->Model(g_GroundTileTable[row].szModel), &meshes[k]), 1);
        for (const CMeshSurface& s : meshes[k].surfaces) {
            if (meshes[k].FrameName(s.iFrame)[0] != '3' || (s.dwFlags & 0x82u) != 0) continue;
            if (!StartsWith(s.szName, "RANW") && !StartsWith(s.szName, "GROU_TWY") && !StartsWith(s.szName, "GROU_APR")) continue;
            for (const WorldTriangle& t : Triangles(meshes[k], s, row))
                paved.push_back(dx::Vector3((t.v[0].x + t.v[1].x + t.v[2].x) / 3, 0, (t.v[0].z + t.v[1].z + t.v[2].z) / 3));
        }
    }
    ASSERT_GT(paved.size(), 100u);
    int cutTiles = 0;
    for (size_t k = 0; k < world->loadedRows.size(); ++k) {
        const int row = world->loadedRows[k];
        const std::string terrain = "GROU_" + std::string(g_GroundTileTable[row].szModel).substr(0, 6);
        bool groundOnly = false;
        for (const CMeshSurface& s : meshes[k].surfaces) {
            if (!StartsWith(s.szName, terrain.c_str()) || meshes[k].FrameName(s.iFrame)[0] != '3') continue;
            if (s.dwFlags & 0x2u) {
                // The uncut ground: the model's first surface.
                EXPECT_EQ(&s, &meshes[k].surfaces.front()) << g_GroundTileTable[row].szModel;
                groundOnly = true;
                continue;
            }
            for (const WorldTriangle& t : Triangles(meshes[k], s, row))
                for (const dx::Vector3& p : paved)
                    ASSERT_FALSE(InsideTriangle(t.v[0], t.v[1], t.v[2], p.x, p.z))
                        << g_GroundTileTable[row].szModel << " draws terrain under the pavement at (" << p.x << ", " << p.z << ")";
        }
        cutTiles += groundOnly ? 1 : 0;
    }
    // Airfields 0 (reaching into the tile north of it), 1 and 2.
    EXPECT_EQ(cutTiles, 4);
}

// The paint on the pavements hangs in a frame that asks for a step of depth bias (the game's
// work-around turns it into "no depth test" with the eye just over the ground) and is no ground.
TEST_F(LessonWorld, AirfieldPaintIsDrawnWithADepthBiasAndIsNoGround) {
    for (const char* model : {"372511.BSO", "372512.BSO", "362475.BSO"}) {
        CGeomData* g = world->Model(model);
        ASSERT_NE(g, nullptr) << model;
        int painted = 0;
        for (int i = 0; i < g->GetSurfaceCount(); ++i) {
            const CBsoSurface* s = g->GetSurface(i);
            if (!StartsWith(s->szName, "PAINT")) continue;
            ++painted;
            const CBsoFrame* f = g->GetFrame(s->iFrame);
            ASSERT_NE(f, nullptr);
            EXPECT_NE(f->szName[0], '3') << model;
            EXPECT_EQ(f->dwStates[0][0], static_cast<uint32_t>(gfx::RS_ZBIAS)) << model;
            EXPECT_GE(f->dwStates[0][1], 1u) << model;
        }
        EXPECT_EQ(painted, 1) << model;
    }
}
