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
