// The OpenGL backend: an SDL window's GL context (3.3 core with clip control, or 4.5), the
// back buffer as an off-screen framebuffer presented with one flipped blit, and the fixed-function
// pipeline as generated programs (ff_shader.h).
//
// Direct3D conventions on GL: clip control with the upper-left origin and depth 0..1, so that
// projection matrices work unchanged and framebuffer row 0 is the top of the picture;
// front faces are clockwise; matrices are uploaded in their memory order (M * v in GLSL is v x M).
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/gfx/backend.h"
#include "platform/gfx/ff_shader.h"
#include "platform/sys/debug_output.h"

namespace gfx {

namespace {

void Log(const std::string& s) { plat::DebugOutput(s.c_str()); }

ColorValue Unpack(COLOR c) {
    return ColorValue{((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, (c >> 24) / 255.0f};
}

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

GLenum AddressGL(DWORD a) {
    switch (a) {
    case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP: case TADDRESS_MIRRORONCE: return GL_CLAMP_TO_EDGE;
    case TADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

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

struct TexFormatGL {
    GLenum internal = 0, format = 0, type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool compressed = false;
};

bool FormatGL(Format f, TexFormatGL* out) {
    TexFormatGL g;
    switch (f) {
    case FMT_A8R8G8B8: g.internal = GL_RGBA8; g.format = GL_BGRA; g.type = GL_UNSIGNED_INT_8_8_8_8_REV; break;
    case FMT_X8R8G8B8: g.internal = GL_RGBA8; g.format = GL_BGRA; g.type = GL_UNSIGNED_INT_8_8_8_8_REV; g.swizzle[3] = GL_ONE; break;
    case FMT_R8G8B8: g.internal = GL_RGB8; g.format = GL_BGR; g.type = GL_UNSIGNED_BYTE; break;
    case FMT_R5G6B5: g.internal = GL_RGB8; g.format = GL_RGB; g.type = GL_UNSIGNED_SHORT_5_6_5; break;
    case FMT_X1R5G5B5: g.internal = GL_RGB5_A1; g.format = GL_BGRA; g.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; g.swizzle[3] = GL_ONE; break;
    case FMT_A1R5G5B5: g.internal = GL_RGB5_A1; g.format = GL_BGRA; g.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; break;
    case FMT_A4R4G4B4: g.internal = GL_RGBA4; g.format = GL_BGRA; g.type = GL_UNSIGNED_SHORT_4_4_4_4_REV; break;
    case FMT_A8:
        g.internal = GL_R8; g.format = GL_RED; g.type = GL_UNSIGNED_BYTE;
        g.swizzle[0] = g.swizzle[1] = g.swizzle[2] = GL_ZERO; g.swizzle[3] = GL_RED;
        break;
    case FMT_L8:
        g.internal = GL_R8; g.format = GL_RED; g.type = GL_UNSIGNED_BYTE;
        g.swizzle[0] = g.swizzle[1] = g.swizzle[2] = GL_RED; g.swizzle[3] = GL_ONE;
        break;
    case FMT_A8L8:
        g.internal = GL_RG8; g.format = GL_RG; g.type = GL_UNSIGNED_BYTE;
        g.swizzle[0] = g.swizzle[1] = g.swizzle[2] = GL_RED; g.swizzle[3] = GL_GREEN;
        break;
    case FMT_V8U8:
        g.internal = GL_RG8_SNORM; g.format = GL_RG; g.type = GL_BYTE;
        g.swizzle[2] = GL_ONE; g.swizzle[3] = GL_ONE;
        break;
    case FMT_DXT1: g.internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT; g.compressed = true; break;
    case FMT_DXT2: case FMT_DXT3: g.internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT; g.compressed = true; break;
    case FMT_DXT4: case FMT_DXT5: g.internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT; g.compressed = true; break;
    default: return false;
    }
    *out = g;
    return true;
}

enum Uniform {
    U_WORLDVIEW, U_NORMALMAT, U_PROJ, U_TEXMAT, U_VIEWPORT, U_PIXELSHIFT, U_ZBIAS, U_MATDIFFUSE, U_MATAMBIENT,
    U_MATSPECULAR, U_MATEMISSIVE, U_MATPOWER, U_GLOBALAMBIENT, U_LIGHTDIR, U_LIGHTDIFFUSE, U_LIGHTSPECULAR,
    U_LIGHTAMBIENT, U_FOG, U_POINT, U_POINTSCALE, U_TEX, U_TFACTOR, U_FOGCOLOR, U_ALPHAREF, U_BUMPMAT, U_COUNT,
};
const char* kUniformNames[U_COUNT] = {
    "uWorldView", "uNormalMat", "uProj", "uTexMat", "uViewport", "uPixelShift", "uZBias", "uMatDiffuse", "uMatAmbient",
    "uMatSpecular", "uMatEmissive", "uMatPower", "uGlobalAmbient", "uLightDir", "uLightDiffuse", "uLightSpecular",
    "uLightAmbient", "uFog", "uPoint", "uPointScale", "uTex", "uTFactor", "uFogColor", "uAlphaRef", "uBumpMat",
};

struct Program {
    GLuint id = 0;
    GLint loc[U_COUNT] = {};
};

struct TexGL {
    GLuint tex = 0;
    GLuint fbo = 0;   // render targets
};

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

class GLBackend : public Backend {
public:
    ~GLBackend() override {
        if (m_ctx) {
            Acquire();
            FlushDeletes();
            for (auto& [k, p] : m_programs) glDeleteProgram(p.id);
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

    HRESULT Init(void* nativeWindow, const PresentParameters& params) override {
        m_window = static_cast<SDL_Window*>(nativeWindow);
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
        m_owner = std::this_thread::get_id();
        if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control")) {
            Log("*** gfx : OpenGL without clip control; the device needs it\n");
            SDL_GL_MakeCurrent(m_window, nullptr);
            SDL_GL_DeleteContext(m_ctx);
            m_ctx = nullptr;
            return ERR_NOTAVAILABLE;
        }
        m_s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
        SDL_GL_SetSwapInterval(0);
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_streamVB);
        glGenBuffers(1, &m_streamIB);
        glGenSamplers(kDrawStages, m_samplers);
        glEnable(GL_PROGRAM_POINT_SIZE);
        glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!MakeBackBuffer(params)) {
            ReleaseContext();
            return ERR_OUTOFVIDEOMEMORY;
        }
        ReleaseContext();
        return OK;
    }

    HRESULT Reset(const PresentParameters& params) override {
        Acquire();
        DestroyBackBuffer();
        bool ok = MakeBackBuffer(params);
        ReleaseContext();
        return ok ? OK : ERR_OUTOFVIDEOMEMORY;
    }

    HRESULT Clear(const DeviceState& s, DWORD count, const Rect* rects, DWORD flags, COLOR color, float z, DWORD stencil) override {
        Acquire();
        uint32_t tw, th;
        BindTarget(s, &tw, &th);
        GLbitfield mask = 0;
        if (flags & CLEAR_TARGET) {
            ColorValue c = Unpack(color);
            glClearColor(c.r, c.g, c.b, c.a);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if ((flags & CLEAR_ZBUFFER) && s.depthStencilBound && m_params.EnableAutoDepthStencil) {
            glClearDepth(z);
            glDepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if ((flags & CLEAR_STENCIL) && s.depthStencilBound && m_params.EnableAutoDepthStencil) {
            glClearStencil(static_cast<GLint>(stencil & 0xFF));
            glStencilMask(0xFF);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        if (mask == 0) return OK;
        const Viewport& vp = s.viewport;
        glEnable(GL_SCISSOR_TEST);
        if (count == 0) {
            glScissor(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height));
            glClear(mask);
        } else {
            for (DWORD i = 0; i < count; ++i) {
                int32_t l = std::max<int32_t>(rects[i].left, static_cast<int32_t>(vp.X));
                int32_t t = std::max<int32_t>(rects[i].top, static_cast<int32_t>(vp.Y));
                int32_t r = std::min<int32_t>(rects[i].right, static_cast<int32_t>(vp.X + vp.Width));
                int32_t b = std::min<int32_t>(rects[i].bottom, static_cast<int32_t>(vp.Y + vp.Height));
                if (r <= l || b <= t) continue;
                glScissor(l, t, r - l, b - t);
                glClear(mask);
            }
        }
        return OK;
    }

    HRESULT Present() override {
        Acquire();
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLint w = static_cast<GLint>(m_params.BackBufferWidth), h = static_cast<GLint>(m_params.BackBufferHeight);
        // Framebuffer row 0 is the top of the picture; the window's row 0 is its bottom.
        glBlitFramebuffer(0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT, (dw == w && dh == h) ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(m_window);
        ReleaseContext();
        return OK;
    }

    HRESULT RenderTargetCreated(Texture* t) override {
        Acquire();
        TexGL& e = m_textures[t];
        glGenTextures(1, &e.tex);
        glBindTexture(GL_TEXTURE_2D, e.tex);
        GLenum internal = t->GetFormat() == FMT_R5G6B5 ? GL_RGB565 : GL_RGBA8;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, static_cast<GLsizei>(t->Width()), static_cast<GLsizei>(t->Height()), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        if (t->GetFormat() == FMT_X8R8G8B8) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        glGenFramebuffers(1, &e.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.tex, 0);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        t->m_dirtyLevels = 0;
        return ok ? OK : ERR_OUTOFVIDEOMEMORY;
    }

    void TextureDestroyed(Texture* t) override {
        auto it = m_textures.find(t);
        if (it == m_textures.end()) return;
        std::lock_guard<std::mutex> g(m_deleteLock);
        m_deadTextures.push_back(it->second.tex);
        if (it->second.fbo) m_deadFbos.push_back(it->second.fbo);
        m_textures.erase(it);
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

    bool ReadPixels(const DeviceState& s, std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) override {
        Acquire();
        uint32_t w, h;
        BindTarget(s, &w, &h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.renderTarget ? m_textures[s.renderTarget->GetTexture()].fbo : m_backFbo);
        pixels->assign(static_cast<size_t>(w) * h, 0);
        glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
        *width = w;
        *height = h;
        ReleaseContext();
        return true;
    }

    HRESULT Draw(const DeviceState& s, const DrawCall& call) override {
        Acquire();
        uint32_t tw, th;
        BindTarget(s, &tw, &th);
        const Viewport& vp = s.viewport;
        glViewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height));
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height));
        glDepthRange(vp.MinZ, vp.MaxZ);
        ApplyFixedState(s);

        // Textures first: the key depends on what is bound.
        Format formats[kDrawStages];
        for (uint32_t i = 0; i < kDrawStages; ++i) {
            Texture* t = s.textures[i];
            TexFormatGL fg;
            formats[i] = (t && (FormatGL(t->GetFormat(), &fg) && (!fg.compressed || m_s3tc))) ? t->GetFormat() : FMT_UNKNOWN;
        }
        FFKey key = MakeFFKey(s, *call.layout, call.type, formats);
        Program* prog = GetProgram(key);
        if (!prog) return ERR_INVALIDCALL;
        glUseProgram(prog->id);
        SetUniforms(s, key, *prog);
        for (uint32_t i = 0; i < kDrawStages; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            bool used = i < key.stageCount && key.stages[i].samples;
            if (!used) {
                glBindTexture(GL_TEXTURE_2D, 0);
                glBindSampler(i, 0);
                continue;
            }
            BindTexture(s.textures[i]);
            SetSampler(i, s);
        }

        glBindVertexArray(m_vao);
        for (GLuint l = 0; l < ATTR_COUNT; ++l) glDisableVertexAttribArray(l);
        glVertexAttrib4f(ATTR_DIFFUSE, 1, 1, 1, 1);
        glVertexAttrib4f(ATTR_SPECULAR, 0, 0, 0, 0);
        glVertexAttrib4f(ATTR_WEIGHTS, 0, 0, 0, 0);
        glVertexAttrib3f(ATTR_NORMAL, 0, 0, 0);
        // Streams from user memory go through one streaming buffer, each at its own offset.
        std::vector<uint8_t> streamed;
        size_t streamOffset[kMaxStreams] = {};
        for (uint32_t st = 0; st < kMaxStreams; ++st) {
            if (call.sourceBuffers[st] || !call.streamData[st]) continue;
            streamOffset[st] = streamed.size();
            size_t bytes = static_cast<size_t>(call.streamVertices[st]) * call.streamStride[st];
            streamed.insert(streamed.end(), call.streamData[st], call.streamData[st] + bytes);
        }
        if (!streamed.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, m_streamVB);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamed.size()), streamed.data(), GL_STREAM_DRAW);
        }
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
                if (a.reg < VREG_TEXCOORD0 || a.reg >= VREG_TEXCOORD0 + 4) continue;
                loc = ATTR_TEX0 + (a.reg - VREG_TEXCOORD0);
            }
            size_t offset;
            if (VertexBuffer* vb = call.sourceBuffers[a.stream]) {
                glBindBuffer(GL_ARRAY_BUFFER, BufferFor(vb));
                offset = static_cast<size_t>(call.streamData[a.stream] - vb->Data().data());
            } else {
                glBindBuffer(GL_ARRAY_BUFFER, m_streamVB);
                offset = streamOffset[a.stream];
            }
            offset += a.offset;
            GLsizei stride = static_cast<GLsizei>(call.streamStride[a.stream]);
            const void* ptr = reinterpret_cast<const void*>(offset);
            if (a.type == VDT_COLOR) glVertexAttribPointer(loc, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, ptr);
            else glVertexAttribPointer(loc, a.type + 1, GL_FLOAT, GL_FALSE, stride, ptr);
            glEnableVertexAttribArray(loc);
        }
        GLenum mode = PrimitiveGL(call.type);
        if (call.indexSize == 0) {
            glDrawArrays(mode, static_cast<GLint>(call.firstVertex), static_cast<GLsizei>(call.vertexCount));
        } else {
            GLenum type = call.indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
            size_t offset = 0;
            if (call.sourceIndices) {
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, BufferFor(call.sourceIndices));
                offset = static_cast<size_t>(call.indexData - call.sourceIndices->Data().data());
            } else {
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_streamIB);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertexCount) * call.indexSize, call.indexData, GL_STREAM_DRAW);
            }
            glDrawElements(mode, static_cast<GLsizei>(call.vertexCount), type, reinterpret_cast<const void*>(offset));
        }
        return OK;
    }

