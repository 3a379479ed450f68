/*
 * Writes a plane's flight state into a fixed-size byte record and reads it back, and converts
 * between local metres and a geographic position held as whole minutes plus arc-seconds. Serialize
 * zeroes the record, then writes the position, five three-vectors and four engine slots at fixed
 * offsets. Deserialize decodes into a temporary, checks every value against the limits below, and
 * copies it over the object only when all pass. XYZToGeo and GeoToXYZ share g_LonRadius and the
 * 2100/8100-minute reference, and the range check runs GeoToXYZ on the decoded position.
 */
#include "records/plane_state.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/util/debug.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/math_constants.h"

// The radius of the circle of latitude at a fixed angle (cos of the angle times the Earth radius),
// used to turn longitude arcs into metres along pos[1].
double g_LonRadius = std::cos(0.6108652381980153) * 6378000.0;

namespace {
using plat::kPi;
constexpr double kEarthRadius = 6378000.0;

// Values beyond these are refused when a state record is read from a file: no flight in
// the game comes near them, and a model fed with them would only produce garbage.
constexpr double kMaxOffset = 2.0e7;       // m from the reference point, either axis
constexpr double kMaxAltitude = 1.0e6;     // m, up or down
constexpr double kMaxAngle = 1.0e3;        // rad
constexpr double kMaxSpeed = 1.0e5;        // m/s
constexpr double kMaxAccel = 1.0e7;        // m/s^2 and rad/s^2 alike
constexpr double kMaxEngineValue = 1.0e7;  // any engine value

using le::PutI32;
using le::PutF64;
using le::Put32;

// Writes n doubles at an 8-byte stride: three values at offset 56 fill bytes 56 to 79, so the next
// vector starts at 80.
void PutF64s(uint8_t* p, const double* v, int n) {
    for (int i = 0; i < n; ++i) PutF64(p + 8 * i, v[i]);
}

using le::GetI32;
using le::GetF64;

void GetF64s(const uint8_t* p, double* v, int n) {
    for (int i = 0; i < n; ++i) v[i] = GetF64(p + 8 * i);
}

// Zeroing first means bytes 44 to 47, between the int at 40 and the double at 48, come out as zero
// instead of whatever the buffer held.
void SerializeEngine(const CEngine& e, uint8_t* p) {
    std::memset(p, 0, CPlaneState::kEngineSize);
    PutI32(p + 0, e.iType);
    PutI32(p + 4, e.iFlags);
    PutF64(p + 8, e.dSpool);
    PutF64(p + 16, e.dReserved0);
    PutF64(p + 24, e.dThrottle);
    PutF64(p + 32, e.dThrust);
    PutI32(p + 40, e.iReserved);
    PutF64(p + 48, e.dPressRatio);
    PutF64(p + 56, e.dAbsSpool);
    PutF64s(p + 64, e.dReserved1, 3);
}

// Reset(0) clears every field first, so anything in CEngine that the record does not carry starts
// at zero.
void DeserializeEngine(const uint8_t* p, CEngine* e) {
    e->Reset(0);
    e->iType = GetI32(p + 0);
    e->iFlags = GetI32(p + 4);
    e->dSpool = GetF64(p + 8);
    e->dReserved0 = GetF64(p + 16);
    e->dThrottle = GetF64(p + 24);
    e->dThrust = GetF64(p + 32);
    e->iReserved = GetI32(p + 40);
    e->dPressRatio = GetF64(p + 48);
    e->dAbsSpool = GetF64(p + 56);
    GetF64s(p + 64, e->dReserved1, 3);
}

// NaN and infinities fail the isfinite test; a comparison with NaN is always false, so the
// magnitude test alone would let NaN through.
bool InRange(const double* v, int n, double limit) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > limit) return false;
    return true;
}

// Whole minutes of an arc-second offset, truncated toward zero, kept where an int32 holds
// them together with the minutes of the reference point.
double WholeMinutes(double seconds) {
    // With seconds = -150 this gives trunc(-2.5) = -2, and the caller's remainder -150 - 60 * -2 =
    // -30, so the seconds keep the sign of the offset.
    double m = std::trunc(seconds / 60.0);
    if (!(m >= -2.0e9)) m = -2.0e9;   // also catches NaN
    if (m > 2.0e9) m = 2.0e9;
    return m;
}
}  // namespace

void CGeoPos::Serialize(uint8_t* p) const {
    std::memset(p, 0, kSize);
    PutF64(p + 0, dLongitude);
    PutF64(p + 8, dLatitude);
    PutF64(p + 16, dAltitude);
    PutF64(p + 24, dLonSeconds);
    PutI32(p + 32, iLonMinutes);
    PutF64(p + 40, dLatSeconds);
    PutI32(p + 48, iLatMinutes);
}

// The pad fields are set to zero rather than read, so record bytes 36 to 39 and 52 to 55 never
// reach the object.
void CGeoPos::Deserialize(const uint8_t* p) {
    dLongitude = GetF64(p + 0);
    dLatitude = GetF64(p + 8);
    dAltitude = GetF64(p + 16);
    dLonSeconds = GetF64(p + 24);
    iLonMinutes = GetI32(p + 32);
    iPad0 = 0;
    dLatSeconds = GetF64(p + 40);
    iLatMinutes = GetI32(p + 48);
    iPad1 = 0;
}

// The position takes bytes 0 to 55, each three-vector 24 bytes, and the engine count sits at 176;
// all four engine slots are written whatever iEngineCount says.
void CPlaneState::Serialize(uint8_t* p) const {
    std::memset(p, 0, kSize);
    Pos.Serialize(p);
    PutF64s(p + 56, dAtt, 3);
    PutF64s(p + 80, dVel, 3);
    PutF64s(p + 104, dAcc, 3);
    PutF64s(p + 128, dRate, 3);
    PutF64s(p + 152, dRateAcc, 3);
    PutI32(p + 176, iEngineCount);
    for (int i = 0; i < 4; ++i) SerializeEngine(Engines[i], p + kEngineOffset + kEngineSize * i);
}

