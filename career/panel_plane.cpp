/*
 * Shows a turning 3D model of one aircraft with a flat shadow under it, plus caption, name-strip
 * and arrow sprites. Update changes the camera distance or picks the next available aircraft and
 * sets m_iLoadState to 1; SwapModel walks that state over several calls while Update ignores
 * input. Render3D sets the projection and stores the camera view in the graphics manager's camera
 * set, which Render copies to the device before drawing the model twice, shadow first. Device
 * capabilities read in Create decide whether outlines are drawn and which environment-map path is
 * used.
 */
#include "career/panel_plane.h"

#include <cstring>

#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "engine/graph/viewport_guard.h"
#include "engine/model/geom_man.h"
#include "engine/obj/command_list.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "menus/scene.h"
#include "platform/d3dx/dxmath.h"
#include "state/game_stat.h"

// Per aircraft: model and texture file names, the camera distance it starts at and the closest it
// may come, and the height its shadow is flattened to.
const ViewerAircraft CPanelPlane::kAircraft[kAircraftCount] = {
    {"A36.BSO", "A36.dds", 20.0f, 10.0f, -1.0315f},    {"Seneca.BSO", "Seneca.dds", 20.0f, 10.0f, -0.992f},
    {"747.BSO", "747.dds", 80.0f, 50.0f, -5.43f},      {"C172.BSO", "C172.dds", 20.0f, 10.0f, -1.6976f},
    {"YS-11.BSO", "YS-11.dds", 40.0f, 25.0f, -2.66f},  {"B777.BSO", "B777.dds", 75.0f, 50.0f, -5.935f},
};

namespace {

constexpr const char* kAtlas = "09-05.dds";
constexpr const char* kEnvTexture = "env2.dds";
// Position, normal and one texture coordinate set; DrawSurface draws the model's vertex buffers
// with this layout.
constexpr gfx::DWORD kModelFvf = gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1;

// Filled in Create once a device exists; until then s_bCapsRead is 0, and RenderPlane draws no
// outlines and takes the fallback environment path.
gfx::Caps s_Caps;
int s_bCapsRead = 0;
// Runs 1..60; environment-mapped parts get their outline in the second half.
int s_iCycle = 1;

gfx::Device* Device() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr; }

gfx::Texture* Texture(const char* name) {
    CTexMan* tm = GetTexMan();
    CTexture* t = (tm != nullptr && name != nullptr) ? tm->GetTexture(name) : nullptr;
    return t != nullptr ? t->m_pTexture : nullptr;
}

// Screen rectangle and texel column of one per-aircraft name strip; its texel row comes from the
// chosen aircraft in SetStrips.
struct StripCut {
    int x, y, w, h, u;
};
constexpr StripCut kStrips[6] = {
    {173, 324, 58, 15, 0}, {173, 345, 61, 14, 59}, {203, 365, 70, 14, 120},
    {486, 310, 44, 13, 191}, {486, 336, 44, 13, 236}, {486, 362, 44, 13, 281},
};

