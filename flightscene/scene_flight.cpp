/*
 * Sets up and tears down a flight scene. The constructor takes the start record, points
 * g_pSceneFlight at itself and clears the flight's global flags; Create must follow, reloading the
 * shared textures and models, filling in a free flight's start, moving the replay header into or
 * out of the settings, checking restored settings and adding the child objects, the aircraft among
 * them. A lesson's scenario comes from function pointers in the lesson link, any of which may be
 * null. Time is read in 100 ns units, and flight time is added up between StartFlightClock and
 * StopFlightClock.
 */
#include "flightscene/scene_flight.h"

#include <cstring>
#include <new>

#include "aircraft/control_state.h"
#include "engine/graph/graph_man.h"
#include "engine/model/geom_man.h"
#include "engine/obj/obj_man.h"
#include "engine/sprite/sprite_man.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "flightscene/flight_panel.h"
#include "flightscene/lesson_link.h"
#include "flightscene/my_ship.h"
#include "platform/sys/clock.h"
#include "state/replay_data.h"
#include "worlddraw/cloud.h"
#include "worlddraw/sky.h"
#include "worlddraw/weather.h"
#include "worlddraw/world.h"

CObjSceneFlight* g_pSceneFlight = nullptr;
int g_iCheckPoint = 0;
int g_bRestartReq = 0;
FlightEndRec g_FlightEnd;
int g_bBgmRequest = 0;
int g_bShipResetReq = 0;
int g_bShipRewindReq = 0;
int g_bFlightLeave = 0;

namespace {

// Loaded again by ResetResources after every full unload, so they stay in memory across a reset.
const char* const kBaseTextures[] = {
    "number.dds",     "sea.dds",        "gurer.dds",      "ranwey.dds",     "envtest.tga",    "INST_PNL.tga",
    "env2.dds",       "smoke.dds",      "kumo_LV1_A.dds", "kumo_LV1_B.dds", "kumo_LV1_C.dds", "kumo_LV2_A.dds",
    "kumo_LV2_B.dds", "kumo_LV2_C.dds", "kumo_LV3_A.dds", "kumo_LV3_B.dds", "kumo_LV3_C.dds", "kumo_LV4_A.dds",
    "kumo_LV4_B.dds", "kumo_LV4_C.dds", "kumo_LV5_A.dds", "kumo_LV5_B.dds", "kumo_LV5_C.dds", "kumo_LV6_A.dds",
    "kumo_LV6_B.dds", "kumo_LV6_C.dds", "lens.dds"};
const char* const kBaseModels[] = {"000001.BSO", "372405.BSO", "372415.BSO", "372501.BSO", "372502.BSO", "372503.BSO",
                                   "372511.BSO", "372512.BSO", "372513.BSO", "372521.BSO", "372522.BSO", "372531.BSO",
                                   "372532.BSO", "372541.BSO", "372542.BSO", "362441.BSO", "362475.BSO"};
// Loaded by Create and unloaded by name in the destructor.
const char* const kFlightTextures[] = {"pause.dds", "INST_PNL.tga", "pause_r.dds", "flight01.dds", "caution.dds"};

// Indexed by FlightMusicName, which sends any number outside 0 to 12 to the first entry.
const char* const kMusicNames[13] = {
    "Media\\DATA\\001_BGM.sa", "Media\\DATA\\002_BGM.sa", "Media\\DATA\\003_BGM.sa", "Media\\DATA\\004_BGM.sa",
    "Media\\DATA\\005_BGM.sa", "Media\\DATA\\006_BGM.sa", "Media\\DATA\\007_BGM.sa", "Media\\DATA\\008_BGM.sa",
    "Media\\DATA\\009_BGM.sa", "Media\\DATA\\010_BGM.sa", "Media\\DATA\\011_BGM.sa", "Media\\DATA\\012_BGM.sa",
    "Media\\DATA\\013_BGM.sa"};

// Settings a replay or demo file brings are outside input: a value that would index past a table
// falls back to a default, with a log line.
void ValidateRestoredSettings(CFlightStat& fs) {
    // Each field lists its allowed range and the value put in its place; an iPlaneType of 20, for
    // example, is logged and becomes 3.
    struct Field {
        const char* name;
        int* value;
        int lo, hi, fallback;
    } fields[] = {{"iPlaneType", &fs.iPlaneType, 0, 14, 3},  {"iCloudLevel", &fs.iCloudLevel, 0, 11, 0},
                  {"iTimeOfDay", &fs.iTimeOfDay, 0, 3, 1},   {"iBgmNo", &fs.iBgmNo, 0, 12, 0},
                  {"iLocation", &fs.iLocation, 0, 4, 0}};
    for (Field& f : fields) {
        if (*f.value < f.lo || *f.value > f.hi) {
            DebugPrintf("*** CObjSceneFlight::Create() : replay setting %s = %d out of range, %d used. \n", f.name,
                        *f.value, f.fallback);
            *f.value = f.fallback;
        }
    }
}

}  // namespace

