// Airfields 1 to 4: one runway each, a parallel taxiway, an apron, their points and cameras.
// Thresholds and headings are placed so that the game's start positions at these fields stand
// on the runway centreline, 60 to 100 m in from the threshold they take off from.
#include "tools/worldgen/airfield_parts.h"
#include "tools/worldgen/airfields.h"
#include "world/runway.h"

namespace worldgen {

namespace {

// The runway points of airfield k: the near ones belong to the threshold at s = 0, which is the
// threshold the game's start positions face away from (direction 1 of the game's runway table).
SimpleField Field(int k, const char* prefix, const char* tile, float elevation, Vec2 threshold, double heading,
                  double length, const char* reference) {
    // The name table is indexed by k, so k must be this field's row in it. Glide1 and CourseB go
    // to the threshold at s = 0, and Glide0 and CourseA go to the far end.
    const RunwayPointNames& n = g_RunwayPointNames[k];
    return SimpleField{prefix,        tile,          elevation,     threshold,   heading, length,
                       n.szGlide1,    n.szGlide0,    n.szCourseB,   n.szCourseA, reference};
}

// This rounds to the nearest ten degrees. For 219 it gives 22, and the opposite end, 399, gives 40
// % 36 = 4. A heading from 355 gives 36, which wraps to 0.
int Tens(double heading) {
    int t = static_cast<int>(heading / 10.0 + 0.5);
    return t % 36;
}

// The 150 passed here matches the taxiL that MakeSimpleField uses, so the taxi lights flank its
// taxiway.
Airfield Make(const SimpleField& f, const std::vector<CameraSpot>& cameras) {
    Airfield a = MakeSimpleField(f);
    AddRunwayLights(a, Tens(f.heading), Tens(f.heading + 180.0), 150);
    AddCameras(a, cameras);
    return a;
}

}  // namespace

// The first row has equal names, so it becomes one point 260 m across at mid-runway. The last four
// rows share CAM123000 at s = 160, l = -120, 10 m up.
Airfield MakeMic() {
    const double L = 2500, m = L / 2;
    return Make(Field(1, "MIC", "372512.BSO", 42.6f, {55661.1, -5150.9}, 219.0, L, "MIC03001"),
                {
                    {"CAM022100", "CAM022100", m, 260, m, 260, 15},
                    {"CAM122201", "CAM122200", 300, 0, 300, -150, 4},
                    {"CAM122301", "CAM122300", -4000, 0, -3000, -300, 30},
                    {"CAM122401", "CAM122400", L - 300, 0, L - 300, -150, 4},
                    {"CAM122501", "CAM122500", L + 4000, 0, L + 3000, 300, 30},
                    {"CAM122601", "CAM122600", -10000, 0, -9000, -400, 60},
                    {"CAM122701", "CAM122700", L + 10000, 0, L + 9000, 400, 60},
                    {"CAM122801", "CAM122800", m, 5000, m, 4000, 60},
                    {"CAM122901", "CAM122900", m, -5000, m, -4000, 60},
                    {"CAM123001", "CAM123000", 100, 0, 160, -120, 10},
                    {"CAM123002", "CAM123000", 100, 0, 160, -120, 10},
                    {"CAM123003", "CAM123000", L - 100, 0, 160, -120, 10},
                    {"CAM123004", "CAM123000", m, 0, 160, -120, 10},
                });
}

// On this 2000 m runway the threshold camera zones sit 60 m in from each end rather than 100 m.
Airfield MakeTrc() {
    const double L = 2000, m = L / 2;
    return Make(Field(2, "TRC", "362475.BSO", 9.4f, {-4586.2, -20970.5}, 201.0, L, "TRC03001"),
                {
                    {"CAM003100", "CAM003100", m, 260, m, 260, 15},
                    {"CAM123201", "CAM123200", m, 0, m, -150, 4},
                    {"CAM123301", "CAM123300", -4000, 0, -3000, -300, 30},
                    {"CAM123401", "CAM123400", 60, 0, 130, -120, 10},
                    {"CAM123402", "CAM123400", 60, 0, 130, -120, 10},
                    {"CAM123403", "CAM123400", L - 60, 0, 130, -120, 10},
                    {"CAM123404", "CAM123400", m, 0, 130, -120, 10},
                });
}

// Two rows here have equal names, so each adds a single point.
Airfield MakeIsc() {
    const double L = 2500, m = L / 2;
    return Make(Field(3, "ISC", "362441.BSO", 26.2f, {-56147.4, -54265.2}, 221.0, L, "ISC01001"),
                {
                    {"CAM003500", "CAM003500", m, 260, m, 260, 15},
                    {"CAM003600", "CAM003600", 100, 150, 100, 150, 10},
                    {"CAM123701", "CAM123700", 300, 0, 300, -150, 4},
                    {"CAM123801", "CAM123800", L - 300, 0, L - 300, -150, 4},
                    {"CAM123901", "CAM123900", -4000, 0, -3000, -300, 30},
                });
}

Airfield MakeHtc() {
    const double L = 2000, m = L / 2;
    return Make(Field(4, "HTC", "362306.BSO", 13.1f, {-94990.4, -86039.0}, 202.0, L, "HTC01001"),
                {
                    {"CAM004000", "CAM004000", m, 260, m, 260, 15},
                    {"CAM124101", "CAM124100", 300, 0, 300, -150, 4},
                    {"CAM124201", "CAM124200", -4000, 0, -3000, -300, 30},
                    {"CAM124301", "CAM124300", L + 4000, 0, L + 3000, 300, 30},
                    {"CAM124401", "CAM124400", m, 2500, m, 2000, 40},
                    {"CAM124501", "CAM124500", m, -5000, m, -4000, 60},
                });
}

// The list is built once, on the first call. SHC comes first, so MIC to HTC sit at indices 1 to 4,
// matching the k each one passes to Field.
const std::vector<Airfield>& Airfields() {
    static const std::vector<Airfield> kFields = {MakeShc(), MakeMic(), MakeTrc(), MakeIsc(), MakeHtc()};
    return kFields;
}

}  // namespace worldgen
