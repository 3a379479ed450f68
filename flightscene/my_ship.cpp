/*
 * Runs the player's aircraft. It owns a CObjPlane, builds it from g_GameEnv.FlightStat in Create
 * and again in Reset, and on each update sends the step's commands, steps the plane and checks the
 * flight's limits. Two counters that hand over to each other count take-offs and landings into
 * g_GameStat. Any of these ends the flight through g_FlightEnd.bEndRequest: a crash touchdown, the
 * ceiling, the area edge, or ground contact off the airfields or with the gear lever set. The two
 * warning signs switch with hysteresis.
 */
#include "flightscene/my_ship.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/graph/graph_man.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "flight/flight_env.h"
#include "flight/plane_flight_model.h"
#include "flightscene/scene_flight.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "world/area.h"
#include "world/ground_height.h"

// Counts constructions; it drops back to 0 only when the camera ship is destroyed.
int g_iMyShipCount = 0;
int g_iResetFrames = 0;

namespace {

// Feet per metre of height.
constexpr double kFeetPerMetre = 3.280839895013123;

// Heights in feet. The sign turns on above dShow and off below dHide, and keeps its state in
// between; the flight ends above dEnd.
struct CeilingRow {
    double dShow, dHide, dEnd;
};
// By aircraft group: light singles, twins and turboprops, jets.
constexpr CeilingRow kCeilings[3] = {{13000.0, 12500.0, 14000.0}, {17000.0, 16000.0, 19000.0}, {38000.0, 37000.0, 40000.0}};

// The aircraft group of a kind 0..14; -1 outside.
int KindGroup(int kind) {
    // Example: kind 7 gives group 1, so the altitude sign turns on above 17000 feet and the flight
    // ends above 19000.
    static const int kGroup[15] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 1, 1, 2};
    return (kind >= 0 && kind < 15) ? kGroup[kind] : -1;
}

// The flying area: the sign goes off inside the first box, on beyond the second, and the flight
// ends beyond the third.
struct AreaBox {
    float xHigh, xLow, zHigh, zLow;
};
// Each box is 2000 larger than the one before on every side, and the end box 10000 larger again.
// For example, xHigh goes 105348, 107348, 117348. Between the first two boxes the sign keeps its
// state.
constexpr AreaBox kAreaHidden = {105348.0f, -113779.0f, 46163.0f, -133012.0f};
constexpr AreaBox kAreaShown = {107348.0f, -115779.0f, 48163.0f, -135012.0f};
constexpr AreaBox kAreaEnd = {117348.0f, -125779.0f, 58163.0f, -145012.0f};

const char* const kAirfieldZones[15] = {"SHC00001", "SHC00002", "SHC00003", "MIC00001", "MIC00002",
                                        "MIC00003", "TRC00001", "TRC00002", "TRC00003", "ISC00001",
                                        "ISC00002", "ISC00003", "HTC00001", "HTC00002", "HTC00003"};

// A missing plane or flight model counts as on the ground.
bool Airborne(const CObjPlane* plane) {
    return plane != nullptr && plane->m_pFlightModel != nullptr && plane->m_pFlightModel->m_iAirState == 1;
}

CSpriteItem* MakeSign(CTexture* tex, int x, int y, int w, int h, int u, int v) {
    auto* s = new CSpriteItem(0);
    s->SetTexture(tex, 256, 256);
    s->SetRect(x, y, w, h, u, v);
    s->SetAlphaBlend(1);
    s->SetVisible(0);
    return s;
}

void SendCommand(CObjPlane* plane, int code, uint32_t value) { plane->Command(code, value); }

}  // namespace

// pParam is a new[] byte record whose first int is the aircraft kind; the int is copied out
// bytewise and the record is freed here. The first ship made becomes the camera ship.
CObjMyShip::CObjMyShip(void* pParam) {
    ++g_iMyShipCount;
    if (g_pCameraShip == nullptr) g_pCameraShip = this;
    if (pParam != nullptr) {
        auto* rec = static_cast<uint8_t*>(pParam);
        std::memcpy(&m_iPlaneKind, rec, sizeof(int));
        delete[] rec;
    }
}

CObjMyShip::~CObjMyShip() {
    delete m_pPlane;
    m_pPlane = nullptr;
    delete m_pAreaWarn;
    delete m_pAltWarn;
    m_pAreaWarn = m_pAltWarn = nullptr;
    // Only the camera ship clears the shared pointer and the count.
    if (g_pCameraShip == this) {
        g_pCameraShip = nullptr;
        g_iMyShipCount = 0;
    }
}

