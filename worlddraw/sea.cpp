/*
 * Builds and draws the sea as one disc. Create fills a managed vertex buffer with a centre point
 * and ten rings whose radius doubles outward, joined into a single triangle strip. Render moves
 * the disc under the eye and scales it by SeaScale. It then hands the disc to the effect manager
 * with the base, bump, reflection and wave inputs. The base texture matrix is offset by the eye
 * position, so the pattern stays put in the world while the disc follows the camera; at night,
 * with the player's aircraft present, the landing light's beam and falloff are added under a
 * different effect.
 */
#include "worlddraw/sea.h"

#include <cmath>
#include <cstring>

#include "engine/effect/effect_man.h"
#include "engine/graph/graph_man.h"
#include "engine/model/geom_data.h"
#include "state/game_env.h"
#include "worlddraw/aircraft_link.h"
#include "worlddraw/draw_util.h"
#include "worlddraw/sky.h"
#include "worlddraw/world.h"

namespace {
// Matches the CBsoVertex layout filled below: position, normal, one pair of texture coordinates.
constexpr gfx::DWORD kModelFvf = gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1;
// The effect inputs are read when the disc is drawn.
gfx::Matrix g_mSeaBase, g_mSeaBeam, g_mSeaFalloff;
}  // namespace

// Example: a camera 200 up gives 1.5; at 10 the 0.075 is raised to 0.1, and at 1000 the 7.5 is cut
// to 3.
float SeaScale(float eyeY) {
    float b = std::fabs(eyeY * 0.0075f);
    if (b < 0.1f) b = 0.1f;
    if (b > 3.0f) b = 3.0f;
    return b;
}

CSeaGrid::~CSeaGrid() { delete m_pDisc; }

int CSeaGrid::Create() {
    if (g_pGraphMan == nullptr) return 1;
    CgmVB* vb = g_pGraphMan->CreateVertexBuffer(SEA_VERTICES * sizeof(CBsoVertex), gfx::USAGE_WRITEONLY, kModelFvf,
                                                gfx::POOL_MANAGED);
    if (vb == nullptr) return 1;
    CgmIB* ib = g_pGraphMan->CreateIndexBuffer(SEA_INDICES * 2, gfx::USAGE_WRITEONLY, gfx::FMT_INDEX16, gfx::POOL_MANAGED);
    // The vertex buffer is freed and m_pDisc stays null, so Render draws nothing.
    if (ib == nullptr) {
        delete vb;
        return 1;
    }
    ib->m_iIndexCount = SEA_INDICES;
    vb->m_pIndexBuffer = ib;
    vb->m_dwFVF = kModelFvf;
    vb->m_iStride = sizeof(CBsoVertex);
    vb->m_iVertexCount = SEA_VERTICES;
    vb->m_iPrimType = gfx::PT_TRIANGLESTRIP;
    vb->m_iPrimCount = SEA_INDICES - 2;

    CBsoVertex v[SEA_VERTICES];
    v[0] = {0, 0, 0, 0, 1, 0, 0, 0};
    for (int r = 1; r <= 10; ++r) {
        // Ring radii are 100, 200, 400 and so on up to 51200 for ring 10.
        const float R = 100.0f * static_cast<float>(1 << (r - 1));
        for (int i = 0; i < 10; ++i) {
            // 0.62831855 is a tenth of a turn, giving ten vertices per ring, and each ring is
            // turned half a step from the one inside it.
            const float a = (0.5f * static_cast<float>(r) + static_cast<float>(i)) * 0.62831855f;
            const float x = R * std::cos(a), z = -R * std::sin(a);
            v[1 + 10 * (r - 1) + i] = {x, 0, z, 0, 1, 0, x * 0.0012712538f, z * 0.0012978585f};
        }
    }
    uint16_t idx[SEA_INDICES];
    int n = 0;
    auto pair = [&](int a, int b) {
        idx[n++] = static_cast<uint16_t>(a);
        idx[n++] = static_cast<uint16_t>(b);
    };
    // Centre fan: 0,1,0,2 ... 0,10, then 0,1 to close, 22 indices.
    for (int i = 1; i <= 10; ++i) pair(0, i);
    pair(0, 1);
    // Each band between rings m and m+1 is ten pairs plus a closing pair, 22 indices; nine bands
    // add 198, so 22 + 198 = SEA_INDICES. Where bands meet, a vertex repeats, which joins them
    // with degenerate triangles.
    for (int m = 1; m <= 9; ++m) {
        for (int i = 0; i <= 9; ++i) pair(i + 1 + 10 * (m - 1), i + 1 + 10 * m);
        pair(1 + 10 * (m - 1), 1 + 10 * m);
    }
    uint8_t* p = nullptr;
    if (vb->m_pVertexBuffer->Lock(0, 0, &p, 0) == gfx::OK && p != nullptr) {
        std::memcpy(p, v, sizeof v);
        vb->m_pVertexBuffer->Unlock();
    }
    if (ib->m_pIndexBuffer->Lock(0, 0, &p, 0) == gfx::OK && p != nullptr) {
        std::memcpy(p, idx, sizeof idx);
        ib->m_pIndexBuffer->Unlock();
    }
    m_pDisc = vb;
    return 1;
}

