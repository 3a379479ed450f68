// The one global game environment shared by scenes and game objects, and the settings of
// the coming or current flight.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/input/key_bind.h"
#include "engine/util/vec.h"
#include "records/plane_state.h"

// Settings of one flight. A copy heads every replay file, so its stored form (672 bytes,
// little-endian) is fixed; see Serialize.
class CFlightStat {
public:
    static constexpr size_t kStoredSize = 672;

    int iPlayMode = 0;     // 1 career lesson, 2 free flight, 4 replay, 5 practice, 6 demo
    int iFlightKind = 0;   // 1 career lesson, 2 free flight, 5 practice lesson
    int iLessonNo = 0;
    int iInstructor = 0;   // 0 male, 1 female
    int iPlaneType = 0;    // 0..14
    int iLocation = 0;     // start airfield 0..4 of a free flight
    CVec3 vStartPos;       // world metres
    CVec3 vStartDir;       // x = heading in degrees
    float fGroundLevel = 0.0f;
    int iTimeOfDay = 1;    // 0..3, 3 = night
    int iSpare040 = 0;
    int iBgmNo = 0;        // music track 0..12
    int iCloudLevel = 0;   // 0..11
    CVec3 vWind;           // set by SetWind; y always 0
    float fWindDir = 0.0f;
    float fWindSpeed = 0.0f;
    int bInitControls = 0;
    int bEngineOn = 0;
    float fThrottle = 0.0f;
    int bGearUp = 0;
    int iFlapPos = 0;
    int bAirStart = 0;
    int iSpare07C = 0;
    CPlaneState StartState;  // the full aircraft state of an airborne start
    int iReturnScene = -1;
    // The weather choice of the flight (lessons and the free-flight set-up write it; the stored
    // form has no place for it).
    int iWeatherSel = 0;

    void SetPlayMode(int mode) { iPlayMode = mode; }
    int GetPlayMode() const { return iPlayMode; }
    void SetFlightKind(int kind) { iFlightKind = kind; }
    int IsReplay() const { return iPlayMode == 4 ? 1 : 0; }
    int IsDemo() const { return iPlayMode == 6 ? 1 : 0; }
    int IsPlayback() const { return (iPlayMode == 4 || iPlayMode == 6) ? 1 : 0; }
    int IsCareerLesson() const { return iFlightKind == 1 ? 1 : 0; }
    int IsPracticeLesson() const { return iFlightKind == 5 ? 1 : 0; }
    int IsLesson() const { return (iFlightKind == 1 || iFlightKind == 5) ? 1 : 0; }
    int IsFreeFlight() const { return iFlightKind == 2 ? 1 : 0; }
    void SetWind(float directionDeg, float speed);
    void GetWind(float* x, float* y, float* z) const;

    // The stored form: out receives exactly kStoredSize bytes (reserved words written as 0).
    void Serialize(uint8_t* out) const;
    // Reads the stored form (kStoredSize bytes); the reserved words are ignored. False, and
    // nothing changed, when the start state is refused (see CPlaneState::Deserialize).
    bool Deserialize(const uint8_t* in);
    // True when every value used as an index lies in its range (plane type, airfield, time of
    // day, music, cloud level, lesson number).
    bool HasValidIndices() const;
};

// Stored offsets of the flight settings.
namespace flight_stat_layout {
constexpr size_t iPlayMode = 0x000, iFlightKind = 0x004, iLessonNo = 0x008, iInstructor = 0x00C;
constexpr size_t iPlaneType = 0x010, iLocation = 0x014, reserved018 = 0x018, vStartPos = 0x01C;
constexpr size_t reserved028 = 0x028, vStartDir = 0x02C, fGroundLevel = 0x038, iTimeOfDay = 0x03C;
constexpr size_t iSpare040 = 0x040, iBgmNo = 0x044, iCloudLevel = 0x048, reserved04C = 0x04C;
constexpr size_t vWind = 0x050, fWindDir = 0x05C, fWindSpeed = 0x060, bInitControls = 0x064;
constexpr size_t bEngineOn = 0x068, fThrottle = 0x06C, bGearUp = 0x070, iFlapPos = 0x074;
constexpr size_t bAirStart = 0x078, iSpare07C = 0x07C, StartState = 0x080, iReturnScene = 0x298;
constexpr size_t reserved29C = 0x29C;
}  // namespace flight_stat_layout

class CGameEnv {
public:
    int bPause = 0;
    int iPadIndex = 0;
    CVec3 vSunPos;
    CVec3 vLightDir;
    float fLightColor[3] = {0.0f, 0.0f, 0.0f};
    float fFogColor[3] = {0.0f, 0.0f, 0.0f};
    int bDrawClouds = 0;
    int bCloudBlend = 0;
    int iFadeSpeed = 0;
    int iStartMode = 0;
    int iScore = 0;
    int bScenarioAbort = 0;
    int bFlightQuit = 0;
    int iFlightMinutes = 0;
    int iFlightSeconds = 0;
    int bReplayStoreFull = 0;  // set and cleared by the main menu, read by the save screen
    CFlightStat FlightStat;
    CKeyBindTable KeyBind;

    // Start values given by the application at start-up.
    void SetDefaults();
};

extern CGameEnv g_GameEnv;
