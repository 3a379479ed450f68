// Pixel tests of the OpenGL device: drawn through SDL's off-screen video driver and Mesa's
// software renderer, read back and compared with what Direct3D would show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/sys/window.h"
#include "tests/support/gl_test_device.h"

namespace {

// Field order follows kTLFvf: position with rhw, then diffuse, then one texture pair. With rhw 1
// the coordinates are target pixels and no transform applies.
struct TLVertex {   // pre-transformed: x, y, z, rhw, colour, u, v
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr gfx::DWORD kTLFvf = gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1;

// Field order follows kModelFvf: position, normal, one texture pair.
struct Vertex {     // model vertex: position, normal, u, v
    float x, y, z, nx, ny, nz, u, v;
};
constexpr gfx::DWORD kModelFvf = gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1;

// Each test opens its own window through m_gl. Read copies the target into m_px, and At and Count
// look only at that copy, so they see what was drawn up to the last Read.
class GLDevice : public ::testing::Test {
protected:
    // "" when the device is ready, else why not.
    std::string Open(uint32_t w, uint32_t h) {
        std::string why = m_gl.Open("pixel test", w, h);
        m_dev = m_gl.Device();
        return why;
    }
    // Reads the target; pixel (x, y) with y = 0 at the top, as 0xAARRGGBB.
    void Read() {
        ASSERT_TRUE(m_dev->ReadPixels(&m_px, &m_w, &m_h));
    }
    // Rows are m_w pixels wide, the top row first; alpha is masked off.
    uint32_t At(uint32_t x, uint32_t y) const { return m_px[static_cast<size_t>(y) * m_w + x] & 0xFFFFFF; }
    // Number of pixels of the colour (rgb), and their bounding box.
    int Count(uint32_t rgb, int* l = nullptr, int* t = nullptr, int* r = nullptr, int* b = nullptr) const {
        int n = 0, minx = 1 << 30, miny = 1 << 30, maxx = -1, maxy = -1;
        for (uint32_t y = 0; y < m_h; ++y)
            for (uint32_t x = 0; x < m_w; ++x)
                if (At(x, y) == rgb) {
                    ++n;
                    minx = std::min<int>(minx, static_cast<int>(x));
                    miny = std::min<int>(miny, static_cast<int>(y));
                    maxx = std::max<int>(maxx, static_cast<int>(x));
                    maxy = std::max<int>(maxy, static_cast<int>(y));
                }
        if (l) *l = minx;
        if (t) *t = miny;
        if (r) *r = maxx;
        if (b) *b = maxy;
        return n;
    }
    // States for untextured pre-transformed drawing in vertex colour.
    void FlatStates() {
        m_dev->SetVertexShader(kTLFvf);
        m_dev->SetRenderState(gfx::RS_LIGHTING, 0);
        m_dev->SetRenderState(gfx::RS_ZENABLE, 0);
        m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
        m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_DIFFUSE);
        m_dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
        m_dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_DIFFUSE);
    }
    // Corners go (l, t), (r, t), (r, b), (l, b), clockwise on screen, as a fan of two triangles. u
    // and v run from 0 to 1 across, so a texture fills the quad.
    void Quad(float l, float t, float r, float b, uint32_t color, float z = 0.5f) {
        TLVertex v[4] = {{l, t, z, 1, color, 0, 0}, {r, t, z, 1, color, 1, 0}, {r, b, z, 1, color, 1, 1}, {l, b, z, 1, color, 0, 1}};
        ASSERT_EQ(m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLEFAN, 2, v, sizeof(TLVertex)), gfx::OK);
    }

    GLTestDevice m_gl;
    gfx::Device* m_dev = nullptr;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};

// The if with an initializer keeps why inside the check; the assertion stops a test whose open
// gave no reason but left no device.
#define OPEN_OR_SKIP(w, h)                              \
    if (std::string why = Open(w, h); !why.empty())     \
        GL_SKIP(why);                            \
    ASSERT_NE(m_dev, nullptr)

TEST_F(GLDevice, ClearFillsTheTargetWithTheColour) {
    OPEN_OR_SKIP(640, 480);
    ASSERT_EQ(m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF336699u, 1.0f, 0), gfx::OK);
    Read();
    EXPECT_EQ(m_w, 640u);
    EXPECT_EQ(m_h, 480u);
    // Every one of the 640 x 480 pixels carries the clear colour, and the read-back size matches
    // the window.
    EXPECT_EQ(Count(0x336699), 640 * 480);
    EXPECT_EQ(m_dev->Present(), gfx::OK);
}

