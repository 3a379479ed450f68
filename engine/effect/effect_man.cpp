/*
 * Keeps one program-wide set of loaded effects, a shadow map and a bump texture, and draws vertex
 * buffers through the selected effect. Load creates everything on its first call and Unload
 * releases it when its count returns to 0, while ReleaseAll releases whatever the count. SetLight,
 * SetShadowScale and SetupShadowLight build the light's matrices. BeginShadowPass and
 * EndShadowPass draw into the shadow map and then hand it to every effect. DrawMesh and
 * DrawMeshEnv pick a slot, bind the caller's input textures and matrices and run each pass. All
 * state sits in one function-local object reached through S().
 */
#include "engine/effect/effect_man.h"

#include <cstring>
#include <string>

#include "engine/effect/effect_device.h"
#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "engine/util/debug.h"
#include "engine/util/random.h"
#include "platform/d3dx/render_to_surface.h"
#include "platform/gfx/effect.h"

namespace {
// Without a source the option reads 0, which makes Load and Draw fall back to technique T99.
EffectsOptionSource g_EffectsOptionSource = nullptr;
int EffectsOption() { return g_EffectsOptionSource != nullptr ? g_EffectsOptionSource() : 0; }
}  // namespace

void SetEffectsOptionSource(EffectsOptionSource source) { g_EffectsOptionSource = source; }

CEffectMan g_EffectMan;

