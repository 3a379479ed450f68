// The device's capabilities: fixed, chosen answers, written down here once. They describe what
// the backends implement: hardware transform and lighting, alpha textures, windowed rendering,
// table and vertex fog, depth bias, four texture stages with the operations the fixed-function
// emulation covers, two-weight vertex blending, point sprites. No edge antialiasing.
#pragma once
#include "platform/gfx/types.h"

namespace gfx {

// The one display mode and adapter format we report.
constexpr Format kDisplayFormat = FMT_X8R8G8B8;
constexpr Format kDepthFormat = FMT_D24S8;
// What GetAvailableTextureMem answers (bytes).
constexpr uint32_t kTextureMemory = 256u * 1024u * 1024u;
// Largest point size in pixels (and the default of RS_POINTSIZE_MAX).
constexpr float kMaxPointSize = 64.0f;

inline Caps FixedCaps() {
    Caps c;
    c.deviceType = DEVTYPE_HAL;
    c.Caps2 = CAPS2_CANRENDERWINDOWED;
    c.DevCaps = DEVCAPS_HWTRANSFORMANDLIGHT;
    c.PrimitiveMiscCaps = PMISCCAPS_CULLNONE | PMISCCAPS_CULLCW | PMISCCAPS_CULLCCW | PMISCCAPS_BLENDOP;
    c.RasterCaps = PRASTERCAPS_ZTEST | PRASTERCAPS_FOGVERTEX | PRASTERCAPS_FOGTABLE |
                   PRASTERCAPS_MIPMAPLODBIAS | PRASTERCAPS_ZBIAS;   // no PRASTERCAPS_ANTIALIASEDGES
    c.ZCmpCaps = c.AlphaCmpCaps = 0xFF;          // all eight comparisons
    c.SrcBlendCaps = c.DestBlendCaps = 0x1FFF;   // all thirteen factors
    c.ShadeCaps = 0;
    c.TextureCaps = PTEXTURECAPS_PERSPECTIVE | PTEXTURECAPS_ALPHA | PTEXTURECAPS_MIPMAP | PTEXTURECAPS_PROJECTED;
    c.TextureFilterCaps = 0x03030300;            // point and linear for min, mag and mip
    c.TextureAddressCaps = 0x1F;                 // wrap, mirror, clamp, border, mirror once
    c.MaxTextureWidth = c.MaxTextureHeight = 4096;
    c.TextureOpCaps = 0;
    for (DWORD op = TOP_DISABLE; op <= TOP_LERP; ++op) {
        if (op == TOP_BUMPENVMAPLUMINANCE || op == TOP_PREMODULATE) continue;
        c.TextureOpCaps |= TexOpCap(static_cast<TextureOp>(op));
    }
    c.MaxTextureBlendStages = kDrawStages;
    c.MaxSimultaneousTextures = kDrawStages;
    c.VertexProcessingCaps = 0x3B;               // texgen, material source, directional lights, local viewer
    c.MaxActiveLights = kMaxLights;
    c.MaxUserClipPlanes = 0;
    c.MaxVertexBlendMatrices = 3;
    c.MaxPointSize = kMaxPointSize;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = kMaxStreams;
    c.MaxStreamStride = 256;
    c.FVFCaps = 8 | FVFCAPS_PSIZE;               // eight texture coordinate sets
    c.VertexShaderVersion = 0;
    c.PixelShaderVersion = 0;
    return c;
}

}  // namespace gfx
