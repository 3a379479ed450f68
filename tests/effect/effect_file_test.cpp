// The effect file format and the effect object on the null device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/null_backend.h"

using namespace gfx;

namespace {

// Makes a 640x480 windowed null device with a depth buffer and starts its recording. hr starts as
// ERR_FAIL so the check fails if creation leaves it unset.
Device* MakeNullDevice() {
    PresentParameters pp;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.Windowed = 1;
    pp.EnableAutoDepthStencil = 1;
    HRESULT hr = ERR_FAIL;
    Device* d = Device::CreateForWindow(nullptr, pp, &hr);
    EXPECT_EQ(hr, OK);
    if (d) d->GetRecorder()->StartRecording();
    return d;
}

// Passes the text's bytes and its length, so an embedded zero byte reaches the parser. A throwaway
// string takes the error when the caller wants none.
bool Parse(const std::string& text, EffectDesc* d, std::string* err = nullptr) {
    std::string e;
    return ParseEffect(text.data(), text.size(), d, err ? err : &e);
}

// A valid version-2 file with technique T99, five parameters (tBS 0, mBS 1, dMA 2, tUnused 3, mEV
// 4) and two passes. It mixes a CRLF line, a blank line, trailing comments, indentation and mixed
// letter case in state names and values. Its first @vertex is the 24th line.
const char kGood[] =
    "// comment\r\n"
    "\n"
    "@effect 2\n"
    "@technique T99\n"
    "@param texture tBS\n"
    "@param matrix mBS  // trailing comment\n"
    "@param dword dMA\n"
    "@param texture tUnused\n"
    "@param matrix mEV\n"
    "@pass\n"
    "  Texture[0] = <tBS>\n"
    "TextureTransform[0] = <mBS>\n"
    "colorop[0] = MODULATE\n"
    "ColorArg2[0] = TFactor | Complement\n"
    "TexCoordIndex[1] = CameraSpacePosition | 1\n"
    "TextureTransformFlags[1] = Count3 | Projected\n"
    "BumpEnvMat00[1] = <dMA>\n"
    "AlphaBlendEnable = True\n"
    "SrcBlend = SrcAlpha\n"
    "CullMode = None\n"
    "MipMapLodBias[2] = -1.5f\n"
    "AlphaRef = 0x80\n"
    "ZBias = -1\n"
    "@vertex\n"
    "out vec2 vUv;\n"
    "// tUnusedX is another name\n"
    "void main() { gl_Position = ClipPosition(mEV * EyePosition()); vUv = (mBS * aTex0).xy; }\n"
    "@fragment\n"
    "in vec2 vUv;\n"
    "void main() { oColor = tBS_sample(vUv) * DwordFloat(dMA); }\n"
    "@pass\n"
    "Texture[3] = Null\n"
    "@vertex\n"
    "void main() { gl_Position = vec4(0.0); }\n"
    "@fragment\n"
    "void main() { oColor = vec4(1.0); }\n";

}  // namespace