private:
    void Acquire() {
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
        SDL_GL_MakeCurrent(m_window, nullptr);
        m_current = std::thread::id();
    }
    void FlushDeletes() {
        std::lock_guard<std::mutex> g(m_deleteLock);
        if (!m_deadTextures.empty()) glDeleteTextures(static_cast<GLsizei>(m_deadTextures.size()), m_deadTextures.data());
        if (!m_deadFbos.empty()) glDeleteFramebuffers(static_cast<GLsizei>(m_deadFbos.size()), m_deadFbos.data());
        if (!m_deadBuffers.empty()) glDeleteBuffers(static_cast<GLsizei>(m_deadBuffers.size()), m_deadBuffers.data());
        m_deadTextures.clear();
        m_deadFbos.clear();
        m_deadBuffers.clear();
    }

    bool MakeBackBuffer(const PresentParameters& p) {
        m_params = p;
        GLsizei w = static_cast<GLsizei>(p.BackBufferWidth), h = static_cast<GLsizei>(p.BackBufferHeight);
        glGenTextures(1, &m_backColor);
        glBindTexture(GL_TEXTURE_2D, m_backColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glGenRenderbuffers(1, &m_backDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_backDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &m_backFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_backColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_backDepth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    void DestroyBackBuffer() {
        if (m_backFbo) glDeleteFramebuffers(1, &m_backFbo);
        if (m_backColor) glDeleteTextures(1, &m_backColor);
        if (m_backDepth) glDeleteRenderbuffers(1, &m_backDepth);
        m_backFbo = m_backColor = m_backDepth = 0;
    }

    void BindTarget(const DeviceState& s, uint32_t* w, uint32_t* h) {
        if (s.renderTarget && s.renderTarget->GetTexture()) {
            Texture* t = s.renderTarget->GetTexture();
            glBindFramebuffer(GL_FRAMEBUFFER, m_textures[t].fbo);
            *w = t->Width();
            *h = t->Height();
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
            *w = m_params.BackBufferWidth;
            *h = m_params.BackBufferHeight;
        }
    }

    void ApplyFixedState(const DeviceState& s) {
        bool hasDepth = s.depthStencilBound && m_params.EnableAutoDepthStencil;
        if (hasDepth && s.renderStates[RS_ZENABLE]) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareGL(EffectiveCompare(s.renderStates[RS_ZFUNC], CMP_LESSEQUAL)));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(hasDepth && s.renderStates[RS_ZWRITEENABLE] && s.renderStates[RS_ZENABLE] ? GL_TRUE : GL_FALSE);

        if (s.renderStates[RS_ALPHABLENDENABLE]) {
            glEnable(GL_BLEND);
            DWORD src = EffectiveBlend(s.renderStates[RS_SRCBLEND], BLEND_ONE);
            DWORD dst = EffectiveBlend(s.renderStates[RS_DESTBLEND], BLEND_ZERO);
            GLenum gs = BlendGL(src), gd = BlendGL(dst);
            if (src == BLEND_BOTHSRCALPHA) { gs = GL_SRC_ALPHA; gd = GL_ONE_MINUS_SRC_ALPHA; }
            if (src == BLEND_BOTHINVSRCALPHA) { gs = GL_ONE_MINUS_SRC_ALPHA; gd = GL_SRC_ALPHA; }
            glBlendFunc(gs, gd);
            switch (s.renderStates[RS_BLENDOP]) {
            case BLENDOP_SUBTRACT: glBlendEquation(GL_FUNC_SUBTRACT); break;
            case BLENDOP_REVSUBTRACT: glBlendEquation(GL_FUNC_REVERSE_SUBTRACT); break;
            case BLENDOP_MIN: glBlendEquation(GL_MIN); break;
            case BLENDOP_MAX: glBlendEquation(GL_MAX); break;
            default: glBlendEquation(GL_FUNC_ADD); break;
            }
        } else {
            glDisable(GL_BLEND);
        }

        // Direct3D's clockwise faces are GL's front faces under the upper-left clip origin.
        glFrontFace(GL_CW);
        switch (EffectiveCull(s.renderStates[RS_CULLMODE])) {
        case CULL_NONE: glDisable(GL_CULL_FACE); break;
        case CULL_CW: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
        default: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
        }
        switch (EffectiveFill(s.renderStates[RS_FILLMODE])) {
        case FILL_POINT: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
        case FILL_WIREFRAME: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
        default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
        }
        DWORD cw = s.renderStates[RS_COLORWRITEENABLE];
        glColorMask((cw & 1) != 0, (cw & 2) != 0, (cw & 4) != 0, (cw & 8) != 0);

        if (hasDepth && s.renderStates[RS_STENCILENABLE]) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(CompareGL(EffectiveCompare(s.renderStates[RS_STENCILFUNC], CMP_ALWAYS)),
                          static_cast<GLint>(s.renderStates[RS_STENCILREF] & 0xFF), s.renderStates[RS_STENCILMASK]);
            glStencilOp(StencilOpGL(s.renderStates[RS_STENCILFAIL]), StencilOpGL(s.renderStates[RS_STENCILZFAIL]),
                        StencilOpGL(s.renderStates[RS_STENCILPASS]));
            glStencilMask(s.renderStates[RS_STENCILWRITEMASK]);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
    }

    Program* GetProgram(const FFKey& key) {
        auto it = m_programs.find(key);
        if (it != m_programs.end()) return it->second.id ? &it->second : nullptr;
        Program p;
        GLuint vs = Compile(GL_VERTEX_SHADER, FFVertexSource(key));
        GLuint fs = Compile(GL_FRAGMENT_SHADER, FFFragmentSource(key));
        if (vs && fs) {
            p.id = glCreateProgram();
            glAttachShader(p.id, vs);
            glAttachShader(p.id, fs);
            glLinkProgram(p.id);
            GLint ok = 0;
            glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
            if (!ok) {
                char log[2048] = {};
                glGetProgramInfoLog(p.id, sizeof log - 1, nullptr, log);
                Log(std::string("*** gfx : program link failed: ") + log + "\n");
                glDeleteProgram(p.id);
                p.id = 0;
            }
        }
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        if (p.id) {
            for (int u = 0; u < U_COUNT; ++u) p.loc[u] = glGetUniformLocation(p.id, kUniformNames[u]);
            glUseProgram(p.id);
            GLint units[4] = {0, 1, 2, 3};
            if (p.loc[U_TEX] >= 0) glUniform1iv(p.loc[U_TEX], 4, units);
        }
        auto& slot = m_programs[key];
        slot = p;
        return slot.id ? &slot : nullptr;
    }

    void SetUniforms(const DeviceState& s, const FFKey& key, const Program& p) {
        const GLint* L = p.loc;
        Matrix wv[3];
        float normals[3][9];
        for (int i = 0; i < 3; ++i) {
            dx::MatrixMultiply(&wv[i], &s.world[i], &s.view);
            Matrix inv, invT;
            if (!dx::MatrixInverse(&inv, nullptr, &wv[i])) inv = wv[i];
            dx::MatrixTranspose(&invT, &inv);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) normals[i][r * 3 + c] = invT.m[r][c];
        }
        if (L[U_WORLDVIEW] >= 0) glUniformMatrix4fv(L[U_WORLDVIEW], 3, GL_FALSE, wv[0].Floats());
        if (L[U_NORMALMAT] >= 0) glUniformMatrix3fv(L[U_NORMALMAT], 3, GL_FALSE, &normals[0][0]);
        if (L[U_PROJ] >= 0) glUniformMatrix4fv(L[U_PROJ], 1, GL_FALSE, s.projection.Floats());
        if (L[U_TEXMAT] >= 0) glUniformMatrix4fv(L[U_TEXMAT], 4, GL_FALSE, s.textureTransform[0].Floats());
        const Viewport& vp = s.viewport;
        glUniform4f(L[U_VIEWPORT], static_cast<float>(vp.X), static_cast<float>(vp.Y), static_cast<float>(vp.Width), static_cast<float>(vp.Height));
        glUniform2f(L[U_PIXELSHIFT], 2.0f * kHalfPixel / static_cast<float>(vp.Width), 2.0f * kHalfPixel / static_cast<float>(vp.Height));
        glUniform1f(L[U_ZBIAS], static_cast<float>(EffectiveZBias(s.renderStates[RS_ZBIAS])) / 65535.0f);
        if (key.lighting) {
            const Material& m = s.material;
            glUniform4f(L[U_MATDIFFUSE], m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a);
            glUniform4f(L[U_MATAMBIENT], m.Ambient.r, m.Ambient.g, m.Ambient.b, m.Ambient.a);
            glUniform4f(L[U_MATSPECULAR], m.Specular.r, m.Specular.g, m.Specular.b, m.Specular.a);
            glUniform4f(L[U_MATEMISSIVE], m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a);
            glUniform1f(L[U_MATPOWER], m.Power);
            ColorValue ga = Unpack(s.renderStates[RS_AMBIENT]);
            glUniform4f(L[U_GLOBALAMBIENT], ga.r, ga.g, ga.b, ga.a);
            float dirs[kMaxLights][3] = {}, dif[kMaxLights][4] = {}, spec[kMaxLights][4] = {}, amb[kMaxLights][4] = {};
            int n = 0;
            for (uint32_t i = 0; i < kMaxLights; ++i) {
                if (!s.lightEnabled[i]) continue;
                const Light& l = s.lights[i];
                dx::Vector3 d;
                dx::Vec3TransformNormal(&d, &l.Direction, &s.view);
                dx::Vec3Normalize(&d, &d);
                dirs[n][0] = -d.x; dirs[n][1] = -d.y; dirs[n][2] = -d.z;
                const ColorValue* cs[3] = {&l.Diffuse, &l.Specular, &l.Ambient};
                float (*outs[3])[4] = {dif, spec, amb};
                for (int c = 0; c < 3; ++c) {
                    outs[c][n][0] = cs[c]->r; outs[c][n][1] = cs[c]->g; outs[c][n][2] = cs[c]->b; outs[c][n][3] = cs[c]->a;
                }
                ++n;
            }
            if (n) {
                glUniform3fv(L[U_LIGHTDIR], n, &dirs[0][0]);
                glUniform4fv(L[U_LIGHTDIFFUSE], n, &dif[0][0]);
                glUniform4fv(L[U_LIGHTSPECULAR], n, &spec[0][0]);
                glUniform4fv(L[U_LIGHTAMBIENT], n, &amb[0][0]);
            }
        }
        glUniform3f(L[U_FOG], s.RSFloat(RS_FOGSTART), s.RSFloat(RS_FOGEND), s.RSFloat(RS_FOGDENSITY));
        glUniform3f(L[U_POINT], s.RSFloat(RS_POINTSIZE), s.RSFloat(RS_POINTSIZE_MIN), s.RSFloat(RS_POINTSIZE_MAX));
        glUniform3f(L[U_POINTSCALE], s.RSFloat(RS_POINTSCALE_A), s.RSFloat(RS_POINTSCALE_B), s.RSFloat(RS_POINTSCALE_C));
        ColorValue tf = Unpack(s.renderStates[RS_TEXTUREFACTOR]);
        glUniform4f(L[U_TFACTOR], tf.r, tf.g, tf.b, tf.a);
        ColorValue fc = Unpack(s.renderStates[RS_FOGCOLOR]);
        glUniform4f(L[U_FOGCOLOR], fc.r, fc.g, fc.b, fc.a);
        glUniform1i(L[U_ALPHAREF], static_cast<GLint>(s.renderStates[RS_ALPHAREF] & 0xFF));
        float bump[4][4];
        for (uint32_t i = 0; i < 4; ++i) {
            bump[i][0] = BitsFloat(s.stageStates[i][TSS_BUMPENVMAT00]);
            bump[i][1] = BitsFloat(s.stageStates[i][TSS_BUMPENVMAT01]);
            bump[i][2] = BitsFloat(s.stageStates[i][TSS_BUMPENVMAT10]);
            bump[i][3] = BitsFloat(s.stageStates[i][TSS_BUMPENVMAT11]);
        }
        glUniform4fv(L[U_BUMPMAT], 4, &bump[0][0]);
    }

    void BindTexture(Texture* t) {
        auto it = m_textures.find(t);
        bool fresh = it == m_textures.end();
        TexGL& e = m_textures[t];
        TexFormatGL fg;
        FormatGL(t->GetFormat(), &fg);
        if (fresh) {
            glGenTextures(1, &e.tex);
            glBindTexture(GL_TEXTURE_2D, e.tex);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t->GetLevelCount()) - 1);
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, fg.swizzle);
            t->m_dirtyLevels = 0xFFFFFFFFu;
        } else {
            glBindTexture(GL_TEXTURE_2D, e.tex);
        }
        if (t->m_dirtyLevels == 0 || t->IsRenderTarget()) return;
        for (uint32_t l = 0; l < t->GetLevelCount() && l < 32; ++l) {
            if (!(t->m_dirtyLevels & (1u << l))) continue;
            GLsizei w = static_cast<GLsizei>(t->Width(l)), h = static_cast<GLsizei>(t->Height(l));
            const std::vector<uint8_t>& d = t->LevelData(l);
            if (fg.compressed) glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), fg.internal, w, h, 0, static_cast<GLsizei>(d.size()), d.data());
            else glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), static_cast<GLint>(fg.internal), w, h, 0, fg.format, fg.type, d.data());
        }
        t->m_dirtyLevels = 0;
    }

    void SetSampler(uint32_t i, const DeviceState& s) {
        GLuint sm = m_samplers[i];
        const DWORD* t = s.stageStates[i];
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressGL(t[TSS_ADDRESSU])));
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressGL(t[TSS_ADDRESSV])));
        ColorValue bc = Unpack(t[TSS_BORDERCOLOR]);
        float border[4] = {bc.r, bc.g, bc.b, bc.a};
        glSamplerParameterfv(sm, GL_TEXTURE_BORDER_COLOR, border);
        bool magLinear = t[TSS_MAGFILTER] >= TEXF_LINEAR && t[TSS_MAGFILTER] <= TEXF_GAUSSIANCUBIC;
        bool minLinear = t[TSS_MINFILTER] >= TEXF_LINEAR && t[TSS_MINFILTER] <= TEXF_GAUSSIANCUBIC;
        glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        GLint minf;
        DWORD mip = t[TSS_MIPFILTER];
        if (mip == TEXF_POINT) minf = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (mip >= TEXF_LINEAR && mip <= TEXF_GAUSSIANCUBIC) minf = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        else minf = minLinear ? GL_LINEAR : GL_NEAREST;   // no mip filter: level 0 only
        glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, minf);
        float bias = (mip >= TEXF_POINT && mip <= TEXF_GAUSSIANCUBIC) ? BitsFloat(t[TSS_MIPMAPLODBIAS]) : 0.0f;
        glSamplerParameterf(sm, GL_TEXTURE_LOD_BIAS, bias);
        glBindSampler(i, sm);
    }

    template <class B>
    GLuint BufferForImpl(std::unordered_map<B*, GLuint>& map, B* b, GLenum target) {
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
            glBindBuffer(target, id);
            glBufferData(target, static_cast<GLsizeiptr>(b->Data().size()), b->Data().data(), GL_STATIC_DRAW);
            b->m_dirty = false;
        }
        return id;
    }
    GLuint BufferFor(VertexBuffer* b) { return BufferForImpl(m_vbs, b, GL_ARRAY_BUFFER); }
    GLuint BufferFor(IndexBuffer* b) {
        GLuint id = BufferForImpl(m_ibs, b, GL_ELEMENT_ARRAY_BUFFER);
        return id;
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_ctx = nullptr;
    std::thread::id m_owner, m_current;
    bool m_s3tc = false;
    PresentParameters m_params;
    GLuint m_backFbo = 0, m_backColor = 0, m_backDepth = 0;
    GLuint m_vao = 0, m_streamVB = 0, m_streamIB = 0;
    GLuint m_samplers[kDrawStages] = {};
    std::unordered_map<FFKey, Program, FFKeyHash> m_programs;
    std::unordered_map<Texture*, TexGL> m_textures;
    std::unordered_map<VertexBuffer*, GLuint> m_vbs;
    std::unordered_map<IndexBuffer*, GLuint> m_ibs;
    std::mutex m_deleteLock;
    std::vector<GLuint> m_deadTextures, m_deadFbos, m_deadBuffers;
};

}  // namespace

std::unique_ptr<Backend> MakeGLBackend() { return std::make_unique<GLBackend>(); }

}  // namespace gfx