namespace {

// A slot with no file is never loaded and stays null; drawing with it logs once and draws nothing.
const char* const kSlotFiles[EFFECT_SLOTS] = {
    "EFFECT\\PCQD00.sha", "EFFECT\\PCQD01.sha", "EFFECT\\PCQD02.sha", "EFFECT\\PCQD03.sha",
    "EFFECT\\PCQD10.sha", "EFFECT\\PCQD11.sha", "EFFECT\\PCQD12.sha", "EFFECT\\PCQD13.sha",
    "EFFECT\\PCQD20.sha", "EFFECT\\PCQD24.sha", nullptr,              nullptr,
    "EFFECT\\PCQD23.sha", nullptr,              nullptr,
};

// Fills the matrix row by row: a0..a3 become row 0, and d0..d3 become row 3, the translation with
// row vectors.
gfx::Matrix Rows(float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3, float c0, float c1,
                 float c2, float c3, float d0, float d1, float d2, float d3) {
    gfx::Matrix m;
    const float v[16] = {a0, a1, a2, a3, b0, b1, b2, b3, c0, c1, c2, c3, d0, d1, d2, d3};
    std::memcpy(m.m, v, sizeof v);
    return m;
}

gfx::Matrix Identity() {
    gfx::Matrix m;
    dx::MatrixIdentity(&m);
    return m;
}

// The whole state, once for the program.
struct EffectState {
    gfx::Effect* effects[EFFECT_SLOTS] = {};
    // Counts nested Load calls; only the first loads, and only the Unload that brings the count to
    // 0 releases.
    int loadCount = 0;
    int selected = 0;
    int lastDrawSlot = -1;
    bool emptyLogged[EFFECT_SLOTS] = {};
    gfx::Texture* shadowTex = nullptr;
    gfx::Surface* shadowSurface = nullptr;
    dx::RenderToSurface* renderToSurface = nullptr;
    int shadowReady = 0;
    int inShadowPass = 0;
    gfx::Viewport savedViewport;
    gfx::Matrix savedView = Identity(), savedProjection = Identity();
    float lightPos[3] = {0, 0, 0};
    float lightTarget[3] = {0, 0, 0};
    float shadowScale = 1.0f;
    gfx::Matrix lightView = Identity(), lightProjection = Identity(), lightTransform = Identity();
    gfx::Matrix shadowMatrix = Identity(), matBM = Identity(), matEVS = Identity();
    gfx::DWORD params[4] = {};
    gfx::Texture* bumpTex = nullptr;
    bool bumpMade = false;
    int8_t bump[BUMP_MAP_SIZE * BUMP_MAP_SIZE * 2] = {};
    // The caller's textures and matrices are kept as pointers and read at each draw, so they must
    // stay valid until then.
    gfx::Texture* inTex[EFFECT_IN_COUNT] = {};
    const gfx::Matrix* inMatrix[EFFECT_IN_COUNT] = {};
};

EffectState& S() {
    static EffectState s;
    return s;
}

// Input 2 has no matrix name, so SetInputMatrix ignores it.
const char* const kInMatrixName[EFFECT_IN_COUNT] = {"mBS", "mDT", nullptr, "mL0", "mL1"};

void SetTextureWhereUsed(gfx::Effect* fx, const char* name, gfx::Texture* t) {
    if (fx->IsParameterUsed(name)) fx->SetTexture(name, t);
}

void SetMatrixWhereUsed(gfx::Effect* fx, const char* name, const gfx::Matrix* m) {
    if (fx->IsParameterUsed(name)) fx->SetMatrix(name, m);
}

// The counts, selection, light settings and bump bytes all stay; because bumpMade stays set, a
// later Load reuses the same bump data.
void ReleaseEverything() {
    EffectState& s = S();
    s.shadowReady = 0;
    s.inShadowPass = 0;
    if (s.renderToSurface) s.renderToSurface->Release();
    s.renderToSurface = nullptr;
    if (s.shadowSurface) s.shadowSurface->Release();
    s.shadowSurface = nullptr;
    if (s.shadowTex) s.shadowTex->Release();
    s.shadowTex = nullptr;
    if (s.bumpTex) s.bumpTex->Release();
    s.bumpTex = nullptr;
    for (gfx::Effect*& fx : s.effects) {
        if (fx) fx->Release();
        fx = nullptr;
    }
    // Cleared so that a slot still empty after the next Load logs again.
    std::memset(s.emptyLogged, 0, sizeof s.emptyLogged);
}

int Draw(CgmVB* vb, const float colour[4], bool env) {
    EffectState& s = S();
    int slot = s.selected;
    // Before SetupShadowLight the shadow slots fall back four places, so selected 6 draws slot 2;
    // with env only slot 7 falls back (to 3), so env with 5 stays 5.
    if (!s.shadowReady && (env ? slot == 7 : (slot >= 4 && slot <= 7))) slot -= 4;
    gfx::Effect* fx = s.effects[slot];
    gfx::Device* dev = GetEffectDevice();
    if (fx == nullptr || dev == nullptr) {
        if (!s.emptyLogged[slot]) {
            DebugPrintf("*** CEffectMan::DrawMesh() : Effect slot %d holds no effect; the mesh is not drawn. \n", slot);
            s.emptyLogged[slot] = true;
        }
        return 0;
    }
    s.lastDrawSlot = slot;
    dev->SetRenderState(gfx::RS_TEXTUREFACTOR, CEffectMan::ColourFactor(colour));
    // Environment draws bind tBS, mBS and tEVS, plain draws bind tBS, tDT and mDT, and both kinds
    // bind the two L inputs.
    if (env) {
        SetTextureWhereUsed(fx, "tBS", s.inTex[EFFECT_IN_BS]);
        SetMatrixWhereUsed(fx, "mBS", s.inMatrix[EFFECT_IN_BS]);
        SetTextureWhereUsed(fx, "tEVS", s.inTex[EFFECT_IN_EVS]);
    } else {
        SetTextureWhereUsed(fx, "tBS", s.inTex[EFFECT_IN_BS]);
        SetTextureWhereUsed(fx, "tDT", s.inTex[EFFECT_IN_DT]);
        SetMatrixWhereUsed(fx, "mDT", s.inMatrix[EFFECT_IN_DT]);
    }
    SetTextureWhereUsed(fx, "tL0", s.inTex[EFFECT_IN_L0]);
    SetTextureWhereUsed(fx, "tL1", s.inTex[EFFECT_IN_L1]);
    SetMatrixWhereUsed(fx, "mL0", s.inMatrix[EFFECT_IN_L0]);
    SetMatrixWhereUsed(fx, "mL1", s.inMatrix[EFFECT_IN_L1]);
    // When the current technique fails validation, the option picks the first valid technique,
    // otherwise T99 is set; the draw goes ahead either way.
    if (gfx::Failed(fx->Validate())) {
        if (EffectsOption()) {
            const char* name = nullptr;
            if (fx->FindNextValidTechnique(nullptr, &name) == gfx::OK) fx->SetTechnique(name);
        } else {
            fx->SetTechnique("T99");
        }
    }
    uint32_t passes = 0;
    // Each pass draws the buffer once. A failed Begin still returns 1, as does a null buffer,
    // which runs the passes with nothing drawn.
    if (fx->Begin(&passes, 0) == gfx::OK) {
        for (uint32_t i = 0; i < passes; ++i) {
            fx->Pass(i);
            if (vb != nullptr) vb->Render(0);
        }
        fx->End();
    }
    return 1;
}

}  // namespace