TEST_F(GLDevice, VertexColourBytesReadBackInOrder) {
    OPEN_OR_SKIP(64, 64);
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    FlatStates();
    Quad(0, 0, 64, 64, 0xFF112233u);
    m_dev->EndScene();
    Read();
    // Reading 0x112233 back as written shows that red, green and blue are neither swapped nor
    // reordered between the vertex colour and the read-back.
    EXPECT_EQ(At(10, 10), 0x112233u);
}


// The same fixture run at the target sizes given by GetParam.
class GLDeviceSizes : public GLDevice, public ::testing::WithParamInterface<std::pair<uint32_t, uint32_t>> {};

TEST_P(GLDeviceSizes, PretransformedQuadCoversExactlyItsPixels) {
    auto [w, h] = GetParam();
    OPEN_OR_SKIP(w, h);
    // The expected boxes treat pixel x as covered when l <= x < r, with pixel centres on whole
    // coordinates. So 100.25 to 200.5 covers 101 to 200, and 10 to 30 covers 10 to 29.
    struct Case { float l, t, r, b; int el, et, er, eb; } cases[] = {
        {0, 0, 1, 1, 0, 0, 0, 0},                                                   // one pixel at the origin
        {static_cast<float>(w - 1), static_cast<float>(h - 1), static_cast<float>(w), static_cast<float>(h),
         static_cast<int>(w - 1), static_cast<int>(h - 1), static_cast<int>(w - 1), static_cast<int>(h - 1)},   // the last pixel
        {10, 20, 30, 45, 10, 20, 29, 44},
        {100.25f, 50.75f, 200.5f, 60.5f, 101, 51, 200, 60},                         // fractional edges
    };
    for (const Case& c : cases) {
        m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        m_dev->BeginScene();
        FlatStates();
        Quad(c.l, c.t, c.r, c.b, 0xFFFFFFFFu);
        m_dev->EndScene();
        Read();
        int l, t, r, b;
        int n = Count(0xFFFFFF, &l, &t, &r, &b);
        // The count must equal the box area, so the quad leaves no holes inside its box.
        EXPECT_EQ(n, (c.er - c.el + 1) * (c.eb - c.et + 1)) << "quad " << c.l << "," << c.t << " at " << w << "x" << h;
        EXPECT_EQ(l, c.el);
        EXPECT_EQ(t, c.et);
        EXPECT_EQ(r, c.er);
        EXPECT_EQ(b, c.eb);
    }
}

// Each case runs at 640 x 480 and at 1280 x 960; the last-pixel case moves with the size.
INSTANTIATE_TEST_SUITE_P(Sizes, GLDeviceSizes, ::testing::Values(std::make_pair(640u, 480u), std::make_pair(1280u, 960u)));

TEST_F(GLDevice, AlphaBlendingMixesWithTheTarget) {
    OPEN_OR_SKIP(64, 64);
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);   // blue
    m_dev->BeginScene();
    FlatStates();
    m_dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    m_dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
    m_dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    Quad(0, 0, 32, 64, 0x80FF0000u);   // half-transparent red on the left half
    m_dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_ONE);
    m_dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_ONE);
    Quad(32, 0, 64, 64, 0xFF00FF00u);  // additive green on the right half
    m_dev->EndScene();
    Read();
    uint32_t left = At(10, 10);
    EXPECT_NEAR(static_cast<int>((left >> 16) & 255), 128, 2);
    // Green stays exactly 0 because neither the quad nor the clear has any.
    EXPECT_EQ((left >> 8) & 255, 0u);
    EXPECT_NEAR(static_cast<int>(left & 255), 127, 2);
    EXPECT_EQ(At(50, 10), 0x00FFFFu);   // blue + green
}

