/*
 * Builds an airfield's layout in its runway frame, where s runs along the runway from its start
 * and l runs across it. MakeSimpleField assigns the frame, paving, zones, points, guide lines,
 * holding positions and flattened area of a one-runway plan. AddRunwayLights and AddCameras then
 * append to that same Airfield's lights and points, so they must run after it, because it assigns
 * the points list outright.
 */
#include "tools/worldgen/airfield_parts.h"

#include <cmath>
#include <cstdio>

namespace worldgen {

// The along vector is (sin, cos) of the heading, so 0 degrees gives (0, 1), which is +z, and 90
// degrees gives (1, 0), which is +x: clockwise from +z.
RunwayFrame FrameFromHeading(Vec2 origin, double headingDeg) {
    const double r = headingDeg * 3.14159265358979323846 / 180.0;
    RunwayFrame f;
    f.origin = origin;
    f.along = {std::sin(r), std::cos(r)};
    return f;
}

LightList LightLine(const std::string& name, double s0, double l0, double s1, double l1, int n, double height) {
    LightList list;
    list.name = name;
    list.height = height;
    for (int i = 0; i < n; ++i) {
        // For n = 3, t takes 0, 0.5 and 1. For n = 1 the single light sits at (s0, l0), and n of 0
        // or less gives an empty list.
        const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        list.sl.push_back({s0 + (s1 - s0) * t, l0 + (l1 - l0) * t});
    }
    return list;
}

Point MakePoint(const std::string& name, double s, double l, double height) {
    Point p;
    p.name = name;
    p.s = s;
    p.l = l;
    p.height = height;
    return p;
}

void AddCameras(Airfield& a, const std::vector<CameraSpot>& spots) {
    for (const CameraSpot& c : spots) {
        const std::string zone = c.zone, camera = c.camera;
        // A camera shared by several rows is stood once.
        bool have = false;
        // The scan also sees points added for earlier rows, so a camera shared by several rows is
        // added only by the first. For MIC, CAM123000 is stood once while all four of its zones
        // are added.
        for (const Point& p : a.points) have = have || p.name == camera;
        // When the two names match, only the camera's stand is added, at (cs, cl) with height h.
        if (zone != camera) a.points.push_back(MakePoint(zone, c.zs, c.zl, 0));
        if (!have) a.points.push_back(MakePoint(camera, c.cs, c.cl, c.h));
    }
}

namespace {

std::string Facing(int tensOfDegrees) {
    char b[8];
    // For 4 this gives "0400". 36 wraps to "0000".
    std::snprintf(b, sizeof b, "%02d00", tensOfDegrees % 36);
    return b;
}

}  // namespace

void AddRunwayLights(Airfield& a, int facingFromStart, int facingFromEnd, double taxiL) {
    const double s0 = a.runwayStart, s1 = a.runwayStart + a.runwayLength, w = a.runwayWidth / 2;
    // Green towards the aircraft landing over them, red to one rolling out towards them.
    a.lights.push_back(LightLine("[16]RTHL" + Facing(facingFromStart), s0, -w, s0, w, 1 + static_cast<int>(w / 1.5)));
    a.lights.push_back(LightLine("[16]RTHL" + Facing(facingFromEnd), s1, -w, s1, w, 1 + static_cast<int>(w / 1.5)));
    // A 2500 m runway gets 1 + 41 = 42 lights per edge, about 61 m apart.
    const int edge = 1 + static_cast<int>(a.runwayLength / 60);
    a.lights.push_back(LightLine("[01]REDG0000", s0, -w - 1, s1, -w - 1, edge));
    a.lights.push_back(LightLine("[01]REDG0000", s0, w + 1, s1, w + 1, edge));
    // At taxiL plus or minus 13 the lights sit just outside a taxiway of half-width 11.5, like the
    // one MakeSimpleField paves.
    a.lights.push_back(LightLine("[13]TAXI0000", s0, taxiL - 13, s1, taxiL - 13, edge));
    a.lights.push_back(LightLine("[13]TAXI0000", s0, taxiL + 13, s1, taxiL + 13, edge));
}

Airfield MakeSimpleField(const SimpleField& f) {
    Airfield a;
    a.prefix = f.prefix;
    a.tile = f.tile;
    a.elevation = f.elevation;
    a.frame = FrameFromHeading(f.threshold, f.heading);
    a.runwayLength = f.length;
    a.runwayWidth = 45;
    a.runwayStart = 0;
    a.runwayTexture = std::string("rwy_") + f.prefix + ".dds";
    const double L = f.length, w = 22.5, taxiL = 150, taxiW = 11.5;
    const double mid = L / 2;
    const std::string p = f.prefix;

    // The links run from the runway edge to the taxiway's near edge at s 100 to 123 and L-123 to
    // L-100. A stub runs from the taxiway's far edge to the apron, which spans 300 m at l 200 to
    // 350.
    a.paving = {
        {"RANW_" + p, Rect(0, L, -w, w)},
        {"GROU_TWY", Rect(0, L, taxiL - taxiW, taxiL + taxiW)},
        {"GROU_TWY", Rect(100, 123, w, taxiL - taxiW)},
        {"GROU_TWY", Rect(L - 123, L - 100, w, taxiL - taxiW)},
        {"GROU_TWY", Rect(mid - 14, mid + 14, taxiL + taxiW, 200)},
        {"GROU_APR", Rect(mid - 150, mid + 150, 200, 350)},
    };
    // Zones reuse the paving rectangles: stub with apron, taxiway with links, and runway.
    a.zones = {
        {p + "00001", {Rect(mid - 14, mid + 14, taxiL + taxiW, 200), Rect(mid - 150, mid + 150, 200, 350)}},
        {p + "00002",
         {Rect(0, L, taxiL - taxiW, taxiL + taxiW), Rect(100, 123, w, taxiL - taxiW),
          Rect(L - 123, L - 100, w, taxiL - taxiW)}},
        {p + "00003", {Rect(0, L, -w, w)}},
    };
    // The reference point is at l = 275, the middle of the apron's depth.
    a.points = {
        MakePoint(f.glideNear, 300, 0),
        MakePoint(f.glideFar, L - 300, 0),
        MakePoint(f.courseNear, -300, 0),
        MakePoint(f.courseFar, L + 300, 0),
        MakePoint(f.reference, mid, 275),
    };
    // The taxiway's centre line, its links' lines and the apron's lead-in to a stop bar; the
    // links hold short of the runway.
    const double stand = 330;
    // Each link line runs at s = 111.5, the middle of its link, to the runway edge. A turn radius
    // of 0 keeps every corner sharp, and the stop bar is 6 m across at l = 330.
    a.guideLines = {
        {{{5, taxiL}, {L - 5, taxiL}}, 0},
        {{{111.5, taxiL}, {111.5, w}}, 0},
        {{{L - 111.5, taxiL}, {L - 111.5, w}}, 0},
        {{{mid, taxiL}, {mid, stand}}, 0},
        {{{mid - 3, stand}, {mid + 3, stand}}, 0},
    };
    // Each hold spans 100.5 to 122.5, inside its link's s range, at l = 61 on the taxiway side.
    a.holds = {{100.5, 122.5, 61}, {L - 122.5, L - 100.5, 61}};
    a.flatS0 = -400;
    a.flatS1 = L + 400;
    a.flatL0 = -350;
    a.flatL1 = 700;
    return a;
}

}  // namespace worldgen