const char* FlightMusicName(int bgmNo) { return kMusicNames[(bgmNo >= 0 && bgmNo < 13) ? bgmNo : 0]; }

// Sorts plane types into groups 0, 1 and 2; types outside 0 to 14 land in group 0.
// GetFreeFlightStart's jet flag means group 2.
int FlightTimeGroup(int planeType) {
    switch (planeType) {
    case 1: case 4: case 7: case 10: case 12: case 13: return 1;
    case 2: case 5: case 8: case 11: case 14: return 2;
    default: return 0;
    }
}

// Chooses a start by location, then by plane group where that location has more than one; a
// location outside 0 to 4 returns its own point at once, before the type check.
FreeFlightStart GetFreeFlightStart(int location, int planeType) {
    const bool known = planeType >= 0 && planeType <= 14;
    const bool groupA = planeType == 0 || planeType == 3 || planeType == 6 || planeType == 9;
    const bool jet = FlightTimeGroup(planeType) == 2 && known;
    const FreeFlightStart other0 = {CVec3(39780.80f, 8.650005f, -246.2731f), 203.0f, 7.6f};
    FreeFlightStart s;
    switch (location) {
    case 0:
        s = jet ? FreeFlightStart{CVec3(39678.36f, 8.650005f, 399.8815f), 255.0f, 7.6f} : other0;
        break;
    case 1: s = {CVec3(55598.17f, 43.65f, -5228.589f), 219.0f, 42.6f}; break;
    case 2:
        s = groupA ? FreeFlightStart{CVec3(-4607.24f, 10.45001f, -21026.16f), 201.0f, 9.4f}
                   : FreeFlightStart{CVec3(-4609.46f, 14.70001f, -21031.14f), 201.0f, 9.4f};
        break;
    case 3:
        s = jet ? FreeFlightStart{CVec3(-56186.76f, 31.50001f, -54310.48f), 221.0f, 26.2f}
                : FreeFlightStart{CVec3(-56204.01f, 27.25001f, -54330.64f), 221.0f, 26.2f};
        break;
    case 4:
        if (groupA) s = {CVec3(-95020.85f, 14.15001f, -86113.45f), 202.0f, 13.1f};
        else if (jet) s = {CVec3(-95012.88f, 18.40001f, -86094.59f), 202.0f, 13.1f};
        else s = {CVec3(-95021.24f, 15.70001f, -86115.09f), 202.0f, 13.1f};
        break;
    default: return {CVec3(39843.70f, 0.0f, -202.7f), 360.0f, 7.6f};
    }
    // A type without a row takes airfield 0's point with the ground level of its airfield.
    if (!known) {
        // Location 1 with type 20, for example, gets airfield 0's point and heading with a ground
        // level of 42.6.
        const float ground = s.fGroundLevel;
        s = other0;
        s.fGroundLevel = ground;
    }
    return s;
}

// Counter ticks as 100 ns units: with 25 ticks at 10 a second, 2 * 10000000 + 5 * 10000000 / 10 =
// 25000000. A frequency of zero or less gives 0.
int64_t CObjSceneFlight::ClockNow() {
    plat::Clock& c = plat::GetClock();
    const int64_t ticks = c.Counter();
    const int64_t freq = c.Frequency();
    if (freq <= 0) return 0;
    // In two parts, so that a long-running counter cannot overflow the product.
    return (ticks / freq) * 10000000 + (ticks % freq) * 10000000 / freq;
}

CObjSceneFlight::CObjSceneFlight(void* pParam) {
    g_pSceneFlight = this;
    m_ftStart = m_ftNow = ClockNow();
    if (pParam != nullptr) {
        // The record is owned here and freed with delete, so it must come from new; its flight
        // stat pointer may be null.
        auto* rec = static_cast<CFlightStartRec*>(pParam);
        m_pFlightStat = rec->pFlightStat;
        m_iPlaneType = m_pFlightStat != nullptr ? m_pFlightStat->iPlaneType : 0;
        m_iPlayMode = rec->iPlayMode;
        m_iReturnScene = rec->iReturnScene;
        delete rec;
    }
    // Every flight flies the global settings; a missing record or pointer means those.
    if (m_pFlightStat == nullptr) m_pFlightStat = &g_GameEnv.FlightStat;
    // A new flight starts unpaused, with no pending restart, quit, music request, end request or
    // abort, and zero minutes.
    g_GameEnv.bPause = 0;
    g_bRestartReq = 0;
    g_GameEnv.bFlightQuit = 0;
    g_GameEnv.iFlightMinutes = 0;
    g_bBgmRequest = 0;
    g_FlightEnd.bEndRequest = 0;
    g_GameEnv.bScenarioAbort = 0;
    if (GetLessonLink().pfnSetCurrent != nullptr) GetLessonLink().pfnSetCurrent(nullptr);
}

