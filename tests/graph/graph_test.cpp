// The graphics manager, the render packs, the buffers and the camera set on the null device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/graph/graph_man.h"
#include "engine/graph/pack_man.h"
#include "engine/graph/vb.h"
#include "engine/obj/obj.h"
#include "engine/obj/obj_man.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/debug_output.h"

namespace {

// One Render call as seen by the device: the object's name plus the viewport and view matrix that
// were set when it drew, so tests can tell which pack drew it.
struct RenderCall {
    std::string name;
    gfx::Viewport viewport;
    gfx::Matrix view;
};
// Shared by every test; SetUp clears it before each one.
std::vector<RenderCall> g_calls;

// A dynamic object whose Render only records the call and reports success with 1.
class Drawn : public CObjDyn {
public:
    explicit Drawn(std::string name) : m_Name(std::move(name)) {}
    int Render() override {
        RenderCall c;
        c.name = m_Name;
        // Read from the device at draw time, so the values are whatever the pack set just before
        // calling Render.
        g_pGraphMan->m_pd3dDevice->GetViewport(&c.viewport);
        g_pGraphMan->m_pd3dDevice->GetTransform(gfx::TS_VIEW, &c.view);
        g_calls.push_back(c);
        return 1;
    }
    std::string m_Name;
};

// Per-layer capacities for the packs built from them; layer 0 holds only 6 entries, which the
// overflow test depends on.
const int kLayerSizes[6] = {6, 64, 64, 64, 64, 6};

class GraphTest : public ::testing::Test {
protected:
    // Sound is turned off and the client rectangle set before Create, because the windowed back
    // buffer takes its size from m_rcClient. Recording starts only after the device exists.
    void SetUp() override {
        g_calls.clear();
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_bSound = 0;
        g_pGraphMan->m_rcClient = plat::Rect{0, 0, 640, 480};
        // Create returns 1 on success; here it gets 6 layers with the sizes in kLayerSizes.
        ASSERT_EQ(g_pGraphMan->Create(nullptr, 6, kLayerSizes, 0), 1);
        ASSERT_EQ(g_pGraphMan->Initialize3DEnvironment(), gfx::OK);
        ASSERT_NE(g_pGraphMan->m_pd3dDevice, nullptr);
        g_pGraphMan->m_pd3dDevice->GetRecorder()->StartRecording();
        g_pObjMan = new CObjMan;
    }
    void TearDown() override {
        // The object manager is deleted before the graphics manager, and both globals are reset to
        // nullptr so the next SetUp starts from none.
        delete g_pObjMan;
        g_pObjMan = nullptr;
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
    }
    // Registers an object and runs the step that makes it live.
    int Add(CObj* obj) {
        // AddObjectReq only queues the object; Update makes it live. The returned sequence number
        // is what DeleteObjectReq takes.
        int seq = g_pObjMan->AddObjectReq(obj, 0, nullptr, 0);
        g_pObjMan->Update();
        return seq;
    }
    // One step's queueing (fill) and one frame, as the game loop runs them.
    void Frame(const std::function<void()>& fill) {
        // Queueing happens between BeginUpdate and EndUpdate, and BeginUpdate empties the pack
        // lists from the step before. Drawing happens between BeginRender and EndRender.
        g_pGraphMan->BeginUpdate();
        fill();
        g_pGraphMan->EndUpdate();
        g_pGraphMan->BeginRender();
        g_pGraphMan->RenderPacks();
        g_pGraphMan->EndRender();
    }
    // The names in the order Render was called.
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& c : g_calls) n.push_back(c.name);
        return n;
    }
};

