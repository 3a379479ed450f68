// Helpers the airfield tables share: frames from a heading, the lights along a runway, camera
// rows. Internal to the generator's airfield files.
#pragma once
#include "tools/worldgen/world_layout.h"

namespace worldgen {

// A frame whose s axis points along the world heading (degrees clockwise from +z).
RunwayFrame FrameFromHeading(Vec2 origin, double headingDeg);

// A light list of n points evenly spaced from (s0, l0) to (s1, l1), both ends included.
LightList LightLine(const std::string& name, double s0, double l0, double s1, double l1, int n, double height = 0.3);

// One point zone.
Point MakePoint(const std::string& name, double s, double l, double height = 0);

// The camera row of the flight scene: the trigger zone's centre and the camera's stand. A row
// whose two names are equal is one point.
struct CameraSpot {
    const char* zone;
    const char* camera;
    double zs, zl;     // zone centre
    double cs, cl, h;  // camera
};
void AddCameras(Airfield& a, const std::vector<CameraSpot>& spots);

// The lights every runway gets: threshold lights at both ends facing their landing headings
// (facing digits in tens of degrees), edge lights every 60 m, a blue-lit parallel taxiway.
void AddRunwayLights(Airfield& a, int facingFromStart, int facingFromEnd, double taxiL);

// Airfields 1 to 4 share one plan: the runway from the threshold at s = 0, a parallel taxiway at
// l = taxiL with two links, an apron beyond it, the four runway points 300 m in from and beyond
// each end, and the reference point on the apron.
struct SimpleField {
    const char* prefix;
    const char* tile;
    float elevation;
    Vec2 threshold;
    double heading;
    double length;
    const char* glideNear;   // glide point 300 m in from the threshold at s = 0
    const char* glideFar;    // 300 m in from the far threshold
    const char* courseNear;  // 300 m beyond the threshold at s = 0
    const char* courseFar;   // 300 m beyond the far end
    const char* reference;   // the airfield's reference point
};
Airfield MakeSimpleField(const SimpleField& f);

}  // namespace worldgen
