// A pilot at the keyboard for airfield 0's light-aircraft start: it looks at the aircraft as a
// person would (heading, pitch, bank, speed, where it is) and answers with the keys it holds
// down in this step, through the start-up bindings. It never touches the aircraft itself.
#pragma once
#include <cmath>
#include <utility>
#include <vector>

#include "aircraft/plane.h"
#include "flight/plane_flight_model.h"
#include "platform/input/dik.h"

class KeyboardPilot {
public:
    // After the take-off the circuit turns to these headings in turn (degrees), each held until
    // reached; the turn is made to the side given (-1 left, +1 right).
    struct Leg {
        double heading;
        int side;
        int steps;  // steps to hold the leg once its heading is reached
    };

    explicit KeyboardPilot(std::vector<Leg> legs = {}) : m_Legs(std::move(legs)) {}

    // The keys held down in this step.
    std::vector<int> Keys(const CObjPlane& p) {
        std::vector<int> keys;
        const CPlaneFlightModel* fm = p.m_pFlightModel;
        if (fm == nullptr) return keys;
        ++m_iStep;
        const double heading = fm->m_dAtt[0] * kDeg;
        const double pitch = fm->m_dAtt[1] * kDeg;
        const double bank = fm->m_dAtt[2] * kDeg;
        const float ias = p.IndicatedAirspeed();
        const float throttle = p.m_ControlState.GetThrottle();
        const bool airborne = fm->m_iAirState == 1;

        if (!m_bOnRunway && Across(p.m_vPos) < 8.0) m_bOnRunway = true;
        if (!airborne && m_iLeg < 0) {
            // On the ground: steer with the rudder keys, a light throttle until lined up.
            const double err = Wrap(heading - (m_bOnRunway ? kRunwayHeading : kStartHeading));
            const bool lined = m_bOnRunway && std::fabs(err) < 4.0;
            Steer(err, 1.0, keys);
            if (throttle < (lined ? 1.0f : 0.45f)) keys.push_back(di::DIK_X);
            if (lined && ias > 55.0f) Pitch(pitch, 8.0, keys);
            return keys;
        }
        if (throttle < 1.0f) keys.push_back(di::DIK_X);
        if (m_iLeg < 0) m_iLeg = 0;
        const double height = p.m_vPos.y;
        // The legs start once the aircraft is well clear of the ground.
        if (height < 60.0 || m_iLeg >= static_cast<int>(m_Legs.size())) {
            Pitch(pitch, 8.0, keys);
            Bank(bank, 0.0, keys);
            return keys;
        }
        const Leg& leg = m_Legs[static_cast<size_t>(m_iLeg)];
        const double err = Wrap(leg.heading - heading);
        double wantBank = 0.0;
        if (!m_bLegReached) {
            if (std::fabs(err) < 3.0) {
                m_bLegReached = true;
                m_iLegSteps = 0;
            } else {
                wantBank = 25.0 * leg.side;
            }
        } else {
            wantBank = std::fmax(-10.0, std::fmin(10.0, err * 2.0));
            if (++m_iLegSteps >= leg.steps) {
                ++m_iLeg;
                m_bLegReached = false;
            }
        }
        Pitch(pitch, 5.0, keys);
        Bank(bank, wantBank, keys);
        return keys;
    }

    int LegIndex() const { return m_iLeg; }

private:
    static constexpr double kDeg = 57.29577951308232;
    static constexpr double kStartHeading = 203.0;
    static constexpr double kRunwayHeading = 165.9;

    // Across airfield 0's runway, metres east of its centre line.
    static double Across(const CVec3& p) { return (p.x - 39722.61) * 0.96987 + (p.z + 260.89) * 0.24362; }
    static double Wrap(double d) {
        while (d > 180.0) d -= 360.0;
        while (d < -180.0) d += 360.0;
        return d;
    }
    // Full-deflection keys are pulsed for small errors, as a person taps them.
    bool Pulse(double err, double full) { return std::fabs(err) >= full || (m_iStep % 3) == 0; }

    void Steer(double err, double dead, std::vector<int>& keys) {
        if (std::fabs(err) < dead || !Pulse(err, 6.0)) return;
        keys.push_back(err > 0.0 ? di::DIK_NUMPAD1 : di::DIK_NUMPAD3);
    }
    void Pitch(double pitch, double want, std::vector<int>& keys) {
        const double err = want - pitch;
        if (std::fabs(err) < 1.0 || !Pulse(err, 4.0)) return;
        keys.push_back(err > 0.0 ? di::DIK_NUMPAD2 : di::DIK_NUMPAD8);
    }
    void Bank(double bank, double want, std::vector<int>& keys) {
        const double err = want - bank;
        if (std::fabs(err) < 2.0 || !Pulse(err, 8.0)) return;
        keys.push_back(err > 0.0 ? di::DIK_NUMPAD6 : di::DIK_NUMPAD4);
    }

    std::vector<Leg> m_Legs;
    int m_iStep = 0;
    int m_iLeg = -1;
    bool m_bLegReached = false;
    int m_iLegSteps = 0;
    bool m_bOnRunway = false;
};
