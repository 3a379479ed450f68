/*
 * Draws the ground: a sea grid, then a grid of ground tiles, each a loaded model placed from
 * g_GroundTileTable. CObjWorld::Create loads the effects, builds the sea and creates each tile,
 * which records its position, corners and per-surface bounding boxes, and ground triangles are
 * then built for it. It also loads the light, night and landing-light textures and reads
 * command-line switches. Each Render sets fog, lighting and shared device states, draws the sea
 * without depth, then runs every tile twice. The first pass culls surfaces into m_Visible and
 * draws the SANG surfaces faded by distance. The second pass draws the other visible surfaces,
 * opaque then blended, in a day or a night form. When /FPS created a font, AddRender queues the
 * world a second time, and m_bReadOutNext makes that second Render draw the frame rate instead.
 */
#include "worlddraw/world.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "engine/core/game_core.h"
#include "engine/effect/effect_man.h"
#include "engine/graph/graph_man.h"
#include "engine/model/geom_man.h"
#include "engine/obj/frame.h"
#include "platform/sys/clock.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "world/area.h"
#include "world/ground_height.h"
#include "world/ground_tiles.h"
#include "world/model_mesh.h"
#include "world/runway.h"
#include "worlddraw/aircraft_link.h"
#include "worlddraw/draw_util.h"
#include "worlddraw/sea.h"
#include "worlddraw/sky.h"

// Set by the constructor and cleared by the destructor only if it still points at that object.
CObjWorld* g_pWorld = nullptr;
// RGBA, recomputed at the start of every world Render by ComputeTileColour, and read by both tile
// passes for the texture factor and the SANG draws.
float g_vTileColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Reset and recomputed by each tile's Render, so it holds the result for the tile currently being
// drawn.
int g_bAircraftNearTile = 0;
// Starts at 1. The /NOZBUFFERTROUBLE or /NOATI switch clears it, and while it is 1, Render
// recomputes g_bFrameZBias every frame.
int g_bZBufferTrouble = 1;
// Advanced by AdvanceWaveClock on every unpaused update.
float g_fWaveAngle = 0.0f;
int g_iWaveFrame = 0;
int g_bFpsSwitch = 0;
dx::Font* g_pFpsFont = nullptr;
gfx::Rect g_rcFpsText;

