// The lesson-1 student with the mistakes a test asks for. The factory's student
// (MakeStudent(1, hands)) is this one without mistakes.
#pragma once
#include <memory>

#include "tests/support/lesson_students.h"

namespace testpilot {

// What the lesson-1 student does differently from the instructor's wishes.
struct Lesson1Faults {
    double homeKt = 14.0;         // taxi speed along the taxiway back to the stand
    bool rushOntoRunway = false;  // from the stop line onto the runway at full power, and on
};

std::unique_ptr<Student> MakeLesson1Student(Controls hands, const Lesson1Faults& faults);

}  // namespace testpilot
