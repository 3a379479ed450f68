// Pixel tests of models: a generated model loaded by the model manager and drawn on the OpenGL
// device through the game's effects (their GLSL programs) and through the fixed-function
// environment map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/effect/effect_man.h"
#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "engine/model/geom_man.h"
#include "engine/tex/tex_man.h"
#include "platform/gfx/effect.h"
#include "platform/sys/window.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/gl_test_device.h"
#include "platform/sys/math_constants.h"

using namespace fixture;

namespace {

constexpr uint32_t kSize = 64;

// A 2 x 2 square facing the camera, normals towards it.
BsoSpec Square(uint32_t flags) {
    // The textures are dropped and the surface's texture is set to -1, so the square draws without
    // a model texture; only the flags vary between tests.
    BsoSpec spec = SquareModel(1.0f);
    spec.textures.clear();
    spec.frames[0].surfaces[0].texture = -1;
    spec.frames[0].surfaces[0].flags = flags;
    return spec;
}

class GLModel : public ::testing::Test {
protected:
    // Opens a GL window and, if that works, builds the managers that the model loader and effects
    // reach through g_pGraphMan. When opening fails, m_skip holds the reason and m_dev stays null,
    // which SETUP_OR_SKIP checks.
    void SetUp() override {
        // The game's effect files beside the generated models.
        const std::filesystem::path installed = std::filesystem::path(TORVANE_BIN).parent_path() / "Media";
        // Copy errors go into ec rather than throwing, so a missing Media folder does not stop
        // set-up.
        std::error_code ec;
        std::filesystem::copy(installed, std::filesystem::path(m_dir.Dir()) / "Media",
                              std::filesystem::copy_options::recursive, ec);
        m_skip = m_gl.Open("model pixel test", kSize, kSize);
        if (!m_skip.empty()) return;
        // The device passes to the graphics manager here; TearDown's delete of that manager is
        // what releases it.
        gfx::Device* dev = m_gl.TakeDevice();
        // A graphics manager around the device, with its model and texture managers.
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_pd3dDevice = dev;
        g_pGraphMan->m_pTexMan = new CTexMan;
        g_pGraphMan->m_pTexMan->Create(16);
        // Uses the same backslashed prefix under which LoadModel writes its generated files.
        g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
        g_pGraphMan->m_pGeomMan = new CGeomMan(64);
        dx::MatrixIdentity(&g_pGraphMan->m_Pack[0].m_matView);
        m_dev = dev;
        // Camera at the origin looking along +z; the model 2 ahead.
        gfx::Matrix identity, proj, world;
        dx::MatrixIdentity(&identity);
        // A 90-degree view at aspect 1 is 4 wide at distance 2. So the 2-wide square at z = 2
        // covers x and y from 16 to 48 of the 64 pixels.
        dx::MatrixPerspectiveFovLH(&proj, plat::kPiF / 2, 1.0f, 0.5f, 100.0f);
        dx::MatrixTranslation(&world, 0, 0, 2);
        m_dev->SetTransform(gfx::TS_VIEW, &identity);
        m_dev->SetTransform(gfx::TS_PROJECTION, &proj);
        m_dev->SetTransform(gfx::TS_WORLD, &world);
        // Lighting is off, so colours come only from vertices, textures and effect inputs.
        m_dev->SetRenderState(gfx::RS_LIGHTING, 0);
    }
    void TearDown() override {
        // Effects are released and every input slot cleared before the textures themselves are
        // released, so no slot still points at a texture when it goes.
        g_EffectMan.ReleaseAll();
        for (int i = 0; i < EFFECT_IN_COUNT; ++i) g_EffectMan.SetInputTexture(static_cast<EffectInput>(i), nullptr);
        for (gfx::Texture* t : m_textures) t->Release();
        delete g_pGraphMan;   // releases the device after the managers
        g_pGraphMan = nullptr;
    }
    // Writes the generated model under the texture directory and loads it through the model
    // manager (NewLoad gives 1 on success). Returns the entry found by name, which callers check
    // for null.
    CGeomManEntry* LoadModel(const char* name, const BsoSpec& spec) {
        m_dir.Write(std::string("Media\\DATA\\") + name, BuildBso(spec));
        CGeomMan* man = g_pGraphMan->m_pGeomMan;
        EXPECT_EQ(man->NewLoad(name), 1);
        return man->GetEntry(man->Find(name));
    }
    // A managed texture of w x h texels given row by row (0xAARRGGBB).
    gfx::Texture* MakeTexture(uint32_t w, uint32_t h, std::vector<uint32_t> texels) {
        gfx::Texture* t = nullptr;
        EXPECT_EQ(m_dev->CreateTexture(w, h, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t), gfx::OK);
        gfx::LockedRect lr;
        t->LockRect(0, &lr, nullptr, 0);
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * static_cast<uint32_t>(lr.Pitch), &texels[y * w], w * 4);
        t->UnlockRect(0);
        m_textures.push_back(t);
        return t;
    }
    void Read() { ASSERT_TRUE(m_dev->ReadPixels(&m_px, &m_w, &m_h)); }
    // Alpha is masked off, so comparisons see rgb only.
    uint32_t At(uint32_t x, uint32_t y) const { return m_px[static_cast<size_t>(y) * m_w + x] & 0xFFFFFF; }
    // A shift of 16 gives red, 8 green and 0 blue of 0xRRGGBB.
    static int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }
    // Each channel may differ by up to 3, which allows for rounding in shaders and blending.
    void ExpectNear(uint32_t x, uint32_t y, int r, int g, int b, const char* what) {
        const uint32_t c = At(x, y);
        EXPECT_NEAR(Channel(c, 16), r, 3) << what << " at " << x << "," << y;
        EXPECT_NEAR(Channel(c, 8), g, 3) << what << " at " << x << "," << y;
        EXPECT_NEAR(Channel(c, 0), b, 3) << what << " at " << x << "," << y;
    }

    TempProgramDir m_dir;
    GLTestDevice m_gl;
    gfx::Device* m_dev = nullptr;
    std::string m_skip;
    std::vector<gfx::Texture*> m_textures;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};

