// The game's effect files, in a text format of our own (the originals were Direct3D-only
// data). An effect is one technique of one or more passes; a pass is a list of device state
// assignments that the device's fixed-function pipeline then draws with, and the effect's
// parameters feed those assignments by name.
//
//   // comments and blank lines anywhere
//   @effect 1
//   @technique T99
//   @param texture tBS           texture | matrix | dword, then the parameter's name
//   @param matrix mBS
//   @param dword dMA
//   @pass
//   Texture[0] = <tBS>           a texture parameter bound to stage 0 (or Null)
//   TextureTransform[0] = <mBS>  a matrix parameter as the texture transform of stage 0
//   ColorOp[0] = Modulate        a stage state: name[stage] = value
//   ColorArg2[0] = TFactor | Complement
//   BumpEnvMat00[1] = <dMA>      a dword parameter as a state's value
//   AlphaBlendEnable = True      a render state: name = value
//   MipMapLodBias[0] = 0.5f      a float, stored as its bits
//
// Names of states and values are Direct3D's without their prefixes, in any letter case.
// Values are decimal or 0x hex numbers, floats (with a '.' or an 'f'), the names of the
// value set that the state takes, joined with '|', or a parameter in angle brackets.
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
};

struct EffectDesc {
    std::string technique;
    std::vector<EffectParam> params;
    std::vector<EffectPass> passes;

    int Find(const char* name) const;   // parameter index or -1
    // Whether any pass assignment reads the parameter.
    bool Uses(int param) const;
};

constexpr size_t kEffectMaxFileSize = 64 * 1024;
constexpr size_t kEffectMaxParams = 32;
constexpr size_t kEffectMaxPasses = 4;
constexpr size_t kEffectMaxAssignments = 128;   // per pass
constexpr uint32_t kEffectStages = 4;

// Parses an effect file. False with "line N: reason" in *error for anything outside the format.
bool ParseEffect(const char* text, size_t size, EffectDesc* out, std::string* error);

}  // namespace gfx
