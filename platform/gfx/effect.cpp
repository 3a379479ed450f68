/*
 * Turns parsed effect text into shader programs and runs them as a stateful effect. CreateEffect
 * parses the text, builds shared vertex and fragment preludes from the parameter list, and
 * compiles one program per pass. Effect keeps one value per parameter, index-aligned with the
 * description's parameter list, and precomputes which parameters each pass's shaders read. Calls
 * must follow Begin, then Pass for each pass, then End: Begin saves every device state any pass
 * assigns, Pass applies one pass's assignments and uploads its parameters, and End restores what
 * Begin saved. Effect is reference counted and holds references on its device, programs and
 * textures.
 */
#include "platform/gfx/effect.h"

#include <cstring>

#include "platform/gfx/ff_shader.h"
#include "platform/sys/files.h"

namespace gfx {

namespace {

// Follows the version line and the vertex inputs (VertexInputDeclarations).
const char kVertexPrelude[] = R"(uniform mat4 uWorldView[3];
uniform mat3 uNormalMat[3];
uniform mat4 uProj;
uniform mat4 uTexMat[4];
uniform vec2 uPixelShift;
uniform float uZBias;
uniform vec4 uTFactor;
uniform vec3 uFog;
uniform int uFogMode;
uniform vec4 uMatDiffuse, uMatAmbient, uMatEmissive;
uniform vec4 uGlobalAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[8];
uniform vec4 uLightDiffuse[8], uLightAmbient[8];
vec4 EyePosition() { return uWorldView[0] * vec4(aPos.xyz, 1.0); }
vec3 EyeNormal() {
  vec3 n = uNormalMat[0] * aNormal;
  return dot(n, n) > 0.0 ? normalize(n) : n;
}
vec4 ClipPosition(vec4 eye) {
  vec4 p = uProj * eye;
  p.z -= uZBias * p.w;
  p.xy += vec2(uPixelShift.x, -uPixelShift.y) * p.w;
  return p;
}
vec3 EyeReflection(vec4 eye, vec3 n) { return reflect(normalize(eye.xyz), n); }
vec3 VertexLight(vec3 n) {
  if (uLightCount < 0) return vec3(1.0);
  vec3 c = uMatEmissive.rgb + uMatAmbient.rgb * uGlobalAmbient.rgb;
  for (int i = 0; i < 8; ++i) {
    if (i >= uLightCount) break;
    c += uMatAmbient.rgb * uLightAmbient[i].rgb + uMatDiffuse.rgb * uLightDiffuse[i].rgb * max(dot(n, uLightDir[i]), 0.0);
  }
  return clamp(c, 0.0, 1.0);
}
float FogFactor(vec4 eye) {
  float d = abs(eye.z);
  if (uFogMode == 3) return clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-6), 0.0, 1.0);
  if (uFogMode == 1) return exp(-d * uFog.z);
  if (uFogMode == 2) return exp(-(d * uFog.z) * (d * uFog.z));
  return 1.0;
}
)";

// Unlike the vertex prelude, this one carries its own version line. DwordFloat reinterprets a
// uint's bits as a float, so Dword parameters, declared as uint, can carry float bit patterns.
const char kFragmentPrelude[] = R"(#version 330 core
uniform vec4 uTFactor;
uniform vec4 uFogColor;
out vec4 oColor;
vec4 ApplyFog(vec4 c, float f) { return vec4(mix(uFogColor.rgb, c.rgb, clamp(f, 0.0, 1.0)), c.a); }
float DwordFloat(uint d) { return uintBitsToFloat(d); }
)";

// Texture maps to sampler2D, Matrix to mat4, and any other kind to uint. Both stages receive the
// same declarations, so the names match what Pass sets on the program; for example, a texture
// parameter "gTex" yields "uniform sampler2D gTex;".
std::string ParamUniforms(const EffectDesc& d) {
    std::string s;
    for (const EffectParam& p : d.params) {
        const char* type = p.kind == EffectParamKind::Texture ? "sampler2D" : p.kind == EffectParamKind::Matrix ? "mat4" : "uint";
        s += "uniform " + std::string(type) + " " + p.name + ";\n";
    }
    return s;
}

}  // namespace

// kVertexPrelude reads aPos and aNormal, so it has to follow the vertex input declarations, and
// the version line has to come first of all.
std::string EffectVertexPrelude(const EffectDesc& desc) {
    return "#version 330 core\n" + VertexInputDeclarations() + kVertexPrelude + ParamUniforms(desc);
}

