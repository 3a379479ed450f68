// What lies between the camera and the scene: the sun's glare and lens flare, rain, and the
// veil inside a cloud. Also the keeper of the frame's eye point and the sky's orientation.
#pragma once
#include "engine/obj/frame.h"
#include "engine/obj/obj.h"
#include "engine/util/time_hms.h"
#include "engine/util/vec.h"

class CObjWeather;
extern CObjWeather* g_pWeather;
extern CTimeHMS g_SkyAngleA;
extern CTimeValue g_SkyAngleB;
extern CVec3 g_vSkyEye;
extern CVec3 g_vRainLastEye;
extern int g_bSunBehindPlane;

// Farther than this in one step, the camera jumped (a change of view) rather than moved, and
// the rain starts again from where the eye is now.
constexpr float RAIN_EYE_JUMP = 20.0f;
// Forgets the last rain eye: the next rain frame starts at the current eye. Camera code calls
// it when it puts the camera somewhere else at once.
void ResetRainEye();

// The glare strength for the cosine d between the view direction and the sun, and the layer
// position p (the cloud level given).
float GlareStrength(float d, int cloudLevel, float p);

class CObjWeather : public CObjDyn {
public:
    explicit CObjWeather(void* pParam = nullptr);
    ~CObjWeather() override;
    int Create() override;
    int UpdateProc() override;
    int AddRender() override;
    int Render() override;

    CNamedFrame* m_pFrame = nullptr;
    CTimePair m_SkyAngles;
    float m_fAltitude = 3300.0f;
    CVec3 m_vEye;
    CVec3 m_vSpare;
};
