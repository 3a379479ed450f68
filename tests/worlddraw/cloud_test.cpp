// The cloud layer: where the reference altitude lies in it, the twelve sheets and the backdrop.
#include <deque>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/worlddraw/null_scene.h"

namespace {

// Clouds adds one helper to the null-device world fixture: it renders a cloud layer from a chosen
// camera height and hands back exactly the draws that render recorded.
class Clouds : public NullWorldTest {
protected:
    // Draws the layer once with the camera at height eyeY; the recorded draws.
    const std::deque<gfx::RecordedDraw>& Draw(CObjCloud01& cloud, float eyeY) {
        gfx::Matrix view;
        // The eye and the target share the height eyeY, so the camera always looks level along +z
        // and only its height differs between calls.
        const dx::Vector3 eye(0, eyeY, 0), at(0, eyeY, 100), up(0, 1, 0);
        dx::MatrixLookAtLH(&view, &eye, &at, &up);
        m_dev->SetTransform(gfx::TS_VIEW, &view);
        // The recorder is cleared before Render so that the returned reference holds this render
        // alone; a later Draw or clear overwrites what it refers to.
        Rec().draws.clear();
        cloud.Render();
        return Rec().draws;
    }
};

}  // namespace

// Position is the altitude's fraction of the layer's thickness, clamped to 0 and 1. Level 10 has
// base 914.4 and thickness 1828.8, so 914.4 - 114.3 (a sixteenth) lies halfway through the fade
// below the base and gives 0.25, and a sixteenth below the top gives 0.75. The shade falls from 1
// at 0.875 to 0 at the top, so 0.9375 gives 0.5.
TEST(CloudLayer, FunctionsAtTheListedLevelsAndAltitudes) {
    struct Case {
        int level;
        float altitude;
        float position, inCloud, shade;
    };
    const Case cases[] = {
        // No layer up to level 3, whatever the altitude (level 3 still draws one).
        {0, 2600.0f, 0, 0, 1}, {3, 2100.0f, 0, 0, 1},
        // Level 11 at 2000 m: (2000 - 762) / 2286, in the middle part of the layer.
        {11, 2000.0f, (2000.0f - 762.0f) / 2286.0f, 1, 1},
        // Below, at the base, at and above the top.
        {11, 761.9f, 0, 0.5f, 1}, {11, 762.0f, 0, 0.5f, 1}, {11, 762.0f + 2286.0f, 1, 0.5f, 0},
        {11, 5000.0f, 1, 0, 0},
        // Level 10: the fade over an eighth of the thickness beyond each face, the shade in the
        // top eighth.
        {10, 914.4f - 1828.8f * 0.0625f, 0, 0.25f, 1},
        {10, 914.4f + 1828.8f * 0.9375f, 0.9375f, 0.75f, 0.5f},
        {10, 914.4f + 1828.8f * 0.125f, 0.125f, 1, 1},
        {4, 1981.2f + 762.0f * 0.875f, 0.875f, 1, 1},
    };
    for (const Case& c : cases) {
        g_GameEnv.FlightStat.iCloudLevel = c.level;
        g_fReferenceAltitude = c.altitude;
        EXPECT_NEAR(GetCloudLayerPosition(), c.position, 1e-4f) << c.level << " at " << c.altitude;
        EXPECT_NEAR(GetInCloudFactor(), c.inCloud, 1e-3f) << c.level << " at " << c.altitude;
        EXPECT_NEAR(GetCloudShadeFactor(), c.shade, 1e-3f) << c.level << " at " << c.altitude;
    }
    // EXPECT failures do not abort, so these restores always run and later tests see level 0 and
    // altitude 3300.
    g_GameEnv.FlightStat.iCloudLevel = 0;
    g_fReferenceAltitude = 3300.0f;
}

