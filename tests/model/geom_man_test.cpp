// The model manager on the null device: loading by name, the buffers of each surface, the
// failures and the retries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "engine/effect/effect_draw.h"
#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "engine/loader/load_thread.h"
#include "engine/loader/manager_target.h"
#include "engine/model/geom_man.h"
#include "engine/tex/tex_man.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"
#include "tests/model/model_fixtures.h"
#include "platform/sys/math_constants.h"

using namespace fixture;

namespace {

const int kLayerSizes[6] = {6, 64, 64, 64, 64, 6};

// A square (two triangles, texture 0) in the root frame and a point set of three lights in a
// child frame.
BsoSpec SquareAndLights() {
    BsoSpec spec = SquareModel(2.0f);
    spec.textures = {"tex.dds", "lamp.dds"};
    FrameSpec child;
    child.name = "lights";
    child.parent = 0x10000000u | 0;
    SurfaceSpec lights;
    lights.name = "lamps";
    lights.texture = 1;
    lights.vertices = {Vertex(5, 6, 7), Vertex(8, 9, 10), Vertex(11, 12, 13)};
    child.surfaces.push_back(lights);
    spec.frames[0].child = 0x10000000u | 1;
    spec.frames.push_back(child);
    return spec;
}

class GeomManTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_bSound = 0;
        g_pGraphMan->m_rcClient = plat::Rect{0, 0, 640, 480};
        ASSERT_EQ(g_pGraphMan->Create(nullptr, 6, kLayerSizes, 0), 1);
        ASSERT_EQ(g_pGraphMan->Initialize3DEnvironment(), gfx::OK);
        g_pGraphMan->m_pd3dDevice->GetRecorder()->StartRecording();
        g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
        man = g_pGraphMan->m_pGeomMan;
        ASSERT_NE(man, nullptr);
    }
    void TearDown() override {
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
    }
    void Write(const std::string& name, const BsoSpec& spec) { dir.Write("Media\\DATA\\" + name, BuildBso(spec)); }
    CGeomManEntry* Entry(const char* name) { return man->GetEntry(man->Find(name)); }

    TempProgramDir dir;
    CGeomMan* man = nullptr;
};

}  // namespace

TEST_F(GeomManTest, TheGraphicsManagerMakesSixtyFourFreeEntries) {
    EXPECT_EQ(man->m_iCapacity, 64);
    for (int i = 0; i < man->m_iCapacity; ++i) EXPECT_EQ(man->m_pEntries[i].m_iState, -1);
    EXPECT_EQ(GetGeomMan(), man);
}

