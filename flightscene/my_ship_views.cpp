// The player's views: cockpit, chase, far chase, fly-by and television view, the camera
// commands that change them, and the camera each one places every frame.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/graph/graph_man.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "platform/d3dx/dxmath.h"
#include "state/game_env.h"
#include "world/ground_height.h"
#include "worlddraw/weather.h"

// Zoom used by the fly-by and television views; every other view sets it to 0 each frame, and
// between resets it only rises, at most 0.02 a frame.
float g_fFlybyZoom = 0.0f;
// Distance from the aircraft to the fly-by or television eye; once zoom exceeds 1, the near clip
// plane is moved out to 1000 short of this distance.
float g_fFlybyDist = 0.0f;
// The previous frame's distance: FlybyZoomStep zooms only while the new distance is not larger, so
// the zoom grows while the aircraft approaches the eye.
float g_fFlybyLastDist = 0.0f;
// The eye used last frame in mode 13; outside demos, a different eye there sets the zoom back to
// 0.
CVec3 g_vFlybyPoint;
// Lowest zoom the tower view heads for: 0.95 for kinds IsJet accepts and 1.0 otherwise, raised to
// ZoomGoal's value when that is higher.
float g_fTowerZoomGoal = 0.0f;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kPitchHigh = 0.4f * kPi;   // the orbit stays within 72 degrees of level
// Pitch is kept in 0 to 2 pi, and values strictly between kPitchHigh and this are never kept, so
// 1.6 pi stands for -0.4 pi.
constexpr float kPitchLow = 1.6f * kPi;
constexpr float kOrbitStep = 0.03141593f;  // pi / 100 per unit of command
constexpr float kHeadStep = 0.12566371f;   // 0.04 pi
constexpr float kHeadReturn = 0.15707964f; // 0.05 pi
constexpr float kHeadLimit = 1.2217305f;   // 70 degrees
// Largest camera distance code 16 can reach.
constexpr float kFarthest = 400.0f;
constexpr float kZoomScale = 1.35812f;     // 1 / (pi/4 - pi/64)
// Height above the ground under it that the chase eye is held at or above.
constexpr float kGroundClearance = 1.5f;

// The same kinds that ReferenceSize gives 130 and DefaultCamDist gives 75 or 80.
bool IsJet(int kind) { return kind == 2 || kind == 5 || kind == 8 || kind == 11 || kind == 14; }

// Rotates by pitch about the x axis, then by yaw about the y axis.
CVec3 Swing(const CVec3& v, float pitch, float yaw) {
    dx::Matrix rx, ry, m;
    dx::MatrixRotationX(&rx, pitch);
    dx::MatrixRotationY(&ry, yaw);
    dx::MatrixMultiply(&m, &rx, &ry);
    dx::Vector3 in(v.x, v.y, v.z), out;
    dx::Vec3TransformCoord(&out, &in, &m);
    return CVec3(out.x, out.y, out.z);
}

// A zero vector stays zero instead of being divided by zero.
CVec3 Normalised(const CVec3& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.0f ? CVec3(v.x / len, v.y / len, v.z / len) : CVec3();
}

float Length(const CVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The zoom at which the reference size fills the field of view at distance D.
float ZoomGoal(float reference, float D) {
    // Capped at pi/4, where the goal is exactly 0; with reference 20 at D 200, atan(0.1) is about
    // 0.0997 and the goal about 0.931, and it tends to about 1.07 as D grows. Callers pass only
    // nonzero D.
    float angle = std::atan(reference / D);
    if (angle > kPi / 4.0f) angle = kPi / 4.0f;
    return 1.0f - (angle - kPi / 64.0f) * kZoomScale;
}

}  // namespace

float CObjMyShip::DefaultCamDist(int kind) {
    static const float kDist[15] = {20, 20, 80, 20, 40, 75, 20, 20, 80, 20, 40, 75, 40, 40, 80};
    // Kinds outside 0 to 14 get 20; code 89 resets the camera distance to this value.
    return (kind >= 0 && kind < 15) ? kDist[kind] : 20.0f;
}