int CObjMyShip::Create() {
    m_bUpdate = 1;
    m_bActive = 1;
    m_bDraw = 1;
    // One step of flight input may send more commands than the manager's default list holds.
    if (m_pCommandList != nullptr) m_pCommandList->SetSize(kMyShipCommandCapacity);

    CTexture* tex = nullptr;
    if (CTexMan* man = GetTexMan()) tex = man->GetTexture("flight01.dds");
    m_pAreaWarn = MakeSign(tex, 193, 193, 254, 30, 1, 1);
    m_pAltWarn = MakeSign(tex, 207, 163, 226, 30, 1, 106);

    const CFlightStat& fs = g_GameEnv.FlightStat;
    m_pPlane = new CObjPlane;
    m_pPlane->SetStartPos(fs.vStartPos.x, fs.vStartPos.y, fs.vStartPos.z);
    m_pPlane->SetStartAttitude(fs.vStartDir.x, fs.vStartDir.y, fs.vStartDir.z);
    m_pPlane->m_fGroundLevel = fs.fGroundLevel;
    m_pPlane->LoadModel(m_iPlaneKind);
    Reset();
    m_fCamDist = DefaultCamDist(m_iPlaneKind);
    m_pPlane->SetControlLock(1, 1);
    return 1;
}

int CObjMyShip::Reset() {
    g_iResetFrames = 0;
    if (m_pPlane == nullptr) return 0;
    const CFlightStat& fs = g_GameEnv.FlightStat;
    m_pPlane->SetStartPos(fs.vStartPos.x, fs.vStartPos.y, fs.vStartPos.z);
    m_pPlane->SetStartAttitude(fs.vStartDir.x, fs.vStartDir.y, fs.vStartDir.z);
    m_pPlane->m_fGroundLevel = fs.fGroundLevel;
    if (g_bShipRewindReq) {
        m_pPlane->RecreateFlightModel();
        g_bShipRewindReq = 0;
    } else {
        m_pPlane->CreateFlightModel();
    }
    if (fs.bAirStart && m_pPlane->m_pFlightModel != nullptr) m_pPlane->m_pFlightModel->SetState(&fs.StartState, 0);
    // Controls are unlocked only while the start commands below are sent and stepped, then locked
    // again at the end.
    m_pPlane->SetControlLock(0, 0);
    if (fs.bInitControls) {
        if (fs.bEngineOn && m_pPlane->m_ControlState.AreEnginesRunning() == 0) SendCommand(m_pPlane, 41, 1);
        if (fs.bGearUp) SendCommand(m_pPlane, 63, 0);
        else SendCommand(m_pPlane, 64, 1);
        SendCommand(m_pPlane, 55, static_cast<uint32_t>(fs.iFlapPos));
        // The throttle and command 62 are resent before each of thirty plane steps; a failed step
        // ends the reset with 0.
        for (int i = 0; i < 30; ++i) {
            // The float throttle travels as its bit pattern in the command value.
            SendCommand(m_pPlane, 51, std::bit_cast<uint32_t>(fs.fThrottle));
            SendCommand(m_pPlane, 62, 0);
            if (m_pPlane->Update() == 0) {
                DebugPrintf("*** CObjMyShip::Reset() : Failed. \n");
                return 0;
            }
        }
        float x = 0.0f, y = 0.0f, z = 0.0f;
        fs.GetWind(&x, &y, &z);
        g_WindVec[0] = z;
        g_WindVec[1] = x;
        g_WindVec[2] = y;
    }
    m_pPlane->SetControlLock(1, 1);
    // Counter states: -1 is off, 0 is armed and positive is counting. An airborne start watches
    // for a landing, and a ground start watches for a take-off.
    if (Airborne(m_pPlane)) {
        m_iTakeoffCount = -1;
        m_iLandingCount = 0;
    } else {
        m_iTakeoffCount = 0;
        m_iLandingCount = -1;
    }
    return 1;
}

void CObjMyShip::EndFlight(bool countCrash) {
    if (countCrash) g_GameStat.AddCrash();
    if (g_pSceneFlight != nullptr && g_pSceneFlight->m_pScenario != nullptr) g_GameEnv.bScenarioAbort = 1;
    g_FlightEnd.bEndRequest = 1;
}

