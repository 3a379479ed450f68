/*
 * Draws the layered cloud deck and the distant cloud backdrop, and reports where the reference
 * altitude lies in the current cloud layer. The layer's base and thickness come from
 * g_CloudLayerTable, indexed by SkyCloudLevel(); the three factor functions combine that entry
 * with g_fReferenceAltitude. CObjCloud01::Create builds one vertex buffer holding every sheet as a
 * 9 x 9 grid, plus one triangle-strip index list shared by all sheets. Its Render moves the frame
 * to the layer base and draws each sheet by changing the start vertex. CObjCloudBack builds a ring
 * wall and a lower band of textured quads once, and draws them around the sky eye.
 */
#include "worlddraw/cloud.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/graph/graph_man.h"
#include "engine/model/geom_data.h"
#include "engine/util/debug.h"
#include "state/game_env.h"
#include "world/model_mesh.h"
#include "worlddraw/draw_util.h"
#include "worlddraw/sky.h"
#include "worlddraw/weather.h"

#include <vector>

namespace {
// Position, normal and one texture coordinate set, matching the order both objects use when
// filling CBsoVertex: x, y, z, then 0, 1, 0, then u, v.
constexpr gfx::DWORD kModelFvf = gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1;
}

// Layer base and thickness, indexed by the value of SkyCloudLevel().
const CloudLayerRec g_CloudLayerTable[12] = {
    {2590.8f, 304.8f},  {2590.8f, 304.8f},  {2590.8f, 304.8f},  {1981.2f, 457.2f},
    {1981.2f, 762.0f},  {1981.2f, 1066.8f}, {1524.0f, 1371.6f}, {1371.6f, 1828.8f},
    {1371.6f, 1066.8f}, {1066.8f, 1219.2f}, {914.4f, 1828.8f},  {762.0f, 2286.0f},
};

// Three texture variants per grade; Render picks 3 * (L - 1) + variant, with L = level / 2.
const char* const g_CloudTextureTable[18] = {
    "kumo_LV1_A.dds", "kumo_LV1_B.dds", "kumo_LV1_C.dds", "kumo_LV2_A.dds", "kumo_LV2_B.dds", "kumo_LV2_C.dds",
    "kumo_LV3_A.dds", "kumo_LV3_B.dds", "kumo_LV3_C.dds", "kumo_LV4_A.dds", "kumo_LV4_B.dds", "kumo_LV4_C.dds",
    "kumo_LV5_A.dds", "kumo_LV5_B.dds", "kumo_LV5_C.dds", "kumo_LV6_A.dds", "kumo_LV6_B.dds", "kumo_LV6_C.dds",
};

float g_fReferenceAltitude = 3300.0f;
CObjCloud01* g_pCloud01 = nullptr;

// Gives 0 below the layer base, 1 above its top, and the linear fraction between; levels up to 3
// always give 0. At level 6 (base 1524, thickness 1371.6), an altitude of 2209.8 gives 0.5.
float GetCloudLayerPosition() {
    const int level = SkyCloudLevel();
    if (level <= 3) return 0.0f;
    const CloudLayerRec& l = g_CloudLayerTable[level];
    if (g_fReferenceAltitude < l.fBase) return 0.0f;
    if (g_fReferenceAltitude > l.fBase + l.fThickness) return 1.0f;
    return (g_fReferenceAltitude - l.fBase) / l.fThickness;
}

float GetInCloudFactor() {
    const int level = SkyCloudLevel();
    if (level <= 3) return 0.0f;
    const CloudLayerRec& l = g_CloudLayerTable[level];
    // d is the distance from the layer's middle in thicknesses, so the layer's edges lie at d =
    // 0.5. The factor is 1 through the middle three quarters and falls linearly to 0 an eighth of
    // a thickness outside the layer. At an edge it is 1 - 0.125 * 4 = 0.5.
    const float d = std::fabs((g_fReferenceAltitude - l.fBase) / l.fThickness - 0.5f);
    if (d < 0.375f) return 1.0f;
    if (d < 0.625f) return 1.0f - (d - 0.375f) * 4.0f;
    return 0.0f;
}

