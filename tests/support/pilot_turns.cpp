#include "tests/support/pilot_turns.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace testpilot {

namespace {

// The aircraft's command codes, as the flight's input mapping sends them.
enum : int {
    kRudder = 42,
    kElevator = 45,  // the value is the stick pulled back, negated
    kAileron = 48,
    kThrottle = 51,
};

double Wrap180(double d) { return std::remainder(d, 360.0); }
double Clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

}  // namespace

TurnHands::TurnHands(Controls controls) : m_Out(std::move(controls)) {}

void TurnHands::Bank(double deg) {
    m_Wings = Wings::Bank;
    m_fBank = deg;
}

void TurnHands::Heading(double deg, double maxBank) {
    m_Wings = Wings::Heading;
    m_fHeading = deg;
    m_fMaxBank = maxBank;
}

void TurnHands::RollOut() { m_Wings = Wings::RollOut; }

void TurnHands::Altitude(double feet) {
    if (m_Nose == Nose::Speed) m_fVsI = m_G.pitch;
    m_Nose = Nose::Altitude;
    m_fFeet = feet;
}

void TurnHands::VerticalSpeed(double fpm) {
    // A pilot told to climb or descend lowers or raises the nose at once by about the attitude
    // the rate needs, then trims the rate in.
    m_fVsI = Clamp(m_G.pitch + (fpm - m_G.vsFpm) * 0.003, -8.0, 15.0);
    m_Nose = Nose::VerticalSpeed;
    m_fVs = fpm;
}

void TurnHands::NoseForSpeed(double kt) {
    if (m_Nose != Nose::Speed) m_fSpeedI = m_G.pitch;
    m_Nose = Nose::Speed;
    m_fNoseKt = kt;
}

void TurnHands::Throttle(float t) {
    m_bHandThrottle = true;
    m_fThrottle = t;
}

void TurnHands::ThrottleForSpeed(double kt, float base) {
    m_bHandThrottle = false;
    m_fThrottleKt = kt;
    m_fThrottleBase = base;
}

void TurnHands::Send(int code, float v) { m_Out(code, std::bit_cast<uint32_t>(v)); }

void TurnHands::BankTo(double bank) {
    const double a = 0.06 * (bank - m_G.bank) - 0.03 * m_fBankRate;
    Send(kAileron, static_cast<float>(Clamp(a, -1.0, 1.0)));
}

void TurnHands::PitchTo(double pitch) {
    const double err = pitch - m_G.pitch;
    m_fPitchTrim = Clamp(m_fPitchTrim + err * 0.002, -0.6, 0.6);
    const double e = Clamp(0.12 * err - 0.04 * m_fPitchRate + m_fPitchTrim, -1.0, 1.0);
    Send(kElevator, static_cast<float>(-e));
}

void TurnHands::PitchForVs(double wantVs) {
    // The attitude for a rate is learnt slowly, and a banked aircraft needs more of it.
    m_fVsI = Clamp(m_fVsI + (wantVs - m_G.vsFpm) * 0.00002, -8.0, 15.0);
    PitchTo(Clamp(m_fVsI + (wantVs - m_G.vsFpm) * 0.004, -10.0, 15.0));
}

void TurnHands::Fly() {
    m_G = Gauges::Read();
    if (!m_G.valid) return;
    if (m_bHavePrev) {
        m_fPitchRate = (m_G.pitch - m_Prev.pitch) * 30.0;
        m_fBankRate = Wrap180(m_G.bank - m_Prev.bank) * 30.0;
    }
    m_Prev = m_G;
    m_bHavePrev = true;
    if (m_G.locked) return;  // the instructor has the controls

    Send(kRudder, 0.0f);
    if (m_Wings == Wings::RollOut && std::fabs(m_G.bank) < 1.0) Heading(m_G.heading, 3.0);
    if (m_Wings == Wings::Bank) {
        BankTo(m_fBank);
    } else if (m_Wings == Wings::RollOut) {
        BankTo(0.0);
    } else {
        const double err = Wrap180(m_fHeading - m_G.heading);
        BankTo(Clamp(err * 2.5, -m_fMaxBank, m_fMaxBank));
    }

    switch (m_Nose) {
    case Nose::Altitude:
        PitchForVs(Clamp((m_fFeet - m_G.altFt) * 4.0, -700.0, 700.0));
        break;
    case Nose::VerticalSpeed:
        PitchForVs(m_fVs);
        break;
    case Nose::Speed:
        // Too fast: the nose comes up; the attitude that holds the speed is learnt as it flies.
        m_fSpeedI = Clamp(m_fSpeedI + (m_G.ias - m_fNoseKt) * 0.0015, -5.0, 15.0);
        PitchTo(Clamp(m_fSpeedI + (m_G.ias - m_fNoseKt) * 0.4, -5.0, 15.0));
        break;
    }

    if (m_bHandThrottle) {
        Send(kThrottle, m_fThrottle);
    } else {
        Send(kThrottle, static_cast<float>(Clamp(m_fThrottleBase + (m_fThrottleKt - m_G.ias) * 0.05, 0.0, 1.0)));
    }
}

}  // namespace testpilot
