// The effect manager on the null device, with the game's own effect files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <array>
#include <filesystem>
#include <string>

#include "engine/effect/effect_man.h"
#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"

using namespace gfx;

namespace {

// Six layer sizes, passed with the count 6 to CGraphMan::Create.
const int kLayerSizes[6] = {6, 64, 64, 64, 64, 6};

// Eight floats, 32 bytes, matching the buffer's stride and its position, normal and
// one-texture-coordinate format.
struct ModelVertex { float x, y, z, nx, ny, nz, u, v; };

class EffectManTest : public ::testing::Test {
protected:
    // Builds the global graphics manager on a 640x480 client and takes its device, with recording
    // started. It then initialises the effect manager with no options source and fills a
    // one-triangle vertex buffer.
    void SetUp() override {
        // The effect files are installed beside the program.
        plat::SetProgramDir(std::filesystem::path(TORVANE_BIN).parent_path().string() + "/");
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_bSound = 0;
        g_pGraphMan->m_rcClient = plat::Rect{0, 0, 640, 480};
        ASSERT_EQ(g_pGraphMan->Create(nullptr, 6, kLayerSizes, 0), 1);
        ASSERT_EQ(g_pGraphMan->Initialize3DEnvironment(), OK);
        dev = g_pGraphMan->m_pd3dDevice;
        dev->GetRecorder()->StartRecording();
        fx.Init();
        SetEffectsOptionSource(nullptr);
        // A one-triangle mesh.
        vb = g_pGraphMan->CreateVertexBuffer(3 * 32, 0, FVF_XYZ | FVF_NORMAL | FVF_TEX1, POOL_MANAGED);
        ASSERT_NE(vb, nullptr);
        // The triangle lies at z = 5 with its normals toward -z.
        const ModelVertex tri[3] = {{0, 0, 5, 0, 0, -1, 0, 0}, {1, 0, 5, 0, 0, -1, 1, 0}, {0, 1, 5, 0, 0, -1, 0, 1}};
        uint8_t* p = nullptr;
        vb->m_pVertexBuffer->Lock(0, 0, &p, 0);
        std::memcpy(p, tri, sizeof tri);
        vb->m_pVertexBuffer->Unlock();
        // Stride, format, counts and primitive type are set by hand; Render in the shadow pass
        // test draws from them.
        vb->m_iStride = 32;
        vb->m_dwFVF = FVF_XYZ | FVF_NORMAL | FVF_TEX1;
        vb->m_iVertexCount = 3;
        vb->m_iPrimType = PT_TRIANGLELIST;
        vb->m_iPrimCount = 1;
    }
    // Releases the effects and clears every input texture and matrix so no slot keeps this test's
    // objects. It then deletes the buffer before the manager that created it.
    void TearDown() override {
        fx.ReleaseAll();
        for (int i = 0; i < EFFECT_IN_COUNT; ++i) {
            fx.SetInputTexture(static_cast<EffectInput>(i), nullptr);
            fx.SetInputMatrix(static_cast<EffectInput>(i), nullptr);
        }
        delete vb;
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
        plat::SetProgramDir("");
    }
    NullRecorder* Rec() { return dev->GetRecorder(); }
    // Draws through the slot and returns the slot the draw went through (-1: nothing drawn).
    int DrawWith(int slot, bool env) {
        fx.SelectEffect(slot);
        Rec()->Forget();
        const float white[4] = {1, 1, 1, 1};
        const int drawn = env ? fx.DrawMeshEnv(vb, white) : fx.DrawMesh(vb, white);
        if (!drawn || Rec()->draws.empty()) return -1;
        return fx.GetLastDrawSlot();
    }

    CEffectMan fx;
    Device* dev = nullptr;
    CgmVB* vb = nullptr;
};

}  // namespace

