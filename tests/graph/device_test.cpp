// The device on the null backend: sticky state, defaults, resources and the draw record.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/null_backend.h"

namespace {

// A null device that records its draws and clears (record false: one as a game run has it).
gfx::Device* MakeNullDevice(uint32_t w = 640, uint32_t h = 480, bool record = true) {
    // The parameters ask for a windowed back buffer of w by h with an automatic depth-stencil; the
    // device's default viewport later reads back as this size, 640 by 480 unless the caller passes
    // other values.
    gfx::PresentParameters pp;
    pp.BackBufferWidth = w;
    pp.BackBufferHeight = h;
    pp.Windowed = 1;
    pp.EnableAutoDepthStencil = 1;
    // hr starts as a failure code, so the check below passes only if CreateForWindow itself writes
    // OK into it.
    gfx::HRESULT hr = gfx::ERR_FAIL;
    // No window is passed; on the null backend the device is made without one, and IsNull reports
    // true on the result.
    gfx::Device* d = gfx::Device::CreateForWindow(nullptr, pp, &hr);
    EXPECT_EQ(hr, gfx::OK);
    // Recording starts only after creation and only for a device that exists; with record false
    // the recorder stays off and keeps counts but no draws.
    if (d && record) d->GetRecorder()->StartRecording();
    return d;
}

TEST(Device, NullDeviceStartsWithDirect3DDefaults) {
    gfx::Device* d = MakeNullDevice();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsNull());
    gfx::DWORD v = 0;
    // Each row pairs a render state with its expected starting value; float-valued states are
    // compared by their bit pattern through FloatBits, so 1.0f is checked as the DWORD holding its
    // bits, not as the integer 1.
    struct { gfx::RenderState s; gfx::DWORD want; } table[] = {
        {gfx::RS_ZENABLE, 1}, {gfx::RS_ZWRITEENABLE, 1}, {gfx::RS_ZFUNC, gfx::CMP_LESSEQUAL},
        {gfx::RS_CULLMODE, gfx::CULL_CCW}, {gfx::RS_SRCBLEND, gfx::BLEND_ONE}, {gfx::RS_DESTBLEND, gfx::BLEND_ZERO},
        {gfx::RS_ALPHAFUNC, gfx::CMP_ALWAYS}, {gfx::RS_LIGHTING, 1}, {gfx::RS_TEXTUREFACTOR, 0xFFFFFFFFu},
        {gfx::RS_FILLMODE, gfx::FILL_SOLID}, {gfx::RS_POINTSIZE, gfx::FloatBits(1.0f)},
        {gfx::RS_POINTSCALE_A, gfx::FloatBits(1.0f)}, {gfx::RS_FOGEND, gfx::FloatBits(1.0f)},
        {gfx::RS_DIFFUSEMATERIALSOURCE, gfx::MCS_COLOR1}, {gfx::RS_AMBIENTMATERIALSOURCE, gfx::MCS_MATERIAL},
    };
    for (auto& row : table) {
        ASSERT_EQ(d->GetRenderState(row.s, &v), gfx::OK);
        // Streaming the state number into the failure message names the row that failed.
        EXPECT_EQ(v, row.want) << "state " << row.s;
    }
    // Stage defaults differ by stage: stage 0 modulates and stage 1 is disabled.
    d->GetTextureStageState(0, gfx::TSS_COLOROP, &v);
    EXPECT_EQ(v, gfx::TOP_MODULATE);
    d->GetTextureStageState(1, gfx::TSS_COLOROP, &v);
    EXPECT_EQ(v, gfx::TOP_DISABLE);
    // The texture-coordinate index of a stage starts at the stage's own number, so stage 2 reads
    // back 2.
    d->GetTextureStageState(2, gfx::TSS_TEXCOORDINDEX, &v);
    EXPECT_EQ(v, 2u);
    gfx::Viewport vp;
    // The starting viewport covers the whole back buffer, 640 by 480 as MakeNullDevice made it.
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 640u);
    EXPECT_EQ(vp.Height, 480u);
    d->Release();
}

}  // namespace

