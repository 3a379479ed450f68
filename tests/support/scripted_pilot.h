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
#pragma once
#include <cstdint>
#include <functional>
#include <string>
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
    bool Finished(const std::string& name) const;
    bool Started(const std::string& name) const;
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
    // Down the glide path (degrees) to the aiming point at s on the runway's centre line, at kt;
    // touchAndGo: after the touchdown the pilot leaves the aircraft rolling for the script.
    void Approach(double aimS, double glideDeg, double kt);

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

    std::vector<std::pair<double, double>> m_Path;
    size_t m_iWp = 0;
    double m_fTaxiKt = 0.0;
    bool m_bStopAtEnd = true;

    double m_fRotateKt = 80.0, m_fClimbPitch = 9.0;
    double m_fTargetKt = 0.0, m_fTargetHeading = 0.0, m_fTargetFt = 0.0;
    double m_fAimS = 0.0, m_fGlide = 3.0;
    bool m_bTouched = false, m_bFlare = false;
    double m_fPitchTrim = 0.0;  // the integral of the pitch loop
    double m_fAltI = 0.0;
    float m_fThrottle = 0.0f;
    bool m_bHandThrottle = false;
};

}  // namespace testpilot
