/*
 * Tests the flight settings record and the environment defaults. The cases cover how a wind
 * direction and speed become a vector, the play-mode and flight-kind predicates, the default
 * values and their stored image, the fixed little-endian layout of the stored record, a round trip
 * through Deserialize, and the range checks on index fields. Serialize and Deserialize work on a
 * buffer of kStoredSize bytes. LeI32At and LeF32At read single fields back at known offsets, so a
 * field that moves shows up as a failed offset check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "state/game_env.h"
#include "state_fixture.h"

// The direction is taken in degrees from +z towards +x, so x = speed·sin(dir) and z =
// speed·cos(dir). For example, 270° at speed 2 gives x = −2 and z ≈ 0.
TEST(FlightStat, SetWindPointsAlongZAtZeroAndXAtNinety) {
    struct Case {
        float dir, speed, x, y, z;
    } cases[] = {
        {0.0f, 10.0f, 0.0f, 0.0f, 10.0f},
        {90.0f, 10.0f, 10.0f, 0.0f, 0.0f},
        {180.0f, 4.0f, 0.0f, 0.0f, -4.0f},
        {270.0f, 2.0f, -2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        CFlightStat s;
        s.vWind.y = 5.0f;  // SetWind always clears y
        s.SetWind(c.dir, c.speed);
        EXPECT_EQ(s.fWindDir, c.dir);
        EXPECT_EQ(s.fWindSpeed, c.speed);
        EXPECT_NEAR(s.vWind.x, c.x, 1e-5f) << c.dir;
        EXPECT_EQ(s.vWind.y, 0.0f);
        EXPECT_NEAR(s.vWind.z, c.z, 1e-5f) << c.dir;
        float x, y, z;
        // GetWind must hand back exactly the components held in vWind, not values worked out
        // again.
        s.GetWind(&x, &y, &z);
        EXPECT_EQ(x, s.vWind.x);
        EXPECT_EQ(y, 0.0f);
        EXPECT_EQ(z, s.vWind.z);
    }
    CFlightStat s;
    s.SetWind(0.0f, 10.0f);
    EXPECT_EQ(s.vWind.x, 0.0f);  // exactly, not merely close
    EXPECT_EQ(s.vWind.z, 10.0f);
}

// Modes 4 and 6 are playback (4 is a replay, 6 a demo). Kinds 1 and 5 are lessons (1 career, 5
// practice), and kind 2 is free flight. Mode 0, 3 and 7 and kinds 0, 3 and 4 answer false to every
// predicate.
TEST(FlightStat, ModePredicates) {
    struct Case {
        int mode, kind, replay, demo, playback, career, practice, lesson, free;
    } cases[] = {
        {1, 1, 0, 0, 0, 1, 0, 1, 0}, {2, 2, 0, 0, 0, 0, 0, 0, 1}, {4, 1, 1, 0, 1, 1, 0, 1, 0},
        {5, 5, 0, 0, 0, 0, 1, 1, 0}, {6, 2, 0, 1, 1, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {3, 3, 0, 0, 0, 0, 0, 0, 0}, {7, 4, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CFlightStat s;
        s.SetPlayMode(c.mode);
        s.SetFlightKind(c.kind);
        EXPECT_EQ(s.GetPlayMode(), c.mode);
        EXPECT_EQ(s.IsReplay(), c.replay) << c.mode;
        EXPECT_EQ(s.IsDemo(), c.demo) << c.mode;
        EXPECT_EQ(s.IsPlayback(), c.playback) << c.mode;
        EXPECT_EQ(s.IsCareerLesson(), c.career) << c.kind;
        EXPECT_EQ(s.IsPracticeLesson(), c.practice) << c.kind;
        EXPECT_EQ(s.IsLesson(), c.lesson) << c.kind;
        EXPECT_EQ(s.IsFreeFlight(), c.free) << c.kind;
    }
}

TEST(FlightStat, DefaultsAndEnvironmentStartValues) {
    CFlightStat s;
    EXPECT_EQ(s.iTimeOfDay, 1);
    EXPECT_EQ(s.iReturnScene, -1);
    EXPECT_EQ(s.iPlayMode, 0);
    // The only defaults that are not zero are time of day 1 at 0x3C and return scene −1 at 0x298,
    // so every other byte of the image must be 0.
    std::vector<uint8_t> b(CFlightStat::kStoredSize);
    s.Serialize(b.data());
    for (size_t i = 0; i < b.size(); ++i) {
        if (i >= 0x3C && i < 0x40) continue;    // time of day
        if (i >= 0x298 && i < 0x29C) continue;  // return scene
        ASSERT_EQ(b[i], 0) << i;
    }
    EXPECT_EQ(LeI32At(b, 0x3C), 1);
    EXPECT_EQ(LeI32At(b, 0x298), -1);

    CGameEnv env;
    env.SetDefaults();
    // SetDefaults turns on cloud drawing and blending, sets a fade speed of 8, and leaves pause
    // and the replay-full flag clear.
    EXPECT_EQ(env.iFadeSpeed, 8);
    EXPECT_EQ(env.bDrawClouds, 1);
    EXPECT_EQ(env.bCloudBlend, 1);
    EXPECT_EQ(env.bPause, 0);
    EXPECT_EQ(env.bReplayStoreFull, 0);
}

namespace {

// Each field gets its own non-zero value, so two fields written at swapped offsets would fail the
// checks below.
CFlightStat DistinctStat() {
    CFlightStat s;
    s.iPlayMode = 4;
    s.iFlightKind = 5;
    s.iLessonNo = 24;
    s.iInstructor = 1;
    s.iPlaneType = 14;
    s.iLocation = 3;
    s.vStartPos.Set(1.5f, -2.25f, 3.125f);
    s.vStartDir.Set(270.0f, 0.0f, 0.0f);
    s.fGroundLevel = 12.5f;
    s.iTimeOfDay = 3;
    s.iSpare040 = 0;
    s.iBgmNo = 12;
    s.iCloudLevel = 11;
    s.SetWind(45.0f, 7.0f);
    s.bInitControls = 1;
    s.bEngineOn = 1;
    s.fThrottle = 0.75f;
    s.bGearUp = 1;
    s.iFlapPos = 2;
    s.bAirStart = 1;
    s.StartState.dVel[0] = 61.5;
    s.StartState.dAtt[1] = 0.05;
    s.StartState.iEngineCount = 2;
    s.iReturnScene = 44;
    return s;
}

}  // namespace

TEST(FlightStat, StoredLayoutAndRoundTrip) {
    CFlightStat s = DistinctStat();
    // The 0xEE fill exposes any byte Serialize leaves unwritten; the reserved words checked at the
    // end must come out as 0.
    std::vector<uint8_t> b(CFlightStat::kStoredSize, 0xEE);
    s.Serialize(b.data());
    EXPECT_EQ(LeI32At(b, 0x000), 4);
    EXPECT_EQ(LeI32At(b, 0x004), 5);
    EXPECT_EQ(LeI32At(b, 0x008), 24);
    EXPECT_EQ(LeI32At(b, 0x00C), 1);
    EXPECT_EQ(LeI32At(b, 0x010), 14);
    EXPECT_EQ(LeI32At(b, 0x014), 3);
    EXPECT_EQ(LeF32At(b, 0x01C), 1.5f);
    EXPECT_EQ(LeF32At(b, 0x020), -2.25f);
    EXPECT_EQ(LeF32At(b, 0x024), 3.125f);
    EXPECT_EQ(LeF32At(b, 0x02C), 270.0f);
    EXPECT_EQ(LeF32At(b, 0x038), 12.5f);
    EXPECT_EQ(LeI32At(b, 0x03C), 3);
    EXPECT_EQ(LeI32At(b, 0x044), 12);
    EXPECT_EQ(LeI32At(b, 0x048), 11);
    // Wind is stored as x at 0x50 and z at 0x58, then direction at 0x5C and speed at 0x60.
    EXPECT_EQ(LeF32At(b, 0x050), s.vWind.x);
    EXPECT_EQ(LeF32At(b, 0x058), s.vWind.z);
    EXPECT_EQ(LeF32At(b, 0x05C), 45.0f);
    EXPECT_EQ(LeF32At(b, 0x060), 7.0f);
    EXPECT_EQ(LeI32At(b, 0x064), 1);
    EXPECT_EQ(LeI32At(b, 0x068), 1);
    EXPECT_EQ(LeF32At(b, 0x06C), 0.75f);
    EXPECT_EQ(LeI32At(b, 0x070), 1);
    EXPECT_EQ(LeI32At(b, 0x074), 2);
    EXPECT_EQ(LeI32At(b, 0x078), 1);
    uint8_t state[CPlaneState::kSize];
    s.StartState.Serialize(state);
    // The start state goes in as its own kSize block at 0x80, in the same bytes its own Serialize
    // writes; its engine count sits 176 bytes in.
    EXPECT_TRUE(std::equal(state, state + sizeof state, b.begin() + 0x80));
    EXPECT_EQ(LeI32At(b, 0x80 + 176), 2);
    EXPECT_EQ(LeI32At(b, 0x298), 44);
    for (size_t r : {0x018, 0x028, 0x04C, 0x07C, 0x29C}) EXPECT_EQ(LeI32At(b, r), 0) << r;

    // Reserved words may hold anything in a file; they are never read.
    for (size_t r : {0x018, 0x028, 0x04C, 0x29C}) PutLeI32At(b, r, 0x5A5A5A5A);
    CFlightStat t;
    ASSERT_TRUE(t.Deserialize(b.data()));
    std::vector<uint8_t> again(CFlightStat::kStoredSize);
    t.Serialize(again.data());
    for (size_t r : {0x018, 0x028, 0x04C, 0x29C}) PutLeI32At(b, r, 0);
    EXPECT_EQ(again, b);
    EXPECT_EQ(t.vStartPos.y, -2.25f);
    EXPECT_EQ(t.iReturnScene, 44);
    EXPECT_EQ(t.StartState.dVel[0], 61.5);

    // A start state no flight can reach is refused with the whole record.
    double huge = 1e300;
    // This overwrites the double 80 bytes into the start state with 1e300. Deserialize returns
    // false, and u keeps its lesson number 3 because nothing was copied.
    std::memcpy(&b[0x80 + 80], &huge, 8);
    CFlightStat u;
    u.iLessonNo = 3;
    EXPECT_FALSE(u.Deserialize(b.data()));
    EXPECT_EQ(u.iLessonNo, 3);
}

// Each row names a field through a member pointer, a value that is accepted and the values just
// outside it. For example, the plane type is accepted at 14 and refused at −1 and 15.
TEST(FlightStat, IndexRanges) {
    struct Case {
        int CFlightStat::*field;
        int good, bad1, bad2;
    } cases[] = {
        {&CFlightStat::iPlaneType, 14, -1, 15}, {&CFlightStat::iLocation, 4, -1, 5},
        {&CFlightStat::iTimeOfDay, 3, -1, 4},   {&CFlightStat::iBgmNo, 12, -1, 13},
        {&CFlightStat::iCloudLevel, 11, -1, 12}, {&CFlightStat::iLessonNo, 25, -1, 26},
    };
    for (const Case& c : cases) {
        CFlightStat s;
        // Only the one field changes; the others keep their defaults, so the result depends on
        // that field alone.
        s.*c.field = c.good;
        EXPECT_TRUE(s.HasValidIndices());
        s.*c.field = c.bad1;
        EXPECT_FALSE(s.HasValidIndices());
        s.*c.field = c.bad2;
        EXPECT_FALSE(s.HasValidIndices());
    }
}
