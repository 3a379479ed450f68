/*
 * Builds the runway table by matching zone-list records against the per-airfield point names, then
 * answers approach queries against g_RunwayTable: course angle, ILS coverage, glide path error,
 * approach side and distances. Build must run after g_AreaList and g_AreaVertices are filled.
 * Until then iCount is 0, and the queries taking a runway index return 0, while the finders return
 * -1. The two finders share FindNearest, which picks the closest course point among the runways
 * that pass a test.
 */
#include "world/runway.h"

#include <cmath>

#include "world/area.h"
#include "platform/sys/math_constants.h"

CRunwayTable g_RunwayTable;

const RunwayPointNames g_RunwayPointNames[5] = {
    {"SHC10017", "SHC10035", "SHC11017", "SHC11035", 1, 1},
    {"MIC04004", "MIC04022", "MIC05004", "MIC05022", 0, 1},
    {"TRC04002", "TRC04020", "TRC05002", "TRC05020", 0, 0},
    {"ISC02004", "ISC02022", "ISC03004", "ISC03022", 0, 0},
    {"HTC02002", "HTC02020", "HTC03002", "HTC03020", 0, 0},
};

namespace {

using plat::kPiF;
constexpr double kRadToDeg = 57.2957763671875;  // single-precision 180/pi
constexpr float kIlsCeiling = 1524.0f;           // above the course point
constexpr float kIlsRange = 46300.0f;
constexpr float kIlsWideRange = 31484.0f;        // 35 degrees inside, 10 beyond
constexpr float kFinderRange = 92600.0f;

int Valid(int runway) { return runway >= 0 && runway < g_RunwayTable.iCount; }

float Horizontal(const CVec3& from, const CVec3* pos) {
    const float dx = pos->x - from.x, dz = pos->z - from.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Rounding can carry a sine or a ratio of unit vectors just past 1.
double ClampUnit(double v) { return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v); }

}  // namespace

int CRunwayTable::Build() {
    iCount = 0;
    if (g_AreaList.empty()) return 0;

    int matches = 0;
    // A record stops at its first matching name, so it counts once. A duplicated name overwrites
    // the earlier point and counts again, so 20 matches need not mean 20 distinct points.
    for (const AreaRec& rec : g_AreaList) {
        if (rec.iVertexCount <= 0 || rec.iFirstVertex < 0 ||
            static_cast<size_t>(rec.iFirstVertex) >= g_AreaVertices.size())
            continue;  // no first position to take
        const CVec3& first = g_AreaVertices[rec.iFirstVertex];
        for (int k = 0; k < 5; ++k) {
            const RunwayPointNames& row = g_RunwayPointNames[k];
            int hit = 1;
            if (AreaNameEquals(rec, row.szGlide0)) {
                // Glide point 0 and course point B belong to direction 2k; glide point 1 and
                // course point A belong to direction 2k+1.
                vGlidePoint[2 * k] = first;
                bHasIls[2 * k] = row.bIls0;
            } else if (AreaNameEquals(rec, row.szGlide1)) {
                vGlidePoint[2 * k + 1] = first;
                bHasIls[2 * k + 1] = row.bIls1;
            } else if (AreaNameEquals(rec, row.szCourseA)) {
                vCoursePoint[2 * k + 1] = first;
            } else if (AreaNameEquals(rec, row.szCourseB)) {
                vCoursePoint[2 * k] = first;
            } else {
                hit = 0;
            }
            if (hit) {
                ++matches;
                break;
            }
        }
    }

    // iCount becomes 10 whether or not every name matched.
    for (int k = 0; k < 5; ++k) {
        // Two course points in one place give no direction: the vector stays zero.
        CVec3 d = vCoursePoint[2 * k + 1] - vCoursePoint[2 * k];
        d.Normalize();
        // Direction 2k points from its course point towards course point 2k+1, and direction 2k+1
        // is its reverse.
        vCourseDir[2 * k] = d;
        vCourseDir[2 * k + 1] = -d;
        iCount += 2;
    }
    return matches == 20 ? 1 : 0;
}

int CRunwayTable::Get(unsigned i, CVec3* glide, CVec3* course, CVec3* dir) const {
    if (i >= static_cast<unsigned>(iCount) || iCount <= 0) return 0;
    if (glide) *glide = vGlidePoint[i];
    if (course) *course = vCoursePoint[i];
    if (dir) *dir = vCourseDir[i];
    return 1;
}

float GetCourseAngle(int runway, const CVec3* pos) {
    if (!Valid(runway) || pos == nullptr) return 0.0f;
    const CVec3 d = *pos - g_RunwayTable.vCoursePoint[runway];
    if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
    CVec3 n(d.x, 0.0f, d.z);
    n.Normalize();
    const CVec3& dir = g_RunwayTable.vCourseDir[runway];
    // s is the sine and c the cosine of the angle from the course direction to the horizontal
    // bearing of pos. For c < 0, asin's range of -90 to 90 is mirrored into the back half, so
    // results run from -180 to 180. With dir (0,0,1) and n (1,0,0), s = 1, c = 0, and the angle is
    // 90.
    const float s = n.x * dir.z - n.z * dir.x;
    const double f = std::asin(ClampUnit(s));
    const float c = n.x * dir.x + n.z * dir.z;
    if (c < 0.0f) {
        if (s >= 0.0f) return static_cast<float>((kPiF - f) * kRadToDeg);
        return static_cast<float>((-kPiF - f) * kRadToDeg);
    }
    return static_cast<float>(f * kRadToDeg);
}

