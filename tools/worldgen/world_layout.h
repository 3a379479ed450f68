// The layout of the generated world: the five airfields, each described in its own runway
// frame (s along the runway, l across it), and what each puts into its tile model: paved
// surfaces, zones, named points, camera points and light lists. The terrain, the tile models,
// the map and the checks all read these tables, so that a start position, the zone around it and
// the flat ground under it cannot drift apart.
#pragma once
#include <string>
#include <vector>

namespace worldgen {

struct Vec2 {
    double x = 0, z = 0;
};

// A runway frame: world (x, z) = origin + s * along + l * across, with across = along turned a
// quarter turn clockwise (seen from above).
struct RunwayFrame {
    Vec2 origin;
    Vec2 along;  // unit

    Vec2 across() const { return {-along.z, along.x}; }
    Vec2 World(double s, double l) const;
    void Local(Vec2 w, double* s, double* l) const;
};

// A convex quadrilateral in (s, l), corners in order round it.
struct Quad {
    double s[4];
    double l[4];
};
Quad Rect(double s0, double s1, double l0, double l1);

struct Paving {
    std::string name;  // surface name: "RANW..." for a runway, "GROU..." for taxiways and aprons
    Quad quad;
};

// A named area made of quads (flag bit 7 in the model).
struct Zone {
    std::string name;
    std::vector<Quad> quads;
};

// A named point: a zone whose first position is the point. Camera points are named "CAM...".
struct Point {
    std::string name;
    double s = 0, l = 0;
    double height = 0;  // above the field elevation
};

// One light list: a surface without indices whose name gives the light's tag, kind and facing.
struct LightList {
    std::string name;
    std::vector<Vec2> sl;  // (s, l) positions, held in Vec2 as x = s, z = l
    double height = 0.3;   // above the field elevation
};

// A yellow guide line painted along the middle of a taxiway or to a stand, through the points in
// order ((s, l) held in Vec2 as x = s, z = l); its corners are painted as turns of the radius.
struct GuideLine {
    std::vector<Vec2> sl;
    double turnRadius = 0;
};

// A runway-holding position: the bars across a taxiway at l, from s0 to s1, their dashed side
// towards the runway (smaller |l|).
struct HoldingPosition {
    double s0, s1, l;
};

struct Airfield {
    std::string prefix;  // "SHC", "MIC", ...
    std::string tile;    // the model of the tile it lies on, e.g. "372511.BSO"
    float elevation = 0;
    RunwayFrame frame;
    double runwayLength = 0, runwayWidth = 0;
    double runwayStart = 0;  // s of the threshold the frame starts from
    double glideIn = 300;    // how far in from each threshold its glide point lies
    std::string runwayTexture;
    std::vector<Paving> paving;
    std::vector<Zone> zones;
    std::vector<Point> points;
    std::vector<LightList> lights;
    std::vector<GuideLine> guideLines;
    std::vector<HoldingPosition> holds;
    // The rectangle (in s, l) that is flattened to the field elevation: every paved area and
    // zone of the airfield lies inside it with room to spare.
    double flatS0 = 0, flatS1 = 0, flatL0 = 0, flatL1 = 0;
};

// The five airfields, index = airfield number (0 SHC, 1 MIC, 2 TRC, 3 ISC, 4 HTC).
const std::vector<Airfield>& Airfields();

// A start position of the game, in world coordinates, with the airfield whose ground it stands on
// and the zones its flight needs it to be in.
struct StartPosition {
    const char* what;
    int airfield;
    double x, z;
    float groundLevel;
    std::vector<std::string> inZones;
    std::vector<std::string> notInZones;
};
const std::vector<StartPosition>& StartPositions();

// Airborne presets of the lessons (world x, y, z) and the runway whose ILS must cover them.
struct AirbornePreset {
    const char* what;
    double x, y, z;
    int ilsRunway;  // -1: none needed
};
const std::vector<AirbornePreset>& AirbornePresets();

}  // namespace worldgen
