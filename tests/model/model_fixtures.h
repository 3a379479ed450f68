// Small .BSO and .SCN files in memory for the model tests, and a temporary program folder to put
// them in.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/model/geom_data.h"
#include "platform/sys/files.h"
#include "tools/modelwrite/model_write.h"

namespace fixture {

// The writers themselves live in the shared model-writer library, which the world generator
// uses too.
using modelwrite::BsoSpec;
using modelwrite::BuildBso;
using modelwrite::BuildScn;
using modelwrite::Bytes;
using modelwrite::FrameSpec;
using modelwrite::KeySpec;
using modelwrite::ScnSpec;
using modelwrite::SurfaceSpec;
using modelwrite::TrackSpec;
using modelwrite::Vertex;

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
