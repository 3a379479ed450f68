/*
 * Drives one aircraft model through its step, ground test, input and life-cycle entry points,
 * mostly through the TestFlight fixture, which builds a model of a given kind and places it.
 * Position is held as a whole-metre part plus a fraction, and Step rebuilds the visible position
 * from those two parts on every step. SetInput writes raw values into m_dInput, while a run flies
 * the effective block m_dCtl. The test that changes g_GroundHeight sets it back to zero
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/flight/flight_fixture.h"

TEST(FlightModelStep, InvalidModelDoesNothing) {
    InitFlightEnvironment();
    CPlaneFlightModel m;
    m.m_dVel[0] = 10.0;
    m.m_dRate[1] = 0.5;
    const double simTime = g_SimTime;
    // Without Init the model is invalid, and Step returns without touching position, attitude,
    // velocity, its own clock or the global simulation time.
    m.Step(kDt);
    EXPECT_EQ(m.m_dPos[0], 0.0);
    EXPECT_EQ(m.m_dAtt[1], 0.0);
    EXPECT_EQ(m.m_dVel[0], 10.0);
    EXPECT_EQ(m.m_dTime, 0.0);
    EXPECT_EQ(g_SimTime, simTime);
    EXPECT_EQ(m.m_Engines.m_iCount, 1);
}

TEST(FlightModelStep, PositionCarriesWholeMetresOut) {
    // The cases imply a step of 1/120 s, since 24 m/s moves 0.2 m. A fraction pushed to 1.1 hands
    // one metre to the integer part and keeps 0.1; the negative case mirrors this to -0.1 and
    // -101, so the carry truncates toward zero and the fraction keeps the sign of the sum.
    struct Case { double frac, intPart, vel; double frac2, int2; } cases[] = {
        {0.9, 100.0, 24.0, 0.1, 101.0},     // +0.2 m: one metre carried
        {-0.9, -100.0, -24.0, -0.1, -101.0},
        {0.0, 0.0, -30.0, -0.25, 0.0},      // -0.25 = -0 + -0.25
        {0.5, 7.0, 12.0, 0.6, 7.0},
    };
    for (const auto& c : cases) {
        TestFlight f(3);
        f.Place(0.0, 0.0, 3000.0);
        f.model.m_dPosFrac[0] = c.frac;
        f.model.m_dPosInt[0] = c.intPart;
        f.model.m_dVel[0] = c.vel;
        f.model.Step(kDt);
        EXPECT_NEAR(f.model.m_dPosFrac[0], c.frac2, 1e-12) << c.vel;
        EXPECT_EQ(f.model.m_dPosInt[0], c.int2) << c.vel;
        EXPECT_EQ(f.model.m_dPos[0], f.model.m_dPosFrac[0] + f.model.m_dPosInt[0]);
        EXPECT_EQ(std::trunc(f.model.m_dPosInt[0]), f.model.m_dPosInt[0]);
    }
}

TEST(FlightModelStep, PositionWrittenAloneIsOverwritten) {
    TestFlight f(3);
    f.Place(0.0, 0.0, 3000.0);
    f.model.m_dPos[1] = 555.0;   // not the parts
    f.model.Step(kDt);
    // Step recomputes m_dPos from m_dPosInt and m_dPosFrac, so a write to m_dPos alone is lost and
    // y comes back as the 0 that Place set.
    EXPECT_EQ(f.model.m_dPos[1], 0.0);
}

TEST(FlightModelStep, ExplicitEulerOrder) {
    TestFlight f(3);
    f.Place(0.0, 0.0, 3000.0);
    f.model.m_dVel[2] = 0.0;
    f.model.Step(kDt);
    // The position moved with the old (zero) vertical speed; the speed took the acceleration.
    EXPECT_EQ(f.model.m_dPos[2], 3000.0);
    EXPECT_NEAR(f.model.m_dVel[2], f.model.m_dAcc[2] * kDt, 1e-15);
    EXPECT_LT(f.model.m_dAcc[2], -9.0);   // gravity included after the step
}

TEST(FlightModelStep, GroundTestAndAirState) {
    // Lowest point 0.5 m above the ground: neither airborne nor landed.
    for (int before : {0, 1, 2}) {
        TestFlight f(3);
        f.model.SetInput(INPUT_GEAR, 1.0, 0);
        // Both the raw gear input and its effective slot are set, so the gear contact points take
        // part in this ground test without a run in between.
        f.model.m_dCtl[CTL_GEAR] = 1.0;
        f.model.m_iAirState = before;
        f.Place(0.0, 0.0, 1.65 + 0.5);
        f.model.UpdateGround();
        // A 0.5 m gap lies between the on-ground and airborne thresholds, so whichever of the
        // three states was set is kept.
        EXPECT_EQ(f.model.m_iAirState, before);
        EXPECT_EQ(f.model.m_bOnGround, 0);
    }
    TestFlight f(3);
    f.model.SetInput(INPUT_GEAR, 1.0, 0);
    f.model.m_dCtl[CTL_GEAR] = 1.0;
    g_GroundHeight = 37.25;
    f.Place(0.0, 0.0, 30.0);   // wheels buried
    f.model.UpdateGround();
    EXPECT_EQ(f.model.m_bOnGround, 1);
    // With the wheels below the ground, the test lifts the model until its lowest point sits
    // exactly at the ground height, and it splits the new position again into whole metres and a
    // fraction.
    EXPECT_EQ(f.model.m_dPos[2] + f.model.m_Gear.m_dLowest[2], 37.25);
    EXPECT_EQ(f.model.m_dPosInt[2] + f.model.m_dPosFrac[2], f.model.m_dPos[2]);
    EXPECT_EQ(f.model.m_dPosInt[2], 38.0);
    EXPECT_EQ(f.model.m_iAirState, 0);
    // Up more than 1 m: airborne; back on the ground: landed.
    f.Place(0.0, 0.0, 37.25 + 1.65 + 1.5);
    f.model.UpdateGround();
    EXPECT_EQ(f.model.m_iAirState, 1);
    f.Place(0.0, 0.0, 37.25);
    f.model.UpdateGround();
    EXPECT_EQ(f.model.m_iAirState, 2);
    f.Place(0.0, 0.0, 37.25 + 1.65 + 1.5);
    f.model.UpdateGround();
    EXPECT_EQ(f.model.m_iAirState, 1);
    // g_GroundHeight is global; resetting it keeps the other tests on flat ground at zero.
    g_GroundHeight = 0.0;
}

TEST(FlightModelInput, ChannelsFillTheRawBlock) {
    TestFlight f(2);   // B747-400: four engines
    struct Case { int channel, slot; } cases[] = {
        {INPUT_AILERON, CTL_AILERON}, {INPUT_ELEVATOR, CTL_ELEVATOR}, {INPUT_RUDDER, CTL_RUDDER},
        {INPUT_FLAPS, CTL_FLAPS},     {INPUT_GEAR, CTL_GEAR},         {INPUT_SPOILER, CTL_SPOILER},
        {INPUT_PITCH_TRIM, CTL_PITCH_TRIM}, {INPUT_NOSE_WHEEL, CTL_NOSE_WHEEL}, {INPUT_BRAKE, CTL_BRAKE},
        {INPUT_PARKING_BRAKE, CTL_PARKING_BRAKE},
    };
    for (const auto& c : cases) {
        // Each control channel writes its own slot; the engine argument 3 does not redirect these
        // writes.
        f.model.SetInput(c.channel, 0.625, 3);
        EXPECT_EQ(f.model.m_dInput[c.slot], 0.625) << c.channel;
    }
    // Throttle goes to the per-engine slot m_dInput[engine], here 3, and is stored without
    // clamping.
    f.model.SetInput(INPUT_THROTTLE, -0.5, 3);
    EXPECT_EQ(f.model.m_dInput[3], -0.5);
    // Run acts as a flag rather than a level: 2.0 sets kRunning and 0.0 clears it.
    f.model.SetInput(INPUT_ENGINE_RUN, 2.0, 2);
    EXPECT_EQ(f.model.m_Engines.m_Engine[2].iFlags & CEngine::kRunning, 1);
    f.model.SetInput(INPUT_ENGINE_RUN, 0.0, 2);
    EXPECT_EQ(f.model.m_Engines.m_Engine[2].iFlags & CEngine::kRunning, 0);

    double before[CTL_COUNT];
    std::memcpy(before, f.model.m_dInput, sizeof(before));
    f.model.SetInput(0, 9.0, 0);
    f.model.SetInput(13, 9.0, 0);
    f.model.SetInput(-4, 9.0, 0);
    EXPECT_EQ(std::memcmp(before, f.model.m_dInput, sizeof(before)), 0);

    // The pitch trim input is kept raw, but the integrator always flies 0.38.
    f.Run(kDt);
    EXPECT_EQ(f.model.m_dInput[CTL_PITCH_TRIM], 0.625);
    EXPECT_EQ(f.model.m_dCtl[CTL_PITCH_TRIM], 0.38);
    EXPECT_EQ(f.model.m_dCtl[CTL_FLAPS], 0.625);
    f.model.SetInput(INPUT_FLAPS, 1.7, 0);
    f.Run(kDt);
    EXPECT_EQ(f.model.m_dCtl[CTL_FLAPS], 1.0);   // clamped in the effective block only
    EXPECT_EQ(f.model.m_dInput[CTL_FLAPS], 1.7);
}

TEST(FlightModelInput, EngineIndexOutsideTheAircraftIsRefused) {
    TestFlight f(3);   // CESSNA172: one engine
    ASSERT_EQ(f.model.m_Engines.m_iCount, 1);
    // Throttle and run requests for engines outside 0..m_iCount-1 are dropped, so neither the
    // unused throttle slots 1 to 3 nor the aileron slot after them is written.
    for (int engine : {1, 3, 4, -1, 1000}) {
        f.model.SetInput(INPUT_THROTTLE, 0.8, engine);
        f.model.SetInput(INPUT_ENGINE_RUN, 1.0, engine);
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(f.model.m_dInput[i], 0.0);
        EXPECT_EQ(f.model.m_Engines.m_Engine[i].iFlags, 0);
    }
    EXPECT_EQ(f.model.m_dInput[4], 0.0);   // the aileron slot after the throttles is untouched
    f.model.SetInput(INPUT_THROTTLE, 0.8, 0);
    EXPECT_EQ(f.model.m_dInput[0], 0.8);
}

TEST(FlightModelInput, HoldDropsEveryInput) {
    TestFlight f(2);
    // Freeze puts the limit monitor on hold, and while FLAG_HOLD is set SetInput drops control,
    // throttle and engine-run requests alike.
    f.instruments.m_LimitMon.Freeze(0.6);
    double before[CTL_COUNT];
    std::memcpy(before, f.model.m_dInput, sizeof(before));
    f.model.SetInput(INPUT_ELEVATOR, 0.5, 0);
    f.model.SetInput(INPUT_THROTTLE, 1.0, 0);
    f.model.SetInput(INPUT_ENGINE_RUN, 1.0, 1);
    EXPECT_EQ(std::memcmp(before, f.model.m_dInput, sizeof(before)), 0);
    EXPECT_EQ(f.model.m_Engines.m_Engine[1].iFlags, 0);
    f.instruments.m_LimitMon.m_iFlags &= ~CLimitMonitor::FLAG_HOLD;
    f.model.SetInput(INPUT_ELEVATOR, 0.5, 0);
    EXPECT_EQ(f.model.m_dInput[CTL_ELEVATOR], 0.5);
}

TEST(FlightModelLife, InitResetAndInstruments) {
    InitFlightEnvironment();
    g_WindVec[0] = 5.0;
    CPlaneFlightModel m;
    RAF_Instruments inst;
    // Init validates the model, resets the flight with the wheel brake on, clears the global wind,
    // sets the failure timer to 999 and runs a ground test.
    m.Init();
    EXPECT_EQ(m.m_bValid, 1);
    EXPECT_EQ(m.m_dInput[CTL_BRAKE], 1.0);   // wheel brake set by the reset
    EXPECT_EQ(g_WindVec[0], 0.0);
    EXPECT_EQ(m.m_dFailTimer, 999.0);
    EXPECT_EQ(m.m_bOnGround, 1);             // put on the ground by the first ground test
    // Attaching null is refused with 0, while attaching a real set gives that set a back-pointer
    // to the model.
    EXPECT_EQ(m.AttachInstruments(nullptr), 0);
    EXPECT_NE(m.AttachInstruments(&inst), 0);
    EXPECT_EQ(inst.m_pModel, &m);
    EXPECT_EQ(m.DetachInstruments(), &inst);
    EXPECT_EQ(inst.m_pModel, nullptr);
    EXPECT_EQ(m.m_pInstruments, &inst);      // the link stays, the set is detached
    EXPECT_EQ(m.DetachInstruments(), nullptr);
    m.AttachInstruments(&inst);
    // Release invalidates the model and also detaches an attached set.
    m.Release();
    EXPECT_EQ(m.m_bValid, 0);
    EXPECT_EQ(inst.m_pModel, nullptr);
}

TEST(FlightModelLife, NewOrResetModelStartsWithAFreshFlightPathHold) {
    g_PitchRef = 0.3;
    CPlaneFlightModel a;
    // Construction and Init both zero the global g_PitchRef.
    EXPECT_EQ(g_PitchRef, 0.0);
    g_PitchRef = -0.2;
    a.Init();
    EXPECT_EQ(g_PitchRef, 0.0);
}