// Skips the test with the reason from SetUp; the assertion stops it if opening gave no reason but
// left no device.
#define SETUP_OR_SKIP()                      \
    if (!m_skip.empty()) GL_SKIP(m_skip); \
    ASSERT_NE(m_dev, nullptr)

}  // namespace

// Every slot that has a file is drawn on a cleared target in white. A lit centre and a black
// corner (2, 2), outside the square's span of 16 to 48, show that the program built and drew only
// where the square is.
TEST_F(GLModel, EveryGameEffectCompilesAndDraws) {
    SETUP_OR_SKIP();
    ASSERT_EQ(g_EffectMan.Load(), 1);
    CGeomManEntry* e = LoadModel("SQUARE.BSO", Square(0));
    ASSERT_NE(e, nullptr);
    g_EffectMan.SetupShadowLight();
    const float white[4] = {1, 1, 1, 1};
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
        if (CEffectMan::SlotFile(slot) == nullptr) continue;
        ASSERT_NE(g_EffectMan.GetEffect(slot), nullptr) << slot;
        // Cleared for each slot, so the previous slot's pixels cannot pass for this one's.
        m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        m_dev->BeginScene();
        g_EffectMan.SelectEffect(slot);
        EXPECT_EQ(g_EffectMan.DrawMesh(e->m_pSurfaces[0].pVB, white), 1);
        m_dev->EndScene();
        Read();
        // Something was drawn in the middle; a program that does not build draws nothing.
        EXPECT_NE(At(kSize / 2, kSize / 2), 0u) << CEffectMan::SlotFile(slot);
        EXPECT_EQ(At(2, 2), 0u) << CEffectMan::SlotFile(slot);
    }
}

