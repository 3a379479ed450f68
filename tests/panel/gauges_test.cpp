// The gauges' numbers: needle and pointer angles, tape rows, the heading read-out and bearing
// mark, thrust bars, lamps, the vertical-speed indication, the horizon split and the ILS bars.
#include <cmath>
#include <limits>

#include "panel/gauge_airspeed.h"
#include "panel/gauge_altimeter.h"
#include "panel/gauge_attitude.h"
#include "panel/gauge_heading.h"
#include "panel/gauge_ils.h"
#include "panel/gauge_thrust.h"
#include "tests/panel/panel_fixture.h"

namespace {

// NaN and the infinities feed the rejection paths of ShownHeading, Update and the ILS position.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The gauges take angles in radians, while cases are written in degrees and scaled by this.
constexpr double kDeg = M_PI / 180.0;

class Gauges : public PanelFixture {
public:
protected:
    // The vertices of a horizon buffer as written.
    static std::vector<SpriteVertex> BufferVertices(const CgmVB* vb, int count) {
        // count must not exceed what the buffer holds: four for a two-triangle quad, two for a
        // line, and the primitive count plus two for a fan.
        std::vector<SpriteVertex> v(static_cast<size_t>(count));
        uint8_t* data = nullptr;
        // Offset and size 0 lock the whole buffer, and only the first count vertices are copied
        // before Unlock.
        EXPECT_EQ(vb->m_pVertexBuffer->Lock(0, 0, &data, 0), gfx::OK);
        std::memcpy(v.data(), data, sizeof(SpriteVertex) * v.size());
        vb->m_pVertexBuffer->Unlock();
        return v;
    }
};

TEST_F(Gauges, AirspeedNeedleFollowsItsNonLinearScale) {
    CInstPanel& panel = MakePanel(3);
    struct Case {
        float knots, degrees;
    };
    // The scale is 0.9 degrees a knot up to 40 knots and 1.8 beyond, stopping at 324. So 100 kn is
    // 36 + 60 × 1.8 = 144, 200 kn is 324 and 250 stays there, while -10 kn continues the low slope
    // to -9.
    const Case cases[] = {{0, 0}, {20, 18}, {40, 36}, {100, 144}, {200, 324}, {250, 324}, {-10, -9}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CGaugeAirspeed::NeedleAngle(c.knots), c.degrees, 1e-3) << c.knots;
        panel.SetAirspeed(c.knots);
        panel.Render();
        // The needle is read after Render. WrapDegrees folds the difference, so 324 and -36
        // compare equal.
        EXPECT_NEAR(WrapDegrees(TurnDegrees(panel.m_pAirspeed->m_pNeedle) - c.degrees), 0.0, 0.05) << c.knots;
    }
}

TEST_F(Gauges, AirspeedTapeRowsAtZeroAndAt123Knots) {
    CInstPanel& panel = MakePanel(5);
    CGaugeAirspeed* a = panel.m_pAirspeed;
    panel.SetAirspeed(0.0f);
    panel.Render();
    EXPECT_TRUE(a->m_pMajorTick[0]->m_bVisible);
    // At 0 kn the 0 row sits at 349 and rows step 14 px per 5 knots, which is 2.8 px a knot. Rows
    // 7 to 10 are the ones below the base row, and here they stay hidden.
    EXPECT_FLOAT_EQ(a->m_pMajorTick[0]->m_fY, 349.0f);
    EXPECT_EQ(a->m_pScaleLabel[0]->m_iValue, 0);
    EXPECT_TRUE(a->m_pMinorTick[1]->m_bVisible);
    EXPECT_FLOAT_EQ(a->m_pMinorTick[1]->m_fY, 335.0f);
    for (int i = 7; i <= 10; ++i) {
        EXPECT_FALSE(a->m_pMinorTick[i]->m_bVisible) << i;
        EXPECT_FALSE(a->m_pMajorTick[i]->m_bVisible) << i;
    }
    panel.SetAirspeed(123.4f);
    panel.Render();
    // At 123.4 kn the base row is 120, moved down 3.4 × 2.8 = 9.52 px to 358.52. Rows 1 to 6 count
    // up from it (row 2 is 130 at 330.52) and rows 7 to 10 count down (row 8 is 110 at 386.52).
    // Even rows are the major ticks.
    EXPECT_NEAR(a->m_pMajorTick[0]->m_fY, 358.52f, 1e-3);
    EXPECT_EQ(a->m_pScaleLabel[0]->m_iValue, 120);
    EXPECT_NEAR(a->m_pMinorTick[1]->m_fY, 344.52f, 1e-3);
    EXPECT_NEAR(a->m_pMajorTick[2]->m_fY, 330.52f, 1e-3);
    EXPECT_NEAR(a->m_pMinorTick[7]->m_fY, 372.52f, 1e-3);
    EXPECT_NEAR(a->m_pMajorTick[8]->m_fY, 386.52f, 1e-3);
    EXPECT_EQ(a->m_pScaleLabel[8]->m_iValue, 110);
    // The tape read-out truncates 123.4 to 123.
    EXPECT_EQ(a->m_pTapeReadout->m_iValue, 123);
}

