#include <gtest/gtest.h>

#include <cmath>

#include "tests/flight/flight_fixture.h"

namespace {
constexpr double kG = 9.80665;

// An aircraft in level flight facing north (body and world axes alike) with the given air
// data, engines stopped, ready for one call of Integrate.
struct Bench : TestFlight {
    explicit Bench(int kind) : TestFlight(kind, false) {
        g_PitchRef = 0.0;
        Place(0.0, 0.0, 3000.0);
        model.UpdateGround();
        model.m_dDensRatio = 1.0;
        model.m_dPos[2] = 0.0;   // sea level for the engines
        model.SetInput(INPUT_BRAKE, 0.0, 0);
    }
    void Air(double alpha, double beta, double eas) {
        model.m_dAlpha = alpha;
        model.m_dBeta = beta;
        model.m_dEAS = eas;
        model.m_dTAS = eas;
    }
    // Lift and drag back out of the body forces (thrust th along the thrust line removed).
    void LiftDrag(double th, double* lift, double* drag) const {
        const double a = model.m_dAlpha, eps = model.m_Spec.dThrustAngle * kPiD / 180.0;
        const double fx = model.m_dAcc[0] - th * std::cos(eps), fz = model.m_dAcc[2] - th * std::sin(eps);
        *lift = fx * std::sin(a) + fz * std::cos(a);
        *drag = -fx * std::cos(a) + fz * std::sin(a);
    }
};
}  // namespace

TEST(Integrator, LiftEqualsWeightAtStallSpeedAndStallAngle) {
    for (int kind : {2, 3, 4, 15}) {
        Bench b(kind);
        const CPlaneSpec& s = b.model.m_Spec;
        b.Air(s.dAlphaStall, 0.0, s.dStallSpeed * 0.5144);
        b.model.Integrate(kDt);
        double lift, drag;
        b.LiftDrag(0.0, &lift, &drag);
        EXPECT_NEAR(lift, kG, 1e-12) << kind;
        EXPECT_EQ(b.model.m_bStall, 0) << kind;
        const double q1 = std::pow(s.dStallSpeed / s.dMaxSpeed, 2);
        // A still propeller (N = 0) adds its drag as well.
        const double kp = b.model.m_Engines.m_Engine[0].iType == kEnginePropeller ? s.dPropDrag : 0.0;
        EXPECT_NEAR(drag, (s.dThrustWeight + s.dInducedDrag + kp) * kG * q1, 1e-12) << kind;
    }
}

TEST(Integrator, StallAndSideslipLimits) {
    Bench b(2);
    const CPlaneSpec& s = b.model.m_Spec;
    const double eas = s.dStallSpeed * 0.5144;
    const double q1 = std::pow(s.dStallSpeed / s.dMaxSpeed, 2);
    // Just past the stall angle: lift falls toward the end angle and the stall drag appears.
    const double alpha = s.dAlphaStall + 1e-6;
    b.Air(alpha, 0.0, eas);
    b.model.Integrate(kDt);
    EXPECT_EQ(b.model.m_bStall, 1);
    double lift, drag;
    b.LiftDrag(0.0, &lift, &drag);
    const double cl = (s.dAlphaEnd - alpha) / (s.dAlphaEnd - s.dAlphaStall);
    EXPECT_NEAR(lift, cl * kG, 1e-9);
    EXPECT_NEAR(drag, s.dThrustWeight * kG * q1 + s.dStallDrag * kG + cl * cl * s.dInducedDrag * q1 * kG, 1e-9);

    struct Case { double alpha, beta; int stall; bool lift; } cases[] = {
        {s.dAlphaEnd + 0.01, 0.0, 1, false},
        {s.dAlphaMin - 0.01, 0.0, 1, false},
        {s.dAlphaMin + 0.01, 0.0, 0, true},
        {0.05, s.dBetaMax + 1e-9, 1, false},
        {0.05, -s.dBetaMax - 1e-9, 1, false},
        {0.05, s.dBetaMax, 0, true},
    };
    for (const auto& c : cases) {
        Bench k(2);
        k.Air(c.alpha, c.beta, eas);
        k.model.Integrate(kDt);
        EXPECT_EQ(k.model.m_bStall, c.stall) << c.alpha << "," << c.beta;
        // With sideslip the body z force holds lift and the drag's alpha part only.
        // The lift component: body forces turned back by the angle of attack.
        const double lift = k.model.m_dAcc[2] * std::cos(c.alpha) + k.model.m_dAcc[0] * std::sin(c.alpha);
        if (c.lift) {
            EXPECT_GT(std::fabs(lift), 0.1) << c.alpha;
        } else {
            EXPECT_NEAR(lift, 0.0, 1e-9) << c.alpha;
        }
    }
}

