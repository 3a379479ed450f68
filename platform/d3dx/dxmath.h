// Vector, matrix, plane and quaternion functions in the Direct3D extension library's shape:
// left-handed, row vectors (p' = p x M), translation in the fourth row. Written from the
// mathematical definitions. Every function returns its out pointer, as the game expects.
#pragma once

namespace dx {

struct Vector2 { float x = 0, y = 0; };
struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    Vector4() = default;
    Vector4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
};
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    Quaternion() = default;
    Quaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
};
struct Plane { float a = 0, b = 0, c = 0, d = 0; };

// 4x4, m[row][col]; m[3][0..2] is the translation. Zero-initialised.
struct Matrix {
    float m[4][4] = {};
    float& operator()(int r, int c) { return m[r][c]; }
    float operator()(int r, int c) const { return m[r][c]; }
    float* Floats() { return &m[0][0]; }
    const float* Floats() const { return &m[0][0]; }
};

Matrix* MatrixIdentity(Matrix* out);
bool MatrixIsIdentity(const Matrix* m);
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);   // a then b
// The same product on 16 floats row by row (out may be a or b).
void MultiplyRows(float out[16], const float a[16], const float b[16]);
Matrix* MatrixTranspose(Matrix* out, const Matrix* m);
// General inverse. Returns nullptr (out untouched) when the matrix is singular.
Matrix* MatrixInverse(Matrix* out, float* determinant, const Matrix* m);
float MatrixDeterminant(const Matrix* m);
Matrix* MatrixTranslation(Matrix* out, float x, float y, float z);
Matrix* MatrixScaling(Matrix* out, float x, float y, float z);
Matrix* MatrixRotationX(Matrix* out, float angle);
Matrix* MatrixRotationY(Matrix* out, float angle);
Matrix* MatrixRotationZ(Matrix* out, float angle);
Matrix* MatrixRotationAxis(Matrix* out, const Vector3* axis, float angle);
// Roll about Z first, then pitch about X, then yaw about Y.
Matrix* MatrixRotationYawPitchRoll(Matrix* out, float yaw, float pitch, float roll);
Matrix* MatrixRotationQuaternion(Matrix* out, const Quaternion* q);
Matrix* MatrixLookAtLH(Matrix* out, const Vector3* eye, const Vector3* at, const Vector3* up);
Matrix* MatrixPerspectiveFovLH(Matrix* out, float fovY, float aspect, float zn, float zf);
Matrix* MatrixOrthoLH(Matrix* out, float w, float h, float zn, float zf);
Matrix* MatrixOrthoOffCenterLH(Matrix* out, float l, float r, float b, float t, float zn, float zf);
// Flattens geometry onto a plane from a light (w = 0: directional, 1: point).
Matrix* MatrixShadow(Matrix* out, const Vector4* light, const Plane* plane);

float Vec3Length(const Vector3* v);
float Vec3LengthSq(const Vector3* v);
float Vec3Dot(const Vector3* a, const Vector3* b);
Vector3* Vec3Cross(Vector3* out, const Vector3* a, const Vector3* b);
Vector3* Vec3Add(Vector3* out, const Vector3* a, const Vector3* b);
Vector3* Vec3Subtract(Vector3* out, const Vector3* a, const Vector3* b);
Vector3* Vec3Scale(Vector3* out, const Vector3* v, float s);
Vector3* Vec3Lerp(Vector3* out, const Vector3* a, const Vector3* b, float t);
// A zero vector normalises to zero.
Vector3* Vec3Normalize(Vector3* out, const Vector3* v);
// (x, y, z, 1) x M, divided by w.
Vector3* Vec3TransformCoord(Vector3* out, const Vector3* v, const Matrix* m);
// (x, y, z, 0) x M.
Vector3* Vec3TransformNormal(Vector3* out, const Vector3* v, const Matrix* m);
// (x, y, z, 1) x M, all four.
Vector4* Vec3Transform(Vector4* out, const Vector3* v, const Matrix* m);
// Vec3Transform of the eight corners of the box lo..hi, corner i taking hi's x when bit 0 of i
// is set, hi's y for bit 1 and hi's z for bit 2 (the products each corner shares are made once).
void BoxCornersTransform(Vector4 out[8], const Vector3* lo, const Vector3* hi, const Matrix* m);
Vector4* Vec4Transform(Vector4* out, const Vector4* v, const Matrix* m);

Plane* PlaneFromPoints(Plane* out, const Vector3* p0, const Vector3* p1, const Vector3* p2);
Plane* PlaneFromPointNormal(Plane* out, const Vector3* point, const Vector3* normal);
Plane* PlaneNormalize(Plane* out, const Plane* p);
float PlaneDotCoord(const Plane* p, const Vector3* v);
// Where the line p1-p2 meets the plane; nullptr when it is parallel.
Vector3* PlaneIntersectLine(Vector3* out, const Plane* p, const Vector3* p1, const Vector3* p2);

Quaternion* QuaternionIdentity(Quaternion* out);
Quaternion* QuaternionNormalize(Quaternion* out, const Quaternion* q);
Quaternion* QuaternionMultiply(Quaternion* out, const Quaternion* a, const Quaternion* b);
Quaternion* QuaternionRotationAxis(Quaternion* out, const Vector3* axis, float angle);
Quaternion* QuaternionRotationMatrix(Quaternion* out, const Matrix* m);
Quaternion* QuaternionRotationYawPitchRoll(Quaternion* out, float yaw, float pitch, float roll);
// Shortest arc; linear weights when the two are within 0.001 of each other; not renormalised.
Quaternion* QuaternionSlerp(Quaternion* out, const Quaternion* a, const Quaternion* b, float t);

}  // namespace dx
