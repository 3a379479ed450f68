// The fixed-function pipeline as generated GLSL. The device state that shapes the shader is
// packed into a small key, normalised first (stages after the chain ends dropped, material
// sources resolved, unused fields zero), so equivalent states give equal keys; the key maps to
// GLSL by a pure function, and the backend caches one program per key.
//
// Values a state may hold that Direct3D does not define (an unknown operation, argument,
// comparison or fog mode) are drawn as that state's default, so nothing is left undefined.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/gfx/device.h"

namespace gfx {

// Input locations of the generated vertex shader.
enum AttribLocation : uint32_t {
    ATTR_POSITION = 0, ATTR_WEIGHTS = 1, ATTR_NORMAL = 2, ATTR_DIFFUSE = 3, ATTR_SPECULAR = 4,
    ATTR_TEX0 = 5, ATTR_PSIZE = 9, ATTR_COUNT = 10,
};
// Those inputs as GLSL declarations (aPos, aWeights, ...), for every program the backend feeds:
// the generated ones and the effects' own.
const std::string& VertexInputDeclarations();

struct FFStageKey {
    uint8_t colorOp = 0, colorArg[3] = {}, alphaOp = 0, alphaArg[3] = {};
    uint8_t resultTemp = 0;
    uint8_t texGen = 0;      // 0 pass-through, 1 camera normal, 2 camera position, 3 reflection vector
    uint8_t texSet = 0;      // coordinate set read when texGen is 0
    uint8_t ttffCount = 0;   // texture transform components (0: none)
    uint8_t projected = 0;
    uint8_t samples = 0;     // the stage reads its texture
    uint8_t signedTexture = 0;
    uint8_t bumpedBy = 0;    // the previous stage is a bump-map stage
};

struct FFKey {
    uint8_t pretransformed = 0, hasNormal = 0, hasDiffuse = 0, hasSpecular = 0, hasPSize = 0, texSets = 0;
    uint8_t blendMatrices = 0;   // 0, or 2 / 3 world matrices blended
    uint8_t lighting = 0, lightCount = 0, localViewer = 0, normalizeNormals = 0;
    // Colour sources after resolution: 0 material, 1 vertex diffuse, 2 vertex specular.
    uint8_t diffuseSrc = 0, ambientSrc = 0, specularSrc = 0, emissiveSrc = 0;
    uint8_t specularEnable = 0;
    uint8_t fogMode = 0;          // FogMode, 0 when fog is off
    uint8_t fogTable = 0;         // 1: per pixel
    uint8_t fogTableW = 0;        // table fog from eye w (perspective projection)
    uint8_t points = 0, pointSprite = 0, pointScale = 0;
    uint8_t alphaFunc = 0;        // Compare; 0 when the alpha test is off or always passes
    uint8_t stageCount = 0;
    FFStageKey stages[kDrawStages];

    bool operator==(const FFKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
// The key is compared and hashed as bytes, so it must have no padding.
static_assert(std::has_unique_object_representations_v<FFKey>, "the key must have no padding bytes");

struct FFKeyHash {
    size_t operator()(const FFKey& k) const;
};

// Builds the key for a draw. textureFormats[i]: the format of the texture on stage i, or
// FMT_UNKNOWN when none is bound.
FFKey MakeFFKey(const DeviceState& state, const VertexLayout& layout, PrimitiveType type, const Format textureFormats[kDrawStages]);

std::string FFVertexSource(const FFKey& key);
std::string FFFragmentSource(const FFKey& key);

// Effective values of states as drawn (invalid values become the state's default).
DWORD EffectiveCull(DWORD v);
DWORD EffectiveCompare(DWORD v, DWORD fallback);
DWORD EffectiveBlend(DWORD v, DWORD fallback);
DWORD EffectiveFill(DWORD v);
DWORD EffectiveZBias(DWORD v);

// The pixel offset that places Direct3D's pixel centres (integers) on OpenGL's (+0.5). Slightly
// under a half so that an edge on a pixel centre resolves as Direct3D's top-left rule does.
constexpr float kHalfPixel = 63.0f / 128.0f;

}  // namespace gfx
