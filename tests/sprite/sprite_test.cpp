// CgmSprite on the null device: vertex positions and texture coordinates, colours, render
// states of the draw, rotation, and the sprite-set managers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_man.h"
#include "platform/sys/debug_output.h"
#include "tests/tex/graph_fixture.h"

namespace {

// Positions are given in 640 x 480 units; in the fixture's 1280 x 960 client they come out doubled
// less half a pixel, and after SetClient(640, 480) unscaled less half a pixel.
class SpriteTest : public GraphFixture {
protected:
    // The four vertices as the buffer holds them.
    static std::vector<SpriteVertex> Buffer(const CgmSprite& s) {
        // Copies the first four vertices raw from the buffer's bytes, so SpriteVertex must match
        // the buffer's layout of 28 bytes per vertex.
        std::vector<SpriteVertex> v(4);
        const std::vector<uint8_t>& d = s.m_pVB->m_pVertexBuffer->Data();
        std::memcpy(v.data(), d.data(), sizeof(SpriteVertex) * 4);
        return v;
    }
};

TEST_F(SpriteTest, VerticesScaleToTheClientWithHalfPixelOffset) {
    CgmSprite s;
    // No texture, a 256 x 256 texture size, position (320, 240), size 64 x 32, texel origin (0,
    // 0), right and bottom -1 so the texel extent follows the size, no alpha blend, colour 0x11
    // 0x22 0x33 with alpha 0x80, visible.
    ASSERT_EQ(s.Setup(nullptr, 256, 256, 320, 240, 64, 32, 0, 0, -1, -1, 0, 0x11, 0x22, 0x33, 0x80, 1), 1);
    ASSERT_NE(s.m_pVB, nullptr);
    gfx::BufferDesc desc;
    s.m_pVB->m_pVertexBuffer->GetDesc(&desc);
    // Four vertices of 28 bytes.
    EXPECT_EQ(desc.size, 112u);
    EXPECT_EQ(desc.fvf, 0x144u);
    EXPECT_EQ(desc.pool, gfx::POOL_MANAGED);
    const auto v = Buffer(s);
    // Fan order: left-bottom, left-top, right-top, right-bottom.
    const float expect[4][2] = {{639.5f, 543.5f}, {639.5f, 479.5f}, {767.5f, 479.5f}, {767.5f, 543.5f}};
    // 320 doubled less half is 639.5 and (320 + 64) doubled less half is 767.5; y likewise gives
    // 479.5 and 543.5.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expect[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expect[i][1]) << i;
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
        // Alpha in the high byte: 0x80, then 0x11, 0x22, 0x33.
        EXPECT_EQ(v[i].diffuse, 0x80112233u);
    }
    // Texel rectangle (0, 0)..(64, 32) of a 256-texel texture.
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    // Bottom-left v is 32 / 256.
    EXPECT_FLOAT_EQ(v[0].v, 0.125f);
    EXPECT_FLOAT_EQ(v[2].u, 0.25f);
    EXPECT_FLOAT_EQ(v[2].v, 0.0f);

    // The same sprite in a 640 x 480 client sits on its own units.
    SetClient(640, 480);
    // SetPos rewrites the buffer at the new scale: x 320 - 0.5, bottom 240 + 32 - 0.5 = 271.5.
    s.SetPos(320, 240);
    EXPECT_FLOAT_EQ(Buffer(s)[1].x, 319.5f);
    EXPECT_FLOAT_EQ(Buffer(s)[3].y, 271.5f);
}

