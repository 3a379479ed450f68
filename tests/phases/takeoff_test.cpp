// The take-off phase flown by a scripted pilot over the generated airfield 0: a nominal flight
// with its voices pinned frame by frame, and one deviation per failure cause.
#include <algorithm>
#include <cctype>

#include "lessons/scenario_takeoff.h"
#include "tests/phases/phase_host.h"

namespace phasetest {
namespace {

::testing::Environment* const kWorld = ::testing::AddGlobalTestEnvironment(new PhaseEnvironment);

// What the pilot does wrong in a run (None: the nominal flight).
enum class Fault {
    None,
    StartOutsideArea,       // parked outside the start area during the holds
    StartOutsideAndCreep,   // outside it and rolling forward
    CreepInHold,            // rolls forward during a hold
    TaxiTooFast,            // taxis at 31 kt
    NeverTaxi,              // stays in the start area when told to taxi
    NeverStopOnRunway,      // keeps rolling slowly on the runway
    StopOffHeading,         // stops on the runway pointing at 120 degrees
    LowPower,               // full power is only 0.9
    DriftOffRunway,         // the roll drifts off the runway
    Brake,                  // brakes during the roll
    RollOffHeading,         // stands pointing at 100 degrees once power is set
    NoLiftOff,              // never rotates
    GearDown,               // keeps the gear down
    FlapsDown,              // keeps the flaps down
    LevelHigh,              // levels off at 2,300 ft
    ClimbOffHeading,        // climbs out pointing at 100 degrees
    EarlyRotation,          // lifts off at 60 kt
    CrossRunway,            // taxis straight across the runway without stopping
};

// A light aircraft's take-off as a pilot flies it: waits in the start area, taxis down the
// rapid exit onto the runway when told, turns onto the runway heading and stops, sets full power
// when told, rotates at 86 kt, raises gear and flaps when told, climbs at 3,000 ft/min and levels
// at 2,000 ft.
struct TakeoffPilot {
    Fault fault = Fault::None;
    bool linedUp = false;

    void operator()(CTableHost& h) {
        AircraftState& st = h.state;
        double s, l;
        LocalOf(st, &s, &l);
        const double alt = st.y * kFeetPerMetre;

        if (fault == Fault::StartOutsideAndCreep && !Told(h, "TOF003_A.wav")) st.speed = 2.0;
        if (fault == Fault::CreepInHold && Told(h, "TOF002_A1.wav") && !Told(h, "TOF003_A.wav")) st.speed = 2.0;

        if (Told(h, "TOF003_A.wav") && !linedUp && fault != Fault::NeverTaxi) {
            if (l > 1.0 || fault == Fault::CrossRunway) {
                st.heading = -157.0;  // down the rapid exit
                st.speed = fault == Fault::TaxiTooFast ? 31.0 : fault == Fault::CrossRunway ? 20.0 : 10.0;
            } else if (fault == Fault::NeverStopOnRunway) {
                st.heading = kRunwayHeading;
                st.speed = 3.0;
            } else {
                st.heading = fault == Fault::StopOffHeading ? 120.0 : kRunwayHeading;
                st.speed = 0.0;
                linedUp = true;
            }
        }
        if (Told(h, "TOF005_A.wav")) {
            st.throttle = fault == Fault::LowPower ? 0.9f : 1.0f;
            if (fault == Fault::RollOffHeading) {
                st.heading = 100.0;
            } else {
                Approach(st.speed, 100.0, 0.1);
                if (fault == Fault::DriftOffRunway && st.speed > 20.0) st.heading = 150.0;
                if (fault == Fault::Brake && st.speed > 20.0) st.brake = 0.5f;
            }
        }
        const double rotate = fault == Fault::EarlyRotation ? 60.0 : 86.0;
        if (st.speed >= rotate && st.airState == 0 && fault != Fault::NoLiftOff) st.vs = 3000.0;
        if (fault == Fault::LevelHigh && st.airState == 1 && alt > 1000.0) st.vs = 10000.0;
        if (Told(h, "TOF011.wav") && fault != Fault::GearDown) st.gear = 0.0f;
        if (Told(h, "TOF012.wav") && fault != Fault::FlapsDown) st.flaps = 0.0f, st.flapLever = 0;
        if (fault == Fault::ClimbOffHeading && st.airState == 1 && alt > 500.0) st.heading = 100.0;
        const double level = fault == Fault::LevelHigh ? 2300.0 : 2000.0;
        if (st.airState == 1 && alt >= level) st.vs = 0.0;
        Fly(st);
    }
};

class TakeoffTest : public PhaseTest {
protected:
    ScenarioTakeoff takeoff;