TEST_F(GeomManTest, LoadBuildsABufferPairPerSurfaceFromTheFile) {
    Write("PLANE\\000001.BSO", SquareAndLights());
    plat::DebugCapture log;
    ASSERT_EQ(man->NewLoad("PLANE\\000001.BSO"), 1);
    EXPECT_TRUE(log.Contains("*** CGeomMan::NewLoad() : Completed. \n"));
    CGeomManEntry* e = Entry("PLANE\\000001.BSO");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_iState, 1);
    EXPECT_STREQ(e->m_szSubDir, "PLANE");
    EXPECT_EQ(e->m_iFrameCount, 2);
    EXPECT_EQ(e->m_iSurfaceCount, 2);
    EXPECT_EQ(e->m_iTextureCount, 2);
    EXPECT_EQ(e->m_pUserData, nullptr);
    EXPECT_EQ(man->GetUserData("PLANE\\000001.BSO"), nullptr);

    // The square: 4 vertices and 6 indices, drawn as 2 triangles.
    const CGeomManSurface& sq = e->m_pSurfaces[0];
    EXPECT_EQ(sq.iVertexCount, 4);
    EXPECT_EQ(sq.iIndexCount, 6);
    EXPECT_EQ(sq.iTexture, 0);
    ASSERT_NE(sq.pVB, nullptr);
    ASSERT_NE(sq.pIB, nullptr);
    EXPECT_EQ(sq.pVB->m_pIndexBuffer, sq.pIB);
    EXPECT_EQ(sq.pVB->m_iPrimType, gfx::PT_TRIANGLELIST);
    EXPECT_EQ(sq.pVB->m_iPrimCount, 2);
    EXPECT_EQ(sq.pVB->m_iStride, 32);
    EXPECT_EQ(sq.pVB->m_dwFVF, 0x112u);
    EXPECT_EQ(sq.pIB->m_iIndexCount, 6);
    EXPECT_EQ(e->m_Geom.GetSurface(0)->pVB, sq.pVB);

    // The lights: a point list of 3 points without an index buffer.
    const CGeomManSurface& pts = e->m_pSurfaces[1];
    EXPECT_EQ(pts.iVertexCount, 3);
    EXPECT_EQ(pts.iIndexCount, 0);
    EXPECT_EQ(pts.pIB, nullptr);
    ASSERT_NE(pts.pVB, nullptr);
    EXPECT_EQ(pts.pVB->m_iPrimType, gfx::PT_POINTLIST);
    EXPECT_EQ(pts.pVB->m_iPrimCount, 3);
    gfx::BufferDesc desc;
    pts.pVB->m_pVertexBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.usage & gfx::USAGE_POINTS, gfx::USAGE_POINTS);

    // The buffers hold the file's data of each surface, in order.
    CBsoVertex v[3];
    std::memcpy(v, pts.pVB->m_pVertexBuffer->Data().data(), sizeof v);
    EXPECT_EQ(v[2].x, 11.0f);
    EXPECT_EQ(v[2].z, 13.0f);
    std::memcpy(v, sq.pVB->m_pVertexBuffer->Data().data(), sizeof(CBsoVertex));
    EXPECT_EQ(v[0].x, -2.0f);
    uint16_t idx[6];
    std::memcpy(idx, sq.pIB->m_pIndexBuffer->Data().data(), sizeof idx);
    EXPECT_EQ(idx[4], 2);
    EXPECT_EQ(idx[5], 3);

    // Drawing a surface draws its triangles.
    gfx::NullRecorder* rec = g_pGraphMan->m_pd3dDevice->GetRecorder();
    rec->Forget();
    EXPECT_EQ(sq.pVB->Render(0), 1);
    ASSERT_EQ(rec->draws.size(), 1u);
    EXPECT_EQ(rec->draws[0].primitiveCount, 2u);
    EXPECT_EQ(rec->draws[0].vertices.size(), 6u);
    EXPECT_EQ(rec->draws[0].vertices[5].position[0], -2.0f);

    // The textures were asked of the texture manager; the surface list was built.
    EXPECT_TRUE(log.Contains("CTexMan::NewLoad() : Started. file = tex.dds"));
    EXPECT_TRUE(log.Contains("CTexMan::NewLoad() : Started. file = lamp.dds"));
    EXPECT_TRUE(log.Contains("    ****** CSurfaceList::Create() : Started. SurfaceNum = 2 \n"));
    EXPECT_TRUE(log.Contains("        ----- : name=square, count=6 \n"));
    EXPECT_TRUE(log.Contains("        POINT : name=lamps, count=3, Point=( 5.000000, 6.000000, 7.000000 ) \n"));
    ASSERT_NE(e->m_pSurfaceList, nullptr);
    EXPECT_EQ(e->m_pSurfaceList->m_Items.size(), 2u);
}

TEST_F(GeomManTest, NamesMatchWithoutCaseAndLoadOnce) {
    Write("000001.BSO", SquareModel());
    ASSERT_EQ(man->NewLoad("000001.BSO"), 1);
    const int index = man->Find("000001.BSO");
    // The file is gone: a second load must not read it again.
    std::filesystem::remove(dir.Dir() + "Media/DATA/000001.BSO");
    plat::DebugCapture log;
    EXPECT_EQ(man->NewLoad("000001.bso"), 1);
    EXPECT_EQ(man->Find("000001.bso"), index);
    EXPECT_FALSE(log.Contains("CGeomManEntry::Load() : Started."));
    int used = 0;
    for (int i = 0; i < man->m_iCapacity; ++i) used += man->m_pEntries[i].m_iState >= 0;
    EXPECT_EQ(used, 1);
    EXPECT_EQ(man->Find("000001"), -1);   // the whole name only
}

