// Weather: the sun's glare, rain and the in-cloud veil, and the sky values the weather keeps.
#include <deque>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/worlddraw/null_scene.h"

namespace {

class Weather : public NullWorldTest {
protected:
    void SetUp() override {
        NullWorldTest::SetUp();
        worldscene::WriteTextures(m_dir);
        m_weather = std::make_unique<CObjWeather>();
        ASSERT_EQ(m_weather->Create(), 1);
        g_GameEnv.fLightColor[0] = g_GameEnv.fLightColor[1] = g_GameEnv.fLightColor[2] = 1.0f;
        Look(dx::Vector3(0, 100, 0), dx::Vector3(0, 100, 1));
    }
    void TearDown() override {
        m_weather.reset();
        g_bSunBehindPlane = 0;
        NullWorldTest::TearDown();
    }
    void Look(const dx::Vector3& eye, const dx::Vector3& at) {
        gfx::Matrix view;
        const dx::Vector3 up(0, 1, 0);
        dx::MatrixLookAtLH(&view, &eye, &at, &up);
        m_dev->SetTransform(gfx::TS_VIEW, &view);
    }
    const std::deque<gfx::RecordedDraw>& Render() {
        Rec().draws.clear();
        m_weather->Render();
        return Rec().draws;
    }
    // The draws of the rain (a list of 200 triangles).
    static int RainDraws(const std::deque<gfx::RecordedDraw>& draws) {
        int n = 0;
        for (const gfx::RecordedDraw& d : draws) n += (d.type == gfx::PT_TRIANGLELIST && d.primitiveCount == 200) ? 1 : 0;
        return n;
    }
    std::unique_ptr<CObjWeather> m_weather;
};

}  // namespace

TEST(Glare, StrengthCutsOffAtTheConeAndFadesInOverTheLayersTopQuarter) {
    struct Case {
        float d;
        int level;
        float p, g;
    };
    const Case cases[] = {
        {1.0f, 0, 0, 1},   {0.875f, 0, 0, 0}, {0.8f, 0, 0, 0},       {0.9375f, 0, 0, 0.5f},
        {1.0f, 3, 0, 1},   {1.0f, 4, 0.875f, 0.5f}, {1.0f, 4, 1.0f, 1}, {0.9375f, 11, 0.8f, 0.1f},
    };
    for (const Case& c : cases) EXPECT_NEAR(GlareStrength(c.d, c.level, c.p), c.g, 1e-5f) << c.d << " " << c.level << " " << c.p;
}

TEST_F(Weather, GlareSpritesTakeTheirGreyFromTheStrength) {
    // The sun straight ahead: full strength.
    g_GameEnv.vSunPos = CVec3(0, 0, 1000);
    const auto& draws = Render();
    ASSERT_EQ(draws.size(), 13u);   // 4 + 4 + 1 flare sprites, 3 halo colours, the core
    EXPECT_EQ(draws[0].state.RS(gfx::RS_TEXTUREFACTOR), 0xFF808080u);
    EXPECT_EQ(draws[4].state.RS(gfx::RS_TEXTUREFACTOR), 0xFF202020u);
    EXPECT_EQ(draws[8].state.RS(gfx::RS_TEXTUREFACTOR), 0xFF080808u);
    EXPECT_EQ(draws[9].state.RS(gfx::RS_TEXTUREFACTOR), 0xFF400000u);
    EXPECT_EQ(draws[10].state.RS(gfx::RS_TEXTUREFACTOR), 0xFF004000u);
    EXPECT_EQ(draws[11].state.RS(gfx::RS_TEXTUREFACTOR), 0xFF000040u);
    EXPECT_EQ(draws[12].state.RS(gfx::RS_TEXTUREFACTOR), 0xFF808080u);
    EXPECT_EQ(draws[12].state.TSS(0, gfx::TSS_COLOROP), static_cast<uint32_t>(gfx::TOP_SELECTARG2));
    for (const gfx::RecordedDraw& d : draws) {
        EXPECT_EQ(d.state.RS(gfx::RS_SRCBLEND), static_cast<uint32_t>(gfx::BLEND_ONE));
        EXPECT_EQ(d.state.RS(gfx::RS_DESTBLEND), static_cast<uint32_t>(gfx::BLEND_ONE));
        EXPECT_EQ(d.state.RS(gfx::RS_ZENABLE), 0u);
    }
    // 29 degrees off the sun and more: nothing visible (every sprite black).
    g_GameEnv.vSunPos = CVec3(0, std::sin(0.52f) * 1000, std::cos(0.52f) * 1000);
    for (const gfx::RecordedDraw& d : Render()) EXPECT_EQ(d.state.RS(gfx::RS_TEXTUREFACTOR) & 0xFFFFFF, 0u);
    // The view is put back afterwards.
    gfx::Matrix view;
    m_dev->GetTransform(gfx::TS_VIEW, &view);
    EXPECT_EQ(view.m[3][1], -100.0f);
}