int CPlaneState::Deserialize(const uint8_t* p, size_t size) {
    // Every field is read at a fixed offset below kSize, so a shorter buffer is refused before any
    // read.
    if (p == nullptr || size < kSize) {
        DebugPrintf("*** CPlaneState::Deserialize() : ERROR ! record too short (%zu of %zu bytes) \n", size, kSize);
        return 0;
    }
    // Decoding into a temporary leaves *this unchanged whenever the record is refused.
    CPlaneState s;
    s.Pos.Deserialize(p);
    GetF64s(p + 56, s.dAtt, 3);
    GetF64s(p + 80, s.dVel, 3);
    GetF64s(p + 104, s.dAcc, 3);
    GetF64s(p + 128, s.dRate, 3);
    GetF64s(p + 152, s.dRateAcc, 3);
    s.iEngineCount = GetI32(p + 176);
    for (int i = 0; i < 4; ++i) DeserializeEngine(p + kEngineOffset + kEngineSize * i, &s.Engines[i]);

    const char* bad = nullptr;
    const double angles[2] = {s.Pos.dLongitude, s.Pos.dLatitude};
    const double seconds[2] = {s.Pos.dLonSeconds, s.Pos.dLatSeconds};
    if (!InRange(angles, 2, 100.0) || !InRange(seconds, 2, 1.0e9)) {
        bad = "position";
    } else if (!InRange(&s.Pos.dAltitude, 1, kMaxAltitude)) {
        bad = "altitude";
    } else {
        double xyz[3];
        // The metres are rebuilt from the minute and second fields, not from dLongitude and
        // dLatitude, so bad minute fields are caught here; only the two horizontal axes are
        // checked, since altitude was checked above.
        GeoToXYZ(&s.Pos, xyz);
        if (!InRange(xyz, 2, kMaxOffset)) bad = "position";
    }
    if (!bad && !InRange(s.dAtt, 3, kMaxAngle)) bad = "attitude";
    if (!bad && !InRange(s.dVel, 3, kMaxSpeed)) bad = "velocity";
    if (!bad && !InRange(s.dAcc, 3, kMaxAccel)) bad = "acceleration";
    if (!bad && !InRange(s.dRate, 3, kMaxSpeed)) bad = "rates";
    if (!bad && !InRange(s.dRateAcc, 3, kMaxAccel)) bad = "angular acceleration";
    for (int i = 0; i < 4 && !bad; ++i) {
        const CEngine& e = s.Engines[i];
        const double v[9] = {e.dSpool,      e.dReserved0,    e.dThrottle,     e.dThrust,      e.dPressRatio,
                             e.dAbsSpool,   e.dReserved1[0], e.dReserved1[1], e.dReserved1[2]};
        if (!InRange(v, 9, kMaxEngineValue)) bad = "engine";
    }
    if (bad) {
        DebugPrintf("*** CPlaneState::Deserialize() : ERROR ! bad %s value, record refused \n", bad);
        return 0;
    }
    // The engine count is clamped, not refused: 7 becomes 4 and -1 becomes 0, matching the four
    // slots that are always present.
    if (s.iEngineCount < 0) s.iEngineCount = 0;
    if (s.iEngineCount > 4) s.iEngineCount = 4;
    *this = s;
    return 1;
}

void XYZToGeo(const double pos[3], CGeoPos* g) {
    // Metres become arc-seconds at 648000/π seconds per radian divided by the radius: pos[0] =
    // 1000 gives about 1000 × 206264.8 / 6378000 ≈ 32.34 seconds.
    const double a = pos[0] * 648000.0 / (kEarthRadius * kPi);
    const double b = pos[1] * 648000.0 / (g_LonRadius * kPi);
    const double bm = WholeMinutes(b);
    const double am = WholeMinutes(a);
    // The minute fields saturate far outside any flying area instead of overflowing.
    g->iLonMinutes = static_cast<int32_t>(std::fmin(bm + 8100.0, 2147483647.0));
    g->iLatMinutes = static_cast<int32_t>(std::fmin(am + 2100.0, 2147483647.0));
    g->iPad0 = 0;
    g->iPad1 = 0;
    // Continuing the example, am = trunc(32.34 / 60) = 0, so iLatMinutes is 2100 and dLatSeconds
    // is 32.34.
    g->dLonSeconds = b - 60.0 * bm;
    g->dLatSeconds = a - 60.0 * am;
    // The angles are the full value in radians, with the reference minutes added back.
    g->dLongitude = ((bm + 8100.0) * 60.0 + g->dLonSeconds) * kPi / 648000.0;
    g->dLatitude = ((am + 2100.0) * 60.0 + g->dLatSeconds) * kPi / 648000.0;
    g->dAltitude = pos[2];
}

// This is the inverse of XYZToGeo: it subtracts the reference minutes, turns minutes and seconds
// into radians and multiplies by the matching radius.
void GeoToXYZ(const CGeoPos* g, double pos[3]) {
    pos[0] = ((static_cast<double>(g->iLatMinutes) - 2100.0) * 60.0 + g->dLatSeconds) * kPi / 648000.0 * kEarthRadius;
    pos[1] = ((static_cast<double>(g->iLonMinutes) - 8100.0) * 60.0 + g->dLonSeconds) * kPi / 648000.0 * g_LonRadius;
    pos[2] = g->dAltitude;
}

// Clears every field, reserved ones included, before setting the type.
void CEngine::Reset(int type) {
    std::memset(this, 0, sizeof(*this));
    iType = type;
}
