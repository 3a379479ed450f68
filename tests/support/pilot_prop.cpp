// The scripts of the students of lessons 5, 13 and 25.
#include "tests/support/pilot_prop.h"

namespace testpilot {

void Lesson5Script::operator()(ScriptedPilot& p, Ears& e) {
    if (!takeoff) {
        p.m_bGlideByGroundSpeed = true;
        takeoff = std::make_unique<TakeoffDrill>(p, e, habits);
    }
    // Any notch counts here; a good student sets the first, as for every take-off.
    if (!flaps && e.Finished("FL005_001.wav") && !p.Seen().locked) {
        // One notch at a time: the lever is moved again once it rests in a detent.
        const int lever = p.Seen().flapLever;
        if (lever >= 2 * flapNotches) flaps = true;
        else if (lever % 2 == 0) p.FlapsDown();
    }
    if (!circuit && e.Started("FL005_003.wav")) circuit = std::make_unique<CircuitDrill>(p, e, false, habits);
    if (circuit) circuit->Step();
    else takeoff->Step();
}

void TwoCircuitScript::operator()(ScriptedPilot& p, Ears& e) {
    if (!circuit) {
        p.m_bGlideByGroundSpeed = headWind;
        circuit = std::make_unique<CircuitDrill>(p, e, true, habits);
    }
    // After the restart at the checkpoint the instructor briefs the full-stop circuit.
    if (!second && e.Started(fullStopCue)) {
        cueAt = e.Heard().size() - 1;
        circuit = std::make_unique<CircuitDrill>(p, e, false, habits);
        second = true;
    }
    circuit->Step();
    if (second && wideExit) LeaveByTheWideExit(p, e);
}

void TwoCircuitScript::LeaveByTheWideExit(ScriptedPilot& p, const Ears& e) {
    const Gauges& g = p.Seen();
    if (!g.valid || g.airborne || exitStage == 2) return;
    const RunwayFrame& rw = p.Runway();
    const bool told = e.Started("LDF020_A.wav", cueAt) || e.Started("LDF020_B.wav", cueAt) ||
                      e.Started("LDF020_C.wav", cueAt);
    if (exitStage == 0 && told) {
        // A long aircraft turns wide: from the right of the centre line, slowly, aiming across
        // the exit rather than at a point on it.
        p.Taxi({rw.At(330.0, -12.0), rw.At(388.0, 6.0), rw.At(400.0, 40.0), rw.At(400.0, 90.0)}, exitKt, false);
        exitStage = 1;
    }
    // Well clear of the runway: stop there.
    if (exitStage == 1 && rw.L(g.x, g.z) > stopL) {
        p.Hold();
        exitStage = 2;
    }
}

Habits B777Habits() {
    Habits h;
    h.rotateKt = 150.0;     // lift-off some 155 kt
    h.climbKt = 175.0;      // and the climb-out between 160 and 200
    h.levelFt = 2000.0;
    h.approachKt = 142.0;   // inside 135..160, and touching down under 145
    h.circuitFt = 1500.0;   // the heavy aircraft's circuit altitude
    h.rollOutKt = 40.0;
    return h;
}

}  // namespace testpilot
