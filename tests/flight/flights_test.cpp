/*
 * Flies whole aircraft kinds through the full model at 120 steps a second and checks what a flight
 * should come to. Every kind takes off at full throttle, and jets held by brakes at idle do not
 * move. Each kind keeps flying from an airborne start, and the same flight gives the same bytes of
 * saved state whatever was flown before it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "records/plane_state.h"
#include "tests/flight/flight_fixture.h"

namespace {
// Defaults stand for a flight that never left the ground and never crashed. A liftOff of -1 means
// the air state never read 1.
struct Outcome {
    bool finite = true;
    bool onGroundAtEnd = false;
    double liftOff = -1.0;     // seconds until the air state first reads 1
    double maxHeight = 0.0;
    double distance = 0.0;
    double groundSpeed = 0.0;   // kt
    // Counts steps whose touchdown state is 3, not separate events.
    int crashes = 0;
};

// Flies one aircraft kind from rest on the runway for 60 s with fixed controls.
Outcome FlyFromRunway(int kind, double throttle, double brake, double parking) {
    TestFlight f(kind);
    f.Controls(throttle, 0.0, 1.0, brake, parking);
    Outcome o;
    for (int s = 1; s <= 60 * 120; ++s) {
        f.model.Step(kDt);
        if (!f.Finite()) {
            o.finite = false;
            break;
        }
        if (o.liftOff < 0 && f.model.m_iAirState == 1) o.liftOff = s * kDt;
        if (f.model.m_iTouchdown == 3) ++o.crashes;
        if (f.model.m_dPos[2] > o.maxHeight) o.maxHeight = f.model.m_dPos[2];
    }
    o.onGroundAtEnd = f.model.m_bOnGround;
    // The flight starts at the origin, so this is the level distance covered.
    o.distance = std::hypot(f.model.m_dPos[0], f.model.m_dPos[1]);
    o.groundSpeed = f.instruments.m_SpeedMon.m_dGroundSpeed;
    return o;
}
}  // namespace

TEST(Flights, EveryKindTakesOffAtFullThrottle) {
    // Kind -1 is flown along with 0 to 15.
    for (int kind = -1; kind <= 15; ++kind) {
        const Outcome o = FlyFromRunway(kind, 1.0, 0.0, 0.0);
        ASSERT_TRUE(o.finite) << kind;
        EXPECT_EQ(o.crashes, 0) << kind;
        EXPECT_GT(o.liftOff, 3.0) << kind;   // a take-off run first
        EXPECT_LT(o.liftOff, 60.0) << kind;
        EXPECT_GT(o.maxHeight, 5.0) << kind;
        EXPECT_GT(o.distance, 1000.0) << kind;
    }
    // The light aircraft leave the ground well within a minute.
    for (int kind : {0, 1, 3}) {
        const Outcome o = FlyFromRunway(kind, 1.0, 0.0, 0.0);
        EXPECT_LT(o.liftOff, 40.0) << kind;
        EXPECT_GT(o.maxHeight, 20.0) << kind;
    }
}

TEST(Flights, JetAtIdleWithBrakesStaysPut) {
    for (int kind : {2, 5, 8, 11, 14}) {
        for (int parking : {0, 1}) {
            // Either the wheel brake alone or the parking brake alone holds the jet under 1 cm of
            // travel.
            const Outcome o = FlyFromRunway(kind, 0.0, parking ? 0.0 : 1.0, parking);
            ASSERT_TRUE(o.finite) << kind;
            EXPECT_TRUE(o.onGroundAtEnd) << kind;
            EXPECT_LT(o.distance, 0.01) << kind;
            EXPECT_LT(o.groundSpeed, 0.01) << kind;
        }
    }
    // Even with the brakes released a jet at idle gives no thrust.
    EXPECT_LT(FlyFromRunway(2, 0.0, 0.0, 0.0).distance, 0.01);
}

TEST(Flights, LightAircraftAcceleratesOnTheRunway) {
    TestFlight f(3);   // CESSNA172
    f.Controls(1.0, 0.0, 1.0, 0.0, 0.0);
    double last = 0.0;
    for (int second = 1; second <= 15; ++second) {
        f.Run(1.0);
        EXPECT_EQ(f.model.m_bOnGround, 1) << second;
        // Forward speed must grow in every one of the first 15 seconds.
        EXPECT_GT(f.model.m_dVel[0], last) << second;
        last = f.model.m_dVel[0];
        EXPECT_NEAR(f.model.m_dPos[1], 0.0, 1.0);   // stays on the centre line
    }
    // After 45 s in all the aircraft must be flying.
    f.Run(30.0);
    EXPECT_EQ(f.model.m_iAirState, 1);
    EXPECT_EQ(f.model.m_bOnGround, 0);
}

TEST(Flights, EveryKindCruisesFromAnAirborneStart) {
    for (int kind = 0; kind <= 15; ++kind) {
        TestFlight f(kind);
        const CPlaneSpec& s = f.model.m_Spec;
        CPlaneState st;
        const double pos[3] = {0.0, 0.0, 1500.0};
        XYZToGeo(pos, &st.Pos);
        // 1.4 times the stall figure, turned from knots into metres per second by 0.5144.
        st.dVel[0] = 1.4 * s.dStallSpeed * 0.5144;
        st.iEngineCount = 0;
        f.model.SetState(&st, 0);
        f.Controls(0.7, 0.0, 0.0, 0.0, 0.0);
        // The spools are set by hand to match the 0.7 throttle, so no engine has to spool up
        // first.
        for (int i = 0; i < f.model.m_Engines.m_iCount; ++i) f.model.m_Engines.m_Engine[i].dSpool = 0.7;
        f.Run(60.0);
        ASSERT_TRUE(f.Finite()) << kind;
        EXPECT_EQ(f.model.m_iAirState, 1) << kind;
        EXPECT_GT(f.model.m_dPos[2], 500.0) << kind;
        // Indicated airspeed must still be above 80 per cent of the stall figure after a minute.
        EXPECT_GT(f.instruments.m_SpeedMon.m_dIAS, 0.8 * s.dStallSpeed) << kind;
    }
}

TEST(Flights, AFlightReplaysTheSameWhateverFlewBefore) {
    // Returns the serialized state, so the comparison is exact to the byte.
    auto fly = [](int kind, double elevator) {
        TestFlight f(kind);
        f.Controls(1.0, elevator, 1.0, 0.0, 0.0);
        f.Run(60.0);
        CPlaneState s;
        f.model.GetState(&s);
        std::vector<uint8_t> bytes(CPlaneState::kSize);
        s.Serialize(bytes.data());
        return bytes;
    };
    const auto first = fly(3, 0.0);
    fly(2, 0.05);   // leaves the shared flight-path reference somewhere else
    const auto second = fly(3, 0.0);
    EXPECT_EQ(first, second);
}