// A name is looked up every frame; once its entry is freed and the name given to another
// entry, the lookup follows it there, in any letter case.
TEST_F(GeomManTest, ANameFreedAndNamedAgainIsFoundAtItsNewEntry) {
    ASSERT_EQ(man->NewLoad("A.SCN"), 1);
    ASSERT_EQ(man->NewLoad("B.SCN"), 1);
    ASSERT_EQ(man->Find("a.scn"), 0);
    ASSERT_EQ(man->Find("b.scn"), 1);
    man->UnloadFree("A.SCN");
    man->UnloadFree("B.SCN");
    EXPECT_EQ(man->Find("b.scn"), -1);
    EXPECT_EQ(man->FindLoaded("B.SCN"), nullptr);
    ASSERT_EQ(man->NewLoad("B.SCN"), 1);   // the first free entry
    ASSERT_EQ(man->NewLoad("A.SCN"), 1);
    EXPECT_EQ(man->Find("b.scn"), 0);
    EXPECT_EQ(man->Find("A.scn"), 1);
}

TEST_F(GeomManTest, OtherExtensionsAreNamedButNotRead) {
    plat::DebugCapture log;
    EXPECT_EQ(man->NewLoad("PLANE\\ANIM.SCN"), 1);
    CGeomManEntry* e = Entry("plane\\anim.scn");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_iState, 0);
    EXPECT_EQ(e->m_iSurfaceCount, 0);
    EXPECT_TRUE(log.Contains("  *** CGeomManEntry::Load() : Completed. Filename = PLANE\\ANIM.SCN \n"));
    // No '.' fourth from the end: not loadable at all.
    EXPECT_EQ(man->NewLoad("MODEL.X"), 0);
    EXPECT_TRUE(log.Contains("*** CGeomMan::NewLoad() : Failed. \n"));
}