TEST_F(Gauges, AltimeterPointersAndTape) {
    float d10k, d1k, d100k;
    // d100k is 12345 × 0.0036 = 44.44, and d10k is 12345 × 0.036 = 444.42 less one turn, giving
    // 84.42. d1k comes back past a full turn, so it is compared modulo 360, where 12345 × 0.36 =
    // 4444.2 gives 124.2.
    CGaugeAltimeter::PointerAngles(12345.0f, &d10k, &d1k, &d100k);
    EXPECT_NEAR(d10k, 84.42, 0.01);
    EXPECT_NEAR(d1k, 3724.2, 0.05);
    EXPECT_NEAR(std::fmod(d1k, 360.0f), 124.2, 0.05);
    EXPECT_NEAR(d100k, 44.44, 0.01);

    CInstPanel& analog = MakePanel(0);
    analog.SetAltitude(12345.0f);
    analog.Render();
    EXPECT_NEAR(WrapDegrees(TurnDegrees(analog.m_pAltimeter->m_pPointer1k) - 124.2), 0.0, 0.05);
    EXPECT_NEAR(WrapDegrees(TurnDegrees(analog.m_pAltimeter->m_pPointer100k) - 44.44), 0.0, 0.05);
    // Released before the next MakePanel.
    analog.Release();

    CInstPanel& glass = MakePanel(2);
    CGaugeAltimeter* alt = glass.m_pAltimeter;
    glass.SetAltitude(0.0f);
    glass.Render();
    // On the glass tape 0 ft sits at 352, with a row every 50 ft placed 15 px apart, so 0.3 px a
    // foot. Rows 8 to 10 lie below zero and stay hidden.
    EXPECT_FLOAT_EQ(alt->m_pMajorTick[0]->m_fY, 352.0f);
    EXPECT_FLOAT_EQ(alt->m_pMinorTick[1]->m_fY, 337.0f);
    for (int j = 8; j <= 10; ++j) EXPECT_FALSE(alt->m_pMajorTick[j]->m_bVisible || alt->m_pMinorTick[j]->m_bVisible);
    glass.SetAltitude(2049.9f);
    glass.Render();
    // At 2049.9 ft the base row is 2000, moved 49.9 × 0.3 = 14.97 px down to 366.97. Rows 1 and 2
    // count up by 50, and rows 8 and 10 count down to 1950 and 1850.
    EXPECT_NEAR(alt->m_pMajorTick[0]->m_fY, 366.97f, 0.01);
    EXPECT_EQ(alt->m_pScaleLabel[0]->m_iValue, 2000);
    EXPECT_EQ(alt->m_pScaleLabel[1]->m_iValue, 2050);
    EXPECT_EQ(alt->m_pScaleLabel[2]->m_iValue, 2100);
    EXPECT_EQ(alt->m_pScaleLabel[8]->m_iValue, 1950);
    EXPECT_EQ(alt->m_pScaleLabel[10]->m_iValue, 1850);
    glass.SetAltitude(123456.0f);
    glass.m_iLayout = PANEL_LAYOUT_GLASS_COMPACT;
    glass.Render();
    EXPECT_EQ(alt->m_pBoxReadout->m_iValue, 123456);   // shown as 99999
    // The first box place shows the box 9 glyph at 330, so 123456 appears as 99999 while m_iValue
    // keeps the raw value.
    EXPECT_EQ(U(alt->m_pBoxReadout->m_Digit[0]), 330);
}

TEST_F(Gauges, HeadingReadoutAroundNorth) {
    struct Case {
        double degrees;
        int shown;
    };
    // The shown heading is the heading plus 5, wrapped into 1..360 with 0 shown as 360. So 355
    // gives 360, 356 gives 361 and thus 1, -6 gives 359, and 730 wraps to 10 and gives 15. For 1e7
    // only the range is checked.
    const Case cases[] = {{0, 5}, {355, 360}, {356, 1}, {-5, 360}, {-6, 359}, {175, 180}, {730, 15}, {-725, 360}, {1e7, 0}};
    for (const Case& c : cases) {
        float deg = 0;
        int shown = -1;
        ASSERT_TRUE(CGaugeHeading::ShownHeading(static_cast<float>(c.degrees * kDeg), &deg, &shown)) << c.degrees;
        EXPECT_GE(shown, 1);
        EXPECT_LE(shown, 360);
        if (c.shown != 0) { EXPECT_EQ(shown, c.shown) << c.degrees; }
    }
    float deg = 0;
    int shown = 0;
    // Non-finite headings make ShownHeading return false.
    for (float bad : {kNaN, kInf, -kInf}) EXPECT_FALSE(CGaugeHeading::ShownHeading(bad, &deg, &shown));
}