TEST_F(SpriteTest, TexelRectangles) {
    CgmSprite s;
    // A 256 x 128 texture: u divides by 256 and v by 128.
    ASSERT_EQ(s.Setup(nullptr, 256, 128, 0, 0, 16, 8, 0, 0, -1, -1, 0, 255, 255, 255, 255, 1), 1);
    struct Case {
        const char* name;
        void (*apply)(CgmSprite&);
        float u0, v0, u1, v1;
    } cases[] = {
        {"SetUVRect inclusive", [](CgmSprite& x) { x.SetUVRect(0, 0, 15, 15); }, 0, 0, 0.0625f, 0.125f},
        {"SetRect own size", [](CgmSprite& x) { x.SetRect(5, 5, 32, 16, 64, 32); }, 0.25f, 0.25f, 0.375f, 0.375f},
        {"SetRect right/bottom", [](CgmSprite& x) { x.SetRect(5, 5, 32, 16, 64, 32, 256, 128); }, 0.25f, 0.25f, 1, 1},
        {"SetRect zero right", [](CgmSprite& x) { x.SetRect(5, 5, 32, 16, 64, 32, 0, 0); }, 0.25f, 0.25f, 0.375f, 0.375f},
        {"SetUV keeps extent", [](CgmSprite& x) { x.SetRect(0, 0, 24, 25, 0, 0); x.SetUV(480, 100); },
         480.0f / 256, 100.0f / 128, 504.0f / 256, 125.0f / 128},
    };
    // Cases run in order on one sprite, each overwriting all four coordinates. SetUVRect is
    // inclusive, so 0..15 gives 16 / 256 and 16 / 128; SetRect from (64, 32) sized 32 x 16 gives
    // 0.25 to 0.375; SetUV keeps 24 x 25, so u passes 1 unclamped.
    for (const auto& c : cases) {
        c.apply(s);
        EXPECT_FLOAT_EQ(s.m_fU0, c.u0) << c.name;
        EXPECT_FLOAT_EQ(s.m_fV0, c.v0) << c.name;
        EXPECT_FLOAT_EQ(s.m_fU1, c.u1) << c.name;
        EXPECT_FLOAT_EQ(s.m_fV1, c.v1) << c.name;
        const auto v = Buffer(s);
        // Vertex 1 is the left-top corner and vertex 3 the right-bottom, so they carry (u0, v0)
        // and (u1, v1).
        EXPECT_FLOAT_EQ(v[1].u, c.u0) << c.name;
        EXPECT_FLOAT_EQ(v[1].v, c.v0) << c.name;
        EXPECT_FLOAT_EQ(v[3].u, c.u1) << c.name;
        EXPECT_FLOAT_EQ(v[3].v, c.v1) << c.name;
    }
    // SetTexture takes the size only when above 0 and leaves the coordinates.
    s.SetTexture(nullptr, 0, -5);
    // 0 and -5 are ignored, leaving 256 x 128.
    EXPECT_EQ(s.m_fTexW, 256.0f);
    EXPECT_EQ(s.m_fTexH, 128.0f);
    s.SetTexture(nullptr, 512, 512);
    EXPECT_EQ(s.m_fTexW, 512.0f);
    // The new width does not recompute u: it is still 480 / 256.
    EXPECT_FLOAT_EQ(Buffer(s)[1].u, 480.0f / 256);
}

TEST_F(SpriteTest, SettersBeforeTheBufferOnlyStore) {
    CgmSprite s;
    // Defaults before any setter: 512 texel width, opaque, visible, wrapping.
    EXPECT_EQ(s.m_fTexW, 512.0f);
    EXPECT_EQ(s.m_iA, 255);
    EXPECT_EQ(s.m_bVisible, 1);
    EXPECT_EQ(s.m_bWrap, 1);
    s.SetTexture(nullptr, 64, 64);
    s.SetRect(10, 20, 30, 40, 0, 0);
    s.SetColor(1, 2, 3, 4);
    EXPECT_EQ(s.m_pVB, nullptr);
    EXPECT_EQ(s.Draw(), 1);   // a visible sprite without a buffer draws nothing
    EXPECT_TRUE(Rec()->draws.empty());
    ASSERT_EQ(s.CreateBuffer(), 1);
    const auto v = Buffer(s);
    // CreateBuffer writes the stored values: (10, 20) doubled less half gives 19.5 and 39.5, with
    // colour 1, 2, 3 at alpha 4.
    EXPECT_FLOAT_EQ(v[1].x, 19.5f);
    EXPECT_FLOAT_EQ(v[1].y, 39.5f);
    EXPECT_EQ(v[1].diffuse, 0x04010203u);
    // Without a device no buffer can be made.
    g_pGraphMan->m_pd3dDevice = nullptr;
    CgmSprite t;
    plat::DebugCapture log;
    EXPECT_EQ(t.CreateBuffer(), gfx::ERR_FAIL);
    EXPECT_EQ(t.m_pVB, nullptr);
    EXPECT_TRUE(log.Contains("*** CGraphMan::CreateVertexBuffer() : ERROR !! \n"));
    // The device is put back for the rest of the fixture.
    g_pGraphMan->m_pd3dDevice = m_pDevice;
}

