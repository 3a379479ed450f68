// The panel on the OpenGL device with the painted panel texture, compared with golden
// pictures: the four layouts at one aircraft state, and the attitude indicator at level
// flight, +30 degrees of pitch and 45 degrees of bank.
#include <gtest/gtest.h>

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
#include "platform/sys/files.h"
#include "tests/panel/golden.h"
#include "tests/support/gl_test_device.h"
#include "tools/worldgen/panel_art.h"
#include "world/area.h"
#include "world/runway.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

class PanelPixels : public ::testing::Test {
protected:
    std::string Open() {
        if (std::string why = m_gl.Open("panel pixels", 640, 480); !why.empty()) return why;
        gfx::Device* dev = m_gl.TakeDevice();
        m_dir = std::filesystem::temp_directory_path() / ("torvane_panel_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "Media" / "DATA");
        plat::SetProgramDir(m_dir.string() + "/");
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_rcClient.right = 640;
        g_pGraphMan->m_rcClient.bottom = 480;
        g_pGraphMan->m_pd3dDevice = dev;
        g_pGraphMan->m_pTexMan = new CTexMan;
        g_pGraphMan->m_pTexMan->Create(16);
        g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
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
    // Draws one frame over a plain sky-coloured background and compares it.
    void Frame(CInstPanel& panel, const std::string& golden) {
        gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
        dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF5F7F9Fu, 1.0f, 0);
        dev->BeginScene();
        panel.Render();
        dev->EndScene();
        std::vector<uint32_t> px;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(dev->ReadPixels(&px, &w, &h));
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