TEST_F(GLDevice, ViewportClipsAPretransformedQuadWithoutMovingIt) {
    OPEN_OR_SKIP(640, 480);
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Viewport at (100, 50), 200 by 100, so pixels 100 to 299 and rows 50 to 149, with depth range
    // 0 to 1.
    gfx::Viewport vp{100, 50, 200, 100, 0.0f, 1.0f};
    ASSERT_EQ(m_dev->SetViewport(&vp), gfx::OK);
    // Clear honours the viewport too.
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    m_dev->BeginScene();
    FlatStates();
    Quad(0, 0, 640, 480, 0xFFFFFFFFu);        // the whole screen, clipped to the viewport
    m_dev->EndScene();
    Read();
    int l, t, r, b;
    EXPECT_EQ(Count(0xFFFFFF, &l, &t, &r, &b), 200 * 100);
    EXPECT_EQ(l, 100);
    EXPECT_EQ(t, 50);
    EXPECT_EQ(r, 299);
    EXPECT_EQ(b, 149);
    // No blue is left anywhere: the second clear stayed inside the viewport, and the white quad
    // then covered all of it.
    EXPECT_EQ(Count(0x0000FF), 0);
    // A small quad inside the viewport stays where its pixel coordinates say.
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    // Given in target pixels, 120 to 130 must land at 120, not shifted by the viewport's origin,
    // and cover 10 x 10 = 100 pixels.
    Quad(120, 60, 130, 70, 0xFF00FF00u);
    m_dev->EndScene();
    Read();
    EXPECT_EQ(Count(0x00FF00, &l, &t, &r, &b), 100);
    EXPECT_EQ(l, 120);
    EXPECT_EQ(t, 60);
}

TEST_F(GLDevice, CullModesFollowDirect3DWinding) {
    OPEN_OR_SKIP(64, 64);
    // Clockwise on screen (y down): (0,0) (60,0) (0,60).
    TLVertex cw[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0}, {60, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0}, {0, 60, 0.5f, 1, 0xFFFFFFFFu, 0, 0}};
    // Swapping two vertices reverses the winding.
    TLVertex ccw[3] = {cw[0], cw[2], cw[1]};
    // As in Direct3D, CULL_CW drops clockwise triangles and CULL_CCW counter-clockwise ones. Pixel
    // (5, 5) lies inside both triangles, so it shows whether the one drawn survived.
    struct Case { gfx::DWORD cull; bool cwDrawn, ccwDrawn; } cases[] = {
        {gfx::CULL_NONE, true, true}, {gfx::CULL_CW, false, true}, {gfx::CULL_CCW, true, false},
    };
    for (const Case& c : cases) {
        for (int winding = 0; winding < 2; ++winding) {
            m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            m_dev->BeginScene();
            FlatStates();
            m_dev->SetRenderState(gfx::RS_CULLMODE, c.cull);
            m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, winding == 0 ? cw : ccw, sizeof(TLVertex));
            m_dev->EndScene();
            Read();
            bool drawn = At(5, 5) == 0xFFFFFF;
            EXPECT_EQ(drawn, winding == 0 ? c.cwDrawn : c.ccwDrawn) << "cull " << c.cull << " winding " << winding;
        }
    }
}

