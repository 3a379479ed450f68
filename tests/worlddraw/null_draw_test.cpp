// The world under the null device: the same draws, in the same order, every run, for one camera.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/effect/effect_man.h"
#include "tests/worlddraw/null_scene.h"

namespace {

class NullDraws : public NullWorldTest {
protected:
    void SetUp() override {
        NullWorldTest::SetUp();
        worldscene::CopyEffects(m_dir, TORVANE_BIN);
        worldscene::WriteTextures(m_dir);
        worldscene::WriteTiles(m_dir, WORLD_LESSON_FIRST_ROW);
    }
    // The texture's file base name, "-" for none, "?" for one the texture manager does not hold.
    std::string TextureName(const gfx::Texture* t) const {
        if (t == nullptr) return "-";
        CTexMan* man = g_pGraphMan->m_pTexMan;
        for (int i = 0; i < man->m_iCapacity; ++i) {
            const CTexManEntry& e = man->m_pEntries[i];
            if (e.m_pTexture != nullptr && e.m_pTexture->m_pTexture == t) return e.m_szBase;
        }
        return "?";
    }
    // One frame of the scene made for a time of day, each draw as "primitive count, program,
    // stage-0 texture" (every stage's texture with allStages).
    std::vector<std::string> Frame(int timeOfDay, bool allStages = false) {
        return Frames(timeOfDay, 1, allStages, [](int) {});
    }
    // The last of `count` frames of one scene, each step and frame after before(frame number).
    template <class Before>
    std::vector<std::string> Frames(int timeOfDay, int count, bool allStages, Before before) {
        worldscene::SetLessonFlight(timeOfDay, m_iCloudLevel);
        auto scene = std::make_unique<worldscene::Scene>();
        EXPECT_TRUE(scene->Create());
        dx::Vector3 eye;
        worldscene::AirfieldCamera(m_dev, 640, 480, &eye);
        // The camera's view as the flight scene's render pack holds it: the shadow map's
        // transform starts from it.
        m_dev->GetTransform(gfx::TS_VIEW, &g_pGraphMan->m_Pack[0].m_matView);
        for (int i = 0; i < count; ++i) {
            before(i);
            scene->Step(eye);
            Rec().draws.clear();
            scene->Draw(m_dev);
        }
        std::vector<std::string> out;
        m_factors.clear();
        for (const gfx::RecordedDraw& d : Rec().draws) {
            m_factors.push_back(d.state.RS(gfx::RS_TEXTUREFACTOR));
            static const char* const kTypes[] = {"?", "point", "line", "lstrip", "list", "strip", "fan"};
            out.push_back(std::string(kTypes[d.type <= 6 ? static_cast<int>(d.type) : 0]) + std::to_string(d.primitiveCount) + " " +
                          (d.program.empty() ? "ff" : d.program) + " " + TextureName(d.state.textures[0]));
            if (allStages)
                for (uint32_t st = 1; st < gfx::kDrawStages; ++st) out.back() += "," + TextureName(d.state.textures[st]);
        }
        scene.reset();
        return out;
    }
    // The texture factor (A, R, G, B bytes) the first draw of a kind carried in the last frame.
    gfx::DWORD FactorOf(const std::vector<std::string>& draws, const std::string& draw) const {
        for (size_t i = 0; i < draws.size(); ++i)
            if (draws[i] == draw) return m_factors[i];
        ADD_FAILURE() << "no draw " << draw;
        return 0;
    }

    int m_iCloudLevel = 0;          // the cloud level the frames are drawn in
    std::vector<gfx::DWORD> m_factors;  // per draw of the last frame, its texture factor
};

// Runs of equal entries, for messages that can be read.
std::string Runs(const std::vector<std::string>& v) {
    std::string s;
    for (size_t i = 0; i < v.size();) {
        size_t j = i;
        while (j < v.size() && v[j] == v[i]) ++j;
        s += v[i] + (j - i > 1 ? " x" + std::to_string(j - i) : "") + "\n";
        i = j;
    }
    return s;
}

}  // namespace

TEST_F(NullDraws, TheSameDrawsEveryRun) {
    for (int tod : {1, 3}) {
        const std::vector<std::string> first = Frame(tod);
        const std::vector<std::string> second = Frame(tod);
        EXPECT_EQ(first, second) << "time of day " << tod << "\n" << Runs(first) << "----\n" << Runs(second);
    }
}

