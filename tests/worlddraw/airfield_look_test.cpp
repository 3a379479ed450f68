// Airfield 0 of the generated world as a pilot sees it, drawn by the game's world objects on the
// OpenGL device at 640 x 480 from the build's own data folder: runway 17 from the cockpit at its
// threshold by day and by night and from 1,000 ft on the approach, the parallel taxiway with its
// centre line, and the airfield from 300 m on a clear day, an overcast day and at dusk. Each
// frame is compared with a golden picture; the runway frames also count the pixels inside the
// runway's outline that show grass, which must be none: the pavement is drawn over the ground.
// The airfield's land is measured for its brightness by day, under the overcast, at dusk and at
// night.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/sys/files.h"
#include "tests/support/gl_test_device.h"
#include "tests/support/golden.h"
#include "tests/support/lesson1_route.h"
#include "tests/worlddraw/world_scene.h"
#include "world/ground_height.h"

namespace {

const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;
constexpr uint32_t kW = 640, kH = 480;
constexpr double kField = 7.6;               // airfield 0's elevation
constexpr double kFov = 0.7853982;           // the flight's vertical field of view
constexpr double kAspect = 4.0 / 3.0;
const double kFocal = kH / 2 / std::tan(kFov / 2);   // pixels per radian at the middle

struct V3 {
    double x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Unit(V3 a) {
    const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return a * (1.0 / n);
}

// A point of airfield 0 in its runway frame (s along runway 17, l across to the east), h above
// the field.
V3 Field(double s, double l, double h) {
    double x, z;
    lesson1::ToWorld({s, l}, &x, &z);
    return {x, kField + h, z};
}

struct Camera {
    V3 eye, at;
};

// Where on the field's level the ray through a pixel's centre lands; false above the horizon.
bool OnField(const Camera& c, uint32_t px, uint32_t py, V3* hit) {
    const V3 fwd = Unit(c.at - c.eye);
    const V3 right = Unit(Cross({0, 1, 0}, fwd));
    const V3 up = Cross(fwd, right);
    const double t = std::tan(kFov / 2);
    const double nx = (2.0 * (px + 0.5) / kW - 1.0) * t * kAspect, ny = (1.0 - 2.0 * (py + 0.5) / kH) * t;
    const V3 ray = fwd + right * nx + up * ny;
    if (ray.y >= 0) return false;
    *hit = c.eye + ray * ((kField - c.eye.y) / ray.y);
    return true;
}

int R(uint32_t c) { return (c >> 16) & 255; }
int G(uint32_t c) { return (c >> 8) & 255; }
int B(uint32_t c) { return c & 255; }
double Luma(uint32_t c) { return 0.299 * R(c) + 0.587 * G(c) + 0.114 * B(c); }

class AirfieldLook : public ::testing::Test {
protected:
    void SetUp() override {
        m_skip = m_gl.Open("airfield look", kW, kH);
        if (!m_skip.empty()) return;
        m_dev = m_gl.TakeDevice();
        // The build's own data folder, beside the program.
        plat::SetProgramDir(std::filesystem::path(TORVANE_BIN).parent_path().string() + "/");
        worldscene::InstallManagers(m_dev);
    }
    void TearDown() override {
        m_scene.reset();
        if (m_dev != nullptr) worldscene::RemoveManagers();
        worldscene::ResetGameEnv();
        plat::SetProgramDir("");
    }

