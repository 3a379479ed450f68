/*
 * Turns device state into a compact key (FFKey) describing the fixed-function pipeline a draw
 * needs, and turns such a key into GLSL 3.30 vertex and fragment sources that emulate that
 * pipeline. MakeFFKey reads render and stage states, the vertex layout, the primitive type and the
 * bound textures' formats. It normalises values and clears fields that cannot affect the output,
 * so draws that behave alike produce equal keys. FFKeyHash hashes a key's raw bytes, and
 * FFVertexSource and FFFragmentSource read only the key, everything else reaching the shaders
 * through uniforms. The Effective* helpers map out-of-range state values to fallbacks.
 */
#include "platform/gfx/ff_shader.h"

#include <string>

namespace gfx {

namespace {

// Colour ops outside TOP_DISABLE..TOP_LERP end the stage chain in MakeFFKey; alpha ops outside it
// fall back.
bool ValidOp(DWORD op) { return op >= TOP_DISABLE && op <= TOP_LERP; }

// Unknown arguments read as CURRENT; unknown modifier bits are dropped.
uint8_t NormArg(DWORD a) {
    // Keeps the selector and only the complement and alpha-replicate modifier bits; a selector
    // above TA_TEMP becomes TA_CURRENT.
    DWORD sel = a & TA_SELECTMASK;
    if (sel > TA_TEMP) sel = TA_CURRENT;
    return static_cast<uint8_t>(sel | (a & (TA_COMPLEMENT | TA_ALPHAREPLICATE)));
}

// Operations outside what we draw fall back to a near one.
DWORD NormOp(DWORD op) {
    // BUMPENVMAPLUMINANCE loses its luminance part and PREMODULATE becomes a plain modulate.
    if (op == TOP_BUMPENVMAPLUMINANCE) return TOP_BUMPENVMAP;
    if (op == TOP_PREMODULATE) return TOP_MODULATE;
    return op;
}

// How many of the three arguments an operation reads: bit 0 arg1, bit 1 arg2, bit 2 arg0.
uint32_t ArgsUsed(DWORD op) {
    // The result is a bit mask: SELECTARG1 gives 1 (arg1), SELECTARG2 gives 2 (arg2), two-argument
    // ops give 3, and MULTIPLYADD and LERP give 7 (all three).
    switch (op) {
    case TOP_DISABLE: case TOP_BUMPENVMAP: return 0;
    case TOP_SELECTARG1: return 1;
    case TOP_SELECTARG2: return 2;
    case TOP_MULTIPLYADD: case TOP_LERP: return 7;
    default: return 3;
    }
}

bool OpReadsTextureAlpha(DWORD op) { return op == TOP_BLENDTEXTUREALPHA || op == TOP_BLENDTEXTUREALPHAPM; }

// BUMPENVMAP and the texture-alpha blends read the stage texture whatever their arguments;
// otherwise only an argument the op reads and that selects TA_TEXTURE counts.
bool ReadsTexture(DWORD op, const uint8_t args[3]) {
    uint32_t used = ArgsUsed(op);
    if (OpReadsTextureAlpha(op) || op == TOP_BUMPENVMAP) return true;
    if ((used & 1) && (args[1] & TA_SELECTMASK) == TA_TEXTURE) return true;
    if ((used & 2) && (args[2] & TA_SELECTMASK) == TA_TEXTURE) return true;
    if ((used & 4) && (args[0] & TA_SELECTMASK) == TA_TEXTURE) return true;
    return false;
}

// Returns the code ColorSrc turns into shader text: 0 for the material, 1 for the vertex diffuse,
// 2 for the vertex specular. A vertex colour is chosen only when COLORVERTEX is on and the layout
// has that component.
uint8_t ResolveSource(DWORD src, bool colorVertex, bool hasDiffuse, bool hasSpecular) {
    if (!colorVertex) return 0;
    if (src == MCS_COLOR1) return hasDiffuse ? 1 : 0;
    if (src == MCS_COLOR2) return hasSpecular ? 2 : 0;
    return 0;
}

}  // namespace

// Out-of-range values fall back: cull to CCW, fill to SOLID, compare and blend to the caller's
// fallback; the z-bias is capped at kMaxZBias.
DWORD EffectiveCull(DWORD v) { return (v >= CULL_NONE && v <= CULL_CCW) ? v : CULL_CCW; }
DWORD EffectiveCompare(DWORD v, DWORD fallback) { return (v >= CMP_NEVER && v <= CMP_ALWAYS) ? v : fallback; }
DWORD EffectiveBlend(DWORD v, DWORD fallback) { return (v >= BLEND_ZERO && v <= BLEND_BOTHINVSRCALPHA) ? v : fallback; }
DWORD EffectiveFill(DWORD v) { return (v >= FILL_POINT && v <= FILL_SOLID) ? v : FILL_SOLID; }
DWORD EffectiveZBias(DWORD v) { return v > kMaxZBias ? kMaxZBias : v; }

const std::string& VertexInputDeclarations() {
    // Built once on first use; the static_assert keeps exactly one "layout(location = N) in
    // <decl>;" line per attribute location.
    static const std::string text = [] {
        struct Input { AttribLocation loc; const char* decl; };
        static const Input kInputs[] = {
            {ATTR_POSITION, "vec4 aPos"}, {ATTR_WEIGHTS, "vec4 aWeights"}, {ATTR_NORMAL, "vec3 aNormal"},
            {ATTR_DIFFUSE, "vec4 aDiffuse"}, {ATTR_SPECULAR, "vec4 aSpecular"}, {ATTR_TEX0, "vec4 aTex0"},
            {static_cast<AttribLocation>(ATTR_TEX0 + 1), "vec4 aTex1"}, {static_cast<AttribLocation>(ATTR_TEX0 + 2), "vec4 aTex2"},
            {static_cast<AttribLocation>(ATTR_TEX0 + 3), "vec4 aTex3"}, {ATTR_PSIZE, "float aPSize"},
        };
        static_assert(sizeof kInputs / sizeof kInputs[0] == ATTR_COUNT, "one declaration per input");
        std::string s;
        for (const Input& in : kInputs) s += "layout(location = " + std::to_string(in.loc) + ") in " + in.decl + ";\n";
        return s;
    }();
    return text;
}

size_t FFKeyHash::operator()(const FFKey& k) const {
    // 64-bit FNV-1a over the key's bytes, so every byte of the key, padding included, goes into
    // the hash.
    const auto* p = reinterpret_cast<const uint8_t*>(&k);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof k; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

FFKey MakeFFKey(const DeviceState& s, const VertexLayout& layout, PrimitiveType type, const Format textureFormats[kDrawStages]) {
    FFKey k;
    // Texture coordinate sets are capped at 4, the number of aTex inputs and vTc outputs.
    k.pretransformed = layout.pretransformed ? 1 : 0;
    k.hasNormal = layout.Find(VREG_NORMAL) ? 1 : 0;
    k.hasDiffuse = layout.Find(VREG_DIFFUSE) ? 1 : 0;
    k.hasSpecular = layout.Find(VREG_SPECULAR) ? 1 : 0;
    k.hasPSize = layout.Find(VREG_PSIZE) ? 1 : 0;
    k.texSets = static_cast<uint8_t>(layout.texCoordSets > 4 ? 4 : layout.texCoordSets);

    if (!k.pretransformed) {
        // VBF_1WEIGHTS blends two matrices and the two- and three-weight modes blend three,
        // matching uWorldView[3]; blending also needs a blend-weight element in the layout.
        DWORD vb = s.renderStates[RS_VERTEXBLEND];
        if ((vb == VBF_1WEIGHTS || vb == VBF_2WEIGHTS || vb == VBF_3WEIGHTS) && layout.Find(VREG_BLENDWEIGHT))
            k.blendMatrices = static_cast<uint8_t>(vb == VBF_1WEIGHTS ? 2 : 3);

        if (s.renderStates[RS_LIGHTING]) {
            k.lighting = 1;
            // Only the number of enabled lights is kept; the vertex shader loops over that many
            // entries of the light uniforms.
            for (uint32_t i = 0; i < kMaxLights; ++i)
                if (s.lightEnabled[i]) ++k.lightCount;
            k.localViewer = s.renderStates[RS_LOCALVIEWER] ? 1 : 0;
            k.normalizeNormals = s.renderStates[RS_NORMALIZENORMALS] ? 1 : 0;
            bool cv = s.renderStates[RS_COLORVERTEX] != 0;
            k.diffuseSrc = ResolveSource(s.renderStates[RS_DIFFUSEMATERIALSOURCE], cv, k.hasDiffuse, k.hasSpecular);
            k.ambientSrc = ResolveSource(s.renderStates[RS_AMBIENTMATERIALSOURCE], cv, k.hasDiffuse, k.hasSpecular);
            k.specularSrc = ResolveSource(s.renderStates[RS_SPECULARMATERIALSOURCE], cv, k.hasDiffuse, k.hasSpecular);
            k.emissiveSrc = ResolveSource(s.renderStates[RS_EMISSIVEMATERIALSOURCE], cv, k.hasDiffuse, k.hasSpecular);
            // With no lights the view direction is never used, so the flag is cleared to keep keys
            // equal.
            if (k.lightCount == 0) k.localViewer = 0;
        }
    }
    k.specularEnable = s.renderStates[RS_SPECULARENABLE] ? 1 : 0;

    if (s.renderStates[RS_FOGENABLE]) {
        // Table fog wins over vertex fog, and only EXP, EXP2 and LINEAR count as enabled modes.
        DWORD table = s.renderStates[RS_FOGTABLEMODE];
        DWORD vertex = s.renderStates[RS_FOGVERTEXMODE];
        if (table >= FOG_EXP && table <= FOG_LINEAR) {
            k.fogMode = static_cast<uint8_t>(table);
            k.fogTable = 1;
            // A perspective projection has _34 = 1 and _44 = 0: fog by eye distance (w).
            k.fogTableW = (!k.pretransformed && s.projection.m[2][3] != 0.0f) ? 1 : 0;
        } else if (vertex >= FOG_EXP && vertex <= FOG_LINEAR) {
            k.fogMode = static_cast<uint8_t>(vertex);
        } else if (k.pretransformed && k.hasSpecular) {
            k.fogMode = FOG_LINEAR;   // pre-transformed vertices carry their fog in specular alpha
        }
    }

    if (type == PT_POINTLIST) {
        k.points = 1;
        k.pointSprite = s.renderStates[RS_POINTSPRITEENABLE] ? 1 : 0;
        // Point scaling needs eye-space distance, which pre-transformed vertices lack.
        k.pointScale = (s.renderStates[RS_POINTSCALEENABLE] && !k.pretransformed) ? 1 : 0;
    }

    if (s.renderStates[RS_ALPHATESTENABLE]) {
        // An invalid function acts as ALWAYS, and ALWAYS is stored as 0, so no alpha-test code is
        // generated.
        DWORD f = EffectiveCompare(s.renderStates[RS_ALPHAFUNC], CMP_ALWAYS);
        k.alphaFunc = f == CMP_ALWAYS ? 0 : static_cast<uint8_t>(f);
    }

    // Set when the previous stage was a bump-map stage with a texture, which makes the current
    // stage offset its coordinates.
    bool prevBump = false;
    for (uint32_t i = 0; i < kDrawStages; ++i) {
        const DWORD* t = s.stageStates[i];
        DWORD cop = t[TSS_COLOROP];
        // The chain ends at the first stage with an invalid or disabled colour op; stages after it
        // are ignored even if set.
        if (!ValidOp(cop) || cop == TOP_DISABLE) break;
        cop = NormOp(cop);
        FFStageKey st;
        st.colorOp = static_cast<uint8_t>(cop);
        st.colorArg[0] = NormArg(t[TSS_COLORARG0]);
        st.colorArg[1] = NormArg(t[TSS_COLORARG1]);
        st.colorArg[2] = NormArg(t[TSS_COLORARG2]);
        bool hasTexture = textureFormats[i] != FMT_UNKNOWN;
        // A stage whose colour needs a texture that is not there ends the chain.
        if (!hasTexture && ReadsTexture(cop, st.colorArg)) break;
        DWORD aop = t[TSS_ALPHAOP];
        // An invalid alpha op becomes SELECTARG1 on stage 0 and DISABLE on later stages.
        if (!ValidOp(aop)) aop = i == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        aop = NormOp(aop);
        if (aop == TOP_MODULATEALPHA_ADDCOLOR || aop == TOP_MODULATECOLOR_ADDALPHA ||
            aop == TOP_MODULATEINVALPHA_ADDCOLOR || aop == TOP_MODULATEINVCOLOR_ADDALPHA || aop == TOP_BUMPENVMAP)
            aop = TOP_DISABLE;   // colour-only operations leave alpha as it was
        st.alphaOp = static_cast<uint8_t>(aop);
        // Alpha arguments the op does not read are zeroed so keys stay equal; ArgsUsed's bit 2
        // belongs to arg0.
        if (aop != TOP_DISABLE) {
            st.alphaArg[0] = NormArg(t[TSS_ALPHAARG0]);
            st.alphaArg[1] = NormArg(t[TSS_ALPHAARG1]);
            st.alphaArg[2] = NormArg(t[TSS_ALPHAARG2]);
            uint32_t used = ArgsUsed(aop);
            for (uint32_t a = 0; a < 3; ++a) {
                uint32_t bit = a == 0 ? 4u : (a == 1 ? 1u : 2u);
                if (!(used & bit)) st.alphaArg[a] = 0;
            }
            // Texture selectors in the alpha arguments are replaced by the complemented,
            // alpha-replicated texture factor.
            if (!hasTexture && ReadsTexture(aop, st.alphaArg)) {
                // Alpha from a missing texture reads as opaque.
                for (uint8_t& a : st.alphaArg)
                    if ((a & TA_SELECTMASK) == TA_TEXTURE) a = static_cast<uint8_t>(TA_TFACTOR | TA_COMPLEMENT | TA_ALPHAREPLICATE);
            }
        }
        // Unread colour arguments are zeroed for the same reason.
        uint32_t used = ArgsUsed(cop);
        if (!(used & 4)) st.colorArg[0] = 0;
        if (!(used & 1)) st.colorArg[1] = 0;
        if (!(used & 2)) st.colorArg[2] = 0;
        st.resultTemp = (t[TSS_RESULTARG] & TA_SELECTMASK) == TA_TEMP ? 1 : 0;
        // A stage samples only when its texture exists and some argument it reads (colour, or
        // alpha when enabled) selects the texture.
        bool samples = hasTexture && (ReadsTexture(cop, st.colorArg) || (aop != TOP_DISABLE && ReadsTexture(aop, st.alphaArg)));
        st.samples = samples ? 1 : 0;
        st.bumpedBy = prevBump ? 1 : 0;
        // Coordinates are set up for sampling stages and for stages bumped by the previous one,
        // since bumped stages need them even without sampling.
        if (samples || st.bumpedBy) {
            st.signedTexture = textureFormats[i] == FMT_V8U8 ? 1 : 0;
            // Bits 16-31 pick the coordinate generation (0 none, 1 normal, 2 eye position, 3
            // reflection; anything else reads as none) and bits 0-2 the set: 0x00030001 gives
            // generation 3 and set 1. Without generation, a set the layout lacks falls back to 0.
            DWORD tci = t[TSS_TEXCOORDINDEX];
            DWORD gen = (tci >> 16) & 0xFFFF;
            st.texGen = static_cast<uint8_t>(gen <= 3 ? gen : 0);
            st.texSet = static_cast<uint8_t>(tci & 0x7);
            if (st.texGen == 0 && st.texSet >= k.texSets) st.texSet = 0;
            // Pre-transformed vertices and point sprites have no eye-space data, so they get
            // neither generation nor a texture transform.
            if (k.pretransformed || k.pointSprite) st.texGen = 0;
            DWORD ttff = t[TSS_TEXTURETRANSFORMFLAGS];
            if (!k.pretransformed && !k.pointSprite) {
                // The low byte is the coordinate count, where 0 or anything above 4 means no
                // transform; projection needs at least two components.
                DWORD count = ttff & 0xFF;
                st.ttffCount = static_cast<uint8_t>(count <= 4 ? count : 0);
                st.projected = (ttff & TTFF_PROJECTED) && st.ttffCount > 1 ? 1 : 0;
            }
        }
        // Only a bump-map stage that has a texture offsets the next stage.
        prevBump = cop == TOP_BUMPENVMAP && hasTexture;
        // Bounded by the loop to kDrawStages entries.
        k.stages[k.stageCount++] = st;
    }
    return k;
}

// ---- GLSL ------------------------------------------------------------------------------------

namespace {

std::string N(int v) { return std::to_string(v); }

const char* kVertexHeader = R"(uniform mat4 uWorldView[3];
uniform mat3 uNormalMat[3];
uniform mat4 uProj;
uniform mat4 uTexMat[4];
uniform vec4 uViewport;     // x, y, width, height in pixels
uniform vec2 uPixelShift;   // the half-pixel shift in clip units per w
uniform float uZBias;       // depth offset, normalised depth
uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;
uniform float uMatPower;
uniform vec4 uGlobalAmbient;
uniform vec3 uLightDir[8];  // towards the light, eye space
uniform vec4 uLightDiffuse[8], uLightSpecular[8], uLightAmbient[8];
uniform vec3 uFog;          // start, end, density
uniform vec3 uPoint;        // size, min, max
uniform vec3 uPointScale;   // A, B, C
out vec4 vDiffuse;
out vec4 vSpecular;
out vec4 vTc0, vTc1, vTc2, vTc3;
out float vFog;
)";

// Builds a fog factor from the distance text d, where 1 means no fog. LINEAR clamps (end - d) /
// (end - start), so start 10, end 110 and d 60 give 0.5; EXP is exp(-d·density), and any other
// mode gives EXP2, exp(-(d·density)²).
std::string FogFactor(int mode, const std::string& d) {
    if (mode == FOG_LINEAR) return "clamp((uFog.y - " + d + ") / (uFog.y - uFog.x), 0.0, 1.0)";
    if (mode == FOG_EXP) return "exp(-(" + d + ") * uFog.z)";
    return "exp(-((" + d + ") * uFog.z) * ((" + d + ") * uFog.z))";
}

// Codes 1 and 2 pick the vertex colours (see ResolveSource); 0 keeps the named material uniform.
std::string ColorSrc(int src, const char* material) {
    if (src == 1) return "aDiffuse";
    if (src == 2) return "aSpecular";
    return material;
}

}  // namespace

std::string FFVertexSource(const FFKey& k) {
    std::string s = "#version 330 core\n" + VertexInputDeclarations() + kVertexHeader;
    s += "void main() {\n";
    if (k.pretransformed) {
        // xy are pixel positions mapped to NDC: with viewport (0, 0, 640, 480), x = 320 gives
        // ndc.x 0. Multiplying by w = 1 / aPos.w gives clip coordinates that divide back to ndc
        // and aPos.z, and a zero aPos.w reads as w 1.
        s += "  float w = aPos.w == 0.0 ? 1.0 : 1.0 / aPos.w;\n";
        s += "  vec2 ndc = vec2(2.0 * (aPos.x - uViewport.x) / uViewport.z - 1.0, 1.0 - 2.0 * (aPos.y - uViewport.y) / uViewport.w);\n";
        s += "  vec4 eye = vec4(0.0, 0.0, 0.0, 1.0);\n";
        s += "  gl_Position = vec4(ndc * w, aPos.z * w, w);\n";
        s += "  gl_Position.z -= uZBias * gl_Position.w;\n";
        s += "  vec3 n = vec3(0.0);\n";
    } else {
        // With two matrices b1 = 1 - b0, so weight 0.25 takes 0.25 of matrix 0 and 0.75 of matrix
        // 1; with three, the last weight is 1 - b0 - b1.
        if (k.blendMatrices) {
            s += "  float b0 = aWeights.x;\n";
            if (k.blendMatrices == 2) {
                s += "  float b1 = 1.0 - b0;\n";
                s += "  vec4 eye = b0 * (uWorldView[0] * vec4(aPos.xyz, 1.0)) + b1 * (uWorldView[1] * vec4(aPos.xyz, 1.0));\n";
                s += "  vec3 n = b0 * (uNormalMat[0] * aNormal) + b1 * (uNormalMat[1] * aNormal);\n";
            } else {
                s += "  float b1 = aWeights.y;\n  float b2 = 1.0 - b0 - b1;\n";
                s += "  vec4 eye = b0 * (uWorldView[0] * vec4(aPos.xyz, 1.0)) + b1 * (uWorldView[1] * vec4(aPos.xyz, 1.0))"
                     " + b2 * (uWorldView[2] * vec4(aPos.xyz, 1.0));\n";
                s += "  vec3 n = b0 * (uNormalMat[0] * aNormal) + b1 * (uNormalMat[1] * aNormal) + b2 * (uNormalMat[2] * aNormal);\n";
            }
        } else {
            s += "  vec4 eye = uWorldView[0] * vec4(aPos.xyz, 1.0);\n";
            s += "  vec3 n = uNormalMat[0] * aNormal;\n";
        }
        // Without normals n is zero, so lighting leaves only the emissive and ambient terms.
        if (!k.hasNormal) s += "  n = vec3(0.0);\n";
        if (k.normalizeNormals) s += "  if (dot(n, n) > 0.0) n = normalize(n);\n";
        // The bias is subtracted in clip units (times w), so it stays a constant depth offset
        // after the divide.
        s += "  gl_Position = uProj * eye;\n";
        s += "  gl_Position.z -= uZBias * gl_Position.w;\n";
    }
    // Direct3D's pixel centres sit half a pixel up and left of OpenGL's.
    s += "  gl_Position.xy += vec2(uPixelShift.x, -uPixelShift.y) * gl_Position.w;\n";

    // Colours.
    if (k.lighting) {
        // Material colours come from the material uniforms or the vertex colours, as ResolveSource
        // chose.
        s += "  vec4 cd = " + ColorSrc(k.diffuseSrc, "uMatDiffuse") + ";\n";
        s += "  vec4 ca = " + ColorSrc(k.ambientSrc, "uMatAmbient") + ";\n";
        s += "  vec4 cs = " + ColorSrc(k.specularSrc, "uMatSpecular") + ";\n";
        s += "  vec4 ce = " + ColorSrc(k.emissiveSrc, "uMatEmissive") + ";\n";
        s += "  vec3 la = vec3(0.0), ld = vec3(0.0), ls = vec3(0.0);\n";
        if (k.lightCount) {
            // Specular uses the half vector between the light direction (uLightDir points towards
            // the light) and toEye. A local viewer takes the direction to the vertex's eye point;
            // otherwise a fixed eye-space direction is used.
            s += "  vec3 toEye = " + std::string(k.localViewer ? "-normalize(eye.xyz)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
            s += "  for (int i = 0; i < " + N(k.lightCount) + "; ++i) {\n";
            s += "    vec3 L = uLightDir[i];\n";
            s += "    la += uLightAmbient[i].rgb;\n";
            s += "    float nl = dot(n, L);\n";
            s += "    if (nl > 0.0) {\n";
            s += "      ld += uLightDiffuse[i].rgb * nl;\n";
            s += "      vec3 H = normalize(L + toEye);\n";
            s += "      float nh = dot(n, H);\n";
            s += "      if (nh > 0.0 && uMatPower > 0.0) ls += uLightSpecular[i].rgb * pow(nh, uMatPower);\n";
            s += "    }\n  }\n";
        }
        // Diffuse sums emissive, ambient times global ambient, ambient times the lights' ambient,
        // and diffuse times N·L, clamped; its alpha is the diffuse source's.
        s += "  vDiffuse = vec4(clamp(ce.rgb + ca.rgb * uGlobalAmbient.rgb + ca.rgb * la + cd.rgb * ld, 0.0, 1.0), clamp(cd.a, 0.0, 1.0));\n";
        s += "  vSpecular = vec4(clamp(cs.rgb * ls, 0.0, 1.0), " + std::string(k.hasSpecular ? "aSpecular.a" : "1.0") + ");\n";
    } else {
        // Unlit vertices pass their colours through, defaulting to white diffuse and black
        // specular.
        s += "  vDiffuse = " + std::string(k.hasDiffuse ? "aDiffuse" : "vec4(1.0)") + ";\n";
        s += "  vSpecular = " + std::string(k.hasSpecular ? "aSpecular" : "vec4(0.0)") + ";\n";
    }

    // Texture coordinates.
    for (int i = 0; i < 4; ++i) {
        std::string out = "vTc" + N(i);
        // Stage i writes vTc i; stages that neither sample nor are bumped get zero.
        if (i >= k.stageCount || !(k.stages[i].samples || k.stages[i].bumpedBy)) {
            s += "  " + out + " = vec4(0.0);\n";
            continue;
        }
        const FFStageKey& st = k.stages[i];
        std::string in;
        switch (st.texGen) {
        case 1: in = "vec4(n, 1.0)"; break;
        case 2: in = "vec4(eye.xyz, 1.0)"; break;
        case 3: in = "vec4(reflect(normalize(eye.xyz), n), 1.0)"; break;
        // Without generation, the set's xy is used with z = 1 and w = 0, and (0, 0, 1, 0) when the
        // layout has no sets.
        default: in = k.texSets ? "vec4(aTex" + N(st.texSet) + ".xy, 1.0, 0.0)" : "vec4(0.0, 0.0, 1.0, 0.0)"; break;
        }
        if (st.ttffCount) s += "  " + out + " = uTexMat[" + N(i) + "] * " + in + ";\n";
        else s += "  " + out + " = " + in + ";\n";
        // A count of 1 keeps only x after the transform and resets the rest to (0, 0, 1).
        if (st.ttffCount == 1) s += "  " + out + ".yzw = vec3(0.0, 0.0, 1.0);\n";
    }

    // Fog.
    if (k.fogMode && !k.fogTable) {
        // Vertex fog uses eye-space |z|, while pre-transformed vertices take fog from specular
        // alpha; table fog and no fog write 1 here, and the fragment shader handles table fog.
        if (k.pretransformed) s += "  vFog = vSpecular.a;\n";
        else s += "  vFog = " + FogFactor(k.fogMode, "abs(eye.z)") + ";\n";
    } else {
        s += "  vFog = 1.0;\n";
    }

    // Point size.
    if (k.points) {
        s += "  float ps = " + std::string(k.hasPSize ? "aPSize" : "uPoint.x") + ";\n";
        if (k.pointScale) {
            s += "  float de = length(eye.xyz);\n";
            // Scaled size = viewport height × size × sqrt(1 / (A + B·d + C·d²)), with d the eye
            // distance; the result is then clamped between min and max.
            s += "  ps = uViewport.w * ps * sqrt(1.0 / (uPointScale.x + uPointScale.y * de + uPointScale.z * de * de));\n";
        }
        s += "  gl_PointSize = clamp(ps, uPoint.y, uPoint.z);\n";
    }
    s += "}\n";
    return s;
}

namespace {

// Complement is applied before alpha replication, so both modifiers give "(vec4(1.0) - x).aaaa".
std::string Arg(uint8_t a, int stage) {
    std::string v;
    switch (a & TA_SELECTMASK) {
    case TA_DIFFUSE: v = "vDiffuse"; break;
    case TA_CURRENT: v = "cur"; break;
    case TA_TEXTURE: v = "t" + N(stage); break;
    case TA_TFACTOR: v = "uTFactor"; break;
    case TA_SPECULAR: v = "vSpecular"; break;
    case TA_TEMP: v = "tmp"; break;
    default: v = "cur"; break;
    }
    if (a & TA_COMPLEMENT) v = "(vec4(1.0) - " + v + ")";
    if (a & TA_ALPHAREPLICATE) v = v + ".aaaa";
    return v;
}

// Returns a vec4 expression, and only MULTIPLYADD and LERP use a0. DOTPRODUCT3 is 4·dot(a1 - 0.5,
// a2 - 0.5) replicated, so white with white gives 3, later clamped to 1. Unlisted ops, DISABLE
// included, leave cur unchanged.
std::string OpExpr(uint8_t op, const std::string& a0, const std::string& a1, const std::string& a2, int stage) {
    std::string tex = "t" + N(stage);
    switch (op) {
    case TOP_SELECTARG1: return a1;
    case TOP_SELECTARG2: return a2;
    case TOP_MODULATE: return a1 + " * " + a2;
    case TOP_MODULATE2X: return "2.0 * " + a1 + " * " + a2;
    case TOP_MODULATE4X: return "4.0 * " + a1 + " * " + a2;
    case TOP_ADD: return a1 + " + " + a2;
    case TOP_ADDSIGNED: return a1 + " + " + a2 + " - vec4(0.5)";
    case TOP_ADDSIGNED2X: return "2.0 * (" + a1 + " + " + a2 + " - vec4(0.5))";
    case TOP_SUBTRACT: return a1 + " - " + a2;
    case TOP_ADDSMOOTH: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case TOP_BLENDDIFFUSEALPHA: return "mix(" + a2 + ", " + a1 + ", vDiffuse.a)";
    case TOP_BLENDTEXTUREALPHA: return "mix(" + a2 + ", " + a1 + ", " + tex + ".a)";
    case TOP_BLENDFACTORALPHA: return "mix(" + a2 + ", " + a1 + ", uTFactor.a)";
    case TOP_BLENDTEXTUREALPHAPM: return a1 + " + " + a2 + " * (1.0 - " + tex + ".a)";
    case TOP_BLENDCURRENTALPHA: return "mix(" + a2 + ", " + a1 + ", cur.a)";
    case TOP_MODULATEALPHA_ADDCOLOR: return a1 + " + " + a1 + ".aaaa * " + a2;
    case TOP_MODULATECOLOR_ADDALPHA: return a1 + " * " + a2 + " + " + a1 + ".aaaa";
    case TOP_MODULATEINVALPHA_ADDCOLOR: return "(vec4(1.0) - " + a1 + ".aaaa) * " + a2 + " + " + a1;
    case TOP_MODULATEINVCOLOR_ADDALPHA: return "(vec4(1.0) - " + a1 + ") * " + a2 + " + " + a1 + ".aaaa";
    case TOP_DOTPRODUCT3: return "vec4(4.0 * dot(" + a1 + ".rgb - vec3(0.5), " + a2 + ".rgb - vec3(0.5)))";
    case TOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
    case TOP_LERP: return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default: return "cur";
    }
}

// CMP_ALWAYS and unknown values give true.
std::string CompareExpr(uint8_t f, const std::string& a, const std::string& b) {
    switch (f) {
    case CMP_NEVER: return "false";
    case CMP_LESS: return a + " < " + b;
    case CMP_EQUAL: return a + " == " + b;
    case CMP_LESSEQUAL: return a + " <= " + b;
    case CMP_GREATER: return a + " > " + b;
    case CMP_NOTEQUAL: return a + " != " + b;
    case CMP_GREATEREQUAL: return a + " >= " + b;
    default: return "true";
    }
}

}  // namespace

std::string FFFragmentSource(const FFKey& k) {
    std::string s = "#version 330 core\n";
    s += "in vec4 vDiffuse;\nin vec4 vSpecular;\nin vec4 vTc0, vTc1, vTc2, vTc3;\nin float vFog;\n";
    s += "uniform sampler2D uTex[4];\nuniform vec4 uTFactor;\nuniform vec4 uFogColor;\nuniform vec3 uFog;\n";
    s += "uniform int uAlphaRef;\nuniform vec4 uBumpMat[4];\n";
    s += "out vec4 oColor;\n";
    s += "void main() {\n";
    // cur starts as the vertex diffuse colour and tmp as zero; bump stays zero until a bump-map
    // stage writes it.
    s += "  vec4 cur = vDiffuse;\n  vec4 tmp = vec4(0.0);\n";
    s += "  vec2 bump = vec2(0.0);\n";
    for (int i = 0; i < k.stageCount; ++i) {
        const FFStageKey& st = k.stages[i];
        std::string tc = "vTc" + N(i);
        std::string t = "t" + N(i);
        if (st.samples) {
            std::string coord;
            // Point sprites sample at gl_PointCoord. Projected coordinates divide xy by the last
            // counted component, so a count of 3 divides by index 2.
            if (k.pointSprite) coord = "gl_PointCoord";
            else if (st.projected) coord = tc + ".xy / " + tc + "[" + N(st.ttffCount - 1) + "]";
            else coord = tc + ".xy";
            if (st.bumpedBy) coord = "(" + coord + " + bump)";
            s += "  vec4 " + t + " = texture(uTex[" + N(i) + "], " + coord + ");\n";
        } else {
            // A stage that does not sample reads its texture as white.
            s += "  vec4 " + t + " = vec4(1.0);\n";
        }
        // A bump-map stage only fills bump from its texture's red and green through its uBumpMat
        // entry, leaving cur and tmp unchanged; the next stage adds bump to its coordinates.
        if (st.colorOp == TOP_BUMPENVMAP) {
            // (du, dv) through this stage's matrix offsets the next stage's coordinates.
            s += "  bump = vec2(uBumpMat[" + N(i) + "].x * " + t + ".r + uBumpMat[" + N(i) + "].z * " + t + ".g, uBumpMat[" + N(i) +
                 "].y * " + t + ".r + uBumpMat[" + N(i) + "].w * " + t + ".g);\n";
            continue;
        }
        std::string target = st.resultTemp ? "tmp" : "cur";
        std::string c = OpExpr(st.colorOp, Arg(st.colorArg[0], i), Arg(st.colorArg[1], i), Arg(st.colorArg[2], i), i);
        std::string a;
        // With alpha disabled the stage keeps cur's alpha, even when it writes tmp.
        if (st.alphaOp == TOP_DISABLE) a = "cur.a";
        else a = "(" + OpExpr(st.alphaOp, Arg(st.alphaArg[0], i), Arg(st.alphaArg[1], i), Arg(st.alphaArg[2], i), i) + ").a";
        // Colour and alpha both read the values from before this stage writes, and each is clamped
        // to 0..1.
        s += "  {\n    vec3 c = clamp((" + c + ").rgb, 0.0, 1.0);\n    float a = clamp(" + a + ", 0.0, 1.0);\n";
        s += "    " + target + " = vec4(c, a);\n  }\n";
    }
    // Specular is added after every stage and before fog.
    if (k.specularEnable) s += "  cur.rgb = clamp(cur.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    if (k.fogMode) {
        if (k.fogTable) {
            // Table fog measures distance as 1/w under a perspective projection and as window
            // depth otherwise.
            std::string d = k.fogTableW ? "(1.0 / gl_FragCoord.w)" : "gl_FragCoord.z";
            s += "  float f = " + FogFactor(k.fogMode, d) + ";\n";
        } else {
            s += "  float f = clamp(vFog, 0.0, 1.0);\n";
        }
        // f = 1 keeps the colour and f = 0 gives the fog colour.
        s += "  cur.rgb = mix(uFogColor.rgb, cur.rgb, f);\n";
    }
    if (k.alphaFunc) {
        // Alpha is rounded to 0..255 before it is compared with the integer reference, so 0.5
        // becomes floor(128.0) = 128; pixels that fail are discarded.
        s += "  int ai = int(floor(cur.a * 255.0 + 0.5));\n";
        s += "  if (!(" + CompareExpr(k.alphaFunc, "ai", "uAlphaRef") + ")) discard;\n";
    }
    s += "  oColor = cur;\n}\n";
    return s;
}

}  // namespace gfx
