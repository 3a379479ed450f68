#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "tests/world/world_fixtures.h"
#include "platform/sys/math_constants.h"

using namespace worldfix;

namespace {

// One airfield filled in by hand: a runway along z. Runway 0 is approached from +z (course
// point beyond the far end at z = -300, glide point at z = 2700); runway 1 the other way.
// Only runways 0 and 1 carry an ILS; the other eight sit far away without one.
class RunwayTable : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorldTables();
        CRunwayTable& t = g_RunwayTable;
        t.iCount = 10;
        t.vCoursePoint[0].Set(0, 10, -300);
        t.vCoursePoint[1].Set(0, 10, 3300);
        t.vCourseDir[0].Set(0, 0, 1);
        t.vCourseDir[1].Set(0, 0, -1);
        t.vGlidePoint[0].Set(0, 10, 2700);
        t.vGlidePoint[1].Set(0, 10, 300);
        t.bHasIls[0] = t.bHasIls[1] = 1;
        for (int i = 2; i < 10; ++i) {
            t.vCoursePoint[i].Set(500000.0f, 0, 0);
            t.vGlidePoint[i].Set(500000.0f, 0, 0);
            t.vCourseDir[i].Set(1, 0, 0);
        }
    }
    void TearDown() override { ResetWorldTables(); }
};

TEST_F(RunwayTable, CourseAngleAroundTheCoursePoint) {
    struct Case {
        CVec3 pos;
        float deg;
        const char* what;
    } cases[] = {
        {{0, 900, -300}, 0.0f, "straight above the course point"},
        {{0, 300, 20000}, 0.0f, "extended centre line on the approach side"},
        {{1000, 0, -300}, 90.0f, "abeam to +x"},
        {{-1000, 0, -300}, -90.0f, "abeam to -x"},
        {{1000, 0, 700}, 45.0f, "45 degrees off on the approach side"},
        {{1000, 0, -1300}, 135.0f, "45 degrees off behind the course point"},
        {{-1000, 0, -1300}, -135.0f, "the other side behind"},
    };
    for (const Case& c : cases) EXPECT_NEAR(GetCourseAngle(0, &c.pos), c.deg, 1e-3f) << c.what;

    // Beyond the course point on the far side: near +-180.
    const CVec3 far(0.001f, 0, -5000);
    EXPECT_NEAR(std::fabs(GetCourseAngle(0, &far)), 180.0f, 1e-3f);
    // Runway 1 looks the other way from its own course point.
    const CVec3 onOne(0, 0, -20000);
    EXPECT_NEAR(GetCourseAngle(1, &onOne), 0.0f, 1e-4f);
}

TEST_F(RunwayTable, CourseAngleStaysFiniteAllRoundAnyDirection) {
    // A course direction off the axes: unit vectors in float can give a sine just past 1.
    CVec3 dir(1.0f, 0, 3.0f);
    dir.Normalize();
    g_RunwayTable.vCourseDir[0] = dir;
    // A position square to this course, where the sine of the angle rounds to 1.00000012.
    CVec3 odd(4.5f, 0, 1.0f);
    odd.Normalize();
    g_RunwayTable.vCourseDir[0] = odd;
    g_RunwayTable.vCoursePoint[0].Set(0, 0, 0);
    const CVec3 square(odd.z * 7.0f, 0, -odd.x * 7.0f);
    EXPECT_NEAR(GetCourseAngle(0, &square), 90.0f, 1e-3f);
    g_RunwayTable.vCourseDir[0] = dir;
    g_RunwayTable.vCoursePoint[0].Set(0, 10, -300);
    for (int i = 0; i < 7200; ++i) {
        const double a = i * (plat::kPi / 3600.0);
        const CVec3 pos(static_cast<float>(std::sin(a) * 7777.7), 0, static_cast<float>(std::cos(a) * 7777.7 - 300));
        const float deg = GetCourseAngle(0, &pos);
        ASSERT_TRUE(std::isfinite(deg)) << i;
        ASSERT_LE(std::fabs(deg), 180.0f + 1e-3f) << i;
    }
}

