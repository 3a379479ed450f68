// The world object: its tiles, clock, switches, tile colour and night textures, the sea, and
// what it draws under the null device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_core.h"
#include "engine/graph/graph_man.h"
#include "engine/graph/pack_man.h"
#include "engine/model/geom_data.h"
#include "platform/sys/clock.h"
#include "world/area.h"
#include "world/ground_height.h"
#include "worlddraw/draw_util.h"
#include "worlddraw/sea.h"
#include "tests/worlddraw/null_scene.h"

namespace {

int LoadedTiles(const CObjWorld& w) {
    int n = 0;
    for (const CGroundTile& t : w.m_Tiles) n += t.IsEmpty() ? 0 : 1;
    return n;
}

void SetCommandLine(const std::string& s) {
    std::memset(g_szCmdLine, 0, sizeof g_szCmdLine);
    std::memcpy(g_szCmdLine, s.data(), std::min(s.size(), sizeof g_szCmdLine));
}

class World : public NullWorldTest {
protected:
    void SetUp() override {
        NullWorldTest::SetUp();
        worldscene::CopyEffects(m_dir, TORVANE_BIN);
        worldscene::WriteTextures(m_dir);
    }
    void TearDown() override {
        SetCommandLine("");
        g_bZBufferTrouble = 1;
        g_bFrameZBias = 1;
        NullWorldTest::TearDown();
    }
};

// A stand-in aircraft for the parts of the world that look at it.
struct FakePlane {
    static CVec3 pos;
    static int shadowCalls;
    static void Install() {
        g_pMyPlane = reinterpret_cast<CObjPlane*>(&pos);
        g_WorldAircraft.getPosition = [](CObjPlane*, CVec3* out) {
            *out = pos;
            return 1;
        };
        g_WorldAircraft.getModelWorld = [](CObjPlane*, gfx::Matrix* out) {
            dx::MatrixTranslation(out, pos.x, pos.y, pos.z);
            return 1;
        };
        g_WorldAircraft.drawShadowParts = [](CObjPlane*) { return ++shadowCalls; };
    }
    static void Remove() {
        g_pMyPlane = nullptr;
        g_WorldAircraft = WorldAircraftHooks();
        shadowCalls = 0;
    }
};
CVec3 FakePlane::pos;
int FakePlane::shadowCalls = 0;

}  // namespace

TEST_F(World, ALessonLoadsFifteenTilesAFreeFlightThirtySeven) {
    worldscene::WriteTiles(m_dir, 0);
    struct Case {
        int kind, mode, tiles;
    };
    const Case cases[] = {{1, 1, 15}, {5, 5, 15}, {0, 6, 15}, {2, 2, 37}, {0, 4, 37}};
    for (const Case& c : cases) {
        g_GameEnv.FlightStat.iFlightKind = c.kind;
        g_GameEnv.FlightStat.iPlayMode = c.mode;
        auto world = std::make_unique<CObjWorld>();
        ASSERT_EQ(world->Create(), 1);
        EXPECT_EQ(LoadedTiles(*world), c.tiles) << c.kind << " " << c.mode;
        // The airfield tile sits at its column and row, its corner on the grid.
        const CGroundTile& t = world->m_Tiles[21 + 28 * 17];
        EXPECT_STREQ(t.m_szModel, "372511.BSO");
        EXPECT_FLOAT_EQ(t.m_fX, 3 * 12586.0f);
        EXPECT_FLOAT_EQ(t.m_fZ, -9246.0f);
        EXPECT_FLOAT_EQ(t.m_vCentre.z, -9246.0f / 2);
        EXPECT_FLOAT_EQ(t.m_matTile.m[12], 3 * 12586.0f);
        // Its ground is there to stand on; the sea round it is at 0.
        EXPECT_NEAR(GetGroundHeight(39780.8f, 0, -246.3f), worldscene::kFieldHeight, 0.01f);
        EXPECT_EQ(GetGroundHeight(42000.0f, 0, -5000.0f), 0.0f);
        // Boxes of the surfaces from their vertices: the ground quad of the fixture.
        ASSERT_FALSE(t.m_Boxes.empty());
        EXPECT_FLOAT_EQ(t.m_Boxes[0].vMax.x, 2700.0f);
        EXPECT_FLOAT_EQ(t.m_Boxes[0].vMin.y, worldscene::kFieldHeight);
        world.reset();
        // The world's tables go with it.
        EXPECT_TRUE(g_AreaList.empty());
        EXPECT_EQ(GetGroundHeight(39780.8f, 0, -246.3f), 0.0f);
    }
}

