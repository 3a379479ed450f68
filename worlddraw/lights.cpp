/*
 * Draws the ground tiles' airfield lights as additive point sprites. DrawLights walks a tile
 * model's visible surfaces and keeps the unindexed point lists whose names start with a light tag.
 * It asks ComputeLightLook for each one's size, brightness and texture this step. ComputeLightLook
 * takes a texture from the name's tag and a behaviour from its kind: a running flash, brightness
 * by facing, a blink or a pulse. It reads the two numbers as phase or facing, driven by the wave
 * clock and the view matrix.
 */
#include "worlddraw/lights.h"

#include <cmath>
#include <cstring>

#include "engine/graph/vb.h"
#include "engine/effect/effect_draw.h"
#include "engine/model/geom_man.h"
#include "world/model_mesh.h"
#include "worlddraw/draw_util.h"
#include "worlddraw/sky.h"
#include "worlddraw/world.h"

namespace {
// The position in this table is the tag number, so "[00]" is 9 and "[11]" is 10.
const char* const kTags[18] = {"[01]", "[02]", "[03]", "[04]", "[05]", "[06]", "[07]", "[08]", "[09]",
                               "[00]", "[11]", "[12]", "[13]", "[14]", "[15]", "[16]", "[17]", "[18]"};
// Each texture serves three consecutive tag numbers, so tags 3, 4 and 5 all get "L_Tex02.dds".
const char* const kTagTextures[6] = {"L_Tex01.dds", "L_Tex02.dds", "L_Tex05.dds",
                                     "L_Tex06.dds", "L_Tex04.dds", "L_Tex03.dds"};

// The name's characters from..from+count-1, padded with '\0' past its end (names are read
// within their 16 characters and may lack a terminator there).
void NamePart(const char* name, int from, int count, char* out) {
    int len = 0;
    while (len < 16 && name[len] != '\0') ++len;
    for (int i = 0; i < count; ++i) out[i] = (from + i < len) ? name[from + i] : '\0';
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

int LightTagNumber(const char* name) {
    if (name == nullptr) return -1;
    char tag[4];
    NamePart(name, 0, 4, tag);
    for (int i = 0; i < 18; ++i)
        if (std::memcmp(tag, kTags[i], 4) == 0) return i;
    return -1;
}

const char* LightTagTexture(int tagNumber) {
    if (tagNumber < 0 || tagNumber >= 18) return nullptr;
    return kTagTextures[tagNumber / 3];
}

int LightDigits(const char* c) {
    auto digit = [](char ch) { return (ch >= '0' && ch <= '9') ? ch - '0' : 0; };
    return 10 * digit(c[0]) + digit(c[1]);
}

LightLook ComputeLightLook(const char* name, const gfx::Matrix& V, int waveFrame, bool night) {
    LightLook look;
    const int tag = LightTagNumber(name);
    if (tag < 0) return look;
    char part[8];
    // part[0..3] holds the kind (name characters 4-7), part+4 the first number (8-9) and part+6
    // the second (10-11).
    NamePart(name, 4, 8, part);
    const int k1 = LightDigits(part + 4);
    const int k2 = LightDigits(part + 6);
    const int p15 = waveFrame % 15;
    const int p30 = waveFrame % 30;
    float s = night ? 1.5f : 1.0f;
    float u = 1.0f;
    look.szTexture = LightTagTexture(tag);
    // The cosine between the camera's horizontal view and the light facing k x 10 degrees:
    // V33 cos - V31 sin. For a level view towards heading h (clockwise from +z) the view's third
    // row is (-sin h, 0, cos h), so D = cos(h - 10k): full when the camera looks along the
    // light's facing, as an aircraft on final looks along the runway its lights are named for.
    auto D = [&](int k) {
        const float a = 10.0f * static_cast<float>(k) * 0.017453292f;
        return V.m[2][2] * std::cos(a) - V.m[2][0] * std::sin(a);
    };
    if (std::memcmp(part, "ALSF", 4) == 0) {
        u = Clamp01(D(k2));
        // Folds the phase back into a 15-step cycle; a light numbered one higher reaches the same
        // n one step later, so the flash runs along the row. Example: p15 = 5, k1 = 0 gives 95,
        // 35, then 5, so f = 2/3 and s = 1 + 20 x 4/9, about 9.9; at n = 15, f = 0 and s = 1. The
        // night size set above is replaced here.
        int n = p15 - k1 + 90;
        if (n > 60) n -= 60;
        if (n > 30) n -= 30;
        if (n > 15) n -= 15;
        const float f = 1.0f - static_cast<float>(n) * 0.06666667f;
        s = f * f * 20.0f + 1.0f;
    } else if (std::memcmp(part, "RTHL", 4) == 0 || std::memcmp(part, "RCLL", 4) == 0) {
        // Signed on purpose: a light seen from behind is not dimmed but switches texture, so D =
        // -0.8 gives intensity 0.8 with L_Tex02.dds.
        u = D(k1);
        if (u < 0.0f) {
            u = -u;
            look.szTexture = "L_Tex02.dds";
        }
        if (u > 1.0f) u = 1.0f;
    } else if (std::memcmp(part, "ARTL", 4) == 0 || std::memcmp(part, "RTZL", 4) == 0 ||
               std::memcmp(part, "ALS_", 4) == 0) {
        u = Clamp01(D(k1));
    } else {
        switch (tag % 3) {
        case 1:
            // Shrinks over the 30-step cycle: p30 = 0 gives 1.5 times s and p30 = 10 gives 0.5
            // times s. From p30 = 15 on the size is 0 or less, so the light is not drawn.
            s = static_cast<float>(15 - p30) * s * 0.1f;
            break;
        case 2:
            // Triangle wave: 0 at p30 = 0, 1 at 15, and back down to 1/15 at 29.
            u = static_cast<float>(p30 <= 15 ? p30 : 30 - p30) * 0.06666667f;
            break;
        default:
            break;
        }
    }
    look.fSize = s;
    look.fIntensity = u;
    return look;
}

int CGroundTile::DrawLights(CGeomManEntry* model) {
    gfx::Device* dev = WorldDevice();
    if (dev == nullptr || model == nullptr || model->m_Geom.GetFrameCount() == 0) return 1;
    // Blending with ONE/ONE without depth writes lets overlapping sprites add up and never hide
    // each other.
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_ONE);
    dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_ONE);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_TFACTOR);
    dev->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
    dev->SetRenderState(gfx::RS_ZBIAS, 16);
    // Black fog: distance fades the lights to nothing.
    dev->SetRenderState(gfx::RS_FOGCOLOR, 0xFF000000u);
    gfx::Matrix view;
    dev->GetTransform(gfx::TS_VIEW, &view);
    const bool night = SkyTimeOfDay() == 3;
    const gfx::Matrix tile = ToDxMatrix(m_matTile);

    for (int i = 0; i < model->m_iSurfaceCount; ++i) {
        // Surfaces past the end of m_Visible count as hidden.
        if (i >= static_cast<int>(m_Visible.size()) || !m_Visible[static_cast<size_t>(i)]) continue;
        const CBsoSurface* s = model->m_Geom.GetSurface(i);
        if (LightTagNumber(s->szName) < 0 || model->m_pSurfaces[i].pIB != nullptr) continue;
        CgmVB* vb = model->m_pSurfaces[i].pVB;
        if (vb == nullptr) continue;
        const dx::Matrix* frame = model->m_Geom.GetWorldMatrix(s->iFrame);
        gfx::Matrix world = tile;
        if (frame != nullptr) dx::MatrixMultiply(&world, frame, &tile);
        dev->SetTransform(gfx::TS_WORLD, &world);
        const LightLook look = ComputeLightLook(s->szName, view, g_iWaveFrame, night);
        // The 0..1 intensity becomes a grey of 0..255 in all three channels that modulates the
        // texture.
        const gfx::DWORD c = static_cast<gfx::DWORD>(look.fIntensity * 255.0f) & 0xFF;
        dev->SetTexture(0, WorldTexture(look.szTexture));
        dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF000000u | (c << 16) | (c << 8) | c);
        // A size of 0 or less skips the draw, which is how a blinking light goes dark.
        if (look.fSize > 0.0f) DrawPointSprites(vb, look.fSize, 4.0f);
    }
    // Puts back the sky's fog colour that was replaced by black above, then the usual texture
    // stage and blend states.
    SetFogState();
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    dev->SetRenderState(gfx::RS_ZBIAS, 0);
    return 1;
}