const char* CEffectMan::SlotFile(int slot) { return slot >= 0 && slot < EFFECT_SLOTS ? kSlotFiles[slot] : nullptr; }

const gfx::Matrix& CEffectMan::EnvironmentMatrix() {
    // Maps x and y from -1..1 to 0..1 flipped, with u = 0.5 - 0.5x: x = 1 gives 0 and x = -1 gives
    // 1, while z passes through.
    static const gfx::Matrix m = Rows(-0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1);
    return m;
}

gfx::DWORD CEffectMan::ColourFactor(const float colour[4]) {
    // Each channel is clamped to 0..255, rounded, and packed as alpha, red, green, blue, so {1,
    // 0.5, 0, 0.25} gives 0x40FF8000.
    auto byte = [](float c) -> gfx::DWORD {
        if (c >= 1.0f) return 255;
        if (c <= 0.0f) return 0;
        return static_cast<gfx::DWORD>(static_cast<int>(c * 255.0f + 0.5f));
    };
    return (byte(colour[3]) << 24) | (byte(colour[0]) << 16) | (byte(colour[1]) << 8) | byte(colour[2]);
}

void CEffectMan::Init() {
    EffectState& s = S();
    // Pointers are cleared, not released, and the load count, light settings and bump data are
    // left as they are.
    for (gfx::Effect*& fx : s.effects) fx = nullptr;
    s.shadowTex = nullptr;
    s.shadowSurface = nullptr;
    s.renderToSurface = nullptr;
    s.inShadowPass = 0;
    s.selected = 0;
}

