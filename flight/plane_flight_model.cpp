/*
 * Fills in CFlightModel's two abstract hooks for the aircraft's own model. ResetControls also
 * zeroes the global g_WindVec, which affects everything that reads it.
 */
#include "flight/plane_flight_model.h"

#include "flight/flight_env.h"

void CPlaneFlightModel::ResetControls(CFlightModel*) {
    m_pInstruments = nullptr;
    SetInput(INPUT_AILERON, 0.0, 0);
    SetInput(INPUT_RUDDER, 0.0, 0);
    SetInput(INPUT_ELEVATOR, 0.0, 0);
    SetInput(INPUT_THROTTLE, 0.0, 0);
    SetInput(INPUT_BRAKE, 1.0, 0);
    m_dPos[0] = 0.0;
    m_dPos[1] = 0.0;
    m_dPos[2] = -20.0;
    m_dAtt[0] = m_dAtt[1] = m_dAtt[2] = 0.0;
    m_dVel[0] = 0.0;
    g_WindVec[0] = g_WindVec[1] = g_WindVec[2] = 0.0;
}

void CPlaneFlightModel::DetachLink() { DetachInstruments(); }
