// Hands for turns in the air: what a student does with the stick and the throttle while the
// instructor asks for banked turns, climbing and descending turns and straight and level flight.
//
// Like the scripted pilot it reads only the gauges (Gauges::Read) and works only the controls
// (the Controls it is given): ailerons for a bank or a heading, elevator for a vertical speed,
// an altitude or an airspeed, and the throttle set by hand or worked for an airspeed. It sends
// nothing while the instructor holds the controls.
#pragma once
#include <memory>

#include "tests/support/lesson_students.h"
#include "tests/support/scripted_pilot.h"

namespace testpilot {

class TurnHands {
public:
    explicit TurnHands(Controls controls);

    // ---- the wings ----
    // Hold this bank (degrees, right positive), whatever the heading does.
    void Bank(double deg);
    // Fly a heading (degrees, 0..360 or -180..180) with the bank no steeper than maxBank.
    void Heading(double deg, double maxBank);
    // Roll the wings level, then keep the heading the aircraft comes out on with gentle banks.
    void RollOut();

    // ---- the nose ----
    // Hold an altitude in feet.
    void Altitude(double feet);
    // Hold a vertical speed in ft/min.
    void VerticalSpeed(double fpm);
    // Hold an airspeed in knots with the nose (the throttle set apart, as in a full-power climb).
    void NoseForSpeed(double kt);

    // ---- the throttle ----
    void Throttle(float t);
    // Work the throttle for an airspeed around a base setting.
    void ThrottleForSpeed(double kt, float base);

    // Once a step, before the game step.
    void Fly();

    const Gauges& Seen() const { return m_G; }

private:
    enum class Wings { Bank, Heading, RollOut };
    enum class Nose { Altitude, VerticalSpeed, Speed };
    void Send(int code, float v);
    void BankTo(double bank);
    void PitchTo(double pitch);
    void PitchForVs(double wantVs);

    Controls m_Out;
    Gauges m_G, m_Prev;
    bool m_bHavePrev = false;
    double m_fPitchRate = 0.0, m_fBankRate = 0.0;

    Wings m_Wings = Wings::Heading;
    double m_fBank = 0.0, m_fHeading = 0.0, m_fMaxBank = 10.0;
    Nose m_Nose = Nose::Altitude;
    double m_fFeet = 2000.0, m_fVs = 0.0, m_fNoseKt = 120.0;
    bool m_bHandThrottle = true;
    float m_fThrottle = 0.65f, m_fThrottleBase = 0.65f;
    double m_fThrottleKt = 0.0;

    double m_fPitchTrim = 0.0;  // the steady pull the attitude needs
    double m_fVsI = 0.0;        // the attitude a vertical speed needs, learnt as it flies
    double m_fSpeedI = 0.0;     // the attitude an airspeed needs
};

// How a student of the turn lessons turns, and the mistakes a test can ask for.
struct TurnHabits {
    double bank = 20.0;          // degrees in the turns; the lessons grade 10 to 30
    double climbKt = 120.0;      // the climbing turn at full power; graded over 110, up to 130
    double descentKt = 140.0;    // the descending turn; graded over 120, under 160
    double descentFpm = -700.0;  // the descending turn's rate; 0 keeps the altitude
};

// The student of a turn lesson (3, 10, 11, 15) with these habits, or nullptr for another lesson.
std::unique_ptr<Student> MakeTurnStudent(int lesson, Controls hands, TurnHabits habits);

}  // namespace testpilot
