#include "platform/gfx/effect_file.h"

#include <cstring>

namespace gfx {

namespace {

const char kVertexPrologue[] =
    "#version 330 core\n"
    "layout(location = 0) in vec3 a_Position;\n"
    "layout(location = 1) in vec3 a_Normal;\n"
    "layout(location = 2) in vec2 a_TexCoord;\n"
    "// Direct3D matrices in their memory order: GLSL's M * v is Direct3D's v x M.\n"
    "uniform mat4 u_World;\n"
    "uniform mat4 u_View;\n"
    "uniform mat4 u_Proj;\n"
    "uniform vec4 u_TextureFactor;\n"
    "uniform vec3 u_LightDir;      // world-space direction the light travels\n"
    "uniform vec4 u_LightDiffuse;\n"
    "uniform vec4 u_LightAmbient;\n"
    "uniform vec4 u_MaterialDiffuse;\n"
    "uniform vec4 u_MaterialAmbient;\n"
    "uniform vec4 u_Ambient;\n"
    "uniform int u_Lighting;\n"
    "uniform int u_FogEnable;\n"
    "uniform float u_FogStart;\n"
    "uniform float u_FogEnd;\n";

const char kFragmentPrologue[] =
    "#version 330 core\n"
    "uniform sampler2D s_Stage0;\n"
    "uniform sampler2D s_Stage1;\n"
    "uniform sampler2D s_Stage2;\n"
    "uniform sampler2D s_Stage3;\n"
    "uniform vec4 u_TextureFactor;\n"
    "uniform int u_FogEnable;\n"
    "uniform vec4 u_FogColor;\n"
    "out vec4 o_Color;\n";

bool ValidName(const std::string& s) {
    if (s.empty() || s.size() > 31) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!alpha && !(digit && i > 0)) return false;
    }
    // Names the prologue uses, and GLSL's reserved prefix, are not parameters.
    if (s.compare(0, 2, "u_") == 0 || s.compare(0, 2, "s_") == 0 || s.compare(0, 2, "a_") == 0 ||
        s.compare(0, 2, "o_") == 0 || s.compare(0, 3, "gl_") == 0)
        return false;
    return true;
}

// Splits a directive line into words separated by blanks.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

std::string Declarations(const EffectDesc& d) {
    std::string s;
    for (const EffectParam& p : d.params) {
        switch (p.kind) {
        case EffectParamKind::Texture: s += "uniform sampler2D "; break;
        case EffectParamKind::Matrix: s += "uniform mat4 "; break;
        case EffectParamKind::Dword: s += "uniform float "; break;
        }
        s += p.name;
        s += ";\n";
    }
    return s;
}

}  // namespace

const EffectParam* EffectDesc::Find(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const EffectParam& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

bool ParseEffect(const char* text, size_t size, EffectDesc* out, std::string* error) {
    auto fail = [&](const std::string& why, int line) {
        if (error) *error = "line " + std::to_string(line) + ": " + why;
        return false;
    };
    if (text == nullptr || out == nullptr) return fail("no text", 0);
    if (size > kEffectMaxFileSize) return fail("file too large", 0);
    if (std::memchr(text, 0, size) != nullptr) return fail("zero byte in the text", 0);

    EffectDesc d;
    enum { Start, Header, InVertex, InFragment } where = Start;
    bool sawEffect = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < size) {
        size_t end = pos;
        while (end < size && text[end] != '\n') ++end;
        std::string line(text + pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();

        if (line.empty() || line[0] != '@') {
            if (where == InVertex) {
                d.passes.back().vertex += line + "\n";
            } else if (where == InFragment) {
                d.passes.back().fragment += line + "\n";
            } else {
                size_t i = 0;
                while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
                if (i < line.size() && line.compare(i, 2, "//") != 0)
                    return fail("text outside a stage", lineNo);
            }
            continue;
        }
        const std::vector<std::string> w = Words(line);
        const std::string& dir = w[0];
        if (!sawEffect) {
            if (dir != "@effect" || w.size() != 2 || w[1] != "1") return fail("expected '@effect 1'", lineNo);
            sawEffect = true;
            where = Header;
            continue;
        }
        if (dir == "@technique") {
            if (w.size() != 2 || !ValidName(w[1])) return fail("bad technique", lineNo);
            if (!d.technique.empty()) return fail("a second technique", lineNo);
            if (!d.passes.empty()) return fail("technique after the passes", lineNo);
            d.technique = w[1];
        } else if (dir == "@param") {
            if (!d.passes.empty()) return fail("parameter after the passes", lineNo);
            if (w.size() != 3 || !ValidName(w[2])) return fail("bad parameter", lineNo);
            EffectParamKind kind;
            if (w[1] == "texture") kind = EffectParamKind::Texture;
            else if (w[1] == "matrix") kind = EffectParamKind::Matrix;
            else if (w[1] == "dword") kind = EffectParamKind::Dword;
            else return fail("unknown parameter kind", lineNo);
            if (d.Find(w[2].c_str())) return fail("parameter declared twice", lineNo);
            if (d.params.size() >= kEffectMaxParams) return fail("too many parameters", lineNo);
            d.params.push_back({kind, w[2]});
        } else if (dir == "@pass") {
            if (w.size() != 1) return fail("bad pass", lineNo);
            if (!d.passes.empty() && (d.passes.back().vertex.empty() || d.passes.back().fragment.empty()))
                return fail("a pass without both stages", lineNo);
            if (d.passes.size() >= kEffectMaxPasses) return fail("too many passes", lineNo);
            d.passes.push_back({});
            where = Header;
        } else if (dir == "@vertex" || dir == "@fragment") {
            if (w.size() != 1 || d.passes.empty()) return fail("stage outside a pass", lineNo);
            EffectPass& p = d.passes.back();
            if (dir == "@vertex") {
                if (!p.vertex.empty()) return fail("second vertex stage", lineNo);
                p.vertex = "\n";  // not empty once started, even with no body yet
                where = InVertex;
            } else {
                if (!p.fragment.empty()) return fail("second fragment stage", lineNo);
                p.fragment = "\n";
                where = InFragment;
            }
        } else {
            return fail("unknown directive " + dir, lineNo);
        }
    }
    if (!sawEffect) return fail("not an effect file", lineNo);
    if (d.technique.empty()) return fail("no technique", lineNo);
    if (d.passes.empty()) return fail("no pass", lineNo);
    for (const EffectPass& p : d.passes)
        if (p.vertex.empty() || p.fragment.empty()) return fail("a pass without both stages", lineNo);
    *out = std::move(d);
    return true;
}

std::string EffectVertexSource(const EffectDesc& desc, size_t pass) {
    if (pass >= desc.passes.size()) return std::string();
    return kVertexPrologue + Declarations(desc) + "#line 1\n" + desc.passes[pass].vertex;
}

std::string EffectFragmentSource(const EffectDesc& desc, size_t pass) {
    if (pass >= desc.passes.size()) return std::string();
    return kFragmentPrologue + Declarations(desc) + "#line 1\n" + desc.passes[pass].fragment;
}

const char* EffectVertexPrologue() { return kVertexPrologue; }
const char* EffectFragmentPrologue() { return kFragmentPrologue; }

}  // namespace gfx
