// The aircraft's commands and the travel of its slow systems, frame by frame.
#include <gtest/gtest.h>

#include "tests/aircraft/plane_fixture.h"

namespace {

// Plane kinds passed to Load. Kind 5 has the reversers, spoilers and retractable gear these tests
// use.
constexpr int kC172 = 3, kB777 = 5, kBonanza = 0;

using AircraftCommands = PlaneFixture;
using AircraftTravel = PlaneFixture;

TEST_F(AircraftCommands, AxisCodesSetTheFrameTargetsAndUpdateClearsThem) {
    CObjPlane* p = Load(kC172);
    // Code 42 sets yaw from a float, and codes 43 and 44 set it from a byte: 255 gives -1 or +1,
    // and 51 gives -0.2. Code 45 sets pitch with its sign inverted, and 48 sets roll. Codes 46, 47
    // and 70 set none of the three but still return 1.
    struct Case {
        int code;
        bool isFloat;
        float fv;
        int iv;
        float yaw, pitch, roll;
    } cases[] = {
        {42, true, -0.4f, 0, -0.4f, 0, 0},          {43, false, 0, 255, -1.0f, 0, 0},
        {43, false, 0, 51, -0.2f, 0, 0},            {44, false, 0, 255, 1.0f, 0, 0},
        {45, true, 1.0f, 0, 0, -1.0f, 0},           {45, true, -0.5f, 0, 0, 0.5f, 0},
        {48, true, 0.75f, 0, 0, 0, 0.75f},          {46, true, 1.0f, 0, 0, 0, 0},
        {47, true, 1.0f, 0, 0, 0, 0},               {70, true, 1.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // CmdF passes the float's bits and CmdI the integer. Every listed code is accepted and
        // returns 1.
        EXPECT_EQ(c.isFloat ? CmdF(c.code, c.fv) : CmdI(c.code, c.iv), 1);
        EXPECT_FLOAT_EQ(p->m_fYawTarget, c.yaw);
        EXPECT_FLOAT_EQ(p->m_fPitchTarget, c.pitch);
        EXPECT_FLOAT_EQ(p->m_fRollTarget, c.roll);
        // Update returns 1 and zeroes the three frame targets, so each case starts again from 0.
        ASSERT_EQ(p->Update(), 1);
        EXPECT_EQ(p->m_fYawTarget, 0.0f);
        EXPECT_EQ(p->m_fPitchTarget, 0.0f);
        EXPECT_EQ(p->m_fRollTarget, 0.0f);
    }
}

TEST_F(AircraftCommands, LockAndPauseIgnoreEveryCodeButAReplayPassesTheLock) {
    CObjPlane* p = Load(kB777);
    // The second argument sets the brake flag that goes with the lock.
    p->SetControlLock(1, 1);
    EXPECT_EQ(p->m_bControlLock, 1);
    EXPECT_EQ(p->m_bLockBrake, 1);
    // While locked, none of these codes changes anything: the engines stay off, the flap lever and
    // spoiler stay at 0, and the roll target stays 0.
    for (int code : {41, 61, 64, 65, 68, 69}) Cmd(code);
    CmdF(48, 1.0f);
    EXPECT_EQ(p->m_ControlState.AreEnginesRunning(), 0);
    EXPECT_EQ(p->m_ControlState.GetFlapLever(), 0);
    EXPECT_EQ(p->m_ControlState.GetSpoilerState(), 0);
    EXPECT_EQ(p->m_fRollTarget, 0.0f);
    // The lock's brake value holds the wheel brake through the update.
    p->Update();
    // After the update the control mirror reads 127.
    EXPECT_EQ(g_ControlMirror, 127);

    // Play mode 4 lets code 41 through the lock. The mode is reset to 0 straight after, so the
    // rest of the test runs unlocked.
    g_GameEnv.FlightStat.iPlayMode = 4;
    Cmd(41);
    EXPECT_EQ(p->m_ControlState.AreEnginesRunning(), 1);
    g_GameEnv.FlightStat.iPlayMode = 0;

    p->SetControlLock(0, 1);
    EXPECT_EQ(p->m_bControlLock, 0);
    EXPECT_EQ(p->m_bLockBrake, 0);
    // Unlocked but paused, 41 does not stop the running engines, 68 does not move the spoiler, and
    // 42 sets no yaw.
    g_GameEnv.bPause = 1;
    Cmd(41);
    Cmd(68);
    CmdF(42, 1.0f);
    EXPECT_EQ(p->m_ControlState.AreEnginesRunning(), 1);
    EXPECT_EQ(p->m_ControlState.GetSpoilerState(), 0);
    EXPECT_EQ(p->m_fYawTarget, 0.0f);
}

TEST_F(AircraftCommands, IgnitionIsRefusedOnlyWhenRunningInTheAir) {
    CObjPlane* p = Load(kC172);
    // Air state 1 with the engines off still lets 41 start them.
    p->m_pFlightModel->m_iAirState = 1;
    Cmd(41);
    EXPECT_EQ(p->m_ControlState.AreEnginesRunning(), 1) << "engines off: they start even in the air";
    // With throttle 0.5 and the engines running in the air, a second 41 is refused.
    p->m_ControlState.SetThrottle(0.5f);
    Cmd(41);
    EXPECT_EQ(p->m_ControlState.AreEnginesRunning(), 1) << "running and airborne: nothing";
    // In air state 2, code 41 stops the engines and also zeroes the throttle.
    p->m_pFlightModel->m_iAirState = 2;
    Cmd(41);
    EXPECT_EQ(p->m_ControlState.AreEnginesRunning(), 0);
    EXPECT_EQ(p->m_ControlState.GetThrottle(), 0.0f);
}

TEST_F(AircraftCommands, FlapDetentsAtOnceAndOneAtATime) {
    CObjPlane* p = Load(kB777);
    CControlState& cs = p->m_ControlState;
    struct Detent {
        int value, lever;
        float flaps, aux;
    } detents[] = {{1, 2, 0.25f, 1.0f}, {3, 6, 1.0f, 1.0f}, {2, 4, 0.5f, 1.0f}, {0, 0, 0.0f, 0.0f},
                   {4, 0, 0.0f, 0.0f},  {-1, 0, 0.0f, 0.0f}};
    for (const Detent& d : detents) {
        SCOPED_TRACE(d.value);
        CmdI(55, d.value);
        EXPECT_EQ(cs.GetFlapLever(), d.lever);
        EXPECT_NEAR(cs.GetFlaps(), d.flaps, 1.0f / 127.0f);
        EXPECT_NEAR(cs.GetFlapAux(), d.aux, 1.0f / 127.0f);
    }
    // Detents 2 and 3 leave the auxiliary value alone.
    cs.SetFlapAux(0.0f);
    // In the first loop the auxiliary value was already 1 from detent 1, so only this check shows
    // that detent 3 does not set it.
    CmdI(55, 3);
    EXPECT_EQ(cs.GetFlapAux(), 0.0f);

    // 60 and 61: lever before, code, lever after, step after.
    struct Step {
        // Even levers are detents. Code 61 moves the lever up one to an odd, travelling lever with
        // step +0.01, and 60 moves it down one with step -0.01. Lever 6 going up and lever 0 going
        // down stay where they are. Odd levers are already travelling, so they stay and keep their
        // step.
        int before, code, after;
        float step;
    } steps[] = {{0, 61, 1, 0.01f},  {2, 61, 3, 0.01f},  {4, 61, 5, 0.01f},  {6, 61, 6, 0.01f},
                 {2, 60, 1, -0.01f}, {4, 60, 3, -0.01f}, {6, 60, 5, -0.01f}, {0, 60, 0, -0.01f},
                 {1, 60, 1, -0.01f}, {3, 60, 3, 0.01f},  {5, 60, 5, 0.01f},  {3, 61, 3, 0.01f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.before << " " << s.code);
        cs.SetFlapLever(s.before);
        // The step is only replaced when the lever moves off a detent.
        p->m_fFlapStep = s.after == s.before ? s.step : 0.5f;
        Cmd(s.code);
        EXPECT_EQ(cs.GetFlapLever(), s.after);
        // m_iFlapLever mirrors the control state's lever after every code.
        EXPECT_EQ(p->m_iFlapLever, s.after);
        EXPECT_FLOAT_EQ(p->m_fFlapStep, s.step);
    }
}

TEST_F(AircraftCommands, GearCodesOnRetractableAndFixedGear) {
    CObjPlane* p = Load(kB777);
    CControlState& cs = p->m_ControlState;
    // On the B777, 63 puts the gear fully up at once: lever 2, lamp 2, extension 0 and retraction
    // 1.
    Cmd(63);
    EXPECT_EQ(cs.GetGearLever(), 2);
    EXPECT_EQ(p->m_InstPanel.m_iGearLamp, 2);
    EXPECT_EQ(cs.GetGearExtension(), 0.0f);
    EXPECT_EQ(p->m_fGearRetract, 1.0f);
    // Lever states seen here: 0 is down, 1 is travelling down, 2 is up and 3 is travelling up.
    // Starting a travel does not move m_fGearRetract.
    Cmd(65);
    EXPECT_EQ(cs.GetGearLever(), 1) << "from up the lever starts down";
    EXPECT_EQ(p->m_fGearRetract, 1.0f);
    Cmd(65);
    EXPECT_EQ(cs.GetGearLever(), 1) << "a moving lever stays";
    // Code 64 puts the gear fully down at once: extension 1 and retraction 0.
    Cmd(64);
    EXPECT_EQ(cs.GetGearLever(), 0);
    EXPECT_EQ(p->m_InstPanel.m_iGearLamp, 0);
    EXPECT_NEAR(cs.GetGearExtension(), 1.0f, 1e-4f);
    EXPECT_EQ(p->m_fGearRetract, 0.0f);
    Cmd(65);
    EXPECT_EQ(cs.GetGearLever(), 3);
    EXPECT_EQ(p->m_fGearRetract, 0.0f);

    // On fixed gear, 63 acts as 64 and 65 does nothing, so the lever stays at 0.
    CObjPlane* c = Load(kC172);
    EXPECT_EQ(c->m_fGearRetract, 0.0f) << "fixed gear is down from the start";
    c->m_ControlState.SetGearLever(2);
    Cmd(63);
    EXPECT_EQ(c->m_ControlState.GetGearLever(), 0) << "63 acts as 64 on fixed gear";
    EXPECT_EQ(c->m_fGearRetract, 0.0f);
    Cmd(65);
    EXPECT_EQ(c->m_ControlState.GetGearLever(), 0);
}

TEST_F(AircraftCommands, FixedGearFliesWithItsGearDownWithoutAnyCommand) {
    CObjPlane* p = Load(kC172);
    // Five frames with no gear command leave both the extension and the model's gear input at 1.
    for (int i = 0; i < 5; ++i) p->Update();
    EXPECT_NEAR(p->m_ControlState.GetGearExtension(), 1.0f, 1e-4f);
    EXPECT_NEAR(p->m_pFlightModel->m_dInput[CTL_GEAR], 1.0, 1e-4);
}

TEST_F(AircraftCommands, TargetAirfieldCyclesBothWays) {
    CObjPlane* p = Load(kC172);
    // There are five airfields. Code 66 steps back and 67 steps forward, wrapping between 0 and 4.
    // The heading gauge copies the new index.
    const int back[5] = {4, 0, 1, 2, 3};
    const int fwd[5] = {1, 2, 3, 4, 0};
    for (int t = 0; t < 5; ++t) {
        p->m_InstPanel.m_iTargetAirfield = t;
        Cmd(66);
        EXPECT_EQ(p->m_InstPanel.m_iTargetAirfield, back[t]);
        ASSERT_NE(p->m_InstPanel.m_pHeading, nullptr);
        EXPECT_EQ(p->m_InstPanel.m_pHeading->m_iTargetAirfield, back[t]);
        p->m_InstPanel.m_iTargetAirfield = t;
        Cmd(67);
        EXPECT_EQ(p->m_InstPanel.m_iTargetAirfield, fwd[t]);
    }
    // An index of 7, outside 0 to 4, is left unchanged by 67.
    p->m_InstPanel.m_iTargetAirfield = 7;
    Cmd(67);
    EXPECT_EQ(p->m_InstPanel.m_iTargetAirfield, 7);
}

TEST_F(AircraftCommands, SpoilerLeverOnlyWithASpoiler) {
    CObjPlane* jet = Load(kB777);
    // Code 68 takes spoiler states 0 and 1 to 1, and states 2 and 3 to 3. The travel test shows 1
    // reaching 2 and 3 reaching 0. The Bonanza stays at 0.
    const int next[4] = {1, 1, 3, 3};
    for (int s = 0; s < 4; ++s) {
        jet->m_ControlState.SetSpoilerState(s);
        Cmd(68);
        EXPECT_EQ(jet->m_ControlState.GetSpoilerState(), next[s]) << s;
    }
    CObjPlane* light = Load(kBonanza);
    Cmd(68);
    EXPECT_EQ(light->m_ControlState.GetSpoilerState(), 0);
}

TEST_F(AircraftCommands, ThrottleGestureArmsAndDeploysTheReversers) {
    CObjPlane* p = Load(kB777);
    CControlState& cs = p->m_ControlState;
    g_GameStat.iControllerPreset = 0;
    Cmd(41);
    // With the throttle above idle, the gesture count stays 0.
    CmdF(51, 0.5f);
    EXPECT_EQ(p->m_iThrottleIdle, 0);
    EXPECT_NEAR(cs.GetThrottle(), 0.5f, 1.0f / 127.0f);
    // Throttle-down to idle: the first step only comes with a command at idle.
    for (int i = 0; i < 20; ++i) Cmd(53);
    EXPECT_EQ(cs.GetThrottle(), 0.0f);
    EXPECT_EQ(p->m_iThrottleIdle, 0);
    // Code 69 at 100 kt with a count of 0 does nothing.
    SetAirspeed(100.0);
    Cmd(69);
    p->Update();
    EXPECT_EQ(cs.GetReverserState(), 0) << "not armed";
    // Code 53 at idle gives a count of 1, and 54 then gives 2, the armed count.
    Cmd(53);
    EXPECT_EQ(p->m_iThrottleIdle, 1);
    Cmd(54);
    EXPECT_EQ(p->m_iThrottleIdle, 2);

    // Armed at 59 kt, 69 is refused. Two updates release the held input before the try at 60 kt,
    // where the reversers deploy (state 1), the count becomes 3 and the throttle is 0.
    SetAirspeed(59.0);
    Cmd(69);
    EXPECT_EQ(cs.GetReverserState(), 0) << "below 60 kt";
    p->Update();  // released
    p->Update();
    SetAirspeed(60.0);
    Cmd(69);
    EXPECT_EQ(cs.GetReverserState(), 1);
    EXPECT_EQ(p->m_iThrottleIdle, 3);
    EXPECT_EQ(cs.GetThrottle(), 0.0f);

    // Throttle set to 0 at idle arms the first step; 52 clears the gesture.
    CObjPlane* q = Load(kB777);
    Cmd(41);
    // Setting the throttle to 0 while already at idle counts as the first step, just like 53.
    CmdF(51, 0.0f);
    EXPECT_EQ(q->m_iThrottleIdle, 1);
    Cmd(54);
    EXPECT_EQ(q->m_iThrottleIdle, 2);
    Cmd(52);
    EXPECT_EQ(q->m_iThrottleIdle, 0);
    // From a count of 5, code 54 resets it to 0. From 3, the deployed count, it is kept.
    q->m_iThrottleIdle = 5;
    Cmd(54);
    EXPECT_EQ(q->m_iThrottleIdle, 0);
    q->m_iThrottleIdle = 3;
    Cmd(54);
    EXPECT_EQ(q->m_iThrottleIdle, 3);
}

TEST_F(AircraftCommands, ReverserInputByPresetAndState) {
    // Preset 0 deploys only with a count of 2 or 3, throttle 0 and 60 kt or more. Presets 1 and 2
    // deploy from state 0 at 80 kt with any count, preset 1 even at throttle 0.5. Preset 3 at
    // throttle 0.3 does not deploy. State 2 goes to 3, state 3 stays with count 5, and state 1
    // stays. Preset 2 refuses at 59.9 kt.
    struct Case {
        int preset;
        float throttle;
        int idle;
        int state;
        float airspeed;
        int stateAfter;
        int idleAfter;
    } cases[] = {
        {0, 0.0f, 2, 0, 60.0f, 1, 3},   {0, 0.0f, 3, 0, 60.0f, 1, 3},  {0, 0.0f, 1, 0, 60.0f, 0, 1},
        {0, 0.5f, 2, 0, 60.0f, 0, 2},   {1, 0.5f, 0, 0, 80.0f, 1, 3},  {2, 0.0f, 0, 0, 80.0f, 1, 3},
        {3, 0.3f, 0, 0, 80.0f, 0, 0},   {1, 0.0f, 0, 2, 0.0f, 3, 0},   {1, 0.0f, 0, 3, 0.0f, 3, 5},
        {1, 0.0f, 0, 1, 90.0f, 1, 0},   {2, 0.0f, 0, 0, 59.9f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.preset << " state " << c.state);
        CObjPlane* p = Load(kB777);
        g_GameStat.iControllerPreset = c.preset;
        Cmd(41);
        p->m_ControlState.SetThrottle(c.throttle);
        p->m_iThrottleIdle = c.idle;
        p->m_ControlState.SetReverserState(c.state);
        SetAirspeed(c.airspeed);
        Cmd(69);
        EXPECT_EQ(p->m_ControlState.GetReverserState(), c.stateAfter);
        EXPECT_EQ(p->m_iThrottleIdle, c.idleAfter);
        // Whenever the state changes or the count reaches 5, the throttle must end up at 0.
        if (c.stateAfter != c.state || c.idleAfter == 5) {
            EXPECT_EQ(p->m_ControlState.GetThrottle(), 0.0f);
        }
    }
    // No reversers: nothing.
    CObjPlane* light = Load(kBonanza);
    // The Bonanza has no reversers, so 69 at 100 kt with preset 1 leaves state 0.
    g_GameStat.iControllerPreset = 1;
    SetAirspeed(100.0);
    Cmd(69);
    EXPECT_EQ(light->m_ControlState.GetReverserState(), 0);
}

TEST_F(AircraftCommands, AHeldReverserInputActsOnceNotEveryFrame) {
    CObjPlane* p = Load(kB777);
    g_GameStat.iControllerPreset = 2;
    Cmd(41);
    CControlState& cs = p->m_ControlState;
    // Deployed reversers on the ground at 120 kt. Code 69 is sent every frame, with an Update
    // between, as if the input were held.
    cs.SetReverse(1.0f);
    cs.SetReverserState(2);
    SetAirspeed(120.0);
    p->m_pFlightModel->m_iAirState = 2;
    int changes = 0, last = cs.GetReverserState();
    for (int frame = 0; frame < 60; ++frame) {
        SetAirspeed(120.0);
        Cmd(69);
        p->Update();
        if (cs.GetReverserState() != last) ++changes;
        last = cs.GetReverserState();
    }
    EXPECT_EQ(cs.GetReverserState(), 0) << "one press stows them and they stay stowed";
    EXPECT_EQ(changes, 2);  // 2 -> 3 -> 0
    // Released for a frame, the next press counts again.
    p->Update();
    SetAirspeed(120.0);
    Cmd(69);
    // After the one released frame, 69 deploys the reversers again (state 1).
    EXPECT_EQ(cs.GetReverserState(), 1);
}

// ---------------------------------------------------------------------------------------------

// Frames of Update until pred holds (at most limit).
template <class Pred>
int FramesUntil(CObjPlane* p, Pred pred, int limit = 1000) {
    // Returns the 1-based frame at which pred first holds after an Update, or -1 within limit.
    // pred is never checked before the first update.
    for (int n = 1; n <= limit; ++n) {
        p->Update();
        if (pred()) return n;
    }
    return -1;
}

TEST_F(AircraftTravel, FlapsFromDetentToDetentWithTheRecordedValues) {
    CObjPlane* p = Load(kB777);
    CControlState& cs = p->m_ControlState;
    // The flaps are read back from the recorded byte every frame, so the travel is that of
    // the quantised value.
    Cmd(61);
    // Lever 0 to 2 takes 32 frames. One more frame at the detent sets the flaps to 31/127, the
    // quantised 0.25.
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetFlapLever() == 2; }), 32);
    EXPECT_EQ(cs.GetFlapAux(), 1.0f);
    p->Update();
    EXPECT_NEAR(cs.GetFlaps(), 31.0f / 127.0f, 1e-6f) << "the detent value, quantised";
    // Each travel starts from a frame spent at the detent, which sets its exact value.
    Cmd(61);
    // Detent 2 to 4 takes 33 frames. Detent 4 to 6 takes 64, since the flaps travel from 0.5 to
    // 1.0, twice the span.
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetFlapLever() == 4; }), 33);
    p->Update();
    Cmd(61);
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetFlapLever() == 6; }), 64);
    p->Update();
    // Retracting, the truncation of the recorded byte runs with the travel: faster.
    Cmd(60);
    // Retracting, 6 to 4 takes 33 frames, but 4 to 2 and 2 to 0 take only 16 each.
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetFlapLever() == 4; }), 33);
    p->Update();
    Cmd(60);
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetFlapLever() == 2; }), 16);
    p->Update();
    Cmd(60);
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetFlapLever() == 0; }), 16);
    // The leading edge runs four times as fast but only from detent 1 down; detent 0 zeroes it.
    EXPECT_GT(cs.GetFlapAux(), 0.0f);
    // One frame spent at detent 0 clears the auxiliary value.
    p->Update();
    EXPECT_EQ(cs.GetFlapAux(), 0.0f);
}