int CEffectMan::Load() {
    EffectState& s = S();
    // Only the first call loads. The count rises even when there is no device, so any later Load
    // loads nothing until Unload brings the count back to 0.
    if (s.loadCount++ != 0) return 1;
    gfx::Device* dev = GetEffectDevice();
    if (dev == nullptr) {
        DebugPrintf("*** CEffectMan::Load() : No device; no effects. \n");
        return 1;
    }
    for (int i = 0; i < EFFECT_SLOTS; ++i) {
        if (kSlotFiles[i] == nullptr) continue;
        std::string err;
        if (gfx::Failed(gfx::CreateEffectFromFile(dev, kSlotFiles[i], &s.effects[i], &err))) {
            DebugPrintf("*** CEffectMan::Load() : Cannot load %s (%s). \n", kSlotFiles[i], err.c_str());
            s.effects[i] = nullptr;
        }
    }

    // The shadow map.
    gfx::DisplayMode mode;
    dev->GetDisplayMode(&mode);
    // A render-target texture is tried first, then a plain one in the display format; with neither
    // there is no shadow surface, and BeginShadowPass returns 0.
    if (gfx::Failed(dev->CreateTexture(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 1, gfx::USAGE_RENDERTARGET, mode.format,
                                       gfx::POOL_DEFAULT, &s.shadowTex)))
        dev->CreateTexture(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 1, 0, mode.format, gfx::POOL_DEFAULT, &s.shadowTex);
    if (s.shadowTex != nullptr) {
        s.shadowTex->GetSurfaceLevel(0, &s.shadowSurface);
        gfx::SurfaceDesc desc;
        s.shadowTex->GetLevelDesc(0, &desc);
        if (gfx::Failed(dx::CreateRenderToSurface(dev, desc.width, desc.height, desc.format, 0, gfx::FMT_UNKNOWN,
                                                  &s.renderToSurface)))
            s.renderToSurface = nullptr;
    }

    // The random bump data, once per program run.
    if (!s.bumpMade) {
        // Each byte comes from one GameRand value, scaled and masked to 8 bits, and two bytes make
        // one V8U8 texel.
        for (size_t i = 0; i < sizeof s.bump; ++i)
            s.bump[i] = static_cast<int8_t>(static_cast<uint8_t>(static_cast<int>(GameRand() * 0.0077822208) & 0xFF));
        s.bumpMade = true;
    }
    gfx::Caps caps;
    dev->GetDeviceCaps(&caps);
    // The bump texture is made only when the device supports the bump environment-map operation.
    if (caps.TextureOpCaps & gfx::TexOpCap(gfx::TOP_BUMPENVMAP)) {
        if (gfx::Succeeded(dev->CreateTexture(BUMP_MAP_SIZE, BUMP_MAP_SIZE, 1, 0, gfx::FMT_V8U8, gfx::POOL_MANAGED, &s.bumpTex))) {
            gfx::LockedRect lr;
            if (s.bumpTex->LockRect(0, &lr, nullptr, 0) == gfx::OK) {
                // The copy goes row by row because the locked pitch can be wider than a row's
                // BUMP_MAP_SIZE * 2 bytes.
                for (uint32_t y = 0; y < BUMP_MAP_SIZE; ++y)
                    std::memcpy(static_cast<uint8_t*>(lr.pBits) + static_cast<size_t>(y) * static_cast<size_t>(lr.Pitch),
                                s.bump + static_cast<size_t>(y) * BUMP_MAP_SIZE * 2, BUMP_MAP_SIZE * 2);
                s.bumpTex->UnlockRect(0);
            }
        } else {
            s.bumpTex = nullptr;
        }
    }
    // This runs only when there is a bump texture: tBM0 is bound on each effect, and when the
    // option is 0 each technique is set to T99.
    if (s.bumpTex != nullptr) {
        for (gfx::Effect* fx : s.effects) {
            if (fx == nullptr) continue;
            if (EffectsOption() == 0) fx->SetTechnique("T99");
            SetTextureWhereUsed(fx, "tBM0", s.bumpTex);
        }
    }
    for (gfx::Effect* fx : s.effects)
        if (fx != nullptr) SetMatrixWhereUsed(fx, "mEV", &EnvironmentMatrix());
    return 1;
}

int CEffectMan::Unload() {
    EffectState& s = S();
    // Extra Unload calls at 0 are ignored.
    if (s.loadCount <= 0) return 1;
    if (--s.loadCount == 0) ReleaseEverything();
    return 1;
}

void CEffectMan::ReleaseAll() {
    ReleaseEverything();
    S().loadCount = 0;
}

void CEffectMan::SetLight(float lx, float ly, float lz, float tx, float ty, float tz) {
    EffectState& s = S();
    s.lightPos[0] = lx;
    s.lightPos[1] = ly;
    s.lightPos[2] = lz;
    s.lightTarget[0] = tx;
    s.lightTarget[1] = ty;
    s.lightTarget[2] = tz;
}

void CEffectMan::SetShadowScale(float size) { S().shadowScale = size; }

