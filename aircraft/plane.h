// The aircraft the player flies: its frame chain, flight model and instruments, control state,
// sounds, exterior model and instrument panel. The lessons and the flight scene reach the
// current one through g_pMyPlane; the world drawing and the panel, below this module, read it
// through their own small interfaces, which the aircraft fills.
#pragma once
#include <cstdint>
#include <optional>

#include "aircraft/control_state.h"
#include "aircraft/plane_sound.h"
#include "engine/obj/obj.h"
#include "engine/util/matrix.h"
#include "engine/util/vec.h"
#include "flight/instruments.h"
#include "panel/inst_panel.h"
#include "panel/panel_aircraft.h"

class CNamedFrame;
class CObjPlane;
class CPlaneFlightModel;
class CPlaneModel;
class CGeomMan;
class CGeomManEntry;
struct CPlaneState;

constexpr int kPlaneKindCount = 15;
constexpr int kPlaneSoundCount = 12;
constexpr int kPlaneAnimSlots = 49;

// The six families the fifteen kinds share sounds, part animations and surface scales in.
enum PlaneFamily {
    FAMILY_NONE = -1,
    FAMILY_BONANZA = 0,
    FAMILY_SENECA,
    FAMILY_B747,
    FAMILY_CESSNA172,
    FAMILY_YS11,
    FAMILY_B777,
};

struct PlaneKindInfo {
    const char* szModel;        // exterior model file
    const char* szSpec;         // specification record
    int iPanelKind;             // 0 light aircraft, 1 jet
    int bSpoilerReverser;
    int bRetractableGear;
    int iFamily;
};

// The row of a kind, or null outside 0..14.
const PlaneKindInfo* GetPlaneKindInfo(int kind);
int GetPlaneFamily(int kind);

// The family's part-animation files (entry 0 first) and their count; null and 0 for none.
const char* const* GetPartAnimList(int family, int* count);

// A propeller or fan of a family: its entry in the part-animation list.
struct RotorList {
    int iCount;
    int bProps;
    int iEntries[4];
};
const RotorList* GetRotorList(int family);

// The part of the player-aircraft object (the flight scene's CObjMyShip, which derives from
// this) that the aircraft itself reads: the aircraft it flies and the camera eye of its views.
// g_pCameraShip is the instance that owns the camera; null when there is none.
class CObjMyShipBase : public CObjDyn {
public:
    CObjPlane* m_pPlane = nullptr;
    CVec3 m_vCamEye;
};
extern CObjMyShipBase* g_pCameraShip;

class CObjPlane final : public IPanelAircraft {
public:
    CObjPlane();
    ~CObjPlane();
    CObjPlane(const CObjPlane&) = delete;
    CObjPlane& operator=(const CObjPlane&) = delete;

    // Start values, stored for the next CreateFlightModel (degrees for the angles).
    void SetStartPos(float x, float y, float z);
    void SetStartAttitude(float heading, float pitch, float bank);
    // Builds the frames, flight model, panel, sounds and exterior model of the kind. 1.
    int LoadModel(int kind);
    int CreateFlightModel();
    int RecreateFlightModel();
    // One 1/30-s game step. 0 when a replay has run out of data, else 1.
    int Update();
    // One pilot input: a code and its 32-bit value (a float or an int by the code). 1.
    int Command(int code, uint32_t value);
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

    // Indicated airspeed (knots) and vertical speed (ft/min) of the instruments; 0 without them.
    float IndicatedAirspeed() const;
    float VerticalSpeedFpm() const;
    int IsAirborne() const;

    // What the panel reads as it draws.
    int PanelPlaneType() const override { return m_iPlaneType; }
    int PanelFlapLever() const override { return m_ControlState.GetFlapLever(); }
    float PanelSpoiler() const override { return m_ControlState.GetSpoiler(); }
    int PanelEnginesRunning() const override { return m_ControlState.AreEnginesRunning(); }
    int PanelEngineCut(int engine) const override { return m_ControlState.IsEngineCut(engine); }
    int PanelEngineCutBits() const override { return m_ControlState.GetEngineCutBits(); }
    int PanelReverserState() const override { return m_ControlState.GetReverserState(); }
    float PanelReverse() const override { return m_ControlState.GetReverse(); }
    const CPlaneFlightModel* PanelFlightModel() const override { return m_pFlightModel; }
    CVec3 PanelPosition() const override { return m_vPos; }
    CVec3 PanelForward() const override { return m_vForward; }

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
    // Held in place, so that a flight never runs without its instruments.
    std::optional<RAF_Instruments> m_Instruments;
    CPlaneSound m_Sound[kPlaneSoundCount];
    CMatrix m_matWorld;
    CMatrix m_matWorldCopy;
    CControlState m_ControlState;
    int m_iAnim[kPlaneAnimSlots] = {};
    float m_fGearRetract = 1.0f;            // 0 down and locked .. 1 up
    int m_iGearLever = 0;                   // 0 down, 1 moving down, 2 up, 3 moving up
    float m_fFlaps = 0.0f;
    int m_iFlapLever = 0;                   // 0, 2, 4, 6 at the detents; odd while moving
    float m_fFlapStep = 0.0f;
    float m_fYawTarget = 0.0f, m_fRollTarget = 0.0f, m_fPitchTarget = 0.0f;
    CInstPanel m_InstPanel;
    CPlaneModel* m_pModel = nullptr;        // owned

private:
    void SetUpSounds();
    void StepSounds(int paused);
    void StepAnimations();
    void StepRotors();
    void ThrustReverserCommand();
};

extern CObjPlane* g_pMyPlane;

// The aircraft position of the previous frame, for the direction of the engine sounds.
extern CVec3 g_vSoundPrevPos;
// Main-gear bogie tilts of the two jet families, kept between frames.
extern float g_fBogieTilt747;
extern float g_fBogieTilt777;

// A curve of a sound record at x: volume (1.0 = full) and pitch factor (1.0 = natural).
void EvaluateSoundCurve(const CPlaneSound& s, float x, float* volume, float* pitch);