CObjSceneFlight::~CObjSceneFlight() {
    if (CTexMan* tex = GetTexMan())
        for (const char* name : kFlightTextures) tex->UnloadFree(name);
    delete m_pDimSprite;
    for (CSpriteItem*& s : m_pPauseSprite) {
        delete s;
        s = nullptr;
    }
    for (CSpriteItem*& s : m_pCautionSprite) {
        delete s;
        s = nullptr;
    }
    delete m_pReplayMark;
    m_pDimSprite = m_pReplayMark = nullptr;
    delete m_pFlightPanel;
    m_pFlightPanel = nullptr;
    delete m_pScenario;
    delete m_pScenarioReplay;
    m_pScenario = m_pScenarioReplay = nullptr;
    if (GetLessonLink().pfnSetCurrent != nullptr) GetLessonLink().pfnSetCurrent(nullptr);
    if (m_iPlayMode == 6)
        if (CTexMan* tex = GetTexMan()) tex->UnloadFree("Replay01.dds");
    // Unloads everything and reloads the base lists, so those stay in memory after the scene is
    // gone.
    ResetResources();
    // If another flight scene has already taken the global pointer, it is left alone.
    if (g_pSceneFlight == this) g_pSceneFlight = nullptr;
}

// Unloads every model, texture and sprite, then loads the base lists again.
void CObjSceneFlight::ResetResources() {
    CGeomMan* geom = GetGeomMan();
    CTexMan* tex = GetTexMan();
    if (geom != nullptr) geom->UnloadAll();
    if (tex != nullptr) tex->UnloadAll();
    if (g_pGraphMan != nullptr) {
        if (g_pGraphMan->m_pSpriteMan != nullptr) g_pGraphMan->m_pSpriteMan->UnloadAll();
        if (g_pGraphMan->m_pSprite3DMan != nullptr) g_pGraphMan->m_pSprite3DMan->UnloadAll();
    }
    if (tex != nullptr)
        for (const char* name : kBaseTextures) tex->NewLoad(name);
    if (geom != nullptr)
        for (const char* name : kBaseModels) geom->NewLoad(name);
}

int CObjSceneFlight::AddChild(CObj* obj) {
    if (obj == nullptr || g_pObjMan == nullptr) return 0;
    // The object manager takes the object; if it refuses, the object is deleted here and 0
    // returned, so callers must drop their pointer. A null obj, as a failed nothrow new gives,
    // also returns 0.
    const int seq = g_pObjMan->AddObjectReq(obj, 0, nullptr, 1);
    if (seq < 0) {
        delete obj;
        return 0;
    }
    // Beyond kMaxChildren the child is still added, but its sequence number is not kept.
    if (m_iChildCount < kMaxChildren) m_ChildSeq[m_iChildCount++] = seq;
    return 1;
}

