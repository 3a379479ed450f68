// The tower cameras of the television view: which fixed camera looks at the aircraft, by
// where the aircraft is.
#include <cmath>

#include "aircraft/plane.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "world/area.h"

// Rows of zone point name, camera point name and radius, ending at a row with an empty zone name,
// which BuildCameraList stops on; several rows share one camera with different zones and radii.
const CameraPointRec g_CameraPointTable[kCameraPointRows + 1] = {
    {"CAM020000", "CAM020000", 300.0f},
    {"CAM120101", "CAM120100", 1000.0f},
    {"CAM120201", "CAM120200", 1000.0f},
    {"CAM120301", "CAM120300", 3000.0f},
    {"CAM120401", "CAM120400", 3000.0f},
    {"CAM120501", "CAM120500", 3000.0f},
    {"CAM120601", "CAM120600", 3000.0f},
    {"CAM120701", "CAM120700", 3000.0f},
    {"CAM120801", "CAM120800", 3000.0f},
    {"CAM120901", "CAM120900", 3000.0f},
    {"CAM121001", "CAM121000", 1000.0f},
    {"CAM121101", "CAM121100", 3000.0f},
    {"CAM121201", "CAM121200", 50.0f},
    {"CAM121202", "CAM121200", 200.0f},
    {"CAM121203", "CAM121200", 500.0f},
    {"CAM121204", "CAM121200", 800.0f},
    {"CAM001300", "CAM001300", 300.0f},
    {"CAM001400", "CAM001400", 300.0f},
    {"CAM121501", "CAM121500", 3000.0f},
    {"CAM121601", "CAM121600", 1000.0f},
    {"CAM121701", "CAM121700", 3000.0f},
    {"CAM121801", "CAM121800", 3000.0f},
    {"CAM121901", "CAM121900", 3000.0f},
    {"CAM122001", "CAM122000", 3000.0f},
    {"CAM022100", "CAM022100", 300.0f},
    {"CAM122201", "CAM122200", 1000.0f},
    {"CAM122301", "CAM122300", 3000.0f},
    {"CAM122401", "CAM122400", 1000.0f},
    {"CAM122501", "CAM122500", 3000.0f},
    {"CAM122601", "CAM122600", 3000.0f},
    {"CAM122701", "CAM122700", 3000.0f},
    {"CAM122801", "CAM122800", 3000.0f},
    {"CAM122901", "CAM122900", 3000.0f},
    {"CAM123001", "CAM123000", 50.0f},
    {"CAM123002", "CAM123000", 150.0f},
    {"CAM123003", "CAM123000", 50.0f},
    {"CAM123004", "CAM123000", 800.0f},
    {"CAM003100", "CAM003100", 300.0f},
    {"CAM123201", "CAM123200", 1000.0f},
    {"CAM123301", "CAM123300", 3000.0f},
    {"CAM123401", "CAM123400", 50.0f},
    {"CAM123402", "CAM123400", 300.0f},
    {"CAM123403", "CAM123400", 50.0f},
    {"CAM123404", "CAM123400", 800.0f},
    {"CAM003500", "CAM003500", 300.0f},
    {"CAM003600", "CAM003600", 300.0f},
    {"CAM123701", "CAM123700", 1000.0f},
    {"CAM123801", "CAM123800", 1000.0f},
    {"CAM123901", "CAM123900", 3000.0f},
    {"CAM004000", "CAM004000", 600.0f},
    {"CAM124101", "CAM124100", 1000.0f},
    {"CAM124201", "CAM124200", 3000.0f},
    {"CAM124301", "CAM124300", 3000.0f},
    {"CAM124401", "CAM124400", 2000.0f},
    {"CAM124501", "CAM124500", 3000.0f},
    {"", "", 0.0f},
};

int CObjSceneFlight::BuildCameraList() {
    // Rows whose zone or camera point GetAreaPoint cannot find are skipped, and their slot is
    // reused by the next row; the list stops at kMaxCameras.
    m_iCameraCount = 0;
    for (const CameraPointRec* row = g_CameraPointTable; row->szZone[0] != '\0'; ++row) {
        if (m_iCameraCount >= kMaxCameras) break;
        TowerCameraRec& e = m_Camera[m_iCameraCount];
        if (!GetAreaPoint(row->szZone, &e.vZone)) continue;
        if (!GetAreaPoint(row->szCamera, &e.vCamera)) continue;
        e.fRadius = row->fRadius;
        ++m_iCameraCount;
    }
    return 1;
}

// Keeps the current camera while the aircraft stays within its radius, so overlapping zones do not
// flip the view; otherwise it takes the first qualifying row in table order.
int CObjSceneFlight::ChooseTowerCamera() {
    if (m_pMyShip == nullptr) return 0;
    // Cleared first, so when no zone holds the aircraft, UpdateCamera's television view falls back
    // to a fly-by eye.
    m_pMyShip->m_bTowerCam = 0;
    if (g_pMyPlane == nullptr) return 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    g_pMyPlane->GetPosition(&x, &y, &z);
    // Only the horizontal distance counts: the zones are columns.
    const auto qualifies = [&](int i) {
        if (i < 0 || i >= m_iCameraCount) return false;
        const TowerCameraRec& e = m_Camera[i];
        const float dx = x - e.vZone.x, dz = z - e.vZone.z;
        // A zero radius never qualifies; for radius 300 and an aircraft 200 and 250 off the zone
        // point, sqrt(40000 + 62500) is about 320, so it is outside.
        return e.fRadius > 0.0f && std::sqrt(dx * dx + dz * dz) <= e.fRadius;
    };
    if (!qualifies(m_iCamera)) {
        m_iCamera = -1;
        for (int i = 0; i < m_iCameraCount; ++i)
            if (qualifies(i)) {
                m_iCamera = i;
                break;
            }
        // When no zone holds the aircraft, success is still returned, with m_iCamera at -1.
        if (m_iCamera < 0) return 1;
    }
    m_pMyShip->m_vTowerCam = m_Camera[m_iCamera].vCamera;
    m_pMyShip->m_bTowerCam = 1;
    return 1;
}