TEST_F(Weather, NoGlareAtNightOrBehindTheAircraftOrUnderThickCloud) {
    g_GameEnv.vSunPos = CVec3(0, 0, 1000);
    g_GameEnv.FlightStat.iTimeOfDay = 3;
    EXPECT_TRUE(Render().empty());
    g_GameEnv.FlightStat.iTimeOfDay = 1;
    g_bSunBehindPlane = 1;
    EXPECT_TRUE(Render().empty());
    g_bSunBehindPlane = 0;
    g_GameEnv.FlightStat.iCloudLevel = 4;
    g_fReferenceAltitude = 100.0f;   // under the layer
    EXPECT_TRUE(Render().empty());
    g_fReferenceAltitude = 5000.0f;   // above it
    EXPECT_EQ(Render().size(), 13u);
}

TEST_F(Weather, RainFromLevelEightWithTheStreakWidthOfTheLevel) {
    g_GameEnv.vSunPos = CVec3(0, 1000, 0);
    g_fReferenceAltitude = 100.0f;   // below every layer
    struct Case {
        int level;
        float width;   // the streaks' width: the rain quad builder's (w + 1)
    };
    const Case cases[] = {{7, 0}, {8, 1.0f}, {9, 1.25f}, {11, 1.75f}};
    for (const Case& c : cases) {
        g_GameEnv.FlightStat.iCloudLevel = c.level;
        const auto& draws = Render();
        ASSERT_EQ(RainDraws(draws), c.level >= 8 ? 1 : 0) << c.level;
        if (c.level < 8) continue;
        for (const gfx::RecordedDraw& d : draws) {
            if (d.primitiveCount != 200) continue;
            const gfx::RecordedVertex& a = d.vertices[0];
            const gfx::RecordedVertex& b = d.vertices[1];
            EXPECT_NEAR(std::hypot(a.position[0] - b.position[0], a.position[2] - b.position[2]), c.width, 1e-3f) << c.level;
            EXPECT_EQ(d.state.RS(gfx::RS_TEXTUREFACTOR), 0x80808080u);
            EXPECT_EQ(d.state.RS(gfx::RS_ZWRITEENABLE), 0u);
        }
    }
}

TEST_F(Weather, RainStartsFromTheCurrentEyeAndKeepsTheEyeWhilePaused) {
    g_GameEnv.vSunPos = CVec3(0, 1000, 0);
    g_GameEnv.FlightStat.iCloudLevel = 9;
    g_fReferenceAltitude = 100.0f;
    Look(dx::Vector3(5000, 300, 5000), dx::Vector3(5000, 300, 5001));
    ASSERT_EQ(RainDraws(Render()), 1);
    // The first frame: no motion, so the streaks fall straight down (no tilt about y or x but
    // for the fall itself).
    EXPECT_NEAR(g_vRainLastEye.x, 5000.0f, 1e-2f);
    EXPECT_NEAR(g_vRainLastEye.y, 300.0f, 1e-2f);

    // Paused: nothing drawn, but the eye is followed so the streaks do not jump after.
    g_GameEnv.bPause = 1;
    Look(dx::Vector3(5003, 300, 5000), dx::Vector3(5003, 300, 5001));
    EXPECT_EQ(RainDraws(Render()), 0);
    EXPECT_NEAR(g_vRainLastEye.x, 5003.0f, 1e-2f);
    g_GameEnv.bPause = 0;

    // Above the layer's lower three quarters: no rain, the eye still followed.
    g_fReferenceAltitude = 1066.8f + 1219.2f * 0.8f;
    Look(dx::Vector3(5006, 300, 5000), dx::Vector3(5006, 300, 5001));
    EXPECT_EQ(RainDraws(Render()), 0);
    EXPECT_NEAR(g_vRainLastEye.x, 5006.0f, 1e-2f);
}

