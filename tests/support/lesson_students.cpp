/*
 * Routes each career lesson number to the maker of its family of students. It also defines the
 * three take-off and landing scripts, which `ScriptStudent` calls each step with its pilot and
 * ears. Each script builds its drill on the first call and keeps it in the script. Instructor
 * voices that have started or finished decide when flaps are lowered and when one drill gives way
 * to another.
 */
#include "tests/support/lesson_students.h"

namespace testpilot {

// The hands are moved into exactly one maker, and a lesson not listed gets nullptr.
std::unique_ptr<Student> MakeStudent(int lesson, Controls hands) {
    switch (lesson) {
    case 1:
        return MakeLesson1Student(std::move(hands));
    case 2:
    case 4:
    case 12:
        return MakeTakeoffLandingStudent(lesson, std::move(hands));
    case 3:
    case 10:
    case 11:
    case 15:
        return MakeTurnStudent(lesson, std::move(hands));
    case 5:
    case 13:
    case 25:
        return MakePropStudent(lesson, std::move(hands));
    case 16:
    case 19:
    case 20:
        return MakeJetStudent(lesson, std::move(hands));
    case 17:
    case 18:
    case 24:
        return MakeRejectStudent(lesson, std::move(hands));
    default:
        return nullptr;
    }
}

void Lesson2Script::operator()(ScriptedPilot& p, Ears& e) {
    // The drill is built on the first call, holding the pilot and ears it is given.
    if (!drill) drill = std::make_unique<TakeoffDrill>(p, e);
    // The flaps are lowered once, after the cue has finished. While the controls are locked, the
    // check repeats each step.
    if (!flaps && e.Finished("FL002_001.wav") && !p.Seen().locked) {
        p.FlapsDown();
        flaps = true;
    }
    drill->Step();
}

void Lesson4Script::operator()(ScriptedPilot& p, Ears& e) {
    if (!takeoff) takeoff = std::make_unique<TakeoffDrill>(p, e, habits);
    const char* cue = lateFlaps ? "X004A1.wav" : "FL004_001.wav";
    if (!flaps && e.Finished(cue) && !p.Seen().locked) {
        p.FlapsDown();
        flaps = true;
    }
    // The circuit takes over as soon as its cue starts, and the take-off drill is not stepped
    // again.
    if (!circuit && e.Started("FL004_003.wav")) circuit = std::make_unique<CircuitDrill>(p, e, false, habits);
    if (circuit) circuit->Step();
    else takeoff->Step();
}

void Lesson12Script::operator()(ScriptedPilot& p, Ears& e) {
    // The first circuit is built with true. When FL012_003.wav starts it is replaced once, and
    // destroyed, by one built with false.
    if (!circuit) circuit = std::make_unique<CircuitDrill>(p, e, true);
    if (!second && e.Started("FL012_003.wav")) {
        circuit = std::make_unique<CircuitDrill>(p, e, false);
        second = true;
    }
    circuit->Step();
}

// Other lesson numbers give nullptr.
std::unique_ptr<Student> MakeTakeoffLandingStudent(int lesson, Controls hands) {
    switch (lesson) {
    case 2:
        return std::make_unique<ScriptStudent<Lesson2Script>>(std::move(hands));
    case 4:
        return std::make_unique<ScriptStudent<Lesson4Script>>(std::move(hands));
    case 12:
        return std::make_unique<ScriptStudent<Lesson12Script>>(std::move(hands));
    default:
        return nullptr;
    }
}

}  // namespace testpilot
