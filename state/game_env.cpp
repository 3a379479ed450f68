/*
 * Holds the shared CGameEnv and converts the flight settings to and from their fixed 672-byte
 * little-endian stored form. Serialize and Deserialize walk the fields in layout order and place
 * each at its flight_stat_layout offset with At. Reserved words are written as 0 and skipped on
 * reading, and the start state goes through CPlaneState's own byte form. Deserialize fills a
 * temporary and copies it over the object only once the start state is accepted.
 */
#include "state/game_env.h"

#include <cassert>
#include <cmath>

#include "state/le_bytes.h"

CGameEnv g_GameEnv;

namespace {

namespace L = flight_stat_layout;
// Compile-time check of the offset table against these field sizes and kStoredSize. For example,
// StartState at 0x080 plus its 536 bytes ends at 0x298, where iReturnScene begins, and reserved29C
// plus 4 ends at 0x2A0, which is 672.
static_assert(LayoutIsContiguous({{L::iPlayMode, 4}, {L::iFlightKind, 4}, {L::iLessonNo, 4}, {L::iInstructor, 4},
                                  {L::iPlaneType, 4}, {L::iLocation, 4}, {L::reserved018, 4}, {L::vStartPos, 12},
                                  {L::reserved028, 4}, {L::vStartDir, 12}, {L::fGroundLevel, 4},
                                  {L::iTimeOfDay, 4}, {L::iSpare040, 4}, {L::iBgmNo, 4}, {L::iCloudLevel, 4},
                                  {L::reserved04C, 4}, {L::vWind, 12}, {L::fWindDir, 4}, {L::fWindSpeed, 4},
                                  {L::bInitControls, 4}, {L::bEngineOn, 4}, {L::fThrottle, 4}, {L::bGearUp, 4},
                                  {L::iFlapPos, 4}, {L::bAirStart, 4}, {L::iSpare07C, 4},
                                  {L::StartState, CPlaneState::kSize}, {L::iReturnScene, 4},
                                  {L::reserved29C, 4}},
                                 CFlightStat::kStoredSize),
              "flight settings layout");

// Writes x, y, z as three 32-bit floats, filling one 12-byte vector slot; GetVec reads them back
// in the same order.
void PutVec(CLeWriter& w, const CVec3& v) {
    w.F32(v.x);
    w.F32(v.y);
    w.F32(v.z);
}

void GetVec(CLeReader& r, CVec3& v) {
    v.x = r.F32();
    v.y = r.F32();
    v.z = r.F32();
}

}  // namespace

// Keeps the given direction and speed, then sets x to speed times sin and z to speed times cos,
// with degrees turned to radians in long double. A 90-degree wind of speed 10 gives x = 10 and z
// near 0, and a 0-degree wind lies along +z.
void CFlightStat::SetWind(float directionDeg, float speed) {
    fWindDir = directionDeg;
    fWindSpeed = speed;
    long double a = static_cast<long double>(directionDeg) * 0.017453292519943295L;
    vWind.x = static_cast<float>(static_cast<long double>(speed) * sinl(a));
    vWind.y = 0.0f;
    vWind.z = static_cast<float>(static_cast<long double>(speed) * cosl(a));
}

void CFlightStat::GetWind(float* x, float* y, float* z) const {
    if (x != nullptr) *x = vWind.x;
    if (y != nullptr) *y = vWind.y;
    if (z != nullptr) *z = vWind.z;
}

