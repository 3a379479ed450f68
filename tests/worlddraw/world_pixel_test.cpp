// The world drawn on the OpenGL device at 640 x 480 from a fixed camera over airfield 0, by day
// and by night, compared with golden pictures.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/gl_test_device.h"
#include "tests/support/golden.h"
#include "tests/worlddraw/world_scene.h"

namespace {

// The expected pictures, kept beside this test.
const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

constexpr uint32_t kW = 640, kH = 480;

class WorldPixels : public ::testing::Test {
protected:
    void SetUp() override {
        worldscene::CopyEffects(m_dir, TORVANE_BIN);
        worldscene::WriteTextures(m_dir);
        worldscene::WriteTiles(m_dir, WORLD_LESSON_FIRST_ROW);
        m_skip = m_gl.Open("world pixel test", kW, kH);
        if (!m_skip.empty()) return;
        m_dev = m_gl.TakeDevice();
        worldscene::InstallManagers(m_dev);
    }
    void TearDown() override {
        m_scene.reset();
        if (m_dev != nullptr) worldscene::RemoveManagers();
        worldscene::ResetGameEnv();
    }
    // Builds the scene for the time of day, runs a few steps and draws one frame.
    void Frame(int timeOfDay, int cloudLevel, int steps = 3) {
        worldscene::SetLessonFlight(timeOfDay, cloudLevel);
        m_scene = std::make_unique<worldscene::Scene>();
        ASSERT_TRUE(m_scene->Create());
        dx::Vector3 eye;
        worldscene::AirfieldCamera(m_dev, kW, kH, &eye);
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

    fixture::TempProgramDir m_dir;
    GLTestDevice m_gl;
    gfx::Device* m_dev = nullptr;
    std::string m_skip;
    std::unique_ptr<worldscene::Scene> m_scene;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};

#define SETUP_OR_SKIP()                              \
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;     \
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