    void SetUp() override {
        PhaseTest::SetUp();
        PlaceAt(host->state, 0.0, 60.0);  // the light aircraft's start, facing down the rapid exit
        host->state.heading = -157.0;
        host->state.flaps = 0.3f;
        host->state.flapLever = 2;
        takeoff.m_iPlaneClass = 0;
    }
};

TEST_F(TakeoffTest, NominalFlightCompletesWithItsVoicesAtTheirFrames) {
    g_CheckEnable[4] = 1;  // graded at lift-off: 86 kt is on target
    TakeoffPilot pilot;
    ASSERT_EQ(Run(takeoff, std::ref(pilot), 20000), 1) << "step " << takeoff.m_iScenarioStatus;
    EXPECT_EQ(takeoff.m_iScenarioStatus, CScenario::kSubStepCompleted);
    EXPECT_EQ(g_CheckScore[0], 0);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    EXPECT_FLOAT_EQ(g_fCheckAltitude, 2000.0f);
    EXPECT_EQ(host->controlLock, 0) << "the power-up freeze is released";
    for (int n = 0; n < 20; ++n) EXPECT_EQ(takeoff.m_bCheckActive[n], 0) << "check " << n << " left armed";

    // Frame 1 runs step 0; Wait 30 runs frames 2 to 31 and lets go in frame 32, so the first
    // voice starts in frame 33; it ends 45 frames later, the hold counts 90 frames and lets go in
    // the 91st, and the next instruction follows two steps after: 33 + 45 + 91 + 2 = 171. The
    // aircraft is past 90 kt when it reaches the initial-climb band, so no TOF010 call-out; the
    // lift-off speed check grades the lift-off at 86 kt, 90 steps after the 77-kt call-out.
    const std::vector<Voice> expected = {
        {33, "TOF001.wav"},      {171, "TOF002_A1.wav"},  {310, "TOF002_A2.wav"},  {449, "TOF002_A3.wav"},
        {618, "TOF003_A.wav"},   {1363, "TOF004_A.wav"},  {1440, "TOF005_A.wav"},  {1859, "TOF007_A.wav"},
        {2057, "TOF008_A.wav"},  {2256, "TOF009_A.wav"},  {2346, "TO_SP_01.wav"},  {2697, "TOF011.wav"},
        {2927, "TOF012.wav"},    {3095, "TOF013_A.wav"},  {3291, "TOF014_A.wav"},  {3382, "TOF015_A.wav"},
        {3821, "TOF016_A.wav"},
    };
    EXPECT_EQ(Voices(*host), expected);
}


struct FailureCase {
    const char* what;
    Fault fault;
    const char* causeVoice;  // the last voice before the phase gives up
    int advice;              // the counter set to 255
};

const FailureCase kFailures[] = {
    {"left the start area during a hold", Fault::StartOutsideArea, "TOFOUT.wav", 47},
    {"moving outside the start area is told to stand still first", Fault::StartOutsideAndCreep, "TOS001_3.wav", 2},
    {"third reminder to stand still", Fault::CreepInHold, "TOS001_3.wav", 2},
    {"taxi faster than 30 kt", Fault::TaxiTooFast, "TAX_SPD_H.wav", 15},
    {"runway not entered three times", Fault::NeverTaxi, "TOS002_3.wav", 8},
    {"left the line-up zones before stopping", Fault::CrossRunway, "TOFOUT.wav", 47},
    {"not stopped on the runway three times", Fault::NeverStopOnRunway, "TOS003_3.wav", 34},
    {"stopped three times off the runway heading", Fault::StopOffHeading, "TOS004_3.wav", 11},
    {"throttle not above 0.92 three times", Fault::LowPower, "TOS005_3.wav", 10},
    {"the roll leaves the runway zone", Fault::DriftOffRunway, "FL001_T321.wav", 41},
    {"brake applied during the roll", Fault::Brake, "FL001_T321.wav", 42},
    {"heading off three times in the roll", Fault::RollOffHeading, "FL001_HDG3.wav", 11},
    {"not lifting off three times", Fault::NoLiftOff, "TOS006_3.wav", 43},
    {"gear not raised three times", Fault::GearDown, "TOS007_3.wav", 27},
    {"flaps not retracted three times", Fault::FlapsDown, "TOS008_3.wav", 37},
    {"not level between 1800 and 2200 ft three times", Fault::LevelHigh, "TOS009_3.wav", 26},
    {"heading off three times in the climb-out", Fault::ClimbOffHeading, "FL001_HDG3.wav", 11},
    {"the lift-off speed check fails", Fault::EarlyRotation, "TO_SP_L1.wav", 16},
};

class TakeoffFailureTest : public TakeoffTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TakeoffFailureTest, FailsWithItsVoiceAndAdvice) {
    const FailureCase& c = GetParam();
    if (c.fault == Fault::StartOutsideArea || c.fault == Fault::StartOutsideAndCreep) {
        PlaceAt(host->state, -30.0, 100.0);
        const CVec3 at(host->state.x, host->state.y, host->state.z);
        ASSERT_FALSE(IsInArea("SHC02004", at) || IsInArea("SHC02005", at));
    }
    // The lesson uses the lift-off speed check; the phase arms it for the roll.
    g_CheckEnable[4] = 1;
    TakeoffPilot pilot;
    pilot.fault = c.fault;
    ASSERT_EQ(Run(takeoff, std::ref(pilot), 30000), -1) << "step " << takeoff.m_iScenarioStatus;
    EXPECT_EQ(host->LastVoice(), c.causeVoice);
    EXPECT_EQ(g_AdviceCount[c.advice], 255);
    for (int k = 0; k < kAdviceCount; ++k) {
        if (k != c.advice) { EXPECT_NE(g_AdviceCount[k], 255) << "advice " << k; }
    }
    // A failing check aborts the lesson itself; the phase's own failures leave that to the owner.
    EXPECT_EQ(g_GameEnv.bScenarioAbort, c.fault == Fault::EarlyRotation ? 1 : 0);
    EXPECT_EQ(takeoff.Update(), -1) << "a failed phase keeps answering -1";
    if (c.fault == Fault::StartOutsideAndCreep) {
        EXPECT_FALSE(Heard(*host, "TOFOUT.wav"));
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, TakeoffFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& i) {
                             std::string n = i.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace phasetest