namespace {

// Position, normal and one texture coordinate per vertex.
constexpr gfx::DWORD kModelFvf = gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1;

// Textures the world loads for its tiles: the light sprites, the night textures and the
// landing-light beam.
const char* const kLightTextures[6] = {"L_Tex01.dds", "L_Tex02.dds", "L_Tex03.dds",
                                       "L_Tex04.dds", "L_Tex05.dds", "L_Tex06.dds"};
// NightTextureFor searches this list in order.
const char* const kNightTextures[7] = {"TAR_tm_n.dds", "shi_kanb_n.dds", "shi_hon_n.dds", "MIY_t2_n.dds",
                                       "MIY_t1_n.dds", "isg_t2_n.dds",   "isg_t1_n.dds"};
const char* const kLandingLightTextures[2] = {"light0.dds", "light1.dds"};

// Filled by both CGroundTile::Create and CObjWorld::Create. DrawSurfaceMesh reads its
// edge-antialias cap.
gfx::Caps g_TileCaps;

// A case-sensitive prefix test.
bool Starts(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

// Clip-space points all outside one face of the view volume.
bool AllOutside(const dx::Vector4* p, int n) {
    // One bit a face (behind, far, left, right, below, above), kept while every point is out.
    unsigned all = 0x3Fu;
    // A bit survives only if every point is outside that same face. Four points with w > 0 and x
    // >= w keep bit 3, so the set is culled. Points outside different faces clear every bit, and
    // the set is kept even though it may lie wholly outside the volume. With n = 0 the mask stays
    // 0x3F and the result is true.
    for (int i = 0; i < n; ++i) {
        const float w = p[i].w;
        all &= static_cast<unsigned>(w <= 0.0f) | static_cast<unsigned>(p[i].z >= w) << 1 |
               static_cast<unsigned>(p[i].x <= -w) << 2 | static_cast<unsigned>(p[i].x >= w) << 3 |
               static_cast<unsigned>(p[i].y <= -w) << 4 | static_cast<unsigned>(p[i].y >= w) << 5;
    }
    return all != 0;
}

// Bits 0, 1 and 2 of i pick the maximum on x, y and z: i = 5 gives (max.x, min.y, max.z).
void BoxCorners(const CSurfaceBox& b, dx::Vector3 out[8]) {
    for (int i = 0; i < 8; ++i)
        out[i] = dx::Vector3((i & 1) ? b.vMax.x : b.vMin.x, (i & 2) ? b.vMax.y : b.vMin.y, (i & 4) ? b.vMax.z : b.vMin.z);
}

// Row-vector order: a point is transformed by a first, then by b.
dx::Matrix Mul(const dx::Matrix& a, const dx::Matrix& b) {
    dx::Matrix r;
    dx::MatrixMultiply(&r, &a, &b);
    return r;
}

// Returns nullptr when the surface's texture index is outside the geometry's texture table.
// Callers pass the result on to WorldTexture or NightTextureFor.
const char* SurfaceTextureName(CGeomManEntry* model, int i) {
    const int t = model->m_pSurfaces[i].iTexture;
    if (t < 0 || t >= model->m_Geom.GetTextureCount()) return nullptr;
    return model->m_Geom.GetTextureName(t);
}

// The surface's frame matrix, or identity when the frame has none, followed by the tile's
// placement.
dx::Matrix SurfaceWorld(CGeomManEntry* model, int i, const CMatrix& tile) {
    const CBsoSurface* s = model->m_Geom.GetSurface(i);
    const dx::Matrix* frame = model->m_Geom.GetWorldMatrix(s->iFrame);
    dx::Matrix f;
    if (frame != nullptr) f = *frame; else dx::MatrixIdentity(&f);
    return Mul(f, ToDxMatrix(tile));
}

// True only when the surface's frame exists and its name starts with '3'.
bool TerrainFrame(CGeomManEntry* model, int i) {
    const CBsoFrame* f = model->m_Geom.GetFrame(model->m_Geom.GetSurface(i)->iFrame);
    return f != nullptr && f->szName[0] == '3';
}

// Returns view times projection, and also hands back the view when asked.
gfx::Matrix ViewProjection(gfx::Device* dev, gfx::Matrix* view = nullptr) {
    gfx::Matrix v, p;
    dev->GetTransform(gfx::TS_VIEW, &v);
    dev->GetTransform(gfx::TS_PROJECTION, &p);
    if (view != nullptr) *view = v;
    return Mul(v, p);
}

// The input matrices the effects read at draw time must outlive the call that sets them.
gfx::Matrix g_mIdentity, g_mDetail, g_mBeam, g_mFalloff;

}  // namespace

// Finds '/' followed by word, case-insensitive, reading no more than capacity bytes of cmdLine.
// Only a prefix is compared, so "FPS" also matches "/FPSLOW". A '/' too near the end to hold the
// word is skipped.
bool CommandLineHasSwitch(const char* cmdLine, size_t capacity, const char* word) {
    if (cmdLine == nullptr || word == nullptr) return false;
    const size_t len = strnlen(cmdLine, capacity);
    const size_t w = std::strlen(word);
    for (size_t i = 0; i < len; ++i) {
        if (cmdLine[i] != '/') continue;
        if (i + 1 + w > len) continue;
        if (strncasecmp(cmdLine + i + 1, word, w) == 0) return true;
    }
    return false;
}

// Frames per second from the milliseconds between two calls: 20 ms gives "50.000000 fps". Equal
// times return 0 instead of dividing by zero. The unsigned subtraction spans a clock wrap: now 5
// and previous 0xFFFFFFFB give 10 ms.
int FormatFpsText(char* out, size_t size, uint32_t now, uint32_t previous) {
    if (now == previous || out == nullptr || size == 0) return 0;
    std::snprintf(out, size, "%f fps", 1000.0 / static_cast<double>(now - previous));
    return 1;
}

// k is 0.25 from cloud level 4 up, because integer halving makes 3 / 2 = 1 and 4 / 2 = 2. Time of
// day 1 gives half the light colour, time 3 a flat grey of k / 4, and any other time the full
// light colour. Light 0.8 at level 5 and time 1 gives 0.25 * 0.8 * 0.5 = 0.1.
void ComputeTileColour(float out[4]) {
    const float k = SkyCloudLevel() / 2 >= 2 ? 0.25f : 1.0f;
    const float* L = g_GameEnv.fLightColor;
    switch (SkyTimeOfDay()) {
    case 1:
        for (int c = 0; c < 3; ++c) out[c] = k * L[c] * 0.5f;
        break;
    case 3:
        out[0] = out[1] = out[2] = k / 4.0f;
        break;
    default:
        for (int c = 0; c < 3; ++c) out[c] = k * L[c];
        break;
    }
    out[3] = 1.0f;
}

// The step is pi / 30, so the angle makes a full turn every 60 updates and wraps at 2 pi. The
// frame counter wraps at 1800, which is 30 turns.
void AdvanceWaveClock() {
    g_fWaveAngle += 0.10471975803375244f;
    if (g_fWaveAngle > 6.2831855f) g_fWaveAngle -= 6.2831855f;
    g_iWaveFrame += 1;
    if (g_iWaveFrame >= 1800) g_iWaveFrame -= 1800;
}

// Compares the name without its last four characters against the start of each night name,
// case-insensitive, and returns the first match. "MIY_t1.dds" compares "MIY_t1" and skips
// "MIY_t2_n.dds" for "MIY_t1_n.dds". Because only the stem is compared, any night name that begins
// with it matches.
const char* NightTextureFor(const char* textureName) {
    if (textureName == nullptr) return nullptr;
    const size_t len = std::strlen(textureName);
    // The name needs something before its extension to stand for anything.
    if (len <= 4) return nullptr;
    for (const char* night : kNightTextures)
        if (strncasecmp(night, textureName, len - 4) == 0 && std::strlen(night) >= len - 4) return night;
    return nullptr;
}

// Builds two texture matrices that take view-space positions back through the inverse of the
// aircraft-to-view matrix into aircraft space, then into a look-at frame from (0, 2, 0) toward (0,
// 12, 80) there. Returns 0, leaving both outputs untouched, when there is no device, no aircraft
// model matrix, or a singular matrix.
int LandingLightMatrices(gfx::Matrix* beam, gfx::Matrix* falloff) {
    gfx::Matrix planeWorld;
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr || !WorldAircraftModelWorld(&planeWorld)) return 0;
    gfx::Matrix view, toPlane, back, look;
    dev->GetTransform(gfx::TS_VIEW, &view);
    const gfx::Matrix planeView = Mul(planeWorld, view);
    if (dx::MatrixInverse(&back, nullptr, &planeView) == nullptr) return 0;
    const dx::Vector3 eye(0, 2, 0), at(0, 12, 80), up(0, 1, 0);
    dx::MatrixLookAtLH(&look, &eye, &at, &up);
    toPlane = Mul(back, look);
    gfx::Matrix r0, r1;
    // r0 maps (x, y, z) to (2x + 0.5z, 4y + 0.5z, z). r1 gives the falloff lookup.
    const float rows0[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0.5f, 0.5f, 1, 0, 0, 0, 0, 1};
    const float rows1[16] = {0, 0, 0, 0, 0, 0, 0, 0, -1.0f / 1024.0f, 0, 0, 0, 0.046875f, 0.5f, 0, 1};
    std::memcpy(r0.m, rows0, sizeof rows0);
    std::memcpy(r1.m, rows1, sizeof rows1);
    *beam = Mul(toPlane, r0);
    *falloff = Mul(toPlane, r1);
    return 1;
}