TEST(WorldClock, WrapsAtEighteenHundredStepsAndJustAboveTwoPi) {
    g_fWaveAngle = 0.0f;
    g_iWaveFrame = 0;
    float largest = 0.0f;
    for (int i = 0; i < 1800; ++i) {
        AdvanceWaveClock();
        largest = std::max(largest, g_fWaveAngle);
        ASSERT_GE(g_fWaveAngle, 0.0f);
        ASSERT_LE(g_fWaveAngle, 6.2831855f);
    }
    EXPECT_EQ(g_iWaveFrame, 0);
    EXPECT_GT(largest, 6.1f);
    g_iWaveFrame = 1799;
    AdvanceWaveClock();
    EXPECT_EQ(g_iWaveFrame, 0);
    g_fWaveAngle = 6.2f;
    AdvanceWaveClock();
    EXPECT_NEAR(g_fWaveAngle, 6.2f + 0.10471976f - 6.2831855f, 1e-5f);
}

TEST_F(World, TheClockStandsStillWhilePausedAndNoShadowAtNight) {
    FakePlane::Install();
    CObjWorld world;
    g_iWaveFrame = 100;
    g_GameEnv.bPause = 1;
    world.UpdateProc();
    EXPECT_EQ(g_iWaveFrame, 100);
    EXPECT_EQ(FakePlane::shadowCalls, 1);
    g_GameEnv.bPause = 0;
    world.UpdateProc();
    EXPECT_EQ(g_iWaveFrame, 101);
    EXPECT_EQ(FakePlane::shadowCalls, 2);
    g_GameEnv.FlightStat.iTimeOfDay = 3;
    world.UpdateProc();
    EXPECT_EQ(FakePlane::shadowCalls, 2);
    FakePlane::Remove();
    // Without an aircraft nothing is asked of it.
    g_GameEnv.FlightStat.iTimeOfDay = 1;
    EXPECT_EQ(world.UpdateProc(), 1);
}

