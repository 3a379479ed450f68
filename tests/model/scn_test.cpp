/*
 * Checks how CGeomData reads .SCN animation files, from memory and from the program folder, and
 * how loaded animations drive frame matrices. Most tests read a two-frame model with
 * LoadTwoFrames, build an SCN with the shared writer and load it with Load. Load's result is the
 * new animation's slot or GEOM_SCN_FAILED. Playback goes through PlayAnimation and
 * UpdateAnimation, or through SetAnimationTime, after which GetLocalMatrix shows the pose. World
 * matrices change only after UpdateMatrices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/model/geom_data.h"
#include "tests/model/model_fixtures.h"
#include "platform/sys/math_constants.h"

using namespace fixture;

namespace {

// Two frames: a root and a child the animation drives.
void LoadTwoFrames(CGeomData& g) {
    // Frame 1 gets pivot (1,0,0), so the pose tests can find the animated position by mapping that
    // point. ASSERT_EQ returns only from this helper, so a failed read does not by itself stop the
    // calling test.
    BsoSpec spec;
    spec.frames.resize(2);
    spec.frames[0].child = 1;
    spec.frames[1].parent = 1;
    spec.frames[1].pivot[0] = 1.0f;
    const std::vector<uint8_t> f = BuildBso(spec);
    ASSERT_EQ(g.ReadBsoMemory(f.data(), f.size(), nullptr), 1);
}

// Returns what LoadScnMemory returns: the slot the animation took, counting from 0, or
// GEOM_SCN_FAILED.
uint32_t Load(CGeomData& g, const ScnSpec& spec) {
    const std::vector<uint8_t> f = BuildScn(spec);
    return g.LoadScnMemory(f.data(), f.size());
}

// sin 45 degrees and cos 45 degrees both equal sqrt(0.5), so the quaternion (0, kH, 0, kH) is a
// 90-degree turn about y.
const float kH = std::sqrt(0.5f);

// Frame 1 moves from (0,0,0) to (10,20,30) and turns 0 -> 90 degrees about y over time 0..1.
ScnSpec TwoKeyTrack(float seconds = 0.5f) {
    ScnSpec s;
    // The seconds value only sets iLength (seconds x 60, truncated); the key times stay 0 and 1
    // whatever it is.
    s.seconds = seconds;
    TrackSpec t;
    t.frame = 1;
    t.keys = {KeySpec{{0, 0, 0}, {0, 0, 0, 1}, 0.0f}, KeySpec{{10, 20, 30}, {0, kH, 0, kH}, 1.0f}};
    s.tracks.push_back(t);
    return s;
}

// Maps a point through a matrix as a position, translation included, so tests can read where a
// point lands.
dx::Vector3 Apply(const dx::Matrix* m, float x, float y, float z) {
    dx::Vector3 in(x, y, z), out;
    dx::Vec3TransformCoord(&out, &in, m);
    return out;
}

}  // namespace

TEST(ScnLoad, HeaderChecks) {
    // Accepted versions run from 0x200 to 0x400 inclusive. Flag bit 0 rejects the file while bits
    // 1 and 2 do not, and the magic must match exactly.
    struct Case { const char* what; std::string magic; uint32_t flags; uint32_t version; bool ok; } cases[] = {
        {"0x1FF", "SCN ", 0, 0x1FF, false}, {"0x200", "SCN ", 0, 0x200, true},
        {"0x400", "SCN ", 0, 0x400, true},  {"0x401", "SCN ", 0, 0x401, false},
        {"flag bit 0", "SCN ", 1, 0x300, false}, {"other flag bits", "SCN ", 6, 0x300, true},
        {"magic", "SCN_", 0, 0x300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGeomData g;
        ScnSpec s = TwoKeyTrack();
        s.magic = c.magic;
        s.flags = c.flags;
        s.version = c.version;
        const uint32_t r = Load(g, s);
        if (c.ok) {
            EXPECT_EQ(r, 0u);
            ASSERT_EQ(g.GetAnimationCount(), 1);
            const CGeomAnim* a = g.GetAnimation(0);
            EXPECT_EQ(a->dwVersion, c.version);
            // 0.5 seconds x 60 = 30 frames; fEnd below is the last key's time, 1.0.
            EXPECT_EQ(a->iLength, 30);
            EXPECT_EQ(a->iTrackCount, 1);
            EXPECT_EQ(a->bPlaying, 0);
            EXPECT_EQ(a->fEnd, 1.0f);
            EXPECT_EQ(a->tracks[0].keys[1].fPosition[2], 30.0f);
        } else {
            // A refused file leaves no animation behind.
            EXPECT_EQ(r, GEOM_SCN_FAILED);
            EXPECT_EQ(g.GetAnimationCount(), 0);
        }
    }
}

TEST(ScnLoad, TruncatedAndLyingFilesAreRefused) {
    const std::vector<uint8_t> good = BuildScn(TwoKeyTrack());
    // Every prefix shorter than the whole file, the empty one included, must fail.
    for (size_t n = 0; n < good.size(); ++n) {
        CGeomData g;
        EXPECT_EQ(g.LoadScnMemory(good.data(), n), GEOM_SCN_FAILED) << n;
    }
    std::vector<uint8_t> lying = good;
    // Raising the count bytes makes the header promise more tracks than the file holds.
    lying[16] = 0xFF;  // track count
    lying[19] = 0x0F;
    CGeomData g;
    EXPECT_EQ(g.LoadScnMemory(lying.data(), lying.size()), GEOM_SCN_FAILED);
    lying = good;
    lying[32] = 0xFF;  // key count of the first track
    lying[34] = 0xFF;
    EXPECT_EQ(g.LoadScnMemory(lying.data(), lying.size()), GEOM_SCN_FAILED);
    // The same object still loads the intact file into slot 0, so the refused loads added nothing.
    EXPECT_EQ(g.LoadScnMemory(good.data(), good.size()), 0u);
}

TEST(ScnLoad, AtMost128AnimationsAndFileLoading) {
    // TempProgramDir points the program folder at a fresh temporary directory, so LoadScn resolves
    // game paths inside it.
    TempProgramDir dir;
    dir.Write("Media\\DATA\\A.SCN", BuildScn(TwoKeyTrack()));
    CGeomData g;
    EXPECT_EQ(g.LoadScn("Media\\DATA\\none.SCN"), GEOM_SCN_FAILED);
    // The lower-case name finds the file written under mixed case, and each load takes the next
    // slot, 0 to 127.
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(g.LoadScn("media\\data\\a.scn"), i);
    // The 129th load fails because all 128 slots are taken.
    EXPECT_EQ(g.LoadScn("Media\\DATA\\A.SCN"), GEOM_SCN_FAILED);
    // FreeScn drops every animation, so the next load gets slot 0 again.
    g.FreeScn();
    EXPECT_EQ(g.GetAnimationCount(), 0);
    EXPECT_EQ(g.LoadScn("Media\\DATA\\A.SCN"), 0u);
}

TEST(ScnLoad, LengthIsTruncatedSecondsTimesSixtyAndAtLeastOneFrame) {
    // Worked cases: 0.5 x 60 = 30; (2.5/60) x 60 = 2.5 truncates to 2; zero, negative, NaN and
    // 0.001 x 60 = 0.06 all give the minimum of 1; 1e30 is held at 1000000000.
    struct Case { float seconds; int frames; } cases[] = {
        {0.5f, 30}, {1.0f / 60.0f * 2.5f, 2}, {0.0f, 1}, {-3.0f, 1}, {NAN, 1}, {0.001f, 1}, {1e30f, 1000000000},
    };
    for (const auto& c : cases) {
        CGeomData g;
        ASSERT_EQ(Load(g, TwoKeyTrack(c.seconds)), 0u);
        EXPECT_EQ(g.GetAnimation(0)->iLength, c.frames) << c.seconds;
    }
}

TEST(Animation, TwoKeyTrackInterpolatesPositionAndSlerpsTheQuaternion) {
    CGeomData g;
    LoadTwoFrames(g);
    ASSERT_EQ(Load(g, TwoKeyTrack()), 0u);
    // SetAnimationTime clamps to the keys' 0..1 range: -1 poses as 0 and 7 as 1, so s is the
    // expected blend factor.
    struct Case { float t; float s; } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f},
                                                 {1.0f, 1.0f}, {7.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        // Setting a time also marks the animation as playing.
        ASSERT_EQ(g.SetAnimationTime(0, c.t), 1);
        EXPECT_EQ(g.IsAnimationPlaying(0), 1);
        const dx::Matrix* local = g.GetLocalMatrix(1);
        // The pivot (1,0,0) lands on the interpolated position.
        const dx::Vector3 p = Apply(local, 1, 0, 0);
        EXPECT_NEAR(p.x, 10 * c.s, 1e-4);
        EXPECT_NEAR(p.y, 20 * c.s, 1e-4);
        EXPECT_NEAR(p.z, 30 * c.s, 1e-4);
        // One unit along x from the pivot turns by s x 90 degrees about y (left-handed: x -> -z).
        const dx::Vector3 q = Apply(local, 2, 0, 0);
        const float angle = c.s * plat::kPiF / 2;
        EXPECT_NEAR(q.x - p.x, std::cos(angle), 1e-4);
        EXPECT_NEAR(q.z - p.z, -std::sin(angle), 1e-4);
    }
    // World matrices follow only on request.
    g.SetAnimationTime(0, 0.5f);
    // Before UpdateMatrices the world matrix still has no x translation, although the local one
    // moved.
    EXPECT_NEAR(g.GetWorldMatrix(1)->m[3][0], 0.0f, 1e-6);
    ASSERT_EQ(g.UpdateMatrices(), 1);
    // At t = 0.5 the pivot's world x is 10 x 0.5 = 5.
    EXPECT_NEAR(Apply(g.GetWorldMatrix(1), 1, 0, 0).x, 5.0f, 1e-4);
}

TEST(Animation, SingleKeyAndTracksPastTheFrames) {
    CGeomData g;
    LoadTwoFrames(g);
    ScnSpec s = TwoKeyTrack();
    // With one key, the frame holds that key's position at every time, so the pivot stays at y =
    // 4.
    s.tracks[0].keys.resize(1);
    s.tracks[0].keys[0].position[1] = 4.0f;
    TrackSpec bad;
    bad.frame = 2;  // the model has frames 0 and 1 only
    bad.keys = s.tracks[0].keys;
    TrackSpec none;  // no keys at all
    none.frame = 0;
    // With the bad track first and the empty one last, the valid track sits between them and must
    // still be applied.
    s.tracks.insert(s.tracks.begin(), bad);
    s.tracks.push_back(none);
    ASSERT_EQ(Load(g, s), 0u);
    for (float t : {0.0f, 0.5f, 2.0f}) {
        ASSERT_EQ(g.SetAnimationTime(0, t), 1);
        EXPECT_NEAR(Apply(g.GetLocalMatrix(1), 1, 0, 0).y, 4.0f, 1e-6);
        // Frame 0's track has no keys, so its origin stays at y = 0.
        EXPECT_NEAR(Apply(g.GetLocalMatrix(0), 0, 0, 0).y, 0.0f, 1e-6);
    }
}

TEST(Animation, LoopingWrapsPastTheEnd) {
    CGeomData g;
    LoadTwoFrames(g);
    ASSERT_EQ(Load(g, TwoKeyTrack()), 0u);
    // After the index come the start time, the end time, the frames for the run and a loop flag;
    // 30 frames over 0..1 give a step of 1/30.
    ASSERT_EQ(g.PlayAnimation(0, 0.0f, 1.0f, 30, 1), 1);
    EXPECT_FLOAT_EQ(g.GetAnimation(0)->fStep, 1.0f / 30.0f);
    // The second argument counts steps: 35 steps reach 35/30, which wraps past 1 to 5/30.
    for (int i = 0; i < 35; ++i) ASSERT_EQ(g.UpdateAnimation(0, 1), 1);
    EXPECT_NEAR(g.GetAnimation(0)->fTime, 5.0f / 30.0f, 1e-5);
    EXPECT_EQ(g.IsAnimationPlaying(0), 1);
    EXPECT_NEAR(Apply(g.GetLocalMatrix(1), 1, 0, 0).x, 10.0f * 5.0f / 30.0f, 1e-3);
}

TEST(Animation, NonLoopingStopsExactlyAtItsEndEitherWay) {
    // Each case steps past the end (31 of 30, 100 of 7, 40 of 30, 5 of 3) to check that the time
    // lands exactly on the end value, forward or backward.
    struct Case { float from; float to; int frames; int steps; } cases[] = {
        {0.0f, 1.0f, 30, 31}, {0.0f, 1.0f, 7, 100}, {1.0f, 0.0f, 30, 40}, {0.25f, 0.75f, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        SCOPED_TRACE(c.to);
        CGeomData g;
        LoadTwoFrames(g);
        ASSERT_EQ(Load(g, TwoKeyTrack()), 0u);
        ASSERT_EQ(g.PlayAnimation(0, c.from, c.to, c.frames, 0), 1);
        for (int i = 0; i < c.steps; ++i) g.UpdateAnimation(0, 1);
        EXPECT_EQ(g.GetAnimation(0)->fTime, c.to);
        EXPECT_EQ(g.IsAnimationPlaying(0), 0);
        EXPECT_NEAR(Apply(g.GetLocalMatrix(1), 1, 0, 0).x, 10.0f * c.to, 1e-4);
    }
    // Halfway it is still playing.
    CGeomData g;
    LoadTwoFrames(g);
    Load(g, TwoKeyTrack());
    // Backward from 1 to 0 in 30 frames: 15 steps of 1/30 leave the time at 0.5.
    g.PlayAnimation(0, 1.0f, 0.0f, 30, 0);
    for (int i = 0; i < 15; ++i) g.UpdateAnimation(0, 1);
    EXPECT_EQ(g.IsAnimationPlaying(0), 1);
    EXPECT_NEAR(g.GetAnimation(0)->fTime, 0.5f, 1e-5);
}

TEST(Animation, FramesZeroTakesTheLengthAndNeverDividesByZero) {
    CGeomData g;
    LoadTwoFrames(g);
    // With frames 0, the run's frame count is its share of iLength: 0.5 of the 0..1 range is 15 of
    // 30 frames, so the step is 0.5/15.
    ASSERT_EQ(Load(g, TwoKeyTrack(0.5f)), 0u);  // 30 frames
    ASSERT_EQ(g.PlayAnimation(0, 0.0f, 0.5f, 0, 0), 1);
    EXPECT_FLOAT_EQ(g.GetAnimation(0)->fStep, 0.5f / 15.0f);
    ASSERT_EQ(g.PlayAnimation(0, 0.0f, 0.01f, 0, 0), 1);  // 0.3 frames: one frame
    // 0.3 frames is raised to the one-frame minimum, so the whole range is a single step of 0.01.
    EXPECT_FLOAT_EQ(g.GetAnimation(0)->fStep, 0.01f);
    EXPECT_TRUE(std::isfinite(g.GetAnimation(0)->fStep));
}

TEST(Animation, BadIndicesAndEqualEndsAreRefused) {
    CGeomData g;
    LoadTwoFrames(g);
    ASSERT_EQ(Load(g, TwoKeyTrack()), 0u);
    // A run whose start and end times are equal is refused.
    EXPECT_EQ(g.PlayAnimation(0, 0.5f, 0.5f, 10, 0), 0);
    // Only slot 0 is loaded, so 1 and 128 are as invalid as the negative indices.
    for (int bad : {-1, -5, 1, 128}) {
        EXPECT_EQ(g.PlayAnimation(bad, 0.0f, 1.0f, 10, 0), 0) << bad;
        EXPECT_EQ(g.SetAnimationTime(bad, 0.5f), 0) << bad;
        EXPECT_EQ(g.IsAnimationPlaying(bad), 0) << bad;
    }
    // Update refuses an unused slot; a negative index instead means every animation, as the next
    // test shows.
    EXPECT_EQ(g.UpdateAnimation(1, 1), 0);
}

TEST(Animation, NegativeIndexUpdatesEveryAnimationAndLoadingResetsThem) {
    CGeomData g;
    LoadTwoFrames(g);
    ASSERT_EQ(Load(g, TwoKeyTrack()), 0u);
    ScnSpec other = TwoKeyTrack();
    other.tracks[0].frame = 0;
    // The second animation drives frame 0 and lands in slot 1.
    ASSERT_EQ(Load(g, other), 1u);
    g.PlayAnimation(0, 0.0f, 1.0f, 10, 0);
    g.PlayAnimation(1, 0.0f, 1.0f, 20, 0);
    // Two steps each: 2 x 1/10 = 0.2 and 2 x 1/20 = 0.1.
    EXPECT_EQ(g.UpdateAnimation(-1, 2), 1);
    EXPECT_NEAR(g.GetAnimation(0)->fTime, 0.2f, 1e-6);
    EXPECT_NEAR(g.GetAnimation(1)->fTime, 0.1f, 1e-6);
    // SetAnimationTime holds the pose: updates do not move it.
    g.SetAnimationTime(0, 0.5f);
    g.UpdateAnimation(0, 10);
    EXPECT_EQ(g.GetAnimation(0)->fTime, 0.5f);
    EXPECT_EQ(g.IsAnimationPlaying(0), 1);
    // BuildLocalMatrices leaves every animation stopped, with its time and step back at zero.
    g.BuildLocalMatrices();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g.GetAnimation(i)->bPlaying, 0);
        EXPECT_EQ(g.GetAnimation(i)->fTime, 0.0f);
        EXPECT_EQ(g.GetAnimation(i)->fStep, 0.0f);
    }
}