namespace {

// One vertex made of four position floats, a packed colour and one texture coordinate pair; every
// member is 4 bytes, so there is no padding, and sizeof(TL) is 28, the stride passed to each
// user-memory draw.
struct TL {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

TEST(Device, StateIsStickyAndReadBackAsSetEvenWhenInvalid) {
    gfx::Device* d = MakeNullDevice();
    // Values Direct3D does not define are stored (the game reads them back and restores
    // them) and drawn as the state's default.
    ASSERT_EQ(d->SetRenderState(gfx::RS_CULLMODE, 99), gfx::OK);
    // A boolean state given a value other than 0 or 1 is also kept exactly as written.
    ASSERT_EQ(d->SetRenderState(gfx::RS_ZENABLE, 0xFFFFFFFEu), gfx::OK);
    gfx::DWORD v = 0;
    d->GetRenderState(gfx::RS_CULLMODE, &v);
    EXPECT_EQ(v, 99u);
    d->GetRenderState(gfx::RS_ZENABLE, &v);
    EXPECT_EQ(v, 0xFFFFFFFEu);
    // Out-of-table numbers are refused and change nothing.
    EXPECT_EQ(d->SetRenderState(static_cast<gfx::RenderState>(300), 1), gfx::ERR_INVALIDCALL);
    // Stage 8 is past the last texture stage, and stage-state number 40 is past the stage-state
    // table.
    EXPECT_EQ(d->SetTextureStageState(8, gfx::TSS_COLOROP, 1), gfx::ERR_INVALIDCALL);
    EXPECT_EQ(d->SetTextureStageState(0, static_cast<gfx::TextureStageState>(40), 1), gfx::ERR_INVALIDCALL);
    // A transform call with a null matrix is refused.
    EXPECT_EQ(d->SetTransform(5, nullptr), gfx::ERR_INVALIDCALL);

    // States left by an earlier draw stay for the next one.
    d->SetVertexShader(gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1);
    // Set before the scene begins; the second recorded draw still carries it, along with the cull
    // value of 99 set earlier, because each draw's record copies the whole state at the moment it
    // is drawn.
    d->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    // Each vertex has its own colour, position and texture coordinates, so the checks below can
    // tell whether vertex order survives the record.
    TL tri[3] = {{0, 0, 0, 1, 0xFF0000FFu, 0, 0}, {10, 0, 0, 1, 0xFF00FF00u, 1, 0}, {0, 10, 0, 1, 0xFFFF0000u, 0, 1}};
    d->BeginScene();
    // One triangle-list primitive reads three vertices from user memory at a stride of sizeof(TL).
    ASSERT_EQ(d->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, tri, sizeof(TL)), gfx::OK);
    ASSERT_EQ(d->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, tri, sizeof(TL)), gfx::OK);
    d->EndScene();
    // The recorder belongs to the device; the pointer stays usable across Present, which only
    // moves entries between its lists.
    gfx::NullRecorder* rec = d->GetRecorder();
    ASSERT_EQ(rec->draws.size(), 2u);
    EXPECT_EQ(rec->draws[1].state.RS(gfx::RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(rec->draws[1].state.RS(gfx::RS_CULLMODE), 99u);
    EXPECT_EQ(rec->draws[0].vertices[1].diffuse, 0xFF00FF00u);
    // tex[0][1] is the second coordinate of texture set 0; vertex 2 was given 1 there.
    EXPECT_EQ(rec->draws[0].vertices[2].tex[0][1], 1.0f);
    EXPECT_EQ(rec->draws[0].vertices[1].position[0], 10.0f);
    // The layout is marked pre-transformed because the format selected above uses FVF_XYZRHW.
    EXPECT_TRUE(rec->draws[0].layout.pretransformed);
    // Present moves the frame's record to the last frame.
    d->Present();
    // Present empties the current frame's list and hands its two draws to lastFrameDraws.
    EXPECT_TRUE(rec->draws.empty());
    EXPECT_EQ(rec->lastFrameDraws.size(), 2u);
    d->Release();
}

// Writes the indices into an index buffer of their size.
template <class Index, size_t N>
void WriteIndices(gfx::IndexBuffer* ib, const Index (&idx)[N]) {
    uint8_t* p = nullptr;
    // Offset 0 and size 0 lock the whole buffer; sizeof idx is N times sizeof(Index), which must
    // fit the buffer the caller made. A failed ASSERT returns only from this helper, not from the
    // calling test.
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), gfx::OK);
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
}

// Four vertices of FVF 0x144 and room for six indices of the format, bound for drawing.
void BindQuad(gfx::Device* d, gfx::Format format, gfx::VertexBuffer** vb, gfx::IndexBuffer** ib) {
    // Four vertices at stride 28, the stride FvfStride gives for 0x144 in the FvfStrides test.
    ASSERT_EQ(d->CreateVertexBuffer(4 * 28, 0, 0x144, gfx::POOL_MANAGED, vb), gfx::OK);
    // Six indices at 4 bytes each for FMT_INDEX32 and 2 bytes otherwise, so 24 or 12 bytes.
    ASSERT_EQ(d->CreateIndexBuffer(6 * (format == gfx::FMT_INDEX32 ? 4 : 2), 0, format, gfx::POOL_MANAGED, ib), gfx::OK);
    d->SetVertexShader(0x144);
    d->SetStreamSource(0, *vb, 28);
    // A base vertex of 0; one case below moves it to 2.
    d->SetIndices(*ib, 0);
}

TEST(Device, DrawsReachingPastTheirDataAreRefused) {
    gfx::Device* d = MakeNullDevice();
    gfx::VertexBuffer* vb = nullptr;
    gfx::IndexBuffer* ib = nullptr;
    BindQuad(d, gfx::FMT_INDEX16, &vb, &ib);
    // The first triangle, 0 1 2, fits; the second, 0 2 9, points past the four vertices, so only
    // one-primitive indexed draws may pass.
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 9};   // 9 is past the four vertices
    WriteIndices(ib, idx);
    d->BeginScene();
    // The cases run in order and some change bindings that later cases keep: the base vertex stays
    // at 2 once set, stride 16 is put back to 28 before the primitive-type case, and the last case
    // swaps the format. Traces: a strip of 2 primitives needs 4 vertices, 0 to 3, which fit, but
    // starting at 1 needs vertex 4. Starting at index 3, two triangles need indices 3 to 8 of only
    // 6. With base vertex 2, indices 0 to 2 reach vertices 2 to 4.
    struct Case { const char* what; gfx::HRESULT want; std::function<gfx::HRESULT()> draw; } cases[] = {
        {"fits", gfx::OK, [&] { return d->DrawPrimitive(gfx::PT_TRIANGLESTRIP, 0, 2); }},
        {"one vertex too many", gfx::ERR_INVALIDCALL, [&] { return d->DrawPrimitive(gfx::PT_TRIANGLESTRIP, 1, 2); }},
        {"zero primitives", gfx::OK, [&] { return d->DrawPrimitive(gfx::PT_TRIANGLELIST, 0, 0); }},
        {"indices in range", gfx::OK, [&] { return d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 4, 0, 1); }},
        {"an index past the vertices", gfx::ERR_INVALIDCALL, [&] { return d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 4, 0, 2); }},
        {"past the index buffer", gfx::ERR_INVALIDCALL, [&] { return d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 4, 3, 2); }},
        {"base vertex pushes past", gfx::ERR_INVALIDCALL, [&] { d->SetIndices(ib, 2); return d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 4, 0, 1); }},
        {"stride smaller than the format", gfx::ERR_INVALIDCALL, [&] { d->SetStreamSource(0, vb, 16); return d->DrawPrimitive(gfx::PT_POINTLIST, 0, 1); }},
        {"unknown primitive type", gfx::ERR_INVALIDCALL, [&] { d->SetStreamSource(0, vb, 28); return d->DrawPrimitive(static_cast<gfx::PrimitiveType>(9), 0, 1); }},
        {"no position in the format", gfx::ERR_INVALIDCALL, [&] { d->SetVertexShader(gfx::FVF_DIFFUSE); return d->DrawPrimitive(gfx::PT_POINTLIST, 0, 1); }},
    };
    // Each case's name goes into the failure message.
    for (auto& c : cases) EXPECT_EQ(c.draw(), c.want) << c.what;
    d->EndScene();
    // Only "fits" and "indices in range" are recorded; the zero-primitive draw returns OK but adds
    // no record.
    EXPECT_EQ(d->GetRecorder()->draws.size(), 2u);
    // Unbinding first drops the device's references, so the Release calls below end the buffers.
    d->SetStreamSource(0, nullptr, 0);
    d->SetIndices(nullptr, 0);
    vb->Release();
    ib->Release();
    d->Release();
}

