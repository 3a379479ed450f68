// The render states that bracket the drawing of special surfaces and frames.
#include "engine/effect/effect_device.h"
#include "engine/model/geom_data.h"

using namespace gfx;

// Zero or more overrides the device's raster caps in DeviceHasZBias; a negative value means ask
// the device.
extern int g_iForcedZBias;

namespace {

// Camera-space reflection vectors to texture coordinates.
Matrix EnvMapMatrix() {
    // Maps each camera-space reflection component c to 0.5 - 0.5c, so -1 becomes 1, 0 becomes 0.5
    // and 1 becomes 0; the texture coordinates stay within 0 to 1.
    Matrix m;
    dx::MatrixIdentity(&m);
    m.m[0][0] = -0.5f;
    m.m[1][1] = -0.5f;
    // Row 3 holds the translation that adds the 0.5 offset to u and v.
    m.m[3][0] = 0.5f;
    m.m[3][1] = 0.5f;
    return m;
}

// Needs no opt-out flag and at least one strength flag: MID alone gives true, MID with TRANSPARENT
// gives false, neither strength flag gives false.
bool UsesEnvMap2(uint32_t f) {
    return (f & (SURF_NO_ENVMAP2 | SURF_TRANSPARENT)) == 0 && (f & (SURF_ENVMAP_MID | SURF_ENVMAP_WEAK)) != 0;
}

// Reads the current material and writes it back, so only the alpha channels change; the specular
// alpha changes only on request, and every caller here passes false.
void SetMaterialAlpha(Device* dev, float alpha, bool specular) {
    Material m;
    dev->GetMaterial(&m);
    m.Diffuse.a = alpha;
    m.Ambient.a = alpha;
    if (specular) m.Specular.a = alpha;
    dev->SetMaterial(&m);
}

}  // namespace

// With no device it reports 1; otherwise the device's z-bias raster cap decides.
int CGeomData::DeviceHasZBias() {
    if (g_iForcedZBias >= 0) return g_iForcedZBias;
    Device* dev = GetEffectDevice();
    if (dev == nullptr) return 1;
    Caps caps;
    dev->GetDeviceCaps(&caps);
    return (caps.RasterCaps & PRASTERCAPS_ZBIAS) != 0 ? 1 : 0;
}

// Stage 1 lerps between its environment texture and the stage-0 result by the texture factor, and
// stage 2 is disabled to end the chain. It returns 1 even when it changes nothing. EndEnvMap runs
// the same UsesEnvMap2 test, so a surface that got these states also gets them undone.
int CGeomData::BeginEnvMap(int surface) {
    Device* dev = GetEffectDevice();
    const uint32_t f = SurfaceFlags(surface);
    if (dev == nullptr || !UsesEnvMap2(f)) return 1;
    // WEAK wins when both strength flags are set and gives the smaller factor.
    dev->SetRenderState(RS_TEXTUREFACTOR, (f & SURF_ENVMAP_WEAK) ? 0xFF202020u : 0xFF808080u);
    dev->SetTextureStageState(1, TSS_COLOROP, TOP_LERP);
    dev->SetTextureStageState(1, TSS_COLORARG0, TA_TFACTOR);
    dev->SetTextureStageState(1, TSS_COLORARG1, TA_TEXTURE);
    dev->SetTextureStageState(1, TSS_COLORARG2, TA_CURRENT);
    dev->SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    dev->SetTextureStageState(2, TSS_COLOROP, TOP_DISABLE);
    const Matrix env = EnvMapMatrix();
    // Stage 1 takes its coordinates from the camera-space reflection vector, through the matrix,
    // not from the vertex data.
    dev->SetTransform(TS_TEXTURE1, &env);
    dev->SetTextureStageState(1, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2);
    dev->SetTextureStageState(1, TSS_TEXCOORDINDEX, TCI_CAMERASPACEREFLECTIONVECTOR);
    return 1;
}

int CGeomData::EndEnvMap(int surface) {
    Device* dev = GetEffectDevice();
    if (dev == nullptr || !UsesEnvMap2(SurfaceFlags(surface))) return 1;
    // Also points stage 0's result back at the current register, and stage 1 returns to coordinate
    // set 1 with no transform.
    dev->SetTextureStageState(0, TSS_RESULTARG, TA_CURRENT);
    dev->SetTextureStageState(1, TSS_TEXTURETRANSFORMFLAGS, TTFF_DISABLE);
    dev->SetTextureStageState(1, TSS_TEXCOORDINDEX, 1);
    dev->SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    dev->SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    return 1;
}

// Environment-maps stage 0 itself, with the texture factor as the second argument of both colour
// and alpha. It is not gated by UsesEnvMap2, and with neither strength flag the texture factor set
// earlier stays in use.
int CGeomData::BeginEnvMapStage0(int surface) {
    Device* dev = GetEffectDevice();
    if (dev == nullptr) return 1;
    const uint32_t f = SurfaceFlags(surface);
    if (f & SURF_ENVMAP_WEAK) dev->SetRenderState(RS_TEXTUREFACTOR, 0x20202020u);
    else if (f & SURF_ENVMAP_MID) dev->SetRenderState(RS_TEXTUREFACTOR, 0x80808080u);
    dev->SetTextureStageState(0, TSS_COLORARG2, TA_TFACTOR);
    dev->SetTextureStageState(0, TSS_ALPHAARG2, TA_TFACTOR);
    dev->SetTextureStageState(0, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2);
    dev->SetTextureStageState(0, TSS_TEXCOORDINDEX, TCI_CAMERASPACEREFLECTIONVECTOR);
    const Matrix env = EnvMapMatrix();
    dev->SetTransform(TS_TEXTURE0, &env);
    dev->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    dev->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    // Specular surfaces get power 20, fully opaque material alphas and specular colour from the
    // material.
    if (f & SURF_SPECULAR) {
        Material m;
        dev->GetMaterial(&m);
        m.Power = 20.0f;
        m.Diffuse.a = m.Ambient.a = m.Specular.a = 1.0f;
        dev->SetMaterial(&m);
        dev->SetRenderState(RS_SPECULARENABLE, 1);
        dev->SetRenderState(RS_SPECULARMATERIALSOURCE, MCS_MATERIAL);
    }
    return 1;
}