int IsInIlsCoverage(unsigned runway, const CVec3* pos) {
    if (runway >= static_cast<unsigned>(g_RunwayTable.iCount) || g_RunwayTable.iCount <= 0) return 0;
    if (pos == nullptr || !g_RunwayTable.bHasIls[runway]) return 0;
    const CVec3& c = g_RunwayTable.vCoursePoint[runway];
    // The ceiling is measured from the course point's height, not from zero.
    if (pos->y - c.y > kIlsCeiling) return 0;
    const float h = Horizontal(c, pos);
    if (h > kIlsRange) return 0;
    const float a = std::fabs(GetCourseAngle(static_cast<int>(runway), pos));
    // Within 31484 m the beam is ±35 degrees wide; from there out to 46300 m it is ±10. At 40000 m
    // and 20 degrees, pos is outside.
    if (h < kIlsWideRange) return a < 35.0f ? 1 : 0;
    return a < 10.0f ? 1 : 0;
}

namespace {

template <typename Test>
int FindNearest(const CVec3* pos, Test covered) {
    if (pos == nullptr) return -1;
    // Starting best at kFinderRange rejects runways 92600 m or more away. The strict comparison
    // keeps the lower index on a tie.
    float best = kFinderRange;
    int result = -1;
    for (int i = 0; i < g_RunwayTable.iCount; ++i) {
        if (!covered(i)) continue;
        const float h = Horizontal(g_RunwayTable.vCoursePoint[i], pos);
        if (h < best) {
            best = h;
            result = i;
        }
    }
    return result;
}

}  // namespace

int FindNearestIlsRunway(const CVec3* pos) {
    return FindNearest(pos, [pos](int i) { return IsInIlsCoverage(static_cast<unsigned>(i), pos); });
}

float GetGlidePathError(int runway, const CVec3* pos) {
    if (!Valid(runway) || pos == nullptr) return 0.0f;
    const CVec3 d = *pos - g_RunwayTable.vGlidePoint[runway];
    if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
    const CVec3& dir = g_RunwayTable.vCourseDir[runway];
    // The horizontal distance from the glide point along the course direction.
    const float along = d.x * dir.x + d.z * dir.z;
    // Abeam the glide point: a right angle, minus the 3 degrees of the path.
    if (along == 0.0f) return 87.0f;
    double angle = std::atan(static_cast<double>(d.y / along));
    if (along < 0.0f && angle < 0.0) angle = kPiF - angle;
    // A position on the 3-degree path gives 0: d.y = 52.4 with along = 1000 gives atan of about
    // 3.0 degrees.
    return static_cast<float>(angle * kRadToDeg - 3.0);
}

int IsOnApproachSide(int runway, const CVec3* pos) {
    if (!Valid(runway) || pos == nullptr) return 0;
    if (!IsInIlsCoverage(static_cast<unsigned>(runway), pos)) return 0;
    const CVec3& g = g_RunwayTable.vGlidePoint[runway];
    const CVec3& dir = g_RunwayTable.vCourseDir[runway];
    // A positive projection means pos lies past the glide point in the course direction.
    return (pos->x - g.x) * dir.x + (pos->z - g.z) * dir.z > 0.0f ? 1 : 0;
}

int FindNearestApproachRunway(const CVec3* pos) {
    return FindNearest(pos, [pos](int i) { return IsOnApproachSide(i, pos); });
}

int FindApproachRunway(const CVec3* pos) { return FindNearestApproachRunway(pos); }

float GetDistanceToGlidePoint(int runway, const CVec3* pos) {
    if (!Valid(runway) || pos == nullptr) return 0.0f;
    return Horizontal(g_RunwayTable.vGlidePoint[runway], pos);
}

float GetDistanceAlongRunway(const CVec3* pos) {
    if (pos == nullptr) return 0.0f;
    // Always uses airfield 0: the midpoint of its two glide points, measured along direction 1
    // including the y component, giving a signed distance.
    const CVec3& g0 = g_RunwayTable.vGlidePoint[0];
    const CVec3& g1 = g_RunwayTable.vGlidePoint[1];
    const CVec3 m((g0.x + g1.x) * 0.5f, (g0.y + g1.y) * 0.5f, (g0.z + g1.z) * 0.5f);
    const CVec3& dir = g_RunwayTable.vCourseDir[1];
    return (pos->x - m.x) * dir.x + (pos->y - m.y) * dir.y + (pos->z - m.z) * dir.z;
}
