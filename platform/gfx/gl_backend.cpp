// The OpenGL backend: an SDL window's GL context (3.3 core with clip control, or 4.5), the
// back buffer as an off-screen framebuffer presented with one flipped blit, and the fixed-function
// pipeline as generated programs (ff_shader.h).
//
// Direct3D conventions on GL: clip control with the upper-left origin and depth 0..1, so that
// projection matrices work unchanged and framebuffer row 0 is the top of the picture;
// front faces are clockwise; matrices are uploaded in their memory order (M * v in GLSL is v x M).
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/gfx/backend.h"
#include "platform/gfx/ff_shader.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/window.h"

namespace gfx {

namespace {

void Log(const std::string& s) { plat::DebugOutput(s.c_str()); }

// Reads a packed colour as alpha in bits 24-31, red in 16-23, green in 8-15 and blue in 0-7, each
// divided by 255. For example, 0x80FF0000 gives r 1, g 0, b 0 and a 128/255, about 0.502.
ColorValue Unpack(COLOR c) {
    return ColorValue{((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, (c >> 24) / 255.0f};
}

// Any value not listed, CMP_ALWAYS among them, gives GL_ALWAYS. The render-state callers first
// pass the value through EffectiveCompare, so an undefined comparison has already become that
// state's default.
GLenum CompareGL(DWORD f) {
    switch (f) {
    case CMP_NEVER: return GL_NEVER;
    case CMP_LESS: return GL_LESS;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_LESSEQUAL: return GL_LEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    case CMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Unlisted factors map to GL_ONE, the two BOTH factors among them. ApplyBlend replaces both GL
// factors itself when the source state holds one of those.
GLenum BlendGL(DWORD b) {
    switch (b) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// The saturating increment and decrement are GL_INCR and GL_DECR, which clamp at 0 and 255 on the
// 8-bit stencil. The plain ones are the wrapping variants. An unknown operation keeps the stored
// value.
GLenum StencilOpGL(DWORD op) {
    switch (op) {
    case STENCILOP_ZERO: return GL_ZERO;
    case STENCILOP_REPLACE: return GL_REPLACE;
    case STENCILOP_INCRSAT: return GL_INCR;
    case STENCILOP_DECRSAT: return GL_DECR;
    case STENCILOP_INVERT: return GL_INVERT;
    case STENCILOP_INCR: return GL_INCR_WRAP;
    case STENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

// Mirror-once is drawn as clamp to edge. Wrap and any unknown mode repeat.
GLenum AddressGL(DWORD a) {
    switch (a) {
    case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP: case TADDRESS_MIRRORONCE: return GL_CLAMP_TO_EDGE;
    case TADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// A triangle list and any unknown primitive type both draw as GL_TRIANGLES.
GLenum PrimitiveGL(PrimitiveType t) {
    switch (t) {
    case PT_POINTLIST: return GL_POINTS;
    case PT_LINELIST: return GL_LINES;
    case PT_LINESTRIP: return GL_LINE_STRIP;
    case PT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case PT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// How one device format is stored and uploaded. The swizzle is applied once, when the texture is
// created. For compressed formats only internal is used, and format and type stay zero.
struct TexFormatGL {
    GLenum internal = 0, format = 0, type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool compressed = false;
};

// Returns false for a format GL cannot hold and leaves *out untouched. Flush relies on this to
// treat a stage with such a texture as having none. With GL_BGRA and the REV packed types, a
// little-endian ARGB word reaches matching channels without any swizzle.
bool FormatGL(Format f, TexFormatGL* out) {
    TexFormatGL g;
    switch (f) {
    case FMT_A8R8G8B8: g.internal = GL_RGBA8; g.format = GL_BGRA; g.type = GL_UNSIGNED_INT_8_8_8_8_REV; break;
    // The X formats keep their unused bits in storage, and the alpha swizzle to one makes them
    // read as opaque.
    case FMT_X8R8G8B8: g.internal = GL_RGBA8; g.format = GL_BGRA; g.type = GL_UNSIGNED_INT_8_8_8_8_REV; g.swizzle[3] = GL_ONE; break;
    case FMT_R8G8B8: g.internal = GL_RGB8; g.format = GL_BGR; g.type = GL_UNSIGNED_BYTE; break;
    // The 5_6_5 packed type puts red in the high bits, which is the Direct3D layout, so GL_RGB
    // needs no red-blue swap.
    case FMT_R5G6B5: g.internal = GL_RGB8; g.format = GL_RGB; g.type = GL_UNSIGNED_SHORT_5_6_5; break;
    case FMT_X1R5G5B5: g.internal = GL_RGB5_A1; g.format = GL_BGRA; g.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; g.swizzle[3] = GL_ONE; break;
    case FMT_A1R5G5B5: g.internal = GL_RGB5_A1; g.format = GL_BGRA; g.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; break;
    case FMT_A4R4G4B4: g.internal = GL_RGBA4; g.format = GL_BGRA; g.type = GL_UNSIGNED_SHORT_4_4_4_4_REV; break;
    // Alpha only: the single byte is stored in red, and the swizzle reads it as alpha with colour
    // zero.
    case FMT_A8:
        g.internal = GL_R8; g.format = GL_RED; g.type = GL_UNSIGNED_BYTE;
        g.swizzle[0] = g.swizzle[1] = g.swizzle[2] = GL_ZERO; g.swizzle[3] = GL_RED;
        break;
    // Luminance stored in red is replicated to red, green and blue, and alpha reads one.
    case FMT_L8:
        g.internal = GL_R8; g.format = GL_RED; g.type = GL_UNSIGNED_BYTE;
        g.swizzle[0] = g.swizzle[1] = g.swizzle[2] = GL_RED; g.swizzle[3] = GL_ONE;
        break;
    // The first byte in memory (luminance) lands in red and the second (alpha) in green. The
    // swizzle then spreads luminance across the colour and takes alpha from green.
    case FMT_A8L8:
        g.internal = GL_RG8; g.format = GL_RG; g.type = GL_UNSIGNED_BYTE;
        g.swizzle[0] = g.swizzle[1] = g.swizzle[2] = GL_RED; g.swizzle[3] = GL_GREEN;
        break;
    // Two signed components read as -1..1. Blue and alpha read one, so only red and green carry
    // data.
    case FMT_V8U8:
        g.internal = GL_RG8_SNORM; g.format = GL_RG; g.type = GL_BYTE;
        g.swizzle[2] = GL_ONE; g.swizzle[3] = GL_ONE;
        break;
    case FMT_DXT1: g.internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT; g.compressed = true; break;
    // DXT2 and DXT4 share the block layouts of DXT3 and DXT5, so they are uploaded as those.
    case FMT_DXT2: case FMT_DXT3: g.internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT; g.compressed = true; break;
    case FMT_DXT4: case FMT_DXT5: g.internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT; g.compressed = true; break;
    default: return false;
    }
    *out = g;
    return true;
}

// Indexes kUniformNames, Program::loc and Program::sent. The order here must match the name table
// entry for entry.
enum Uniform {
    U_WORLDVIEW, U_NORMALMAT, U_PROJ, U_TEXMAT, U_VIEWPORT, U_PIXELSHIFT, U_ZBIAS, U_MATDIFFUSE, U_MATAMBIENT,
    U_MATSPECULAR, U_MATEMISSIVE, U_MATPOWER, U_GLOBALAMBIENT, U_LIGHTDIR, U_LIGHTDIFFUSE, U_LIGHTSPECULAR,
    U_LIGHTAMBIENT, U_FOG, U_POINT, U_POINTSCALE, U_TEX, U_TFACTOR, U_FOGCOLOR, U_ALPHAREF, U_BUMPMAT,
    U_LIGHTCOUNT, U_FOGMODE,   // read by effect programs only
    U_COUNT,
};
// BuildProgram looks up every name here. A program that does not declare one gets location -1, and
// SendUniform then skips it.
const char* kUniformNames[U_COUNT] = {
    "uWorldView", "uNormalMat", "uProj", "uTexMat", "uViewport", "uPixelShift", "uZBias", "uMatDiffuse", "uMatAmbient",
    "uMatSpecular", "uMatEmissive", "uMatPower", "uGlobalAmbient", "uLightDir", "uLightDiffuse", "uLightSpecular",
    "uLightAmbient", "uFog", "uPoint", "uPointScale", "uTex", "uTFactor", "uFogColor", "uAlphaRef", "uBumpMat",
    "uLightCount", "uFogMode",
};

// The built-in uniforms come in blocks, each worked out again only when its state changed.
enum UniformBlock { B_TRANSFORM, B_LIGHTING, B_VIEWPORT, B_MISC, B_COUNT };

// The value a program was last given for each built-in uniform, so that an unchanged value is
// not sent again (a GL program keeps its uniforms).
constexpr size_t kUniformWords = 64;   // the largest: four texture matrices
// The raw bits last sent are compared with memcmp, so a value counts as unchanged only when it is
// bit-for-bit the same. 64 words hold the largest upload: four 4x4 matrices of 16 floats each.
struct UniformShadow {
    uint32_t words[kUniformWords];
    uint32_t size = 0;   // words held; 0: never sent
};

// seen[b] is compared with the backend's m_generation[b]. Generations only grow from zero, so a
// freshly built program's zeros differ from any block already worked out, and it receives every
// block on its first use.
struct Program {
    GLuint id = 0;
    GLint loc[U_COUNT] = {};
    UniformShadow sent[U_COUNT];
    uint64_t seen[B_COUNT] = {};   // the block generations this program was given
};

// A shader program of an effect: the built-in uniforms it may read, plus its own by name.
struct EffectProgramGL {
    // Built with the same BuildProgram as the fixed-function programs, so the built-in uniforms it
    // declares are found and sent the same way.
    Program base;
    // Compared with ShaderProgram::Version: when they match, SendEffectValues returns without
    // looking at a single value.
    uint32_t version = 0;                 // the ShaderProgram version last sent (0: none)
    // Grows one entry at a time as SendEffectValues first meets a value index, so the three
    // vectors stay the same length.
    std::vector<GLint> valueLoc;          // per value, in the program's order
    std::vector<ProgramValue> valueSent;  // per value, as last sent
    std::vector<uint8_t> valueKnown;      // per value: sent at least once
    // Set when the build fails, so the build is not tried again and every draw with this program
    // returns ERR_INVALIDCALL.
    bool failed = false;
};

// Returns 0 on failure, after logging the driver's info log followed by the whole source and
// deleting the shader object.
GLuint Compile(GLenum kind, const std::string& src) {
    GLuint sh = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(sh, sizeof log - 1, nullptr, log);
        Log(std::string("*** gfx : shader compile failed: ") + log + "\n" + src + "\n");
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

// Compiles and links a program and finds its built-in uniforms: the one way every program (the
// generated fixed-function ones and the effects') is made. False when it cannot be used.
bool BuildProgram(const std::string& vertex, const std::string& fragment, Program* p) {
    // Both stages are compiled even when the first fails, so each logs its own errors.
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    GLuint id = 0;
    if (vs && fs) {
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof log - 1, nullptr, log);
            Log(std::string("*** gfx : program link failed: ") + log + "\n");
            glDeleteProgram(id);
            id = 0;
        }
    }
    // The shaders can be deleted right after linking: GL keeps attached shader objects alive for
    // as long as the program holds them. On any failure p->id is 0, and GetProgram keeps that
    // entry so a failed key is not rebuilt on every draw.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    p->id = id;
    if (!id) return false;
    // The locations are found once here. Names the program lacks, or that the linker dropped as
    // unused, give -1.
    for (int u = 0; u < U_COUNT; ++u) p->loc[u] = glGetUniformLocation(id, kUniformNames[u]);
    return true;
}

// GL names for one device texture. fbo is only non-zero for render targets made by
// RenderTargetCreated, and both names are queued for deletion together in TextureDestroyed.
struct TexGL {
    GLuint tex = 0;
    GLuint fbo = 0;   // render targets
};

// What GL was last told for one vertex input.
struct AttribShadow {
    // The vertex input array's enable bit, tracked apart from the pointer so SetVertexArrays can
    // switch each one separately.
    bool enabled = false;
    // kUnknown after ForgetVertexArrays, so the next pointer set for this input is always sent.
    GLuint buffer = 0;
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    size_t offset = 0;
};

// The shadows start at, or return to, this value. No setter in this file sends it, so the
// comparison fails and the next value goes to GL.
constexpr GLuint kUnknown = 0xFFFFFFFFu;   // a shadowed GL value not known: the next set is sent

// The fixed-function uniforms as the state gives them, block by block.
struct UniformValues {
    // B_TRANSFORM
    Matrix worldView[3];
    // One 3x3 normal matrix per blend matrix, packed as 9 floats. All three then go in a single
    // glUniformMatrix3fv call with count 3.
    float normals[3][9];
    Matrix proj;
    Matrix texMat[4];
    // B_LIGHTING
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4], matPower;
    float globalAmbient[4];
    float lightDir[kMaxLights][3], lightDiffuse[kMaxLights][4], lightSpecular[kMaxLights][4], lightAmbient[kMaxLights][4];
    // The number of enabled lights, packed at the front of the light arrays in light-index order.
    // It is also the count passed to SendUniform for those arrays.
    int lights = 0;
    GLint lightCount = 0;   // effect programs: -1 when lighting is off
    // B_VIEWPORT
    float viewport[4], pixelShift[2];
    // B_MISC
    float zbias, fog[3], point[3], pointScale[3], tfactor[4], fogColor[4], bump[4][4];
    // Sent as GLSL ints. alphaRef holds the low 8 bits of the reference, 0..255.
    GLint alphaRef = 0, fogMode = 0;
};

void ColorFloats(const ColorValue& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Holds one GL context, made current on whichever thread calls in (Acquire) and let go after Init,
// Reset, Present and ReadPixels. Device objects are mapped by pointer to GL names, and every piece
// of GL state is shadowed, so each setter sends only a change. m_pending collects the device's
// changed state groups until a draw's Flush applies them.
class GLBackend : public Backend {
public:
    ~GLBackend() override {
        // Without its display the context cannot be made current again (the driver would wait
        // on the dead connection): it goes with the process.
        if (m_ctx && !Gone()) {
            Acquire();
            FlushDeletes();
            // Every map entry still owns its GL name here, so each is deleted directly. The queued
            // ones were already deleted by FlushDeletes inside Acquire.
            for (auto& [k, p] : m_programs) glDeleteProgram(p.id);
            for (auto& [k, p] : m_effectPrograms) glDeleteProgram(p.base.id);
            for (auto& [t, e] : m_textures) {
                glDeleteTextures(1, &e.tex);
                if (e.fbo) glDeleteFramebuffers(1, &e.fbo);
            }
            for (auto& [b, id] : m_vbs) glDeleteBuffers(1, &id);
            for (auto& [b, id] : m_ibs) glDeleteBuffers(1, &id);
            DestroyBackBuffer();
            glDeleteBuffers(1, &m_streamVB);
            glDeleteBuffers(1, &m_streamIB);
            glDeleteVertexArrays(1, &m_vao);
            glDeleteSamplers(kDrawStages, m_samplers);
            SDL_GL_MakeCurrent(m_window, nullptr);
            SDL_GL_DeleteContext(m_ctx);
        }
    }

    bool IsNull() const override { return false; }
    uint64_t StateCallCount() const override { return m_stateCalls; }
    // Each entry point checks this first and returns ERR_DEVICELOST, so no GL call is made on a
    // context whose display is gone.
    bool Gone() const override { return plat::DisplayLost(); }

    HRESULT Init(void* nativeWindow, const PresentParameters& params) override {
        m_window = static_cast<SDL_Window*>(nativeWindow);
        // 4.5 core is tried first, because it has clip control built in. The first context SDL can
        // create ends the loop.
        static const int kVersions[][2] = {{4, 5}, {3, 3}};
        for (const auto& v : kVersions) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
            m_ctx = SDL_GL_CreateContext(m_window);
            if (m_ctx) break;
        }
        if (!m_ctx) {
            Log(std::string("*** gfx : no OpenGL context: ") + SDL_GetError() + "\n");
            return ERR_NOTAVAILABLE;
        }
        // The thread that made the context.
        m_owner = std::this_thread::get_id();
        // epoxy reports the version times ten, so 45 is 4.5. Below that, glClipControl exists only
        // through the extension, and without it projections and the row order could not follow
        // Direct3D, so the context is dropped.
        if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control")) {
            Log("*** gfx : OpenGL without clip control; the device needs it\n");
            SDL_GL_MakeCurrent(m_window, nullptr);
            SDL_GL_DeleteContext(m_ctx);
            m_ctx = nullptr;
            return ERR_NOTAVAILABLE;
        }
        // Read in Flush: without it, DXT textures count as unbound stages.
        m_s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
        // Interval 0: SDL_GL_SwapWindow in Present does not wait for the display's refresh.
        SDL_GL_SetSwapInterval(0);
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glGenVertexArrays(1, &m_vao);
        // Core profiles draw only with a vertex array object bound. This one stays bound for the
        // backend's whole life, and all attribute and element-buffer state lives in it.
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_streamVB);
        glGenBuffers(1, &m_streamIB);
        glGenSamplers(kDrawStages, m_samplers);
        // Lets the generated vertex shader set each point's size through gl_PointSize.
        glEnable(GL_PROGRAM_POINT_SIZE);
        glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
        // Alignment 1 keeps rows tightly packed for uploads and reads. Rows of 24-bit or 8-bit
        // texels, such as R8G8B8 at an odd width, would otherwise be read with padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Direct3D's clockwise faces are GL's front faces under the upper-left clip origin.
        glFrontFace(GL_CW);
        // What a vertex without the input reads. Nothing else sets these context values.
        glVertexAttrib4f(ATTR_DIFFUSE, 1, 1, 1, 1);
        glVertexAttrib4f(ATTR_SPECULAR, 0, 0, 0, 0);
        glVertexAttrib4f(ATTR_WEIGHTS, 0, 0, 0, 0);
        glVertexAttrib3f(ATTR_NORMAL, 0, 0, 0);
        // Must come after the VAO is bound: it disables every vertex input, which in core is state
        // of the bound VAO.
        Forget();
        // On failure the context is kept but released, and Init reports out of video memory.
        if (!MakeBackBuffer(params)) {
            ReleaseContext();
            return ERR_OUTOFVIDEOMEMORY;
        }
        ReleaseContext();
        return OK;
    }

    // Rebuilds the back buffer at the new size, then forgets the whole shadow. MakeBackBuffer
    // changes texture and framebuffer bindings directly, and the next draw then resends everything
    // it needs.
    HRESULT Reset(const PresentParameters& params) override {
        if (Gone()) return ERR_DEVICELOST;
        Acquire();
        DestroyBackBuffer();
        bool ok = MakeBackBuffer(params);
        Forget();
        ReleaseContext();
        return ok ? OK : ERR_OUTOFVIDEOMEMORY;
    }

    // Only the colour, depth and stencil that flags names are cleared, inside the viewport: the
    // whole viewport when count is 0, otherwise each rectangle clipped to it.
    HRESULT Clear(const DeviceState& s, DWORD count, const Rect* rects, DWORD flags, COLOR color, float z, DWORD stencil) override {
        if (Gone()) return ERR_DEVICELOST;
        Acquire();
        uint32_t tw, th;
        BindTarget(s, &tw, &th);
        GLbitfield mask = 0;
        if (flags & CLEAR_TARGET) {
            ColorValue c = Unpack(color);
            glClearColor(c.r, c.g, c.b, c.a);
            ColorMask(0xF);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        // Depth and stencil are cleared only when a depth-stencil surface is bound and the back
        // buffer was made with its depth-stencil renderbuffer. Render-target framebuffers have a
        // colour attachment only.
        if ((flags & CLEAR_ZBUFFER) && s.depthStencilBound && m_params.EnableAutoDepthStencil) {
            glClearDepth(z);
            // glClear honours the write masks, so the colour, depth and stencil masks are opened
            // before clearing.
            DepthMask(true);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if ((flags & CLEAR_STENCIL) && s.depthStencilBound && m_params.EnableAutoDepthStencil) {
            // Only the low 8 bits are used, the depth of the DEPTH24_STENCIL8 stencil.
            glClearStencil(static_cast<GLint>(stencil & 0xFF));
            StencilMask(0xFF);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        // The masks and scissor a clear sets are the draws' own: the next draw sets them back.
        m_pending |= SG_RASTER | SG_DEPTH | SG_STENCIL | SG_VIEWPORT;
        // With nothing to clear, it returns before the scissor changes. The pending bits set above
        // still make the next draw recheck its state.
        if (mask == 0) return OK;
        const Viewport& vp = s.viewport;
        // The scissor test confines glClear to the viewport, since a clear is limited to the
        // viewport here and GL's viewport alone would not limit it.
        Enable(GL_SCISSOR_TEST, m_scissorTest, true);
        if (count == 0) {
            Scissor(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height));
            glClear(mask);
        } else {
            // Each rectangle is intersected with the viewport, and empty ones are skipped. For
            // example, rect (10,10)-(50,50) with a viewport at x 20, y 0, 100 by 30 gives l 20, t
            // 10, r 50, b 30, so the scissor is 20,10 and 30 by 20.
            for (DWORD i = 0; i < count; ++i) {
                int32_t l = std::max<int32_t>(rects[i].left, static_cast<int32_t>(vp.X));
                int32_t t = std::max<int32_t>(rects[i].top, static_cast<int32_t>(vp.Y));
                int32_t r = std::min<int32_t>(rects[i].right, static_cast<int32_t>(vp.X + vp.Width));
                int32_t b = std::min<int32_t>(rects[i].bottom, static_cast<int32_t>(vp.Y + vp.Height));
                if (r <= l || b <= t) continue;
                Scissor(l, t, r - l, b - t);
                glClear(mask);
            }
        }
        return OK;
    }

    // Copies the off-screen back buffer to the window in one blit, then swaps and lets the context
    // go.
    HRESULT Present() override {
        if (Gone()) return ERR_DEVICELOST;
        Acquire();
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The read and draw bindings were set directly, so the framebuffer shadow no longer says
        // what is bound.
        m_framebuffer = kUnknown;
        // The blit and clear obey the scissor test and colour mask. Scissor is turned off and all
        // channels are opened, and the pending raster and viewport bits make the next draw set
        // both back.
        Enable(GL_SCISSOR_TEST, m_scissorTest, false);
        ColorMask(0xF);
        m_pending |= SG_RASTER | SG_VIEWPORT;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLint w = static_cast<GLint>(m_params.BackBufferWidth), h = static_cast<GLint>(m_params.BackBufferHeight);
        // Framebuffer row 0 is the top of the picture; the window's row 0 is its bottom.
        glBlitFramebuffer(0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT, (dw == w && dh == h) ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(m_window);
        ReleaseContext();
        return OK;
    }

    // Gives a render-target texture its storage and a framebuffer with the texture as colour
    // attachment 0. It fails when the framebuffer is not complete.
    HRESULT RenderTargetCreated(Texture* t) override {
        if (Gone()) return ERR_DEVICELOST;
        Acquire();
        TexGL& e = m_textures[t];
        glGenTextures(1, &e.tex);
        BindTextureUnit(0, e.tex);
        // 565 targets get 565 storage. All other formats are stored as RGBA8.
        GLenum internal = t->GetFormat() == FMT_R5G6B5 ? GL_RGB565 : GL_RGBA8;
        // No data is uploaded: the texture's contents come only from rendering into it.
        glTexImage2D(GL_TEXTURE_2D, 0, internal, static_cast<GLsizei>(t->Width()), static_cast<GLsizei>(t->Height()), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // A single level, so the texture is complete whatever mip filter the stage's sampler later
        // asks for.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // X8R8G8B8 targets still store alpha, but it reads as one when sampled.
        if (t->GetFormat() == FMT_X8R8G8B8) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        glGenFramebuffers(1, &e.fbo);
        BindFramebuffer(e.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.tex, 0);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // BindTexture never uploads a render target, and clearing the dirty levels keeps its own
        // check quiet too.
        t->m_dirtyLevels = 0;
        return ok ? OK : ERR_OUTOFVIDEOMEMORY;
    }

    // Makes no GL call, so it needs no current context. The names are queued under m_deleteLock,
    // and FlushDeletes deletes them at the next Acquire.
    void TextureDestroyed(Texture* t) override {
        auto it = m_textures.find(t);
        if (it == m_textures.end()) return;
        std::lock_guard<std::mutex> g(m_deleteLock);
        m_deadTextures.push_back(it->second.tex);
        if (it->second.fbo) m_deadFbos.push_back(it->second.fbo);
        m_textures.erase(it);
    }
    void ProgramDestroyed(ShaderProgram* p) override {
        auto it = m_effectPrograms.find(p);
        if (it == m_effectPrograms.end()) return;
        std::lock_guard<std::mutex> g(m_deleteLock);
        if (it->second.base.id) m_deadPrograms.push_back(it->second.base.id);
        // The one-entry cache in Flush would otherwise hold a pointer into the erased entry. A new
        // program created at the same address would also be taken for this one.
        if (m_lastEffectSource == p) {
            m_lastEffect = nullptr;
            m_lastEffectSource = nullptr;
        }
        m_effectPrograms.erase(it);
    }
    void VertexBufferDestroyed(VertexBuffer* b) override {
        auto it = m_vbs.find(b);
        if (it == m_vbs.end()) return;
        std::lock_guard<std::mutex> g(m_deleteLock);
        m_deadBuffers.push_back(it->second);
        m_vbs.erase(it);
    }
    void IndexBufferDestroyed(IndexBuffer* b) override {
        auto it = m_ibs.find(b);
        if (it == m_ibs.end()) return;
        std::lock_guard<std::mutex> g(m_deleteLock);
        m_deadBuffers.push_back(it->second);
        m_ibs.erase(it);
    }

    // Reads the bound target whole, from framebuffer row 0, which is the top of the picture, so
    // pixels come out top row first.
    bool ReadPixels(const DeviceState& s, std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) override {
        if (Gone()) return false;
        Acquire();
        uint32_t w, h;
        BindTarget(s, &w, &h);
        pixels->assign(static_cast<size_t>(w) * h, 0);
        // GL_BGRA with 8_8_8_8_REV packs each pixel into one 32-bit word as A, R, G, B from the
        // high bits down: the layout Unpack reads.
        glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
        *width = w;
        *height = h;
        ReleaseContext();
        return true;
    }

    // changed holds the device's state groups changed since the last draw. They are added to
    // m_pending, and Flush consumes them.
    HRESULT Draw(const DeviceState& s, const DrawCall& call, uint32_t changed) override {
        if (Gone()) return ERR_DEVICELOST;
        Acquire();
        m_pending |= changed;
        // Errors are checked even when the flush fails, so GL errors from a half-applied state are
        // still logged in debug builds.
        HRESULT hr = Flush(s, call);
        CheckErrors();
        if (Failed(hr)) return hr;

        GLenum mode = PrimitiveGL(call.type);
        if (call.indexSize == 0) {
            glDrawArrays(mode, static_cast<GLint>(call.firstVertex), static_cast<GLsizei>(call.vertexCount));
        } else {
            // Index size 2 means 16-bit indices, and anything else 32-bit. With indices,
            // vertexCount is the number of indices, both for the upload and for the draw.
            GLenum type = call.indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
            size_t offset = 0;
            if (call.sourceIndices) {
                // Indices from an index buffer are drawn in place: the byte offset is their
                // pointer's distance from the buffer's data. SetVertexArrays has bound and, if
                // needed, refreshed that buffer.
                offset = static_cast<size_t>(call.indexData - call.sourceIndices->Data().data());
            } else {
                // Indices from user memory are uploaded into the streaming element buffer, which
                // SetVertexArrays bound for this draw.
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertexCount) * call.indexSize, call.indexData, GL_STREAM_DRAW);
            }
            glDrawElements(mode, static_cast<GLsizei>(call.vertexCount), type, reinterpret_cast<const void*>(offset));
        }
        return OK;
    }

private:
    // ---- the flush: everything a draw needs, sending only what GL does not have already

    HRESULT Flush(const DeviceState& s, const DrawCall& call) {
        // Order matters: target, then fixed state, key, uniforms, program, textures and vertex
        // arrays. UpdateUniformValues still reads the viewport bit, and the program must be in use
        // before its uniforms are sent.
        uint32_t tw, th;
        BindTarget(s, &tw, &th);
        if (m_pending & SG_VIEWPORT) ApplyViewport(s);
        if (m_pending & SG_DEPTH) ApplyDepth(s);
        if (m_pending & SG_BLEND) ApplyBlend(s);
        if (m_pending & SG_RASTER) ApplyRaster(s);
        if (m_pending & SG_STENCIL) ApplyStencil(s);
        m_pending &= ~(SG_DEPTH | SG_BLEND | SG_RASTER | SG_STENCIL);   // the viewport feeds uniforms too

        // The key, only when something that shapes it changed (the textures' formats among them).
        bool points = call.type == PT_POINTLIST;
        // The key is rebuilt when a shaping state changed, when the draw switches to or from point
        // lists, or after Forget.
        if ((m_pending & SG_KEY) || points != m_keyPoints || !m_keyValid) {
            for (uint32_t i = 0; i < kDrawStages; ++i) {
                Texture* t = s.textures[i];
                TexFormatGL fg;
                // A texture counts only when GL can hold its format. DXT without the S3TC
                // extension, or an unknown format, becomes FMT_UNKNOWN, so the key and the texture
                // loop treat that stage as empty.
                m_formats[i] = (t && (FormatGL(t->GetFormat(), &fg) && (!fg.compressed || m_s3tc))) ? t->GetFormat() : FMT_UNKNOWN;
            }
            FFKey key = MakeFFKey(s, *call.layout, call.type, m_formats);
            // m_ffProgram points into m_programs. unordered_map keeps its elements in place as it
            // grows, so the pointer stays valid until the key changes.
            if (!m_keyValid || !(key == m_key)) {
                m_key = key;
                m_ffProgram = nullptr;
            }
            m_keyValid = true;
            m_keyPoints = points;
            m_pending &= ~SG_KEY;
        }

        UpdateUniformValues(s);
        // Fixed-function programs come from the key, and effect programs from s.program. Both read
        // the same built-in uniforms.
        bool effect = s.program != nullptr;
        Program* prog;
        EffectProgramGL* ep = nullptr;
        if (effect) {
            // An effect's own program: every stage with a texture is bound for it to sample.
            if (s.program != m_lastEffectSource) {
                m_lastEffect = GetEffectProgram(s.program);
                m_lastEffectSource = s.program;
            }
            ep = m_lastEffect;
            // A program that failed to build makes the draw return ERR_INVALIDCALL, and Draw then
            // skips it.
            if (!ep) return ERR_INVALIDCALL;
            prog = &ep->base;
        } else {
            if (!m_ffProgram) m_ffProgram = GetProgram(m_key);
            if (!m_ffProgram) return ERR_INVALIDCALL;
            prog = m_ffProgram;
        }
        // The program is chosen again on every flush, so its pending bit has nothing left to do.
        m_pending &= ~SG_PROGRAM;
        UseProgram(prog->id);
        // Only blocks whose generation this program has not seen are sent. After switching
        // programs, each program gets just what changed since it was last used.
        SendUniforms(*prog);
        if (ep) SendEffectValues(s.program, *ep);

        for (uint32_t i = 0; i < kDrawStages; ++i) {
            // Effects may sample any stage whose texture has a usable format. Fixed-function draws
            // bind only stages inside the chain that read their texture.
            bool used = effect ? m_formats[i] != FMT_UNKNOWN : (i < m_key.stageCount && m_key.stages[i].samples);
            if (!used) {
                // Unused units are unbound so a texture from an earlier draw is not left on them.
                BindTextureUnit(i, 0);
                BindSampler(i, 0);
                continue;   // its sampler states wait, still marked, for a draw that samples it
            }
            BindTexture(i, s.textures[i]);
            if (m_pending & (SG_SAMPLER0 << i)) {
                ApplySampler(i, s);
                m_pending &= ~(SG_SAMPLER0 << i);
            }
            BindSampler(i, m_samplers[i]);
        }
        m_pending &= ~(SG_TEXTURE0 * 0xFu);   // texture bindings are compared per unit above

        SetVertexArrays(call);
        return OK;
    }

    // The scissor is set to the viewport on every viewport change. Drawing is clipped to the
    // viewport here, and GL's viewport only maps coordinates without clipping. A Clear may also
    // have moved the scissor.
    void ApplyViewport(const DeviceState& s) {
        const Viewport& vp = s.viewport;
        GLint v[4] = {static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height)};
        if (std::memcmp(v, m_viewport, sizeof v) != 0) {
            glViewport(v[0], v[1], v[2], v[3]);
            std::memcpy(m_viewport, v, sizeof v);
            ++m_stateCalls;
        }
        Enable(GL_SCISSOR_TEST, m_scissorTest, true);
        Scissor(v[0], v[1], v[2], v[3]);
        // m_depthRange starts at -1, outside the 0..1 a viewport holds, so the first range is
        // always sent.
        if (vp.MinZ != m_depthRange[0] || vp.MaxZ != m_depthRange[1]) {
            glDepthRange(vp.MinZ, vp.MaxZ);
            m_depthRange[0] = vp.MinZ;
            m_depthRange[1] = vp.MaxZ;
            ++m_stateCalls;
        }
    }

    void ApplyDepth(const DeviceState& s) {
        bool hasDepth = s.depthStencilBound && m_params.EnableAutoDepthStencil;
        bool test = hasDepth && s.renderStates[RS_ZENABLE];
        Enable(GL_DEPTH_TEST, m_depthTest, test);
        // An undefined z function draws as less-or-equal.
        if (test) Set(m_depthFunc, CompareGL(EffectiveCompare(s.renderStates[RS_ZFUNC], CMP_LESSEQUAL)), [](GLenum f) { glDepthFunc(f); });
        // Depth writes need a depth buffer, z enabled and z writes enabled, all three.
        DepthMask(hasDepth && s.renderStates[RS_ZWRITEENABLE] && s.renderStates[RS_ZENABLE]);
    }

    void ApplyBlend(const DeviceState& s) {
        bool on = s.renderStates[RS_ALPHABLENDENABLE] != 0;
        Enable(GL_BLEND, m_blend, on);
        if (!on) return;
        DWORD src = EffectiveBlend(s.renderStates[RS_SRCBLEND], BLEND_ONE);
        DWORD dst = EffectiveBlend(s.renderStates[RS_DESTBLEND], BLEND_ZERO);
        GLenum gs = BlendGL(src), gd = BlendGL(dst);
        // The BOTH factors set source and destination together from the source state alone. For
        // example, BLEND_BOTHSRCALPHA gives src alpha and one-minus-src alpha, whatever
        // RS_DESTBLEND holds.
        if (src == BLEND_BOTHSRCALPHA) { gs = GL_SRC_ALPHA; gd = GL_ONE_MINUS_SRC_ALPHA; }
        if (src == BLEND_BOTHINVSRCALPHA) { gs = GL_ONE_MINUS_SRC_ALPHA; gd = GL_SRC_ALPHA; }
        if (gs != m_blendFunc[0] || gd != m_blendFunc[1]) {
            glBlendFunc(gs, gd);
            m_blendFunc[0] = gs;
            m_blendFunc[1] = gd;
            ++m_stateCalls;
        }
        GLenum eq;
        // An unknown blend operation adds.
        switch (s.renderStates[RS_BLENDOP]) {
        case BLENDOP_SUBTRACT: eq = GL_FUNC_SUBTRACT; break;
        case BLENDOP_REVSUBTRACT: eq = GL_FUNC_REVERSE_SUBTRACT; break;
        case BLENDOP_MIN: eq = GL_MIN; break;
        case BLENDOP_MAX: eq = GL_MAX; break;
        default: eq = GL_FUNC_ADD; break;
        }
        Set(m_blendEquation, eq, [](GLenum e) { glBlendEquation(e); });
    }

    void ApplyRaster(const DeviceState& s) {
        DWORD cull = EffectiveCull(s.renderStates[RS_CULLMODE]);
        Enable(GL_CULL_FACE, m_cull, cull != CULL_NONE);
        // Clockwise faces are GL's front faces (glFrontFace in Init), so culling clockwise culls
        // GL_FRONT and culling counter-clockwise culls GL_BACK.
        if (cull != CULL_NONE) Set(m_cullFace, cull == CULL_CW ? GLenum(GL_FRONT) : GLenum(GL_BACK), [](GLenum f) { glCullFace(f); });
        GLenum fill;
        switch (EffectiveFill(s.renderStates[RS_FILLMODE])) {
        case FILL_POINT: fill = GL_POINT; break;
        case FILL_WIREFRAME: fill = GL_LINE; break;
        default: fill = GL_FILL; break;
        }
        Set(m_polygonMode, fill, [](GLenum f) { glPolygonMode(GL_FRONT_AND_BACK, f); });
        // Bits 0 to 3 enable red, green, blue and alpha writes in that order, the order ColorMask
        // decodes.
        ColorMask(s.renderStates[RS_COLORWRITEENABLE] & 0xF);
    }

    void ApplyStencil(const DeviceState& s) {
        bool hasDepth = s.depthStencilBound && m_params.EnableAutoDepthStencil;
        bool on = hasDepth && s.renderStates[RS_STENCILENABLE];
        Enable(GL_STENCIL_TEST, m_stencilTest, on);
        if (!on) return;
        // An undefined function draws as always. Only the low 8 bits of the reference are used.
        // The compare mask is passed as it stands.
        GLuint func[3] = {CompareGL(EffectiveCompare(s.renderStates[RS_STENCILFUNC], CMP_ALWAYS)),
                          static_cast<GLuint>(s.renderStates[RS_STENCILREF] & 0xFF), s.renderStates[RS_STENCILMASK]};
        // The three values are compared as one shadow. Forget fills it with 0xFF bytes, so the
        // first set after it is always sent.
        if (std::memcmp(func, m_stencilFunc, sizeof func) != 0) {
            glStencilFunc(func[0], static_cast<GLint>(func[1]), func[2]);
            std::memcpy(m_stencilFunc, func, sizeof func);
            ++m_stateCalls;
        }
        GLuint op[3] = {StencilOpGL(s.renderStates[RS_STENCILFAIL]), StencilOpGL(s.renderStates[RS_STENCILZFAIL]),
                        StencilOpGL(s.renderStates[RS_STENCILPASS])};
        if (std::memcmp(op, m_stencilOp, sizeof op) != 0) {
            glStencilOp(op[0], op[1], op[2]);
            std::memcpy(m_stencilOp, op, sizeof op);
            ++m_stateCalls;
        }
        StencilMask(s.renderStates[RS_STENCILWRITEMASK]);
    }

    // Works out the uniform blocks whose state changed; each gets a new generation.
    void UpdateUniformValues(const DeviceState& s) {
        // Each block is worked out only when a group feeding it is pending, and then its
        // generation goes up. SendUniforms uses those generations to decide what each program
        // still needs.
        UniformValues& u = m_u;
        if (m_pending & SG_TRANSFORM) {
            for (int i = 0; i < 3; ++i) {
                // worldView[i] = world[i] x view for each of the three blend matrices, in
                // Direct3D's row-vector order.
                dx::MatrixMultiply(&u.worldView[i], &s.world[i], &s.view);
                Matrix inv, invT;
                // A singular world-view has no inverse. Its normal matrix then falls back to the
                // upper 3x3 of the world-view itself, so the program still gets a defined matrix.
                if (!dx::MatrixInverse(&inv, nullptr, &u.worldView[i])) inv = u.worldView[i];
                dx::MatrixTranspose(&invT, &inv);
                // The upper 3x3 of the inverse transpose, copied row by row in memory order like
                // the 4x4 matrices.
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c) u.normals[i][r * 3 + c] = invT.m[r][c];
            }
            u.proj = s.projection;
            for (int i = 0; i < 4; ++i) u.texMat[i] = s.textureTransform[i];
            ++m_generation[B_TRANSFORM];
        }
        // Light directions are in eye space: the view moves them too. The global ambient is a
        // render state.
        if (m_pending & (SG_LIGHTING | SG_TRANSFORM | SG_UNIFORMS)) {
            const Material& m = s.material;
            ColorFloats(m.Diffuse, u.matDiffuse);
            ColorFloats(m.Ambient, u.matAmbient);
            ColorFloats(m.Specular, u.matSpecular);
            ColorFloats(m.Emissive, u.matEmissive);
            u.matPower = m.Power;
            ColorFloats(Unpack(s.renderStates[RS_AMBIENT]), u.globalAmbient);
            int n = 0;
            for (uint32_t i = 0; i < kMaxLights; ++i) {
                if (!s.lightEnabled[i]) continue;
                const Light& l = s.lights[i];
                dx::Vector3 d;
                // Directions are moved into eye space with the view's rotation only (no
                // translation), then normalised. They are negated so the uniform points from the
                // surface toward the light.
                dx::Vec3TransformNormal(&d, &l.Direction, &s.view);
                dx::Vec3Normalize(&d, &d);
                u.lightDir[n][0] = -d.x;
                u.lightDir[n][1] = -d.y;
                u.lightDir[n][2] = -d.z;
                ColorFloats(l.Diffuse, u.lightDiffuse[n]);
                ColorFloats(l.Specular, u.lightSpecular[n]);
                ColorFloats(l.Ambient, u.lightAmbient[n]);
                ++n;
            }
            u.lights = n;
            // Effects read uLightCount, where -1 means lighting is off. Fixed-function programs
            // take the light count from their key instead.
            u.lightCount = s.renderStates[RS_LIGHTING] ? n : -1;
            ++m_generation[B_LIGHTING];
        }
        if (m_pending & SG_VIEWPORT) {
            const Viewport& vp = s.viewport;
            u.viewport[0] = static_cast<float>(vp.X);
            u.viewport[1] = static_cast<float>(vp.Y);
            u.viewport[2] = static_cast<float>(vp.Width);
            u.viewport[3] = static_cast<float>(vp.Height);
            // The half-pixel offset in normalised device units, where the viewport spans 2. For
            // example, a 640-wide viewport gives 2 x 0.4921875 / 640, about 0.00154.
            u.pixelShift[0] = 2.0f * kHalfPixel / static_cast<float>(vp.Width);
            u.pixelShift[1] = 2.0f * kHalfPixel / static_cast<float>(vp.Height);
            ++m_generation[B_VIEWPORT];
        }
        if (m_pending & SG_UNIFORMS) {
            // The effective z-bias is scaled by 1/65535. For example, 16 gives about 0.000244.
            u.zbias = static_cast<float>(EffectiveZBias(s.renderStates[RS_ZBIAS])) / 65535.0f;
            float fog[3] = {s.RSFloat(RS_FOGSTART), s.RSFloat(RS_FOGEND), s.RSFloat(RS_FOGDENSITY)};
            float point[3] = {s.RSFloat(RS_POINTSIZE), s.RSFloat(RS_POINTSIZE_MIN), s.RSFloat(RS_POINTSIZE_MAX)};
            float scale[3] = {s.RSFloat(RS_POINTSCALE_A), s.RSFloat(RS_POINTSCALE_B), s.RSFloat(RS_POINTSCALE_C)};
            std::memcpy(u.fog, fog, sizeof fog);
            std::memcpy(u.point, point, sizeof point);
            std::memcpy(u.pointScale, scale, sizeof scale);
            ColorFloats(Unpack(s.renderStates[RS_TEXTUREFACTOR]), u.tfactor);
            ColorFloats(Unpack(s.renderStates[RS_FOGCOLOR]), u.fogColor);
            // Only the low 8 bits of the reference, 0..255, are kept.
            u.alphaRef = static_cast<GLint>(s.renderStates[RS_ALPHAREF] & 0xFF);
            for (uint32_t i = 0; i < 4; ++i) {
                // The bump matrix entries are float bits stored in DWORD stage states. BitsFloat
                // reads them back as floats for each of the first four stages.
                u.bump[i][0] = BitsFloat(s.stageStates[i][TSS_BUMPENVMAT00]);
                u.bump[i][1] = BitsFloat(s.stageStates[i][TSS_BUMPENVMAT01]);
                u.bump[i][2] = BitsFloat(s.stageStates[i][TSS_BUMPENVMAT10]);
                u.bump[i][3] = BitsFloat(s.stageStates[i][TSS_BUMPENVMAT11]);
            }
            GLint mode = 0;   // 0 none, else the FogMode of the vertex or table fog
            if (s.renderStates[RS_FOGENABLE]) {
                // Table fog wins when its mode is set, otherwise the vertex mode is used. Any mode
                // other than exp, exp2 or linear gives 0, which effects read as no fog.
                DWORD m = s.renderStates[RS_FOGTABLEMODE] != FOG_NONE ? s.renderStates[RS_FOGTABLEMODE] : s.renderStates[RS_FOGVERTEXMODE];
                mode = (m == FOG_EXP || m == FOG_EXP2 || m == FOG_LINEAR) ? static_cast<GLint>(m) : 0;
            }
            u.fogMode = mode;
            ++m_generation[B_MISC];
        }
        // The viewport bit is cleared here, not in Flush, because the viewport feeds both the GL
        // viewport and this block.
        m_pending &= ~(SG_TRANSFORM | SG_LIGHTING | SG_UNIFORMS | SG_VIEWPORT);
    }

    enum UniformKind { UK_MAT4, UK_MAT3, UK_VEC4, UK_VEC3, UK_VEC2, UK_FLOAT, UK_INT };

    // Sends one built-in uniform unless the program holds that value already.
    void SendUniform(Program& p, Uniform u, UniformKind kind, const void* data, int count) {
        // A name the program lacks, or a zero count (no lights enabled), sends nothing and leaves
        // the shadow as it was.
        GLint loc = p.loc[u];
        if (loc < 0 || count <= 0) return;
        // Words per element for each UniformKind, in the enum's order. For example, three UK_MAT4
        // world-views are 48 words and four bump vectors are 16.
        static const uint32_t kWords[] = {16, 9, 4, 3, 2, 1, 1};
        uint32_t words = kWords[kind] * static_cast<uint32_t>(count);
        UniformShadow& sent = p.sent[u];
        // Unchanged when the same number of words holds the same bits. A different count, such as
        // fewer lights, is always sent.
        if (sent.size == words && std::memcmp(sent.words, data, words * 4) == 0) return;
        std::memcpy(sent.words, data, words * 4);
        sent.size = words;
        const auto* f = static_cast<const float*>(data);
        switch (kind) {
        // Matrices go untransposed, in memory order, which is what makes M * v in GLSL equal v x
        // M.
        case UK_MAT4: glUniformMatrix4fv(loc, count, GL_FALSE, f); break;
        case UK_MAT3: glUniformMatrix3fv(loc, count, GL_FALSE, f); break;
        case UK_VEC4: glUniform4fv(loc, count, f); break;
        case UK_VEC3: glUniform3fv(loc, count, f); break;
        case UK_VEC2: glUniform2fv(loc, count, f); break;
        case UK_FLOAT: glUniform1fv(loc, count, f); break;
        // The int kinds hold GLint data behind the same pointer, so these words are read as ints,
        // not floats.
        case UK_INT: glUniform1iv(loc, count, static_cast<const GLint*>(data)); break;
        }
        ++m_stateCalls;
    }

    void SendUniforms(Program& p) {
        const UniformValues& u = m_u;
        if (p.seen[B_TRANSFORM] != m_generation[B_TRANSFORM]) {
            SendUniform(p, U_WORLDVIEW, UK_MAT4, u.worldView[0].Floats(), 3);
            SendUniform(p, U_NORMALMAT, UK_MAT3, &u.normals[0][0], 3);
            SendUniform(p, U_PROJ, UK_MAT4, u.proj.Floats(), 1);
            SendUniform(p, U_TEXMAT, UK_MAT4, u.texMat[0].Floats(), 4);
            p.seen[B_TRANSFORM] = m_generation[B_TRANSFORM];
        }
        if (p.seen[B_LIGHTING] != m_generation[B_LIGHTING]) {
            SendUniform(p, U_MATDIFFUSE, UK_VEC4, u.matDiffuse, 1);
            SendUniform(p, U_MATAMBIENT, UK_VEC4, u.matAmbient, 1);
            SendUniform(p, U_MATSPECULAR, UK_VEC4, u.matSpecular, 1);
            SendUniform(p, U_MATEMISSIVE, UK_VEC4, u.matEmissive, 1);
            SendUniform(p, U_MATPOWER, UK_FLOAT, &u.matPower, 1);
            SendUniform(p, U_GLOBALAMBIENT, UK_VEC4, u.globalAmbient, 1);
            SendUniform(p, U_LIGHTDIR, UK_VEC3, &u.lightDir[0][0], u.lights);
            SendUniform(p, U_LIGHTDIFFUSE, UK_VEC4, &u.lightDiffuse[0][0], u.lights);
            SendUniform(p, U_LIGHTSPECULAR, UK_VEC4, &u.lightSpecular[0][0], u.lights);
            SendUniform(p, U_LIGHTAMBIENT, UK_VEC4, &u.lightAmbient[0][0], u.lights);
            SendUniform(p, U_LIGHTCOUNT, UK_INT, &u.lightCount, 1);
            p.seen[B_LIGHTING] = m_generation[B_LIGHTING];
        }
        if (p.seen[B_VIEWPORT] != m_generation[B_VIEWPORT]) {
            SendUniform(p, U_VIEWPORT, UK_VEC4, u.viewport, 1);
            SendUniform(p, U_PIXELSHIFT, UK_VEC2, u.pixelShift, 1);
            p.seen[B_VIEWPORT] = m_generation[B_VIEWPORT];
        }
        if (p.seen[B_MISC] != m_generation[B_MISC]) {
            SendUniform(p, U_ZBIAS, UK_FLOAT, &u.zbias, 1);
            SendUniform(p, U_FOG, UK_VEC3, u.fog, 1);
            SendUniform(p, U_POINT, UK_VEC3, u.point, 1);
            SendUniform(p, U_POINTSCALE, UK_VEC3, u.pointScale, 1);
            SendUniform(p, U_TFACTOR, UK_VEC4, u.tfactor, 1);
            SendUniform(p, U_FOGCOLOR, UK_VEC4, u.fogColor, 1);
            SendUniform(p, U_ALPHAREF, UK_INT, &u.alphaRef, 1);
            SendUniform(p, U_BUMPMAT, UK_VEC4, &u.bump[0][0], 4);
            SendUniform(p, U_FOGMODE, UK_INT, &u.fogMode, 1);
            p.seen[B_MISC] = m_generation[B_MISC];
        }
    }

    // An effect program's own values, each sent when it differs from what the program holds.
    void SendEffectValues(const ShaderProgram* sp, EffectProgramGL& e) {
        // A matching version means no value changed since this program last got them all.
        if (e.version == sp->Version()) return;
        const std::vector<ProgramValue>& values = sp->ValueList();
        for (size_t i = 0; i < values.size(); ++i) {
            const ProgramValue& v = values[i];
            // Values are matched by their index in the list. A new index looks up its location
            // once and starts out as never sent.
            if (i == e.valueLoc.size()) {
                e.valueLoc.push_back(glGetUniformLocation(e.base.id, v.name.c_str()));
                e.valueSent.emplace_back();
                e.valueKnown.push_back(0);
            }
            GLint loc = e.valueLoc[i];
            ProgramValue& sent = e.valueSent[i];
            // A value the program does not declare is skipped each time, and its entry stays
            // unknown.
            if (loc < 0) continue;
            // Only a value sent before with the same kind can be unchanged, and only the fields
            // that kind uses are compared.
            bool same = e.valueKnown[i] && sent.kind == v.kind;
            if (same) {
                switch (v.kind) {
                case ProgramValueKind::Matrix: same = std::memcmp(sent.f, v.f, 16 * sizeof(float)) == 0; break;
                case ProgramValueKind::Vector: same = std::memcmp(sent.f, v.f, 4 * sizeof(float)) == 0; break;
                case ProgramValueKind::Uint: same = sent.u == v.u; break;
                case ProgramValueKind::Int: same = sent.i == v.i; break;
                }
            }
            if (same) continue;
            e.valueKnown[i] = 1;
            sent.kind = v.kind;
            // Every field is copied, so a later change of kind is compared against complete data.
            std::memcpy(sent.f, v.f, sizeof sent.f);
            sent.u = v.u;
            sent.i = v.i;
            switch (v.kind) {
            case ProgramValueKind::Matrix: glUniformMatrix4fv(loc, 1, GL_FALSE, v.f); break;
            case ProgramValueKind::Uint: glUniform1ui(loc, v.u); break;
            case ProgramValueKind::Int: glUniform1i(loc, v.i); break;
            case ProgramValueKind::Vector: glUniform4fv(loc, 1, v.f); break;
            }
            ++m_stateCalls;
        }
        e.version = sp->Version();
    }

    // A cached entry with id 0 is a failed build. It returns null without building again, and
    // Flush then returns ERR_INVALIDCALL.
    Program* GetProgram(const FFKey& key) {
        auto it = m_programs.find(key);
        if (it != m_programs.end()) return it->second.id ? &it->second : nullptr;
        // The entry is made before the build, so a failed key stays cached with id 0.
        Program& p = m_programs[key];
        if (!BuildProgram(FFVertexSource(key), FFFragmentSource(key), &p)) return nullptr;
        SetSamplerUnits(p);
        return &p;
    }

    EffectProgramGL* GetEffectProgram(ShaderProgram* sp) {
        auto it = m_effectPrograms.find(sp);
        // A failed effect program is remembered through failed and never rebuilt.
        if (it != m_effectPrograms.end()) return it->second.failed ? nullptr : &it->second;
        EffectProgramGL& e = m_effectPrograms[sp];
        if (!BuildProgram(sp->VertexSource(), sp->FragmentSource(), &e.base)) {
            Log("*** gfx : the program \"" + sp->Name() + "\" cannot be used; its draws are skipped\n");
            e.failed = true;
            return nullptr;
        }
        SetSamplerUnits(e.base);
        return &e;
    }

    // uTex[i] samples texture unit i, for the life of the program.
    void SetSamplerUnits(Program& p) {
        // Uses UseProgram, so the program stays current and the shadow knows it. Flush's own
        // UseProgram for it is then skipped. uTex is an array of four samplers, set to units 0 to
        // 3 once.
        if (p.loc[U_TEX] < 0) return;
        UseProgram(p.id);
        GLint units[4] = {0, 1, 2, 3};
        glUniform1iv(p.loc[U_TEX], 4, units);
    }

    // ---- textures and samplers

    // Binds the texture on its unit, uploading the levels changed since the last upload.
    void BindTexture(uint32_t unit, Texture* t) {
        // A known texture is rebound. Only dirty levels of a non-render-target texture go on to
        // upload.
        auto it = m_textures.find(t);
        if (it != m_textures.end()) {
            BindTextureUnit(unit, it->second.tex);
            if (t->m_dirtyLevels == 0 || t->IsRenderTarget()) return;
        }
        // Past the check, either the texture is new or it has dirty levels. FormatGL's result is
        // not checked, since Flush binds only stages whose format it accepted.
        TexGL& e = m_textures[t];
        TexFormatGL fg;
        FormatGL(t->GetFormat(), &fg);
        // On first sight the texture gets its name, its level range and its swizzle, and all its
        // levels are marked dirty so every level is uploaded below.
        if (it == m_textures.end()) {
            glGenTextures(1, &e.tex);
            BindTextureUnit(unit, e.tex);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t->GetLevelCount()) - 1);
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, fg.swizzle);
            t->m_dirtyLevels = 0xFFFFFFFFu;
        }
        if (t->m_dirtyLevels == 0 || t->IsRenderTarget()) return;
        ActiveUnit(unit);   // the unit may have held the texture already, without being the active one
        // The dirty set is a 32-bit mask, so at most 32 levels are uploaded. Each set bit l
        // uploads level l at that level's own size.
        for (uint32_t l = 0; l < t->GetLevelCount() && l < 32; ++l) {
            if (!(t->m_dirtyLevels & (1u << l))) continue;
            GLsizei w = static_cast<GLsizei>(t->Width(l)), h = static_cast<GLsizei>(t->Height(l));
            const std::vector<uint8_t>& d = t->LevelData(l);
            // Compressed levels are uploaded at the byte size of their data. Others use the
            // format's upload format and type.
            if (fg.compressed) glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), fg.internal, w, h, 0, static_cast<GLsizei>(d.size()), d.data());
            else glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), static_cast<GLint>(fg.internal), w, h, 0, fg.format, fg.type, d.data());
        }
        // Everything is uploaded, so the texture stays clean until the device marks levels dirty
        // again.
        t->m_dirtyLevels = 0;
    }

    // Sets the stage's own sampler object from its stage states. Flush calls it only when the
    // stage's sampler group is pending and the stage is sampled.
    void ApplySampler(uint32_t i, const DeviceState& s) {
        GLuint sm = m_samplers[i];
        const DWORD* t = s.stageStates[i];
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressGL(t[TSS_ADDRESSU])));
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressGL(t[TSS_ADDRESSV])));
        // The border colour is a packed colour state, used with the border address mode.
        ColorValue bc = Unpack(t[TSS_BORDERCOLOR]);
        float border[4] = {bc.r, bc.g, bc.b, bc.a};
        glSamplerParameterfv(sm, GL_TEXTURE_BORDER_COLOR, border);
        // Every filter from linear through Gaussian cubic is drawn as linear. Point and none are
        // drawn as nearest.
        bool magLinear = t[TSS_MAGFILTER] >= TEXF_LINEAR && t[TSS_MAGFILTER] <= TEXF_GAUSSIANCUBIC;
        bool minLinear = t[TSS_MINFILTER] >= TEXF_LINEAR && t[TSS_MINFILTER] <= TEXF_GAUSSIANCUBIC;
        glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        GLint minf;
        DWORD mip = t[TSS_MIPFILTER];
        // The mip filter picks between levels, and the min filter within one. For example, min
        // linear with mip point gives GL_LINEAR_MIPMAP_NEAREST.
        if (mip == TEXF_POINT) minf = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (mip >= TEXF_LINEAR && mip <= TEXF_GAUSSIANCUBIC) minf = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        else minf = minLinear ? GL_LINEAR : GL_NEAREST;   // no mip filter: level 0 only
        glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, minf);
        // The level-of-detail bias applies only with a mip filter. Without one it is 0, since
        // level 0 alone is read.
        float bias = (mip >= TEXF_POINT && mip <= TEXF_GAUSSIANCUBIC) ? BitsFloat(t[TSS_MIPMAPLODBIAS]) : 0.0f;
        glSamplerParameterf(sm, GL_TEXTURE_LOD_BIAS, bias);
        // Seven sampler parameter calls are made above, counted together.
        m_stateCalls += 7;
    }

    // ---- vertex arrays

    void SetVertexArrays(const DrawCall& call) {
        // Streams from user memory go through one streaming buffer, each at its own offset.
        size_t streamOffset[kMaxStreams] = {};
        size_t streamed = 0;
        const uint8_t* single = nullptr;
        for (uint32_t st = 0; st < kMaxStreams; ++st) {
            // Streams from a vertex buffer, or streams with no data, take no room in the streaming
            // buffer.
            if (call.sourceBuffers[st] || !call.streamData[st]) continue;
            streamOffset[st] = streamed;
            size_t bytes = static_cast<size_t>(call.streamVertices[st]) * call.streamStride[st];
            // The first user-memory stream is uploaded straight from its memory. A second one
            // forces a join: the first is copied into m_streamed, then each later one is appended.
            // For example, streams of 100 and 60 bytes get offsets 0 and 100, and 160 bytes are
            // uploaded.
            if (streamed == 0) {
                single = call.streamData[st];
            } else {
                if (single) m_streamed.assign(single, single + streamed);
                single = nullptr;
                m_streamed.insert(m_streamed.end(), call.streamData[st], call.streamData[st] + bytes);
            }
            streamed += bytes;
        }
        if (streamed) {
            BindArrayBuffer(m_streamVB);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamed), single ? single : m_streamed.data(), GL_STREAM_DRAW);
            // The join buffer is emptied but keeps its capacity for the next draw.
            m_streamed.clear();
        }
        uint32_t enabled = 0;
        for (const VertexAttribute& a : call.layout->attributes) {
            GLuint loc;
            switch (a.reg) {
            case VREG_POSITION: loc = ATTR_POSITION; break;
            case VREG_BLENDWEIGHT: loc = ATTR_WEIGHTS; break;
            case VREG_NORMAL: loc = ATTR_NORMAL; break;
            case VREG_PSIZE: loc = ATTR_PSIZE; break;
            case VREG_DIFFUSE: loc = ATTR_DIFFUSE; break;
            case VREG_SPECULAR: loc = ATTR_SPECULAR; break;
            default:
                // Registers past the fourth texture coordinate, or unknown ones, are not fed.
                if (a.reg < VREG_TEXCOORD0 || a.reg >= VREG_TEXCOORD0 + 4) continue;
                loc = ATTR_TEX0 + (a.reg - VREG_TEXCOORD0);
            }
            AttribShadow want;
            want.enabled = true;
            if (VertexBuffer* vb = call.sourceBuffers[a.stream]) {
                want.buffer = BufferFor(vb);
                // The stream's byte offset inside its vertex buffer is its pointer's distance from
                // the buffer's data. BufferFor has already uploaded the buffer if it was dirty.
                want.offset = static_cast<size_t>(call.streamData[a.stream] - vb->Data().data());
            } else {
                want.buffer = m_streamVB;
                want.offset = streamOffset[a.stream];
            }
            want.offset += a.offset;
            want.stride = static_cast<GLsizei>(call.streamStride[a.stream]);
            // Colours are four unsigned bytes normalised to 0..1, with size GL_BGRA, so the packed
            // ARGB byte order reaches red, green and blue correctly. Other types are floats,
            // a.type + 1 of them.
            want.type = a.type == VDT_COLOR ? GLenum(GL_UNSIGNED_BYTE) : GLenum(GL_FLOAT);
            want.size = a.type == VDT_COLOR ? GL_BGRA : static_cast<GLint>(a.type + 1);
            AttribShadow& have = m_attribs[loc];
            if (have.buffer != want.buffer || have.offset != want.offset || have.stride != want.stride ||
                have.type != want.type || have.size != want.size) {
                BindArrayBuffer(want.buffer);
                const void* ptr = reinterpret_cast<const void*>(want.offset);
                if (a.type == VDT_COLOR) glVertexAttribPointer(loc, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, want.stride, ptr);
                else glVertexAttribPointer(loc, want.size, GL_FLOAT, GL_FALSE, want.stride, ptr);
                ++m_stateCalls;
                // The pointer shadow is replaced but keeps its enable bit, which is decided
                // separately below.
                bool wasEnabled = have.enabled;
                have = want;
                have.enabled = wasEnabled;
            }
            if (!have.enabled) {
                glEnableVertexAttribArray(loc);
                have.enabled = true;
                ++m_stateCalls;
            }
            enabled |= 1u << loc;
        }
        // Inputs this layout does not feed are disabled, so they read the constant values set in
        // Init.
        for (GLuint l = 0; l < ATTR_COUNT; ++l) {
            if ((enabled & (1u << l)) || !m_attribs[l].enabled) continue;
            glDisableVertexAttribArray(l);
            m_attribs[l].enabled = false;
            ++m_stateCalls;
        }
        // The element buffer binding is kept by the VAO. It is bound here so Draw's upload or
        // offset refers to the right buffer.
        if (call.indexSize != 0) BindElementBuffer(call.sourceIndices ? BufferFor(call.sourceIndices) : m_streamIB);
    }

    // Maps a device buffer to its GL buffer. A new buffer is marked dirty, so its first use
    // uploads it. A dirty buffer is uploaded whole again as static data and bound through the
    // shadowed setters.
    template <class B>
    GLuint BufferForImpl(std::unordered_map<B*, GLuint>& map, B* b, bool element) {
        auto it = map.find(b);
        GLuint id;
        if (it == map.end()) {
            glGenBuffers(1, &id);
            map[b] = id;
            b->m_dirty = true;
        } else {
            id = it->second;
        }
        if (b->m_dirty) {
            GLenum target = element ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
            if (element) BindElementBuffer(id);
            else BindArrayBuffer(id);
            glBufferData(target, static_cast<GLsizeiptr>(b->Data().size()), b->Data().data(), GL_STATIC_DRAW);
            b->m_dirty = false;
        }
        return id;
    }
    GLuint BufferFor(VertexBuffer* b) { return BufferForImpl(m_vbs, b, false); }
    GLuint BufferFor(IndexBuffer* b) { return BufferForImpl(m_ibs, b, true); }

    // ---- GL state as last sent: each setter sends only a change, and counts what it sends

    template <class T, class F>
    void Set(T& shadow, T value, F send) {
        // The generic shadowed setter: send, record and count only when the value differs from
        // what GL was last given.
        if (shadow == value) return;
        send(value);
        shadow = value;
        ++m_stateCalls;
    }
    void Enable(GLenum cap, GLuint& shadow, bool on) {
        // The shadow holds 0, 1 or kUnknown, so after Forget either value is sent.
        if (shadow == static_cast<GLuint>(on)) return;
        if (on) glEnable(cap);
        else glDisable(cap);
        shadow = on;
        ++m_stateCalls;
    }
    void ColorMask(uint32_t rgba) {
        Set(m_colorMask, static_cast<GLuint>(rgba), [](GLuint m) { glColorMask((m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0); });
    }
    void DepthMask(bool on) { Set(m_depthMask, static_cast<GLuint>(on), [](GLuint m) { glDepthMask(m ? GL_TRUE : GL_FALSE); }); }
    void StencilMask(GLuint mask) {
        // The mask uses a separate known flag rather than kUnknown, because every GLuint is a
        // possible mask and 0xFFFFFFFF is a common one.
        if (m_stencilMaskKnown && m_stencilMask == mask) return;
        glStencilMask(mask);
        m_stencilMask = mask;
        m_stencilMaskKnown = true;
        ++m_stateCalls;
    }
    void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
        GLint v[4] = {x, y, w, h};
        if (std::memcmp(v, m_scissor, sizeof v) == 0) return;
        glScissor(x, y, w, h);
        std::memcpy(m_scissor, v, sizeof v);
        ++m_stateCalls;
    }
    void UseProgram(GLuint id) { Set(m_program, id, [](GLuint p) { glUseProgram(p); }); }
    void BindFramebuffer(GLuint fbo) { Set(m_framebuffer, fbo, [](GLuint f) { glBindFramebuffer(GL_FRAMEBUFFER, f); }); }
    void BindArrayBuffer(GLuint id) { Set(m_arrayBuffer, id, [](GLuint b) { glBindBuffer(GL_ARRAY_BUFFER, b); }); }
    void BindElementBuffer(GLuint id) { Set(m_elementBuffer, id, [](GLuint b) { glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b); }); }
    void ActiveUnit(uint32_t unit) { Set(m_activeUnit, unit, [](uint32_t u) { glActiveTexture(GL_TEXTURE0 + u); }); }
    void BindTextureUnit(uint32_t unit, GLuint tex) {
        // glBindTexture binds on the active unit, so the unit is made active first when the
        // binding changes.
        if (m_unitTexture[unit] == tex) return;
        ActiveUnit(unit);
        glBindTexture(GL_TEXTURE_2D, tex);
        m_unitTexture[unit] = tex;
        ++m_stateCalls;
    }
    void BindSampler(uint32_t unit, GLuint sampler) {
        // Sampler bindings name their unit directly and do not need the active unit.
        if (m_unitSampler[unit] == sampler) return;
        glBindSampler(unit, sampler);
        m_unitSampler[unit] = sampler;
        ++m_stateCalls;
    }

    // Nothing of GL's state is taken as known: the next draw sends all it needs.
    void Forget() {
        // Every group is marked pending and the key invalid, so the next draw rebuilds the key and
        // applies all device state.
        m_pending = SG_ALL;
        m_keyValid = false;
        m_ffProgram = nullptr;
        m_depthTest = m_blend = m_cull = m_stencilTest = m_scissorTest = kUnknown;
        m_depthFunc = m_blendEquation = m_cullFace = m_polygonMode = kUnknown;
        m_blendFunc[0] = m_blendFunc[1] = kUnknown;
        m_depthMask = m_colorMask = kUnknown;
        m_stencilMaskKnown = false;
        // 0xFF bytes fill these shadows so they match no value the setters compare with, and the
        // first set is always sent.
        std::memset(m_stencilFunc, 0xFF, sizeof m_stencilFunc);
        std::memset(m_stencilOp, 0xFF, sizeof m_stencilOp);
        std::memset(m_scissor, 0xFF, sizeof m_scissor);
        std::memset(m_viewport, 0xFF, sizeof m_viewport);
        m_depthRange[0] = m_depthRange[1] = -1.0f;
        m_program = m_framebuffer = m_arrayBuffer = m_elementBuffer = kUnknown;
        m_activeUnit = kUnknown;
        for (uint32_t i = 0; i < kDrawStages; ++i) m_unitTexture[i] = m_unitSampler[i] = kUnknown;
        ForgetVertexArrays();
    }
    void ForgetVertexArrays() {
        for (AttribShadow& a : m_attribs) {
            // buffer becomes kUnknown so each input's pointer is sent again. The element-buffer
            // shadow is dropped as well.
            a = AttribShadow();
            a.buffer = kUnknown;
        }
        // Enabled or not is unknown too: disable every input once, so the shadow is true.
        for (GLuint l = 0; l < ATTR_COUNT; ++l) glDisableVertexAttribArray(l);
        m_elementBuffer = m_arrayBuffer = kUnknown;
    }

    // Debug builds look for GL errors after each flush; each distinct one is logged once.
    void CheckErrors() {
#ifndef NDEBUG
        // Only active in debug builds. Each distinct error code is logged at most once for the
        // backend's life.
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            if (std::find(m_loggedErrors.begin(), m_loggedErrors.end(), e) != m_loggedErrors.end()) continue;
            m_loggedErrors.push_back(e);
            char text[96];
            std::snprintf(text, sizeof text, "*** gfx : OpenGL error 0x%04X while getting ready to draw\n", static_cast<unsigned>(e));
            Log(text);
        }