float GetCloudShadeFactor() {
    const float x = GetCloudLayerPosition();
    // Full shade below and through most of the layer, falling over the top eighth. (1 - 0.875) * 8
    // = 1, so the two pieces meet without a step.
    return x < 0.875f ? 1.0f : (1.0f - x) * 8.0f;
}

// ---- the cloud layer ----------------------------------------------------------------------

CObjCloud01::CObjCloud01(void* pParam) {
    // The creation parameter is treated as an owned byte array and freed at once; this instance
    // then becomes the one g_pCloud01 names.
    delete[] static_cast<uint8_t*>(pParam);
    g_pCloud01 = this;
}

CObjCloud01::~CObjCloud01() {
    delete m_pMesh;
    delete m_pFrame;
    // The global is cleared only if no later cloud layer has taken it over.
    if (g_pCloud01 == this) g_pCloud01 = nullptr;
}

int CObjCloud01::Create() {
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    m_pFrame = new CNamedFrame("CD3DFile_Frame");
    m_pFrame->SetPos(0.0f, 0.0f, 0.0f);
    m_iLayerCount = kSheets;

    const int level = SkyCloudLevel();
    m_pMesh = g_pGraphMan != nullptr
                  ? g_pGraphMan->CreateVertexBuffer(kSheets * kSheetVertices * sizeof(CBsoVertex), gfx::USAGE_WRITEONLY,
                                                    kModelFvf, gfx::POOL_MANAGED)
                  : nullptr;
    if (m_pMesh == nullptr) {
        DebugPrintf("*** CObjCloud01::Create() : ERROR !! : CreateVertexBuffer failed. \n");
        return 0;
    }
    CgmIB* ib = g_pGraphMan->CreateIndexBuffer(kIndices * 2, gfx::USAGE_WRITEONLY, gfx::FMT_INDEX16, gfx::POOL_MANAGED);
    // Returns with m_pMesh already set; the destructor deletes it.
    if (ib == nullptr) return 0;
    ib->m_iIndexCount = kIndices;
    m_pMesh->m_pIndexBuffer = ib;
    m_pMesh->m_dwFVF = kModelFvf;
    m_pMesh->m_iStride = sizeof(CBsoVertex);
    m_pMesh->m_iVertexCount = kSheetVertices;
    m_pMesh->m_iPrimType = gfx::PT_TRIANGLESTRIP;
    // A strip of n indices draws n - 2 triangles, counting the degenerate ones that join the rows.
    m_pMesh->m_iPrimCount = kIndices - 2;

    uint16_t idx[kIndices];
    int n = 0;
    auto pair = [&](int a, int b) {
        idx[n++] = static_cast<uint16_t>(a);
        idx[n++] = static_cast<uint16_t>(b);
    };
    // The loops write 18 + 4 * 40 = 178 indices, which must equal kIndices for idx to be filled
    // exactly. These opening pairs repeat vertices 8 to 0 and only make degenerate triangles.
    for (int k = 8; k >= 0; --k) pair(k, k);
    // Each pass runs forward across grid rows j and j+1, makes a degenerate turn at the right
    // edge, then runs back across rows j+1 and j+2. With j = 0, 2, 4 and 6 the strip reaches row
    // 8, covering grid vertices 0 to 80.
    for (int j = 0; j <= 6; j += 2) {
        const int b = 9 * j;
        pair(b, b + 9);
        for (int k = 0; k <= 8; ++k) pair(b + k + 9, b + k);
        pair(b + 8, b + 17);
        for (int k = 8; k >= 0; --k) pair(b + k + 9, b + k + 18);
    }
    uint8_t* p = nullptr;
    if (ib->m_pIndexBuffer->Lock(0, 0, &p, 0) == gfx::OK && p != nullptr) {
        std::memcpy(p, idx, sizeof idx);
        ib->m_pIndexBuffer->Unlock();
    }

    // The spacing between sheets grows with level: d = level / 2, with values past 5 treated as 0,
    // so s runs from 25 to 50. At level 6, s = 40.
    int d = level / 2;
    if (d > 5) d = 0;
    const float s = 25.0f + 5.0f * static_cast<float>(d);
    const float thickness = g_CloudLayerTable[level].fThickness;
    for (int j = 0; j < kSheets; ++j) {
        // From sheet 6 on, layers of level 4 and above hang their sheets from the layer top. At
        // level 6 (s = 40, thickness 1371.6) sheet 6 sits at 1131.6 and each later sheet 40
        // higher.
        if (level >= 4 && j >= 6)
            m_fSheetHeight[j] = thickness - 6.0f * s + static_cast<float>(j - 6) * s;
        else
            m_fSheetHeight[j] = static_cast<float>(j) * s;
    }
    if (m_pMesh->m_pVertexBuffer->Lock(0, 0, &p, 0) == gfx::OK && p != nullptr) {
        CBsoVertex* v = reinterpret_cast<CBsoVertex*>(p);
        for (int j = 0; j < kSheets; ++j) {
            // Those upper sheets shift their texture by half a unit, so their pattern does not
            // line up with the lower sheets.
            const float o = (level >= 4 && j >= 6) ? 0.5f : 0.0f;
            for (int m = 8; m >= 0; --m)
                for (int k = 0; k <= 8; ++k) {
                    // Grid row r = 8 - m is stored as vertices 9r to 9r + 8. x and z each run from
                    // -200000 to 200000 in steps of 50000, and the texture repeats 10 times across
                    // a sheet (1.25 per cell over 8 cells).
                    CBsoVertex& out = v[kSheetVertices * j + 9 * (8 - m) + k];
                    out = {50000.0f * static_cast<float>(k) - 200000.0f, m_fSheetHeight[j],
                           200000.0f - 50000.0f * static_cast<float>(m), 0.0f, 1.0f, 0.0f,
                           1.25f * static_cast<float>(k) + o, 10.0f - 1.25f * static_cast<float>(m) + o};
                }
        }
        m_pMesh->m_pVertexBuffer->Unlock();
    }
    for (int j = 0; j < kSheets; ++j) {
        // Lower sheets are darker. At d = 0 each step below 12 takes away 0.02 * 1.5 * 1.5 =
        // 0.045, so sheet 0 gets 0.46 and sheet 11 gets 0.955.
        const float t = 1.0f - static_cast<float>(12 - j) * 0.02f * (0.1f * static_cast<float>(d + 5) + 1.0f) * 1.5f;
        gfx::Material& m = m_Material[j];
        m = gfx::Material();
        m.Diffuse = {t, t, t, 1.0f};
        m.Ambient = {t, t, t, 1.0f};
    }
    return 1;
}