// Each texture parameter also gets an int NAME_bound and a NAME_sample(uv) helper that returns
// white when nothing is bound, so shaders need no branch of their own. Pass sets NAME_bound to 1
// when a texture is held and to 0 otherwise.
std::string EffectFragmentPrelude(const EffectDesc& desc) {
    std::string s = kFragmentPrelude + ParamUniforms(desc);
    for (const EffectParam& p : desc.params) {
        if (p.kind != EffectParamKind::Texture) continue;
        s += "uniform int " + p.name + "_bound;\n";
        s += "vec4 " + p.name + "_sample(vec2 uv) { return " + p.name + "_bound != 0 ? texture(" + p.name + ", uv) : vec4(1.0); }\n";
    }
    return s;
}

Effect::Effect(Device* device, EffectDesc desc, std::vector<ShaderProgram*> programs)
    : m_pDevice(device), m_desc(std::move(desc)), m_programs(std::move(programs)) {
    // Values are index-aligned with m_desc.params, and every matrix starts as identity, so a
    // matrix parameter that is never set uploads identity.
    m_values.resize(m_desc.params.size());
    for (Value& v : m_values) dx::MatrixIdentity(&v.matrix);
    // What each pass reads stays as it is: worked out here, not at every Pass.
    for (const EffectPass& p : m_desc.passes) {
        // An entry is added for every pass, even one that reads nothing, so m_reads[pass] is valid
        // in Pass. Each read stores its parameter index, its stage and the prebuilt "_bound"
        // uniform name.
        std::vector<PassRead>& reads = m_reads.emplace_back();
        for (size_t i = 0; i < m_desc.params.size(); ++i) {
            const EffectParam& param = m_desc.params[i];
            if (PassReads(p, param)) reads.push_back({i, p.StageOf(static_cast<int>(i)), param.name + "_bound"});
        }
    }
    // m_used is index-aligned with the parameters and is consulted only by IsParameterUsed.
    for (size_t i = 0; i < m_desc.params.size(); ++i) m_used.push_back(m_desc.Uses(static_cast<int>(i)));
    // Balanced by the Release in the destructor.
    if (m_pDevice) m_pDevice->AddRef();
}

Effect::~Effect() {
    // Destroying an effect between Begin and End still restores the saved device state.
    if (m_inBegin) End();
    for (Value& v : m_values)
        if (v.texture) v.texture->Release();
    for (ShaderProgram* p : m_programs)
        if (p) p->Release();
    if (m_pDevice) m_pDevice->Release();
}

uint32_t Effect::AddRef() { return ++m_refs; }

uint32_t Effect::Release() {
    const uint32_t left = --m_refs;
    // The count reached zero, so the object is gone and only the local copy may be used after
    // this.
    if (left == 0) delete this;
    return left;
}

// Returns the parameter's index, or -1 for a null or unknown name. The holds predicate confirms a
// candidate index by exact string comparison with the parameter's name.
int Effect::Param(const char* name) const {
    if (name == nullptr) return -1;
    auto holds = [&](int i) { return std::strcmp(m_desc.params[static_cast<size_t>(i)].name.c_str(), name) == 0; };
    return m_names.Find(name, static_cast<int>(m_desc.params.size()), holds, [](int) { return true; });
}

bool Effect::IsParameterUsed(const char* name) const {
    const int p = Param(name);
    return p >= 0 && m_used[static_cast<size_t>(p)];
}

HRESULT Effect::SetTexture(const char* name, Texture* texture) {
    const int p = Param(name);
    if (p < 0 || m_desc.params[p].kind != EffectParamKind::Texture) return ERR_INVALIDCALL;
    // AddRef comes before Release so that setting the texture already held cannot drop its last
    // reference. A null texture clears the slot.
    if (texture) texture->AddRef();
    if (m_values[p].texture) m_values[p].texture->Release();
    m_values[p].texture = texture;
    return OK;
}

HRESULT Effect::SetMatrix(const char* name, const Matrix* m) {
    const int p = Param(name);
    // The matrix is copied, so the caller's storage need not outlive the call.
    if (p < 0 || m == nullptr || m_desc.params[p].kind != EffectParamKind::Matrix) return ERR_INVALIDCALL;
    m_values[p].matrix = *m;
    return OK;
}

HRESULT Effect::SetDword(const char* name, DWORD value) {
    const int p = Param(name);
    if (p < 0 || m_desc.params[p].kind != EffectParamKind::Dword) return ERR_INVALIDCALL;
    m_values[p].dword = value;
    return OK;
}

HRESULT Effect::GetDword(const char* name, DWORD* value) const {
    const int p = Param(name);
    if (p < 0 || value == nullptr || m_desc.params[p].kind != EffectParamKind::Dword) return ERR_INVALIDCALL;
    *value = m_values[p].dword;
    return OK;
}

HRESULT Effect::GetMatrix(const char* name, Matrix* m) const {
    const int p = Param(name);
    if (p < 0 || m == nullptr || m_desc.params[p].kind != EffectParamKind::Matrix) return ERR_INVALIDCALL;
    *m = m_values[p].matrix;
    return OK;
}

