/*
 * Parses the effect text format into an EffectDesc. ParseEffect walks the text line by line and
 * switches between directives, state assignments and verbatim capture of vertex and fragment
 * shader text, checking the structure as it goes: one technique, parameters before passes, and
 * both shaders in every pass. Each assignment is resolved through name tables that map a state to
 * its value kind and a kind to its value names, and numbers and '|'-joined names are folded into
 * one dword. After the last line, every texture a pass's shaders read must be bound to a stage in
 * that pass, found by whole-identifier matches in the shader text.
 */
#include "platform/gfx/effect_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/gfx/types.h"

namespace gfx {

namespace {

// The kinds of value a state takes; each has its own names.
enum class Kind { Number, Bool, Op, Arg, TexCoord, TexTransform, Address, Filter, Blend, BlendOp, Cmp, Cull,
                  Fill, Shade, Fog, MatSource };

// A state's Kind picks the value table that LookupValue searches; Kind::Number has no table, so
// only ParseNumber accepts its values.
struct StateName { const char* name; uint32_t state; Kind kind; };
struct ValueName { const char* name; uint32_t value; };

// Render states, matched case-insensitively against the left side of an assignment that has no
// [stage]; each entry's kind decides which value names the right side may use.
const StateName kRenderStates[] = {
    {"ZEnable", RS_ZENABLE, Kind::Bool}, {"FillMode", RS_FILLMODE, Kind::Fill},
    {"ShadeMode", RS_SHADEMODE, Kind::Shade}, {"ZWriteEnable", RS_ZWRITEENABLE, Kind::Bool},
    {"AlphaTestEnable", RS_ALPHATESTENABLE, Kind::Bool}, {"SrcBlend", RS_SRCBLEND, Kind::Blend},
    {"DestBlend", RS_DESTBLEND, Kind::Blend}, {"CullMode", RS_CULLMODE, Kind::Cull},
    {"ZFunc", RS_ZFUNC, Kind::Cmp}, {"AlphaRef", RS_ALPHAREF, Kind::Number},
    {"AlphaFunc", RS_ALPHAFUNC, Kind::Cmp}, {"DitherEnable", RS_DITHERENABLE, Kind::Bool},
    {"AlphaBlendEnable", RS_ALPHABLENDENABLE, Kind::Bool}, {"FogEnable", RS_FOGENABLE, Kind::Bool},
    {"SpecularEnable", RS_SPECULARENABLE, Kind::Bool}, {"FogColor", RS_FOGCOLOR, Kind::Number},
    {"FogTableMode", RS_FOGTABLEMODE, Kind::Fog}, {"FogStart", RS_FOGSTART, Kind::Number},
    {"FogEnd", RS_FOGEND, Kind::Number}, {"FogDensity", RS_FOGDENSITY, Kind::Number},
    {"ZBias", RS_ZBIAS, Kind::Number}, {"TextureFactor", RS_TEXTUREFACTOR, Kind::Number},
    {"Lighting", RS_LIGHTING, Kind::Bool}, {"Ambient", RS_AMBIENT, Kind::Number},
    {"FogVertexMode", RS_FOGVERTEXMODE, Kind::Fog}, {"ColorVertex", RS_COLORVERTEX, Kind::Bool},
    {"LocalViewer", RS_LOCALVIEWER, Kind::Bool}, {"NormalizeNormals", RS_NORMALIZENORMALS, Kind::Bool},
    {"DiffuseMaterialSource", RS_DIFFUSEMATERIALSOURCE, Kind::MatSource},
    {"SpecularMaterialSource", RS_SPECULARMATERIALSOURCE, Kind::MatSource},
    {"AmbientMaterialSource", RS_AMBIENTMATERIALSOURCE, Kind::MatSource},
    {"EmissiveMaterialSource", RS_EMISSIVEMATERIALSOURCE, Kind::MatSource},
    {"ColorWriteEnable", RS_COLORWRITEENABLE, Kind::Number}, {"BlendOp", RS_BLENDOP, Kind::BlendOp},
};

// Stage states, searched only when the assignment carries [n]; ResultArg takes the same argument
// names as the colour and alpha arguments.
const StateName kStageStates[] = {
    {"ColorOp", TSS_COLOROP, Kind::Op}, {"ColorArg0", TSS_COLORARG0, Kind::Arg},
    {"ColorArg1", TSS_COLORARG1, Kind::Arg}, {"ColorArg2", TSS_COLORARG2, Kind::Arg},
    {"AlphaOp", TSS_ALPHAOP, Kind::Op}, {"AlphaArg0", TSS_ALPHAARG0, Kind::Arg},
    {"AlphaArg1", TSS_ALPHAARG1, Kind::Arg}, {"AlphaArg2", TSS_ALPHAARG2, Kind::Arg},
    {"ResultArg", TSS_RESULTARG, Kind::Arg},
    {"BumpEnvMat00", TSS_BUMPENVMAT00, Kind::Number}, {"BumpEnvMat01", TSS_BUMPENVMAT01, Kind::Number},
    {"BumpEnvMat10", TSS_BUMPENVMAT10, Kind::Number}, {"BumpEnvMat11", TSS_BUMPENVMAT11, Kind::Number},
    {"BumpEnvLScale", TSS_BUMPENVLSCALE, Kind::Number}, {"BumpEnvLOffset", TSS_BUMPENVLOFFSET, Kind::Number},
    {"TexCoordIndex", TSS_TEXCOORDINDEX, Kind::TexCoord},
    {"TextureTransformFlags", TSS_TEXTURETRANSFORMFLAGS, Kind::TexTransform},
    {"AddressU", TSS_ADDRESSU, Kind::Address}, {"AddressV", TSS_ADDRESSV, Kind::Address},
    {"AddressW", TSS_ADDRESSW, Kind::Address}, {"BorderColor", TSS_BORDERCOLOR, Kind::Number},
    {"MagFilter", TSS_MAGFILTER, Kind::Filter}, {"MinFilter", TSS_MINFILTER, Kind::Filter},
    {"MipFilter", TSS_MIPFILTER, Kind::Filter}, {"MipMapLodBias", TSS_MIPMAPLODBIAS, Kind::Number},
    {"MaxMipLevel", TSS_MAXMIPLEVEL, Kind::Number},
};

// Value names per kind. Names repeat across tables ("Disable", "None", "Add"), which is why the
// state's kind chooses the table rather than one shared list.
const ValueName kBool[] = {{"True", 1}, {"False", 0}};
const ValueName kOp[] = {
    {"Disable", TOP_DISABLE}, {"SelectArg1", TOP_SELECTARG1}, {"SelectArg2", TOP_SELECTARG2},
    {"Modulate", TOP_MODULATE}, {"Modulate2x", TOP_MODULATE2X}, {"Modulate4x", TOP_MODULATE4X},
    {"Add", TOP_ADD}, {"AddSigned", TOP_ADDSIGNED}, {"AddSigned2x", TOP_ADDSIGNED2X},
    {"Subtract", TOP_SUBTRACT}, {"AddSmooth", TOP_ADDSMOOTH}, {"BlendDiffuseAlpha", TOP_BLENDDIFFUSEALPHA},
    {"BlendTextureAlpha", TOP_BLENDTEXTUREALPHA}, {"BlendFactorAlpha", TOP_BLENDFACTORALPHA},
    {"BlendCurrentAlpha", TOP_BLENDCURRENTALPHA}, {"ModulateAlpha_AddColor", TOP_MODULATEALPHA_ADDCOLOR},
    {"BumpEnvMap", TOP_BUMPENVMAP}, {"DotProduct3", TOP_DOTPRODUCT3}, {"MultiplyAdd", TOP_MULTIPLYADD},
    {"Lerp", TOP_LERP},
};
const ValueName kArg[] = {
    {"Diffuse", TA_DIFFUSE}, {"Current", TA_CURRENT}, {"Texture", TA_TEXTURE}, {"TFactor", TA_TFACTOR},
    {"Specular", TA_SPECULAR}, {"Temp", TA_TEMP}, {"Complement", TA_COMPLEMENT},
    {"AlphaReplicate", TA_ALPHAREPLICATE},
};
const ValueName kTexCoord[] = {
    {"PassThru", TCI_PASSTHRU}, {"CameraSpaceNormal", TCI_CAMERASPACENORMAL},
    {"CameraSpacePosition", TCI_CAMERASPACEPOSITION},
    {"CameraSpaceReflectionVector", TCI_CAMERASPACEREFLECTIONVECTOR},
};
const ValueName kTexTransform[] = {
    {"Disable", TTFF_DISABLE}, {"Count1", TTFF_COUNT1}, {"Count2", TTFF_COUNT2}, {"Count3", TTFF_COUNT3},
    {"Count4", TTFF_COUNT4}, {"Projected", TTFF_PROJECTED},
};
const ValueName kAddress[] = {{"Wrap", TADDRESS_WRAP}, {"Mirror", TADDRESS_MIRROR}, {"Clamp", TADDRESS_CLAMP},
                              {"Border", TADDRESS_BORDER}};
const ValueName kFilter[] = {{"None", TEXF_NONE}, {"Point", TEXF_POINT}, {"Linear", TEXF_LINEAR}};
const ValueName kBlend[] = {
    {"Zero", BLEND_ZERO}, {"One", BLEND_ONE}, {"SrcColor", BLEND_SRCCOLOR}, {"InvSrcColor", BLEND_INVSRCCOLOR},
    {"SrcAlpha", BLEND_SRCALPHA}, {"InvSrcAlpha", BLEND_INVSRCALPHA}, {"DestAlpha", BLEND_DESTALPHA},
    {"InvDestAlpha", BLEND_INVDESTALPHA}, {"DestColor", BLEND_DESTCOLOR}, {"InvDestColor", BLEND_INVDESTCOLOR},
};
const ValueName kBlendOp[] = {{"Add", BLENDOP_ADD}, {"Subtract", BLENDOP_SUBTRACT},
                              {"RevSubtract", BLENDOP_REVSUBTRACT}, {"Min", BLENDOP_MIN}, {"Max", BLENDOP_MAX}};
const ValueName kCmp[] = {{"Never", CMP_NEVER}, {"Less", CMP_LESS}, {"Equal", CMP_EQUAL},
                          {"LessEqual", CMP_LESSEQUAL}, {"Greater", CMP_GREATER}, {"NotEqual", CMP_NOTEQUAL},
                          {"GreaterEqual", CMP_GREATEREQUAL}, {"Always", CMP_ALWAYS}};
const ValueName kCull[] = {{"None", CULL_NONE}, {"CW", CULL_CW}, {"CCW", CULL_CCW}};
const ValueName kFill[] = {{"Point", FILL_POINT}, {"Wireframe", FILL_WIREFRAME}, {"Solid", FILL_SOLID}};
const ValueName kShade[] = {{"Flat", SHADE_FLAT}, {"Gouraud", SHADE_GOURAUD}};
const ValueName kFog[] = {{"None", FOG_NONE}, {"Exp", FOG_EXP}, {"Exp2", FOG_EXP2}, {"Linear", FOG_LINEAR}};
const ValueName kMatSource[] = {{"Material", MCS_MATERIAL}, {"Color1", MCS_COLOR1}, {"Color2", MCS_COLOR2}};

// Case-insensitive linear search; the first match wins, and *out is left untouched on a miss.
template <size_t N>
bool Lookup(const ValueName (&table)[N], const std::string& word, uint32_t* out) {
    for (const ValueName& v : table)
        if (strcasecmp(v.name, word.c_str()) == 0) {
            *out = v.value;
            return true;
        }
    return false;
}

// For every kind but Number the names are tried first, and ParseEffect then falls back to
// ParseNumber, so "ColorOp[0] = 4" is accepted as well as "ColorOp[0] = Modulate".
bool LookupValue(Kind kind, const std::string& word, uint32_t* out) {
    switch (kind) {
    case Kind::Number: return false;
    case Kind::Bool: return Lookup(kBool, word, out);
    case Kind::Op: return Lookup(kOp, word, out);
    case Kind::Arg: return Lookup(kArg, word, out);
    case Kind::TexCoord: return Lookup(kTexCoord, word, out);
    case Kind::TexTransform: return Lookup(kTexTransform, word, out);
    case Kind::Address: return Lookup(kAddress, word, out);
    case Kind::Filter: return Lookup(kFilter, word, out);
    case Kind::Blend: return Lookup(kBlend, word, out);
    case Kind::BlendOp: return Lookup(kBlendOp, word, out);
    case Kind::Cmp: return Lookup(kCmp, word, out);
    case Kind::Cull: return Lookup(kCull, word, out);
    case Kind::Fill: return Lookup(kFill, word, out);
    case Kind::Shade: return Lookup(kShade, word, out);
    case Kind::Fog: return Lookup(kFog, word, out);
    case Kind::MatSource: return Lookup(kMatSource, word, out);
    }
    return false;
}

// Strips only spaces and tabs; a trailing '\r' has to be removed by the caller first.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// Rule for technique and parameter names: 1 to 31 letters, '_' or digits, not starting with a
// digit, so "T99" passes and "9T" fails.
bool ValidName(const std::string& s) {
    if (s.empty() || s.size() > 31) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!alpha && !(digit && i > 0)) return false;
    }
    return true;
}

