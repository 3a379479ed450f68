// Small models described in code for the zone, runway and ground tests.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "world/area.h"
#include "world/ground_height.h"
#include "world/model_mesh.h"
#include "world/runway.h"

namespace worldfix {

// Empties every global table the world queries read.
inline void ResetWorldTables() {
    ClearAreas();
    ClearGroundTables();
    g_RunwayTable = CRunwayTable();
    g_AirportPoints = CAirportPoints();
    g_vGroundQuery = CVec3();
}

inline CMeshSurface Surface(const std::string& name, uint32_t flags, int frame,
                            std::vector<dx::Vector3> positions, std::vector<uint16_t> indices = {}) {
    CMeshSurface s;
    std::memcpy(s.szName, name.data(), name.size() < 16 ? name.size() : 16);
    s.dwFlags = flags;
    s.iFrame = frame;
    s.vPositions = std::move(positions);
    s.wIndices = std::move(indices);
    return s;
}

inline CMeshFrame Frame(const std::string& name, float tx = 0, float ty = 0, float tz = 0) {
    CMeshFrame f;
    std::strncpy(f.szName, name.c_str(), 32);
    dx::MatrixTranslation(&f.mWorld, tx, ty, tz);
    return f;
}

// A quad in the x-z plane from (x0, z0) to (x1, z1) at height y as two indexed triangles,
// wound so that the ground query accepts them (normal up).
inline CMeshSurface GroundQuad(const std::string& name, uint32_t flags, int frame, float x0, float z0, float x1,
                               float z1, float y) {
    return Surface(name, flags, frame, {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}, {0, 1, 2, 0, 2, 3});
}

// A single point as a zone (one triangle collapsed onto it): its first position is the point.
inline CMeshSurface PointZone(const std::string& name, float x, float y, float z) {
    return Surface(name, 0x80, 0, {{x, y, z}, {x + 1, y, z}, {x, y, z + 1}});
}

inline CMatrix Translation(float x, float y, float z) {
    CMatrix m;
    m.Translate(x, y, z);
    return m;
}

}  // namespace worldfix
