/*
 * Checks the engine's time splitting, vector and matrix helpers, debug output, seeded random
 * numbers and the dx math layer against values worked by hand. Several tests bring the two matrix
 * types together: a dx matrix is copied into a CMatrix through SetFloats, and the products of both
 * are compared bit for bit with a sum written out element by element. The random-input tests step
 * their own fixed-seed generator, so every run sees the same inputs. Tests that check printed text
 * create a plat::DebugCapture before the call and read what it gathered afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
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
    // 3725.5 s is 3600 + 120 + 5.5, so 1 h 2 min 5.5 s; 7200 s is exactly 2 h with nothing left
    // over.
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
        // Seconds are compared within 1e-3 because they keep the float fraction.
        EXPECT_NEAR(t.fSec, c.sec, 1e-3) << c.s;
    }
}

TEST(Vec3, NormalizeZeroLeavesItAlone) {
    CVec3 v;
    // Normalize returns 0 for a zero vector and leaves it zero; (3, 0, 4) has length 5 and becomes
    // (0.6, 0, 0.8) with a return of 1.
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
    // A 45 degree field of view, 4:3 aspect, near plane 10 and far plane 200000, so the two depths
    // checked below are the two ends of the range.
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
    // i % 5 == 0 picks elements 0, 5, 10 and 15, the diagonal of the 16-element layout.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5) << i;
}

TEST(Matrix, InverseOfSingularMatrixLeavesItUnchanged) {
    CMatrix m;
    m.m[0] = 0;  // x axis collapsed
    // The capture is made before Inverse so that the message Inverse prints is gathered.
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
    // 600 characters go in but the captured text must be cut to 511.
    DebugPrintf("%s", longText.c_str());
    DebugTrace("never %d", 1);
    auto texts = cap.Texts();
    // Only one text is expected, so the DebugTrace call must add nothing to the capture here.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size(), 511u);
}

TEST(GameRandom, KnownSequenceAndRange) {
    GameSrand(1);
    // Exact values after seeding with 1 pin down the generator's formula, not just its range.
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
    // Reseeding with the same seed must reproduce the 10000th value.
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
    // The eye sits 10 units behind the origin looking at it, so the origin lands at z = 10 in view
    // space.
    dx::Vec3TransformCoord(&o, &origin, &v);
    EXPECT_NEAR(o.z, 10.0f, 1e-5);

    dx::Matrix ypr, expect, rz, rx, ry, t;
    dx::MatrixRotationYawPitchRoll(&ypr, 0.3f, 0.2f, 0.1f);
    dx::MatrixRotationZ(&rz, 0.1f);
    dx::MatrixRotationX(&rx, 0.2f);
    dx::MatrixRotationY(&ry, 0.3f);
    dx::MatrixMultiply(&t, &rz, &rx);
    // Yaw 0.3 about Y, pitch 0.2 about X and roll 0.1 about Z must equal Z, then X, then Y in
    // row-vector order.
    dx::MatrixMultiply(&expect, &t, &ry);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(ypr.m[r][c], expect.m[r][c], 1e-6);
}

TEST(DxMath, SlerpTakesShortestArcAndHalfway) {
    dx::Quaternion a(0, 0, 0, 1), b, out;
    dx::Vector3 axis(0, 1, 0);
    dx::QuaternionRotationAxis(&b, &axis, plat::kPiF / 2);
    dx::QuaternionSlerp(&out, &a, &b, 0.5f);
    // A quarter turn halved is an eighth turn, and a quaternion holds half its angle, so y is
    // sin(pi / 8).
    EXPECT_NEAR(out.y, std::sin(plat::kPiF / 8), 1e-6);
    dx::Quaternion nb(-b.x, -b.y, -b.z, -b.w);  // same rotation, other sign
    dx::QuaternionSlerp(&out, &a, &nb, 0.5f);
    EXPECT_NEAR(std::fabs(out.y), std::sin(plat::kPiF / 8), 1e-6);
    // A positive w shows the negated end was flipped so the shorter arc was taken.
    EXPECT_GT(out.w, 0.0f);
}

TEST(DxMath, InverseOfSingularIsRefused) {
    dx::Matrix z, out;
    dx::MatrixIdentity(&out);
    // A refused inverse returns nullptr and must not write to out, which stays the identity set
    // above.
    EXPECT_EQ(dx::MatrixInverse(&out, nullptr, &z), nullptr);
    EXPECT_TRUE(dx::MatrixIsIdentity(&out));
}

// The products are worked a row at a time; every element must still carry the bits of the sum
// written out element by element, in its order, starting from 0 (so that a sum of -0 products
// is +0), through signed zeros, subnormals, huge values and infinities. A NaN stays a NaN (which
// NaN an addition of two passes on is the compiler's choice for the plain sum too).
TEST(DxMath, ProductsRoundAsTheSumWrittenOut) {
    const float specials[] = {0.0f, -0.0f, 1.0f, -1.5f, 1e-40f, -3e-39f, 3e38f, -2.5e38f, 1e-20f, 7.0f / 3.0f,
                              INFINITY, -INFINITY, NAN, 0.1f, -123456.78f, 5e-8f};
    uint32_t seed = 7;
    auto pick = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits below 5 give a special value about 5 times in 16; otherwise a value
        // from 0 to 200 in steps of 0.001.
        if ((seed >> 28) < 5) return specials[(seed >> 8) % (sizeof specials / sizeof specials[0])];
        return static_cast<float>(static_cast<int32_t>(seed >> 4) % 200001) / 1000.0f;
    };
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        // Every NaN maps to one pattern, so the comparison ignores which NaN came out.
        return std::isnan(f) ? 0x7FC00000u : u;
    };
    for (int round = 0; round < 2000; ++round) {
        dx::Matrix a, b;
        for (int i = 0; i < 16; ++i) a.Floats()[i] = pick();
        for (int i = 0; i < 16; ++i) b.Floats()[i] = pick();
        if (round == 0) {   // a row of -0 products
            for (int k = 0; k < 4; ++k) a.m[0][k] = -0.0f;
            for (int i = 0; i < 16; ++i) b.Floats()[i] = 2.0f;
        }
        dx::Matrix want;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // Starting from +0 makes four -0 products sum to +0, since 0 + -0 is +0.
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
                want.m[i][j] = s;
            }
        dx::Matrix got, inPlace = a;
        dx::MatrixMultiply(&got, &a, &b);
        dx::MatrixMultiply(&inPlace, &inPlace, &b);   // the product may land on its own input
        CMatrix ca, cb;
        ca.SetFloats(a.Floats());
        cb.SetFloats(b.Floats());
        // The engine's CMatrix product is held to the same written-out sums as dx.
        const CMatrix engine = ca * cb;
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(bits(got.Floats()[i]), bits(want.Floats()[i])) << "round " << round << " element " << i;
            ASSERT_EQ(bits(inPlace.Floats()[i]), bits(want.Floats()[i])) << "round " << round << " element " << i;
            ASSERT_EQ(bits(engine.m[i]), bits(want.Floats()[i])) << "round " << round << " element " << i;
        }
        const dx::Vector3 v(pick(), pick(), pick());
        const float* m = a.Floats();
        // Each component treats v as a row vector with w = 1, adding its terms left to right in
        // the same order Vec3Transform must use.
        const float wantV[4] = {v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                                v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14], v.x * m[3] + v.y * m[7] + v.z * m[11] + m[15]};
        dx::Vector4 o;
        dx::Vec3Transform(&o, &v, &a);
        const float gotV[4] = {o.x, o.y, o.z, o.w};
        for (int j = 0; j < 4; ++j) ASSERT_EQ(bits(gotV[j]), bits(wantV[j])) << "round " << round << " component " << j;
    }
}

// The eight corners of a box through a matrix at once: each corner has the bits Vec3Transform
// gives it alone.
TEST(DxMath, BoxCornersTransformAsEachCornerAlone) {
    uint32_t seed = 99;
    auto pick = [&] {
        seed = seed * 1664525u + 1013904223u;
        // Values run from about -1000 to 2006, negative only when bit 3 of the seed is clear.
        return static_cast<float>(static_cast<int32_t>(seed >> 4) % 2000001) / 997.0f - ((seed & 8) ? 0.0f : 1000.0f);
    };
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        // No NaN masking is needed because every input here is finite.
        return u;
    };
    for (int round = 0; round < 500; ++round) {
        dx::Matrix m;
        for (int i = 0; i < 16; ++i) m.Floats()[i] = pick();
        // In round 0 hi.y is -0, checking that a signed zero passes through the batch as it does
        // alone.
        const dx::Vector3 lo(pick(), pick(), pick()), hi(pick(), round == 0 ? -0.0f : pick(), pick());
        dx::Vector4 all[8];
        dx::BoxCornersTransform(all, &lo, &hi, &m);
        for (int i = 0; i < 8; ++i) {
            // Bit 0 of i picks hi.x, bit 1 hi.y and bit 2 hi.z; corner 5 is (hi.x, lo.y, hi.z).
            const dx::Vector3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            dx::Vector4 one;
            dx::Vec3Transform(&one, &c, &m);
            ASSERT_EQ(bits(all[i].x), bits(one.x)) << "round " << round << " corner " << i;
            ASSERT_EQ(bits(all[i].y), bits(one.y)) << "round " << round << " corner " << i;
            ASSERT_EQ(bits(all[i].z), bits(one.z)) << "round " << round << " corner " << i;
            ASSERT_EQ(bits(all[i].w), bits(one.w)) << "round " << round << " corner " << i;
        }
    }
}
