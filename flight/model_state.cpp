// The flight model's state as the packed record of start states and replay key frames.
#include "flight/flight_model.h"

#include <cmath>
#include <cstring>

#include "records/plane_state.h"

void CFlightModel::GetGeoPosition(CGeoPos* pOut) const { XYZToGeo(m_dPos, pOut); }

void CFlightModel::GetState(CPlaneState* s) const {
    XYZToGeo(m_dPos, &s->Pos);
    for (int i = 0; i < 3; ++i) {
        s->dAtt[i] = m_dAtt[i];
        s->dVel[i] = m_dVel[i];
        s->dAcc[i] = m_dAcc[i];
        s->dRate[i] = m_dRate[i];
        s->dRateAcc[i] = m_dRateAcc[i];
    }
    // The count is always written as 4 and all four engine slots are copied, whatever m_Engines
    // holds.
    s->iEngineCount = 4;
    s->iPad = 0;
    for (int i = 0; i < 4; ++i) s->Engines[i] = m_Engines.m_Engine[i];
}

void CFlightModel::SetState(const CPlaneState* s, int bKeepControls) {
    if (!s) return;
    // Saved before ResetState so that, with bKeepControls set, the pilot's controls can be put
    // back afterwards.
    double ctl[CTL_COUNT], input[CTL_COUNT], copy[CTL_COUNT];
    std::memcpy(ctl, m_dCtl, sizeof(ctl));
    std::memcpy(input, m_dInput, sizeof(input));
    std::memcpy(copy, m_dCtlCopy, sizeof(copy));

    // The engine list is rebuilt with the count it had before the reset, every slot a jet; the
    // record's engine values then overwrite the first k slots.
    const int n = m_Engines.m_iCount;
    ResetState();
    m_Engines.m_iCount = 0;
    for (int i = 0; i < n && i < CEngineSet::kMaxEngines; ++i) m_Engines.Append(kEngineJet);

    double xyz[3];
    GeoToXYZ(&s->Pos, xyz);
    for (int i = 0; i < 3; ++i) {
        m_dPos[i] = xyz[i];
        // Truncation splits toward zero: -12.75 gives an integer part of -12 and a fraction of
        // -0.75.
        m_dPosInt[i] = std::trunc(xyz[i]);
        m_dPosFrac[i] = xyz[i] - m_dPosInt[i];
        m_dAtt[i] = s->dAtt[i];
        m_dVel[i] = s->dVel[i];
        m_dAcc[i] = s->dAcc[i];
        m_dRate[i] = s->dRate[i];
        m_dRateAcc[i] = s->dRateAcc[i];
    }
    // A stored count above 4 (or below 0) is not trusted.
    int k = s->iEngineCount;
    if (k < 0) k = 0;
    if (k > CEngineSet::kMaxEngines) k = CEngineSet::kMaxEngines;
    for (int i = 0; i < k; ++i) m_Engines.m_Engine[i] = s->Engines[i];

    if (bKeepControls) {
        std::memcpy(m_dCtl, ctl, sizeof(ctl));
        std::memcpy(m_dInput, input, sizeof(input));
        std::memcpy(m_dCtlCopy, copy, sizeof(copy));
    }
}
