// Drawing the aircraft's outside model: the shadow pass and the scene pass with wing flex,
// night liveries, reflections, the sun test, light points, propeller discs and tyre smoke.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

#include "aircraft/plane.h"
#include "aircraft/plane_model.h"
#include "engine/effect/effect_draw.h"
#include "engine/effect/effect_man.h"
#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "engine/model/geom_man.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "state/game_env.h"
#include "worlddraw/sky.h"
#include "worlddraw/weather.h"

// Set by CreateDeviceObjects and set back to 0 by ReleaseDeviceObjects. While it is 0, DrawPart
// draws through MODEL_FVF instead.
uint32_t g_VSh0 = 0;
uint32_t g_VSh1 = 0;
// CreateDeviceObjects rebuilds this with one entry for each element of m_Parts, in the same order,
// pushing null when a part has no weights. DrawPart looks it up by part index, so it has to be
// rebuilt whenever m_Parts changes.
std::vector<gfx::VertexBuffer*> g_pFlexWeights;

namespace {

// Filled from the device at the end of CreateDeviceObjects.
gfx::Caps g_PlaneCaps;

// A frame-name prefix, compared on its first four characters, and the light texture drawn for
// frames that match it.
struct LightRow {
    const char* name;
    const char* texture;
};
// DrawLights uses a row's index k as well as its texture: k % 3 picks the animation. 0 is steady,
// 1 is a shrinking point and 2 is a fading intensity. For example, "[05]" is row 4, and 4 % 3 = 1,
// so it shrinks. Rows are checked in order, and a later match replaces an earlier one.
const LightRow kLightRows[18] = {
    {"[01]", "L_Tex01.dds"}, {"[02]", "L_Tex01.dds"}, {"[03]", "L_Tex01.dds"}, {"[04]", "L_Tex02.dds"},
    {"[05]", "L_Tex02.dds"}, {"[06]", "L_Tex02.dds"}, {"[07]", "L_Tex05.dds"}, {"[08]", "L_Tex05.dds"},
    {"[09]", "L_Tex05.dds"}, {"[00]", "L_Tex06.dds"}, {"[11]", "L_Tex06.dds"}, {"[12]", "L_Tex06.dds"},
    {"[13]", "L_Tex04.dds"}, {"[14]", "L_Tex04.dds"}, {"[15]", "L_Tex04.dds"}, {"[16]", "L_Tex03.dds"},
    {"[17]", "L_Tex03.dds"}, {"[18]", "L_Tex03.dds"},
};

// Null when there is no graphics manager. Every drawing method here returns early in that case.
gfx::Device* Dev() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr; }

// Null when the name is null, when there is no manager or texture manager, or when the texture is
// not found. The result goes straight to SetTexture, which the code also calls with null to empty
// a stage.
gfx::Texture* Tex(const char* name) {
    if (name == nullptr || g_pGraphMan == nullptr || g_pGraphMan->m_pTexMan == nullptr) return nullptr;
    CTexture* t = g_pGraphMan->m_pTexMan->GetTexture(name);
    return t != nullptr ? t->m_pTexture : nullptr;
}

// True when s begins with p, and false for a null s. For example, "PROP", "PROP_L.1" and
// "PROP_CIR" all match "PROP", so the opaque, transparent and shadow passes skip all of them and
// leave them to DrawProp.
bool Prefix(const char* s, const char* p) { return s != nullptr && std::strncmp(s, p, std::strlen(p)) == 0; }

// Copies the 16 floats in memory order. DrawParts reads elements 12 to 14 of m_matWorld as the
// aircraft position.
gfx::Matrix FromFloats(const float m[16]) {
    gfx::Matrix out;
    std::memcpy(out.Floats(), m, sizeof(float) * 16);
    return out;
}