TEST_F(Gauges, HeadingTapeRowsAndALastGoodValue) {
    CInstPanel& panel = MakePanel(0);
    CGaugeHeading* h = panel.m_pHeading;
    h->Update(static_cast<float>(7.5 * kDeg));   // shown as 12.5
    EXPECT_EQ(h->m_pReadout->m_iValue, 12);
    // 7.5 degrees shows as 12.5, and the read-out truncates it to 12. The tape uses 7.2 px per
    // degree with 12.5 at 322, so the 10 row lands at 322 - 18 = 304. Rows step 36 px per 5
    // degrees, rightward for higher headings (row 2, 20, at 376) and leftward for lower ones (row
    // 7, 360, at 232).
    EXPECT_NEAR(h->m_pTick10[0]->m_fX, 304.0f, 0.01);
    EXPECT_TRUE(h->m_pTick10[0]->m_bVisible);
    EXPECT_EQ(h->m_pTapeLabel[0]->m_iValue, 10);
    // A tape label sits 13 px left of its tick.
    EXPECT_EQ(h->m_pTapeLabel[0]->m_iX, 291);
    EXPECT_NEAR(h->m_pTick5[1]->m_fX, 340.0f, 0.01);
    EXPECT_NEAR(h->m_pTick5[6]->m_fX, 268.0f, 0.01);
    EXPECT_NEAR(h->m_pTick10[7]->m_fX, 232.0f, 0.01);
    EXPECT_EQ(h->m_pTapeLabel[7]->m_iValue, 360);
    EXPECT_NEAR(h->m_pTick10[2]->m_fX, 376.0f, 0.01);
    EXPECT_EQ(h->m_pTapeLabel[2]->m_iValue, 20);
    EXPECT_NEAR(h->m_pTick5[3]->m_fX, 412.0f, 0.01);
    // Row 1 is a 5-degree row, so its 10-degree tick stays hidden; the even rows carry the 10
    // ticks.
    EXPECT_FALSE(h->m_pTick10[1]->m_bVisible);
    // A heading that is not a number changes nothing on the dial.
    for (float bad : {kNaN, kInf}) {
        // Each bad heading leaves the read-out and tape where the last finite one put them.
        h->Update(bad);
        EXPECT_EQ(h->m_pReadout->m_iValue, 12);
        EXPECT_NEAR(h->m_pTick10[0]->m_fX, 304.0f, 0.01);
    }
}

// Just past north the read-out says 360 and the tape and rose go on from 0: the rows of 350,
// 355, 360 (0), 5 and 10 stay on the tape, nothing jumps off it.
TEST_F(Gauges, HeadingTapeAndRoseJustPastNorth) {
    CInstPanel& panel = MakePanel(2);   // a jet: the glass panel, which has the rose too
    CGaugeHeading* h = panel.m_pHeading;
    ASSERT_NE(h->m_pRoseLabel[7], nullptr);
    h->Update(static_cast<float>(-4.5 * kDeg));   // shown as 0.5
    // 0.5 truncates to 0, which is shown as 360.
    EXPECT_EQ(h->m_pReadout->m_iValue, 360);
    // -4.5 degrees shows as 0.5, which is 4.5 degrees below the 5 of the first tape test, so every
    // row sits l = 32.4 px further right than there.
    const float l = 4.5f * 7.2f;
    EXPECT_TRUE(h->m_pTick10[0]->m_bVisible);
    EXPECT_NEAR(h->m_pTick10[0]->m_fX, 286.0f + l, 0.01);
    EXPECT_EQ(h->m_pTapeLabel[0]->m_iValue, 360);
    EXPECT_TRUE(h->m_pTick5[1]->m_bVisible);
    EXPECT_NEAR(h->m_pTick5[1]->m_fX, 322.0f + l, 0.01);
    EXPECT_NEAR(h->m_pTick10[2]->m_fX, 358.0f + l, 0.01);
    EXPECT_EQ(h->m_pTapeLabel[2]->m_iValue, 10);
    EXPECT_NEAR(h->m_pTick5[6]->m_fX, 250.0f + l, 0.01);
    EXPECT_NEAR(h->m_pTick10[7]->m_fX, 214.0f + l, 0.01);
    EXPECT_EQ(h->m_pTapeLabel[7]->m_iValue, 350);
    // The rose's labels read 33 ... 36, 1 ... 4 round the top, 36 straight up.
    const int rose[8] = {33, 34, 35, 36, 1, 2, 3, 4};
    // The rose labels count in tens of degrees.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(h->m_pRoseLabel[k]->m_iValue, rose[k]) << k;
}