TEST_F(RunwayTable, IlsCoverageLimits) {
    struct Case {
        CVec3 pos;
        int covered;
        const char* what;
    } cases[] = {
        {{0, 10 + 1524.0f, 1000}, 1, "1524 m above the course point"},
        {{0, 10 + 1524.1f, 1000}, 0, "1524.1 m above the course point"},
        {{0, -500, 1000}, 1, "below the course point"},
        {{0, 100, -300 + 46300.0f}, 1, "46300 m out on the centre line"},
        {{0, 100, -300 + 46301.0f}, 0, "46301 m out"},
        // 8-15-17 triangle: exactly 31484 m out, 28.07 degrees off the course.
        {{14816, 100, -300 + 27780}, 0, "31484 m at 28 degrees: the 10-degree limit applies"},
        {{14816, 100, -300 + 27779}, 1, "just inside 31484 m at 28 degrees"},
        {{40000 * std::sin(9.0f * 0.017453292f), 0, -300 + 40000 * std::cos(9.0f * 0.017453292f)}, 1, "9 degrees far out"},
        {{40000 * std::sin(11.0f * 0.017453292f), 0, -300 + 40000 * std::cos(11.0f * 0.017453292f)}, 0, "11 degrees far out"},
        {{10000 * std::sin(34.0f * 0.017453292f), 0, -300 + 10000 * std::cos(34.0f * 0.017453292f)}, 1, "34 degrees close in"},
        {{-10000 * std::sin(36.0f * 0.017453292f), 0, -300 + 10000 * std::cos(36.0f * 0.017453292f)}, 0, "36 degrees close in"},
        {{0, 100, -3000}, 0, "behind the course point"},
    };
    ASSERT_EQ(std::sqrt(14816.0f * 14816.0f + 27780.0f * 27780.0f), 31484.0f);
    for (const Case& c : cases) EXPECT_EQ(IsInIlsCoverage(0, &c.pos), c.covered) << c.what;
}

TEST_F(RunwayTable, FindersPickTheNearestCoveringRunway) {
    // Half-way between the two course points both runways cover it at the same distance.
    const CVec3 middle(0, 100, 1500);
    EXPECT_EQ(FindNearestIlsRunway(&middle), 0);
    // Nearer runway 1's course point, covered by both: runway 1.
    const CVec3 nearOne(0, 100, 2000);
    EXPECT_EQ(FindNearestIlsRunway(&nearOne), 1);
    // Out on runway 0's approach: runway 1 looks away from it.
    const CVec3 final0(0, 300, 8000);
    EXPECT_EQ(FindNearestIlsRunway(&final0), 0);
    EXPECT_EQ(FindApproachRunway(&final0), 0);
    EXPECT_EQ(FindNearestApproachRunway(&final0), 0);
    // Covered by both, but past both glide points on each one's approach side: no approach.
    EXPECT_EQ(IsOnApproachSide(0, &nearOne), 0);
    EXPECT_EQ(IsOnApproachSide(1, &nearOne), 0);
    EXPECT_EQ(FindApproachRunway(&nearOne), -1);
    // Nothing near: -1.
    const CVec3 nowhere(200000, 0, 0);
    EXPECT_EQ(FindNearestIlsRunway(&nowhere), -1);
    EXPECT_EQ(FindApproachRunway(&nowhere), -1);

    // Runways without an ILS are never covered, whatever the geometry.
    g_RunwayTable.vCoursePoint[2] = g_RunwayTable.vCoursePoint[0];
    g_RunwayTable.vCourseDir[2] = g_RunwayTable.vCourseDir[0];
    g_RunwayTable.vGlidePoint[2] = g_RunwayTable.vGlidePoint[0];
    EXPECT_EQ(IsInIlsCoverage(2, &final0), 0);
    EXPECT_EQ(FindApproachRunway(&final0), 0);
}