TEST_F(GLDevice, LitTexturedDepthTestedTriangle) {
    OPEN_OR_SKIP(64, 64);
    // A 2x2 texture, all texels mid grey with full alpha.
    gfx::Texture* tex = nullptr;
    ASSERT_EQ(m_dev->CreateTexture(2, 2, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &tex), gfx::OK);
    gfx::LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), gfx::OK);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] = 0xFF808080u;
    tex->UnlockRect(0);

    gfx::Matrix view, proj, world;
    dx::Vector3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    dx::MatrixLookAtLH(&view, &eye, &at, &up);
    // A 45-degree view, aspect 1, near 1 and far 100. The camera, 5 behind the origin, sees the
    // near triangle at distance 5 and the far one at 10.
    dx::MatrixPerspectiveFovLH(&proj, 0.7853982f, 1.0f, 1.0f, 100.0f);
    dx::MatrixIdentity(&world);
    m_dev->SetTransform(gfx::TS_VIEW, &view);
    m_dev->SetTransform(gfx::TS_PROJECTION, &proj);
    m_dev->SetTransform(gfx::TS_WORLD, &world);
    gfx::Light light;
    light.Type = gfx::LIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = dx::Vector3(0, 0, 1);   // travelling away from the camera: lights faces towards it
    m_dev->SetLight(0, &light);
    m_dev->LightEnable(0, 1);
    gfx::Material mat;
    mat.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    m_dev->SetMaterial(&mat);

    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    m_dev->SetVertexShader(kModelFvf);
    m_dev->SetTexture(0, tex);
    m_dev->SetRenderState(gfx::RS_LIGHTING, 1);
    m_dev->SetRenderState(gfx::RS_ZENABLE, 1);
    m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    m_dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    // A near triangle covering the centre, drawn after a far one covering the whole view:
    // depth keeps the near one; then a farther one drawn last must not show.
    Vertex farTri[3] = {{-10, 10, 5, 0, 0, -1, 0, 0}, {10, 10, 5, 0, 0, -1, 1, 0}, {0, -10, 5, 0, 0, -1, 0, 1}};
    Vertex nearTri[3] = {{-1, 1, 0, 0, 0, -1, 0, 0}, {1, 1, 0, 0, 0, -1, 1, 0}, {0, -1, 0, 0, 0, -1, 0, 1}};
    // The near triangle goes first with the orange material; the far one follows in red, so only
    // the depth test keeps the centre from turning red.
    m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, nearTri, sizeof(Vertex));
    gfx::Material red;
    red.Diffuse = {1, 0, 0, 1};
    m_dev->SetMaterial(&red);
    m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, farTri, sizeof(Vertex));
    m_dev->EndScene();
    Read();
    uint32_t centre = At(32, 32);
    // texture 0.5 x lit material (1, 0.5, 0.25) x N.L 1
    EXPECT_NEAR(static_cast<int>((centre >> 16) & 255), 128, 3);
    EXPECT_NEAR(static_cast<int>((centre >> 8) & 255), 64, 3);
    EXPECT_NEAR(static_cast<int>(centre & 255), 32, 3);
    // Corner (1, 1) sees only the far triangle. The red material times the grey texture gives 128
    // red with no green or blue.
    uint32_t corner = At(1, 1);
    EXPECT_NEAR(static_cast<int>((corner >> 16) & 255), 128, 3);
    EXPECT_EQ(corner & 0xFFFF, 0u);
    m_dev->SetTexture(0, nullptr);
    tex->Release();
}

// An 8-pixel sprite centred on (20, 20) covers 16 to 23 on both axes, 4 pixels to each side and 64
// in all.
TEST_F(GLDevice, PointSpriteSizeInPixels) {
    OPEN_OR_SKIP(64, 64);
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    FlatStates();
    m_dev->SetRenderState(gfx::RS_POINTSPRITEENABLE, 1);
    m_dev->SetRenderState(gfx::RS_POINTSIZE, gfx::FloatBits(8.0f));
    TLVertex p = {20, 20, 0.5f, 1, 0xFFFFFFFFu, 0, 0};
    ASSERT_EQ(m_dev->DrawPrimitiveUP(gfx::PT_POINTLIST, 1, &p, sizeof p), gfx::OK);
    m_dev->EndScene();
    Read();
    int l, t, r, b;
    EXPECT_EQ(Count(0xFFFFFF, &l, &t, &r, &b), 64);
    EXPECT_EQ(r - l + 1, 8);
    EXPECT_EQ(b - t + 1, 8);
    EXPECT_EQ(l, 16);
    EXPECT_EQ(t, 16);
}

// Draws a red band into the top rows of a texture, then shows the texture across the screen. The
// band must come back at the top, because Direct3D rows run top-down.
TEST_F(GLDevice, RenderTargetTextureDrawnBackIsUpright) {
    OPEN_OR_SKIP(64, 64);
    gfx::Texture* rt = nullptr;
    ASSERT_EQ(m_dev->CreateTexture(16, 16, 1, gfx::USAGE_RENDERTARGET, gfx::FMT_X8R8G8B8, gfx::POOL_DEFAULT, &rt), gfx::OK);
    gfx::Surface* surf = nullptr;
    ASSERT_EQ(rt->GetSurfaceLevel(0, &surf), gfx::OK);
    gfx::Surface* back = nullptr;
    // GetRenderTarget hands back a reference, which is released once the back buffer is set again.
    m_dev->GetRenderTarget(&back);
    ASSERT_EQ(m_dev->SetRenderTarget(surf, nullptr), gfx::OK);
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    m_dev->BeginScene();
    FlatStates();
    Quad(0, 0, 16, 4, 0xFFFF0000u);   // red band along the top
    m_dev->EndScene();
    m_dev->SetRenderTarget(back, nullptr);
    back->Release();

    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    FlatStates();
    // Stage 0 now selects the texture instead of the vertex colour; the other states come from
    // FlatStates just above.
    m_dev->SetTexture(0, rt);
    m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
    m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    Quad(0, 0, 64, 64, 0xFFFFFFFFu);
    m_dev->EndScene();
    Read();
    // The band is rows 0 to 3 of 16, a quarter, so it fills screen rows 0 to 15. Row 2 is red, and
    // row 60 lies in the blue part.
    EXPECT_EQ(At(32, 2), 0xFF0000u);    // top: red
    EXPECT_EQ(At(32, 60), 0x0000FFu);   // bottom: blue
    m_dev->SetTexture(0, nullptr);
    surf->Release();
    rt->Release();
}

}  // namespace