// Uses a local manager with its own capture, apart from the fixture's, to see Create's log. Packs
// 0 and 1 get eight layers of fixed sizes whatever sizes are passed in, while packs 2 and 3 and
// the main pack take the six given sizes.
TEST_F(GraphTest, CreateLogsItsStepsAndSizesThePacks) {
    CGraphMan gm;
    gm.m_bSound = 0;
    gm.m_rcClient = plat::Rect{0, 0, 640, 480};
    plat::DebugCapture cap;
    ASSERT_EQ(gm.Create(nullptr, 6, kLayerSizes, 0), 1);
    EXPECT_TRUE(cap.Contains("CGraphMan::Create() : Started. \n"));
    EXPECT_TRUE(cap.Contains("CGraphMan::Create() : Direct3DCreate8() SUCCEED. \n"));
    EXPECT_TRUE(cap.Contains("CGraphMan::BuildDeviceList() :   ---------------------- #4 \n"));
    EXPECT_TRUE(cap.Contains("CGraphMan::BuildDeviceList() : Completed. \n"));
    EXPECT_TRUE(cap.Contains("CGraphMan::Create() : Completed. \n"));
    EXPECT_EQ(gm.m_iPackCount, 4);
    EXPECT_EQ(gm.m_bWindowed, 1);
    EXPECT_EQ(gm.m_pMainPack, &gm.m_MainPack);
    const int small[8] = {16, 32, 32, 256, 256, 64, 32, 32};
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(gm.m_Pack[p].m_Buffer[0].m_iLayerCount, 8);
        for (int l = 0; l < 8; ++l) EXPECT_EQ(gm.m_Pack[p].m_Buffer[0].m_pLayers[l].m_iCapacity, small[l]);
    }
    for (CPackMan* p : {&gm.m_Pack[2], &gm.m_Pack[3], &gm.m_MainPack}) {
        ASSERT_EQ(p->m_Buffer[0].m_iLayerCount, 6);
        for (int l = 0; l < 6; ++l) EXPECT_EQ(p->m_Buffer[0].m_pLayers[l].m_iCapacity, kLayerSizes[l]);
    }
}

// The back buffer follows m_rcClient: after the rectangle grows to 1024 by 768, ResetDevice
// resizes the back buffer, the device viewport and pack 2's viewport.
TEST_F(GraphTest, WindowedDeviceTakesTheClientSizeAndAResizeFollows) {
    gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
    EXPECT_EQ(dev->GetPresentParameters().BackBufferWidth, 640u);
    EXPECT_EQ(dev->GetPresentParameters().BackBufferHeight, 480u);
    EXPECT_EQ(g_pGraphMan->m_d3dpp.EnableAutoDepthStencil, 1);
    EXPECT_NE(g_pGraphMan->m_d3dpp.AutoDepthStencilFormat, gfx::FMT_UNKNOWN);

    g_pGraphMan->m_rcClient = plat::Rect{0, 0, 1024, 768};
    plat::DebugCapture cap;
    ASSERT_EQ(g_pGraphMan->ResetDevice(), gfx::OK);
    EXPECT_TRUE(cap.Contains("** CGraphMan::ResetDevice() : Started. \n"));
    EXPECT_TRUE(cap.Contains("** CGraphMan::ResetDevice() : Completed. \n"));
    EXPECT_EQ(dev->GetPresentParameters().BackBufferWidth, 1024u);
    EXPECT_EQ(dev->GetPresentParameters().BackBufferHeight, 768u);
    gfx::Viewport vp;
    dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 1024u);
    EXPECT_EQ(g_pGraphMan->m_Pack[2].m_Viewport.Width, 1024u);
    EXPECT_EQ(g_pGraphMan->m_Pack[2].m_Viewport.Height, 768u);
}