TEST_F(EffectManTest, LoadIsCountedAndTheLastUnloadReleases) {
    // Each Load adds one to the count; effects and textures stay until the count is back to zero.
    ASSERT_EQ(fx.Load(), 1);
    ASSERT_EQ(fx.Load(), 1);
    EXPECT_EQ(fx.GetLoadCount(), 2);
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot)
        EXPECT_EQ(fx.GetEffect(slot) != nullptr, CEffectMan::SlotFile(slot) != nullptr) << slot;
    Texture* shadow = fx.GetShadowTexture();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->Width(), SHADOW_MAP_SIZE);
    EXPECT_EQ(shadow->Height(), SHADOW_MAP_SIZE);
    EXPECT_TRUE(shadow->IsRenderTarget());
    Texture* bump = fx.GetBumpTexture();
    ASSERT_NE(bump, nullptr);
    EXPECT_EQ(bump->GetFormat(), FMT_V8U8);
    EXPECT_EQ(bump->Width(), BUMP_MAP_SIZE);
    // Random bytes of 0..254 as signed bytes: never 0xFF.
    for (uint8_t b : bump->LevelData(0)) ASSERT_NE(b, 0xFF);

    fx.Unload();
    // After one Unload of two, the effect and the shadow map remain.
    EXPECT_NE(fx.GetEffect(0), nullptr);
    EXPECT_NE(fx.GetShadowTexture(), nullptr);
    // SetupShadowLight makes the shadow ready here, so the final Unload can be seen to clear that
    // too.
    fx.SetupShadowLight();
    fx.Unload();
    EXPECT_EQ(fx.GetLoadCount(), 0);
    EXPECT_EQ(fx.GetEffect(0), nullptr);
    EXPECT_EQ(fx.GetShadowTexture(), nullptr);
    EXPECT_EQ(fx.GetBumpTexture(), nullptr);
    EXPECT_EQ(fx.IsShadowReady(), 0);
    // An Unload at zero still returns 1 and leaves the count at 0.
    EXPECT_EQ(fx.Unload(), 1);   // one too many does not go below zero
    EXPECT_EQ(fx.GetLoadCount(), 0);
}

TEST_F(EffectManTest, TheGameEffectsReadTheirParameters) {
    ASSERT_EQ(fx.Load(), 1);
    const char* water = "tBS mBS tBM0 mBM dMA dMB dMC dMD tEVS mEVS";
    const char* night = "tL0 mL0 tL1 mL1 tBS";
    const struct { int slot; std::string used; } cases[] = {
        {0, "tBS"}, {1, "tBS"}, {2, "tBS tDT mDT"}, {3, water},
        {4, "tBS tSH mSH"}, {5, "tBS tSH mSH"}, {6, "tBS tDT mDT tSH mSH"}, {7, std::string(water) + " tSH mSH"},
        {8, night}, {9, night}, {12, std::string(night) + " mBS"},
    };
    // The nineteen names checked for every slot; each is expected used exactly when it appears in
    // the slot's list.
    const char* all[] = {"tBS", "mBS", "tDT", "mDT", "tBM0", "mBM", "dMA", "dMB", "dMC", "dMD",
                         "tEVS", "mEVS", "tSH", "mSH", "tL0", "tL1", "mL0", "mL1", "mEV"};
    for (const auto& c : cases) {
        Effect* e = fx.GetEffect(c.slot);
        ASSERT_NE(e, nullptr) << c.slot;
        EXPECT_STREQ(e->GetTechnique(), "T99");
        for (const char* name : all) {
            // Padding both the list and the name with spaces matches whole names only, the first
            // and last in the list included.
            const bool want = (" " + c.used + " ").find(std::string(" ") + name + " ") != std::string::npos;
            EXPECT_EQ(e->IsParameterUsed(name), want) << "slot " << c.slot << " " << name;
        }
    }
    // The bump texture reaches the water effects.
    EXPECT_EQ(fx.GetEffect(3)->GetTextureParam("tBM0"), fx.GetBumpTexture());
    EXPECT_EQ(fx.GetEffect(7)->GetTextureParam("tBM0"), fx.GetBumpTexture());
}

