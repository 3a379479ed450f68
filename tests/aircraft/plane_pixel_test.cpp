// The aircraft drawn on the OpenGL device at 640 x 480 from the chase position on the runway of
// airfield 0: a light aircraft and a jet by day (propeller disc, shadow, light points) and by
// night (night liveries), compared with golden pictures.
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "aircraft/plane.h"
#include "aircraft/plane_model.h"
#include "flight/flight_env.h"
#include "flight/plane_flight_model.h"
#include "tests/support/golden.h"
#include "tests/support/gl_test_device.h"
#include "tests/worlddraw/world_scene.h"
#include "world/ground_height.h"

namespace {

// The expected pictures, kept beside this test.
const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

constexpr uint32_t kW = 640, kH = 480;

class AircraftPixels : public ::testing::Test {
protected:
    void SetUp() override {
        worldscene::CopyEffects(m_dir, TORVANE_BIN);
        worldscene::WriteTextures(m_dir);
        worldscene::WriteTiles(m_dir, WORLD_LESSON_FIRST_ROW);
        InitFlightEnvironment();
        m_skip = m_gl.Open("aircraft pixel test", kW, kH);
        if (!m_skip.empty()) return;
        m_dev = m_gl.TakeDevice();
        worldscene::InstallManagers(m_dev);
    }
    void TearDown() override {
        m_plane.reset();
        m_scene.reset();
        if (m_dev != nullptr) worldscene::RemoveManagers();
        worldscene::ResetGameEnv();
        g_vGroundQuery = CVec3();
    }

    // The aircraft on the runway's centre line, engines at idle and the brake held, a few
    // seconds into the flight; the camera behind and above it.
    void Frame(int kind, int timeOfDay, float distance, float height, float throttle = 0.0f) {
        worldscene::SetLessonFlight(timeOfDay, 0);
        m_scene = std::make_unique<worldscene::Scene>();
        ASSERT_TRUE(m_scene->Create());
        const float x = worldscene::kRunwayX, z = worldscene::kRunwayZ;
        m_plane = std::make_unique<CObjPlane>();
        m_plane->SetStartPos(x, worldscene::kFieldHeight, z);
        m_plane->SetStartAttitude(worldscene::kRunwayHeading, 0.0f, 0.0f);
        m_plane->m_fGroundLevel = worldscene::kFieldHeight;
        m_plane->LoadModel(kind);
        m_plane->Command(64, 0);
        m_plane->Command(41, 0);
        m_plane->Command(51, std::bit_cast<uint32_t>(throttle));
        m_plane->SetControlLock(1, 1);
        // The propellers spin up over a few seconds.
        g_vGroundQuery.Set(x, worldscene::kFieldHeight, z);
        for (int i = 0; i < 240; ++i) m_plane->Update();
        const float a = worldscene::kRunwayHeading * 0.017453292f;
        const CVec3 p = m_plane->m_vPos;
        // Behind and a little to the left: the chase view as the player sets it, turned enough to
        // see along the side of the aircraft.
        const float back = distance * 0.85f, side = distance * 0.45f;
        const dx::Vector3 eye(p.x - std::sin(a) * back - std::cos(a) * side, p.y + height,
                              p.z - std::cos(a) * back + std::sin(a) * side);
        const dx::Vector3 at(p.x, p.y + height * 0.25f, p.z);
        worldscene::LookFrom(m_dev, kW, kH, eye, at);
        // The camera sets the scene pack's view too, as the player's camera does: the shadow map
        // is placed on the ground from that view, not from the device's.
        const CVec3 camEye(eye.x, eye.y, eye.z), camAt(at.x, at.y, at.z), camUp(0.0f, 1.0f, 0.0f);
        g_pGraphMan->m_CameraSet.SetView(0, &camEye, &camAt, &camUp);
        for (int i = 0; i < 3; ++i) {
            m_scene->Step(eye);
            m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, g_pGraphMan->m_dwClearColor, 1.0f, 0);
            m_dev->BeginScene();
            m_scene->stars.Render();
            m_scene->back.Render();
            m_scene->world.Render();
            m_plane->DrawParts();
            m_scene->cloud.Render();
            m_scene->weather.Render();
            m_dev->EndScene();
        }
        ASSERT_TRUE(m_dev->ReadPixels(&m_px, &m_w, &m_h));
    }
    uint32_t At(uint32_t x, uint32_t y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }
    static int R(uint32_t c) { return (c >> 16) & 255; }
    static int G(uint32_t c) { return (c >> 8) & 255; }
    static int B(uint32_t c) { return c & 255; }
    // Mean brightness (0..255) of a box of the frame.
    double Brightness(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        double sum = 0.0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) sum += (R(At(x, y)) + G(At(x, y)) + B(At(x, y))) / 3.0;
        return sum / static_cast<double>((x1 - x0) * (y1 - y0));
    }
    // The runway where the aircraft's shadow falls is clearly darker than the runway beside it.
    void ExpectShadow(const uint32_t shade[4], const uint32_t lit[4]) const {
        const double inShadow = Brightness(shade[0], shade[1], shade[2], shade[3]);
        const double beside = Brightness(lit[0], lit[1], lit[2], lit[3]);
        EXPECT_LT(inShadow, beside * 0.75) << "no shadow on the runway: " << inShadow << " against " << beside;
    }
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
    std::unique_ptr<CObjPlane> m_plane;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};

