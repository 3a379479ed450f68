// The panel on the OpenGL device with the painted panel texture, compared with golden
// pictures: the four layouts at one aircraft state, and the attitude indicator at level
// flight, +30 degrees of pitch and 45 degrees of bank; and the generator's painting of the
// panel's draws (the tutorial's pictures of the cockpit) against the device's own picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "aircraft/plane.h"
#include "engine/graph/graph_man.h"
#include "engine/tex/tex_man.h"
#include "flight/plane_flight_model.h"
#include "panel/gauge_attitude.h"
#include "panel/gauge_heading.h"
#include "panel/inst_panel.h"
#include "panel/panel_aircraft.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/files.h"
#include "tests/panel/golden.h"
#include "tests/support/gl_test_device.h"
#include "tools/worldgen/panel_art.h"
#include "tools/worldgen/panel_picture.h"
#include "world/area.h"
#include "world/runway.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

class PanelPixels : public ::testing::Test {
protected:
    // A graphics manager of 640 x 480 on the device (which it then owns), its textures read
    // from the program folder's data.
    static CGraphMan* GraphOn(gfx::Device* dev) {
        auto* graph = new CGraphMan;
        graph->m_rcClient.right = 640;
        graph->m_rcClient.bottom = 480;
        graph->m_pd3dDevice = dev;
        graph->m_pTexMan = new CTexMan;
        graph->m_pTexMan->Create(16);
        graph->m_pTexMan->m_szDir = "Media\\DATA\\";
        return graph;
    }
    std::string Open() {
        if (std::string why = m_gl.Open("panel pixels", 640, 480); !why.empty()) return why;
        gfx::Device* dev = m_gl.TakeDevice();
        m_dir = std::filesystem::temp_directory_path() / ("torvane_panel_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "Media" / "DATA");
        plat::SetProgramDir(m_dir.string() + "/");
        g_pGraphMan = GraphOn(dev);
        const std::vector<uint8_t> tga =
            worldgen::EncodeTga(worldgen::ArgbImage(worldgen::PaintPanelTexture(), worldgen::kPanelArtSize, worldgen::kPanelArtSize));
        std::ofstream(m_dir / "Media" / "DATA" / "INST_PNL.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
        if (g_pGraphMan->m_pTexMan->NewLoad("INST_PNL.tga") != 1) return "the panel texture did not load";
        m_SavedPoints = g_AirportPoints;
        m_SavedRunways = g_RunwayTable;
        // The target airfield 20 degrees to the right; an ILS runway ahead, slightly left and high.
        g_AirportPoints.vPoint[0] = CVec3(static_cast<float>(20000 * std::sin(20 * kDeg)), 0, static_cast<float>(20000 * std::cos(20 * kDeg)));
        g_RunwayTable = CRunwayTable();
        g_RunwayTable.iCount = 1;
        g_RunwayTable.bHasIls[0] = 1;
        g_RunwayTable.vCoursePoint[0] = CVec3(0, 0, 0);
        g_RunwayTable.vCourseDir[0] = CVec3(0, 0, 1);
        g_RunwayTable.vGlidePoint[0] = CVec3(0, 0, 500);
        g_pPanelAircraft = &m_Plane;
        g_iPanelBlinkCounter = 0;
        g_iCompactBlinkCounter = 0;
        return "";
    }
    void TearDown() override {
        m_Plane.m_InstPanel.Release();
        delete m_Plane.m_pFlightModel;
        m_Plane.m_pFlightModel = nullptr;
        g_pPanelAircraft = nullptr;
        if (g_pGraphMan != nullptr) {
            g_AirportPoints = m_SavedPoints;
            g_RunwayTable = m_SavedRunways;
        }
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
        plat::SetProgramDir("");
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }
    // The fixed aircraft state of the layout pictures: climbing through 2,480 ft at 142 kt on
    // a heading of 047, banked 10 degrees right, gear travelling up, flaps at the first step.
    CInstPanel& Fly(int kind) {
        m_Plane.m_iPlaneType = kind;
        const bool jet = kind == 2 || kind == 5 || kind == 8 || kind == 11 || kind == 14;
        m_Plane.m_InstPanel.m_iDialRed = 0;
        m_Plane.m_InstPanel.m_iDialGreen = 255;
        m_Plane.m_InstPanel.m_iDialBlue = 0;
        CInstPanel& panel = m_Plane.m_InstPanel;
        panel.Create(jet ? 1 : 0);
        m_Plane.m_pFlightModel = new CPlaneFlightModel;
        for (int i = 0; i < 4; ++i) m_Plane.m_pFlightModel->m_Engines.m_Engine[i].dSpool = 0.82 - 0.04 * i;
        m_Plane.m_ControlState.m_Frame.bEnginesOn = 1;
        m_Plane.m_ControlState.SetFlapLever(2);
        m_Plane.m_vPos = CVec3(-120, 300, 6000);
        m_Plane.m_vForward = CVec3(0, 0, 1);
        panel.SetAirspeed(142.6f);
        panel.SetAltitude(2480.0f);
        panel.SetVerticalSpeed(1200.0f);
        panel.SetThrustBarsValue(0.85f);
        panel.m_iGearLamp = 3;
        panel.m_pAttitude->m_fRoll = static_cast<float>(10 * kDeg);
        panel.m_pAttitude->SetPitch(static_cast<float>(5 * kDeg));
        panel.m_pHeading->Update(static_cast<float>(42.3 * kDeg));
        return panel;
    }
    // Draws one frame of the panel over a plain sky-coloured background and reads it back.
    static void DrawOverTheSky(CInstPanel& panel, std::vector<uint32_t>* px, uint32_t* w, uint32_t* h) {
        gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
        dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF5F7F9Fu, 1.0f, 0);
        dev->BeginScene();
        panel.Render();
        dev->EndScene();
        ASSERT_TRUE(dev->ReadPixels(px, w, h));
    }
    // Draws one frame over a plain sky-coloured background and compares it.
    void Frame(CInstPanel& panel, const std::string& golden) {
        gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
        std::vector<uint32_t> px;
        uint32_t w = 0, h = 0;
        ASSERT_NO_FATAL_FAILURE(DrawOverTheSky(panel, &px, &w, &h));
        const GoldenResult r = CompareGolden(golden, px, w, h);
        EXPECT_TRUE(r.ok) << r.message;
        dev->Present();
    }

    GLTestDevice m_gl;
    std::filesystem::path m_dir;
    CObjPlane m_Plane;
    CAirportPoints m_SavedPoints;
    CRunwayTable m_SavedRunways;
};

#define OPEN_OR_SKIP()                                  \
    do {                                                \
        const std::string why = Open();                 \
        if (!why.empty()) GL_SKIP(why);          \
    } while (0)

TEST_F(PanelPixels, AnalogCockpit) {
    OPEN_OR_SKIP();
    CInstPanel& panel = Fly(1);
    panel.m_iLayout = PANEL_LAYOUT_ANALOG;
    Frame(panel, "analog_cockpit");
}

TEST_F(PanelPixels, GlassCockpit) {
    OPEN_OR_SKIP();
    CInstPanel& panel = Fly(2);
    panel.m_iLayout = PANEL_LAYOUT_GLASS;
    m_Plane.m_ControlState.SetSpoiler(0.5f);
    Frame(panel, "glass_cockpit");
}

TEST_F(PanelPixels, AnalogCompact) {
    OPEN_OR_SKIP();
    CInstPanel& panel = Fly(1);
    panel.m_iLayout = PANEL_LAYOUT_ANALOG_COMPACT;
    Frame(panel, "analog_compact");
}

TEST_F(PanelPixels, GlassCompact) {
    OPEN_OR_SKIP();
    CInstPanel& panel = Fly(2);
    panel.m_iLayout = PANEL_LAYOUT_GLASS_COMPACT;
    m_Plane.m_ControlState.SetSpoiler(0.5f);
    Frame(panel, "glass_compact");
}

// The tutorial's pictures of the panel are the panel's own draws, recorded on the null device
// and painted by the generator as the device draws them: for both cockpits, the painting and
// the OpenGL picture of the same panel differ by no more than filtering and rounding.
TEST_F(PanelPixels, TheGeneratorPaintsThePanelAsTheDeviceDrawsIt) {
    OPEN_OR_SKIP();
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind == 1 ? "analog" : "glass");
        // The device's picture.
        g_iPanelBlinkCounter = 0;
        CInstPanel& panel = Fly(kind);
        if (kind == 2) m_Plane.m_ControlState.SetSpoiler(0.5f);
        gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
        std::vector<uint32_t> px;
        uint32_t w = 0, h = 0;
        ASSERT_NO_FATAL_FAILURE(DrawOverTheSky(panel, &px, &w, &h));
        dev->Present();
        ASSERT_EQ(w, 640u);
        ASSERT_EQ(h, 480u);
        panel.Release();
        delete m_Plane.m_pFlightModel;
        m_Plane.m_pFlightModel = nullptr;