TEST_F(Gauges, BearingMarkArrowsAndTheTargetAirfield) {
    CInstPanel& panel = MakePanel(5);
    CGaugeHeading* h = panel.m_pHeading;
    h->Update(0.0f);
    struct Case {
        double bearing;   // degrees, negative to the left
        float markX;      // 0: mark hidden
        bool left, right;
    };
    // With heading 0 the mark sits at 328 and moves 7.2 px a degree, so -14 gives 328 - 100.8 =
    // 227.2 and 10 gives 400. -14.5 and 11 fall outside the tape and swap the mark for the left or
    // right arrow, as 170 does.
    const Case cases[] = {{0, 328, false, false}, {-14, 227.2f, false, false}, {-14.5, 0, true, false},
                          {11, 0, false, true}, {10, 400, false, false}, {170, 0, false, true}};
    for (const Case& c : cases) {
        // The target is placed 20000 units away on the bearing, x by sine and z by cosine, so
        // bearing 0 is straight ahead along +z.
        g_AirportPoints.vPoint[0] = CVec3(static_cast<float>(20000 * std::sin(c.bearing * kDeg)), 0.0f,
                                          static_cast<float>(20000 * std::cos(c.bearing * kDeg)));
        // Reset each case, so Render takes the point just written.
        h->m_iTargetAirfield = 0;
        h->Render(1);
        EXPECT_EQ(h->m_pLeftArrow->m_bVisible != 0, c.left) << c.bearing;
        EXPECT_EQ(h->m_pRightArrow->m_bVisible != 0, c.right) << c.bearing;
        EXPECT_EQ(h->m_pBearingMark->m_bVisible != 0, c.markX != 0) << c.bearing;
        if (c.markX != 0) { EXPECT_NEAR(h->m_pBearingMark->m_fX, c.markX, 0.05) << c.bearing; }
        // The rose's mark turns by the bearing and gives way to a marker past 35 degrees.
        EXPECT_EQ(h->m_pRoseMark->m_bVisible != 0, std::fabs(c.bearing) <= 35) << c.bearing;
        EXPECT_EQ(h->m_pRoseLeftMarker->m_bVisible != 0, c.bearing < -35) << c.bearing;
        EXPECT_EQ(h->m_pRoseRightMarker->m_bVisible != 0, c.bearing > 35) << c.bearing;
    }
    // A target index outside the five airfields keeps the previous target point.
    h->m_iTargetAirfield = 3;
    h->Render(1);
    // Index 3 gives a target with x 3000, and index 9 then leaves that point as it was.
    EXPECT_EQ(h->m_vTarget.x, 3000.0f);
    h->m_iTargetAirfield = 9;
    h->Render(1);
    EXPECT_EQ(h->m_vTarget.x, 3000.0f);
    // The panel's caption index is held the same way.
    panel.m_iTargetAirfield = 2;
    panel.Render();
    panel.m_iTargetAirfield = -4;
    panel.Render();
    // Only caption 2 shows, because -4 left the last valid index in place.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(panel.m_pAirfieldCaption[i]->m_bVisible != 0, i == 2) << i;
}

TEST_F(Gauges, ThrustBarsFillsMarkersAndCaptions) {
    CInstPanel& panel = MakePanel(2);   // four engines, glass
    CGaugeThrust* t = panel.m_pThrust;
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->m_iEngines, 4);
    CControlState& cs = m_Plane.m_ControlState;
    CPlaneFlightModel* model = Model();
    // Engines run at thrust 0.5 with four different spools, so each bar's fill can be read.
    cs.m_Frame.bEnginesOn = 1;
    panel.SetThrustBarsValue(0.5f);
    model->m_Engines.m_Engine[0].dSpool = 0.0;
    model->m_Engines.m_Engine[1].dSpool = 1.0;
    model->m_Engines.m_Engine[2].dSpool = 0.5;
    model->m_Engines.m_Engine[3].dSpool = 0.25;
    panel.Render();
    const int xs[4] = {528, 544, 561, 577};
    // Fill height is 80 px at full spool and scales with it (0.5 gives 40, 0.25 gives 20), yet
    // spool 0 still shows 10 px. Fills grow up from y + 87 = 383, and the marker for thrust 0.5
    // sits at 383 - 40 - 7 = 336.
    const float fills[4] = {10, 80, 40, 20};
    for (int i = 0; i < 4; ++i) {
        const CThrustBar& b = t->m_Bar[i];
        EXPECT_EQ(b.m_iX, xs[i]);
        EXPECT_EQ(b.m_iY, 296);
        EXPECT_TRUE(b.m_pFill->m_bVisible);
        EXPECT_FLOAT_EQ(b.m_pFill->m_fH, fills[i]) << i;
        EXPECT_FLOAT_EQ(b.m_pFill->m_fY, 383.0f - fills[i]) << i;
        EXPECT_FLOAT_EQ(b.m_pMarker->m_fY, 336.0f) << i;
        EXPECT_EQ(b.m_pFrame->m_iA, 102);
        EXPECT_EQ(b.m_pFrame->m_iR, 1);
    }
    EXPECT_FLOAT_EQ(t->m_Bar[1].m_pFill->m_fY, 303.0f);   // y + 7 .. y + 87
    // No caption while all run normally: every state caption stays where it was made.
    EXPECT_EQ(t->m_pCutCaption->m_fX, 516.0f);
    EXPECT_EQ(t->m_pOffCaption->m_fX, 519.0f);

    // Engine 2 maps to bar index 1, so engines are counted from 1 here.
    cs.SetEngineCut(2, 1);
    panel.Render();
    const CThrustBar& cut = t->m_Bar[1];
    EXPECT_EQ(cut.m_pFrame->m_iR, 255);
    EXPECT_EQ(cut.m_pFrame->m_iG, 132);
    EXPECT_FALSE(cut.m_pFill->m_bVisible);
    // The cut engine's marker drops to 383 - 7 = 376, the place for zero thrust.
    EXPECT_FLOAT_EQ(cut.m_pMarker->m_fY, 376.0f);
    EXPECT_TRUE(t->m_Bar[0].m_pFill->m_bVisible);
    EXPECT_EQ(t->m_pCutCaption->m_fX, 545.0f);
    EXPECT_EQ(t->m_pCaption->m_fX, 538.0f);
    // Restored, so the reverse case starts with every engine running.
    cs.SetEngineCut(2, 0);

    cs.SetReverserState(2);
    cs.SetReverse(1.0f);
    panel.Render();
    for (const CThrustBar& b : t->m_Bar) {
        EXPECT_FLOAT_EQ(b.m_pFill->m_fY, 383.0f);
        EXPECT_FLOAT_EQ(b.m_pFill->m_fH, 22.0f);
        EXPECT_EQ(b.m_pFill->m_iG, 0);
        EXPECT_EQ(b.m_pFill->m_iR, 255);
        // In reverse every bar shows a 22 px fill starting at 383, with the marker at 398.
        EXPECT_FLOAT_EQ(b.m_pMarker->m_fY, 398.0f);
    }
    EXPECT_EQ(t->m_pReverseCaption->m_fX, 545.0f);
    cs.SetReverserState(0);
    cs.SetReverse(0.0f);

    // Engines are off with thrust 0.25 in the compact layout. The bars move to y 328 and the fills
    // hide, while the marker still follows thrust: 328 + 87 - 0.25 × 80 - 7 = 388.
    cs.m_Frame.bEnginesOn = 0;
    panel.SetThrustBarsValue(0.25f);
    panel.m_iLayout = PANEL_LAYOUT_GLASS_COMPACT;
    panel.Render();
    const int compactXs[4] = {527, 544, 561, 577};
    for (int i = 0; i < 4; ++i) {
        const CThrustBar& b = t->m_Bar[i];
        EXPECT_EQ(b.m_iX, compactXs[i]);
        EXPECT_EQ(b.m_iY, 328);
        EXPECT_FALSE(b.m_pFill->m_bVisible);
        EXPECT_FLOAT_EQ(b.m_pMarker->m_fY, 415.0f - 20.0f - 7.0f);
    }
    EXPECT_EQ(t->m_pOffCaption->m_fX, 542.0f);
    EXPECT_EQ(t->m_pCaption->m_fY, 306.0f);
}