// Sets the usual colour stage, texture times diffuse. The passes call it to put a stage back after
// changing it.
void Modulate(gfx::Device* dev, uint32_t stage) {
    dev->SetTextureStageState(stage, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(stage, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(stage, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
}

// The night texture of the last day texture asked for, kept: surfaces in a row share one.
const char* NightTextureCached(const char* day) {
    // This is a one-entry cache that persists between calls. A null day is stored as an empty name
    // and always yields null. Because valid starts false, the first call always looks up.
    static std::string last;
    static const char* result = nullptr;
    static bool valid = false;
    const std::string name = day != nullptr ? day : "";
    // FindNightTexture runs only when the name differs from the previous call's name. For example,
    // three surfaces in a row using the same day texture cost one lookup.
    if (!valid || name != last) {
        last = name;
        result = day != nullptr ? FindNightTexture(day) : nullptr;
        valid = true;
    }
    return result;
}

}  // namespace

void CPlaneModel::CreateDeviceObjects() {
    gfx::Device* dev = Dev();
    if (dev == nullptr) return;
    // The plain layout has position, normal and one texture coordinate pair on stream 0.
    const gfx::VertexElement plain[3] = {{0, gfx::VREG_POSITION, gfx::VDT_FLOAT3},
                                         {0, gfx::VREG_NORMAL, gfx::VDT_FLOAT3},
                                         {0, gfx::VREG_TEXCOORD0, gfx::VDT_FLOAT2}};
    // The flex layout adds two blend weights read from stream 1. DrawPart binds that stream with
    // an 8-byte stride, which matches the two floats per vertex kept in vWeights.
    const gfx::VertexElement flex[4] = {{0, gfx::VREG_POSITION, gfx::VDT_FLOAT3},
                                        {0, gfx::VREG_NORMAL, gfx::VDT_FLOAT3},
                                        {0, gfx::VREG_TEXCOORD0, gfx::VDT_FLOAT2},
                                        {1, gfx::VREG_BLENDWEIGHT, gfx::VDT_FLOAT2}};
    // A failed creation leaves the handle at 0 and only logs it. The global then stays 0, and
    // DrawPart falls back to the plain path.
    gfx::DWORD h0 = 0, h1 = 0;
    dev->CreateVertexShader(plain, 3, &h0, 0);
    if (h0 == 0) DebugOutputString("ERR --- Vertexshader g_VSh0 Fail\n");
    dev->CreateVertexShader(flex, 4, &h1, 0);
    if (h1 == 0) DebugOutputString("ERR --- Vertexshader g_VSh1 Fail\n");
    g_VSh0 = h0;
    g_VSh1 = h1;

    // The old buffers go first, so that after the loop g_pFlexWeights again lines up one to one
    // with m_Parts.
    ReleaseWeightBuffers();
    for (const PlanePartRec& part : m_Parts) {
        gfx::VertexBuffer* vb = nullptr;
        // For example, a part with 100 vertices holds 200 weights, which is 800 bytes.
        const uint32_t bytes = static_cast<uint32_t>(part.vWeights.size() * sizeof(float));
        if (bytes > 0 && gfx::Succeeded(dev->CreateVertexBuffer(bytes, 0, 0, gfx::POOL_MANAGED, &vb)) && vb != nullptr) {
            uint8_t* p = nullptr;
            if (gfx::Succeeded(vb->Lock(0, bytes, &p, 0)) && p != nullptr) {
                std::memcpy(p, part.vWeights.data(), bytes);
                vb->Unlock();
            }
        }
        // The entry is pushed even when it is null, so that part indices stay aligned with the
        // buffer list.
        g_pFlexWeights.push_back(vb);
    }
    // This load is paired with the Unload in ReleaseDeviceObjects.
    g_EffectMan.Load();
    dev->GetDeviceCaps(&g_PlaneCaps);
}

// Releases each non-null buffer and empties the list. A second call finds the list empty and does
// nothing.
void CPlaneModel::ReleaseWeightBuffers() {
    for (gfx::VertexBuffer* vb : g_pFlexWeights)
        if (vb != nullptr) vb->Release();
    g_pFlexWeights.clear();
}

// Undoes CreateDeviceObjects. The shaders are deleted only when a device exists, but the handles
// are zeroed either way, so later draws take the MODEL_FVF fallback.
void CPlaneModel::ReleaseDeviceObjects() {
    ReleaseWeightBuffers();
    g_EffectMan.Unload();
    if (gfx::Device* dev = Dev()) {
        if (g_VSh0 != 0) dev->DeleteVertexShader(g_VSh0);
        if (g_VSh1 != 0) dev->DeleteVertexShader(g_VSh1);
    }
    g_VSh0 = 0;
    g_VSh1 = 0;
}

// Loads the three world matrices used by two-weight vertex blending. They are the unbent frame,
// the frame turned by +a, and the frame turned by -a about the Z axis. Each vertex's weights
// decide the mix. The rotation comes after the frame matrix and before m_matWorld in the product.
// It does nothing without a device or geometry.
void CPlaneModel::SetFlexMatrices(int frame) const {
    gfx::Device* dev = Dev();
    CGeomManEntry* entry = Entry();
    if (dev == nullptr || entry == nullptr) return;
    const gfx::Matrix W = FromFloats(m_matWorld);
    const dx::Matrix* F = entry->m_Geom.GetWorldMatrix(frame);
    dx::Matrix f;
    // A frame with no matrix is treated as identity, so its part sits directly in the aircraft's
    // world space.
    if (F != nullptr) f = *F;
    else dx::MatrixIdentity(&f);
    // For example, m_fFlex 0.2 gives a = 0.2 * pi / 4 ≈ 0.157 rad, about 9 degrees each way.
    const float a = m_fFlex * std::numbers::pi_v<float> * 0.25f;
    dx::Matrix r1, r2, t, w0, w1, w2;
    dx::MatrixRotationZ(&r1, a);
    dx::MatrixRotationZ(&r2, -a);
    dx::MatrixMultiply(&w0, &f, &W);
    dx::MatrixMultiply(&t, &f, &r1);
    dx::MatrixMultiply(&w1, &t, &W);
    dx::MatrixMultiply(&t, &f, &r2);
    dx::MatrixMultiply(&w2, &t, &W);
    dev->SetTransform(gfx::TS_WORLD, &w0);
    dev->SetTransform(gfx::TS_WORLD1, &w1);
    dev->SetTransform(gfx::TS_WORLD2, &w2);
}

// One part with its flex weights on the second stream.
void CPlaneModel::DrawPart(size_t part, int points) const {
    gfx::Device* dev = Dev();
    CGeomManEntry* entry = Entry();
    // Returns when the part index is past m_Parts, when the surface index is outside the loaded
    // surfaces, or when there is no vertex buffer.
    if (dev == nullptr || entry == nullptr || part >= m_Parts.size()) return;
    const int s = m_Parts[part].iSurface;
    if (s < 0 || s >= entry->m_iSurfaceCount) return;
    const CGeomManSurface& surf = entry->m_pSurfaces[s];
    if (surf.pVB == nullptr || surf.pVB->m_pVertexBuffer == nullptr) return;
    dev->SetStreamSource(0, surf.pVB->m_pVertexBuffer, static_cast<uint32_t>(surf.pVB->m_iStride));
    // The weight stream is used only when this part has a buffer and the flex shader exists.
    // Otherwise the part goes through the plain layout with no weights.
    gfx::VertexBuffer* weights = part < g_pFlexWeights.size() ? g_pFlexWeights[part] : nullptr;
    if (weights != nullptr && g_VSh1 != 0) {
        dev->SetStreamSource(1, weights, 8);
        dev->SetVertexShader(g_VSh1);
    } else {
        dev->SetVertexShader(g_VSh0 != 0 ? g_VSh0 : MODEL_FVF);
    }
    dev->SetPixelShader(0);
    // Every caller in this file passes points as 0. So a point list is drawn only for a surface
    // without an index buffer.
    if (points != 0 || surf.pIB == nullptr) {
        dev->DrawPrimitive(gfx::PT_POINTLIST, 0, static_cast<uint32_t>(surf.iVertexCount));
    } else if (surf.pIB->m_pIndexBuffer != nullptr) {
        dev->SetIndices(surf.pIB->m_pIndexBuffer, 0);
        // For example, 300 indices give 100 triangles.
        dev->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, static_cast<uint32_t>(surf.iVertexCount), 0,
                                  static_cast<uint32_t>(surf.iIndexCount / 3));
    }
    // Empties stream 1 so that a following plain-layout draw does not keep this part's weights
    // bound.
    dev->SetStreamSource(1, nullptr, 0);
}

int CPlaneModel::DrawParts() {
    gfx::Device* dev = Dev();
    CGeomManEntry* entry = Entry();
    if (dev == nullptr || entry == nullptr) return 1;
    // Only on the first call, the shared light direction is overwritten with (1000, 1000, 0).
    // Later calls use whatever g_GameEnv holds.
    static bool first = true;
    if (first) {
        g_GameEnv.vLightDir.Set(1000.0f, 1000.0f, 0.0f);
        first = false;
    }
    CVec3 L = g_GameEnv.vLightDir;
    // The light target is placed 5000 units from the aircraft along the light direction. For
    // example, L = (1000, 1000, 0) gives len ≈ 1414.2, k ≈ 3.536 and an offset of about (3536,
    // 3536, 0). A zero vector puts the target on the aircraft.
    const float len = std::sqrt(L.x * L.x + L.y * L.y + L.z * L.z);
    const float k = len > 0.0f ? 5000.0f / len : 0.0f;
    const float px = m_matWorld[12], py = m_matWorld[13], pz = m_matWorld[14];
    g_EffectMan.SetLight(px, py, pz, px + L.x * k, py + L.y * k, pz + L.z * k);
    g_EffectMan.SetShadowScale(m_fRadius);
    g_EffectMan.SetupShadowLight();
    // When the effect manager refuses the pass, the method returns 0 before any device state is
    // changed.
    if (g_EffectMan.BeginShadowPass() == 0) return 0;
    entry->m_Geom.UpdateMatrices();
    dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_2WEIGHTS);
    // Every part is drawn in a flat grey taken from the texture factor (0x7f per channel), so
    // textures play no part in the shadow.
    dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xff7f7f7fu);
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TFACTOR);
    dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    for (size_t i = 0; i < m_Parts.size(); ++i) {
        const PlanePartRec& p = m_Parts[i];
        const CBsoSurface* s = entry->m_Geom.GetSurface(p.iSurface);
        // Skips propeller frames, surfaces with flag 0x80, and surfaces with no vertices or no
        // indices. The same tests appear in the opaque scene pass.
        if (s == nullptr || Prefix(p.szFrame, "PROP") || (s->dwFlags & 0x80u) != 0) continue;
        if (s->dwVertexCount == 0 || s->dwIndexCount == 0) continue;
        SetFlexMatrices(p.iFrame);
        DrawPart(i, 0);
    }
    // Restores modulate, blending and the plain vertex path before the effect manager closes the
    // pass.
    Modulate(dev, 0);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_DISABLE);
    dev->SetVertexShader(MODEL_FVF);
    g_EffectMan.EndShadowPass();
    return 1;
}