// ---- CGroundTile ----------------------------------------------------------------------------

CGeomManEntry* CGroundTile::Model() const {
    // Looked up by name on every call and not cached. Returns nullptr for an empty tile, with no
    // geometry manager, or when the model is not loaded.
    if (IsEmpty()) return nullptr;
    CGeomMan* man = GetGeomMan();
    return man != nullptr ? man->FindLoaded(m_szModel) : nullptr;
}

// Sets up a tile with its origin at (x, z) and the fixed tile size. An over-long model name is
// truncated to the buffer, and a nullptr model leaves it empty. The surface boxes are built in
// model-local coordinates from each vertex buffer, for Render's culling and DrawSurfaceDay's
// shadow test.
int CGroundTile::Create(float x, float z, const char* model) {
    m_fX = x;
    m_fZ = z;
    m_fWidth = GROUND_TILE_WIDTH;
    m_fDepth = GROUND_TILE_DEPTH;
    std::snprintf(m_szModel, sizeof m_szModel, "%s", model != nullptr ? model : "");
    if (m_szModel[0] != '\0')
        if (CGeomMan* man = GetGeomMan()) man->NewLoad(m_szModel);

    // A temporary frame used only to derive the tile's world matrix from its position.
    CNamedFrame frame("CD3DFile_Frame");
    frame.SetPos(x, 0.0f, z);
    frame.UpdateWorld(nullptr);
    m_matTile = frame.m_matWorld;
    // The corners in order: origin, +depth, far corner, +width. Render culls the tile with these
    // at y = 0.
    m_vCorner[0] = CVec3(x, 0, z);
    m_vCorner[1] = CVec3(x, 0, z + m_fDepth);
    m_vCorner[2] = CVec3(x + m_fWidth, 0, z + m_fDepth);
    m_vCorner[3] = CVec3(x + m_fWidth, 0, z);
    m_vCentre = CVec3(x + m_fWidth / 2.0f, 0, z + m_fDepth / 2.0f);

    CGeomManEntry* entry = Model();
    // Builds the tile's areas from the model, in world space through the tile matrix.
    if (entry != nullptr) BuildAreasFromModel(&entry->m_Geom, m_matTile);
    if (gfx::Device* dev = WorldDevice()) dev->GetDeviceCaps(&g_TileCaps);

    m_Boxes.clear();
    m_Visible.clear();
    // When the model is not found, the tile keeps no boxes and no visibility entries.
    if (entry == nullptr) return 1;
    m_Boxes.resize(static_cast<size_t>(entry->m_iSurfaceCount));
    m_Visible.assign(static_cast<size_t>(entry->m_iSurfaceCount), 0);
    for (int i = 0; i < entry->m_iSurfaceCount; ++i) {
        CgmVB* vb = entry->m_pSurfaces[i].pVB;
        CSurfaceBox& box = m_Boxes[static_cast<size_t>(i)];
        // Surfaces with no buffer, or whose buffer fails to lock, keep a default-constructed box.
        if (vb == nullptr || vb->m_pVertexBuffer == nullptr) continue;
        uint8_t* p = nullptr;
        if (vb->m_pVertexBuffer->Lock(0, 0, &p, gfx::LOCK_READONLY) != gfx::OK || p == nullptr) continue;
        const CBsoVertex* v = reinterpret_cast<const CBsoVertex*>(p);
        for (int k = 0; k < vb->m_iVertexCount; ++k) {
            // The first vertex seeds both min and max, and later ones only widen them. An empty
            // buffer leaves the default box.
            if (k == 0) {
                box.vMin = box.vMax = dx::Vector3(v[0].x, v[0].y, v[0].z);
                continue;
            }
            box.vMin.x = std::fmin(box.vMin.x, v[k].x);
            box.vMin.y = std::fmin(box.vMin.y, v[k].y);
            box.vMin.z = std::fmin(box.vMin.z, v[k].z);
            box.vMax.x = std::fmax(box.vMax.x, v[k].x);
            box.vMax.y = std::fmax(box.vMax.y, v[k].y);
            box.vMax.z = std::fmax(box.vMax.z, v[k].z);
        }
        vb->m_pVertexBuffer->Unlock();
    }
    return 1;
}