TEST(Device, BindingsHoldReferencesAndUserMemoryDrawsUnbindStreamZero) {
    gfx::Device* d = MakeNullDevice();
    gfx::VertexBuffer* vb = nullptr;
    d->CreateVertexBuffer(3 * 28, 0, 0x144, gfx::POOL_MANAGED, &vb);
    d->SetStreamSource(0, vb, 28);
    // Release returns the count that remains; the binding made by SetStreamSource holds the
    // remaining reference.
    EXPECT_EQ(vb->Release(), 1u);   // the device still holds it
    gfx::VertexBuffer* got = nullptr;
    uint32_t stride = 0;
    // The getter hands back the buffer with a reference, which the test balances with
    // got->Release.
    d->GetStreamSource(0, &got, &stride);
    EXPECT_EQ(got, vb);
    EXPECT_EQ(stride, 28u);
    got->Release();
    TL tri[3] = {};
    // Zeroed vertices with rhw set to 1 are enough for the draw to be accepted.
    tri[0].rhw = tri[1].rhw = tri[2].rhw = 1;
    d->SetVertexShader(0x144);
    // After this user-memory draw the device's stream 0 binding, which held the last reference to
    // vb, is gone, so vb is not touched again.
    d->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, tri, sizeof(TL));
    d->GetStreamSource(0, &got, &stride);
    EXPECT_EQ(got, nullptr);   // and the buffer went with the binding
    d->Release();
}

TEST(Device, BuffersAndTexturesKeepWhatWasWritten) {
    gfx::Device* d = MakeNullDevice();
    gfx::VertexBuffer* vb = nullptr;
    // Format 0 makes a buffer of plain bytes with no vertex layout.
    ASSERT_EQ(d->CreateVertexBuffer(64, 0, 0, gfx::POOL_MANAGED, &vb), gfx::OK);
    uint8_t* p = nullptr;
    // Offset 16 and size 8 lock bytes 16 to 23.
    ASSERT_EQ(vb->Lock(16, 8, &p, 0), gfx::OK);
    EXPECT_EQ(vb->Lock(0, 0, &p, 0), gfx::ERR_INVALIDCALL);   // already locked
    std::memset(p, 0xAB, 8);
    vb->Unlock();
    // Offset 0 and size 0 lock everything; bytes 15 and 24 still read 0, so a new buffer starts
    // zeroed and the write reached only bytes 16 to 23.
    ASSERT_EQ(vb->Lock(0, 0, &p, gfx::LOCK_READONLY), gfx::OK);
    EXPECT_EQ(p[15], 0);
    EXPECT_EQ(p[16], 0xAB);
    EXPECT_EQ(p[23], 0xAB);
    EXPECT_EQ(p[24], 0);
    vb->Unlock();
    // 60 plus 8 is 68, past the 64-byte buffer.
    EXPECT_EQ(vb->Lock(60, 8, &p, 0), gfx::ERR_INVALIDCALL);   // past the end
    vb->Release();

    gfx::Texture* t = nullptr;
    // A level count of 0 asks for the full chain, which halves each side down to 1 by 1: four
    // levels for 8 by 4.
    ASSERT_EQ(d->CreateTexture(8, 4, 0, 0, gfx::FMT_V8U8, gfx::POOL_MANAGED, &t), gfx::OK);
    EXPECT_EQ(t->GetLevelCount(), 4u);   // 8x4, 4x2, 2x1, 1x1
    gfx::SurfaceDesc desc;
    t->GetLevelDesc(2, &desc);
    EXPECT_EQ(desc.width, 2u);
    EXPECT_EQ(desc.height, 1u);
    gfx::LockedRect lr;
    // The rectangle reads as left 2, top 1, right 4, bottom 3; the lock returns a pointer to texel
    // (2, 1) with the whole level's pitch of 8 texels times 2 bytes, which is 16.
    gfx::Rect r{2, 1, 4, 3};
    ASSERT_EQ(t->LockRect(0, &lr, &r, 0), gfx::OK);
    EXPECT_EQ(lr.Pitch, 16);
    static_cast<uint8_t*>(lr.pBits)[0] = 0x7F;
    t->UnlockRect(0);
    // The byte written through the lock lands at row 1 times 16 plus column 2 times 2, which is
    // offset 20 of level 0.
    EXPECT_EQ(t->LevelData(0)[1 * 16 + 2 * 2], 0x7F);
    // A right edge of 10 passes the 8-texel width, so the lock is refused.
    gfx::Rect bad{6, 0, 10, 2};
    EXPECT_EQ(t->LockRect(0, &lr, &bad, 0), gfx::ERR_INVALIDCALL);
    t->Release();
    // A render target has no memory copy and cannot be locked.
    ASSERT_EQ(d->CreateTexture(256, 256, 1, gfx::USAGE_RENDERTARGET, gfx::FMT_X8R8G8B8, gfx::POOL_DEFAULT, &t), gfx::OK);
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), gfx::ERR_INVALIDCALL);
    t->Release();
    // A width of zero is refused at creation.
    EXPECT_EQ(d->CreateTexture(0, 4, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t), gfx::ERR_INVALIDCALL);
    d->Release();
}