#define SETUP_OR_SKIP()                          \
    if (!m_skip.empty()) GL_SKIP(m_skip); \
    ASSERT_NE(m_dev, nullptr)

TEST_F(AircraftPixels, LightAircraftByDay) {
    SETUP_OR_SKIP();
    Frame(3, 1, 14.0f, 3.5f, 0.6f);
    ASSERT_GT(m_plane->m_pModel->m_fPartSpeed[0], 0.125f) << "the propeller turns fast enough to show its disc";
    // The green light on the right wing tip, well right of the body; the white body itself.
    EXPECT_GT(Count(440, 150, 560, 230, [](uint32_t c) { return G(c) > 150 && G(c) > R(c) + 20; }), 3);
    EXPECT_GT(Count(200, 150, 500, 300, [](uint32_t c) { return R(c) > 200 && G(c) > 200 && B(c) > 200; }), 1500);
    // The left wing's shadow, below and left of the aircraft, against the runway to the right.
    const uint32_t wingShadow[4] = {190, 325, 240, 338}, runway[4] = {470, 322, 560, 340};
    ExpectShadow(wingShadow, runway);
    const std::string diff = golden::Compare(kGoldenDir, "c172_day", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(AircraftPixels, JetByDay) {
    SETUP_OR_SKIP();
    Frame(5, 1, 90.0f, 16.0f);
    EXPECT_GT(Count(200, 180, 520, 300, [](uint32_t c) { return R(c) > 200 && G(c) > 200 && B(c) > 200; }), 1000);
    // No lit windows by day.
    EXPECT_LT(Count(200, 180, 520, 300, [](uint32_t c) { return R(c) > 200 && G(c) > 150 && B(c) < 140; }), 5);
    // The tailplane's shadow, in front of the aircraft, against the runway to its right.
    const uint32_t tailShadow[4] = {360, 338, 420, 350}, runway[4] = {480, 365, 540, 380};
    ExpectShadow(tailShadow, runway);
    const std::string diff = golden::Compare(kGoldenDir, "b777_day", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(AircraftPixels, JetByNight) {
    SETUP_OR_SKIP();
    Frame(5, 3, 90.0f, 16.0f);
    // The night livery's lit windows along the fuselage.
    EXPECT_GT(Count(200, 180, 520, 300, [](uint32_t c) { return R(c) > 200 && G(c) > 150 && B(c) < 140; }), 30);
    const std::string diff = golden::Compare(kGoldenDir, "b777_night", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(AircraftPixels, LightAircraftByNight) {
    SETUP_OR_SKIP();
    Frame(3, 3, 14.0f, 3.5f);
    // A light aircraft has no night livery: no lit windows; its lights still shine.
    EXPECT_LT(Count(200, 150, 500, 330, [](uint32_t c) { return R(c) > 200 && G(c) > 150 && B(c) < 140; }), 5);
    EXPECT_GT(Count(440, 150, 560, 230, [](uint32_t c) { return G(c) > 150 && G(c) > R(c) + 20; }), 3);
    const std::string diff = golden::Compare(kGoldenDir, "c172_night", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

}  // namespace
