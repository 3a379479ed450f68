// The students of the jet exercises: lesson 17 (the rejected take-off), lesson 18 (an engine
// fails after lift-off) and lesson 24 (both, then an approach and landing from the air).
#include <string>

#include "tests/support/lesson_students.h"
#include "tests/support/pilot_reject.h"

namespace testpilot {

namespace {

class RejectStudent : public Student {
public:
    RejectStudent(int lesson, Controls hands) : m_iLesson(lesson), m_Hands(hands), m_Pilot(std::move(hands)) {}

    void Fly() override {
        if (m_iLesson == 24 && m_iPart == 0 && m_Ears.Started("FL024_003.wav")) {
            // The second part starts again on the ground: flaps once more, the take-off in which
            // an engine fails after lift-off.
            m_iPart = 1;
            m_bFlaps = false;
            m_pDrill.reset();
        }
        if (!m_pDrill) {
            m_iFrom = m_Ears.Heard().size();
            m_pDrill = std::make_unique<JetExerciseDrill>(m_Pilot, m_Ears, m_Hands, Rejected());
        }
        // Take-off flaps once the instructor's opening words have ended and the controls are free.
        if (!m_bFlaps && m_Ears.Finished(Opening(), m_iFrom ? m_iFrom - 1 : 0) && !m_Pilot.Seen().locked &&
            m_Pilot.Seen().valid) {
            if (m_Pilot.Seen().flapLever == 0) m_Pilot.FlapsDown();
            m_bFlaps = true;
        }
        m_pDrill->Step();
        m_Pilot.Fly();
    }

    void Listen() override { m_Ears.Listen(); }

private:
    bool Rejected() const { return m_iLesson == 17 || (m_iLesson == 24 && m_iPart == 0); }
    std::string Opening() const {
        if (m_iLesson == 24) return m_iPart == 0 ? "FL024_001.wav" : "FL024_003.wav";
        return m_iLesson == 17 ? "FL017_001.wav" : "FL018_001.wav";
    }

    int m_iLesson;
    Controls m_Hands;
    ScriptedPilot m_Pilot;
    Ears m_Ears;
    std::unique_ptr<JetExerciseDrill> m_pDrill;
    size_t m_iFrom = 0;
    int m_iPart = 0;
    bool m_bFlaps = false;
};

}  // namespace

std::unique_ptr<Student> MakeRejectStudent(int lesson, Controls hands) {
    switch (lesson) {
    case 17:
    case 18:
    case 24:
        return std::make_unique<RejectStudent>(lesson, std::move(hands));
    default:
        return nullptr;
    }
}

}  // namespace testpilot