TEST_F(EffectManTest, ShadowedSlotsFallBackUntilTheShadowIsReady) {
    ASSERT_EQ(fx.Load(), 1);
    // before is the slot drawn while no shadow light is set up: 6, 4 and 7 fall back to 2, 0 and
    // 3, which are their parameter sets without tSH and mSH. With env, 6 and 4 draw themselves
    // even then, while 7 still falls back. after is each slot once SetupShadowLight has run.
    const struct { int slot; bool env; int before, after; } cases[] = {
        {6, false, 2, 6}, {4, false, 0, 4}, {7, false, 3, 7}, {3, false, 3, 3},
        {6, true, 6, 6}, {7, true, 3, 7}, {4, true, 4, 4}, {8, false, 8, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(DrawWith(c.slot, c.env), c.before) << c.slot << (c.env ? " env" : "");
    fx.SetShadowScale(50.0f);
    fx.SetLight(0, 100, -100, 0, 0, 0);
    fx.SetupShadowLight();
    for (const auto& c : cases) EXPECT_EQ(DrawWith(c.slot, c.env), c.after) << c.slot << (c.env ? " env" : "");
    // The draw went through the effect's program.
    DrawWith(2, false);
    // The program name is the effect's file path, then the technique and the pass.
    EXPECT_EQ(Rec()->draws.back().program, "EFFECT\\PCQD02.sha T99 pass 0");
    // and the device is back on the fixed-function pipeline afterwards
    EXPECT_EQ(dev->State().program, nullptr);
}

TEST_F(EffectManTest, ColourBecomesTheTextureFactor) {
    // Each component is clamped to 0..1, scaled by 255 and rounded, then packed as alpha, red,
    // green, blue from the order r, g, b, a. So 0.5 gives 0x80 and 0.002 gives 0x01, and {1.2,
    // 0.5, -1, 1} packs to 0xFFFF8000.
    EXPECT_EQ(CEffectMan::ColourFactor(std::array<float, 4>{1.2f, 0.5f, -1.0f, 1.0f}.data()), 0xFFFF8000u);
    EXPECT_EQ(CEffectMan::ColourFactor(std::array<float, 4>{0.0f, 1.0f, 0.002f, 0.5f}.data()), 0x8000FF01u);
    ASSERT_EQ(fx.Load(), 1);
    fx.SelectEffect(0);
    const float colour[4] = {1.2f, 0.5f, -1.0f, 1.0f};
    Rec()->Forget();
    EXPECT_EQ(fx.DrawMesh(vb, colour), 1);
    ASSERT_EQ(Rec()->draws.size(), 1u);
    // DrawMesh puts the same factor into the draw's TEXTUREFACTOR.
    EXPECT_EQ(Rec()->draws[0].state.RS(RS_TEXTUREFACTOR), 0xFFFF8000u);
}

TEST_F(EffectManTest, InputSlotsReachTheProgram) {
    ASSERT_EQ(fx.Load(), 1);
    Texture* base = nullptr;
    Texture* detail = nullptr;
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &base), OK);
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &detail), OK);
    Matrix mdt;
    dx::MatrixScaling(&mdt, 16, 16, 1);
    // Slot 2 reads tBS, tDT and mDT, all set through the inputs before the draw.
    fx.SetInputTexture(EFFECT_IN_BS, base);
    fx.SetInputTexture(EFFECT_IN_DT, detail);
    fx.SetInputMatrix(EFFECT_IN_DT, &mdt);
    ASSERT_EQ(DrawWith(2, false), 2);
    const RecordedDraw& d = Rec()->draws[0];
    ASSERT_NE(d.FindValue("tBS"), nullptr);
    ASSERT_NE(d.FindValue("tDT"), nullptr);
    // The program's tBS and tDT values are stage numbers, used here to look up the texture each
    // stage held at the draw.
    EXPECT_EQ(d.state.textures[d.FindValue("tBS")->i], base);
    EXPECT_EQ(d.state.textures[d.FindValue("tDT")->i], detail);
    EXPECT_EQ(d.FindValue("tBS_bound")->i, 1);
    ASSERT_NE(d.FindValue("mDT"), nullptr);
    // f[0] is the detail matrix's x scale of 16.
    EXPECT_EQ(d.FindValue("mDT")->f[0], 16.0f);

    // DrawMeshEnv leaves the detail alone; a null base texture samples as white.
    fx.SetInputTexture(EFFECT_IN_BS, nullptr);
    ASSERT_EQ(DrawWith(2, true), 2);
    EXPECT_EQ(Rec()->draws[0].FindValue("tBS_bound")->i, 0);
    EXPECT_EQ(Rec()->draws[0].state.textures[Rec()->draws[0].FindValue("tDT")->i], detail);
    // The effects let go of the inputs before our own references are dropped.
    fx.ReleaseAll();
    base->Release();
    detail->Release();
}

