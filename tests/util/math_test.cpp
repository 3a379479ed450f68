#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/util/debug.h"
#include "engine/util/matrix.h"
#include "engine/util/random.h"
#include "engine/util/time_hms.h"
#include "engine/util/vec.h"
#include "platform/d3dx/dxmath.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/math_constants.h"

TEST(TimeHms, SplitsSeconds) {
    struct Case { float s; int h; int m; float sec; } cases[] = {
        {3725.5f, 1, 2, 5.5f},
        {59.999f, 0, 0, 59.999f},
        {0.0f, 0, 0, 0.0f},
        {7200.0f, 2, 0, 0.0f},
    };
    for (const auto& c : cases) {
        CTimeHMS t;
        t.Set(&c.s);
        EXPECT_EQ(t.iHour, c.h) << c.s;
        EXPECT_EQ(t.iMin, c.m) << c.s;
        EXPECT_NEAR(t.fSec, c.sec, 1e-3) << c.s;
    }
}

TEST(Vec3, NormalizeZeroLeavesItAlone) {
    CVec3 v;
    EXPECT_EQ(v.Normalize(), 0);
    EXPECT_TRUE(v.IsZero());
    CVec3 w(3, 0, 4);
    EXPECT_EQ(w.Normalize(), 1);
    EXPECT_FLOAT_EQ(w.x, 0.6f);
    EXPECT_FLOAT_EQ(w.z, 0.8f);
}

TEST(Matrix, TransformPointTranslatesAndDividesByW) {
    CMatrix t;
    t.Translate(1, 2, 3);
    CVec3 p = TransformPoint(t, CVec3(1, 1, 1));
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 3);
    EXPECT_FLOAT_EQ(p.z, 4);

    CMatrix proj;
    dx::Matrix d;
    dx::MatrixPerspectiveFovLH(&d, plat::kPiF / 4, 4.0f / 3.0f, 10.0f, 200000.0f);
    proj.SetFloats(d.Floats());
    CVec3 q = TransformPoint(proj, CVec3(0, 0, 10));
    EXPECT_NEAR(q.z, 0.0f, 1e-6);  // the near plane maps to depth 0
    CVec3 r = TransformPoint(proj, CVec3(0, 0, 200000));
    EXPECT_NEAR(r.z, 1.0f, 1e-5);  // the far plane to depth 1
}

TEST(Matrix, InverseOfRotationAndTranslationGivesIdentity) {
    CMatrix m;
    m.RotateXYZ(0, 30, 0);
    m.Translate(1, 2, 3);
    CMatrix inv = m;
    ASSERT_EQ(inv.Inverse(), 1);
    CMatrix id = inv * m;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5) << i;
}

TEST(Matrix, InverseOfSingularMatrixLeavesItUnchanged) {
    CMatrix m;
    m.m[0] = 0;  // x axis collapsed
    plat::DebugCapture cap;
    CMatrix before = m;
    EXPECT_EQ(m.Inverse(), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], before.m[i]);
    EXPECT_TRUE(cap.Contains("singular"));
}

TEST(Matrix, RotateXYZMatchesRowVectorRotations) {
    CMatrix m;
    m.RotateXYZ(0, 90, 0);
    // Row vectors: (1, 0, 0) rotated 90 degrees about Y goes to (0, 0, -1).
    CVec3 p = TransformPoint(m, CVec3(1, 0, 0));
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.z, -1, 1e-6);
}

TEST(DebugLog, PrintfCutsAt511Characters) {
    plat::DebugCapture cap;
    std::string longText(600, 'a');
    DebugPrintf("%s", longText.c_str());
    DebugTrace("never %d", 1);
    auto texts = cap.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size(), 511u);
}

TEST(GameRandom, KnownSequenceAndRange) {
    GameSrand(1);
    EXPECT_EQ(GameRand(), 41);
    EXPECT_EQ(GameRand(), 18467);
    EXPECT_EQ(GameRand(), 6334);
    GameSrand(12345);
    int last = 0;
    for (int i = 0; i < 10000; ++i) {
        last = GameRand();
        ASSERT_GE(last, 0);
        ASSERT_LE(last, GAME_RAND_MAX);
    }
    GameSrand(12345);
    int again = 0;
    for (int i = 0; i < 10000; ++i) again = GameRand();
    EXPECT_EQ(last, again);
}

TEST(DxMath, LookAtAndYawPitchRoll) {
    dx::Vector3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    dx::Matrix v;
    dx::MatrixLookAtLH(&v, &eye, &at, &up);
    dx::Vector3 o, origin(0, 0, 0);
    dx::Vec3TransformCoord(&o, &origin, &v);
    EXPECT_NEAR(o.z, 10.0f, 1e-5);

    dx::Matrix ypr, expect, rz, rx, ry, t;
    dx::MatrixRotationYawPitchRoll(&ypr, 0.3f, 0.2f, 0.1f);
    dx::MatrixRotationZ(&rz, 0.1f);
    dx::MatrixRotationX(&rx, 0.2f);
    dx::MatrixRotationY(&ry, 0.3f);
    dx::MatrixMultiply(&t, &rz, &rx);
    dx::MatrixMultiply(&expect, &t, &ry);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(ypr.m[r][c], expect.m[r][c], 1e-6);
}

TEST(DxMath, SlerpTakesShortestArcAndHalfway) {
    dx::Quaternion a(0, 0, 0, 1), b, out;
    dx::Vector3 axis(0, 1, 0);
    dx::QuaternionRotationAxis(&b, &axis, plat::kPiF / 2);
    dx::QuaternionSlerp(&out, &a, &b, 0.5f);
    EXPECT_NEAR(out.y, std::sin(plat::kPiF / 8), 1e-6);
    dx::Quaternion nb(-b.x, -b.y, -b.z, -b.w);  // same rotation, other sign
    dx::QuaternionSlerp(&out, &a, &nb, 0.5f);
    EXPECT_NEAR(std::fabs(out.y), std::sin(plat::kPiF / 8), 1e-6);
    EXPECT_GT(out.w, 0.0f);
}

TEST(DxMath, InverseOfSingularIsRefused) {
    dx::Matrix z, out;
    dx::MatrixIdentity(&out);
    EXPECT_EQ(dx::MatrixInverse(&out, nullptr, &z), nullptr);
    EXPECT_TRUE(dx::MatrixIsIdentity(&out));
}