float CObjMyShip::NearestCamDist(int kind) {
    // The floor code 15 can zoom in to; kinds outside 0 to 14 get 15.
    static const float kDist[15] = {15, 15, 50, 15, 25, 50, 15, 15, 50, 15, 25, 50, 25, 25, 50};
    return (kind >= 0 && kind < 15) ? kDist[kind] : 15.0f;
}

CVec3 CObjMyShip::CockpitEye(int kind) {
    // Eye in the aircraft's own frame for the cockpit view; unknown kinds give the origin, and
    // UpdateCamera raises it by 0.7 before use.
    switch (kind) {
    case 0: case 6: return CVec3(0.29f, 0.02f, -0.08f);
    case 1: case 7: return CVec3(0.29f, 0.10f, -0.04f);
    case 2: case 8: case 14: return CVec3(0.66f, 2.97f, -22.29f);
    case 3: case 9: return CVec3(0.29f, 0.59f, 0.0f);
    case 4: case 10: case 12: case 13: return CVec3(0.49f, 0.24f, -8.85f);
    case 5: case 11: return CVec3(0.54f, 0.01f, -26.90f);
    default: return CVec3();
    }
}

float CObjMyShip::ReferenceSize(int kind) {
    // Size that ZoomGoal fits into view; unknown kinds use 10.
    switch (kind) {
    case 0: case 1: case 3: case 6: case 7: case 9: return 20.0f;
    case 4: case 10: case 12: case 13: return 60.0f;
    case 2: case 5: case 8: case 11: case 14: return 130.0f;
    default: return 10.0f;
    }
}

// ---- commands ---------------------------------------------------------------------------------

int CObjMyShip::Command() {
    // Counted afresh on each call; in mode 0, ViewCommand adds to it for codes 9 and 10.
    m_iLookInput = 0;
    if (m_pCommandList != nullptr && m_pPlane != nullptr) {
        const int count = m_pCommandList->GetCount();
        // Entries are read from 1 to count inclusive.
        for (int i = 1; i <= count; ++i) {
            int code = 0, value = 0;
            m_pCommandList->Get(i, &code, &value);
            // These codes reach the camera only when this ship is the camera ship, their value's
            // bits read as a float; every other code, and all codes on another ship, go to the
            // aircraft.
            const bool view = code == 7 || code == 8 || code == 9 || code == 10 || code == 15 || code == 16 || code == 89;
            if (g_pCameraShip == this && view)
                ViewCommand(code, std::bit_cast<float>(value));
            else
                m_pPlane->Command(code, static_cast<uint32_t>(value));
        }
    }
    // In cockpit mode the head turns toward the input's side, up to kHeadLimit, and with no input
    // swings back without passing zero: from 0.1, one idle frame gives max(0.1 - 0.157, 0) = 0.
    if (m_iCameraMode == 0) {
        if (m_iLookInput < 0) {
            m_fCamYaw = std::min(m_fCamYaw + kHeadStep, kHeadLimit);
        } else if (m_iLookInput > 0) {
            m_fCamYaw = std::max(m_fCamYaw - kHeadStep, -kHeadLimit);
        } else if (m_fCamYaw > 0.0f) {
            m_fCamYaw = std::max(m_fCamYaw - kHeadReturn, 0.0f);
        } else if (m_fCamYaw < 0.0f) {
            m_fCamYaw = std::min(m_fCamYaw + kHeadReturn, 0.0f);
        }
    }
    return 1;
}