TEST(Integrator, ThrustBalancesDragAtMaximumSpeed) {
    Bench b(2);   // B747-400, four jets spooled up at full throttle
    for (int i = 0; i < 4; ++i) {
        b.model.SetInput(INPUT_ENGINE_RUN, 1.0, i);
        b.model.SetInput(INPUT_THROTTLE, 1.0, i);
        b.model.m_Engines.m_Engine[i].dSpool = 1.0;
    }
    const CPlaneSpec& s = b.model.m_Spec;
    b.Air(s.dAlphaZero, 0.0, s.dMaxSpeed * 0.5144);
    b.model.m_dMach = 0.5;
    b.model.Integrate(kDt);
    const double thrust = s.dThrustWeight * kG;
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(b.model.m_Engines.m_Engine[i].dThrust, thrust);
    double lift, drag;
    b.LiftDrag(thrust, &lift, &drag);
    EXPECT_NEAR(lift, 0.0, 1e-12);
    EXPECT_NEAR(drag, thrust, 1e-12);
}

TEST(Integrator, WaveDragAboveMach09) {
    struct Case { double mach, extra; } cases[] = {
        {0.9, 0.0}, {0.95, 0.05 * 34.323275}, {1.0, 0.1 * 34.323275 + 0.05 * 58.8399},
    };
    Bench ref(2);
    ref.Air(0.02, 0.0, 150.0);
    ref.model.m_dMach = 0.5;
    ref.model.Integrate(kDt);
    double l0, d0;
    ref.LiftDrag(0.0, &l0, &d0);
    for (const auto& c : cases) {
        Bench b(2);
        b.Air(0.02, 0.0, 150.0);
        b.model.m_dMach = c.mach;
        b.model.Integrate(kDt);
        double l, d;
        b.LiftDrag(0.0, &l, &d);
        EXPECT_NEAR(d - d0, c.extra, 1e-9) << c.mach;
    }
    EXPECT_NEAR(0.1 * 34.323275 + 0.05 * 58.8399, 0.65 * kG, 1e-9);
}

TEST(Integrator, FlightPathHoldOnlyInsideTheDeadBand) {
    struct Case { double elevator; bool hold; } cases[] = {
        {0.0, true}, {0.05, true}, {-0.0999, true}, {0.1, false}, {-0.1, false}, {0.5, false},
    };
    for (const auto& c : cases) {
        Bench b(2);
        b.Air(0.05, 0.0, 150.0);
        b.model.m_dAtt[1] = 0.02;
        b.model.SetInput(INPUT_ELEVATOR, c.elevator, 0);
        g_PitchRef = 0.01;
        b.model.Integrate(kDt);
        const double k = b.model.m_Spec.dPitchRateMax * kPiD / 180.0;
        const double q1 = std::pow(150.0 / (0.5144 * b.model.m_Spec.dMaxSpeed), 2);
        const double expected = c.hold ? 0.01 + k * c.elevator * q1 * kDt : 0.02 - 0.05;
        EXPECT_NEAR(g_PitchRef, expected, 1e-15) << c.elevator;
    }
    // Stalled: the reference is dropped.
    Bench s(2);
    s.Air(s.model.m_Spec.dAlphaStall + 0.01, 0.0, 150.0);
    g_PitchRef = 0.3;
    s.model.Integrate(kDt);
    EXPECT_EQ(g_PitchRef, 0.0);
}