// firstPass nonzero runs the cull-and-SANG pass, and zero runs the main draw that reads m_Visible
// from it. A tile whose four corners all lie outside one face, or whose centre is more than 120000
// from the eye, draws nothing in either pass.
int CGroundTile::Render(int firstPass) {
    if (IsEmpty()) return 1;
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr) return 1;
    const gfx::Matrix tile = ToDxMatrix(m_matTile);
    dev->SetTransform(gfx::TS_WORLD, &tile);

    gfx::Matrix view;
    const gfx::Matrix vp = ViewProjection(dev, &view);
    dx::Vector4 clip[8];
    for (int i = 0; i < 4; ++i) {
        dx::Vector3 c(m_vCorner[i].x, 0.0f, m_vCorner[i].z);
        // This tile's land runs on past its northern edge.
        if (std::strcmp(m_szModel, "372511.BSO") == 0 && (i == 1 || i == 2)) c.z += 2000.0f;
        dx::Vec3Transform(&clip[i], &c, &vp);
    }
    if (AllOutside(clip, 4)) return 1;

    CVec3 plane;
    g_bAircraftNearTile = 0;
    // Near means inside the three-by-three block of tiles centred on this one: x strictly between
    // X - W and X + 2W, and likewise for z.
    if (WorldAircraftPosition(&plane))
        g_bAircraftNearTile = plane.x > m_fX - m_fWidth && plane.x < m_fX + 2.0f * m_fWidth &&
                              plane.z > m_fZ - m_fDepth && plane.z < m_fZ + 2.0f * m_fDepth;

    const dx::Vector3 eye = WorldEyeFromView(view);
    m_fDistance = CVec3(eye.x, eye.y, eye.z).Distance(m_vCentre);
    if (m_fDistance > 120000.0f) return 1;

    CGeomManEntry* model = Model();
    if (model == nullptr) return 1;
    model->m_Geom.UpdateMatrices();
    const int n = model->m_iSurfaceCount;
    // Keeps m_Visible indexable by every surface of the model as it is now.
    if (static_cast<int>(m_Visible.size()) != n) m_Visible.assign(static_cast<size_t>(n), 0);
    const bool night = SkyTimeOfDay() == 3;

    if (firstPass) {
        // The surfaces of one frame share their matrix: it is made once for a run of them.
        int frame = -1;
        dx::Matrix m;
        for (int i = 0; i < n; ++i) {
            const int f = model->m_Geom.GetSurface(i)->iFrame;
            if (i == 0 || f != frame) {
                m = Mul(SurfaceWorld(model, i, m_matTile), vp);
                frame = f;
            }
            const CSurfaceBox& box = m_Boxes[static_cast<size_t>(i)];
            // The surface's eight box corners go into clip space through its frame, tile, view and
            // projection matrices.
            dx::BoxCornersTransform(clip, &box.vMin, &box.vMax, &m);
            m_Visible[static_cast<size_t>(i)] = AllOutside(clip, 8) ? 0 : 1;
        }
        // Culling still runs beyond 40000, but SANG surfaces are drawn only nearer than that.
        // Their alpha falls from the full tile alpha at distance 0 to zero at 40000: 30000 gives a
        // quarter.
        if (m_fDistance > 40000.0f) return 1;
        float fade[4] = {g_vTileColour[0], g_vTileColour[1], g_vTileColour[2],
                         (40000.0f - m_fDistance) * g_vTileColour[3] * 0.000025f};
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, WorldColourFactor(fade));
        if (!night) {
            // The shadowed variant only when this frame's shadow was drawn, from an exterior model.
            g_EffectMan.SelectEffect(g_bAircraftNearTile && WorldAircraftHasModel() ? 7 : 3);
            dx::MatrixIdentity(&g_mIdentity);
            for (int i = 0; i < n; ++i) {
                // Only visible SANG surfaces are drawn here, and takesPart excludes them from the
                // second pass.
                if (!m_Visible[static_cast<size_t>(i)] || !Starts(model->m_Geom.GetSurface(i)->szName, "SANG")) continue;
                if (model->m_pSurfaces[i].pVB == nullptr) continue;
                const gfx::Matrix w = SurfaceWorld(model, i, m_matTile);
                dev->SetTransform(gfx::TS_WORLD, &w);
                g_EffectMan.SetInputTexture(EFFECT_IN_BS, WorldTexture(SurfaceTextureName(model, i)));
                g_EffectMan.SetInputMatrix(EFFECT_IN_BS, &g_mIdentity);
                model->m_pSurfaces[i].pVB->m_iStartVertex = 0;
                g_EffectMan.DrawMeshEnv(model->m_pSurfaces[i].pVB, g_vTileColour);
            }
        }
        return 1;
    }

    // Second pass. Only surfaces already marked visible by the first pass take part.
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    dev->SetRenderState(gfx::RS_ZBIAS, 0);
    dev->SetTextureStageState(0, gfx::TSS_MIPFILTER, gfx::TEXF_LINEAR);
    dev->SetTextureStageState(1, gfx::TSS_MIPFILTER, gfx::TEXF_LINEAR);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);

    // A surface takes part when it is marked visible, is not a SANG surface, has both flag bits of
    // 0x82 clear, and has both a vertex and an index buffer.
    auto takesPart = [&](int i) {
        const CBsoSurface* s = model->m_Geom.GetSurface(i);
        return m_Visible[static_cast<size_t>(i)] && !Starts(s->szName, "SANG") && (s->dwFlags & 0x82u) == 0 &&
               model->m_pSurfaces[i].pVB != nullptr && model->m_pSurfaces[i].pIB != nullptr;
    };
    auto blended = [&](int i) { return (model->m_Geom.GetSurface(i)->dwFlags & 0x80001u) != 0; };
    // Alpha test (greater than 4) plus source-alpha blending for the blended group, which is drawn
    // after every opaque surface of the tile.
    auto secondGroup = [&]() {
        dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 1);
        dev->SetRenderState(gfx::RS_ALPHAREF, 4);
        dev->SetRenderState(gfx::RS_ALPHAFUNC, gfx::CMP_GREATER);
        dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
        dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
        dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    };
    auto modulate = [&]() {
        dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
        dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
        dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
        dev->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
    };
    // modulate is applied again before the blended group, so draws in between cannot leave stage 0
    // in another mode.
    if (!night) {
        modulate();
        for (int i = 0; i < n; ++i)
            if (takesPart(i) && !blended(i)) DrawSurfaceDay(model, i);
        secondGroup();
        modulate();
        for (int i = 0; i < n; ++i)
            if (takesPart(i) && blended(i)) DrawSurfaceDay(model, i);
    } else {
        // At night each surface's stage-0 colour mode comes from DrawSurfaceNight. Blended RANW
        // surfaces are left out at night.
        for (int i = 0; i < n; ++i)
            if (takesPart(i) && !blended(i)) DrawSurfaceNight(model, i);
        secondGroup();
        for (int i = 0; i < n; ++i)
            if (takesPart(i) && blended(i) && !Starts(model->m_Geom.GetSurface(i)->szName, "RANW"))
                DrawSurfaceNight(model, i);
    }
    // Lights are drawn only for tiles nearer than 50000.
    if (m_fDistance < 50000.0f) DrawLights(model);
    // Leaves alpha test, blending and z-bias off for the next tile and the caller.
    dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    dev->SetRenderState(gfx::RS_ZBIAS, 0);
    return 1;
}

