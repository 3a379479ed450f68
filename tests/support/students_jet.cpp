#include "tests/support/lesson_students.h"

namespace testpilot {

// No student flies these lessons yet.
std::unique_ptr<Student> MakeJetStudent(int, Controls) {
    return nullptr;
}

}  // namespace testpilot
