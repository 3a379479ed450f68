// An effect: one technique of state-assignment passes (effect_file.h) bound to a device, with
// its parameters. Shaped like the Direct3D extension library's effect interface: parameters
// by name, SetTechnique, Validate, Begin / Pass / End. Begin saves every state the passes
// assign and End puts it back, unless Begin is told not to.
#pragma once
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/effect_file.h"

namespace gfx {

constexpr DWORD EFFECT_DONTSAVESTATE = 1;

class Effect {
public:
    uint32_t AddRef();
    uint32_t Release();

    const EffectDesc& Desc() const { return m_desc; }
    // Declared and read by some pass.
    bool IsParameterUsed(const char* name) const;
    // ERR_INVALIDCALL for a name the effect does not declare, or of another kind. A texture is
    // held (a reference) until it is replaced or the effect goes.
    HRESULT SetTexture(const char* name, Texture* texture);
    HRESULT SetMatrix(const char* name, const Matrix* m);
    HRESULT SetDword(const char* name, DWORD value);
    HRESULT GetDword(const char* name, DWORD* value) const;
    HRESULT GetMatrix(const char* name, Matrix* m) const;
    Texture* GetTextureParam(const char* name) const;

    HRESULT SetTechnique(const char* name);
    const char* GetTechnique() const { return m_desc.technique.c_str(); }
    HRESULT Validate() const;
    // The next technique after `after` (null: from the start) that validates.
    HRESULT FindNextValidTechnique(const char* after, const char** name) const;

    HRESULT Begin(uint32_t* passes, DWORD flags);
    HRESULT Pass(uint32_t pass);
    HRESULT End();

private:
    friend HRESULT CreateEffect(Device*, const char*, size_t, Effect**, std::string*);
    Effect(Device* device, EffectDesc desc);
    ~Effect();

    struct Value {
        Texture* texture = nullptr;
        Matrix matrix;
        DWORD dword = 0;
    };
    struct Saved {
        EffectTarget target;
        uint32_t state, stage;
        DWORD value;
        Texture* texture;
        Matrix matrix;
    };

    Device* m_pDevice;
    EffectDesc m_desc;
    std::vector<Value> m_values;
    std::vector<Saved> m_saved;
    bool m_inBegin = false;
    uint32_t m_refs = 1;
};

// Makes an effect from the text of an effect file. On a bad file: ERR_INVALIDCALL and the
// reason in *error.
HRESULT CreateEffect(Device* device, const char* text, size_t size, Effect** out, std::string* error);
// The same from a file: the game's relative name ("EFFECT\PCQD00.sha") is looked for in the
// game's data folder, "Media\DATA\", beside the program. ERR_NOTAVAILABLE when it is missing.
HRESULT CreateEffectFromFile(Device* device, const char* path, Effect** out, std::string* error);

}  // namespace gfx
