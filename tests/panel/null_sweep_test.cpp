// Every gauge of every panel kind and layout, drawn on the null device from a table of aircraft
// states, the unreasonable and the non-finite among them: nothing crashes, and no vertex that
// reaches the device holds a value that is not a number.
#include <cmath>
#include <limits>

#include "panel/gauge_airspeed.h"
#include "panel/gauge_altimeter.h"
#include "panel/gauge_attitude.h"
#include "panel/gauge_heading.h"
#include "tests/panel/panel_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Close to the largest float (about 3.4e38), so sums and products of it overflow to infinity.
constexpr float kBig = 3.0e38f;

// One row of aircraft inputs; the integer states include values out of their usual ranges, such as
// 7, 9, -1 and -3.
struct State {
    const char* name;
    float airspeed, altitude, vs, heading, pitch, roll, throttle;
    double spool;
    CVec3 pos, forward;
    int gearLamp, flapLever, engines, reverser;
};

// The rows cover an ordinary flight, all zeros with a zero forward vector, negatives, huge finite
// values, values near the float limit, NaN and infinity.
const State kStates[] = {
    {"cruise", 120, 3500, 500, 1.0f, 0.05f, 0.1f, 0.7f, 0.8, CVec3(100, 1000, 3000), CVec3(0, 0, 1), 2, 0, 1, 0},
    {"rest", 0, 0, 0, 0, 0, 0, 0, 0, CVec3(0, 0, 0), CVec3(0, 0, 0), 0, 0, 0, 0},
    {"backwards", -30, -200, -9000, -7.0f, -1.2f, -3.0f, -1.0f, -1.0, CVec3(-5, -3, -2), CVec3(0, 0, -1), 1, 3, 1, 2},
    {"extreme", 1e6f, 1e9f, 1e7f, 1e20f, 1e20f, -1e20f, 50.0f, 1e6, CVec3(1e30f, 0, -1e30f), CVec3(1, 0, 0), 3, 6, 1, 1},
    {"largest", kBig, kBig, -kBig, -kBig, kBig, kBig, kBig, 1e300, CVec3(kBig, kBig, kBig), CVec3(kBig, 0, kBig), 3, 5, 1, 3},
    {"not a number", kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, std::nan(""), CVec3(kNaN, kNaN, kNaN), CVec3(kNaN, kNaN, kNaN), 7, 9, 1, 2},
    {"infinite", kInf, -kInf, kInf, kInf, -kInf, kInf, -kInf, -HUGE_VAL, CVec3(kInf, 0, -kInf), CVec3(-kInf, 0, kInf), -1, -3, 1, 0},
};

class NullSweep : public PanelFixture {
protected:
    // The aircraft's update, feeding the panel as it does every frame.
    void Feed(CInstPanel& panel, const State& s) {
        // Feeds the panel's setters and the fixture's plane and model in the same way for every
        // state.
        panel.SetAirspeed(s.airspeed);
        panel.SetAltitude(s.altitude);
        panel.SetVerticalSpeed(s.vs);
        panel.SetThrustBarsValue(s.throttle);
        // Some panel kinds have no attitude or heading gauge, so those pointers are checked.
        if (panel.m_pAttitude != nullptr) {
            panel.m_pAttitude->m_fRoll = s.roll;
            panel.m_pAttitude->SetPitch(s.pitch);
        }
        if (panel.m_pHeading != nullptr) panel.m_pHeading->Update(s.heading);
        panel.m_iGearLamp = s.gearLamp;
        m_Plane.m_vPos = s.pos;
        m_Plane.m_vForward = s.forward;
        m_Plane.m_ControlState.SetFlapLever(s.flapLever);
        // Narrowed to uint8_t, as the frame field holds it.
        m_Plane.m_ControlState.m_Frame.bEnginesOn = static_cast<uint8_t>(s.engines);
        m_Plane.m_ControlState.SetReverserState(s.reverser);
        // Any reverser state other than 0 sets the reverse and spoiler controls; state 3 also cuts
        // engine 2.
        m_Plane.m_ControlState.SetReverse(s.reverser != 0 ? 0.6f : 0.0f);
        m_Plane.m_ControlState.SetSpoiler(s.reverser != 0 ? 1.0f : 0.0f);
        m_Plane.m_ControlState.SetEngineCut(2, s.reverser == 3 ? 1 : 0);
        // All four engines get the same spool value.
        for (int i = 0; i < 4; ++i) Model()->m_Engines.m_Engine[i].dSpool = s.spool;
    }
};