int CObjCloud01::AddRender() {
    if (g_pGraphMan == nullptr) return 1;
    // The second pack receives the cloud only when the first accepted it and m_iViewMode is
    // nonzero.
    if (g_pGraphMan->m_Pack[2].AddRender(2, this) && g_pGraphMan->m_iViewMode != 0) g_pGraphMan->m_Pack[3].AddRender(2, this);
    return 1;
}

int CObjCloud01::Render() {
    if (g_GameEnv.bDrawClouds == 0) return 1;
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr || m_pMesh == nullptr || m_pFrame == nullptr) return 1;
    const int level = SkyCloudLevel();
    const int L = level / 2;
    // Levels 0 and 1 draw nothing, but fog is still switched off.
    if (L == 0) {
        dev->SetRenderState(gfx::RS_FOGENABLE, 0);
        return 1;
    }
    dev->SetVertexShader(kModelFvf);
    dev->LightEnable(0, 1);
    dev->SetRenderState(gfx::RS_LIGHTING, 1);
    dev->SetRenderState(gfx::RS_ZENABLE, 1);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    if (g_GameEnv.bCloudBlend == 1) {
        dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
        dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
        dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    }
    // Pixels with zero alpha are discarded, so the clear parts of the textures leave colour
    // untouched even when blending is off.
    dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 1);
    dev->SetRenderState(gfx::RS_ALPHAREF, 0);
    dev->SetRenderState(gfx::RS_ALPHAFUNC, gfx::CMP_GREATER);
    SetWorldLighting();
    dev->SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
    dev->SetTextureStageState(0, gfx::TSS_MIPFILTER, gfx::TEXF_NONE);
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
    dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    dev->SetTextureStageState(1, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
    // Set up only for levels 4 and above (L >= 2). Stage 1 passes the colour through unchanged.
    if (L >= 2) {
        // Thicker weather: every sheet a little more opaque (16/255 added to its alpha).
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0x10000000u);
        dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
        dev->SetTextureStageState(1, gfx::TSS_COLORARG1, gfx::TA_CURRENT);
        dev->SetTextureStageState(1, gfx::TSS_ALPHAOP, gfx::TOP_ADD);
        dev->SetTextureStageState(1, gfx::TSS_ALPHAARG1, gfx::TA_CURRENT);
        dev->SetTextureStageState(1, gfx::TSS_ALPHAARG2, gfx::TA_TFACTOR);
        dev->SetTextureStageState(2, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
        dev->SetTextureStageState(2, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
    }
    const CloudLayerRec& layer = g_CloudLayerTable[level];
    // The horizontal position comes from m_vPos and the height from the layer base; sheet heights
    // are offsets above that.
    m_pFrame->SetPos(m_vPos[0], layer.fBase, m_vPos[1]);
    m_pFrame->UpdateWorld(nullptr);
    const gfx::Matrix world = ToDxMatrix(m_pFrame->m_matWorld);
    dev->SetTransform(gfx::TS_WORLD, &world);
    gfx::Matrix view;
    dev->GetTransform(gfx::TS_VIEW, &view);
    // The eye height lets each sheet fade as the eye passes through it.
    const float eyeY = WorldEyeFromView(view).y;

    auto sheet = [&](int j) {
        int v = j / 4;
        // Lower sheets take variant j / 4, while upper sheets of thick layers cycle through the
        // three variants in pairs.
        if (level >= 4 && j >= 6) v = (j / 2) % 3;
        dev->SetTexture(0, WorldTexture(g_CloudTextureTable[3 * (L - 1) + v]));
        gfx::Material m = m_Material[j];
        const float dist = std::fabs(layer.fBase + m_fSheetHeight[j] - eyeY);
        // Within 10 of a sheet its alpha drops in proportion to the distance, so 5 away gives 0.5.
        if (dist < 10.0f) m.Diffuse.a = m.Ambient.a = dist * 0.1f;
        dev->SetMaterial(&m);
        SetFogState();
        // Higher sheets get a longer fog range: sheet 0 fogs from 3500 to 70000, and each later
        // sheet ends 10000 farther.
        const float end = 70000.0f + 10000.0f * static_cast<float>(j);
        dev->SetRenderState(gfx::RS_FOGSTART, gfx::FloatBits(0.05f * end));
        dev->SetRenderState(gfx::RS_FOGEND, gfx::FloatBits(end));
        // All sheets share one buffer and one index list; the start vertex alone selects the
        // sheet.
        m_pMesh->m_iStartVertex = kSheetVertices * j;
        m_pMesh->Render(0);
    };
    // Each sheet is drawn twice, once per cull mode: rising order with CULL_CW, then falling order
    // with CULL_CCW. Stage 1 is disabled between the passes, so the added alpha affects only the
    // first pass.
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CW);
    for (int j = 0; j < kSheets; ++j) sheet(j);
    dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    dev->SetTextureStageState(1, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    for (int j = kSheets - 1; j >= 0; --j) sheet(j);

    // Restores the states later drawing expects, including the mipmapping and depth writes this
    // method turned off.
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_MIPFILTER, gfx::TEXF_LINEAR);
    dev->SetRenderState(gfx::RS_ZENABLE, 1);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    dev->SetRenderState(gfx::RS_FOGENABLE, 0);
    dev->SetRenderState(gfx::RS_LIGHTING, 1);
    return 1;
}

