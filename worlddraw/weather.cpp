/*
 * Draws what lies between the camera and the world, after the scene: a lens flare and sun glare
 * when the sun is in view, slanted rain at heavy cloud levels, and a fog-coloured veil while
 * inside a cloud. The constructor registers the object in g_pWeather and seeds the global sky
 * angles. Create loads the three textures and restarts rain-eye tracking. UpdateProc copies the
 * eye into g_vSkyEye and rebuilds g_matSky from the global angles, and AddRender queues Render in
 * sky layer 3. The rain's tilt depends on g_vRainLastEye, carried from one Render to the next,
 * which ResetRainEye or a camera jump beyond RAIN_EYE_JUMP restarts.
 */
#include "worlddraw/weather.h"

#include <cmath>

#include "engine/effect/effect_draw.h"
#include "engine/graph/graph_man.h"
#include "state/game_env.h"
#include "worlddraw/cloud.h"
#include "worlddraw/draw_util.h"
#include "worlddraw/sky.h"

// Set by the constructor and cleared by the destructor only while it still points at that object,
// so a newer weather object keeps its registration.
CObjWeather* g_pWeather = nullptr;
CTimeHMS g_SkyAngleA;
CTimeValue g_SkyAngleB;
CVec3 g_vSkyEye;
CVec3 g_vRainLastEye;
int g_bSunBehindPlane = 0;

namespace {
// False until a rain frame has recorded an eye. While it is false, the next rain frame treats the
// current eye as the last one, so camera motion adds no tilt on that frame.
bool g_bRainEyeKnown = false;
}

void ResetRainEye() { g_bRainEyeKnown = false; }

float GlareStrength(float d, int cloudLevel, float p) {
    float g = (d - 0.875f) * 8.0f;
    g = g < 0.0f ? 0.0f : (g > 1.0f ? 1.0f : g);
    if (cloudLevel >= 4) {
        const float k = (p - 0.75f) * 4.0f;
        if (k < 1.0f) g *= k;
    }
    return g;
}

// Both halves of m_SkyAngles are copied into the globals, which are what UpdateProc turns into the
// sky matrix. The pointer parameter is not read.
CObjWeather::CObjWeather(void*) {
    m_SkyAngles.hms.iHour = 294;
    m_SkyAngles.hms.iMin = 30;
    m_SkyAngles.hms.fSec = 0.0f;
    m_SkyAngles.value.iHour = 55;
    m_SkyAngles.value.iMin = 30;
    m_SkyAngles.value.fSec = 0.0f;
    g_pWeather = this;
    g_SkyAngleA = m_SkyAngles.hms;
    g_SkyAngleB = m_SkyAngles.value;
    g_fReferenceAltitude = 3300.0f;
}

// Unloads the same three textures Create loads. m_pFrame is still nullptr from its member
// initialiser if Create never ran, and deleting nullptr does nothing.
CObjWeather::~CObjWeather() {
    WorldUnloadTexture("rain.dds");
    WorldUnloadTexture("lens.dds");
    WorldUnloadTexture("radiance.dds");
    delete m_pFrame;
    if (g_pWeather == this) g_pWeather = nullptr;
}

int CObjWeather::Create() {
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    // The frame is owned by this object and deleted in the destructor.
    m_pFrame = new CNamedFrame("CD3DFile_Frame");
    m_pFrame->SetPos(0.0f, m_fAltitude, 0.0f);
    WorldLoadTexture("rain.dds");
    WorldLoadTexture("lens.dds");
    WorldLoadTexture("radiance.dds");
    // The rain history starts over with each Create, as if ResetRainEye had been called.
    g_vRainLastEye = CVec3();
    g_bRainEyeKnown = false;
    return 1;
}

// Later changes to g_SkyAngleA or g_SkyAngleB reach the sky on the next update, because
// MakeSkyMatrix reads the globals rather than m_SkyAngles.
int CObjWeather::UpdateProc() {
    g_vSkyEye = m_vEye;
    MakeSkyMatrix(g_SkyAngleA, g_SkyAngleB, &g_matSky);
    return 1;
}

int CObjWeather::AddRender() { return QueueSkyRender(this, 3); }