TEST_F(Clouds, SheetsFormTheUndersideAndTheTopFace) {
    struct Case {
        int level;
        float first, spacing, middle;   // sheet 0, spacing, sheet 6
        float tLow, tHigh;               // material of sheets 0 and 11
    };
    // Below level 4 the spacing is fixed: level 2 gives 30 m, so sheet 6 is at 180. At levels 10
    // and 11 the spacing is 50 and the sheets end one spacing below the thickness. The material
    // runs from 1 - 0.576 = 0.424 on sheet 0 to 1 - 0.048 = 0.952 on sheet 11.
    const Case cases[] = {
        {2, 0, 30, 180, 1 - 12 * 0.02f * 1.6f * 1.5f, 1 - 1 * 0.02f * 1.6f * 1.5f},
        {10, 0, 50, 1828.8f - 300, 0.28f, 0.94f},
        {11, 0, 50, 2286.0f - 300, 0.28f, 0.94f},
    };
    for (const Case& c : cases) {
        g_GameEnv.FlightStat.iCloudLevel = c.level;
        CObjCloud01 cloud;
        ASSERT_EQ(cloud.Create(), 1);
        EXPECT_EQ(cloud.m_iLayerCount, 12);
        EXPECT_FLOAT_EQ(cloud.m_fSheetHeight[0], c.first) << c.level;
        EXPECT_FLOAT_EQ(cloud.m_fSheetHeight[1], c.spacing) << c.level;
        EXPECT_NEAR(cloud.m_fSheetHeight[6], c.middle, 1e-3f) << c.level;
        EXPECT_NEAR(cloud.m_fSheetHeight[11] - cloud.m_fSheetHeight[6], 5 * c.spacing, 1e-3f) << c.level;
        if (c.level >= 4) {
            EXPECT_NEAR(cloud.m_fSheetHeight[11], g_CloudLayerTable[c.level].fThickness - c.spacing, 1e-3f);
        }
        EXPECT_NEAR(cloud.m_Material[0].Diffuse.r, c.tLow, 1e-5f) << c.level;
        EXPECT_NEAR(cloud.m_Material[11].Ambient.g, c.tHigh, 1e-5f) << c.level;
        EXPECT_EQ(cloud.m_Material[5].Diffuse.a, 1.0f);
        // Each sheet spans 400 km; the vertex order is row by row from the far edge.
        const CBsoVertex* v = reinterpret_cast<const CBsoVertex*>(cloud.m_pMesh->m_pVertexBuffer->Data().data());
        EXPECT_EQ(v[0].x, -200000.0f);
        EXPECT_EQ(v[0].z, -200000.0f);
        EXPECT_EQ(v[80].x, 200000.0f);
        EXPECT_EQ(v[80].z, 200000.0f);
        EXPECT_FLOAT_EQ(v[81 * 7 + 40].y, cloud.m_fSheetHeight[7]);
        EXPECT_FLOAT_EQ(v[81 * 7].u, c.level >= 4 ? 0.5f : 0.0f);
    }
}

TEST_F(Clouds, TheStripWalksTheNineByNineGrid) {
    g_GameEnv.FlightStat.iCloudLevel = 6;
    CObjCloud01 cloud;
    ASSERT_EQ(cloud.Create(), 1);
    const std::vector<uint8_t>& bytes = cloud.m_pMesh->m_pIndexBuffer->m_pIndexBuffer->Data();
    // 356 bytes hold 178 16-bit indices. That makes 176 strip triangles, the two-index overhead of
    // a strip included.
    ASSERT_EQ(bytes.size(), 356u);
    const uint16_t* idx = reinterpret_cast<const uint16_t*>(bytes.data());
    // Row 0 is walked backwards with every index doubled, then the strip zig-zags between rows 0
    // and 1.
    const uint16_t head[] = {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, 9, 9, 0, 10, 1};
    for (size_t i = 0; i < std::size(head); ++i) EXPECT_EQ(idx[i], head[i]) << i;
    // The strip ends on column 0 of rows 7 and 8 (63 and 72). No index reaches 81, so it addresses
    // one sheet's grid.
    EXPECT_EQ(idx[176], 54 + 0 + 9);
    EXPECT_EQ(idx[177], 54 + 0 + 18);
    for (int i = 0; i < 178; ++i) EXPECT_LT(idx[i], 81) << i;
    EXPECT_EQ(cloud.m_pMesh->m_iPrimCount, 176);
}