// ---- the backdrop -------------------------------------------------------------------------

namespace {
// Makes a triangle-list vertex buffer with its own 16-bit index buffer. If the index buffer cannot
// be made, the vertex buffer is deleted and null returned.
CgmVB* MakeMesh(int vertices, int indices) {
    if (g_pGraphMan == nullptr) return nullptr;
    CgmVB* vb = g_pGraphMan->CreateVertexBuffer(static_cast<uint32_t>(vertices) * sizeof(CBsoVertex), gfx::USAGE_WRITEONLY,
                                                kModelFvf, gfx::POOL_MANAGED);
    if (vb == nullptr) return nullptr;
    CgmIB* ib = g_pGraphMan->CreateIndexBuffer(static_cast<uint32_t>(indices) * 2, gfx::USAGE_WRITEONLY, gfx::FMT_INDEX16,
                                               gfx::POOL_MANAGED);
    if (ib == nullptr) {
        delete vb;
        return nullptr;
    }
    ib->m_iIndexCount = indices;
    vb->m_pIndexBuffer = ib;
    vb->m_dwFVF = kModelFvf;
    vb->m_iStride = sizeof(CBsoVertex);
    vb->m_iVertexCount = vertices;
    vb->m_iPrimType = gfx::PT_TRIANGLELIST;
    vb->m_iPrimCount = indices / 3;
    return vb;
}

// Copies as many bytes as the vectors hold, so they must not exceed the counts given to MakeMesh.
// A failed lock skips that buffer without a message.
void Fill(CgmVB* vb, const std::vector<CBsoVertex>& v, const std::vector<uint16_t>& idx) {
    uint8_t* p = nullptr;
    if (vb->m_pVertexBuffer->Lock(0, 0, &p, 0) == gfx::OK && p != nullptr) {
        std::memcpy(p, v.data(), v.size() * sizeof(CBsoVertex));
        vb->m_pVertexBuffer->Unlock();
    }
    if (vb->m_pIndexBuffer->m_pIndexBuffer->Lock(0, 0, &p, 0) == gfx::OK && p != nullptr) {
        std::memcpy(p, idx.data(), idx.size() * 2);
        vb->m_pIndexBuffer->m_pIndexBuffer->Unlock();
    }
}
}  // namespace