namespace {

// Every program a run can ask for compiles and draws: each stage operation with modifiers,
// with lighting, fog of each kind, texture coordinate generation, blending of world matrices
// and point sprites.
TEST_F(GLDevice, EveryFixedFunctionVariantCompiles) {
    OPEN_OR_SKIP(64, 64);
    gfx::Texture* tex = nullptr;
    // Levels 0 asks for a full mip chain, 4 x 4 down to 1 x 1.
    ASSERT_EQ(m_dev->CreateTexture(4, 4, 0, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &tex), gfx::OK);
    gfx::Texture* bump = nullptr;
    // A V8U8 texture goes to stage 0 for the two bump-mapping ops.
    ASSERT_EQ(m_dev->CreateTexture(4, 4, 1, 0, gfx::FMT_V8U8, gfx::POOL_MANAGED, &bump), gfx::OK);
    const gfx::VertexElement decl[] = {
        {0, gfx::VREG_POSITION, gfx::VDT_FLOAT3}, {0, gfx::VREG_NORMAL, gfx::VDT_FLOAT3},
        {0, gfx::VREG_TEXCOORD0, gfx::VDT_FLOAT2}, {1, gfx::VREG_BLENDWEIGHT, gfx::VDT_FLOAT2},
    };
    gfx::DWORD blendShader = 0;
    ASSERT_EQ(m_dev->CreateVertexShader(decl, 4, &blendShader), gfx::OK);
    gfx::VertexBuffer* weights = nullptr;
    // 24 bytes: two floats (8 bytes) of weights for each of three vertices, matching stride 8
    // below.
    ASSERT_EQ(m_dev->CreateVertexBuffer(3 * 8, 0, 0, gfx::POOL_MANAGED, &weights), gfx::OK);
    gfx::Light light;
    light.Diffuse = light.Specular = {1, 1, 1, 1};
    light.Direction = dx::Vector3(0, 0, 1);
    m_dev->SetLight(0, &light);
    m_dev->LightEnable(0, 1);
    Vertex tri[3] = {{-1, 1, 2, 0, 0, -1, 0, 0}, {1, 1, 2, 0, 0, -1, 1, 0}, {0, -1, 2, 0, 0, -1, 0, 1}};
    m_dev->BeginScene();
    // Six draws per op. More than 100 means the op range spans at least 17 ops (6 x 17 = 102).
    int drawn = 0;
    for (gfx::DWORD op = gfx::TOP_SELECTARG1; op <= gfx::TOP_LERP; ++op) {
        // Bit 0 (variants 1, 3, 5) complements arg 1, and bit 1 (2, 3) uses the alpha-replicated
        // texture factor. Variant 1 turns lighting off; 2 adds specular and linear table fog; 3
        // reflection coordinates, exponential vertex fog and no local viewer; 4 a projected
        // three-coordinate transform and alpha test; 5 a temp result and normalized normals.
        // Variants 3 to 5 also modulate in stage 1.
        for (int variant = 0; variant < 6; ++variant) {
            m_dev->SetVertexShader(kModelFvf);
            m_dev->SetTexture(0, op == gfx::TOP_BUMPENVMAP || op == gfx::TOP_BUMPENVMAPLUMINANCE ? bump : tex);
            m_dev->SetTexture(1, tex);
            m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, op);
            m_dev->SetTextureStageState(0, gfx::TSS_COLORARG0, gfx::TA_SPECULAR);
            m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE | (variant & 1 ? gfx::DWORD{gfx::TA_COMPLEMENT} : gfx::DWORD{0}));
            m_dev->SetTextureStageState(0, gfx::TSS_COLORARG2, variant & 2 ? gfx::TA_TFACTOR | gfx::TA_ALPHAREPLICATE : gfx::TA_DIFFUSE);
            m_dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, op);
            m_dev->SetTextureStageState(0, gfx::TSS_RESULTARG, variant == 5 ? gfx::TA_TEMP : gfx::TA_CURRENT);
            m_dev->SetTextureStageState(1, gfx::TSS_COLOROP, variant >= 3 ? gfx::TOP_MODULATE : gfx::TOP_DISABLE);
            m_dev->SetTextureStageState(1, gfx::TSS_TEXCOORDINDEX, variant == 3 ? gfx::TCI_CAMERASPACEREFLECTIONVECTOR : gfx::TCI_CAMERASPACEPOSITION);
            m_dev->SetTextureStageState(1, gfx::TSS_TEXTURETRANSFORMFLAGS, variant == 4 ? gfx::DWORD{gfx::TTFF_COUNT3 | gfx::TTFF_PROJECTED} : gfx::DWORD{gfx::TTFF_COUNT2});
            m_dev->SetRenderState(gfx::RS_LIGHTING, variant != 1);
            m_dev->SetRenderState(gfx::RS_SPECULARENABLE, variant == 2);
            m_dev->SetRenderState(gfx::RS_FOGENABLE, variant >= 2);
            m_dev->SetRenderState(gfx::RS_FOGTABLEMODE, variant == 2 ? gfx::FOG_LINEAR : gfx::FOG_NONE);
            m_dev->SetRenderState(gfx::RS_FOGVERTEXMODE, variant == 3 ? gfx::FOG_EXP : gfx::FOG_EXP2);
            m_dev->SetRenderState(gfx::RS_ALPHATESTENABLE, variant == 4);
            m_dev->SetRenderState(gfx::RS_ALPHAFUNC, gfx::CMP_GREATEREQUAL);
            m_dev->SetRenderState(gfx::RS_NORMALIZENORMALS, variant == 5);
            m_dev->SetRenderState(gfx::RS_LOCALVIEWER, variant != 3);
            ASSERT_EQ(m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, tri, sizeof(Vertex)), gfx::OK) << "op " << op << " variant " << variant;
            ++drawn;
        }
    }
    // Two-weight blending from a second stream, and scaled point sprites.
    m_dev->SetVertexShader(blendShader);
    m_dev->SetStreamSource(1, weights, 8);
    m_dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_2WEIGHTS);
    EXPECT_EQ(m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, tri, sizeof(Vertex)), gfx::OK);
    m_dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_1WEIGHTS);
    EXPECT_EQ(m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, tri, sizeof(Vertex)), gfx::OK);
    m_dev->SetRenderState(gfx::RS_POINTSPRITEENABLE, 1);
    m_dev->SetRenderState(gfx::RS_POINTSCALEENABLE, 1);
    EXPECT_EQ(m_dev->DrawPrimitiveUP(gfx::PT_POINTLIST, 3, tri, sizeof(Vertex)), gfx::OK);
    // Stream 1 is unbound before the weights buffer is released below.
    m_dev->SetStreamSource(1, nullptr, 0);
    m_dev->EndScene();
    EXPECT_GT(drawn, 100);
    m_dev->SetTexture(0, nullptr);
    m_dev->SetTexture(1, nullptr);
    weights->Release();
    bump->Release();
    tex->Release();
}