TEST_F(SpriteTest, DrawRecordsOneFanWithTheSpriteStates) {
    WriteData("t.dds", fixtures::MakeDdsArgb(1, 1, {0xffffffffu}));
    ASSERT_EQ(TexMan()->NewLoad("t.dds"), 1);
    CTexture* tex = TexMan()->GetTexture("t");
    CgmSprite s;
    // Full-screen 640 x 480 over a 1 x 1 texture with alpha blending, red at alpha 128.
    ASSERT_EQ(s.Setup(tex, 1, 1, 0, 0, 640, 480, 0, 0, -1, -1, 1, 255, 0, 0, 128, 1), 1);
    s.m_bAlphaTest = 1;
    s.m_bLinearFilter = 0;
    s.m_bWrap = 0;
    m_pDevice->BeginScene();
    EXPECT_EQ(s.Draw(), 1);
    ASSERT_EQ(Rec()->draws.size(), 1u);
    const gfx::RecordedDraw& d = Rec()->draws[0];
    EXPECT_EQ(d.type, gfx::PT_TRIANGLEFAN);
    EXPECT_EQ(d.primitiveCount, 2u);
    ASSERT_EQ(d.vertices.size(), 4u);
    // 640 doubled less half is 1279.5 and 480 doubled less half is 959.5; u reaches 640 because
    // the 640-texel width is divided by a 1-texel texture.
    EXPECT_FLOAT_EQ(d.vertices[2].position[0], 1279.5f);
    EXPECT_FLOAT_EQ(d.vertices[0].position[1], 959.5f);
    EXPECT_EQ(d.vertices[0].diffuse, 0x80ff0000u);
    EXPECT_FLOAT_EQ(d.vertices[2].tex[0][0], 640.0f);
    EXPECT_EQ(d.state.textures[0], tex->m_pTexture);
    // The vertex shader slot holds the same format value as the buffer description.
    EXPECT_EQ(d.state.vertexShader, 0x144u);
    EXPECT_EQ(d.state.RS(gfx::RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(d.state.RS(gfx::RS_SRCBLEND), gfx::BLEND_SRCALPHA);
    EXPECT_EQ(d.state.RS(gfx::RS_DESTBLEND), gfx::BLEND_INVSRCALPHA);
    EXPECT_EQ(d.state.TSS(0, gfx::TSS_ALPHAOP), gfx::TOP_MODULATE);
    EXPECT_EQ(d.state.TSS(0, gfx::TSS_COLOROP), gfx::TOP_MODULATE);
    EXPECT_EQ(d.state.RS(gfx::RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(d.state.RS(gfx::RS_ALPHAREF), 8u);
    EXPECT_EQ(d.state.RS(gfx::RS_ALPHAFUNC), gfx::CMP_GREATEREQUAL);
    EXPECT_EQ(d.state.TSS(0, gfx::TSS_ADDRESSU), gfx::TADDRESS_CLAMP);
    // No wrap gives clamp addressing and no linear filter gives point sampling.
    EXPECT_EQ(d.state.TSS(0, gfx::TSS_MINFILTER), gfx::TEXF_POINT);
    EXPECT_EQ(d.state.RS(gfx::RS_ZENABLE), 0u);
    EXPECT_EQ(d.state.RS(gfx::RS_LIGHTING), 0u);
    EXPECT_EQ(d.state.TSS(1, gfx::TSS_COLOROP), gfx::TOP_DISABLE);
    // After the draw the depth compare is back to the default the rest expects.
    gfx::DWORD zfunc = 0;
    m_pDevice->GetRenderState(gfx::RS_ZFUNC, &zfunc);
    EXPECT_EQ(zfunc, gfx::CMP_LESSEQUAL);

    // Opaque, depth-tested, wrapped, filtered, untextured.
    s.m_bAlphaBlend = 0;
    s.m_bAlphaTest = 0;
    s.m_bDepthTest = 1;
    s.m_bLinearFilter = 1;
    s.m_bWrap = 1;
    s.SetTexture(nullptr, 0, 0);
    s.Draw();
    ASSERT_EQ(Rec()->draws.size(), 2u);
    const gfx::RecordedDraw& e = Rec()->draws[1];
    // Without a texture nothing is bound to stage 0 and its alpha operation is disabled.
    EXPECT_EQ(e.state.textures[0], nullptr);
    EXPECT_EQ(e.state.RS(gfx::RS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(e.state.TSS(0, gfx::TSS_ALPHAOP), gfx::TOP_DISABLE);
    EXPECT_EQ(e.state.RS(gfx::RS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(e.state.RS(gfx::RS_ZENABLE), 1u);
    EXPECT_EQ(e.state.RS(gfx::RS_ZWRITEENABLE), 1u);
    // With depth test on, z is enabled and written but compared with CMP_ALWAYS, so every pixel
    // passes.
    EXPECT_EQ(e.state.RS(gfx::RS_ZFUNC), gfx::CMP_ALWAYS);
    EXPECT_EQ(e.state.TSS(0, gfx::TSS_ADDRESSV), gfx::TADDRESS_WRAP);
    EXPECT_EQ(e.state.TSS(0, gfx::TSS_MAGFILTER), gfx::TEXF_LINEAR);
    m_pDevice->EndScene();
}

TEST_F(SpriteTest, InvisibleSpriteNeitherSetsStatesNorDrawsButKeepsItsBuffer) {
    CgmSprite s;
    // The last argument 0 makes the sprite invisible.
    ASSERT_EQ(s.Setup(nullptr, 0, 0, 0, 0, 10, 10, 0, 0, -1, -1, 1, 255, 255, 255, 255, 0), 1);
    m_pDevice->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    m_pDevice->SetRenderState(gfx::RS_ZFUNC, gfx::CMP_GREATER);
    // All three calls return 1 without drawing or touching the states set just before.
    EXPECT_EQ(s.Draw(), 1);
    EXPECT_EQ(s.DrawNoStates(), 1);
    EXPECT_EQ(s.SetRenderStates(), 1);
    EXPECT_TRUE(Rec()->draws.empty());
    gfx::DWORD blend = 9, zfunc = 0;
    m_pDevice->GetRenderState(gfx::RS_ALPHABLENDENABLE, &blend);
    m_pDevice->GetRenderState(gfx::RS_ZFUNC, &zfunc);
    EXPECT_EQ(blend, 0u);
    EXPECT_EQ(zfunc, gfx::CMP_GREATER);
    s.SetPos(100, 100);
    // Setters still update the buffer of an invisible sprite: 100 doubled less half is 199.5.
    EXPECT_FLOAT_EQ(Buffer(s)[1].x, 199.5f);
    // DrawNoStates of a visible sprite keeps the caller's states.
    s.m_bVisible = 1;
    // The sprite was set up with alpha blend 1, yet the draw keeps the caller's 0.
    s.DrawNoStates();
    ASSERT_EQ(Rec()->draws.size(), 1u);
    EXPECT_EQ(Rec()->draws[0].state.RS(gfx::RS_ALPHABLENDENABLE), 0u);
}

TEST_F(SpriteTest, RotationTurnsCornersOnce) {
    CgmSprite s;
    ASSERT_EQ(s.Setup(nullptr, 0, 0, 100, 50, 20, 10, 0, 0, -1, -1, 0, 255, 255, 255, 255, 1), 1);
    const auto plain = Buffer(s);
    // Angle 0: half a pixel inside on every side.
    s.SetRotation(0, 0, 0, 0, 0.0f);
    auto r = Buffer(s);
    EXPECT_FLOAT_EQ(r[1].x, plain[1].x + 0.5f);
    EXPECT_FLOAT_EQ(r[1].y, plain[1].y + 0.5f);
    EXPECT_FLOAT_EQ(r[3].x, plain[3].x - 0.5f);
    EXPECT_FLOAT_EQ(r[3].y, plain[3].y - 0.5f);
    EXPECT_EQ(r[1].u, plain[1].u);
    // A quarter turn about the top-left corner (offset (100, 50), pivot (0, 0)), client 1280 x 960:
    // the top-right corner (239, 100) goes to (200, 139).
    s.SetRotation(100, 50, 0, 0, static_cast<float>(M_PI / 2));
    r = Buffer(s);
    EXPECT_NEAR(r[2].x, 200.0f, 1e-3);
    EXPECT_NEAR(r[2].y, 139.0f, 1e-3);
    EXPECT_NEAR(r[1].x, 200.0f, 1e-3);
    EXPECT_NEAR(r[1].y, 100.0f, 1e-3);
    // Rotation moves positions only; colour stays.
    EXPECT_EQ(r[2].diffuse, plain[2].diffuse);
    // The next setter writes the plain quad again.
    s.SetAlpha(255);
    r = Buffer(s);
    EXPECT_FLOAT_EQ(r[2].x, plain[2].x);
    EXPECT_FLOAT_EQ(r[2].y, plain[2].y);
}

TEST_F(SpriteTest, FloatSettersKeepFractions) {
    CgmSprite s;
    ASSERT_EQ(s.Setup(nullptr, 0, 0, 0, 0, 10, 10, 0, 0, -1, -1, 0, 255, 255, 255, 255, 1), 1);
    s.SetPosF(10.25f, 20.5f);
    // 10.25 doubled less half is 20.0 and 20.5 doubled less half is 40.5.
    EXPECT_FLOAT_EQ(Buffer(s)[1].x, 20.0f);
    EXPECT_FLOAT_EQ(Buffer(s)[1].y, 40.5f);
    s.SetPosYF(1.0f);
    // Only y changes: 1 doubled less half.
    EXPECT_FLOAT_EQ(Buffer(s)[1].y, 1.5f);
    s.SetSizeF(0.5f, 0.25f);
    // Size doubles too: right is 20 + 0.5 * 2, bottom 1.5 + 0.25 * 2.
    EXPECT_FLOAT_EQ(Buffer(s)[3].x, 20.0f + 1.0f);
    EXPECT_FLOAT_EQ(Buffer(s)[3].y, 1.5f + 0.5f);
    s.SetSize(1, 1);
    // Integer size 1 gives 20 + 2.
    EXPECT_FLOAT_EQ(Buffer(s)[3].x, 22.0f);
}

// ---- sprite-set managers ----

TEST_F(SpriteTest, SpriteSetManagers) {
    plat::DebugCapture log;
    CSpriteMan man;
    CSprite3DMan man3;
    // Create returns 1 and logs start and completion; the capacity is stored as given.
    EXPECT_EQ(man.Create(768), 1);
    EXPECT_EQ(man3.Create(256), 1);
    EXPECT_TRUE(log.Contains("*** CSpriteMan::Create() : Started. \n"));
    EXPECT_TRUE(log.Contains("*** CSpriteMan::Create() : Completed. \n"));
    EXPECT_TRUE(log.Contains("*** CSprite3DMan::Create() : Completed. this = "));
    EXPECT_EQ(man.m_iCapacity, 768);
    log.Clear();
    EXPECT_EQ(man.UnloadAll(), 1);   // the tables stay empty in the game
    // UnloadAll on empty tables returns 1 and logs nothing.
    EXPECT_TRUE(log.All().empty());

    // Entries unload with the texture manager's logs; a bank unloads its sub-names.
    ASSERT_EQ(man3.AddEntry("a.spr", new CgmSprite), 1);
    ASSERT_EQ(man3.AddEntry("b.spr", new CgmSprite), 1);
    // A bank entry without a sprite lists sub-names, here one other entry and itself.
    ASSERT_EQ(man3.AddEntry("set.spb", nullptr, {"a.spr", "set.spb"}), 1);
    ASSERT_EQ(man3.AddEntry("c.spr", new CgmSprite), 1);
    EXPECT_EQ(man3.m_iCount, 4);
    // Names match regardless of case: removing the bank also removes a.spr, so four entries drop
    // to two.
    EXPECT_EQ(man3.UnloadFree("SET.SPB"), 1);
    EXPECT_EQ(man3.m_iCount, 2);
    // Find returns a negative index for a removed name.
    EXPECT_LT(man3.Find("a.spr"), 0);
    EXPECT_GE(man3.Find("b.spr"), 0);
    log.Clear();
    EXPECT_EQ(man3.UnloadAll(), 1);
    EXPECT_EQ(man3.m_iCount, 0);
    // Log lines show the file names upper-case.
    EXPECT_TRUE(log.Contains("**** CSprite3DMan::Unload() : file = B.SPR \n"));
    EXPECT_TRUE(log.Contains("**** CSprite3DMan::UnloadFree() : Completed. file = C.SPR \n"));
    log.Clear();
    // An unknown name returns 0 and logs a failure.
    EXPECT_EQ(man.UnloadFree("none"), 0);
    EXPECT_TRUE(log.Contains("**** CSpriteMan::NewLoad() : ERROR!!  - CSpriteMan::Free() Failed. #1  file = NONE \n"));
}

}  // namespace
