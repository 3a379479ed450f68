/*
 * Draws camera-facing squares, rain streaks and a tinted cover over the view with the effect
 * device, and tests whether a mesh hides a direction from the camera. DrawBillboard and
 * DrawRainQuads read the current transforms, set their own for one draw and put them back
 * afterwards. When there is no device, each returns at once. DrawTintOverlay draws its cover
 * through DrawBillboard, and DrawRainQuads draws vertices filled by BuildRainQuads.
 */
#include "engine/effect/effect_draw.h"

#include <cmath>
#include <cstring>

#include "engine/effect/effect_device.h"
#include "engine/util/random.h"

using namespace gfx;

namespace {

// Row 3 (translation) of a matrix cleared: the view turned about the camera alone.
Matrix WithoutTranslation(Matrix m) {
    // With row vectors the translation sits in row 3, so clearing it keeps anything drawn with
    // this view centred on the camera while still turning with it.
    m.m[3][0] = 0.0f;
    m.m[3][1] = 0.0f;
    m.m[3][2] = 0.0f;
    return m;
}

}  // namespace

int DrawBillboard(float x, float y, float z, float size) {
    Device* dev = GetEffectDevice();
    if (dev == nullptr) return 1;
    // The corners sit at ±h in x and y, with the normal toward -z and u, v from 0 to 1, drawn as a
    // fan of two triangles.
    const float h = size / 2.0f;
    const CBsoVertex quad[4] = {
        {-h, h, 0, 0, 0, -1, 0, 0},
        {h, h, 0, 0, 0, -1, 1, 0},
        {h, -h, 0, 0, 0, -1, 1, 1},
        {-h, -h, 0, 0, 0, -1, 0, 1},
    };
    Matrix saved, view, world;
    dev->GetTransform(TS_WORLD, &saved);
    dev->GetTransform(TS_VIEW, &view);
    // The view's rotation undone: the square faces the camera.
    dx::MatrixTranspose(&world, &view);
    // The transpose moved the view's translation into column 3; zeroing it keeps the matrix a
    // plain rotation before the centre goes into row 3.
    world.m[0][3] = 0.0f;
    world.m[1][3] = 0.0f;
    world.m[2][3] = 0.0f;
    const dx::Vector3 at(x, y, z);
    dx::Vector3 centre;
    dx::Vec3TransformCoord(&centre, &at, &saved);
    world.m[3][0] = centre.x;
    world.m[3][1] = centre.y;
    world.m[3][2] = centre.z;
    world.m[3][3] = 1.0f;
    dev->SetTransform(TS_WORLD, &world);
    dev->SetVertexShader(MODEL_FVF);
    dev->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, quad, sizeof(CBsoVertex));
    dev->SetTransform(TS_WORLD, &saved);
    return 1;
}

int BuildRainQuads(CBsoVertex* v, float w) {
    if (v == nullptr) return 1;
    for (int i = 0; i < RAIN_STREAKS; ++i) {
        float a, b, f, t;
        // Points closer than 0.01 to the centre (1 unit after scaling) are drawn again, which
        // keeps the division by f below bounded.
        do {
            const int r1 = GameRand();
            const int r2 = GameRand();
            const int r3 = GameRand();
            a = static_cast<float>(r1) * 0.0000305185f - 0.5f;
            b = static_cast<float>(r2) * 0.0000305185f - 0.5f;
            t = static_cast<float>(r3) * 0.0000305185f;
            f = std::sqrt(a * a + b * b);
        } while (f < 0.01f);
        // Each streak is a vertical quad, w + 1 wide, tangent to the circle around the origin. For
        // a = 0.3 and b = 0.4, f = 0.5 and the edge runs from (30, 40) along (0.8, -0.6), so with
        // w = 1 it ends at (31.6, 38.8).
        const float px = 100.0f * a, pz = 100.0f * b;
        const float qx = px + (w + 1.0f) * (b / f);
        const float qz = pz + (w + 1.0f) * (-a / f);
        const float u0 = 0.875f * w, u1 = w + 0.125f;
        CBsoVertex* s = v + i * 6;
        // There are six vertices per streak, forming triangles (0, 1, 2) and (2, 4, 0), so the
        // buffer must hold RAIN_VERTICES.
        s[0] = {px, -100.0f, pz, 0, 1, 0, u0, t};
        s[1] = {qx, -100.0f, qz, 0, 1, 0, u1, t};
        s[2] = {qx, 100.0f, qz, 0, 1, 0, u1, t + 1.0f};
        s[3] = s[2];
        s[4] = {px, 100.0f, pz, 0, 1, 0, u0, t + 1.0f};
        s[5] = s[0];
    }
    return 1;
}