TEST_F(GeomManTest, AMissingOrRefusedFileFailsAndCanBeRetried) {
    struct Case { const char* what; std::vector<uint8_t> file; } cases[] = {
        {"missing", {}},
        {"bad magic", [] { BsoSpec s = SquareModel(); s.magic = "BAZE"; return BuildBso(s); }()},
        {"truncated", [] { std::vector<uint8_t> f = BuildBso(SquareModel()); f.resize(f.size() - 5); return f; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.file.empty()) dir.Write("Media\\DATA\\BAD.BSO", c.file);
        plat::DebugCapture log;
        EXPECT_EQ(man->NewLoad("BAD.BSO"), 0);
        EXPECT_TRUE(log.Contains("*** CGeomMan::NewLoad() : Failed. \n"));
        CGeomManEntry* e = Entry("BAD.BSO");
        ASSERT_NE(e, nullptr);
        // Named, empty and harmless to walk.
        EXPECT_EQ(e->m_iState, 0);
        EXPECT_EQ(e->m_iSurfaceCount, 0);
        EXPECT_EQ(e->m_iFrameCount, 0);
        EXPECT_EQ(e->m_pSurfaces, nullptr);
        EXPECT_EQ(e->m_Geom.UpdateMatrices(), 0);
        // A good file in its place loads on the next call.
        Write("BAD.BSO", SquareAndLights());
        EXPECT_EQ(man->NewLoad("BAD.BSO"), 1);
        EXPECT_EQ(e->m_iSurfaceCount, 2);
        EXPECT_EQ(man->UnloadFree("BAD.BSO"), 1);
        std::filesystem::remove(dir.Dir() + "Media/DATA/BAD.BSO");
    }
}

TEST_F(GeomManTest, ABufferThatCannotBeMadeLeavesNothingBehind) {
    // Without a device no buffer can be made: the index buffer of a square (#1), the vertex
    // buffer of a point set (#2).
    BsoSpec points = SquareAndLights();
    std::swap(points.frames[0].surfaces, points.frames[1].surfaces);
    struct Case { const char* name; BsoSpec spec; const char* error; } cases[] = {
        {"SQUARE.BSO", SquareAndLights(), "*** CGeomManEntry::Load() : ERROR!! #1  Filename = SQUARE.BSO \n"},
        {"POINTS.BSO", points, "*** CGeomManEntry::Load() : ERROR!! #2  Filename = POINTS.BSO \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.spec);
        gfx::Device* device = g_pGraphMan->m_pd3dDevice;
        g_pGraphMan->m_pd3dDevice = nullptr;
        plat::DebugCapture log;
        EXPECT_EQ(man->NewLoad(c.name), 0);
        g_pGraphMan->m_pd3dDevice = device;
        EXPECT_TRUE(log.Contains(c.error)) << log.All();
        EXPECT_TRUE(log.Contains("*** CGeomMan::NewLoad() : Failed. \n"));
        CGeomManEntry* e = Entry(c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_iState, 0);
        EXPECT_EQ(e->m_iSurfaceCount, 0);
        EXPECT_EQ(e->m_pSurfaces, nullptr);
        EXPECT_EQ(e->m_Geom.GetSurfaceCount(), 0);
        // With the device back the same entry loads in full.
        EXPECT_EQ(man->NewLoad(c.name), 1);
        EXPECT_EQ(e->m_iSurfaceCount, 2);
        EXPECT_NE(e->m_pSurfaces[0].pVB, nullptr);
        EXPECT_NE(e->m_pSurfaces[1].pVB, nullptr);
    }
}

TEST_F(GeomManTest, UnloadFreeUnloadAllAndAFullTable) {
    man->Create(2);
    Write("A.BSO", SquareModel());
    Write("B.BSO", SquareModel());
    Write("C.BSO", SquareModel());
    EXPECT_EQ(man->NewLoad("A.BSO"), 1);
    EXPECT_EQ(man->NewLoad("B.BSO"), 1);
    plat::DebugCapture log;
    EXPECT_EQ(man->NewLoad("C.BSO"), 0);
    EXPECT_TRUE(log.Contains("*** CGeomMan::NewLoad() : Completed. (Already Loaded...) \n"));
    EXPECT_EQ(man->NewLoad(""), 0);
    EXPECT_EQ(man->NewLoad(nullptr), 0);

    EXPECT_EQ(man->UnloadFree("a.bso"), 1);
    EXPECT_TRUE(log.Contains("*** CGeomManEntry::Unload() :   Check #05. \n"));
    EXPECT_EQ(man->Find("A.BSO"), -1);
    EXPECT_EQ(man->UnloadFree("A.BSO"), 0);
    EXPECT_EQ(man->UnloadFree(""), 0);
    EXPECT_EQ(man->NewLoad("C.BSO"), 1);   // the freed entry is used again

    EXPECT_EQ(man->UnloadAll(), 1);
    for (int i = 0; i < man->m_iCapacity; ++i) EXPECT_EQ(man->m_pEntries[i].m_iState, -1);

    // A name that does not fit an entry is refused rather than cut.
    const std::string longName(70, 'X');
    EXPECT_EQ(man->NewLoad((longName + ".BSO").c_str()), 0);
}

TEST_F(GeomManTest, PointSetsDrawAsSpritesScaledByTheProjection) {
    Write("LIGHTS.BSO", SquareAndLights());
    ASSERT_EQ(man->NewLoad("LIGHTS.BSO"), 1);
    CgmVB* points = Entry("LIGHTS.BSO")->m_pSurfaces[1].pVB;
    gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
    const struct { float m11; float scaleC; } cases[] = {{1.81f, 1.0f}, {0.905f, 4.0f}};
    for (const auto& c : cases) {
        gfx::Matrix proj;
        dx::MatrixIdentity(&proj);
        proj.m[0][0] = c.m11;
        dev->SetTransform(gfx::TS_PROJECTION, &proj);
        points->m_iStartVertex = 2;   // left over from elsewhere: the sprites start at 0
        gfx::NullRecorder* rec = dev->GetRecorder();
        rec->Forget();
        ASSERT_EQ(DrawPointSprites(points, 3.0f, 1.5f), 1);
        ASSERT_EQ(rec->draws.size(), 1u);
        const gfx::RecordedDraw& d = rec->draws[0];
        EXPECT_EQ(d.type, gfx::PT_POINTLIST);
        ASSERT_EQ(d.vertices.size(), 3u);
        EXPECT_EQ(d.vertices[0].position[0], 5.0f);
        EXPECT_EQ(d.state.RS(gfx::RS_POINTSPRITEENABLE), 1u);
        EXPECT_EQ(d.state.RS(gfx::RS_POINTSCALEENABLE), 1u);
        EXPECT_FLOAT_EQ(d.state.RSFloat(gfx::RS_POINTSIZE), 3.0f);
        EXPECT_FLOAT_EQ(d.state.RSFloat(gfx::RS_POINTSIZE_MIN), 1.5f);
        EXPECT_FLOAT_EQ(d.state.RSFloat(gfx::RS_POINTSCALE_A), 0.0f);
        EXPECT_FLOAT_EQ(d.state.RSFloat(gfx::RS_POINTSCALE_B), 0.0f);
        EXPECT_NEAR(d.state.RSFloat(gfx::RS_POINTSCALE_C), c.scaleC, 1e-5f);
        EXPECT_EQ(dev->State().RS(gfx::RS_POINTSPRITEENABLE), 0u);
        EXPECT_EQ(dev->State().RS(gfx::RS_POINTSCALEENABLE), 0u);
    }
}

TEST_F(GeomManTest, ALoadedSurfaceHidesTheSunFromTheCamera) {
    // A 2 x 2 square at z = 0 whose normals point away from the camera at z = -5.
    BsoSpec spec = SquareModel(1.0f);
    for (CBsoVertex& v : spec.frames[0].surfaces[0].vertices) v.nz = 1.0f;
    Write("WING.BSO", spec);
    ASSERT_EQ(man->NewLoad("WING.BSO"), 1);
    const CGeomManSurface& s = Entry("WING.BSO")->m_pSurfaces[0];
    gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
    gfx::Matrix view, proj, identity;
    dx::MatrixTranslation(&view, 0, 0, 5);
    dx::MatrixPerspectiveFovLH(&proj, plat::kPiF / 2, 1.0f, 1.0f, 100.0f);
    dx::MatrixIdentity(&identity);
    dev->SetTransform(gfx::TS_VIEW, &view);
    dev->SetTransform(gfx::TS_PROJECTION, &proj);
    // The direction is followed from the camera for its own length.
    const struct { const char* what; dx::Vector3 sun; int hidden; } cases[] = {
        {"sun behind the square", dx::Vector3(0.5f, 0.5f, 10.0f), 1},
        {"sun beside the square", dx::Vector3(6.0f, 0.0f, 10.0f), 0},
        {"direction too short to reach the square", dx::Vector3(0.05f, 0.05f, 1.0f), 0},
        {"sun behind the camera", dx::Vector3(0.0f, 0.0f, -10.0f), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestMeshPointHidden(s.pVB, s.iVertexCount, s.pIB, s.iIndexCount, &c.sun, &identity), c.hidden) << c.what;
    EXPECT_EQ(TestMeshPointHidden(nullptr, 4, s.pIB, 6, &cases[0].sun, &identity), 0);
    EXPECT_EQ(TestMeshPointHidden(s.pVB, 4, nullptr, 6, &cases[0].sun, &identity), 0);
}

// The pre-loader reads a model's file on its own thread; the buffers are made from what it
// read when the game thread loads the name, without reading the file again.
TEST_F(GeomManTest, PreloadedModelIsBuiltFromTheFileReadAhead) {
    Write("PRE.BSO", SquareAndLights());
    CManagerLoadTarget target;
    SetLoadTarget(&target);
    const char* names[] = {"G PRE.BSO", "G GONE.BSO"};
    {
        CLoadThread loader(2, names);
        while (!loader.IsDone()) std::this_thread::yield();
    }
    SetLoadTarget(nullptr);
    CGeomManEntry* e = Entry("pre.bso");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_iState, 0);          // named, not built off the game thread
    EXPECT_TRUE(e->m_bPending);
    EXPECT_EQ(e->m_pSurfaces, nullptr);

    // The file is gone now: the load still succeeds from what was read ahead.
    ASSERT_TRUE(plat::RemoveFile("Media\\DATA\\PRE.BSO"));
    ASSERT_EQ(man->NewLoad("PRE.BSO"), 1);
    EXPECT_EQ(e->m_iState, 1);
    EXPECT_FALSE(e->m_bPending);
    ASSERT_NE(e->m_pSurfaces, nullptr);
    EXPECT_EQ(e->m_pSurfaces[0].iVertexCount, 4);
    uint8_t* v = nullptr;
    ASSERT_EQ(e->m_pSurfaces[0].pVB->m_pVertexBuffer->Lock(0, 0, &v, gfx::LOCK_READONLY), gfx::OK);
    float first[3];
    std::memcpy(first, v, sizeof first);
    e->m_pSurfaces[0].pVB->m_pVertexBuffer->Unlock();
    const BsoSpec spec = SquareAndLights();
    EXPECT_EQ(first[0], spec.frames[0].surfaces[0].vertices[0].x);
    EXPECT_EQ(first[1], spec.frames[0].surfaces[0].vertices[0].y);

    // A model whose file could not be read stays named and fails on its load.
    EXPECT_EQ(man->NewLoad("GONE.BSO"), 0);
}