// Where the device blends a reflection by its own operation the model library sets it up;
// otherwise stage 1 mixes in the environment by the texture factor's alpha.
void FallbackEnvMap(gfx::Device* d, uint32_t flags) {
    // Stage 1 blends the environment texture over the stage-0 result by the texture factor's
    // alpha: 0x20 weights the reflection about 32/255 for weak surfaces, 0x80 about 128/255
    // otherwise.
    const gfx::DWORD f = (flags & SURF_ENVMAP_WEAK) != 0 ? 0x20202020u : 0x80808080u;
    d->SetRenderState(gfx::RS_TEXTUREFACTOR, f);
    d->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_BLENDFACTORALPHA);
    d->SetTextureStageState(1, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    d->SetTextureStageState(1, gfx::TSS_COLORARG2, gfx::TA_CURRENT);
    d->SetTextureStageState(2, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    // Stage 1's coordinates come from the camera-space reflection vector; the matrix maps x and y
    // from -1..1 to 1..0, e.g. x = -1 gives u = 0.5 + 0.5 = 1, and TTFF_COUNT2 keeps two of them.
    // The matrix is built once and kept.
    d->SetTextureStageState(1, gfx::TSS_TEXCOORDINDEX, gfx::TCI_CAMERASPACEREFLECTIONVECTOR);
    static gfx::Matrix s_mReflect;
    static int s_bBuilt = 0;
    if (s_bBuilt == 0) {
        dx::MatrixIdentity(&s_mReflect);
        s_mReflect.m[0][0] = -0.5f;
        s_mReflect.m[1][1] = -0.5f;
        s_mReflect.m[3][0] = 0.5f;
        s_mReflect.m[3][1] = 0.5f;
        s_bBuilt = 1;
    }
    d->SetTransform(gfx::TS_TEXTURE1, &s_mReflect);
    d->SetTextureStageState(1, gfx::TSS_TEXTURETRANSFORMFLAGS, gfx::TTFF_COUNT2);
}

// Returns stage 1 to its own coordinate set with no transform, so later surfaces do not sample the
// reflection, and turns alpha blending off.
void EndFallbackEnvMap(gfx::Device* d) {
    d->SetTextureStageState(1, gfx::TSS_TEXCOORDINDEX, gfx::TCI_PASSTHRU | 1u);
    d->SetTextureStageState(1, gfx::TSS_TEXTURETRANSFORMFLAGS, gfx::TTFF_DISABLE);
    d->SetTextureStageState(1, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    d->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
}

// Nothing is drawn without an index buffer; the triangle count is the index count / 3, so 36
// indices draw 12 triangles.
void DrawSurface(gfx::Device* d, const CGeomManSurface& s) {
    d->SetStreamSource(0, s.pVB->m_pVertexBuffer, static_cast<uint32_t>(s.pVB->m_iStride));
    d->SetVertexShader(kModelFvf);
    if (s.pIB != nullptr && s.pIB->m_pIndexBuffer != nullptr) {
        d->SetIndices(s.pIB->m_pIndexBuffer, 0);
        d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, static_cast<uint32_t>(s.iVertexCount), 0,
                                static_cast<uint32_t>(s.iIndexCount / 3));
    }
}

// Redraws the same triangles as antialiased wireframe over the solid ones, then restores solid
// fill and no edge antialiasing.
void DrawOutline(gfx::Device* d, const CGeomManSurface& s) {
    d->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_WIREFRAME);
    d->SetRenderState(gfx::RS_EDGEANTIALIAS, 1);
    DrawSurface(d, s);
    d->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    d->SetRenderState(gfx::RS_EDGEANTIALIAS, 0);
}

// Baseline both passes start from: solid fill, counter-clockwise culling, depth test and write, no
// blending, fog or lighting, and stage 1 off. The lit pass switches lighting on itself.
void CommonStates(gfx::Device* d) {
    d->SetVertexShader(kModelFvf);
    d->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    d->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    d->SetRenderState(gfx::RS_ZENABLE, 1);
    d->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    d->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    d->SetRenderState(gfx::RS_FOGENABLE, 0);
    d->SetRenderState(gfx::RS_LIGHTING, 0);
    d->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    d->SetTextureStageState(1, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
}

}  // namespace

CPanelPlane::~CPanelPlane() {
    delete m_pBackground;
    for (CSpriteItem* s : m_pCaptions) delete s;
    for (CSpriteItem* s : m_pStrips) delete s;
    for (CSpriteItem* s : m_pArrows) delete s;
    delete m_pLoading;
    if (CGeomMan* gm = GetGeomMan())
        for (const ViewerAircraft& a : kAircraft) gm->UnloadFree(a.szModel);
    if (CTexMan* tm = GetTexMan()) {
        for (const ViewerAircraft& a : kAircraft) tm->UnloadFree(a.szTexture);
        tm->UnloadFree(kEnvTexture);
    }
}