int CPlaneModel::Render() {
    gfx::Device* dev = Dev();
    CGeomManEntry* entry = Entry();
    // The order below matters: opaque parts, then the sun test, then transparent parts, lights,
    // propellers and finally smoke. Each stage leaves the render state the next one expects.
    if (dev == nullptr || entry == nullptr) return 1;
    CGeomData& geom = entry->m_Geom;
    geom.UpdateMatrices();
    // A time of day of 3 is what this method treats as night. It chooses night liveries over
    // reflections and skips the sun test.
    const bool night = g_GameEnv.FlightStat.iTimeOfDay == 3;

    SetWorldLighting();
    dev->SetRenderState(gfx::RS_LIGHTING, 1);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    dev->SetRenderState(gfx::RS_ZENABLE, 1);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    Modulate(dev, 0);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    // Two-weight blending stays on for all model parts. Each part loop sets it back after a draw
    // that may have turned it off.
    dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_2WEIGHTS);

    // Gives null for a negative texture index, and Tex turns that into an empty stage.
    auto texName = [&](const CBsoSurface* s) -> const char* {
        return s->iTexture >= 0 ? geom.GetTextureName(s->iTexture) : nullptr;
    };

    // Opaque parts.
    for (size_t i = 0; i < m_Parts.size(); ++i) {
        const PlanePartRec& p = m_Parts[i];
        const CBsoSurface* s = geom.GetSurface(p.iSurface);
        if (s == nullptr || Prefix(p.szFrame, "PROP")) continue;
        // Surfaces with any bit of 0x80001 are left to the transparent pass below. Surfaces with
        // only 0x80 set are drawn by neither pass.
        if ((s->dwFlags & 0x80001u) != 0 || (s->dwFlags & 0x80u) != 0) continue;
        if (s->dwVertexCount == 0 || s->dwIndexCount == 0) continue;
        SetFlexMatrices(p.iFrame);
        const char* day = texName(s);
        dev->SetTexture(0, Tex(day));
        dev->SetTextureStageState(0, gfx::TSS_MIPFILTER, (s->dwFlags & 0x1000u) != 0 ? gfx::TEXF_LINEAR : gfx::TEXF_NONE);
        if (night) {
            // Stage 0 passes the day texture on unlit. Stage 1 combines the night texture with
            // that colour, with both read through texture coordinate set 0.
            const char* nightName = NightTextureCached(day);
            if (nightName != nullptr) {
                dev->SetTexture(1, Tex(nightName));
                dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
                dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
                dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_MODULATEALPHA_ADDCOLOR);
                dev->SetTextureStageState(1, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
                dev->SetTextureStageState(1, gfx::TSS_COLORARG2, gfx::TA_CURRENT);
                dev->SetTextureStageState(1, gfx::TSS_TEXCOORDINDEX, 0);
                dev->SetTextureStageState(1, gfx::TSS_MIPFILTER, gfx::TEXF_NONE);
                dev->SetTextureStageState(1, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
                dev->SetTextureStageState(2, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
            } else {
                // With no night texture, the surface is drawn with the lit day texture alone.
                Modulate(dev, 0);
                dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
            }
            DrawPart(i, 0);
            // Empties stage 1 so the next surface does not inherit the night texture.
            dev->SetTexture(1, nullptr);
        } else {
            // By day, every opaque surface is drawn once with env2.dds on stage 1, between
            // BeginEnvMap and EndEnvMap of its surface.
            dev->SetTexture(1, Tex("env2.dds"));
            geom.BeginEnvMap(p.iSurface);
            DrawPart(i, 0);
            geom.EndEnvMap(p.iSurface);
            dev->SetTexture(1, nullptr);
        }
        // Resets the stages after each surface, so every surface starts from the same state
        // whichever branch ran.
        Modulate(dev, 0);
        dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
        dev->SetTextureStageState(0, gfx::TSS_MIPFILTER, gfx::TEXF_LINEAR);
        dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_2WEIGHTS);
    }

    // The sun behind the aircraft, by day.
    m_bSunHidden = 0;
    if (!night) {
        const CVec3& l = g_GameEnv.vLightDir;
        // The test is given the reverse of the light direction.
        const dx::Vector3 sun(-l.x, -l.y, -l.z);
        for (const PlanePartRec& p : m_Parts) {
            const CBsoSurface* s = geom.GetSurface(p.iSurface);
            if (s == nullptr || (s->dwFlags & 0x08u) == 0) continue;
            const CGeomManSurface& ms = entry->m_pSurfaces[p.iSurface];
            if (ms.pVB == nullptr || ms.pIB == nullptr) continue;
            const dx::Matrix* F = geom.GetWorldMatrix(p.iFrame);
            const gfx::Matrix W = FromFloats(m_matWorld);
            dx::Matrix fw;
            if (F != nullptr) dx::MatrixMultiply(&fw, F, &W);
            else fw = W;
            // The mesh is tested in world space, using its frame matrix times the aircraft world
            // matrix.
            if (TestMeshPointHidden(ms.pVB, ms.iVertexCount, ms.pIB, ms.iIndexCount, &sun, &fw) != 0) {
                m_bSunHidden = 1;
                break;
            }
        }
    }
    // Published every frame. At night it is always 0.
    g_bSunBehindPlane = m_bSunHidden;

    // Transparent parts.
    for (size_t i = 0; i < m_Parts.size(); ++i) {
        const PlanePartRec& p = m_Parts[i];
        const CBsoSurface* s = geom.GetSurface(p.iSurface);
        // Only surfaces with a bit of 0x80001 are drawn here. This pass does not test 0x80.
        if (s == nullptr || Prefix(p.szFrame, "PROP") || (s->dwFlags & 0x80001u) == 0) continue;
        if (s->dwVertexCount == 0 || s->dwIndexCount == 0) continue;
        SetFlexMatrices(p.iFrame);
        // Alpha is texture alpha times diffuse alpha, used within BeginAlpha and EndAlpha.
        dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
        dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
        dev->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
        Modulate(dev, 0);
        dev->SetTexture(0, Tex(texName(s)));
        geom.BeginAlpha(p.iSurface);
        DrawPart(i, 0);
        // By day, surfaces with flag 0x04 or 0x10 are drawn a second time with env2.dds on stage
        // 0, inside the same alpha block.
        if (!night && (s->dwFlags & 0x14u) != 0) {
            dev->SetTexture(0, Tex("env2.dds"));
            geom.BeginEnvMapStage0(p.iSurface);
            DrawPart(i, 0);
            geom.EndEnvMapStage0(p.iSurface);
        }
        geom.EndAlpha(p.iSurface);
    }
    // Puts alpha back to texture only, as set at the start of Render.
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);

    DrawLights();
    if (m_bHasProps != 0) {
        // "PROP" and "PROP_L" both take speed 0, and "PROP_R" takes speed 1. A blade name needs
        // the following dot, so "PROP" does not pick up "PROP_L.1".
        DrawProp("PROP", m_fPartSpeed[0]);
        DrawProp("PROP_L", m_fPartSpeed[0]);
        DrawProp("PROP_R", m_fPartSpeed[1]);
    }
    // Blending is turned off before the smoke, which is drawn with an identity world matrix.
    dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_DISABLE);
    DrawSmoke();
    dev->SetVertexShader(MODEL_FVF);
    return 1;
}