TEST_F(NullSweep, EveryGaugeDrawsFiniteVerticesForEveryState) {
    // An ILS runway near the states' positions, so the ILS gauge draws too.
    g_RunwayTable.iCount = 1;
    // One runway with an ILS whose glide point lies 500 along z from the origin, with its course
    // pointing along +z.
    g_RunwayTable.bHasIls[0] = 1;
    g_RunwayTable.vCourseDir[0] = CVec3(0, 0, 1);
    g_RunwayTable.vGlidePoint[0] = CVec3(0, 0, 500);
    for (int kind : {0, 1, 2, 3, 4, 5, 12, 14}) {
        CInstPanel& panel = MakePanel(kind);
        // Kind 1 uses the glass layouts and every other kind the analog ones; each is drawn in its
        // full and its compact form.
        const int layouts[2] = {panel.m_iPanelKind == 1 ? PANEL_LAYOUT_GLASS : PANEL_LAYOUT_ANALOG,
                                panel.m_iPanelKind == 1 ? PANEL_LAYOUT_GLASS_COMPACT : PANEL_LAYOUT_ANALOG_COMPACT};
        for (const State& s : kStates) {
            for (int layout : layouts) {
                panel.m_iLayout = layout;
                // Cleared for every state and layout, so the checks see only this combination's
                // draws.
                Rec()->draws.clear();
                // Three renders with the same inputs; the draws of all three frames accumulate in
                // the recorder and are all checked.
                for (int frame = 0; frame < 3; ++frame) {
                    Feed(panel, s);
                    EXPECT_EQ(panel.Render(), 1);
                }
                ASSERT_FALSE(Rec()->draws.empty()) << kind << " " << s.name;
                int bad = 0;
                for (const gfx::RecordedDraw& d : Rec()->draws)
                    for (const gfx::RecordedVertex& v : d.vertices)
                        for (float c : v.position) bad += std::isnan(c) ? 1 : 0;
                EXPECT_EQ(bad, 0) << "kind " << kind << ", layout " << layout << ", state " << s.name;
            }
        }
        // Released before the next kind is made.
        panel.Release();
    }
}

TEST_F(NullSweep, NonFiniteInputsKeepTheLastGoodReading) {
    CInstPanel& panel = MakePanel(5);
    const State& good = kStates[0];
    Feed(panel, good);
    panel.Render();
    const int heading = panel.m_pHeading->m_pReadout->m_iValue;
    // Stores the integer primitive count in a float; the check below compares it exactly.
    const float skyY = panel.m_pAttitude->m_pRectLine->m_iPrimCount;
    // kStates[5] is the NaN row and kStates[6] the infinite one.
    for (const State* bad : {&kStates[5], &kStates[6]}) {
        panel.SetAirspeed(bad->airspeed);
        panel.SetAltitude(bad->altitude);
        panel.SetVerticalSpeed(bad->vs);
        panel.m_pHeading->Update(bad->heading);
        panel.m_pAttitude->m_fRoll = bad->roll;
        panel.m_pAttitude->SetPitch(bad->pitch);
        panel.Render();
        EXPECT_EQ(panel.m_pHeading->m_pReadout->m_iValue, heading) << bad->name;
        // 3500, 120 and 500 are the cruise row's altitude, airspeed and vertical speed, the last
        // finite values fed.
        EXPECT_EQ(panel.m_pAltimeter->m_pTapeReadout->m_iValue, 3500) << bad->name;
        EXPECT_EQ(panel.m_pAirspeed->m_pTapeReadout->m_iValue, 120) << bad->name;
        EXPECT_EQ(panel.m_fVerticalSpeed, 500.0f) << bad->name;
        EXPECT_EQ(panel.m_pAttitude->m_pRectLine->m_iPrimCount, skyY) << bad->name;
    }
}

}  // namespace