TEST(Integrator, ThrustAsymmetryOfFourEngines) {
    // Level, no sideslip, no rates: the thrust asymmetry is the only yaw acceleration.
    struct Case { int stopped; } cases[] = {{3}, {0}, {-1}};
    for (const auto& c : cases) {
        Bench b(2);
        for (int i = 0; i < 4; ++i) {
            b.model.SetInput(INPUT_ENGINE_RUN, i == c.stopped ? 0.0 : 1.0, i);
            b.model.SetInput(INPUT_THROTTLE, 0.5 + 0.1 * i, i);
            b.model.m_Engines.m_Engine[i].dSpool = 0.6;
        }
        b.Air(0.02, 0.0, 120.0);
        b.model.Integrate(kDt);
        const CEngine* e = b.model.m_Engines.m_Engine;
        if (c.stopped >= 0) {
            EXPECT_EQ(e[c.stopped].dThrust, 0.0);
        }
        const double tl = 0.35 * e[0].dThrust + 0.15 * e[1].dThrust;
        const double tr = 0.35 * e[3].dThrust + 0.15 * e[2].dThrust;
        EXPECT_NEAR(b.model.m_dRateAcc[2], (tl - tr) * kPiD / 180.0, 1e-15) << c.stopped;
        if (c.stopped == 3) {
            EXPECT_GT(b.model.m_dRateAcc[2], 0.0);   // yaws toward the dead engine
        }
    }
    // Two engines: left minus right.
    Bench t(5);
    t.model.SetInput(INPUT_ENGINE_RUN, 1.0, 0);
    t.model.SetInput(INPUT_THROTTLE, 1.0, 0);
    t.model.m_Engines.m_Engine[0].dSpool = 1.0;
    t.Air(0.02, 0.0, 120.0);
    t.model.Integrate(kDt);
    EXPECT_NEAR(t.model.m_dRateAcc[2], t.model.m_Engines.m_Engine[0].dThrust * kPiD / 180.0, 1e-15);
}

TEST(Integrator, HoldFliesTheThrottleToTheHeldValue) {
    TestFlight f(2);
    f.Place(0.0, 0.0, 3000.0);
    for (int i = 0; i < 4; ++i) f.model.SetInput(INPUT_THROTTLE, 1.0, i);
    f.model.UpdateGround();
    f.instruments.Update(0.0);
    f.instruments.m_LimitMon.Freeze(0.6);
    EXPECT_NEAR(f.instruments.m_LimitMon.m_dHeldAltitude, 3000.0 * kMetresToFeet, 1e-9);
    f.model.Step(kDt);
    EXPECT_DOUBLE_EQ(f.model.m_dInput[0], 1.0 - 0.5 * kDt);
    EXPECT_EQ(f.model.m_dCtl[0], 1.0);   // reaches the engines one step later
    EXPECT_EQ(f.model.m_dCtl[CTL_RUDDER], 0.0);
    EXPECT_EQ(f.model.m_dCtl[CTL_SLOT17], 0.0);
    EXPECT_GE(f.model.m_dCtl[CTL_ELEVATOR], -0.02);
    EXPECT_LE(f.model.m_dCtl[CTL_ELEVATOR], 0.5);
    f.Run(2.0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.model.m_dInput[i], 0.6);
    // Wings are levelled.
    f.model.m_dAtt[2] = 0.3;
    f.model.Step(kDt);
    EXPECT_LT(f.model.m_dCtl[CTL_AILERON], 0.0);
}

TEST(Integrator, RollAndYawOfAJetWithSideslip) {
    // B747-400 at its clean maximum speed (q1 = 1), half aileron, sideslip of a tenth of the
    // limit, no rates, engines stopped.
    Bench b(2);
    const CPlaneSpec& s = b.model.m_Spec;
    b.Air(0.0, 0.1 * s.dBetaMax, 532.0 * 0.5144);
    b.model.SetInput(INPUT_AILERON, 0.5, 0);
    b.model.Integrate(kDt);
    // Roll toward the commanded rate, less the dihedral effect (pi without agility).
    const double pdot = 25.0 * kPiD / 180.0 * 0.5 / 0.4 - 0.1 * 0.1 * kPiD;
    // The yaw damper feeds the sideslip into the rudder command; the sideslip itself yaws too.
    const double rdot = 8.0 * kPiD / 180.0 * 0.1 / 0.1 + 3.490658503988659 * 0.1;
    EXPECT_NEAR(b.model.m_dRateAcc[0], pdot, 1e-12);
    EXPECT_NEAR(b.model.m_dRateAcc[2], rdot, 1e-12);
}

