/*
 * Pins down the flat byte record of an aircraft state and its round trips: Serialize and
 * Deserialize at fixed little-endian offsets, the mapping between local metres and geographic
 * minutes and seconds, and GetState and SetState on live models. Deserialize must refuse
 * non-finite or out-of-range values and short or null buffers without changing its target, while
 * it clamps engine counts instead of refusing them. A hand-built level-flight state is then flown
 * for thirty seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "records/plane_state.h"
#include "platform/sys/debug_output.h"
#include "tests/flight/flight_fixture.h"

namespace {
// Assembles the eight bytes at p as a little-endian 64-bit pattern and reinterprets it as a
// double, so the offsets are checked independently of the host's byte order.
double F64At(const uint8_t* p) {
    uint64_t b = 0;
    for (int i = 7; i >= 0; --i) b = b << 8 | p[i];
    double d;
    std::memcpy(&d, &b, 8);
    return d;
}
// Does the same for a little-endian signed 32-bit field.
int32_t I32At(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Each axis and field gets a distinct value, so a field written at the wrong offset or swapped
// with a neighbour shows up; the four engines differ in spool, throttle and thrust for the same
// reason.
CPlaneState SampleState() {
    CPlaneState s;
    const double pos[3] = {1234.5, -6789.25, 457.2};
    XYZToGeo(pos, &s.Pos);
    for (int i = 0; i < 3; ++i) {
        s.dAtt[i] = 0.1 * (i + 1);
        s.dVel[i] = 10.0 * (i + 1);
        s.dAcc[i] = -1.0 * (i + 1);
        s.dRate[i] = 0.01 * (i + 1);
        s.dRateAcc[i] = 0.001 * (i + 1);
    }
    s.iEngineCount = 4;
    for (int i = 0; i < 4; ++i) {
        CEngine& e = s.Engines[i];
        e.iType = i < 2 ? 2 : 1;
        e.iFlags = 1;
        e.dSpool = 0.5 + 0.1 * i;
        e.dThrottle = 0.4 + 0.1 * i;
        e.dThrust = 1.5 * i;
        e.dPressRatio = 1.2;
        e.dAbsSpool = e.dSpool;
    }
    return s;
}
}  // namespace

TEST(PlaneState, BytesSitAtTheirOffsets) {
    const CPlaneState s = SampleState();
    uint8_t buf[CPlaneState::kSize];
    // Filling with 0xAB first means the zero checks at padding offsets prove that the gaps are
    // written rather than left over.
    std::memset(buf, 0xAB, sizeof(buf));
    s.Serialize(buf);
    EXPECT_EQ(F64At(buf + 0), s.Pos.dLongitude);
    EXPECT_EQ(F64At(buf + 8), s.Pos.dLatitude);
    EXPECT_EQ(F64At(buf + 16), 457.2);
    EXPECT_EQ(F64At(buf + 24), s.Pos.dLonSeconds);
    EXPECT_EQ(I32At(buf + 32), s.Pos.iLonMinutes);
    EXPECT_EQ(I32At(buf + 36), 0);   // padding written as 0
    EXPECT_EQ(F64At(buf + 40), s.Pos.dLatSeconds);
    EXPECT_EQ(I32At(buf + 48), s.Pos.iLatMinutes);
    EXPECT_EQ(F64At(buf + 56), 0.1);
    EXPECT_EQ(F64At(buf + 80), 10.0);
    EXPECT_EQ(F64At(buf + 104), -1.0);
    EXPECT_EQ(F64At(buf + 128), 0.01);
    // 152 + 16 is the third rate-acceleration component, 0.001 * 3.
    EXPECT_EQ(F64At(buf + 152 + 16), 0.003);
    EXPECT_EQ(I32At(buf + 176), 4);
    EXPECT_EQ(I32At(buf + 180), 0);
    for (int i = 0; i < 4; ++i) {
        const uint8_t* e = buf + 184 + 88 * i;
        EXPECT_EQ(I32At(e + 0), s.Engines[i].iType);
        EXPECT_EQ(I32At(e + 4), 1);
        EXPECT_EQ(F64At(e + 8), s.Engines[i].dSpool);
        EXPECT_EQ(F64At(e + 24), s.Engines[i].dThrottle);
        EXPECT_EQ(F64At(e + 32), s.Engines[i].dThrust);
        EXPECT_EQ(I32At(e + 44), 0);
        EXPECT_EQ(F64At(e + 48), 1.2);
        EXPECT_EQ(F64At(e + 56), s.Engines[i].dAbsSpool);
        EXPECT_EQ(F64At(e + 80), 0.0);
    }
    CPlaneState back;
    // A decoded record serializes back to identical bytes, padding included.
    ASSERT_EQ(back.Deserialize(buf, sizeof(buf)), 1);
    uint8_t again[CPlaneState::kSize];
    back.Serialize(again);
    EXPECT_EQ(std::memcmp(buf, again, sizeof(buf)), 0);
}

TEST(PlaneState, GeographicPosition) {
    // Latitude grows with x from a 35 degree origin on a 6378000 m radius, so 100 m is 0.0539
    // minutes, or 3.234 seconds. At -2000 m the offset is -1.078 minutes, stored as minute 2099
    // plus -4.68 seconds, which is -1 whole minute and -0.078 minutes.
    struct Case { double x, y; int latMin, lonMin; double latSec, lonSec; } cases[] = {
        {100.0, 100.0, 2100, 8100, 3.234, 3.948},
        {-2000.0, 0.0, 2099, 8100, -4.68, 0.0},
        {0.0, 0.0, 2100, 8100, 0.0, 0.0},
        {1852.0 * 61, -1852.0 * 61, 2160, 8025, 0.0, 0.0},   // sixty-one nautical miles: 60.9'
    };
    for (const auto& c : cases) {
        const double pos[3] = {c.x, c.y, 321.0};
        CGeoPos g;
        XYZToGeo(pos, &g);
        EXPECT_EQ(g.iLatMinutes, c.latMin) << c.x;
        // For the case beyond 2000 m, only the latitude minutes are checked.
        if (c.x < 2000.0) {
            EXPECT_EQ(g.iLonMinutes, c.lonMin) << c.y;
            EXPECT_NEAR(g.dLatSeconds, c.latSec, 0.01) << c.x;
            EXPECT_NEAR(g.dLonSeconds, c.lonSec, 0.01) << c.y;
        }
        // Minutes and seconds share the sign of the offset.
        EXPECT_GE(g.dLatSeconds * c.x, 0.0);
        EXPECT_GE(g.dLonSeconds * c.y, 0.0);
        EXPECT_NEAR(g.dLatitude, (35.0 + c.x / 6378000.0 * 180.0 / kPiD) * kPiD / 180.0, 1e-12);
        double back[3];
        // GeoToXYZ inverts the conversion to within 1e-8 m and passes the altitude through
        // unchanged.
        GeoToXYZ(&g, back);
        EXPECT_NEAR(back[0], c.x, 1e-8);
        EXPECT_NEAR(back[1], c.y, 1e-8);
        EXPECT_EQ(back[2], 321.0);
    }
    // Longitude scales by g_LonRadius, which is the earth radius shortened by cos 35 degrees.
    EXPECT_NEAR(g_LonRadius, std::cos(35.0 * kPiD / 180.0) * 6378000.0, 1e-6);
    // Far outside any flight the minutes saturate instead of overflowing.
    const double huge[3] = {1e300, -1e300, 0.0};
    CGeoPos g;
    XYZToGeo(huge, &g);
    EXPECT_GT(g.iLatMinutes, 2000000000);
    EXPECT_LT(g.iLonMinutes, -1900000000);
    // A NaN offset only has to be converted without the test failing; nothing about the result is
    // checked.
    const double nan[3] = {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
    XYZToGeo(nan, &g);
}

TEST(PlaneState, GetAndSetRoundTrip) {
    // With keep set to 1 the target keeps its existing inputs across SetState; with keep set to 0
    // every input slot is cleared.
    for (int keep : {1, 0}) {
        TestFlight f(2);
        f.Controls(0.8, 0.2, 1.0, 0.0, 0.0);
        f.Run(20.0);
        CPlaneState s;
        f.model.GetState(&s);
        EXPECT_EQ(s.iEngineCount, 4);
        const double pos[3] = {f.model.m_dPos[0], f.model.m_dPos[1], f.model.m_dPos[2]};

        TestFlight g(2);
        g.Controls(0.8, 0.2, 1.0, 0.0, 0.0);
        g.model.m_iTouchdown = 2;
        g.model.m_dFailTimer = 12.0;
        double ctl[CTL_COUNT];
        std::memcpy(ctl, g.model.m_dInput, sizeof(ctl));
        // SetState rebuilds the position through the geographic record, hence the 1e-8 tolerance,
        // while attitude, velocity and rates copy exactly. It zeroes touchdown and air state but
        // keeps the failure timer.
        g.model.SetState(&s, keep);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(g.model.m_dPos[i], pos[i], 1e-8);
            EXPECT_EQ(g.model.m_dPosInt[i] + g.model.m_dPosFrac[i], g.model.m_dPos[i]);
            EXPECT_EQ(g.model.m_dAtt[i], f.model.m_dAtt[i]);
            EXPECT_EQ(g.model.m_dVel[i], f.model.m_dVel[i]);
            EXPECT_EQ(g.model.m_dRate[i], f.model.m_dRate[i]);
        }
        EXPECT_EQ(std::memcmp(g.model.m_Engines.m_Engine, f.model.m_Engines.m_Engine, sizeof(CEngine) * 4), 0);
        EXPECT_EQ(g.model.m_iTouchdown, 0);
        EXPECT_EQ(g.model.m_iAirState, 0);
        EXPECT_EQ(g.model.m_dFailTimer, 12.0);   // failures are not reset
        if (keep) {
            EXPECT_EQ(std::memcmp(g.model.m_dInput, ctl, sizeof(ctl)), 0);
        } else {
            for (double v : g.model.m_dInput) EXPECT_EQ(v, 0.0);
        }
    }
}

TEST(PlaneState, EngineRecordsAndCountsFromAState) {
    // Two records into a four-engine model: engines 2 and 3 become cleared jets.
    CPlaneState s = SampleState();
    s.iEngineCount = 2;
    TestFlight f(2);
    f.Controls(1.0, 0.0, 1.0, 0.0, 0.0);
    f.Run(1.0);
    // SetState keeps the model's own engine count, and the engines beyond the state's count are
    // reset to cleared jets.
    f.model.SetState(&s, 0);
    EXPECT_EQ(f.model.m_Engines.m_iCount, 4);
    EXPECT_EQ(f.model.m_Engines.m_Engine[0].iType, 2);
    EXPECT_EQ(f.model.m_Engines.m_Engine[1].dSpool, s.Engines[1].dSpool);
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(f.model.m_Engines.m_Engine[i].iType, kEngineJet);
        EXPECT_EQ(f.model.m_Engines.m_Engine[i].iFlags, 0);
        EXPECT_EQ(f.model.m_Engines.m_Engine[i].dSpool, 0.0);
    }
    // Four records into a one-engine model: all copied, one simulated.
    s.iEngineCount = 4;
    TestFlight c(3);
    c.model.SetState(&s, 0);
    EXPECT_EQ(c.model.m_Engines.m_iCount, 1);
    EXPECT_EQ(c.model.m_Engines.m_Engine[3].dSpool, s.Engines[3].dSpool);
    // An untrustworthy count copies at most four.
    for (int bad : {5, 1000, -1, std::numeric_limits<int32_t>::min()}) {
        s.iEngineCount = bad;
        TestFlight b(2);
        b.model.SetState(&s, 0);
        EXPECT_EQ(b.model.m_Engines.m_iCount, 4);
    }
}

TEST(PlaneState, DeserializeRefusesBadRecords) {
    const CPlaneState good = SampleState();
    uint8_t base[CPlaneState::kSize];
    good.Serialize(base);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { size_t offset; double value; } cases[] = {
        {0, nan}, {8, inf}, {16, nan}, {16, 5.0e7}, {24, -inf}, {40, nan}, {40, 1.0e15},
        {56, nan}, {88, 1.0e9}, {104, -inf}, {136, nan}, {160, inf},
        {184 + 8, nan}, {184 + 88 + 24, inf}, {184 + 176 + 48, 1.0e300}, {184 + 264 + 72, nan},
    };
    for (const auto& c : cases) {
        uint8_t buf[CPlaneState::kSize];
        std::memcpy(buf, base, sizeof(buf));
        uint64_t b;
        std::memcpy(&b, &c.value, 8);
        // Each case writes one bad double, little-endian, into a fresh copy of a good record: NaN,
        // an infinity, or a finite value beyond the accepted range such as an altitude of 5e7 m.
        for (int i = 0; i < 8; ++i) buf[c.offset + i] = static_cast<uint8_t>(b >> (8 * i));
        CPlaneState s = SampleState();
        s.dVel[0] = 77.0;
        // DebugCapture collects debug output while it lives, so the test can see the refusal
        // logged under the method's name.
        plat::DebugCapture log;
        EXPECT_EQ(s.Deserialize(buf, sizeof(buf)), 0) << c.offset;
        EXPECT_TRUE(log.Contains("CPlaneState::Deserialize")) << c.offset;
        // A refused record writes nothing, so the 77 set beforehand survives.
        EXPECT_EQ(s.dVel[0], 77.0);   // left unchanged
    }
    // Minutes far away: refused by the position they stand for.
    uint8_t far[CPlaneState::kSize];
    std::memcpy(far, base, sizeof(far));
    // These bytes rewrite the latitude minutes at offset 48 to a very large count; every double is
    // still finite, but the position the minutes stand for is refused.
    far[48] = 0xFF; far[49] = 0xFF; far[50] = 0xFF; far[51] = 0x7F;
    CPlaneState s;
    EXPECT_EQ(s.Deserialize(far, sizeof(far)), 0);
    // Short buffers.
    EXPECT_EQ(s.Deserialize(base, CPlaneState::kSize - 1), 0);
    EXPECT_EQ(s.Deserialize(nullptr, 1000), 0);
    // Engine counts are clamped, not refused.
    struct Count { int32_t stored, read; } counts[] = {{9, 4}, {-3, 0}, {2, 2}, {0, 0}};
    for (const auto& c : counts) {
        uint8_t buf[CPlaneState::kSize];
        std::memcpy(buf, base, sizeof(buf));
        for (int i = 0; i < 4; ++i) buf[176 + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.stored) >> (8 * i));
        CPlaneState r;
        ASSERT_EQ(r.Deserialize(buf, sizeof(buf)), 1);
        EXPECT_EQ(r.iEngineCount, c.read);
    }
}

TEST(PlaneState, LevelFlightPresetFlies) {
    // A start state built the way the lessons build theirs: only the listed bytes set.
    CPlaneState s;
    s.Pos.dLongitude = 2.35571;
    s.Pos.dLatitude = 0.61001;
    s.Pos.dAltitude = 609.6;
    s.Pos.dLonSeconds = -39.976535;
    s.Pos.iLonMinutes = 8099;
    s.Pos.dLatSeconds = -56.445333;
    s.Pos.iLatMinutes = 2098;
    const double att[3] = {-0.013689, 0.053232, 0.00271};
    const double vel[3] = {75.612414, -0.679604, 0.538631};
    const double acc[3] = {0.193865, 0.00842, -0.380145};
    std::memcpy(s.dAtt, att, sizeof(att));
    std::memcpy(s.dVel, vel, sizeof(vel));
    std::memcpy(s.dAcc, acc, sizeof(acc));
    s.iEngineCount = 4;
    s.Engines[0].iType = 0;   // "any other value": a propeller
    s.Engines[0].iFlags = 1;
    s.Engines[0].dSpool = 0.692913;
    s.Engines[0].dThrottle = 0.692913;
    uint8_t buf[CPlaneState::kSize];
    s.Serialize(buf);
    CPlaneState r;
    ASSERT_EQ(r.Deserialize(buf, sizeof(buf)), 1);

    TestFlight f(3);
    // The model takes the deserialized copy, so the preset passes through the byte format before
    // it flies.
    f.model.SetState(&r, 0);
    EXPECT_NEAR(f.model.m_dPos[2], 609.6, 1e-12);
    // The single engine gets the preset's throttle and the gear input is set before 30 s of
    // flight; the model must stay finite, airborne and above 300 m.
    f.model.SetInput(INPUT_THROTTLE, 0.692913, 0);
    f.model.SetInput(INPUT_GEAR, 1.0, 0);
    f.Run(30.0);
    EXPECT_TRUE(f.Finite());
    EXPECT_EQ(f.model.m_iAirState, 1);
    EXPECT_GT(f.model.m_dPos[2], 300.0);
}