TEST(Device, RenderTargetSwitchSetsTheViewportAndIsRecorded) {
    gfx::Device* d = MakeNullDevice();
    gfx::Texture* rt = nullptr;
    ASSERT_EQ(d->CreateTexture(256, 256, 1, gfx::USAGE_RENDERTARGET, gfx::FMT_X8R8G8B8, gfx::POOL_DEFAULT, &rt), gfx::OK);
    gfx::Surface* s = nullptr;
    // The level-0 surface of the target, released near the end of the test.
    rt->GetSurfaceLevel(0, &s);
    gfx::Surface* back = nullptr;
    // The back buffer is saved so it can be bound again later.
    d->GetRenderTarget(&back);
    // Binding a new target resets the viewport to that target's full size, 256.
    ASSERT_EQ(d->SetRenderTarget(s, nullptr), gfx::OK);
    gfx::Viewport vp;
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 256u);
    // A 300 by 300 viewport is larger than the 256 by 256 target, so it is refused.
    gfx::Viewport tooBig{0, 0, 300, 300, 0, 1};
    EXPECT_EQ(d->SetViewport(&tooBig), gfx::ERR_INVALIDCALL);
    d->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    // A recorded clear keeps the viewport in force when it ran.
    EXPECT_EQ(d->GetRecorder()->clears.back().viewport.Width, 256u);
    // Returning to the back buffer brings back its 640-wide viewport.
    d->SetRenderTarget(back, nullptr);
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 640u);
    back->Release();
    s->Release();
    rt->Release();
    d->Release();
}

TEST(Device, DeclarationFeedsBlendWeightsFromASecondStream) {
    gfx::Device* d = MakeNullDevice();
    // Stream 0 carries position, normal and texture coordinates, 3 plus 3 plus 2 floats, which is
    // 32 bytes, the stride given to the draw; stream 1 carries two weight floats, 8 bytes, the
    // stride given to SetStreamSource.
    const gfx::VertexElement decl[] = {
        {0, gfx::VREG_POSITION, gfx::VDT_FLOAT3}, {0, gfx::VREG_NORMAL, gfx::VDT_FLOAT3},
        {0, gfx::VREG_TEXCOORD0, gfx::VDT_FLOAT2}, {1, gfx::VREG_BLENDWEIGHT, gfx::VDT_FLOAT2},
    };
    gfx::DWORD handle = 0;
    ASSERT_EQ(d->CreateVertexShader(decl, 4, &handle), gfx::OK);
    // The test requires declaration handles to have their low bit set; SetVertexShader accepts
    // both these handles and FVF codes.
    EXPECT_EQ(handle & 1u, 1u);
    // The last two floats of each row are the texture coordinates; row 0 holds 0.5 and 0.25.
    float verts[3][8] = {{1, 2, 3, 0, 1, 0, 0.5f, 0.25f}, {4, 5, 6, 0, 1, 0, 0, 0}, {7, 8, 9, 0, 1, 0, 0, 0}};
    float weights[3][2] = {{0.25f, 0.5f}, {1, 0}, {0, 1}};
    gfx::VertexBuffer* w = nullptr;
    d->CreateVertexBuffer(sizeof weights, 0, 0, gfx::POOL_MANAGED, &w);
    uint8_t* p;
    w->Lock(0, 0, &p, 0);
    std::memcpy(p, weights, sizeof weights);
    w->Unlock();
    d->SetVertexShader(handle);
    d->SetStreamSource(1, w, 8);
    d->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_2WEIGHTS);
    // Stream 0 comes from user memory while stream 1 still comes from the bound buffer w, so
    // vertex 0 gets its weights, 0.25 and 0.5, from row 0 of w.
    ASSERT_EQ(d->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, verts, 32), gfx::OK);
    const gfx::RecordedDraw& r = d->GetRecorder()->draws.back();
    EXPECT_EQ(r.vertices[0].weights[0], 0.25f);
    EXPECT_EQ(r.vertices[0].weights[1], 0.5f);
    EXPECT_EQ(r.vertices[0].tex[0][1], 0.25f);
    EXPECT_EQ(r.vertices[2].position[2], 9.0f);
    EXPECT_EQ(r.layout.blendWeights, 2u);
    // Without the weight stream the draw is refused.
    d->SetStreamSource(1, nullptr, 0);
    // The declaration asks for stream 1, which is no longer bound.
    EXPECT_EQ(d->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, verts, 32), gfx::ERR_INVALIDCALL);
    // Deleting the declaration currently selected sets the current shader back to 0, as
    // GetVertexShader shows.
    EXPECT_EQ(d->DeleteVertexShader(handle), gfx::OK);
    gfx::DWORD cur = 1;
    d->GetVertexShader(&cur);
    EXPECT_EQ(cur, 0u);
    w->Release();
    d->Release();
}

