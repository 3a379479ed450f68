// The jet lessons: 16 (the take-off from the jet start point, then after the checkpoint a
// full-stop landing from the jet approach start), 19 and 20 (a touch-and-go circuit, then after
// the checkpoint a full-stop one; 19 in a crosswind, 20 at night). The scripts are in
// pilot_jet.h.
#include <memory>
#include <utility>

#include "tests/support/lesson_students.h"
#include "tests/support/pilot_jet.h"

namespace testpilot {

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
