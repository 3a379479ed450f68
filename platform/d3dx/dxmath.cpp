/*
 * Implements the vector, matrix, plane and quaternion helpers declared in dxmath.h with row
 * vectors: a point transforms as p x M, and A then B is A x B. The matrix product, Vec3Transform
 * and BoxCornersTransform work on four-float lanes of a GCC vector type. They keep the same sum
 * order as the scalar form, so the results match bit for bit. Inverse and determinant are built
 * from cofactors of 3x3 minors. Functions whose out has the same type as an input finish the
 * result in a local or temporary before storing it, so out may alias that input.
 */
#include "platform/d3dx/dxmath.h"

#include <cmath>
#include <cstring>

namespace dx {

Matrix* MatrixIdentity(Matrix* out) {
    *out = Matrix{};
    // The matrix was zeroed just above, so only the diagonal needs setting.
    for (int i = 0; i < 4; ++i) out->m[i][i] = 1.0f;
    return out;
}

// The comparison is exact, so any rounding away from 0 or 1, however small, reports false.
bool MatrixIsIdentity(const Matrix* m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m->m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    return true;
}

namespace {
// Four floats worked lane by lane: each lane is rounded exactly as the same sum written out for
// one float, so a row at a time gives the same bits as an element at a time.
typedef float Lanes __attribute__((vector_size(16)));
// memcpy loads the four floats without requiring p to be aligned.
Lanes Load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
Lanes Spread(float f) { return Lanes{f, f, f, f}; }
}  // namespace

void MultiplyRows(float out[16], const float a[16], const float b[16]) {
    // All of b is loaded before anything is stored, and rows collect in r until the final copy, so
    // out may share memory with a or b.
    const Lanes b0 = Load(b), b1 = Load(b + 4), b2 = Load(b + 8), b3 = Load(b + 12);
    Lanes r[4];
    for (int i = 0; i < 4; ++i) {
        // Element j: ((((0 + a[i][0] b[0][j]) + a[i][1] b[1][j]) + a[i][2] b[2][j]) + a[i][3] b[3][j]).
        Lanes s = Spread(0.0f) + Spread(a[4 * i]) * b0;
        s = s + Spread(a[4 * i + 1]) * b1;
        s = s + Spread(a[4 * i + 2]) * b2;
        r[i] = s + Spread(a[4 * i + 3]) * b3;
    }
    std::memcpy(out, r, sizeof r);
}

Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
    // Matrix storage is row-major, so the flat form gives out[i][j] = sum over k of a[i][k]
    // b[k][j].
    MultiplyRows(out->Floats(), a->Floats(), b->Floats());
    return out;
}