int CObjSceneFlight::Create() {
    ResetResources();
    if (CTexMan* tex = GetTexMan())
        for (const char* name : kFlightTextures) tex->NewLoad(name);
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;

    // Never null here, since the constructor falls back to the global settings.
    CFlightStat& fs = *m_pFlightStat;
    g_GameEnv.iScore = 0;
    m_bShowPanel = m_iPlayMode != 6 ? 1 : 0;
    // Play modes 2 and 6 keep their music number; all others get 7.
    if (m_iPlayMode != 2 && m_iPlayMode != 6) fs.iBgmNo = 7;
    g_iPlayModeCopy = fs.iPlayMode;
    m_iPlaneType = fs.iPlaneType;
    // The lesson scenario is built before the free-flight start, and through SetFlightInit it sets
    // location and time of day.
    if (fs.IsLesson()) CreateScenario();
    if (fs.IsFreeFlight()) {
        const FreeFlightStart s = GetFreeFlightStart(fs.iLocation, fs.iPlaneType);
        fs.vStartPos = s.vPos;
        fs.vStartDir.Set(s.fHeading, 0.0f, 0.0f);
        fs.fGroundLevel = s.fGroundLevel;
        fs.bInitControls = 1;
        fs.bEngineOn = 1;
        fs.fThrottle = 0.0f;
        fs.bGearUp = 0;
        fs.iFlapPos = 0;
        fs.bAirStart = 0;
        g_bBgmRequest = 1;
    }
    g_iPlayModeCopy = fs.iPlayMode;
    g_ReplayData.Rewind();
    g_FlightEnd.bEndRequest = 0;
    g_bShipResetReq = 0;
    g_bShipRewindReq = 0;
    // A demo leaves the replay data alone; a replay copies the header into the settings and
    // switches the play mode to 4; any other flight clears the data and writes a new header from
    // the settings.
    if (!fs.IsDemo()) {
        if (fs.IsReplay()) {
            g_ReplayData.GetHeaderToStat(fs);
            fs.iPlayMode = 4;
        } else {
            g_ReplayData.Clear();
            g_ReplayData.SetHeaderFromStat(fs);
        }
    }
    // A recording's settings come from a file.
    if (fs.IsPlayback()) ValidateRestoredSettings(fs);
    // Read again, since the replay header and the range checks may have changed the type.
    m_iPlaneType = fs.iPlaneType;
    if (fs.IsFreeFlight()) g_bBgmRequest = 1;
    std::snprintf(g_FlightEnd.szBgmName, sizeof(g_FlightEnd.szBgmName), "%s", FlightMusicName(fs.iBgmNo));
    InitSprites();

    // A zeroed 60-byte record whose first float is the height, handed to the new object.
    auto* cloudRec = new uint8_t[60]();
    const float cloudHeight = 3123.0f;
    std::memcpy(cloudRec, &cloudHeight, sizeof(float));
    AddChild(new (std::nothrow) CObjCloud01(cloudRec));
    // The first int is the plane type; CObjMyShip frees the block.
    auto* shipRec = new uint8_t[kMyShipRecordSize]();
    std::memcpy(shipRec, &m_iPlaneType, sizeof(int));
    m_pMyShip = new (std::nothrow) CObjMyShip(shipRec);
    // A full object table refuses the aircraft: the flight goes on without one rather than
    // keep a pointer to an object that is gone.
    if (AddChild(m_pMyShip) == 0) m_pMyShip = nullptr;
    AddChild(new (std::nothrow) CObjWeather(nullptr));
    AddChild(new (std::nothrow) StarVertex());
    AddChild(new (std::nothrow) CObjCloudBack());
    AddChild(new (std::nothrow) CObjWorld());

    // Flight time starts counting only after all children are queued.
    StartFlightClock();
    return 1;
}

int CObjSceneFlight::CreateScenario() {
    const LessonLink& link = GetLessonLink();
    // Any earlier scenario and its replay counterpart are deleted first, so the call can be
    // repeated.
    delete m_pScenario;
    delete m_pScenarioReplay;
    m_pScenario = m_pScenarioReplay = nullptr;
    CFlightStat& fs = *m_pFlightStat;
    if (link.pfnMakeLesson != nullptr) m_pScenario = link.pfnMakeLesson(fs.iLessonNo);
    if (m_pScenario != nullptr) m_pScenario->Start();
    if (link.pfnSetCurrent != nullptr) link.pfnSetCurrent(m_pScenario);
    if (fs.IsReplay() && link.pfnMakeReplay != nullptr) m_pScenarioReplay = link.pfnMakeReplay();
    g_iCheckPoint = 0;
    if (link.pfnClearChecks != nullptr) link.pfnClearChecks();
    fs.bAirStart = 0;
    fs.bInitControls = 0;
    SetFlightInit();
    // Copied after the scenario's Init, which runs inside SetFlightInit and may change the global.
    m_iCheckPoint = g_iCheckPoint;
    return 1;
}

// Does nothing without a scenario; otherwise it forces location 0 and time of day 1 before the
// scenario's Init, which may override them.
int CObjSceneFlight::SetFlightInit() {
    if (m_pScenario == nullptr) return 0;
    CFlightStat& fs = *m_pFlightStat;
    fs.bInitControls = 0;
    fs.bAirStart = 0;
    fs.iLocation = 0;
    fs.iTimeOfDay = 1;
    m_pScenario->Init();
    return 1;
}

void CObjSceneFlight::StartFlightClock() {
    m_bTimerOn = 1;
    m_ftStart = ClockNow();
}

void CObjSceneFlight::StopFlightClock() {
    // A stop while the clock is off adds nothing.
    if (!m_bTimerOn) return;
    m_bTimerOn = 0;
    m_ftNow = ClockNow();
    // A monotonic clock never runs back; should it ever, nothing is booked.
    if (m_ftNow > m_ftStart) m_ftFlight += m_ftNow - m_ftStart;
}
