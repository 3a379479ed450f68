/*
 * Tests for CGeomData reading BSO model files, first from memory through ReadBsoMemory and then
 * from disk through ReadBso, OpenVertexData and ReadSurfaceData. BuildBso turns a BsoSpec into
 * file bytes. Each test checks what the reader keeps: the header version, frames with their links,
 * render states and local matrices, surfaces, texture names, and the data offset where vertex and
 * index data begin. A refused file must leave the model empty and log an error. Surface data are
 * read later from that offset into buffers the caller supplies, after OpenVertexData.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/model/geom_data.h"
#include "engine/model/render_state_ids.h"
#include "platform/sys/debug_output.h"
#include "tests/model/model_fixtures.h"

using namespace fixture;

namespace {

// Reads with a null third argument; 1 means the file was accepted and 0 means it was refused.
int Read(CGeomData& g, const std::vector<uint8_t>& file) {
    return g.ReadBsoMemory(file.data(), file.size(), nullptr);
}

// Two frames, root with a child; the child has two surfaces (a triangle and a point set).
BsoSpec TwoFrameModel(uint32_t version) {
    BsoSpec spec;
    spec.version = version;
    spec.textures = {"a.dds", "sixteen_chars.dd"};
    FrameSpec root;
    root.name = "body";
    root.child = 1;
    // The raw values 59 and 124 are file render-state ids. Test 55 checks what
    // TranslateRenderState turns them into.
    root.states[0][0] = 59;  // alpha blend enable
    root.states[0][1] = 1;
    root.states[1][0] = 124;  // z enable
    root.states[1][1] = 0;
    SurfaceSpec tri;
    tri.name = "hull";
    tri.texture = 1;
    // These flags come back unchanged in dwFlags, so both bits must survive the read.
    tri.flags = SURF_ENVMAP_MID | SURF_WIRE;
    tri.vertices = {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)};
    tri.indices = {0, 1, 2};
    root.surfaces.push_back(tri);
    FrameSpec child;
    child.name = "gear";
    child.parent = 1;
    SurfaceSpec pts;
    pts.name = "lights";
    pts.vertices = {Vertex(5, 6, 7), Vertex(8, 9, 10)};
    child.surfaces.push_back(pts);
    // A surface with no vertices and no indices. It still counts as a surface, and reading its
    // data later succeeds with nothing to copy.
    SurfaceSpec empty;
    empty.name = "nothing";
    child.surfaces.push_back(empty);
    spec.frames = {root, child};
    return spec;
}

}  // namespace

// The header version picks the layout. From 0x300 up, each frame carries a 32-byte render-state
// block. From 0x400 up, each surface record grows from 40 to 48 bytes.
TEST(BsoRead, VersionsDecideStatesSurfaceSizeAndDataOffset) {
    struct Case { uint32_t version; bool states; uint32_t surfaceSize; } cases[] = {
        {0x2FF, false, 40}, {0x300, true, 40}, {0x3FF, true, 40}, {0x400, true, 48}, {0x500, true, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const BsoSpec spec = TwoFrameModel(c.version);
        const std::vector<uint8_t> file = BuildBso(spec);
        CGeomData g;
        ASSERT_EQ(Read(g, file), 1);
        EXPECT_EQ(g.GetVersion(), c.version);
        ASSERT_EQ(g.GetFrameCount(), 2);
        ASSERT_EQ(g.GetSurfaceCount(), 3);
        ASSERT_EQ(g.GetTextureCount(), 2);
        // 32 + 16 x textures + per frame (104 [+ 32] + surfaces x size)
        const uint32_t expected = 32 + 16 * 2 + 2 * (104 + (c.states ? 32 : 0)) + 3 * c.surfaceSize;
        // Worked case for 0x400: 32 + 32 + 2 x (104 + 32) + 3 x 48 = 480. For 0x2FF it is 32 + 32
        // + 2 x 104 + 3 x 40 = 392.
        EXPECT_EQ(g.GetDataOffset(), expected);
        // The vertex data really start there: the first vertex of the first surface.
        float x1;
        // The second vertex of "hull" is (1, 0, 0). Its x sits 32 bytes past the offset, so each
        // vertex record takes 32 bytes and x comes first.
        std::memcpy(&x1, file.data() + expected + 32, 4);
        EXPECT_EQ(x1, 1.0f);

        const CBsoFrame* root = g.GetFrame(0);
        if (c.states) {
            EXPECT_EQ(root->dwStates[0][0], rs::ALPHABLENDENABLE);
            EXPECT_EQ(root->dwStates[0][1], 1u);
            EXPECT_EQ(root->dwStates[1][0], rs::ZENABLE);
            // The file has only two state pairs. The third slot must read back as zero, not as
            // leftover data.
            EXPECT_EQ(root->dwStates[2][0], 0u);
        } else {
            // Before 0x300 there is no state block, and every pair stays zero.
            for (auto& p : root->dwStates) {
                EXPECT_EQ(p[0], 0u);
                EXPECT_EQ(p[1], 0u);
            }
        }
        const CBsoSurface* hull = g.GetSurface(0);
        EXPECT_STREQ(hull->szName, "hull");
        EXPECT_EQ(hull->iTexture, 1);
        EXPECT_EQ(hull->dwFlags, SURF_ENVMAP_MID | SURF_WIRE);
        EXPECT_EQ(hull->dwVertexCount, 3u);
        EXPECT_EQ(hull->dwIndexCount, 3u);
        EXPECT_EQ(hull->iFrame, 0);
        // dwReserved1 exists only in the 48-byte record. dwReserved3 is read in both sizes.
        EXPECT_EQ(hull->dwReserved1, c.surfaceSize == 48 ? 0x66u : 0u);
        EXPECT_EQ(hull->dwReserved3, 0x88u);
        const CBsoSurface* lights = g.GetSurface(1);
        EXPECT_EQ(lights->dwIndexCount, 0u);  // a point set
        EXPECT_EQ(lights->dwVertexCount, 2u);
        // A surface given no texture reads back as -1.
        EXPECT_EQ(lights->iTexture, -1);
        EXPECT_EQ(lights->iFrame, 1);
        EXPECT_EQ(g.GetFrameSurfaceCount(1), 2);
        // A frame lists global surface indices, numbered across all frames in file order. The
        // child's two surfaces follow the root's single one, so they are 1 and 2.
        EXPECT_EQ(g.GetFrame(1)->surfaces, (std::vector<int>{1, 2}));
        EXPECT_STREQ(g.GetTextureName(1), "sixteen_chars.dd");
        // Each accessor refuses an index past the end or below zero, returning nullptr or 0.
        EXPECT_EQ(g.GetTextureName(2), nullptr);
        EXPECT_EQ(g.GetTextureName(-1), nullptr);
        EXPECT_EQ(g.GetFrame(2), nullptr);
        EXPECT_EQ(g.GetFrameSurfaceCount(-1), 0);
        EXPECT_EQ(g.GetRoot(), 0);
    }
}

// A link keeps only its low 28 bits as a frame number. A stored value of 0 means no link, so bit
// 28 is what lets a link name frame 0.
TEST(BsoRead, LinksUseTheLow28BitsAndTheFirstParentlessFrameIsRoot) {
    BsoSpec spec;
    for (int i = 0; i < 4; ++i) spec.frames.push_back(FrameSpec());
    spec.frames[0].parent = 7 | 0x10000000;  // not a root: its parent link is not 0
    spec.frames[0].parent = 0x10000002;
    spec.frames[1].child = 0x10000003;  // bit 28 set, frame 3
    spec.frames[1].position[0] = 10;
    // Only the low bits count here: 0xF0000001 still names frame 1.
    spec.frames[3].parent = 0xF0000001;
    spec.frames[3].sibling = 0x20000000 | 2;  // top bits ignored: frame 2
    spec.frames[2].parent = 1;
    spec.frames[2].position[1] = 5;
    CGeomData g;
    ASSERT_EQ(Read(g, BuildBso(spec)), 1);
    // Frame 0's parent link is non-zero. That makes frame 1 the first frame with a zero parent
    // link, so frame 1 is the root.
    EXPECT_EQ(g.GetRoot(), 1);
    ASSERT_EQ(g.UpdateMatrices(), 1);
    // Frame 2 is the child's sibling, so its parent is frame 1 too.
    const dx::Matrix* w2 = g.GetWorldMatrix(2);
    // World translation adds up down the tree. Frame 2's own (0, 5) plus frame 1's (10, 0) gives
    // (10, 5).
    EXPECT_FLOAT_EQ(w2->m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(w2->m[3][1], 5.0f);
    EXPECT_FLOAT_EQ(g.GetWorldMatrix(3)->m[3][0], 10.0f);
    // Only four frames exist, so index 4 has no world matrix.
    EXPECT_EQ(g.GetWorldMatrix(4), nullptr);
}

// A tag in brackets is stripped only at the start of a surface name. Its closing ']' must fall
// within the 16-byte name field, and its first character must not be a digit.
TEST(BsoRead, BracketTagsComeOffSurfaceNames) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"[tag]wing", "wing"},
        {"[1tag]wing", "[1tag]wing"},   // a tag starting with a digit stays
        {"[]x", "x"},
        {"[notclosed", "[notclosed"},
        {"plain", "plain"},
        {"[abcdefghijklmn]", ""},       // the ']' is the 16th character
        {"wing[x]", "wing[x]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        BsoSpec spec = SquareModel();
        spec.frames[0].surfaces[0].name = c.in;
        CGeomData g;
        ASSERT_EQ(Read(g, BuildBso(spec)), 1);
        EXPECT_STREQ(g.GetSurface(0)->szName, c.out);
    }
}

// Each name exactly fills its file field: 32 bytes for a frame, 16 for a surface or texture. It
// must still come back as a terminated string of full length.
TEST(BsoRead, NamesFillingTheirFieldAreTerminated) {
    BsoSpec spec = SquareModel();
    spec.frames[0].name = std::string(32, 'F');
    spec.frames[0].surfaces[0].name = std::string(16, 'S');
    spec.textures[0] = std::string(16, 'T');
    CGeomData g;
    ASSERT_EQ(Read(g, BuildBso(spec)), 1);
    EXPECT_EQ(std::string(g.GetFrame(0)->szName), std::string(32, 'F'));
    EXPECT_EQ(std::string(g.GetSurface(0)->szName), std::string(16, 'S'));
    EXPECT_EQ(std::string(g.GetTextureName(0)), std::string(16, 'T'));
}

TEST(BsoRead, RenderStateTranslation) {
    struct Case { uint32_t id; uint32_t state; } cases[] = {
        {57, rs::ZFUNC}, {64, rs::ZWRITEENABLE}, {92, rs::LIGHTING}, {109, 127}, {128, rs::CULLMODE},
        {129, rs::TEXTUREFACTOR}, {130, rs::ZBIAS}, {134, rs::MULTISAMPLEMASK},
        {0, 0}, {56, 0}, {75, 0}, {104, 0}, {131, 0},
    };
    // Ids that no render state is assigned to translate to 0. Ids past 134 are refused outright,
    // as a case in test 254 shows.
    for (const auto& c : cases) EXPECT_EQ(CGeomData::TranslateRenderState(c.id), c.state) << c.id;
}

// File id 130 is the z-bias state. On a device forced to report no z bias, each pair becomes
// ZENABLE with its value inverted: 1 becomes 0 and 0 becomes 1.
TEST(BsoRead, ZBiasBecomesZEnableOnADeviceWithoutIt) {
    BsoSpec spec = SquareModel();
    spec.version = 0x300;
    spec.frames[0].states[0][0] = 130;
    spec.frames[0].states[0][1] = 1;
    spec.frames[0].states[1][0] = 130;
    spec.frames[0].states[1][1] = 0;
    const std::vector<uint8_t> file = BuildBso(spec);
    {
        CGeomData::ForceDeviceZBias(0);
        CGeomData g;
        ASSERT_EQ(Read(g, file), 1);
        EXPECT_EQ(g.GetFrame(0)->dwStates[0][0], rs::ZENABLE);
        EXPECT_EQ(g.GetFrame(0)->dwStates[0][1], 0u);
        EXPECT_EQ(g.GetFrame(0)->dwStates[1][0], rs::ZENABLE);
        EXPECT_EQ(g.GetFrame(0)->dwStates[1][1], 1u);
    }
    {
        // With z bias reported, the state stays ZBIAS and keeps its value.
        CGeomData::ForceDeviceZBias(1);
        CGeomData g;
        ASSERT_EQ(Read(g, file), 1);
        EXPECT_EQ(g.GetFrame(0)->dwStates[0][0], rs::ZBIAS);
        EXPECT_EQ(g.GetFrame(0)->dwStates[0][1], 1u);
    }
    // The forced setting is set through a static call, so it is put back to -1 before the test
    // ends.
    CGeomData::ForceDeviceZBias(-1);
}

// The local matrix moves the pivot to the origin, rotates, then moves to the position. The
// rotation is the quaternion followed by yaw/pitch/roll.
TEST(BsoRead, LocalMatrixIsPivotQuaternionAnglesPosition) {
    BsoSpec spec = SquareModel();
    FrameSpec& f = spec.frames[0];
    f.pivot[0] = 1;
    f.pivot[1] = 2;
    f.pivot[2] = 3;
    f.ypr[0] = 0.3f;
    f.ypr[1] = -0.2f;
    f.ypr[2] = 0.1f;
    f.position[0] = 10;
    f.position[1] = 20;
    f.position[2] = 30;
    const float h = std::sqrt(0.5f);
    f.quaternion[0] = 0;
    f.quaternion[1] = h;
    f.quaternion[2] = 0;
    f.quaternion[3] = h;  // 90 degrees about y
    CGeomData g;
    ASSERT_EQ(Read(g, BuildBso(spec)), 1);
    // The pivot point goes to the origin, is turned, then moved to the position.
    dx::Vector3 pivot(1, 2, 3), out;
    dx::Vec3TransformCoord(&out, &pivot, g.GetLocalMatrix(0));
    EXPECT_NEAR(out.x, 10, 1e-5);
    EXPECT_NEAR(out.y, 20, 1e-5);
    EXPECT_NEAR(out.z, 30, 1e-5);
    // A point one unit along x from the pivot: quaternion first, then yaw/pitch/roll.
    dx::Vector3 p(2, 2, 3), expect;
    dx::Quaternion q(0, h, 0, h);
    dx::Matrix mq, my, m;
    dx::MatrixRotationQuaternion(&mq, &q);
    dx::MatrixRotationYawPitchRoll(&my, 0.3f, -0.2f, 0.1f);
    // With row vectors, the left matrix acts first. So this product applies the quaternion before
    // yaw/pitch/roll, matching the reader's order.
    dx::MatrixMultiply(&m, &mq, &my);
    dx::Vector3 unit(1, 0, 0);
    dx::Vec3TransformNormal(&expect, &unit, &m);
    dx::Vec3TransformCoord(&out, &p, g.GetLocalMatrix(0));
    EXPECT_NEAR(out.x, 10 + expect.x, 1e-5);
    EXPECT_NEAR(out.y, 20 + expect.y, 1e-5);
    EXPECT_NEAR(out.z, 30 + expect.z, 1e-5);
}

TEST(BsoRead, NoParentlessFrameMeansNoRoot) {
    BsoSpec spec = SquareModel();
    // The link is non-zero, so frame 0 is not parentless. With no other frame there is no root,
    // and UpdateMatrices then returns 0.
    spec.frames[0].parent = 0x10000000;  // a non-zero link naming frame 0 itself
    CGeomData g;
    ASSERT_EQ(Read(g, BuildBso(spec)), 1);
    EXPECT_EQ(g.GetRoot(), -1);
    EXPECT_EQ(g.UpdateMatrices(), 0);
}

// Every refused file must give 0, leave all counts at zero with no root, make UpdateMatrices and
// AllocSurfaceBuffers fail, and log the ReadBso error line.
TEST(BsoRead, BadFilesAreRefusedAndLeaveTheModelEmpty) {
    struct Case { const char* what; std::vector<uint8_t> file; };
    std::vector<Case> cases;
    {
        BsoSpec s = SquareModel();
        s.magic = "BASF";
        cases.push_back({"bad magic", BuildBso(s)});
    }
    {
        BsoSpec s = TwoFrameModel(0x400);
        s.frames[0].child = 2;
        cases.push_back({"child link past the frames", BuildBso(s)});
    }
    {
        BsoSpec s = TwoFrameModel(0x400);
        // Frame 1's sibling link leads back to frame 0. Following the links would loop, so the
        // file is refused.
        s.frames[1].sibling = 0x10000000;  // back to the root: a cycle
        cases.push_back({"cyclic links", BuildBso(s)});
    }
    {
        BsoSpec s = TwoFrameModel(0x400);
        s.frames[1].child = 1;  // its own child
        cases.push_back({"self link", BuildBso(s)});
    }
    {
        BsoSpec s = TwoFrameModel(0x400);
        s.frames[1].parent = 5;
        cases.push_back({"parent link past the frames", BuildBso(s)});
    }
    {
        BsoSpec s = SquareModel();
        s.frames[0].surfaces[0].texture = 1;
        cases.push_back({"texture index past the names", BuildBso(s)});
    }
    {
        BsoSpec s = SquareModel();
        s.frames[0].surfaces[0].indices[4] = 4;
        cases.push_back({"vertex index past the vertices", BuildBso(s)});
    }
    {
        BsoSpec s = SquareModel();
        s.frames[0].states[2][0] = 135;
        cases.push_back({"render state id past 134", BuildBso(s)});
    }
    {
        BsoSpec s = TwoFrameModel(0x400);
        // The header's surface count ends up one below the sum the frames claim.
        s.surfaceCountAdjust = -1;
        cases.push_back({"frames hold more surfaces than the header", BuildBso(s)});
    }
    {
        BsoSpec s = SquareModel();
        std::vector<uint8_t> f = BuildBso(s);
        // Bytes 12 to 14 are the low bytes of the header's frame count. Raising them makes the
        // frames claimed need more bytes than the file holds.
        f[12] = 0xFF;  // frame count 0x...FF
        f[13] = 0xFF;
        f[14] = 0xFF;
        cases.push_back({"frame count larger than the file", f});
    }
    {
        BsoSpec s = SquareModel();
        std::vector<uint8_t> f = BuildBso(s);
        f[20] = 0xFF;  // texture count
        f[23] = 0x7F;
        cases.push_back({"texture count larger than the file", f});
    }
    // Every cut of a good file short of its end.
    const std::vector<uint8_t> good = BuildBso(TwoFrameModel(0x400));
    // Every length below 40 is tried, which covers each header field. After that the step is 7
    // bytes to keep the count down, and the case cut by one byte catches a missing last byte.
    for (size_t n = 0; n < good.size(); n += (n < 40 ? 1 : 7)) {
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + n)});
    }
    cases.push_back({"truncated by one", std::vector<uint8_t>(good.begin(), good.end() - 1)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::DebugCapture log;
        CGeomData g;
        EXPECT_EQ(Read(g, c.file), 0);
        EXPECT_EQ(g.GetFrameCount(), 0);
        EXPECT_EQ(g.GetSurfaceCount(), 0);
        EXPECT_EQ(g.GetTextureCount(), 0);
        EXPECT_EQ(g.GetRoot(), -1);
        EXPECT_EQ(g.UpdateMatrices(), 0);
        EXPECT_EQ(g.AllocSurfaceBuffers(), nullptr);
        EXPECT_TRUE(log.Contains("CGeomData::ReadBso() : ERROR !")) << c.what;
    }
    // The good file itself reads.
    CGeomData g;
    EXPECT_EQ(Read(g, good), 1);
}

// A loaded model refuses any further read, even one with a null path, until Free empties it.
TEST(BsoRead, ASecondReadIntoALoadedModelIsRefused) {
    const std::vector<uint8_t> file = BuildBso(SquareModel());
    CGeomData g;
    ASSERT_EQ(Read(g, file), 1);
    EXPECT_EQ(Read(g, file), 0);
    EXPECT_EQ(g.ReadBso(nullptr), 0);
    g.Free();
    EXPECT_EQ(g.GetFrameCount(), 0);
    EXPECT_EQ(Read(g, file), 1);
}

TEST(BsoFile, SurfaceDataIsReadInOrderFromTheDataOffset) {
    TempProgramDir dir;
    const BsoSpec spec = TwoFrameModel(0x300);
    // The file is written under one letter case and opened under another. The open at 360
    // succeeds, so the path is matched without regard to case.
    dir.Write("Media\\DATA\\M.BSO", BuildBso(spec));
    CGeomData g;
    EXPECT_EQ(g.ReadBso(""), 0);
    EXPECT_EQ(g.ReadBso("Media\\DATA\\missing.BSO"), 0);
    ASSERT_EQ(g.ReadBso("media\\data\\m.bso"), 1);
    // AllocSurfaceBuffers makes one pair per surface with null pointers. The caller fills them
    // with storage before reading.
    CSurfaceBufferPair* pairs = g.AllocSurfaceBuffers();
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs[2].pVertices, nullptr);
    // OpenVertexData must come before ReadSurfaceData. Surfaces are then read one by one from the
    // data offset.
    ASSERT_EQ(g.OpenVertexData(), 1);
    std::vector<CBsoVertex> v0(3), v1(2);
    std::vector<uint16_t> i0(3);
    pairs[0] = {v0.data(), i0.data()};
    pairs[1] = {v1.data(), nullptr};
    EXPECT_EQ(g.ReadSurfaceData(0, &pairs[0]), 1);
    EXPECT_EQ(g.ReadSurfaceData(1, &pairs[1]), 1);
    EXPECT_EQ(g.ReadSurfaceData(2, &pairs[2]), 1);  // nothing to read
    // Surface index 3 is past the three surfaces, and -1 is below zero; both are refused.
    EXPECT_EQ(g.ReadSurfaceData(3, &pairs[2]), 0);
    EXPECT_EQ(g.ReadSurfaceData(-1, &pairs[2]), 0);
    EXPECT_EQ(v0[1].x, 1.0f);
    EXPECT_EQ(v0[2].y, 1.0f);
    // The normal z of -1 comes from the file, not from a default.
    EXPECT_EQ(v0[2].nz, -1.0f);
    EXPECT_EQ(i0, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(v1[0].x, 5.0f);
    EXPECT_EQ(v1[1].z, 10.0f);
    EXPECT_EQ(g.FreeSurfaceBuffers(pairs), 1);
    EXPECT_EQ(g.FreeSurfaceBuffers(nullptr), 0);
}

// OpenVertexData opens the file again, so its current bytes are read. ReadSurfaceData checks the
// indices and the length a second time and refuses data that no longer fit the header read
// earlier.
TEST(BsoFile, AFileChangedAfterReadingIsCaughtWhenItsDataAreRead) {
    TempProgramDir dir;
    BsoSpec spec = SquareModel();
    dir.Write("M.BSO", BuildBso(spec));
    CGeomData g;
    ASSERT_EQ(g.ReadBso("M.BSO"), 1);
    spec.frames[0].surfaces[0].indices[0] = 9;  // now past the vertices
    dir.Write("M.BSO", BuildBso(spec));
    ASSERT_EQ(g.OpenVertexData(), 1);
    std::vector<CBsoVertex> v(4);
    std::vector<uint16_t> i(6);
    CSurfaceBufferPair pair{v.data(), i.data()};
    // Index 9 is past the square's four vertices.
    EXPECT_EQ(g.ReadSurfaceData(0, &pair), 0);
    // And a file cut short after reading.
    std::vector<uint8_t> cut = BuildBso(SquareModel());
    cut.resize(cut.size() - 20);
    dir.Write("M.BSO", cut);
    ASSERT_EQ(g.OpenVertexData(), 1);
    EXPECT_EQ(g.ReadSurfaceData(0, &pair), 0);
}

// The 20000-frame chain runs through child links. If UpdateMatrices walked it by recursion, the
// call stack would grow with the depth.
TEST(BsoRead, DeepHierarchiesUpdateWithoutRecursion) {
    BsoSpec spec;
    const int n = 20000;
    spec.frames.resize(n);
    for (int i = 0; i < n; ++i) {
        spec.frames[i].parent = i == 0 ? 0 : static_cast<uint32_t>(i - 1);
        if (i == 0) spec.frames[i].parent = 0;
        if (i > 0) spec.frames[i].parent = 1;
        if (i + 1 < n) spec.frames[i].child = static_cast<uint32_t>(i + 1);
        spec.frames[i].position[0] = 1.0f;
    }
    CGeomData g;
    ASSERT_EQ(Read(g, BuildBso(spec)), 1);
    ASSERT_EQ(g.UpdateMatrices(), 1);
    // Each frame adds 1 to x, so the deepest frame's world x is n = 20000.
    EXPECT_FLOAT_EQ(g.GetWorldMatrix(n - 1)->m[3][0], static_cast<float>(n));
}