// With a width of 641, mode 1 gives each half 641 / 2 = 320 columns, pack 3 starting at x 320, so
// column 640 is left out. Mode 2 likewise gives 481 / 2 = 240 rows, leaving row 480 out. Packs 0
// and 1 keep the full client area in every mode.
TEST_F(GraphTest, ViewModesSplitPacksTwoAndThree) {
    g_pGraphMan->m_rcClient = plat::Rect{0, 0, 641, 481};
    struct Case { int mode; gfx::Viewport p2, p3; } cases[] = {
        {0, {0, 0, 641, 481, 0, 1}, {0, 0, 641, 481, 0, 1}},
        {1, {0, 0, 320, 481, 0, 1}, {320, 0, 320, 481, 0, 1}},   // the last column is in neither
        {2, {0, 0, 641, 240, 0, 1}, {0, 240, 641, 240, 0, 1}},
        {7, {0, 0, 641, 481, 0, 1}, {0, 0, 641, 481, 0, 1}},     // unknown modes act as 0
    };
    for (const Case& c : cases) {
        // SetViewMode returns and stores the mode as given, even the unknown 7, while the
        // viewports are laid out as for mode 0.
        EXPECT_EQ(g_pGraphMan->SetViewMode(c.mode), c.mode);
        EXPECT_EQ(g_pGraphMan->m_iViewMode, c.mode);
        const gfx::Viewport& a = g_pGraphMan->m_Pack[2].m_Viewport;
        const gfx::Viewport& b = g_pGraphMan->m_Pack[3].m_Viewport;
        EXPECT_EQ(a.X, c.p2.X) << c.mode;
        EXPECT_EQ(a.Y, c.p2.Y) << c.mode;
        EXPECT_EQ(a.Width, c.p2.Width) << c.mode;
        EXPECT_EQ(a.Height, c.p2.Height) << c.mode;
        EXPECT_EQ(b.X, c.p3.X) << c.mode;
        EXPECT_EQ(b.Y, c.p3.Y) << c.mode;
        EXPECT_EQ(b.Width, c.p3.Width) << c.mode;
        EXPECT_EQ(b.Height, c.p3.Height) << c.mode;
        EXPECT_EQ(g_pGraphMan->m_Pack[0].m_Viewport.Width, 641u);
        EXPECT_EQ(g_pGraphMan->m_Pack[1].m_Viewport.Height, 481u);
    }
}

// Pack 2's projection must have only the five checked entries nonzero; m[2][2] and m[3][2] are
// compared within 1e-7, not exactly.
TEST_F(GraphTest, PackProjectionIsTheFixedPerspective) {
    const gfx::Matrix& p = g_pGraphMan->m_Pack[2].m_matProj;
    float yScale = 1.0f / std::tan(0.7853982f / 2.0f);
    EXPECT_FLOAT_EQ(p.m[0][0], yScale / 1.3333334f);
    EXPECT_FLOAT_EQ(p.m[1][1], yScale);
    EXPECT_NEAR(p.m[2][2], 1.0000072f, 1e-7f);
    EXPECT_EQ(p.m[2][3], 1.0f);
    EXPECT_NEAR(p.m[3][2], -1.0000072f, 1e-7f);
    for (auto [r, c] : {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 3}})
        EXPECT_EQ(p.m[r][c], 0.0f) << r << "," << c;
    EXPECT_EQ(g_pGraphMan->m_Pack[2].m_fFar, 140000.0f);
}

// Layer 0 of pack 2 holds 6 entries, so the seventh AddRender returns 0 and logs the object's
// address, and only the first six draw, in the order they were queued.
TEST_F(GraphTest, LayerOverflowIsLoggedAndTheFirstSixRenderInOrder) {
    std::vector<Drawn*> objs;
    for (int i = 0; i < 7; ++i) {
        objs.push_back(new Drawn("o" + std::to_string(i)));
        Add(objs.back());
    }
    plat::DebugCapture cap;
    std::vector<int> results;
    Frame([&] {
        for (Drawn* o : objs) results.push_back(g_pGraphMan->m_Pack[2].AddRender(0, o));
    });
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
    char line[128];
    // The address is cast to unsigned, so only its low 32 bits go into the eight hex digits.
    std::snprintf(line, sizeof line, "*** CPackMan::AddRender() : ERROR!! -- Table Overflow. : Layer = 0, Object = %08X \n",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(objs[6])));
    EXPECT_TRUE(cap.Contains(line));
    EXPECT_EQ(Names(), (std::vector<std::string>{"o0", "o1", "o2", "o3", "o4", "o5"}));
}

