/*
 * Runs a backdrop world with no flyable aircraft. The scene object writes the shared flight stats,
 * loads the overlay textures and registers clouds, weather, stars, the cloud background, the world
 * and a camera object as its children. Each update the camera object, CObjMyShip2, moves one step
 * along one of three fixed circling paths and hands the view to the graphics packs and to the
 * weather. The scene's update waits just over 30 steps, clears the end request, then only watches
 * g_FlightEnd.bEndRequest; when it reads 1, the children are deleted in reverse order, followed by
 * the scene itself.
 */
#include "flightscene/scene_flight2.h"

#include <cstring>
#include <new>

#include "aircraft/control_state.h"
#include "engine/graph/graph_man.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "engine/sound/sound_man.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "engine/util/matrix.h"
#include "flightscene/scene_flight.h"
#include "platform/d3dx/dxmath.h"
#include "state/game_env.h"
#include "worlddraw/cloud.h"
#include "worlddraw/sky.h"
#include "worlddraw/weather.h"
#include "worlddraw/world.h"

namespace {

// A circling path: the target point, the degrees added per update, and the distance used both as
// the orbit radius and as the eye's height above the target.
struct CameraPath {
    float x, y, z;
    float step;      // degrees per step
    float distance;
};
// Paths 1..3 (row 0 unused).
constexpr CameraPath kPaths[4] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {40780.80f, 8.650005f, -2046.273f, 0.05f, 3000.0f},
    {40180.80f, 8.650005f, -1046.273f, 0.25f, 1000.0f},
    {39780.80f, 8.650005f, -2046.273f, 0.5f, 3000.0f},
};
// One angle per path at file scope, so a new backdrop on the same path picks up where the last one
// stopped.
float g_fPathAngle[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// Guards every index into kPaths and g_fPathAngle; row 0 is never used.
bool KnownPath(int v) { return v >= 1 && v <= 3; }

void SetClearBlack() {
    if (g_pGraphMan != nullptr) g_pGraphMan->m_dwClearColor = 0xFF000000u;
}

}  // namespace

// An unknown variant reads as 0 instead of indexing past the array.
float BackgroundCameraAngle(int variant) { return KnownPath(variant) ? g_fPathAngle[variant] : 0.0f; }

// ---------------------------------------------------------------------------------------------

CObjSceneFlight2::CObjSceneFlight2(void* pParam) {
    if (pParam != nullptr) {
        auto* rec = static_cast<CFlightStartRec*>(pParam);
        // The path number comes in through iPlaneType; with no record the variant stays at path 1.
        m_iVariant = rec->iPlaneType;
        m_iPlayMode = rec->iPlayMode;
        m_iReturnScene = rec->iReturnScene;
        // The record belongs to this object from here on, so it is deleted once its fields are
        // copied.
        delete rec;
    }
}

CObjSceneFlight2::~CObjSceneFlight2() {
    // Unloading only when this backdrop loaded the panel texture leaves a flight's copy in place.
    if (m_bOwnsPanelTexture)
        if (CTexMan* tex = GetTexMan()) tex->UnloadFree("INST_PNL.tga");
}

int CObjSceneFlight2::AddChild(CObj* obj) {
    if (obj == nullptr || g_pObjMan == nullptr) return 0;
    // A negative sequence number means the manager refused the object, so it is deleted here and
    // the caller gets 0.
    const int seq = g_pObjMan->AddObjectReq(obj, 0, nullptr, 1);
    if (seq < 0) {
        delete obj;
        return 0;
    }
    // Only the first kMaxChildren sequence numbers are kept for EndNow to delete.
    if (m_iChildCount < kMaxChildren) m_ChildSeq[m_iChildCount++] = seq;
    return 1;
}

int CObjSceneFlight2::Create() {
    DebugOutputString("*** CObjSceneFlight2::Create() : Started. \n");
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    CFlightStat& fs = g_GameEnv.FlightStat;
    fs.iPlayMode = 6;
    fs.iTimeOfDay = 1;
    fs.iCloudLevel = 2;
    g_iPlayModeCopy = 6;
    InitSprites();

    // A zeroed 60-byte record whose first four bytes carry the cloud height 3123.0f.
    auto* cloudRec = new uint8_t[60]();
    const float cloudHeight = 3123.0f;
    std::memcpy(cloudRec, &cloudHeight, sizeof(float));
    AddChild(new (std::nothrow) CObjCloud01(cloudRec));
    // The first int of the record is the camera path; CObjMyShip2 frees the block.
    auto* shipRec = new uint8_t[CObjMyShip2::kRecordSize]();
    std::memcpy(shipRec, &m_iVariant, sizeof(int));
    m_pMyShip2 = new (std::nothrow) CObjMyShip2(shipRec);
    // A refused or failed camera object leaves no dangling pointer behind.
    if (AddChild(m_pMyShip2) == 0) m_pMyShip2 = nullptr;
    AddChild(new (std::nothrow) CObjWeather(nullptr));
    AddChild(new (std::nothrow) StarVertex());
    AddChild(new (std::nothrow) CObjCloudBack());
    AddChild(new (std::nothrow) CObjWorld());
    DebugOutputString("*** CObjSceneFlight2::Create() : Completed. \n");
    return 1;
}

