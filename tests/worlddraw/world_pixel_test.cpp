// The world drawn on the OpenGL device at 640 x 480, compared with golden pictures: the test's
// own small world from a fixed camera over airfield 0, by day and by night, and the sample world
// the build generated, at night on the approach to runway 17.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/support/gl_test_device.h"
#include "tests/support/golden.h"
#include "tests/worlddraw/world_scene.h"

namespace {

// The expected pictures, kept beside this test.
const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

constexpr uint32_t kW = 640, kH = 480;

class WorldPixels : public ::testing::Test {
protected:
    // The test's own small world in a folder of its own, or the build's generated sample world.
    virtual bool SampleWorld() const { return false; }

    void SetUp() override {
        if (SampleWorld()) {
            plat::SetProgramDir(std::filesystem::path(TORVANE_BIN).parent_path().string() + "/");
        } else {
            m_dir.emplace();
            worldscene::CopyEffects(*m_dir, TORVANE_BIN);
            worldscene::WriteTextures(*m_dir);
            worldscene::WriteTiles(*m_dir, WORLD_LESSON_FIRST_ROW);
        }
        m_skip = m_gl.Open("world pixel test", kW, kH);
        if (!m_skip.empty()) return;
        m_dev = m_gl.TakeDevice();
        worldscene::InstallManagers(m_dev);
    }
    void TearDown() override {
        m_scene.reset();
        if (m_dev != nullptr) worldscene::RemoveManagers();
        worldscene::ResetGameEnv();
        if (SampleWorld()) plat::SetProgramDir("");
    }
    // Builds the scene for the time of day, runs a few steps with the camera at eye looking at
    // `at` (by default the fixed camera over airfield 0) and draws one frame.
    void Frame(int timeOfDay, int cloudLevel, const dx::Vector3& eye = worldscene::kAirfieldEye,
               const dx::Vector3& at = worldscene::kAirfieldAt, int steps = 3) {
        worldscene::SetLessonFlight(timeOfDay, cloudLevel);
        m_scene = std::make_unique<worldscene::Scene>();
        ASSERT_TRUE(m_scene->Create());
        worldscene::LookFrom(m_dev, kW, kH, eye, at);
        for (int i = 0; i < steps; ++i) {
            m_scene->Step(eye);
            m_scene->Draw(m_dev);
        }
        ASSERT_TRUE(m_dev->ReadPixels(&m_px, &m_w, &m_h));
        ASSERT_EQ(m_w, kW);
        ASSERT_EQ(m_h, kH);
    }
    uint32_t At(uint32_t x, uint32_t y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }
    static int R(uint32_t c) { return (c >> 16) & 255; }
    static int G(uint32_t c) { return (c >> 8) & 255; }
    static int B(uint32_t c) { return c & 255; }
    // Pixels of a region whose colour passes the test.
    template <class F> int Count(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, F f) const {
        int n = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) n += f(At(x, y)) ? 1 : 0;
        return n;
    }

    std::optional<fixture::TempProgramDir> m_dir;
    GLTestDevice m_gl;
    gfx::Device* m_dev = nullptr;
    std::string m_skip;
    std::unique_ptr<worldscene::Scene> m_scene;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};

class SampleWorldPixels : public WorldPixels {
protected:
    bool SampleWorld() const override { return true; }
};

#define SETUP_OR_SKIP()                              \
    if (!m_skip.empty()) GL_SKIP(m_skip);     \
    ASSERT_NE(m_dev, nullptr)

}  // namespace

