// The landing phase flown by a scripted pilot from the approach start to airfield 0: a full-stop
// landing with its voices pinned frame by frame, a touch-and-go through the phase's own
// go-around take-off, one deviation per failure cause, and the second circuit's fresh checks.
#include <cctype>

#include "lessons/scenario_landing.h"
#include "lessons/scenario_takeoff.h"
#include "tests/phases/phase_host.h"

namespace phasetest {
namespace {

constexpr double kGlideS = -680.0;  // the runway-17 glide point, in the runway frame
const double kGlideSlope = std::tan(3.0 * kPi / 180.0);

enum class Fault {
    None,
    HighCircuit,        // flies the circuit at 1,250 ft
    GearStaysUp,        // never lowers the gear
    NoFullFlaps,        // stops at the second flap detent
    Fast,               // approaches at 100 kt
    OffHeading,         // flies the approach pointing at 10 degrees
    GearUpBeforeFinal,  // raises the gear again 2,500 m out
    GearUpOnFinal,      // raises the gear again inside 1,500 m
    GearUpInFlare,      // raises the gear in the flare
    PowerInFlare,       // floats with the power on
    RollOffRunway,      // turns off the runway right after touchdown
    NoBraking,          // rolls out at 50 kt
    StaysOnRunway,      // stops on the runway
    LiftsOffLeaving,    // bounces into the air while leaving the runway
    TaxiFast,           // taxis off at 31 kt
    NeverStops,         // keeps taxiing
    TgAirborne,         // bounces into the air in the touch-and-go
    TgLeavesRunway,     // leaves the runway in the touch-and-go
    TgPower,            // keeps power on in the touch-and-go
    TgNoFlaps,          // keeps full flaps in the touch-and-go
    TgNoLiftOff,        // never lifts off in the go-around
};

// Flies the approach straight in at 90 kt and 1,000 ft, lowers gear and flaps when told, slows
// to 80 kt, follows the 3-degree path to the glide point, closes the throttle when told, brakes
// to 15 kt after touchdown, turns off the runway when told and stops beside it. In a
// touch-and-go it rolls at 50 kt, sets the first flap detent when told and takes off again.
struct LandingPilot {
    Fault fault = Fault::None;
    char cls = 'A';

    std::string V(const char* fmt) const {
        char b[32];
        std::snprintf(b, sizeof b, fmt, cls);
        return b;
    }

    void operator()(CTableHost& h) {
        AircraftState& st = h.state;
        double s, l;
        LocalOf(st, &s, &l);
        const bool tg = Heard(h, V("LDF009%cTG.wav"));
        if (Told(h, "LDF006.wav") && fault != Fault::GearStaysUp) st.gear = 1.0f;
        if (Told(h, "LDF012.wav")) {
            st.flapLever = fault == Fault::NoFullFlaps ? 4 : 6;
            st.flaps = 1.0f;
        }
        if (st.airState == 1 && !Heard(h, "TOF011.wav")) {
            if (fault == Fault::Fast) st.speed = 100.0;
            else if (Told(h, V("LDF007_%c.wav"))) st.speed = 80.0;
        }
        if (fault == Fault::GearUpOnFinal && s > kGlideS - 1500.0) st.gear = 0.0f;
        if (fault == Fault::GearUpBeforeFinal && s > kGlideS - 2500.0) st.gear = 0.0f;
        if (Heard(h, V("TOF005_%c.wav"))) {
            // The go-around take-off, once the take-off phase has asked for full power.
            if (Told(h, V("TOF005_%c.wav"))) {
                st.throttle = 1.0f;
                Approach(st.speed, 100.0, 0.1);
                if (st.speed >= 86.0 && st.airState == 2 && fault != Fault::TgNoLiftOff) st.vs = 3000.0;
            }
        } else if (st.airState != 2) {
            st.heading = fault == Fault::OffHeading ? 10.0 : kRunwayHeading;
            st.throttle = Told(h, V("LDF015_%c.wav")) && fault != Fault::PowerInFlare ? 0.0f : 0.5f;
            if (Told(h, V("LDF015_%c.wav")) && fault == Fault::GearUpInFlare) st.gear = 0.0f;
            const double glide = kGround + std::max(0.0, kGlideS - s) * kGlideSlope;
            const double circuit = fault == Fault::HighCircuit ? 1250.0 : 1000.0;
            const double level = circuit / kFeetPerMetre;
            double y = std::min(level, glide);
            if (fault == Fault::PowerInFlare && Told(h, V("LDF015_%c.wav"))) y = st.y;  // floats
            st.vs = (y - st.y) * 30.0 * 60.0 * kFeetPerMetre;
        } else if (!tg) {
            // Roll-out and taxi after a full stop.
            const double taxi = fault == Fault::NoBraking ? 50.0 : 15.0;
            if (!Told(h, V("LDF020_%c.wav"))) {
                Approach(st.speed, taxi, 0.3);
                if (fault == Fault::RollOffRunway) st.heading = 75.9;
            } else if (fault != Fault::StaysOnRunway) {
                st.heading = 75.9;  // east, off the runway
                st.speed = fault == Fault::TaxiFast ? 31.0 : 15.0;
                if (fault == Fault::LiftsOffLeaving && l > 10.0) st.y = kGround + 3.0f;
                if (l > 45.0 && fault != Fault::NeverStops) st.speed = 0.0;
            } else {
                st.speed = 0.0;
            }
        } else {
            // Touch-and-go: roll at 50 kt with the power off, first detent when told, then the
            // go-around take-off as the take-off phase asks for it.
            if (!Told(h, V("LDF017_%c.wav"))) Approach(st.speed, 50.0, 0.3);
            if (Told(h, V("LDF017_%c.wav"))) {
                if (fault != Fault::TgNoFlaps && fault != Fault::TgLeavesRunway) st.flapLever = 2, st.flaps = 0.3f;
                st.throttle = fault == Fault::TgPower ? 0.5f : 0.0f;
                if (fault == Fault::TgAirborne) st.y = kGround + 3.0f;
                if (fault == Fault::TgLeavesRunway) st.heading = 75.9, st.speed = 15.0;
            }
        }
        if (Told(h, "TOF011.wav")) st.gear = 0.0f;
        if (Told(h, "TOF012.wav")) st.flaps = 0.0f, st.flapLever = 0;
        if (Heard(h, "TOF011.wav") && AltitudeFeet(st) >= 2000.0) st.vs = 0.0;
        Fly(st);
    }
};

class LandingTest : public PhaseTest {
protected:
    ScenarioLanding landing;