TEST_F(Clouds, NoLayerAtLevelsZeroAndOneAndFogIsSwitchedOff) {
    for (int level : {0, 1}) {
        g_GameEnv.FlightStat.iCloudLevel = level;
        CObjCloud01 cloud;
        ASSERT_EQ(cloud.Create(), 1);
        // Fog is switched on before the render so that the check below shows Render turning it off
        // even when it draws nothing.
        m_dev->SetRenderState(gfx::RS_FOGENABLE, 1);
        EXPECT_TRUE(Draw(cloud, 500.0f).empty());
        EXPECT_EQ(m_dev->State().RS(gfx::RS_FOGENABLE), 0u);
    }
}

TEST_F(Clouds, TwentyFourSheetsBottomUpThenTopDownWithTheirTexturesAndFog) {
    worldscene::WriteTextures(m_dir);
    for (const char* t : g_CloudTextureTable) g_pGraphMan->m_pTexMan->NewLoad(t);
    g_GameEnv.FlightStat.iCloudLevel = 8;
    CObjCloud01 cloud;
    ASSERT_EQ(cloud.Create(), 1);
    const auto& draws = Draw(cloud, 100.0f);
    ASSERT_EQ(draws.size(), 24u);
    for (int k = 0; k < 24; ++k) {
        // The first twelve draws run bottom-up with clockwise culling, then the same sheets
        // top-down with counter-clockwise culling. Sheet j is fogged out at 70000 + 10000j; for j
        // = 3 that is 100000, and fog starts at 5% of it (5000).
        const int j = k < 12 ? k : 23 - k;
        const gfx::RecordedDraw& d = draws[static_cast<size_t>(k)];
        EXPECT_EQ(d.type, gfx::PT_TRIANGLESTRIP);
        EXPECT_EQ(d.state.RS(gfx::RS_CULLMODE), k < 12 ? static_cast<uint32_t>(gfx::CULL_CW) : static_cast<uint32_t>(gfx::CULL_CCW));
        EXPECT_FLOAT_EQ(d.state.RSFloat(gfx::RS_FOGEND), 70000.0f + 10000.0f * j) << k;
        EXPECT_FLOAT_EQ(d.state.RSFloat(gfx::RS_FOGSTART), 0.05f * (70000.0f + 10000.0f * j)) << k;
        EXPECT_FLOAT_EQ(d.vertices[0].position[1], cloud.m_fSheetHeight[j]) << k;
        // The layer is drawn at the height 1371.6 through the world matrix, while the vertices
        // keep the sheet heights relative to it.
        EXPECT_FLOAT_EQ(d.state.world[0].m[3][1], 1371.6f) << k;
        // Level 8, set 4: sheets above the middle cycle B, B, C, C, A, A.
        const int variant = j >= 6 ? (j / 2) % 3 : j / 4;
        gfx::Texture* expected = g_pGraphMan->m_pTexMan->GetTexture(g_CloudTextureTable[9 + variant])->m_pTexture;
        EXPECT_EQ(d.state.textures[0], expected) << k;
        // The alpha boost of thick weather in the first pass only.
        EXPECT_EQ(d.state.TSS(1, gfx::TSS_ALPHAOP), k < 12 ? static_cast<uint32_t>(gfx::TOP_ADD) : static_cast<uint32_t>(gfx::TOP_DISABLE));
    }
}

TEST_F(Clouds, ASheetNearTheCameraFadesWithTheDistance) {
    g_GameEnv.FlightStat.iCloudLevel = 4;
    CObjCloud01 cloud;
    ASSERT_EQ(cloud.Create(), 1);
    // At level 4 the layer's base is 1981.2, so this is sheet 3's world height. The camera sits 4
    // m above it, and draw 3 is sheet 3 in the first pass.
    const float sheet3 = 1981.2f + cloud.m_fSheetHeight[3];
    const auto& draws = Draw(cloud, sheet3 + 4.0f);
    ASSERT_EQ(draws.size(), 24u);
    EXPECT_NEAR(draws[3].state.material.Diffuse.a, 0.4f, 1e-3f);
    EXPECT_NEAR(draws[3].state.material.Ambient.a, 0.4f, 1e-3f);
    EXPECT_EQ(draws[2].state.material.Diffuse.a, 1.0f);   // 30 m away
    EXPECT_EQ(draws[4].state.material.Diffuse.a, 1.0f);
}

