/*
 * Owns one aircraft's state and advances it. Init loads a spec and resets the state, SetInput
 * writes pilot inputs into m_dInput, and Step integrates one time step. Each Step zeroes the
 * accelerations, lets Integrate fill in the aerodynamic, engine and ground terms, adds gravity,
 * and advances position, velocity, attitude and rates. UpdateGround then rebuilds the rotation
 * matrices, resolves ground contact and recomputes the air data that the next Integrate reads.
 */
#include "flight/flight_model.h"

#include <cmath>
#include <cstring>

#include "flight/flight_env.h"
#include "flight/flight_math.h"
#include "flight/instruments.h"
#include "platform/sys/math_constants.h"

// Integrate's flight-path reference. Because it is global, both the constructor and Init reset it.
double g_PitchRef = 0.0;

namespace {
using plat::kPi;

void SplitPosition(double v, double* pInt, double* pFrac) {
    const double n = std::trunc(v);
    *pInt = n;
    *pFrac = v - n;
}
}  // namespace

CFlightModel::CFlightModel()
    : m_bValid(0), m_dPos{}, m_dPosInt{}, m_dPosFrac{}, m_dAtt{}, m_mBodyToWorld{}, m_mWorldToBody{},
      m_dVel{}, m_dAcc{}, m_dRate{}, m_dRateAcc{}, m_dTAS(0.0), m_dEAS(0.0), m_dGroundSpeed(0.0),
      m_dMach(0.0), m_dBodyVel{}, m_dAlpha(0.0), m_dBeta(0.0), m_bStall(0), m_bOnGround(0),
      m_iTouchdown(0), m_dWheelLoad(0.0), m_dCtl{}, m_dInput{}, m_dCtlCopy{}, m_dFail{},
      m_iFailState(0), m_iFailMask(0), m_dFailTimer(0.0), m_iAirState(0), m_dTempRatio(1.0),
      m_dPressRatio(1.0), m_dDensRatio(1.0), m_pInstruments(nullptr), m_Spec{}, m_dTime(0.0) {
    m_Engines.m_iCount = 1;
    // A new model flies the same whatever flew before it.
    g_PitchRef = 0.0;
}

CFlightModel::~CFlightModel() {}

void CFlightModel::OnGroundContact() {}

// Order matters here. ResetState points the engine set at this model and leaves one jet. LoadSpec
// then rebuilds the engines and contact points from the first table entry. UpdateGround derives
// the matrices, contact state and air data that the first Step's Integrate reads.
void CFlightModel::Init() {
    Release();
    m_bValid = 1;
    g_PitchRef = 0.0;
    ResetState();
    ResetFailures();
    LoadSpec(&g_PlaneSpecTable[0]);
    ResetControls(nullptr);
    UpdateGround();
}

void CFlightModel::Release() {
    if (m_bValid != 1) return;
    DetachLink();
    DetachInstruments();
    m_bValid = 0;
}

void CFlightModel::ResetState() {
    m_dTime = 0.0;
    m_iTouchdown = 0;
    m_iAirState = 0;
    for (int i = 0; i < CTL_COUNT; ++i) {
        m_dCtl[i] = 0.0;
        m_dInput[i] = 0.0;
        m_dCtlCopy[i] = 0.0;
        m_dFail[i] = 0.0;
    }
    m_Engines.m_pOwner = this;
    m_Engines.Clear();
    m_Engines.Append(kEngineJet);
}

void CFlightModel::ResetFailures() {
    m_iFailState = 0;
    m_iFailMask = 0;
    m_dFailTimer = 999.0;
}

void CFlightModel::LoadSpec(const CPlaneSpec* pSpec) {
    if (!pSpec) return;
    m_Spec = *pSpec;
    std::memcpy(m_Gear.m_dPoints, m_Spec.dContact, sizeof(m_Gear.m_dPoints));
    // Engines come from the spec's type list, up to the first type 0 or four entries. e is taken
    // before Append resets that record, so the gauge values can be restored for propellers.
    m_Engines.m_iCount = 0;
    for (int i = 0; i < 4; ++i) {
        const int type = m_Spec.iEngineType[i];
        if (type == 0) break;
        if (m_Engines.m_iCount >= CEngineSet::kMaxEngines) break;
        CEngine& e = m_Engines.m_Engine[m_Engines.m_iCount];
        // A propeller record keeps its (unused) gauge values.
        const double pressRatio = e.dPressRatio, absSpool = e.dAbsSpool;
        m_Engines.Append(type);
        if (type == kEnginePropeller) {
            e.dPressRatio = pressRatio;
            e.dAbsSpool = absSpool;
        }
    }
    // Angles arrive in degrees and are converted once here; Integrate treats them as radians.
    m_Spec.dAlphaStall = m_Spec.dAlphaStall * kPi * (1.0 / 180.0);
    m_Spec.dAlphaZero = m_Spec.dAlphaZero * kPi * (1.0 / 180.0);
    m_Spec.dAlphaMin = m_Spec.dAlphaMin * kPi * (1.0 / 180.0);
    m_Spec.dAlphaEnd = m_Spec.dAlphaEnd * kPi * (1.0 / 180.0);
    m_Spec.dBetaMax = m_Spec.dBetaMax * kPi * (1.0 / 180.0);
}

