// The sky's numbers: light, fog and clear colours by time of day and cloud level, the fog range,
// the sky's grid angles, the stars.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/random.h"
#include "tests/worlddraw/null_scene.h"

namespace {

// Takes one 8-bit channel of a packed colour: 0xFF0440A0 gives 4 at shift 16, 64 at shift 8 and
// 160 at shift 0.
int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

class Sky : public NullWorldTest {};

}  // namespace

TEST_F(Sky, ClearColourAndFogRangeByTimeOfDayInClearWeather) {
    struct Case {
        int timeOfDay;
        int r, g, b;       // clear colour
        int fr, fg, fb;    // fog colour
    };
    // One row for each time of day from 0 to 3, all with cloud level 0. The clear colours are in
    // the tables, and the fog colours are those GetFogColour must return.
    const Case cases[] = {
        {0, 4, 64, 160, 229, 204, 127},
        {1, 54, 114, 237, 200, 200, 237},
        {2, 80, 64, 197, 229, 140, 76},
        {3, 0, 0, 32, 15, 15, 32},
    };
    StarVertex stars;
    for (const Case& c : cases) {
        g_GameEnv.FlightStat.iTimeOfDay = c.timeOfDay;
        g_GameEnv.FlightStat.iCloudLevel = 0;
        // UpdateProc runs before and after SetWorldLighting, and the colours are read only after
        // the second call.
        stars.UpdateProc();
        SetWorldLighting();
        EXPECT_FLOAT_EQ(g_fSkyBrightness, 1.0f);
        EXPECT_FLOAT_EQ(g_fCloudTerm, 0.0f);
        stars.UpdateProc();
        const uint32_t clear = g_pGraphMan->m_dwClearColor;
        // The top byte is alpha, and it must be fully opaque.
        EXPECT_EQ(clear >> 24, 255u);
        EXPECT_EQ(Channel(clear, 16), c.r) << c.timeOfDay;
        EXPECT_EQ(Channel(clear, 8), c.g) << c.timeOfDay;
        EXPECT_EQ(Channel(clear, 0), c.b) << c.timeOfDay;
        const uint32_t fog = GetFogColour();
        EXPECT_EQ(Channel(fog, 16), c.fr) << c.timeOfDay;
        EXPECT_EQ(Channel(fog, 8), c.fg) << c.timeOfDay;
        EXPECT_EQ(Channel(fog, 0), c.fb) << c.timeOfDay;
        // In clear weather the fog range does not change with the time of day.
        SetFogRange();
        EXPECT_FLOAT_EQ(m_dev->State().RSFloat(gfx::RS_FOGSTART), 15000.0f);
        EXPECT_FLOAT_EQ(m_dev->State().RSFloat(gfx::RS_FOGEND), 150000.0f);
        EXPECT_EQ(m_dev->State().RS(gfx::RS_FOGENABLE), 1u);
    }
}

TEST_F(Sky, FogRangeAndDarkeningByCloudLevel) {
    // Level: fog start and end; the darkening with the reference altitude below every layer.
    struct Case {
        int level;
        float start, end, dark;
    };
    // In every row the fog end is ten times the fog start. The expected brightness is 1 - dark:
    // level 4 gives 0.5 and level 6 gives 0.3. Levels 10 and 11 share the same values.
    const Case cases[] = {
        {0, 15000, 150000, 0}, {1, 15000, 150000, 0}, {2, 10000, 100000, 0}, {3, 10000, 100000, 0},
        {4, 2000, 20000, 0.5f}, {6, 1000, 10000, 0.7f}, {8, 500, 5000, 0.95f}, {10, 250, 2500, 0.95f},
        {11, 250, 2500, 0.95f},
    };
    g_fReferenceAltitude = 100.0f;
    for (const Case& c : cases) {
        g_GameEnv.FlightStat.iCloudLevel = c.level;
        SetFogRange();
        EXPECT_FLOAT_EQ(m_dev->State().RSFloat(gfx::RS_FOGSTART), c.start) << c.level;
        EXPECT_FLOAT_EQ(m_dev->State().RSFloat(gfx::RS_FOGEND), c.end) << c.level;
        SetWorldLighting();
        EXPECT_FLOAT_EQ(g_fSkyBrightness, 1.0f - c.dark) << c.level;
    }
}