TEST_F(AircraftTravel, LeadingEdgeValueFillsInTwentySixFrames) {
    CObjPlane* p = Load(kB777);
    CControlState& cs = p->m_ControlState;
    Cmd(61);
    // After 61 from lever 0, the auxiliary value reaches 1 before the flap lever reaches its
    // detent.
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetFlapAux() >= 1.0f; }), 26);
}

TEST_F(AircraftTravel, GearReversersAndSpoiler) {
    CObjPlane* p = Load(kB777);
    CControlState& cs = p->m_ControlState;
    Cmd(64);
    Cmd(65);  // up
    // Gear up takes 200 frames and gear down 202. The lamp follows the lever to 2 and then 0.
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetGearLever() == 2; }), 200);
    EXPECT_EQ(p->m_InstPanel.m_iGearLamp, 2);
    Cmd(65);  // down
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetGearLever() == 0; }), 202);
    EXPECT_EQ(p->m_InstPanel.m_iGearLamp, 0);

    // The reversers stay deployed only at 55 kt or more on the ground: hold the airspeed there.
    cs.SetReverserState(1);
    // The airspeed is reset to 80 kt before each check. Deploying (state 1) reaches 2 in 22
    // frames, and stowing (state 3) reaches 0 in 19.
    EXPECT_EQ(FramesUntil(p, [&] { SetAirspeed(80.0); return cs.GetReverserState() == 2; }), 22);
    cs.SetReverserState(3);
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetReverserState() == 0; }), 19);
    Cmd(68);
    // The first 68 from state 0 reaches state 2 in 11 frames. A second 68 brings it back to 0 in
    // 10.
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetSpoilerState() == 2; }), 11);
    Cmd(68);
    EXPECT_EQ(FramesUntil(p, [&] { return cs.GetSpoilerState() == 0; }), 10);
}