CObjCloudBack::~CObjCloudBack() {
    delete m_pWall;
    delete m_pBand;
    // Both textures are released here; Create loads both before it can fail.
    WorldUnloadTexture("test2.tga");
    WorldUnloadTexture("kumo_back.dds");
}

int CObjCloudBack::Create() {
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    WorldLoadTexture("kumo_back.dds");
    float ring[32][2];
    // Thirty-two directions 11.25 degrees apart around the full circle; only x and z are kept,
    // each scaled by 180000.
    for (int k = 0; k < 32; ++k) {
        float x, y, z;
        SphereToVector(90.0f, 11.25f * static_cast<float>(k), &x, &y, &z);
        ring[k][0] = x * 180000.0f;
        ring[k][1] = z * 180000.0f;
    }
    std::vector<CBsoVertex> wall;
    // Vertices 0 to 31 form the top ring at 100000 and 32 to 63 the bottom ring at -500. Every
    // vertex has u = 0.5 and v just inside 0 or 1, so the wall samples one column of the texture.
    for (int k = 0; k < 32; ++k) wall.push_back({ring[k][0], 100000.0f, ring[k][1], 0, 1, 0, 0.5f, 0.99f});
    for (int k = 0; k < 32; ++k) wall.push_back({ring[k][0], -500.0f, ring[k][1], 0, 1, 0, 0.5f, 0.01f});
    std::vector<uint16_t> wallIdx;
    auto tri = [](std::vector<uint16_t>& out, int a, int b, int c) {
        out.push_back(static_cast<uint16_t>(a));
        out.push_back(static_cast<uint16_t>(b));
        out.push_back(static_cast<uint16_t>(c));
    };
    // Two triangles per ring step for steps 0 to 30, then two more closing the ring from vertex 31
    // back to 0. That makes 64 triangles, the 192 indices given to MakeMesh.
    for (int i = 0; i <= 30; ++i) {
        tri(wallIdx, i, i + 33, i + 32);
        tri(wallIdx, i, i + 1, i + 33);
    }
    tri(wallIdx, 31, 32, 63);
    tri(wallIdx, 31, 0, 32);

    std::vector<CBsoVertex> band;
    std::vector<uint16_t> bandIdx;
    // Eight segments of four quads, each spanning 45 degrees at half the wall's radius, from
    // height 0 to 10000. Each segment has its own 10 vertices so its texture can restart, and (4s
    // + i) % 32 wraps the last segment back to ring point 0.
    for (int s = 0; s < 8; ++s) {
        // Each segment takes one of four horizontal strips of the texture, repeating after four,
        // with v inset by 0.001 at both strip edges.
        const float q = 0.25f * static_cast<float>(s % 4);
        const int base = static_cast<int>(band.size());
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i <= 4; ++i) {
                const int p = (4 * s + i) % 32;
                // Across the five columns, u runs from 0.5 / 129 (about 0.0039) to 128.5 / 129
                // (about 0.9961).
                const float u = (static_cast<float>(i) + 1.0f / 64.0f) * 32.0f / 129.0f;
                band.push_back({ring[p][0] * 0.5f, row == 0 ? 10000.0f : 0.0f, ring[p][1] * 0.5f, 0, 1, 0, u,
                                row == 0 ? q + 0.001f : q + 0.249f});
            }
        for (int i = 0; i < 4; ++i) {
            tri(bandIdx, base + i, base + 5 + i + 1, base + 5 + i);
            tri(bandIdx, base + i, base + i + 1, base + 5 + i + 1);
        }
    }
    // 8 * 10 = 80 band vertices and 8 * 4 * 2 * 3 = 192 band indices.
    m_pWall = MakeMesh(64, 192);
    m_pBand = MakeMesh(80, 192);
    WorldLoadTexture("test2.tga");
    if (m_pWall == nullptr || m_pBand == nullptr) return 0;
    Fill(m_pWall, wall, wallIdx);
    Fill(m_pBand, band, bandIdx);
    return 1;
}

