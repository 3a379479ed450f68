/*
 * Tests CControlState: how lever positions are quantised into the bytes of a frame, the rules for
 * throttle, stepped axes and engine cuts, how ApplyFrame pushes the bytes into a flight model, and
 * the voice-name field. The ReplayStream tests drive the same object through the global replay
 * store g_ReplayData: frames are recorded when ApplyFrame's second argument is 1 in a recording
 * play mode and read back in a playback mode, with a 536-byte keyframe every 301 frames. Those
 * tests change g_GameEnv.FlightStat and g_iPlayModeCopy, so the fixture saves and restores them
 * and empties the store around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "aircraft/control_state.h"
#include "flight/flight_env.h"
#include "flight/flight_model.h"
#include "flight/plane_flight_model.h"
#include "flight/plane_spec.h"
#include "state/game_env.h"
#include "state/replay_data.h"
#include "tests/state/state_fixture.h"

namespace {

// A four-engine airliner model, so that every engine channel reaches a record.
std::unique_ptr<CPlaneFlightModel> FourEngineModel() {
    // The flight environment is set up before the model is made and loaded.
    InitFlightEnvironment();
    auto m = std::make_unique<CPlaneFlightModel>();
    m->Init();
    // Kinds 0 to 14 are tried in order; if none has four engines the test fails but still gets the
    // last model loaded.
    for (int kind = 0; kind < 15; ++kind) {
        m->LoadSpec(GetPlaneSpec(kind));
        if (m->m_Engines.m_iCount == 4) return m;
    }
    ADD_FAILURE() << "no four-engine aircraft kind";
    return m;
}

// Saves and restores the globals the replay stream reads.
class ReplayStream : public ::testing::Test {
protected:
    void SetUp() override {
        m_stat = g_GameEnv.FlightStat;
        m_mode = g_iPlayModeCopy;
        // Clearing here gives every test an empty recording whatever the previous test left.
        g_ReplayData.Clear();
    }
    void TearDown() override {
        g_GameEnv.FlightStat = m_stat;
        g_iPlayModeCopy = m_mode;
        g_ReplayData.Clear();
    }
    static void SetFlight(int playMode, int kind) {
        // Both the play-mode copy and the flight settings' play mode are set, since the stream
        // code reads the globals.
        g_iPlayModeCopy = playMode;
        g_GameEnv.FlightStat.iPlayMode = playMode;
        g_GameEnv.FlightStat.iFlightKind = kind;
    }

    CFlightStat m_stat;
    int m_mode = 0;
};

}  // namespace

// A new state holds the brake full on as byte 127, mirrors it into g_ControlMirror, and reports it
// as a 1.0 input.
TEST(ControlState, StartsWithTheBrakeOn) {
    g_ControlMirror = 0;
    CControlState cs;
    EXPECT_EQ(cs.m_Frame.cBrake, 127);
    EXPECT_EQ(g_ControlMirror, 127);
    EXPECT_EQ(cs.m_iReplayFrame, 0);
    EXPECT_EQ(cs.AreEnginesRunning(), 0);
    EXPECT_FLOAT_EQ(GetBrakeInput(), 1.0f);
}

// Controls are scaled by 127 and gears by 32767, then cut toward zero: 0.5 gives 63.5 and 16383.5,
// kept as 63 and 16383; -0.004 gives -0.508 and -131.07, kept as 0 and -131. Values past the range
// clamp to the type limits, so -2.0 reaches -128 and -32768 while 2.0 stops at 127 and 32767.
TEST(ControlState, Quantisation) {
    struct Case {
        float v;
        int c;
        int gear;
    } cases[] = {
        {0.0f, 0, 0},      {1.0f, 127, 32767}, {-1.0f, -127, -32767}, {0.5f, 63, 16383},
        {0.25f, 31, 8191}, {0.999f, 126, 32734}, {-0.004f, 0, -131},
        {2.0f, 127, 32767}, {-2.0f, -128, -32768}, {1e30f, 127, 32767},  // held within the types
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuantiseControl(c.v), c.c) << c.v;
        EXPECT_EQ(QuantiseGear(c.v), c.gear) << c.v;
    }
    // A NaN lever quantises to 0.
    EXPECT_EQ(QuantiseControl(std::nanf("")), 0);

    CControlState cs;
    cs.SetGearExtension(1.0f);
    EXPECT_EQ(cs.m_Frame.sGearExt, 32767);
    EXPECT_GT(cs.GetGearExtension(), 0.9f);
    // 32767 times the gear factor rounds to exactly 1.0f, so an exact comparison holds.
    EXPECT_EQ(cs.GetGearExtension(), 1.0f);
    cs.SetFlaps(0.25f);
    EXPECT_EQ(cs.m_Frame.cFlaps, 31);
    EXPECT_FLOAT_EQ(cs.GetFlaps(), 31 * 0.007874016f);
    cs.SetSpoiler(1.0f);
    cs.SetReverse(0.5f);
    cs.SetFlapAux(1.0f);
    EXPECT_EQ(cs.GetSpoiler(), 127 * 0.007874016f);
    EXPECT_EQ(cs.m_Frame.cReverse, 63);
    EXPECT_EQ(cs.m_Frame.cFlapAux, 127);
}

// With the engines off, setting or raising the throttle leaves both the lever and its byte at 0.
TEST(ControlState, ThrottleNeedsRunningEngines) {
    CControlState cs;
    cs.SetThrottle(0.8f);
    cs.ThrottleUp();
    EXPECT_EQ(cs.m_Frame.cThrottle, 0);
    EXPECT_EQ(cs.m_fThrottle, 0.0f);

    cs.ToggleEngines();
    ASSERT_EQ(cs.AreEnginesRunning(), 1);
    cs.SetThrottle(0.8f);
    EXPECT_EQ(cs.m_Frame.cThrottle, 101);
    EXPECT_FLOAT_EQ(cs.GetThrottle(), 101 * 0.007874016f);
    // Turning the engines off closes the throttle, and turning them back on does not reopen it.
    cs.ToggleEngines();
    EXPECT_EQ(cs.m_Frame.cThrottle, 0);
    EXPECT_EQ(cs.m_fThrottle, 0.0f);
    cs.ToggleEngines();
    EXPECT_EQ(cs.m_Frame.cThrottle, 0);  // back on, still closed

    struct Case {
        float set;
        int up;  // +1 up, -1 down, 0 just set
        float want;
        int byte;
    } cases[] = {
        {0.99f, 1, 1.0f, 127}, {0.01f, -1, 0.0f, 0}, {1.5f, 0, 1.0f, 127}, {-0.5f, 0, 0.0f, 0},
        {0.5f, 1, 0.525f, 66},  {0.5f, -1, 0.475f, 60},
    };
    for (const Case& c : cases) {
        cs.SetThrottle(c.set);
        if (c.up > 0) cs.ThrottleUp();
        if (c.up < 0) cs.ThrottleDown();
        EXPECT_FLOAT_EQ(cs.m_fThrottle, c.want) << c.set << " " << c.up;
        EXPECT_EQ(cs.m_Frame.cThrottle, c.byte) << c.set << " " << c.up;
    }
}

// Each step moves the lever at most 0.1 toward its target, so after i + 1 pitch steps the byte is
// (i + 1) * 12.7 cut toward zero: 12, 25, 38 and so on up to 127.
TEST(ControlState, AxesMoveAtMostATenthAFrame) {
    CControlState cs;
    const int bytes[10] = {12, 25, 38, 50, 63, 76, 88, 101, 114, 127};
    for (int i = 0; i < 10; ++i) {
        cs.StepPitch(1.0f);
        EXPECT_EQ(cs.m_Frame.cPitch, bytes[i]) << i;
    }
    EXPECT_EQ(cs.m_fPitch, 1.0f);
    cs.StepPitch(1.0f);
    EXPECT_EQ(cs.m_fPitch, 1.0f);

    // A target within 0.1 is reached exactly in one step: 0.05 * 127 = 6.35 gives byte 6.
    cs.StepRoll(0.05f);
    EXPECT_EQ(cs.m_fRoll, 0.05f);
    EXPECT_EQ(cs.m_Frame.cRoll, 6);
    cs.StepYaw(-1.0f);
    cs.StepYaw(-1.0f);
    // Two yaw steps give -0.2, byte -25.4 cut to -25.
    EXPECT_FLOAT_EQ(cs.m_fYaw, -0.2f);
    EXPECT_EQ(cs.m_Frame.cYaw, -25);
    cs.StepYaw(-0.15f);
    EXPECT_EQ(cs.m_fYaw, -0.15f);  // moving back stops at the target

    cs.SetBrake(1.0f);
    // ClearAxes zeroes only the pitch, roll, yaw and brake bytes; the lever values are kept.
    cs.ClearAxes();
    EXPECT_EQ(cs.m_Frame.cPitch, 0);
    EXPECT_EQ(cs.m_Frame.cRoll, 0);
    EXPECT_EQ(cs.m_Frame.cYaw, 0);
    EXPECT_EQ(cs.m_Frame.cBrake, 0);
    EXPECT_EQ(cs.m_fPitch, 1.0f);  // the lever positions stay
}

TEST(ControlState, EngineCuts) {
    // Each row: a sequence of (engine, on) calls and the cut bits after it.
    struct Call {
        int engine, on;
    };
    struct Case {
        std::vector<Call> calls;
        int bits;
    } cases[] = {
        {{{3, 1}}, 0x4},
        {{{3, 1}, {0, 0}}, 0x0},
        {{{1, 1}, {0, 0}}, 0x1},          // engine 0 off keeps engine 1's cut
        {{{1, 1}, {3, 1}, {0, 0}}, 0x1},
        {{{1, 1}, {3, 1}, {2, 0}}, 0x0},  // any engine off restores all four
        {{{4, 1}, {5, 1}, {0, 1}, {-1, 1}}, 0x8},
        {{{2, 1}, {9, 0}}, 0x0},
    };
    for (const Case& c : cases) {
        CControlState cs;
        for (const Call& k : c.calls) cs.SetEngineCut(k.engine, k.on);
        EXPECT_EQ(cs.GetEngineCutBits(), c.bits);
        for (int e = 1; e <= 4; ++e) EXPECT_EQ(cs.IsEngineCut(e), (c.bits >> (e - 1)) & 1);
    }
    CControlState cs;
    cs.SetEngineCut(1, 1);
    // Engine numbers outside 1..4 report not cut.
    EXPECT_EQ(cs.IsEngineCut(0), 0);
    EXPECT_EQ(cs.IsEngineCut(5), 0);
}

TEST(ControlState, ApplyFramePushesTheQuantisedControls) {
    auto model = FourEngineModel();
    CControlState cs;
    cs.ToggleEngines();
    cs.SetThrottle(0.5f);
    cs.StepPitch(1.0f);
    cs.StepRoll(-1.0f);
    cs.StepYaw(0.3f);
    cs.SetBrake(0.5f);
    cs.SetGearExtension(1.0f);
    cs.SetFlaps(0.25f);
    cs.SetSpoiler(1.0f);
    cs.SetEngineCut(3, 1);
    // With second argument 0 the frame is pushed into the model without recording.
    ASSERT_EQ(cs.ApplyFrame(model.get(), 0), 1);
    // Each byte reaches the model as byte x (1/127 as a float), multiplied in single precision.
    auto k = [](int c) { return static_cast<double>(static_cast<float>(c) * 0.007874016f); };
    // One pitch step gives byte 12; roll is -12; the yaw target 0.3 is also reached in 0.1 steps,
    // and the nose wheel gets the same byte as the rudder.
    EXPECT_EQ(model->m_dInput[CTL_ELEVATOR], k(12));
    EXPECT_EQ(model->m_dInput[CTL_AILERON], k(-12));
    EXPECT_EQ(model->m_dInput[CTL_RUDDER], k(12));
    EXPECT_EQ(model->m_dInput[CTL_NOSE_WHEEL], k(12));
    EXPECT_EQ(model->m_dInput[CTL_BRAKE], k(63));
    EXPECT_EQ(model->m_dInput[CTL_GEAR], static_cast<double>(32767 * 0.000030518509f));
    EXPECT_EQ(model->m_dInput[CTL_FLAPS], k(31));
    EXPECT_EQ(model->m_dInput[CTL_SPOILER], k(127));
    EXPECT_EQ(g_ControlMirror, 63);
    EXPECT_FLOAT_EQ(GetBrakeInput(), 63 * 0.007874016f);
    for (int i = 0; i < 4; ++i) {
        // Engine 3 is cut, so throttle channel 2 gets 0 while the other three get the
        // half-throttle byte 63; all four engines are running.
        EXPECT_EQ(model->m_dInput[CTL_THROTTLE0 + i], i == 2 ? 0.0 : k(63)) << i;
        EXPECT_NE(model->m_Engines.m_Engine[i].iFlags & CEngine::kRunning, 0) << i;
    }
    // After the cut is cleared, reverse at 0.5 turns every throttle input into minus the byte 63
    // value.
    cs.SetEngineCut(0, 0);
    cs.SetReverse(0.5f);
    cs.ApplyFrame(model.get(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(model->m_dInput[CTL_THROTTLE0 + i], -k(63)) << i;
    cs.ToggleEngines();
    cs.ApplyFrame(model.get(), 0);
    // Toggling the engines off clears every engine's running flag at the next push.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(model->m_Engines.m_Engine[i].iFlags & CEngine::kRunning, 0) << i;
}

TEST(ControlState, VoiceNames) {
    CControlState cs;
    // 13 bytes fit the longest name, 12 characters, and its terminator.
    char out[13];
    EXPECT_EQ(cs.GetVoiceName(out), 0);
    cs.SetVoiceName("TOF001.wav");
    // The ".wav" ending is dropped and the rest is stored zero-padded.
    EXPECT_EQ(std::string(cs.m_Events.szVoice, 7), std::string("TOF001\0", 7));
    ASSERT_EQ(cs.GetVoiceName(out), 1);
    EXPECT_STREQ(out, "TOF001");

    cs.SetVoiceName("W_FL001_HDG1.wav");
    // A 12-character name fills the field with no terminator; GetVoiceName adds one, overwriting
    // the 'x' filler.
    EXPECT_EQ(std::memcmp(cs.m_Events.szVoice, "W_FL001_HDG1", 12), 0);
    std::memset(out, 'x', sizeof out);
    ASSERT_EQ(cs.GetVoiceName(out), 1);
    EXPECT_STREQ(out, "W_FL001_HDG1");
    cs.SetVoiceName("ABCDEFGHIJKLMNOP");
    ASSERT_EQ(cs.GetVoiceName(out), 1);
    // Longer names are cut to their first 12 characters.
    EXPECT_STREQ(out, "ABCDEFGHIJKL");

    // Path separators, spaces, an empty name, a bare ".wav" and control characters all leave no
    // voice.
    for (const char* bad : {"..\\x", "a/b", "a b.wav", "", ".wav", "x\x01"}) {
        cs.SetVoiceName(bad);
        EXPECT_EQ(cs.GetVoiceName(out), 0) << bad;
    }
    // A recorded field with other characters (from a file) names no voice.
    std::memcpy(cs.m_Events.szVoice, "..\\..\\SAVE\\x", 12);
    EXPECT_EQ(cs.GetVoiceName(out), 0);
}

TEST_F(ReplayStream, KeyframesEvery301FramesAndLessonEvents) {
    struct Case {
        int kind;
        size_t perFrame;
    } cases[] = {{2, 18}, {1, 34}, {5, 34}};
    for (const Case& c : cases) {
        g_ReplayData.Clear();
        SetFlight(1, c.kind);
        auto model = FourEngineModel();
        CControlState cs;
        cs.ResetReplay();
        for (int f = 0; f < 302; ++f) {
            ASSERT_EQ(cs.ApplyFrame(model.get(), 1), 1);
            for (int s = 0; s < 3; ++s) ASSERT_EQ(cs.ApplyFrame(model.get(), 0), 1);  // later substeps record nothing
        }
        // Keyframes are written at frames 0 and 301, so for kind 2 the length is 2 * 536 + 302 *
        // 18 = 6508.
        EXPECT_EQ(static_cast<size_t>(g_ReplayData.iLength), 2 * 536 + 302 * c.perFrame) << c.kind;
        // The frame counter wraps at 301, so 302 recorded frames leave it at 1.
        EXPECT_EQ(cs.m_iReplayFrame, 1);
    }
}

TEST_F(ReplayStream, VoiceAndCheckpointRecordedOnceFlagsEveryFrame) {
    SetFlight(5, 5);
    auto model = FourEngineModel();
    CControlState cs;
    cs.ResetReplay();
    cs.SetVoiceName("TOF001.wav");
    cs.SetCountEvent(1);
    cs.SetFreezeEvent(1);
    cs.SetHoldEvent(1);
    for (int f = 0; f < 5; ++f) cs.ApplyFrame(model.get(), 1);
    cs.SetFreezeEvent(0);
    cs.ApplyFrame(model.get(), 1);
    const uint8_t* p = g_ReplayData.pBuffer.get();
    // Event bytes follow the 18 control bytes of each 34-byte record: byte 0 starts the voice, 12
    // the guide, 13 hold, 14 the checkpoint, and 15 stays 0.
    size_t at = 536;
    for (int f = 0; f < 6; ++f) {
        const uint8_t* ev = p + at + 18;
        // The voice and the count event are written on the first frame only; freeze and hold are
        // written every frame while set.
        EXPECT_EQ(ev[0] != 0, f == 0) << f;        // voice
        EXPECT_EQ(ev[14], f == 0 ? 1 : 0) << f;    // checkpoint
        EXPECT_EQ(ev[12], f < 5 ? 1 : 0) << f;     // guide
        EXPECT_EQ(ev[13], 1) << f;                 // hold
        EXPECT_EQ(ev[15], 0);
        EXPECT_EQ(p[at + 17], 0);
        at += 34;
    }
}

TEST_F(ReplayStream, RecordedFlightPlaysBackThroughAFile) {
    SetFlight(1, 2);
    auto model = FourEngineModel();
    // A marker in the position checks that playback restores the frame-0 state from the keyframe.
    model->m_dPos[0] = 1234.5;  // the keyframe carries the state of frame 0
    CControlState rec;
    rec.ResetReplay();
    rec.ToggleEngines();
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < 302; ++f) {
        rec.SetThrottle(static_cast<float>(f % 100) / 100.0f);
        rec.StepPitch(f % 20 < 10 ? 1.0f : -1.0f);
        rec.SetGearExtension(static_cast<float>(f) / 302.0f);
        // Cutting one engine every seventh frame and clearing otherwise varies the cut bits
        // through the recording.
        rec.SetEngineCut(1 + f % 4, f % 7 == 0);
        ASSERT_EQ(rec.ApplyFrame(model.get(), 1), 1);
        std::vector<uint8_t> bytes(18);
        rec.m_Frame.Serialize(bytes.data());
        frames.push_back(bytes);
        rec.ClearAxes();
    }
    const int length = g_ReplayData.iLength;

    // Through a replay file and back.
    std::string dir = "/tmp/torvane-stream-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir + "Media/SAVE");
    plat::SetProgramDir(dir);
    g_ReplayData.SetHeaderFromStat(g_GameEnv.FlightStat);
    ASSERT_EQ(g_ReplayData.SaveGame(".\\Media\\Save\\REPLAY01_01_t.sav"), 1);
    g_ReplayData.Clear();
    // Zeroing the recorded bytes means a passing playback can only have come from the loaded file.
    std::memset(g_ReplayData.pBuffer.get(), 0, static_cast<size_t>(length));
    ASSERT_EQ(g_ReplayData.Load("REPLAY01_01_t.sav", "REPLAY01_01_t.sav"), 1);
    plat::SetProgramDir("");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(g_ReplayData.iLength, length);

    g_iPlayModeCopy = 4;
    auto replayModel = FourEngineModel();
    CControlState play;
    play.ResetReplay();
    play.ToggleEngines();
    int played = 0;
    for (int f = 0; f < 302; ++f) {
        // Playback replaces the live lever and axis inputs with the recorded bytes, so these calls
        // must not show in the frames.
        play.SetThrottle(0.0f);  // the pilot's input is overwritten
        play.StepRoll(1.0f);
        if (play.ApplyFrame(replayModel.get(), 1) == 0) break;
        if (f == 0) {
            EXPECT_EQ(replayModel->m_dPos[0], 1234.5);
        }
        std::vector<uint8_t> bytes(18);
        play.m_Frame.Serialize(bytes.data());
        ASSERT_EQ(bytes, frames[static_cast<size_t>(f)]) << f;
        ++played;
        play.ClearAxes();
    }
    // The record ending exactly at the recorded length is not read: frame 301 (keyframe and
    // controls) ends the playback.
    EXPECT_EQ(played, 301);
    EXPECT_EQ(play.m_iReplayFrame, 0);
}

TEST_F(ReplayStream, PlaybackStopsWhereTheDataEnds) {
    SetFlight(1, 1);  // a lesson: 34 bytes a frame
    auto model = FourEngineModel();
    CControlState rec;
    rec.ResetReplay();
    for (int f = 0; f < 10; ++f) rec.ApplyFrame(model.get(), 1);
    const int full = g_ReplayData.iLength;
    ASSERT_EQ(full, 536 + 10 * 34);

    struct Case {
        int length;
        int frames;
    } cases[] = {
        {full, 9}, {536 + 5 * 34 + 20, 5}, {536 + 5 * 34 + 18, 5}, {536 + 5 * 34 + 19, 5},
        {536 + 1, 0}, {536, 0}, {100, 0}, {0, 0},
    };
    // Play mode 6 also plays the store back.
    g_iPlayModeCopy = 6;
    for (const Case& c : cases) {
        g_ReplayData.iLength = c.length;
        CControlState play;
        play.ResetReplay();
        int played = 0;
        while (play.ApplyFrame(model.get(), 1) == 1) ++played;
        EXPECT_EQ(played, c.frames) << c.length;
        EXPECT_EQ(play.m_iReplayFrame, 0);
        // The end leaves the model's inputs alone.
        model->m_dInput[CTL_AILERON] = 0.123;
        EXPECT_EQ(play.ApplyFrame(model.get(), 1), 0);
        EXPECT_EQ(model->m_dInput[CTL_AILERON], 0.123);
    }
}

TEST_F(ReplayStream, UnreachableKeyframeEndsThePlayback) {
    SetFlight(1, 2);
    auto model = FourEngineModel();
    CControlState rec;
    rec.ResetReplay();
    for (int f = 0; f < 5; ++f) rec.ApplyFrame(model.get(), 1);
    double nan = std::nan("");
    // A NaN at this offset of the first keyframe makes playback refuse the keyframe and end on the
    // first frame.
    std::memcpy(g_ReplayData.pBuffer.get() + 80, &nan, 8);  // velocity of the keyframe
    g_iPlayModeCopy = 4;
    CControlState play;
    play.ResetReplay();
    model->m_dPos[0] = 5.0;
    EXPECT_EQ(play.ApplyFrame(model.get(), 1), 0);
    EXPECT_EQ(model->m_dPos[0], 5.0);
}

TEST_F(ReplayStream, FullStoreDropsFramesQuietly) {
    SetFlight(2, 2);
    auto model = FourEngineModel();
    CControlState rec;
    rec.ResetReplay();
    // With 20 bytes left the 536-byte keyframe is refused whole, but the 18-byte frame fits and
    // leaves 2 bytes.
    g_ReplayData.iLength = CReplayData::kCapacity - 20;
    EXPECT_EQ(rec.ApplyFrame(model.get(), 1), 1);  // the keyframe does not fit; the frame does
    EXPECT_EQ(g_ReplayData.iLength, CReplayData::kCapacity - 2);
    // The second frame needs 18 bytes and only 2 remain, so it is dropped while ApplyFrame still
    // reports 1.
    EXPECT_EQ(rec.ApplyFrame(model.get(), 1), 1);
    EXPECT_EQ(g_ReplayData.iLength, CReplayData::kCapacity - 2);
}