TEST_F(Sky, LevelTenInsideTheLayerFlattensTheLight) {
    StarVertex stars;
    g_GameEnv.FlightStat.iTimeOfDay = 1;
    g_GameEnv.FlightStat.iCloudLevel = 10;
    stars.UpdateProc();
    // This vector has length 2, so the y of -1 read back below shows that SetWorldLighting scales
    // the light direction to unit length.
    g_GameEnv.vLightDir = CVec3(0, -2, 0);
    // The layer runs from 914.4 up to 914.4 + 1828.8 = 2743.2, so this altitude is 1828.8.
    g_fReferenceAltitude = 914.4f + 1828.8f * 0.5f;   // the middle of the layer
    SetWorldLighting();
    EXPECT_NEAR(g_fSkyBrightness, 0.05f, 1e-6f);
    EXPECT_NEAR(g_fCloudTerm, 0.475f, 1e-6f);
    gfx::Light light;
    m_dev->GetLight(0, &light);
    EXPECT_EQ(light.Type, gfx::LIGHT_DIRECTIONAL);
    // Diffuse red is brightness times 1 plus the cloud term: 0.05 + 0.475 = 0.525, the same value
    // that ambient green holds.
    EXPECT_NEAR(light.Diffuse.r, 0.05f * 1.0f + 0.475f, 1e-6f);
    EXPECT_NEAR(light.Ambient.g, 0.525f, 1e-6f);
    EXPECT_NEAR(light.Direction.y, -1.0f, 1e-6f);   // normalised
    gfx::Material mat;
    m_dev->GetMaterial(&mat);
    EXPECT_NEAR(mat.Diffuse.r, 0.05f, 1e-6f);
    EXPECT_NEAR(mat.Ambient.r, 0.975f, 1e-6f);
    EXPECT_EQ(mat.Diffuse.a, 1.0f);
    EXPECT_EQ(mat.Ambient.a, 0.0f);
    // At night the material is black diffuse and white ambient whatever the cloud.
    g_GameEnv.FlightStat.iTimeOfDay = 3;
    SetWorldLighting();
    m_dev->GetMaterial(&mat);
    EXPECT_EQ(mat.Diffuse.r, 0.0f);
    EXPECT_EQ(mat.Ambient.r, 1.0f);
}

TEST_F(Sky, OutOfRangeTimeOfDayAndCloudLevelReadNoTablePastItsEnd) {
    // These values fall below zero, just past level 11, and far past the top of both tables.
    for (int level : {-5, 12, 1000}) {
        g_GameEnv.FlightStat.iCloudLevel = level;
        g_GameEnv.FlightStat.iTimeOfDay = level;
        g_fReferenceAltitude = 1500.0f;
        SetFogRange();
        SetWorldLighting();
        const float start = m_dev->State().RSFloat(gfx::RS_FOGSTART);
        EXPECT_TRUE(start == 15000.0f || start == 250.0f) << level;   // row 0 or row 5
        EXPECT_TRUE(std::isfinite(g_fCloudTerm)) << level;
        // A bad level must still leave the layer position non-negative.
        EXPECT_GE(GetCloudLayerPosition(), 0.0f);
    }
    // Both fields still hold 1000 from the last pass. The accessors report 11 and 3, the highest
    // cloud level and time of day used in the tables above.
    EXPECT_EQ(SkyCloudLevel(), 11);
    EXPECT_EQ(SkyTimeOfDay(), 3);
}