int CEffectMan::SetupShadowLight() {
    EffectState& s = S();
    // Set first, so from now on Draw no longer swaps the shadow slots for their plain ones.
    s.shadowReady = 1;
    // The eye sits as far beyond the light position as the target lies before it, looking from the
    // light toward the target. A light at (0, 10, 0) with target (0, 0, 0) puts the eye at (0, 20,
    // 0), looking down.
    const dx::Vector3 eye(2.0f * s.lightPos[0] - s.lightTarget[0], 2.0f * s.lightPos[1] - s.lightTarget[1],
                          2.0f * s.lightPos[2] - s.lightTarget[2]);
    const dx::Vector3 at(s.lightPos[0], s.lightPos[1], s.lightPos[2]);
    const dx::Vector3 up(0.0f, 1.0f, 0.0f);
    dx::MatrixLookAtLH(&s.lightView, &eye, &at, &up);
    const float sc = s.shadowScale;
    // This is a parallel projection: x and y from -sc..sc map to -1..1, depth is squeezed near
    // 0.5, and w stays 1.
    s.lightProjection = Rows(1.0f / sc, 0, 0, 0, 0, 1.0f / sc, 0, 0, 0, 0, 0.00001f / sc, 0, 0, 0, 0.5f, 1);
    // The bias takes -1..1 to texture coordinates 0..1 with y flipped and z zeroed; with row
    // vectors, lightTransform applies view, then projection, then bias.
    const gfx::Matrix bias = Rows(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 1);
    gfx::Matrix vp;
    dx::MatrixMultiply(&vp, &s.lightView, &s.lightProjection);
    dx::MatrixMultiply(&s.lightTransform, &vp, &bias);
    return 1;
}

int CEffectMan::BeginShadowPass() {
    EffectState& s = S();
    gfx::Device* dev = GetEffectDevice();
    if (s.inShadowPass || s.shadowSurface == nullptr || s.renderToSurface == nullptr || dev == nullptr) return 0;
    gfx::Viewport vp;
    gfx::Matrix view, proj;
    dev->GetViewport(&vp);
    dev->GetTransform(gfx::TS_VIEW, &view);
    dev->GetTransform(gfx::TS_PROJECTION, &proj);
    gfx::Matrix cameraView = Identity();
    // Uses the camera view of the graphics manager's first pack; it is identity when there is none
    // or when it cannot be inverted.
    if (g_pGraphMan != nullptr) cameraView = g_pGraphMan->m_Pack[0].m_matView;
    gfx::Matrix inverse;
    if (dx::MatrixInverse(&inverse, nullptr, &cameraView) == nullptr) inverse = Identity();
    const gfx::Viewport shadowVp{0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0.0f, 1.0f};
    // The old viewport and transforms are kept only once BeginScene has succeeded, so a refused
    // pass changes nothing.
    if (gfx::Failed(s.renderToSurface->BeginScene(s.shadowSurface, &shadowVp))) {
        DebugPrintf("*** CEffectMan::BeginShadowPass() : The shadow map cannot be drawn into. \n");
        return 0;
    }
    s.inShadowPass = 1;
    s.savedViewport = vp;
    s.savedView = view;
    s.savedProjection = proj;
    // The inverse camera view times the light transform takes a point from the camera's eye space
    // to shadow-map coordinates.
    dx::MatrixMultiply(&s.shadowMatrix, &inverse, &s.lightTransform);
    // The map is cleared to white, and the depth test and fog stay off while the light's view and
    // projection draw into it.
    dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    dev->SetTransform(gfx::TS_VIEW, &s.lightView);
    dev->SetTransform(gfx::TS_PROJECTION, &s.lightProjection);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    dev->SetRenderState(gfx::RS_ZENABLE, 0);
    dev->SetRenderState(gfx::RS_FOGENABLE, 0);
    for (gfx::Effect* fx : s.effects)
        if (fx != nullptr) SetMatrixWhereUsed(fx, "mSH", &s.shadowMatrix);
    return 1;
}

int CEffectMan::EndShadowPass() {
    EffectState& s = S();
    gfx::Device* dev = GetEffectDevice();
    if (!s.inShadowPass || dev == nullptr) return 0;
    s.inShadowPass = 0;
    // EndScene comes before the camera's view, projection and viewport are restored; the render
    // states are set to fixed values, not to saved ones.
    s.renderToSurface->EndScene();
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    dev->SetRenderState(gfx::RS_ZENABLE, 1);
    dev->SetRenderState(gfx::RS_FOGENABLE, 1);
    dev->SetRenderState(gfx::RS_LIGHTING, 1);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    dev->SetTransform(gfx::TS_VIEW, &s.savedView);
    dev->SetTransform(gfx::TS_PROJECTION, &s.savedProjection);
    dev->SetViewport(&s.savedViewport);
    // Only now is the finished map bound as tSH on every effect.
    for (gfx::Effect* fx : s.effects)
        if (fx != nullptr) SetTextureWhereUsed(fx, "tSH", s.shadowTex);
    return 1;
}

