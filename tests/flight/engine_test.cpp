/*
 * Checks the engine models one step at a time against numbers worked out by hand. A jet gives
 * thrust that follows its throttle once its spool is past idle, while the spool itself lags
 * behind. A propeller gives thrust that follows its spool and fades at low airspeed. The engine
 * set averages its engines' thrust, and the gear set finds the lowest contact point. Each test
 * builds its own model and engines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/flight/flight_fixture.h"

namespace {
// Thrust is compared as the record's thrust-to-weight ratio times standard gravity.
constexpr double kG = 9.80665;

// A model carrying a record for the engines to read, at sea level.
struct EngineBench {
    CPlaneFlightModel model;
    explicit EngineBench(int record) {
        InitFlightEnvironment();
        model.LoadSpec(&g_PlaneSpecTable[record]);
        model.m_dDensRatio = 1.0;
        model.m_dPos[2] = 0.0;
    }
    double tw() const { return model.m_Spec.dThrustWeight; }
};

// Reset sets up the jet first; the spool, throttle and running flag given here then override it.
CEngine Jet(double spool, double throttle, bool running) {
    CEngine e;
    e.Reset(kEngineJet);
    e.dSpool = spool;
    e.dThrottle = throttle;
    e.iFlags = running ? CEngine::kRunning : 0;
    return e;
}
}  // namespace

TEST(Engines, JetThrustFollowsThrottleWhileSpoolLags) {
    EngineBench b(0);
    CEngine e = Jet(0.5, 1.0, true);
    // At spool 0.5 the thrust is already the full figure: thrust follows the throttle, and only
    // the spool moves at 0.1 per second.
    EXPECT_DOUBLE_EQ(e.Update(kDt, &b.model), b.tw() * kG);
    EXPECT_DOUBLE_EQ(e.dSpool, 0.5 + 0.1 * kDt);
    EXPECT_DOUBLE_EQ(e.dPressRatio, 0.97 + 0.54 * e.dSpool);
    // 599 more steps make 600 in all, which is 5 s; at 0.1 per second that takes the spool from
    // 0.5 to 1.0.
    for (int i = 1; i < 600; ++i) e.Update(kDt, &b.model);
    EXPECT_NEAR(e.dSpool, 1.0, 1e-12);   // 5 s at 0.1 per second
    e.Update(kDt, &b.model);
    EXPECT_EQ(e.dSpool, 1.0);            // never passes the target

    // Reverse: a tenth of the thrust, backwards.
    CEngine r = Jet(1.0, -1.0, true);
    EXPECT_DOUBLE_EQ(r.Update(kDt, &b.model), -0.1 * b.tw() * kG);
}

TEST(Engines, JetBelowIdleGivesNoThrustAndStartsInThreeSeconds) {
    EngineBench b(0);
    CEngine e = Jet(0.1, 1.0, true);
    EXPECT_EQ(e.Update(kDt, &b.model), 0.0);
    // Below idle the spool climbs more slowly, at 1/15 per second.
    EXPECT_DOUBLE_EQ(e.dSpool, 0.1 + 0.06666666666666667 * kDt);

    CEngine s = Jet(0.0, 0.0, true);
    // From 0 to 0.2 at 1/15 per second takes 3 s, or 360 steps; the check allows two steps either
    // way.
    int steps = 0;
    while (s.dSpool < 0.2 && steps < 10000) {
        EXPECT_EQ(s.Update(kDt, &b.model), 0.0);
        ++steps;
    }
    EXPECT_NEAR(steps * kDt, 3.0, 2 * kDt);
}

// Without the running flag one step zeroes the spool and the pressure ratio, and zero comes back
// even with no model.
TEST(Engines, StoppedJetShowsZeroAfterOneStep) {
    EngineBench b(0);
    CEngine e = Jet(0.7, 1.0, false);
    EXPECT_EQ(e.Update(kDt, &b.model), 0.0);
    EXPECT_EQ(e.dPressRatio, 0.0);
    EXPECT_EQ(e.dSpool, 0.0);
    EXPECT_EQ(e.dAbsSpool, 0.7);   // the last N, shown once
    e.Update(kDt, &b.model);
    EXPECT_EQ(e.dAbsSpool, 0.0);
    EXPECT_EQ(e.Update(kDt, nullptr), 0.0);
}

TEST(Engines, JetThrustFallsWithAltitude) {
    EngineBench b(0);
    struct Case { double z, sigma, factor; } cases[] = {
        {11000.0, 0.29707, 0.29707},
        {10999.0, 0.29707, std::pow(0.29707, 0.7)},
        {500.0, 0.95373, std::pow(0.95373, 0.7)},
        {20000.0, 0.0, 0.0},
        {100.0, 0.0, 0.0},
        {100.0, -0.1, 0.0},
    };
    // The same bench serves every case, since each case sets both height and density before the
    // step.
    for (const auto& c : cases) {
        b.model.m_dPos[2] = c.z;
        b.model.m_dDensRatio = c.sigma;
        CEngine e = Jet(1.0, 1.0, true);
        EXPECT_DOUBLE_EQ(e.Update(kDt, &b.model), b.tw() * kG * c.factor) << c.z;
    }
    EXPECT_NEAR(std::pow(0.29707, 0.7), 0.43, 0.005);
}

TEST(Engines, PropellerLagsAndFadesAtLowSpeed) {
    EngineBench b(5);   // CESSNA172, stall speed figure 51
    CEngine e;
    e.Reset(kEnginePropeller);
    e.dThrottle = 1.0;
    b.model.m_dTAS = 0.0;
    // From rest at full throttle the spool rises at 5 per second, so one step gives 5/120;
    // propeller thrust follows the spool.
    const double t = e.Update(kDt, &b.model);
    EXPECT_DOUBLE_EQ(e.dSpool, 5.0 / 120.0);
    EXPECT_DOUBLE_EQ(t, b.tw() * kG * e.dSpool);   // standing still: full factor

    // Below the stall figure of 51 the factor is (v/51 + 1)/2, so 25.5 gives 0.75. At the stall
    // figure or above, and at zero or negative speed, the factor is 1.
    struct Case { double v, factor; } cases[] = {
        {1e-6, (1e-6 / 51.0 + 1.0) * 0.5}, {25.5, 0.75}, {51.0, 1.0}, {80.0, 1.0}, {-3.0, 1.0},
    };
    for (const auto& c : cases) {
        CEngine p;
        p.Reset(kEnginePropeller);
        p.dSpool = 1.0;
        p.dThrottle = 1.0;
        b.model.m_dTAS = c.v;
        EXPECT_DOUBLE_EQ(p.Update(kDt, &b.model), b.tw() * kG * c.factor) << c.v;
    }
    // Reverse pitch: negative throttle, negative N, negative thrust; the running flag is ignored.
    CEngine r;
    r.Reset(kEnginePropeller);
    r.dThrottle = -1.0;
    b.model.m_dTAS = 0.0;
    // 240 steps is 2 s at full reverse throttle, without the running flag ever being set.
    for (int i = 0; i < 240; ++i) r.Update(kDt, &b.model);
    EXPECT_LT(r.dSpool, -0.99);
    EXPECT_LT(r.dThrust, 0.0);
}

TEST(Engines, SetGivesTheMeanThrust) {
    TestFlight f(5 /* B777 */);
    CFlightModel& m = f.model;
    m.m_dDensRatio = 1.0;
    m.m_dPos[2] = 0.0;
    // Both engines are at full spool and throttle, but only engine 0 runs, so the mean is half of
    // one engine's full thrust.
    for (int i = 0; i < 2; ++i) {
        m.m_Engines.m_Engine[i].dSpool = 1.0;
        m.m_dCtl[i] = 1.0;
    }
    m.m_Engines.m_Engine[0].iFlags = CEngine::kRunning;
    m.m_Engines.m_Engine[1].iFlags = 0;
    EXPECT_DOUBLE_EQ(m.m_Engines.Update(kDt), 0.5 * m.m_Spec.dThrustWeight * kG);
    EXPECT_EQ(m.m_Engines.m_Engine[1].dThrottle, 1.0);   // copied from the effective block
    // With no engines the set gives zero.
    m.m_Engines.m_iCount = 0;
    EXPECT_EQ(m.m_Engines.Update(kDt), 0.0);
}