// out must hold kStoredSize bytes; iWeatherSel has no slot and is not written. The assert after
// the final At checks the writer only in builds without NDEBUG.
void CFlightStat::Serialize(uint8_t* out) const {
    CLeWriter w(out, kStoredSize);
    w.At(L::iPlayMode);     w.I32(iPlayMode);
    w.At(L::iFlightKind);   w.I32(iFlightKind);
    w.At(L::iLessonNo);     w.I32(iLessonNo);
    w.At(L::iInstructor);   w.I32(iInstructor);
    w.At(L::iPlaneType);    w.I32(iPlaneType);
    w.At(L::iLocation);     w.I32(iLocation);
    w.At(L::reserved018);   w.I32(0);
    w.At(L::vStartPos);     PutVec(w, vStartPos);
    w.At(L::reserved028);   w.I32(0);
    w.At(L::vStartDir);     PutVec(w, vStartDir);
    w.At(L::fGroundLevel);  w.F32(fGroundLevel);
    w.At(L::iTimeOfDay);    w.I32(iTimeOfDay);
    w.At(L::iSpare040);     w.I32(iSpare040);
    w.At(L::iBgmNo);        w.I32(iBgmNo);
    w.At(L::iCloudLevel);   w.I32(iCloudLevel);
    w.At(L::reserved04C);   w.I32(0);
    w.At(L::vWind);         PutVec(w, vWind);
    w.At(L::fWindDir);      w.F32(fWindDir);
    w.At(L::fWindSpeed);    w.F32(fWindSpeed);
    w.At(L::bInitControls); w.I32(bInitControls);
    w.At(L::bEngineOn);     w.I32(bEngineOn);
    w.At(L::fThrottle);     w.F32(fThrottle);
    w.At(L::bGearUp);       w.I32(bGearUp);
    w.At(L::iFlapPos);      w.I32(iFlapPos);
    w.At(L::bAirStart);     w.I32(bAirStart);
    w.At(L::iSpare07C);     w.I32(iSpare07C);
    w.At(L::StartState);
    // The start state is packed by CPlaneState::Serialize into a 536-byte buffer, then copied into
    // its slot at 0x080.
    uint8_t state[CPlaneState::kSize];
    StartState.Serialize(state);
    w.Bytes(state, sizeof state);
    w.At(L::iReturnScene);  w.I32(iReturnScene);
    w.At(L::reserved29C);   w.I32(0);
    w.At(kStoredSize);
    assert(w.Ok());
}

// Reads fields in stored order, with At re-placing the reader at the vector and start-state slots.
// t starts default-constructed and is copied whole, so on success iWeatherSel, which has no stored
// slot, returns to 0.
bool CFlightStat::Deserialize(const uint8_t* in) {
    CFlightStat t;
    CLeReader r(in, kStoredSize);
    t.iPlayMode = r.I32();
    t.iFlightKind = r.I32();
    t.iLessonNo = r.I32();
    t.iInstructor = r.I32();
    t.iPlaneType = r.I32();
    t.iLocation = r.I32();
    r.Skip(4);
    r.At(L::vStartPos);  GetVec(r, t.vStartPos);
    r.Skip(4);
    r.At(L::vStartDir);  GetVec(r, t.vStartDir);
    t.fGroundLevel = r.F32();
    t.iTimeOfDay = r.I32();
    t.iSpare040 = r.I32();
    t.iBgmNo = r.I32();
    t.iCloudLevel = r.I32();
    r.Skip(4);
    r.At(L::vWind);      GetVec(r, t.vWind);
    t.fWindDir = r.F32();
    t.fWindSpeed = r.F32();
    t.bInitControls = r.I32();
    t.bEngineOn = r.I32();
    t.fThrottle = r.F32();
    t.bGearUp = r.I32();
    t.iFlapPos = r.I32();
    t.bAirStart = r.I32();
    t.iSpare07C = r.I32();
    r.At(L::StartState);
    uint8_t state[CPlaneState::kSize];
    r.Bytes(state, sizeof state);
    t.iReturnScene = r.I32();
    r.Skip(4);
    r.At(kStoredSize);
    assert(r.Ok());
    // The start state is checked only after all 672 bytes are read; a refusal returns before the
    // copy, leaving this object as it was.
    if (!t.StartState.Deserialize(state, sizeof state)) return false;
    *this = t;
    return true;
}

bool CFlightStat::HasValidIndices() const {
    return iPlaneType >= 0 && iPlaneType <= 14 && iLocation >= 0 && iLocation <= 4 && iTimeOfDay >= 0 &&
           iTimeOfDay <= 3 && iBgmNo >= 0 && iBgmNo <= 12 && iCloudLevel >= 0 && iCloudLevel <= 11 &&
           iLessonNo >= 0 && iLessonNo <= 25;
}

// Sets only these three fields; every other member keeps its value.
void CGameEnv::SetDefaults() {
    bDrawClouds = 1;
    bCloudBlend = 1;
    iFadeSpeed = 8;
}
