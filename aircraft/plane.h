// The aircraft the player flies: its frame chain, flight model and instruments, control state,
// sounds, exterior model and instrument panel. The lessons, the world, the panel and the
// flight scene reach the current one through g_pMyPlane.
//
// The default member values are the state right after construction; the constructor itself,
// which also points g_pMyPlane at the new aircraft, comes with the aircraft's operations.
#pragma once
#include "aircraft/plane_sound.h"
#include "engine/util/matrix.h"
#include "engine/util/vec.h"
#include "flight/control_state.h"
#include "panel/inst_panel.h"

class CNamedFrame;
class CPlaneFlightModel;
class RAF_Instruments;
class CPlaneModel;
class CGeomMan;
class CGeomManEntry;
class CPlaneState;

class CObjPlane {
public:
    // Start values, stored for the next CreateFlightModel (degrees for the angles).
    void SetStartPos(float x, float y, float z);
    void SetStartAttitude(float heading, float pitch, float bank);
    // Builds the frames, flight model, panel, sounds and exterior model of the kind. 1.
    int LoadModel(int kind);
    int CreateFlightModel();
    int RecreateFlightModel();
    void GetPosition(float* x, float* y, float* z) const {
        *x = m_vPos.x;
        *y = m_vPos.y;
        *z = m_vPos.z;
    }
    // lock != 0: commands locked out, and the brake held while value != 0.
    void SetControlLock(int lock, int value);
    CGeomManEntry* FindModel(CGeomMan* man, const char* name);
    int DrawParts();
    static int SavePlaneState(CPlaneState* out);
    static void LoadPlaneState(const CPlaneState* in);

    CNamedFrame* m_pTurnFrame = nullptr;    // turned 180 degrees about the vertical axis
    CNamedFrame* m_pInnerFrame = nullptr;   // innermost; its world matrix is read back each frame
    CNamedFrame* m_pFrame4 = nullptr;
    CNamedFrame* m_pFrame3 = nullptr;
    CNamedFrame* m_pRootFrame = nullptr;    // owns the chain
    int m_bControlLock = 0;
    int m_bLockBrake = 0;
    int m_iThrottleIdle = 0;                // idle-and-reverse gesture state 0..5
    int m_iPlaneType = 0;                   // aircraft kind 0..14
    int m_bHasSpoiler = 0;
    int m_bHasReverser = 0;
    int m_bRetractableGear = 0;
    CVec3 m_vStartPos;                      // world axes
    float m_fHeading = 0.0f, m_fPitch = 0.0f, m_fBank = 0.0f;   // start attitude, degrees
    float m_fGroundLevel = 0.0f;
    CVec3 m_vPos;                           // world axes: x east, y up, z north (m)
    CVec3 m_vForward;                       // nose direction
    CPlaneFlightModel* m_pFlightModel = nullptr;   // owned
    RAF_Instruments* m_pInstruments = nullptr;     // owned
    CPlaneSound m_Sound[12];
    CMatrix m_matWorld;
    CMatrix m_matWorldCopy;
    CControlState m_ControlState;
    int m_iAnim[49] = {};
    float m_fGearRetract = 1.0f;            // 0 down and locked .. 1 up
    int m_iGearLever = 0;                   // 0 down, 1 moving down, 2 up, 3 moving up
    float m_fFlaps = 0.0f;
    int m_iFlapLever = 0;                   // 0, 2, 4, 6 at the detents; odd while moving
    float m_fFlapStep = 0.0f;
    float m_fYawTarget = 0.0f, m_fRollTarget = 0.0f, m_fPitchTarget = 0.0f;
    CInstPanel m_InstPanel;
    CPlaneModel* m_pModel = nullptr;        // owned
};

extern CObjPlane* g_pMyPlane;
