/*
 * Keeps the sky's shared state and the functions that world drawing reads it through.
 * StarVertex::UpdateProc copies the time of day's light and fog colours into the game environment
 * and sets the clear colour. StarVertex::Render places the sun through the sky matrix, writes the
 * sun position and light direction back, and draws the sun and, at night, the stars.
 * SetWorldLighting turns that direction, the colours and the cloud state into light 0, a material,
 * and the brightness and cloud term. GetFogColour and the clear colour read those two values as
 * last stored.
 */
#include "worlddraw/sky.h"

#include <algorithm>
#include <cmath>

#include "engine/effect/effect_draw.h"
#include "engine/graph/graph_man.h"
#include "engine/util/debug.h"
#include "engine/util/random.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "world/model_mesh.h"
#include "worlddraw/cloud.h"
#include "worlddraw/draw_util.h"
#include "worlddraw/weather.h"

// Both are set by SetWorldLighting and read by SkyChannel.
float g_fSkyBrightness = 1.0f;
float g_fCloudTerm = 0.0f;
float g_vLightColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Indexed by SkyCloudSet and multiplied by 100 for the fog start and by 1000 for the fog end: set
// 0 fogs from 15000 to 150000, set 5 from 250 to 2500.
const float g_FogRangeTable[6] = {150.0f, 100.0f, 20.0f, 10.0f, 5.0f, 2.5f};
const float g_CloudDarkTable[6] = {0.0f, 0.0f, 0.5f, 0.7f, 0.95f, 0.95f};
const float g_TimeOfDayLightTable[4] = {0.25f, 0.5f, 0.25f, 0.1254902f};
CMatrix g_matSky;
gfx::Caps g_SkyCaps;

int SkyTimeOfDay() {
    const int t = g_GameEnv.FlightStat.iTimeOfDay;
    return t < 0 ? 0 : (t > 3 ? 3 : t);
}

int SkyCloudLevel() {
    const int l = g_GameEnv.FlightStat.iCloudLevel;
    return l < 0 ? 0 : (l > 11 ? 11 : l);
}

int SkyCloudSet() {
    const int n = SkyCloudLevel() / 2;
    return n >= 6 ? 0 : n;
}

void SetWorldLighting() {
    gfx::Device* dev = WorldDevice();
    const dx::Vector3 raw(g_GameEnv.vLightDir.x, g_GameEnv.vLightDir.y, g_GameEnv.vLightDir.z);
    dx::Vector3 L;
    dx::Vec3Normalize(&L, &raw);
    const int n = SkyCloudSet();
    // Example: cloud level 8 (set 4) with a shade factor of 1 gives b = 0.95. That makes the
    // brightness 0.05 and, by day (time 1), a cloud term of 0.475, so a light channel of 1 becomes
    // 0.525.
    const float b = GetCloudShadeFactor() * g_CloudDarkTable[n];
    g_fSkyBrightness = 1.0f - b;
    g_fCloudTerm = b * g_TimeOfDayLightTable[SkyTimeOfDay()];
    float* c = g_vLightColour;
    // This runs before the device check, so the shared colour and terms are updated even without a
    // device.
    for (int i = 0; i < 3; ++i) c[i] = g_GameEnv.fLightColor[i] * (1.0f - b) + g_fCloudTerm;
    c[3] = 1.0f;
    if (dev == nullptr) return;

    gfx::Light light;
    light.Type = gfx::LIGHT_DIRECTIONAL;
    light.Diffuse = light.Specular = light.Ambient = gfx::ColorValue{c[0], c[1], c[2], 1.0f};
    light.Direction = L;
    dev->SetLight(0, &light);
    dev->LightEnable(0, 1);
    dev->SetRenderState(gfx::RS_LIGHTING, 1);
    dev->SetRenderState(gfx::RS_AMBIENT, 0);

    gfx::Material mat;
    // At night only ambient is lit. Otherwise, with bf = 0 the diffuse is 1 and the ambient 0.5,
    // and with bf = 0.95 they are 0.05 and 0.975.
    if (SkyTimeOfDay() == 3) {
        mat.Diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
        mat.Ambient = {1.0f, 1.0f, 1.0f, 0.0f};
    } else {
        const float bf = b * GetInCloudFactor();
        const float d = 1.0f - bf;
        const float a = (1.0f + bf) / 2.0f;
        mat.Diffuse = {d, d, d, 1.0f};
        mat.Ambient = {a, a, a, 0.0f};
    }
    dev->SetMaterial(&mat);
}