    void SetUp() override {
        PhaseTest::SetUp();
        landing.Start();
        StartApproach(0);
    }
    void StartApproach(int cls) {
        const worldgen::AirbornePreset& p = worldgen::AirbornePresets()[0];  // the prop approach
        host->state.x = static_cast<float>(p.x);
        host->state.y = static_cast<float>(p.y);
        host->state.z = static_cast<float>(p.z);
        host->state.heading = kRunwayHeading;
        host->state.speed = 90.0;
        host->state.airState = 1;
        host->state.gear = 0.0f;
        host->state.throttle = 0.5f;
        landing.m_iPlaneClass = cls;
    }
};

TEST_F(LandingTest, FullStopLandingCompletesWithItsVoicesAtTheirFrames) {
    LandingPilot pilot;
    ASSERT_EQ(Run(landing, std::ref(pilot), 30000), 1) << "step " << landing.m_iScenarioStatus;
    EXPECT_EQ(g_CheckScore[0], 0);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    EXPECT_FLOAT_EQ(g_fCheckAltitude, 2000.0f);
    for (int n = 0; n < 20; ++n) EXPECT_EQ(landing.m_bCheckActive[n], 0) << "check " << n << " left armed";
    // Leg 1 ends 10,000 m out (LDF006), the gear is down for leg 2 (LDF012), full flaps for
    // leg 3 (LDF005); the final voices follow one another; the aircraft reaches 1,850 m, 900 m
    // and the 250-m flare gate on the glide path, touches down at the glide point (LDF016), is
    // below 30 kt at once (LDF018), leaves the runway and stops (LDF021).
    const std::vector<Voice> expected = {
        {33, "LDF001_A.wav"},    {2732, "LDF006.wav"},     {3703, "LDF012.wav"},     {4321, "LDF005.wav"},
        {5065, "LDF007_A.wav"},  {5111, "LDF011_A.wav"},   {5433, "LDF009ALD.wav"},  {5575, "LDF013ALD.wav"},
        {9122, "LDF014_A.wav"},  {9536, "LDF015_A.wav"},   {9858, "LDF016_A.wav"},   {9939, "LDF018_A.wav"},
        {10019, "LDF020_A.wav"}, {10268, "LDF021_A.wav"},
    };
    EXPECT_EQ(Voices(*host), expected);
}

TEST_F(LandingTest, TouchAndGoTakesOffThroughItsGoAround) {
    StartApproach(1);
    landing.m_bTouchAndGo = 1;
    LandingPilot pilot;
    pilot.cls = 'B';
    ASSERT_EQ(Run(landing, std::ref(pilot), 40000), 1) << "step " << landing.m_iScenarioStatus;
    ASSERT_NE(landing.m_pGoAround, nullptr);
    EXPECT_EQ(landing.m_pGoAround->m_iScenarioStatus, CScenario::kSubStepCompleted);
    EXPECT_EQ(landing.m_pGoAround->m_iPlaneClass, 1) << "the landing hands its class on";
    EXPECT_FALSE(Heard(*host, "TOF001.wav")) << "the go-around starts at the power-up";
    EXPECT_FALSE(Heard(*host, "TOF004_B.wav"));
    const std::vector<std::string> names = VoiceNames(*host);
    const auto tg = std::find(names.begin(), names.end(), "LDF017_B.wav");
    ASSERT_NE(tg, names.end());
    ASSERT_NE(tg + 1, names.end());
    EXPECT_EQ(*(tg + 1), "TOF005_B.wav");
    EXPECT_TRUE(Heard(*host, "LDF009BTG.wav"));
    EXPECT_TRUE(Heard(*host, "LDF013BTG.wav"));
    EXPECT_EQ(g_CheckScore[0], 0);
}


struct FailureCase {
    const char* what;
    Fault fault;
    bool touchAndGo;
    const char* causeVoice;
    int advice;  // set to 255; -1: none
};

const FailureCase kFailures[] = {
    {"circuit altitude out of the window three times", Fault::HighCircuit, false, "XLD001_C1.wav", 18},
    {"gear not lowered three times", Fault::GearStaysUp, false, "XLD004_C1.wav", 27},
    {"no full flaps three times", Fault::NoFullFlaps, false, "XLD007_C.wav", 7},
    {"approach speed out of the window three times", Fault::Fast, false, "XLD006_C1.wav", 28},
    {"heading off the approach three times", Fault::OffHeading, false, "FL001_HDG3.wav", 11},
    {"gear not down at 1,850 m", Fault::GearUpBeforeFinal, false, "LDF022_A.wav", -1},
    {"gear raised again on final", Fault::GearUpOnFinal, false, "LDF022_A.wav", 30},
    {"gear raised in the flare", Fault::GearUpInFlare, false, "GEAR.wav", 30},
    {"power on in the flare three times", Fault::PowerInFlare, false, "XLD008_C.wav", 10},
    {"off the runway in the roll-out", Fault::RollOffRunway, false, "FL001_T321.wav", 31},
    {"no deceleration in the roll-out three times", Fault::NoBraking, false, "XLD009_C.wav", 28},
    {"runway not left three times", Fault::StaysOnRunway, false, "XLD011_C.wav", 32},
    {"lifted off while leaving the runway", Fault::LiftsOffLeaving, false, "FL001_T321.wav", 32},
    {"taxi faster than 30 kt", Fault::TaxiFast, false, "TAX_SPD_H.wav", 34},
    {"not stopping after taxiing three times", Fault::NeverStops, false, "XLD012_C.wav", 33},
    {"airborne in the touch-and-go", Fault::TgAirborne, true, "FL001_T321.wav", 36},
    {"off the runway in the touch-and-go", Fault::TgLeavesRunway, true, "FL001_T321.wav", 12},
    {"power on in the touch-and-go three times", Fault::TgPower, true, "FL001_PW3.wav", 10},
    {"flaps not set in the touch-and-go three times", Fault::TgNoFlaps, true, "XLD010_C1.wav", 33},
    {"the go-around take-off fails", Fault::TgNoLiftOff, true, "TOS006_3.wav", 43},
};

class LandingFailureTest : public LandingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LandingFailureTest, FailsWithItsVoiceAndAdvice) {
    const FailureCase& c = GetParam();
    if (c.touchAndGo) StartApproach(1);
    landing.m_bTouchAndGo = c.touchAndGo;
    LandingPilot pilot;
    pilot.fault = c.fault;
    pilot.cls = c.touchAndGo ? 'B' : 'A';
    if (c.fault == Fault::HighCircuit) host->state.y = static_cast<float>(1250.0 / kFeetPerMetre);
    ASSERT_EQ(Run(landing, std::ref(pilot), 40000), -1) << "step " << landing.m_iScenarioStatus;
    EXPECT_EQ(host->LastVoice(), c.causeVoice);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k] == 255, k == c.advice) << "advice " << k;
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0) << "the owning lesson fails, not the phase";
    EXPECT_EQ(landing.Update(), -1) << "a failed phase keeps answering -1";
}

INSTANTIATE_TEST_SUITE_P(Causes, LandingFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& i) {
                             std::string n = i.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// A lesson flies one landing object twice: a touch-and-go, then a full stop. The second circuit
// starts with the object's checks as new, so its touchdown is measured again.
TEST_F(LandingTest, SecondCircuitStartsWithFreshChecks) {
    landing.m_iCheckPhase[17] = 3;
    landing.m_bCheckActive[13] = 1;
    landing.m_CheckStat[17] = 4;
    landing.m_iLastCheckStat[17] = 4;
    landing.m_iScenarioStatus = CScenario::kSubStepCompleted;
    landing.RestartCircuit(0);
    EXPECT_EQ(landing.m_iScenarioStatus, 0);
    EXPECT_EQ(landing.m_bTouchAndGo, 0);
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(landing.m_iCheckPhase[n], 0) << n;
        EXPECT_EQ(landing.m_bCheckActive[n], 0) << n;
        EXPECT_EQ(landing.m_CheckStat[n], 0) << n;
        EXPECT_EQ(landing.m_iLastCheckStat[n], 0) << n;
    }
}

}  // namespace
}  // namespace phasetest