        // The same panel on a null device of its own, its draws painted.
        CGraphMan* gl = g_pGraphMan;
        gfx::PresentParameters pp;
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        gfx::HRESULT hr = 0;
        gfx::Device* null = gfx::Device::CreateForWindow(nullptr, pp, &hr);
        ASSERT_NE(null, nullptr);
        null->GetRecorder()->StartRecording();
        g_pGraphMan = GraphOn(null);
        ASSERT_EQ(g_pGraphMan->m_pTexMan->NewLoad("INST_PNL.tga"), 1);
        g_iPanelBlinkCounter = 0;
        CInstPanel& again = Fly(kind);
        again.Render();
        std::vector<const gfx::RecordedDraw*> draws;
        for (const gfx::RecordedDraw& d : null->GetRecorder()->draws) draws.push_back(&d);
        worldgen::Image img(640, 480, 0x5F7F9FFFu);
        std::string why;
        const bool painted = worldgen::PaintDraws(draws, img, &why);
        again.Release();
        delete m_Plane.m_pFlightModel;
        m_Plane.m_pFlightModel = nullptr;
        delete g_pGraphMan;
        g_pGraphMan = gl;
        ASSERT_TRUE(painted) << why;

        long long total = 0;
        int far = 0;
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < 640; ++x) {
                const uint32_t c = px[y * 640 + x];
                const uint8_t* p = img.At(static_cast<int>(x), static_cast<int>(y));
                const int d[3] = {std::abs(static_cast<int>((c >> 16) & 255) - p[0]), std::abs(static_cast<int>((c >> 8) & 255) - p[1]),
                                  std::abs(static_cast<int>(c & 255) - p[2])};
                total += d[0] + d[1] + d[2];
                if (std::max({d[0], d[1], d[2]}) > 64) ++far;
            }
        const double mean = static_cast<double>(total) / (640.0 * 480.0 * 3.0);
        EXPECT_LT(mean, 0.5) << "mean difference per channel";
        EXPECT_LT(far, 150) << "pixels far from the device's";
        if (HasFailure()) {
            const std::vector<uint8_t> png = worldgen::EncodePng(img);
            std::ofstream(std::filesystem::temp_directory_path() / ("torvane_painted_panel_" + std::to_string(kind) + ".png"),
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
}

// The attitude indicator alone, in each variant, at the three attitudes.
TEST_F(PanelPixels, AttitudeIndicator) {
    OPEN_OR_SKIP();
    struct Case {
        const char* name;
        double pitch, roll;
    };
    const Case attitudes[] = {{"level", 0, 0}, {"pitch30", 30, 0}, {"bank45", 0, 45}};
    for (int kind : {0, 1}) {
        CGaugeAttitude a(kind);
        a.m_iX = 194;
        a.m_iY = 293;
        a.Create();
        for (const Case& c : attitudes) {
            for (int compact : {0, 1}) {
                if (kind == 1 && compact == 1) continue;   // the compact variant is the same on both panels
                a.SetPitch(static_cast<float>(c.pitch * kDeg));
                a.m_fRoll = static_cast<float>(c.roll * kDeg);
                gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
                dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF5F7F9Fu, 1.0f, 0);
                dev->BeginScene();
                a.Render(compact);
                dev->EndScene();
                std::vector<uint32_t> px;
                uint32_t w = 0, h = 0;
                ASSERT_TRUE(dev->ReadPixels(&px, &w, &h));
                const std::string variant = compact ? "compact" : (kind == 0 ? "round" : "rect");
                const GoldenResult r = CompareGolden("attitude_" + variant + "_" + c.name, px, w, h);
                EXPECT_TRUE(r.ok) << r.message;
                dev->Present();
            }
        }
    }
}

}  // namespace
