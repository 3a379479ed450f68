// The game's effect files, in our own text format (the originals were Direct3D-only data).
//
//   // comments and blank lines before the first directive are ignored
//   @effect 1
//   @technique T99
//   @param texture tBS          texture | matrix | dword, then the parameter's name
//   @param matrix mBS
//   @pass                       one or more passes, each with both stages
//   @vertex
//   ...GLSL vertex-stage body...
//   @fragment
//   ...GLSL fragment-stage body...
//
// A directive is a line starting with '@'; every other line after @vertex or @fragment is
// GLSL. The loader puts a prologue in front of each stage (see EffectVertexPrologue and
// EffectFragmentPrologue) that declares the vertex inputs, the device's transforms and
// states, the four texture stages and one uniform per declared parameter. A texture
// parameter is a sampler2D, a matrix a mat4 (applied to a row vector as p * M), and a dword
// a float holding the dword's bits read as a float (as the bump-matrix states take them).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace gfx {

enum class EffectParamKind { Texture, Matrix, Dword };

struct EffectParam {
    EffectParamKind kind;
    std::string name;
};

struct EffectPass {
    std::string vertex;    // GLSL bodies without the prologue
    std::string fragment;
};

struct EffectDesc {
    std::string technique;
    std::vector<EffectParam> params;
    std::vector<EffectPass> passes;

    const EffectParam* Find(const char* name) const;
};

constexpr size_t kEffectMaxFileSize = 256 * 1024;
constexpr size_t kEffectMaxParams = 32;
constexpr size_t kEffectMaxPasses = 4;

// Parses an effect file. False with a reason in *error for anything outside the format.
bool ParseEffect(const char* text, size_t size, EffectDesc* out, std::string* error);

// The complete GLSL sources of a pass.
std::string EffectVertexSource(const EffectDesc& desc, size_t pass);
std::string EffectFragmentSource(const EffectDesc& desc, size_t pass);
// The declarations every stage gets, for documentation and tests.
const char* EffectVertexPrologue();
const char* EffectFragmentPrologue();

}  // namespace gfx