// Aircraft 0 is always available; others need their bPlaneOpen flag or a passed lesson: lesson 10
// for 1, 15 for 2, and 24 together with bBonusEarned for 5. Aircraft 3 and 4 open only through the
// flag.
int CPanelPlane::IsAvailable(int i) {
    if (i < 0 || i >= kAircraftCount) return 0;
    if (i == 0) return 1;
    const CGameStat& s = g_GameStat;
    if (s.bPlaneOpen[i] != 0) return 1;
    if (i == 1 && s.LessonTable[10].bPassed != 0) return 1;
    if (i == 2 && s.LessonTable[15].bPassed != 0) return 1;
    if (i == 5 && s.LessonTable[24].bPassed != 0 && s.bBonusEarned != 0) return 1;
    return 0;
}

// Steps in dir with wrap-around for at most kAircraftCount steps and returns the first available
// index; the last step lands back on from, so from itself comes back when nothing else is open.
// Stepping left from 0 with only 0 and 2 open visits 5, 4, 3 and returns 2.
int CPanelPlane::StepAircraft(int from, int dir) {
    int i = from;
    for (int tries = 0; tries < kAircraftCount; ++tries) {
        i += dir;
        if (i < 0) i = kAircraftCount - 1;
        if (i >= kAircraftCount) i = 0;
        if (IsAvailable(i)) return i;
    }
    return 0;
}

int CPanelPlane::Create() {
    if (CTexMan* tm = GetTexMan()) {
        // Every aircraft texture is loaded up front, but only the first model; SwapModel loads the
        // others when chosen.
        for (const ViewerAircraft& a : kAircraft) tm->NewLoad(a.szTexture);
        tm->NewLoad(kEnvTexture);
    }
    // The first aircraft is there to look at before any key: the tab never opens empty.
    if (CGeomMan* gm = GetGeomMan()) gm->NewLoad(kAircraft[0].szModel);
    m_fDistance = kAircraft[0].fStartDistance;
    m_Help.Create();
    m_pBackground = NewTabSprite(kAtlas, 512, 512, 90, 102, 460, 286, 508, 1, 1);
    if (m_pBackground != nullptr) {
        m_pBackground->SetRect(90, 102, 460, 286, 508, 1, 510, 3);
        m_pBackground->CreateBuffer();
    }
    const StripCut captions[6] = {{100, 324, 60, 15, 405}, {100, 344, 60, 15, 405}, {100, 364, 89, 15, 405},
                                  {443, 309, 29, 15, 465}, {443, 335, 30, 15, 465}, {443, 361, 29, 15, 465}};
    const int captionV[6] = {15, 30, 0, 15, 30, 45};
    for (int i = 0; i < 6; ++i)
        m_pCaptions[i] = NewTabSprite(kAtlas, 512, 512, captions[i].x, captions[i].y, captions[i].w, captions[i].h,
                                      captions[i].u, captionV[i], 1);
    m_pStrips[0] = NewTabSprite(kAtlas, 512, 512, 139, 107, 405, 23, 0, 0, 1);
    for (int i = 0; i < 6; ++i)
        m_pStrips[i + 1] = NewTabSprite(kAtlas, 512, 512, kStrips[i].x, kStrips[i].y, kStrips[i].w, kStrips[i].h,
                                        kStrips[i].u, 138, 1);
    m_pArrows[0] = NewTabSprite(kAtlas, 512, 512, 64, 226, 20, 37, 405, 45, 1);
    m_pArrows[1] = NewTabSprite(kAtlas, 512, 512, 557, 226, 20, 37, 425, 45, 1);
    m_pLoading = NewTabSprite(kAtlas, 512, 512, 268, 235, 106, 21, 406, 111, 1);
    if (m_pLoading != nullptr) m_pLoading->SetVisible(0);
    SetStrips();
    if (gfx::Device* d = Device()) {
        d->GetDeviceCaps(&s_Caps);
        s_bCapsRead = 1;
    }
    return 1;
}

