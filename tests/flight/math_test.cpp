/*
 * Checks the numeric helpers the flight model builds on: the seeded 16-bit random source, angle
 * and length from two components, attitude wrapping, Euler-angle matrices, rate integration and
 * the sorted key/value curve. Attitude arrays are ordered yaw, pitch, bank, as the matrix and rate
 * expectations show. The random seed is global, so the test that moves it sets it back to zero for
 * the tests that follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flight/flight_env.h"
#include "flight/flight_math.h"
#include "platform/sys/math_constants.h"

namespace {
using plat::kPi;
}

TEST(FlightMath, Random16SequenceFromSeedZero) {
    // Each result is a whole 16-bit step divided by 65536, so the expected values compare exactly
    // with EXPECT_EQ.
    g_RandomSeed = 0;
    const double expected[] = {1.0 / 65536, 35294.0 / 65536, 53927.0 / 65536, 14636.0 / 65536};
    for (double e : expected) EXPECT_EQ(Random16(), e);
    EXPECT_EQ(35294.0 / 65536, 0.538543701171875);
    // Any seed value stays in [0, 1).
    g_RandomSeed = -123456789;
    for (int i = 0; i < 1000; ++i) {
        const double v = Random16();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
    g_RandomSeed = 0;
}

TEST(FlightMath, AngleOfCoversEveryQuadrantAndTheOrigin) {
    struct Case { double a, b, angle, length; } cases[] = {
        {0.0, 0.0, 0.0, 0.0},
        {-1.0, 0.0, kPi, 1.0},
        {0.0, -2.0, -kPi / 2, 2.0},
        {0.0, 3.0, kPi / 2, 3.0},
        {1.0, 1.0, kPi / 4, std::sqrt(2.0)},
        {-1.0, 1.0, 3 * kPi / 4, std::sqrt(2.0)},
        {-1.0, -1.0, -3 * kPi / 4, std::sqrt(2.0)},
        {3.0, -4.0, std::atan2(-4.0, 3.0), 5.0},
        {-5.0, 0.5, std::atan2(0.5, -5.0), std::hypot(5.0, 0.5)},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that the length is written even at the origin, where it must become
        // 0.
        double len = -1.0;
        EXPECT_NEAR(AngleOf(c.a, c.b, &len), c.angle, 1e-15) << c.a << "," << c.b;
        EXPECT_NEAR(len, c.length, 1e-14) << c.a << "," << c.b;
    }
    // Just below the negative x axis: just above -pi, never wrapped to +pi.
    const double a = AngleOf(-1.0, -1e-12, nullptr);
    EXPECT_LT(a, -kPi + 1e-11);
    EXPECT_GT(a, -kPi);
}

TEST(FlightMath, WrapAnglesFoldsPitchOverTheVertical) {
    // Folding maps a pitch p beyond 90 degrees to 180 - p and turns yaw and bank by pi, keeping
    // yaw in (-pi, pi]: yaw 0 becomes pi, yaw 0.5 becomes 0.5 - pi, and yaw 7 is wrapped by -2pi
    // before the turn and again after it.
    struct Case { double in[3]; int noFold; double out[3]; } cases[] = {
        // pitch 100 deg: folded to 80, yaw and bank turned by 180.
        {{0.0, 100 * kPi / 180, 0.0}, 0, {kPi, 80 * kPi / 180, kPi}},
        {{0.5, 100 * kPi / 180, -0.25}, 0, {0.5 + kPi - 2 * kPi, 80 * kPi / 180, -0.25 + kPi}},
        {{-0.5, 0.0, 0.0}, 0, {-0.5, 0.0, 0.0}},
        {{7.0, -100 * kPi / 180, 0.0}, 0, {7.0 - 2 * kPi + kPi - 2 * kPi, -80 * kPi / 180, kPi}},
        // Without folding everything lands in [0, 2pi).
        {{-0.5, 100 * kPi / 180, -kPi}, 1, {2 * kPi - 0.5, 100 * kPi / 180, kPi}},
    };
    for (const auto& c : cases) {
        double att[3] = {c.in[0], c.in[1], c.in[2]};
        // With noFold set to 1, each angle is only wrapped into [0, 2pi), so bank -pi becomes pi
        // and a pitch of 100 degrees is kept.
        WrapAngles(att, c.noFold);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(att[i], c.out[i], 1e-12) << i << " of " << c.in[0] << "," << c.in[1];
    }
}

TEST(FlightMath, EulerToMatrixAxes) {
    double m[3][3];
    const double east[3] = {kPi / 2, 0.0, 0.0};
    EulerToMatrix(east, m);
    const double nose[3] = {1.0, 0.0, 0.0};
    double w[3];
    // Yaw pi/2 carries the nose axis onto world +y, so each matrix column is a body axis in world
    // coordinates.
    MulMat3Vec3(m, nose, w);
    EXPECT_NEAR(w[0], 0.0, 1e-15);
    EXPECT_NEAR(w[1], 1.0, 1e-15);
    EXPECT_NEAR(w[2], 0.0, 1e-15);

    // Nose up raises the nose; right bank lowers the right wing.
    const double att[3] = {0.3, 0.2, 0.4};
    EulerToMatrix(att, m);
    EXPECT_NEAR(m[0][0], std::cos(0.3) * std::cos(0.2), 1e-15);
    EXPECT_NEAR(m[1][0], std::sin(0.3) * std::cos(0.2), 1e-15);
    EXPECT_NEAR(m[2][0], std::sin(0.2), 1e-15);
    const double bank[3] = {0.0, 0.0, 0.3};
    EulerToMatrix(bank, m);
    const double rightWing[3] = {0.0, 1.0, 0.0};
    MulMat3Vec3(m, rightWing, w);
    EXPECT_LT(w[2], 0.0);
    // Orthonormal: the transpose is the inverse.
    double t[3][3], p[3][3];
    EulerToMatrix(att, m);
    TransposeMat3(m, t);
    MulMat3(m, t, p);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(p[i][j], i == j ? 1.0 : 0.0, 1e-15);
}

TEST(FlightMath, EulerRatesUsesTheEntryValues) {
    double att[3] = {0.1, 0.2, 0.3};
    const double p = 0.5, q = -0.2, r = 0.1, dt = 0.5;
    const double f = q * std::sin(0.3) + r * std::cos(0.3);
    // All three updates read the attitude as it was on entry, with f = q sin(bank) + r cos(bank)
    // shared by yaw and bank; using an already updated pitch or bank would miss these exact
    // values.
    EulerRates(att, p, q, r, dt);
    EXPECT_DOUBLE_EQ(att[0], 0.1 + dt * f / std::cos(0.2));
    EXPECT_DOUBLE_EQ(att[1], 0.2 + dt * (q * std::cos(0.3) - r * std::sin(0.3)));
    EXPECT_DOUBLE_EQ(att[2], 0.3 + dt * (p + f * std::sin(0.2) / std::cos(0.2)));
}

TEST(FlightMath, CurveInsertKeepsOrderAndCapacity) {
    CCurve c;
    double out = 7.0;
    // An empty curve returns -1 and leaves the output alone, which the 7.0 sentinel proves.
    EXPECT_EQ(c.Lookup(1.0, &out, 1), -1);
    EXPECT_EQ(out, 7.0);
    // Insert returns the index where the entry landed and keeps keys ascending, so 5.0 goes
    // between 0.0 and 10.0 at index 1.
    EXPECT_EQ(c.Insert(0.0, 1.0), 0);
    EXPECT_EQ(c.Insert(10.0, 3.0), 1);
    EXPECT_EQ(c.Insert(5.0, 2.0), 1);
    // An equal key goes after the existing one.
    EXPECT_EQ(c.Insert(5.0, 9.0), 2);
    EXPECT_EQ(c.GetEntry(1).dValue, 2.0);
    EXPECT_EQ(c.GetEntry(2).dValue, 9.0);

    CCurve full;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(full.Insert(i, i), i);
    // With 256 entries the table is full: the insert returns -1 and nothing shifts, so key 0 stays
    // first even though -1 would sort before it.
    EXPECT_EQ(full.Insert(-1.0, 5.0), -1);
    EXPECT_EQ(full.GetCount(), 256);
    EXPECT_EQ(full.GetEntry(0).dKey, 0.0);
}

TEST(FlightMath, CurveLookupInterpolatesAndExtrapolates) {
    CCurve c;
    c.Insert(0.0, 0.0);
    c.Insert(10.0, 100.0);
    c.Insert(20.0, 150.0);
    struct Case { double key; int interp; int index; double value; } cases[] = {
        {5.0, 1, 1, 50.0},     {10.0, 1, 1, 100.0},  {15.0, 1, 2, 125.0},
        {-10.0, 1, 0, -100.0}, {30.0, 1, 3, 200.0},  // extrapolated along the end segments
        {15.0, 0, 1, 100.0},   {-5.0, 0, 0, 0.0},    {25.0, 0, 2, 150.0},
    };
    for (const auto& k : cases) {
        double v = 0.0;
        // Interpolating lookups return the first index whose key is not below the lookup key, with
        // the count past the end: 15 gives index 2 and 100 + 0.5 * 50 = 125, and 30 continues the
        // last segment to 150 + 10 * 5 = 200. Without interpolation the entry at or below the key
        // is used, clamped to the ends, so 15 gives index 1 and 100.
        EXPECT_EQ(c.Lookup(k.key, &v, k.interp), k.index) << k.key;
        EXPECT_DOUBLE_EQ(v, k.value) << k.key;
    }
    CCurve one;
    one.Insert(3.0, 4.0);
    EXPECT_EQ(one.Value(-100.0), 4.0);
    EXPECT_EQ(one.Value(100.0), 4.0);

    // The density table extrapolates below zero above its last point.
    InitFlightEnvironment();
    EXPECT_LT(g_DensRatioCurve.Value(40000.0), 0.0);
}