void CObjMyShip::ViewCommand(int code, float value) {
    // Ignored while paused or in a demo; only the value's magnitude is used, so the direction
    // comes from the code.
    if (g_GameEnv.bPause || g_GameEnv.FlightStat.IsDemo()) return;
    const float v = std::fabs(value);
    const auto outsideBand = [](float p) { return p > kPitchHigh && p < kPitchLow; };
    switch (code) {
    case 7:
        // Pitch moves only while outside the forbidden band; stepping below 0 wraps to near 2 pi,
        // and landing inside the band clamps to its edge: from 5.1 with value 5, 5.1 - 0.157 =
        // 4.94 becomes kPitchLow.
        if (m_fCamPitch <= kPitchHigh || m_fCamPitch >= kPitchLow) {
            m_fCamPitch -= v * kOrbitStep;
            if (m_fCamPitch <= 0.0f) m_fCamPitch += kTwoPi;
            if (outsideBand(m_fCamPitch)) m_fCamPitch = kPitchLow;
        }
        break;
    case 8:
        // The mirror of code 7: it wraps past 2 pi and clamps at kPitchHigh.
        if (m_fCamPitch <= kPitchHigh || m_fCamPitch >= kPitchLow) {
            m_fCamPitch += v * kOrbitStep;
            if (m_fCamPitch > kTwoPi) m_fCamPitch -= kTwoPi;
            if (outsideBand(m_fCamPitch)) m_fCamPitch = kPitchHigh;
        }
        break;
    case 9:
        // In cockpit mode these codes only add to the look input that Command turns into head yaw;
        // in other modes they orbit the yaw, kept in 0 to 2 pi.
        if (m_iCameraMode == 0) {
            --m_iLookInput;
        } else {
            m_fCamYaw += v * kOrbitStep;
            if (m_fCamYaw > kTwoPi) m_fCamYaw -= kTwoPi;
        }
        break;
    case 10:
        if (m_iCameraMode == 0) {
            ++m_iLookInput;
        } else {
            m_fCamYaw -= v * kOrbitStep;
            if (m_fCamYaw < 0.0f) m_fCamYaw += kTwoPi;
        }
        break;
    // 0.2 units per unit of value, bounded by NearestCamDist for the kind below and by kFarthest
    // above.
    case 15: m_fCamDist = std::max(m_fCamDist - v * 0.2f, NearestCamDist(m_iPlaneKind)); break;
    case 16: m_fCamDist = std::min(m_fCamDist + v * 0.2f, kFarthest); break;
    // Switching view also puts the orbit back to level and the distance back to the kind's
    // default.
    case 89:
        NextView();
        m_fCamPitch = 0.0f;
        m_fCamYaw = 0.0f;
        m_iLookInput = 0;
        m_fCamDist = DefaultCamDist(m_iPlaneKind);
        break;
    default: break;
    }
}

// Order of views: in replays 0, 4, 12; in free flight 0, 4, 3, 6; otherwise 0 and 4. Any other
// mode goes to 0, and UpdateCamera turns modes 6 and 12 into 7 and 13.
void CObjMyShip::NextView() {
    const CFlightStat& fs = g_GameEnv.FlightStat;
    int next = 0;
    if (fs.IsReplay()) {
        next = m_iCameraMode == 0 ? 4 : (m_iCameraMode == 4 ? 12 : 0);
    } else if (fs.IsFreeFlight()) {
        switch (m_iCameraMode) {
        case 0: next = 4; break;
        case 4: next = 3; break;
        case 3: next = 6; break;
        default: next = 0; break;
        }
    } else {
        next = m_iCameraMode == 0 ? 4 : 0;
    }
    m_iCameraMode = next;
}

// ---- camera -----------------------------------------------------------------------------------

