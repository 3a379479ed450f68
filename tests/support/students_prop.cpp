// Students of lessons 5, 13 and 25: lesson 4's take-off and landing in a quartering wind, and the
// two-circuit landing lessons in the light twin and in the B777.
#include "tests/support/pilot_prop.h"

namespace testpilot {

std::unique_ptr<Student> MakePropStudent(int lesson, Controls hands) {
    switch (lesson) {
    case 5:
        return std::make_unique<ScriptStudent<Lesson5Script>>(std::move(hands));
    case 13: {
        TwoCircuitScript s;
        s.fullStopCue = "FL013_003.wav";
        s.headWind = true;
        return std::make_unique<ScriptStudent<TwoCircuitScript>>(std::move(hands), std::move(s));
    }
    case 25: {
        TwoCircuitScript s;
        s.fullStopCue = "FL025_003.wav";
        s.habits = B777Habits();
        s.wideExit = true;
        return std::make_unique<ScriptStudent<TwoCircuitScript>>(std::move(hands), std::move(s));
    }
    default:
        return nullptr;
    }
}

}  // namespace testpilot
