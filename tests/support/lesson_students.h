// Students: one per career lesson, each flying its lesson in the running flight scene the way
// the instructor asks, through the scripted pilot (or, for lesson 1, the ground pilot). A
// student reads only what a pilot sees and hears and works only the controls it is given.
//
// Use: make the lesson's student with the player's command list as its hands once the flight
// scene is running; every game step call Fly() before the step and Listen() after it.
#pragma once
#include <memory>
#include <utility>

#include "tests/support/scripted_pilot.h"

namespace testpilot {

class Student {
public:
    virtual ~Student() = default;
    // Before each game step: reads the gauges, decides and sends this step's inputs.
    virtual void Fly() = 0;
    // After each game step: hears what the instructor started in it.
    virtual void Listen() = 0;
};

// The student for a career lesson, or nullptr for a lesson no student flies.
std::unique_ptr<Student> MakeStudent(int lesson, Controls hands);

// The families of lessons, each in its own file; each gives nullptr for a lesson not its own.
std::unique_ptr<Student> MakeLesson1Student(Controls hands);                   // 1
std::unique_ptr<Student> MakeTakeoffLandingStudent(int lesson, Controls hands);  // 2, 4, 12
std::unique_ptr<Student> MakeTurnStudent(int lesson, Controls hands);            // 3, 10, 11, 15
std::unique_ptr<Student> MakePropStudent(int lesson, Controls hands);            // 5, 13, 25
std::unique_ptr<Student> MakeJetStudent(int lesson, Controls hands);             // 16, 19, 20
std::unique_ptr<Student> MakeRejectStudent(int lesson, Controls hands);          // 17, 18, 24

// A student flying by a script over the scripted pilot and its ears: each step the script
// decides (it is called with the pilot and the ears), then the pilot flies.
template <class Script>
class ScriptStudent : public Student {
public:
    explicit ScriptStudent(Controls hands, Script script = Script{})
        : m_Pilot(std::move(hands)), m_Script(std::move(script)) {}
    void Fly() override {
        m_Script(m_Pilot, m_Ears);
        m_Pilot.Fly();
    }
    void Listen() override { m_Ears.Listen(); }
    ScriptedPilot& Pilot() { return m_Pilot; }
    const Ears& Heard() const { return m_Ears; }
    Script& GetScript() { return m_Script; }

private:
    ScriptedPilot m_Pilot;
    Ears m_Ears;
    Script m_Script;
};

// ---- the take-off and landing scripts (lessons 2, 4, 12) ----

// Lesson 2: flaps when told, the take-off drill.
struct Lesson2Script {
    std::unique_ptr<TakeoffDrill> drill;
    bool flaps = false;
    void operator()(ScriptedPilot& p, Ears& e);
};

// Lesson 4: flaps when told (or late: only after the first reminder), the take-off drill, and
// after the restart at the checkpoint the circuit to a full stop.
struct Lesson4Script {
    Habits habits;
    bool lateFlaps = false;
    std::unique_ptr<TakeoffDrill> takeoff;
    std::unique_ptr<CircuitDrill> circuit;
    bool flaps = false;
    void operator()(ScriptedPilot& p, Ears& e);
};

// Lesson 12: the touch-and-go circuit, and after the restart the full-stop one.
struct Lesson12Script {
    std::unique_ptr<CircuitDrill> circuit;
    bool second = false;
    void operator()(ScriptedPilot& p, Ears& e);
};

}  // namespace testpilot