int CGeomData::EndEnvMapStage0(int surface) {
    Device* dev = GetEffectDevice();
    if (dev == nullptr) return 1;
    dev->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    dev->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    dev->SetTextureStageState(0, TSS_TEXTURETRANSFORMFLAGS, TTFF_DISABLE);
    dev->SetTextureStageState(0, TSS_TEXCOORDINDEX, 0);
    // Only specular surfaces had their material and specular state changed in BeginEnvMapStage0,
    // so only they are undone.
    if (SurfaceFlags(surface) & SURF_SPECULAR) {
        SetMaterialAlpha(dev, 1.0f, false);
        dev->SetRenderState(RS_SPECULARENABLE, 0);
    }
    return 1;
}

int CGeomData::BeginAlpha(int surface) {
    Device* dev = GetEffectDevice();
    if (dev == nullptr) return 1;
    // Alpha becomes texture alpha times diffuse alpha, and z writes are turned off so that blended
    // surfaces do not hide what is drawn after them.
    dev->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    dev->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    dev->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    dev->SetRenderState(RS_ZWRITEENABLE, 0);
    dev->SetRenderState(RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    dev->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    // Transparent surfaces also lower the material's diffuse and ambient alpha to 0.75, so even
    // fully opaque texels blend.
    if (SurfaceFlags(surface) & SURF_TRANSPARENT) SetMaterialAlpha(dev, 0.75f, false);
    return 1;
}

int CGeomData::EndAlpha(int surface) {
    Device* dev = GetEffectDevice();
    if (dev == nullptr) return 1;
    // Stage 0's alpha op is left as BeginAlpha set it.
    dev->SetRenderState(RS_ALPHABLENDENABLE, 0);
    dev->SetRenderState(RS_ZWRITEENABLE, 1);
    if (SurfaceFlags(surface) & SURF_TRANSPARENT) SetMaterialAlpha(dev, 1.0f, false);
    return 1;
}

int CGeomData::ApplyFrameStates(int frame) {
    // The count is reset first, so an out-of-range frame leaves nothing for RestoreFrameStates to
    // replay.
    m_iRestoreCount = 0;
    Device* dev = GetEffectDevice();
    if (frame < 0 || frame >= GetFrameCount()) return 1;
    const CBsoFrame& fr = m_frames[frame];
    // At most four (state, value) pairs, stopping at the first zero state.
    for (int k = 0; k < 4 && fr.dwStates[k][0] != 0; ++k) {
        uint32_t state = fr.dwStates[k][0];
        uint32_t value = fr.dwStates[k][1];
        // Without frame z bias, a ZBIAS request becomes a ZENABLE toggle: bias 0 turns z on and
        // any nonzero bias turns it off, so bias 2 becomes ZENABLE 0.
        if (!g_bFrameZBias && state == RS_ZBIAS) {
            state = RS_ZENABLE;
            value = value == 0 ? 1 : 0;
        }
        m_restore[m_iRestoreCount][0] = state;
        // The restore value is 1 for the z enable and z write states and 0 for every other state;
        // it is recorded even with no device, so the later restore stays paired.
        m_restore[m_iRestoreCount][1] = (state == RS_ZWRITEENABLE || state == RS_ZENABLE) ? 1 : 0;
        ++m_iRestoreCount;
        if (dev) dev->SetRenderState(static_cast<RenderState>(state), value);
    }
    return 1;
}

int CGeomData::RestoreFrameStates() {
    Device* dev = GetEffectDevice();
    // Replays the recorded states in order, then clears the count, so a second call does nothing.
    for (int k = 0; k < m_iRestoreCount; ++k)
        if (dev) dev->SetRenderState(static_cast<RenderState>(m_restore[k][0]), m_restore[k][1]);
    m_iRestoreCount = 0;
    return 1;
}

int CGeomData::BeginWire(int surface) {
    // Surface -1 forces wireframe; a non-wire surface returns 0 with no state changed, and then
    // EndWire has nothing to undo.
    if (surface != -1 && (SurfaceFlags(surface) & SURF_WIRE) == 0) return 0;
    Device* dev = GetEffectDevice();
    if (dev == nullptr) return 1;
    dev->SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    dev->SetRenderState(RS_EDGEANTIALIAS, 1);
    dev->SetRenderState(RS_MULTISAMPLEANTIALIAS, 0);
    dev->SetRenderState(RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    dev->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    dev->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    dev->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    dev->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    dev->SetRenderState(RS_ZWRITEENABLE, 0);
    return 1;
}

int CGeomData::EndWire() {
    Device* dev = GetEffectDevice();
    if (dev == nullptr) return 1;
    // Reverses z writes, edge antialiasing, fill mode and blending; multisample antialiasing stays
    // off.
    dev->SetRenderState(RS_ZWRITEENABLE, 1);
    dev->SetRenderState(RS_EDGEANTIALIAS, 0);
    dev->SetRenderState(RS_FILLMODE, FILL_SOLID);
    dev->SetRenderState(RS_ALPHABLENDENABLE, 0);
    return 1;
}