TEST(EffectFile, ParsesTechniqueParametersAndAssignments) {
    EffectDesc d;
    std::string err;
    ASSERT_TRUE(Parse(kGood, &d, &err)) << err;
    EXPECT_EQ(d.technique, "T99");
    // tUnused counts among the five declared parameters even though no pass reads it.
    ASSERT_EQ(d.params.size(), 5u);
    EXPECT_EQ(d.params[1].kind, EffectParamKind::Matrix);
    ASSERT_EQ(d.passes.size(), 2u);
    const auto& a = d.passes[0].assignments;
    // The thirteen lines after the first @pass, kept in order; param holds the index of the
    // referenced parameter.
    ASSERT_EQ(a.size(), 13u);
    EXPECT_EQ(a[0].target, EffectTarget::Texture);
    EXPECT_EQ(a[0].param, 0);
    EXPECT_EQ(a[1].target, EffectTarget::TextureTransform);
    EXPECT_EQ(a[2].target, EffectTarget::StageState);
    EXPECT_EQ(a[2].state, TSS_COLOROP);
    EXPECT_EQ(a[2].value, TOP_MODULATE);
    // Values joined with | are or-ed together: TFactor with Complement.
    EXPECT_EQ(a[3].value, TA_TFACTOR | TA_COMPLEMENT);
    EXPECT_EQ(a[4].value, TCI_CAMERASPACEPOSITION | 1u);
    EXPECT_EQ(a[4].stage, 1u);
    EXPECT_EQ(a[5].value, TTFF_COUNT3 | TTFF_PROJECTED);
    EXPECT_EQ(a[6].param, 2);
    EXPECT_EQ(a[7].target, EffectTarget::RenderState);
    EXPECT_EQ(a[7].state, RS_ALPHABLENDENABLE);
    EXPECT_EQ(a[7].value, 1u);
    EXPECT_EQ(a[8].value, BLEND_SRCALPHA);
    EXPECT_EQ(a[9].value, CULL_NONE);    // "None" of the cull modes, not of the filters
    // A float literal with its f suffix is kept as the float's bits, not converted to an integer.
    EXPECT_EQ(a[10].value, FloatBits(-1.5f));
    EXPECT_EQ(a[11].value, 0x80u);
    // ZBias = -1 wraps to the 32-bit pattern 0xFFFFFFFF.
    EXPECT_EQ(a[12].value, 0xFFFFFFFFu);
    EXPECT_TRUE(d.Uses(0));
    EXPECT_FALSE(d.Uses(3));   // "tUnusedX" in the shader is not "tUnused"
    EXPECT_TRUE(d.Uses(4));    // named by the vertex shader only
    // An index past the five parameters is answered false rather than refused.
    EXPECT_FALSE(d.Uses(5));
    // Texture[3] = Null refers to no parameter, recorded as -1.
    EXPECT_EQ(d.passes[1].assignments[0].param, -1);
    // The shaders are kept as written, with the line they start on.
    EXPECT_EQ(d.passes[0].vertexLine, 24);
    EXPECT_NE(d.passes[0].vertex.find("ClipPosition(mEV * EyePosition())"), std::string::npos);
    // The fragment text stops before the next @pass, so no directive line is kept in it.
    EXPECT_EQ(d.passes[0].fragment.find("@"), std::string::npos);
    // StageOf gives the stage a parameter is bound to in that pass: tBS is Texture[0] in pass 0
    // and unbound in pass 1.
    EXPECT_EQ(d.passes[0].StageOf(0), 0);
    EXPECT_EQ(d.passes[1].StageOf(0), -1);
}

