// The 3D effect drawing functions on the null device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/effect/effect_device.h"
#include "engine/effect/effect_draw.h"
#include "engine/util/random.h"
#include "platform/gfx/device.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/math_constants.h"

using namespace gfx;

namespace {

// A 640x480 windowed null device with a depth buffer, recording its draws and installed as the
// effect device. The view looks from (10,20,30) toward (11,20,31) with y up, and the projection is
// 45 degrees at 4:3. Both matrices are kept so tests can compare recorded state against them.
class EffectDraw : public ::testing::Test {
protected:
    void SetUp() override {
        PresentParameters pp;
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        pp.Windowed = 1;
        pp.EnableAutoDepthStencil = 1;
        HRESULT hr;
        dev = Device::CreateForWindow(nullptr, pp, &hr);
        ASSERT_NE(dev, nullptr);
        // Until recording starts the recorder's draws list stays empty and LastDraw has nothing to
        // return.
        dev->GetRecorder()->StartRecording();
        SetEffectDevice(dev);
        const dx::Vector3 eye(10, 20, 30), at(11, 20, 31), up(0, 1, 0);
        dx::MatrixLookAtLH(&view, &eye, &at, &up);
        dev->SetTransform(TS_VIEW, &view);
        dx::MatrixPerspectiveFovLH(&proj, plat::kPiF / 4, 4.0f / 3.0f, 0.1f, 1000.0f);
        dev->SetTransform(TS_PROJECTION, &proj);
    }
    void TearDown() override {
        // The effect device is cleared before the device is released, undoing SetUp in reverse
        // order.
        SetEffectDevice(nullptr);
        dev->Release();
    }
    // Returns the newest recorded draw; an empty record is reported as a non-fatal failure.
    const RecordedDraw& LastDraw() {
        NullRecorder* r = dev->GetRecorder();
        EXPECT_FALSE(r->draws.empty());
        return r->draws.back();
    }
    Device* dev = nullptr;
    Matrix view, proj;
};

}  // namespace

