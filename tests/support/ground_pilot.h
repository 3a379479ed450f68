// Ground handling for scripted pilots: taxiing an aircraft along a path of points at a told
// speed, and stopping on a point, with the throttle, the wheel brake and the rudder (which
// steers the nose wheel) only. The pilot reads what a pilot on the ground has: the aircraft's
// position as seen outside, its heading and the airspeed indicator.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

class CObjPlane;

namespace pilot {

// One control input for the aircraft's next step (command code, value), as the keys and the
// controller give them.
using ControlFn = std::function<void(int code, float value)>;

// Control codes of the player's aircraft.
enum : int {
    kCtlEngines = 41,   // engine switch (toggles)
    kCtlRudder = 42,    // -1 left .. 1 right
    kCtlElevator = 45,  // -1 back (nose up) .. 1 forward
    kCtlThrottle = 51,  // 0 .. 1
    kCtlFlaps = 55,     // flap setting 0..3
    kCtlFlapsDown = 61, // flap lever one notch down
    kCtlBrake = 62,     // wheel brake on for this step
};

struct GroundPoint {
    double x = 0.0, z = 0.0;  // world metres: x east, z north
};

// What the pilot sees of the aircraft.
struct GroundView {
    double x = 0.0, z = 0.0;
    double headingDeg = 0.0;  // compass, 0 north, 90 east
    double knots = 0.0;       // indicated airspeed
    bool airborne = false;
};
GroundView Look(const CObjPlane& plane);

class GroundPilot {
public:
    // Taxi through the points at kt; with stopAtEnd the pilot brakes to a stop on the last one.
    void Follow(std::vector<GroundPoint> path, double kt, bool stopAtEnd);
    // A new taxi speed for the path being followed.
    void SetSpeed(double kt) { m_dTarget = kt; }
    double Speed() const { return m_dTarget; }
    // Stops where the aircraft is and holds it on the brake.
    void Stop();
    // The controls of one step.
    void Fly(const CObjPlane& plane, const ControlFn& control);

    // The point being steered for (the path's size once the last one was passed).
    size_t Waypoint() const { return m_iWp; }
    bool Arrived() const { return m_iWp >= m_Path.size(); }

    // How the pilot flies: the throttle's rate (per step) when it opens, and the throttle the
    // pilot never goes beyond while taxiing.
    double m_dThrottleRate = 0.01;
    double m_dTaxiThrottleMax = 0.6;
    // Steered by the rudder with this gain per degree of heading error.
    double m_dSteerGain = 0.08;
    // A throttle held whatever the speed (a run at full power); negative: the pilot sets it.
    double m_dThrottleHold = -1.0;
    // The nose held down on a fast run (elevator forward), so the run stays on the ground.
    double m_dNoseDown = 0.0;

private:
    double RestOfPath(const GroundView& v) const;
    GroundPoint AheadOnPath(const GroundView& v, double ahead) const;

    std::vector<GroundPoint> m_Path;
    size_t m_iWp = 0;
    GroundPoint m_Start;  // where the aircraft stood when it was told the path
    bool m_bNeedStart = false;
    double m_dTarget = 0.0;
    bool m_bStopAtEnd = false;
    double m_dThrottle = 0.0;
};

}  // namespace pilot
