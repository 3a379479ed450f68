/*
 * Float vector helpers on CVec3 and raw float[3] arrays. Lengths and distances are Euclidean, and
 * angles are taken in degrees.
 */
#include "engine/util/vec.h"

#include <cmath>

#include "platform/sys/math_constants.h"

float CVec3::Distance(const float v[3]) const {
    float dx = v[0] - x, dy = v[1] - y, dz = v[2] - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float CVec3::Length() const { return std::sqrt(x * x + y * y + z * z); }

int CVec3::Normalize() {
    float len = Length();
    // Compared exactly, so a tiny nonzero length is still divided by.
    if (len == 0.0f) return 0;
    x /= len;
    y /= len;
    z /= len;
    return 1;
}

float VecDistance(const float a[3], const float b[3]) {
    float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float VecDot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void SphereToVector(float polarDeg, float azimuthDeg, float* x, float* y, float* z) {
    const float kDegToRadPolar = plat::kPiF / 180.0f;
    const float kDegToRadAzimuth = 2.0f * plat::kPiF / 360.0f;
    // Polar is measured from +y, and azimuth from +z toward +x. Polar 90 with azimuth 90 gives
    // about (1, 0, 0).
    float polar = polarDeg * kDegToRadPolar;
    float azimuth = azimuthDeg * kDegToRadAzimuth;
    *y = std::cos(polar);
    *x = std::sin(polar) * std::sin(azimuth);
    *z = std::sin(polar) * std::cos(azimuth);
}

int PlaneFromPoints(const float p0[3], const float p1[3], const float p2[3], float plane[4]) {
    float a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    float b[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    // Cross product of the two edges. Its direction follows the winding p0, p1, p2, and collinear
    // points give a zero normal.
    float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    plane[0] = n[0];
    plane[1] = n[1];
    plane[2] = n[2];
    // Chosen so that n . q + d is zero for any point q on the plane, p0 included.
    plane[3] = -(n[0] * p0[0] + n[1] * p0[1] + n[2] * p0[2]);
    return 1;
}
