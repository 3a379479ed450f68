// The sky: light, fog and clear colours by time of day and weather, the sun and the stars, and
// the light, material and fog states every world object draws with.
#pragma once
#include "engine/graph/vb.h"
#include "engine/obj/obj.h"
#include "engine/util/matrix.h"
#include "engine/util/time_hms.h"
#include "platform/gfx/types.h"

// The time of day (0 morning, 1 day, 2 evening, 3 night) and the cloud level (0..11) of the
// flight, held to the ranges of the tables they index whatever the flight settings say.
int SkyTimeOfDay();
int SkyCloudLevel();
// The cloud level's row of the fog and darkening tables (level / 2, 0..5).
int SkyCloudSet();

extern float g_fSkyBrightness;
extern float g_fCloudTerm;
// The colour of the light the world is lit by (light 0's colour, alpha 1), as the last
// SetWorldLighting found it: the sun's colour of the time of day dimmed under cloud. The ground
// tiles' surfaces are drawn in it, as the aircraft is lit by it.
extern float g_vLightColour[4];
extern const float g_FogRangeTable[6];
extern const float g_CloudDarkTable[6];
extern const float g_TimeOfDayLightTable[4];
extern CMatrix g_matSky;

// {right ascension / 180 degrees, declination / 180 degrees, magnitude}: the stars brighter
// than magnitude 4, in order of right ascension.
constexpr int STAR_TABLE_ROWS = 509;
extern const double g_StarTable[STAR_TABLE_ROWS][3];

void SetWorldLighting();
void SetFogRange();
gfx::COLOR GetFogColour();
void SetFogState();
// The centre of the quarter-degree cell holding each degree-minute-second angle.
void DmsToGridDegrees(const CTimeHMS& a, const CTimeValue& b, float* outA, float* outB);
void MakeSkyMatrix(const CTimeHMS& a, const CTimeValue& b, CMatrix* out);

// The capabilities the fog set-up reads (copied from the device by StarVertex::Create).
extern gfx::Caps g_SkyCaps;

class StarVertex : public CObjDyn {
public:
    static constexpr int kStarCount = 512;

    StarVertex();
    ~StarVertex() override;
    int Create() override;
    int UpdateProc() override;
    int AddRender() override;
    int Render() override;

    float m_fSunAngle = 196.0f;
    float m_fSunYaw = 10.0f;
    CVec3 m_vSunPos;
    CVec3 m_vLightDir;
    CgmVB* m_pStars = nullptr;
};

// Queues an object in a layer of the scene pass and, when that worked and the view is split,
// of the second view's pass. Returns 1.
int QueueSkyRender(CObj* obj, int layer);