// An object deleted after being queued still counts in the layer's m_iUsed, but Render skips it.
// Render returns 1 here because b drew, and 0 once the list is empty.
TEST_F(GraphTest, DeletedObjectStaysListedButIsSkipped) {
    auto* a = new Drawn("a");
    auto* b = new Drawn("b");
    int seqA = Add(a);
    Add(b);
    g_pGraphMan->BeginUpdate();
    g_pGraphMan->m_Pack[2].AddRender(3, a);
    g_pGraphMan->m_Pack[2].AddRender(3, b);
    // The delete is requested and carried out within the same update, after both entries were
    // queued.
    g_pObjMan->DeleteObjectReq(seqA);
    g_pObjMan->Update();   // a goes at the end of the step
    g_pGraphMan->EndUpdate();
    g_pGraphMan->BeginRender();
    EXPECT_EQ(g_pGraphMan->m_Pack[2].m_Buffer[0].m_pLayers[3].m_iUsed, 2);
    EXPECT_EQ(g_pGraphMan->m_Pack[2].Render(), 1);
    g_pGraphMan->EndRender();
    EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
    // The next step clears the list.
    g_pGraphMan->BeginUpdate();
    EXPECT_EQ(g_pGraphMan->m_Pack[2].m_Buffer[0].m_pLayers[3].m_iUsed, 0);
    g_pGraphMan->EndUpdate();
    // An empty pack renders nothing and says so.
    EXPECT_EQ(g_pGraphMan->m_Pack[2].Render(), 0);
}

// Queueing the same object twice draws it twice. Layer 0 draws before layer 4, in queue order
// within the layer, giving b, a, then a.
TEST_F(GraphTest, TwoEntriesRenderTwiceLayerZeroFirst) {
    auto* a = new Drawn("a");
    auto* b = new Drawn("b");
    Add(a);
    Add(b);
    Frame([&] {
        g_pGraphMan->m_Pack[2].AddRender(4, a);
        g_pGraphMan->m_Pack[2].AddRender(0, b);
        g_pGraphMan->m_Pack[2].AddRender(0, a);
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "a"}));
}

// In mode 1 each half has its own viewport and view. Eye (0, 0, -10) looking at the origin gives a
// view translation of 10 in m[3][2] and an unrotated x axis, m[0][0] = 1. The side-shifted eye2
// turns the view, so its m[0][0] drops below 1.
TEST_F(GraphTest, SplitViewRendersEachObjectOncePerHalf) {
    auto* a = new Drawn("a");
    Add(a);
    g_pGraphMan->SetViewMode(1);
    CVec3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0), eye2(5, 0, -10);
    g_pGraphMan->m_CameraSet.SetView(2, &eye, &at, &up);
    g_pGraphMan->m_CameraSet.SetView(3, &eye2, &at, &up);
    Frame([&] {
        g_pGraphMan->m_Pack[2].AddRender(3, a);
        g_pGraphMan->m_Pack[3].AddRender(3, a);
    });
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].viewport.X, 0u);
    EXPECT_EQ(g_calls[0].viewport.Width, 320u);
    EXPECT_EQ(g_calls[1].viewport.X, 320u);
    EXPECT_EQ(g_calls[0].view.m[3][2], 10.0f);
    EXPECT_EQ(g_calls[0].view.m[0][0], 1.0f);   // each half with its own view
    EXPECT_LT(g_calls[1].view.m[0][0], 1.0f);
}