TEST_F(Clouds, BackdropWallAndBandTakeTheFogColourTheBandNotAtNight) {
    worldscene::WriteTextures(m_dir);
    CObjCloudBack back;
    ASSERT_EQ(back.Create(), 1);
    // The wall is two rings of 32 vertices, one at the height 100000 and one at -500, both 180 km
    // from the centre. The band has 80 vertices, ten per segment, 90 km out.
    EXPECT_EQ(back.m_pWall->m_iVertexCount, 64);
    EXPECT_EQ(back.m_pWall->m_pIndexBuffer->m_iIndexCount, 192);
    EXPECT_EQ(back.m_pBand->m_iVertexCount, 80);
    EXPECT_EQ(back.m_pBand->m_pIndexBuffer->m_iIndexCount, 192);
    const CBsoVertex* wall = reinterpret_cast<const CBsoVertex*>(back.m_pWall->m_pVertexBuffer->Data().data());
    for (int i = 0; i < 32; ++i) {
        EXPECT_NEAR(std::hypot(wall[i].x, wall[i].z), 180000.0f, 1.0f);
        EXPECT_EQ(wall[i].y, 100000.0f);
        EXPECT_EQ(wall[i + 32].y, -500.0f);
    }
    const CBsoVertex* band = reinterpret_cast<const CBsoVertex*>(back.m_pBand->m_pVertexBuffer->Data().data());
    EXPECT_NEAR(std::hypot(band[0].x, band[0].z), 90000.0f, 1.0f);
    // Texture v stays 0.001 inside each quarter's edges, so segment 5 starts at 0.251.
    EXPECT_FLOAT_EQ(band[0].v, 0.001f);
    EXPECT_FLOAT_EQ(band[5].v, 0.249f);
    EXPECT_FLOAT_EQ(band[10 * 5].v, 0.25f + 0.001f);   // segment 5 shows quarter 1
    EXPECT_FLOAT_EQ(band[4].u, (4 + 1.0f / 64.0f) * 32.0f / 129.0f);

    g_vSkyEye = CVec3(1000, 50, -2000);
    // At time of day 3 only one draw is recorded and at 1 there are two. The first draw takes the
    // fog colour through the texture factor with z-testing off. It is centred under the sky eye at
    // height 0.
    for (int tod : {1, 3}) {
        g_GameEnv.FlightStat.iTimeOfDay = tod;
        StarVertex stars;
        stars.UpdateProc();
        Rec().draws.clear();
        back.Render();
        ASSERT_EQ(Rec().draws.size(), tod == 3 ? 1u : 2u);
        const gfx::RecordedDraw& d = Rec().draws[0];
        EXPECT_EQ(d.state.RS(gfx::RS_TEXTUREFACTOR), GetFogColour());
        EXPECT_EQ(d.state.TSS(0, gfx::TSS_COLOROP), static_cast<uint32_t>(gfx::TOP_SELECTARG2));
        EXPECT_EQ(d.state.RS(gfx::RS_ZENABLE), 0u);
        EXPECT_EQ(d.state.world[0].m[3][0], 1000.0f);
        EXPECT_EQ(d.state.world[0].m[3][1], 0.0f);
        EXPECT_EQ(d.state.world[0].m[3][2], -2000.0f);
    }
    g_vSkyEye = CVec3();
}

// The global pointer follows the most recently constructed cloud. Deleting an older object leaves
// it alone, and deleting the current one clears it to null.
TEST(CloudPointer, ClearedOnlyByItsOwnObject) {
    CObjCloud01* first = new CObjCloud01(new uint8_t[60]);
    EXPECT_EQ(g_pCloud01, first);
    CObjCloud01* second = new CObjCloud01(nullptr);
    EXPECT_EQ(g_pCloud01, second);
    delete first;
    EXPECT_EQ(g_pCloud01, second);
    delete second;
    EXPECT_EQ(g_pCloud01, nullptr);
}