TEST_F(RunwayTable, FindersNeverChooseARunwayAtTheSearchRadius) {
    // A course point exactly 92600 m away: beyond the coverage and never taken by the
    // finders' strict comparison.
    g_RunwayTable.iCount = 2;
    const CVec3 at(0, 0, -300 + 92600.0f);
    EXPECT_EQ(FindNearestIlsRunway(&at), -1);
    EXPECT_EQ(FindApproachRunway(&at), -1);
    // An empty table answers -1.
    g_RunwayTable.iCount = 0;
    const CVec3 final0(0, 300, 8000);
    EXPECT_EQ(FindNearestIlsRunway(&final0), -1);
    EXPECT_EQ(FindApproachRunway(&final0), -1);
}

TEST_F(RunwayTable, GlidePathError) {
    const float tan3 = std::tan(3.0f * 0.017453292f);
    const float tan6 = std::tan(6.0f * 0.017453292f);
    struct Case {
        CVec3 pos;
        float err;
        float tol;
        const char* what;
    } cases[] = {
        {{0, 800, 2700}, 0.0f, 0.0f, "straight above the glide point"},
        {{0, 10, 2700}, 0.0f, 0.0f, "at the glide point"},
        {{500, 50, 2700}, 87.0f, 0.0f, "abeam the glide point"},
        {{-500, -50, 2700}, 87.0f, 0.0f, "abeam on the other side, below"},
        {{0, 10 + 5000 * tan3, 7700}, 0.0f, 1e-3f, "on the 3-degree path"},
        {{0, 10 + 5000 * tan6, 7700}, 3.0f, 1e-3f, "on a 6-degree path"},
        {{0, 10, 7700}, -3.0f, 1e-4f, "level with the glide point"},
        // Behind the glide point and above it the angle is taken as pi minus the (negative)
        // arc tangent.
        {{0, 110, 1700}, 180.0f + 5.7105932f - 3.0f, 1e-3f, "behind and above"},
        {{0, -90, 1700}, 5.7105932f - 3.0f, 1e-3f, "behind and below"},
    };
    for (const Case& c : cases) {
        if (c.tol == 0.0f) EXPECT_EQ(GetGlidePathError(0, &c.pos), c.err) << c.what;
        else EXPECT_NEAR(GetGlidePathError(0, &c.pos), c.err, c.tol) << c.what;
    }
}

TEST_F(RunwayTable, Distances) {
    const CVec3 p(300, 999, 2700 + 400);
    EXPECT_FLOAT_EQ(GetDistanceToGlidePoint(0, &p), 500.0f);
    // Along airfield 0's runway from the middle of its glide points (z = 1500), positive
    // towards runway 1's glide point (z = 300).
    const CVec3 a(70, 10, 1000), b(0, 10, 2000), mid(-40, 10, 1500);
    EXPECT_FLOAT_EQ(GetDistanceAlongRunway(&a), 500.0f);
    EXPECT_FLOAT_EQ(GetDistanceAlongRunway(&b), -500.0f);
    EXPECT_FLOAT_EQ(GetDistanceAlongRunway(&mid), 0.0f);
}

TEST_F(RunwayTable, IndicesOutsideTheTableAnswerZero) {
    const CVec3 p(100, 200, 5000);
    for (int bad : {-1, 10, 11, 1 << 30}) {
        EXPECT_EQ(GetCourseAngle(bad, &p), 0.0f) << bad;
        EXPECT_EQ(GetGlidePathError(bad, &p), 0.0f) << bad;
        EXPECT_EQ(GetDistanceToGlidePoint(bad, &p), 0.0f) << bad;
        EXPECT_EQ(IsOnApproachSide(bad, &p), 0) << bad;
        EXPECT_EQ(IsInIlsCoverage(static_cast<unsigned>(bad), &p), 0) << bad;
    }
    CVec3 g(7, 7, 7), c(8, 8, 8), d(9, 9, 9);
    EXPECT_EQ(g_RunwayTable.Get(10, &g, &c, &d), 0);
    EXPECT_EQ(g.x, 7.0f);
    EXPECT_EQ(c.x, 8.0f);
    EXPECT_EQ(d.x, 9.0f);
    ASSERT_EQ(g_RunwayTable.Get(1, &g, &c, &d), 1);
    EXPECT_EQ(g.z, 300.0f);
    EXPECT_EQ(c.z, 3300.0f);
    EXPECT_EQ(d.z, -1.0f);

    // Before any build the table holds nothing.
    g_RunwayTable.iCount = 0;
    EXPECT_EQ(g_RunwayTable.Get(0, &g, &c, &d), 0);
    EXPECT_EQ(GetCourseAngle(0, &p), 0.0f);
    EXPECT_EQ(IsInIlsCoverage(0, &p), 0);
}

