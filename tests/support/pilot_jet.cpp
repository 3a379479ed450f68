#include "tests/support/pilot_jet.h"

#include <utility>

namespace testpilot {

namespace {

constexpr double kFieldFt = 7.6 * 3.280839895013123;  // airfield 0 above the sea

}  // namespace

// ---- the take-off ----

JetTakeoffDrill::JetTakeoffDrill(ScriptedPilot& pilot, const Ears& ears, JetHabits h)
    : m_P(pilot), m_E(ears), m_H(h), m_iFrom(ears.Heard().size()) {}

void JetTakeoffDrill::Step() {
    const Gauges& g = m_P.Seen();
    if (!g.valid) return;
    const RunwayFrame& rw = m_P.Runway();
    if (!m_bTaxi && m_E.Finished("TOF003_C.wav", m_iFrom)) {
        // Straight down the jet exit from where the aircraft stands, a left turn onto the
        // runway's centre line, and a stop there with the nose on the runway heading.
        const double s0 = rw.S(g.x, g.z);
        m_P.Taxi({rw.At(s0, 60), rw.At(s0, 36), rw.At(s0 + 10, 14), rw.At(s0 + 25, 4), rw.At(s0 + 45, 0),
                  rw.At(m_H.lineUpS, 0)},
                 m_H.taxiKt);
        m_bTaxi = true;
    }
    if (!m_bPower && !g.locked && m_E.Finished("TOF005_C.wav", m_iFrom)) {
        m_P.ReleaseThrottle();
        m_P.TakeOff(m_H.rotateKt, m_H.rotatePitch);
        m_bPower = true;
    }
    m_CleanUp.Step(m_P, m_E, m_iFrom);
    if (m_bPower && !m_bClimb && g.airborne && g.altFt > kFieldFt + 200.0) {
        m_P.Climb(m_H.climbKt, rw.heading);
        m_bClimb = true;
    }
    // Full power in the climb until the instructor calls the level-off; then level at 2,000 ft
    // on cruise power. Close to the altitude without the call the student levels anyway.
    const bool levelOff = m_E.Started("TOF015_C.wav", m_iFrom);
    if (m_bClimb && !m_bLevel && (levelOff || g.altFt > m_H.levelFt - 150.0)) {
        m_P.Level(m_H.levelFt, rw.heading, m_H.cruiseKt);
        if (levelOff) m_P.ReleaseThrottle();
        else m_P.Power(1.0f);
        m_bLevel = true;
    }
    if (m_bLevel && levelOff) m_P.ReleaseThrottle();
}

// ---- the circuit ----

JetCircuitDrill::JetCircuitDrill(ScriptedPilot& pilot, const Ears& ears, bool touchAndGo, JetHabits h)
    : m_P(pilot), m_E(ears), m_bTouchAndGo(touchAndGo), m_H(h), m_iFrom(ears.Heard().size()) {
    m_P.m_fRollOutBrakeKt = touchAndGo ? m_H.touchAndGoKt : 0.0;
}

void JetCircuitDrill::Step() {
    const Gauges& g = m_P.Seen();
    if (!g.valid) return;
    auto told = [this](const char* name) { return m_E.Finished(name, m_iFrom); };
    auto heard = [this](const char* name) { return m_E.Started(name, m_iFrom); };
    if (!m_bStarted && g.airborne) {
        m_P.ReleaseThrottle();
        m_P.Approach(m_H.aimS, m_H.glideDeg, m_H.circuitKt, m_H.circuitFt);
        m_bStarted = true;
    }
    if (!m_bGear && !m_H.forgetGear && told("LDF006.wav")) {
        if (g.gear < 0.5f) m_P.GearToggle();
        m_bGear = true;
    }
    // Full flaps a notch at a time once told.
    if (!m_bSlow && heard("LDF012.wav") && g.flapLever < 5 && g.flapLever % 2 == 0) m_P.FlapsDown();
    if (!m_bSlow && g.flapLever >= 5) {
        m_P.ApproachSpeed(m_H.approachKt);
        m_bSlow = true;
    }
    // The final descent: onto the glide path, wherever it lies.
    if (!m_bFinal && heard("LDF007_C.wav")) {
        m_P.ApproachFloor(1e9);
        m_bFinal = true;
    }
    // The power closed for the flare, when told or low over the runway.
    if (!m_bIdle && m_bFinal && g.airborne && (heard("LDF015_C.wav") || g.altFt < kFieldFt + 50.0)) {
        m_P.Power(0.0f);
        m_bIdle = true;
    }
    if (m_P.Touched() && !g.airborne) ++m_iGroundSteps;
    if (m_bTouchAndGo) {
        if (m_P.Touched() && m_pGoAround == nullptr) m_pGoAround = std::make_unique<JetTakeoffDrill>(m_P, m_E, m_H);
        // Flaps back to one for the take-off, as told.
        if (heard("LDF017_C.wav") && g.flapLever > 2 && g.flapLever % 2 == 0) m_P.FlapsUp();
        if (m_pGoAround != nullptr) m_pGoAround->Step();
        return;
    }
    // The full stop: a second after touchdown the brakes take the speed down to a brisk taxi
    // along the runway to a stop on its right-hand side short of the exit at s 400 on the left.
    // Told to leave the runway, the student turns off in a wide slow arc (the jet's nose wheel
    // turns it no tighter than some 30 m) and stops on the exit.
    const RunwayFrame& rw = m_P.Runway();
    if (!m_bRollOut && m_iGroundSteps > 60) {
        m_P.Taxi({rw.At(300.0, -10.0), rw.At(345.0, -20.0)}, m_H.rollOutKt);
        m_bRollOut = true;
    }
    if (m_bRollOut && !m_bExit && m_P.TaxiDone() && m_P.Stopped() && told("LDF020_C.wav")) {
        m_P.Taxi({rw.At(372.0, -13.0), rw.At(391.0, 4.0), rw.At(400.0, 28.0), rw.At(400.0, 55.0), rw.At(400.0, 80.0)},
                 m_H.exitKt);
        m_bExit = true;
    }
}

// ---- the lesson scripts ----

void Lesson16Script::operator()(ScriptedPilot& p, Ears& e) {
    if (!takeoff) takeoff = std::make_unique<JetTakeoffDrill>(p, e, habits);
    if (!flaps && e.Finished("FL016_001.wav") && !p.Seen().locked) {
        p.FlapsDown();
        flaps = true;
    }
    if (!circuit && e.Started("FL016_003.wav")) circuit = std::make_unique<JetCircuitDrill>(p, e, false, habits);
    if (circuit) circuit->Step();
    else takeoff->Step();
}

void JetLandingScript::operator()(ScriptedPilot& p, Ears& e) {
    if (!circuit) circuit = std::make_unique<JetCircuitDrill>(p, e, true, habits);
    if (!second && e.Started(secondBriefing)) {
        circuit = std::make_unique<JetCircuitDrill>(p, e, false, habits);
        second = true;
    }
    circuit->Step();
}

}  // namespace testpilot