Texture* Effect::GetTextureParam(const char* name) const {
    const int p = Param(name);
    // No reference is added, so the caller does not own the returned pointer.
    if (p < 0 || m_desc.params[p].kind != EffectParamKind::Texture) return nullptr;
    return m_values[p].texture;
}

HRESULT Effect::SetTechnique(const char* name) {
    // An effect has exactly one technique, so this only checks the name and changes nothing.
    if (name == nullptr || m_desc.technique != name) return ERR_INVALIDCALL;
    return OK;
}

// Every state an effect file can name is one the device draws with.
HRESULT Effect::Validate() const {
    // Only the presence of a device is checked.
    return m_pDevice != nullptr ? OK : ERR_INVALIDCALL;
}

HRESULT Effect::FindNextValidTechnique(const char* after, const char** name) const {
    if (name == nullptr) return ERR_INVALIDCALL;
    *name = nullptr;
    // With a single technique, only a query starting from null can succeed. The returned name
    // points into m_desc and stays valid while the effect lives.
    if (after != nullptr || Validate() != OK) return ERR_FAIL;
    *name = m_desc.technique.c_str();
    return OK;
}

HRESULT Effect::Begin(uint32_t* passes, DWORD flags) {
    // Begin does not nest; End must run before the next Begin.
    if (m_pDevice == nullptr || m_inBegin) return ERR_INVALIDCALL;
    m_inBegin = true;
    m_saved.clear();
    // With EFFECT_DONTSAVESTATE nothing is saved here, and End restores only the program.
    if ((flags & EFFECT_DONTSAVESTATE) == 0) {
        for (const EffectPass& p : m_desc.passes)
            for (const EffectAssignment& a : p.assignments) {
                // A state assigned in several passes is saved once, keyed by target, state and
                // stage, so End restores the value from before any pass ran.
                bool seen = false;
                for (const Saved& s : m_saved)
                    if (s.target == a.target && s.state == a.state && s.stage == a.stage) seen = true;
                if (seen) continue;
                Saved s{a.target, a.state, a.stage, 0, nullptr, Matrix()};
                switch (a.target) {
                case EffectTarget::RenderState:
                    m_pDevice->GetRenderState(static_cast<RenderState>(a.state), &s.value);
                    break;
                case EffectTarget::StageState:
                    m_pDevice->GetTextureStageState(a.stage, static_cast<TextureStageState>(a.state), &s.value);
                    break;
                case EffectTarget::Texture:
                    m_pDevice->GetTexture(a.stage, &s.texture);   // holds a reference
                    break;
                case EffectTarget::TextureTransform:
                    m_pDevice->GetTransform(TS_TEXTURE0 + a.stage, &s.matrix);
                    break;
                }
                m_saved.push_back(s);
            }
    }
    // The program is saved whatever the flags are.
    m_pDevice->GetProgram(&m_savedProgram);   // holds a reference
    if (passes) *passes = static_cast<uint32_t>(m_desc.passes.size());
    return OK;
}

HRESULT Effect::Pass(uint32_t pass) {
    if (!m_inBegin || pass >= m_desc.passes.size()) return ERR_INVALIDCALL;
    for (const EffectAssignment& a : m_desc.passes[pass].assignments) {
        // An assignment with param >= 0 takes its value from that parameter; otherwise the literal
        // a.value is used. A Texture assignment without a parameter unbinds the stage, and a
        // TextureTransform assignment without one does nothing.
        const Value* v = a.param >= 0 ? &m_values[a.param] : nullptr;
        switch (a.target) {
        case EffectTarget::RenderState:
            m_pDevice->SetRenderState(static_cast<RenderState>(a.state), v ? v->dword : a.value);
            break;
        case EffectTarget::StageState:
            m_pDevice->SetTextureStageState(a.stage, static_cast<TextureStageState>(a.state), v ? v->dword : a.value);
            break;
        case EffectTarget::Texture:
            m_pDevice->SetTexture(a.stage, v ? v->texture : nullptr);
            break;
        case EffectTarget::TextureTransform:
            if (v) m_pDevice->SetTransform(TS_TEXTURE0 + a.stage, &v->matrix);
            break;
        }
    }
    // The program gets the parameters its shaders name.
    ShaderProgram* prog = pass < m_programs.size() ? m_programs[pass] : nullptr;
    if (prog) {
        for (const PassRead& r : m_reads[pass]) {
            const EffectParam& param = m_desc.params[r.param];
            const Value& v = m_values[r.param];
            switch (param.kind) {
            case EffectParamKind::Texture:
                // The sampler uniform receives the stage number, so it reads the texture unit that
                // the pass's Texture assignment filled.
                prog->SetInt(param.name.c_str(), r.stage);
                prog->SetInt(r.bound.c_str(), v.texture != nullptr ? 1 : 0);
                break;
            case EffectParamKind::Matrix: prog->SetMatrix(param.name.c_str(), &v.matrix); break;
            case EffectParamKind::Dword: prog->SetUint(param.name.c_str(), v.dword); break;
            }
        }
    }
    // When a pass has no program, this binds null.
    m_pDevice->SetProgram(prog);
    return OK;
}

