// The surface and frame render-state brackets on the null device.
#include <gtest/gtest.h>

#include "engine/effect/effect_device.h"
#include "engine/model/geom_data.h"
#include "platform/gfx/device.h"
#include "tests/model/model_fixtures.h"

using namespace gfx;
using namespace fixture;

namespace {

// Each test gets a fresh null-backend device, made current with SetEffectDevice, and a model whose
// single frame has six surfaces with the flag sets below plus three render-state pairs.
class SurfaceStates : public ::testing::Test {
protected:
    void SetUp() override {
        PresentParameters pp;
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        pp.Windowed = 1;
        pp.EnableAutoDepthStencil = 1;
        HRESULT hr;
        dev = Device::CreateForWindow(nullptr, pp, &hr);
        ASSERT_NE(dev, nullptr);
        // Set before the model is read: the z-bias test shows that the current device decides
        // whether z-bias pairs are kept.
        SetEffectDevice(dev);
        BsoSpec spec = SquareModel();
        // Surfaces by index: 0 mid environment map, 1 weak, 2 mid but barred from the second
        // stage, 3 mid and transparent, 4 wireframe with specular, 5 no flags.
        const uint32_t flags[] = {SURF_ENVMAP_MID, SURF_ENVMAP_WEAK, SURF_ENVMAP_MID | SURF_NO_ENVMAP2,
                                  SURF_ENVMAP_MID | SURF_TRANSPARENT, SURF_WIRE | SURF_SPECULAR, 0};
        spec.frames[0].surfaces.clear();
        for (uint32_t f : flags) {
            SurfaceSpec s;
            s.flags = f;
            spec.frames[0].surfaces.push_back(s);
        }
        spec.frames[0].states[0][0] = 130;   // z-bias 2
        spec.frames[0].states[0][1] = 2;
        spec.frames[0].states[1][0] = 64;    // z writes off
        spec.frames[0].states[1][1] = 0;
        spec.frames[0].states[2][0] = 59;    // blending on
        spec.frames[0].states[2][1] = 1;
        const std::vector<uint8_t> file = BuildBso(spec);
        ASSERT_EQ(geom.ReadBsoMemory(file.data(), file.size(), nullptr), 1);
    }
    void TearDown() override {
        // g_bFrameZBias is global and one test clears it, so it is set back before the next test.
        g_bFrameZBias = 1;
        SetEffectDevice(nullptr);
        dev->Release();
    }
    // Both helpers read the state the null device recorded.
    DWORD RS(RenderState s) { return dev->State().RS(s); }
    DWORD TSS(uint32_t stage, TextureStageState t) { return dev->State().TSS(stage, t); }
    Device* dev = nullptr;
    CGeomData geom;
};

}  // namespace

TEST_F(SurfaceStates, TwoStageEnvironmentMapOnlyForEnvironmentSurfaces) {
    // Mid strength sets the factor to 0xFF808080 and weak to 0xFF202020. Surfaces 2, 3 and 5 and
    // the missing 99 leave the state alone, yet BeginEnvMap still returns 1.
    struct Case { int surface; bool applies; DWORD factor; } cases[] = {
        {0, true, 0xFF808080u}, {1, true, 0xFF202020u}, {2, false, 0}, {3, false, 0}, {5, false, 0}, {99, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surface);
        // These values are set before each case to show whether BeginEnvMap touched the stage.
        dev->SetRenderState(RS_TEXTUREFACTOR, 0x12345678u);
        dev->SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
        EXPECT_EQ(geom.BeginEnvMap(c.surface), 1);
        if (!c.applies) {
            EXPECT_EQ(RS(RS_TEXTUREFACTOR), 0x12345678u);
            EXPECT_EQ(TSS(1, TSS_COLOROP), static_cast<DWORD>(TOP_DISABLE));
            continue;
        }
        EXPECT_EQ(RS(RS_TEXTUREFACTOR), c.factor);
        EXPECT_EQ(TSS(1, TSS_COLOROP), static_cast<DWORD>(TOP_LERP));
        EXPECT_EQ(TSS(1, TSS_COLORARG0), static_cast<DWORD>(TA_TFACTOR));
        EXPECT_EQ(TSS(1, TSS_TEXCOORDINDEX), static_cast<DWORD>(TCI_CAMERASPACEREFLECTIONVECTOR));
        EXPECT_EQ(TSS(1, TSS_TEXTURETRANSFORMFLAGS), static_cast<DWORD>(TTFF_COUNT2));
        // A scale of -0.5 and an offset of 0.5 map a reflection coordinate of -1 to 1 and one of 1
        // to 0.
        const Matrix& env = dev->State().textureTransform[1];
        EXPECT_EQ(env.m[0][0], -0.5f);
        EXPECT_EQ(env.m[1][1], -0.5f);
        EXPECT_EQ(env.m[3][0], 0.5f);
        EXPECT_EQ(env.m[3][1], 0.5f);
        // EndEnvMap returns stage 1 to disabled, with texture coordinate set 1 and no transform.
        EXPECT_EQ(geom.EndEnvMap(c.surface), 1);
        EXPECT_EQ(TSS(1, TSS_COLOROP), static_cast<DWORD>(TOP_DISABLE));
        EXPECT_EQ(TSS(1, TSS_TEXCOORDINDEX), 1u);
        EXPECT_EQ(TSS(1, TSS_TEXTURETRANSFORMFLAGS), static_cast<DWORD>(TTFF_DISABLE));
    }
}

