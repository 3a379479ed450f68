// The jet lessons: 16 (the take-off from the jet start point, then after the checkpoint a
// full-stop landing from the jet approach start), 19 and 20 (a touch-and-go circuit, then after
// the checkpoint a full-stop one; 19 in a crosswind, 20 at night).
#include <memory>
#include <string>
#include <utility>

#include "tests/support/lesson_students.h"
#include "tests/support/pilot_jet.h"

namespace testpilot {

namespace {

// Lesson 16: the flaps to take-off when the briefing ends, the take-off drill, and after the
// restart in the air the circuit to a full stop.
struct Lesson16Script {
    std::unique_ptr<JetTakeoffDrill> takeoff;
    std::unique_ptr<JetCircuitDrill> circuit;
    bool flaps = false;
    void operator()(ScriptedPilot& p, Ears& e) {
        if (!takeoff) takeoff = std::make_unique<JetTakeoffDrill>(p, e);
        if (!flaps && e.Finished("FL016_001.wav") && !p.Seen().locked) {
            p.FlapsDown();
            flaps = true;
        }
        if (!circuit && e.Started("FL016_003.wav")) circuit = std::make_unique<JetCircuitDrill>(p, e, false);
        if (circuit) circuit->Step();
        else takeoff->Step();
    }
};

// Lessons 19 and 20: the touch-and-go circuit, and once the instructor briefs the second
// circuit (after the restart), the full-stop one.
struct JetLandingScript {
    std::string secondBriefing;
    std::unique_ptr<JetCircuitDrill> circuit;
    bool second = false;
    void operator()(ScriptedPilot& p, Ears& e) {
        if (!circuit) circuit = std::make_unique<JetCircuitDrill>(p, e, true);
        if (!second && e.Started(secondBriefing)) {
            circuit = std::make_unique<JetCircuitDrill>(p, e, false);
            second = true;
        }
        circuit->Step();
    }
};

}  // namespace

std::unique_ptr<Student> MakeJetStudent(int lesson, Controls hands) {
    switch (lesson) {
    case 16:
        return std::make_unique<ScriptStudent<Lesson16Script>>(std::move(hands));
    case 19:
        return std::make_unique<ScriptStudent<JetLandingScript>>(std::move(hands), JetLandingScript{"FL019_003.wav"});
    case 20:
        return std::make_unique<ScriptStudent<JetLandingScript>>(std::move(hands), JetLandingScript{"FL020_003.wav"});
    default:
        return nullptr;
    }
}

}  // namespace testpilot
