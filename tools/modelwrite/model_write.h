// Writers of the model files the game reads: .BSO models and .SCN animations, built in memory
// from a plain description. The world generator makes the game's data with them, and the tests
// make their small models with the same code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/geom_data.h"

namespace modelwrite {

// Little-endian byte sink.
class Bytes {
public:
    std::vector<uint8_t> data;
    void U32(uint32_t v);
    void U16(uint16_t v);
    void F32(float f);
    void Raw(const void* p, size_t n);
    // A zero-padded name of exactly n bytes (cut when longer).
    void Name(const std::string& s, size_t n);
};

struct SurfaceSpec {
    std::string name = "surf";
    int32_t texture = -1;
    uint32_t flags = 0;
    std::vector<CBsoVertex> vertices;
    std::vector<uint16_t> indices;
};

struct FrameSpec {
    std::string name = "frame";
    uint32_t parent = 0, sibling = 0, child = 0;
    float pivot[3] = {0, 0, 0};
    float ypr[3] = {0, 0, 0};
    float position[3] = {0, 0, 0};
    float quaternion[4] = {0, 0, 0, 1};
    uint32_t states[4][2] = {};
    std::vector<SurfaceSpec> surfaces;
};

struct BsoSpec {
    uint32_t version = 0x400;
    std::string magic = "BASE";
    std::vector<std::string> textures;
    std::vector<FrameSpec> frames;
    int surfaceCountAdjust = 0;  // added to the header's surface count (for broken-file tests)
};

std::vector<uint8_t> BuildBso(const BsoSpec& spec);

struct KeySpec {
    float position[3];
    float quaternion[4];
    float time;
};

struct TrackSpec {
    uint32_t frame = 0;
    std::vector<KeySpec> keys;
};

struct ScnSpec {
    std::string magic = "SCN ";
    uint32_t flags = 0;
    uint32_t version = 0x300;
    float seconds = 1.0f;
    std::vector<TrackSpec> tracks;
};

std::vector<uint8_t> BuildScn(const ScnSpec& spec);

inline CBsoVertex Vertex(float x, float y, float z, float nx = 0, float ny = 0, float nz = -1, float u = 0,
                         float v = 0) {
    return CBsoVertex{x, y, z, nx, ny, nz, u, v};
}

}  // namespace modelwrite
