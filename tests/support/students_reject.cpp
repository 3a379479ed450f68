// The students of the jet exercises: lesson 17 (the rejected take-off), lesson 18 (an engine
// fails after lift-off) and lesson 24 (both, then an approach and landing from the air).
#include "tests/support/lesson_students.h"
#include "tests/support/pilot_reject.h"

namespace testpilot {

std::unique_ptr<Student> MakeRejectStudent(int lesson, Controls hands) {
    switch (lesson) {
    case 17:
    case 18:
    case 24:
        return std::make_unique<JetExerciseStudent>(lesson, std::move(hands));
    default:
        return nullptr;
    }
}

}  // namespace testpilot
