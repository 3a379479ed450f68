// An effect: one technique of passes (effect_file.h) bound to a device, with its parameters.
// Shaped like the Direct3D extension library's effect interface: parameters by name,
// SetTechnique, Validate, Begin / Pass / End. Each pass has a shader program on the device; Pass
// applies the pass's states, hands the program the parameters its shaders name and sets it, so
// the draws that follow go through it. Begin saves every state the passes assign (unless told
// not to) and the program that was set; End puts them back.
//
// The prelude in front of every vertex shader gives:
//   inputs   aPos (vec4), aNormal (vec3), aDiffuse (vec4), aTex0, aTex1 (vec4)
//   device   uWorldView[0] (world × view), uNormalMat[0], uProj, uTexMat[4] (texture
//            transforms), uTFactor (texture factor), uFog (start, end, density), material and
//            lights (uLightCount: enabled lights, -1 when lighting is off)
//   helpers  vec4 EyePosition(), vec3 EyeNormal(), vec4 ClipPosition(vec4 eye) (projection,
//            z-bias and pixel centres as the fixed-function pipeline), vec3 EyeReflection(vec4
//            eye, vec3 n) (the camera-space reflection vector), vec3 VertexLight(vec3 n)
//            (ambient + diffuse of the device's lights, 1 when lighting is off),
//            float FogFactor(vec4 eye) (1: no fog)
// and in front of every fragment shader: uTFactor, uFogColor, `out vec4 oColor`,
// vec4 ApplyFog(vec4 c, float f), float DwordFloat(uint d) (a dword's bits as a float), and
// in both the effect's parameters as uniforms of their names.
#pragma once
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/effect_file.h"
#include "platform/sys/recent_names.h"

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
    friend HRESULT CreateEffect(Device*, const char*, size_t, Effect**, std::string*, const char*);
    Effect(Device* device, EffectDesc desc, std::vector<ShaderProgram*> programs);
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

    // A parameter a pass's shaders read, found once when the effect is made.
    struct PassRead {
        size_t param;
        int stage;            // a texture's stage in the pass (StageOf)
        std::string bound;    // a texture's "X_bound" uniform
    };

    // The parameter of a name (EffectDesc::Find, found again where it was found last).
    int Param(const char* name) const;

    Device* m_pDevice;
    EffectDesc m_desc;
    mutable plat::RecentNames m_names;
    std::vector<std::vector<PassRead>> m_reads;   // per pass, in parameter order
    std::vector<bool> m_used;                     // per parameter (EffectDesc::Uses)
    std::vector<Value> m_values;
    std::vector<Saved> m_saved;
    std::vector<ShaderProgram*> m_programs;   // one per pass
    ShaderProgram* m_savedProgram = nullptr;
    bool m_inBegin = false;
    uint32_t m_refs = 1;
};

// The shader preludes for an effect's declared parameters.
std::string EffectVertexPrelude(const EffectDesc& desc);
std::string EffectFragmentPrelude(const EffectDesc& desc);

// Makes an effect from the text of an effect file (name: for the programs' names in logs and
// records). On a bad file: ERR_INVALIDCALL and the reason in *error.
HRESULT CreateEffect(Device* device, const char* text, size_t size, Effect** out, std::string* error,
                     const char* name = nullptr);
// The same from a file: the game's relative name ("EFFECT\PCQD00.sha") is looked for in the
// game's data folder, "Media\DATA\", beside the program. ERR_NOTAVAILABLE when it is missing.
HRESULT CreateEffectFromFile(Device* device, const char* path, Effect** out, std::string* error);

}  // namespace gfx
