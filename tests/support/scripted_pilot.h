// A scripted pilot for flights in the running game: a small autopilot that flies the player's
// aircraft the way a person at the controls would.
//
// It READS only what a pilot can see: the instruments and attitude of the player's aircraft
// (airspeed, altitude, vertical speed, heading, pitch, bank, the lever positions), where the
// aircraft is over the ground, and what the instructor says (Ears). It WORKS only the controls:
// every output is a command code with its value, handed to the function the test gives (the
// player object's command list in the flight tests). It never writes the aircraft's or a
// lesson's state.
//
// The pilot is a set of small modes, chosen by the script that uses it:
//   Hold          stand still on the brakes, throttle closed
//   Taxi          follow ground points at a taxi speed, stopping on the last one
//   TakeOff       full power along a runway, rotate at a speed, hold a climb attitude
//   Climb         full power, the nose for a climb speed, wings on a heading
//   Level         hold an altitude and a speed on a heading
//   Approach      a straight-in approach down a glide path onto a runway's centre line,
//                 with the flare, the touchdown and the roll-out brake to a stop
// plus single actions on the levers (flaps, gear, throttle). Every step the script calls
// Fly() once before the game step; the pilot reads the gauges and sends that step's inputs.
// Nothing in it is random: the same flight gives the same inputs.
//
// On top of the modes, two drills do what a student does when the instructor calls the steps
// of the lesson phases on airfield 0: TakeoffDrill (holds, taxi onto runway 17, line-up, take-off,
// gear and flaps up, climb and level-off) and CircuitDrill (the straight-in circuit from the
// lessons' airborne start to a touch-and-go or a full stop and off the runway). A lesson's own
// script adds its own calls (the flaps at the briefing) and starts the drills. Habits holds the
// student's speeds and heights, and the mistakes a test asks for.
//
// Use: build ScriptedPilot with a Controls function, an Ears; each step call the drill's (or
// your script's) Step(), then pilot.Fly(), run the game step, then ears.Listen().
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testpilot {

// A runway's frame on the ground: s along the runway towards its heading from an origin, l
// across it (positive to the left of the heading, as the generated airfields measure it).
struct RunwayFrame {
    double ox = 0.0, oz = 0.0;  // origin, world x (east) and z (north), metres
    double heading = 0.0;       // degrees, 0 north, 90 east
    double S(double x, double z) const;
    double L(double x, double z) const;
    void World(double s, double l, double* x, double* z) const;
    // The point (s, l) as world x and z, as the taxi mode takes its points.
    std::pair<double, double> At(double s, double l) const;
};

// Airfield 0 of the sample world: runway 17, threshold at s = -1000, far end at s = 2000.
RunwayFrame Airfield0();

// What the pilot sees, read once a step.
struct Gauges {
    bool valid = false;
    double x = 0.0, y = 0.0, z = 0.0;  // metres
    double altFt = 0.0;
    double ias = 0.0;                  // knots
    double vsFpm = 0.0;
    double heading = 0.0, pitch = 0.0, bank = 0.0;  // degrees; heading 0..360
    bool airborne = false;
    bool locked = false;  // the instructor holds the controls
    float throttle = 0.0f;
    int flapLever = 0;
    float gear = 0.0f;  // 1 down
    static Gauges Read();
};

// What the pilot hears: each voice the instructor starts, by file name without its folder.
class Ears {
public:
    // Once a step, after the game step.
    void Listen();
    // The file names heard so far, in order.
    const std::vector<std::string>& Heard() const { return m_Heard; }
    // The voice has been spoken and has ended (or another has started since).
    bool Finished(const std::string& name, size_t from = 0) const;
    bool Started(const std::string& name, size_t from = 0) const;
    bool Speaking() const { return m_bSpeaking; }
    std::string Last() const { return m_Heard.empty() ? std::string() : m_Heard.back(); }

private:
    std::vector<std::string> m_Heard;
    int m_iPlays = 0;
    bool m_bSpeaking = false;
};

// Sends one command: its code and 32-bit value (a float's bits for the axes).
using Controls = std::function<void(int code, uint32_t value)>;

class ScriptedPilot {
public:
    enum class Mode { Hold, Taxi, TakeOff, Climb, Level, Approach };

    explicit ScriptedPilot(Controls controls, RunwayFrame runway = Airfield0());

    // ---- the modes ----
    void Hold();
    // Along the points (world x, z) at kt; stops on the last one when stopAtEnd.
    void Taxi(std::vector<std::pair<double, double>> points, double kt, bool stopAtEnd = true);
    // Along the runway's centre line from where the aircraft stands.
    void TakeOff(double rotateKt = 80.0, double climbPitch = 9.0);
    void Climb(double kt, double heading);
    void Level(double feet, double heading, double kt);
    // Level at holdFeet until the glide path (degrees) to the aiming point at s on the runway's
    // centre line comes down to it, then down the path at kt; the flare, the touchdown and the
    // roll-out on the brakes follow.
    void Approach(double aimS, double glideDeg, double kt, double holdFeet);
    void ApproachSpeed(double kt) { m_fTargetKt = kt; }
    // The altitude the approach holds until the path comes down to it.
    void ApproachFloor(double feet) { m_fTargetFt = feet; }

    // ---- single actions ----
    void FlapsDown();  // one notch
    void FlapsUp();    // one notch
    void GearToggle();
    void Power(float throttle) { m_fThrottle = throttle; m_bHandThrottle = true; }
    void ReleaseThrottle() { m_bHandThrottle = false; }

    // Once a step, before the game step.
    void Fly();

    Mode GetMode() const { return m_Mode; }
    const Gauges& Seen() const { return m_G; }
    double GroundKt() const { return m_fGroundKt; }
    bool TaxiDone() const { return m_Mode == Mode::Taxi && m_iWp >= m_Path.size(); }
    bool Stopped() const { return !m_G.airborne && m_fGroundKt < 0.3; }
    bool Touched() const { return m_bTouched; }
    const RunwayFrame& Runway() const { return m_Runway; }

    // Tuning a script may change (a pilot's habits).
    double m_fMaxBank = 6.0;         // degrees in heading changes
    double m_fTaxiBrakeMargin = 2.0;  // kt over the taxi speed before braking
    // The descent rate down the glide path from the speed over the ground rather than the
    // airspeed: the path is held without a standing error in a strong head wind.
    bool m_bGlideByGroundSpeed = false;
    // The roll-out after a touchdown brakes down to this ground speed, then rolls on (a
    // touch-and-go keeps some speed for the take-off run); 0 brakes to a stop.
    double m_fRollOutBrakeKt = 0.0;

private:
    void Send(int code, float v);
    void SendInt(int code, int v);
    void Steer(double wantHeading);                 // nose wheel and rudder on the ground
    void Wings(double wantHeading);                 // ailerons to a bank for the heading
    void WingsLevel() { BankTo(0.0); }
    void BankTo(double bank);
    void PitchTo(double pitch);
    void ThrottleFor(double kt, double base);
    void FlyTaxi();
    void FlyTakeOff();
    void FlyClimb();
    void FlyLevel();
    void FlyApproach();
    double CentreLineHeading(double gain, double maxCut) const;

    Controls m_Out;
    RunwayFrame m_Runway;
    Mode m_Mode = Mode::Hold;
    Gauges m_G, m_Prev;
    bool m_bHavePrev = false;
    double m_fGroundKt = 0.0;
    double m_fPitchRate = 0.0, m_fBankRate = 0.0;
    double m_fDrift = 0.0;  // heading minus track, smoothed

    std::vector<std::pair<double, double>> m_Path;
    size_t m_iWp = 0;
    double m_fTaxiKt = 0.0;
    bool m_bStopAtEnd = true;

    double m_fRotateKt = 80.0, m_fClimbPitch = 9.0;
    double m_fTargetKt = 0.0, m_fTargetHeading = 0.0, m_fTargetFt = 0.0;
    double m_fAimS = 0.0, m_fGlide = 3.0;
    bool m_bTouched = false, m_bFlare = false;
    int m_iRollSteps = 0;
    double m_fPitchTrim = 0.0;  // the integral of the pitch loop
    double m_fAltI = 0.0;
    float m_fThrottle = 0.0f;
    bool m_bHandThrottle = false;
};

// A student's habits in the drills below, and the mistakes a test can ask for.
struct Habits {
    double taxiKt = 10.0;       // down the exit onto the runway
    double lineUpS = 95.0;      // where the aircraft stops on the runway's centre line
    double rotateKt = 82.0;
    double climbKt = 100.0;
    double levelFt = 2000.0;    // the level-off after a take-off
    double approachKt = 75.0;   // with full flaps
    double aimS = -680.0;       // the aiming point on runway 17, its glide point
    double glideDeg = 3.1;      // a little above the 3-degree path
    double circuitFt = 1000.0;
    // Along the runway to the exit after a full-stop landing: the exit lies some 900 m past
    // the touchdown, and the instructor allows a minute to leave the runway.
    double rollOutKt = 40.0;
};

// The take-off as the instructor calls it, from the first hold to the level-off: stands still
// through the holds, taxis down the rapid exit onto runway 17 when told and stops on its centre
// line, sets full power when told, rotates, raises the gear and the flaps when told, climbs and
// levels off. A go-around after a touch-and-go picks it up at the power-up call.
// What every take-off drill does once airborne as the instructor calls it: the gear up when told
// ("TOF011"), then the flaps up a notch at a time when told ("TOF012") until the lever is home.
class GearAndFlapsUp {
public:
    // Once a step, with the voices heard since the drill began (from).
    void Step(ScriptedPilot& pilot, const Ears& ears, size_t from);
    bool FlapsUp() const { return m_bFlaps; }

private:
    bool m_bGear = false, m_bFlaps = false;
};

class TakeoffDrill {
public:
    TakeoffDrill(ScriptedPilot& pilot, const Ears& ears, Habits h = {});
    // Once a step, before the pilot flies.
    void Step();
    // After a reminder to level at 2,000 ft the student does (a habit of levelling elsewhere).
    bool m_bCorrectWhenTold = true;

private:
    ScriptedPilot& m_P;
    const Ears& m_E;
    Habits m_H;
    size_t m_iFrom;
    GearAndFlapsUp m_CleanUp;
    bool m_bTaxi = false, m_bPower = false, m_bClimb = false, m_bLevel = false;
};

// A straight-in circuit to runway 17 from the lessons' airborne start: level at the circuit
// altitude, gear down and full flaps when told, down the glide path, flare and touch down; then
// either the touch-and-go (flaps to one, power when told, the take-off drill's climb-out) or the
// full stop: the roll-out on the brakes, off the runway at the next exit when told, and stop.
class CircuitDrill {
public:
    CircuitDrill(ScriptedPilot& pilot, const Ears& ears, bool touchAndGo, Habits h = {});
    ~CircuitDrill();
    void Step();

private:
    ScriptedPilot& m_P;
    const Ears& m_E;
    bool m_bTouchAndGo;
    Habits m_H;
    size_t m_iFrom;
    bool m_bStarted = false, m_bGear = false, m_bSlow = false, m_bExit = false, m_bBrisk = false, m_bFinal = false;
    int m_iGroundSteps = 0;
    TakeoffDrill* m_pGoAround = nullptr;
};

}  // namespace testpilot
