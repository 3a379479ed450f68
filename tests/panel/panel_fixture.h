// A graphics manager on the null device with a 640 x 480 client, and a current aircraft whose
// members the tests fill as the aircraft's update would: the panel's whole input.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "aircraft/plane.h"
#include "engine/sprite/sprite.h"
#include "flight/plane_flight_model.h"
#include "panel/inst_panel.h"
#include "panel/panel_aircraft.h"
#include "tests/tex/graph_fixture.h"
#include "world/area.h"
#include "world/runway.h"

class PanelFixture : public GraphFixture {
public:
    // Texel origin of a sprite in texels.
    static int U(const CgmSprite& s) { return static_cast<int>(std::lround(s.m_fU0 * 512.0f)); }
    static int V(const CgmSprite& s) { return static_cast<int>(std::lround(s.m_fV0 * 512.0f)); }

protected:
    void SetUp() override {
        GraphFixture::SetUp();
        SetClient(640, 480);
        g_pPanelAircraft = &m_Plane;
        g_iPanelBlinkCounter = 0;
        g_iCompactBlinkCounter = 0;
        m_SavedPoints = g_AirportPoints;
        m_SavedRunways = g_RunwayTable;
        g_RunwayTable = CRunwayTable();
        for (int i = 0; i < 5; ++i) g_AirportPoints.vPoint[i] = CVec3(1000.0f * static_cast<float>(i), 0.0f, 20000.0f);
        m_Plane.m_vForward = CVec3(0.0f, 0.0f, 1.0f);
    }
    void TearDown() override {
        m_Plane.m_InstPanel.Release();
        delete m_Plane.m_pFlightModel;
        m_Plane.m_pFlightModel = nullptr;
        g_pPanelAircraft = nullptr;
        g_AirportPoints = m_SavedPoints;
        g_RunwayTable = m_SavedRunways;
        GraphFixture::TearDown();
    }
    // The aircraft as LoadModel leaves it: its kind, equipment and panel.
    CInstPanel& MakePanel(int kind) {
        m_Plane.m_iPlaneType = kind;
        const bool jet = kind == 2 || kind == 5 || kind == 8 || kind == 11 || kind == 14;
        m_Plane.m_bRetractableGear = (kind == 3 || kind == 9) ? 0 : 1;
        m_Plane.m_InstPanel.m_iDialRed = 0;
        m_Plane.m_InstPanel.m_iDialGreen = 255;
        m_Plane.m_InstPanel.m_iDialBlue = 0;
        m_Plane.m_InstPanel.Create(jet ? 1 : 0);
        return m_Plane.m_InstPanel;
    }
    CPlaneFlightModel* Model() {
        if (m_Plane.m_pFlightModel == nullptr) m_Plane.m_pFlightModel = new CPlaneFlightModel;
        return m_Plane.m_pFlightModel;
    }
    // The four vertices a sprite's buffer holds now (rotations included).
    static std::array<SpriteVertex, 4> Vertices(const CgmSprite* s) {
        std::array<SpriteVertex, 4> v{};
        EXPECT_NE(s->m_pVB, nullptr);
        if (s->m_pVB == nullptr) return v;
        uint8_t* data = nullptr;
        EXPECT_EQ(s->m_pVB->m_pVertexBuffer->Lock(0, 0, &data, 0), gfx::OK);
        std::memcpy(v.data(), data, sizeof(SpriteVertex) * 4);
        s->m_pVB->m_pVertexBuffer->Unlock();
        return v;
    }
    // The angle in degrees by which a sprite's quad is turned (its top edge's direction).
    static double TurnDegrees(const CgmSprite* s) {
        const auto v = Vertices(s);
        return std::atan2(static_cast<double>(v[2].y - v[1].y), static_cast<double>(v[2].x - v[1].x)) * 180.0 / M_PI;
    }
    CObjPlane m_Plane;
    CAirportPoints m_SavedPoints;
    CRunwayTable m_SavedRunways;
};

// Angles compared modulo whole turns.
inline double WrapDegrees(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180.0) a -= 360.0;
    if (a <= -180.0) a += 360.0;
    return a;
}