TEST_F(GraphTest, CameraSetBuildsTheLookAtAndHandsItToThePacks) {
    CVec3 eye(1, 2, 3), at(4, 2, 7), up(0, 1, 0);
    EXPECT_EQ(g_pGraphMan->m_CameraSet.SetView(0, &eye, &at, &up), 1);
    // The expected matrix comes from the same library call on the same vectors, so each element is
    // compared exactly.
    dx::Vector3 e(1, 2, 3), t(4, 2, 7), u(0, 1, 0);
    gfx::Matrix want;
    dx::MatrixLookAtLH(&want, &e, &t, &u);
    for (int i = 0; i < 16; ++i) {
        // SetView for camera 0 stores the matrix in the camera set and copies it into pack 0's
        // buffer and the main pack.
        EXPECT_EQ(g_pGraphMan->m_CameraSet.m_matView[0].m[i], want.Floats()[i]) << i;
        EXPECT_EQ(g_pGraphMan->m_Pack[0].m_Buffer[0].m_matView.Floats()[i], want.Floats()[i]) << i;
        EXPECT_EQ(g_pGraphMan->m_MainPack.m_matView.Floats()[i], want.Floats()[i]) << i;
    }
    EXPECT_EQ(g_pGraphMan->m_CameraSet.m_vTarget[0].z, 7.0f);
    // Only pack 0 and the main pack: pack 2 keeps its own view.
    EXPECT_TRUE(dx::MatrixIsIdentity(&g_pGraphMan->m_Pack[2].m_Buffer[0].m_matView));
    // The view stays across the clearing of a new step.
    g_pGraphMan->BeginUpdate();
    // BeginUpdate clears the queued entries but leaves the view as it was.
    EXPECT_EQ(g_pGraphMan->m_Pack[0].m_Buffer[0].m_matView.m[3][2], want.m[3][2]);
    g_pGraphMan->EndUpdate();
}

// Packs draw in the order 0, 2, 3, 1 inside a single BeginScene and EndScene, whatever order they
// were queued in. In mode 0 pack 3 is skipped, so p3 does not draw.
TEST_F(GraphTest, RenderPacksDrawsPacksInOrderInsideOneScene) {
    auto* a = new Drawn("p0");
    auto* b = new Drawn("p1");
    auto* c = new Drawn("p2");
    auto* d = new Drawn("p3");
    Add(a);
    Add(b);
    Add(c);
    Add(d);
    gfx::NullRecorder* rec = g_pGraphMan->m_pd3dDevice->GetRecorder();
    ASSERT_NE(rec, nullptr);
    auto fill = [&] {
        g_pGraphMan->m_Pack[1].AddRender(0, b);
        g_pGraphMan->m_Pack[3].AddRender(0, d);
        g_pGraphMan->m_Pack[2].AddRender(0, c);
        g_pGraphMan->m_Pack[0].AddRender(0, a);
    };
    Frame(fill);
    EXPECT_EQ(Names(), (std::vector<std::string>{"p0", "p2", "p1"}));
    EXPECT_EQ(rec->beginSceneCount, 1u);
    EXPECT_EQ(rec->endSceneCount, 1u);
    g_calls.clear();
    // Set directly rather than through SetViewMode, so only which packs draw changes, not their
    // viewports.
    g_pGraphMan->m_iViewMode = 2;
    Frame(fill);
    EXPECT_EQ(Names(), (std::vector<std::string>{"p0", "p2", "p3", "p1"}));
}

// A vertex buffer of ten triangles of pre-transformed vertices.
CgmVB* TenTriangles() {
    // The size is 30 vertices of 28 bytes each; the draw fields are then set by hand to match. The
    // caller deletes the returned object.
    CgmVB* vb = g_pGraphMan->CreateVertexBuffer(30 * 28, gfx::USAGE_WRITEONLY, 0x144, gfx::POOL_MANAGED);
    EXPECT_NE(vb, nullptr);
    vb->m_iPrimType = gfx::PT_TRIANGLELIST;
    vb->m_iPrimCount = 10;
    vb->m_iVertexCount = 30;
    vb->m_iStride = 28;
    vb->m_dwFVF = 0x144;
    return vb;
}