TEST_F(NullDraws, DrawOrderForTheAirfieldCameraByDay) {
    const std::vector<std::string> draws = Frame(1);
    const std::string runs = Runs(draws);
    // The sun; the sky wall and the band of distant clouds; the sea; the first pass's coral; the
    // airfield tile's ground, runway and building, then its lights (two rows of edge lights, the
    // threshold, fifteen approach bars); the six other tiles in view; the glare's nine flare
    // sprites and the halo and core.
    const std::string expected =
        "fan2 ff SUN\n"
        "list64 ff TEST2\n"
        "list64 ff KUMO_BACK\n"
        "strip218 EFFECT\\PCQD03.sha T99 pass 0 SEA\n"
        "list2 EFFECT\\PCQD03.sha T99 pass 0 CORAL\n"
        "list2 EFFECT\\PCQD00.sha T99 pass 0 GRASS01\n"
        "list2 EFFECT\\PCQD00.sha T99 pass 0 RWY01\n"
        "list10 EFFECT\\PCQD00.sha T99 pass 0 TAR_TM\n"
        "point34 ff L_TEX01 x2\n"
        "point8 ff L_TEX03\n"
        "point5 ff L_TEX06 x15\n"
        "list2 EFFECT\\PCQD00.sha T99 pass 0 GRASS01 x6\n"
        "fan2 ff LENS x9\n"
        "fan2 ff RADIANCE x4\n";
    EXPECT_EQ(runs, expected);
}

TEST_F(NullDraws, DrawOrderForTheAirfieldCameraByNight) {
    const std::vector<std::string> draws = Frame(3);
    const std::string runs = Runs(draws);
    // At night: the stars after the sun, no band of clouds, no coral pass, the building in its
    // night texture, no glare.
    const std::string expected =
        "fan2 ff SUN\n"
        "point512 ff RADIANCE\n"
        "list64 ff TEST2\n"
        "strip218 EFFECT\\PCQD03.sha T99 pass 0 SEA\n"
        "list2 EFFECT\\PCQD00.sha T99 pass 0 GRASS01\n"
        "list2 EFFECT\\PCQD00.sha T99 pass 0 RWY01\n"
        "list10 EFFECT\\PCQD00.sha T99 pass 0 TAR_TM_N\n"
        "point34 ff L_TEX01 x2\n"
        "point8 ff L_TEX03\n"
        "point5 ff L_TEX06 x15\n"
        "list2 EFFECT\\PCQD00.sha T99 pass 0 GRASS01 x6\n";
    EXPECT_EQ(runs, expected);
}

// The land is drawn in the colour of the world's light: the sun's whole light at noon, dimmed
// but not dark under an overcast, warm at dusk and dim at night, the light the aircraft is lit
// by. The sea and the reef keep the tile colour: half the sun at noon, a quarter of that under
// the overcast.
TEST_F(NullDraws, TheLandIsDrawnInTheWorldsLightTheSeaInTheTileColour) {
    struct Case {
        int timeOfDay, cloudLevel;
        gfx::DWORD land, tile;
    };
    const Case cases[] = {
        {1, 0, 0xFFFFFFFFu, 0xFF808080u},   // clear noon: light 1, tile 0.5
        {1, 4, 0xFFBFBFBFu, 0xFF202020u},   // overcast noon: light 1 - 0.5 + 0.5 x 0.5, tile 0.125
        {2, 0, 0xFFFFBF99u, 0xFFFFBF99u},   // dusk: the evening sun (1, 0.75, 0.6) for both
        {3, 0, 0xFF202020u, 0xFF404040u},   // night: light 0.125, tile 0.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.timeOfDay << " cloud level " << c.cloudLevel);
        m_iCloudLevel = c.cloudLevel;
        const std::vector<std::string> draws = Frame(c.timeOfDay);
        const bool night = c.timeOfDay == 3;
        EXPECT_EQ(FactorOf(draws, "list2 EFFECT\\PCQD00.sha T99 pass 0 GRASS01"), c.land) << Runs(draws);
        EXPECT_EQ(FactorOf(draws, "list2 EFFECT\\PCQD00.sha T99 pass 0 RWY01"), c.land);
        EXPECT_EQ(FactorOf(draws, night ? "list10 EFFECT\\PCQD00.sha T99 pass 0 TAR_TM_N"
                                        : "list10 EFFECT\\PCQD00.sha T99 pass 0 TAR_TM"),
                  c.land);
        EXPECT_EQ(FactorOf(draws, "strip218 EFFECT\\PCQD03.sha T99 pass 0 SEA"), c.tile);
        if (!night) {
            EXPECT_EQ(FactorOf(draws, "list2 EFFECT\\PCQD03.sha T99 pass 0 CORAL"), c.tile);
        }
    }
    m_iCloudLevel = 0;
}

