// Values, records and result codes of the graphics device. The numbering follows the
// Direct3D 8 numbering the game was written against (model files store render-state
// numbers, logs print result codes), but every name here is our own.
#pragma once
#include <cstdint>

#include "platform/d3dx/dxmath.h"

namespace gfx {

using HRESULT = int32_t;
using DWORD = uint32_t;
using COLOR = uint32_t;   // 0xAARRGGBB

// ---- result codes -------------------------------------------------------------------
constexpr HRESULT OK = 0;
// Every error code has its top bit set, so as a signed 32-bit value it is negative, which is all
// Failed tests.
constexpr HRESULT ERR_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT ERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT ERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT ERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT ERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
constexpr HRESULT ERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT ERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
// OK and any positive value count as success; only negative values fail.
inline bool Failed(HRESULT hr) { return hr < 0; }
inline bool Succeeded(HRESULT hr) { return hr >= 0; }

// ---- render states (SetRenderState) ----------------------------------------------------
enum RenderState : uint32_t {
    // Each value is an index into a render-state table of kRenderStateCount words; numbers between
    // the named ones have no name here, and the highest named one is 171.
    RS_ZENABLE = 7, RS_FILLMODE = 8, RS_SHADEMODE = 9, RS_LINEPATTERN = 10,
    RS_ZWRITEENABLE = 14, RS_ALPHATESTENABLE = 15, RS_LASTPIXEL = 16,
    RS_SRCBLEND = 19, RS_DESTBLEND = 20, RS_CULLMODE = 22, RS_ZFUNC = 23,
    RS_ALPHAREF = 24, RS_ALPHAFUNC = 25, RS_DITHERENABLE = 26, RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28, RS_SPECULARENABLE = 29, RS_ZVISIBLE = 30,
    RS_FOGCOLOR = 34, RS_FOGTABLEMODE = 35, RS_FOGSTART = 36, RS_FOGEND = 37, RS_FOGDENSITY = 38,
    RS_EDGEANTIALIAS = 40, RS_ZBIAS = 47, RS_RANGEFOGENABLE = 48,
    RS_STENCILENABLE = 52, RS_STENCILFAIL = 53, RS_STENCILZFAIL = 54, RS_STENCILPASS = 55,
    RS_STENCILFUNC = 56, RS_STENCILREF = 57, RS_STENCILMASK = 58, RS_STENCILWRITEMASK = 59,
    RS_TEXTUREFACTOR = 60,
    // The eight wrap states are consecutive, so RS_WRAP0 + n reaches wrap state n.
    RS_WRAP0 = 128, RS_WRAP1 = 129, RS_WRAP2 = 130, RS_WRAP3 = 131,
    RS_WRAP4 = 132, RS_WRAP5 = 133, RS_WRAP6 = 134, RS_WRAP7 = 135,
    RS_CLIPPING = 136, RS_LIGHTING = 137, RS_AMBIENT = 139, RS_FOGVERTEXMODE = 140,
    RS_COLORVERTEX = 141, RS_LOCALVIEWER = 142, RS_NORMALIZENORMALS = 143,
    RS_DIFFUSEMATERIALSOURCE = 145, RS_SPECULARMATERIALSOURCE = 146,
    RS_AMBIENTMATERIALSOURCE = 147, RS_EMISSIVEMATERIALSOURCE = 148,
    RS_VERTEXBLEND = 151, RS_CLIPPLANEENABLE = 152, RS_SOFTWAREVERTEXPROCESSING = 153,
    RS_POINTSIZE = 154, RS_POINTSIZE_MIN = 155, RS_POINTSPRITEENABLE = 156,
    RS_POINTSCALEENABLE = 157, RS_POINTSCALE_A = 158, RS_POINTSCALE_B = 159, RS_POINTSCALE_C = 160,
    RS_MULTISAMPLEANTIALIAS = 161, RS_MULTISAMPLEMASK = 162, RS_PATCHEDGESTYLE = 163,
    RS_PATCHSEGMENTS = 164, RS_DEBUGMONITORTOKEN = 165, RS_POINTSIZE_MAX = 166,
    RS_INDEXEDVERTEXBLENDENABLE = 167, RS_COLORWRITEENABLE = 168, RS_TWEENFACTOR = 170,
    RS_BLENDOP = 171,
};
// Render states are stored in a table of this many words; a number at or beyond it is refused.
constexpr uint32_t kRenderStateCount = 256;

// Float-valued states travel as the bits of the float.
inline DWORD FloatBits(float f) { union { float f; DWORD d; } u; u.f = f; return u.d; }
// Inverse of FloatBits: a value that goes through FloatBits and then BitsFloat keeps the same
// bits.
inline float BitsFloat(DWORD d) { union { float f; DWORD d; } u; u.d = d; return u.f; }

// Starts at 1, so 0 is not a comparison; the rest count up, ending with CMP_ALWAYS = 8.
enum Compare : DWORD { CMP_NEVER = 1, CMP_LESS, CMP_EQUAL, CMP_LESSEQUAL, CMP_GREATER, CMP_NOTEQUAL, CMP_GREATEREQUAL, CMP_ALWAYS };
// Blend factors run from 1 to 13 in the order listed.
enum Blend : DWORD {
    BLEND_ZERO = 1, BLEND_ONE, BLEND_SRCCOLOR, BLEND_INVSRCCOLOR, BLEND_SRCALPHA, BLEND_INVSRCALPHA,
    BLEND_DESTALPHA, BLEND_INVDESTALPHA, BLEND_DESTCOLOR, BLEND_INVDESTCOLOR, BLEND_SRCALPHASAT,
    BLEND_BOTHSRCALPHA, BLEND_BOTHINVSRCALPHA,
};
enum BlendOp : DWORD { BLENDOP_ADD = 1, BLENDOP_SUBTRACT, BLENDOP_REVSUBTRACT, BLENDOP_MIN, BLENDOP_MAX };
enum Cull : DWORD { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum Fill : DWORD { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum Shade : DWORD { SHADE_FLAT = 1, SHADE_GOURAUD = 2, SHADE_PHONG = 3 };
// Unlike most enums here, it starts at 0, with FOG_NONE.
enum FogMode : DWORD { FOG_NONE = 0, FOG_EXP = 1, FOG_EXP2 = 2, FOG_LINEAR = 3 };
enum MaterialSource : DWORD { MCS_MATERIAL = 0, MCS_COLOR1 = 1, MCS_COLOR2 = 2 };
enum VertexBlend : DWORD { VBF_DISABLE = 0, VBF_1WEIGHTS = 1, VBF_2WEIGHTS = 2, VBF_3WEIGHTS = 3 };
enum ZBufferType : DWORD { ZB_FALSE = 0, ZB_TRUE = 1, ZB_USEW = 2 };
// Stencil operations run from 1 (KEEP) to 8 (DECR).
enum StencilOp : DWORD { STENCILOP_KEEP = 1, STENCILOP_ZERO, STENCILOP_REPLACE, STENCILOP_INCRSAT, STENCILOP_DECRSAT, STENCILOP_INVERT, STENCILOP_INCR, STENCILOP_DECR };
// Largest ZBIAS value that has an effect; larger values act as this.
constexpr DWORD kMaxZBias = 16;

// ---- texture stage states (SetTextureStageState) --------------------------------------------
enum TextureStageState : uint32_t {
    // Each value indexes a per-stage table of kStageStateCount words; 12 has no name, and the
    // highest named one is 28.
    TSS_COLOROP = 1, TSS_COLORARG1 = 2, TSS_COLORARG2 = 3, TSS_ALPHAOP = 4, TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6, TSS_BUMPENVMAT00 = 7, TSS_BUMPENVMAT01 = 8, TSS_BUMPENVMAT10 = 9,
    TSS_BUMPENVMAT11 = 10, TSS_TEXCOORDINDEX = 11, TSS_ADDRESSU = 13, TSS_ADDRESSV = 14,
    TSS_BORDERCOLOR = 15, TSS_MAGFILTER = 16, TSS_MINFILTER = 17, TSS_MIPFILTER = 18,
    TSS_MIPMAPLODBIAS = 19, TSS_MAXMIPLEVEL = 20, TSS_MAXANISOTROPY = 21, TSS_BUMPENVLSCALE = 22,
    TSS_BUMPENVLOFFSET = 23, TSS_TEXTURETRANSFORMFLAGS = 24, TSS_ADDRESSW = 25, TSS_COLORARG0 = 26,
    TSS_ALPHAARG0 = 27, TSS_RESULTARG = 28,
};
constexpr uint32_t kStageStateCount = 32;   // table size per stage
constexpr uint32_t kMaxStages = 8;          // stages that can be set and read back
constexpr uint32_t kDrawStages = 4;         // stages the pipeline draws with (0..3)

// Operations run from 1 to 26. TexOpCap maps each one to bit op−1, so TOP_DISABLE is bit 0 and
// TOP_LERP is bit 25.
enum TextureOp : DWORD {
    TOP_DISABLE = 1, TOP_SELECTARG1, TOP_SELECTARG2, TOP_MODULATE, TOP_MODULATE2X, TOP_MODULATE4X,
    TOP_ADD, TOP_ADDSIGNED, TOP_ADDSIGNED2X, TOP_SUBTRACT, TOP_ADDSMOOTH, TOP_BLENDDIFFUSEALPHA,
    TOP_BLENDTEXTUREALPHA, TOP_BLENDFACTORALPHA, TOP_BLENDTEXTUREALPHAPM, TOP_BLENDCURRENTALPHA,
    TOP_PREMODULATE, TOP_MODULATEALPHA_ADDCOLOR, TOP_MODULATECOLOR_ADDALPHA,
    TOP_MODULATEINVALPHA_ADDCOLOR, TOP_MODULATEINVCOLOR_ADDALPHA, TOP_BUMPENVMAP,
    TOP_BUMPENVMAPLUMINANCE, TOP_DOTPRODUCT3, TOP_MULTIPLYADD, TOP_LERP,
};
// Stage arguments and their modifiers.
enum : DWORD {
    // An argument holds a selector in the low four bits, ORed with modifiers; TA_TEXTURE |
    // TA_COMPLEMENT is 0x12, and 0x12 & TA_SELECTMASK gives 2, the texture.
    TA_SELECTMASK = 0x0F, TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2, TA_TFACTOR = 3,
    TA_SPECULAR = 4, TA_TEMP = 5, TA_COMPLEMENT = 0x10, TA_ALPHAREPLICATE = 0x20,
};
// TSS_TEXCOORDINDEX: the coordinate set in the low word, generation in the high word.
enum : DWORD {
    // For example, TCI_CAMERASPACENORMAL | 1 is 0x10001: coordinate set 1, generated from the
    // camera-space normal.
    TCI_PASSTHRU = 0x00000, TCI_CAMERASPACENORMAL = 0x10000, TCI_CAMERASPACEPOSITION = 0x20000,
    TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
};
// TTFF_PROJECTED is a separate bit ORed onto a count; TTFF_COUNT3 | TTFF_PROJECTED is 259.
enum TextureTransformFlags : DWORD { TTFF_DISABLE = 0, TTFF_COUNT1 = 1, TTFF_COUNT2 = 2, TTFF_COUNT3 = 3, TTFF_COUNT4 = 4, TTFF_PROJECTED = 256 };
enum TextureAddress : DWORD { TADDRESS_WRAP = 1, TADDRESS_MIRROR, TADDRESS_CLAMP, TADDRESS_BORDER, TADDRESS_MIRRORONCE };
enum TextureFilter : DWORD { TEXF_NONE = 0, TEXF_POINT, TEXF_LINEAR, TEXF_ANISOTROPIC, TEXF_FLATCUBIC, TEXF_GAUSSIANCUBIC };

// ---- transforms ------------------------------------------------------------------------
enum TransformType : uint32_t {
    // The texture transforms are consecutive from 16, so TS_TEXTURE0 + n (n up to 7) reaches stage
    // n's matrix.
    TS_VIEW = 2, TS_PROJECTION = 3,
    TS_TEXTURE0 = 16, TS_TEXTURE1, TS_TEXTURE2, TS_TEXTURE3, TS_TEXTURE4, TS_TEXTURE5, TS_TEXTURE6, TS_TEXTURE7,
    TS_WORLD = 256, TS_WORLD1 = 257, TS_WORLD2 = 258, TS_WORLD3 = 259,
};
// TS_WORLDMATRIX(0) equals TS_WORLD and TS_WORLDMATRIX(3) equals TS_WORLD3; n is not range-checked
// here.
inline constexpr uint32_t TS_WORLDMATRIX(uint32_t n) { return 256 + n; }
using Matrix = dx::Matrix;

// ---- primitives and vertex formats ----------------------------------------------------
enum PrimitiveType : uint32_t {
    // Numbering starts at 1; VertexCountFor gives 0 for any type it does not know.
    PT_POINTLIST = 1, PT_LINELIST = 2, PT_LINESTRIP = 3, PT_TRIANGLELIST = 4, PT_TRIANGLESTRIP = 5, PT_TRIANGLEFAN = 6,
};
// Vertices a primitive count needs (0 for an unknown type).
uint32_t VertexCountFor(PrimitiveType type, uint32_t primitiveCount);

// Flexible vertex format bits. A vertex shader handle set with SetVertexShader is either such a
// format (bit 0 clear) or a handle from CreateVertexShader (bit 0 set).
enum : DWORD {
    // The position kind is a masked value, not a single bit: FVF_XYZB1 (0x006) shares bit 0x004
    // with FVF_XYZRHW, so test with (fvf & FVF_POSITION_MASK) == FVF_XYZRHW rather than fvf &
    // FVF_XYZRHW.
    FVF_XYZ = 0x002, FVF_XYZRHW = 0x004, FVF_XYZB1 = 0x006, FVF_XYZB2 = 0x008, FVF_XYZB3 = 0x00A,
    FVF_POSITION_MASK = 0x00E, FVF_NORMAL = 0x010, FVF_PSIZE = 0x020, FVF_DIFFUSE = 0x040,
    // The texture set count is (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT, so FVF_TEX2 gives
    // 2.
    FVF_SPECULAR = 0x080, FVF_TEXCOUNT_MASK = 0xF00, FVF_TEXCOUNT_SHIFT = 8,
    FVF_TEX0 = 0x000, FVF_TEX1 = 0x100, FVF_TEX2 = 0x200, FVF_TEX3 = 0x300, FVF_TEX4 = 0x400,
};
// Bytes per vertex of a format (two-component texture coordinates); 0 for a format we cannot draw.
uint32_t FvfStride(DWORD fvf);

// A vertex declaration for CreateVertexShader: which stream feeds which input register.
// Registers: 0 position, 1 blend weights, 3 normal, 5 diffuse, 6 specular, 7.. texture sets.
enum VertexRegister : uint8_t { VREG_POSITION = 0, VREG_BLENDWEIGHT = 1, VREG_NORMAL = 3, VREG_PSIZE = 4, VREG_DIFFUSE = 5, VREG_SPECULAR = 6, VREG_TEXCOORD0 = 7 };
// FLOAT1..FLOAT4 hold one to four floats, and COLOR is one packed 32-bit value.
enum VertexDataType : uint8_t { VDT_FLOAT1 = 0, VDT_FLOAT2, VDT_FLOAT3, VDT_FLOAT4, VDT_COLOR };
// Fields are stored as bytes, so each enum value must fit in eight bits.
struct VertexElement {
    uint8_t stream = 0;
    uint8_t reg = 0;     // VertexRegister
    uint8_t type = 0;    // VertexDataType
};
// A stream number must be 0 or 1.
constexpr uint32_t kMaxStreams = 2;

// ---- resources ----------------------------------------------------------------------------
enum Format : uint32_t {
    // Depth, index and block-compressed formats share one enum with the color formats, so the
    // value alone tells the kind.
    FMT_UNKNOWN = 0, FMT_R8G8B8 = 20, FMT_A8R8G8B8 = 21, FMT_X8R8G8B8 = 22, FMT_R5G6B5 = 23,
    FMT_X1R5G5B5 = 24, FMT_A1R5G5B5 = 25, FMT_A4R4G4B4 = 26, FMT_A8 = 28, FMT_L8 = 50, FMT_A8L8 = 51,
    FMT_V8U8 = 60, FMT_D32 = 71, FMT_D15S1 = 73, FMT_D24S8 = 75, FMT_D16 = 80, FMT_D24X8 = 77,
    FMT_D24X4S4 = 79, FMT_INDEX16 = 101, FMT_INDEX32 = 102,
    FMT_DXT1 = 0x31545844, FMT_DXT2 = 0x32545844, FMT_DXT3 = 0x33545844, FMT_DXT4 = 0x34545844, FMT_DXT5 = 0x35545844,
};
// Bytes per texel (0 for block-compressed and unknown formats).
uint32_t FormatBytes(Format f);
// Block formats report 0 from FormatBytes, so their sizes must come from LevelPitch and LevelSize.
bool IsBlockFormat(Format f);
// Bytes of one row of a level (a row of 4x4 blocks for compressed formats) and of the level.
uint32_t LevelPitch(Format f, uint32_t width);
uint32_t LevelSize(Format f, uint32_t width, uint32_t height);

// Pools are exclusive values, not bits.
enum Pool : uint32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2, POOL_SCRATCH = 3 };
// Usage values are single bits, ORed together.
enum : DWORD {
    USAGE_RENDERTARGET = 0x1, USAGE_DEPTHSTENCIL = 0x2, USAGE_WRITEONLY = 0x8, USAGE_SOFTWAREPROCESSING = 0x10,
    USAGE_DONOTCLIP = 0x20, USAGE_POINTS = 0x40, USAGE_DYNAMIC = 0x200,
};
enum : DWORD { LOCK_READONLY = 0x10, LOCK_NOSYSLOCK = 0x800, LOCK_NOOVERWRITE = 0x1000, LOCK_DISCARD = 0x2000 };
// Clear flags combine; CLEAR_TARGET | CLEAR_ZBUFFER is 3.
enum : DWORD { CLEAR_TARGET = 0x1, CLEAR_ZBUFFER = 0x2, CLEAR_STENCIL = 0x4 };
// Resource types run from 1 to 7 in the order listed.
enum ResourceType : uint32_t { RTYPE_SURFACE = 1, RTYPE_VOLUME, RTYPE_TEXTURE, RTYPE_VOLUMETEXTURE, RTYPE_CUBETEXTURE, RTYPE_VERTEXBUFFER, RTYPE_INDEXBUFFER };

// Signed edges, all zero by default.
struct Rect { int32_t left = 0, top = 0, right = 0, bottom = 0; };
// The pitch is signed and in bytes per row; pBits stays null until a lock fills it.
struct LockedRect { int32_t Pitch = 0; void* pBits = nullptr; };
struct SurfaceDesc {
    Format format = FMT_UNKNOWN;
    ResourceType type = RTYPE_SURFACE;
    DWORD usage = 0;
    Pool pool = POOL_DEFAULT;
    uint32_t size = 0;
    uint32_t width = 0, height = 0;
};
struct BufferDesc {
    // fvf is presumably relevant only to vertex buffers, and format only to index buffers.
    Format format = FMT_UNKNOWN;   // FMT_INDEX16 / FMT_INDEX32 for index buffers
    DWORD usage = 0;
    Pool pool = POOL_DEFAULT;
    uint32_t size = 0;
    DWORD fvf = 0;
};

// ---- viewport, lights, material ---------------------------------------------------------------
// Origin top-left, in pixels of the render target.
struct Viewport {
    // By default the area is empty, with a depth range of 0 to 1.
    DWORD X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0.0f, MaxZ = 1.0f;
};
// Components are floats; the default is all zero, including alpha.
struct ColorValue { float r = 0, g = 0, b = 0, a = 0; };
struct Material {
    ColorValue Diffuse, Ambient, Specular, Emissive;
    // The specular exponent, 0 by default.
    float Power = 0.0f;
};
enum LightType : uint32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };
struct Light {
    // A default light is directional, with every color and number at zero.
    LightType Type = LIGHT_DIRECTIONAL;
    ColorValue Diffuse, Specular, Ambient;
    dx::Vector3 Position, Direction;
    float Range = 0, Falloff = 0, Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0, Theta = 0, Phi = 0;
};
// Eight lights is the upper bound on light indices.
constexpr uint32_t kMaxLights = 8;

// ---- device creation -------------------------------------------------------------------------
enum DeviceType : uint32_t { DEVTYPE_HAL = 1, DEVTYPE_REF = 2 };
// Creation flags are single bits, ORed together.
enum : DWORD {
    CREATE_MULTITHREADED = 0x4, CREATE_PUREDEVICE = 0x10, CREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
    CREATE_HARDWARE_VERTEXPROCESSING = 0x40, CREATE_MIXED_VERTEXPROCESSING = 0x80,
};
enum SwapEffect : uint32_t { SWAPEFFECT_DISCARD = 1, SWAPEFFECT_FLIP = 2, SWAPEFFECT_COPY = 3 };
// Only the no-multisampling value is named.
enum MultisampleType : uint32_t { MULTISAMPLE_NONE = 0 };

struct DisplayMode {
    uint32_t Width = 0, Height = 0, RefreshRate = 0;
    Format format = FMT_UNKNOWN;
};

// Every field defaults to zero or its first value; Windowed and EnableAutoDepthStencil are int
// flags, where nonzero means on.
struct PresentParameters {
    uint32_t BackBufferWidth = 0, BackBufferHeight = 0;
    Format BackBufferFormat = FMT_UNKNOWN;
    uint32_t BackBufferCount = 0;
    MultisampleType MultiSampleType = MULTISAMPLE_NONE;
    SwapEffect swapEffect = SWAPEFFECT_DISCARD;
    // An untyped window handle, null by default.
    void* hDeviceWindow = nullptr;     // plat::HWND
    int Windowed = 0;
    int EnableAutoDepthStencil = 0;
    Format AutoDepthStencilFormat = FMT_UNKNOWN;
    DWORD Flags = 0;
    uint32_t FullScreen_RefreshRateInHz = 0;
    uint32_t FullScreen_PresentationInterval = 0;
};

struct AdapterIdentifier {
    // Zero-filled, so an unset name reads as an empty, terminated string.
    char Driver[512] = {};
    char Description[512] = {};
    uint32_t VendorId = 0, DeviceId = 0;
};

// Capability bits we report (see caps.h for the values chosen).
enum : DWORD {
    // Capability masks combine with OR; each group's bits only mean something within its own Caps
    // field.
    DEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000,
    CAPS2_CANRENDERWINDOWED = 0x00080000,
    PTEXTURECAPS_PERSPECTIVE = 0x1, PTEXTURECAPS_POW2 = 0x2, PTEXTURECAPS_ALPHA = 0x4,
    PTEXTURECAPS_ALPHAPALETTE = 0x80, PTEXTURECAPS_MIPMAP = 0x4000, PTEXTURECAPS_PROJECTED = 0x400,
    PRASTERCAPS_DITHER = 0x1, PRASTERCAPS_ZTEST = 0x10, PRASTERCAPS_FOGVERTEX = 0x80,
    PRASTERCAPS_FOGTABLE = 0x100, PRASTERCAPS_ANTIALIASEDGES = 0x1000, PRASTERCAPS_MIPMAPLODBIAS = 0x2000,
    PRASTERCAPS_ZBIAS = 0x4000, PRASTERCAPS_FOGRANGE = 0x10000,
    PMISCCAPS_CULLNONE = 0x10, PMISCCAPS_CULLCW = 0x20, PMISCCAPS_CULLCCW = 0x40,
    PMISCCAPS_BLENDOP = 0x800,
    FVFCAPS_PSIZE = 0x00100000,
};
// TextureOpCaps bit of an operation.
inline constexpr DWORD TexOpCap(TextureOp op) { return 1u << (static_cast<DWORD>(op) - 1u); }

// Every capability defaults to zero, so nothing is reported until a backend fills the structure.
struct Caps {
    DeviceType deviceType = DEVTYPE_HAL;
    uint32_t AdapterOrdinal = 0;
    DWORD Caps2 = 0;
    DWORD DevCaps = 0;
    DWORD PrimitiveMiscCaps = 0;
    DWORD RasterCaps = 0;
    DWORD ZCmpCaps = 0, SrcBlendCaps = 0, DestBlendCaps = 0, AlphaCmpCaps = 0;
    DWORD ShadeCaps = 0, TextureCaps = 0, TextureFilterCaps = 0, TextureAddressCaps = 0;
    uint32_t MaxTextureWidth = 0, MaxTextureHeight = 0;
    // A bit set from TexOpCap for each supported texture operation.
    DWORD TextureOpCaps = 0;
    uint32_t MaxTextureBlendStages = 0, MaxSimultaneousTextures = 0;
    DWORD VertexProcessingCaps = 0;
    uint32_t MaxActiveLights = 0, MaxUserClipPlanes = 0, MaxVertexBlendMatrices = 0;
    // The only float field; it holds the point size itself, not a bit mask.
    float MaxPointSize = 0;
    uint32_t MaxPrimitiveCount = 0, MaxVertexIndex = 0, MaxStreams = 0, MaxStreamStride = 0;
    DWORD FVFCaps = 0;
    // Shader versions default to 0.
    DWORD VertexShaderVersion = 0, PixelShaderVersion = 0;
};

}  // namespace gfx
