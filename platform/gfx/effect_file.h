// The game's effect files, in a text format of our own (the originals were Direct3D-only
// data). An effect is one technique of one or more passes. A pass sets device state (textures on
// stages, sampler and render states) and draws with its own GLSL program: a vertex and a
// fragment shader written against a prelude the effect code puts in front of them (effect.h).
// The effect's parameters reach the shaders as uniforms of the same names: a texture as a
// sampler2D (bound to the stage a Texture[n] line of the pass gives it; X_sample(uv) samples it
// and reads white while the parameter holds no texture, X_bound says which), a matrix as a mat4
// (Direct3D's row-vector order: `m * v` in GLSL is v × M), a dword as a uint.
//
//   // comments and blank lines anywhere outside the shaders
//   @effect 2
//   @technique T99
//   @param texture tBS           texture | matrix | dword, then the parameter's name
//   @param matrix mBS
//   @param dword dMA
//   @pass
//   Texture[0] = <tBS>           a texture parameter bound to stage 0 (or Null)
//   AddressU[0] = Clamp          a stage state: name[stage] = value
//   AlphaBlendEnable = True      a render state: name = value
//   MipMapLodBias[0] = 0.5f      a float, stored as its bits
//   @vertex
//   ... GLSL: main() of the vertex shader, up to the next line starting with '@'
//   @fragment
//   ... GLSL: main() of the fragment shader
//
// Names of states and values are Direct3D's without their prefixes, in any letter case.
// Values are decimal or 0x hex numbers, floats (with a '.' or an 'f'), the names of the
// value set that the state takes, joined with '|', or a dword parameter in angle brackets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

enum class EffectParamKind { Texture, Matrix, Dword };

struct EffectParam {
    EffectParamKind kind;
    std::string name;
};

enum class EffectTarget : uint8_t { RenderState, StageState, Texture, TextureTransform };

struct EffectAssignment {
    EffectTarget target;
    uint32_t state = 0;       // render state or stage state number
    uint32_t stage = 0;
    uint32_t value = 0;       // when param < 0
    int param = -1;           // index into the parameters, or -1 for a constant
    int line = 0;
};

struct EffectPass {
    std::vector<EffectAssignment> assignments;
    std::string vertex, fragment;       // the shaders' own text, without the prelude
    int vertexLine = 0, fragmentLine = 0;
    // The stage a Texture[n] line of this pass binds the parameter to, or -1.
    int StageOf(int param) const;
};

struct EffectDesc {
    std::string technique;
    std::vector<EffectParam> params;
    std::vector<EffectPass> passes;

    int Find(const char* name) const;   // parameter index or -1
    // Whether any pass reads the parameter: an assignment, or a shader naming it.
    bool Uses(int param) const;
};

constexpr size_t kEffectMaxFileSize = 64 * 1024;
constexpr size_t kEffectMaxParams = 32;
constexpr size_t kEffectMaxPasses = 4;
constexpr size_t kEffectMaxAssignments = 128;   // per pass
constexpr int kEffectVersion = 2;
constexpr uint32_t kEffectStages = 4;

// Whether `text` holds `name` as a whole identifier (not part of a longer one).
bool MentionsIdentifier(const std::string& text, const std::string& name);
// Whether a pass's shaders read the parameter (for a texture X also through X_sample and
// X_bound, the helpers the prelude makes for it).
bool PassReads(const EffectPass& pass, const EffectParam& param);

// Parses an effect file. False with "line N: reason" in *error for anything outside the format.
bool ParseEffect(const char* text, size_t size, EffectDesc* out, std::string* error);

}  // namespace gfx
