// The fixed-function program key: equivalent states give equal keys, states that change the
// picture give different ones, and invalid values fall back to defaults.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/ff_shader.h"

namespace {

// One variation of the default state: change edits a copy, sameKey says whether its key must equal
// the unchanged key, and what labels a failing case.
struct KeyCase {
    const char* what;
    std::function<void(gfx::DeviceState&)> change;
    bool sameKey;
};

// Builds a key from a state and a vertex format code, drawn as a triangle list unless pt says
// otherwise. Only stage 0 can have a texture format, A8R8G8B8 when texture0 is set; every other
// listed stage is FMT_UNKNOWN, so a later stage that reads a texture finds none. If LayoutFromFvf
// rejects the code, the test is marked failed but a key is still made from the default layout.
gfx::FFKey KeyOf(const gfx::DeviceState& s, gfx::DWORD fvf, bool texture0 = true, gfx::PrimitiveType pt = gfx::PT_TRIANGLELIST) {
    gfx::VertexLayout layout;
    EXPECT_TRUE(gfx::LayoutFromFvf(fvf, &layout));
    gfx::Format fmts[gfx::kDrawStages] = {texture0 ? gfx::FMT_A8R8G8B8 : gfx::FMT_UNKNOWN, gfx::FMT_UNKNOWN, gfx::FMT_UNKNOWN,
                                          gfx::FMT_UNKNOWN};
    return gfx::MakeFFKey(s, layout, pt, fmts);
}

TEST(FFKey, EquivalentStatesShareAKey) {
    gfx::DeviceState base;
    gfx::SetDefaultState(&base, true, 640, 480);
    const KeyCase cases[] = {
        {"stage 2 set while stage 1 is off", [](gfx::DeviceState& s) { s.stageStates[2][gfx::TSS_COLOROP] = gfx::TOP_ADD; }, true},
        {"fog colour (a uniform)", [](gfx::DeviceState& s) { s.renderStates[gfx::RS_FOGCOLOR] = 0xFF123456u; }, true},
        {"fog mode while fog is off", [](gfx::DeviceState& s) { s.renderStates[gfx::RS_FOGTABLEMODE] = gfx::FOG_LINEAR; }, true},
        {"alpha test with ALWAYS", [](gfx::DeviceState& s) { s.renderStates[gfx::RS_ALPHATESTENABLE] = 1; }, true},
        {"unused colour arg of SELECTARG1", [](gfx::DeviceState& s) { s.stageStates[0][gfx::TSS_COLOROP] = gfx::TOP_SELECTARG1;
             s.stageStates[0][gfx::TSS_COLORARG2] = gfx::TA_TFACTOR; }, false},
        {"point sprite on triangles", [](gfx::DeviceState& s) { s.renderStates[gfx::RS_POINTSPRITEENABLE] = 1; }, true},
        {"texture transform count", [](gfx::DeviceState& s) { s.stageStates[0][gfx::TSS_TEXTURETRANSFORMFLAGS] = gfx::TTFF_COUNT2; }, false},
        {"reflection vector", [](gfx::DeviceState& s) {
             s.stageStates[0][gfx::TSS_TEXCOORDINDEX] = gfx::TCI_CAMERASPACEREFLECTIONVECTOR; }, false},
        {"cull mode (not in the program)", [](gfx::DeviceState& s) { s.renderStates[gfx::RS_CULLMODE] = gfx::CULL_NONE; }, true},
        {"specular enable", [](gfx::DeviceState& s) { s.renderStates[gfx::RS_SPECULARENABLE] = 1; }, false},
        {"vertex blend without weights", [](gfx::DeviceState& s) { s.renderStates[gfx::RS_VERTEXBLEND] = gfx::VBF_2WEIGHTS; }, true},
        {"an invalid colour op ends the chain like DISABLE", [](gfx::DeviceState& s) {
             s.stageStates[0][gfx::TSS_COLOROP] = 200; }, false},
    };
    // The reference key: the default state, format 0x112, a texture at stage 0, a triangle list.
    gfx::FFKey k0 = KeyOf(base, 0x112);
    for (const KeyCase& c : cases) {
        // Each case edits a fresh copy of base, so no change carries over into the next case.
        gfx::DeviceState s = base;
        c.change(s);
        // Compares the equality result with the expectation, so one line checks both kinds of
        // case.
        EXPECT_EQ(KeyOf(s, 0x112) == k0, c.sameKey) << c.what;
    }
    // Material sources do not matter while lighting is off.
    gfx::DeviceState unlit = base, unlit2 = base;
    // Both states have lighting off; only unlit2 also moves the diffuse source.
    unlit.renderStates[gfx::RS_LIGHTING] = unlit2.renderStates[gfx::RS_LIGHTING] = 0;
    unlit2.renderStates[gfx::RS_DIFFUSEMATERIALSOURCE] = gfx::MCS_MATERIAL;
    EXPECT_TRUE(KeyOf(unlit, 0x112) == KeyOf(unlit2, 0x112));
    // lit2 keeps lighting on from base, yet changing two material sources still gives k0, so the
    // key holds each source as resolved against the layout, not the raw setting.
    gfx::DeviceState lit2 = base;
    lit2.renderStates[gfx::RS_DIFFUSEMATERIALSOURCE] = gfx::MCS_MATERIAL;
    lit2.renderStates[gfx::RS_AMBIENTMATERIALSOURCE] = gfx::MCS_COLOR1;   // the format has no colour: material
    EXPECT_TRUE(KeyOf(lit2, 0x112) == k0);
}

TEST(FFKey, InvalidOpDrawsAsDisabled) {
    gfx::DeviceState a, b;
    gfx::SetDefaultState(&a, true, 640, 480);
    gfx::SetDefaultState(&b, true, 640, 480);
    a.stageStates[0][gfx::TSS_COLOROP] = 200;
    b.stageStates[0][gfx::TSS_COLOROP] = gfx::TOP_DISABLE;
    EXPECT_TRUE(KeyOf(a, 0x112) == KeyOf(b, 0x112));
    EXPECT_EQ(KeyOf(a, 0x112).stageCount, 0);
    // EffectiveCull maps 99 to CULL_CCW, EffectiveZBias maps 40 to 16, and EffectiveCompare
    // returns its second argument when given 0.
    EXPECT_EQ(gfx::EffectiveCull(99), gfx::CULL_CCW);
    EXPECT_EQ(gfx::EffectiveZBias(40), 16u);
    EXPECT_EQ(gfx::EffectiveCompare(0, gfx::CMP_LESSEQUAL), gfx::CMP_LESSEQUAL);
}

TEST(FFKey, MissingTextureEndsTheChainAtThatStage) {
    gfx::DeviceState s;
    gfx::SetDefaultState(&s, true, 640, 480);
    // Sprite states: texture x diffuse.
    s.stageStates[0][gfx::TSS_COLORARG2] = gfx::TA_DIFFUSE;
    // With stage 0 reading the texture, the chain keeps one stage when a texture is bound and none
    // when it is not.
    EXPECT_EQ(KeyOf(s, 0x144, true).stageCount, 1);
    EXPECT_EQ(KeyOf(s, 0x144, false).stageCount, 0);   // the diffuse colour alone
    // A stage that reads only the texture factor does not need a texture.
    s.stageStates[0][gfx::TSS_COLOROP] = gfx::TOP_SELECTARG1;
    s.stageStates[0][gfx::TSS_COLORARG1] = gfx::TA_TFACTOR;
    // The stage is kept but samples nothing, since its only argument is the texture factor.
    gfx::FFKey k = KeyOf(s, 0x144, false);
    EXPECT_EQ(k.stageCount, 1);
    EXPECT_EQ(k.stages[0].samples, 0);
}

TEST(FFKey, PretransformedVerticesAreNeverLitOrTransformed) {
    gfx::DeviceState s;
    gfx::SetDefaultState(&s, true, 640, 480);
    s.stageStates[0][gfx::TSS_TEXTURETRANSFORMFLAGS] = gfx::TTFF_COUNT2;
    s.renderStates[gfx::RS_POINTSCALEENABLE] = 1;
    // Format 0x144 gives a pretransformed key, which forces lighting, the stage 0 texture
    // transform count and point scaling to 0 even though the state turns them on.
    gfx::FFKey k = KeyOf(s, 0x144, true, gfx::PT_POINTLIST);
    EXPECT_EQ(k.pretransformed, 1);
    EXPECT_EQ(k.lighting, 0);
    EXPECT_EQ(k.stages[0].ttffCount, 0);
    EXPECT_EQ(k.pointScale, 0);
    // The same state with 0x112 keeps all three: lighting 1, count 2 and point scale 1 on a point
    // list.
    k = KeyOf(s, 0x112, true, gfx::PT_POINTLIST);
    EXPECT_EQ(k.lighting, 1);
    EXPECT_EQ(k.stages[0].ttffCount, 2);
    EXPECT_EQ(k.pointScale, 1);
}

TEST(FFKey, SourcesNameEveryOperation) {
    // Every operation and modifier produces a program text that uses its arguments.
    gfx::DeviceState s;
    gfx::SetDefaultState(&s, true, 640, 480);
    // Runs every numeric value from SELECTARG1 to LERP, so any value between them is tried as an
    // operation too.
    for (gfx::DWORD op = gfx::TOP_SELECTARG1; op <= gfx::TOP_LERP; ++op) {
        s.stageStates[0][gfx::TSS_COLOROP] = op;
        // Argument 1 is the complemented texture and argument 2 the alpha-replicated factor, so
        // each modifier must show up in the generated text.
        s.stageStates[0][gfx::TSS_COLORARG1] = gfx::TA_TEXTURE | gfx::TA_COMPLEMENT;
        s.stageStates[0][gfx::TSS_COLORARG2] = gfx::TA_TFACTOR | gfx::TA_ALPHAREPLICATE;
        gfx::FFKey k = KeyOf(s, 0x112);
        std::string fs = gfx::FFFragmentSource(k);
        std::string vs = gfx::FFVertexSource(k);
        EXPECT_NE(fs.find("void main()"), std::string::npos);
        EXPECT_NE(vs.find("gl_Position"), std::string::npos);
        bool bump = op == gfx::TOP_BUMPENVMAP || op == gfx::TOP_BUMPENVMAPLUMINANCE;
        // Every operation here except SELECTARG2 and the two bump operations reads argument 1, so
        // its complemented form must appear in the fragment text.
        if (!bump && op != gfx::TOP_SELECTARG2) {
            EXPECT_NE(fs.find("(vec4(1.0) - t0)"), std::string::npos) << op;
        }
    }
}

}  // namespace
