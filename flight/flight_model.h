// The double-precision flight-dynamics model of one aircraft.
//
// World axes: x north, y east, z up (m). Body axes: x forward, y right wing, z up.
// Attitude m_dAtt: [0] yaw (0 north, pi/2 east), [1] pitch (nose up), [2] bank (right wing
// down), radians. The model works per unit mass: forces are accelerations (m/s^2) and
// moments angular accelerations (rad/s^2).
#pragma once
#include "flight/engines.h"
#include "flight/plane_spec.h"

class RAF_Instruments;
struct CPlaneState;
struct CGeoPos;

// Slots of the three control blocks and of the failure values.
enum {
    CTL_THROTTLE0 = 0,      // 0..3 throttle of engines 0..3, -1..1 (negative: reverse)
    CTL_AILERON = 4,
    CTL_ELEVATOR = 5,
    CTL_RUDDER = 6,
    CTL_GEAR = 7,           // 0 up .. 1 down
    CTL_FLAPS = 8,
    CTL_SPOILER = 9,
    CTL_PITCH_TRIM = 10,
    CTL_RUDDER_TRIM = 12,
    CTL_NOSE_WHEEL = 13,
    CTL_BRAKE = 14,
    CTL_PARKING_BRAKE = 15,
    CTL_SLOT17 = 17,
    CTL_YAW_COORD = 18,
    CTL_COUNT = 19,
};

// SetInput channels.
enum {
    INPUT_THROTTLE = 1,
    INPUT_AILERON = 2,
    INPUT_ELEVATOR = 3,
    INPUT_RUDDER = 4,
    INPUT_FLAPS = 5,
    INPUT_GEAR = 6,
    INPUT_SPOILER = 7,
    INPUT_PITCH_TRIM = 8,
    INPUT_NOSE_WHEEL = 9,
    INPUT_BRAKE = 10,
    INPUT_PARKING_BRAKE = 11,
    INPUT_ENGINE_RUN = 12,
};

// Flight-path angle the elevator hold returns to; shared by every model.
extern double g_PitchRef;

class CFlightModel {
public:
    CFlightModel();
    virtual ~CFlightModel();
    virtual void ResetControls(CFlightModel* pModel) = 0;
    virtual void DetachLink() = 0;
    virtual void Integrate(double dt);
    virtual void UpdateAtmosphere();
    virtual void OnGroundContact();

    void Init();
    void Release();
    void ResetState();
    void ResetFailures();
    void LoadSpec(const CPlaneSpec* pSpec);
    int AttachInstruments(RAF_Instruments* pInstruments);
    RAF_Instruments* DetachInstruments();
    void SetInput(int channel, double value, int engine);
    void Step(double dt);
    void UpdateGround();
    void SmoothControls();

    // The packed state record (position as geographic minutes and seconds).
    void GetGeoPosition(CGeoPos* pOut) const;
    void GetState(CPlaneState* pOut) const;
    void SetState(const CPlaneState* pState, int bKeepControls);

    int m_bValid;
    double m_dPos[3];
    double m_dPosInt[3];
    double m_dPosFrac[3];
    double m_dAtt[3];
    double m_mBodyToWorld[3][3];
    double m_mWorldToBody[3][3];
    double m_dVel[3];
    double m_dAcc[3];
    double m_dRate[3];
    double m_dRateAcc[3];
    double m_dTAS;
    double m_dEAS;
    double m_dGroundSpeed;
    double m_dMach;
    double m_dBodyVel[3];
    double m_dAlpha;
    double m_dBeta;
    int m_bStall;
    int m_bOnGround;
    int m_iTouchdown;       // 0 none, 1 soft, 2 firm, 3 crash
    double m_dWheelLoad;
    double m_dCtl[CTL_COUNT];
    double m_dInput[CTL_COUNT];
    double m_dCtlCopy[CTL_COUNT];
    double m_dFail[CTL_COUNT];
    int m_iFailState;
    int m_iFailMask;
    double m_dFailTimer;
    int m_iAirState;        // 0 on the ground since the reset, 1 airborne, 2 landed since
    double m_dTempRatio;
    double m_dPressRatio;
    double m_dDensRatio;
    CGearSet m_Gear;
    CEngineSet m_Engines;
    RAF_Instruments* m_pInstruments;
    CPlaneSpec m_Spec;
    double m_dTime;

protected:
    // The ground block at the end of Integrate.
    void IntegrateGround(double dt);

private:
    CFlightModel(const CFlightModel&) = delete;
    CFlightModel& operator=(const CFlightModel&) = delete;
};