TEST_F(SurfaceStates, StageZeroEnvironmentMapAndSpecular) {
    dev->SetRenderState(RS_TEXTUREFACTOR, 0x11111111u);
    // On stage 0 the factor repeats the strength in every byte, alpha included: 0x20 for the weak
    // surface and 0x80 for the mid one.
    geom.BeginEnvMapStage0(1);
    EXPECT_EQ(RS(RS_TEXTUREFACTOR), 0x20202020u);
    geom.BeginEnvMapStage0(0);
    EXPECT_EQ(RS(RS_TEXTUREFACTOR), 0x80808080u);
    dev->SetRenderState(RS_TEXTUREFACTOR, 0x11111111u);
    Material mat;
    mat.Power = 3.0f;
    mat.Diffuse.a = 0.2f;
    dev->SetMaterial(&mat);
    geom.BeginEnvMapStage0(4);   // specular, no environment strength: the factor stays
    EXPECT_EQ(RS(RS_TEXTUREFACTOR), 0x11111111u);
    EXPECT_EQ(TSS(0, TSS_COLORARG2), static_cast<DWORD>(TA_TFACTOR));
    EXPECT_EQ(RS(RS_SRCBLEND), static_cast<DWORD>(BLEND_ONE));
    EXPECT_EQ(RS(RS_SPECULARENABLE), 1u);
    // Specular forces material power 20 and an opaque diffuse alpha, whatever was set before.
    dev->GetMaterial(&mat);
    EXPECT_EQ(mat.Power, 20.0f);
    EXPECT_EQ(mat.Diffuse.a, 1.0f);
    // EndEnvMapStage0 switches specular off and sets stage 0 back to diffuse as argument 2 and to
    // texture coordinate set 0.
    geom.EndEnvMapStage0(4);
    EXPECT_EQ(RS(RS_SPECULARENABLE), 0u);
    EXPECT_EQ(TSS(0, TSS_COLORARG2), static_cast<DWORD>(TA_DIFFUSE));
    EXPECT_EQ(TSS(0, TSS_TEXCOORDINDEX), 0u);
}