// A point sprite's texture runs from (0, 0) at its top-left to (1, 1) at its bottom-right.
TEST_F(GLDevice, PointSpriteTextureIsUpright) {
    OPEN_OR_SKIP(64, 64);
    gfx::Texture* tex = nullptr;
    ASSERT_EQ(m_dev->CreateTexture(2, 2, 1, 0, gfx::FMT_X8R8G8B8, gfx::POOL_MANAGED, &tex), gfx::OK);
    gfx::LockedRect lr;
    tex->LockRect(0, &lr, nullptr, 0);
    auto* row0 = static_cast<uint32_t*>(lr.pBits);
    auto* row1 = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + lr.Pitch);
    row0[0] = 0xFFFF0000u;  // top-left red
    row0[1] = 0xFF00FF00u;  // top-right green
    row1[0] = row1[1] = 0xFF0000FFu;   // bottom blue
    tex->UnlockRect(0);
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    FlatStates();
    m_dev->SetTexture(0, tex);
    m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
    m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    m_dev->SetRenderState(gfx::RS_POINTSPRITEENABLE, 1);
    m_dev->SetRenderState(gfx::RS_POINTSIZE, gfx::FloatBits(16.0f));
    // A 16-pixel sprite at (32, 32) covers 24 to 39. (26, 26) lies in its top-left quarter, (37,
    // 26) in the top-right and (30, 37) in the bottom half, so each check samples one texel.
    TLVertex p = {32, 32, 0.5f, 1, 0xFFFFFFFFu, 0, 0};
    m_dev->DrawPrimitiveUP(gfx::PT_POINTLIST, 1, &p, sizeof p);
    m_dev->EndScene();
    Read();
    EXPECT_EQ(At(26, 26), 0xFF0000u);
    EXPECT_EQ(At(37, 26), 0x00FF00u);
    EXPECT_EQ(At(30, 37), 0x0000FFu);
    m_dev->SetTexture(0, nullptr);
    tex->Release();
}