TEST_F(EffectManTest, SharedParametersGoToEveryEffectThatUsesThem) {
    ASSERT_EQ(fx.Load(), 1);
    // The four dwords go to dMA, dMB, dMC and dMD in that order; dMB and dMD are checked below.
    fx.SetDwordParams(FloatBits(0.5f), FloatBits(-0.25f), 3, 4);
    Matrix bm, evs;
    dx::MatrixScaling(&bm, 2, 2, 2);
    dx::MatrixTranslation(&evs, 1, 2, 3);
    fx.SetMatrixBM(&bm);
    fx.SetMatrixEVS(&evs);
    // The shared values reach both water slots, 3 and 7.
    for (int slot : {3, 7}) {
        Effect* e = fx.GetEffect(slot);
        DWORD d = 0;
        e->GetDword("dMB", &d);
        EXPECT_EQ(d, FloatBits(-0.25f));
        e->GetDword("dMD", &d);
        EXPECT_EQ(d, 4u);
        Matrix m;
        e->GetMatrix("mBM", &m);
        EXPECT_EQ(m.m[1][1], 2.0f);
        e->GetMatrix("mEVS", &m);
        // m[3][2] is mEVS's z translation of 3; f[14] below is the same element in the program's
        // sixteen floats.
        EXPECT_EQ(m.m[3][2], 3.0f);
    }
    // The water program gets them at its draw.
    ASSERT_EQ(DrawWith(3, true), 3);
    EXPECT_EQ(Rec()->draws[0].FindValue("dMA")->u, FloatBits(0.5f));
    EXPECT_EQ(Rec()->draws[0].FindValue("mEVS")->f[14], 3.0f);
}