// Splits on runs of spaces and tabs and drops empty pieces, so "@param  texture tBS" gives three
// words.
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

// A number: decimal or 0x hex integer (32 bits), or a float with '.' or a trailing 'f'.
bool ParseNumber(const std::string& s, uint32_t* out) {
    // errno is cleared before each conversion below so that ERANGE reflects only that call.
    if (s.empty()) return false;
    const bool isFloat = s.find('.') != std::string::npos || s.back() == 'f' || s.back() == 'F';
    // A "0x" prefix forces the integer path even when the text ends in 'f' or 'F', so "0xFF" is
    // hex 255, not a float.
    if (isFloat && s.compare(0, 2, "0x") != 0) {
        std::string t = s;
        if (t.back() == 'f' || t.back() == 'F') t.pop_back();
        if (t.empty()) return false;
        char* end = nullptr;
        errno = 0;
        // Any text left after the number, or an out-of-range float, rejects the word; "0.5f" is
        // read as strtof("0.5") and its bit pattern is stored via FloatBits.
        const float f = std::strtof(t.c_str(), &end);
        if (end == t.c_str() || *end != '\0' || errno == ERANGE) return false;
        *out = FloatBits(f);
        return true;
    }
    // A leading '-' is removed here and applied below as a two's-complement negation, so "-1"
    // stores 0xFFFFFFFF; a second sign after it is rejected.
    const bool neg = s[0] == '-';
    const std::string digits = neg ? s.substr(1) : s;
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets strtoull read decimal, "0x" hex and leading-zero octal; anything above 32 bits
    // fails.
    const unsigned long long v = std::strtoull(digits.c_str(), &end, 0);
    if (end == digits.c_str() || *end != '\0' || errno == ERANGE || v > 0xFFFFFFFFull) return false;
    *out = neg ? static_cast<uint32_t>(0u - static_cast<uint32_t>(v)) : static_cast<uint32_t>(v);
    return true;
}

}  // namespace

