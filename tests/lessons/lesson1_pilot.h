// A scripted pilot for lesson 1 on the lesson harness: it listens to the instructor (a voice
// counts as heard once it has finished), and works the engine switch, the throttle, the brake,
// the flap lever and the steering; a small ground-roll model of the aircraft turns those into
// the position, heading and speed the harness host reports. The route runs through the
// generated airfield 0 in its runway frame (s along runway 17, l across it to the east).
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "state/game_env.h"
#include "tests/support/lesson1_route.h"
#include "tests/support/lesson_harness.h"

namespace lesson1 {

// Faults the pilot can be told to make.
struct Faults {
    double lineOffset = 0.0;      // metres sideways off the outbound line (+s)
    double linkSpeedKt = 10.0;    // taxi speed from the stop line onto the runway
    double outboundKt = 12.0;     // taxi speed from the end of the line to the turn point
    bool overrunStopLine = false; // taxis through the stop line onto the runway and stops there
    bool neverStartEngine = false;
    float runThrottle = 1.0f;
    bool brakeInRun = false;      // touches the brake at 40 kt
    double homeKt = 14.0;         // taxi speed from the runway exit back to the stand
    double accelKt = 0.1;         // how hard the pilot opens the throttle while taxiing (kt a step)
};

class Pilot {
public:
    Pilot(lessontest::CTableHost& host, Faults f = {}) : m_Host(host), m_F(f) {
        // Where the lesson put the aircraft.
        const CFlightStat& fs = g_GameEnv.FlightStat;
        m_X = fs.vStartPos.x;
        m_Z = fs.vStartPos.z;
        Frame();
        m_Heading = fs.vStartDir.x;
        Publish();
        m_Host.state.enginesRunning = 0;
    }

    // One game step: decide, then let the aircraft move.
    void Step() {
        if (!m_Host.controlLock) Decide();
        Move();
        Publish();
    }

    double S() const { return m_S; }
    double L() const { return m_L; }

private:
    enum Phase { kAtStand, kEngineOn, kTaxiOut, kAtStopLine, kFlapsSet, kToRunway, kLinedUp, kRun, kRollOut, kHome, kStopped, kShutDown };

    // A voice is heard once it has been spoken to its end.
    bool Heard(const std::string& name) const {
        const auto& v = m_Host.voices;
        for (size_t i = 0; i < v.size(); ++i)
            if (lessontest::FileOf(v[i].path) == name) return i + 1 < v.size() || !m_Host.IsVoicePlaying();
        return false;
    }

    void Follow(std::vector<SL> path, double kt, bool stopAtEnd) {
        m_Path = std::move(path);
        m_Wp = 0;
        m_Target = kt;
        m_StopAtEnd = stopAtEnd;
    }

    void Decide() {
        auto& st = m_Host.state;
        switch (m_Phase) {
        case kAtStand:
            if (Heard("FL001_002.wav") && !m_F.neverStartEngine) {
                st.enginesRunning = 1;
                m_Phase = kEngineOn;
            }
            break;
        case kEngineOn:
            if (Heard("FL001_005.wav")) {
                const double s = 1017.0 + m_F.lineOffset;
                Follow({{s, 250}, {s, 200}, {1017, 137}, {1024, 127}, {1040, 125}, {1340, 125}, {1350, 112}, {1350, 75}}, 8.0,
                       true);
                m_Phase = kTaxiOut;
            }
            break;
        case kTaxiOut:
            // Out along the line at a walking pace, the taxiway at the told speed, and a brisker
            // pace from the turn point (the instructor calls it) to the stop line.
            if (m_Wp >= 4) m_Target = m_F.outboundKt;
            if (Heard("FL001_008.wav")) m_Target = 20.0;
            if (m_Wp >= 6) m_Target = 8.0;
            if (m_F.overrunStopLine && m_Wp == 7) {
                m_Path.back() = {1350, 40};
                m_Path.push_back({1350, 0});
                m_F.overrunStopLine = false;
            }
            if (Heard("FL001_009.wav")) {
                st.flapLever = 2;
                st.flaps = 0.3f;
                m_Phase = kAtStopLine;
            }
            break;
        case kAtStopLine:
            if (Heard("FL001_011.wav")) {
                Follow({{1350, 40}, {1346, 10}, {1330, 0}, {1300, 0}}, m_F.linkSpeedKt, true);
                m_Phase = kToRunway;
            }
            break;
        case kToRunway:
            if (Heard("FL001_012.wav")) {
                st.throttle = m_F.runThrottle;
                Follow({{1200, 0}, {-1000, 0}}, 200.0, false);
                m_Phase = kRun;
            }
            break;
        case kRun:
            if (m_F.brakeInRun && m_Kt > 40.0) st.brake = 1.0f;
            if (Heard("FL001_015.wav")) {
                st.throttle = 0.0f;
                m_Target = 14.0;
                m_Phase = kRollOut;
            }
            break;
        case kRollOut:
            st.brake = m_Kt > m_Target + 0.5 ? 0.6f : 0.0f;
            // Off at the exit once the instructor has called it; a slow roll until then.
            if (Heard("FL001_016_3.wav")) {
                if (m_S < 445.0 && m_Path.size() == 2) {
                    Follow({{418, 8}, {400, 30}, {400, 112}, {412, 125}, {924, 125}, {930, 132}, {930, 285}}, 14.0, true);
                    m_Phase = kHome;
                }
            } else if (m_S < 470.0) {
                m_Target = 3.0;
            }
            break;
        case kHome:
            // The exit at the told speed, then the taxiway home at the pilot's own pace.
            if (m_Wp >= 4) m_Target = m_F.homeKt;
            if (Heard("FL001_019.wav")) m_Phase = kStopped;
            break;
        case kStopped:
            if (Heard("FL001_021.wav")) {
                st.enginesRunning = 0;
                st.throttle = 0.0f;
                m_Phase = kShutDown;
            }
            break;
        case kShutDown:
        case kFlapsSet:
        case kLinedUp:
            break;
        }
    }