TEST(GearSet, LowestPointAndGearDrop) {
    CGearSet g;
    const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Contact heights 1 to 8 under no rotation: point 0 is the lowest.
    for (int i = 0; i < 8; ++i) g.m_dPoints[i][2] = 1.0 + i;
    g.Update(identity, 0.0);
    EXPECT_EQ(g.m_iLowest, 0);
    EXPECT_EQ(g.m_dLowest[0], 0.0);
    EXPECT_EQ(g.m_dLowest[2], 0.0);

    std::memcpy(g.m_dPoints, g_PlaneSpecTable[5].dContact, sizeof(g.m_dPoints));
    // The gear drop lowers only the wheel points 4, 5 and 6, all to -1.65. Of those equal wheels
    // the first, 4, is taken as the lowest.
    g.Update(identity, g_PlaneSpecTable[5].dGearDrop * 1.0);
    EXPECT_DOUBLE_EQ(g.m_dRotated[5][2], -1.65);
    EXPECT_DOUBLE_EQ(g.m_dRotated[6][2], -1.65);
    EXPECT_DOUBLE_EQ(g.m_dRotated[4][2], -1.65);
    EXPECT_EQ(g.m_dRotated[3][2], 0.0);   // only the wheels drop
    EXPECT_EQ(g.m_iLowest, 4);            // first of the equal wheels found
    // Nose down: the nose wheel is lowest.
    double m[3][3];
    // A pitch of -0.2 rad puts the nose down, taking point 4 below the other wheels.
    const double att[3] = {0.0, -0.2, 0.0};
    EulerToMatrix(att, m);
    g.Update(m, 0.65);
    EXPECT_EQ(g.m_iLowest, 4);
    EXPECT_LT(g.m_dLowest[2], -1.65);
}
