/*
 * Provides the vector, rotation and angle helpers the flight model integrates with, a sorted curve
 * used for the atmosphere tables, and a 16-bit pseudo-random generator. EulerToMatrix builds the
 * body-to-world matrix. EulerRates advances the attitude from body rates, and WrapAngles brings it
 * back into canonical ranges. CCurve keeps its entries sorted on insertion so Lookup can scan
 * linearly, and Value goes through Lookup and Interpolate.
 */
#include "flight/flight_math.h"

#include <cmath>
#include <cstdint>

#include "platform/sys/math_constants.h"

namespace {
using plat::kPi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = kPi / 2.0;
static_assert(kTwoPi == 6.283185307179586 && kHalfPi == 1.5707963267948966, "exact in double");
}  // namespace

int g_RandomSeed = 0;

void ScaleVec3(const double v[3], double s, double out[3]) {
    out[0] = v[0] * s;
    out[1] = v[1] * s;
    out[2] = v[2] * s;
}

void MulMat3Vec3(const double m[3][3], const double v[3], double out[3]) {
    const double x = v[0], y = v[1], z = v[2];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z;
}

void MulMat3(const double a[3][3], const double b[3][3], double out[3][3]) {
    // Products go through a temporary, so out may be the same array as a or b.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
}

void TransposeMat3(const double m[3][3], double out[3][3]) {
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m[j][i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
}

// Bank is applied first, then pitch, then yaw: out = Rz * (Ry * Rx).
void EulerToMatrix(const double att[3], double out[3][3]) {
    const double cy = std::cos(att[0]), sy = std::sin(att[0]);
    const double cp = std::cos(att[1]), sp = std::sin(att[1]);
    const double cb = std::cos(att[2]), sb = std::sin(att[2]);
    const double rx[3][3] = {{1.0, 0.0, 0.0}, {0.0, cb, sb}, {0.0, -sb, cb}};
    const double ry[3][3] = {{cp, 0.0, -sp}, {0.0, 1.0, 0.0}, {sp, 0.0, cp}};
    const double rz[3][3] = {{cy, -sy, 0.0}, {sy, cy, 0.0}, {0.0, 0.0, 1.0}};
    double ryx[3][3];
    MulMat3(ry, rx, ryx);
    MulMat3(rz, ryx, out);
}

void EulerRates(double att[3], double p, double q, double r, double dt) {
    // All three updates use the attitude as it was on entry. The yaw and bank terms divide by
    // cos(pitch), so pitch must stay away from +-pi/2.
    const double theta = att[1], phi = att[2];
    const double sphi = std::sin(phi), cphi = std::cos(phi);
    const double f = q * sphi + r * cphi;
    const double ctheta = std::cos(theta);
    att[0] += dt * f / ctheta;
    att[1] += dt * (q * cphi - r * sphi);
    att[2] += dt * (p + f * std::sin(theta) / ctheta);
}

void WrapAngles(double att[3], int bNoFold) {
    // Each angle first goes into [0, 2pi), and anything above pi then shifts down. Pitch 1.8 rad
    // folds to pi - 1.8 = 1.3416, and yaw and bank each turn by pi.
    for (int i = 0; i < 3; ++i) att[i] = att[i] - kTwoPi * std::floor(att[i] / kTwoPi);
    if (bNoFold) return;
    for (int i = 0; i < 3; ++i)
        if (att[i] > kPi) att[i] -= kTwoPi;
    if (att[1] > kHalfPi) {
        att[1] = kPi - att[1];
    } else if (att[1] < -kHalfPi) {
        att[1] = -kPi - att[1];
    } else {
        return;
    }
    att[0] += kPi;
    if (att[0] > kPi) att[0] -= kTwoPi;
    att[2] += kPi;
    if (att[2] > kPi) att[2] -= kTwoPi;
}

double AngleOf(double a, double b, double* pLength) {
    if (a == 0.0 && b == 0.0) {
        if (pLength) *pLength = 0.0;
        return 0.0;
    }
    // The result equals atan2(b, a), and the branches keep every atan argument within [-1, 1]. For
    // a = -1, b = 0, the angle 0 is turned into pi by the sign of a, and the length is -1 *
    // cos(pi) = 1.
    const double e = std::fabs(a);
    double angle;
    if (b > e) {
        angle = kHalfPi - std::atan(e / b);
    } else if (b < -e) {
        angle = std::atan(-e / b) - kHalfPi;
    } else {
        angle = std::atan(b / e);
    }
    if (a < 0.0) angle = kPi - angle;
    if (angle > kPi) angle -= kTwoPi;
    if (angle <= -kPi) angle += kTwoPi;
    if (pLength) *pLength = a * std::cos(angle) + b * std::sin(angle);
    return angle;
}

int CCurve::Insert(double key, double value) {
    if (m_iCount >= kCapacity) return -1;
    int j = 0;
    while (j < m_iCount && !(m_Entries[j].dKey > key)) ++j;
    for (int i = m_iCount; i > j; --i) m_Entries[i] = m_Entries[i - 1];
    m_Entries[j].dKey = key;
    m_Entries[j].dValue = value;
    ++m_iCount;
    return j;
}

int CCurve::Lookup(double key, double* pOut, int bInterpolate) const {
    if (m_iCount <= 0) return -1;
    int i = 0;
    while (i < m_iCount && m_Entries[i].dKey < key) ++i;
    if (bInterpolate) {
        if (pOut) *pOut = Interpolate(i, key);
        return i;
    }
    const int j = i > 0 ? i - 1 : 0;
    if (pOut) *pOut = m_Entries[j].dValue;
    return j;
}

double CCurve::Interpolate(int index, double key) const {
    if (m_iCount <= 0) return 0.0;
    if (m_iCount == 1) return m_Entries[0].dValue;
    int i = index;
    // Clamping to 1..count-1 makes keys below the first entry use the first segment and keys past
    // the last use the last one. For example, 40000 m in the density table extrapolates the
    // 20000-33000 line.
    if (i < 1) i = 1;
    if (i >= m_iCount) i = m_iCount - 1;
    const Entry& a = m_Entries[i - 1];
    const Entry& b = m_Entries[i];
    return a.dValue + (b.dValue - a.dValue) / (b.dKey - a.dKey) * (key - a.dKey);
}

double CCurve::Value(double key) const {
    double v = 0.0;
    Lookup(key, &v, 1);
    return v;
}

double Random16() {
    // 32-bit arithmetic, low 16 bits kept (unsigned so that any seed value is defined).
    const uint32_t s = static_cast<uint32_t>(g_RandomSeed);
    // next never exceeds 0xFFFF, so the scaled result stays below 1.
    const uint32_t next = (1u - s * 30243u) & 0xFFFFu;
    g_RandomSeed = static_cast<int>(next);
    return static_cast<double>(next) * 1.52587890625e-05;
}