namespace {

// A tile surface through the selected effect in the colour of the world's light (the sun's light
// under the clouds, as SetWorldLighting set it this frame), in its frame's states; where the
// device smooths edges, non-terrain surfaces get a wire pass first. The tile colour is the sea's
// and the reef's: in it the land would be lit by half the sun at noon, darker under cloud than
// at night, and brighter at dusk than at noon.
void DrawSurfaceMesh(CGeomManEntry* model, int i, const CBsoSurface* s, bool terrain) {
    CgmVB* vb = model->m_pSurfaces[i].pVB;
    vb->m_iStartVertex = 0;
    // The wire pass runs only when the device reports antialiased edges, and only for non-terrain
    // surfaces with both flag bits of 0x80001 clear.
    if ((g_TileCaps.RasterCaps & gfx::PRASTERCAPS_ANTIALIASEDGES) && !terrain && (s->dwFlags & 0x80001u) == 0) {
        model->m_Geom.BeginWire(-1);
        model->m_Geom.ApplyFrameStates(s->iFrame);
        g_EffectMan.DrawMesh(vb, g_vLightColour);
        model->m_Geom.RestoreFrameStates();
        model->m_Geom.EndWire();
    }
    model->m_Geom.ApplyFrameStates(s->iFrame);
    g_EffectMan.DrawMesh(vb, g_vLightColour);
    model->m_Geom.RestoreFrameStates();
}

}  // namespace

// Skips non-terrain, non-GROU surfaces beyond 10000, and gives terrain clamped addressing. It
// selects effect 4 when the surface's box may fall in the shadow map and 0 otherwise, and effect 6
// with a detail texture on near, shadowed GROU and RANW surfaces. It restores wrap addressing and
// zero z-bias afterwards.
int CGroundTile::DrawSurfaceDay(CGeomManEntry* model, int i) {
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr) return 1;
    const CBsoSurface* s = model->m_Geom.GetSurface(i);
    const gfx::Matrix world = SurfaceWorld(model, i, m_matTile);
    gfx::Matrix view;
    dev->GetTransform(gfx::TS_VIEW, &view);

    // The shadow map holds this frame's shadow only when an exterior model was drawn into it.
    bool inShadow = false;
    if (WorldAircraftHasModel()) {
        // Takes surface-local corners through world, view and the shadow matrix.
        const gfx::Matrix toShadow = Mul(Mul(world, view), g_EffectMan.GetShadowMatrix());
        dx::Vector3 corners[8];
        BoxCorners(m_Boxes[static_cast<size_t>(i)], corners);
        bool xAbove0 = false, xBelow1 = false, yAbove0 = false, yBelow1 = false;
        for (const dx::Vector3& c : corners) {
            dx::Vector3 t;
            dx::Vec3TransformCoord(&t, &c, &toShadow);
            xAbove0 = xAbove0 || t.x > 0.0f;
            xBelow1 = xBelow1 || t.x < 1.0f;
            yAbove0 = yAbove0 || t.y > 0.0f;
            yBelow1 = yBelow1 || t.y < 1.0f;
        }
        // True when the transformed box overlaps the unit square in x and y: some corner has x >
        // 0, some has x < 1, and the same for y. Corners all at x = 1.2 make xBelow1 false, so the
        // surface is not in shadow.
        inShadow = xAbove0 && xBelow1 && yAbove0 && yBelow1;
    }
    const bool terrain = TerrainFrame(model, i);
    const bool ground = Starts(s->szName, "GROU");
    const bool runway = Starts(s->szName, "RANW");
    if (terrain) {
        dev->SetTextureStageState(0, gfx::TSS_ADDRESSU, gfx::TADDRESS_CLAMP);
        dev->SetTextureStageState(0, gfx::TSS_ADDRESSV, gfx::TADDRESS_CLAMP);
    } else if (!ground && m_fDistance > 10000.0f) {
        return 1;
    }
    dev->SetTransform(gfx::TS_WORLD, &world);
    g_EffectMan.SetInputTexture(EFFECT_IN_BS, WorldTexture(SurfaceTextureName(model, i)));
    g_EffectMan.SelectEffect(inShadow ? 4 : 0);

    if (inShadow && g_GameStat.bEffects && (ground || runway) && SkyTimeOfDay() != 3 && m_fDistance < 10000.0f &&
        (s->dwFlags & 1u) == 0) {
        // The detail matrix repeats the detail texture 1024 times on ground and 2048 on runways.
        // When the detail texture is missing, the shadow effect chosen above stays.
        const float scale = ground ? 1024.0f : 2048.0f;
        dx::MatrixScaling(&g_mDetail, scale, scale, 1.0f);
        if (gfx::Texture* detail = WorldTexture(ground ? "gurer.dds" : "ranwey.dds")) {
            g_EffectMan.SelectEffect(6);
            g_EffectMan.SetInputTexture(EFFECT_IN_DT, detail);
            g_EffectMan.SetInputMatrix(EFFECT_IN_DT, &g_mDetail);
        }
    }
    DrawSurfaceMesh(model, i, s, terrain);
    dev->SetRenderState(gfx::RS_ZBIAS, 0);
    dev->SetTextureStageState(0, gfx::TSS_ADDRESSU, gfx::TADDRESS_WRAP);
    dev->SetTextureStageState(0, gfx::TSS_ADDRESSV, gfx::TADDRESS_WRAP);
    return 1;
}

