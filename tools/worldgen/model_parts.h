// What the generator's model and animation writers share: the model writer's descriptions, the
// model file's flags they set, and pi in the models' float.
#pragma once
#include <cstdint>
#include <numbers>

#include "tools/modelwrite/model_write.h"

namespace worldgen {

using modelwrite::BsoSpec;
using modelwrite::FrameSpec;
using modelwrite::KeySpec;
using modelwrite::ScnSpec;
using modelwrite::SurfaceSpec;
using modelwrite::TrackSpec;

// A link from a frame to another (its parent, sibling or child): the index with this bit set.
constexpr uint32_t kLink = 0x10000000u;
// A surface whose texture is mip-mapped.
constexpr uint32_t kMipMapped = 0x1000;
constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace worldgen