int CSeaGrid::Render(int) {
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr || m_pDisc == nullptr) return 1;
    gfx::Matrix view, proj, invView;
    dev->GetTransform(gfx::TS_VIEW, &view);
    dev->GetTransform(gfx::TS_PROJECTION, &proj);
    if (dx::MatrixInverse(&invView, nullptr, &view) == nullptr) dx::MatrixIdentity(&invView);
    const dx::Vector3 E(invView.m[3][0], invView.m[3][1], invView.m[3][2]);
    gfx::Material saved;
    dev->GetMaterial(&saved);

    const float b = SeaScale(E.y);

    // The sun's reflection: the light direction in view space seen from the origin.
    const dx::Vector3 rawLight(g_GameEnv.vLightDir.x, g_GameEnv.vLightDir.y, g_GameEnv.vLightDir.z);
    dx::Vector3 light, lightView;
    dx::Vec3Normalize(&light, &rawLight);
    dx::Vec3TransformNormal(&lightView, &light, &view);
    gfx::Matrix look, evs, scale;
    const dx::Vector3 origin(0, 0, 0), up(0, 0, 1);
    // Looks from the origin toward the view-space light, with +z up; the fixed matrix then scales
    // x and y by 0.1875 and shifts them by 0.5.
    dx::MatrixLookAtLH(&look, &origin, &lightView, &up);
    const float evsRows[16] = {0.1875f, 0, 0, 0, 0, 0.1875f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    std::memcpy(scale.m, evsRows, sizeof evsRows);
    dx::MatrixMultiply(&evs, &look, &scale);
    g_EffectMan.SetMatrixEVS(&evs);

    gfx::Matrix bumpRows, bm;
    const float bmRows[16] = {0.0006356269f, 0, 0, 0, 0, 0, 1, 0, 0, -0.0006489293f, 0, 0, 0, 0, 0, 1};
    std::memcpy(bumpRows.m, bmRows, sizeof bmRows);
    // Takes view space back to world space. It then maps world x and the negated world z to the
    // bump coordinates at half the base texture's rates, and world y to the third.
    dx::MatrixMultiply(&bm, &invView, &bumpRows);
    g_EffectMan.SetMatrixBM(&bm);

    const float s = std::sin(g_fWaveAngle), c = std::cos(g_fWaveAngle);
    g_EffectMan.SetDwordParams(gfx::FloatBits(0.0087890625f * c), gfx::FloatBits(-0.0087890625f * s),
                               gfx::FloatBits(0.0087890625f * s), gfx::FloatBits(0.0087890625f * c));

    ComputeTileColour(g_vTileColour);
    dev->SetRenderState(gfx::RS_TEXTUREFACTOR, WorldColourFactor(g_vTileColour));
    // Cloud level 4 and above darkens the diffuse to 0.1 with full ambient; below that the
    // material already set is used.
    if (SkyCloudLevel() / 2 >= 2) {
        gfx::Material dull;
        dull.Diffuse = {0.1f, 0.1f, 0.1f, 1.0f};
        dull.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        dull.Emissive = {0.0f, 0.0f, 0.0f, 1.0f};
        dev->SetMaterial(&dull);
    }

    dev->SetVertexShader(kModelFvf);
    dev->SetRenderState(gfx::RS_NORMALIZENORMALS, 1);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    // Depth is neither tested nor written: the sea is drawn first and everything else covers it.
    dev->SetRenderState(gfx::RS_ZENABLE, 0);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    for (uint32_t st = 0; st < 3; ++st) {
        dev->SetTextureStageState(st, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
        dev->SetTextureStageState(st, gfx::TSS_MINFILTER, gfx::TEXF_LINEAR);
        dev->SetTextureStageState(st, gfx::TSS_MIPFILTER, gfx::TEXF_LINEAR);
    }
    dev->SetTextureStageState(0, gfx::TSS_ADDRESSU, gfx::TADDRESS_WRAP);
    dev->SetTextureStageState(0, gfx::TSS_ADDRESSV, gfx::TADDRESS_WRAP);
    dev->SetTextureStageState(0, gfx::TSS_TEXTURETRANSFORMFLAGS, gfx::TTFF_DISABLE);
    dev->SetTextureStageState(0, gfx::TSS_TEXCOORDINDEX, 0);

    // The base texture fixed in the world. The night effect reads it too, so it is given at
    // night as well rather than left as another draw set it; a missing texture binds none.
    const float baseRows[16] = {b, 0, 0, 0, 0, b, 0, 0, E.x * 0.0012712538f, E.z * 0.0012978585f, 1, 0, 0, 0, 0, 1};
    std::memcpy(g_mSeaBase.m, baseRows, sizeof baseRows);
    g_EffectMan.SetInputMatrix(EFFECT_IN_BS, &g_mSeaBase);
    g_EffectMan.SetInputTexture(EFFECT_IN_BS, WorldTexture("sea.dds"));
    g_EffectMan.SetInputTexture(EFFECT_IN_EVS, WorldTexture("envtest.tga"));
    // All three are needed: night, the player's aircraft, and LandingLightMatrices succeeding.
    if (SkyTimeOfDay() == 3 && g_pMyPlane != nullptr && LandingLightMatrices(&g_mSeaBeam, &g_mSeaFalloff)) {
        g_EffectMan.SetInputTexture(EFFECT_IN_L0, WorldTexture("light0.dds"));
        g_EffectMan.SetInputMatrix(EFFECT_IN_L0, &g_mSeaBeam);
        g_EffectMan.SetInputTexture(EFFECT_IN_L1, WorldTexture("light1.dds"));
        g_EffectMan.SetInputMatrix(EFFECT_IN_L1, &g_mSeaFalloff);
        dev->SetTextureStageState(0, gfx::TSS_MIPFILTER, gfx::TEXF_NONE);
        dev->SetTextureStageState(1, gfx::TSS_MIPFILTER, gfx::TEXF_NONE);
        g_EffectMan.SelectEffect(12);
    } else {
        // The shadowed variant only when this frame's shadow was drawn, from an exterior model.
        g_EffectMan.SelectEffect(WorldAircraftHasModel() ? 7 : 3);
    }
    gfx::Matrix world;
    // Only x and z are scaled and moved, so the disc stays at height 0 under the eye; with b = 1.5
    // the outer ring's radius is 76800.
    dx::MatrixScaling(&world, b, 1.0f, b);
    world.m[3][0] = E.x;
    world.m[3][2] = E.z;
    dev->SetTransform(gfx::TS_WORLD, &world);
    m_pDisc->m_iStartVertex = 0;
    g_EffectMan.DrawMeshEnv(m_pDisc, g_vTileColour);

    // Restores the material saved on entry, which also undoes the dull material.
    dev->SetMaterial(&saved);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    return 1;
}