TEST_F(Gauges, ThrustGaugeOnlyForKnownKinds) {
    struct Case {
        int kind, engines, panelKind;
    };
    // Each kind listed gets a thrust gauge with its engine count and panel kind, while kind 15
    // gets none.
    const Case cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 4, 1}, {3, 1, 0}, {4, 2, 0}, {5, 2, 1}, {9, 1, 0}, {12, 2, 0}, {14, 4, 1}};
    for (const Case& c : cases) {
        CInstPanel& panel = MakePanel(c.kind);
        ASSERT_NE(panel.m_pThrust, nullptr) << c.kind;
        EXPECT_EQ(panel.m_pThrust->m_iEngines, c.engines) << c.kind;
        EXPECT_EQ(panel.m_pThrust->m_iPanelKind, c.panelKind) << c.kind;
        panel.Release();
    }
    CInstPanel& odd = MakePanel(15);
    EXPECT_EQ(odd.m_pThrust, nullptr);
    odd.m_iLayout = PANEL_LAYOUT_ANALOG;
    // Render returns 1 in both analog layouts even with m_pThrust null.
    EXPECT_EQ(odd.Render(), 1);   // drawn without the missing gauge
    odd.m_iLayout = PANEL_LAYOUT_ANALOG_COMPACT;
    EXPECT_EQ(odd.Render(), 1);
}

TEST_F(Gauges, GearLampsBlinkFourteenFramesLitSixteenDark) {
    CInstPanel& panel = MakePanel(0);
    panel.m_iGearLamp = 1;
    std::string cockpit, compact;
    // Each frame renders once with gear-lamp state 1, the blinking one.
    for (int frame = 1; frame <= 60; ++frame) {
        panel.m_iLayout = PANEL_LAYOUT_ANALOG;
        panel.Render();
        cockpit += panel.m_pGearDownLamp->m_bVisible ? '1' : '0';
        EXPECT_FALSE(panel.m_pGearUpLamp->m_bVisible);
    }
    for (int frame = 1; frame <= 60; ++frame) {
        panel.m_iLayout = PANEL_LAYOUT_ANALOG_COMPACT;
        panel.Render();
        compact += panel.m_pCompactGearLamp->m_bVisible ? '1' : '0';
    }
    // The cycle lasts 30 frames and starts lit. 60 frames make two whole cycles, so the compact
    // run starts where the cockpit run began and gives the same string.
    const std::string want = std::string(14, '1') + std::string(16, '0') + std::string(14, '1') + std::string(16, '0');
    EXPECT_EQ(cockpit, want);
    EXPECT_EQ(compact, want);
    // Down and up are steady and restart the cycle.
    panel.m_iLayout = PANEL_LAYOUT_ANALOG;
    panel.m_iGearLamp = 2;
    panel.Render();
    EXPECT_TRUE(panel.m_pGearUpLamp->m_bVisible);
    EXPECT_FALSE(panel.m_pGearDownLamp->m_bVisible);
    // State 2 lights the up lamp and leaves the counter at 0, and the next render in state 3
    // leaves it at 1.
    EXPECT_EQ(g_iPanelBlinkCounter, 0);
    panel.m_iGearLamp = 3;
    panel.Render();
    EXPECT_TRUE(panel.m_pGearUpLamp->m_bVisible);
    EXPECT_EQ(g_iPanelBlinkCounter, 1);
}

