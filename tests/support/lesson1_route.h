// Lesson 1's route through the generated airfield 0, in its runway frame: s along runway 17 and
// l across it to the east. The lesson-1 pilots of the lesson harness and of the flight scene
// taxi the same points.
#pragma once

namespace lesson1 {

struct SL {
    double s, l;
};

inline void ToWorld(SL p, double* x, double* z) {
    *x = 39722.61 + p.s * 0.24362 + p.l * 0.96987;
    *z = -260.89 - p.s * 0.96987 + p.l * 0.24362;
}
inline SL ToFrame(double x, double z) {
    const double dx = x - 39722.61, dz = z + 260.89;
    return {dx * 0.24362 - dz * 0.96987, dx * 0.96987 + dz * 0.24362};
}

}  // namespace lesson1