TEST_F(Sky, FogUsesTheTableModeWhenTheDeviceHasTableFog) {
    StarVertex stars;
    // Create comes first, and the check after it shows that the null device then reports table fog
    // in g_SkyCaps.
    ASSERT_EQ(stars.Create(), 1);
    ASSERT_TRUE(g_SkyCaps.RasterCaps & gfx::PRASTERCAPS_FOGTABLE);
    SetFogState();
    EXPECT_EQ(m_dev->State().RS(gfx::RS_FOGTABLEMODE), static_cast<uint32_t>(gfx::FOG_LINEAR));
    EXPECT_EQ(m_dev->State().RS(gfx::RS_FOGVERTEXMODE), static_cast<uint32_t>(gfx::FOG_NONE));
    // With the table-fog bit cleared, the same call moves linear fog from the table to the
    // vertices.
    g_SkyCaps.RasterCaps &= ~gfx::PRASTERCAPS_FOGTABLE;
    SetFogState();
    EXPECT_EQ(m_dev->State().RS(gfx::RS_FOGTABLEMODE), static_cast<uint32_t>(gfx::FOG_NONE));
    EXPECT_EQ(m_dev->State().RS(gfx::RS_FOGVERTEXMODE), static_cast<uint32_t>(gfx::FOG_LINEAR));
    // The default caps are put back, so no later test sees the bit cleared.
    g_SkyCaps = gfx::Caps();
}

// Degrees and minutes fall into quarter-degree cells. For example, 10°14'59" is 10.2497, in [10,
// 10.25), and maps to 10.125. 10°15' starts the next cell and maps to 10.375. 294°30' maps to
// 294.625.
TEST(SkyAngles, DmsToGridDegreesGivesTheCentreOfTheQuarterDegreeCell) {
    struct Case {
        int deg, min;
        float sec;
        float grid;
    };
    const Case cases[] = {
        {294, 30, 0.0f, 294.625f}, {55, 30, 0.0f, 55.625f}, {10, 0, 0.0f, 10.125f},
        {10, 14, 59.0f, 10.125f},  {10, 15, 0.0f, 10.375f}, {10, 59, 59.0f, 10.875f},
    };
    for (const Case& c : cases) {
        // Both angle types get the same fields, so both outputs must agree.
        CTimeHMS a;
        a.iHour = c.deg;
        a.iMin = c.min;
        a.fSec = c.sec;
        CTimeValue b;
        b.iHour = c.deg;
        b.iMin = c.min;
        b.fSec = c.sec;
        float ga = 0, gb = 0;
        DmsToGridDegrees(a, b, &ga, &gb);
        EXPECT_FLOAT_EQ(ga, c.grid) << c.deg << " " << c.min << " " << c.sec;
        EXPECT_FLOAT_EQ(gb, c.grid) << c.deg << " " << c.min << " " << c.sec;
    }
}

TEST(SkyAngles, SkyMatrixTurnsByTheGridAnglesAndDropsByTheEarthsRadius) {
    CTimeHMS a;
    a.iHour = 294;
    a.iMin = 30;
    CTimeValue b;
    b.iHour = 55;
    b.iMin = 30;
    CMatrix m;
    MakeSkyMatrix(a, b, &m);
    CMatrix expected;
    // The 30 minutes become the cell centres 55.625 and 294.625. The first is negated about y, and
    // the second is then negated about x.
    expected.RotateXYZ(0, -55.625f, 0);
    expected.RotateXYZ(-294.625f, 0, 0);
    expected.Translate(0, -6357000.0f, 0);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i], expected.m[i]) << i;
    // A rotation and a translation: the origin goes 6357 km down, lengths are kept.
    const CVec3 o = TransformPoint(m, CVec3(0, 0, 0));
    EXPECT_FLOAT_EQ(o.y, -6357000.0f);
    const CVec3 up = TransformPoint(m, CVec3(0, 1000, 0)) - o;
    // Near 6.4 million a float's step is 0.5, so the difference of the two points is only good to
    // about that much.
    EXPECT_NEAR(up.Length(), 1000.0f, 0.5f);
}