TEST_F(Weather, TheStreaksLeanAgainstTheMotionButNotAfterAJump) {
    g_GameEnv.vSunPos = CVec3(0, 1000, 0);
    g_GameEnv.FlightStat.iCloudLevel = 8;
    g_fReferenceAltitude = 100.0f;
    auto rainView = [&]() {
        for (const gfx::RecordedDraw& d : Render())
            if (d.primitiveCount == 200) return d.state.view;
        ADD_FAILURE() << "no rain drawn";
        return gfx::Matrix();
    };
    Look(dx::Vector3(0, 300, 0), dx::Vector3(0, 300, 1));
    const gfx::Matrix still = rainView();
    // 3 m forward in one step: the streaks lean.
    Look(dx::Vector3(0, 300, 3), dx::Vector3(0, 300, 4));
    const gfx::Matrix moving = rainView();
    EXPECT_GT(std::fabs(moving.m[1][2] - still.m[1][2]), 0.5f);
    // A jump of 500 m (a change of view) starts again like the first frame.
    Look(dx::Vector3(0, 300, 503), dx::Vector3(0, 300, 504));
    const gfx::Matrix jumped = rainView();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(jumped.m[r][c], still.m[r][c], 1e-4f) << r << c;
}

TEST_F(Weather, TheVeilReachesHalfOpacityInTheMiddleOfTheLayer) {
    g_GameEnv.FlightStat.iTimeOfDay = 3;   // no glare to count
    g_GameEnv.FlightStat.iCloudLevel = 6;
    StarVertex stars;
    stars.UpdateProc();   // the night's fog colour
    struct Case {
        float position;
        float alpha;
    };
    const Case cases[] = {{0.5f, 0.5f}, {0.9375f, 0.375f}, {1.2f, 0.0f}};
    for (const Case& c : cases) {
        g_fReferenceAltitude = 1524.0f + 1371.6f * c.position;
        const auto& draws = Render();
        if (c.alpha == 0.0f) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 1u) << c.position;
        const uint32_t tint = draws[0].state.RS(gfx::RS_TEXTUREFACTOR);
        EXPECT_NEAR(static_cast<int>(tint >> 24), static_cast<int>(c.alpha * 255), 1) << c.position;
        EXPECT_EQ(tint & 0xFFFFFF, GetFogColour() & 0xFFFFFF);
        EXPECT_NE(tint & 0xFFFFFF, 0u);
    }
}

TEST_F(Weather, StepCopiesTheEyeAndRebuildsTheSkyEvenWhenPaused) {
    g_GameEnv.bPause = 1;
    g_matSky = CMatrix();
    m_weather->m_vEye = CVec3(1, 2, 3);
    m_weather->UpdateProc();
    EXPECT_EQ(g_vSkyEye.x, 1.0f);
    EXPECT_EQ(g_vSkyEye.z, 3.0f);
    EXPECT_FLOAT_EQ(TransformPoint(g_matSky, CVec3()).y, -6357000.0f);
    EXPECT_EQ(g_fReferenceAltitude, 3300.0f);
    // The weather pointer goes with its own object only.
    CObjWeather* other = new CObjWeather;
    EXPECT_EQ(g_pWeather, other);
    m_weather.reset();
    EXPECT_EQ(g_pWeather, other);
    delete other;
    EXPECT_EQ(g_pWeather, nullptr);
}