// DrawBillboard(1, 2, 3, 4) is expected to return 1 and draw a fan of two triangles over four
// vertices. Corner 0 at (-2, 2) shows that the last argument is the full side, halved to 2 for
// each corner.
TEST_F(EffectDraw, BillboardFacesTheCameraAtThePointThroughTheWorld) {
    Matrix world;
    dx::MatrixTranslation(&world, 100, 0, 0);
    dev->SetTransform(TS_WORLD, &world);
    ASSERT_EQ(DrawBillboard(1, 2, 3, 4), 1);
    const RecordedDraw& d = LastDraw();
    EXPECT_EQ(d.type, PT_TRIANGLEFAN);
    EXPECT_EQ(d.primitiveCount, 2u);
    ASSERT_EQ(d.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(d.vertices[0].position[0], -2);
    EXPECT_FLOAT_EQ(d.vertices[0].position[1], 2);
    EXPECT_FLOAT_EQ(d.vertices[2].tex[0][0], 1);
    EXPECT_FLOAT_EQ(d.vertices[2].tex[0][1], 1);
    EXPECT_FLOAT_EQ(d.vertices[1].normal[2], -1);
    // Centre at the point taken through the world transform.
    const Matrix& w = d.state.world[0];
    // 101 is the point's x of 1 plus the world's translation of 100, so the point goes through the
    // world transform while y and z stay 2 and 3.
    EXPECT_FLOAT_EQ(w.m[3][0], 101);
    EXPECT_FLOAT_EQ(w.m[3][1], 2);
    EXPECT_FLOAT_EQ(w.m[3][2], 3);
    // World x view leaves the square's axes as the screen's: facing the camera.
    Matrix wv;
    dx::MatrixMultiply(&wv, &w, &view);
    // An identity 3x3 in world times view means the draw's world rotation undoes the camera's
    // rotation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(wv.m[r][c], r == c ? 1.0f : 0.0f, 1e-5) << r << c;
    // The world transform is given back.
    Matrix after;
    dev->GetTransform(TS_WORLD, &after);
    // The translation of 100 set before the call is what GetTransform returns after it.
    EXPECT_FLOAT_EQ(after.m[3][0], 100);
}

TEST_F(EffectDraw, RainStreaksOfWidthZeroAreOneUnitWide) {
    std::vector<CBsoVertex> v(RAIN_VERTICES);
    // Seeding before each build makes the builds at widths 0 and 2 place the same streaks, which
    // the comparison of w[0] with v[0] below relies on.
    GameSrand(1234);
    ASSERT_EQ(BuildRainQuads(v.data(), 0.0f), 1);
    for (int i = 0; i < RAIN_STREAKS; ++i) {
        // Each streak takes six vertices, so streak i starts at v[i * 6].
        const CBsoVertex* s = &v[i * 6];
        // The horizontal length of the bottom edge is the width plus one: width 0 gives 1 here,
        // width 2 gives 3 below.
        EXPECT_NEAR(std::hypot(s[1].x - s[0].x, s[1].z - s[0].z), 1.0f, 1e-4);
        // At right angles to the streak's direction from the centre.
        EXPECT_NEAR((s[1].x - s[0].x) * s[0].x + (s[1].z - s[0].z) * s[0].z, 0.0f, 1e-3);
        EXPECT_LE(std::fabs(s[0].x), 50.0f);
        EXPECT_EQ(s[0].y, -100.0f);
        EXPECT_EQ(s[2].y, 100.0f);
        EXPECT_EQ(s[0].u, 0.0f);
        EXPECT_EQ(s[1].u, 0.125f);
        EXPECT_EQ(s[2].v, s[1].v + 1.0f);
        // Vertices 3 and 5 repeat 2 and 0, and 4 shares 0's x, so the six vertices are the
        // triangles 0-1-2 and 2-4-0 over one rectangle from y -100 to 100.
        EXPECT_EQ(std::memcmp(&s[3], &s[2], sizeof s[2]), 0);
        EXPECT_EQ(std::memcmp(&s[5], &s[0], sizeof s[0]), 0);
        EXPECT_EQ(s[4].x, s[0].x);
        EXPECT_EQ(s[0].ny, 1.0f);
    }
    // Width 2: three units wide, u from 1.75 to 2.125; the same seed gives the same rain.
    std::vector<CBsoVertex> w(RAIN_VERTICES);
    GameSrand(1234);
    BuildRainQuads(w.data(), 2.0f);
    // Vertex 0 lies in the same place at both widths; the width changes only the edge and its u
    // range.
    EXPECT_EQ(w[0].x, v[0].x);
    EXPECT_NEAR(std::hypot(w[1].x - w[0].x, w[1].z - w[0].z), 3.0f, 1e-4);
    EXPECT_EQ(w[0].u, 1.75f);
    EXPECT_EQ(w[1].u, 2.125f);
}

TEST_F(EffectDraw, RainIsDrawnAroundTheCameraWithoutCulling) {
    std::vector<CBsoVertex> v(RAIN_VERTICES);
    // Not seeded here: only the draw's state and what is restored afterwards are checked, not the
    // streak positions.
    BuildRainQuads(v.data(), 0.5f);
    Matrix world;
    dx::MatrixTranslation(&world, 5, 5, 5);
    dev->SetTransform(TS_WORLD, &world);
    ASSERT_EQ(DrawRainQuads(v.data()), 1);
    const RecordedDraw& d = LastDraw();
    EXPECT_EQ(d.type, PT_TRIANGLELIST);
    // 200 triangles is two for each streak built.
    EXPECT_EQ(d.primitiveCount, 200u);
    EXPECT_EQ(d.state.RS(RS_CULLMODE), static_cast<DWORD>(CULL_NONE));
    // During the draw the world is identity and the view keeps its rotation but loses its x and z
    // translation, so the rain stays centred on the camera horizontally.
    EXPECT_TRUE(dx::MatrixIsIdentity(&d.state.world[0]));
    EXPECT_EQ(d.state.view.m[3][0], 0.0f);
    EXPECT_EQ(d.state.view.m[3][2], 0.0f);
    EXPECT_EQ(d.state.view.m[0][0], view.m[0][0]);
    DWORD cull;
    dev->GetRenderState(RS_CULLMODE, &cull);
    // After the draw, culling is back to CULL_CCW, and the view and world are as they were set
    // before.
    EXPECT_EQ(cull, static_cast<DWORD>(CULL_CCW));
    Matrix after;
    dev->GetTransform(TS_VIEW, &after);
    EXPECT_EQ(std::memcmp(&after, &view, sizeof view), 0);
    dev->GetTransform(TS_WORLD, &after);
    EXPECT_EQ(after.m[3][0], 5.0f);
}

TEST_F(EffectDraw, TintCoversTheViewInTheGivenColour) {
    // The colour's alpha byte 0xAB is replaced by alpha times 255, truncated: 0.5 gives 127.5 and
    // so 0x7F, making 0x7F123456.
    ASSERT_EQ(DrawTintOverlay(0xAB123456u, 0.5f), OK);
    const RecordedDraw& d = LastDraw();
    EXPECT_EQ(d.state.RS(RS_TEXTUREFACTOR), 0x7F123456u);
    EXPECT_EQ(d.state.RS(RS_ZENABLE), 0u);
    EXPECT_EQ(d.state.RS(RS_ALPHABLENDENABLE), 1u);
    // Stage 0 outputs the texture factor as the colour and stage 1 is off, so the overlay ignores
    // any bound texture.
    EXPECT_EQ(d.state.TSS(0, TSS_COLOROP), static_cast<DWORD>(TOP_SELECTARG1));
    EXPECT_EQ(d.state.TSS(0, TSS_COLORARG1), static_cast<DWORD>(TA_TFACTOR));
    EXPECT_EQ(d.state.TSS(1, TSS_COLOROP), static_cast<DWORD>(TOP_DISABLE));
    // Every corner of the square lands outside the screen, 100 units ahead.
    Matrix wvp, t;
    dx::MatrixMultiply(&t, &d.state.world[0], &d.state.view);
    dx::MatrixMultiply(&wvp, &t, &proj);
    for (const RecordedVertex& rv : d.vertices) {
        dx::Vector3 p(rv.position[0], rv.position[1], rv.position[2]);
        dx::Vector4 c;
        dx::Vec3Transform(&c, &p, &wvp);
        // A positive w puts each corner in front of the camera. An |x/w| and |y/w| of at least 1
        // puts it on or past the screen's edges, so the square spans the whole view.
        EXPECT_GT(c.w, 0.0f);
        EXPECT_GE(std::fabs(c.x / c.w), 1.0f);
        EXPECT_GE(std::fabs(c.y / c.w), 1.0f);
    }
    // States back, world left as identity, view restored.
    const DeviceState& s = dev->State();
    EXPECT_EQ(s.RS(RS_ZENABLE), 1u);
    EXPECT_EQ(s.RS(RS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(s.TSS(0, TSS_COLOROP), static_cast<DWORD>(TOP_MODULATE));
    EXPECT_EQ(s.TSS(0, TSS_ALPHAARG1), static_cast<DWORD>(TA_TEXTURE));
    EXPECT_TRUE(dx::MatrixIsIdentity(&s.world[0]));
    EXPECT_EQ(std::memcmp(&s.view, &view, sizeof view), 0);
    // Alpha is clamped to 0..1 before scaling: 2 gives 0xFF, while -1 and NaN give 0. The colour's
    // own alpha byte of 0 is never kept.
    struct Case { float alpha; uint32_t top; } cases[] = {{1.0f, 0xFF}, {0.0f, 0}, {2.0f, 0xFF}, {-1.0f, 0}, {NAN, 0}};
    for (const auto& c : cases) {
        DrawTintOverlay(0x000001u, c.alpha);
        EXPECT_EQ(LastDraw().state.RS(RS_TEXTUREFACTOR), (c.top << 24) | 1u) << c.alpha;
    }
}

namespace {

// Holds one mesh's buffers and its counts. Nothing releases the buffers on destruction, so each
// use ends with Release.
struct Mesh {
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    int vertices = 0, indices = 0;
    void Release() {
        if (vb) vb->Release();
        if (ib) ib->Release();
    }
};

// A square of side 2 across the z axis at depth z, its normals along nz.
Mesh Square(Device* dev, float z, float nz, float h = 1.0f) {
    // h is half the side. The corners run (-h,h), (h,h), (h,-h), (-h,-h) with texture coordinates
    // 0..1, in the eight-float order position, normal, u, v.
    const CBsoVertex v[4] = {{-h, h, z, 0, 0, nz, 0, 0}, {h, h, z, 0, 0, nz, 1, 0},
                             {h, -h, z, 0, 0, nz, 1, 1}, {-h, -h, z, 0, 0, nz, 0, 1}};
    // Two triangles share the diagonal from (-h,h) to (h,-h), which the directions used below
    // avoid crossing.
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    Mesh m;
    dev->CreateVertexBuffer(sizeof v, 0, MODEL_FVF, POOL_MANAGED, &m.vb);
    dev->CreateIndexBuffer(sizeof idx, 0, FMT_INDEX16, POOL_MANAGED, &m.ib);
    uint8_t* p;
    // The locked pointer is filled with the whole array, so the lock must cover the buffer just
    // created at the array's size.
    m.vb->Lock(0, 0, &p, 0);
    std::memcpy(p, v, sizeof v);
    m.vb->Unlock();
    m.ib->Lock(0, 0, &p, 0);
    std::memcpy(p, idx, sizeof idx);
    m.ib->Unlock();
    m.vertices = 4;
    m.indices = 6;
    return m;
}

}  // namespace

TEST_F(EffectDraw, MeshHidesADirectionWhenATriangleLiesAcrossIt) {
    Matrix identity;
    dx::MatrixIdentity(&identity);
    dev->SetTransform(TS_VIEW, &identity);   // camera at the origin looking along +z
    const dx::Vector3 ahead(0.2f, 0.5f, 2);   // crosses z = 1 at (0.1, 0.25), off the diagonal
    // hidden is the expected result; half defaults to 1, a side of 2.
    struct Case { const char* what; float z; float nz; dx::Vector3 dir; int hidden; float half = 1.0f; } cases[] = {
        {"square between the camera and the direction's end", 1.0f, 1.0f, ahead, 1},
        {"triangle facing away from the direction", 1.0f, -1.0f, ahead, 0},
        {"square beyond the direction's end", 3.0f, 1.0f, ahead, 0},
        {"direction past the square's edge", 1.0f, 1.0f, dx::Vector3(0.6f, 0.5f, 2), 0, 0.2f},
        {"the same direction through a larger square", 1.0f, 1.0f, dx::Vector3(0.6f, 0.5f, 2), 1, 0.5f},
        {"direction behind the camera", -1.0f, -1.0f, dx::Vector3(0, 0, -2), 0},
        {"direction outside the view", 1.0f, 1.0f, dx::Vector3(5, 0, 2), 0},
    };
    for (const auto& c : cases) {
        Mesh m = Square(dev, c.z, c.nz, c.half);
        // The identity world leaves the square where Square built it.
        EXPECT_EQ(TestMeshPointHiddenBuffers(m.vb, m.vertices, m.ib, m.indices, &c.dir, &identity), c.hidden)
            << c.what;
        m.Release();
    }
    // The mesh's world transform counts: moved out of the way, the square hides nothing.
    Mesh m = Square(dev, 1.0f, 1.0f);
    Matrix moved;
    dx::MatrixTranslation(&moved, 5, 0, 0);
    EXPECT_EQ(TestMeshPointHiddenBuffers(m.vb, 4, m.ib, 6, &ahead, &moved), 0);
    // Counts larger than the buffers, and a singular world, are refused.
    EXPECT_EQ(TestMeshPointHiddenBuffers(m.vb, 5, m.ib, 6, &ahead, &identity), 0);
    EXPECT_EQ(TestMeshPointHiddenBuffers(m.vb, 4, m.ib, 9, &ahead, &identity), 0);
    Matrix zero;
    EXPECT_EQ(TestMeshPointHiddenBuffers(m.vb, 4, m.ib, 6, &ahead, &zero), 0);
    // The same call with valid counts and world returns 1, so each 0 above comes from the one
    // argument changed.
    EXPECT_EQ(TestMeshPointHiddenBuffers(m.vb, 4, m.ib, 6, &ahead, &identity), 1);
    // Indices past the vertex count given are skipped, not read.
    EXPECT_EQ(TestMeshPointHiddenBuffers(m.vb, 2, m.ib, 6, &ahead, &identity), 0);
    m.Release();
}
