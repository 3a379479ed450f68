// The students of the turn lessons. Lessons 3 and 11 are one turn exercise from level flight at
// 2,000 ft; lessons 10 and 15 put a take-off before it and a landing after it, each part after a
// restart the lesson makes. The student takes off and lands with the scripted pilot's drills and
// flies the turns with its own hands (TurnHands), each time only after the instructor has said
// so and let go of the controls. LESSON_TRACE=1 prints, every second and at every voice, what
// the student sees on the gauges.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/pilot_turns.h"

namespace testpilot {

namespace {

// Steps the wings stay banked after the instructor's "roll out" has ended: the bank is graded
// once more in the step the instruction ends, before the lesson stops watching it.
constexpr int kRollOutDelay = 8;

class TurnStudent : public Student {
public:
    TurnStudent(int lesson, Controls hands, TurnHabits habits)
        : m_iLesson(lesson), m_H(habits), m_Pilot(hands), m_Hands(hands), m_sSet(Prefix(lesson)),
          m_bTakeOffFirst(lesson == 10 || lesson == 15), m_bLevelTurns(lesson == 3 || lesson == 10) {
        m_Part = m_bTakeOffFirst ? Part::TakeOff : Part::Turns;
        if (m_bTakeOffFirst) m_pTakeoff = std::make_unique<TakeoffDrill>(m_Pilot, m_Ears);
        // Straight and level where the lesson starts: north at 2,000 ft.
        m_Hands.Heading(0.0, 10.0);
        m_Hands.Altitude(2000.0);
        m_Hands.Throttle(Cruise());
    }

    void Fly() override {
        if (m_Part == Part::TakeOff) {
            if (!m_bFlaps && m_Ears.Finished(m_sSet + "_001.wav") && !m_Pilot.Seen().locked) {
                m_Pilot.FlapsDown();
                m_bFlaps = true;
            }
            if (m_Ears.Started(m_sSet + "_002.wav")) m_Part = Part::Turns;
        }
        if (m_Part == Part::Turns && m_bTakeOffFirst && m_Ears.Started(m_sSet + "_030.wav")) {
            m_Part = Part::Landing;
            m_pCircuit = std::make_unique<CircuitDrill>(m_Pilot, m_Ears, false);
        }
        switch (m_Part) {
        case Part::TakeOff:
            m_pTakeoff->Step();
            m_Pilot.Fly();
            break;
        case Part::Turns:
            if (m_bLevelTurns) LevelTurns();
            else ClimbingAndDescendingTurns();
            m_Hands.Fly();
            break;
        case Part::Landing:
            m_pCircuit->Step();
            m_Pilot.Fly();
            break;
        }
    }

    void Listen() override {
        const size_t n = m_Ears.Heard().size();
        m_Ears.Listen();
        static const bool trace = std::getenv("LESSON_TRACE") != nullptr;
        ++m_iSteps;
        if (trace && (m_Ears.Heard().size() != n || m_iSteps % 30 == 0)) {
            const Gauges g = Gauges::Read();
            std::printf("%6d %-16s hdg %7.1f bank %6.1f pitch %5.1f alt %7.1f vs %7.0f ias %6.1f thr %.2f lock %d\n", m_iSteps,
                        m_Ears.Heard().size() != n ? m_Ears.Last().c_str() : "", g.heading, g.bank, g.pitch, g.altFt,
                        g.vsFpm, g.ias, g.throttle, g.locked);
        }
    }

private:
    enum class Part { TakeOff, Turns, Landing };

    static std::string Prefix(int lesson) {
        char s[8];
        std::snprintf(s, sizeof s, "FL%03d", lesson);
        return s;
    }

    float Cruise() const { return m_iLesson == 3 || m_iLesson == 10 ? 0.65f : 0.81f; }

    // The instruction has been spoken and the controls are the student's.
    bool Told(const char* number) const {
        return m_Ears.Finished(m_sSet + "_" + number + ".wav") && !m_Hands.Seen().locked;
    }

