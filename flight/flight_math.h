// Small double-precision routines the flight model is built from: rotation matrices
// from Euler angles, attitude integration, angle wrapping, a two-argument arctangent,
// a sorted key/value curve and the flight model's 16-bit random numbers.
#pragma once

// Attitude arrays hold [0] yaw, [1] pitch, [2] bank (radians).
// Matrices are 3x3 in rows: m[i][0..2] is row i.

void ScaleVec3(const double v[3], double s, double out[3]);
void MulMat3Vec3(const double m[3][3], const double v[3], double out[3]);
void MulMat3(const double a[3][3], const double b[3][3], double out[3][3]);
void TransposeMat3(const double m[3][3], double out[3][3]);

// Body-to-world rotation Rz(yaw) * Ry(pitch) * Rx(bank).
void EulerToMatrix(const double att[3], double out[3][3]);

// Integrates the attitude over dt with the body rates p (roll), q (pitch), r (yaw).
void EulerRates(double att[3], double p, double q, double r, double dt);

// Wraps yaw and bank into (-pi, pi]; unless bNoFold is set, folds the pitch back into
// [-pi/2, pi/2], turning yaw and bank by pi when it passed the vertical.
void WrapAngles(double att[3], int bNoFold);

// Angle of the vector (a, b) in (-pi, pi]; stores its length in *pLength.
double AngleOf(double a, double b, double* pLength);

// A sorted table of (key, value) entries with linear interpolation.
class CCurve {
public:
    static constexpr int kCapacity = 256;
    struct Entry {
        double dKey;
        double dValue;
    };

    CCurve() : m_iCount(0), m_Entries{} {}

    // Inserts in key order (after entries with an equal key); the entry's index, or -1 when full.
    int Insert(double key, double value);
    // With bInterpolate: *pOut = Interpolate(i, key), returns i, the first index whose key is at
    // least the search key (the count when none is). Without: the value of the entry before i
    // (entry 0 when i is 0) and its index. -1 when the curve is empty.
    int Lookup(double key, double* pOut, int bInterpolate) const;
    // Straight line through entries index-1 and index; extrapolates past either end.
    double Interpolate(int index, double key) const;
    // Convenience: the interpolated value at key (0 when empty).
    double Value(double key) const;

    int GetCount() const { return m_iCount; }
    const Entry& GetEntry(int i) const { return m_Entries[i]; }

private:
    int m_iCount;
    Entry m_Entries[kCapacity];
};

// The flight model's own random numbers: 16-bit values in [0, 1).
extern int g_RandomSeed;
double Random16();