TEST(EffectFile, RefusesWhatIsOutsideTheFormat) {
    const std::string head = "@effect 2\n@technique T99\n@param texture tA\n@param dword dB\n@pass\n";
    const std::string vs = "@vertex\nvoid main() { gl_Position = vec4(0.0); }\n";
    const std::string fs = "@fragment\nvoid main() { oColor = vec4(1.0); }\n";
    // An empty expected text is found in any error, so "no pass" checks only the failure. Stage 4
    // is refused where kGood's stage 3 is accepted. 4294967296 is one past the largest 32-bit
    // value. The zero-byte case is built with an explicit length of 14 so the zero stays in the
    // string.
    struct Case { const char* what; std::string text; const char* line; } cases[] = {
        {"no header", "@technique T99\n@pass\n", "line 1"},
        {"old version", "@effect 1\n", "line 1"},
        {"no technique", "@effect 2\n@pass\n", "line 2"},
        {"two techniques", "@effect 2\n@technique A\n@technique B\n", "line 3"},
        {"no pass", "@effect 2\n@technique T99\n", ""},
        {"unknown directive", "@effect 2\n@shader x\n", "line 2"},
        {"bad param kind", "@effect 2\n@technique T\n@param vector v\n", "line 3"},
        {"param twice", "@effect 2\n@technique T\n@param dword a\n@param matrix a\n", "line 4"},
        {"bad param name", "@effect 2\n@technique T\n@param dword 9a\n", "line 3"},
        {"assignment before pass", "@effect 2\n@technique T\nZEnable = 1\n", "line 3"},
        {"unknown state", head + "Frobnicate = 1\n", "line 6"},
        {"render state with a stage", head + "ZEnable[0] = 1\n", "line 6"},
        {"stage state without a stage", head + "ColorOp = Modulate\n", "line 6"},
        {"stage out of range", head + "ColorOp[4] = Modulate\n", "line 6"},
        {"stage not a digit", head + "ColorOp[x] = Modulate\n", "line 6"},
        {"value of another state", head + "ColorOp[0] = SrcAlpha\n", "line 6"},
        {"no value", head + "ColorOp[0] =\n", "line 6"},
        {"no equals", head + "ColorOp[0] Modulate\n", "line 6"},
        {"number too large", head + "AlphaRef = 4294967296\n", "line 6"},
        {"junk after number", head + "AlphaRef = 12abc\n", "line 6"},
        {"undeclared param", head + "Texture[0] = <tX>\n", "line 6"},
        {"texture from a dword", head + "Texture[0] = <dB>\n", "line 6"},
        {"state from a texture", head + "AlphaRef = <tA>\n", "line 6"},
        {"matrix from a texture", head + "TextureTransform[0] = <tA>\n", "line 6"},
        {"texture without stage", head + "Texture = <tA>\n", "line 6"},
        {"unclosed reference", head + "AlphaRef = <dB\n", "line 6"},
        {"param after pass", head + "@param dword dC\n", "line 6"},
        {"zero byte", head + std::string("AlphaRef = 1\0\n", 14), "line 6"},
        // the shaders
        {"pass without shaders", head + "@pass\n", "line 6"},
        {"last pass without shaders", head + "AlphaRef = 1\n", "line 6"},
        {"no fragment shader", head + vs, "line 7"},
        {"empty vertex shader", head + "@vertex\n\n" + fs, "lacks its vertex or fragment shader"},
        {"fragment before vertex", head + fs + vs, "line 6"},
        {"vertex shader twice", head + vs + vs, "line 8"},
        {"shader outside a pass", "@effect 2\n@technique T\n" + vs, "line 3"},
        {"own version line", head + "@vertex\n#version 450\n" + fs, "line 7"},
        {"control character", head + "@vertex\nvoid main() {\x01}\n" + fs, "line 7"},
        {"texture sampled without a stage", head + vs + "@fragment\nvoid main() { oColor = tA_sample(vec2(0.0)); }\n", "line 6"},
        {"unknown directive in a shader", head + vs + "@frag\n", "line 8"},
    };
    for (const auto& c : cases) {
        EffectDesc d;
        std::string err;
        EXPECT_FALSE(Parse(c.text, &d, &err)) << c.what;
        EXPECT_NE(err.find(c.line), std::string::npos) << c.what << ": " << err;
    }
    EffectDesc d;
    std::string err;
    // A null buffer of length zero is refused.
    EXPECT_FALSE(ParseEffect(nullptr, 0, &d, &err));
    // One byte over kEffectMaxFileSize is refused, even when every byte is a newline.
    const std::string big(kEffectMaxFileSize + 1, '\n');
    EXPECT_FALSE(Parse(big, &d, &err));
    std::string many = "@effect 2\n@technique T\n";
    // Exactly kEffectMaxPasses passes parse; one more fails with "too many passes".
    for (size_t i = 0; i < kEffectMaxPasses; ++i) many += "@pass\n" + vs + fs;
    EXPECT_TRUE(Parse(many, &d, &err)) << err;
    EXPECT_FALSE(Parse(many + "@pass\n" + vs + fs, &d, &err));
    EXPECT_NE(err.find("too many passes"), std::string::npos);
}

// Setters accept only a declared parameter of the matching kind; the wrong kind or an unknown name
// gives ERR_INVALIDCALL.
TEST(Effect, ParametersByNameAndKind) {
    Device* dev = MakeNullDevice();
    Effect* fx = nullptr;
    ASSERT_EQ(CreateEffect(dev, kGood, sizeof kGood - 1, &fx, nullptr), OK);
    EXPECT_TRUE(fx->IsParameterUsed("tBS"));
    EXPECT_TRUE(fx->IsParameterUsed("dMA"));
    EXPECT_FALSE(fx->IsParameterUsed("tUnused"));   // declared, read by no pass
    EXPECT_FALSE(fx->IsParameterUsed("mSH"));
    // A null name is answered false.
    EXPECT_FALSE(fx->IsParameterUsed(nullptr));
    Matrix m;
    dx::MatrixScaling(&m, 2, 3, 4);
    EXPECT_EQ(fx->SetMatrix("mBS", &m), OK);
    EXPECT_EQ(fx->SetMatrix("tBS", &m), ERR_INVALIDCALL);
    EXPECT_EQ(fx->SetMatrix("mXX", &m), ERR_INVALIDCALL);
    EXPECT_EQ(fx->SetDword("dMA", 7), OK);
    EXPECT_EQ(fx->SetDword("mBS", 7), ERR_INVALIDCALL);
    EXPECT_EQ(fx->SetTexture("dMA", nullptr), ERR_INVALIDCALL);
    // Only the file's own technique can be selected.
    EXPECT_EQ(fx->SetTechnique("T99"), OK);
    EXPECT_EQ(fx->SetTechnique("T00"), ERR_INVALIDCALL);
    EXPECT_EQ(fx->Validate(), OK);
    const char* name = nullptr;
    // Starting from nullptr gives the first valid technique; after T99, the only one, none is
    // left.
    EXPECT_EQ(fx->FindNextValidTechnique(nullptr, &name), OK);
    EXPECT_STREQ(name, "T99");
    EXPECT_NE(fx->FindNextValidTechnique("T99", &name), OK);
    fx->Release();
    dev->Release();
}