// Exact, case-sensitive comparison, unlike state and value names; null gives -1.
int EffectDesc::Find(const char* name) const {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < params.size(); ++i)
        if (std::strcmp(params[i].name.c_str(), name) == 0) return static_cast<int>(i);
    return -1;
}

// Scans every assignment, so when one parameter has several Texture[n] lines, the last one's stage
// is returned; Null bindings carry param -1 and never match.
int EffectPass::StageOf(int param) const {
    int stage = -1;
    for (const EffectAssignment& a : assignments)
        if (a.target == EffectTarget::Texture && a.param == param) stage = static_cast<int>(a.stage);
    return stage;
}

// A hit counts only when the characters on both sides are not identifier characters: "tBS" matches
// in "texture(tBS, uv)" but not in "tBS_sample" or "mytBS". The search restarts one character past
// each hit.
bool MentionsIdentifier(const std::string& text, const std::string& name) {
    if (name.empty()) return false;
    auto ident = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const bool before = at > 0 && ident(text[at - 1]);
        const bool after = at + name.size() < text.size() && ident(text[at + name.size()]);
        if (!before && !after) return true;
    }
    return false;
}

// A texture parameter also counts as read when a shader names its "_sample" or "_bound" companion
// identifier.
bool PassReads(const EffectPass& p, const EffectParam& param) {
    auto in = [&](const std::string& n) { return MentionsIdentifier(p.vertex, n) || MentionsIdentifier(p.fragment, n); };
    if (in(param.name)) return true;
    return param.kind == EffectParamKind::Texture && (in(param.name + "_sample") || in(param.name + "_bound"));
}