TEST_F(Sky, StarsLieAtTheirCatalogueDirectionsFaintOnesFartherOut) {
    // The fixed seed makes the generated extra stars the same on every run.
    GameSrand(12345);
    StarVertex stars;
    ASSERT_EQ(stars.Create(), 1);
    ASSERT_NE(stars.m_pStars, nullptr);
    EXPECT_EQ(stars.m_pStars->m_iVertexCount, 512);
    EXPECT_EQ(stars.m_pStars->m_iPrimType, gfx::PT_POINTLIST);
    const std::vector<uint8_t>& data = stars.m_pStars->m_pVertexBuffer->Data();
    // 512 vertices of three 4-byte floats each give 6144 bytes, so each vertex holds a position
    // only.
    ASSERT_EQ(data.size(), 6144u);
    const float* p = reinterpret_cast<const float*>(data.data());
    for (int i = 0; i < STAR_TABLE_ROWS; ++i) {
        const double a = g_StarTable[i][0], b = g_StarTable[i][1], mag = g_StarTable[i][2];
        ASSERT_LT(mag, 4.0) << i;
        ASSERT_GE(mag, -1.5) << i;
        const float r = std::sqrt(p[3 * i] * p[3 * i] + p[3 * i + 1] * p[3 * i + 1] + p[3 * i + 2] * p[3 * i + 2]);
        // The distance grows with magnitude. The brightest row, at -1.46, lies at 166.4, and a
        // star of magnitude 3.9 lies at 1024. Within the asserted range of -1.5 to 4, that gives
        // 160 to 1040.
        EXPECT_NEAR(r, 160.0 * mag + 400.0, 0.01) << i;
        // z over the radius equals sin(pi * b), so the second column is an angle in half-turns.
        EXPECT_NEAR(p[3 * i + 2] / r, std::sin(3.14159265358979 * b), 1e-5) << i;
        if (i > 0) { EXPECT_GE(a, g_StarTable[i - 1][0]) << "in order of right ascension at " << i; }
    }
    // The catalogue's brightest star, Sirius, is in the table.
    bool sirius = false;
    for (int i = 0; i < STAR_TABLE_ROWS; ++i) sirius = sirius || g_StarTable[i][2] == -1.46;
    EXPECT_TRUE(sirius);
    // The three extra stars sit on the upper half of a sphere of 1024, whatever the generator gave.
    for (int i = STAR_TABLE_ROWS; i < 512; ++i) {
        const float x = p[3 * i], y = p[3 * i + 1], z = p[3 * i + 2];
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << i;
        EXPECT_GE(y, 0.0f) << i;
        EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1024.0f, 1.0f) << i;
    }
}

TEST_F(Sky, SunDrawnAtEveryTimeStarsOnlyAtNightWithEffects) {
    StarVertex stars;
    ASSERT_EQ(stars.Create(), 1);
    struct Case {
        int timeOfDay, effects;
        size_t draws;
    };
    // Only night (3) with effects on adds the star draw. Every case draws the sun.
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 0, 1}, {3, 0, 1}, {3, 1, 2}};
    for (const Case& c : cases) {
        g_GameEnv.FlightStat.iTimeOfDay = c.timeOfDay;
        g_GameStat.bEffects = c.effects;
        stars.UpdateProc();
        // Clearing the recorder first means only this Render's draws are counted.
        Rec().draws.clear();
        stars.Render();
        ASSERT_EQ(Rec().draws.size(), c.draws) << c.timeOfDay << " " << c.effects;
        EXPECT_EQ(Rec().draws[0].type, gfx::PT_TRIANGLEFAN);   // the sun's square
        if (c.draws == 2) {
            EXPECT_EQ(Rec().draws[1].type, gfx::PT_POINTLIST);
            // The star list has one point per vertex, 512 in all.
            EXPECT_EQ(Rec().draws[1].primitiveCount, 512u);
            EXPECT_TRUE(Rec().draws[1].state.RS(gfx::RS_POINTSPRITEENABLE));
        }
        // The light comes from the sun: vLightDir is the sun's position negated.
        EXPECT_FLOAT_EQ(g_GameEnv.vLightDir.x, -g_GameEnv.vSunPos.x);
        EXPECT_FLOAT_EQ(g_GameEnv.vLightDir.y, -g_GameEnv.vSunPos.y);
        // The sun's angle for each time of day, indexed by c.timeOfDay from 0 to 3.
        const float sunAngles[4] = {170.0f, 250.0f, 322.5f, 240.0f};
        EXPECT_FLOAT_EQ(stars.m_fSunAngle, sunAngles[c.timeOfDay]);
    }
}
