#include "tests/support/pilot_reject.h"

#include <algorithm>
#include <utility>

namespace testpilot {

namespace {

constexpr int kBrakePedal = 62;  // held for the step it is sent in

}  // namespace

JetExerciseDrill::JetExerciseDrill(ScriptedPilot& pilot, const Ears& ears, Controls hands, bool rejected, ExerciseHabits h)
    : m_P(pilot), m_E(ears), m_Hands(std::move(hands)), m_bRejected(rejected), m_H(h), m_iFrom(ears.Heard().size()) {}

void JetExerciseDrill::Brake() { m_Hands(kBrakePedal, 0); }

void JetExerciseDrill::Step() {
    const Gauges& g = m_P.Seen();
    const RunwayFrame& rw = m_P.Runway();
    auto told = [this](const char* name) { return m_E.Finished(name, m_iFrom); };
    auto heard = [this](const char* name) { return m_E.Started(name, m_iFrom); };

    if (!m_bTaxi && told("TOF003_C.wav")) {
        // West down the jets' exit, a left turn onto the centre line, and a stop lined up inside
        // the line-up section, still rolling until the nose points down the runway.
        m_P.Taxi({rw.At(-651.0, 80.0), rw.At(-651.0, 45.0), rw.At(-647.0, 26.0), rw.At(-638.0, 12.0),
                  rw.At(-625.0, 3.0), rw.At(-610.0, 0.0), rw.At(m_H.lineUpS, 0.0)},
                 m_H.taxiKt);
        m_bTaxi = true;
    }
    if (!m_bPower && !g.locked && told("TOF005_C.wav")) {
        // The rejected take-off never rotates: the roll ends on the brakes.
        m_P.ReleaseThrottle();  // full power, whatever the levers were left at before
        m_P.TakeOff(m_bRejected ? 1e9 : m_H.rotateKt, m_H.climbPitch);
        m_bPower = true;
    }

    if (m_bRejected) {
        // The instructor fails an engine and calls the stop: thrust levers closed at once, and
        // a steady braking to a stop on the centre line; then the brakes stay on.
        const bool abort = heard("FL017_006.wav") || heard("FL024_006.wav");
        if (m_bPower && !m_bAbort && abort) {
            m_P.Power(0.0f);
            m_fBrakeKt = m_P.GroundKt();
            m_bAbort = true;
        }
        if (m_bAbort && !m_bStopped) {
            m_fBrakeKt = std::max(0.0, m_fBrakeKt - m_H.stopKtPerS / 30.0);
            if (m_H.brakes && !g.locked && m_P.GroundKt() > m_fBrakeKt) Brake();
            if (m_P.Stopped()) {
                if (++m_iStill > 3) {
                    m_P.Hold();
                    m_bStopped = true;
                }
            } else {
                m_iStill = 0;
            }
        }
        return;
    }

    m_CleanUp.Step(m_P, m_E, m_iFrom);
    if (m_bPower && !m_bClimb && g.airborne && g.altFt > 200.0) {
        m_P.Climb(m_H.climbKt, rw.heading);
        m_bClimb = true;
    }
    if (m_bClimb && !m_bClean && !m_bLevel && m_CleanUp.FlapsUp()) {
        m_P.Climb(m_H.cleanClimbKt, rw.heading);
        m_bClean = true;
    }
    // Climb power until the instructor calls the level-off, then level and set cruise power.
    const bool levelOff = heard("TOF015_C.wav");
    if (m_bClimb && (m_bLevel || (levelOff && g.altFt > m_H.levelFt - 300.0) || g.altFt > m_H.levelFt - 150.0)) {
        m_P.Level(m_H.levelFt, rw.heading, m_H.cleanClimbKt);
        if (levelOff) m_P.ReleaseThrottle();
        else m_P.Power(1.0f);
        m_bLevel = true;
    }
}

// ---- the student ----

JetExerciseStudent::JetExerciseStudent(int lesson, Controls hands, ExerciseHabits h)
    : m_iLesson(lesson), m_Hands(hands), m_H(h), m_Pilot(std::move(hands)) {}

const char* JetExerciseStudent::Opening() const {
    if (m_iLesson == 24) return m_iPart == 0 ? "FL024_001.wav" : "FL024_003.wav";
    return m_iLesson == 17 ? "FL017_001.wav" : "FL018_001.wav";
}

void JetExerciseStudent::Fly() {
    if (m_iLesson == 24 && m_iPart == 0 && m_Ears.Started("FL024_003.wav")) {
        // The second part starts again on the ground: flaps once more, and the take-off in
        // which an engine fails after lift-off.
        m_iPart = 1;
        m_bFlaps = false;
        m_pDrill.reset();
    }
    if (m_iLesson == 24 && m_iPart == 1 && m_Ears.Started("FL024_010.wav")) {
        // The third part: back to the airfield from the air and land.
        m_iPart = 2;
        m_pLanding = std::make_unique<JetCircuitDrill>(m_Pilot, m_Ears, false);
    }
    if (m_pLanding) {
        m_pLanding->Step();
        m_Pilot.Fly();
        return;
    }
    if (!m_pDrill) {
        m_iFrom = m_Ears.Heard().size();
        m_pDrill = std::make_unique<JetExerciseDrill>(m_Pilot, m_Ears, m_Hands, Rejected(), m_H);
    }
    // Take-off flaps once the instructor's opening words have ended and the controls are free.
    const Gauges& g = m_Pilot.Seen();
    if (!m_bFlaps && g.valid && !g.locked && m_Ears.Finished(Opening(), m_iFrom > 0 ? m_iFrom - 1 : 0)) {
        if (g.flapLever == 0) m_Pilot.FlapsDown();
        m_bFlaps = true;
    }
    m_pDrill->Step();
    m_Pilot.Fly();
}

}  // namespace testpilot