int CObjMyShip::UpdateProc() {
    if (m_pPlane == nullptr) return 1;
    // A requested reset runs before this step's commands and plane update.
    if (g_bShipResetReq) {
        Reset();
        g_bShipResetReq = 0;
    }
    g_GroundHeight = GetGroundHeight(m_pPlane->m_vPos.x, m_pPlane->m_vPos.y, m_pPlane->m_vPos.z);
    Command();
    // A failed plane update requests the end, but the checks below still run this step.
    if (m_pPlane->Update() == 0) g_FlightEnd.bEndRequest = 1;

    // Take-off: 301 airborne frames in a row.
    bool airborne = Airborne(m_pPlane);
    // Example: the first airborne frame sets the count to 1 and each later one adds 1. At 301 the
    // take-off is counted and the landing watch is armed. A single ground frame re-arms the count
    // at 0.
    if (m_iTakeoffCount > 0) {
        ++m_iTakeoffCount;
        if (!airborne) {
            m_iTakeoffCount = 0;
            m_iLandingCount = -1;
        }
        if (m_iTakeoffCount > 300) {
            g_GameStat.AddTakeoff();
            m_iTakeoffCount = -1;
            m_iLandingCount = 0;
        }
    }
    if (m_iTakeoffCount == 0 && airborne) m_iTakeoffCount = 1;

    // A touchdown state of 3 ends the flight as a crash, unless an end was already requested.
    if (g_FlightEnd.bEndRequest == 0 && m_pPlane->m_pFlightModel != nullptr &&
        m_pPlane->m_pFlightModel->m_iTouchdown == 3) {
        EndFlight(true);
        return 0;
    }

    // Landing: 301 frames on the ground in a row.
    airborne = Airborne(m_pPlane);
    if (m_iLandingCount > 0) {
        ++m_iLandingCount;
        if (airborne) {
            m_iTakeoffCount = -1;
            m_iLandingCount = 0;
        }
        if (m_iLandingCount > 300) {
            g_GameStat.AddLanding();
            m_iTakeoffCount = 0;
            m_iLandingCount = -1;
        }
    }
    if (m_iLandingCount == 0 && !airborne) m_iLandingCount = 1;

    // Ceiling.
    const int group = KindGroup(m_iPlaneKind);
    if (group >= 0) {
        const double feet = static_cast<double>(m_pPlane->m_vPos.y) * kFeetPerMetre;
        const CeilingRow& row = kCeilings[group];
        if (feet > row.dEnd) {
            EndFlight(false);
            return 0;
        }
        if (feet > row.dShow) m_pAltWarn->SetVisible(1);
        else if (feet < row.dHide) m_pAltWarn->SetVisible(0);
    }

    // Flying area.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    m_pPlane->GetPosition(&x, &y, &z);
    // Leaving the end box ends the flight without counting a crash.
    if (x > kAreaEnd.xHigh || x < kAreaEnd.xLow || z > kAreaEnd.zHigh || z < kAreaEnd.zLow) {
        EndFlight(false);
        return 0;
    }
    if (x > kAreaShown.xHigh || x < kAreaShown.xLow || z > kAreaShown.zHigh || z < kAreaShown.zLow)
        m_pAreaWarn->SetVisible(1);
    else if (x < kAreaHidden.xHigh && x > kAreaHidden.xLow && z < kAreaHidden.zHigh && z > kAreaHidden.zLow)
        m_pAreaWarn->SetVisible(0);

    // On the ground only on the airfields, and only on the wheels.
    if (g_FlightEnd.bEndRequest == 0) {
        airborne = Airborne(m_pPlane);
        // The first three updates after a reset skip the airfield test, but the gear-lever test
        // below still runs.
        if (g_iResetFrames < 3) {
            ++g_iResetFrames;
        } else if (!airborne && !IsOnAirfield(x, y, z)) {
            EndFlight(true);
            return 0;
        }
        if (!airborne && m_pPlane->m_ControlState.GetGearLever() != 0) {
            EndFlight(false);
            return 0;
        }
    }

    std::memcpy(m_matPlane, m_pPlane->m_matWorldCopy.Ptr(), sizeof(m_matPlane));
    if (g_pCameraShip == this) UpdateCamera();
    return 1;
}

// True at the first of the fifteen zones that contains the point, height included.
int CObjMyShip::IsOnAirfield(float x, float y, float z) const {
    const CVec3 p(x, y, z);
    for (const char* zone : kAirfieldZones)
        if (IsInArea(zone, p)) return 1;
    return 0;
}

int CObjMyShip::AddRender() {
    m_bPlaneDrawn = 0;
    if (g_pGraphMan == nullptr) return 1;
    // Each layer goes into pack 2, and also into pack 3 when pack 2 accepted it and the view mode
    // is nonzero.
    for (int layer : {2, 4}) {
        if (g_pGraphMan->m_Pack[2].AddRender(layer, this) && g_pGraphMan->m_iViewMode != 0)
            g_pGraphMan->m_Pack[3].AddRender(layer, this);
    }
    return 1;
}

int CObjMyShip::Render() {
    // AddRender clears this flag. The first Render after it draws the aircraft parts, and only
    // with a nonzero camera mode; every later Render draws the visible signs.
    if (!m_bPlaneDrawn) {
        if (m_iCameraMode != 0 && m_pPlane != nullptr) m_pPlane->DrawParts();
        m_bPlaneDrawn = 1;
        return 1;
    }
    for (CSpriteItem* s : {m_pAreaWarn, m_pAltWarn})
        if (s != nullptr && s->m_bVisible) s->Render();
    return 1;
}