// The title strip uses rows 23 texels tall and the other strips rows 15 tall from v 138, so
// aircraft 2 gives v 46 and v 168.
void CPanelPlane::SetStrips() {
    if (m_pStrips[0] != nullptr) m_pStrips[0]->SetUV(0, 23 * m_iChosen);
    for (int i = 0; i < 6; ++i)
        if (m_pStrips[i + 1] != nullptr) m_pStrips[i + 1]->SetUV(kStrips[i].u, 15 * m_iChosen + 138);
}

int CPanelPlane::Update(CCommandList* pList) {
    if (pList == nullptr) return 1;
    const CCommandList& list = *pList;
    // Input is ignored while a swap is pending; the check is before the loop, so every direction
    // command in one list still steps the choice.
    if (m_iLoadState != 0) return 1;
    const int count = list.GetCount();
    for (int i = 1; i <= count; ++i) {
        int dir = 0;
        switch (TabCommand(list, i)) {
        case MENU_KEY1_HELD:
            // Held keys move the camera 0.1 per command, kept between the aircraft's minimum and
            // kMaxDistance.
            m_fDistance -= 0.1f;
            if (m_fDistance < kAircraft[m_iChosen].fMinDistance) m_fDistance = kAircraft[m_iChosen].fMinDistance;
            break;
        case MENU_Q_HELD:
            m_fDistance += 0.1f;
            if (m_fDistance > kMaxDistance) m_fDistance = kMaxDistance;
            break;
        case MENU_LEFT:
        case MENU_LEFT_PAD: dir = -1; break;
        case MENU_RIGHT:
        case MENU_RIGHT_PAD: dir = 1; break;
        default: break;
        }
        if (dir != 0) {
            m_iLoadState = 1;
            m_iChosen = StepAircraft(m_iChosen, dir);
            SetStrips();
            CObjScene::PlayMenuSound(CUE_VALUE);
        }
    }
    return 1;
}

int CPanelPlane::SwapModel() {
    // When the choice steps round to the aircraft already shown, the swap ends before any
    // unloading.
    if (m_iChosen == m_iShown) {
        m_iLoadState = 0;
        return 1;
    }
    switch (m_iLoadState) {
    // State 1 only hides the model and shows the loading sprite, returning so a frame is drawn
    // with them before the unloading and loading that follow.
    case 1:
        m_bModelReady = 0;
        if (m_pLoading != nullptr) m_pLoading->SetVisible(1);
        m_iLoadState = 2;
        return 1;
    case 2:
        // State 2 runs its unloads and falls through to load in the same call; every other state
        // advances once per call, so a swap spans three calls.
        if (CGeomMan* gm = GetGeomMan()) gm->UnloadFree(kAircraft[m_iChosen].szModel);
        if (CTexMan* tm = GetTexMan())
            for (const ViewerAircraft& a : kAircraft) tm->UnloadFree(a.szTexture);
        m_iLoadState = 3;
        [[fallthrough]];
    case 3:
        if (CGeomMan* gm = GetGeomMan()) gm->NewLoad(kAircraft[m_iChosen].szModel);
        m_fDistance = kAircraft[m_iChosen].fStartDistance;
        m_iLoadState = 4;
        return 1;
    case 4:
        m_bModelReady = 1;
        if (m_pLoading != nullptr) m_pLoading->SetVisible(0);
        m_iShown = m_iChosen;
        m_iLoadState = 0;
        return 1;
    default: return 1;
    }
}