// Night form: terrain clamps stages 0 and 2. Non-terrain, non-GROU surfaces beyond 10000 are
// skipped. The landing-light inputs are set when the matrices can be built, and surfaces other
// than ground and runway switch to a night texture when one matches.
int CGroundTile::DrawSurfaceNight(CGeomManEntry* model, int i) {
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr) return 1;
    const CBsoSurface* s = model->m_Geom.GetSurface(i);
    const gfx::Matrix world = SurfaceWorld(model, i, m_matTile);
    const bool terrain = TerrainFrame(model, i);
    const bool ground = Starts(s->szName, "GROU");
    const bool runway = Starts(s->szName, "RANW");
    if (terrain) {
        for (uint32_t st : {0u, 2u}) {
            dev->SetTextureStageState(st, gfx::TSS_ADDRESSU, gfx::TADDRESS_CLAMP);
            dev->SetTextureStageState(st, gfx::TSS_ADDRESSV, gfx::TADDRESS_CLAMP);
        }
    } else if (!ground && m_fDistance > 10000.0f) {
        return 1;
    }
    dev->SetTransform(gfx::TS_WORLD, &world);

    // The light matrices are rebuilt for every surface drawn. When they cannot be built, effects 8
    // and 9 are not chosen below.
    const bool lights = LandingLightMatrices(&g_mBeam, &g_mFalloff) != 0;
    if (lights) {
        g_EffectMan.SetInputTexture(EFFECT_IN_L0, WorldTexture("light0.dds"));
        g_EffectMan.SetInputMatrix(EFFECT_IN_L0, &g_mBeam);
        g_EffectMan.SetInputTexture(EFFECT_IN_L1, WorldTexture("light1.dds"));
        g_EffectMan.SetInputMatrix(EFFECT_IN_L1, &g_mFalloff);
    }
    const char* name = SurfaceTextureName(model, i);
    bool selfLit = false;
    if (!ground && !runway) {
        // A surface whose texture has a night counterpart counts as self-lit.
        if (const char* night = NightTextureFor(name)) {
            name = night;
            selfLit = true;
        }
    }
    gfx::Texture* tex = name != nullptr ? WorldTexture(name) : nullptr;
    g_EffectMan.SetInputTexture(EFFECT_IN_BS, tex);
    // With no texture, stage 0 is cleared, and no effect is selected on this path.
    if (tex == nullptr) {
        dev->SetTexture(0, nullptr);
    } else if (lights && g_GameStat.bEffects) {
        g_EffectMan.SelectEffect(selfLit ? 9 : 8);
    } else {
        // The fixed-function fallback shows a self-lit texture alone and modulates any other
        // texture by the diffuse colour.
        g_EffectMan.SelectEffect(0);
        dev->SetTextureStageState(0, gfx::TSS_COLOROP, selfLit ? gfx::TOP_SELECTARG1 : gfx::TOP_MODULATE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    }
    DrawSurfaceMesh(model, i, s, terrain);
    // Returns stages 0 and 2 to wrap addressing, in case the terrain clamp above changed them.
    for (uint32_t st : {0u, 2u}) {
        dev->SetTextureStageState(st, gfx::TSS_ADDRESSU, gfx::TADDRESS_WRAP);
        dev->SetTextureStageState(st, gfx::TSS_ADDRESSV, gfx::TADDRESS_WRAP);
    }
    return 1;
}

// ---- CObjWorld ------------------------------------------------------------------------------

CObjWorld::CObjWorld() { g_pWorld = this; }

CObjWorld::~CObjWorld() {
    // The sea grid is owned by the world and created in Create.
    delete m_pSeaGrid;
    m_pSeaGrid = nullptr;
    // The zone and ground tables are shared by the whole program: one world at a time.
    ClearAreas();
    ClearGroundTables();
    // Unloads the same textures Create loads.
    for (const char* t : kLightTextures) WorldUnloadTexture(t);
    for (const char* t : kNightTextures) WorldUnloadTexture(t);
    for (const char* t : kLandingLightTextures) WorldUnloadTexture(t);
    // Effects are unloaded only if this world loaded them. The font is released and g_pFpsFont
    // cleared, so a later Create can make it again.
    if (m_bEffectsLoaded) g_EffectMan.Unload();
    if (g_pFpsFont != nullptr) g_pFpsFont->Release();
    g_pFpsFont = nullptr;
    if (g_pWorld == this) g_pWorld = nullptr;
}

