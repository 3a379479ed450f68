// Airfield 0 in full: runway 17/35 with a parallel taxiway to its east, the apron beyond, and
// every zone and point the lessons and the flight scene name.
//
// The frame: s runs along the runway towards heading 165.9 (south), l across it, positive to the
// east; s = 0 lies abeam the light-aircraft start. Heading 165.9 puts both airborne approach
// starts of the lessons within a tenth of a degree of the localiser course. The two glide
// points lie 2360 m apart, so that a touchdown at the runway-17 glide point scores as one at the
// aiming point; the runway runs from s = -1000 (threshold 17) to s = 2000 (threshold 35).
#include <cstdio>
#include <string>

#include "tools/worldgen/airfield_parts.h"
#include "tools/worldgen/airfields.h"

namespace worldgen {

namespace {

// The rapid exit leaves the runway at 37.1 degrees: the light-aircraft start on it then faces
// heading 203 straight down the exit. Its centre line passes that start at (s 0, l 60).
constexpr double kExitSlope = 0.7565;  // ds per metre of l, along the exit
constexpr double kExitHalfSpan = 19.07;  // half of its 23 m width, measured along s
// Where the guide lines to the two stands on the apron end, at their stop bars.
constexpr double kStandLine = 300;

Quad ExitQuad(double l0, double l1) {
    // At l the centre line lies at s = (60 - l) * slope.
    const double s0 = (60 - l0) * kExitSlope, s1 = (60 - l1) * kExitSlope;
    return Quad{{s0 - kExitHalfSpan, s1 - kExitHalfSpan, s1 + kExitHalfSpan, s0 + kExitHalfSpan}, {l0, l1, l1, l0}};
}

}  // namespace

Airfield MakeShc() {
    Airfield a;
    a.prefix = "SHC";
    a.tile = "372511.BSO";
    a.elevation = 7.6f;
    a.frame.origin = {39722.61, -260.89};
    a.frame.along = {0.24362, -0.96987};
    a.runwayStart = -1000;
    a.runwayLength = 3000;
    a.runwayWidth = 60;
    a.runwayTexture = "rwy_SHC.dds";

    const double twyL0 = 113.5, twyL1 = 136.5;
    const Quad runway = Rect(-1000, 2000, -30, 30);
    const Quad taxiway = Rect(-1000, 2000, twyL0, twyL1);
    const Quad rapidExit = ExitQuad(30, twyL0);
    const Quad jetExit = Rect(-665, -637, 30, twyL0);
    const Quad lessonLink = Rect(1336, 1364, 30, twyL0);
    // Lesson 1 leaves the runway here after its run northward from the stop line: far enough
    // from the stop line to reach 80 kt and slow down again, and with its runway section short,
    // so that the taxiway is reached within the fifteen seconds the lesson allows after the
    // instructor calls the exit.
    const Quad lessonExit = Rect(386, 414, 30, twyL0);
    const Quad outConnector = Rect(1003, 1031, twyL1, 160);
    const Quad backConnector = Rect(916, 944, twyL1, 160);
    const Quad apron = Rect(850, 1100, 160, 340);

    a.paving = {
        {"RANW_SHC", runway},        {"GROU_TWY", taxiway},       {"GROU_TWY", rapidExit},
        {"GROU_TWY", jetExit},       {"GROU_TWY", lessonLink},    {"GROU_TWY", outConnector},
        {"GROU_TWY", backConnector}, {"GROU_APR", apron},         {"GROU_TWY", lessonExit},
    };

    a.zones = {
        // The airfield's ground: on the ground outside these three the aircraft has crashed.
        {"SHC00001", {apron, outConnector, backConnector}},
        {"SHC00002", {taxiway, rapidExit, jetExit, lessonLink, lessonExit}},
        {"SHC00003", {runway}},
        // Lesson 1: out from the stand along the nested corridors to the taxiway, south to the
        // stop line, a run north along the runway, off at an exit and back to the stand.
        {"SHC01007", {Rect(1002, 1032, 270, 315)}},
        {"SHC07010", {Rect(1014, 1020, 110, 315)}},
        {"SHC07011", {Rect(1009, 1025, 110, 315)}},
        {"SHC07012", {Rect(1000, 1034, 110, 315)}},
        {"SHC01107", {Rect(1003, 1031, twyL0, 145)}},
        {"SHC07102", {Rect(1120, 1160, twyL0, twyL1)}},
        {"SHC02002", {Rect(1336, 1364, 60, 90)}},
        {"SHC03002", {Rect(1336, 1364, 90, twyL0)}},
        // Beside the runway, left open where the exits join it.
        {"SHC02003",
         {Rect(-1000, -760, 22.5, 30), Rect(-560, -20, 22.5, 30), Rect(260, 386, 22.5, 30), Rect(414, 2000, 22.5, 30)}},
        {"SHC03001", {Rect(-1000, -760, -30, -22.5), Rect(-560, -20, -30, -22.5), Rect(260, 2000, -30, -22.5)}},
        // Line-up sections of the runway: the light aircraft's from the rapid exit, the jets'
        // from the jet exit. The light section's second part ends lesson 1's roll-out just
        // before its exit.
        {"SHC03005", {Rect(-20, 260, -30, 30), Rect(414, 450, -30, 30)}},
        {"SHC03004", {Rect(-760, -560, -30, 30)}},
        // Where the take-off lessons hold before taxiing.
        {"SHC02005", {ExitQuad(45, 80), Rect(386, 414, 45, 80)}},
        {"SHC02004", {Rect(-700, -600, 80, 140)}},
        // The way back: the turn off the taxiway, then east to the stand.
        {"SHC07005", {Rect(915, 945, twyL0, twyL1)}},
        {"SHC07013", {Rect(927, 933, 110, 315)}},
        {"SHC07014", {Rect(922, 938, 110, 315)}},
        {"SHC07015", {Rect(913, 947, 110, 315)}},
        {"SHC01001", {Rect(915, 945, 270, 315)}},
    };

    a.points = {
        MakePoint("SHC09001", 500, 200),
        MakePoint("SHC10017", -680, 0),
        MakePoint("SHC10035", 1680, 0),
        MakePoint("SHC11017", -1300, 0),
        MakePoint("SHC11035", 2300, 0),
    };

    AddCameras(a, {
                      {"CAM020000", "CAM020000", 975, 250, 975, 250, 20},
                      // The two towers by the runway stand east of it, so that the aircraft on
                      // the runway is seen against the sky and the sea beyond the west coast.
                      {"CAM120101", "CAM120100", -500, 0, -500, 400, 10},
                      {"CAM120201", "CAM120200", 1500, 0, 1500, -150, 4},
                      {"CAM120301", "CAM120300", -4000, 0, -3000, -300, 30},
                      {"CAM120401", "CAM120400", -10000, 0, -9000, -400, 60},
                      {"CAM120501", "CAM120500", -16000, 0, -15000, -400, 60},
                      {"CAM120601", "CAM120600", 5000, 0, 4000, 300, 30},
                      {"CAM120701", "CAM120700", 11000, 0, 10000, 400, 60},
                      {"CAM120801", "CAM120800", -4000, 5000, -3500, 4000, 60},
                      {"CAM120901", "CAM120900", 2000, 5000, 2000, 4000, 60},
                      {"CAM121001", "CAM121000", 500, 0, 500, 400, 10},
                      {"CAM121101", "CAM121100", -4000, -5000, -3500, -4000, 60},
                      {"CAM121201", "CAM121200", 1350, 75, 1420, 190, 12},
                      {"CAM121202", "CAM121200", 1350, 75, 1420, 190, 12},
                      {"CAM121203", "CAM121200", 1350, 75, 1420, 190, 12},
                      {"CAM121204", "CAM121200", 1350, 75, 1420, 190, 12},
                      {"CAM001300", "CAM001300", 1800, 160, 1800, 160, 10},
                      {"CAM001400", "CAM001400", -900, 160, -900, 160, 10},
                      {"CAM121501", "CAM121500", 2000, -5000, 2000, -4000, 60},
                      {"CAM121601", "CAM121600", 1017, 200, 1100, 360, 15},
                      {"CAM121701", "CAM121700", 8000, 5000, 7000, 4000, 80},
                      {"CAM121801", "CAM121800", 8000, -5000, 7000, -4000, 80},
                      {"CAM121901", "CAM121900", -10000, 5000, -9000, 4000, 80},
                      {"CAM122001", "CAM122000", -10000, -5000, -9000, -4000, 80},
                  });

    // Guide lines: the parallel taxiway's centre line; lesson 1's way out from its stand and
    // round to the stop line, onto the runway and north along it; its way off the runway and back
    // to the stand; the exits' lines, each with its turn onto or off the runway's centre line.
    const double twy = (twyL0 + twyL1) / 2;
    a.guideLines = {
        {{{-995, twy}, {1995, twy}}, 0},
        {{{1017, kStandLine}, {1017, twy}, {1060, twy}}, 20},
        {{{1300, twy}, {1350, twy}, {1350, 0}, {1320, 0}}, 22},
        {{{440, 0}, {400, 0}, {400, twy}, {450, twy}}, 22},
        {{{890, twy}, {930, twy}, {930, kStandLine}}, 20},
        {{{(60 - 0) * kExitSlope, 0}, {(60 - twy) * kExitSlope, twy}, {-150, twy}}, 30},
        {{{-651, twy}, {-651, 0}, {-600, 0}}, 22},
        // The stands' stop bars.
        {{{1014, kStandLine}, {1020, kStandLine}}, 0},
        {{{927, kStandLine}, {933, kStandLine}}, 0},
    };
    // Holding positions short of the runway: the light aircraft's start on the rapid exit waits
    // behind its bars, lesson 1 stops at those on its link.
    a.holds = {
        {(60 - 52) * kExitSlope - kExitHalfSpan + 2.0, (60 - 52) * kExitSlope + kExitHalfSpan - 2.0, 52},
        {-664.5, -637.5, 61},
        {1336.5, 1363.5, 61},
        {386.5, 413.5, 61},
    };
    a.glideIn = 320;

    AddRunwayLights(a, 17, 35, (twyL0 + twyL1) / 2);
    // Landing on 17: centre line, touchdown zone and the sequenced approach lights north of the
    // threshold, the nearest flashing last.
    a.lights.push_back(LightLine("[01]RCLL1700", -1000, 0, 2000, 0, 101));
    for (int side = -1; side <= 1; side += 2)
        for (int bar = 0; bar < 10; ++bar)
            a.lights.push_back(LightLine("[01]RTZL1700", -940 + 60 * bar, side * 8.0, -940 + 60 * bar, side * 17.0, 4));
    for (int k = 0; k < 15; ++k) {
        char name[17];
        std::snprintf(name, sizeof name, "[01]ALSF%02d17", k);
        const double s = -1900 + 60 * k;
        a.lights.push_back(LightLine(name, s, -1.5, s, 1.5, 3, 1.0));
    }
    a.lights.push_back(LightLine("[01]ALS_1700", -1300, -15, -1300, 15, 11, 1.0));
    // The beacon on the tower by the apron.
    a.lights.push_back(LightLine("[08]BCN_0000", 500, 200, 500, 200, 1, 25.0));

    // Flat from well north of the approach lights' first row to beyond the south end.
    a.flatS0 = -1400;
    a.flatS1 = 2400;
    a.flatL0 = -350;
    a.flatL1 = 650;
    return a;
}

}  // namespace worldgen