TEST_F(GraphTest, VertexBufferRenderPrimitiveCounts) {
    CgmVB* vb = TenTriangles();
    gfx::NullRecorder* rec = g_pGraphMan->m_pd3dDevice->GetRecorder();
    g_pGraphMan->m_pd3dDevice->BeginScene();
    // A max of 0, -1 or at least the count draws all 10 triangles, while 3 and 1 cap the draw.
    // Each draw adds one draw call and its triangles to the global counters, and lists three
    // vertices per triangle.
    struct Case { int max; int drawn; } cases[] = {{0, 10}, {-1, 10}, {3, 3}, {20, 10}, {10, 10}, {1, 1}};
    for (const Case& c : cases) {
        g_iDrawCallCount = 0;
        g_iPrimitiveCount = 0;
        rec->draws.clear();
        EXPECT_EQ(vb->Render(c.max), 1);
        ASSERT_EQ(rec->draws.size(), 1u) << c.max;
        EXPECT_EQ(rec->draws[0].primitiveCount, static_cast<uint32_t>(c.drawn)) << c.max;
        EXPECT_EQ(rec->draws[0].vertices.size(), static_cast<size_t>(c.drawn) * 3);
        EXPECT_EQ(g_iDrawCallCount, 1);
        EXPECT_EQ(g_iPrimitiveCount, c.drawn);
        EXPECT_EQ(rec->draws[0].state.vertexShader, 0x144u);
    }
    // Nothing to draw: 0, no draw, counters unchanged.
    vb->m_iPrimCount = 0;
    rec->draws.clear();
    EXPECT_EQ(vb->Render(0), 0);
    EXPECT_TRUE(rec->draws.empty());
    EXPECT_EQ(g_iDrawCallCount, 1);
    vb->m_iPrimCount = 10;
    vb->m_iStride = 0;
    EXPECT_EQ(vb->Render(0), 0);
    g_pGraphMan->m_pd3dDevice->EndScene();
    delete vb;
}

TEST_F(GraphTest, IndexedRenderUsesTheStartVertexAsBase) {
    CgmVB* vb = TenTriangles();
    uint8_t* p = nullptr;
    ASSERT_EQ(vb->m_pVertexBuffer->Lock(0, 0, &p, 0), gfx::OK);
    for (int i = 0; i < 30; ++i) {
        float x = static_cast<float>(i);
        // Writes each vertex's first float, so vertex i has x equal to i.
        std::memcpy(p + i * 28, &x, 4);
    }
    vb->m_pVertexBuffer->Unlock();
    vb->m_pIndexBuffer = g_pGraphMan->CreateIndexBuffer(6 * 2, 0, gfx::FMT_INDEX16, gfx::POOL_MANAGED);
    ASSERT_NE(vb->m_pIndexBuffer, nullptr);
    ASSERT_EQ(vb->m_pIndexBuffer->m_pIndexBuffer->Lock(0, 0, &p, 0), gfx::OK);
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(p, idx, sizeof idx);
    vb->m_pIndexBuffer->m_pIndexBuffer->Unlock();
    vb->m_iPrimCount = 2;
    vb->m_iVertexCount = 4;
    // Indices 0 to 3 are rebased on vertex 5, giving 5 to 8. The sixth recorded vertex has x 8,
    // the value written for vertex 8, which is the sixth rebased index.
    vb->m_iStartVertex = 5;
    gfx::NullRecorder* rec = g_pGraphMan->m_pd3dDevice->GetRecorder();
    g_iPrimitiveCount = 0;
    EXPECT_EQ(vb->Render(0), 1);
    ASSERT_EQ(rec->draws.size(), 1u);
    EXPECT_TRUE(rec->draws[0].indexed);
    EXPECT_EQ(rec->draws[0].indices, (std::vector<uint32_t>{5, 6, 7, 7, 6, 8}));
    EXPECT_EQ(rec->draws[0].vertices[5].position[0], 8.0f);
    EXPECT_EQ(g_iPrimitiveCount, 2);
    delete vb;   // deletes its index buffer too
}

