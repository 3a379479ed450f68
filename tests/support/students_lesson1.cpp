#include "tests/support/lesson_students.h"

namespace testpilot {

// No student flies these lessons yet.
std::unique_ptr<Student> MakeLesson1Student(Controls) {
    return nullptr;
}

}  // namespace testpilot