TEST_F(Gauges, FlapGroupsLabelsAndPictures) {
    // Lever positions group in pairs, 1-2, 3-4 and 5-6, with 0, 7 and -1 in group 0.
    const int groups[] = {0, 1, 1, 2, 2, 3, 3, 0, 0};
    for (int lever = 0; lever <= 7; ++lever) EXPECT_EQ(CInstPanel::FlapGroup(lever), groups[lever]) << lever;
    EXPECT_EQ(CInstPanel::FlapGroup(-1), 0);
    CInstPanel& panel = MakePanel(5);
    struct Case {
        int lever, labelU, labelW, picture, compactLabel;
    };
    // picture and compactLabel name the single compact picture and label expected to be visible,
    // -1 for none. Lever 9 falls outside the groups and shows what lever 0 shows.
    const Case cases[] = {{0, 61, 26, -1, -1}, {2, 102, 18, 0, 1}, {3, 140, 27, 1, 3}, {6, 169, 24, 2, 4}, {9, 61, 26, -1, -1}};
    for (const Case& c : cases) {
        m_Plane.m_ControlState.SetFlapLever(c.lever);
        panel.m_iLayout = PANEL_LAYOUT_GLASS;
        panel.Render();
        EXPECT_EQ(U(*panel.m_pFlapLabel), c.labelU) << c.lever;
        EXPECT_EQ(panel.m_pFlapLabel->m_fW, static_cast<float>(c.labelW)) << c.lever;
        panel.m_iLayout = PANEL_LAYOUT_GLASS_COMPACT;
        panel.Render();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(panel.m_pCompactFlapPicture[i]->m_bVisible != 0, i == c.picture) << c.lever;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(panel.m_pCompactFlapLabel[i]->m_bVisible != 0, i == c.compactLabel) << c.lever;
    }
}

TEST_F(Gauges, VerticalSpeedNeedleAndBar) {
    CInstPanel& analog = MakePanel(3);
    struct NeedleCase {
        float fpm, degrees;
    };
    // The needle turns 0.036 degrees per foot a minute from -90 at zero, so 2000 gives -90 + 72 =
    // -18 and -4000 gives -90 - 144 = -234.
    for (const NeedleCase& c : {NeedleCase{0, -90}, NeedleCase{2000, -18}, NeedleCase{5000, 54}, NeedleCase{-4000, -234}}) {
        analog.SetVerticalSpeed(c.fpm);
        analog.Render();
        EXPECT_NEAR(WrapDegrees(TurnDegrees(analog.m_pVsiNeedle) - c.degrees), 0.0, 0.05) << c.fpm;
    }
    analog.Release();
    CInstPanel& glass = MakePanel(5);
    struct BarCase {
        int layout;
        float fpm;
        bool shown;
        float x, y, h;
    };
    // The glass bar's zero line is y 330. Climbs draw upward from it, with 4000 fpm reaching 48 px
    // at y 282 and 5000 held at that height, while -2000 draws 24 px down from 330. That is 12 px
    // per 1000 fpm. The compact zero line is 387, and a zero rate hides the bar.
    const BarCase cases[] = {
        {PANEL_LAYOUT_GLASS, 0, false, 0, 0, 0},         {PANEL_LAYOUT_GLASS, 5000, true, 269, 282, 48},
        {PANEL_LAYOUT_GLASS, 4000, true, 269, 282, 48},  {PANEL_LAYOUT_GLASS, -2000, true, 270, 330, 24},
        {PANEL_LAYOUT_GLASS_COMPACT, 1000, true, 163, 375, 12}, {PANEL_LAYOUT_GLASS_COMPACT, -4000, true, 164, 387, 48},
        {PANEL_LAYOUT_GLASS_COMPACT, 0, false, 0, 0, 0},
    };
    for (const BarCase& c : cases) {
        glass.m_iLayout = c.layout;
        glass.SetVerticalSpeed(c.fpm);
        glass.Render();
        EXPECT_EQ(glass.m_pVsiBar->m_bVisible != 0, c.shown) << c.fpm;
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(glass.m_pVsiBar->m_fX, c.x) << c.fpm;
        EXPECT_FLOAT_EQ(glass.m_pVsiBar->m_fY, c.y) << c.fpm;
        EXPECT_FLOAT_EQ(glass.m_pVsiBar->m_fH, c.h) << c.fpm;
        EXPECT_FLOAT_EQ(glass.m_pVsiBar->m_fW, 6.0f);
    }
}

