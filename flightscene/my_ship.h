// The player's aircraft as a game object: it owns the aircraft, puts it at the start of the
// flight, steps it with the frame's commands, watches the flight's limits, counts take-offs,
// landings and crashes, keeps the views and draws the aircraft.
#pragma once
#include "aircraft/plane.h"
#include "engine/util/vec.h"

class CSpriteItem;

// Object id of the player's aircraft.
constexpr int OBJID_MY_SHIP = 920;
// The size of the creation record; its first int is the aircraft kind.
constexpr int kMyShipRecordSize = 60;
// Pairs the command list holds: more than one step of flight input can send.
constexpr int kMyShipCommandCapacity = 128;

class CObjMyShip : public CObjMyShipBase {
public:
    // pParam: a block of kMyShipRecordSize bytes made with new uint8_t[] (freed here), or null.
    explicit CObjMyShip(void* pParam = nullptr);
    ~CObjMyShip() override;
    CObjMyShip(const CObjMyShip&) = delete;
    CObjMyShip& operator=(const CObjMyShip&) = delete;

    int Create() override;
    int UpdateProc() override;
    int AddRender() override;
    int Render() override;

    int Reset();
    int Command();
    int IsOnAirfield(float x, float y, float z) const;
    int UpdateCamera();

    // The views' tables by aircraft kind.
    static float DefaultCamDist(int kind);
    static float NearestCamDist(int kind);
    static CVec3 CockpitEye(int kind);
    static float ReferenceSize(int kind);

    int m_iPlaneKind = 0;
    int m_iCameraMode = 0;
    float m_fCamPitch = 0.0f;
    float m_fCamYaw = 0.0f;
    float m_fCamDist = 0.0f;
    int m_iLookInput = 0;
    int m_bTowerCam = 0;
    CVec3 m_vTowerCam;
    CVec3 m_vCamOffset;
    float m_fCamPitchPrev = 0.0f;
    float m_fCamYawPrev = 0.0f;
    int m_iTakeoffCount = 0;
    int m_iLandingCount = 0;
    float m_matPlane[16] = {};
    CSpriteItem* m_pAreaWarn = nullptr;
    CSpriteItem* m_pAltWarn = nullptr;
    int m_bPlaneDrawn = 0;

private:
    void EndFlight(bool countCrash);
    void NextView();
    void ViewCommand(int code, float value);
    int PanelLayout(bool cockpit) const;
    void SetPanelLayout(bool cockpit);
    CVec3 PlaceInWorld(const CVec3& p) const;
    void ChaseView(bool far, CVec3* eye, CVec3* target);
    void FlybyZoomStep(float D);
};

extern int g_iMyShipCount;
extern int g_iResetFrames;

// The fly-by and television views' state.
extern float g_fFlybyZoom;
extern float g_fFlybyDist;
extern float g_fFlybyLastDist;
extern CVec3 g_vFlybyPoint;
extern float g_fTowerZoomGoal;