int CPanelPlane::Render3D() {
    gfx::Device* d = Device();
    if (d != nullptr) {
        gfx::Matrix proj;
        // 45-degree vertical field, 4:3 aspect, depth from 1 to 1000.
        dx::MatrixPerspectiveFovLH(&proj, 3.14159265358979323846f / 4.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
        d->SetTransform(gfx::TS_PROJECTION, &proj);
    }
    if (g_pGraphMan != nullptr) {
        // The camera sits on the z axis at m_fDistance looking at the origin, so distance is the
        // only camera control; the view goes to slot 0 of the camera set, which Render copies to
        // the device.
        const CVec3 eye(0.0f, 0.0f, m_fDistance), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        g_pGraphMan->m_CameraSet.SetView(0, &eye, &at, &up);
    }
    return 1;
}

int CPanelPlane::Render() {
    m_Help.Render();
    if (m_pBackground != nullptr) m_pBackground->Render();
    // The model turns 0.008726646 rad, half a degree, per frame: a full turn every 720 frames,
    // wrapped at 2 pi.
    m_fTurn += 0.008726646f;
    if (m_fTurn > 6.2831855f) m_fTurn -= 6.2831855f;
    gfx::Device* d = Device();
    if (m_bModelReady != 0 && d != nullptr) {
        int W = 640, H = 480;
        TabClientSize(&W, &H);
        ViewportGuard keep;
        // The model viewport covers the window scaled from 640 x 480 to the client size; the guard
        // restores the previous viewport when the block ends.
        SetTabViewport(W * 90 / 640, H * 102 / 480, W * 459 / 640, H * 285 / 480 - 1);
        if (g_pGraphMan != nullptr) {
            gfx::Matrix view;
            std::memcpy(view.Floats(), g_pGraphMan->m_CameraSet.m_matView[0].m, sizeof(float) * 16);
            d->SetTransform(gfx::TS_VIEW, &view);
        }
        RenderPlane(m_iChosen, 1);
        RenderPlane(m_iChosen, 0);
    }
    for (CSpriteItem* s : m_pCaptions)
        if (s != nullptr) s->Render();
    for (CSpriteItem* s : m_pStrips)
        if (s != nullptr) s->Render();
    for (CSpriteItem* s : m_pArrows)
        if (s != nullptr) s->Render();
    if (m_pLoading != nullptr) m_pLoading->Render();
    return 1;
}

int CPanelPlane::RenderPlane(int aircraft, int pass) {
    // Returns 0 for an index out of range, a model not loaded, or no device.
    if (aircraft < 0 || aircraft >= kAircraftCount) return 0;
    CGeomMan* gm = GetGeomMan();
    CGeomManEntry* model = gm != nullptr ? gm->FindLoaded(kAircraft[aircraft].szModel) : nullptr;
    if (model == nullptr) {
        DebugTrace("*** CObjScn0901::RenderPlane() : ERROR!! - Modeldata Not Found. \n");
        return 0;
    }
    gfx::Device* d = Device();
    if (d == nullptr) return 0;
    model->m_Geom.UpdateMatrices();
    gfx::Matrix R;
    dx::MatrixRotationY(&R, m_fTurn);
    gfx::Matrix S;
    dx::MatrixIdentity(&S);
    // Outlines need the device's antialiased-edge support; the library's environment path needs
    // the LERP texture operation.
    const bool edges = s_bCapsRead != 0 && (s_Caps.RasterCaps & gfx::PRASTERCAPS_ANTIALIASEDGES) != 0;
    const bool lerp = s_bCapsRead != 0 && (s_Caps.TextureOpCaps & gfx::TexOpCap(gfx::TOP_LERP)) != 0;

    CommonStates(d);
    if (pass == 1) {
        // The shadow pass flattens geometry along the light direction (0.5, -1, -1), the same one
        // the lit pass uses, onto the plane -y + h = 0, that is y = h: for the first aircraft y =
        // -1.0315. Stage 0 outputs the texture factor's colour and alpha, so the shadow is one
        // flat colour.
        const dx::Vector4 light(0.5f, -1.0f, -1.0f, 0.0f);
        const dx::Plane plane{0.0f, -1.0f, 0.0f, kAircraft[aircraft].fShadowHeight};
        dx::MatrixShadow(&S, &light, &plane);
        d->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF191919u);
        d->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
        d->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TFACTOR);
        d->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
        d->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TFACTOR);
        d->SetTexture(0, nullptr);
    } else {
        d->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
        d->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
        d->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
        d->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
        d->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
        for (uint32_t st = 0; st < 2; ++st) {
            d->SetTextureStageState(st, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
            d->SetTextureStageState(st, gfx::TSS_MINFILTER, gfx::TEXF_LINEAR);
            d->SetTextureStageState(st, gfx::TSS_MIPFILTER, gfx::TEXF_LINEAR);
        }
        gfx::Light l;
        l.Type = gfx::LIGHT_DIRECTIONAL;
        l.Diffuse = {0.9f, 0.9f, 1.0f, 1.0f};
        l.Ambient = {0.99f, 0.99f, 0.99f, 1.0f};
        l.Direction = {0.5f, -1.0f, -1.0f};
        d->SetLight(0, &l);
        d->LightEnable(0, 1);
        d->SetRenderState(gfx::RS_LIGHTING, 1);
        gfx::Material m;
        m.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        m.Ambient = {0.1f, 0.1f, 0.1f, 1.0f};
        m.Emissive = {0.1f, 0.1f, 0.1f, 1.0f};
        d->SetMaterial(&m);
        d->SetTexture(1, Texture(kEnvTexture));
    }

    for (int i = 0; i < model->m_iSurfaceCount; ++i) {
        const CBsoSurface* bs = model->m_Geom.GetSurface(i);
        const CGeomManSurface& s = model->m_pSurfaces[i];
        if (bs == nullptr || s.pVB == nullptr || s.pVB->m_pVertexBuffer == nullptr) continue;
        // Surfaces carrying any of these flag bits are skipped in both passes.
        if ((bs->dwFlags & (0x8u | 0x80001u | 0x2u)) != 0) continue;
        // World is the surface's frame matrix, then the turn about y, then in the shadow pass the
        // flattening; a frame without a matrix uses identity.
        const dx::Matrix* f = model->m_Geom.GetWorldMatrix(bs->iFrame);
        gfx::Matrix frame;
        if (f != nullptr) frame = *f;
        else dx::MatrixIdentity(&frame);
        gfx::Matrix fr, world;
        dx::MatrixMultiply(&fr, &frame, &R);
        if (pass == 1) dx::MatrixMultiply(&world, &fr, &S);
        else world = fr;
        d->SetTransform(gfx::TS_WORLD, &world);
        if (pass == 1) {
            DrawSurface(d, s);
            if (edges) DrawOutline(d, s);
            continue;
        }
        const char* texName = s.iTexture >= 0 ? model->m_Geom.GetTextureName(s.iTexture) : nullptr;
        d->SetTexture(0, Texture(texName));
        const bool env = (bs->dwFlags & (SURF_ENVMAP_MID | SURF_ENVMAP_WEAK)) != 0;
        // With LERP support the model library sets up the reflection; outlines over those surfaces
        // show only in the second half of the 60-step cycle.
        if (env && lerp) {
            model->m_Geom.BeginEnvMap(i);
            DrawSurface(d, s);
            model->m_Geom.EndEnvMap(i);
            if (edges && s_iCycle >= 30) DrawOutline(d, s);
        } else if (env) {
            FallbackEnvMap(d, bs->dwFlags);
            DrawSurface(d, s);
            if (edges) DrawOutline(d, s);
            EndFallbackEnvMap(d);
        } else {
            DrawSurface(d, s);
            if (edges) DrawOutline(d, s);
        }
    }
    // The lit pass clears the light and both texture stages and advances the cycle once, so it
    // runs 1..60 at one step per Render.
    if (pass == 0) {
        d->LightEnable(0, 0);
        d->SetRenderState(gfx::RS_LIGHTING, 0);
        d->SetTexture(0, nullptr);
        d->SetTexture(1, nullptr);
        if (++s_iCycle > 60) s_iCycle = 1;
    }
    return 1;
}