TEST_F(Gauges, AttitudeHorizonSplitsTheWindowAndEmptiesAMissingSide) {
    CInstPanel& panel = MakePanel(5);
    CGaugeAttitude* a = panel.m_pAttitude;
    a->SetPitch(0.0f);
    a->m_fRoll = 0.0f;
    panel.Render();
    // In level flight sky and ground are each a two-triangle quad and the horizon is one line, all
    // meeting at y 331.5.
    ASSERT_EQ(a->m_pRectSky->m_iPrimCount, 2);
    ASSERT_EQ(a->m_pRectGround->m_iPrimCount, 2);
    ASSERT_EQ(a->m_pRectLine->m_iPrimCount, 1);
    for (const SpriteVertex& v : BufferVertices(a->m_pRectSky, 4)) {
        EXPECT_LE(v.y, 331.5f);
        EXPECT_EQ(v.diffuse, 0x7F0000FFu);
    }
    for (const SpriteVertex& v : BufferVertices(a->m_pRectGround, 4)) {
        EXPECT_GE(v.y, 331.5f);
        EXPECT_EQ(v.diffuse, 0x7F7F4040u);
    }
    for (const SpriteVertex& v : BufferVertices(a->m_pRectLine, 2)) {
        EXPECT_FLOAT_EQ(v.y, 331.5f);
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
    }
    EXPECT_FLOAT_EQ(a->m_pLadder[8]->m_fY, 331.0f);   // the long mark on the centre line
    EXPECT_TRUE(a->m_pLadder[8]->m_bVisible);
    // The ladder marks shown in level flight (where, and long or short).
    auto shownMarks = [&] {
        std::vector<std::pair<int, bool>> marks;
        // The 16 ladder marks alternate long (even index) and short.
        for (int i = 0; i < 16; ++i)
            if (a->m_pLadder[i]->m_bVisible) marks.emplace_back(static_cast<int>(std::lround(a->m_pLadder[i]->m_fY)), i % 2 == 0);
        return marks;
    };
    const auto level = shownMarks();
    // Nine marks show in level flight, the top one 48 px above the centre line.
    ASSERT_EQ(level.size(), 9u);
    EXPECT_EQ(level.front().first, 331 - 48);

    // +30 degrees: the horizon falls below the window, all sky, no ground, no line.
    a->SetPitch(static_cast<float>(30 * kDeg));
    panel.Render();
    EXPECT_EQ(a->m_pRectSky->m_iPrimCount, 2);
    // A side outside the window keeps its buffer but with zero primitives, so nothing is drawn for
    // it.
    EXPECT_EQ(a->m_pRectGround->m_iPrimCount, 0);
    EXPECT_EQ(a->m_pRectLine->m_iPrimCount, 0);
    // +10 degrees: the ladder repeats every 10, so the same marks show.
    a->SetPitch(static_cast<float>(10 * kDeg));
    panel.Render();
    EXPECT_EQ(shownMarks(), level);
    EXPECT_EQ(a->m_pRectGround->m_iPrimCount, 2);
    // Ten degrees moves the horizon 22.4 px down, which is 2.24 px a degree.
    for (const SpriteVertex& v : BufferVertices(a->m_pRectLine, 2)) EXPECT_NEAR(v.y, 331.5f + 22.4f, 1e-3);

    // 30 degrees of bank turns the ladder and the roll pointer by -30.
    a->SetPitch(0.0f);
    a->m_fRoll = static_cast<float>(30 * kDeg);
    panel.Render();
    EXPECT_NEAR(TurnDegrees(a->m_pLadder[8]), -30.0, 0.05);
    EXPECT_NEAR(TurnDegrees(a->m_pRectRollPointer), -30.0, 0.05);
    const auto line = BufferVertices(a->m_pRectLine, 2);
    // The horizon line's own slope confirms the -30 turn.
    EXPECT_NEAR(std::atan2(line[1].y - line[0].y, line[1].x - line[0].x) * 180 / M_PI, -30.0, 0.1);
}

TEST_F(Gauges, AttitudeCompactViewportIsTheCompactWindow) {
    CInstPanel& panel = MakePanel(0);
    panel.m_iLayout = PANEL_LAYOUT_ANALOG_COMPACT;
    Rec()->draws.clear();
    panel.Render();
    int fans = 0;
    for (const gfx::RecordedDraw& d : Rec()->draws) {
        // Only the sky fan is counted, picked out by its first vertex colour.
        if (d.type != gfx::PT_TRIANGLEFAN || d.vertices.empty() || d.vertices[0].diffuse != 0x7F0000FFu) continue;
        ++fans;
        EXPECT_EQ(d.state.viewport.X, 48u);
        EXPECT_EQ(d.state.viewport.Y, 330u);
        EXPECT_EQ(d.state.viewport.Width, 114u);
        EXPECT_EQ(d.state.viewport.Height, 116u);
    }
    // Exactly one sky fan is drawn, clipped to the compact window's viewport.
    EXPECT_EQ(fans, 1);
}