TEST(Integrator, PropellerTorqueSlipstreamAndGyroscopicMoments) {
    // CESSNA172 (torque factor 0.1) at its maximum speed (q1 = 1), no incidence, no rates,
    // the propeller turning steadily at N = 0.5; the flight-path hold commands 0.095.
    {
        Bench b(3);
        b.model.SetInput(INPUT_THROTTLE, 0.5, 0);
        b.model.m_Engines.m_Engine[0].dSpool = 0.5;
        b.Air(0.0, 0.0, 130.0 * 0.5144);
        b.model.Integrate(kDt);
        ASSERT_EQ(b.model.m_Engines.m_Engine[0].dSpool, 0.5);
        const double w = 0.5 * 0.1 * 0.2;
        EXPECT_NEAR(b.model.m_dRateAcc[0], w * kPiD / 360.0 + 0.1 * 0.2181661564992912, 1e-12);
        EXPECT_NEAR(b.model.m_dRateAcc[1], 45.0 * kPiD / 180.0 * 0.095 / 0.2 + w * kPiD / 180.0, 1e-12);
        EXPECT_NEAR(b.model.m_dRateAcc[2], -w * kPiD / 90.0, 1e-12);
    }
    // BONANZA (torque factor 0.4) with pitch and yaw rates and incidence: what the turning
    // propeller adds over a still one.
    double acc[2][3];
    for (int turning = 0; turning < 2; ++turning) {
        Bench b(0);
        const double n = turning ? 0.5 : 0.0;
        b.model.SetInput(INPUT_THROTTLE, n, 0);
        b.model.m_Engines.m_Engine[0].dSpool = n;
        b.Air(0.05, 0.0, 180.0 * 0.5144);
        b.model.m_dRate[1] = 0.2;
        b.model.m_dRate[2] = 0.1;
        b.model.Integrate(kDt);
        for (int i = 0; i < 3; ++i) acc[turning][i] = b.model.m_dRateAcc[i];
    }
    const double pf = 0.4, n0 = 0.5;
    const double w = n0 * pf * 0.2;
    const double an = 0.05 / ((14.0 + 3.0) * kPiD / 180.0);
    const double y = an * n0 * 1.0 * pf * 0.8;
    EXPECT_NEAR(acc[1][0] - acc[0][0], w * kPiD / 360.0, 1e-12);
    EXPECT_NEAR(acc[1][1] - acc[0][1], w * kPiD / 180.0 - 1.2 * 0.1 * n0 * pf + y * kPiD / 3.0, 1e-12);
    EXPECT_NEAR(acc[1][2] - acc[0][2], -w * kPiD / 90.0 + 1.2 * 0.2 * n0 * pf - y * kPiD / 2.0, 1e-12);
}

TEST(Integrator, PostStallDepartureNeedsAgilityAboveSinglePrecisionTenth) {
    // SPECIAL-EDITION past its stall angle with sideslip; only the agility differs between the
    // runs (the propeller is still, so it changes nothing else).
    const double agility[] = {0.1, 0.1000000001, static_cast<double>(0.1f),
                              std::nextafter(static_cast<double>(0.1f), 1.0), 1.0};
    const bool departs[] = {false, false, false, true, true};
    double ref[3] = {};
    for (int i = 0; i < 5; ++i) {
        Bench b(15);
        CPlaneSpec& s = b.model.m_Spec;
        s.dAgility = agility[i];
        const double alpha = 0.5;   // between 24 and 35 degrees
        b.Air(alpha, 0.2 * s.dBetaMax, 100.0);
        b.model.Integrate(kDt);
        ASSERT_EQ(b.model.m_bStall, 1);
        if (i == 0) {
            for (int k = 0; k < 3; ++k) ref[k] = b.model.m_dRateAcc[k];
            continue;
        }
        const double f = departs[i] ? (alpha - s.dAlphaStall) * 1.0 * 0.2 / (s.dAlphaEnd - s.dAlphaStall) : 0.0;
        EXPECT_NEAR(b.model.m_dRateAcc[0] - ref[0], -41.88790204786391 * f, 1e-12) << agility[i];
        EXPECT_NEAR(b.model.m_dRateAcc[1] - ref[1], 0.0, 1e-12) << agility[i];
        EXPECT_NEAR(b.model.m_dRateAcc[2] - ref[2], -20.943951023931955 * f, 1e-12) << agility[i];
    }
}