// Linear vertex fog: at the fog end the colour is all fog, at the start none.
TEST_F(GLDevice, LinearFogBlendsTowardsTheFogColour) {
    OPEN_OR_SKIP(64, 64);
    gfx::Matrix proj;
    dx::MatrixPerspectiveFovLH(&proj, 0.7853982f, 1.0f, 1.0f, 100.0f);
    m_dev->SetTransform(gfx::TS_PROJECTION, &proj);
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    // Untransformed positions with colour. Only the projection is set here, and culling is off, so
    // the triangle's winding does not matter.
    m_dev->SetVertexShader(gfx::FVF_XYZ | gfx::FVF_DIFFUSE);
    m_dev->SetRenderState(gfx::RS_LIGHTING, 0);
    m_dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
    m_dev->SetRenderState(gfx::RS_FOGENABLE, 1);
    m_dev->SetRenderState(gfx::RS_FOGVERTEXMODE, gfx::FOG_LINEAR);
    m_dev->SetRenderState(gfx::RS_FOGCOLOR, 0xFF00FF00u);
    m_dev->SetRenderState(gfx::RS_FOGSTART, gfx::FloatBits(10.0f));
    m_dev->SetRenderState(gfx::RS_FOGEND, gfx::FloatBits(30.0f));
    m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
    m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_DIFFUSE);
    struct V { float x, y, z; uint32_t c; };
    V tri[3] = {{-40, 40, 20, 0xFFFF0000u}, {40, 40, 20, 0xFFFF0000u}, {0, -40, 20, 0xFFFF0000u}};   // halfway: f = 0.5
    m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, tri, sizeof(V));
    m_dev->EndScene();
    Read();
    // Red vertex colour and green fog at half each give about 128 red and 128 green.
    uint32_t c = At(32, 32);
    EXPECT_NEAR(static_cast<int>((c >> 16) & 255), 128, 3);
    EXPECT_NEAR(static_cast<int>((c >> 8) & 255), 128, 3);
}