    // Counts the steps since the instruction ended; true once the student has waited enough.
    bool ToldAWhileAgo(const char* number) {
        if (!m_Ears.Finished(m_sSet + "_" + number + ".wav")) return false;
        return ++m_iDelay > kRollOutDelay;
    }

    // Lessons 3 and 10: a level turn to the right through a full circle, rolled out when told
    // (a little after the call, so the bank still counts where it is graded), then the same to
    // the left; 2,000 ft all the way.
    void LevelTurns() {
        switch (m_iStage) {
        case 0:
            if (Told("006")) {
                m_Hands.Bank(m_H.bank);
                m_iStage = 1;
            }
            break;
        case 1:
            if (ToldAWhileAgo("010")) {
                m_Hands.RollOut();
                m_iDelay = 0;
                m_iStage = 2;
            }
            break;
        case 2:
            if (Told("021")) {
                m_Hands.Bank(-m_H.bank);
                m_iStage = 3;
            }
            break;
        case 3:
            if (ToldAWhileAgo("025")) {
                m_Hands.RollOut();
                m_iStage = 4;
            }
            break;
        default:
            break;
        }
    }

    // Lessons 11 and 15: a climbing turn to the right at full power and the climb speed, rolled
    // out and levelled off when told, then a descending turn to the left at the approach speed,
    // rolled out and levelled off again.
    void ClimbingAndDescendingTurns() {
        const char* releaseDown = m_iLesson == 11 ? "022" : "021";
        switch (m_iStage) {
        case 0:
            if (Told("006")) {
                m_Hands.Bank(m_H.bank);
                m_Hands.Throttle(1.0f);
                m_Hands.NoseForSpeed(m_H.climbKt);
                m_iStage = 1;
            }
            break;
        case 1:
            if (ToldAWhileAgo("010")) {
                m_Hands.RollOut();
                m_Hands.Altitude(m_Hands.Seen().altFt + 100.0);
                m_Hands.ThrottleForSpeed(m_H.descentKt, Cruise());
                m_iDelay = 0;
                m_iStage = 2;
            }
            break;
        case 2:
            if (Told(releaseDown)) {
                m_Hands.Bank(-m_H.bank);
                if (m_H.descentFpm == 0.0) m_Hands.Altitude(m_Hands.Seen().altFt);
                else m_Hands.VerticalSpeed(m_H.descentFpm);
                m_Hands.ThrottleForSpeed(m_H.descentKt, 0.4f);
                m_iStage = 3;
            }
            break;
        case 3:
            if (ToldAWhileAgo("026")) {
                m_Hands.RollOut();
                m_Hands.Altitude(m_Hands.Seen().altFt - 100.0);
                m_Hands.ThrottleForSpeed(m_H.descentKt, Cruise());
                m_iStage = 4;
            }
            break;
        default:
            break;
        }
    }

    int m_iLesson;
    TurnHabits m_H;
    ScriptedPilot m_Pilot;
    TurnHands m_Hands;
    Ears m_Ears;
    std::string m_sSet;
    bool m_bTakeOffFirst, m_bLevelTurns;
    Part m_Part;
    std::unique_ptr<TakeoffDrill> m_pTakeoff;
    std::unique_ptr<CircuitDrill> m_pCircuit;
    bool m_bFlaps = false;
    int m_iStage = 0;
    int m_iDelay = 0;
    int m_iSteps = 0;
};

}  // namespace

std::unique_ptr<Student> MakeTurnStudent(int lesson, Controls hands) {
    return MakeTurnStudent(lesson, std::move(hands), TurnHabits{});
}

std::unique_ptr<Student> MakeTurnStudent(int lesson, Controls hands, TurnHabits habits) {
    switch (lesson) {
    case 3:
    case 10:
    case 11:
    case 15:
        return std::make_unique<TurnStudent>(lesson, std::move(hands), habits);
    default:
        return nullptr;
    }
}

}  // namespace testpilot