// An out-of-range index is unused; otherwise a parameter is used when any pass assigns it or its
// shader text reads it.
bool EffectDesc::Uses(int param) const {
    if (param < 0 || static_cast<size_t>(param) >= params.size()) return false;
    for (const EffectPass& p : passes) {
        for (const EffectAssignment& a : p.assignments)
            if (a.param == param) return true;
        if (PassReads(p, params[param])) return true;
    }
    return false;
}

bool ParseEffect(const char* text, size_t size, EffectDesc* out, std::string* error) {
    int lineNo = 0;
    // Every error carries the line being processed; checks made after the loop report the last
    // line number unless they set lineNo.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    if (text == nullptr || out == nullptr) return fail("no text");
    // Checked before any scanning, so the work per file stays bounded.
    if (size > kEffectMaxFileSize) return fail("file too large");

    EffectDesc d;
    bool sawEffect = false;
    // 0: state lines; 1: in the vertex shader; 2: in the fragment shader.
    int block = 0;
    // The pass just ended must have both shaders.
    auto passComplete = [&]() -> bool {
        // True when no pass exists yet, so the first @pass passes; otherwise both shader texts
        // need non-whitespace content and both directives must have been seen.
        if (d.passes.empty()) return true;
        const EffectPass& p = d.passes.back();
        auto blank = [](const std::string& t) { return t.find_first_not_of(" \t\r\n") == std::string::npos; };
        return !blank(p.vertex) && !blank(p.fragment) && p.vertexLine > 0 && p.fragmentLine > 0;
    };
    size_t pos = 0;
    // Lines are split on '\n' only; a trailing '\r' is dropped later, and a final line without
    // '\n' is still read.
    while (pos < size) {
        size_t end = pos;
        while (end < size && text[end] != '\n') ++end;
        std::string line(text + pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Checked on the whole raw line, because later steps hand lines on as C strings, where a
        // zero byte would end them early.
        if (line.find('\0') != std::string::npos) return fail("zero byte in the text");
        if (block != 0) {
            const std::string t = Trim(line);
            // Inside a shader block, every line whose trimmed text does not start with '@' is
            // shader text, including blank lines and "//" comments, which are not stripped here.
            if (t.empty() || t[0] != '@') {
                // Shader text, kept as written; the prelude brings the version line.
                if (t.rfind("#version", 0) == 0) return fail("a shader brings its own #version");
                for (char c : line)
                    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') || static_cast<unsigned char>(c) >= 0x7F)
                        return fail("a shader holds a character outside plain text");
                // Block 1 appends to the current pass's vertex text and block 2 to its fragment
                // text; each line keeps its indentation and gets a '\n'.
                std::string& dst = block == 1 ? d.passes.back().vertex : d.passes.back().fragment;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                dst += line;
                dst += '\n';
                continue;
            }
            block = 0;   // a directive ends the shader; handled below
        }
        // Comments are cut before trimming, so "ZEnable = True // note" yields "ZEnable = True";
        // outside shaders, "//" anywhere ends the line.
        const size_t comment = line.find("//");
        if (comment != std::string::npos) line.resize(comment);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = Trim(line);
        if (line.empty()) continue;

        if (line[0] == '@') {
            const std::vector<std::string> w = Words(line);
            // The first directive must be exactly "@effect" with the version; before it only
            // comments and blank lines may appear, as the check after the directive branch
            // enforces.
            if (!sawEffect) {
                if (w[0] != "@effect" || w.size() != 2 || w[1] != std::to_string(kEffectVersion))
                    return fail("expected '@effect " + std::to_string(kEffectVersion) + "'");
                sawEffect = true;
            } else if (w[0] == "@technique") {
                if (w.size() != 2 || !ValidName(w[1])) return fail("bad technique");
                if (!d.technique.empty()) return fail("a second technique");
                d.technique = w[1];
            } else if (w[0] == "@param") {
                // Parameters must precede the first @pass, so assignments can only name parameters
                // already declared.
                if (!d.passes.empty()) return fail("parameter after the passes");
                if (w.size() != 3 || !ValidName(w[2])) return fail("bad parameter");
                EffectParamKind kind;
                if (w[1] == "texture") kind = EffectParamKind::Texture;
                else if (w[1] == "matrix") kind = EffectParamKind::Matrix;
                else if (w[1] == "dword") kind = EffectParamKind::Dword;
                else return fail("unknown parameter kind");
                // A repeated name fails on the second declaration whatever its kind.
                if (d.Find(w[2].c_str()) >= 0) return fail("parameter declared twice");
                if (d.params.size() >= kEffectMaxParams) return fail("too many parameters");
                d.params.push_back({kind, w[2]});
            } else if (w[0] == "@pass") {
                if (w.size() != 1) return fail("bad pass");
                if (d.technique.empty()) return fail("pass before the technique");
                if (d.passes.size() >= kEffectMaxPasses) return fail("too many passes");
                // The previous pass is checked when a new one opens; the final pass is checked
                // after the loop.
                if (!passComplete()) return fail("the pass before lacks its vertex or fragment shader");
                d.passes.push_back({});
            } else if (w[0] == "@vertex" || w[0] == "@fragment") {
                if (w.size() != 1) return fail("bad " + w[0]);
                if (d.passes.empty()) return fail(w[0] + " outside a pass");
                EffectPass& p = d.passes.back();
                const bool vertex = w[0] == "@vertex";
                int& at = vertex ? p.vertexLine : p.fragmentLine;
                // Each pass takes one @vertex and then one @fragment; the recorded line numbers
                // feed passComplete and the texture-stage error.
                if (at != 0) return fail("a second " + w[0] + " in the pass");
                if (!vertex && p.vertexLine == 0) return fail("@fragment before @vertex");
                at = lineNo;
                block = vertex ? 1 : 2;
            } else {
                return fail("unknown directive " + w[0]);
            }
            continue;
        }
        // A non-directive line before @effect fails with the same message as a wrong first
        // directive.
        if (!sawEffect) return fail("expected '@effect " + std::to_string(kEffectVersion) + "'");
        if (d.passes.empty()) return fail("assignment outside a pass");
        if (d.passes.back().assignments.size() >= kEffectMaxAssignments) return fail("too many assignments");

        // name[stage] = value
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return fail("expected name = value");
        std::string lhs = Trim(line.substr(0, eq));
        const std::string rhs = Trim(line.substr(eq + 1));
        bool staged = false;
        uint32_t stage = 0;
        const size_t br = lhs.find('[');
        if (br != std::string::npos) {
            // The bracket must close the text and hold one digit below kEffectStages: "ColorOp[3]"
            // gives stage 3, while "ColorOp[4]" and "ColorOp[10]" fail.
            if (lhs.back() != ']' || lhs.size() != br + 3 || lhs[br + 1] < '0' ||
                lhs[br + 1] >= static_cast<char>('0' + kEffectStages))
                return fail("bad stage");
            stage = static_cast<uint32_t>(lhs[br + 1] - '0');
            staged = true;
            lhs = Trim(lhs.substr(0, br));
        }

        EffectAssignment a;
        a.line = lineNo;
        a.stage = stage;
        Kind kind = Kind::Number;
        // Texture and TextureTransform are matched before the state tables and must be staged.
        // They take an angle-bracketed parameter of the matching kind, and "Texture[n] = Null"
        // adds a binding with no parameter.
        if (strcasecmp(lhs.c_str(), "Texture") == 0 || strcasecmp(lhs.c_str(), "TextureTransform") == 0) {
            if (!staged) return fail("stage missing");
            const bool tex = strcasecmp(lhs.c_str(), "Texture") == 0;
            a.target = tex ? EffectTarget::Texture : EffectTarget::TextureTransform;
            if (tex && strcasecmp(rhs.c_str(), "Null") == 0) {
                d.passes.back().assignments.push_back(a);
                continue;
            }
            if (rhs.size() < 3 || rhs.front() != '<' || rhs.back() != '>') return fail("parameter expected");
            const int p = d.Find(rhs.substr(1, rhs.size() - 2).c_str());
            if (p < 0) return fail("undeclared parameter " + rhs);
            const EffectParamKind want = tex ? EffectParamKind::Texture : EffectParamKind::Matrix;
            if (d.params[p].kind != want) return fail("parameter of the wrong kind " + rhs);
            a.param = p;
            d.passes.back().assignments.push_back(a);
            continue;
        }
        bool found = false;
        // A [stage] selects the stage-state table and its absence the render-state table, so
        // "ColorOp = Modulate" fails as an unknown state.
        if (staged) {
            for (const StateName& s : kStageStates)
                if (strcasecmp(s.name, lhs.c_str()) == 0) {
                    a.target = EffectTarget::StageState;
                    a.state = s.state;
                    kind = s.kind;
                    found = true;
                }
        } else {
            for (const StateName& s : kRenderStates)
                if (strcasecmp(s.name, lhs.c_str()) == 0) {
                    a.target = EffectTarget::RenderState;
                    a.state = s.state;
                    kind = s.kind;
                    found = true;
                }
        }
        if (!found) return fail("unknown state " + lhs);

        // A state may instead take a dword parameter; the constant value then stays 0 and param
        // holds the index.
        if (!rhs.empty() && rhs.front() == '<') {
            if (rhs.size() < 3 || rhs.back() != '>') return fail("bad parameter reference");
            const int p = d.Find(rhs.substr(1, rhs.size() - 2).c_str());
            if (p < 0) return fail("undeclared parameter " + rhs);
            if (d.params[p].kind != EffectParamKind::Dword) return fail("a state takes a dword parameter");
            a.param = p;
        } else {
            // Names and numbers joined with '|'.
            uint32_t value = 0;
            size_t i = 0;
            bool any = false;
            // Splits on '|' through the end of the text, so an empty piece from "A||B" or a
            // trailing '|' is looked up as '' and fails. Each piece is a name of the state's kind
            // or a number, and the pieces are OR'd: "TFactor | Complement" gives TA_TFACTOR |
            // TA_COMPLEMENT.
            while (i <= rhs.size()) {
                size_t j = rhs.find('|', i);
                if (j == std::string::npos) j = rhs.size();
                const std::string word = Trim(rhs.substr(i, j - i));
                uint32_t v = 0;
                if (!LookupValue(kind, word, &v) && !ParseNumber(word, &v)) return fail("bad value '" + word + "'");
                value |= v;
                any = true;
                i = j + 1;
            }
            if (!any) return fail("value missing");
            a.value = value;
        }
        d.passes.back().assignments.push_back(a);
    }
    // After the last line, an effect needs the header, a technique, at least one pass, and both
    // shaders in its final pass.
    if (!sawEffect) return fail("not an effect file");
    if (d.technique.empty()) return fail("no technique");
    if (d.passes.empty()) return fail("no pass");
    if (!passComplete()) return fail("the last pass lacks its vertex or fragment shader");
    // A texture the shaders sample needs a stage in every pass that reads it.
    for (size_t i = 0; i < d.params.size(); ++i) {
        if (d.params[i].kind != EffectParamKind::Texture) continue;
        for (const EffectPass& p : d.passes)
            if (PassReads(p, d.params[i]) && p.StageOf(static_cast<int>(i)) < 0) {
                // The error points at the pass's @vertex line, since the missing binding has no
                // line of its own.
                lineNo = p.vertexLine;
                return fail("texture " + d.params[i].name + " is sampled without a Texture[n] line in its pass");
            }
    }
    *out = std::move(d);
    return true;
}

}  // namespace gfx
