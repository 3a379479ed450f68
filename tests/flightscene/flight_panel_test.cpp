// The sliding bands that close over the screen while a lesson holds the aircraft.
#include <gtest/gtest.h>

#include "engine/sprite/sprite_anime.h"
#include "flightscene/flight_panel.h"
#include "tests/tex/graph_fixture.h"

namespace {

using FlightPanel = GraphFixture;

// A snapshot of what a panel shows: whether each band and the label are visible, and the bands'
// current heights and the bottom band's top edge.
struct Look {
    bool top, bottom, label;
    float topH, bottomH, bottomY;
};

// Reads the live sprites, not the panel's target sizes, so the tests can compare the animation
// with fTopH, fBottomH and fBottomY.
Look Seen(const CFlightPanel& p) {
    return {p.pTopBand->m_bVisible != 0, p.pBottomBand->m_bVisible != 0, p.pLabel->m_bVisible != 0,
            p.pTopBand->m_fH, p.pBottomBand->m_fH, p.pBottomBand->m_fY};
}

// Kinds 2, 5, 8, 11 and 14 get the taller 216 bottom band at y 264; the other listed kinds get 190
// at y 290; kinds 15 and -1 get all zeros.
TEST_F(FlightPanel, BandSizesByAircraftType) {
    struct Case {
        int type;
        float top, bottom, y;
    } cases[] = {
        {0, 102, 190, 290},  {1, 102, 190, 290},  {2, 102, 216, 264},  {3, 102, 190, 290},
        {5, 102, 216, 264},  {8, 102, 216, 264},  {11, 102, 216, 264}, {14, 102, 216, 264},
        {13, 102, 190, 290}, {15, 0, 0, 0},       {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CFlightPanel p;
        p.SetAircraftKind(c.type);
        EXPECT_EQ(p.iPlaneType, c.type);
        EXPECT_EQ(p.fTopH, c.top) << c.type;
        EXPECT_EQ(p.fBottomH, c.bottom) << c.type;
        EXPECT_EQ(p.fBottomY, c.y) << c.type;
        // Only kinds with bands are checked: 264 + 216 and 290 + 190 both give 480.
        if (c.top > 0) {
            EXPECT_EQ(c.y + c.bottom, 480.0f) << "the bottom band ends at the screen bottom";
        }
    }
}

TEST_F(FlightPanel, ClosesOnTheThirtyFirstStepThenShowsTheLabel) {
    for (int type : {3, 5}) {
        SCOPED_TRACE(type);
        CFlightPanel p;
        p.SetAircraftKind(type);
        ASSERT_EQ(p.Create(), 1);
        Look l = Seen(p);
        EXPECT_FALSE(l.top || l.bottom || l.label) << "hidden at creation";
        EXPECT_EQ(l.bottomY, p.fBottomY);
        EXPECT_EQ(l.bottomH, p.fBottomH);

        // The first closing step makes both bands visible at height 0, so it takes 31 steps in all
        // to reach the full size.
        p.Slide(1);  // the starting step: both bands shown, at nothing
        l = Seen(p);
        EXPECT_TRUE(l.top && l.bottom);
        EXPECT_EQ(l.topH, 0.0f);
        EXPECT_EQ(l.bottomH, 0.0f);
        for (int step = 2; step <= 31; ++step) {
            p.Slide(1);
            l = Seen(p);
            EXPECT_FALSE(l.label) << step;
            if (step < 31) {
                EXPECT_LT(l.topH, p.fTopH) << step;
            }
        }
        EXPECT_FLOAT_EQ(l.topH, p.fTopH);
        EXPECT_FLOAT_EQ(l.bottomH, p.fBottomH);
        EXPECT_NEAR(l.bottomY, p.fBottomY, 1e-4f);
        // The label appears only on the step after the bands reach full size, on the 32nd step
        // here.
        p.Slide(1);
        l = Seen(p);
        EXPECT_TRUE(l.label) << "the step after the bands closed";
        EXPECT_FLOAT_EQ(l.topH, p.fTopH);

        // Released: the label goes at once, the bands open over 30 steps and then hide.
        p.Slide(0);
        l = Seen(p);
        EXPECT_FALSE(l.label);
        EXPECT_TRUE(l.top && l.bottom);
        EXPECT_EQ(l.topH, p.fTopH);
        // On release the bands start from fully closed, so the bottom band's top sits at 480 minus
        // its height, 264 for kind 5.
        EXPECT_EQ(l.bottomY, 480.0f - p.fBottomH);
        for (int step = 0; step < 30; ++step) p.Slide(0);
        l = Seen(p);
        EXPECT_TRUE(l.top && l.bottom) << "still shown, at nothing";
        EXPECT_NEAR(l.topH, 0.0f, 1e-4f);
        EXPECT_NEAR(l.bottomY, 480.0f, 1e-4f);
        p.Slide(0);
        l = Seen(p);
        EXPECT_FALSE(l.top || l.bottom || l.label);
    }
}

TEST_F(FlightPanel, ReleaseWhileClosingJumpsToClosedThenOpens) {
    CFlightPanel p;
    p.SetAircraftKind(5);
    p.Create();
    // Ten steps leave the bands partly closed, under 50 of the 102 top height.
    for (int i = 0; i < 10; ++i) p.Slide(1);
    EXPECT_LT(Seen(p).topH, 50.0f);
    p.Slide(0);
    Look l = Seen(p);
    EXPECT_EQ(l.topH, 102.0f);
    EXPECT_EQ(l.bottomH, 216.0f);
    EXPECT_EQ(l.bottomY, 264.0f);
    p.Slide(0);
    l = Seen(p);
    // Each opening step takes 1/30 off the full size: 102 × (1 − 1/30) is about 98.6, and the
    // bottom edge moves to 480 − 208.8 = 271.2.
    EXPECT_FLOAT_EQ(l.topH, 102.0f * (1.0f - 0.033333335f));
    EXPECT_FLOAT_EQ(l.bottomY, 480.0f - 216.0f * (1.0f - 0.033333335f));
}

TEST_F(FlightPanel, NeverFrozenNothingIsEverVisible) {
    CFlightPanel p;
    p.SetAircraftKind(3);
    p.Create();
    for (int i = 0; i < 40; ++i) {
        p.Slide(0);
        Look l = Seen(p);
        ASSERT_FALSE(l.top || l.bottom || l.label) << i;
    }
    // After 40 opening steps from creation the count reads 30, not 40.
    EXPECT_EQ(p.iCount, 30);
}

}  // namespace