// When the index buffer has no usable length, Render still returns 1 but draws and counts nothing.
// The first case also logs a line of asterisks.
TEST_F(GraphTest, IndexBufferWithoutLengthOrDeviceBufferDrawsNothing) {
    CgmVB* vb = TenTriangles();
    gfx::NullRecorder* rec = g_pGraphMan->m_pd3dDevice->GetRecorder();
    // An index buffer of length 0: 1, no draw, no count.
    vb->m_pIndexBuffer = new CgmIB;
    EXPECT_NE(vb->m_pIndexBuffer->Create(0, 0, gfx::FMT_INDEX16, gfx::POOL_MANAGED), gfx::OK);   // refused by the device
    g_iDrawCallCount = 0;
    plat::DebugCapture cap;
    EXPECT_EQ(vb->Render(0), 1);
    EXPECT_TRUE(cap.Contains(" **************************** \n"));
    EXPECT_TRUE(rec->draws.empty());
    EXPECT_EQ(g_iDrawCallCount, 0);
    // A device buffer with a recorded length of 0.
    ASSERT_EQ(vb->m_pIndexBuffer->Create(12, 0, gfx::FMT_INDEX16, gfx::POOL_MANAGED), gfx::OK);
    // The device buffer exists, but a recorded length of 0 is enough to skip the draw.
    vb->m_pIndexBuffer->m_uLength = 0;
    EXPECT_EQ(vb->Render(0), 1);
    EXPECT_TRUE(rec->draws.empty());
    EXPECT_EQ(g_iDrawCallCount, 0);
    delete vb;
}

TEST_F(GraphTest, FailedDrawIsLoggedAndStillCounts) {
    CgmVB* vb = TenTriangles();
    // Eleven triangles need 33 vertices and the buffer has 30, so the device refuses. Render logs
    // the returned code and still returns 1 and counts the call.
    vb->m_iPrimCount = 11;   // reaches past the buffer: the device refuses
    plat::DebugCapture cap;
    g_iDrawCallCount = 0;
    EXPECT_EQ(vb->Render(0), 1);
    EXPECT_TRUE(cap.Contains("CgmVB::Render (DrawPrimitive)<ERROR>[8876086C].\n"));
    EXPECT_EQ(g_iDrawCallCount, 1);
    delete vb;
}

// A zero-byte vertex buffer, and an index buffer with a format that is not an index format, each
// give nullptr and a log line.
TEST_F(GraphTest, BufferCreationFailureIsLoggedAndNull) {
    plat::DebugCapture cap;
    EXPECT_EQ(g_pGraphMan->CreateVertexBuffer(0, 0, 0x112, gfx::POOL_MANAGED), nullptr);
    EXPECT_TRUE(cap.Contains("*** CGraphMan::CreateVertexBuffer() : ERROR !! \n"));
    EXPECT_EQ(g_pGraphMan->CreateIndexBuffer(16, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED), nullptr);
    EXPECT_TRUE(cap.Contains("*** CGraphMan::CreateIndexBuffer() : ERROR !! \n"));
}

}  // namespace

// Owners of buffers are move-only: a copy would release the same buffer twice.
static_assert(!std::is_copy_constructible_v<CgmVB> && !std::is_copy_assignable_v<CgmVB> &&
              std::is_nothrow_move_constructible_v<CgmVB> && std::is_nothrow_move_assignable_v<CgmVB>);
// The same holds for index buffer owners and for the pack buffers and layers, which own their
// layer arrays.
static_assert(!std::is_copy_constructible_v<CgmIB> && !std::is_copy_assignable_v<CgmIB> &&
              std::is_nothrow_move_constructible_v<CgmIB> && std::is_nothrow_move_assignable_v<CgmIB>);
static_assert(!std::is_copy_constructible_v<CPackBuffer> && !std::is_copy_assignable_v<CPackBuffer> &&
              std::is_nothrow_move_constructible_v<CPackBuffer> && std::is_nothrow_move_assignable_v<CPackBuffer>);