Matrix* MatrixTranspose(Matrix* out, const Matrix* m) {
    // Built in r so that out may be m.
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

namespace {
// Determinant of the 3x3 formed by the three chosen rows and columns, expanded along row r0.
float Minor3(const Matrix* m, int r0, int r1, int r2, int c0, int c1, int c2) {
    return m->m[r0][c0] * (m->m[r1][c1] * m->m[r2][c2] - m->m[r2][c1] * m->m[r1][c2]) -
           m->m[r0][c1] * (m->m[r1][c0] * m->m[r2][c2] - m->m[r2][c0] * m->m[r1][c2]) +
           m->m[r0][c2] * (m->m[r1][c0] * m->m[r2][c1] - m->m[r2][c0] * m->m[r1][c1]);
}

// Removes one row and one column, then signs the minor by the parity of row + col: (0,1) is
// negated, while (0,0) and (1,1) are not.
float Cofactor(const Matrix* m, int row, int col) {
    int rows[3], cols[3];
    for (int i = 0, k = 0; i < 4; ++i)
        if (i != row) rows[k++] = i;
    for (int i = 0, k = 0; i < 4; ++i)
        if (i != col) cols[k++] = i;
    float minor = Minor3(m, rows[0], rows[1], rows[2], cols[0], cols[1], cols[2]);
    return ((row + col) & 1) ? -minor : minor;
}
}  // namespace

float MatrixDeterminant(const Matrix* m) {
    float det = 0.0f;
    // Laplace expansion along the first row.
    for (int c = 0; c < 4; ++c) det += m->m[0][c] * Cofactor(m, 0, c);
    return det;
}

Matrix* MatrixInverse(Matrix* out, float* determinant, const Matrix* m) {
    float det = MatrixDeterminant(m);
    if (determinant != nullptr) *determinant = det;
    // For a zero or non-finite determinant, out is left untouched, but determinant still receives
    // the value.
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    Matrix r;
    float inv = 1.0f / det;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[j][i] = Cofactor(m, i, j) * inv;
    *out = r;
    return out;
}

Matrix* MatrixTranslation(Matrix* out, float x, float y, float z) {
    MatrixIdentity(out);
    // With row vectors the translation sits in the fourth row, so (x0, y0, z0, 1) x M adds x, y
    // and z.
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

Matrix* MatrixScaling(Matrix* out, float x, float y, float z) {
    *out = Matrix{};
    out->m[0][0] = x;
    out->m[1][1] = y;
    out->m[2][2] = z;
    out->m[3][3] = 1.0f;
    return out;
}

// With row vectors, rotation about X maps (0,1,0) to (0, cos a, sin a).
Matrix* MatrixRotationX(Matrix* out, float a) {
    MatrixIdentity(out);
    float c = std::cos(a), s = std::sin(a);
    out->m[1][1] = c;
    out->m[1][2] = s;
    out->m[2][1] = -s;
    out->m[2][2] = c;
    return out;
}

// Rotation about Y maps (1,0,0) to (cos a, 0, -sin a).
Matrix* MatrixRotationY(Matrix* out, float a) {
    MatrixIdentity(out);
    float c = std::cos(a), s = std::sin(a);
    out->m[0][0] = c;
    out->m[0][2] = -s;
    out->m[2][0] = s;
    out->m[2][2] = c;
    return out;
}

// Rotation about Z maps (1,0,0) to (cos a, sin a, 0).
Matrix* MatrixRotationZ(Matrix* out, float a) {
    MatrixIdentity(out);
    float c = std::cos(a), s = std::sin(a);
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

Matrix* MatrixRotationAxis(Matrix* out, const Vector3* axis, float angle) {
    Vector3 v;
    // The axis is normalised first. A zero axis leaves v zero, so the upper 3x3 becomes cos(angle)
    // times identity.
    Vec3Normalize(&v, axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    MatrixIdentity(out);
    out->m[0][0] = t * v.x * v.x + c;
    out->m[0][1] = t * v.x * v.y + s * v.z;
    out->m[0][2] = t * v.x * v.z - s * v.y;
    out->m[1][0] = t * v.x * v.y - s * v.z;
    out->m[1][1] = t * v.y * v.y + c;
    out->m[1][2] = t * v.y * v.z + s * v.x;
    out->m[2][0] = t * v.x * v.z + s * v.y;
    out->m[2][1] = t * v.y * v.z - s * v.x;
    out->m[2][2] = t * v.z * v.z + c;
    return out;
}

Matrix* MatrixRotationYawPitchRoll(Matrix* out, float yaw, float pitch, float roll) {
    Matrix rz, rx, ry, t;
    MatrixRotationZ(&rz, roll);
    MatrixRotationX(&rx, pitch);
    MatrixRotationY(&ry, yaw);
    // With row vectors, rz x rx x ry applies roll first, then pitch, then yaw.
    MatrixMultiply(&t, &rz, &rx);
    return MatrixMultiply(out, &t, &ry);
}

Matrix* MatrixRotationQuaternion(Matrix* out, const Quaternion* q) {
    float x = q->x, y = q->y, z = q->z, w = q->w;
    MatrixIdentity(out);
    // q is used as given, without normalising.
    out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    out->m[0][1] = 2.0f * (x * y + z * w);
    out->m[0][2] = 2.0f * (x * z - y * w);
    out->m[1][0] = 2.0f * (x * y - z * w);
    out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    out->m[1][2] = 2.0f * (y * z + x * w);
    out->m[2][0] = 2.0f * (x * z + y * w);
    out->m[2][1] = 2.0f * (y * z - x * w);
    out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

Matrix* MatrixLookAtLH(Matrix* out, const Vector3* eye, const Vector3* at, const Vector3* up) {
    Vector3 z, x, y, d;
    // z is the view direction, x is up crossed with z, and y = z cross x completes the left-handed
    // basis.
    Vec3Normalize(&z, Vec3Subtract(&d, at, eye));
    Vec3Normalize(&x, Vec3Cross(&d, up, &z));
    Vec3Cross(&y, &z, &x);
    MatrixIdentity(out);
    // The basis vectors go in as columns, so the upper 3x3 is the transpose of the camera's
    // rotation.
    out->m[0][0] = x.x; out->m[0][1] = y.x; out->m[0][2] = z.x;
    out->m[1][0] = x.y; out->m[1][1] = y.y; out->m[1][2] = z.y;
    out->m[2][0] = x.z; out->m[2][1] = y.z; out->m[2][2] = z.z;
    // The translation row carries eye to the origin, so eye itself maps to (0,0,0).
    out->m[3][0] = -Vec3Dot(&x, eye);
    out->m[3][1] = -Vec3Dot(&y, eye);
    out->m[3][2] = -Vec3Dot(&z, eye);
    return out;
}

Matrix* MatrixPerspectiveFovLH(Matrix* out, float fovY, float aspect, float zn, float zf) {
    // For example, fovY = pi/2 gives tan(pi/4) = 1, so yScale is 1, and aspect 2 then gives xScale
    // 0.5.
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    *out = Matrix{};
    out->m[0][0] = xScale;
    out->m[1][1] = yScale;
    // With zn 1 and zf 101, m22 = 1.01 and m32 = -1.01. After the divide by w = z, z = 1 maps to 0
    // and z = 101 maps to 101/101 = 1.
    out->m[2][2] = zf / (zf - zn);
    // This entry copies view-space z into w for the perspective divide.
    out->m[2][3] = 1.0f;
    out->m[3][2] = -zn * zf / (zf - zn);
    return out;
}

Matrix* MatrixOrthoLH(Matrix* out, float w, float h, float zn, float zf) {
    MatrixIdentity(out);
    // Maps x in -w/2..w/2 to -1..1, y likewise, and z in zn..zf to 0..1.
    out->m[0][0] = 2.0f / w;
    out->m[1][1] = 2.0f / h;
    out->m[2][2] = 1.0f / (zf - zn);
    out->m[3][2] = zn / (zn - zf);
    return out;
}

Matrix* MatrixOrthoOffCenterLH(Matrix* out, float l, float r, float b, float t, float zn, float zf) {
    MatrixIdentity(out);
    // With l = 0 and r = 800, m00 = 2/800 and m30 = -1, so x = 0 maps to -1 and x = 800 maps to 1.
    out->m[0][0] = 2.0f / (r - l);
    out->m[1][1] = 2.0f / (t - b);
    out->m[2][2] = 1.0f / (zf - zn);
    out->m[3][0] = (l + r) / (l - r);
    out->m[3][1] = (t + b) / (b - t);
    out->m[3][2] = zn / (zn - zf);
    return out;
}

Matrix* MatrixShadow(Matrix* out, const Vector4* light, const Plane* plane) {
    Plane p;
    PlaneNormalize(&p, plane);
    // d is the normalised plane's value at the light.
    float d = p.a * light->x + p.b * light->y + p.c * light->z + p.d * light->w;
    const float P[4] = {p.a, p.b, p.c, p.d};
    const float L[4] = {light->x, light->y, light->z, light->w};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out->m[i][j] = (i == j ? d : 0.0f) - P[i] * L[j];
    return out;
}

float Vec3LengthSq(const Vector3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }
float Vec3Length(const Vector3* v) { return std::sqrt(Vec3LengthSq(v)); }
float Vec3Dot(const Vector3* a, const Vector3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

Vector3* Vec3Cross(Vector3* out, const Vector3* a, const Vector3* b) {
    Vector3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
    return out;
}

Vector3* Vec3Add(Vector3* out, const Vector3* a, const Vector3* b) {
    *out = Vector3(a->x + b->x, a->y + b->y, a->z + b->z);
    return out;
}

Vector3* Vec3Subtract(Vector3* out, const Vector3* a, const Vector3* b) {
    *out = Vector3(a->x - b->x, a->y - b->y, a->z - b->z);
    return out;
}

Vector3* Vec3Scale(Vector3* out, const Vector3* v, float s) {
    *out = Vector3(v->x * s, v->y * s, v->z * s);
    return out;
}

Vector3* Vec3Lerp(Vector3* out, const Vector3* a, const Vector3* b, float t) {
    *out = Vector3(a->x + t * (b->x - a->x), a->y + t * (b->y - a->y), a->z + t * (b->z - a->z));
    return out;
}

Vector3* Vec3Normalize(Vector3* out, const Vector3* v) {
    float len = Vec3Length(v);
    // A zero length gives the zero vector instead of dividing by zero.
    if (len == 0.0f) {
        *out = Vector3();
        return out;
    }
    *out = Vector3(v->x / len, v->y / len, v->z / len);
    return out;
}

Vector4* Vec3Transform(Vector4* out, const Vector3* v, const Matrix* m) {
    // Component j: ((x m[0][j] + y m[1][j]) + z m[2][j]) + m[3][j], all four at once.
    const Lanes r = Spread(v->x) * Load(m->m[0]) + Spread(v->y) * Load(m->m[1]) + Spread(v->z) * Load(m->m[2]) +
                    Load(m->m[3]);
    Vector4 o;
    o.x = r[0];
    o.y = r[1];
    o.z = r[2];
    o.w = r[3];
    *out = o;
    return out;
}

void BoxCornersTransform(Vector4 out[8], const Vector3* lo, const Vector3* hi, const Matrix* m) {
    const Lanes m0 = Load(m->m[0]), m1 = Load(m->m[1]), m2 = Load(m->m[2]), m3 = Load(m->m[3]);
    const Lanes xs[2] = {Spread(lo->x) * m0, Spread(hi->x) * m0};
    const Lanes ys[2] = {Spread(lo->y) * m1, Spread(hi->y) * m1};
    const Lanes zs[2] = {Spread(lo->z) * m2, Spread(hi->z) * m2};
    // The bits of i choose lo or hi per axis: i = 5 (binary 101) takes hi.x, lo.y and hi.z.
    for (int i = 0; i < 8; ++i) {
        // As Vec3Transform: ((x m0 + y m1) + z m2) + m3.
        const Lanes r = xs[i & 1] + ys[(i >> 1) & 1] + zs[(i >> 2) & 1] + m3;
        out[i] = Vector4(r[0], r[1], r[2], r[3]);
    }
}

Vector4* Vec4Transform(Vector4* out, const Vector4* v, const Matrix* m) {
    Vector4 r;
    const float in[4] = {v->x, v->y, v->z, v->w};
    float o[4];
    // Each output component sums over k = 0..3 in order, starting from 0.
    for (int j = 0; j < 4; ++j) {
        o[j] = 0.0f;
        for (int k = 0; k < 4; ++k) o[j] += in[k] * m->m[k][j];
    }
    r = Vector4(o[0], o[1], o[2], o[3]);
    *out = r;
    return out;
}

Vector3* Vec3TransformCoord(Vector3* out, const Vector3* v, const Matrix* m) {
    Vector4 r;
    Vec3Transform(&r, v, m);
    float w = r.w;
    // A w of 0 is treated as 1, so x, y and z come back undivided.
    if (w == 0.0f) w = 1.0f;
    *out = Vector3(r.x / w, r.y / w, r.z / w);
    return out;
}

Vector3* Vec3TransformNormal(Vector3* out, const Vector3* v, const Matrix* m) {
    // Only the upper 3x3 is used, so translation does not move a direction.
    Vector3 r(v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0],
              v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1],
              v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2]);
    *out = r;
    return out;
}

Plane* PlaneFromPoints(Plane* out, const Vector3* p0, const Vector3* p1, const Vector3* p2) {
    Vector3 e1, e2, n;
    Vec3Subtract(&e1, p1, p0);
    Vec3Subtract(&e2, p2, p0);
    Vec3Cross(&n, &e1, &e2);
    // The cross order e1 x e2 decides which side the normal faces. Collinear points give a zero
    // normal, and then d comes out zero too.
    Vec3Normalize(&n, &n);
    return PlaneFromPointNormal(out, p0, &n);
}

Plane* PlaneFromPointNormal(Plane* out, const Vector3* point, const Vector3* normal) {
    out->a = normal->x;
    out->b = normal->y;
    out->c = normal->z;
    // d is chosen so that PlaneDotCoord at point is 0.
    out->d = -Vec3Dot(point, normal);
    return out;
}

Plane* PlaneNormalize(Plane* out, const Plane* p) {
    // Only a, b and c enter the length. d is divided by the same factor, so the plane keeps the
    // same points and PlaneDotCoord then gives a signed distance.
    float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    if (len == 0.0f) {
        *out = Plane{};
        return out;
    }
    *out = Plane{p->a / len, p->b / len, p->c / len, p->d / len};
    return out;
}

float PlaneDotCoord(const Plane* p, const Vector3* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d; }

Vector3* PlaneIntersectLine(Vector3* out, const Plane* p, const Vector3* p1, const Vector3* p2) {
    Vector3 d(p2->x - p1->x, p2->y - p1->y, p2->z - p1->z);
    float denom = p->a * d.x + p->b * d.y + p->c * d.z;
    // denom is the normal's component along the line, and 0 means the line is parallel; out is
    // left unchanged in that case.
    if (denom == 0.0f) return nullptr;
    // t is 0 at p1 and 1 at p2, and may fall outside 0..1 because the line is unbounded.
    float t = -PlaneDotCoord(p, p1) / denom;
    *out = Vector3(p1->x + t * d.x, p1->y + t * d.y, p1->z + t * d.z);
    return out;
}

Quaternion* QuaternionIdentity(Quaternion* out) {
    *out = Quaternion(0, 0, 0, 1);
    return out;
}

Quaternion* QuaternionNormalize(Quaternion* out, const Quaternion* q) {
    float len = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
    // A zero-length input gives an all-zero quaternion, not the identity.
    if (len == 0.0f) {
        *out = Quaternion(0, 0, 0, 0);
        return out;
    }
    *out = Quaternion(q->x / len, q->y / len, q->z / len, q->w / len);
    return out;
}

// Rotation a followed by rotation b.
Quaternion* QuaternionMultiply(Quaternion* out, const Quaternion* a, const Quaternion* b) {
    // Same order as matrices: the result rotates by a first, then by b (b * a in Hamilton terms).
    const Quaternion& p = *b;
    const Quaternion& q = *a;
    Quaternion r(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
                 p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                 p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,
                 p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    *out = r;
    return out;
}

Quaternion* QuaternionRotationAxis(Quaternion* out, const Vector3* axis, float angle) {
    Vector3 v;
    Vec3Normalize(&v, axis);
    // Half-angle form: angle pi about Z gives (0, 0, 1, 0) up to rounding.
    float s = std::sin(angle / 2.0f);
    *out = Quaternion(v.x * s, v.y * s, v.z * s, std::cos(angle / 2.0f));
    return out;
}

Quaternion* QuaternionRotationMatrix(Quaternion* out, const Matrix* m) {
    const auto& a = m->m;
    float trace = a[0][0] + a[1][1] + a[2][2];
    Quaternion q;
    // When the trace is positive, w is derived from the square root. Otherwise the largest
    // diagonal entry picks which of x, y or z is, so s stays away from zero. For the identity,
    // trace 3 gives s = sqrt(4) * 2 = 4, w = 1 and x = y = z = 0.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (a[1][2] - a[2][1]) / s;
        q.y = (a[2][0] - a[0][2]) / s;
        q.z = (a[0][1] - a[1][0]) / s;
    } else if (a[0][0] > a[1][1] && a[0][0] > a[2][2]) {
        float s = std::sqrt(1.0f + a[0][0] - a[1][1] - a[2][2]) * 2.0f;
        q.w = (a[1][2] - a[2][1]) / s;
        q.x = 0.25f * s;
        q.y = (a[0][1] + a[1][0]) / s;
        q.z = (a[2][0] + a[0][2]) / s;
    } else if (a[1][1] > a[2][2]) {
        float s = std::sqrt(1.0f + a[1][1] - a[0][0] - a[2][2]) * 2.0f;
        q.w = (a[2][0] - a[0][2]) / s;
        q.x = (a[0][1] + a[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (a[1][2] + a[2][1]) / s;
    } else {
        float s = std::sqrt(1.0f + a[2][2] - a[0][0] - a[1][1]) * 2.0f;
        q.w = (a[0][1] - a[1][0]) / s;
        q.x = (a[2][0] + a[0][2]) / s;
        q.y = (a[1][2] + a[2][1]) / s;
        q.z = 0.25f * s;
    }
    *out = q;
    return out;
}

Quaternion* QuaternionRotationYawPitchRoll(Quaternion* out, float yaw, float pitch, float roll) {
    Matrix m;
    // Going through the matrix keeps the rotation order the same as MatrixRotationYawPitchRoll.
    MatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return QuaternionRotationMatrix(out, &m);
}

Quaternion* QuaternionSlerp(Quaternion* out, const Quaternion* a, const Quaternion* b, float t) {
    float dot = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
    float sign = 1.0f;
    // q and -q are the same rotation, so flipping b's weight takes the shorter arc.
    if (dot < 0.0f) {
        dot = -dot;
        sign = -1.0f;
    }
    float wa, wb;
    // Near-equal inputs would make sin(theta) nearly zero, so plain linear weights are used
    // instead.
    if (1.0f - dot <= 0.001f) {
        wa = 1.0f - t;
        wb = t * sign;
    } else {
        // Example: dot 0.5 gives theta = pi/3 and sin(theta) of about 0.866. At t = 0.5 both
        // weights are sin(pi/6) / 0.866, about 0.577.
        float theta = std::acos(dot);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s * sign;
    }
    *out = Quaternion(wa * a->x + wb * b->x, wa * a->y + wb * b->y, wa * a->z + wb * b->z, wa * a->w + wb * b->w);
    return out;
}

}  // namespace dx