TEST_F(AircraftTravel, DeployedReverserStowsBelow55KnotsOrInTheAirEvenWhilePaused) {
    struct Case {
        double airspeed;
        bool cameraAirborne;
        bool paused;
        int state;
    } cases[] = {{55.0, false, false, 2}, {54.9, false, false, 3}, {80.0, true, false, 3}, {40.0, false, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airspeed);
        CObjPlane* p = Load(kB777);
        p->m_ControlState.SetReverse(1.0f);
        p->m_ControlState.SetReverserState(2);
        SetAirspeed(c.airspeed);
        // A local camera ship pointing at the plane. It is installed only for the airborne case
        // and cleared straight after Update, because it goes out of scope at the end of the
        // iteration.
        CObjMyShipBase view;
        view.m_pPlane = p;
        if (c.cameraAirborne) {
            p->m_pFlightModel->m_iAirState = 1;
            g_pCameraShip = &view;
        }
        g_GameEnv.bPause = c.paused ? 1 : 0;
        p->Update();
        g_pCameraShip = nullptr;
        EXPECT_EQ(p->m_ControlState.GetReverserState(), c.state);
        // Paused, the amount waits for the pause to end.
        if (c.paused) {
            EXPECT_EQ(p->m_ControlState.GetReverse(), 1.0f);
        }
        // The pause is cleared before the next case loads a new plane.
        g_GameEnv.bPause = 0;
    }
}

TEST_F(AircraftTravel, PausedFrameLeavesTheModelWhereItWas) {
    CObjPlane* p = Load(kC172);
    Cmd(41);
    CmdF(51, 1.0f);
    // Thirty unpaused frames at full throttle give the model a state to compare against.
    for (int i = 0; i < 30; ++i) p->Update();
    const double x = p->m_pFlightModel->m_dPos[0], y = p->m_pFlightModel->m_dPos[1];
    const float vx = p->m_vPos.x, vz = p->m_vPos.z;
    g_GameEnv.bPause = 1;
    // While paused, 61 is ignored and the lever stays 0. Five updates leave the model position and
    // the plane's x and z unchanged.
    Cmd(61);
    for (int i = 0; i < 5; ++i) p->Update();
    EXPECT_EQ(p->m_pFlightModel->m_dPos[0], x);
    EXPECT_EQ(p->m_pFlightModel->m_dPos[1], y);
    EXPECT_EQ(p->m_vPos.x, vx);
    EXPECT_EQ(p->m_vPos.z, vz);
    EXPECT_EQ(p->m_ControlState.GetFlapLever(), 0);
}

}  // namespace
