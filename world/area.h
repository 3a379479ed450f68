// The airport zone database: every zone surface (flag bit 7) and camera surface ("CAM...") of
// the loaded ground-tile models, in world coordinates, in one global list of named areas.
#pragma once
#include <vector>

#include "engine/util/matrix.h"
#include "engine/util/vec.h"

class CGeomData;
struct CModelMesh;

struct AreaRec {
    char szName[16];   // as stored in the model: not necessarily terminated inside the 16
    int iFirstVertex;  // into g_AreaVertices
    int iVertexCount;  // three consecutive positions make one triangle
};

extern std::vector<AreaRec> g_AreaList;
extern std::vector<CVec3> g_AreaVertices;
extern int g_iAreaVertexCount;

// Empties both lists (keeping their storage) and the vertex count.
void ClearAreas();

// Appends the model's named areas, each position taken through the surface frame's world matrix
// and then tileMatrix. Returns 1.
int BuildAreasFromModel(const CModelMesh& model, const CMatrix& tileMatrix);
// The same, reading the model's surfaces first.
int BuildAreasFromModel(CGeomData* model, const CMatrix& tileMatrix);

// 1 when (pos.x, pos.z) lies inside or on the edge of a triangle of any area of that name
// (first 16 characters, any case); y is not used.
int IsInArea(const char* name, CVec3 pos);
// The first position of the first area of that name (first 16 characters, any case): 1, or 0
// with out untouched.
int GetAreaPoint(const char* name, CVec3* out);

// Whole-name comparison without regard to case; the record's name ends at its terminator or
// after its 16th character.
int AreaNameEquals(const AreaRec& rec, const char* name);

// One reference point per airfield (y = 0): 0 "SHC", 1 "MIC", 2 "TRC", 3 "ISC", 4 "HTC".
class CAirportPoints {
public:
    CVec3 vPoint[5];

    int SetFromArea(unsigned index, const char* name);
    int Load();
    int Get(unsigned index, CVec3* out) const;
};

extern CAirportPoints g_AirportPoints;
