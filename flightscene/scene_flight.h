// The scene every flight is flown in: a lesson, a free flight, a replay or the title's demo.
// It builds the world objects and the player's aircraft, runs the flight from the fade-in to
// the hand-over to the next scene, books the flight time and owns the flight's shared state.
#pragma once
#include <cstdint>

#include "engine/obj/obj.h"
#include "engine/util/vec.h"
#include "flightscene/flight_input.h"
#include "state/game_env.h"

class CLessonSlots;
class CObjMyShip;
class CSpriteItem;
class CFlightPanel;

// The creation record of a flight, made with new by the screen that starts it; the flight
// scene deletes it.
struct CFlightStartRec {
    CFlightStat* pFlightStat = &g_GameEnv.FlightStat;
    int iPlayMode = 1;
    int iPlaneType = 0;     // written by the builders, not read by the flight scene
    int iReturnScene = 0;   // 0: the next scene by the kind of flight
    int iUnused[2] = {0, 0};
    CVec3 vUnused[3];
};

// The end-of-flight request and the flight's music file.
struct FlightEndRec {
    int bEndRequest = 0;
    char szBgmName[64] = {};
};

// One row of the tower-camera table: the area point at the centre of the trigger zone, the area
// point the camera stands on, and the zone's horizontal radius in metres.
struct CameraPointRec {
    char szZone[12];
    char szCamera[12];
    float fRadius;
};
constexpr int kCameraPointRows = 55;
// The rows in order, ended by a row whose zone name is empty.
extern const CameraPointRec g_CameraPointTable[kCameraPointRows + 1];

// A tower camera resolved to world positions.
struct TowerCameraRec {
    float fRadius = 0.0f;
    CVec3 vZone;
    CVec3 vCamera;
};

class CObjSceneFlight;
extern CObjSceneFlight* g_pSceneFlight;
extern int g_iCheckPoint;      // lesson part counter
extern int g_bRestartReq;      // restart the lesson at the current part
extern FlightEndRec g_FlightEnd;
extern int g_bBgmRequest;      // start the flight music when it is not playing
extern int g_bShipResetReq;    // the player's aircraft resets itself at its next update
extern int g_bShipRewindReq;   // ... rewinding the replay instead of building a new model
extern int g_bFlightLeave;     // 1: the flight is being left; 0: it ended by itself

// The music file of a track number (0..12); track 0 for a number outside the table.
const char* FlightMusicName(int bgmNo);

// The free-flight start of an airfield and aircraft type.
struct FreeFlightStart {
    CVec3 vPos;
    float fHeading;
    float fGroundLevel;
};
FreeFlightStart GetFreeFlightStart(int location, int planeType);

// The aircraft group of the flight-time totals: 0 light singles (and unknown types), 1 light
// twins and turboprops, 2 jets.
int FlightTimeGroup(int planeType);

class CObjSceneFlight : public CObjDyn {
public:
    static constexpr int kMaxChildren = 256;
    static constexpr int kMaxCameras = 64;

    // pParam: a CFlightStartRec made with new (deleted here), or null.
    explicit CObjSceneFlight(void* pParam = nullptr);
    ~CObjSceneFlight() override;

    int Create() override;
    int GetInput(CCommandList* pList) override;
    int UpdateProc() override;
    int AddRender() override;
    int Render() override;

    // The overlay sprites: the dimming, the demo mark, the pause window and the sliding panel.
    int InitSprites();
    int MapKeyboard1(int iPlayer, CCommandList* pScene, CCommandList* pShip);
    int MapKeyboard2(int iPlayer, CCommandList* pScene, CCommandList* pShip);
    int MapGamepad(int iPlayer, CCommandList* pScene, CCommandList* pShip);
    int MapJoystick(int iPlayer, CCommandList* pScene, CCommandList* pShip);
    float ReadJoystickAxis(int iItem, int bHeld);

    int CreateScenario();
    int SetFlightInit();

    // The tower cameras: the list from the area points, and the choice for the aircraft's place.
    int BuildCameraList();
    int ChooseTowerCamera();

    // The flight-time clock in 100-ns units: monotonic, so that a change of the wall clock
    // cannot book time that was not flown.
    static int64_t ClockNow();
    void StopFlightClock();
    void StartFlightClock();

    int m_iState = 0;
    int m_iWait = 0;
    int m_bInputOn = 1;
    int m_bTimerOn = 0;
    int64_t m_ftStart = 0;
    int64_t m_ftNow = 0;
    int64_t m_ftFlight = 0;
    int m_iLimitCount = 0;
    int m_bDemoEnd = 0;
    int m_bShowPanel = 0;
    CFlightStat* m_pFlightStat = nullptr;
    int m_iPlaneType = 0;
    int m_iPlayMode = 1;
    int m_iReturnScene = 0;
    CLessonSlots* m_pScenario = nullptr;        // owned
    CLessonSlots* m_pScenarioReplay = nullptr;  // owned
    int m_iCheckPoint = 0;
    CSpriteItem* m_pReplayMark = nullptr;
    CObjMyShip* m_pMyShip = nullptr;            // owned by the object manager
    int m_ChildSeq[kMaxChildren] = {};
    int m_iChildCount = 0;
    CSpriteItem* m_pDimSprite = nullptr;
    int m_bFrozen = 0;
    CFlightPanel* m_pFlightPanel = nullptr;
    int m_bPaused = 0;
    CSpriteItem* m_pPauseSprite[16] = {};
    CSpriteItem* m_pCautionSprite[2] = {};
    // The keys and controller of the flight (it keeps the buttons' last edge reads).
    CFlightInputMap m_Input;
    int m_iCamera = -1;
    int m_iCameraCount = 0;
    TowerCameraRec m_Camera[kMaxCameras];
    float m_fZoom = 0.0f;
    float m_fNear = 1.0f;
    float m_fFar = 200000.0f;
    int m_bProjDone = 0;
    // The id of the scene made at the hand-over (0 until then).
    int m_iNextScene = 0;

private:
    void ResetResources();
    // Registers an object of the flight; one that cannot be registered is deleted (0).
    int AddChild(CObj* obj);
    void StepFlight();
    void Resume();
    void PauseStreams();
    void ResumeStreams();
    void BookFlight();
    int NextSceneId() const;
};
