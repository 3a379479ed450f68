// Vectors shared by the whole game.
#pragma once

// Three floats. Where a plain float[3] is wanted, pass &v.x.
class CVec3 {
public:
    float x, y, z;

    CVec3() : x(0.0f), y(0.0f), z(0.0f) {}
    CVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    CVec3(const CVec3&) = default;
    CVec3& operator=(const CVec3&) = default;
    virtual ~CVec3() {}

    void Set(float ax, float ay, float az) { x = ax; y = ay; z = az; }
    CVec3& operator=(const float v[3]) { x = v[0]; y = v[1]; z = v[2]; return *this; }
    CVec3& operator+=(const float v[3]) { x += v[0]; y += v[1]; z += v[2]; return *this; }
    CVec3& operator+=(const CVec3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    CVec3 operator-() const { return CVec3(-x, -y, -z); }
    float Distance(const float v[3]) const;
    float Distance(const CVec3& v) const { return Distance(&v.x); }
    float Length() const;
    // Divides by the length and returns 1; a length of exactly 0 leaves the vector and returns 0.
    int Normalize();
    int IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    float* Ptr() { return &x; }
    const float* Ptr() const { return &x; }
};

inline CVec3 operator+(const CVec3& a, const CVec3& b) { return CVec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline CVec3 operator-(const CVec3& a, const CVec3& b) { return CVec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline CVec3 operator*(const CVec3& a, float f) { return CVec3(a.x * f, a.y * f, a.z * f); }

// Three doubles, zeroed on construction (24 bytes).
struct CVec3D {
    double x = 0.0, y = 0.0, z = 0.0;
    CVec3D() = default;
    CVec3D(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
};
static_assert(sizeof(CVec3D) == 24, "CVec3D is three doubles");

float VecDistance(const float a[3], const float b[3]);
float VecDot(const float a[3], const float b[3]);
// y = cos(polar), x = sin(polar) sin(azimuth), z = sin(polar) cos(azimuth); angles in degrees.
void SphereToVector(float polarDeg, float azimuthDeg, float* x, float* y, float* z);
// Normal n = (p1 - p0) x (p2 - p1), not normalised; plane = (n, -(n . p0)). Returns 1.
int PlaneFromPoints(const float p0[3], const float p1[3], const float p2[3], float plane[4]);
