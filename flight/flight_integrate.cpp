// The integrator: controls, forces and moments, and the ground block.
#include <cmath>

#include "flight/flight_env.h"
#include "flight/flight_math.h"
#include "flight/flight_model.h"
#include "flight/instruments.h"
#include "platform/sys/math_constants.h"

namespace {
using plat::kPi;
constexpr double kG = 9.80665;
constexpr double kKnot = 0.5144;

double Clamp(double v, double lo, double hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// Folds an angle beyond +-90 degrees back toward the front.
double Fold(double x) {
    if (x > kPi / 2.0) return kPi - x;
    if (x < -kPi / 2.0) return -kPi - x;
    return x;
}
}  // namespace

void CFlightModel::Integrate(double dt) {
    // A zero step changes nothing here. Step has already zeroed the accelerations, so only gravity
    // is applied.
    if (dt == 0.0) return;

    // Control preparation.
    m_dCtl[16] = 1.0;
    m_dCtl[CTL_SLOT17] = 1.0;
    m_dCtl[CTL_YAW_COORD] = 1.0;
    m_dInput[16] = 0.0;
    m_dInput[CTL_SLOT17] = m_Spec.dInputSlot17;
    m_dInput[CTL_YAW_COORD] = m_Spec.dYawCoord;
    if (m_pInstruments && !m_bStall) m_pInstruments->m_LimitMon.CheckLimits();
    // Every step rebuilds m_dCtl from m_dInput, so values written to m_dCtl below last only for
    // this step. CTL_SLOT17 and CTL_YAW_COORD are then forced back to 1.
    for (int i = 0; i < CTL_COUNT; ++i) {
        m_dCtl[i] = m_dInput[i];
        m_dCtlCopy[i] = m_dInput[i];
    }
    m_dCtl[CTL_SLOT17] = 1.0;
    m_dCtl[CTL_YAW_COORD] = 1.0;
    m_dCtl[CTL_FLAPS] = Clamp(m_dCtl[CTL_FLAPS], 0.0, 1.0);

    const double alpha = m_dAlpha, beta = m_dBeta;
    const double theta = m_dAtt[1], phi = m_dAtt[2];
    const double p = m_dRate[0], q = m_dRate[1], r = m_dRate[2];
    const double pMax = m_Spec.dRollRateMax * kPi / 180.0;
    const double k = m_Spec.dPitchRateMax * kPi / 180.0;
    const double rMax = m_Spec.dYawRateMax * kPi / 180.0;

    // Hold: the aircraft flies itself on wings level, flight path and altitude.
    if (m_pInstruments && (m_pInstruments->m_LimitMon.m_iFlags & CLimitMonitor::FLAG_HOLD)) {
        // Hold: aileron opposes bank. The elevator is a proportional-plus-damping term on alpha -
        // theta and the pitch rate. Once a held altitude above 0 is set, the altitude error
        // divided by 0.2 times the maximum speed is added.
        const CLimitMonitor& lim = m_pInstruments->m_LimitMon;
        m_dCtl[CTL_AILERON] = Clamp(-5.0 * phi / pMax, -1.0, 1.0);
        const double e = alpha - theta;
        double elev = 8.0 * e / k + 30.0 * (e - q) / k;
        if (lim.m_dHeldAltitude > 0.0)
            elev += (lim.m_dHeldAltitude - m_pInstruments->m_AltMon.m_dAltitude) / (0.2 * m_Spec.dMaxSpeed);
        m_dCtl[CTL_ELEVATOR] = Clamp(elev, -0.02, 0.5);
        m_dCtl[CTL_SLOT17] = 0.0;
        m_dCtl[CTL_RUDDER] = 0.0;
        m_dCtl[CTL_YAW_COORD] = 1.0;
        const double held = lim.m_dHeldThrottle;
        const double step = 0.5 * dt;
        // Throttles ramp toward the held value at 0.5 per second in m_dInput, so the engines see
        // the change from the next step's copy.
        for (int i = 0; i < 4; ++i) {
            double& t = m_dInput[CTL_THROTTLE0 + i];
            if (t < held) {
                t += step;
                if (t > held) t = held;
            } else if (t > held) {
                t -= step;
                if (t < held) t = held;
            }
        }
    }

    // Pitch trim is forced on every step. Since 0.25 * 0.38 = 0.095, this is the same offset that
    // the flight-path hold adds.
    m_dCtl[CTL_PITCH_TRIM] = 0.38;

    // Engines.
    const double thrust = m_Engines.Update(dt);
    double tl, tr;
    const CEngine* eng = m_Engines.m_Engine;
    // Side thrusts feed the yaw term. Two engines act as left and right, three use the outer pair,
    // and four weight engines 0 and 3 by 0.35 and engines 1 and 2 by 0.15. Any other count uses
    // engine 0 on both sides, so there is no asymmetry.
    switch (m_Engines.m_iCount) {
        case 2: tl = eng[0].dThrust; tr = eng[1].dThrust; break;
        case 3: tl = eng[0].dThrust; tr = eng[2].dThrust; break;
        case 4:
            tl = 0.35 * eng[0].dThrust + 0.15 * eng[1].dThrust;
            tr = 0.35 * eng[3].dThrust + 0.15 * eng[2].dThrust;
            break;
        default: tl = eng[0].dThrust; tr = eng[0].dThrust; break;
    }
    const double n0 = eng[0].dSpool;
    const bool prop = m_Spec.iEngineType[0] == kEnginePropeller;

    const double aileron = m_dCtl[CTL_AILERON];
    const double elevator = m_dCtl[CTL_ELEVATOR];
    const double rudder = m_dCtl[CTL_RUDDER];
    const double gear = m_dCtl[CTL_GEAR];
    const double flaps = m_dCtl[CTL_FLAPS];
    const double spoiler = m_dCtl[CTL_SPOILER];

    // Dynamic-pressure ratios: 1 at the configuration's maximum and stall speeds.
    const double vm = m_Spec.dMaxSpeed;
    // Each configuration value in [0, 1] slides the maximum speed toward its own limit, and kKnot
    // turns the spec speeds from knots into m/s. q1 = 1 when EAS equals this speed, and q2 = 1 at
    // the flap-adjusted stall speed.
    const double vmcfg = vm - (vm - m_Spec.dMaxSpeedSpoiler) * spoiler - (vm - m_Spec.dMaxSpeedGear) * gear -
                         (vm - m_Spec.dMaxSpeedFlaps) * flaps;
    const double r1 = m_dEAS / (kKnot * vmcfg);
    const double q1 = r1 * r1;
    const double vs = m_Spec.dStallSpeed;
    const double vscfg = vs - (vs - m_Spec.dStallSpeedFlaps) * flaps;
    const double r2 = m_dEAS / (kKnot * vscfg);
    const double q2 = r2 * r2;

    // Lift, in g.
    const double as = m_Spec.dAlphaStall, a0 = m_Spec.dAlphaZero, aEnd = m_Spec.dAlphaEnd;
    const double bMax = m_Spec.dBetaMax;
    // The lift coefficient runs linearly from 0 at the zero-lift angle to 1 at the stall angle, so
    // at stall speed and stall angle the lift is 1 g.
    double cl = (alpha - a0) / (as - a0);
    double lift = cl * q2 * kG;
    m_bStall = 0;
    // Past stall, or below the minimum angle, lift follows the falling line to 0 at aEnd when
    // alpha lies in (0, aEnd), and is zero otherwise. Either way the stall flag is set.
    if (alpha > as || alpha < m_Spec.dAlphaMin) {
        if (alpha > 0.0 && alpha < aEnd) {
            cl = (aEnd - alpha) / (aEnd - as);
            lift = cl * q2 * kG;
        } else {
            cl = 0.0;
            lift = 0.0;
        }
        m_bStall = 1;
    }
    if (beta > bMax || beta < -bMax) {
        cl = 0.0;
        lift = 0.0;
        m_bStall = 1;
    }

    // Control effectiveness.
    const double agility = m_Spec.dAgility;
    double qc = q1;
    // With a propeller, the slipstream keeps the controls working when slow: q1 = 0, n0 = 1 and
    // agility 0.3 give qc = 0.3. qc is capped at 1.
    if (prop) {
        qc = (1.0 + 0.25 * n0) * q1;
        if (agility * n0 > qc) qc = agility * n0;
        if (qc > 1.0) qc = 1.0;
    }

    const double an = Clamp(Fold(alpha) / (as - a0), -5.0, 5.0);
    const double bn = Clamp(Fold(beta) / bMax, -1.0, 1.0);

    // Drag, in g.
    double drag = (bn * bn + m_Spec.dThrustWeight) * kG * q1;
    if (m_bStall && q1 > 0.01) drag += m_Spec.dStallDrag * kG;
    // A propeller turning slower than the airflow (q1 above n0 squared) adds windmill drag. The
    // Mach terms start at 0.9 and add again from 0.95.
    if (eng[0].iType == kEnginePropeller && q1 > n0 * n0) drag += (q1 - n0 * n0) * m_Spec.dPropDrag * kG;
    if (m_dMach > 0.9) drag += (m_dMach - 0.9) * 34.323275;
    if (m_dMach > 0.95) drag += (m_dMach - 0.95) * 58.8399;
    drag += cl * cl * m_Spec.dInducedDrag * q1 * kG;

    // Forces in body axes, into world axes.
    const double eps = m_Spec.dThrustAngle * kPi / 180.0;
    const double sa = std::sin(alpha), ca = std::cos(alpha);
    const double f[3] = {
        thrust * std::cos(eps) + lift * sa - drag * ca,
        -drag * std::sin(beta),
        thrust * std::sin(eps) + lift * ca + drag * sa,
    };
    MulMat3Vec3(m_mBodyToWorld, f, m_dAcc);

    // Roll.
    const double kd = m_Spec.dDihedral;
    // Roll rate approaches pMax times aileron with time constant dRollTau, scaled by q1. The
    // dihedral term opposes sideslip and doubles when agility is positive.
    double pdot = (pMax * aileron - p) / m_Spec.dRollTau * q1;
    pdot -= bn * kd * qc * (agility > 0.0 ? 2.0 * kPi : kPi);

    // Pitch, with the flight-path hold for small stick inputs.
    double e = elevator + 0.25 * m_dCtl[CTL_PITCH_TRIM];
    // With the stick near centre, off the ground and not stalled, the elevator flies a flight-path
    // reference that small stick inputs move at k * elevator * qc per second. Otherwise the
    // reference is reset to the current theta - alpha, or to 0 in a stall, so releasing the stick
    // holds the present path.
    if (elevator > -0.1 && elevator < 0.1 && !m_bOnGround && !m_bStall) {
        const double x = g_PitchRef + alpha - theta;
        e = Clamp(8.0 * x / k + 30.0 * (x - q) / k, -0.25, 0.25) + 0.095;
        g_PitchRef += k * elevator * qc * dt;
    } else {
        g_PitchRef = m_bStall ? 0.0 : theta - alpha;
    }
    e = Clamp(e, -1.0, 1.0);
    double qdot = (k * e - q) / m_Spec.dPitchTau * qc - 5.235987755982989 * an * q1;

    // Yaw.
    double rc = rudder + 0.25 * m_dCtl[CTL_RUDDER_TRIM];
    // Coordination feeds sideslip into the rudder, divided by q1 so that it dominates at low
    // dynamic pressure. The q1 test avoids dividing by nearly zero, and the clamp bounds the
    // result.
    if (q1 > 0.01) rc += (rc + beta / bMax) / q1 * m_dCtl[CTL_YAW_COORD];
    rc = Clamp(rc, -1.0, 1.0);
    double rdot = ((rMax * rc - r) / m_Spec.dYawTau + 3.490658503988659 * bn) * qc;
    if (prop) rdot -= (p / pMax) * q1 * 0.8726646259971648;
    rdot += (tl - tr) * kPi / 180.0;

    // Propeller torque, slipstream and gyroscopic effects.
    if (prop) {
        const double pf = m_Spec.dPropTorque;
        const double w = n0 * pf * 0.2;
        pdot += w * kPi / 360.0;
        qdot += w * kPi / 180.0;
        rdot -= w * kPi / 90.0;
        qdot -= 1.2 * r * n0 * pf;
        rdot += 1.2 * q * n0 * pf;
        const double y = an * n0 * q1 * pf * 0.8;
        qdot += y * kPi / 3.0;
        rdot -= y * kPi / 2.0;
        pdot += q1 * pf * 0.2181661564992912;
    }

    // Post-stall departure.
    if (agility > 0.10000000149011612 && alpha > as && alpha < aEnd) {
        const double fd = (alpha - as) * kd * bn / (aEnd - as);
        pdot -= 41.88790204786391 * fd;
        rdot -= 20.943951023931955 * fd;
    }

    // A steep thrust line: the controls drive the rates directly.
    if (eps > kPi / 4.0) {
        pdot += aileron - p;
        qdot += elevator - q;
        rdot += rudder - r;
    }

    m_dRateAcc[0] = pdot;
    m_dRateAcc[1] = qdot;
    m_dRateAcc[2] = rdot;

    // IntegrateGround adds to m_dAcc and m_dRateAcc. Leaving the ground clears the touchdown
    // class, so the next contact is rated again.
    if (m_bOnGround == 1)
        IntegrateGround(dt);
    else
        m_iTouchdown = 0;
}

void CFlightModel::IntegrateGround(double dt) {
    const double az = m_dAcc[2];
    // m_dAcc holds no gravity yet, so an upward aerodynamic acceleration of at least g carries the
    // whole weight and no ground forces apply.
    if (az >= kG) return;   // being lifted off
    // Load in g from the vertical acceleration: 0 gives 1, and -9.80665 gives 2.
    const double load = (az - 9.80665) * -0.10197162129779283;
    m_dWheelLoad = load;

    const double theta = m_dAtt[1], phi = m_dAtt[2];
    const double p = m_dRate[0], q = m_dRate[1], r = m_dRate[2];
    const double deg = kPi / 180.0;

    // Rated once per contact: 3 unless the attitude window holds, and then 1 below 1.5 g or 2
    // below 2.0 g.
    if (m_iTouchdown == 0) {
        m_iTouchdown = 3;
        if (phi > -30.0 * deg && phi < 30.0 * deg && theta > -20.0 * deg && phi < 45.0 * deg) {
            if (load < 1.5)
                m_iTouchdown = 1;
            else if (load < 2.0)
                m_iTouchdown = 2;
        }
    }

    double& pdot = m_dRateAcc[0];
    double& qdot = m_dRateAcc[1];
    double& rdot = m_dRateAcc[2];

    // Level the wings (an aircraft on its back toward inverted).
    const double c = phi > kPi / 2.0 ? kPi : (phi < -kPi / 2.0 ? -kPi : 0.0);
    pdot += (c - phi) * load * 80.0;

    const double gear = m_dCtl[CTL_GEAR];
    const bool gearUp = gear < 0.1;
    if (gearUp) {
        pdot += 5.235987755982989;
        qdot -= 0.08726646259971647;
    }
    pdot -= load * p * 10.0;

    // Upright, a pitch spring and damper hold the nose level unless the aircraft is rotating: TAS
    // at least 41.152 m/s, nose not below the horizon, and elevator at least 0.5.
    if (c == 0.0) {
        const bool rotating = m_dTAS >= 41.152 && theta >= 0.0 && m_dCtl[CTL_ELEVATOR] >= 0.5;
        if (!rotating) {
            qdot -= load * theta * 5.0;
            qdot -= load * q * 10.0;
        }
    } else {
        qdot += load * theta * 20.0;
        qdot -= load * q * 10.0;
    }

    // Each grounded step reverses the vertical velocity and keeps a fifth of it.
    m_dVel[2] *= -0.2;

    // Nose-wheel steering, fading out with speed.
    const double u = m_dBodyVel[0], v = m_dBodyVel[1];
    double n = m_dCtl[CTL_NOSE_WHEEL];
    // Inputs within +-0.1 are cleared in the control itself. Steering reverses when rolling
    // backwards, is full below a quarter of stall speed, and fades to 0 at 0.8 of it. With a stall
    // speed of 100 knots, lo is 12.86 m/s and hi is 41.15 m/s, so at 27 m/s steering is about
    // halved.
    if (n > -0.1 && n < 0.1) {
        n = 0.0;
        m_dCtl[CTL_NOSE_WHEEL] = 0.0;
    }
    if (u < 0.0) n = -n;
    const double tas = m_dTAS;
    const double vs = m_Spec.dStallSpeed;
    const double lo = 0.25 * vs * kKnot;
    const double hi = 0.8 * vs * kKnot;
    if (tas < 0.2572 || tas > hi)
        n = 0.0;
    else if (tas >= lo)
        n *= 1.0 - (tas - lo) / (hi - lo);
    // Track is the lateral spacing of contact points 5 and 6. The yaw-rate target scales with TAS
    // divided by 2.5 times that track.
    const double track = m_Gear.m_dPoints[6][1] - m_Gear.m_dPoints[5][1];
    rdot += (n * m_Spec.dSteerGain / (2.5 * track) * tas - r) * (gear + 0.2) * load;

    // Friction along the body x axis; a gear-up landing fails the engines and the gear.
    double fx;
    if (gearUp) {
        rdot -= v * 0.05235987755982988 * load;
        fx = -0.5 * load * u;
        // Fires once only: after 30 s of model time, after the aircraft has been more than 1 m up,
        // while m_dFail[0] is still 0, and with instruments attached.
        if (m_dTime > 30.0 && m_iAirState != 0 && m_dFail[0] == 0.0 && m_pInstruments) {
            m_pInstruments->m_CalloutMon.PushEvent(CALLOUT_GEAR_UP_LANDING, 0);
            m_dFail[0] = 1.0;
            m_dFail[1] = 1.0;
            m_dFail[CTL_GEAR] = 0.9;
            m_iFailState = 1;
        }
    } else {
        fx = -0.01 * load * u;
    }

    // Brakes never reverse the motion within a step.
    if (gear > 0.9) {
        // Brakes act only with the gear nearly down. Standing still (EAS below 1), the
        // coefficients rise so that the parking brake holds. The cap is |u| / dt: u = 0.5 m/s, dt
        // = 0.1 s and b = 20 give b = 5.
        const bool still = m_dEAS < 1.0;
        const double cw = still ? 3.0 : 0.3;
        const double cp = still ? 36.0 : 0.6;
        double b = 10.0 * load * (cw * m_dCtl[CTL_BRAKE] + cp * m_dCtl[CTL_PARKING_BRAKE]);
        if (u > 0.0) {
            if (b * dt > u) b = u / dt;
        } else {
            b = -b;
            if (b * dt < u) b = u / dt;
        }
        fx -= b;
    }

    const double fy = load * v * (gearUp ? -50.0 : -5.0);
    const double fb[3] = {fx, fy, 0.0};
    double fw[3];
    MulMat3Vec3(m_mBodyToWorld, fb, fw);
    for (int i = 0; i < 3; ++i) m_dAcc[i] += fw[i];

    pdot -= load * v * 0.08726646259971647;
}