void CPlaneModel::DrawLights() {
    gfx::Device* dev = Dev();
    CGeomManEntry* entry = Entry();
    if (dev == nullptr || entry == nullptr) return;
    // t runs from 0 to 29 and repeats every 30 frames.
    const int t = m_iFrameCounter % 30;
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_ONE);
    dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_ONE);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_TFACTOR);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    for (size_t i = 0; i < m_Parts.size(); ++i) {
        const PlanePartRec& p = m_Parts[i];
        const CBsoSurface* s = entry->m_Geom.GetSurface(p.iSurface);
        // Light parts are point surfaces, which have vertices and no indices.
        if (s == nullptr || s->dwIndexCount != 0 || s->dwVertexCount == 0) continue;
        int k = -1;
        for (int r = 0; r < 18; ++r)
            if (std::strncmp(p.szFrame, kLightRows[r].name, 4) == 0) k = r;
        if (k < 0) continue;
        // The point sprites go through the plain vertex format, which carries no flex weights:
        // a light is placed by its part's rigid matrix.
        SetFlexMatrices(p.iFrame);
        dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_DISABLE);
        dev->SetTexture(0, Tex(kLightRows[k].texture));
        // A frame whose fifth character is '1' runs half a cycle apart. For example, t = 20 gives
        // 35, which becomes 5.
        int phase = t;
        if (p.szFrame[4] == '1') {
            phase = t + 15;
            if (phase > 30) phase -= 30;
        }
        float size = 0.5f, intensity = 1.0f;
        switch (k % 3) {
        case 1: size = static_cast<float>(15 - phase) * 0.1f; break;
        // The intensity rises from 0 at phase 0 to 1 at phase 15, then falls back to 0 at phase
        // 30. For example, phase 5 gives 0.333.
        case 2: intensity = phase <= 15 ? static_cast<float>(phase) / 15.0f : static_cast<float>(30 - phase) / 15.0f; break;
        default: break;
        }
        const uint32_t v = static_cast<uint32_t>(intensity * 255.0f);
        // A grey texture factor, v in each colour channel, scales the texture. With ONE/ONE
        // blending, the light is added to what is already drawn. For example, intensity 0.333
        // gives v = 84.
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF000000u | (v << 16) | (v << 8) | v);
        if (size > 0.0f) {
            const CGeomManSurface& ms = entry->m_pSurfaces[p.iSurface];
            if (ms.pVB != nullptr) DrawPointSprites(ms.pVB, size, 4.0f);
        }
    }
    // Restores the state the propeller pass expects: no blending, depth writes on and two-weight
    // blending.
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    Modulate(dev, 0);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_2WEIGHTS);
}

