/*
 * Tests the instruments monitors fed from a flight model: call-outs for descent heights and
 * take-off speeds, the edge-triggered gear and stall warnings, the bounded event queue, unit
 * conversion to cockpit units, and the limit monitor's hold. Panel loads the first plane spec with
 * the gear down and converts the monitor height in feet and the speed in knots into the model's
 * metres and m/s. AttachInstruments performs the first update, which records the previous values,
 * so each later Update reports only the crossings since then. Update empties the queue before each
 * step and returns (code, state) pairs.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/flight/flight_fixture.h"

namespace {
// Drives the call-out monitor through model states; ground height 0, gear down by default.
struct Panel {
    CPlaneFlightModel model;
    RAF_Instruments inst;
    Panel() {
        InitFlightEnvironment();
        model.LoadSpec(&g_PlaneSpecTable[0]);
        model.m_dCtl[CTL_GEAR] = 1.0;
    }
    // Monitor height H (ft, 18 ft below the reference point) and indicated speed (kt).
    void Set(double h, double ias, int onGround = 0, double vz = -1.0) {
        // The monitor height sits 18 ft below the model position. A height of -18 therefore puts
        // the model at 0 m, the ground height.
        model.m_dPos[2] = (h + 18.0) / kMetresToFeet;
        model.m_dEAS = ias / kMpsToKnots;
        model.m_bOnGround = onGround;
        model.m_dVel[2] = vz;
    }
    // Clearing the count first makes each returned list hold only this update's events.
    std::vector<std::pair<int, int>> Update() {
        CCalloutMonitor& c = inst.m_CalloutMon;
        c.m_iCount = 0;
        inst.Update(kDt);
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < c.m_iCount; ++i) out.emplace_back(c.m_Events[i].iCode, c.m_Events[i].iState);
        return out;
    }
};
using Events = std::vector<std::pair<int, int>>;
}  // namespace

// Each downward crossing yields one event, from the lowest band crossed. For example, 31 to 9
// gives only 1010. Reaching a band counts (101 to 100 gives 1100), but starting on it does not
// (100 to 99.9). Climbing, and any crossing above 100, give nothing.
TEST(Callouts, DescentCalloutsByBand) {
    struct Case { double from, to; Events expected; } cases[] = {
        {105, 99, {{1100, 0}}},
        {99, 49, {{1050, 0}}},
        {9.5, 9, {}},
        {31, 9, {{1010, 0}}},
        {55, 45, {{1050, 0}}},
        {41, 40, {{1040, 0}}},
        {25, 15, {{1020, 0}}},
        {35, 25, {{1030, 0}}},
        {101, 100, {{1100, 0}}},
        {100, 99.9, {}},
        {9, 31, {}},      // climbing
        {40, 105, {}},
        {300, 200, {}},
    };
    for (const auto& c : cases) {
        Panel p;
        p.Set(c.from, 0.0);
        p.model.AttachInstruments(&p.inst);   // the first update sets the previous values
        p.Set(c.to, 0.0);
        EXPECT_EQ(p.Update(), c.expected) << c.from << " -> " << c.to;
    }
}

// Speed call-outs fire only with the on-ground flag set. Starting exactly at 80 kt still counts,
// while 81 to 126 and 143 to 150 give nothing.
TEST(Callouts, TakeOffSpeedCalloutsOnlyOnTheGround) {
    struct Case { double from, to; int onGround; Events expected; } cases[] = {
        {79, 81, 1, {{2080, 0}}},
        {130, 143, 1, {{2132, 0}}},
        {125, 127, 1, {{2126, 0}}},
        {140, 143, 1, {{2142, 0}}},
        {143, 150, 1, {}},
        {80, 80.5, 1, {{2080, 0}}},
        {81, 126, 1, {}},
        {79, 81, 0, {}},
        {140, 143, 0, {}},
    };
    for (const auto& c : cases) {
        Panel p;
        p.Set(-18.0, c.from, c.onGround, 0.0);
        p.model.AttachInstruments(&p.inst);
        p.Set(-18.0, c.to, c.onGround, 0.0);
        EXPECT_EQ(p.Update(), c.expected) << c.from << " -> " << c.to;
    }
}

TEST(Callouts, GearAndStallWarningsAreEdgeTriggered) {
    Panel p;
    p.model.m_dCtl[CTL_GEAR] = 0.0;
    p.Set(2000.0, 200.0);
    p.model.AttachInstruments(&p.inst);
    p.Set(800.0, 200.0);
    // Descending to 800 ft with the gear up starts warning 2 (state 1). It does not repeat at 790,
    // and at 450 it ends (state 2) as warning 4 starts. Lowering the gear ends warning 4.
    EXPECT_EQ(p.Update(), (Events{{2, 1}}));
    p.Set(790.0, 200.0);
    EXPECT_EQ(p.Update(), Events{});
    p.Set(450.0, 200.0);
    EXPECT_EQ(p.Update(), (Events{{4, 1}, {2, 2}}));
    p.model.m_dCtl[CTL_GEAR] = 1.0;
    EXPECT_EQ(p.Update(), (Events{{4, 2}}));
    // Climbing with the gear up is no warning either.
    p.model.m_dCtl[CTL_GEAR] = 0.0;
    p.Set(800.0, 200.0, 0, 2.0);
    EXPECT_EQ(p.Update(), Events{});

    // The panel is reset high with the gear down, and one update clears the state carried over
    // before the stall sequence starts.
    p.Set(3000.0, 200.0);
    p.model.m_dCtl[CTL_GEAR] = 1.0;
    p.Update();
    p.model.m_bStall = 1;
    EXPECT_EQ(p.Update(), (Events{{1, 1}}));
    EXPECT_EQ(p.Update(), Events{});
    p.model.m_bStall = 0;
    EXPECT_EQ(p.Update(), (Events{{1, 2}}));
    p.model.m_bStall = 1;
    p.Update();
    // Touching down ends a stall warning even though the stall flag is still set.
    p.Set(3000.0, 200.0, 1);   // touching down while stalled ends the warning
    EXPECT_EQ(p.Update(), (Events{{1, 2}}));
}

TEST(Callouts, QueueHoldsAtMost1024Events) {
    RAF_Instruments inst;
    // PushEvent returns 0 while there is room. Once 1024 events are held it returns -1 and leaves
    // both the count and the stored entries unchanged.
    for (int i = 0; i < CCalloutMonitor::kMaxEvents; ++i) ASSERT_EQ(inst.m_CalloutMon.PushEvent(1010, 0), 0);
    EXPECT_EQ(inst.m_CalloutMon.PushEvent(3001, 0), -1);
    EXPECT_EQ(inst.m_CalloutMon.m_iCount, 1024);
    EXPECT_EQ(inst.m_CalloutMon.m_Events[1023].iCode, 1010);
}

TEST(Instruments, CockpitUnits) {
    struct Case { double yaw, heading; } cases[] = {
        {-0.1, 354.27042204869177}, {0.0, 0.0}, {kPiD / 2, 90.0}, {kPiD, 180.0}, {-kPiD / 2, 270.0},
    };
    for (const auto& c : cases) {
        Panel p;
        p.model.m_dAtt[0] = c.yaw;
        p.model.AttachInstruments(&p.inst);
        EXPECT_NEAR(p.inst.m_HeadingMon.m_dHeading, c.heading, 1e-9) << c.yaw;
    }
    Panel p;
    p.model.m_dTAS = 100.0;
    p.model.m_dEAS = 90.0;
    p.model.m_dGroundSpeed = 50.0;
    p.model.m_dMach = 0.3;
    p.model.m_dPos[2] = 1000.0;
    g_GroundHeight = 100.0;
    p.model.AttachInstruments(&p.inst);
    // Speeds are multiplied by 1.944012… (m/s to kt), and the Mach number passes through
    // unchanged. Altitude and the 100 m ground height are converted to feet, 3280.9 and 328.09 ft.
    EXPECT_DOUBLE_EQ(p.inst.m_SpeedMon.m_dTAS, 194.4012441679627);
    EXPECT_DOUBLE_EQ(p.inst.m_SpeedMon.m_dIAS, 90.0 * 1.944012441679627);
    EXPECT_DOUBLE_EQ(p.inst.m_SpeedMon.m_dGroundSpeed, 50.0 * 1.944012441679627);
    EXPECT_EQ(p.inst.m_SpeedMon.m_dMach, 0.3);
    EXPECT_DOUBLE_EQ(p.inst.m_AltMon.m_dAltitude, 3280.9044797469764);
    EXPECT_DOUBLE_EQ(p.inst.m_AltMon.GetHeightAGL(), 3280.9044797469764 - 328.09044797469764);
    g_GroundHeight = 0.0;

    // The vertical speed is read from the model at call time, in feet per minute (1 m/s gives
    // 196.85 fpm). It reads 0 on the ground and after Detach.
    p.model.m_dVel[2] = 1.0;
    p.model.m_bOnGround = 0;
    EXPECT_DOUBLE_EQ(p.inst.m_AltMon.GetVerticalSpeedFpm(), 3.2809044797469764 * 60.0);
    p.model.m_bOnGround = 1;
    p.model.m_dVel[2] = -7.0;
    EXPECT_EQ(p.inst.m_AltMon.GetVerticalSpeedFpm(), 0.0);
    p.inst.Detach();
    EXPECT_EQ(p.inst.m_AltMon.GetVerticalSpeedFpm(), 0.0);
}

TEST(Instruments, ConstructionAndFreeze) {
    RAF_Instruments inst;
    EXPECT_EQ(inst.m_LimitMon.m_dHeldThrottle, 0.6);
    EXPECT_EQ(inst.m_LimitMon.m_dBankLimit, 1.1693705988362006);
    EXPECT_EQ(inst.m_TargetMon.m_iMode, 0);
    EXPECT_EQ(inst.m_TargetMon.m_dTargets[0][2], 1.0);
    EXPECT_EQ(inst.m_TargetMon.m_dTargets[5][2], 99999.0);
    EXPECT_EQ(inst.m_TargetMon.m_dTargets[64][0], 40.0);
    // Attaching a null model returns null.
    EXPECT_EQ(inst.Attach(nullptr), nullptr);
    inst.m_AltMon.m_dAltitude = 1500.0;
    inst.m_LimitMon.m_dHeldAux = 3.0;
    // Freeze sets only the hold flag, captures the current altitude, clears the held aux value and
    // stores the given throttle.
    inst.m_LimitMon.Freeze(0.25);
    EXPECT_EQ(inst.m_LimitMon.m_iFlags, CLimitMonitor::FLAG_HOLD);
    EXPECT_EQ(inst.m_LimitMon.m_dHeldAltitude, 1500.0);
    EXPECT_EQ(inst.m_LimitMon.m_dHeldAux, 0.0);
    EXPECT_EQ(inst.m_LimitMon.m_dHeldThrottle, 0.25);
    // Ids come from one counter for every monitor.
    inst.m_SpeedMon.AssignId();
    inst.m_AltMon.AssignId();
    EXPECT_EQ(inst.m_AltMon.m_iId, inst.m_SpeedMon.m_iId + 1);
}