// Every aircraft model makes its declarations and deletes them when it goes: a new declaration
// takes a deleted one's handle, so a long session's table keeps the size it needs, and the
// handle then describes the new layout, not the deleted one.
TEST(Device, DeletedDeclarationHandlesAreReusedWithTheNewLayout) {
    gfx::Device* d = MakeNullDevice();
    const gfx::VertexElement weighted[] = {
        {0, gfx::VREG_POSITION, gfx::VDT_FLOAT3}, {0, gfx::VREG_NORMAL, gfx::VDT_FLOAT3},
        {0, gfx::VREG_TEXCOORD0, gfx::VDT_FLOAT2}, {1, gfx::VREG_BLENDWEIGHT, gfx::VDT_FLOAT2},
    };
    const gfx::VertexElement plain[] = {
        {0, gfx::VREG_POSITION, gfx::VDT_FLOAT3}, {0, gfx::VREG_NORMAL, gfx::VDT_FLOAT3},
        {0, gfx::VREG_TEXCOORD0, gfx::VDT_FLOAT2},
    };
    float verts[3][8] = {{1, 2, 3, 0, 1, 0, 0, 0}, {4, 5, 6, 0, 1, 0, 0, 0}, {7, 8, 9, 0, 1, 0, 0, 0}};

    gfx::DWORD first = 0, kept = 0;
    ASSERT_EQ(d->CreateVertexShader(weighted, 4, &first), gfx::OK);
    ASSERT_EQ(d->CreateVertexShader(plain, 3, &kept), gfx::OK);
    // Two live declarations must have different handles.
    ASSERT_NE(first, kept);
    // A thousand models come and go while one declaration stays: each takes the same handle.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(d->DeleteVertexShader(first), gfx::OK) << "model " << i;
        gfx::DWORD again = 0;
        // Odd i makes the plain layout with 3 elements and even i the weighted one with 4; i ends
        // at 999, which is odd, so plain is last.
        ASSERT_EQ(d->CreateVertexShader(i % 2 == 1 ? plain : weighted, i % 2 == 1 ? 3u : 4u, &again), gfx::OK);
        ASSERT_EQ(again, first) << "model " << i << " took a new slot";
    }
    // The last one made was the plain layout: it draws without a weight stream, the old weighted
    // layout of the same handle would be refused.
    d->SetVertexShader(first);
    // No stream 1 is bound anywhere in this test, so the draw passes only because the handle now
    // carries the plain layout.
    ASSERT_EQ(d->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, verts, 32), gfx::OK);
    EXPECT_EQ(d->GetRecorder()->draws.back().layout.blendWeights, 0u);
    // The declaration that stayed is untouched.
    d->SetVertexShader(kept);
    ASSERT_EQ(d->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, verts, 32), gfx::OK);
    EXPECT_EQ(d->GetRecorder()->draws.back().vertices[2].position[2], 9.0f);
    // A handle deleted twice is refused the second time.
    EXPECT_EQ(d->DeleteVertexShader(first), gfx::OK);
    EXPECT_EQ(d->DeleteVertexShader(first), gfx::ERR_INVALIDCALL);
    d->SetVertexShader(first);
    // A deleted handle can still be selected, but drawing with it is refused.
    EXPECT_EQ(d->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, 1, verts, 32), gfx::ERR_INVALIDCALL);
    EXPECT_EQ(d->DeleteVertexShader(kept), gfx::OK);
    d->Release();
}

TEST(Device, LostDeviceRefusesFramesUntilReset) {
    gfx::Device* d = MakeNullDevice();
    // While lost, Clear and Reset both return ERR_DEVICELOST.
    d->SimulateLost(true);
    EXPECT_EQ(d->TestCooperativeLevel(), gfx::ERR_DEVICELOST);
    EXPECT_EQ(d->Clear(0, nullptr, gfx::CLEAR_TARGET, 0, 1, 0), gfx::ERR_DEVICELOST);
    gfx::PresentParameters pp = d->GetPresentParameters();
    EXPECT_EQ(d->Reset(&pp), gfx::ERR_DEVICELOST);
    d->SimulateLost(false);
    // Once no longer lost, the device reports that it still needs a Reset.
    EXPECT_EQ(d->TestCooperativeLevel(), gfx::ERR_DEVICENOTRESET);
    // A change made before the reset is discarded, since Reset brings back the defaults.
    d->SetRenderState(gfx::RS_LIGHTING, 0);
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    // The new back buffer size sets the viewport to 800 wide.
    ASSERT_EQ(d->Reset(&pp), gfx::OK);
    EXPECT_EQ(d->TestCooperativeLevel(), gfx::OK);
    gfx::DWORD v = 0;
    d->GetRenderState(gfx::RS_LIGHTING, &v);
    EXPECT_EQ(v, 1u);   // a reset brings back the defaults
    gfx::Viewport vp;
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 800u);
    d->Release();
}

TEST(Device, FixedCapabilities) {
    // Only kSdkVersion gives an object; the other value below gives null.
    gfx::Direct3D* d3d = gfx::Direct3DCreate(gfx::kSdkVersion);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(gfx::Direct3DCreate(219), nullptr);
    gfx::Caps caps;
    // The capabilities are fixed: the HAL type reports them and the REF type is not available.
    ASSERT_EQ(d3d->GetDeviceCaps(0, gfx::DEVTYPE_HAL, &caps), gfx::OK);
    EXPECT_TRUE(caps.DevCaps & gfx::DEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.TextureCaps & gfx::PTEXTURECAPS_ALPHA);
    EXPECT_TRUE(caps.Caps2 & gfx::CAPS2_CANRENDERWINDOWED);
    EXPECT_TRUE(caps.RasterCaps & gfx::PRASTERCAPS_FOGTABLE);
    EXPECT_FALSE(caps.RasterCaps & gfx::PRASTERCAPS_ANTIALIASEDGES);
    // TexOpCap turns a texture operation into its bit within TextureOpCaps.
    EXPECT_TRUE(caps.TextureOpCaps & gfx::TexOpCap(gfx::TOP_BUMPENVMAP));
    EXPECT_TRUE(caps.TextureOpCaps & gfx::TexOpCap(gfx::TOP_LERP));
    EXPECT_EQ(d3d->GetDeviceCaps(0, gfx::DEVTYPE_REF, &caps), gfx::ERR_NOTAVAILABLE);
    d3d->Release();
}

TEST(Device, FvfStrides) {
    // Worked strides: XYZRHW with DIFFUSE is 16 plus 4, which is 20; XYZB2, NORMAL and TEX1 is 12
    // plus 8 plus 12 plus 8, which is 40; XYZ, DIFFUSE, SPECULAR and TEX2 is 12 plus 4 plus 4 plus
    // 16, which is 36. A format with no position, and the value 1, give 0.
    struct Case { gfx::DWORD fvf; uint32_t stride; } cases[] = {
        {0x112, 32}, {0x144, 28}, {gfx::FVF_XYZ, 12}, {gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE, 20},
        {gfx::FVF_XYZB2 | gfx::FVF_NORMAL | gfx::FVF_TEX1, 40}, {gfx::FVF_XYZ | gfx::FVF_DIFFUSE | gfx::FVF_SPECULAR | gfx::FVF_TEX2, 36},
        {gfx::FVF_DIFFUSE, 0}, {1, 0},
    };
    for (auto& c : cases) EXPECT_EQ(gfx::FvfStride(c.fvf), c.stride) << std::hex << c.fvf;
}

}  // namespace