TEST_F(SurfaceStates, AlphaAndTransparentMaterial) {
    Material mat;
    mat.Diffuse.a = mat.Ambient.a = 1.0f;
    dev->SetMaterial(&mat);
    // Surface 3 is transparent: blending goes on, z writes go off and both material alphas drop
    // from 1.0 to 0.75.
    geom.BeginAlpha(3);
    EXPECT_EQ(RS(RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(RS(RS_ZWRITEENABLE), 0u);
    dev->GetMaterial(&mat);
    EXPECT_EQ(mat.Diffuse.a, 0.75f);
    EXPECT_EQ(mat.Ambient.a, 0.75f);
    // EndAlpha restores the diffuse alpha and turns z writes back on.
    geom.EndAlpha(3);
    dev->GetMaterial(&mat);
    EXPECT_EQ(mat.Diffuse.a, 1.0f);
    EXPECT_EQ(RS(RS_ZWRITEENABLE), 1u);
    geom.BeginAlpha(0);   // not transparent: the material stays
    dev->GetMaterial(&mat);
    EXPECT_EQ(mat.Diffuse.a, 1.0f);
}

TEST_F(SurfaceStates, FrameStatesAndTheirRestoreValues) {
    // Frame 0's three pairs reach the device as z-bias 2, z writes off and blending on.
    EXPECT_EQ(geom.ApplyFrameStates(0), 1);
    EXPECT_EQ(RS(RS_ZBIAS), 2u);
    EXPECT_EQ(RS(RS_ZWRITEENABLE), 0u);
    EXPECT_EQ(RS(RS_ALPHABLENDENABLE), 1u);
    // RestoreFrameStates writes a fixed value for each state it touched, not the value saved
    // before.
    geom.RestoreFrameStates();
    EXPECT_EQ(RS(RS_ZBIAS), 0u);
    EXPECT_EQ(RS(RS_ZWRITEENABLE), 1u);   // back to 1, not to what it was
    EXPECT_EQ(RS(RS_ALPHABLENDENABLE), 0u);
    // Without frame z-bias, (ZBIAS, 2) becomes ZENABLE 0 and comes back as 1.
    g_bFrameZBias = 0;
    // A distinct z-bias shows that the pair no longer writes ZBIAS.
    dev->SetRenderState(RS_ZBIAS, 7);
    geom.ApplyFrameStates(0);
    EXPECT_EQ(RS(RS_ZENABLE), 0u);
    EXPECT_EQ(RS(RS_ZBIAS), 7u);
    geom.RestoreFrameStates();
    EXPECT_EQ(RS(RS_ZENABLE), 1u);
    EXPECT_EQ(geom.ApplyFrameStates(5), 1);   // no such frame: nothing
    // Restoring again after a call that changed nothing still leaves ZENABLE at 1.
    geom.RestoreFrameStates();
    EXPECT_EQ(RS(RS_ZENABLE), 1u);
}

TEST_F(SurfaceStates, WireframeOnlyForWireSurfacesOrOnRequest) {
    // Surface 0 has no wire flag and 99 is past the surfaces, so both return 0 and the fill mode
    // stays solid.
    EXPECT_EQ(geom.BeginWire(0), 0);
    EXPECT_EQ(geom.BeginWire(99), 0);
    EXPECT_EQ(RS(RS_FILLMODE), static_cast<DWORD>(FILL_SOLID));
    // Surface 4's wire flag switches to antialiased wireframe with z writes off.
    EXPECT_EQ(geom.BeginWire(4), 1);
    EXPECT_EQ(RS(RS_FILLMODE), static_cast<DWORD>(FILL_WIREFRAME));
    EXPECT_EQ(RS(RS_EDGEANTIALIAS), 1u);
    EXPECT_EQ(RS(RS_ZWRITEENABLE), 0u);
    geom.EndWire();
    EXPECT_EQ(RS(RS_FILLMODE), static_cast<DWORD>(FILL_SOLID));
    EXPECT_EQ(RS(RS_ZWRITEENABLE), 1u);
    // A negative index asks for wireframe regardless of surface flags.
    EXPECT_EQ(geom.BeginWire(-1), 1);
}

TEST_F(SurfaceStates, ZBiasCapabilityComesFromTheDevice) {
    // The device reports depth bias, so a model read while it is current keeps its z-bias pairs.
    CGeomData g;
    BsoSpec spec = SquareModel();
    spec.frames[0].states[0][0] = 130;
    spec.frames[0].states[0][1] = 1;
    const std::vector<uint8_t> file = BuildBso(spec);
    ASSERT_EQ(g.ReadBsoMemory(file.data(), file.size(), nullptr), 1);
    // After reading, the pair's state is stored as RS_ZBIAS.
    EXPECT_EQ(g.GetFrame(0)->dwStates[0][0], static_cast<uint32_t>(RS_ZBIAS));
}
