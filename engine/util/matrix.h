// 4x4 float matrix in row-vector order: a point is (x, y, z, 1) x M, translation in
// elements 12 to 14. A new matrix is the identity.
#pragma once
#include "engine/util/vec.h"

class CMatrix {
public:
    float m[16];

    CMatrix() { Identity(); }
    CMatrix(const CMatrix& o) { SetFloats(o.m); }
    virtual ~CMatrix() {}

    CMatrix& SetFloats(const float src[16]);
    CMatrix& operator=(const CMatrix& o) { return SetFloats(o.m); }
    void Identity();
    // this = this x T(x, y, z)
    void Translate(float x, float y, float z);
    // this = this x (Rx x Ry x Rz), angles in degrees
    void RotateXYZ(float degX, float degY, float degZ);
    // Inverts an affine matrix in place. A singular matrix is left unchanged; returns 0 then, else 1.
    int Inverse();

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    float* Ptr() { return m; }
    const float* Ptr() const { return m; }
};

// a x b: apply a, then b.
CMatrix operator*(const CMatrix& a, const CMatrix& b);
// (x, y, z, 1) x m divided by the resulting w.
CVec3 TransformPoint(const CMatrix& m, const CVec3& v);
void CopyMatrix16(float dst[16], const float src[16]);