namespace {

TEST(Device, ResourcesMayOutliveTheDevice) {
    gfx::Device* d = MakeNullDevice();
    gfx::Texture* t = nullptr;
    gfx::VertexBuffer* vb = nullptr;
    ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t), gfx::OK);
    ASSERT_EQ(d->CreateVertexBuffer(64, 0, 0, gfx::POOL_MANAGED, &vb), gfx::OK);
    // The texture is still bound when the device goes.
    d->SetTexture(0, t);
    gfx::Surface* back = nullptr;
    // The back buffer surface is held past the device's release.
    d->GetBackBuffer(0, &back);
    // The device's count reaches 0 even though the texture, buffer and surface are still held by
    // the test.
    EXPECT_EQ(d->Release(), 0u);
    // Still readable, and freed without touching the device.
    gfx::LockedRect lr;
    // The texture still locks after the device is gone, since its level memory lives in the
    // texture.
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), gfx::OK);
    t->UnlockRect(0);
    gfx::SurfaceDesc desc;
    // The back buffer refuses GetDesc once its device is gone, but its Release still works.
    EXPECT_EQ(back->GetDesc(&desc), gfx::ERR_INVALIDCALL);
    back->Release();
    t->Release();
    vb->Release();
}

}  // namespace

namespace {

// One pre-transformed point per draw, its x the draw's number.
gfx::HRESULT DrawNumbered(gfx::Device* d, int n) {
    // x carries the draw's number so later checks can tell which draws were kept; rhw of 1 makes
    // the vertex valid.
    TL v = {static_cast<float>(n), 0, 0, 1, 0xFFFFFFFFu, 0, 0};
    return d->DrawPrimitiveUP(gfx::PT_POINTLIST, 1, &v, sizeof(TL));
}

TEST(Device, WithoutRecordingDrawsAreCheckedAndCountedButNotKept) {
    // record false: the recorder counts but keeps nothing.
    gfx::Device* d = MakeNullDevice(640, 480, false);
    gfx::NullRecorder* rec = d->GetRecorder();
    ASSERT_FALSE(rec->recording);
    d->SetVertexShader(gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1);
    for (int frame = 0; frame < 3; ++frame) {
        d->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        d->BeginScene();
        // 100 draws in each of 3 frames give the 300 that drawCount should reach.
        for (int i = 0; i < 100; ++i) ASSERT_EQ(DrawNumbered(d, i), gfx::OK);
        // A draw the device cannot make is still refused.
        EXPECT_EQ(d->DrawPrimitiveUP(gfx::PT_POINTLIST, 1, nullptr, sizeof(TL)), gfx::ERR_INVALIDCALL);
        d->EndScene();
        d->Present();
    }
    // With recording off, neither frame list nor clear list keeps anything across Present.
    EXPECT_TRUE(rec->draws.empty());
    EXPECT_TRUE(rec->lastFrameDraws.empty());
    EXPECT_TRUE(rec->lastFrameClears.empty());
    EXPECT_EQ(rec->presentCount, 3u);
    EXPECT_EQ(rec->beginSceneCount, 3u);
    EXPECT_EQ(rec->endSceneCount, 3u);
    EXPECT_EQ(rec->drawCount, 300u);   // the refused draws are not counted
    // Asked for, the record starts with the next draw.
    rec->StartRecording();
    d->BeginScene();
    ASSERT_EQ(DrawNumbered(d, 7), gfx::OK);
    d->EndScene();
    ASSERT_EQ(rec->draws.size(), 1u);
    EXPECT_EQ(rec->draws[0].vertices[0].position[0], 7.0f);
    EXPECT_EQ(rec->drawCount, 301u);
    d->Release();
}

// The device remembers the largest index of a buffer between locks; an index written under a
// later lock is checked all the same, recording or not.
TEST(Device, AnIndexRewrittenAfterADrawIsCheckedAgain) {
    // Both modes must check indices the same way.
    for (bool record : {false, true}) {
        SCOPED_TRACE(record ? "recording" : "not recording");
        gfx::Device* d = MakeNullDevice(640, 480, record);
        gfx::VertexBuffer* vb = nullptr;
        gfx::IndexBuffer* ib = nullptr;
        BindQuad(d, gfx::FMT_INDEX32, &vb, &ib);
        auto write = [&](uint32_t last) {
            // All six indices are rewritten each time; only the last one changes.
            const uint32_t idx[6] = {0, 1, 2, 0, 2, last};
            WriteIndices(ib, idx);
        };
        d->BeginScene();
        // A largest index of 3 fits the four vertices.
        write(3);
        EXPECT_EQ(d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 4, 0, 2), gfx::OK);
        EXPECT_EQ(ib->LargestIndex(), 3u);
        // 0x10004 only fits a 32-bit index, and it is past vertex 3.
        write(0x10004);   // past the vertices, and past 16 bits
        EXPECT_EQ(d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 4, 0, 2), gfx::ERR_INVALIDCALL);
        // One triangle reads indices 0 to 2 only, so the bad sixth index is never used.
        EXPECT_EQ(d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 4, 0, 1), gfx::OK);   // the bad index is not drawn
        // The rewrite brings the largest index back into range, so the two-triangle draw passes
        // again.
        write(1);
        EXPECT_EQ(d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 4, 0, 2), gfx::OK);
        d->EndScene();
        // The three accepted draws are counted in both modes; only a recording device keeps them.
        EXPECT_EQ(d->GetRecorder()->drawCount, 3u);
        EXPECT_EQ(d->GetRecorder()->draws.size(), record ? 3u : 0u);
        d->SetStreamSource(0, nullptr, 0);
        d->SetIndices(nullptr, 0);
        vb->Release();
        ib->Release();
        d->Release();
    }
}

