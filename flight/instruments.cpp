/*
 * Converts the attached flight model's SI state into cockpit units and raises call-out events from
 * it. CFlightInstruments owns six monitors, and each reaches the model through its owner's
 * m_pModel, so none of them reads anything until Attach links a model. Update runs speed, altitude
 * and heading first, then limits, then call-outs. The call-out monitor comes last because it reads
 * the height and indicated speed that the altitude and speed monitors have just stored.
 */
#include "flight/instruments.h"

#include "flight/flight_env.h"
#include "flight/flight_model.h"

namespace {
// Shared by all monitors of all instrument sets, so ids keep counting up across sets rather than
// restarting per set.
int s_iMonitorSerial = 0;
}  // namespace

void CFlightMonitor::AssignId() { m_iId = s_iMonitorSerial++; }

// Null when the monitor has no owner or the owner has no model linked; the OnUpdate methods here
// then return at once.
CFlightModel* CFlightMonitor::Model() const { return m_pOwner ? m_pOwner->m_pModel : nullptr; }

void CSpeedMonitor::OnUpdate(double) {
    const CFlightModel* m = Model();
    if (!m) return;
    // Multiplying by kMpsToKnots turns m/s into knots, e.g. 100 m/s reads about 194.4 knots.
    m_dTAS = m->m_dTAS * kMpsToKnots;
    m_dGroundSpeed = m->m_dGroundSpeed * kMpsToKnots;
    // The indicated airspeed shown is the model's equivalent airspeed, with no further instrument
    // error added.
    m_dIAS = m->m_dEAS * kMpsToKnots;
    m_dMach = m->m_dMach;
}

void CAltitudeMonitor::OnUpdate(double) {
    const CFlightModel* m = Model();
    if (!m) return;
    // Altitude of the model's position above world zero, in feet: 1000 m reads about 3281 ft.
    m_dAltitude = m->m_dPos[2] * kMetresToFeet;
}

// Mixes the altitude from the last OnUpdate with the current g_GroundHeight in metres: 300 m of
// ground under 3281 ft gives about 2297 ft.
double CAltitudeMonitor::GetHeightAGL() const { return m_dAltitude - g_GroundHeight * kMetresToFeet; }

double CAltitudeMonitor::GetVerticalSpeedFpm() const {
    const CFlightModel* m = Model();
    if (!m || m->m_bOnGround) return 0.0;
    // m/s to ft/min: climbing at 5 m/s gives about 984 ft/min.
    return m->m_dVel[2] * kMetresToFeet * 60.0;
}

void CHeadingMonitor::OnUpdate(double) {
    const CFlightModel* m = Model();
    if (!m) return;
    // Yaw plus the offset, converted from radians to degrees; yaw pi/2 (east) with no offset gives
    // 90.
    double h = (m->m_dAtt[0] + m_dHeadingOffset) * 180.0 * 0.3183098861837907;
    // A single correction each way: -10 becomes 350, 370 becomes 10, and exactly 360 stays 360.
    if (h < 0.0)
        h += 360.0;
    else if (h > 360.0)
        h -= 360.0;
    m_dHeading = h;
}

int CCalloutMonitor::PushEvent(int code, int state) {
    // A negative count is refused like a full queue, so the write index never leaves m_Events.
    if (m_iCount < 0 || m_iCount >= kMaxEvents) return -1;
    m_Events[m_iCount].iCode = code;
    m_Events[m_iCount].iState = state;
    ++m_iCount;
    return 0;
}

