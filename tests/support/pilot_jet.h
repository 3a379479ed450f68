// The jet drills: what a student does in the jet (aircraft class 2) when the instructor calls the
// steps of the take-off and the landing circuit on airfield 0. They fly the scripted pilot the
// way TakeoffDrill and CircuitDrill fly the light aircraft, with the jet's own speeds and
// heights, and the jets' own way onto the runway: from the jet start point straight down the
// jet exit, a left turn onto runway 17 and a stop on its centre line inside the jets' line-up
// section.
//
// Use: build the drill with the pilot and its ears; every step call Step() before pilot.Fly().
// Like the pilot, the drills only read the gauges and the voices and only work the controls.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "tests/support/scripted_pilot.h"

namespace testpilot {

// The jet student's speeds and heights.
struct JetHabits {
    double taxiKt = 10.0;      // from the start point onto the runway
    double lineUpS = -585.0;   // where the aircraft stops on runway 17's centre line
    double rotateKt = 146.0;   // the nose comes up; the wheels leave at about 155 kt
    double rotatePitch = 8.0;
    double climbKt = 190.0;    // with the take-off flaps, and after they are up
    double levelFt = 2000.0;   // the level-off after a take-off
    double cruiseKt = 200.0;   // once level
    double circuitKt = 160.0;  // the circuit legs, before the full flaps
    double circuitFt = 1500.0;
    double approachKt = 143.0;  // with full flaps, down the glide path
    double aimS = -680.0;       // runway 17's glide point
    double glideDeg = 3.1;      // a little above the 3-degree path
    // After a full-stop landing: along the runway towards the exit at s 400 on the left, and
    // off the runway onto it.
    double rollOutKt = 35.0;
    double exitKt = 8.0;
    // A touch-and-go: light braking down to this speed while the instructor talks, so that
    // enough runway is left for the take-off run.
    double touchAndGoKt = 95.0;
    // A mistake a test can ask for: the gear stays up when the instructor calls for it.
    bool forgetGear = false;
};

// The take-off as the instructor calls it, from the first hold (or, for a touch-and-go, from
// the power-up call) to the level-off at 2,000 ft.
class JetTakeoffDrill {
public:
    JetTakeoffDrill(ScriptedPilot& pilot, const Ears& ears, JetHabits h = {});
    void Step();

private:
    ScriptedPilot& m_P;
    const Ears& m_E;
    JetHabits m_H;
    size_t m_iFrom;
    GearAndFlapsUp m_CleanUp;
    bool m_bTaxi = false, m_bPower = false, m_bClimb = false, m_bLevel = false;
};

// The straight-in circuit to runway 17 from the jet approach start: the circuit altitude, the
// gear and the full flaps when told, the final descent down the glide path, the power closed
// when told to flare, the touchdown; then either the touch-and-go (flaps to one, full power
// when told, the take-off drill's climb-out) or the full stop: braking, along the runway to the
// exit when told to leave it, and a stop on the exit.
class JetCircuitDrill {
public:
    JetCircuitDrill(ScriptedPilot& pilot, const Ears& ears, bool touchAndGo, JetHabits h = {});
    void Step();

private:
    ScriptedPilot& m_P;
    const Ears& m_E;
    bool m_bTouchAndGo;
    JetHabits m_H;
    size_t m_iFrom;
    bool m_bStarted = false, m_bGear = false, m_bSlow = false, m_bFinal = false, m_bIdle = false;
    bool m_bRollOut = false, m_bExit = false;
    int m_iGroundSteps = 0;
    std::unique_ptr<JetTakeoffDrill> m_pGoAround;
};

// The scripts of the jet lessons over these drills (the students of MakeJetStudent).

// Lesson 16: the flaps to take-off when the briefing ends, the take-off drill, and after the
// restart in the air the circuit to a full stop.
struct Lesson16Script {
    JetHabits habits;
    std::unique_ptr<JetTakeoffDrill> takeoff;
    std::unique_ptr<JetCircuitDrill> circuit;
    bool flaps = false;
    void operator()(ScriptedPilot& p, Ears& e);
};

// Lessons 19 and 20: the touch-and-go circuit, and once the instructor briefs the second
// circuit (after the restart; its voice is secondBriefing), the full-stop one.
struct JetLandingScript {
    explicit JetLandingScript(std::string briefing = {}) : secondBriefing(std::move(briefing)) {}
    std::string secondBriefing;
    JetHabits habits;
    std::unique_ptr<JetCircuitDrill> circuit;
    bool second = false;
    void operator()(ScriptedPilot& p, Ears& e);
};

}  // namespace testpilot