// With light colour (0.5, 1, 1), the red texel gives 0.5 x 255 = 128 red and the blue texel full
// 255 blue. Pixel 24 lies in the square's left half (16 to 32) and pixel 40 in its right half, so
// each samples one texel.
TEST_F(GLModel, GroundEffectDrawsTheTextureInTheColourOfTheLight) {
    SETUP_OR_SKIP();
    ASSERT_EQ(g_EffectMan.Load(), 1);
    CGeomManEntry* e = LoadModel("GROUND.BSO", Square(0));
    ASSERT_NE(e, nullptr);
    // Left texel red, right texel blue.
    g_EffectMan.SetInputTexture(EFFECT_IN_BS, MakeTexture(2, 1, {0xFFFF0000u, 0xFF0000FFu}));
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    g_EffectMan.SelectEffect(0);
    const float colour[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(g_EffectMan.DrawMesh(e->m_pSurfaces[0].pVB, colour), 1);
    m_dev->EndScene();
    Read();
    // The square spans the middle half of the view.
    ExpectNear(24, 32, 128, 0, 0, "red texel at half red light");
    ExpectNear(40, 32, 0, 0, 255, "blue texel");
    ExpectNear(8, 32, 0, 0, 0, "background");
    ExpectNear(32, 8, 0, 0, 0, "background");
    // After drawing, the effect leaves no GLSL program bound on the device.
    EXPECT_EQ(m_dev->State().program, nullptr);
}

// Draws a small square into the shadow pass, then draws the ground through effect slot 4. It
// expects darkness only under the caster.
TEST_F(GLModel, ShadowedGroundIsDarkWhereTheCasterHidesTheLight) {
    SETUP_OR_SKIP();
    ASSERT_EQ(g_EffectMan.Load(), 1);
    CGeomManEntry* ground = LoadModel("GROUND.BSO", Square(0));
    CGeomManEntry* caster = LoadModel("CASTER.BSO", [] {
        BsoSpec s = Square(0);
        for (CBsoVertex& v : s.frames[0].surfaces[0].vertices) {
            // Scaling by 0.25 makes the caster 0.5 wide, centred on its own origin, so from (0.5,
            // 0.5) it spans 0.25 to 0.75 on each axis.
            v.x *= 0.25f;
            v.y *= 0.25f;
        }
        return s;
    }());
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(caster, nullptr);
    // The light shines along +z like the camera, over an area 4 wide.
    g_EffectMan.SetLight(0, 0, -5, 0, 0, 2);
    g_EffectMan.SetShadowScale(2.0f);
    g_EffectMan.SetupShadowLight();
    // The caster is drawn between BeginShadowPass and EndShadowPass, and each of the two must
    // return 1.
    ASSERT_EQ(g_EffectMan.BeginShadowPass(), 1);
    // The caster, up and to the right of the middle, in black.
    gfx::Matrix casterWorld;
    dx::MatrixTranslation(&casterWorld, 0.5f, 0.5f, 1.0f);
    m_dev->SetTransform(gfx::TS_WORLD, &casterWorld);
    m_dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF000000u);
    m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
    m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TFACTOR);
    caster->m_pSurfaces[0].pVB->Render(0);
    ASSERT_EQ(g_EffectMan.EndShadowPass(), 1);

    gfx::Matrix groundWorld;
    dx::MatrixTranslation(&groundWorld, 0, 0, 2);
    m_dev->SetTransform(gfx::TS_WORLD, &groundWorld);
    // Fog is off for the ground draw, so its white is not tinted.
    m_dev->SetRenderState(gfx::RS_FOGENABLE, 0);
    g_EffectMan.SetInputTexture(EFFECT_IN_BS, MakeTexture(1, 1, {0xFFFFFFFFu}));
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    g_EffectMan.SelectEffect(4);
    const float white[4] = {1, 1, 1, 1};
    ASSERT_EQ(g_EffectMan.DrawMesh(ground->m_pSurfaces[0].pVB, white), 1);
    m_dev->EndScene();
    Read();
    // Confirms that the draw went through slot 4 and not another slot.
    ASSERT_EQ(g_EffectMan.GetLastDrawSlot(), 4);
    // The caster's centre (0.5, 0.5) falls on the ground at pixel (40, 24).
    ExpectNear(40, 24, 0, 0, 0, "in the shadow");
    // On the ground at z = 2, a world offset of 0.5 is 8 pixels from the centre, so 24 and 40
    // stand for -0.5 and 0.5. Each lit point lies 0.75 or more from the caster's centre on one
    // axis, beyond its half-width of 0.25.
    ExpectNear(24, 40, 255, 255, 255, "lit ground");
    ExpectNear(24, 24, 255, 255, 255, "lit ground, left of the shadow");
    ExpectNear(40, 40, 255, 255, 255, "lit ground, below the shadow");
}

// Stage 1 blends the environment into the white surface by the flag's weight w: each channel is
// (env x w + 255 x (255 - w) + 127) / 255. For 0x80 the blue side comes to 127, 127, 255; for 0x20
// red and green come to 223.
TEST_F(GLModel, FixedFunctionEnvironmentMapReflectsTheView) {
    SETUP_OR_SKIP();
    // Environment: left half red, right half blue.
    gfx::Texture* env = MakeTexture(2, 1, {0xFFFF0000u, 0xFF0000FFu});
    const struct { uint32_t flags; int weight; const char* what; } cases[] = {
        {SURF_ENVMAP_MID, 0x80, "environment map at half strength"},
        {SURF_ENVMAP_WEAK, 0x20, "weak environment map"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new file name for each case, so each case loads a model with its own flags.
        const std::string name = "SHINY" + std::to_string(n++) + ".BSO";
        CGeomManEntry* e = LoadModel(name.c_str(), Square(c.flags));
        ASSERT_NE(e, nullptr);
        m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        m_dev->BeginScene();
        // Stage 0: the surface in white; stage 1 blends the reflection in.
        m_dev->SetTexture(0, nullptr);
        m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
        m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_DIFFUSE);
        m_dev->SetTexture(1, env);
        // BeginEnvMap must report 1 and is paired with EndEnvMap after the draw; the last check
        // shows that EndEnvMap disables stage 1 again.
        ASSERT_EQ(e->m_Geom.BeginEnvMap(0), 1);
        e->m_pSurfaces[0].pVB->Render(0);
        e->m_Geom.EndEnvMap(0);
        m_dev->SetTexture(1, nullptr);
        m_dev->EndScene();
        Read();
        // On the left of the square the view ray reflects to the left: u above 0.5, blue.
        const int w = c.weight;
        const int keep = 255 - w;
        auto mix = [&](int envChannel) { return (envChannel * w + 255 * keep + 127) / 255; };
        ExpectNear(20, 32, mix(0), mix(0), mix(255), c.what);
        ExpectNear(44, 32, mix(255), mix(0), mix(0), c.what);
        ExpectNear(4, 32, 0, 0, 0, "background");
        EXPECT_EQ(m_dev->State().TSS(1, gfx::TSS_COLOROP), static_cast<gfx::DWORD>(gfx::TOP_DISABLE));
    }
}