int CFlightModel::AttachInstruments(RAF_Instruments* pInstruments) {
    if (!pInstruments) return 0;
    DetachInstruments();
    pInstruments->Attach(this);
    m_pInstruments = pInstruments;
    return 1;
}

RAF_Instruments* CFlightModel::DetachInstruments() {
    if (m_pInstruments && m_pInstruments->Detach() != nullptr) return m_pInstruments;
    return nullptr;
}

void CFlightModel::SetInput(int channel, double value, int engine) {
    // While the hold flag is set, every input is dropped, so the hold's own control values stand.
    if (m_pInstruments && (m_pInstruments->m_LimitMon.m_iFlags & CLimitMonitor::FLAG_HOLD)) return;
    switch (channel) {
        case INPUT_THROTTLE:
        case INPUT_ENGINE_RUN:
            // Only the aircraft's own engines can be addressed.
            if (engine < 0 || engine >= m_Engines.m_iCount || engine >= CEngineSet::kMaxEngines) return;
            if (channel == INPUT_THROTTLE) {
                m_dInput[CTL_THROTTLE0 + engine] = value;
            } else if (value != 0.0) {
                m_Engines.m_Engine[engine].iFlags |= CEngine::kRunning;
            } else {
                m_Engines.m_Engine[engine].iFlags &= ~CEngine::kRunning;
            }
            return;
        case INPUT_AILERON: m_dInput[CTL_AILERON] = value; return;
        case INPUT_ELEVATOR: m_dInput[CTL_ELEVATOR] = value; return;
        case INPUT_RUDDER: m_dInput[CTL_RUDDER] = value; return;
        case INPUT_FLAPS: m_dInput[CTL_FLAPS] = value; return;
        case INPUT_GEAR: m_dInput[CTL_GEAR] = value; return;
        case INPUT_SPOILER: m_dInput[CTL_SPOILER] = value; return;
        case INPUT_PITCH_TRIM: m_dInput[CTL_PITCH_TRIM] = value; return;
        case INPUT_NOSE_WHEEL: m_dInput[CTL_NOSE_WHEEL] = value; return;
        case INPUT_BRAKE: m_dInput[CTL_BRAKE] = value; return;
        case INPUT_PARKING_BRAKE: m_dInput[CTL_PARKING_BRAKE] = value; return;
        default: return;
    }
}

void CFlightModel::Step(double dt) {
    if (!m_bValid) return;
    g_SimTime += dt;
    // Integrate adds its forces on top of these zeros. Gravity is added only afterwards, so
    // Integrate and IntegrateGround see acceleration without gravity.
    for (int i = 0; i < 3; ++i) {
        m_dAcc[i] = 0.0;
        m_dRateAcc[i] = 0.0;
    }
    m_dTime += dt;

    Integrate(dt);
    for (int i = 0; i < 3; ++i) m_dAcc[i] += g_Gravity[i];

    // Position: whole metres plus a fraction, each step adding to the fraction only.
    for (int i = 0; i < 3; ++i) {
        // Position moves with the velocity from before this step's change, and the attitude with
        // the old rates. Whole metres move out of the fraction: 0.9 plus 0.25 gives 1.15, so 1
        // goes to the integer part and 0.15 stays.
        const double d = m_dVel[i] * dt;
        const double s = m_dPosFrac[i] + d;
        const double n = std::trunc(s);
        m_dPosFrac[i] = s - n;
        m_dPosInt[i] += n;
    }
    for (int i = 0; i < 3; ++i) m_dPos[i] = m_dPosFrac[i] + m_dPosInt[i];

    for (int i = 0; i < 3; ++i) m_dVel[i] += m_dAcc[i] * dt;
    EulerRates(m_dAtt, m_dRate[0], m_dRate[1], m_dRate[2], dt);
    for (int i = 0; i < 3; ++i) m_dRate[i] += m_dRateAcc[i] * dt;

    // Runs after integration, so the next Integrate sees matrices, contact state and air data for
    // the new attitude and position.
    UpdateGround();
    if (m_pInstruments) m_pInstruments->Update(dt);
}

