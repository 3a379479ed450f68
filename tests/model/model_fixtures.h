// Builds small .BSO and .SCN files in memory for the model tests, and a temporary program
// folder to put them in.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/model/geom_data.h"
#include "platform/sys/files.h"

namespace fixture {

class Bytes {
public:
    std::vector<uint8_t> data;
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U16(uint16_t v) {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
    }
    void F32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    void Raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    }
    // A zero-padded name of exactly n bytes (cut when longer).
    void Name(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) data.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    }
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
    int surfaceCountAdjust = 0;  // added to the header's surface count
};

inline std::vector<uint8_t> BuildBso(const BsoSpec& spec) {
    Bytes b;
    uint32_t surfaces = 0;
    for (const FrameSpec& f : spec.frames) surfaces += static_cast<uint32_t>(f.surfaces.size());
    b.Name(spec.magic, 4);
    b.U32(0xABCD);
    b.U32(spec.version);
    b.U32(static_cast<uint32_t>(spec.frames.size()));
    b.U32(surfaces + spec.surfaceCountAdjust);
    b.U32(static_cast<uint32_t>(spec.textures.size()));
    b.U32(0);
    b.U32(0);
    for (const std::string& t : spec.textures) b.Name(t, 16);
    for (const FrameSpec& f : spec.frames) {
        b.Name(f.name, 32);
        b.U32(0x1234);
        b.U32(f.parent);
        b.U32(f.sibling);
        b.U32(f.child);
        for (float v : f.pivot) b.F32(v);
        for (float v : f.ypr) b.F32(v);
        for (float v : f.position) b.F32(v);
        for (float v : f.quaternion) b.F32(v);
        if (spec.version >= 0x300)
            for (const auto& p : f.states) {
                b.U32(p[0]);
                b.U32(p[1]);
            }
        b.U32(static_cast<uint32_t>(f.surfaces.size()));
        for (const SurfaceSpec& s : f.surfaces) {
            b.Name(s.name, 16);
            b.U32(0x55);
            b.U32(static_cast<uint32_t>(s.texture));
            b.U32(s.flags);
            if (spec.version >= 0x400) {
                b.U32(0x66);
                b.U32(0x77);
            }
            b.U32(0x88);
            b.U32(static_cast<uint32_t>(s.vertices.size()));
            b.U32(static_cast<uint32_t>(s.indices.size()));
        }
    }
    for (const FrameSpec& f : spec.frames)
        for (const SurfaceSpec& s : f.surfaces) {
            b.Raw(s.vertices.data(), s.vertices.size() * sizeof(CBsoVertex));
            for (uint16_t i : s.indices) b.U16(i);
        }
    return b.data;
}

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

inline std::vector<uint8_t> BuildScn(const ScnSpec& spec) {
    Bytes b;
    b.Name(spec.magic, 4);
    b.U32(spec.flags);
    b.U32(spec.version);
    b.U32(0);
    b.U32(static_cast<uint32_t>(spec.tracks.size()));
    b.F32(spec.seconds);
    b.U32(0);
    for (const TrackSpec& t : spec.tracks) {
        b.U32(t.frame);
        b.U32(static_cast<uint32_t>(t.keys.size()));
        for (const KeySpec& k : t.keys) {
            for (float v : k.position) b.F32(v);
            for (float v : k.quaternion) b.F32(v);
            b.F32(k.time);
        }
    }
    return b.data;
}

inline CBsoVertex Vertex(float x, float y, float z, float nx = 0, float ny = 0, float nz = -1, float u = 0,
                         float v = 0) {
    return CBsoVertex{x, y, z, nx, ny, nz, u, v};
}

// One frame holding one two-triangle square (a quad in the z = 0 plane facing -z).
inline BsoSpec SquareModel(float half = 1.0f) {
    BsoSpec spec;
    spec.textures = {"tex.dds"};
    FrameSpec f;
    f.name = "root";
    SurfaceSpec s;
    s.name = "square";
    s.texture = 0;
    s.vertices = {Vertex(-half, half, 0, 0, 0, -1, 0, 0), Vertex(half, half, 0, 0, 0, -1, 1, 0),
                  Vertex(half, -half, 0, 0, 0, -1, 1, 1), Vertex(-half, -half, 0, 0, 0, -1, 0, 1)};
    s.indices = {0, 1, 2, 0, 2, 3};
    f.surfaces.push_back(s);
    spec.frames.push_back(f);
    return spec;
}

// A temporary program folder for the duration of a test.
class TempProgramDir {
public:
    TempProgramDir() {
        char tmpl[] = "/tmp/torvane_model_XXXXXX";
        const char* d = mkdtemp(tmpl);
        m_dir = d ? d : "/tmp";
        m_dir += "/";
        plat::SetProgramDir(m_dir);
    }
    ~TempProgramDir() {
        plat::SetProgramDir("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::string& Dir() const { return m_dir; }
    // Writes a file under the folder (game path with backslashes allowed).
    void Write(const std::string& gamePath, const std::vector<uint8_t>& data) const {
        std::string p = gamePath;
        for (char& c : p)
            if (c == '\\') c = '/';
        const std::filesystem::path full = std::filesystem::path(m_dir) / p;
        std::filesystem::create_directories(full.parent_path());
        FILE* f = std::fopen(full.c_str(), "wb");
        if (f) {
            if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
    }

private:
    std::string m_dir;
};

}  // namespace fixture