int CObjWorld::Create() {
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    // Effects load once per world object, even if Create runs again.
    if (!m_bEffectsLoaded) g_EffectMan.Load();
    m_bEffectsLoaded = true;
    g_fWaveAngle = 0.0f;
    g_iWaveFrame = 0;
    // Areas are cleared before the tiles rebuild them through BuildAreasFromModel.
    ClearAreas();

    m_pSeaGrid = new CSeaGrid;
    m_pSeaGrid->Create();

    const CFlightStat& fs = g_GameEnv.FlightStat;
    // Demo and lesson flights start the table walk at WORLD_LESSON_FIRST_ROW.
    const int first = (fs.IsDemo() || fs.IsLesson()) ? WORLD_LESSON_FIRST_ROW : 0;
    CGeomMan* man = GetGeomMan();
    // The walk ends after row GROUND_TILE_ROWS or at the first record with a negative column.
    // Records with no model, or outside the tile grid, are skipped.
    for (int row = first; row <= GROUND_TILE_ROWS && g_GroundTileTable[row].iCol >= 0; ++row) {
        const GroundTileRec& rec = g_GroundTileTable[row];
        if (rec.szModel[0] == '\0') continue;
        if (rec.iCol >= WORLD_TILE_COLUMNS || rec.iRow >= WORLD_TILE_ROWS) continue;
        // The tile index is column + WORLD_TILE_COLUMNS * row. Column 18 sits at x = 0 and column
        // 20 at 2 * GROUND_TILE_WIDTH.
        m_Tiles[rec.iCol + WORLD_TILE_COLUMNS * rec.iRow].Create(static_cast<float>(rec.iCol - 18) * GROUND_TILE_WIDTH,
                                                                 static_cast<float>(rec.iRow - 18) * GROUND_TILE_DEPTH,
                                                                 rec.szModel);
        CGeomManEntry* model = man != nullptr ? man->FindLoaded(rec.szModel) : nullptr;
        CGeomManEntry* neighbour = nullptr;
        // The neighbour model is loaded on demand. When loading fails, BuildGroundTriangles gets
        // nullptr for it, as it does for a missing tile model.
        if (const char* nb = GetGroundNeighbourModel(row)) {
            if (man != nullptr && man->NewLoad(nb)) neighbour = man->FindLoaded(nb);
        }
        BuildGroundTriangles(row, model != nullptr ? &model->m_Geom : nullptr,
                             neighbour != nullptr ? &neighbour->m_Geom : nullptr);
    }
    g_AirportPoints.Load();
    g_RunwayTable.Build();

    // The read-out needs /FPS on the command line, and the font is made only once.
    g_bFpsSwitch = CommandLineHasSwitch(g_szCmdLine, sizeof g_szCmdLine, "FPS") ? 1 : 0;
    if (g_bFpsSwitch && g_pFpsFont == nullptr) CreateFpsFont();

    if (gfx::Device* dev = WorldDevice()) dev->GetDeviceCaps(&g_TileCaps);
    for (const char* t : kLightTextures) WorldLoadTexture(t);
    for (const char* t : kNightTextures) WorldLoadTexture(t);
    for (const char* t : kLandingLightTextures) WorldLoadTexture(t);

    // Either switch turns off the per-frame z-bias choice in Render.
    if (CommandLineHasSwitch(g_szCmdLine, sizeof g_szCmdLine, "NOZBUFFERTROUBLE") ||
        CommandLineHasSwitch(g_szCmdLine, sizeof g_szCmdLine, "NOATI"))
        g_bZBufferTrouble = 0;
    return 1;
}

int CObjWorld::UpdateProc() {
    // The wave clock stands still while paused.
    if (g_GameEnv.bPause == 0) AdvanceWaveClock();
    // The aircraft's shadow parts are drawn only with a player plane, outside time of day 3, and
    // when the callback is set.
    if (g_pMyPlane != nullptr && SkyTimeOfDay() != 3 && g_WorldAircraft.drawShadowParts != nullptr)
        g_WorldAircraft.drawShadowParts(g_pMyPlane);
    return 1;
}

int CObjWorld::AddRender() {
    // Queued in sky layer 1.
    QueueSkyRender(this, 1);
    // The frame-rate read-out is drawn over the rest of the view (clouds, aircraft, panel):
    // the world asks to be called once more in the flight scenes' last layer.
    if (g_pFpsFont != nullptr) QueueSkyRender(this, kFrameRateLayer);
    // Cleared so that the first Render of each frame draws the world.
    m_bReadOutNext = false;
    return 1;
}

