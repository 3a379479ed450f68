// Runway and approach geometry: two landing directions for each of the five airfields, their
// glide and course points taken from the zone list, and the approach queries on them.
// World coordinates in metres, y up; angles in degrees.
#pragma once
#include "engine/util/vec.h"

constexpr int RUNWAY_MAX = 10;

// Runways 2k and 2k+1 are the two directions of airfield k (0 "SHC", 1 "MIC", 2 "TRC",
// 3 "ISC", 4 "HTC").
class CRunwayTable {
public:
    int iCount = 0;
    CVec3 vGlidePoint[RUNWAY_MAX];
    CVec3 vCoursePoint[RUNWAY_MAX];
    CVec3 vCourseDir[RUNWAY_MAX];  // from the course point towards the approach side
    int bHasIls[RUNWAY_MAX] = {};

    // Fills the table from the zone list; 1 when exactly 20 records matched a point name.
    int Build();
    int GetCount() const { return iCount; }
    int Get(unsigned i, CVec3* glide, CVec3* course, CVec3* dir) const;
};

// Per airfield: glide point of direction 0 and 1, course point A (direction 1's) and B
// (direction 0's), the ILS flags of direction 0 and 1.
struct RunwayPointNames {
    const char* szGlide0;
    const char* szGlide1;
    const char* szCourseA;
    const char* szCourseB;
    int bIls0;
    int bIls1;
};
extern const RunwayPointNames g_RunwayPointNames[5];

extern CRunwayTable g_RunwayTable;

// Every query below answers 0 for a runway index outside the table.
float GetCourseAngle(int runway, const CVec3* pos);
int IsInIlsCoverage(unsigned runway, const CVec3* pos);
int FindNearestIlsRunway(const CVec3* pos);
float GetGlidePathError(int runway, const CVec3* pos);
int IsOnApproachSide(int runway, const CVec3* pos);
int FindNearestApproachRunway(const CVec3* pos);
int FindApproachRunway(const CVec3* pos);
float GetDistanceToGlidePoint(int runway, const CVec3* pos);
float GetDistanceAlongRunway(const CVec3* pos);