// ---------------------------------------------------------------------------------------
// Building the table from the zone list.

// The 20 runway points of the five airfields: airfield k lies at x = 100000 k, its runway along
// z with course points at z = -300 (name B) and 3300 (name A) and glide points at 2700 and 300.
CModelMesh AllRunwayPoints(bool withMic = true, bool lowerCase = false) {
    CModelMesh mesh;
    mesh.frames.push_back(Frame("root"));
    for (int k = 0; k < 5; ++k) {
        if (k == 1 && !withMic) continue;
        const RunwayPointNames& r = g_RunwayPointNames[k];
        const float x = 100000.0f * k;
        auto name = [&](const char* n) {
            std::string s = n;
            if (lowerCase)
                for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return s;
        };
        mesh.surfaces.push_back(PointZone(name(r.szGlide0), x, 5, 2700));
        mesh.surfaces.push_back(PointZone(name(r.szGlide1), x, 5, 300));
        mesh.surfaces.push_back(PointZone(name(r.szCourseA), x, 5, 3300));
        mesh.surfaces.push_back(PointZone(name(r.szCourseB), x, 5, -300));
    }
    return mesh;
}

class RunwayBuild : public ::testing::Test {
protected:
    void SetUp() override { ResetWorldTables(); }
    void TearDown() override { ResetWorldTables(); }
};

TEST_F(RunwayBuild, FillsAllTenRunwaysFromTheirNamedPoints) {
    // Names in the models may be in any case; an area with a longer name is not a point.
    CModelMesh mesh = AllRunwayPoints(true, true);
    mesh.surfaces.push_back(PointZone("SHC10017X", -1, -1, -1));
    mesh.surfaces.insert(mesh.surfaces.begin(), PointZone("SHC1001", -2, -2, -2));
    BuildAreasFromModel(mesh, Translation(0, 0, 0));
    ASSERT_EQ(g_RunwayTable.Build(), 1);
    EXPECT_EQ(g_RunwayTable.GetCount(), 10);

    const int ils[10] = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        CVec3 g, c, d;
        ASSERT_EQ(g_RunwayTable.Get(i, &g, &c, &d), 1);
        const float x = 100000.0f * (i / 2);
        EXPECT_EQ(g_RunwayTable.bHasIls[i], ils[i]) << i;
        EXPECT_EQ(g.x, x) << i;
        EXPECT_EQ(c.x, x) << i;
        // Direction 0: glide point at 2700, course point (name B) at -300, approach from +z.
        EXPECT_EQ(g.z, i % 2 == 0 ? 2700.0f : 300.0f) << i;
        EXPECT_EQ(c.z, i % 2 == 0 ? -300.0f : 3300.0f) << i;
        EXPECT_EQ(d.z, i % 2 == 0 ? 1.0f : -1.0f) << i;
        EXPECT_EQ(d.x, 0.0f) << i;
    }
    // The built table answers: on runway 0's final approach.
    const CVec3 final0(0, 300, 8000);
    EXPECT_EQ(FindApproachRunway(&final0), 0);
    // Runway 2 shares MIC's geometry with runway 3 but has no ILS.
    const CVec3 micFinal(100000, 300, -8000);
    EXPECT_EQ(FindApproachRunway(&micFinal), 3);
}