void SetFogRange() {
    SetFogState();
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr) return;
    const float d = g_FogRangeTable[SkyCloudSet()];
    dev->SetRenderState(gfx::RS_FOGSTART, gfx::FloatBits(d * 100.0f));
    dev->SetRenderState(gfx::RS_FOGEND, gfx::FloatBits(d * 1000.0f));
}

namespace {
gfx::DWORD SkyChannel(float base) {
    const float v = (g_fCloudTerm + g_fSkyBrightness * base) * 255.0f;
    // Zero, negative and NaN sums all give 0, and sums of 255 and above give 255; for example,
    // base 0.8 with brightness 1 and no cloud term gives 204.
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255u : static_cast<gfx::DWORD>(v);
}
}  // namespace

gfx::COLOR GetFogColour() {
    const float* f = g_GameEnv.fFogColor;
    return 0xFF000000u | (SkyChannel(f[0]) << 16) | (SkyChannel(f[1]) << 8) | SkyChannel(f[2]);
}

void SetFogState() {
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr) return;
    dev->SetRenderState(gfx::RS_FOGCOLOR, GetFogColour());
    // Uses table fog when the caps copied in StarVertex::Create report it, else vertex fog, with
    // the other mode switched off.
    if (g_SkyCaps.RasterCaps & gfx::PRASTERCAPS_FOGTABLE) {
        dev->SetRenderState(gfx::RS_FOGVERTEXMODE, gfx::FOG_NONE);
        dev->SetRenderState(gfx::RS_FOGTABLEMODE, gfx::FOG_LINEAR);
    } else {
        dev->SetRenderState(gfx::RS_FOGVERTEXMODE, gfx::FOG_LINEAR);
        dev->SetRenderState(gfx::RS_FOGTABLEMODE, gfx::FOG_NONE);
    }
    dev->SetRenderState(gfx::RS_FOGENABLE, 1);
}

namespace {
float GridDegrees(int degrees, int minutes, float seconds) {
    // Example: 35, 20, 0 gives 35.333; the fraction times 4 truncates to 1, so the result is 35 +
    // 0.25 + 0.125 = 35.375.
    const float decimal = (static_cast<float>(degrees) * 3600.0f + static_cast<float>(minutes) * 60.0f + seconds) / 3600.0f;
    const float deg = static_cast<float>(degrees);
    return deg + 0.25f * std::trunc(4.0f * (decimal - deg)) + 0.125f;
}
}  // namespace

// The fields iHour, iMin and fSec are read as degrees, minutes and seconds; a null output is
// skipped.
void DmsToGridDegrees(const CTimeHMS& a, const CTimeValue& b, float* outA, float* outB) {
    if (outA != nullptr) *outA = GridDegrees(a.iHour, a.iMin, a.fSec);
    if (outB != nullptr) *outB = GridDegrees(b.iHour, b.iMin, b.fSec);
}

void MakeSkyMatrix(const CTimeHMS& a, const CTimeValue& b, CMatrix* out) {
    float A = 0.0f, B = 0.0f;
    DmsToGridDegrees(a, b, &A, &B);
    out->Identity();
    out->RotateXYZ(0.0f, -B, 0.0f);
    out->RotateXYZ(-A, 0.0f, 0.0f);
    out->Translate(0.0f, -6357000.0f, 0.0f);
}

int QueueSkyRender(CObj* obj, int layer) {
    if (g_pGraphMan == nullptr) return 1;
    // The second pass gets the object only when the first accepted it and the view mode is not 0.
    if (g_pGraphMan->m_Pack[2].AddRender(layer, obj) && g_pGraphMan->m_iViewMode != 0)
        g_pGraphMan->m_Pack[3].AddRender(layer, obj);
    return 1;
}

// ---- StarVertex ---------------------------------------------------------------------------

StarVertex::StarVertex() {}