static_assert(!std::is_copy_constructible_v<CPackLayer> && !std::is_copy_assignable_v<CPackLayer> &&
              std::is_nothrow_move_constructible_v<CPackLayer> && std::is_nothrow_move_assignable_v<CPackLayer>);
// For the pack and graphics managers only copying is ruled out; moving is not checked.
static_assert(!std::is_copy_constructible_v<CPackMan> && !std::is_copy_constructible_v<CGraphMan>);

// The test holds an extra reference on each buffer, so a final Release returning 0 shows that
// every owner released its reference exactly once.
TEST_F(GraphTest, MovedBuffersAreReleasedOnceByTheirLastOwner) {
    CgmVB* vb = TenTriangles();
    vb->m_pIndexBuffer = g_pGraphMan->CreateIndexBuffer(6 * 2, 0, gfx::FMT_INDEX16, gfx::POOL_MANAGED);
    ASSERT_NE(vb->m_pIndexBuffer, nullptr);
    gfx::VertexBuffer* vertices = vb->m_pVertexBuffer;
    gfx::IndexBuffer* indices = vb->m_pIndexBuffer->m_pIndexBuffer;
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    vertices->AddRef();  // the test's own references, to count what the owners release
    indices->AddRef();

    // Moving hands over both buffers and the draw fields, and leaves the source owning no buffer.
    CgmVB moved(std::move(*vb));
    EXPECT_EQ(vb->m_pVertexBuffer, nullptr);
    EXPECT_EQ(vb->m_pIndexBuffer, nullptr);
    EXPECT_EQ(moved.m_pVertexBuffer, vertices);
    EXPECT_EQ(moved.m_iPrimCount, 10);
    EXPECT_EQ(moved.m_iStride, 28);
    delete vb;  // owns nothing any more

    // Moved over an owner of another buffer: that one is released, this one goes across.
    CgmVB* other = TenTriangles();
    gfx::VertexBuffer* replaced = other->m_pVertexBuffer;
    replaced->AddRef();
    *other = std::move(moved);
    EXPECT_EQ(moved.m_pVertexBuffer, nullptr);
    EXPECT_EQ(other->m_pVertexBuffer, vertices);
    ASSERT_NE(other->m_pIndexBuffer, nullptr);
    EXPECT_EQ(other->m_pIndexBuffer->m_pIndexBuffer, indices);
    // replaced had the owner's reference and the test's; 0 here shows the assignment dropped the
    // owner's.
    EXPECT_EQ(replaced->Release(), 0u);
    delete other;
    EXPECT_EQ(vertices->Release(), 0u);
    EXPECT_EQ(indices->Release(), 0u);
}

// Moving a pack buffer hands over its layer array, count and sequence, leaving the source with no
// layers. Assignment swaps c's one layer for b's three, and SetLayerSize still works on the layers
// it received.
TEST_F(GraphTest, MovedPackBufferTakesItsLayers) {
    CPackBuffer a;
    a.SetLayerCount(3);
    ASSERT_EQ(a.SetLayerSize(1, 4), 1);
    a.m_iSequence = 7;
    CPackBuffer b(std::move(a));
    EXPECT_EQ(a.m_pLayers, nullptr);
    EXPECT_EQ(a.m_iLayerCount, 0);
    ASSERT_EQ(b.m_iLayerCount, 3);
    EXPECT_EQ(b.m_pLayers[1].m_iCapacity, 4);
    EXPECT_EQ(b.m_iSequence, 7);
    CPackBuffer c;
    c.SetLayerCount(1);
    c = std::move(b);
    EXPECT_EQ(b.m_pLayers, nullptr);
    ASSERT_EQ(c.m_iLayerCount, 3);
    EXPECT_EQ(c.m_pLayers[1].m_iCapacity, 4);
    EXPECT_EQ(c.SetLayerSize(2, 2), 1);
}