int CObjSceneFlight2::InitSprites() {
    DebugOutputString("*** CObjSceneFlight2::InitSprites() : Started. \n");
    if (CTexMan* tex = GetTexMan()) {
        // Ownership is decided before the load: a Find below 0 means no one had loaded the panel
        // yet.
        m_bOwnsPanelTexture = tex->Find("INST_PNL") < 0 ? 1 : 0;
        tex->NewLoad((m_iPlayMode == 4 || m_iPlayMode == 6) ? "pause_r.dds" : "pause.dds");
        tex->NewLoad("INST_PNL.tga");
        tex->NewLoad("caution.dds");
    }
    DebugOutputString("*** CObjSceneFlight2::InitSprites() : Completed. \n");
    return 1;
}

// The backdrop must be gone by the time the screen that ended it hands over to the next: its
// children and itself go at the end of the step the request is seen.
void CObjSceneFlight2::EndNow() {
    m_pMyShip2 = nullptr;
    if (g_pObjMan != nullptr) {
        // Children are deleted in the reverse order of their creation, and the scene itself last.
        for (int i = m_iChildCount - 1; i >= 0; --i) g_pObjMan->DeleteObjectReq(m_ChildSeq[i]);
        g_pObjMan->DeleteObjectReq(m_iObjSeq);
    }
    m_iChildCount = 0;
    SetClearBlack();
    m_iState = 0;
}

int CObjSceneFlight2::UpdateProc() {
    switch (m_iState) {
    case 0:
        // 31 steps pass before state 1.
        if (++m_iWait > 30) {
            m_iWait = 0;
            m_iState = 1;
        }
        break;
    case 1:
        // A stale request from an earlier screen is dropped so it cannot end the backdrop at once.
        g_FlightEnd.bEndRequest = 0;
        m_iWait = 0;
        m_iState = 2;
        break;
    // States 2 and 4 each take one step, so state 10 is reached three steps after the wait.
    case 2: m_iState = 4; break;
    case 4: m_iState = 10; break;
    case 10:
        if (g_FlightEnd.bEndRequest == 1) EndNow();
        break;
    default: break;
    }
    return 1;
}

int CObjSceneFlight2::AddRender() {
    // Cleared each frame so the first Render of the frame sets the projection and later calls do
    // nothing.
    m_bProjDone = 0;
    if (g_pGraphMan == nullptr) return 1;
    for (int layer : {0, 4}) {
        // Pack 3 is queued only when pack 2 accepted the object and the view mode is nonzero.
        if (g_pGraphMan->m_Pack[2].AddRender(layer, this) && g_pGraphMan->m_iViewMode != 0)
            g_pGraphMan->m_Pack[3].AddRender(layer, this);
    }
    return 1;
}

int CObjSceneFlight2::Render() {
    if (m_bProjDone != 0) return 1;
    gfx::Device* dev = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    if (dev != nullptr) {
        dx::Matrix proj;
        // A fixed 45-degree (pi/4) field of view at a 4:3 aspect ratio, from 1 to 200000.
        dx::MatrixPerspectiveFovLH(&proj, 0.7853982f, 1.3333334f, 1.0f, 200000.0f);
        dev->SetTransform(gfx::TS_PROJECTION, &proj);
    }
    m_bProjDone = 1;
    return 1;
}

// ---------------------------------------------------------------------------------------------

CObjMyShip2::CObjMyShip2(void* pParam) {
    DebugOutputString("*** CObjMyShip2::CObjMyShip2() : Started. \n");
    if (pParam != nullptr) {
        std::memcpy(&m_iVariant, pParam, sizeof(int));
        // delete[] matches the new uint8_t[] in which the record was made.
        delete[] static_cast<uint8_t*>(pParam);
    }
}

CObjMyShip2::~CObjMyShip2() { DebugOutputString("*** CObjMyShip2::~CObjMyShip2() : Started. \n"); }

int CObjMyShip2::Create() {
    DebugOutputString("*** CObjMyShip2::Create() : Started. \n");
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    return 1;
}

int CObjMyShip2::UpdateProc() {
    // A path no screen asks for leaves the camera where it is.
    if (!KnownPath(m_iVariant)) return 1;
    const CameraPath& p = kPaths[m_iVariant];
    float& angle = g_fPathAngle[m_iVariant];
    angle += p.step;
    // The angle wraps: on path 3, at 0.5 per step, 359.8 becomes 360.3 and then 0.3.
    if (angle > 360.0f) angle -= 360.0f;
    CMatrix rot;
    rot.RotateXYZ(0.0f, angle, 0.0f);
    const CVec3 r = TransformPoint(rot, CVec3(0.0f, 0.0f, p.distance));
    const CVec3 target(p.x, p.y, p.z);
    // At angle 0 on path 1 the rotation is the identity, so r is (0, 0, 3000) and the eye is
    // (40780.8, 3008.65, 953.727).
    const CVec3 eye(p.x + r.x, p.y + p.distance + r.y, p.z + r.z);
    const CVec3 up(0.0f, 1.0f, 0.0f);
    if (g_pGraphMan != nullptr) {
        g_pGraphMan->m_CameraSet.SetView(0, &eye, &target, &up);
        const gfx::Matrix& view = g_pGraphMan->m_Pack[0].m_matView;
        // Packs 1 to 3 copy the view matrix of pack 0, so every pack draws from the same eye.
        for (int i = 1; i <= 3; ++i) g_pGraphMan->m_Pack[i].SetViewMatrix(&view);
    }
    // The weather is placed relative to the same eye point.
    if (g_pWeather != nullptr) g_pWeather->m_vEye = eye;
    return 1;
}

int CObjMyShip2::AddRender() { return QueueSkyRender(this, 2); }

// The factory builds the backdrop from this id with a null parameter, so it runs camera path 1.
void RegisterBackgroundFlight() { RegisterObjectClass(OBJID_BACKGROUND_FLIGHT, &MakeObject<CObjSceneFlight2>); }