    void Move() {
        double want = m_Target;
        if (m_Host.state.enginesRunning == 0 || m_Path.empty()) want = 0.0;
        if (m_Wp < m_Path.size() && m_StopAtEnd) {
            // Brake so as to stop on the last point of the path.
            double rest = Dist(m_Path[m_Wp]);
            for (size_t i = m_Wp + 1; i < m_Path.size(); ++i) rest += Between(m_Path[i - 1], m_Path[i]);
            const double mps = m_Kt * 0.514444;
            if (rest <= mps * mps / (2.0 * kBrake * 30.0 * 0.514444) + 0.5) want = 0.0;
        }
        if (m_Wp >= m_Path.size()) want = 0.0;
        if (m_Phase == kRun) want = m_Host.state.throttle > 0.5f ? 200.0 : 0.0;
        const double accel = m_Phase == kRun ? kRunAccel * m_Host.state.throttle : m_F.accelKt;
        if (m_Kt < want) m_Kt = std::min(want, m_Kt + accel);
        else m_Kt = std::max(want, m_Kt - kBrake);

        if (m_Wp < m_Path.size()) {
            const SL& p = m_Path[m_Wp];
            double x1, z1;
            ToWorld(p, &x1, &z1);
            const double wantHdg = std::atan2(x1 - m_X, z1 - m_Z) * 57.29577951308232;
            double d = std::remainder(wantHdg - m_Heading, 360.0);
            d = std::clamp(d, -kTurn, kTurn);
            if (m_Kt > 0.05) m_Heading += d;
            if (Dist(p) < 1.5) ++m_Wp;
        }
        // The aircraft moves in world coordinates; the frame is only for the pilot's eyes.
        const double step = m_Kt * 0.514444 / 30.0;
        m_X += step * std::sin(m_Heading / 57.29577951308232);
        m_Z += step * std::cos(m_Heading / 57.29577951308232);
        Frame();
    }

    void Frame() {
        const SL p = ToFrame(m_X, m_Z);
        m_S = p.s;
        m_L = p.l;
    }

    double Dist(SL p) const { return Between({m_S, m_L}, p); }
    static double Between(SL a, SL b) { return std::hypot(a.s - b.s, a.l - b.l); }

    void Publish() {
        auto& st = m_Host.state;
        st.x = static_cast<float>(m_X);
        st.z = static_cast<float>(m_Z);
        st.y = 8.650006f;
        st.speed = m_Kt;
        st.heading = std::remainder(m_Heading, 360.0);
        if (st.heading <= -180.0) st.heading += 360.0;
    }

    static constexpr double kRunAccel = 0.12; // kt a step at full power
    static constexpr double kBrake = 0.25;    // kt a step braking
    static constexpr double kTurn = 3.0;      // degrees a step

    lessontest::CTableHost& m_Host;
    Faults m_F;
    Phase m_Phase = kAtStand;
    double m_X = 0, m_Z = 0, m_S = 0, m_L = 0, m_Heading = 0, m_Kt = 0;
    std::vector<SL> m_Path;
    size_t m_Wp = 0;
    double m_Target = 0;
    bool m_StopAtEnd = false;
};

}  // namespace lesson1
