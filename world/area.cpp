/*
 * Collects named areas from ground-tile model surfaces into two shared lists: g_AreaList holds
 * each area's name and its span in g_AreaVertices, whose positions are already in world
 * coordinates. BuildAreasFromModel appends to both, and each new record's iFirstVertex comes from
 * g_iAreaVertexCount, so ClearAreas must run before a rebuild or records pile up. IsInArea and
 * GetAreaPoint look names up within 16 characters, while CAirportPoints needs the whole name and
 * flattens each airfield's first position to y = 0.
 */
#include "world/area.h"

#include <cstring>
#include <strings.h>

#include "world/model_mesh.h"

std::vector<AreaRec> g_AreaList;
std::vector<CVec3> g_AreaVertices;
// Kept equal to g_AreaVertices.size(), since only AppendPosition and ClearAreas change either.
int g_iAreaVertexCount = 0;
CAirportPoints g_AirportPoints;

void ClearAreas() {
    g_AreaList.clear();
    g_AreaVertices.clear();
    g_iAreaVertexCount = 0;
}

namespace {

// The position is transformed as a point, with the divide by w, and then appended to the end of
// the shared list.
void AppendPosition(const dx::Vector3& p, const dx::Matrix& m) {
    dx::Vector3 w;
    dx::Vec3TransformCoord(&w, &p, &m);
    g_AreaVertices.emplace_back(w.x, w.y, w.z);
    ++g_iAreaVertexCount;
}

// Matching over the first 16 characters: a longer query matches on its first 16.
int PrefixMatches(const AreaRec& rec, const char* name) {
    // A shorter query must still match the whole stored name, because its terminator is compared
    // like any other character: "SHC" does not match "SHC09001".
    return strncasecmp(rec.szName, name, sizeof rec.szName) == 0;
}

// A record without positions has no first position to give.
int HasPositions(const AreaRec& rec) {
    return rec.iVertexCount > 0 && rec.iFirstVertex >= 0 &&
           static_cast<size_t>(rec.iFirstVertex) < g_AreaVertices.size();
}

}  // namespace

int AreaNameEquals(const AreaRec& rec, const char* name) {
    if (name == nullptr) return 0;
    // An unterminated stored name counts as 16 long, so "SHC0900" (7 characters) never equals
    // "SHC09001" (8).
    const size_t len = strnlen(rec.szName, sizeof rec.szName);
    if (std::strlen(name) != len) return 0;
    return strncasecmp(rec.szName, name, len) == 0;
}

int BuildAreasFromModel(const CModelMesh& model, const CMatrix& tileMatrix) {
    const dx::Matrix tile = ToDxMatrix(tileMatrix);
    for (const CMeshSurface& s : model.surfaces) {
        if (s.szName[0] == '\0') continue;
        const bool camera = std::strncmp(s.szName, "CAM", 3) == 0;
        // Only zone surfaces (flag bit 7) and camera surfaces become areas.
        if (!(s.dwFlags & 0x80u) && !camera) continue;

        AreaRec rec;
        std::memcpy(rec.szName, s.szName, sizeof rec.szName);
        // Read before any append, so the record's span begins with this surface's first appended
        // position.
        rec.iFirstVertex = g_iAreaVertexCount;

        const dx::Matrix frameWorld = model.FrameWorld(s.iFrame);
        dx::Matrix m;
        // The frame's own world matrix is applied first, then the tile's placement.
        dx::MatrixMultiply(&m, &frameWorld, &tile);

        // A camera's record starts with the surface's vertices as stored, so that its first
        // position is the first stored vertex even when an index list follows.
        if (camera)
            for (const dx::Vector3& p : s.vPositions) AppendPosition(p, m);

        if (s.wIndices.empty()) {
            for (const dx::Vector3& p : s.vPositions) AppendPosition(p, m);
            rec.iVertexCount = static_cast<int>(s.vPositions.size());
        } else {
            int count = 0;
            for (uint16_t i : s.wIndices) {
                if (i >= s.vPositions.size()) continue;  // never from a checked model
                AppendPosition(s.vPositions[i], m);
                ++count;
            }
            rec.iVertexCount = count;
        }
        g_AreaList.push_back(rec);
    }
    return 1;
}

int BuildAreasFromModel(CGeomData* model, const CMatrix& tileMatrix) {
    CModelMesh mesh;
    LoadModelMesh(model, &mesh);
    return BuildAreasFromModel(mesh, tileMatrix);
}

int IsInArea(const char* name, CVec3 pos) {
    if (name == nullptr) return 0;
    const float x = pos.x, z = pos.z;
    for (const AreaRec& rec : g_AreaList) {
        if (!PrefixMatches(rec, name)) continue;
        // Whole triangles only: a count that is not a multiple of three leaves its tail out.
        for (int t = 0; 3 * t + 2 < rec.iVertexCount; ++t) {
            const CVec3* v = &g_AreaVertices[rec.iFirstVertex + 3 * t];
            const float a0 = v[0].x - x, b0 = v[0].z - z;
            const float a1 = v[1].x - x, b1 = v[1].z - z;
            const float a2 = v[2].x - x, b2 = v[2].z - z;
            // Each term is a 2D cross product of the vectors from the query point to two corners.
            const float c01 = b0 * a1 - b1 * a0;
            const float c12 = b1 * a2 - b2 * a1;
            const float c20 = a0 * b2 - b0 * a2;
            // Either winding; a point on an edge is inside.
            if ((c01 >= 0.0f && c12 >= 0.0f && c20 >= 0.0f) || (c01 <= 0.0f && c12 <= 0.0f && c20 <= 0.0f))
                return 1;
        }
    }
    return 0;
}

int GetAreaPoint(const char* name, CVec3* out) {
    if (name == nullptr || out == nullptr) return 0;
    for (const AreaRec& rec : g_AreaList) {
        // A record without positions is passed over, so a later record of the same name can still
        // answer.
        if (!PrefixMatches(rec, name) || !HasPositions(rec)) continue;
        *out = g_AreaVertices[rec.iFirstVertex];
        return 1;
    }
    return 0;
}

int CAirportPoints::SetFromArea(unsigned index, const char* name) {
    // A bad index or an empty list returns 0 and leaves the stored point as it was.
    if (index >= 5 || g_AreaList.empty()) return 0;
    for (const AreaRec& rec : g_AreaList) {
        if (!AreaNameEquals(rec, name) || !HasPositions(rec)) continue;
        const CVec3& p = g_AreaVertices[rec.iFirstVertex];
        vPoint[index].Set(p.x, 0.0f, p.z);
        return 1;
    }
    // When no record fits, the point is reset to the origin rather than keeping an earlier load's
    // value.
    vPoint[index].Set(0.0f, 0.0f, 0.0f);
    return 0;
}

// Each result is dropped, so Load returns 1 even when an airfield's area is missing.
int CAirportPoints::Load() {
    SetFromArea(0, "SHC09001");
    SetFromArea(1, "MIC03001");
    SetFromArea(2, "TRC03001");
    SetFromArea(3, "ISC01001");
    SetFromArea(4, "HTC01001");
    return 1;
}

int CAirportPoints::Get(unsigned index, CVec3* out) const {
    // Gives the stored point, which is the origin for an airfield that was not found.
    if (index > 4 || out == nullptr) return 0;
    *out = vPoint[index];
    return 1;
}
