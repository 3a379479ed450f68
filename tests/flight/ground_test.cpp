/*
 * Tests the ground handling of Integrate on a B747-400 that stands gear down with its brakes
 * released: touchdown grading by attitude and wheel load, the pitch freed for rotation, bounce and
 * roll damping, nose-wheel steering, braking and the gear-up landing failure. Most tests run each
 * case twice, once with and once without the effect under test, and compare the rate or body
 * accelerations so that every other force cancels. GroundBench builds a fresh model for each run,
 * and Set must come before each Integrate so that the attitude, the speeds and the on-ground flag
 * agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/flight/flight_fixture.h"

namespace {

// A B747-400 resting on the ground (gear down, engines stopped) with the given attitude and
// air data, ready for one call of Integrate.
struct GroundBench : TestFlight {
    // Sets the gear through both the input and the control slot, so the gear is already down when
    // UpdateGround runs, before any step has copied inputs to controls.
    explicit GroundBench(int kind = 2, bool attach = false) : TestFlight(kind, attach) {
        model.SetInput(INPUT_GEAR, 1.0, 0);
        model.SetInput(INPUT_BRAKE, 0.0, 0);
        model.m_dCtl[CTL_GEAR] = 1.0;
        model.UpdateGround();
        model.m_dDensRatio = 1.0;
    }
    // Pitch and bank go into slots 1 and 2 of the attitude, and the body-to-world matrix is
    // rebuilt from them. The speed is put entirely along body x with zero alpha and beta, and the
    // on-ground flag is forced on.
    void Set(double pitch, double bank, double speed) {
        model.m_dAtt[1] = pitch;
        model.m_dAtt[2] = bank;
        EulerToMatrix(model.m_dAtt, model.m_mBodyToWorld);
        model.m_dTAS = speed;
        model.m_dEAS = speed;
        model.m_dBodyVel[0] = speed;
        model.m_dBodyVel[1] = 0.0;
        model.m_dAlpha = 0.0;
        model.m_dBeta = 0.0;
        model.m_bOnGround = 1;
    }
};
}  // namespace

// Standing still, the wheel load is exactly 1. The grade stays 1 while the pitch is above -20 deg
// and the bank is within ±30 deg, and it becomes 3 from either limit onward.
TEST(Ground, TouchdownGradeAtTheAttitudeLimits) {
    struct Case { double pitchDeg, bankDeg; int grade; } cases[] = {
        {0.0, 0.0, 1},   {5.0, 29.9, 1},  {-19.9, 0.0, 1}, {0.0, -29.9, 1},
        {0.0, 30.0, 3},  {0.0, -30.0, 3}, {-20.0, 0.0, 3}, {0.0, 50.0, 3},
    };
    for (const auto& c : cases) {
        GroundBench b;
        b.Set(c.pitchDeg * kDeg, c.bankDeg * kDeg, 0.0);   // standing: load 1
        b.model.Integrate(kDt);
        EXPECT_DOUBLE_EQ(b.model.m_dWheelLoad, 1.0);
        EXPECT_EQ(b.model.m_iTouchdown, c.grade) << c.pitchDeg << "," << c.bankDeg;
    }
}

// The speed is sqrt(q2) times 115 kt in m/s, so q2 scales the lift. For example, q2 = 2.5 at alpha
// 0 gives 0.5 g of lift and a load of 0.5. Loads up to 1.3 grade 1, 1.7 to 1.8 grade 2, and 2.4 to
// 2.6 grade 3.
TEST(Ground, TouchdownGradeByWheelLoad) {
    // Level at alpha 0 the B747 lifts 0.2 * q2 g; at -10 deg it pushes down on the wheels.
    struct Case { double alphaDeg, q2; double loLoad, hiLoad; int grade; } cases[] = {
        {0.0, 2.5, 0.5, 0.5, 1},   // lift of half the weight: load 0.5
        {-10.0, 0.672, 1.2, 1.3, 1},
        {-10.0, 2.016, 1.7, 1.8, 2},
        {-10.0, 4.03, 2.4, 2.6, 3},
    };
    for (const auto& c : cases) {
        GroundBench b;
        b.Set(0.0, 0.0, std::sqrt(c.q2) * 115.0 * 0.5144);
        b.model.m_dAlpha = c.alphaDeg * kDeg;
        b.model.Integrate(kDt);
        EXPECT_GE(b.model.m_dWheelLoad, c.loLoad - 1e-12) << c.q2;
        EXPECT_LE(b.model.m_dWheelLoad, c.hiLoad + 1e-12) << c.q2;
        EXPECT_EQ(b.model.m_iTouchdown, c.grade) << c.q2;
        // Graded once: a harder load later keeps the grade.
        const int grade = b.model.m_iTouchdown;
        b.model.m_dAlpha = -12.0 * kDeg;
        b.model.Integrate(kDt);
        EXPECT_EQ(b.model.m_iTouchdown, grade);
    }
    // In the air the grade is cleared; lifted off (az >= g) nothing runs.
    GroundBench b;
    b.Set(0.0, 0.0, 0.0);
    b.model.Integrate(kDt);
    EXPECT_EQ(b.model.m_iTouchdown, 1);
    // With q2 = 6 the lift is 1.2 g. The ground code is skipped, so the earlier grade of 1 stays
    // and the sink rate of -2 is not damped.
    b.Set(0.0, 0.0, std::sqrt(6.0) * 115.0 * 0.5144);   // lift 1.2 g
    b.model.m_dVel[2] = -2.0;
    b.model.Integrate(kDt);
    EXPECT_EQ(b.model.m_iTouchdown, 1);
    EXPECT_EQ(b.model.m_dVel[2], -2.0);
    // Only clearing the on-ground flag resets the grade to 0.
    b.model.m_bOnGround = 0;
    b.model.Integrate(kDt);
    EXPECT_EQ(b.model.m_iTouchdown, 0);
}

// The pitch is freed only at 80 kt or more (80 × 0.5144 = 41.152 m/s), with at least 0.5 elevator
// and a pitch that is not negative. 79 kt, 0.49 elevator or -0.5 deg each bring the damping back.
TEST(Ground, RotationAtEightyKnotsFreesThePitch) {
    struct Case { double tas; double elevator; double pitchDeg; bool damped; } cases[] = {
        {41.152, 0.5, 2.0, false},
        {45.0, 0.8, 0.0, false},
        {40.64, 0.5, 2.0, true},    // 79 kt
        {41.152, 0.49, 2.0, true},
        {41.152, 0.5, -0.5, true},
    };
    for (const auto& c : cases) {
        double qdot[2];
        double load = 0.0;
        // The same state is run in the air and on the ground, so the difference in pitch
        // acceleration is the ground term alone.
        for (int onGround = 0; onGround < 2; ++onGround) {
            GroundBench b;
            b.Set(c.pitchDeg * kDeg, 0.0, c.tas);
            b.model.m_dRate[1] = 0.01;
            b.model.SetInput(INPUT_ELEVATOR, c.elevator, 0);
            b.model.m_bOnGround = onGround;
            b.model.Integrate(kDt);
            qdot[onGround] = b.model.m_dRateAcc[1];
            if (onGround) load = b.model.m_dWheelLoad;
        }
        const double theta = c.pitchDeg * kDeg;
        // The damping pulls the pitch and the 0.01 pitch rate toward zero, both scaled by the
        // wheel load. For 2 deg and load L this is -L × 0.0349 × 5 - L × 0.1.
        const double expected = c.damped ? -load * theta * 5.0 - load * 0.01 * 10.0 : 0.0;
        EXPECT_NEAR(qdot[1] - qdot[0], expected, 1e-12) << c.tas << "," << c.elevator;
    }
}

// The bounce reverses a sink of -2 into a climb of 0.4, that is -0.2 times the sink. The roll
// acceleration is (0 - bank) × load × 80.
TEST(Ground, BounceIsDampedAndWingsLevelled) {
    GroundBench b;
    b.Set(0.0, 0.1, 0.0);
    b.model.m_dVel[2] = -2.0;
    b.model.Integrate(kDt);
    EXPECT_DOUBLE_EQ(b.model.m_dVel[2], 0.4);
    EXPECT_NEAR(b.model.m_dRateAcc[0], (0.0 - 0.1) * 1.0 * 80.0, 1e-9);
    // On its back it is levelled toward inverted.
    GroundBench inv;
    // A bank of 3 rad lies past a right angle, so the roll is pushed toward pi and the
    // acceleration comes out positive.
    inv.Set(0.0, 3.0, 0.0);
    inv.model.Integrate(kDt);
    EXPECT_GT(inv.model.m_dRateAcc[0], 0.0);
}

// Steering authority is zero at 0.4 kt and full up to a quarter of the stall speed. It then falls
// linearly to zero at 0.8 of the stall speed, so at half the stall speed the factor is 1 -
// 0.25/0.55 ≈ 0.545.
TEST(Ground, NoseWheelSteeringFadesWithSpeed) {
    const double vs = 115.0 * 0.5144;   // B747 stall speed in m/s
    const double track = 5.6 * 2;
    struct Case { double tas, input, factor; } cases[] = {
        {0.4 * 0.5144, 1.0, 0.0},             // 0.4 kt: nothing
        {5.0, 1.0, 1.0},                      // slow: full authority
        {5.0, 0.05, 0.0},                     // inside the dead band
        {0.25 * vs, 1.0, 1.0},
        {0.5 * vs, -1.0, 1.0 - 0.25 / 0.55},  // fading
        {0.8 * vs + 0.01, 1.0, 0.0},          // above 0.8 of the stall speed: nothing
    };
    for (const auto& c : cases) {
        double rdot[2];
        double load = 0.0, slot = -1.0;
        for (int steer = 0; steer < 2; ++steer) {
            GroundBench b;
            b.Set(0.0, 0.0, c.tas);
            b.model.SetInput(INPUT_NOSE_WHEEL, steer ? c.input : 0.0, 0);
            b.model.Integrate(kDt);
            rdot[steer] = b.model.m_dRateAcc[2];
            load = b.model.m_dWheelLoad;
            // The slot value kept is the one from the steered run, the last of the two.
            slot = b.model.m_dCtl[CTL_NOSE_WHEEL];
        }
        const double n = std::fabs(c.input) < 0.1 ? 0.0 : c.input;
        // The expected yaw acceleration is input × factor / (2.5 × 11.2) × tas × 1.2 × wheel load.
        EXPECT_NEAR(rdot[1] - rdot[0], n * c.factor * 1.0 / (2.5 * track) * c.tas * 1.2 * load, 1e-9) << c.tas;
        if (std::fabs(c.input) < 0.1) {
            EXPECT_EQ(slot, 0.0);   // the dead band clears the effective slot
        }
    }
}

// The brake gives a deceleration of 0.3 and the parking brake 0.6 (times 10 at an airspeed of 10),
// rising to 3 (30) when almost still. When one step would stop the aircraft, the deceleration is
// cut to u / dt, which is 12 for u = 0.1, so the aircraft never reverses.
TEST(Ground, BrakesStopButNeverReverse) {
    struct Case { double eas, u, brake, parking, b; } cases[] = {
        {10.0, 10.0, 1.0, 0.0, 3.0},      // 10 * 0.3
        {10.0, 10.0, 0.0, 1.0, 6.0},      // 10 * 0.6
        {0.5, 0.5, 1.0, 0.0, 30.0},       // almost still: 10 * 3
        {0.1, 0.1, 1.0, 0.0, 12.0},       // 30 * dt = 0.25 > 0.1: cut to u / dt, stops in the step
        {0.1, -0.1, 1.0, 0.0, -12.0},     // rolling backwards: braked forwards
        {0.5, -0.5, 0.0, 1.0, -0.5 / kDt},
    };
    for (const auto& c : cases) {
        double ax[2];
        double load = 0.0;
        for (int braked = 0; braked < 2; ++braked) {
            GroundBench b;
            b.Set(0.0, 0.0, c.eas);
            b.model.m_dBodyVel[0] = c.u;
            b.model.SetInput(INPUT_BRAKE, braked ? c.brake : 0.0, 0);
            b.model.SetInput(INPUT_PARKING_BRAKE, braked ? c.parking : 0.0, 0);
            b.model.Integrate(kDt);
            ax[braked] = b.model.m_dAcc[0];
            load = b.model.m_dWheelLoad;
        }
        // A cut deceleration that stops the aircraft within the step is not scaled by the wheel
        // load. Otherwise the braking force scales with the load.
        const double expected = std::fabs(c.b * kDt) >= std::fabs(c.u) - 1e-12 ? c.b : c.b * load;
        EXPECT_NEAR(ax[0] - ax[1], expected, 1e-9) << c.eas << "," << c.u;
    }
}

// The failure fires only after 30 s of simulated time, with air state 2 and instruments attached.
// It pushes event 3001 with state 0 once, sets failures 0 and 1 to 1 and the gear failure to 0.9,
// and sets the fail state to 1.
TEST(Ground, GearUpLandingFailsOnceAfterThirtySeconds) {
    struct Case { double time; int airState; bool attach; int events; } cases[] = {
        {20.0, 2, true, 0}, {31.0, 2, true, 1}, {31.0, 0, true, 0}, {31.0, 2, false, 0},
    };
    for (const auto& c : cases) {
        GroundBench b(2, c.attach);
        b.model.SetInput(INPUT_GEAR, 0.0, 0);
        b.Set(0.0, 0.0, 30.0);
        b.model.m_dTime = c.time;
        b.model.m_iAirState = c.airState;
        // The count is cleared so that only events from these two steps are counted.
        b.instruments.m_CalloutMon.m_iCount = 0;
        b.model.Integrate(kDt);
        b.model.Integrate(kDt);   // a second step pushes nothing more
        EXPECT_EQ(b.instruments.m_CalloutMon.m_iCount, c.events) << c.time;
        if (c.events) {
            EXPECT_EQ(b.instruments.m_CalloutMon.m_Events[0].iCode, 3001);
            EXPECT_EQ(b.instruments.m_CalloutMon.m_Events[0].iState, 0);
            EXPECT_EQ(b.model.m_dFail[0], 1.0);
            EXPECT_EQ(b.model.m_dFail[1], 1.0);
            EXPECT_EQ(b.model.m_dFail[CTL_GEAR], 0.9);
            EXPECT_EQ(b.model.m_iFailState, 1);
        } else {
            EXPECT_EQ(b.model.m_iFailState, 0);
        }
    }
}
