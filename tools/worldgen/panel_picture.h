// Pictures of the cockpit's instrument panel for the tutorial, drawn by the game's own panel:
// the panel draws a reading on a recording (null) device, and the recorded draws are painted
// here pixel by pixel the way the device draws them (pre-transformed triangles and lines,
// textured from the panel texture the generator wrote, tinted, blended, clipped to the
// viewport). What a page shows is therefore what the cockpit shows, from the same art.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "panel/panel_parts.h"
#include "tools/worldgen/image_write.h"

namespace gfx {
struct RecordedDraw;
}

namespace worldgen {

// What the instruments read in a picture.
struct PanelReading {
    float airspeedKt = 0.0f;
    float altitudeFt = 0.0f;
    float verticalSpeedFpm = 0.0f;
    float pitchDeg = 0.0f;
    float bankDeg = 0.0f;            // right wing down positive
    float headingDeg = 360.0f;       // as the heading tape shows it
    float throttle = 0.0f;           // the lever, 0..1
    float engineOutput = 0.0f;       // the engine's spool, 0..1
    bool engineRunning = true;
    int targetAirfield = 0;          // 0..4, the "TO" plate
    float targetBearingDeg = 0.0f;   // the target airfield right of the nose positive
    bool ilsShown = false;           // inside an ILS's coverage
    float localiser = 0.0f;          // the course bar's deflection, -1 (left) .. 1 (right)
    float glideSlope = 0.0f;         // the glide-slope bar's deflection, -1 (up) .. 1 (down)
    int flapLever = 0;
    int gearLamp = 0;                // 0 down, 2 up
    bool compact = false;            // the outside views' compact layout
};

// Paints recorded draws into an image of the back buffer's size. False, with why, for a draw
// it cannot paint as the device would (a state it does not know): a picture is never quietly
// wrong.
bool PaintDraws(const std::vector<const gfx::RecordedDraw*>& draws, Image& img, std::string* why);

// The game's panel of the light single-engine trainer, each picture on a null device of its
// own. A picture borrows what the panel reads (the graphics manager, the panel's aircraft, the
// runway and airfield tables, the lamps' blink counters) and gives it back as it was; the
// game's log of the picture is kept out of the generator's.
class PanelCamera {
public:
    // dataDir holds "INST_PNL.tga".
    explicit PanelCamera(std::filesystem::path dataDir) : m_dataDir(std::move(dataDir)) {}

    // Empty when the camera can draw; else why it cannot.
    const std::string& Fault() const { return m_fault; }

    // The panel at scale times 640 x 480 over the background img holds (which must be that
    // size). False, with Fault() saying why, when it cannot be drawn.
    bool Shoot(const PanelReading& reading, int scale, Image& img);

private:
    std::filesystem::path m_dataDir;
    std::string m_fault;
};

// The cockpit screen's backdrop behind the panel: sky above the horizon, land below, at scale
// times 640 x 480.
Image CockpitBackdrop(int scale);

// The part of a picture within a box (in its own pixels) resampled to outW x outH, each new
// pixel the average of the area it covers.
Image Resample(const Image& src, double x, double y, double w, double h, int outW, int outH);

// Lays one image over another at (x, y), source over.
void Compose(Image& dst, const Image& src, int x, int y);

}  // namespace worldgen