StarVertex::~StarVertex() {
    delete m_pStars;
    // Goes through WorldUnloadTexture, which skips textures the table no longer holds.
    WorldUnloadTexture("SUN.DDS");
    WorldUnloadTexture("radiance.dds");
}

int StarVertex::Create() {
    WorldLoadTexture("SUN.DDS");
    WorldLoadTexture("radiance.dds");
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    // Twelve bytes per vertex: three floats of position.
    m_pStars = g_pGraphMan != nullptr ? g_pGraphMan->CreateVertexBuffer(kStarCount * 12, gfx::USAGE_WRITEONLY,
                                                                         gfx::FVF_XYZ, gfx::POOL_MANAGED)
                                      : nullptr;
    if (m_pStars == nullptr) {
        DebugPrintf("*** StarVertex::Create() : ERROR !!  \n");
        return 0;
    }
    m_pStars->m_dwFVF = gfx::FVF_XYZ;
    m_pStars->m_iStride = 12;
    m_pStars->m_iVertexCount = kStarCount;
    m_pStars->m_iPrimType = gfx::PT_POINTLIST;
    m_pStars->m_iPrimCount = kStarCount;
    uint8_t* data = nullptr;
    if (m_pStars->m_pVertexBuffer->Lock(0, 0, &data, 0) == gfx::OK && data != nullptr) {
        float* p = reinterpret_cast<float*>(data);
        const double pi = 3.14159265358979323846;
        for (int i = 0; i < STAR_TABLE_ROWS; ++i) {
            const double a = g_StarTable[i][0], b = g_StarTable[i][1], m = g_StarTable[i][2];
            // Distance grows with magnitude: magnitude 0 sits at 400 and magnitude 4 at 1040.
            const double r = 160.0 * m + 400.0;
            // Right ascension turns about the z axis and declination lifts toward +z, each stored
            // as a fraction of 180 degrees and multiplied by pi.
            p[3 * i + 0] = static_cast<float>(std::cos(pi * b) * std::sin(pi * a) * r);
            p[3 * i + 1] = static_cast<float>(std::cos(pi * b) * std::cos(pi * a) * r);
            p[3 * i + 2] = static_cast<float>(std::sin(pi * b) * r);
        }
        // Three stars of no catalogue, somewhere in the upper half of the sky.
        for (int i = STAR_TABLE_ROWS; i < kStarCount; ++i) {
            // x comes from a random value and z is kept within sqrt(1 - x²); y is the positive
            // root, so each point lies on the sphere of radius 1024. max(0, ...) keeps each root's
            // argument from dropping below 0.
            const float x = static_cast<float>(GameRand()) / 16383.5f - 1.0f;
            const float z = (static_cast<float>(GameRand()) / 16383.5f - 1.0f) * std::sqrt(std::max(0.0f, 1.0f - x * x));
            const float y = std::sqrt(std::max(0.0f, 1.0f - x * x - z * z));
            p[3 * i + 0] = x * 1024.0f;
            p[3 * i + 1] = y * 1024.0f;
            p[3 * i + 2] = z * 1024.0f;
        }
        m_pStars->m_pVertexBuffer->Unlock();
    }
    if (gfx::Device* dev = WorldDevice()) dev->GetDeviceCaps(&g_SkyCaps);
    return 1;
}

namespace {
// The sun angle and the light, fog and clear colours for one time of day, in SkyTimeOfDay's order.
struct TimeOfDayRow {
    float fSunAngle;
    float light[3];
    float fog[3];
    float clear[3];
};
const TimeOfDayRow kTimeOfDay[4] = {
    {170.0f, {1.0f, 0.9f, 0.6f}, {0.9f, 0.8f, 0.5f}, {0.015686275f, 0.2509804f, 0.627451f}},
    {250.0f, {1.0f, 1.0f, 1.0f}, {0.78431374f, 0.78431374f, 0.92941177f}, {0.21176471f, 0.44705883f, 0.92941177f}},
    {322.5f, {1.0f, 0.75f, 0.6f}, {0.9f, 0.55f, 0.3f}, {0.3137255f, 0.2509804f, 0.77254903f}},
    {240.0f, {0.1254902f, 0.1254902f, 0.1254902f}, {0.05882353f, 0.05882353f, 0.1254902f}, {0.0f, 0.0f, 0.1254902f}},
};
}  // namespace