int CObjWorld::Render() {
    // Set at the end of the world draw, so the second queued call in the frame draws the read-out
    // only.
    if (m_bReadOutNext) {
        m_bReadOutNext = false;
        DrawFrameRate();
        return 1;
    }
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr) return 1;
    gfx::Matrix view;
    dev->GetTransform(gfx::TS_VIEW, &view);
    // z-bias is switched off (0) with the eye between 7.6 and 45.1 and less than 2.5 above the
    // ground query height. Eye 10 over ground 8 gives 0, and eye 12 over ground 8 gives 1.
    if (g_bZBufferTrouble == 1) {
        // Near the ground the depth bias of decals fights with the ground itself.
        const float y = WorldEyeFromView(view).y;
        const float ground = g_vGroundQuery.y;
        g_bFrameZBias = (y > 7.6f && y < 45.1f && y > ground && y < ground + 2.5f) ? 0 : 1;
    }
    // Fog and the world light are set before anything is drawn, because the tile draws read the
    // light colour.
    SetFogRange();
    SetWorldLighting();

    dev->SetVertexShader(kModelFvf);
    for (uint32_t st = 0; st < 4; ++st) {
        dev->SetTextureStageState(st, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
        dev->SetTextureStageState(st, gfx::TSS_MINFILTER, gfx::TEXF_LINEAR);
        dev->SetTextureStageState(st, gfx::TSS_MIPFILTER, gfx::TEXF_LINEAR);
    }
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    dev->SetRenderState(gfx::RS_LIGHTING, 1);
    // The sea is drawn with depth test and write off, so everything drawn later covers it.
    dev->SetRenderState(gfx::RS_ZENABLE, 0);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    if (m_pSeaGrid != nullptr) m_pSeaGrid->Render(0);
    dev->SetRenderState(gfx::RS_ZENABLE, 1);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);

    // Computed before the first pass, which reads it for each SANG surface's fade.
    ComputeTileColour(g_vTileColour);
    dev->SetRenderState(gfx::RS_TEXTUREFACTOR, WorldColourFactor(g_vTileColour));

    // First-pass states: alpha from the texture times the factor, which carries the distance fade,
    // with clamped addressing, blending, alpha above 0, and depth off.
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_TFACTOR);
    dev->SetTextureStageState(0, gfx::TSS_ADDRESSU, gfx::TADDRESS_CLAMP);
    dev->SetTextureStageState(0, gfx::TSS_ADDRESSV, gfx::TADDRESS_CLAMP);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
    dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 1);
    dev->SetRenderState(gfx::RS_ALPHAREF, 0);
    dev->SetRenderState(gfx::RS_ALPHAFUNC, gfx::CMP_GREATER);
    dev->SetRenderState(gfx::RS_ZENABLE, 0);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    // Every tile's first pass runs before any second pass, so every m_Visible is filled first.
    for (CGroundTile& t : m_Tiles) t.Render(1);

    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    dev->SetRenderState(gfx::RS_ZENABLE, 1);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    // During the second pass, stages 1 and 2 use their own matrices off, texture coordinate set 0,
    // and a mipmap bias of 1.0. The bias is returned to 0 afterwards.
    for (uint32_t st : {1u, 2u}) {
        dev->SetTextureStageState(st, gfx::TSS_TEXTURETRANSFORMFLAGS, gfx::TTFF_DISABLE);
        dev->SetTextureStageState(st, gfx::TSS_TEXCOORDINDEX, 0);
        dev->SetTextureStageState(st, gfx::TSS_MIPMAPLODBIAS, gfx::FloatBits(1.0f));
    }
    dev->SetTextureStageState(0, gfx::TSS_ADDRESSU, gfx::TADDRESS_WRAP);
    dev->SetTextureStageState(0, gfx::TSS_ADDRESSV, gfx::TADDRESS_WRAP);
    dev->SetRenderState(gfx::RS_ZBIAS, 0);
    for (CGroundTile& t : m_Tiles) t.Render(0);
    for (uint32_t st : {1u, 2u}) dev->SetTextureStageState(st, gfx::TSS_MIPMAPLODBIAS, gfx::FloatBits(0.0f));

    m_bReadOutNext = g_pFpsFont != nullptr;
    return 1;
}

// On the first call previous equals now, so FormatFpsText returns 0 and nothing is drawn. The
// static times are shared by every world object.
void CObjWorld::DrawFrameRate() {
    if (g_pFpsFont == nullptr) return;
    static uint32_t previous = 0;
    static bool first = true;
    const uint32_t now = plat::GetClock().Milliseconds();
    if (first) previous = now;
    first = false;
    char text[64];
    if (FormatFpsText(text, sizeof text, now, previous)) DrawFpsText(text);
    previous = now;
}

// A 32-pixel bold font. The GDI font is deleted once the drawing font is made from it. On any
// failure g_pFpsFont stays nullptr, so AddRender queues no read-out.
void CreateFpsFont() {
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr) return;
    // "MS Gothic" in full-width characters, in UTF-8 (the default character set's encoding here).
    dx::HFONT gdi = dx::CreateGdiFont(32, 0, 0, 0, dx::FW_BOLD, 0, 0, 0, dx::DEFAULT_CHARSET, dx::OUT_DEFAULT_PRECIS,
                                      dx::CLIP_DEFAULT_PRECIS, dx::ANTIALIASED_QUALITY, dx::VARIABLE_PITCH,
                                      "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    if (gdi == nullptr) return;
    dx::Font* font = nullptr;
    const gfx::HRESULT hr = dx::CreateFont(dev, gdi, &font);
    dx::DeleteGdiFont(gdi);
    if (gfx::Failed(hr) || font == nullptr) return;
    g_pFpsFont = font;
    // The rectangle: the extent of a line of sixteen full-width characters.
    std::string sample;
    for (int i = 0; i < 16; ++i) sample += "\xE3\x80\x80";
    g_rcFpsText = gfx::Rect{0, 0, 0, 0};
    // DT_CALCRECT measures the sample into g_rcFpsText without drawing it.
    g_pFpsFont->DrawText(sample.c_str(), -1, &g_rcFpsText, dx::DT_CALCRECT, 0xFFFFFFFFu);
}

void DrawFpsText(const char* text) {
    if (g_pFpsFont == nullptr || text == nullptr) return;
    if (gfx::Failed(g_pFpsFont->Begin())) return;
    // A half-transparent black copy, offset by one pixel, is drawn first, with the white text over
    // it.
    gfx::Rect shadow = g_rcFpsText;
    shadow.left += 1;
    shadow.top += 1;
    shadow.right += 1;
    shadow.bottom += 1;
    g_pFpsFont->DrawText(text, -1, &shadow, dx::DT_LEFT, 0x80000000u);
    gfx::Rect rc = g_rcFpsText;
    g_pFpsFont->DrawText(text, -1, &rc, dx::DT_LEFT, 0xFFFFFFFFu);
    g_pFpsFont->End();
}