// Before Begin, a different texture goes on stages 0 and 3 and ALPHAREF is set to 5, giving End
// something to restore. The effect's parameters are also set beforehand so Pass(0) can apply them.
TEST(Effect, PassesSetStateAndEndPutsItBack) {
    Device* dev = MakeNullDevice();
    Effect* fx = nullptr;
    ASSERT_EQ(CreateEffect(dev, kGood, sizeof kGood - 1, &fx, nullptr), OK);
    Texture* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &tex), OK);
    Texture* before = nullptr;
    ASSERT_EQ(dev->CreateTexture(2, 2, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &before), OK);
    dev->SetTexture(0, before);
    dev->SetTexture(3, before);
    Matrix m;
    dx::MatrixScaling(&m, 2, 3, 4);
    fx->SetTexture("tBS", tex);
    fx->SetMatrix("mBS", &m);
    fx->SetDword("dMA", FloatBits(0.25f));
    dev->SetRenderState(RS_ALPHAREF, 5);

    uint32_t passes = 0;
    // Begin reports the pass count and refuses to be nested.
    ASSERT_EQ(fx->Begin(&passes, 0), OK);
    EXPECT_EQ(fx->Begin(&passes, 0), ERR_INVALIDCALL);   // already begun
    EXPECT_EQ(passes, 2u);
    // Pass indices run from 0 to passes - 1, so 2 is refused.
    EXPECT_EQ(fx->Pass(2), ERR_INVALIDCALL);
    ASSERT_EQ(fx->Pass(0), OK);
    const DeviceState& s = dev->State();
    EXPECT_EQ(s.textures[0], tex);
    // m[1][1] is mBS's y scale of 3, now in stage 0's texture transform.
    EXPECT_FLOAT_EQ(s.textureTransform[0].m[1][1], 3.0f);
    EXPECT_EQ(s.TSS(0, TSS_COLOROP), TOP_MODULATE);
    // BumpEnvMat00[1] = <dMA> carries dMA's bits, here those of 0.25f.
    EXPECT_EQ(s.TSS(1, TSS_BUMPENVMAT00), FloatBits(0.25f));
    EXPECT_EQ(s.RS(RS_ALPHABLENDENABLE), 1u);
    // AlphaRef = 0x80 replaces the 5 set before Begin.
    EXPECT_EQ(s.RS(RS_ALPHAREF), 0x80u);
    // The pass's program is set and holds the parameters its shaders name.
    ASSERT_NE(s.program, nullptr);
    // Built from text without a file name, the program is named "effect", then the technique and
    // the pass.
    EXPECT_EQ(s.program->Name(), "effect T99 pass 0");
    EXPECT_NE(s.program->VertexSource().find("uniform mat4 mBS;"), std::string::npos);
    EXPECT_NE(s.program->FragmentSource().find("vec4 tBS_sample(vec2 uv)"), std::string::npos);
    ASSERT_NE(s.program->FindValue("mBS"), nullptr);
    // f[5] is row 1, column 1 of the matrix laid out as sixteen floats: the y scale of 3.
    EXPECT_FLOAT_EQ(s.program->FindValue("mBS")->f[5], 3.0f);
    ASSERT_NE(s.program->FindValue("dMA"), nullptr);
    EXPECT_EQ(s.program->FindValue("dMA")->u, FloatBits(0.25f));
    ASSERT_NE(s.program->FindValue("tBS"), nullptr);
    // A texture parameter's value is its stage. tBS_bound is 1 because a texture was set for it,
    // and tUnused gets no value at all.
    EXPECT_EQ(s.program->FindValue("tBS")->i, 0);   // its stage
    EXPECT_EQ(s.program->FindValue("tBS_bound")->i, 1);
    EXPECT_EQ(s.program->FindValue("tUnused"), nullptr);
    // A draw in the pass is recorded with the program and its values.
    {
        const float tri[3][3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
        dev->SetVertexShader(FVF_XYZ);
        // A stride of 12 is three floats per FVF_XYZ vertex.
        ASSERT_EQ(dev->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri, 12), OK);
        const RecordedDraw& rd = dev->GetRecorder()->draws.back();
        EXPECT_EQ(rd.program, "effect T99 pass 0");
        ASSERT_NE(rd.FindValue("dMA"), nullptr);
        EXPECT_EQ(rd.FindValue("dMA")->u, FloatBits(0.25f));
    }
    ASSERT_EQ(fx->Pass(1), OK);
    EXPECT_EQ(s.program->Name(), "effect T99 pass 1");
    // Pass 1's Texture[3] = Null clears stage 3.
    EXPECT_EQ(s.textures[3], nullptr);
    ASSERT_EQ(fx->End(), OK);
    // A second End is refused, like a nested Begin.
    EXPECT_EQ(fx->End(), ERR_INVALIDCALL);
    // End puts back every state the passes changed. That means the saved textures, the identity
    // texture transform, BUMPENVMAT00 0, blending off, ALPHAREF 5, and CULL_CCW in place of the
    // pass's None.
    EXPECT_EQ(s.textures[0], before);
    EXPECT_EQ(s.textures[3], before);
    EXPECT_TRUE(dx::MatrixIsIdentity(&s.textureTransform[0]));
    EXPECT_EQ(s.TSS(1, TSS_BUMPENVMAT00), 0u);
    EXPECT_EQ(s.RS(RS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(s.RS(RS_ALPHAREF), 5u);
    EXPECT_EQ(s.RS(RS_CULLMODE), static_cast<DWORD>(CULL_CCW));
    EXPECT_EQ(s.program, nullptr);   // back to the fixed-function pipeline
    {
        const float tri[3][3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
        ASSERT_EQ(dev->DrawPrimitiveUP(PT_TRIANGLELIST, 1, tri, 12), OK);
        EXPECT_TRUE(dev->GetRecorder()->draws.back().program.empty());
    }

    // Told not to save, the pass's state stays.
    ASSERT_EQ(fx->Begin(&passes, EFFECT_DONTSAVESTATE), OK);
    fx->Pass(0);
    fx->End();
    EXPECT_EQ(s.RS(RS_ALPHAREF), 0x80u);

    // The effect holds its texture: releasing ours leaves it alive for the effect.
    dev->SetTexture(0, nullptr);
    dev->SetTexture(3, nullptr);
    tex->Release();
    ASSERT_EQ(fx->Begin(&passes, 0), OK);
    fx->Pass(0);
    EXPECT_EQ(dev->State().textures[0], tex);
    fx->End();
    fx->Release();
    before->Release();
    dev->Release();
}

TEST(Effect, CreateChecksItsArguments) {
    Device* dev = MakeNullDevice();
    // fx starts as a non-null value so the test can see a failed create write nullptr.
    Effect* fx = reinterpret_cast<Effect*>(1);
    std::string err;
    // A version-1 file is refused with ERR_INVALIDCALL and a message in err.
    EXPECT_EQ(CreateEffect(dev, "@effect 1\n", 10, &fx, &err), ERR_INVALIDCALL);
    EXPECT_EQ(fx, nullptr);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(CreateEffect(nullptr, kGood, sizeof kGood - 1, &fx, &err), ERR_INVALIDCALL);
    // A missing file gives ERR_NOTAVAILABLE and an empty path gives ERR_INVALIDCALL.
    EXPECT_EQ(CreateEffectFromFile(dev, "EFFECT\\NOSUCH.sha", &fx, &err), ERR_NOTAVAILABLE);
    EXPECT_EQ(CreateEffectFromFile(dev, "", &fx, &err), ERR_INVALIDCALL);
    dev->Release();
}