namespace {
// Packs v, truncated and masked to its low 8 bits, into the red, green and blue of an opaque
// texture factor: 64.7 gives 0xFF404040. Callers pass at most 128, because g never exceeds 1.
void Grey(gfx::Device* dev, float v) {
    const gfx::DWORD c = static_cast<gfx::DWORD>(v) & 0xFF;
    dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF000000u | (c << 16) | (c << 8) | c);
}
}  // namespace

int CObjWeather::Render() {
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr) return 1;
    const int level = SkyCloudLevel();
    const float p = GetCloudLayerPosition();
    const float f = GetInCloudFactor();

    // The flare is drawn only when no cloud layer hides the sun (level below 4, or layer position
    // past 0.75), when the time of day is not 3, and when g_bSunBehindPlane is clear.
    if ((level < 4 || p > 0.75f) && SkyTimeOfDay() != 3 && g_bSunBehindPlane == 0) {
        dev->SetTexture(0, WorldTexture("lens.dds"));
        dev->SetRenderState(gfx::RS_ZENABLE, 0);
        dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
        // One-to-one additive blending, so every flare sprite only brightens what is already on
        // screen.
        dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_ONE);
        dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_ONE);
        dev->SetRenderState(gfx::RS_EDGEANTIALIAS, 0);
        dev->SetTextureStageState(0, gfx::TSS_ADDRESSU, gfx::TADDRESS_WRAP);
        dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_TFACTOR);
        dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
        dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_DIFFUSE);
        dev->SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
        dev->SetTextureStageState(0, gfx::TSS_MINFILTER, gfx::TEXF_LINEAR);
        dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);

        gfx::Matrix identity, savedView;
        dx::MatrixIdentity(&identity);
        dev->SetTransform(gfx::TS_WORLD, &identity);
        dev->GetTransform(gfx::TS_VIEW, &savedView);
        // Without translation in the view, sprites placed 100 units along a direction stay fixed
        // to the sky like the sun, wherever the eye is.
        const gfx::Matrix view = WorldViewWithoutTranslation(savedView);
        dev->SetTransform(gfx::TS_VIEW, &view);

        // The third column of the view matrix: the camera's forward axis in world coordinates. d
        // is then the cosine between that axis and the normalised sun direction.
        const CVec3 F(savedView.m[0][2], savedView.m[1][2], savedView.m[2][2]);
        CVec3 S = g_GameEnv.vSunPos;
        S.Normalize();
        const float d = S.x * F.x + S.y * F.y + S.z * F.z;
        const float g = GlareStrength(d, level, p);
        // P is the sun direction projected onto the forward axis. at(t) walks from S at t = 0,
        // through P at t = 0.5, to the mirror point 2P - S at t = 1, at 100 units out. The flare
        // sprites therefore lie on the line through the sun and the view centre, and t = -0.375 or
        // 1.375 places them beyond either end.
        const CVec3 P = F * d;
        auto at = [&](float t) { return (S + (P - S) * (2.0f * t)) * 100.0f; };
        auto sprite = [&](const CVec3& v, float size) { DrawBillboard(v.x, v.y, v.z, size); };

        Grey(dev, g * 128.0f);
        // The sprite size shrinks as d nears 0.5: at d = 1 the small sprites are 1.25 and the
        // rings below are 10.
        for (float t : {-0.375f, 0.125f, 0.625f, 1.125f}) sprite(at(t), std::fabs(d - 0.5f) * 2.5f);
        Grey(dev, g * 32.0f);
        for (float t : {-0.125f, 0.375f, 0.875f, 1.375f}) sprite(at(t), std::fabs(d - 0.5f) * 20.0f);
        Grey(dev, g * 8.0f);
        sprite(S * 100.0f, 55.0f);

        // The radiance sprite is drawn three times, in red, green and blue alone, each smaller
        // than the last, so the additive layers leave coloured fringes. With g = 0.5, c = 32.
        dev->SetTexture(0, WorldTexture("radiance.dds"));
        const gfx::DWORD c = static_cast<gfx::DWORD>(g * 64.0f) & 0xFF;
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF000000u | (c << 16));
        sprite(S * 100.0f, 45.0f);
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF000000u | (c << 8));
        sprite(S * 100.0f, 40.0f);
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF000000u | c);
        sprite(S * 100.0f, 35.0f);

        // The fourth power keeps the wash for near-direct looks only: g = 0.5 gives 0.0625. Each
        // channel of the light colour is scaled by 128, clamped to 255, and packed red at shift
        // 16, green at 8, blue at 0.
        const float g4 = g * g * g * g;
        gfx::DWORD core = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
            gfx::DWORD v = static_cast<gfx::DWORD>(g4 * g_GameEnv.fLightColor[ch] * 128.0f);
            if (v > 255) v = 255;
            core |= v << (16 - 8 * ch);
        }
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, core);
        // SELECTARG2 takes the texture factor alone as colour. The 300-unit sprite ahead of the
        // camera covers the whole view.
        dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG2);
        sprite(F * 100.0f, 300.0f);

        // Restores the saved view and the blend, depth and stage-0 colour states that the rest of
        // the frame is drawn with.
        dev->SetTransform(gfx::TS_VIEW, &savedView);
        dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
        dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
        dev->SetRenderState(gfx::RS_ZENABLE, 1);
    }

    // Rain strength passed to BuildRainQuads is (level - 8) * 0.25: level 10 gives 0.5.
    if (level >= 8) {
        gfx::Matrix view;
        dev->GetTransform(gfx::TS_VIEW, &view);
        const dx::Vector3 e = WorldEyeFromView(view);
        const CVec3 E(e.x, e.y, e.z);
        // The first rain frame, and the first after a jump of the camera, start from here.
        if (!g_bRainEyeKnown || (E - g_vRainLastEye).Length() > RAIN_EYE_JUMP) g_vRainLastEye = E;
        // Even when no rain is drawn (paused, or layer position at 0.75 or above), the eye is
        // still recorded below, so resuming does not count the whole pause's motion as one step.
        if (p < 0.75f && g_GameEnv.bPause == 0) {
            float wx = 0, wy = 0, wz = 0;
            g_GameEnv.FlightStat.GetWind(&wx, &wy, &wz);
            // The camera's displacement since the last rain frame, plus the wind scaled by 1/30.
            const CVec3 v = (E - g_vRainLastEye) + CVec3(wx, wy, wz) * (1.0f / 30.0f);
            gfx::Matrix rx, ry, tilt, tilted;
            // The pitch about X comes from the horizontal speed against the downward term offset
            // by -0.3. The yaw about Y turns toward the horizontal direction of v. The tilt is
            // applied ahead of the view.
            dx::MatrixRotationX(&rx, std::atan2(std::sqrt(v.x * v.x + v.z * v.z), -0.3f - v.y));
            dx::MatrixRotationY(&ry, std::atan2(-v.x, -v.z));
            dx::MatrixMultiply(&tilt, &rx, &ry);
            dx::MatrixMultiply(&tilted, &tilt, &view);
            dev->SetTransform(gfx::TS_VIEW, &tilted);
            // Static and refilled every frame by BuildRainQuads.
            static CBsoVertex quads[RAIN_VERTICES];
            BuildRainQuads(quads, static_cast<float>(level - 8) * 0.25f);
            dev->SetTexture(0, WorldTexture("rain.dds"));
            dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
            dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
            dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_TFACTOR);
            dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
            dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
            dev->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_TFACTOR);
            // Mid-grey in all four channels scales both the colour and the alpha of the rain
            // texture by about half.
            dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0x80808080u);
            dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
            dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
            dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
            dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
            // Depth writes are off so the translucent streaks do not hide what is drawn after
            // them. The writes are restored below.
            dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
            DrawRainQuads(quads);
            dev->SetTransform(gfx::TS_VIEW, &view);
            dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
            dev->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
            dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
            dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
        }
        // Recorded for every frame at rain levels, drawn or not, to serve as the next frame's
        // starting point.
        g_vRainLastEye = E;
        g_bRainEyeKnown = true;
    }

    // Fog colour with its alpha cleared, at half the in-cloud factor: f = 1 gives 0.5.
    if (f != 0.0f) DrawTintOverlay(GetFogColour() & 0x00FFFFFFu, f * 0.5f);
    return 1;
}