TEST_F(Gauges, IlsBarsAndAHiddenGlideSlopeWithoutAnApproachRunway) {
    // One ILS runway is set up, with its course from the origin along +z and its glide point at z
    // 500.
    g_RunwayTable.iCount = 1;
    g_RunwayTable.bHasIls[0] = 1;
    g_RunwayTable.vCoursePoint[0] = CVec3(0, 0, 0);
    g_RunwayTable.vCourseDir[0] = CVec3(0, 0, 1);
    g_RunwayTable.vGlidePoint[0] = CVec3(0, 0, 500);
    CInstPanel& panel = MakePanel(3);
    CGaugeILS* ils = panel.m_pIls;
    struct Case {
        CVec3 pos;
        int draws;
        int locX, gsY;
    };
    // This is the sideways distance that puts a plane 3000 along the course 1.02 degrees off it,
    // as seen from the course point.
    const double off1 = 3000 * std::tan(1.02 * kDeg);
    // At (0, 100, 3000) the plane is 2500 past the glide point and atan(100/2500) = 2.29 degrees
    // up, 0.71 below the path. Three draws mean the back plate and both bars. Past the glide point
    // the glide bar drops out, and behind the course point or at NaN nothing is drawn.
    const Case cases[] = {
        {CVec3(0, 100, 3000), 3, 103, 243},                            // 0.71 deg low: 6 px
        {CVec3(static_cast<float>(off1), 100, 3000), 3, 117, 243},     // 1.02 deg off course: 14 px
        {CVec3(0, 10, 200), 2, 103, 0},                                // past the glide point
        {CVec3(0, 100, -3000), 0, 0, 0},                               // behind: no coverage
        {CVec3(kNaN, 100, 3000), 0, 0, 0},
    };
    for (const Case& c : cases) {
        m_Plane.m_vPos = c.pos;
        Rec()->draws.clear();
        // The position is set again before each Render(0).
        ils->m_iX = 67;
        ils->m_iY = 211;
        ils->Render(0);
        EXPECT_EQ(static_cast<int>(Rec()->draws.size()), c.draws) << c.pos.z;
        if (c.draws == 0) continue;
        EXPECT_EQ(ils->m_pLocBar->m_fX, static_cast<float>(c.locX)) << c.pos.z;
        if (c.draws == 3) { EXPECT_EQ(ils->m_pGsBar->m_fY, static_cast<float>(c.gsY)) << c.pos.z; }
    }
}

}  // namespace

namespace {

TEST_F(Gauges, RoundHorizonAtLevelFlightSplitsTheCircleInHalves) {
    CInstPanel& panel = MakePanel(0);
    CGaugeAttitude* a = panel.m_pAttitude;
    a->SetPitch(0.0f);
    a->m_fRoll = 0.0f;
    panel.Render();
    // A fan of n triangles holds n + 2 vertices, hence the counts passed to BufferVertices.
    const int sky = a->m_pRoundSky->m_iPrimCount, ground = a->m_pRoundGround->m_iPrimCount;
    EXPECT_GE(sky, 17);
    EXPECT_GE(ground, 17);
    EXPECT_LE(sky + ground, 37);
    // A small tolerance is allowed around the level horizon at y 353.
    for (const SpriteVertex& v : BufferVertices(a->m_pRoundSky, sky + 2)) EXPECT_LE(v.y, 353.01f);
    for (const SpriteVertex& v : BufferVertices(a->m_pRoundGround, ground + 2)) EXPECT_GE(v.y, 352.99f);
    EXPECT_EQ(a->m_pRoundLine->m_iPrimCount, 1);
}

}  // namespace

namespace {

TEST_F(Gauges, IlsGlassPointersBesideTheAttitudeDisplay) {
    g_RunwayTable.iCount = 1;
    g_RunwayTable.bHasIls[0] = 1;
    g_RunwayTable.vCoursePoint[0] = CVec3(0, 0, 0);
    g_RunwayTable.vCourseDir[0] = CVec3(0, 0, 1);
    g_RunwayTable.vGlidePoint[0] = CVec3(0, 0, 500);
    CInstPanel& panel = MakePanel(5);
    CGaugeILS* ils = panel.m_pIls;
    // 1.365 degrees above the glide point's line: a glide-path error of -1.635, half scale low.
    const double along = 3000.0;
    // x puts the plane 1.02 degrees off course as seen from the course point, 3500 along +z. y
    // puts it 1.365 degrees above the glide point over 3000.
    m_Plane.m_vPos = CVec3(static_cast<float>(3500 * std::tan(1.02 * kDeg)), static_cast<float>(along * std::tan(1.365 * kDeg)),
                           static_cast<float>(500 + along));
    Rec()->draws.clear();
    ils->Render(0);
    EXPECT_EQ(Rec()->draws.size(), 2u);   // only the two pointers
    EXPECT_NEAR(ils->m_fGlideDev, -0.5f, 0.01f);
    // Half scale low puts the glide pointer 25 px above 325.
    EXPECT_EQ(ils->m_pGsPointer->m_fY, 325.0f - 25.0f);
    EXPECT_EQ(ils->m_pGsPointer->m_fX, 133.0f);
    EXPECT_EQ(ils->m_pLocPointer->m_fX, 204.0f + 26.0f);   // 1.02 degrees: trunc(0.51 x 51.5)
    EXPECT_EQ(ils->m_pLocPointer->m_fY, 390.0f);
    // The compact layouts draw the square instrument on the glass panel too.
    Rec()->draws.clear();
    ils->m_iX = 279;
    ils->m_iY = 370;
    // Render(1) at the compact position draws the back plate and both bars, three draws, with the
    // back at m_iX.
    ils->Render(1);
    EXPECT_EQ(Rec()->draws.size(), 3u);
    EXPECT_EQ(ils->m_pBack->m_fX, 279.0f);
}

}  // namespace