void CEffectMan::SetDwordParams(gfx::DWORD a, gfx::DWORD b, gfx::DWORD c, gfx::DWORD d) {
    EffectState& s = S();
    s.params[0] = a;
    s.params[1] = b;
    s.params[2] = c;
    s.params[3] = d;
    for (gfx::Effect* fx : s.effects) {
        // An effect gets all four values only when it uses dMA; dMB..dMD are not checked on their
        // own.
        if (fx == nullptr || !fx->IsParameterUsed("dMA")) continue;
        fx->SetDword("dMA", a);
        fx->SetDword("dMB", b);
        fx->SetDword("dMC", c);
        fx->SetDword("dMD", d);
    }
}

void CEffectMan::SetMatrixBM(const gfx::Matrix* m) {
    if (m == nullptr) return;
    EffectState& s = S();
    s.matBM = *m;
    for (gfx::Effect* fx : s.effects)
        if (fx != nullptr) SetMatrixWhereUsed(fx, "mBM", &s.matBM);
}

void CEffectMan::SetMatrixEVS(const gfx::Matrix* m) {
    if (m == nullptr) return;
    EffectState& s = S();
    s.matEVS = *m;
    for (gfx::Effect* fx : s.effects)
        if (fx != nullptr) SetMatrixWhereUsed(fx, "mEVS", &s.matEVS);
}

void CEffectMan::SelectEffect(int slot) {
    if (slot < 0 || slot >= EFFECT_SLOTS) {
        DebugPrintf("*** CEffectMan::SelectEffect() : No slot %d; the selection stays %d. \n", slot, S().selected);
        return;
    }
    S().selected = slot;
}

int CEffectMan::DrawMesh(CgmVB* vb, const float colour[4]) { return Draw(vb, colour, false); }
int CEffectMan::DrawMeshEnv(CgmVB* vb, const float colour[4]) { return Draw(vb, colour, true); }

void CEffectMan::SetInputTexture(EffectInput which, gfx::Texture* texture) {
    if (which >= 0 && which < EFFECT_IN_COUNT) S().inTex[which] = texture;
}

void CEffectMan::SetInputMatrix(EffectInput which, const gfx::Matrix* m) {
    // The pointer is kept, not copied, so the matrix must outlive the next draw.
    if (which >= 0 && which < EFFECT_IN_COUNT && kInMatrixName[which] != nullptr) S().inMatrix[which] = m;
}

gfx::Effect* CEffectMan::GetEffect(int slot) const { return slot >= 0 && slot < EFFECT_SLOTS ? S().effects[slot] : nullptr; }
int CEffectMan::GetLoadCount() const { return S().loadCount; }
int CEffectMan::GetSelected() const { return S().selected; }
int CEffectMan::IsShadowReady() const { return S().shadowReady; }
int CEffectMan::IsInShadowPass() const { return S().inShadowPass; }
gfx::Texture* CEffectMan::GetShadowTexture() const { return S().shadowTex; }
gfx::Texture* CEffectMan::GetBumpTexture() const { return S().bumpTex; }
const gfx::Matrix& CEffectMan::GetLightView() const { return S().lightView; }
const gfx::Matrix& CEffectMan::GetLightProjection() const { return S().lightProjection; }
const gfx::Matrix& CEffectMan::GetLightTransform() const { return S().lightTransform; }
const gfx::Matrix& CEffectMan::GetShadowMatrix() const { return S().shadowMatrix; }
int CEffectMan::GetLastDrawSlot() const { return S().lastDrawSlot; }