TEST(WorldSwitches, CommandLineWordsAnyCaseWithinTheLine) {
    struct Case {
        const char* line;
        const char* word;
        bool found;
    };
    const Case cases[] = {
        {"/fps", "FPS", true},          {"game /FULLSCREEN 0 /Fps", "FPS", true},
        {"/FP", "FPS", false},          {"FPS", "FPS", false},
        {"/noati", "NOATI", true},      {"/NOZBUFFERTROUBLE", "NOZBUFFERTROUBLE", true},
        {"/NOZBUFFER", "NOZBUFFERTROUBLE", false}, {"/NOAT", "NOATI", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandLineHasSwitch(c.line, 1024, c.word), c.found) << c.line;
    // A line that fills its buffer without a terminator is read only up to its end.
    char full[8];
    std::memcpy(full, "xx /FPS!", 8);
    EXPECT_FALSE(CommandLineHasSwitch(full, 5, "FPS"));
    EXPECT_TRUE(CommandLineHasSwitch(full, 8, "FPS"));
}

TEST_F(World, NoAtiAnywhereLeavesTheDepthBiasPermissionAlone) {
    worldscene::WriteTiles(m_dir, WORLD_LESSON_FIRST_ROW);
    // The eye 10 m above ground found at 7.6: the work-around turns the bias off there.
    auto run = [&](const char* line) {
        SetCommandLine(line);
        g_bZBufferTrouble = 1;
        CObjWorld world;
        world.Create();
        worldscene::AirfieldCamera(m_dev, 640, 480);
        gfx::Matrix view;
        const dx::Vector3 eye(39780, 9.0f, -246), at(39780, 9.0f, 0), up(0, 1, 0);
        dx::MatrixLookAtLH(&view, &eye, &at, &up);
        m_dev->SetTransform(gfx::TS_VIEW, &view);
        g_vGroundQuery = CVec3(39780, 7.6f, -246);
        g_bFrameZBias = 1;
        world.Render();
        return g_bFrameZBias;
    };
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(run("torvane /fullscreen 0 /NoAtI"), 1);
    EXPECT_EQ(g_bZBufferTrouble, 0);
    EXPECT_EQ(run("/nozbuffertrouble"), 1);
    // The frame-rate switch in lower case.
    run("/fps");
    EXPECT_EQ(g_bFpsSwitch, 1);
    run("/fp s");
    EXPECT_EQ(g_bFpsSwitch, 0);
}

// With /FPS the world makes its font, measures the sixteen-character line and, once the clock
// has moved, draws the rate twice: a half-transparent black shadow one pixel right and down,
// then the text in opaque white. The read-out comes in a call of its own in the last layer of
// the view, so that clouds, aircraft and panel drawn after the ground do not cover it.
TEST_F(World, FrameRateReadOutIsDrawnWithItsShadowOverTheView) {
    plat::TestClock testClock;
    plat::ScopedClock useClock(&testClock);
    SetCommandLine("torvane /FPS");
    CObjWorld world;
    world.Create();
    ASSERT_NE(g_pFpsFont, nullptr);
    EXPECT_EQ(g_rcFpsText.left, 0);
    EXPECT_EQ(g_rcFpsText.top, 0);
    EXPECT_GT(g_rcFpsText.right, 16 * 20);   // sixteen full-width cells of a 32-pixel font
    EXPECT_GE(g_rcFpsText.bottom, 30);

    // The world's entries of a frame: the ground in layer 1, the read-out in layer 4.
    CPackMan& pack = g_pGraphMan->m_Pack[2];
    const int sizes[6] = {6, 64, 64, 64, 64, 6};
    pack.SetLayerCount(6);
    for (CPackBuffer& b : pack.m_Buffer)
        for (int l = 0; l < 6; ++l) b.SetLayerSize(l, sizes[l]);
    ASSERT_EQ(pack.BeginUpdate(), 1);
    world.AddRender();
    const CPackBuffer& queued = pack.m_Buffer[pack.m_iWriteBuffer];
    std::vector<int> used;
    for (int l = 0; l < 6; ++l) used.push_back(queued.m_pLayers[l].m_iUsed);
    EXPECT_EQ(used, (std::vector<int>{0, 1, 0, 0, 1, 0}));
    pack.EndUpdate();

    worldscene::AirfieldCamera(m_dev, 640, 480);
    world.Render();
    world.Render();
    testClock.AdvanceMs(25);
    world.AddRender();
    Rec().draws.clear();
    world.Render();
    // The ground's call draws no text.
    for (const gfx::RecordedDraw& d : Rec().draws)
        for (const gfx::RecordedVertex& v : d.vertices) EXPECT_NE(v.diffuse, 0x80000000u);
    const size_t groundDraws = Rec().draws.size();
    EXPECT_GT(groundDraws, 2u);
    world.Render();
    // The read-out's call: two draws, pre-transformed glyph quads.
    ASSERT_EQ(Rec().draws.size(), groundDraws + 2);
    const gfx::RecordedDraw& shadow = Rec().draws[Rec().draws.size() - 2];
    const gfx::RecordedDraw& text = Rec().draws.back();
    ASSERT_FALSE(shadow.vertices.empty());
    ASSERT_EQ(shadow.vertices.size(), text.vertices.size());
    for (const gfx::RecordedVertex& v : shadow.vertices) EXPECT_EQ(v.diffuse, 0x80000000u);
    for (const gfx::RecordedVertex& v : text.vertices) EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
    for (size_t i = 0; i < text.vertices.size(); ++i) {
        EXPECT_FLOAT_EQ(shadow.vertices[i].position[0], text.vertices[i].position[0] + 1.0f);
        EXPECT_FLOAT_EQ(shadow.vertices[i].position[1], text.vertices[i].position[1] + 1.0f);
    }
}

TEST(WorldText, FrameRateText) {
    char text[64];
    EXPECT_EQ(FormatFpsText(text, sizeof text, 1000, 1000), 0);
    ASSERT_EQ(FormatFpsText(text, sizeof text, 1020, 1000), 1);
    EXPECT_STREQ(text, "50.000000 fps");
    ASSERT_EQ(FormatFpsText(text, sizeof text, 5, 0xFFFFFFFEu), 1);   // across the counter's wrap
    EXPECT_STREQ(text, "142.857143 fps");
}

// The eye is asked for by every tile with the frame's view; views taking turns each give their
// own eye, and a view without an inverse gives the origin.
TEST(WorldEye, EachViewGivesItsOwnEye) {
    dx::Matrix views[3];
    const dx::Vector3 eyes[2] = {dx::Vector3(100, 20, -300), dx::Vector3(-5, 900, 42)};
    const dx::Vector3 at(0, 0, 0), up(0, 1, 0);
    dx::MatrixLookAtLH(&views[0], &eyes[0], &at, &up);
    dx::MatrixLookAtLH(&views[1], &eyes[1], &at, &up);
    views[2] = dx::Matrix();   // all zero: no inverse
    for (int round = 0; round < 3; ++round)
        for (int v : {0, 0, 1, 2, 1, 0}) {
            const dx::Vector3 e = WorldEyeFromView(views[v]);
            const dx::Vector3 want = v < 2 ? eyes[v] : dx::Vector3();
            EXPECT_NEAR(e.x, want.x, 1e-2f) << v;
            EXPECT_NEAR(e.y, want.y, 1e-2f) << v;
            EXPECT_NEAR(e.z, want.z, 1e-2f) << v;
        }
}

TEST_F(World, TileColourByTimeOfDayAndCloud) {
    g_GameEnv.fLightColor[0] = 1.0f;
    g_GameEnv.fLightColor[1] = 0.8f;
    g_GameEnv.fLightColor[2] = 0.6f;
    struct Case {
        int tod, level;
        float r, g, b;
    };
    const Case cases[] = {
        {0, 0, 1.0f, 0.8f, 0.6f}, {1, 0, 0.5f, 0.4f, 0.3f},     {2, 3, 1.0f, 0.8f, 0.6f},
        {3, 0, 0.25f, 0.25f, 0.25f}, {1, 4, 0.125f, 0.1f, 0.075f}, {3, 11, 0.0625f, 0.0625f, 0.0625f},
        {0, 5, 0.25f, 0.2f, 0.15f},
    };
    for (const Case& c : cases) {
        g_GameEnv.FlightStat.iTimeOfDay = c.tod;
        g_GameEnv.FlightStat.iCloudLevel = c.level;
        float out[4];
        ComputeTileColour(out);
        EXPECT_FLOAT_EQ(out[0], c.r) << c.tod << " " << c.level;
        EXPECT_FLOAT_EQ(out[1], c.g) << c.tod << " " << c.level;
        EXPECT_FLOAT_EQ(out[2], c.b) << c.tod << " " << c.level;
        EXPECT_EQ(out[3], 1.0f);
    }
}

TEST(WorldNight, NightTexturesByPrefixOfANameLongerThanItsExtension) {
    struct Case {
        const char* name;
        const char* night;
    };
    const Case cases[] = {
        {"TAR_tm.dds", "TAR_tm_n.dds"}, {"tar_TM.DDS", "TAR_tm_n.dds"}, {"MIY_t1.dds", "MIY_t1_n.dds"},
        {"isg.dds", "isg_t2_n.dds"},    {"grass01.dds", nullptr},       {".dds", nullptr},
        {"abc", nullptr},               {"", nullptr},                  {"shi_kanb_long_name.dds", nullptr},
    };
    for (const Case& c : cases) {
        const char* got = NightTextureFor(c.name);
        if (c.night == nullptr) EXPECT_EQ(got, nullptr) << c.name;
        else EXPECT_STREQ(got, c.night) << c.name;
    }
    EXPECT_EQ(NightTextureFor(nullptr), nullptr);
}

TEST(Sea, ScaleWithHeight) {
    struct Case {
        float y, b;
    };
    const Case cases[] = {{0, 0.1f}, {7.6f, 0.1f}, {20, 0.15f}, {-100, 0.75f}, {200, 1.5f}, {400, 3.0f}, {9000, 3.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SeaScale(c.y), c.b) << c.y;
}

TEST_F(World, SeaDiscRingsAndStrip) {
    CSeaGrid sea;
    ASSERT_EQ(sea.Create(), 1);
    ASSERT_NE(sea.m_pDisc, nullptr);
    const CBsoVertex* v = reinterpret_cast<const CBsoVertex*>(sea.m_pDisc->m_pVertexBuffer->Data().data());
    EXPECT_EQ(v[0].x, 0.0f);
    for (int r = 1; r <= 10; ++r)
        for (int i = 0; i < 10; ++i) {
            const CBsoVertex& p = v[1 + 10 * (r - 1) + i];
            EXPECT_NEAR(std::hypot(p.x, p.z), 100.0f * std::pow(2.0f, r - 1), 0.01f * r) << r << " " << i;
            EXPECT_EQ(p.ny, 1.0f);
            EXPECT_FLOAT_EQ(p.u, p.x * 0.0012712538f);
        }
    // Ring 1 starts half a step round: a = 0.5 * 0.62831855.
    EXPECT_NEAR(std::atan2(-v[1].z, v[1].x), 0.31415927f, 1e-5f);
    const uint16_t* idx = reinterpret_cast<const uint16_t*>(sea.m_pDisc->m_pIndexBuffer->m_pIndexBuffer->Data().data());
    EXPECT_EQ(sea.m_pDisc->m_iPrimCount, 218);
    const uint16_t head[] = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 1, 1, 11};
    for (size_t i = 0; i < std::size(head); ++i) EXPECT_EQ(idx[i], head[i]) << i;
    EXPECT_EQ(idx[218], 81);
    EXPECT_EQ(idx[219], 91);
}

TEST_F(World, SeaTextureStaysFixedInTheWorldAsTheDiscFollowsTheCamera) {
    g_EffectMan.Load();
    CSeaGrid sea;
    ASSERT_EQ(sea.Create(), 1);
    // Where a disc vertex lands in the world and which texel it shows, for two cameras.
    auto texelAt = [&](float ex, float ey, float ez, float* worldX, float* worldZ) {
        gfx::Matrix view;
        const dx::Vector3 eye(ex, ey, ez), at(ex, ey - 1, ez + 1), up(0, 1, 0);
        dx::MatrixLookAtLH(&view, &eye, &at, &up);
        m_dev->SetTransform(gfx::TS_VIEW, &view);
        Rec().draws.clear();
        sea.Render(0);
        EXPECT_EQ(Rec().draws.size(), 1u);
        const gfx::RecordedDraw& d = Rec().draws.back();
        const gfx::Matrix& world = d.state.world[0];
        const gfx::ProgramValue* mbs = d.FindValue("mBS");
        EXPECT_NE(mbs, nullptr);
        const CBsoVertex* v = reinterpret_cast<const CBsoVertex*>(sea.m_pDisc->m_pVertexBuffer->Data().data());
        const CBsoVertex& p = v[57];
        *worldX = p.x * world.m[0][0] + world.m[3][0];
        *worldZ = p.z * world.m[2][2] + world.m[3][2];
        // (u, v, 1) through mBS's rows.
        const float* m = mbs->f;
        return std::pair<float, float>(p.u * m[0] + p.v * m[4] + m[8], p.u * m[1] + p.v * m[5] + m[9]);
    };
    float x1, z1, x2, z2;
    const auto t1 = texelAt(1000, 50, 2000, &x1, &z1);
    const auto t2 = texelAt(1800, 300, 2600, &x2, &z2);
    // A texel is the world point times the texture density, whichever camera.
    EXPECT_NEAR(t1.first, x1 * 0.0012712538f, 1e-3f);
    EXPECT_NEAR(t1.second, z1 * 0.0012978585f, 1e-3f);
    EXPECT_NEAR(t2.first, x2 * 0.0012712538f, 1e-3f);
    EXPECT_NEAR(t2.second, z2 * 0.0012978585f, 1e-3f);
    EXPECT_GT(std::fabs(x2 - x1), 100.0f);   // the disc did move
    g_EffectMan.Unload();
}