TEST_F(WorldPixels, AirfieldByDay) {
    SETUP_OR_SKIP();
    Frame(1, 0);
    // Sky above the horizon: the day's blue, bluer than it is red.
    const uint32_t sky = At(320, 20);
    EXPECT_GT(B(sky), R(sky) + 60) << std::hex << sky;
    // The land round the runway is green, the sea off to the east blue, the runway grey.
    EXPECT_GT(Count(0, 400, 200, 480, [](uint32_t c) { return G(c) > R(c) + 15 && G(c) > B(c) + 15; }), 12000);
    EXPECT_GT(Count(450, 210, 640, 240, [](uint32_t c) { return B(c) > G(c) + 20 && B(c) > R(c) + 40; }), 3000);
    EXPECT_GT(Count(250, 225, 305, 280, [](uint32_t c) {
                  return std::abs(R(c) - G(c)) < 12 && std::abs(R(c) - B(c)) < 16 && R(c) > 50 && R(c) < 200;
              }),
              100);
    const std::string diff = golden::Compare(kGoldenDir, "airfield_day", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(WorldPixels, AirfieldByNight) {
    SETUP_OR_SKIP();
    Frame(3, 0);
    // A dark sky with stars in it: a few bright points well above the horizon.
    EXPECT_GT(Count(0, 0, 640, 120, [](uint32_t c) { return R(c) + G(c) < 40 && B(c) < 80; }), 640 * 120 * 9 / 10);
    const int stars = Count(0, 0, 640, 120, [](uint32_t c) { return R(c) > 90 && G(c) > 90; });
    EXPECT_GT(stars, 5);
    EXPECT_LT(stars, 3000);
    // The runway's lights shine below the horizon; the land itself stays dark.
    EXPECT_GT(Count(0, 200, 640, 480, [](uint32_t c) { return R(c) > 150 && G(c) > 120; }), 30);
    EXPECT_LT(Count(0, 400, 200, 480, [](uint32_t c) { return R(c) + G(c) + B(c) > 200; }), 2000);
    const std::string diff = golden::Compare(kGoldenDir, "airfield_night", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// At night, 3 km out on the extended centre line of the sample airfield's runway 17 (threshold
// at x 39479, z 709, heading 165.9), on a 3-degree glide path to its touchdown point 320 m past
// the threshold, looking at that point: no aircraft, no cloud, three steps of the world clock.
// Ahead, small at that range: the approach lights running out 900 m before the threshold, the
// green threshold, the touchdown zone and centre line, the edge lights, the far threshold's red
// backs, and the blue taxiway lights to the left of the runway.
TEST_F(SampleWorldPixels, AtNightOnFinalToRunway17TheLightsAheadShine) {
    SETUP_OR_SKIP();
    const float heading = 165.9f * 0.017453292f;
    const float alongX = std::sin(heading), alongZ = std::cos(heading);
    // A point on the centre line s metres past the threshold (before it when negative), y high.
    auto onCentreLine = [&](float s, float y) { return dx::Vector3(39479.0f + s * alongX, y, 709.0f + s * alongZ); };
    const dx::Vector3 touchdown = onCentreLine(320.0f, 7.6f);
    const dx::Vector3 eye = onCentreLine(-3000.0f, 7.6f + 3320.0f * std::tan(3.0f * 0.017453292f));
    Frame(3, 0, eye, touchdown);
    // Where a world point lands in the picture.
    gfx::Matrix view, proj;
    m_dev->GetTransform(gfx::TS_VIEW, &view);
    m_dev->GetTransform(gfx::TS_PROJECTION, &proj);
    auto screen = [&](const dx::Vector3& p, int* x, int* y) {
        dx::Vector3 v, c;
        dx::Vec3TransformCoord(&v, &p, &view);
        dx::Vec3TransformCoord(&c, &v, &proj);
        *x = static_cast<int>((c.x + 1.0f) * 0.5f * kW);
        *y = static_cast<int>((1.0f - c.y) * 0.5f * kH);
    };
    // Lit: a bright pixel within two of the point's place.
    auto lit = [&](const dx::Vector3& p) {
        int x = 0, y = 0;
        screen(p, &x, &y);
        if (x < 2 || y < 2 || x + 3 > static_cast<int>(kW) || y + 3 > static_cast<int>(kH)) return false;
        return Count(static_cast<uint32_t>(x - 2), static_cast<uint32_t>(y - 2), static_cast<uint32_t>(x + 3),
                     static_cast<uint32_t>(y + 3), [](uint32_t c) { return R(c) > 200 && G(c) > 180; }) > 0;
    };
    struct Light {
        const char* what;
        float s;
    } lights[] = {
        {"the approach lights' first bar", -900.0f}, {"their crossbar", -300.0f}, {"their last bar", -60.0f},
        {"the touchdown zone", 200.0f},              {"the centre line", 1500.0f},
    };
    for (const Light& l : lights) EXPECT_TRUE(lit(onCentreLine(l.s, 8.0f))) << l.what << " not lit";
    // Between the lights the land is dark: a point 300 m to the side of the approach lights.
    EXPECT_FALSE(lit(dx::Vector3(onCentreLine(-500.0f, 8.0f).x - 300.0f * alongZ, 8.0f,
                                 onCentreLine(-500.0f, 8.0f).z + 300.0f * alongX)));
    const std::string diff = golden::Compare(kGoldenDir, "approach17_night", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}