void CPlaneModel::DrawProp(const char* name, float s) {
    gfx::Device* dev = Dev();
    CGeomManEntry* entry = Entry();
    if (dev == nullptr || entry == nullptr) return;
    // With speed s, d = s - 0.125. Blades fade as 64 d²: s = 0 gives 1, s = 0.0625 gives 0.25, and
    // s at or above 0.125 gives 0. The disc alpha is 0 below 0.125 and about 0.125 at s = 1.
    // discBlend rises from 0 at s = 0 to 1 at s = 0.125, then falls to about 0.25 at s = 1.
    const float d = s - 0.125f;
    const float bladeAlpha = s <= 0.125f ? 64.0f * d * d : 0.0f;
    const float discAlpha = s >= 0.125f ? 0.125f * (d * d) * 1.3061224f : 0.0f;
    const float discBlend = s < 0.125f ? 1.0f - 64.0f * d * d : 1.0f - 0.75f * (d * d) * 1.3061224f;

    // The material is saved here and put back at the end, so only this method's draws see the
    // changed alphas.
    gfx::Material saved;
    dev->GetMaterial(&saved);
    gfx::Material m = saved;
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
    dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    dev->SetRenderState(gfx::RS_VERTEXBLEND, gfx::VBF_2WEIGHTS);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
    Modulate(dev, 0);

    // Blades match any frame starting with name plus ".", for example "PROP.1". The disc must
    // equal name plus "_CIR" exactly.
    const std::string blades = std::string(name) + ".";
    const std::string disc = std::string(name) + "_CIR";
    m.Diffuse.a = bladeAlpha;
    m.Ambient.a = bladeAlpha;
    dev->SetMaterial(&m);
    for (size_t i = 0; i < m_Parts.size(); ++i) {
        const PlanePartRec& p = m_Parts[i];
        if (std::strncmp(p.szFrame, blades.c_str(), blades.size()) != 0) continue;
        const CBsoSurface* s2 = entry->m_Geom.GetSurface(p.iSurface);
        SetFlexMatrices(p.iFrame);
        dev->SetTexture(0, Tex(s2 != nullptr && s2->iTexture >= 0 ? entry->m_Geom.GetTextureName(s2->iTexture) : nullptr));
        DrawPart(i, 0);
    }
    m.Diffuse.a = discAlpha;
    m.Ambient.a = discAlpha;
    dev->SetMaterial(&m);
    for (size_t i = 0; i < m_Parts.size(); ++i) {
        const PlanePartRec& p = m_Parts[i];
        if (disc != p.szFrame) continue;
        const CBsoSurface* s2 = entry->m_Geom.GetSurface(p.iSurface);
        gfx::Texture* tex = Tex(s2 != nullptr && s2->iTexture >= 0 ? entry->m_Geom.GetTextureName(s2->iTexture) : nullptr);
        SetFlexMatrices(p.iFrame);
        dev->SetTexture(0, tex);
        // The disc texture goes on both stages. Stage 1 reads it shifted by half in v, and the
        // texture-factor alpha sets the mix of the two reads. For example, s = 1 gives discBlend ≈
        // 0.25, so a ≈ 63.
        dev->SetTexture(1, tex);
        gfx::Matrix shift;
        dx::MatrixIdentity(&shift);
        shift.m[2][1] = 0.5f;  // v + 0.5 for two-coordinate transforms
        dev->SetTransform(gfx::TS_TEXTURE1, &shift);
        dev->SetTextureStageState(1, gfx::TSS_TEXTURETRANSFORMFLAGS, gfx::TTFF_COUNT2);
        dev->SetTextureStageState(1, gfx::TSS_TEXCOORDINDEX, 0);
        dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_BLENDFACTORALPHA);
        dev->SetTextureStageState(1, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
        dev->SetTextureStageState(1, gfx::TSS_COLORARG2, gfx::TA_CURRENT);
        const uint32_t a = static_cast<uint32_t>(discBlend * 255.0f);
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, (a << 24) | 0x00FFFFFFu);
        DrawPart(i, 0);
        // Clears stage 1's texture, transform and colour operation after each disc so they do not
        // carry into later draws.
        dev->SetTexture(1, nullptr);
        dev->SetTextureStageState(1, gfx::TSS_TEXTURETRANSFORMFLAGS, gfx::TTFF_DISABLE);
        dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    }
    dev->SetMaterial(&saved);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
}

