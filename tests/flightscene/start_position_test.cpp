// Free-flight starts: the table's points, and every one of them on the generated airfields at
// its stated height, where the aircraft may stand without the flight taking it for a crash.
#include "tests/flightscene/flight_fixture.h"
#include "world/ground_height.h"

namespace {

TEST(FreeFlightStart, PointsByAirfieldAndAircraftGroup) {
    struct Case {
        int location, type;
        float x, y, z, heading, ground;
    } cases[] = {
        {0, 3, 39780.80f, 8.650005f, -246.2731f, 203, 7.6f},   {0, 5, 39678.36f, 8.650005f, 399.8815f, 255, 7.6f},
        {0, 4, 39780.80f, 8.650005f, -246.2731f, 203, 7.6f},   {1, 14, 55598.17f, 43.65f, -5228.589f, 219, 42.6f},
        {2, 9, -4607.24f, 10.45001f, -21026.16f, 201, 9.4f},   {2, 2, -4609.46f, 14.70001f, -21031.14f, 201, 9.4f},
        {3, 5, -56186.76f, 31.50001f, -54310.48f, 221, 26.2f}, {3, 4, -56204.01f, 27.25001f, -54330.64f, 221, 26.2f},
        {4, 0, -95020.85f, 14.15001f, -86113.45f, 202, 13.1f}, {4, 8, -95012.88f, 18.40001f, -86094.59f, 202, 13.1f},
        {4, 12, -95021.24f, 15.70001f, -86115.09f, 202, 13.1f}, {7, 3, 39843.70f, 0.0f, -202.7f, 360, 7.6f},
        {-1, 5, 39843.70f, 0.0f, -202.7f, 360, 7.6f},
        // A type without a row: airfield 0's point for the other types, its own airfield's ground.
        {3, 15, 39780.80f, 8.650005f, -246.2731f, 203, 26.2f}, {4, -1, 39780.80f, 8.650005f, -246.2731f, 203, 13.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "airfield " << c.location << " type " << c.type);
        const FreeFlightStart s = GetFreeFlightStart(c.location, c.type);
        EXPECT_EQ(s.vPos.x, c.x);
        EXPECT_EQ(s.vPos.y, c.y);
        EXPECT_EQ(s.vPos.z, c.z);
        EXPECT_EQ(s.fHeading, c.heading);
        EXPECT_EQ(s.fGroundLevel, c.ground);
    }
}

TEST_F(FlightTest, EveryStartLiesOnItsAirfieldAtItsHeight) {
    // A free flight loads every tile, and with them every airfield zone.
    FreeFlightSettings(3, 0);
    Start(2);
    for (int location = 0; location < 5; ++location) {
        for (int type = 0; type < 15; ++type) {
            SCOPED_TRACE(testing::Message() << "airfield " << location << " type " << type);
            const FreeFlightStart s = GetFreeFlightStart(location, type);
            EXPECT_NEAR(GetGroundHeight(s.vPos.x, s.vPos.y, s.vPos.z), s.fGroundLevel, 0.01f);
            EXPECT_EQ(Ship()->IsOnAirfield(s.vPos.x, s.vPos.y, s.vPos.z), 1);
        }
    }
    // A point on the grass beside airfield 0 is no airfield.
    EXPECT_EQ(Ship()->IsOnAirfield(39780.8f, 8.65f, -646.0f) + Ship()->IsOnAirfield(39400.0f, 7.6f, -246.0f), 0);
}

// One aircraft of each group at each airfield stands through the first steps of its flight,
// until a free-flight limit of no minutes ends it at the first step of the flight proper.
TEST_F(FlightTest, NoAircraftCrashesAtItsStart) {
    g_GameStat.iFreeFlightMin = 0;
    g_GameEnv.iFadeSpeed = 255;
    for (int location = 0; location < 5; ++location) {
        for (int type : {3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << "airfield " << location << " type " << type);
            FreeFlightSettings(type, location);
            const int crashes = g_GameStat.iTotalCrashes;
            Start(2);
            int steps = 0;
            while (g_pSceneFlight->m_iState != 10 && steps < 100) {
                Step();
                ++steps;
                ASSERT_EQ(g_FlightEnd.bEndRequest, 0) << "step " << steps;
            }
            EXPECT_GE(steps, 31);
            EXPECT_NEAR(g_pMyPlane->m_vPos.x, g_GameEnv.FlightStat.vStartPos.x, 0.5f);
            EXPECT_NEAR(g_pMyPlane->m_vPos.z, g_GameEnv.FlightStat.vStartPos.z, 0.5f);
            StepToEnd();
            ASSERT_EQ(g_pSceneFlight, nullptr);
            EXPECT_EQ(g_iPlaceholderSceneId, 44);
            EXPECT_EQ(g_GameStat.iTotalCrashes, crashes);
        }
    }
}

}  // namespace
