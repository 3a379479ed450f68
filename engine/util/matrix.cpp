/*
 * Row-vector 4x4 matrix operations, with multiplication left to the platform math. Translate and
 * RotateXYZ build a fresh identity-based matrix and multiply it on the right, so each new
 * transform applies after the ones already held.
 */
#include "engine/util/matrix.h"

#include <cmath>
#include <cstring>

#include "engine/util/debug.h"
#include "platform/d3dx/dxmath.h"

CMatrix& CMatrix::SetFloats(const float src[16]) {
    std::memcpy(m, src, sizeof m);
    return *this;
}

void CMatrix::Identity() {
    // Indices 0, 5, 10 and 15 are the diagonal of the row-major 16-float array.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

CMatrix operator*(const CMatrix& a, const CMatrix& b) {
    CMatrix r;
    dx::MultiplyRows(r.m, a.m, b.m);
    return r;
}

CVec3 TransformPoint(const CMatrix& m, const CVec3& v) {
    // Row 12..14 is added as the point's implied w of 1. The result is divided by the computed w,
    // which is 1 for an affine matrix.
    float x = v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8] + m.m[12];
    float y = v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9] + m.m[13];
    float z = v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10] + m.m[14];
    float w = v.x * m.m[3] + v.y * m.m[7] + v.z * m.m[11] + m.m[15];
    return CVec3(x / w, y / w, z / w);
}

void CMatrix::Translate(float x, float y, float z) {
    CMatrix t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    *this = *this * t;
}

void CMatrix::RotateXYZ(float degX, float degY, float degZ) {
    // Pi / 180.
    const float kDegToRad = 0.0174532925199f;
    float ax = degX * kDegToRad, ay = degY * kDegToRad, az = degZ * kDegToRad;
    CMatrix rx, ry, rz;
    rx.m[5] = std::cos(ax);
    rx.m[6] = std::sin(ax);
    rx.m[9] = -std::sin(ax);
    rx.m[10] = std::cos(ax);
    ry.m[0] = std::cos(ay);
    ry.m[2] = -std::sin(ay);
    ry.m[8] = std::sin(ay);
    ry.m[10] = std::cos(ay);
    rz.m[0] = std::cos(az);
    rz.m[1] = std::sin(az);
    rz.m[4] = -std::sin(az);
    rz.m[5] = std::cos(az);
    *this = *this * (rx * ry * rz);
}

int CMatrix::Inverse() {
    const float a = m[0], b = m[1], c = m[2];
    const float d = m[4], e = m[5], f = m[6];
    const float g = m[8], h = m[9], i = m[10];
    // Cofactors of the 3x3 part.
    float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
    float c10 = -(b * i - c * h), c11 = a * i - c * g, c12 = -(a * h - b * g);
    float c20 = b * f - c * e, c21 = -(a * f - c * d), c22 = a * e - b * d;
    // Determinant expanded along the first row.
    float det = a * c00 + b * c01 + c * c02;
    if (det == 0.0f || !std::isfinite(det)) {
        DebugPrintf("*** CMatrix::Inverse() : singular matrix, left unchanged. \n");
        return 0;
    }
    float inv = 1.0f / det;
    // The transposed cofactors divided by det give the inverse of the 3x3 part, stored row by row.
    float r[9] = {c00 * inv, c10 * inv, c20 * inv, c01 * inv, c11 * inv, c21 * inv, c02 * inv, c12 * inv, c22 * inv};
    float tx = m[12], ty = m[13], tz = m[14];
    m[0] = r[0]; m[1] = r[1]; m[2] = r[2]; m[3] = 0.0f;
    m[4] = r[3]; m[5] = r[4]; m[6] = r[5]; m[7] = 0.0f;
    m[8] = r[6]; m[9] = r[7]; m[10] = r[8]; m[11] = 0.0f;
    // The new translation is -t x R^-1. For a pure Translate(1, 2, 3), R^-1 is the identity and
    // the result is (-1, -2, -3). Elements 3, 7 and 11 are set to 0 and element 15 to 1, so the
    // result is affine.
    m[12] = -(tx * r[0] + ty * r[3] + tz * r[6]);
    m[13] = -(tx * r[1] + ty * r[4] + tz * r[7]);
    m[14] = -(tx * r[2] + ty * r[5] + tz * r[8]);
    m[15] = 1.0f;
    return 1;
}

void CopyMatrix16(float dst[16], const float src[16]) { std::memcpy(dst, src, 16 * sizeof(float)); }