#endif
    }

    void Acquire() {
        // The context is made current only when the calling thread differs from the last one.
        // Queued deletions are then done, now that a context is current.
        std::thread::id me = std::this_thread::get_id();
        if (m_current != me) {
            SDL_GL_MakeCurrent(m_window, m_ctx);
            m_current = me;
        }
        FlushDeletes();
    }
    // The context is let go at the end of each frame so another thread (a reset from the window
    // thread) can take it.
    void ReleaseContext() {
        // After this no thread holds the context, and the next Acquire on any thread makes it
        // current again.
        SDL_GL_MakeCurrent(m_window, nullptr);
        m_current = std::thread::id();
    }
    // Deletes the names queued by the Destroyed callbacks, under the same lock, and clears the
    // shadows they may have been in.
    void FlushDeletes() {
        std::lock_guard<std::mutex> g(m_deleteLock);
        if (!m_deadTextures.empty()) {
            glDeleteTextures(static_cast<GLsizei>(m_deadTextures.size()), m_deadTextures.data());
            // GL unbinds a deleted texture, and a new one may get its name.
            for (GLuint dead : m_deadTextures)
                for (GLuint& bound : m_unitTexture)
                    if (bound == dead) bound = kUnknown;
        }
        if (!m_deadFbos.empty()) {
            glDeleteFramebuffers(static_cast<GLsizei>(m_deadFbos.size()), m_deadFbos.data());
            // A deleted framebuffer that was bound is unbound by GL, so the framebuffer shadow is
            // dropped.
            m_framebuffer = kUnknown;
        }
        if (!m_deadBuffers.empty()) {
            glDeleteBuffers(static_cast<GLsizei>(m_deadBuffers.size()), m_deadBuffers.data());
            // GL unbinds deleted buffers, and a new buffer may get a deleted one's name. All
            // vertex-input and buffer shadows are therefore forgotten.
            ForgetVertexArrays();
        }
        for (GLuint p : m_deadPrograms) {
            glDeleteProgram(p);
            if (m_program == p) m_program = kUnknown;
        }
        m_deadPrograms.clear();
        m_deadTextures.clear();
        m_deadFbos.clear();
        m_deadBuffers.clear();
    }

    bool MakeBackBuffer(const PresentParameters& p) {
        // The parameters are kept before anything can fail. Clear, Present, ApplyDepth and
        // BindTarget all read them.
        m_params = p;
        GLsizei w = static_cast<GLsizei>(p.BackBufferWidth), h = static_cast<GLsizei>(p.BackBufferHeight);
        glGenTextures(1, &m_backColor);
        glBindTexture(GL_TEXTURE_2D, m_backColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glGenRenderbuffers(1, &m_backDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_backDepth);
        // One renderbuffer holds 24-bit depth and 8-bit stencil, attached below as depth-stencil.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &m_backFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_backColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_backDepth);
        // The texture unit's binding changed behind the shadow.
        if (m_activeUnit < kDrawStages) m_unitTexture[m_activeUnit] = kUnknown;
        else std::fill(std::begin(m_unitTexture), std::end(m_unitTexture), kUnknown);
        // The framebuffer was bound directly above, so the shadow is set to match.
        m_framebuffer = m_backFbo;
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    void DestroyBackBuffer() {
        if (m_backFbo) glDeleteFramebuffers(1, &m_backFbo);
        if (m_backColor) glDeleteTextures(1, &m_backColor);
        if (m_backDepth) glDeleteRenderbuffers(1, &m_backDepth);
        // The names are zeroed so a second call deletes nothing, and the destructor after a failed
        // Reset stays harmless.
        m_backFbo = m_backColor = m_backDepth = 0;
        m_framebuffer = kUnknown;
    }

    void BindTarget(const DeviceState& s, uint32_t* w, uint32_t* h) {
        // A render target's framebuffer and size are used when the target is a texture, otherwise
        // the back buffer at its configured size.
        if (s.renderTarget && s.renderTarget->GetTexture()) {
            Texture* t = s.renderTarget->GetTexture();
            BindFramebuffer(m_textures[t].fbo);
            *w = t->Width();
            *h = t->Height();
        } else {
            BindFramebuffer(m_backFbo);
            *w = m_params.BackBufferWidth;
            *h = m_params.BackBufferHeight;
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_ctx = nullptr;
    // m_current is the thread now holding the context, and a default id once ReleaseContext let it
    // go.
    std::thread::id m_owner, m_current;
    bool m_s3tc = false;
    PresentParameters m_params;
    GLuint m_backFbo = 0, m_backColor = 0, m_backDepth = 0;
    GLuint m_vao = 0, m_streamVB = 0, m_streamIB = 0;
    GLuint m_samplers[kDrawStages] = {};
    // One program per key, kept for the backend's life. Failed builds stay with id 0.
    std::unordered_map<FFKey, Program, FFKeyHash> m_programs;
    std::unordered_map<Texture*, TexGL> m_textures;
    std::unordered_map<VertexBuffer*, GLuint> m_vbs;
    std::unordered_map<IndexBuffer*, GLuint> m_ibs;
    std::mutex m_deleteLock;
    // Names waiting for FlushDeletes, filled by the Destroyed callbacks and guarded by
    // m_deleteLock.
    std::vector<GLuint> m_deadTextures, m_deadFbos, m_deadBuffers, m_deadPrograms;
    std::unordered_map<ShaderProgram*, EffectProgramGL> m_effectPrograms;

    // The state cache: what is pending from the device, what the key and programs are, and what
    // GL was last told.
    uint32_t m_pending = SG_ALL;
    FFKey m_key;
    bool m_keyValid = false, m_keyPoints = false;
    // The per-stage formats given to MakeFFKey. Flush also uses them to decide which stages an
    // effect program samples.
    Format m_formats[kDrawStages] = {};
    Program* m_ffProgram = nullptr;
    EffectProgramGL* m_lastEffect = nullptr;
    const ShaderProgram* m_lastEffectSource = nullptr;
    UniformValues m_u;
    // Bumped by UpdateUniformValues each time a block is worked out, and compared with each
    // Program::seen.
    uint64_t m_generation[B_COUNT] = {};
    GLuint m_depthTest = kUnknown, m_blend = kUnknown, m_cull = kUnknown, m_stencilTest = kUnknown, m_scissorTest = kUnknown;
    GLenum m_depthFunc = kUnknown, m_blendEquation = kUnknown, m_cullFace = kUnknown, m_polygonMode = kUnknown;
    GLenum m_blendFunc[2] = {kUnknown, kUnknown};
    GLuint m_depthMask = kUnknown, m_colorMask = kUnknown;
    GLuint m_stencilMask = 0;
    bool m_stencilMaskKnown = false;
    GLuint m_stencilFunc[3] = {}, m_stencilOp[3] = {};
    GLint m_scissor[4] = {}, m_viewport[4] = {};
    float m_depthRange[2] = {-1.0f, -1.0f};
    GLuint m_program = kUnknown, m_framebuffer = kUnknown, m_arrayBuffer = kUnknown, m_elementBuffer = kUnknown;
    uint32_t m_activeUnit = kUnknown;
    // Zero at construction. Init's Forget sets them all to kUnknown before any draw.
    GLuint m_unitTexture[kDrawStages] = {}, m_unitSampler[kDrawStages] = {};
    AttribShadow m_attribs[ATTR_COUNT];
    std::vector<uint8_t> m_streamed;   // user-memory streams joined, when a draw has two
    // Counts the GL state and uniform sends the setters make, reported by StateCallCount.
    uint64_t m_stateCalls = 0;
    std::vector<GLenum> m_loggedErrors;
};

}  // namespace

// Returns a backend with no context. Init must succeed before any other call reaches GL.
std::unique_ptr<Backend> MakeGLBackend() { return std::make_unique<GLBackend>(); }

}  // namespace gfx