int DrawRainQuads(const CBsoVertex* vertices) {
    Device* dev = GetEffectDevice();
    if (dev == nullptr || vertices == nullptr) return 1;
    Matrix savedWorld, savedView, identity;
    dev->GetTransform(TS_WORLD, &savedWorld);
    dev->GetTransform(TS_VIEW, &savedView);
    dx::MatrixIdentity(&identity);
    dev->SetTransform(TS_WORLD, &identity);
    const Matrix view = WithoutTranslation(savedView);
    dev->SetTransform(TS_VIEW, &view);
    dev->SetVertexShader(MODEL_FVF);
    // With no culling both faces of each streak show; afterwards the mode is set to
    // counter-clockwise, not to a value read back from the device.
    dev->SetRenderState(RS_CULLMODE, CULL_NONE);
    dev->DrawPrimitiveUP(PT_TRIANGLELIST, RAIN_STREAKS * 2, vertices, sizeof(CBsoVertex));
    dev->SetRenderState(RS_CULLMODE, CULL_CCW);
    dev->SetTransform(TS_VIEW, &savedView);
    dev->SetTransform(TS_WORLD, &savedWorld);
    return 1;
}

HRESULT DrawTintOverlay(uint32_t rgb, float alpha) {
    Device* dev = GetEffectDevice();
    if (dev == nullptr) return ERR_INVALIDCALL;
    Matrix identity, saved;
    dx::MatrixIdentity(&identity);
    // The world is set to identity first because DrawBillboard takes it as the caller's world, so
    // the square's centre is used as given.
    dev->SetTransform(TS_WORLD, &identity);
    dev->GetTransform(TS_VIEW, &saved);
    const Matrix view = WithoutTranslation(saved);
    dev->SetTransform(TS_VIEW, &view);
    // Alpha outside 0..1 (or not a number) is held to the byte's range.
    const float a = alpha * 255.0f;
    // For alpha 0.5, a = 127.5 and the byte is 127; alpha 1.2 gives 255, and not-a-number fails
    // both tests and gives 0. This byte replaces the top byte of rgb.
    const uint32_t ab = a >= 255.0f ? 255u : (a > 0.0f ? static_cast<uint32_t>(static_cast<int>(a)) : 0u);
    dev->SetRenderState(RS_TEXTUREFACTOR, (ab << 24) | (rgb & 0xFFFFFFu));
    // With the depth test off the cover shows over everything; the texture factor feeds both
    // colour and alpha of stage 0, and stage 1 is turned off.
    dev->SetRenderState(RS_ZENABLE, 0);
    dev->SetRenderState(RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    dev->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    dev->SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    dev->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    dev->SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    dev->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    dev->SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    dev->SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    // A square 100 units ahead along the viewing direction, 200 units wide.
    DrawBillboard(100.0f * saved.m[0][2], 100.0f * saved.m[1][2], 100.0f * saved.m[2][2], 200.0f);
    // Afterwards the states are set to fixed values, not to those in force before, and the world
    // stays identity.
    dev->SetRenderState(RS_ALPHABLENDENABLE, 0);
    dev->SetRenderState(RS_ZENABLE, 1);
    dev->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    dev->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    dev->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    dev->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    return dev->SetTransform(TS_VIEW, &saved);
}

int TestMeshPointHiddenBuffers(VertexBuffer* vb, int vertexCount, IndexBuffer* ib, int indexCount,
                               const dx::Vector3* direction, const Matrix* world) {
    Device* dev = GetEffectDevice();
    if (dev == nullptr || vb == nullptr || ib == nullptr || direction == nullptr || world == nullptr) return 0;
    if (vertexCount <= 0 || indexCount < 3) return 0;
    Matrix view, proj, invView, invWorld, invBoth, vp;
    dev->GetTransform(TS_VIEW, &view);
    dev->GetTransform(TS_PROJECTION, &proj);
    if (dx::MatrixInverse(&invWorld, nullptr, world) == nullptr) return 0;
    if (dx::MatrixInverse(&invView, nullptr, &view) == nullptr) return 0;
    dx::Vector3 d, c;
    dx::Vec3TransformNormal(&d, direction, &invWorld);       // the direction in the mesh's space
    // With row vectors the inverse view applies first, then the inverse world, so the eye-space
    // origin lands at the camera's position in mesh space.
    dx::MatrixMultiply(&invBoth, &invView, &invWorld);
    const dx::Vector3 origin(0, 0, 0);
    dx::Vec3TransformCoord(&c, &origin, &invBoth);           // the camera in the mesh's space
    // Only a direction inside the view can be hidden.
    dx::MatrixMultiply(&vp, &view, &proj);
    dx::Vector3 s;
    dx::Vec3TransformNormal(&s, direction, &vp);
    // The direction's projected x and y over its z must lie within ±1: (0.5, 0.2, 1) passes, while
    // (1.5, 0, 1) or any z of 0 or less returns 0.
    if (s.z <= 0.0f || std::fabs(s.x / s.z) > 1.0f || std::fabs(s.y / s.z) > 1.0f) return 0;

    BufferDesc vd, id;
    vb->GetDesc(&vd);
    ib->GetDesc(&id);
    const uint64_t vbytes = uint64_t(vertexCount) * sizeof(CBsoVertex);
    const uint64_t ibytes = uint64_t(indexCount) * 2;
    if (vbytes > vd.size || ibytes > id.size) return 0;
    uint8_t* vp8 = nullptr;
    uint8_t* ip8 = nullptr;
    if (Failed(vb->Lock(0, static_cast<uint32_t>(vbytes), &vp8, LOCK_READONLY))) return 0;
    if (Failed(ib->Lock(0, static_cast<uint32_t>(ibytes), &ip8, LOCK_READONLY))) {
        vb->Unlock();
        return 0;
    }
    const CBsoVertex* verts = reinterpret_cast<const CBsoVertex*>(vp8);
    const uint16_t* idx = reinterpret_cast<const uint16_t*>(ip8);
    int hidden = 0;
    const dx::Vector3 cd(c.x + d.x, c.y + d.y, c.z + d.z);
    // The loop covers indexCount / 3 triangles and ignores leftover indices (7 gives 2); it stops
    // at the first hit.
    for (int t = 0; t < indexCount / 3 && !hidden; ++t) {
        const uint16_t i0 = idx[3 * t], i1 = idx[3 * t + 1], i2 = idx[3 * t + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        const CBsoVertex& v0 = verts[i0];
        const dx::Vector3 n(v0.nx, v0.ny, v0.nz);
        if (dx::Vec3Dot(&d, &n) < 0.0f) continue;   // facing away from the direction
        const dx::Vector3 p0(v0.x, v0.y, v0.z);
        const dx::Vector3 p1(verts[i1].x, verts[i1].y, verts[i1].z);
        const dx::Vector3 p2(verts[i2].x, verts[i2].y, verts[i2].z);
        dx::Plane plane;
        dx::PlaneFromPoints(&plane, &p0, &p1, &p2);
        // These are the signed distances of the camera and of camera + d from the plane. When both
        // have the same sign, the plane is not met within one length of d, so only near triangles
        // count; A = 2 and B = -1 put the crossing two thirds of the way along.
        const float A = dx::PlaneDotCoord(&plane, &c);
        const float B = dx::PlaneDotCoord(&plane, &cd);
        if ((A > 0.0f && B > 0.0f) || (A < 0.0f && B < 0.0f)) continue;
        dx::Vector3 X;
        if (dx::PlaneIntersectLine(&X, &plane, &c, &cd) == nullptr) continue;
        dx::Vector3 a, b, e, be, ab, ea;
        // X is inside the triangle exactly when the cross products of consecutive corner vectors
        // all point the same way; a point on an edge gives a zero product and is not counted.
        dx::Vec3Subtract(&a, &p0, &X);
        dx::Vec3Subtract(&b, &p1, &X);
        dx::Vec3Subtract(&e, &p2, &X);
        dx::Vec3Cross(&be, &b, &e);
        dx::Vec3Cross(&ab, &a, &b);
        dx::Vec3Cross(&ea, &e, &a);
        if (dx::Vec3Dot(&be, &ab) > 0.0f && dx::Vec3Dot(&be, &ea) > 0.0f && dx::Vec3Dot(&ab, &ea) > 0.0f) hidden = 1;
    }
    ib->Unlock();
    vb->Unlock();
    return hidden;
}