void CPlaneModel::DrawSmoke() {
    // Nothing is set or drawn when no particle is alive.
    if (LiveParticles() == 0) return;
    gfx::Device* dev = Dev();
    if (dev == nullptr) return;
    gfx::Matrix saved, identity;
    // Particle positions are passed as they are, under an identity world matrix. The caller's
    // world matrix is restored at the end.
    dev->GetTransform(gfx::TS_WORLD, &saved);
    dx::MatrixIdentity(&identity);
    dev->SetTransform(gfx::TS_WORLD, &identity);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    // Only the destination blend is set here. The source blend stays as the earlier passes left
    // it.
    dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCCOLOR);
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_TFACTOR);
    dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    dev->SetTexture(0, Tex("smoke.dds"));
    dev->SetRenderState(gfx::RS_FOGCOLOR, GetFogColour());
    for (const SmokeParticleRec& p : m_Particles) {
        if (!(p.life > 0.0f)) continue;
        // Brightness grows with life. For example, life 4 gives 127 and life 8 gives 255.
        const uint32_t g = static_cast<uint32_t>(p.life * 31.875f);
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF000000u | (g << 16) | (g << 8) | g);
        // For example, life 0.5 and rate 1 give (1.1 - 0.25) * 5 = 4.25. The billboard is lifted
        // by a quarter of its size above the particle.
        const float size = (1.1f - p.life * p.life) * p.rate * 5.0f;
        DrawBillboard(p.x, p.y + size * 0.25f, p.z, size);
    }
    // Restores the world matrix, depth writes, blending and stage 0 for the code that follows.
    dev->SetTransform(gfx::TS_WORLD, &saved);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    Modulate(dev, 0);
}