namespace {

// A stand-in aircraft on the approach, with an exterior model at its position while
// g_bFakeModel says so. Its shadow pass does what the exterior model's does before it draws the
// aircraft: the light from above the aircraft, the area round it, the pass begun and ended.
CVec3 g_vFakePlane(39300.0f, 150.0f, -1900.0f);
bool g_bFakeModel = true;

void InstallFakePlane() {
    g_bFakeModel = true;
    g_pMyPlane = reinterpret_cast<CObjPlane*>(&g_vFakePlane);
    g_WorldAircraft.getPosition = [](CObjPlane*, CVec3* out) {
        *out = g_vFakePlane;
        return 1;
    };
    g_WorldAircraft.getModelWorld = [](CObjPlane*, gfx::Matrix* out) {
        if (!g_bFakeModel) return 0;
        dx::MatrixTranslation(out, g_vFakePlane.x, g_vFakePlane.y, g_vFakePlane.z);
        return 1;
    };
    g_WorldAircraft.drawShadowParts = [](CObjPlane*) {
        if (!g_bFakeModel) return 0;
        const CVec3 p = g_vFakePlane;
        g_EffectMan.SetLight(p.x, p.y, p.z, p.x + 3500.0f, p.y + 3500.0f, p.z);
        g_EffectMan.SetShadowScale(20.0f);
        g_EffectMan.SetupShadowLight();
        if (g_EffectMan.BeginShadowPass() == 0) return 0;
        g_EffectMan.EndShadowPass();
        return 1;
    };
}

void RemoveFakePlane() {
    g_pMyPlane = nullptr;
    g_WorldAircraft = WorldAircraftHooks();
}

// The draws of the shadowed effects (slots 4 to 7: "PCQD10" to "PCQD13").
int ShadowedDraws(const std::vector<std::string>& draws) {
    int n = 0;
    for (const std::string& d : draws)
        for (const char* fx : {"PCQD10", "PCQD11", "PCQD12", "PCQD13"}) n += d.find(fx) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(NullDraws, AtNightTheAircraftsLandingLightsFallOnSeaAndGround) {
    InstallFakePlane();
    const std::vector<std::string> draws = Frame(3, true);
    RemoveFakePlane();
    const std::string runs = Runs(draws);
    // The sea through the landing-light effect, the ground lit by the beam (its fall-off and its
    // own texture on the other stages), the building self-lit in its night texture.
    EXPECT_NE(runs.find("strip218 EFFECT\\PCQD23.sha T99 pass 0 LIGHT0,LIGHT1,-,SEA"), std::string::npos) << runs;
    EXPECT_NE(runs.find("list2 EFFECT\\PCQD20.sha T99 pass 0 LIGHT0,LIGHT1,-,GRASS01"), std::string::npos) << runs;
    EXPECT_NE(runs.find("list10 EFFECT\\PCQD24.sha T99 pass 0 LIGHT0,LIGHT1,TAR_TM_N,-"), std::string::npos) << runs;
    EXPECT_EQ(runs.find("PCQD00"), std::string::npos) << runs;
}

TEST_F(NullDraws, ByDayOnlyAnAircraftWithItsExteriorModelCastsAShadow) {
    // The second frame of a scene is looked at: before it the aircraft has (or has lost) its
    // exterior model, the first frame having drawn its shadow.
    const std::vector<std::string> alone = Frames(1, 2, true, [](int) {});
    InstallFakePlane();
    const std::vector<std::string> shadowed = Frames(1, 2, true, [](int) {});
    const std::vector<std::string> lost = Frames(1, 2, true, [](int frame) { g_bFakeModel = frame == 0; });
    RemoveFakePlane();
    EXPECT_EQ(ShadowedDraws(alone), 0) << Runs(alone);
    // The sea, the reef and the ground under the aircraft take the shadow (the ground its detail
    // texture too).
    EXPECT_NE(Runs(shadowed).find("list2 EFFECT\\PCQD12.sha T99 pass 0 GRASS01,GURER"), std::string::npos) << Runs(shadowed);
    EXPECT_EQ(ShadowedDraws(shadowed), 3) << Runs(shadowed);
    // Without the exterior model no shadow was drawn this frame: the world draws as with no
    // aircraft, though the shadow map of the frame before is still there.
    EXPECT_EQ(lost, alone) << Runs(lost) << "----\n" << Runs(alone);
}

TEST_F(NullDraws, ASurfaceWhoseTextureIsMissingDrawsWithNone) {
    std::filesystem::remove(std::filesystem::path(m_dir.Dir()) / "Media/DATA/TAR_tm.dds");
    const std::vector<std::string> draws = Frame(1);
    const std::string runs = Runs(draws);
    // Not the runway's texture of the surface drawn before it.
    EXPECT_NE(runs.find("list10 EFFECT\\PCQD00.sha T99 pass 0 -\n"), std::string::npos) << runs;
}

TEST_F(NullDraws, WithoutEffectsTheNightSkyHasNoStars) {
    g_GameStat.bEffects = 0;
    worldscene::SetLessonFlight(3, 0);
    g_GameStat.bEffects = 0;
    StarVertex stars;
    ASSERT_EQ(stars.Create(), 1);
    Rec().draws.clear();
    stars.Render();
    ASSERT_EQ(Rec().draws.size(), 1u);
    EXPECT_EQ(Rec().draws[0].type, gfx::PT_TRIANGLEFAN);
    g_GameStat.bEffects = 1;
}