int StarVertex::UpdateProc() {
    const int t = g_GameEnv.FlightStat.iTimeOfDay;
    // Reads the raw setting and changes nothing outside 0..3, unlike SkyTimeOfDay, which clamps.
    if (t < 0 || t > 3) return 1;
    const TimeOfDayRow& row = kTimeOfDay[t];
    m_fSunAngle = row.fSunAngle;
    for (int c = 0; c < 3; ++c) {
        g_GameEnv.fLightColor[c] = row.light[c];
        g_GameEnv.fFogColor[c] = row.fog[c];
    }
    // Goes through SkyChannel, so the clear colour is dimmed by the brightness and cloud term last
    // stored by SetWorldLighting.
    if (g_pGraphMan != nullptr)
        g_pGraphMan->m_dwClearColor = 0xFF000000u | (SkyChannel(row.clear[0]) << 16) | (SkyChannel(row.clear[1]) << 8) |
                                      SkyChannel(row.clear[2]);
    return 1;
}

int StarVertex::AddRender() { return QueueSkyRender(this, 0); }

int StarVertex::Render() {
    CMatrix M;
    // Applies the yaw, a fixed -23.4 about z and the time of day's sun angle, then the sky matrix.
    // The translations move y by +6357000, opposite to MakeSkyMatrix's, and place the result at
    // the eye's x and z and the reference altitude.
    M.RotateXYZ(0.0f, -m_fSunYaw, 0.0f);
    M.RotateXYZ(0.0f, 0.0f, -23.4f);
    M.RotateXYZ(0.0f, m_fSunAngle, 0.0f);
    M = M * g_matSky;
    M.Translate(0.0f, 6357000.0f, 0.0f);
    M.Translate(g_vSkyEye.x, g_fReferenceAltitude, g_vSkyEye.z);

    // The sun's position and its negation, the light direction, are stored before the device
    // check. SetWorldLighting and the sea's reflection read that direction from the game
    // environment.
    m_vSunPos = TransformPoint(M, CVec3(0.0f, 0.0f, 6484140.0f));
    m_vLightDir = -m_vSunPos;
    g_GameEnv.vSunPos = m_vSunPos;
    g_GameEnv.vLightDir = -m_vSunPos;

    gfx::Device* dev = WorldDevice();
    if (dev == nullptr) return 1;
    const gfx::Matrix world = ToDxMatrix(M);
    dev->SetTransform(gfx::TS_WORLD, &world);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    dev->SetRenderState(gfx::RS_ZENABLE, 0);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_ONE);
    // Adds the texture and scales what lies behind by one minus it, so the sun brightens the sky
    // without going past white.
    dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCCOLOR);
    dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    dev->SetRenderState(gfx::RS_LIGHTING, 0);
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetRenderState(gfx::RS_FOGENABLE, 0);
    dev->SetTexture(0, WorldTexture("SUN.DDS"));
    DrawBillboard(0.0f, 0.0f, 10000.0f, 1104.0f);

    dev->SetTexture(0, WorldTexture("radiance.dds"));
    if (SkyTimeOfDay() == 3 && g_GameStat.bEffects) {
        gfx::Matrix savedView, savedWorld, rz, rx, starWorld;
        dev->GetTransform(gfx::TS_VIEW, &savedView);
        dev->GetTransform(gfx::TS_WORLD, &savedWorld);
        // Without the view's translation, the stars stay at their distances around the camera
        // however far it moves.
        const gfx::Matrix view = WorldViewWithoutTranslation(savedView);
        dev->SetTransform(gfx::TS_VIEW, &view);
        dx::MatrixRotationZ(&rz, 3.2506759f);
        dx::MatrixRotationX(&rx, -0.41887903f);
        dx::MatrixMultiply(&starWorld, &rz, &rx);
        dev->SetTransform(gfx::TS_WORLD, &starWorld);
        DrawPointSprites(m_pStars, 10.0f, 2.0f);
        // View and world are restored for the draws that follow.
        dev->SetTransform(gfx::TS_VIEW, &savedView);
        dev->SetTransform(gfx::TS_WORLD, &savedWorld);
    }
    dev->SetRenderState(gfx::RS_FOGENABLE, 1);
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    return 1;
}