// A texture may take over level bytes made ready beforehand: it is then what CreateTexture and
// a write of every level make, and a list that does not fit the texture is refused untouched.
TEST(Device, ATextureTakesOverLevelsMadeReady) {
    gfx::Device* d = MakeNullDevice();
    auto bytes = [](size_t n, uint8_t seed) {
        // Each level gets its own seed, i plus 1, so levels differ and a swap would show.
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + 7 * i);
        return v;
    };
    struct Case {
        const char* what;
        uint32_t w, h;
        gfx::Format format;
        std::vector<size_t> sizes;
        bool ok;
    } cases[] = {
        {"three levels of 4 x 2", 4, 2, gfx::FMT_A8R8G8B8, {32, 8, 4}, true},
        {"the full chain of 8 x 8 in DXT1 blocks", 8, 8, gfx::FMT_DXT1, {32, 8, 8, 8}, true},
        {"one 5 x 3 level of 16 bits", 5, 3, gfx::FMT_R5G6B5, {30}, true},
        {"a level one byte short", 4, 2, gfx::FMT_A8R8G8B8, {32, 7}, false},
        {"a level one byte long", 4, 2, gfx::FMT_A8R8G8B8, {33}, false},
        {"more levels than the chain", 2, 2, gfx::FMT_A8R8G8B8, {16, 4, 4}, false},
        {"no level", 4, 4, gfx::FMT_A8R8G8B8, {}, false},
        {"no width", 0, 4, gfx::FMT_A8R8G8B8, {0}, false},
        {"an index format", 4, 1, gfx::FMT_INDEX16, {8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<uint8_t>> levels;
        for (size_t i = 0; i < c.sizes.size(); ++i) levels.push_back(bytes(c.sizes[i], static_cast<uint8_t>(i + 1)));
        // A copy kept to check that a refused call leaves levels untouched and to fill the written
        // texture.
        const std::vector<std::vector<uint8_t>> given = levels;
        gfx::Texture* t = nullptr;
        // levels is passed so the texture can take the bytes; on success each entry is left empty,
        // as checked below.
        const gfx::HRESULT hr = d->CreateTextureWithLevels(c.w, c.h, c.format, gfx::POOL_MANAGED, levels, &t);
        if (!c.ok) {
            EXPECT_EQ(hr, gfx::ERR_INVALIDCALL);
            EXPECT_EQ(t, nullptr);
            EXPECT_EQ(levels, given);
            continue;
        }
        ASSERT_EQ(hr, gfx::OK);
        ASSERT_NE(t, nullptr);
        gfx::Texture* written = nullptr;
        // The same texture built the ordinary way, with the same level count and the same bytes
        // copied in through locks.
        ASSERT_EQ(d->CreateTexture(c.w, c.h, static_cast<uint32_t>(given.size()), 0, c.format, gfx::POOL_MANAGED, &written),
                  gfx::OK);
        for (uint32_t i = 0; i < written->GetLevelCount(); ++i) {
            gfx::LockedRect lr;
            ASSERT_EQ(written->LockRect(i, &lr, nullptr, 0), gfx::OK);
            // Each level's bytes are copied from the start of a whole-level lock.
            std::memcpy(lr.pBits, given[i].data(), given[i].size());
            written->UnlockRect(i);
        }
        EXPECT_EQ(t->GetLevelCount(), written->GetLevelCount());
        EXPECT_EQ(t->GetFormat(), c.format);
        EXPECT_EQ(t->GetPool(), gfx::POOL_MANAGED);
        // Taking over levels must mark the same levels as changed as writing them through locks
        // does.
        EXPECT_EQ(t->m_dirtyLevels, written->m_dirtyLevels);
        for (uint32_t i = 0; i < t->GetLevelCount(); ++i) {
            EXPECT_EQ(t->LevelData(i), written->LevelData(i)) << "level " << i;
            EXPECT_EQ(t->Width(i), written->Width(i));
            EXPECT_EQ(t->Height(i), written->Height(i));
            EXPECT_TRUE(levels[i].empty());
        }
        gfx::LockedRect lr;
        EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), gfx::OK);   // and it locks as any other
        t->UnlockRect(0);
        written->Release();
        t->Release();
    }
    d->Release();
}