TEST(Integrator, SteepThrustLineDrivesTheRatesDirectly) {
    double acc[2][3];
    for (int steep = 0; steep < 2; ++steep) {
        Bench b(2);
        b.model.m_Spec.dThrustAngle = steep ? 50.0 : 40.0;
        b.Air(0.05, 0.0, 150.0);
        b.model.SetInput(INPUT_AILERON, 0.3, 0);
        b.model.SetInput(INPUT_ELEVATOR, 0.5, 0);
        b.model.SetInput(INPUT_RUDDER, -0.2, 0);
        b.model.m_dRate[0] = 0.1;
        b.model.m_dRate[1] = 0.05;
        b.model.m_dRate[2] = 0.02;
        b.model.Integrate(kDt);
        for (int i = 0; i < 3; ++i) acc[steep][i] = b.model.m_dRateAcc[i];
    }
    EXPECT_NEAR(acc[1][0] - acc[0][0], 0.3 - 0.1, 1e-12);
    EXPECT_NEAR(acc[1][1] - acc[0][1], 0.5 - 0.05, 1e-12);
    EXPECT_NEAR(acc[1][2] - acc[0][2], -0.2 - 0.02, 1e-12);
}

TEST(Integrator, HoldCommandsWingsLevelFlightPathAndAltitude) {
    struct Case { double bank, q, heldFt, altFt, aileron, elevator; } cases[] = {
        // Bank 0.05 rad: -5 * 0.05 / (25 deg/s); 10 ft low: the altitude term adds 10 / (0.2 * 532).
        {0.05, -0.002, 10000.0, 9990.0, -0.25 / (25.0 * kPiD / 180.0),
         30.0 * 0.002 / (50.0 * kPiD / 180.0) + 10.0 / (0.2 * 532.0)},
        // No held altitude: the altitude term is left out.
        {0.0, -0.002, 0.0, 9990.0, 0.0, 30.0 * 0.002 / (50.0 * kPiD / 180.0)},
        // Clamped: the aileron to -1..1, the elevator to -0.02..0.5.
        {1.0, 0.1, 0.0, 0.0, -1.0, -0.02},
        {-1.0, -0.1, 20000.0, 0.0, 1.0, 0.5},
    };
    for (const auto& c : cases) {
        TestFlight f(2);
        f.Place(0.0, 0.0, 3000.0);
        f.model.UpdateGround();
        f.model.m_dAtt[1] = 0.02;
        f.model.m_dAtt[2] = c.bank;
        f.model.m_dAlpha = 0.02;   // on the held flight path
        f.model.m_dRate[1] = c.q;
        f.model.SetInput(INPUT_RUDDER, 0.7, 0);
        f.instruments.m_LimitMon.Freeze(0.6);
        f.instruments.m_LimitMon.m_dHeldAltitude = c.heldFt;
        f.instruments.m_AltMon.m_dAltitude = c.altFt;
        f.model.Integrate(kDt);
        EXPECT_NEAR(f.model.m_dCtl[CTL_AILERON], c.aileron, 1e-12) << c.bank;
        EXPECT_NEAR(f.model.m_dCtl[CTL_ELEVATOR], c.elevator, 1e-12) << c.bank;
        EXPECT_EQ(f.model.m_dCtl[CTL_RUDDER], 0.0);
        EXPECT_EQ(f.model.m_dCtl[CTL_YAW_COORD], 1.0);
    }
}
