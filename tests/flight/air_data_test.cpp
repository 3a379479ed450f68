#include <gtest/gtest.h>

#include <cmath>

#include "tests/flight/flight_fixture.h"

namespace {
// An aircraft facing north at altitude z with velocity v; runs the ground test and air data.
void Fly(TestFlight& f, double z, double vx, double vy, double vz) {
    f.Place(0.0, 0.0, z);
    f.model.m_dVel[0] = vx;
    f.model.m_dVel[1] = vy;
    f.model.m_dVel[2] = vz;
    f.model.UpdateGround();
}
}  // namespace

TEST(AirData, AtmosphereTable) {
    struct Case { double z, temp, press, dens; } cases[] = {
        {0.0, 1.0, 1.0, 1.0},
        {500.0, 1.0 + (0.75187 - 1.0) * 500.0 / 11000.0, 1.0 - 0.5 * (1.0 - 0.886992), 0.95373},
        {1000.0, 1.0 + (0.75187 - 1.0) * 1000.0 / 11000.0, 0.886992, 0.90746},
        {11000.0, 0.75187, 0.22336, 0.29707},
        {15000.0, 0.75187 - 0.00001 * 4000.0 / 22000.0, 0.11887, 0.1581},
    };
    for (const auto& c : cases) {
        TestFlight f(2);
        g_GroundHeight = -100.0;   // airborne even at sea level
        Fly(f, c.z, 100.0, 0.0, 0.0);
        g_GroundHeight = 0.0;
        ASSERT_EQ(f.model.m_bOnGround, 0);
        EXPECT_NEAR(f.model.m_dTempRatio, c.temp, 1e-12) << c.z;
        EXPECT_NEAR(f.model.m_dPressRatio, c.press, 1e-12) << c.z;
        EXPECT_NEAR(f.model.m_dDensRatio, c.dens, 1e-12) << c.z;
        EXPECT_NEAR(f.model.m_dTAS, 100.0, 1e-12);
        EXPECT_DOUBLE_EQ(f.model.m_dEAS, std::sqrt(c.dens) * 100.0) << c.z;
        EXPECT_DOUBLE_EQ(f.model.m_dMach, 100.0 / ((f.model.m_dTempRatio - 1.0) * 288.16 * 0.6 + 340.429));
    }
    // Mach 1 in the stratosphere.
    TestFlight f(2);
    Fly(f, 11000.0, 297.53, 0.0, 0.0);
    EXPECT_NEAR(f.model.m_dMach, 1.0, 1e-4);
}

TEST(AirData, FactorsScaleTheTables) {
    TestFlight f(2);
    g_AtmosFactor[0] = 1.05;
    g_AtmosFactor[1] = 0.9;
    g_AtmosFactor[2] = 0.8;
    Fly(f, 1000.0, 100.0, 0.0, 0.0);
    EXPECT_NEAR(f.model.m_dTempRatio, 1.0 + (0.75187 - 1.0) / 11.0 + 0.05, 1e-12);
    EXPECT_NEAR(f.model.m_dPressRatio, 0.886992 * 0.9, 1e-12);
    EXPECT_NEAR(f.model.m_dDensRatio, 0.90746 * 0.8, 1e-12);
    InitFlightEnvironment();
}

TEST(AirData, AboveTheTableTheAirIsGoneButTheNumbersStayFinite) {
    TestFlight f(2);
    Fly(f, 40000.0, 200.0, 0.0, 0.0);
    EXPECT_LT(f.model.m_dPressRatio, 0.0);   // extrapolated; nothing reads it
    EXPECT_EQ(f.model.m_dDensRatio, 0.0);
    EXPECT_EQ(f.model.m_dEAS, 0.0);
    EXPECT_TRUE(std::isfinite(f.model.m_dMach));
}

TEST(AirData, AngleOfAttackSideslipAndGroundSpeed) {
    TestFlight f(2);
    f.model.m_dAtt[1] = 0.1;   // nose up 0.1 rad, flying level
    Fly(f, 3000.0, 100.0, 0.0, 0.0);
    EXPECT_NEAR(f.model.m_dAlpha, 0.1, 1e-12);
    EXPECT_NEAR(f.model.m_dBeta, 0.0, 1e-12);
    EXPECT_NEAR(f.model.m_dBodyVel[0], 100.0 * std::cos(0.1), 1e-9);
    EXPECT_NEAR(f.model.m_dBodyVel[2], 100.0 * std::sin(0.1), 1e-9);   // sinking through the body
    f.model.m_dAtt[1] = 0.0;
    Fly(f, 3000.0, 30.0, 40.0, -5.0);
    EXPECT_NEAR(f.model.m_dGroundSpeed, 50.0, 1e-12);
    EXPECT_NEAR(f.model.m_dTAS, std::sqrt(2525.0), 1e-12);
    EXPECT_NEAR(f.model.m_dBeta, std::atan2(40.0, std::hypot(30.0, 5.0)), 1e-12);
    EXPECT_NEAR(f.model.m_dAlpha, std::atan2(5.0, 30.0), 1e-12);
}

TEST(AirData, WindAloftAndFadingOnTheRunway) {
    // Airborne and motionless with a 10 m/s wind from the north: 10 m/s of air, no incidence.
    {
        TestFlight f(2);
        g_WindVec[0] = 10.0;
        Fly(f, 500.0, 0.0, 0.0, 0.0);
        EXPECT_NEAR(f.model.m_dTAS, 10.0, 1e-12);
        EXPECT_NEAR(f.model.m_dAlpha, 0.0, 1e-12);
        EXPECT_EQ(f.model.m_dGroundSpeed, 0.0);
        g_WindVec[0] = 0.0;
    }
    // On the runway (SENECA, stall figure 65): slow, the wind is ignored; faster, it fades in.
    struct Case { double prevTas, vel, tas; } cases[] = {
        {2.0, 2.0, 2.0},
        {2.572, 2.0, 2.0},
        {15.43, 15.43, 15.43 + 10.0 * (15.43 / 65.0) * (15.43 / 65.0)},
        {64.0, 30.0, 30.0 + 10.0 * (64.0 / 65.0) * (64.0 / 65.0)},
        {65.0, 30.0, 40.0},   // at the stall figure the full wind counts
    };
    for (const auto& c : cases) {
        TestFlight f(1);
        g_WindVec[0] = 10.0;
        f.model.m_dTAS = c.prevTas;
        f.model.m_dCtl[CTL_GEAR] = 1.0;
        Fly(f, -10.0, c.vel, 0.0, 0.0);
        ASSERT_EQ(f.model.m_bOnGround, 1);
        EXPECT_NEAR(f.model.m_dTAS, c.tas, 1e-9) << c.prevTas;
        g_WindVec[0] = 0.0;
    }
    EXPECT_NEAR((15.43 / 65.0) * (15.43 / 65.0), 0.056, 0.001);
}
