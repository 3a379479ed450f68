// The jet's take-off from the jets' holding point of airfield 0, as the instructor calls it, in
// the two exercises of the jet lessons: the rejected take-off (an engine fails at 110 kt; close
// the thrust levers, brake to a stop on the runway and hold still) and the take-off in which an
// engine fails after lift-off (carry on: gear up, flaps up, climb and level off as usual).
//
// The drill works the controls only: the scripted pilot's modes, and for the braking of the
// rejected take-off the brake pedal through the same hands. Call Step() once a step before the
// pilot flies.
#pragma once
#include <cstddef>
#include <memory>

#include "tests/support/lesson_students.h"
#include "tests/support/pilot_jet.h"
#include "tests/support/scripted_pilot.h"

namespace testpilot {

// The student's speeds and heights in the jet.
struct ExerciseHabits {
    double taxiKt = 14.0;  // off the holding point and onto the runway, within the time allowed
    double lineUpS = -600.0;  // where it stops on the centre line, in the jets' line-up section
    double rotateKt = 149.0;  // the nose comes up, for a lift-off near 155 kt
    double climbPitch = 9.0;
    double climbKt = 180.0;       // with take-off flaps
    double cleanClimbKt = 200.0;  // flaps up
    double levelFt = 2000.0;
    // The rejected take-off: the braking the student holds to a stop, in knots a second. Firm
    // enough to stop well inside the runway, not so hard that the aircraft stands still before
    // the instructor has finished asking for it.
    double stopKtPerS = 4.0;
    // A mistake a test can ask for: closes the thrust levers but never touches the brakes.
    bool brakes = true;
};

class JetExerciseDrill {
public:
    JetExerciseDrill(ScriptedPilot& pilot, const Ears& ears, Controls hands, bool rejected, ExerciseHabits h = {});
    void Step();
    // The rejected take-off has brought the aircraft to a stop.
    bool Stopped() const { return m_bStopped; }

private:
    void Brake();

    ScriptedPilot& m_P;
    const Ears& m_E;
    Controls m_Hands;
    bool m_bRejected;
    ExerciseHabits m_H;
    size_t m_iFrom;
    bool m_bTaxi = false, m_bPower = false, m_bAbort = false, m_bStopped = false;
    GearAndFlapsUp m_CleanUp;
    bool m_bClimb = false, m_bClean = false, m_bLevel = false;
    double m_fBrakeKt = 0.0;  // the speed the braking aims at this step
    int m_iStill = 0;
};

// The student of lessons 17, 18 and 24: take-off flaps when the instructor's opening words have
// ended, then the exercise of the part being flown; lesson 24 flies the rejected take-off, then
// after the restart on the ground the take-off with the engine failure, and after the restart in
// the air the jet circuit to a full stop.
class JetExerciseStudent : public Student {
public:
    JetExerciseStudent(int lesson, Controls hands, ExerciseHabits h = {});
    void Fly() override;
    void Listen() override { m_Ears.Listen(); }
    const Ears& Heard() const { return m_Ears; }

private:
    bool Rejected() const { return m_iLesson == 17 || (m_iLesson == 24 && m_iPart == 0); }
    const char* Opening() const;

    int m_iLesson;
    Controls m_Hands;
    ExerciseHabits m_H;
    ScriptedPilot m_Pilot;
    Ears m_Ears;
    std::unique_ptr<JetExerciseDrill> m_pDrill;
    std::unique_ptr<JetCircuitDrill> m_pLanding;
    size_t m_iFrom = 0;
    int m_iPart = 0;
    bool m_bFlaps = false;
};

}  // namespace testpilot