// The background loader makes, fills and frees textures and buffers while the game thread
// makes and frees its own and draws: the device's table of live resources stays whole. Each
// thread goes on until both have done their share, so the two run side by side throughout.
TEST(Device, ResourcesMadeAndFreedOnTheLoaderThreadWhileTheGameDraws) {
    constexpr int kLoads = 20000, kFrames = 1000;
    for (bool record : {false, true}) {
        SCOPED_TRACE(record ? "recording" : "not recording");
        gfx::Device* d = MakeNullDevice(640, 480, record);
        // The count before the threads start, with only the back buffer live.
        const size_t before = d->ResourceCount();   // the back buffer
        std::atomic<int> loads{0}, frames{0};
        std::atomic<bool> loaderEnded{false};
        // Both counters must reach their targets, so whichever thread is faster keeps going and
        // the two overlap the whole time.
        auto bothDone = [&] { return loads.load() >= kLoads && frames.load() >= kFrames; };
        std::thread loader([&] {
            while (!bothDone()) {
                gfx::Texture* t = nullptr;
                gfx::VertexBuffer* vb = nullptr;
                gfx::LockedRect lr;
                // The checks short-circuit: a failed CreateTexture stops before the lock and the
                // buffer.
                if (d->CreateTexture(8, 8, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t) != gfx::OK ||
                    t->LockRect(0, &lr, nullptr, 0) != gfx::OK ||
                    d->CreateVertexBuffer(64, 0, 0, gfx::POOL_MANAGED, &vb) != gfx::OK) {
                    ADD_FAILURE() << "the loader could not make its resources";
                    break;
                }
                // 8 times 8 times 4 bytes fill the whole A8R8G8B8 level.
                std::memset(lr.pBits, loads.load() & 0xFF, 8 * 8 * 4);
                t->UnlockRect(0);
                vb->Release();
                t->Release();
                loads.fetch_add(1);
            }
            // Set on every exit, the failure break included, so the game loop stops rather than
            // waiting.
            loaderEnded.store(true);
        });
        d->SetVertexShader(gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1);
        uint64_t draws = 0;
        // One frame; false when the device refused something.
        auto frame = [&] {
            d->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            d->BeginScene();
            // The game thread's own short-lived resources, as a sprite or a particle makes them.
            gfx::Texture* t = nullptr;
            if (d->CreateTexture(4, 4, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t) != gfx::OK) return false;
            d->SetTexture(0, t);
            t->Release();   // the binding holds it
            for (int i = 0; i < 8; ++i) {
                if (DrawNumbered(d, i) != gfx::OK) return false;
                ++draws;
                gfx::IndexBuffer* ib = nullptr;
                // 12 bytes hold six 16-bit indices.
                if (d->CreateIndexBuffer(12, 0, gfx::FMT_INDEX16, gfx::POOL_MANAGED, &ib) != gfx::OK) return false;
                ib->Release();
            }
            d->SetTexture(0, nullptr);   // frees it
            d->EndScene();
            d->Present();
            return true;
        };
        // The loop also stops once the loader has ended, so it never waits on a loader that broke
        // off.
        while (!bothDone() && !loaderEnded.load()) {
            if (!frame()) {
                ADD_FAILURE() << "the device refused a frame";
                // Both counters are forced to their targets so the loader's bothDone turns true
                // and join returns.
                frames.store(kFrames);
                loads.store(kLoads);
                break;
            }
            frames.fetch_add(1);
        }
        loader.join();
        // Every resource made on either thread has been freed, so the count is back to the back
        // buffer alone.
        EXPECT_EQ(d->ResourceCount(), before);
        // The loader never draws, so drawCount must equal the game thread's tally of accepted
        // draws.
        EXPECT_EQ(d->GetRecorder()->drawCount, draws);
        d->Release();
    }
}

TEST(Device, AFrameWithoutPresentKeepsItsLatestDraws) {
    // The largest number of draws one frame's record keeps.
    const size_t cap = gfx::NullRecorder::kMaxDrawsPerFrame;
    // Below the cap every draw is kept; above it only the last cap draws are kept.
    struct Case { size_t draws; size_t kept; } cases[] = {{1, 1}, {cap, cap}, {cap + 1, cap}, {3 * cap + 5, cap}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draws);
        gfx::Device* d = MakeNullDevice();
        gfx::NullRecorder* rec = d->GetRecorder();
        d->SetVertexShader(gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1);
        d->BeginScene();
        for (size_t i = 0; i < c.draws; ++i) ASSERT_EQ(DrawNumbered(d, static_cast<int>(i)), gfx::OK);
        d->EndScene();
        ASSERT_EQ(rec->draws.size(), c.kept);
        // The oldest went first: the record is the last draws in their order.
        EXPECT_EQ(rec->draws.front().vertices[0].position[0], static_cast<float>(c.draws - c.kept));
        EXPECT_EQ(rec->draws.back().vertices[0].position[0], static_cast<float>(c.draws - 1));
        d->Present();
        EXPECT_TRUE(rec->draws.empty());
        EXPECT_EQ(rec->lastFrameDraws.size(), c.kept);
        d->Release();
    }
}

// A program is handed its values by name every draw; with more names than the places the
// program remembers names at, each name still finds its own value, in the order first set.
TEST(Device, ProgramValuesKeepTheirPlacesAmongManyNames) {
    gfx::Device* d = MakeNullDevice();
    gfx::ShaderProgram* prog = nullptr;
    // A named program with two trivial sources.
    ASSERT_EQ(d->CreateProgram("many", "void main() {}", "void main() {}", &prog), gfx::OK);
    constexpr int kNames = 600;
    auto name = [](int i) { return "v" + std::to_string(i); };
    // Sets 600 names once each, in order v0 to v599.
    for (int i = 0; i < kNames; ++i) ASSERT_EQ(prog->SetUint(name(i).c_str(), static_cast<gfx::DWORD>(i)), gfx::OK);
    const uint32_t version = prog->Version();
    // Every third name from the top is set to the value it already holds; Version must not change.
    for (int i = kNames - 1; i >= 0; i -= 3) ASSERT_EQ(prog->SetUint(name(i).c_str(), static_cast<gfx::DWORD>(i)), gfx::OK);
    EXPECT_EQ(prog->Version(), version);   // the same values again change nothing
    // Every name gets a new value in reverse order, yet the list below stays in first-set order,
    // v0 to v599.
    for (int i = kNames - 1; i >= 0; --i) ASSERT_EQ(prog->SetUint(name(i).c_str(), static_cast<gfx::DWORD>(1000 + i)), gfx::OK);
    // A known name given another kind changes its entry in place; the list stays at 600 entries.
    ASSERT_EQ(prog->SetInt("v7", -7), gfx::OK);   // another kind under a known name
    const std::vector<gfx::ProgramValue>& values = prog->ValueList();
    ASSERT_EQ(values.size(), static_cast<size_t>(kNames));
    for (int i = 0; i < kNames; ++i) {
        // Each entry's position still matches the order its name was first set.
        EXPECT_EQ(values[static_cast<size_t>(i)].name, name(i));
        if (i != 7) {
            EXPECT_EQ(values[static_cast<size_t>(i)].u, static_cast<uint32_t>(1000 + i)) << i;
        }
    }
    EXPECT_EQ(values[7].kind, gfx::ProgramValueKind::Int);
    EXPECT_EQ(values[7].i, -7);
    prog->Release();
    d->Release();
}

}  // namespace