int CObjCloudBack::AddRender() { return QueueSkyRender(this, 1); }

int CObjCloudBack::Render() {
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr || m_pWall == nullptr || m_pBand == nullptr) return 1;
    gfx::Matrix world;
    // The backdrop follows the sky eye horizontally and stays at height 0.
    dx::MatrixTranslation(&world, g_vSkyEye.x, 0.0f, g_vSkyEye.z);
    dev->SetTransform(gfx::TS_WORLD, &world);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    // Depth testing is off, so every backdrop triangle is drawn whatever the depth buffer holds;
    // depth writing stays on.
    dev->SetRenderState(gfx::RS_ZENABLE, 0);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
    dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    dev->SetRenderState(gfx::RS_LIGHTING, 0);
    dev->SetRenderState(gfx::RS_FOGENABLE, 0);
    // Colour comes from the texture factor, which is set to the fog colour below; only alpha comes
    // from the texture.
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG2);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_TFACTOR);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    dev->SetTextureStageState(2, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    dev->SetRenderState(gfx::RS_TEXTUREFACTOR, GetFogColour());

    dev->SetTexture(0, WorldTexture("test2.tga"));
    m_pWall->Render(0);
    // The band is skipped when SkyTimeOfDay() returns 3.
    if (SkyTimeOfDay() != 3) {
        dev->SetTexture(0, WorldTexture("kumo_back.dds"));
        dev->SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
        dev->SetTextureStageState(0, gfx::TSS_MINFILTER, gfx::TEXF_LINEAR);
        m_pBand->Render(0);
    }
    // Restores depth testing, modulated diffuse colour and lighting for later drawing.
    dev->SetRenderState(gfx::RS_ZENABLE, 1);
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_DIFFUSE);
    dev->SetTexture(0, nullptr);
    dev->SetRenderState(gfx::RS_FOGENABLE, 0);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    dev->LightEnable(0, 1);
    return 1;
}
