/*
 * Computes each engine's thrust, averages it over the aircraft's engines, and rotates the
 * landing-gear contact points into world axes. CEngineSet::Update copies each engine's throttle
 * from its owner's control array, calls CEngine::Update in index order and returns the mean
 * thrust. Integrate then reads the per-engine dThrust and dSpool values that this leaves behind.
 * CGearSet keeps body-axis contact points and, after each attitude change, the rotated points and
 * the lowest of them, which the ground test reads.
 */
#include "flight/engines.h"

#include <cmath>
#include <cstring>

#include "flight/flight_math.h"
#include "flight/flight_model.h"

namespace {
constexpr double kG = 9.80665;

// Moves v toward target by at most step without passing it.
double MoveToward(double v, double target, double step) {
    if (v < target) {
        v += step;
        if (v > target) v = target;
    } else if (v > target) {
        v -= step;
        if (v < target) v = target;
    }
    return v;
}
}  // namespace

double CEngine::Update(double dt, const CFlightModel* pModel) {
    if (pModel == nullptr) return 0.0;
    const double tw = pModel->m_Spec.dThrustWeight;
    double thrust;
    // Jet: |throttle| maps to a spool target of 0.2 to 1.0. Once the spool has reached 0.2, the
    // thrust fraction follows the target at once rather than the spool: throttle 0.5 gives target
    // 0.6 and f = 0.5, and full throttle gives f = 1. Below 0.2 the spool moves at the slower rate
    // and gives no thrust.
    if (iType == kEngineJet) {
        double t = dThrottle;
        const bool reverse = t < 0.0;
        t = std::fabs(t);
        const double target = 0.8 * t + 0.2;
        const bool running = (iFlags & kRunning) != 0;
        double f = 0.0;
        if (running) {
            if (dSpool < 0.2) {
                dSpool = MoveToward(dSpool, target, 0.06666666666666667 * dt);
            } else {
                dSpool = MoveToward(dSpool, target, 0.1 * dt);
                f = (target - 0.2) * 1.25;
            }
        }
        dPressRatio = 0.97 + 0.54 * dSpool;
        dAbsSpool = std::fabs(dSpool);
        // A stopped engine has its spool and pressure ratio zeroed on every call, so a restart
        // spools up from 0.
        if (!running) {
            dPressRatio = 0.0;
            dSpool = 0.0;
        }
        thrust = f * tw * kG;
        // Reverse thrust is a tenth of the forward value, with its sign flipped.
        if (reverse) thrust = -0.1 * thrust;
        const double sigma = pModel->m_dDensRatio;
        if (pModel->m_dPos[2] < 11000.0) {
            if (sigma <= 0.0)
                thrust = 0.0;
            else
                thrust *= std::pow(sigma, 0.7);
        } else {
            thrust *= sigma;
        }
    } else {
        // Propeller: the spool lags the throttle at rate 5 per second. Between zero and stall
        // speed the factor runs from 0.5 to 1, for example 0.75 at half the stall speed.
        dSpool += (dThrottle - dSpool) * dt * 5.0;
        const double v = pModel->m_dTAS;
        const double vs = pModel->m_Spec.dStallSpeed;
        double factor = 1.0;
        if (v > 0.0 && v < vs) factor = (v / vs + 1.0) * 0.5;
        thrust = tw * kG * dSpool * factor;
    }
    dThrust = thrust;
    return thrust;
}

CEngineSet::CEngineSet() : m_iCount(1), m_pOwner(nullptr) {
    for (auto& e : m_Engine) e.Reset(0);
}

void CEngineSet::Clear() {
    for (auto& e : m_Engine) e.Reset(0);
    m_iCount = 0;
}

int CEngineSet::Append(int type) {
    if (m_iCount < 0) m_iCount = 0;
    if (m_iCount >= kMaxEngines) return 0;
    m_Engine[m_iCount].Reset(type);
    ++m_iCount;
    return 1;
}

double CEngineSet::Update(double dt) {
    // The count is clamped to 0..4, and engine i takes control slot i as its throttle before it
    // updates.
    const int n = m_iCount < 0 ? 0 : (m_iCount > kMaxEngines ? kMaxEngines : m_iCount);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (m_pOwner) m_Engine[i].dThrottle = m_pOwner->m_dCtl[i];
        sum += m_Engine[i].Update(dt, m_pOwner);
    }
    if (n == 0) return 0.0;
    return sum / n;
}

CGearSet::CGearSet() : m_iCount(kPoints), m_iLowest(0), m_dLowest{0.0, 0.0, 0.0}, m_dRotated{} {
    static const double kDefault[kPoints][3] = {
        {30.5, 0.0, 0.5},  {-8.8, -31.5, 1.7}, {-8.8, 31.5, 1.7}, {-29.6, 0.0, 0.8},
        {24.4, 0.0, -3.0}, {0.25, -5.8, -3.0}, {0.25, 5.8, -3.0}, {-28.2, 0.0, 12.8},
    };
    std::memcpy(m_dPoints, kDefault, sizeof(m_dPoints));
}

void CGearSet::Update(const double m[3][3], double drop) {
    // The search for the lowest point starts at zero height, so only points below the reference
    // position can win. If none is below, index 0 and a zero vector remain.
    m_iLowest = 0;
    m_dLowest[0] = m_dLowest[1] = m_dLowest[2] = 0.0;
    for (int i = 0; i < kPoints; ++i) {
        double p[3] = {m_dPoints[i][0], m_dPoints[i][1], m_dPoints[i][2]};
        if (i >= 4 && i <= 6) p[2] -= drop;
        MulMat3Vec3(m, p, m_dRotated[i]);
        if (m_dRotated[i][2] < m_dLowest[2]) {
            m_iLowest = i;
            m_dLowest[0] = m_dRotated[i][0];
            m_dLowest[1] = m_dRotated[i][1];
            m_dLowest[2] = m_dRotated[i][2];
        }
    }
}