HRESULT Effect::End() {
    if (!m_inBegin) return ERR_INVALIDCALL;
    // Each saved texture gives up the reference GetTexture took in Begin once it has been set
    // back.
    for (Saved& s : m_saved) {
        switch (s.target) {
        case EffectTarget::RenderState:
            m_pDevice->SetRenderState(static_cast<RenderState>(s.state), s.value);
            break;
        case EffectTarget::StageState:
            m_pDevice->SetTextureStageState(s.stage, static_cast<TextureStageState>(s.state), s.value);
            break;
        case EffectTarget::Texture:
            m_pDevice->SetTexture(s.stage, s.texture);
            if (s.texture) s.texture->Release();
            break;
        case EffectTarget::TextureTransform:
            m_pDevice->SetTransform(TS_TEXTURE0 + s.stage, &s.matrix);
            break;
        }
    }
    m_saved.clear();
    m_pDevice->SetProgram(m_savedProgram);
    // Drops the reference GetProgram took in Begin.
    if (m_savedProgram) m_savedProgram->Release();
    m_savedProgram = nullptr;
    m_inBegin = false;
    return OK;
}

// On success *out receives a new Effect. error receives either the parse error or the number of
// the pass that failed to compile, and name only labels the programs.
HRESULT CreateEffect(Device* device, const char* text, size_t size, Effect** out, std::string* error, const char* name) {
    if (out == nullptr) return ERR_INVALIDCALL;
    *out = nullptr;
    if (device == nullptr) return ERR_INVALIDCALL;
    EffectDesc desc;
    if (!ParseEffect(text, size, &desc, error)) return ERR_INVALIDCALL;
    const std::string vertexPrelude = EffectVertexPrelude(desc);
    const std::string fragmentPrelude = EffectFragmentPrelude(desc);
    // For example, name "water.fx", technique "T" and pass 0 give the program label "water.fx T
    // pass 0".
    const std::string base = name && name[0] ? name : "effect";
    std::vector<ShaderProgram*> programs;
    for (size_t i = 0; i < desc.passes.size(); ++i) {
        const EffectPass& p = desc.passes[i];
        // #line keeps the compiler's messages on the file's own line numbers.
        const std::string vs = vertexPrelude + "#line " + std::to_string(p.vertexLine + 1) + "\n" + p.vertex;
        const std::string fs = fragmentPrelude + "#line " + std::to_string(p.fragmentLine + 1) + "\n" + p.fragment;
        ShaderProgram* prog = nullptr;
        const std::string progName = base + " " + desc.technique + " pass " + std::to_string(i);
        if (device->CreateProgram(progName.c_str(), vs.c_str(), fs.c_str(), &prog) != OK) {
            // Programs made for earlier passes are released so nothing leaks, and *out stays null.
            for (ShaderProgram* q : programs) q->Release();
            if (error) *error = "no program for pass " + std::to_string(i);
            return ERR_INVALIDCALL;
        }
        programs.push_back(prog);
    }
    *out = new Effect(device, std::move(desc), std::move(programs));
    return OK;
}

HRESULT CreateEffectFromFile(Device* device, const char* path, Effect** out, std::string* error) {
    if (out == nullptr) return ERR_INVALIDCALL;
    *out = nullptr;
    if (path == nullptr || path[0] == '\0') return ERR_INVALIDCALL;
    std::vector<uint8_t> text;
    // The path is appended to a fixed directory; for example, "water.fx" becomes
    // "Media\DATA\water.fx".
    const std::string gamePath = std::string("Media\\DATA\\") + path;
    std::string why;
    // Keeps the reader's size limit and kEffectMaxFileSize equal at compile time.
    static_assert(plat::file_limit::kEffect.maxSize == kEffectMaxFileSize, "one limit for effect files");
    const plat::FileRead read = plat::ReadOutsideFile(gamePath, plat::file_limit::kEffect, text, &why);
    // A missing file returns ERR_NOTAVAILABLE, while any other read failure returns
    // ERR_INVALIDCALL with the reader's reason.
    if (read == plat::FileRead::Missing) {
        if (error) *error = "cannot read " + gamePath;
        return ERR_NOTAVAILABLE;
    }
    if (read != plat::FileRead::Ok) {
        if (error) *error = why;
        return ERR_INVALIDCALL;
    }
    // The caller's path, not gamePath, becomes the base of the program labels.
    return CreateEffect(device, reinterpret_cast<const char*>(text.data()), text.size(), out, error, path);
}

}  // namespace gfx
