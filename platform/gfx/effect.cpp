#include "platform/gfx/effect.h"

#include <cstring>

#include "platform/sys/files.h"

namespace gfx {

Effect::Effect(Device* device, EffectDesc desc) : m_pDevice(device), m_desc(std::move(desc)) {
    m_values.resize(m_desc.params.size());
    for (Value& v : m_values) dx::MatrixIdentity(&v.matrix);
    if (m_pDevice) m_pDevice->AddRef();
}

Effect::~Effect() {
    if (m_inBegin) End();
    for (Value& v : m_values)
        if (v.texture) v.texture->Release();
    if (m_pDevice) m_pDevice->Release();
}

uint32_t Effect::AddRef() { return ++m_refs; }

uint32_t Effect::Release() {
    const uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
}

bool Effect::IsParameterUsed(const char* name) const {
    const int p = m_desc.Find(name);
    return p >= 0 && m_desc.Uses(p);
}

HRESULT Effect::SetTexture(const char* name, Texture* texture) {
    const int p = m_desc.Find(name);
    if (p < 0 || m_desc.params[p].kind != EffectParamKind::Texture) return ERR_INVALIDCALL;
    if (texture) texture->AddRef();
    if (m_values[p].texture) m_values[p].texture->Release();
    m_values[p].texture = texture;
    return OK;
}

HRESULT Effect::SetMatrix(const char* name, const Matrix* m) {
    const int p = m_desc.Find(name);
    if (p < 0 || m == nullptr || m_desc.params[p].kind != EffectParamKind::Matrix) return ERR_INVALIDCALL;
    m_values[p].matrix = *m;
    return OK;
}

HRESULT Effect::SetDword(const char* name, DWORD value) {
    const int p = m_desc.Find(name);
    if (p < 0 || m_desc.params[p].kind != EffectParamKind::Dword) return ERR_INVALIDCALL;
    m_values[p].dword = value;
    return OK;
}

HRESULT Effect::GetDword(const char* name, DWORD* value) const {
    const int p = m_desc.Find(name);
    if (p < 0 || value == nullptr || m_desc.params[p].kind != EffectParamKind::Dword) return ERR_INVALIDCALL;
    *value = m_values[p].dword;
    return OK;
}

HRESULT Effect::GetMatrix(const char* name, Matrix* m) const {
    const int p = m_desc.Find(name);
    if (p < 0 || m == nullptr || m_desc.params[p].kind != EffectParamKind::Matrix) return ERR_INVALIDCALL;
    *m = m_values[p].matrix;
    return OK;
}

Texture* Effect::GetTextureParam(const char* name) const {
    const int p = m_desc.Find(name);
    if (p < 0 || m_desc.params[p].kind != EffectParamKind::Texture) return nullptr;
    return m_values[p].texture;
}

HRESULT Effect::SetTechnique(const char* name) {
    if (name == nullptr || m_desc.technique != name) return ERR_INVALIDCALL;
    return OK;
}

// Every state an effect file can name is one the device draws with.
HRESULT Effect::Validate() const {
    return m_pDevice != nullptr ? OK : ERR_INVALIDCALL;
}

HRESULT Effect::FindNextValidTechnique(const char* after, const char** name) const {
    if (name == nullptr) return ERR_INVALIDCALL;
    *name = nullptr;
    if (after != nullptr || Validate() != OK) return ERR_FAIL;
    *name = m_desc.technique.c_str();
    return OK;
}

HRESULT Effect::Begin(uint32_t* passes, DWORD flags) {
    if (m_pDevice == nullptr || m_inBegin) return ERR_INVALIDCALL;
    m_inBegin = true;
    m_saved.clear();
    if ((flags & EFFECT_DONTSAVESTATE) == 0) {
        for (const EffectPass& p : m_desc.passes)
            for (const EffectAssignment& a : p.assignments) {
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
    if (passes) *passes = static_cast<uint32_t>(m_desc.passes.size());
    return OK;
}

HRESULT Effect::Pass(uint32_t pass) {
    if (!m_inBegin || pass >= m_desc.passes.size()) return ERR_INVALIDCALL;
    for (const EffectAssignment& a : m_desc.passes[pass].assignments) {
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
    return OK;
}

HRESULT Effect::End() {
    if (!m_inBegin) return ERR_INVALIDCALL;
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
    m_inBegin = false;
    return OK;
}

HRESULT CreateEffect(Device* device, const char* text, size_t size, Effect** out, std::string* error) {
    if (out == nullptr) return ERR_INVALIDCALL;
    *out = nullptr;
    if (device == nullptr) return ERR_INVALIDCALL;
    EffectDesc desc;
    if (!ParseEffect(text, size, &desc, error)) return ERR_INVALIDCALL;
    *out = new Effect(device, std::move(desc));
    return OK;
}

HRESULT CreateEffectFromFile(Device* device, const char* path, Effect** out, std::string* error) {
    if (out == nullptr) return ERR_INVALIDCALL;
    *out = nullptr;
    if (path == nullptr || path[0] == '\0') return ERR_INVALIDCALL;
    std::vector<uint8_t> text;
    const std::string gamePath = std::string("Media\\DATA\\") + path;
    if (plat::FileSize(gamePath) > static_cast<int64_t>(kEffectMaxFileSize)) {
        if (error) *error = "file too large";
        return ERR_INVALIDCALL;
    }
    if (!plat::ReadWholeFile(gamePath, text)) {
        if (error) *error = "cannot read " + gamePath;
        return ERR_NOTAVAILABLE;
    }
    return CreateEffect(device, reinterpret_cast<const char*>(text.data()), text.size(), out, error);
}

}  // namespace gfx