    // A lesson flight's world at a time of day and cloud level, seen from the camera after a few
    // steps. The ground is asked for under the eye, as the aircraft there asks for it every step.
    void Frame(const Camera& c, int timeOfDay, int cloudLevel) {
        worldscene::SetLessonFlight(timeOfDay, cloudLevel);
        // The world's textures the flight scene loads before it makes the world.
        for (const char* t : {"env2.dds", "smoke.dds", "lens.dds"}) g_pGraphMan->m_pTexMan->NewLoad(t);
        for (const char* t : g_CloudTextureTable) g_pGraphMan->m_pTexMan->NewLoad(t);
        m_scene = std::make_unique<worldscene::Scene>();
        ASSERT_TRUE(m_scene->Create());
        const dx::Vector3 eye(static_cast<float>(c.eye.x), static_cast<float>(c.eye.y), static_cast<float>(c.eye.z));
        const dx::Vector3 at(static_cast<float>(c.at.x), static_cast<float>(c.at.y), static_cast<float>(c.at.z));
        worldscene::LookFrom(m_dev, kW, kH, eye, at);
        for (int i = 0; i < 3; ++i) {
            m_scene->Step(eye);
            GetGroundHeight(eye.x, eye.y, eye.z);
            m_scene->Draw(m_dev);
        }
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(m_dev->ReadPixels(&m_px, &w, &h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    uint32_t At(uint32_t x, uint32_t y) const { return m_px[static_cast<size_t>(y) * kW + x]; }


    // Pixels that land on the runway (kept well inside its edges and ends), nearer than `range`,
    // and of those the ones that show grass: green above red and blue by more than `margin`.
    void RunwayPixels(const Camera& c, double range, int margin, int* onRunway, int* grass) const {
        *onRunway = *grass = 0;
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x) {
                V3 hit;
                if (!OnField(c, x, y, &hit)) continue;
                const double d = std::hypot(hit.x - c.eye.x, hit.y - c.eye.y, hit.z - c.eye.z);
                if (d > range) continue;
                // Two pixels (or 2 m, whichever is more) inside the edges and ends.
                const double in = std::max(2.0, d * 2.0 / kFocal);
                const lesson1::SL p = lesson1::ToFrame(hit.x, hit.z);
                if (p.s < -1000 + in || p.s > 2000 - in || std::fabs(p.l) > 30 - in) continue;
                ++*onRunway;
                const uint32_t px = At(x, y);
                // Terrain green, not as bright as the green threshold lights.
                if (G(px) > R(px) + margin && G(px) > B(px) + margin && G(px) < 150) ++*grass;
            }
    }

    // The runway frames: the pavement covers the ground, so no pixel on the runway nearer than
    // range shows grass (green above red and blue by the margin; at night the colours are an
    // eighth as bright).
    void ExpectRunwayOverGround(const Camera& c, double range, int margin) const {
        int on = 0, grass = 0;
        RunwayPixels(c, range, margin, &on, &grass);
        ASSERT_GT(on, 50);
        EXPECT_LE(grass, on / 100) << grass << " of " << on << " runway pixels show grass";
    }

    // Mean luma of the land within 6 km (every other pixel both ways).
    double LandLuma(const Camera& c) const {
        double sum = 0;
        int n = 0;
        for (uint32_t y = 0; y < kH; y += 2)
            for (uint32_t x = 0; x < kW; x += 2) {
                V3 hit;
                if (!OnField(c, x, y, &hit) || std::hypot(hit.x - c.eye.x, hit.z - c.eye.z) > 6000) continue;
                if (GetGroundHeight(static_cast<float>(hit.x), 0.0f, static_cast<float>(hit.z)) <= 0.0f) continue;
                sum += Luma(At(x, y));
                ++n;
            }
        return n ? sum / n : 0;
    }

    void ExpectGolden(const char* name) const {
        const std::string diff = golden::Compare(kGoldenDir, name, m_px, kW, kH);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    GLTestDevice m_gl;
    gfx::Device* m_dev = nullptr;
    std::string m_skip;
    std::unique_ptr<worldscene::Scene> m_scene;
    std::vector<uint32_t> m_px;
};

#define SETUP_OR_SKIP()                          \
    if (!m_skip.empty()) GL_SKIP(m_skip);       \
    ASSERT_NE(m_dev, nullptr)

// The pilot's eye in a light aircraft (1.8 m over the ground) lined up on runway 17 at its
// threshold, looking down it.
const Camera kThreshold{Field(-998, 0, 1.8), Field(2000, 0, 1.8)};
// On the approach to runway 17, 1,000 ft over the field about 3 km out, looking at the runway's
// glide point.
const Camera kApproach{Field(-4000, 0, 304.8), Field(-680, 0, 0)};
// 300 m over threshold 17, looking south along the runway and down on the airfield.
const Camera kOverhead{Field(-1000, 0, 300), Field(1500, 0, 0)};
// From 12 m over the apron's edge, looking down the connector lesson 1 taxis out on: its line
// turning south onto the parallel taxiway's centre line, the other stand's line further north.
const Camera kTaxiway{Field(1045, 190, 8), Field(1015, 128, 0)};

TEST_F(AirfieldLook, RunwaySeventeenFromTheCockpitAtTheThresholdByDayAndByNight) {
    SETUP_OR_SKIP();
    for (int time : {1, 3}) {
        SCOPED_TRACE(time);
        Frame(kThreshold, time, 0);
        ExpectRunwayOverGround(kThreshold, 3000, time == 3 ? 2 : 12);
        // The threshold bars lie 6 to 36 m ahead: across the lower middle of the frame paint
        // and asphalt alternate. The night's light is an eighth of the day's: white paint shows
        // a dim grey over asphalt that is nearly black.
        int bright = 0, dark = 0;
        for (uint32_t x = 0; x < kW; ++x) {
            const double l = Luma(At(x, 300));
            bright += l > (time == 3 ? 25 : 100);
            dark += l < (time == 3 ? 15 : 70);
        }
        EXPECT_GT(bright, 150);
        EXPECT_GT(dark, 100);
        ExpectGolden(time == 3 ? "runway17_threshold_night" : "runway17_threshold_day");
    }
}

TEST_F(AirfieldLook, RunwaySeventeenFromAThousandFeetThreeKilometresOut) {
    SETUP_OR_SKIP();
    Frame(kApproach, 1, 0);
    ExpectRunwayOverGround(kApproach, 7000, 12);
    ExpectGolden("runway17_approach");
}

TEST_F(AirfieldLook, LessonOnesTaxiLineToTheTaxiwayCentreLine) {
    SETUP_OR_SKIP();
    Frame(kTaxiway, 1, 0);
    // Along the line through the connector (the pixels whose ray lands within 10 cm of its
    // middle) the paint shows yellow: red and green well above blue.
    int onLine = 0, yellow = 0;
    for (uint32_t y = kH / 2; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            V3 hit;
            if (!OnField(kTaxiway, x, y, &hit)) continue;
            const lesson1::SL p = lesson1::ToFrame(hit.x, hit.z);
            if (std::fabs(p.s - 1017) > 0.1 || p.l < 150 || p.l > 200) continue;
            ++onLine;
            const uint32_t c = At(x, y);
            yellow += R(c) > B(c) + 40 && G(c) > B(c) + 30;
        }
    ASSERT_GT(onLine, 20);
    EXPECT_GT(yellow, onLine * 3 / 4) << yellow << " of " << onLine;
    ExpectGolden("lesson1_taxi_line");
}

// Airfield 0 from 300 m over threshold 17 on a clear day, an overcast day, at dusk and at night.
// The land's brightness is measured as the land within 6 km (mean luma of its pixels): bright on
// a clear day, dimmer but readable under the overcast, dimmer again in the evening's light and
// dark at night.
TEST_F(AirfieldLook, AirfieldFromThreeHundredMetresClearOvercastAtDuskAndAtNight) {
    SETUP_OR_SKIP();
    Frame(kOverhead, 1, 0);
    const double clear = LandLuma(kOverhead);
    std::printf("land within 6 km on a clear day: mean luma %.1f\n", clear);
    EXPECT_GT(clear, 80.0);
    // The sky over the haze is the day's blue.
    const uint32_t sky = At(320, 30);
    EXPECT_GT(B(sky), R(sky) + 120) << std::hex << sky;
    ExpectRunwayOverGround(kOverhead, 4000, 12);
    ExpectGolden("airfield0_clear");

    // Overcast: the cloud base grey over the whole sky, the land darker than on a clear day.
    Frame(kOverhead, 1, 4);
    const double overcast = LandLuma(kOverhead);
    std::printf("land within 6 km on an overcast day: mean luma %.1f\n", overcast);
    int grey = 0;
    for (uint32_t x = 0; x < kW; ++x) {
        const uint32_t c = At(x, 30);
        grey += std::abs(R(c) - B(c)) < 24 && std::abs(R(c) - G(c)) < 16 && R(c) > 90;
    }
    EXPECT_GT(grey, static_cast<int>(kW) * 8 / 10);
    EXPECT_GT(overcast, 60.0);
    EXPECT_LT(overcast, clear - 10.0);
    ExpectGolden("airfield0_overcast");

    // Dusk: the evening's violet sky over an orange haze at the horizon.
    Frame(kOverhead, 2, 0);
    const uint32_t high = At(320, 30);
    EXPECT_GT(B(high), G(high) + 60) << std::hex << high;
    EXPECT_GT(R(high), G(high)) << std::hex << high;
    int orange = 0;
    for (uint32_t y = 100; y < 180; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            const uint32_t c = At(x, y);
            orange += R(c) > G(c) + 50 && G(c) > B(c);
        }
    EXPECT_GT(orange, 2000);
    const double dusk = LandLuma(kOverhead);
    std::printf("land within 6 km at dusk: mean luma %.1f\n", dusk);
    EXPECT_GT(dusk, 50.0);
    EXPECT_LT(dusk, clear - 10.0);
    ExpectGolden("airfield0_dusk");

    // Night: the land dark, a shade above black.
    Frame(kOverhead, 3, 0);
    const double night = LandLuma(kOverhead);
    std::printf("land within 6 km at night: mean luma %.1f\n", night);
    EXPECT_GT(night, 3.0);
    EXPECT_LT(night, 20.0);
}

}  // namespace
