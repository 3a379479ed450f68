#include "tests/support/scripted_pilot.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "aircraft/plane.h"
#include "engine/sound/sound_man.h"
#include "flight/plane_flight_model.h"
#include "platform/audio/audiolib.h"
#include "platform/audio/null_audio.h"

namespace testpilot {

namespace {

constexpr double kDeg = 57.29577951308232;
constexpr double kFeetPerMetre = 3.280839895013123;
constexpr double kKtPerMps = 1.0 / 0.514444;

// The aircraft's command codes, as the flight's input mapping sends them.
enum : int {
    kRudder = 42,
    kElevator = 45,  // the value is the stick pulled back, negated
    kAileron = 48,
    kThrottle = 51,
    kFlapsUp = 60,
    kFlapsDown = 61,
    kBrake = 62,
    kGear = 65,
};

double Wrap180(double d) { return std::remainder(d, 360.0); }
double Clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

}  // namespace

// ---- runway frame ----

double RunwayFrame::S(double x, double z) const {
    const double h = heading / kDeg;
    return (x - ox) * std::sin(h) + (z - oz) * std::cos(h);
}

double RunwayFrame::L(double x, double z) const {
    const double h = heading / kDeg;
    return (x - ox) * -std::cos(h) + (z - oz) * std::sin(h);
}

void RunwayFrame::World(double s, double l, double* x, double* z) const {
    const double h = heading / kDeg;
    *x = ox + s * std::sin(h) - l * std::cos(h);
    *z = oz + s * std::cos(h) + l * std::sin(h);
}

std::pair<double, double> RunwayFrame::At(double s, double l) const {
    double x, z;
    World(s, l, &x, &z);
    return {x, z};
}

RunwayFrame Airfield0() {
    RunwayFrame f;
    f.ox = 39722.61;
    f.oz = -260.89;
    f.heading = std::atan2(0.24362, -0.96987) * kDeg;
    return f;
}

// ---- gauges and ears ----

Gauges Gauges::Read() {
    Gauges g;
    const CObjPlane* p = g_pMyPlane;
    if (p == nullptr || p->m_pFlightModel == nullptr) return g;
    g.valid = true;
    g.x = p->m_vPos.x;
    g.y = p->m_vPos.y;
    g.z = p->m_vPos.z;
    g.altFt = p->m_vPos.y * kFeetPerMetre;
    g.ias = p->IndicatedAirspeed();
    g.vsFpm = p->VerticalSpeedFpm();
    // The attitude indicator and the compass.
    g.heading = std::fmod(p->m_pFlightModel->m_dAtt[0] * kDeg + 720.0, 360.0);
    g.pitch = p->m_pFlightModel->m_dAtt[1] * kDeg;
    g.bank = Wrap180(p->m_pFlightModel->m_dAtt[2] * kDeg);
    g.airborne = p->IsAirborne() != 0;
    g.locked = p->m_bControlLock != 0;
    g.throttle = p->m_ControlState.GetThrottle();
    g.flapLever = p->m_ControlState.GetFlapLever();
    g.gear = p->m_ControlState.GetGearExtension();
    return g;
}

void Ears::Listen() {
    const auto* v = g_pSoundMan ? dynamic_cast<const plat::audio::NullStream*>(g_pSoundMan->m_pVoicePlayer) : nullptr;
    if (v == nullptr) {
        m_bSpeaking = false;
        return;
    }
    if (v->m_iPlayCount != m_iPlays) {
        m_iPlays = v->m_iPlayCount;
        std::string f = v->m_file;
        const size_t cut = f.find_last_of("\\/");
        if (cut != std::string::npos) f = f.substr(cut + 1);
        m_Heard.push_back(f);
    }
    m_bSpeaking = v->m_bPlaying && !v->m_bPaused &&
                  (!v->m_bTimedBySteps || plat::audio::GetStepCount() < v->m_iEndStep);
}

namespace {
// The same words from either instructor: the female voice's files carry a "W_" prefix.
bool SameWords(const std::string& heard, const std::string& name) { return heard == name || heard == "W_" + name; }
}  // namespace

bool Ears::Started(const std::string& name, size_t from) const {
    for (size_t i = from; i < m_Heard.size(); ++i)
        if (SameWords(m_Heard[i], name)) return true;
    return false;
}

bool Ears::Finished(const std::string& name, size_t from) const {
    for (size_t i = from; i < m_Heard.size(); ++i)
        if (SameWords(m_Heard[i], name)) return i + 1 < m_Heard.size() || !m_bSpeaking;
    return false;
}

// ---- the pilot ----

ScriptedPilot::ScriptedPilot(Controls controls, RunwayFrame runway) : m_Out(std::move(controls)), m_Runway(runway) {}

void ScriptedPilot::Send(int code, float v) { m_Out(code, std::bit_cast<uint32_t>(v)); }
void ScriptedPilot::SendInt(int code, int v) { m_Out(code, static_cast<uint32_t>(v)); }

void ScriptedPilot::Hold() { m_Mode = Mode::Hold; }

void ScriptedPilot::Taxi(std::vector<std::pair<double, double>> points, double kt, bool stopAtEnd) {
    m_Mode = Mode::Taxi;
    m_Path = std::move(points);
    m_iWp = 0;
    m_fTaxiKt = kt;
    m_bStopAtEnd = stopAtEnd;
}

void ScriptedPilot::TakeOff(double rotateKt, double climbPitch) {
    m_Mode = Mode::TakeOff;
    m_fRotateKt = rotateKt;
    m_fClimbPitch = climbPitch;
    m_fTargetHeading = m_Runway.heading;
}

void ScriptedPilot::Climb(double kt, double heading) {
    m_Mode = Mode::Climb;
    m_fTargetKt = kt;
    m_fTargetHeading = heading;
}

void ScriptedPilot::Level(double feet, double heading, double kt) {
    // The new mode starts from the attitude the aircraft has, without a jolt.
    if (m_Mode != Mode::Level) m_fAltI = m_G.pitch;
    m_Mode = Mode::Level;
    m_fTargetFt = feet;
    m_fTargetHeading = heading;
    m_fTargetKt = kt;
}

void ScriptedPilot::Approach(double aimS, double glideDeg, double kt, double holdFeet) {
    if (m_Mode != Mode::Approach) m_fAltI = m_G.pitch;
    m_Mode = Mode::Approach;
    m_fTargetFt = holdFeet;
    m_fAimS = aimS;
    m_fGlide = glideDeg;
    m_fTargetKt = kt;
    m_bTouched = false;
    m_bFlare = false;
    m_iRollSteps = 0;
}

void ScriptedPilot::FlapsDown() { SendInt(kFlapsDown, 0); }
void ScriptedPilot::FlapsUp() { SendInt(kFlapsUp, 0); }
void ScriptedPilot::GearToggle() { SendInt(kGear, 0); }

void ScriptedPilot::Fly() {
    m_G = Gauges::Read();
    if (!m_G.valid) return;
    if (m_bHavePrev) {
        // Speed over the ground and the attitude rates, from two looks a step apart.
        const double d = std::hypot(m_G.x - m_Prev.x, m_G.z - m_Prev.z);
        m_fGroundKt = d * 30.0 * kKtPerMps;
        m_fPitchRate = (m_G.pitch - m_Prev.pitch) * 30.0;
        m_fBankRate = Wrap180(m_G.bank - m_Prev.bank) * 30.0;
        // The drift: how far the track over the ground lies from the heading.
        if (d > 0.5) {
            const double track = std::atan2(m_G.x - m_Prev.x, m_G.z - m_Prev.z) * kDeg;
            m_fDrift += (Wrap180(m_G.heading - track) - m_fDrift) * 0.05;
        }
    }
    m_Prev = m_G;
    m_bHavePrev = true;
    if (m_G.locked) return;  // the controls are the instructor's

    switch (m_Mode) {
    case Mode::Hold:
        Send(kThrottle, 0.0f);
        SendInt(kBrake, 0);
        break;
    case Mode::Taxi: FlyTaxi(); break;
    case Mode::TakeOff: FlyTakeOff(); break;
    case Mode::Climb: FlyClimb(); break;
    case Mode::Level: FlyLevel(); break;
    case Mode::Approach: FlyApproach(); break;
    }
}

void ScriptedPilot::Steer(double wantHeading) {
    const double err = Wrap180(wantHeading - m_G.heading);
    // Less nose-wheel the faster the roll, so the aircraft does not weave.
    const double gain = m_fGroundKt < 15.0 ? 0.12 : 0.05;
    Send(kRudder, static_cast<float>(Clamp(err * gain, -1.0, 1.0)));
}

void ScriptedPilot::BankTo(double bank) {
    const double a = 0.06 * (bank - m_G.bank) - 0.03 * m_fBankRate;
    Send(kAileron, static_cast<float>(Clamp(a, -1.0, 1.0)));
}

void ScriptedPilot::Wings(double wantHeading) {
    const double err = Wrap180(wantHeading - m_G.heading);
    BankTo(Clamp(err * 1.5, -m_fMaxBank, m_fMaxBank));
}

void ScriptedPilot::PitchTo(double pitch) {
    // A slow trim takes over the steady pull the attitude needs.
    const double err = pitch - m_G.pitch;
    m_fPitchTrim = Clamp(m_fPitchTrim + err * 0.002, -0.6, 0.6);
    const double e = Clamp(0.12 * err - 0.04 * m_fPitchRate + m_fPitchTrim, -1.0, 1.0);
    Send(kElevator, static_cast<float>(-e));
}

void ScriptedPilot::ThrottleFor(double kt, double base) {
    if (m_bHandThrottle) {
        Send(kThrottle, m_fThrottle);
        return;
    }
    Send(kThrottle, static_cast<float>(Clamp(base + (kt - m_G.ias) * 0.05, 0.0, 1.0)));
}

double ScriptedPilot::CentreLineHeading(double gain, double maxCut) const {
    const double l = m_Runway.L(m_G.x, m_G.z);
    // l is positive to the left of the runway heading: turn right to come back.
    return m_Runway.heading + Clamp(l * gain, -maxCut, maxCut);
}

void ScriptedPilot::FlyTaxi() {
    if (m_iWp < m_Path.size()) {
        const auto [px, pz] = m_Path[m_iWp];
        const double dx = px - m_G.x, dz = pz - m_G.z;
        const double dist = std::hypot(dx, dz);
        const bool last = m_iWp + 1 == m_Path.size();
        if (dist < (last ? 2.0 : 6.0)) ++m_iWp;
    }
    double want = m_fTaxiKt;
    if (m_iWp >= m_Path.size()) {
        want = m_bStopAtEnd ? 0.0 : m_fTaxiKt;
    } else {
        const auto [px, pz] = m_Path[m_iWp];
        Steer(std::atan2(px - m_G.x, pz - m_G.z) * kDeg);
        // Slow for a sharp turn at the next point.
        if (m_iWp + 1 < m_Path.size()) {
            const auto [nx, nz] = m_Path[m_iWp + 1];
            const double in = std::atan2(px - m_G.x, pz - m_G.z) * kDeg;
            const double out = std::atan2(nx - px, nz - pz) * kDeg;
            if (std::fabs(Wrap180(out - in)) > 30.0) want = std::min(want, 9.0 + std::hypot(px - m_G.x, pz - m_G.z) * 0.3);
        }
        if (m_bStopAtEnd) {
            double rest = std::hypot(px - m_G.x, pz - m_G.z);
            for (size_t i = m_iWp + 1; i < m_Path.size(); ++i)
                rest += std::hypot(m_Path[i].first - m_Path[i - 1].first, m_Path[i].second - m_Path[i - 1].second);
            // Slow down for the stop as the brakes allow.
            want = std::min(want, 2.0 + 2.5 * std::sqrt(rest));
        }
    }
    if (m_iWp >= m_Path.size() && m_bStopAtEnd) {
        Send(kThrottle, 0.0f);
        if (m_fGroundKt > 0.05) SendInt(kBrake, 0);
        return;
    }
    const double err = want - m_fGroundKt;
    Send(kThrottle, static_cast<float>(Clamp(0.08 + err * 0.06, 0.0, m_fTaxiKt > 15.0 ? 1.0 : 0.6)));
    if (-err > m_fTaxiBrakeMargin) SendInt(kBrake, 0);
}

void ScriptedPilot::FlyTakeOff() {
    if (!m_bHandThrottle) Send(kThrottle, 1.0f);
    else Send(kThrottle, m_fThrottle);
    const double want = CentreLineHeading(0.5, 5.0);
    if (!m_G.airborne) {
        Steer(want);
        WingsLevel();
        if (m_G.ias >= m_fRotateKt) PitchTo(m_fClimbPitch);
        else PitchTo(0.0);
    } else {
        Send(kRudder, 0.0f);
        Wings(want);
        PitchTo(m_fClimbPitch);
    }
}

void ScriptedPilot::FlyClimb() {
    if (!m_bHandThrottle) Send(kThrottle, 1.0f);
    else Send(kThrottle, m_fThrottle);
    Send(kRudder, 0.0f);
    Wings(m_fTargetHeading);
    // Too fast: the nose comes up.
    PitchTo(Clamp(m_fClimbPitch + (m_G.ias - m_fTargetKt) * 0.4, 0.0, 14.0));
}

void ScriptedPilot::FlyLevel() {
    Send(kRudder, 0.0f);
    Wings(m_fTargetHeading);
    const double errFt = m_fTargetFt - m_G.altFt;
    // A climb or descent rate towards the altitude, then the attitude for that rate.
    const double wantVs = Clamp(errFt * 4.0, -700.0, 700.0);
    m_fAltI = Clamp(m_fAltI + (wantVs - m_G.vsFpm) * 0.00002, -4.0, 15.0);
    PitchTo(Clamp(m_fAltI + (wantVs - m_G.vsFpm) * 0.004, -6.0, 15.0));
    ThrottleFor(m_fTargetKt, 0.6);
}

void ScriptedPilot::FlyApproach() {
    const double s = m_Runway.S(m_G.x, m_G.z);
    const double dist = m_fAimS - s;
    if (!m_G.airborne && (m_bFlare || m_bTouched)) m_bTouched = true;
    if (m_bTouched) {
        // The roll-out: power off, wings level, nose down, on the centre line; the brakes once
        // the wheels have settled for two seconds.
        ++m_iRollSteps;
        Send(kThrottle, 0.0f);
        Steer(CentreLineHeading(0.3, 5.0));
        WingsLevel();
        PitchTo(0.0);
        if (m_iRollSteps > 60 && m_fGroundKt > std::max(0.05, m_fRollOutBrakeKt)) SendInt(kBrake, 0);
        return;
    }
    // Onto the centre line: the track bends towards it, more gently the closer the runway, and
    // the nose points into the wind by the drift seen.
    const double want = CentreLineHeading(dist > 3000.0 ? 0.03 : 0.08, 15.0) + m_fDrift;
    Send(kRudder, 0.0f);
    Wings(want);
    const double heightFt = m_G.altFt - 7.6 * kFeetPerMetre;
    if (!m_bFlare && heightFt < 20.0) m_bFlare = true;
    if (m_bFlare) {
        Send(kThrottle, 0.0f);
        PitchTo(4.0);
        return;
    }
    // The path: the height above the aiming point the glide angle gives at this distance.
    const double pathFt = 7.6 * kFeetPerMetre + std::max(0.0, dist) * std::tan(m_fGlide / kDeg) * kFeetPerMetre;
    const double pathKt = m_bGlideByGroundSpeed && m_fGroundKt > 1.0 ? m_fGroundKt : m_G.ias;
    const double gs = pathKt * 101.27 * std::tan(m_fGlide / kDeg);  // ft/min down the path
    double wantVs = Clamp(-gs + (pathFt - m_G.altFt) * 3.0, -1200.0, 300.0);
    // Level at the circuit altitude until the path comes down to it.
    if (pathFt > m_fTargetFt) wantVs = Clamp((m_fTargetFt - m_G.altFt) * 4.0, -700.0, 700.0);
    m_fAltI = Clamp(m_fAltI + (wantVs - m_G.vsFpm) * 0.00002, -6.0, 6.0);
    PitchTo(Clamp(m_fAltI + (wantVs - m_G.vsFpm) * 0.004, -8.0, 10.0));
    ThrottleFor(m_fTargetKt, 0.35);
}

// ---- the drills ----

void GearAndFlapsUp::Step(ScriptedPilot& pilot, const Ears& ears, size_t from) {
    const Gauges& g = pilot.Seen();
    if (!m_bGear && ears.Finished("TOF011.wav", from)) {
        if (g.gear > 0.5f) pilot.GearToggle();
        m_bGear = true;
    }
    if (!m_bFlaps && ears.Finished("TOF012.wav", from)) {
        if (g.flapLever % 2 == 0 && g.flapLever > 0) pilot.FlapsUp();
        if (g.flapLever == 0) m_bFlaps = true;
    }
}

TakeoffDrill::TakeoffDrill(ScriptedPilot& pilot, const Ears& ears, Habits h)
    : m_P(pilot), m_E(ears), m_H(h), m_iFrom(ears.Heard().size()) {}

void TakeoffDrill::Step() {
    const Gauges& g = m_P.Seen();
    const RunwayFrame& rw = m_P.Runway();
    auto told = [this](const char* name) { return m_E.Finished(name, m_iFrom); };
    if (!m_bTaxi && (told("TOF003_A.wav") || told("TOF003_B.wav") || told("TOF003_C.wav"))) {
        // Down the rapid exit's centre line, onto the runway's, and stop there.
        m_P.Taxi({rw.At(12, 44), rw.At(30, 20), rw.At(55, 4), rw.At(80, 0), rw.At(m_H.lineUpS, 0)}, m_H.taxiKt);
        m_bTaxi = true;
    }
    if (!m_bPower && !g.locked && (told("TOF005_A.wav") || told("TOF005_B.wav") || told("TOF005_C.wav"))) {
        m_P.TakeOff(m_H.rotateKt, 8.0);
        m_bPower = true;
    }
    m_CleanUp.Step(m_P, m_E, m_iFrom);
    if (m_bPower && !m_bClimb && g.airborne && g.altFt > 300.0) {
        m_P.Climb(m_H.climbKt, rw.heading);
        m_bClimb = true;
    }
    const bool reminded = m_E.Started("TOS009_1.wav", m_iFrom);
    const double level = reminded && m_bCorrectWhenTold ? 2000.0 : m_H.levelFt;
    // Climb power until the instructor calls the level-off, then level and set cruise power.
    const bool levelOff = m_E.Started("TOF015_A.wav", m_iFrom) || m_E.Started("TOF015_B.wav", m_iFrom) ||
                          m_E.Started("TOF015_C.wav", m_iFrom);
    if (m_bClimb && (m_bLevel || (levelOff && g.altFt > level - 300.0) || g.altFt > level - 150.0)) {
        m_P.Level(level, rw.heading, m_H.climbKt);
        if (levelOff) m_P.ReleaseThrottle();
        else m_P.Power(1.0f);
        m_bLevel = true;
    }
}

CircuitDrill::CircuitDrill(ScriptedPilot& pilot, const Ears& ears, bool touchAndGo, Habits h)
    : m_P(pilot), m_E(ears), m_bTouchAndGo(touchAndGo), m_H(h), m_iFrom(ears.Heard().size()) {}

CircuitDrill::~CircuitDrill() { delete m_pGoAround; }

void CircuitDrill::Step() {
    const Gauges& g = m_P.Seen();
    auto told = [this](const char* name) { return m_E.Finished(name, m_iFrom); };
    auto heard = [this](const char* name) { return m_E.Started(name, m_iFrom); };
    if (!g.valid) return;
    if (!m_bStarted && g.airborne) {
        m_P.Approach(m_H.aimS, m_H.glideDeg, m_H.climbKt, m_H.circuitFt);
        m_bStarted = true;
    }
    if (!m_bGear && told("LDF006.wav")) {
        if (g.gear < 0.5f) m_P.GearToggle();
        m_bGear = true;
    }
    if (!m_bSlow && heard("LDF012.wav") && g.flapLever < 5 && g.flapLever % 2 == 0) m_P.FlapsDown();
    // The final approach begins: onto the glide path, wherever it lies.
    if (!m_bFinal && (heard("LDF007_A.wav") || heard("LDF007_B.wav") || heard("LDF007_C.wav"))) {
        m_P.ApproachFloor(1e9);
        m_bFinal = true;
    }
    if (!m_bSlow && g.flapLever >= 5) {
        m_P.ApproachSpeed(m_H.approachKt);
        m_bSlow = true;
    }
    if (m_P.Touched() && !g.airborne) ++m_iGroundSteps;
    if (m_bTouchAndGo) {
        if (m_P.Touched() && m_pGoAround == nullptr) m_pGoAround = new TakeoffDrill(m_P, m_E, m_H);
        // Flaps back to one for the take-off, as told.
        if ((heard("LDF017_A.wav") || heard("LDF017_B.wav") || heard("LDF017_C.wav")) && g.flapLever > 2 &&
            g.flapLever % 2 == 0)
            m_P.FlapsUp();
        if (m_pGoAround != nullptr) m_pGoAround->Step();
        return;
    }
    // The roll-out slows below 30 kt as the instructor wants, then continues at a brisk taxi
    // along the runway to the exit at s 400 on the left, slowing for the turn off, and stops on
    // the exit once told to leave the runway.
    const bool slowedDown = heard("LDF018_A.wav") || heard("LDF018_B.wav") || heard("LDF018_C.wav");
    if ((!m_bExit && m_iGroundSteps > 60) || (m_bExit && !m_bBrisk && slowedDown)) {
        const RunwayFrame& rw = m_P.Runway();
        m_P.Taxi({rw.At(370.0, 0.0), rw.At(400.0, 20.0), rw.At(400.0, 45.0), rw.At(400.0, 60.0)},
                 slowedDown ? m_H.rollOutKt : 20.0);
        m_bBrisk = slowedDown;
        m_bExit = true;
    }
}

}  // namespace testpilot