TEST_F(RunwayBuild, MissingAirfieldKeepsEarlierPointsAndFails) {
    BuildAreasFromModel(AllRunwayPoints(), Translation(0, 0, 0));
    ASSERT_EQ(g_RunwayTable.Build(), 1);

    // The next world lacks the MIC tiles and has SHC moved.
    ClearAreas();
    BuildAreasFromModel(AllRunwayPoints(false), Translation(0, 0, 5000));
    EXPECT_EQ(g_RunwayTable.Build(), 0);
    EXPECT_EQ(g_RunwayTable.GetCount(), 10);
    EXPECT_EQ(g_RunwayTable.vGlidePoint[0].z, 7700.0f);
    EXPECT_EQ(g_RunwayTable.vGlidePoint[2].z, 2700.0f);  // from the earlier build
    EXPECT_EQ(g_RunwayTable.vCoursePoint[3].z, 3300.0f);
    EXPECT_EQ(g_RunwayTable.bHasIls[3], 1);

    // An empty list: count 0, nothing else touched.
    ClearAreas();
    EXPECT_EQ(g_RunwayTable.Build(), 0);
    EXPECT_EQ(g_RunwayTable.GetCount(), 0);
    EXPECT_EQ(g_RunwayTable.vGlidePoint[0].z, 7700.0f);
    const CVec3 final0(0, 300, 13000);
    EXPECT_EQ(FindApproachRunway(&final0), -1);
}

TEST_F(RunwayBuild, CoincidentCoursePointsGiveNoDirection) {
    CModelMesh mesh = AllRunwayPoints();
    // Move SHC's course point A onto B.
    for (CMeshSurface& s : mesh.surfaces)
        if (std::strncmp(s.szName, "SHC11017", 8) == 0)
            for (dx::Vector3& p : s.vPositions) p.z -= 3600.0f;
    BuildAreasFromModel(mesh, Translation(0, 0, 0));
    EXPECT_EQ(g_RunwayTable.Build(), 1);
    for (int i : {0, 1}) {
        EXPECT_EQ(g_RunwayTable.vCourseDir[i].x, 0.0f);
        EXPECT_EQ(g_RunwayTable.vCourseDir[i].z, 0.0f);
        const CVec3 p(50, 100, 900);
        EXPECT_TRUE(std::isfinite(GetCourseAngle(i, &p)));
        EXPECT_TRUE(std::isfinite(GetGlidePathError(i, &p)));
    }
}

}  // namespace

namespace {

TEST_F(RunwayBuild, CourseDirectionKeepsItsSlopeAndTheAlongDistanceUsesIt) {
    // SHC's far course point lies 360 m above the near one: the course direction is the unit
    // vector of all three components, and the distance along the runway is a three-component
    // dot product with it, while the course angle still looks at x and z only.
    CModelMesh mesh = AllRunwayPoints();
    for (CMeshSurface& s : mesh.surfaces)
        if (std::strncmp(s.szName, "SHC11017", 8) == 0)
            for (dx::Vector3& p : s.vPositions) p.y += 360.0f;
    BuildAreasFromModel(mesh, Translation(0, 0, 0));
    ASSERT_EQ(g_RunwayTable.Build(), 1);

    const float len = std::sqrt(360.0f * 360.0f + 3600.0f * 3600.0f);
    EXPECT_NEAR(g_RunwayTable.vCourseDir[0].y, 360.0f / len, 1e-6f);
    EXPECT_NEAR(g_RunwayTable.vCourseDir[0].z, 3600.0f / len, 1e-6f);
    EXPECT_NEAR(g_RunwayTable.vCourseDir[1].y, -360.0f / len, 1e-6f);

    // Straight above the middle of the glide points (z = 1500, y = 5): only the height counts.
    const CVec3 above(0, 105, 1500);
    EXPECT_NEAR(GetDistanceAlongRunway(&above), -100.0f * 360.0f / len, 1e-3f);
    // On the extended centre line the course angle is 0 whatever the height.
    const CVec3 final0(0, 900, 8000);
    EXPECT_EQ(GetCourseAngle(0, &final0), 0.0f);
}

}  // namespace