// Depth bias as a frame of paint asks for it: a strip drawn after the ground it lies on, in the
// same plane, wins wherever it covers the ground from the cockpit's height near and far; without
// the bias the two fight. The bias stays a small step of depth: a wall standing in front of the
// paint still hides it.
TEST_F(GLDevice, DepthBiasLiftsCoplanarPaintOverTheGroundButNotThroughAWall) {
    // 320 x 240 target with the eye 2 above the ground at x 0.3, looking level along +z. The
    // horizon falls on row 120, and the centre column 160 looks along the paint's x range of -0.9
    // to 1.3.
    OPEN_OR_SKIP(320, 240);
    gfx::Matrix view, proj, world;
    const dx::Vector3 eye(0.3f, 2.0f, 0.0f), at(0.3f, 2.0f, 100.0f), up(0, 1, 0);
    dx::MatrixLookAtLH(&view, &eye, &at, &up);
    // Near 1 and far 200000 leave depth precision thin far away, where coplanar triangles are hard
    // to tell apart.
    dx::MatrixPerspectiveFovLH(&proj, 0.7853982f, 4.0f / 3.0f, 1.0f, 200000.0f);
    dx::MatrixIdentity(&world);
    m_dev->SetTransform(gfx::TS_VIEW, &view);
    m_dev->SetTransform(gfx::TS_PROJECTION, &proj);
    m_dev->SetTransform(gfx::TS_WORLD, &world);
    struct V {
        float x, y, z;
        uint32_t c;
    };
    // A level quad from z0 to z1 and x0 to x1, wound to face up.
    auto level = [](std::vector<V>& out, float x0, float x1, float z0, float z1, uint32_t c) {
        const V a{x0, 0, z0, c}, b{x0, 0, z1, c}, d{x1, 0, z1, c}, e{x1, 0, z0, c};
        out.insert(out.end(), {a, b, d, a, d, e});
    };
    auto draw = [&](const std::vector<V>& tris) {
        m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, static_cast<gfx::DWORD>(tris.size() / 3), tris.data(), sizeof(V));
    };
    std::vector<V> ground, paint, wall;
    // The ground in long strips, the paint in short pieces: the two planes are the same, their
    // triangles are not.
    for (float z = 1; z < 30000; z *= 1.7f) level(ground, -3000, 3000, z, z * 1.7f, 0xFF00FF00u);
    // Paint pieces are 23 long plus 5% of their start, so their edges fall at other depths than
    // the ground's.
    for (float z = 1; z < 30000; z += 23.0f + z * 0.05f) level(paint, -0.9f, 1.3f, z, z + 23.0f + z * 0.05f, 0xFFFFFFFFu);
    // The wall stands 1 high at z = 30 across x from -1 to 1.6. Drawn first, it fills the depth
    // buffer there before the ground and paint arrive.
    const V w0{-1, 0, 30, 0xFFFF0000u}, w1{-1, 1, 30, 0xFFFF0000u}, w2{1.6f, 1, 30, 0xFFFF0000u}, w3{1.6f, 0, 30, 0xFFFF0000u};
    wall = {w0, w1, w2, w0, w2, w3};

    // Bias 0 must show the fight; 1 and 16 must remove it and still leave the wall in front.
    for (gfx::DWORD bias : {0u, 1u, 16u}) {
        SCOPED_TRACE(bias);
        m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        m_dev->BeginScene();
        m_dev->SetVertexShader(gfx::FVF_XYZ | gfx::FVF_DIFFUSE);
        m_dev->SetRenderState(gfx::RS_LIGHTING, 0);
        m_dev->SetRenderState(gfx::RS_ZENABLE, 1);
        m_dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
        m_dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
        m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
        m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_DIFFUSE);
        draw(wall);
        draw(ground);
        m_dev->SetRenderState(gfx::RS_ZBIAS, bias);
        draw(paint);
        // Reset, so the bias does not carry over into the next round's wall and ground.
        m_dev->SetRenderState(gfx::RS_ZBIAS, 0);
        m_dev->EndScene();
        Read();
        // The paint's column, from just below the horizon down to the bottom: every pixel whose
        // centre lands on the paint beyond the wall's foot.
        int green = 0, white = 0;
        // Rows below the horizon. Rows that the wall covers are red and count as neither green nor
        // white.
        for (uint32_t y = m_h / 2 + 1; y < m_h; ++y) {
            const uint32_t c = At(m_w / 2, y);
            green += c == 0x00FF00u;
            white += c == 0xFFFFFFu;
        }
        const int red = Count(0xFF0000u);
        if (bias == 0) {
            EXPECT_GT(green, 0) << "without a bias the paint fights the ground (else this test shows nothing)";
        } else {
            EXPECT_EQ(green, 0) << white << " white";
        }
        // The wall hides the paint behind it: its middle stays red.
        EXPECT_GT(red, 200);
        // At z = 30 the wall's foot lies 2 / 30 / 0.414 x 120 = 19 rows below the horizon and its
        // top about 10, so row 134 is on the wall. Its x offsets of -1.3 to 1.3 from the eye give
        // about 12 columns each side, so column 162 lies within.
        EXPECT_EQ(At(m_w / 2 + 2, m_h / 2 + 14), 0xFF0000u);
    }
}

}  // namespace