// Each warning flag makes its call-out edge-triggered: state 1 is pushed once when the condition
// starts and state 2 once when it ends, not once per update.
void CCalloutMonitor::OnUpdate(double) {
    const CFlightModel* m = Model();
    if (!m) return;
    const double gear = m->m_dCtl[CTL_GEAR];
    const double flaps = m->m_dCtl[CTL_FLAPS];
    // The 18 is subtracted before every band test, so the 500 ft gear band begins at 518 ft of
    // GetHeightAGL.
    const double h = m_pOwner->m_AltMon.GetHeightAGL() - 18.0;
    const double s = m_pOwner->m_SpeedMon.m_dIAS;

    // Stall warning, edge-triggered.
    if (m->m_bStall && !m->m_bOnGround) {
        if (!(m_iFlags & FLAG_STALL)) {
            PushEvent(CALLOUT_STALL, 1);
            m_iFlags |= FLAG_STALL;
        }
    } else if (m_iFlags & FLAG_STALL) {
        PushEvent(CALLOUT_STALL, 2);
        m_iFlags &= ~FLAG_STALL;
    }

    // Gear not down while descending.
    if (gear < 0.9 && m->m_dVel[2] < 0.0) {
        if (h <= 500.0) {
            if (!(m_iFlags & FLAG_GEAR_500)) {
                PushEvent(CALLOUT_GEAR_500, 1);
                m_iFlags |= FLAG_GEAR_500;
            }
        } else if (m_iFlags & FLAG_GEAR_500) {
            PushEvent(CALLOUT_GEAR_500, 2);
            m_iFlags &= ~FLAG_GEAR_500;
        }
        // The bands do not overlap, so descending through 500 ft ends the 1000 warning and starts
        // the 500 warning in the same update.
        if (h > 500.0 && h <= 1000.0) {
            if (!(m_iFlags & FLAG_GEAR_1000)) {
                PushEvent(CALLOUT_GEAR_1000, 1);
                m_iFlags |= FLAG_GEAR_1000;
            }
        } else if (m_iFlags & FLAG_GEAR_1000) {
            PushEvent(CALLOUT_GEAR_1000, 2);
            m_iFlags &= ~FLAG_GEAR_1000;
        }
    } else {
        if (m_iFlags & FLAG_GEAR_500) {
            PushEvent(CALLOUT_GEAR_500, 2);
            m_iFlags &= ~FLAG_GEAR_500;
        }
        if (m_iFlags & FLAG_GEAR_1000) {
            PushEvent(CALLOUT_GEAR_1000, 2);
            m_iFlags &= ~FLAG_GEAR_1000;
        }
    }

    // Flaps at the landing setting, on the ground or high up.
    if (flaps * 30.0 >= 24.9 || m->m_bOnGround || h > 1000.0) {
        if (m_iFlags & FLAG_FLAPS) {
            PushEvent(CALLOUT_FLAPS, 2);
            m_iFlags &= ~FLAG_FLAPS;
        }
    }

    // Descent call-outs: at most one, chosen by the band the height is in.
    if (h <= 100.0) {
        const double p = m_dPrevHeight;
        if (h <= 10.0) {
            if (p > 10.0) PushEvent(1010, 0);
        } else if (h <= 20.0) {
            if (p > 20.0) PushEvent(1020, 0);
        } else if (h <= 30.0) {
            if (p > 30.0) PushEvent(1030, 0);
        } else if (h <= 40.0) {
            if (p > 40.0) PushEvent(1040, 0);
        } else if (h <= 50.0) {
            if (p > 50.0) PushEvent(1050, 0);
        } else if (p > 100.0) {
            PushEvent(1100, 0);
        }
    }

    // Take-off speed call-outs: at most one, chosen by the band of the previous speed.
    const double q = m_dPrevIAS;
    if (q <= 142.0 && m->m_bOnGround) {
        if (q <= 80.0) {
            if (s > 80.0) PushEvent(2080, 0);
        } else if (q <= 126.0) {
            if (s > 126.0) PushEvent(2126, 0);
        } else if (q <= 132.0) {
            if (s > 132.0) PushEvent(2132, 0);
        } else if (s > 142.0) {
            PushEvent(2142, 0);
        }
    }

    // Stored after all tests so the next update compares against these values. The first update
    // compares against 0, so it can fire 2080 but no height call-out.
    m_dPrevHeight = h;
    m_dPrevIAS = s;
}

CTargetMonitor::CTargetMonitor(CFlightInstruments* pOwner) : CFlightMonitor(pOwner) { Init(); }

// Every entry starts at 0, 0, 1; the listed entries then get their own three values.
void CTargetMonitor::Init() {
    for (int i = 0; i < kEntries; ++i) {
        m_iValues[i] = 0;
        m_dTargets[i][0] = 0.0;
        m_dTargets[i][1] = 0.0;
        m_dTargets[i][2] = 1.0;
    }
    static const struct { int i; double a, b, c; } kPresets[] = {
        {1, 0.0, 100.0, 999.0}, {3, 0.0, 0.0, 359.0}, {4, 0.0, 999.0, 999.0},
        {5, 0.0, 1000.0, 99999.0}, {64, 40.0, 1.0, 999.0},
    };
    for (const auto& p : kPresets) {
        m_dTargets[p.i][0] = p.a;
        m_dTargets[p.i][1] = p.b;
        m_dTargets[p.i][2] = p.c;
    }
}

// The hold flag is set even without an owner, but the altitude (feet, from the altitude monitor's
// last update) and the throttle are captured only when an owner exists.
void CLimitMonitor::Freeze(double throttle) {
    m_iFlags |= FLAG_HOLD;
    if (m_pOwner) {
        m_dHeldAltitude = m_pOwner->m_AltMon.m_dAltitude;
        m_dHeldAux = 0.0;
        m_dHeldThrottle = throttle;
    }
}

void CLimitMonitor::CheckLimits() {
    // Nothing in the game arms the limit checks.
    if (!(m_iFlags & FLAG_ARMED)) return;
}

CFlightInstruments::CFlightInstruments()
    : m_SpeedMon(this), m_AltMon(this), m_HeadingMon(this), m_CalloutMon(this), m_TargetMon(this),
      m_LimitMon(this), m_pModel(nullptr) {}

CFlightInstruments::~CFlightInstruments() {}

// The zero-length update fills the readings before the first real Update; the call-out monitor
// also runs in it and may push events.
CFlightInstruments* CFlightInstruments::Attach(CFlightModel* pModel) {
    if (!pModel) return nullptr;
    m_pModel = pModel;
    Update(0.0);
    return this;
}

// Monitors keep their last readings, and Update does nothing until another Attach.
CFlightModel* CFlightInstruments::Detach() {
    CFlightModel* p = m_pModel;
    m_pModel = nullptr;
    return p;
}

void CFlightInstruments::Update(double dt) {
    if (!m_pModel) return;
    m_SpeedMon.OnUpdate(dt);
    m_AltMon.OnUpdate(dt);
    m_HeadingMon.OnUpdate(dt);
    m_LimitMon.OnUpdate(dt);
    m_CalloutMon.OnUpdate(dt);
}