CVec3 CObjMyShip::PlaceInWorld(const CVec3& p) const {
    // The translation is read from elements 12 to 14, so p is treated as a row vector times the
    // matrix.
    const float* m = m_matPlane;
    return CVec3(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                 p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
}

int CObjMyShip::PanelLayout(bool cockpit) const {
    // 0 for the cockpit view or 1 for outside, plus 2 when the panel kind is nonzero, giving 0 to
    // 3.
    const int glass = (m_pPlane != nullptr && m_pPlane->m_InstPanel.m_iPanelKind != 0) ? 2 : 0;
    return (cockpit ? 0 : 1) + glass;
}

void CObjMyShip::SetPanelLayout(bool cockpit) {
    if (m_pPlane != nullptr) m_pPlane->m_InstPanel.m_iLayout = PanelLayout(cockpit);
}

void CObjMyShip::ChaseView(bool far, CVec3* eye, CVec3* target) {
    const float d = m_fCamDist;
    // Wanted offset: d behind along +z and 0.2 d up, swung by the orbit angles; at d 40 with a
    // level orbit this is (0, 8, 40).
    const CVec3 E = Swing(CVec3(0.0f, 0.2f * d, d), m_fCamPitch, m_fCamYaw);
    // The point looked at, ahead along -z: 3 d for the far chase, 0.05 d for the near one.
    const CVec3 T(0.0f, 0.0f, far ? -3.0f * d : -0.05f * d);
    // A zero offset marks the first frame, which starts the eye exactly at the wanted place.
    if (m_vCamOffset.IsZero()) {
        m_vCamOffset = E;
        m_vCamEye = PlaceInWorld(E);
    }
    // The last eye in the aircraft's own frame.
    dx::Matrix world, inv;
    std::copy(m_matPlane, m_matPlane + 16, &world.m[0][0]);
    CVec3 P = m_vCamOffset;
    // Where last frame's eye sits relative to the aircraft now; if the matrix cannot be inverted,
    // the stored offset is used.
    if (dx::MatrixInverse(&inv, nullptr, &world) != nullptr) {
        dx::Vector3 in(m_vCamEye.x, m_vCamEye.y, m_vCamEye.z), out;
        dx::Vec3TransformCoord(&out, &in, &inv);
        P.Set(out.x, out.y, out.z);
    }
    // The orbit may not swing the camera into the ground.
    const CVec3 W = PlaceInWorld(E);
    const bool nearGround = W.y <= GetGroundHeight(W.x, W.y, W.z) + kGroundClearance;
    // Only the pitch is rolled back, and E already holds the new pitch, so the rollback takes
    // effect from the next call; the near chase may still change pitch the other way.
    if (nearGround && (far || m_fCamPitch > m_fCamPitchPrev)) m_fCamPitch = m_fCamPitchPrev;

    const CVec3 a = Normalised(E);
    CVec3 b = Normalised(P);
    const float lag = far ? 0.05f : 0.1f;
    // The direction moves 5 or 10 percent of the way to the wanted one each frame, so the camera
    // trails the aircraft's turns.
    b = b + (a - b) * lag;
    float length = d;
    if (far) {
        const float L = Length(P);
        // The far chase lets distance stretch: with d 40 and a last length of 60, it is 40 + 0.8 *
        // 20 = 56, easing back toward d over later frames.
        if (L > d) length = d + 0.8f * (L - d);
    }
    m_vCamOffset = Normalised(b) * length;
    *eye = PlaceInWorld(m_vCamOffset);
    // A final clamp keeps the eye at least kGroundClearance above the ground beneath it.
    const float floor = GetGroundHeight(eye->x, eye->y, eye->z) + kGroundClearance;
    if (eye->y < floor) eye->y = floor;
    *target = PlaceInWorld(T);
}

void CObjMyShip::FlybyZoomStep(float D) {
    // Zoom only grows, by at most 0.02 a call toward ZoomGoal, and only while the distance is
    // nonzero and not rising; the distance is saved either way.
    if (D <= g_fFlybyLastDist && D != 0.0f) {
        const float goal = ZoomGoal(ReferenceSize(m_iPlaneKind), D);
        if (goal > g_fFlybyZoom) g_fFlybyZoom = std::min(g_fFlybyZoom + 0.02f, goal);
    }
    g_fFlybyLastDist = D;
}

int CObjMyShip::UpdateCamera() {
    // Without an aircraft no view is set.
    if (m_pPlane == nullptr) return 1;
    CObjSceneFlight* scene = g_pSceneFlight;
    float zoom = 0.0f, nearClip = 1.0f;
    const bool demo = g_GameEnv.FlightStat.IsDemo() != 0;
    const float d = m_fCamDist;
    CVec3 pos;
    m_pPlane->GetPosition(&pos.x, &pos.y, &pos.z);
    // The target stays at the aircraft's position in every view except cockpit and chase.
    CVec3 eye, target = pos, up(0.0f, 1.0f, 0.0f);

    // The fly-by's jump point: ten camera distances ahead, slightly off the flight path.
    const auto jumpPoint = [&] {
        const float five = 5.0f * kPi / 180.0f;
        return PlaceInWorld(Swing(CVec3(0.0f, 0.0f, -10.0f * d), five, five));
    };
    const auto zoomOut = [&] {
        // Zoom is never negative; above 1, the near plane moves to 1000 short of the aircraft, but
        // no closer than 1.
        zoom = std::max(g_fFlybyZoom, 0.0f);
        if (g_fFlybyZoom > 1.0f) nearClip = std::max(g_fFlybyDist - 1000.0f, 1.0f);
    };

    switch (m_iCameraMode) {
    case 0: {
        // The cockpit and chase views clear the tower flag and the zoom.
        m_bTowerCam = 0;
        g_fFlybyZoom = 0.0f;
        SetPanelLayout(true);
        CVec3 e = CockpitEye(m_iPlaneKind);
        e.y += 0.7f;
        // Target 100 units ahead of the eye along -z, turned by the negated head yaw.
        const CVec3 t = Swing(CVec3(0.0f, 0.0f, e.z - 100.0f), 0.0f, -m_fCamYaw);
        eye = PlaceInWorld(e);
        target = PlaceInWorld(t);
        dx::Matrix world;
        // Up is the aircraft's own y axis in the world, so the view rolls with the aircraft.
        std::copy(m_pPlane->m_matWorld.Ptr(), m_pPlane->m_matWorld.Ptr() + 16, &world.m[0][0]);
        dx::Vector3 u(0.0f, 1.0f, 0.0f), out;
        dx::Vec3TransformNormal(&out, &u, &world);
        dx::Vec3Normalize(&out, &out);
        up.Set(out.x, out.y, out.z);
        break;
    }
    case 3:
    case 4:
        m_bTowerCam = 0;
        g_fFlybyZoom = 0.0f;
        SetPanelLayout(false);
        ChaseView(m_iCameraMode == 3, &eye, &target);
        break;
    // Mode 6 sets up a fly-by eye 10 d away along the orbit angles, then runs as mode 7 from this
    // frame on.
    case 6: {
        g_fFlybyZoom = 0.0f;
        const CVec3 C = PlaceInWorld(Swing(CVec3(0.0f, 0.0f, -10.0f * d), m_fCamPitch, m_fCamYaw));
        m_vCamEye = C;
        g_fFlybyLastDist = Length(pos - C);
        m_iCameraMode = 7;
    }
        [[fallthrough]];
    case 7: {
        SetPanelLayout(false);
        g_fFlybyDist = Length(pos - m_vCamEye);
        // Once the aircraft is more than 20 d from the eye, the eye jumps to a new point ahead and
        // the zoom restarts; the old, larger distance is kept as the last one, so the step below
        // sees the distance fall and starts zooming.
        if (g_fFlybyDist > 20.0f * d) {
            g_fFlybyZoom = 0.0f;
            const float old = g_fFlybyDist;
            m_vCamEye = jumpPoint();
            g_fFlybyLastDist = old;
        }
        FlybyZoomStep(Length(pos - m_vCamEye));
        zoomOut();
        eye = m_vCamEye;
        break;
    }
    // Mode 12 starts the television view at the tower camera if ChooseTowerCamera set one,
    // otherwise at a fly-by eye as in mode 6, then runs as mode 13.
    case 12: {
        g_fFlybyZoom = 0.0f;
        CVec3 C;
        if (!m_bTowerCam) {
            C = PlaceInWorld(Swing(CVec3(0.0f, 0.0f, -10.0f * d), m_fCamPitch, m_fCamYaw));
            m_vCamEye = C;
        } else {
            C = m_vTowerCam;
            g_fTowerZoomGoal = IsJet(m_iPlaneKind) ? 0.95f : 1.0f;
        }
        g_fFlybyDist = g_fFlybyLastDist = Length(pos - m_vCamEye);
        g_vFlybyPoint = C;
        m_iCameraMode = 13;
        eye = C;
        SetPanelLayout(!m_bTowerCam);
        break;
    }
    case 13: {
        SetPanelLayout(false);
        CVec3 point;
        if (!m_bTowerCam) {
            g_fFlybyDist = Length(pos - m_vCamEye);
            float jump = 20.0f * d;
            // Demos show no zoom and move the eye at 10 d instead of 20 d.
            if (demo) {
                g_fFlybyZoom = 0.0f;
                jump = 10.0f * d;
            } else {
                FlybyZoomStep(g_fFlybyDist);
            }
            if (g_fFlybyDist > jump) {
                g_fFlybyZoom = 0.0f;
                const float old = g_fFlybyDist;
                m_vCamEye = jumpPoint();
                g_fFlybyLastDist = old;
            }
            point = m_vCamEye;
        } else {
            // The goal is rebuilt from its floor each frame, so it can fall as the aircraft nears,
            // but the zoom itself is only ever raised here.
            g_fTowerZoomGoal = IsJet(m_iPlaneKind) ? 0.95f : 1.0f;
            const float D = Length(pos - m_vCamEye);
            if (!demo && D != 0.0f) {
                const float goal = ZoomGoal(ReferenceSize(m_iPlaneKind), D);
                if (goal > g_fTowerZoomGoal) g_fTowerZoomGoal = goal;
            }
            if (g_fFlybyZoom < g_fTowerZoomGoal) g_fFlybyZoom = std::min(g_fFlybyZoom + 0.02f, g_fTowerZoomGoal);
            g_fFlybyDist = D;
            point = m_vTowerCam;
        }
        // A new eye point, from a jump or another tower camera, restarts the zoom from 0; demos
        // skip this.
        if (!demo && (point.x != g_vFlybyPoint.x || point.y != g_vFlybyPoint.y || point.z != g_vFlybyPoint.z))
            g_fFlybyZoom = 0.0f;
        g_vFlybyPoint = point;
        zoomOut();
        eye = point;
        break;
    }
    default:
        g_fFlybyZoom = 0.0f;
        eye = m_vCamEye;
        break;
    }

    // The far plane is fixed at 200000 for every view.
    if (scene != nullptr) {
        scene->m_fZoom = zoom;
        scene->m_fNear = nearClip;
        scene->m_fFar = 200000.0f;
    }
    if (g_pGraphMan != nullptr) {
        // The view is set on camera slot 0, and its matrix is copied to packs 1 to 3 and to the
        // main pack.
        g_pGraphMan->m_CameraSet.SetView(0, &eye, &target, &up);
        gfx::Matrix view;
        std::copy(g_pGraphMan->m_CameraSet.m_matView[0].Ptr(), g_pGraphMan->m_CameraSet.m_matView[0].Ptr() + 16, &view.m[0][0]);
        for (int pack = 1; pack <= 3; ++pack) g_pGraphMan->m_Pack[pack].SetViewMatrix(&view);
        if (g_pGraphMan->m_pMainPack != nullptr) g_pGraphMan->m_pMainPack->SetViewMatrix(&view);
    }
    if (g_pWeather != nullptr) g_pWeather->m_vEye = eye;
    m_vCamEye = eye;
    // Stored for ChaseView's ground check on the next frame.
    m_fCamPitchPrev = m_fCamPitch;
    m_fCamYawPrev = m_fCamYaw;
    return 1;
}