TEST_F(EffectManTest, ShadowPassDrawsIntoTheMapFromTheLight) {
    ASSERT_EQ(fx.Load(), 1);
    // Load creates the map, so a shadow pass can begin before SetupShadowLight.
    EXPECT_EQ(fx.BeginShadowPass() == 1, true);   // a map exists even before the light is set up
    fx.EndShadowPass();

    fx.SetShadowScale(50.0f);
    fx.SetLight(0, 100, -100, 0, 0, 0);
    ASSERT_EQ(fx.SetupShadowLight(), 1);
    // The light's target is the middle of the map, and half the area's width to the side its edge.
    const dx::Vector3 target(0, 0, 0), side(50, 0, 0);
    dx::Vector3 t, s;
    dx::Vec3TransformCoord(&t, &target, &fx.GetLightTransform());
    dx::Vec3TransformCoord(&s, &side, &fx.GetLightTransform());
    EXPECT_NEAR(t.x, 0.5f, 1e-5f);
    EXPECT_NEAR(t.y, 0.5f, 1e-5f);
    // The side point lands at u 0 or 1, half the map from the centre, so a shadow scale of 50
    // covers 50 to each side of the target.
    EXPECT_NEAR(std::fabs(s.x - 0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(s.y, 0.5f, 1e-5f);
    // Depth is scaled by 0.00001 over the shadow scale and offset by 0.5, keeping depths close to
    // 0.5.
    EXPECT_FLOAT_EQ(fx.GetLightProjection().m[2][2], 0.00001f / 50.0f);
    EXPECT_FLOAT_EQ(fx.GetLightProjection().m[3][2], 0.5f);

    // The camera of render pack 0 moved 10 to the right: camera space goes back to the world.
    Matrix camera;
    dx::MatrixTranslation(&camera, -10, 0, 0);
    // The shadow matrix starts from render pack 0's view. The device's own view (1,2,3) and its
    // viewport are set apart from it so EndShadowPass can be seen to restore them.
    g_pGraphMan->m_Pack[0].m_matView = camera;
    Matrix view;
    dx::MatrixTranslation(&view, 1, 2, 3);
    dev->SetTransform(TS_VIEW, &view);
    Viewport vp{0, 0, 640, 480, 0, 1};
    dev->SetViewport(&vp);

    Rec()->Forget();
    ASSERT_EQ(fx.BeginShadowPass(), 1);
    // A second BeginShadowPass inside the pass returns 0.
    EXPECT_EQ(fx.BeginShadowPass(), 0);
    // Inside the pass, the viewport is the map's size, the view is the light's and z is off. The
    // map is cleared once, to white.
    EXPECT_EQ(dev->State().viewport.Width, SHADOW_MAP_SIZE);
    EXPECT_EQ(dev->State().view.m[3][0], fx.GetLightView().m[3][0]);
    EXPECT_EQ(dev->State().RS(RS_ZENABLE), 0u);
    ASSERT_EQ(Rec()->clears.size(), 1u);
    EXPECT_EQ(Rec()->clears[0].color, 0xFFFFFFFFu);
    vb->Render(0);   // the caster
    ASSERT_EQ(Rec()->draws.size(), 1u);
    // The caster's recorded draw goes to the render target.
    EXPECT_TRUE(Rec()->draws[0].toRenderTarget);
    // A point 10 to the left of the camera in camera space is the light's target in the world.
    const dx::Vector3 camPoint(-10, 0, 0);
    dx::Vector3 m;
    // The shadow matrix undoes the camera's -10 translation and then applies the light transform.
    // The camera point (-10,0,0) is the world origin, so it maps to the map's centre.
    dx::Vec3TransformCoord(&m, &camPoint, &fx.GetShadowMatrix());
    EXPECT_NEAR(m.x, 0.5f, 1e-4f);
    EXPECT_NEAR(m.y, 0.5f, 1e-4f);
    Matrix given;
    // Slot 4 holds exactly this matrix as mSH.
    fx.GetEffect(4)->GetMatrix("mSH", &given);
    EXPECT_EQ(std::memcmp(&given, &fx.GetShadowMatrix(), sizeof given), 0);

    ASSERT_EQ(fx.EndShadowPass(), 1);
    EXPECT_EQ(fx.EndShadowPass(), 0);
    // After the pass the target is the back buffer again (null), the viewport is 640 wide, the
    // view is (1,2,3), and z and fog are on.
    EXPECT_EQ(dev->State().renderTarget, nullptr);
    EXPECT_EQ(dev->State().viewport.Width, 640u);
    EXPECT_EQ(dev->State().view.m[3][2], 3.0f);
    EXPECT_EQ(dev->State().RS(RS_ZENABLE), 1u);
    EXPECT_EQ(dev->State().RS(RS_FOGENABLE), 1u);
    // The shadow map is bound as tSH in the shadowed slots 4 to 7, not in slot 0.
    for (int slot = 4; slot <= 7; ++slot) EXPECT_EQ(fx.GetEffect(slot)->GetTextureParam("tSH"), fx.GetShadowTexture());
    EXPECT_EQ(fx.GetEffect(0)->GetTextureParam("tSH"), nullptr);
}

TEST_F(EffectManTest, EmptySlotsAndBadSelectionsAreRefused) {
    ASSERT_EQ(fx.Load(), 1);
    plat::DebugCapture log;
    // Selecting 15 or -1 is refused and logged, leaving slot 2 selected.
    fx.SelectEffect(2);
    fx.SelectEffect(15);
    fx.SelectEffect(-1);
    EXPECT_EQ(fx.GetSelected(), 2);
    EXPECT_TRUE(log.Contains("CEffectMan::SelectEffect() : No slot 15"));
    // Slot 10 is never filled: nothing is drawn, and it is said once.
    EXPECT_EQ(DrawWith(10, false), -1);
    EXPECT_EQ(DrawWith(10, true), -1);
    EXPECT_TRUE(Rec()->draws.empty());
    const std::string all = log.All();
    const std::string line = "Effect slot 10 holds no effect";
    EXPECT_NE(all.find(line), std::string::npos);
    EXPECT_EQ(all.find(line), all.rfind(line));
}

TEST_F(EffectManTest, MissingFilesLeaveTheirSlotsEmpty) {
    // An empty directory under the temp path becomes the program directory, so no effect file can
    // be found.
    const std::string empty = std::filesystem::temp_directory_path().string() + "/torvane_no_effects/";
    std::filesystem::create_directories(empty);
    plat::SetProgramDir(empty);
    plat::DebugCapture log;
    // Load still returns 1 with every slot empty. It logs the first file it cannot load and still
    // makes the shadow map.
    ASSERT_EQ(fx.Load(), 1);
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) EXPECT_EQ(fx.GetEffect(slot), nullptr);
    EXPECT_TRUE(log.Contains("CEffectMan::Load() : Cannot load EFFECT\\PCQD00.sha"));
    EXPECT_NE(fx.GetShadowTexture(), nullptr);   // the rest is still made
    EXPECT_EQ(DrawWith(0, false), -1);
    // The directory is removed here; TearDown resets the program directory.
    std::filesystem::remove_all(empty);
}