void CFlightModel::UpdateGround() {
    WrapAngles(m_dAtt, 0);
    EulerToMatrix(m_dAtt, m_mBodyToWorld);
    TransposeMat3(m_mBodyToWorld, m_mWorldToBody);
    m_dWheelLoad = 0.0;
    m_bOnGround = 0;
    m_Gear.Update(m_mBodyToWorld, m_Spec.dGearDrop * m_dCtl[CTL_GEAR]);

    // h is the lowest contact point's height above the ground. If no point lies below the
    // reference, m_dLowest is zero and h is the reference height itself.
    const double h = m_Gear.m_dLowest[2] - g_GroundHeight + m_dPos[2];
    if (h > 0.01) {
        // Rising above 1 m marks the model as having flown, and the next contact turns state 1
        // into 2.
        if (h > 1.0) m_iAirState = 1;
        UpdateAtmosphere();
        return;
    }
    m_dWheelLoad = -h;
    if (m_iAirState == 1) m_iAirState = 2;
    // On contact the aircraft is lifted so its lowest point sits at ground height, and the integer
    // and fraction parts are re-split from the new height.
    m_dPos[2] = g_GroundHeight - m_Gear.m_dLowest[2];
    SplitPosition(m_dPos[2], &m_dPosInt[2], &m_dPosFrac[2]);
    m_bOnGround = 1;
    OnGroundContact();
    UpdateAtmosphere();
}

void CFlightModel::UpdateAtmosphere() {
    double b[3];
    MulMat3Vec3(m_mWorldToBody, m_dVel, b);
    m_dBodyVel[0] = b[0];
    m_dBodyVel[1] = b[1];
    m_dBodyVel[2] = -b[2];

    const double z = m_dPos[2];
    m_dTempRatio = g_TempRatioCurve.Value(z) + (g_AtmosFactor[0] - 1.0);
    m_dPressRatio = g_PressRatioCurve.Value(z) * g_AtmosFactor[1];
    m_dDensRatio = g_DensRatioCurve.Value(z) * g_AtmosFactor[2];
    // Above the table the extrapolated density turns negative: no air there.
    if (!(m_dDensRatio >= 0.0)) m_dDensRatio = 0.0;

    double w[3];
    MulMat3Vec3(m_mWorldToBody, g_WindVec, w);

    // Near the ground and slow, the wind fades out (the speeds compared as they stand).
    const double h = m_Gear.m_dLowest[2] - g_GroundHeight + m_dPos[2];
    const double vs = m_Spec.dStallSpeed;
    // m_dTAS here is the value from the previous call, since it is only recomputed below.
    if (h <= 0.5 && m_dTAS < vs) {
        if (m_dTAS > 2.572) {
            const double r = m_dTAS / vs;
            const double k = r * r;
            for (double& c : w) c *= k;
        } else {
            w[0] = w[1] = w[2] = 0.0;
        }
    }

    double p = 0.0;
    // alpha is the angle in the x/vertical plane of the body air vector. beta is the angle of the
    // lateral component against that plane's length, and the full length of the vector becomes the
    // TAS.
    m_dAlpha = AngleOf(b[0] + w[0], -b[2] - w[2], &p);
    m_dBeta = AngleOf(p, b[1] + w[1], &m_dTAS);
    AngleOf(m_dVel[0], m_dVel[1], &m_dGroundSpeed);
    m_dEAS = std::sqrt(m_dDensRatio) * m_dTAS;
    // The speed of sound falls with the temperature ratio: 340.429 m/s at ratio 1, and at the
    // 11000 m ratio of 0.75187 about 340.429 - 0.24813 * 288.16 * 0.6 = 297.5 m/s.
    m_dMach = m_dTAS / ((m_dTempRatio - 1.0) * 288.16 * 0.6 + 340.429);
}

void CFlightModel::SmoothControls() {
    // The first two copied controls move at most 0.002 per call toward m_dCtl, whatever the time
    // step. The rest are copied directly.
    double prev[2] = {m_dCtlCopy[0], m_dCtlCopy[1]};
    for (int i = 0; i < CTL_COUNT; ++i) m_dCtlCopy[i] = m_dCtl[i];
    for (int i = 0; i < 2; ++i) {
        double v = prev[i];
        const double target = m_dCtl[i];
        if (v < target) {
            v += 0.002;
            if (v > target) v = target;
        } else if (v > target) {
            v -= 0.002;
            if (v < target) v = target;
        }
        m_dCtlCopy[i] = v;
    }
}
