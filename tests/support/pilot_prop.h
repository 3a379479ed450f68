// The scripts of the students of lessons 5, 13 and 25, over the scripted pilot's drills.
#pragma once
#include <memory>
#include <string>

#include "tests/support/lesson_students.h"

namespace testpilot {

// Lesson 5: flaps when told, the take-off drill into the wind from 140 degrees, and after the
// restart at the checkpoint the circuit to a full stop.
struct Lesson5Script {
    Habits habits;
    // The flap notches set when told: 0 is the student who never sets them, 2 the one who
    // sets the second detent at once.
    int flapNotches = 1;
    std::unique_ptr<TakeoffDrill> takeoff;
    std::unique_ptr<CircuitDrill> circuit;
    bool flaps = false;
    void operator()(ScriptedPilot& p, Ears& e);
};

// The landing lessons' two circuits: the touch-and-go, and after the restart (when the
// instructor's third briefing begins) the full stop.
struct TwoCircuitScript {
    Habits habits;
    std::string fullStopCue;
    bool headWind = false;  // the glide path flown by the speed over the ground
    bool wideExit = false;  // a long aircraft: off the runway by a wide turn, stopping once clear
    double exitKt = 10.0, stopL = 45.0;
    std::unique_ptr<CircuitDrill> circuit;
    bool second = false;
    size_t cueAt = 0;
    int exitStage = 0;
    void operator()(ScriptedPilot& p, Ears& e);
    void LeaveByTheWideExit(ScriptedPilot& p, const Ears& e);
};

// The speeds and heights a student flies the B777 by.
Habits B777Habits();

}  // namespace testpilot
