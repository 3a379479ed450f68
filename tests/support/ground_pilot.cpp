#include "tests/support/ground_pilot.h"

#include <algorithm>
#include <cmath>

#include "aircraft/plane.h"
#include "flight/plane_flight_model.h"

namespace pilot {

namespace {
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kKtToMps = 0.514444;
// How hard the pilot plans to brake when stopping on a point (m/s²): a gentle stop.
constexpr double kPlannedStop = 1.5;
// The speed for a corner (kt): slow for a right-angle turn, the told speed on a straight.
double CornerKt(double turnDeg) { return std::max(7.0, 30.0 - turnDeg * 0.25); }

double Wrap(double d) {
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}
float Clamp1(double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); }
}  // namespace

GroundView Look(const CObjPlane& plane) {
    GroundView v;
    v.x = plane.m_vPos.x;
    v.z = plane.m_vPos.z;
    if (plane.m_pFlightModel != nullptr) {
        v.headingDeg = plane.m_pFlightModel->m_dAtt[0] * kRadToDeg;
        v.airborne = plane.m_pFlightModel->m_iAirState == 1;
    }
    v.knots = plane.IndicatedAirspeed();
    return v;
}

void GroundPilot::Follow(std::vector<GroundPoint> path, double kt, bool stopAtEnd) {
    m_bNeedStart = true;
    m_Path = std::move(path);
    m_iWp = 0;
    m_dTarget = kt;
    m_bStopAtEnd = stopAtEnd;
}

void GroundPilot::Stop() {
    m_Path.clear();
    m_iWp = 0;
    m_dTarget = 0.0;
    m_bStopAtEnd = true;
}

GroundPoint GroundPilot::AheadOnPath(const GroundView& v, double ahead) const {
    // From the nearest point of the leg being taxied, the given distance on along the path.
    const GroundPoint a = m_iWp > 0 ? m_Path[m_iWp - 1] : m_Start;
    const GroundPoint b = m_Path[m_iWp];
    const double sx = b.x - a.x, sz = b.z - a.z;
    const double len2 = sx * sx + sz * sz;
    const double t = len2 > 1e-9 ? std::clamp(((v.x - a.x) * sx + (v.z - a.z) * sz) / len2, 0.0, 1.0) : 1.0;
    GroundPoint cur{a.x + sx * t, a.z + sz * t};
    for (size_t i = m_iWp; i < m_Path.size(); ++i) {
        const double d = std::hypot(m_Path[i].x - cur.x, m_Path[i].z - cur.z);
        if (d >= ahead && d > 1e-9)
            return {cur.x + (m_Path[i].x - cur.x) * ahead / d, cur.z + (m_Path[i].z - cur.z) * ahead / d};
        ahead -= d;
        cur = m_Path[i];
    }
    return cur;
}

double GroundPilot::RestOfPath(const GroundView& v) const {
    if (m_iWp >= m_Path.size()) return 0.0;
    double rest = std::hypot(m_Path[m_iWp].x - v.x, m_Path[m_iWp].z - v.z);
    for (size_t i = m_iWp + 1; i < m_Path.size(); ++i)
        rest += std::hypot(m_Path[i].x - m_Path[i - 1].x, m_Path[i].z - m_Path[i - 1].z);
    return rest;
}

void GroundPilot::Fly(const CObjPlane& plane, const ControlFn& control) {
    const GroundView v = Look(plane);
    const double mps = v.knots * kKtToMps;
    if (m_bNeedStart) {
        m_Start = {v.x, v.z};
        m_bNeedStart = false;
    }

    // Past a point once it is close, or once it lies behind the aircraft on the way to the next.
    while (m_iWp < m_Path.size()) {
        const GroundPoint& p = m_Path[m_iWp];
        const double dx = p.x - v.x, dz = p.z - v.z;
        const double reach = std::max(2.0, mps * 0.8);
        bool passed = std::hypot(dx, dz) < reach;
        if (!passed && m_iWp + 1 < m_Path.size()) {
            const GroundPoint& q = m_Path[m_iWp + 1];
            const double sx = q.x - p.x, sz = q.z - p.z;
            passed = (-dx) * sx + (-dz) * sz > 0.0;
        }
        if (!passed) break;
        ++m_iWp;
    }

    // The speed wanted now: the told speed, less as the stop point comes near.
    double want = m_dTarget;
    if (m_iWp >= m_Path.size()) {
        if (m_bStopAtEnd || m_Path.empty()) want = 0.0;
    } else if (m_bStopAtEnd) {
        const double rest = std::max(0.0, RestOfPath(v) - 0.5);
        want = std::min(want, std::sqrt(2.0 * kPlannedStop * rest) / kKtToMps);
        if (rest < 0.3) want = 0.0;
    }
    // Slow before a corner, as hard as a stop is planned.
    if (m_iWp + 1 < m_Path.size()) {
        const GroundPoint a = m_iWp > 0 ? m_Path[m_iWp - 1] : m_Start;
        const GroundPoint& p = m_Path[m_iWp];
        const GroundPoint& q = m_Path[m_iWp + 1];
        const double turn = std::fabs(
            Wrap(std::atan2(q.x - p.x, q.z - p.z) * kRadToDeg - std::atan2(p.x - a.x, p.z - a.z) * kRadToDeg));
        const double cornerMps = CornerKt(turn) * kKtToMps;
        const double d = std::max(0.0, std::hypot(p.x - v.x, p.z - v.z) - 3.0);
        want = std::min(want, std::sqrt(cornerMps * cornerMps + 2.0 * kPlannedStop * d) / kKtToMps);
    }

    // Steering: the rudder turns the aircraft towards the point ahead.
    double steer = 0.0;
    if (m_iWp < m_Path.size()) {
        const GroundPoint p = AheadOnPath(v, std::max(4.0, mps * 1.2));
        const double hdg = std::atan2(p.x - v.x, p.z - v.z) * kRadToDeg;
        steer = Wrap(hdg - v.headingDeg) * m_dSteerGain;
    } else if (!m_Path.empty() && m_Path.size() >= 2 && !m_bStopAtEnd) {
        const GroundPoint& a = m_Path[m_Path.size() - 2];
        const GroundPoint& b = m_Path.back();
        steer = Wrap(std::atan2(b.x - a.x, b.z - a.z) * kRadToDeg - v.headingDeg) * m_dSteerGain;
    }
    control(kCtlRudder, Clamp1(steer));

    // Throttle and brake.
    bool brake = false;
    if (want <= 0.0) {
        m_dThrottle = 0.0;
        brake = true;
    } else if (m_dThrottleHold >= 0.0) {
        m_dThrottle = m_dThrottleHold;
    } else {
        const double err = want - v.knots;
        m_dThrottle = std::clamp(m_dThrottle + std::clamp(err * 0.004, -0.03, m_dThrottleRate), 0.0, m_dTaxiThrottleMax);
        if (err < -1.5) {
            m_dThrottle = 0.0;
            brake = true;
        } else if (err < -0.5) {
            m_dThrottle = std::min(m_dThrottle, 0.05);
        }
    }
    control(kCtlThrottle, static_cast<float>(m_dThrottle));
    if (brake) control(kCtlBrake, 1.0f);
    if (m_dNoseDown > 0.0) control(kCtlElevator, static_cast<float>(m_dNoseDown));
}

}  // namespace pilot
