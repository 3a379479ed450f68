// The flight's overlay textures: the pause window ("pause.dds", and "pause_r.dds" for replays and
// the demo), the instructor label of the sliding bands ("flight01.dds") and the demo mark ("Replay01.dds"). The window's frame and fill are cut from
// small blocks that the sprites stretch; its words are pictures in the textures. The caution bar
// under the window is cut from the menus' "caution.dds".
#include <string>

#include "tools/worldgen/panel_art.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

// A key cap: light grey with a darker rim, the key's name in the middle.
void KeyCap(Image& img, int x, int y, const std::string& name) {
    img.Fill(x, y, x + 25, y + 25, 70, 76, 90);
    img.Fill(x + 2, y + 2, x + 23, y + 23, 205, 210, 220);
    const int w = PanelTextWidth(name, 1);
    DrawPanelText(img, x + (25 - w) / 2, y + 9, name, 20, 24, 40, 1, 1);
}

Image PauseTexture(bool playback) {
    Image img(128, 128, 0);
    // Title "PAUSE" in the 89 x 19 cell at (1, 1).
    DrawPanelText(img, 1 + (89 - PanelTextWidth("PAUSE", 2)) / 2, 3, "PAUSE", 255, 255, 255, 2, 2);
    // Frame block (corners and edges are cut from it) and the window's fill inside it.
    img.Fill(91, 0, 113, 17, 150, 165, 200);
    img.Fill(108, 1, 113, 6, 16, 24, 52, 225);
    // The two choices: the pause key resumes, the backspace key leaves.
    KeyCap(img, 82, 21, "P");
    KeyCap(img, 102, 102, "BS");
    DrawPanelText(img, 1, 40, "RESUME", 255, 255, 255, 1, 1);
    DrawPanelText(img, 1, 25, playback ? "BACK TO MENU" : "END FLIGHT", 255, 255, 255, 1, 1);
    return img;
}

Image FlightLabel() {
    Image img(256, 256, 0);
    img.Fill(1, 72, 180, 99, 16, 24, 52, 200);
    DrawPanelText(img, 1 + (179 - PanelTextWidth("INSTRUCTOR", 2)) / 2, 72 + 6, "INSTRUCTOR", 255, 230, 120, 2, 2);
    return img;
}

Image DemoMark() {
    Image img(128, 128, 0);
    img.Fill(1, 1, 124, 20, 180, 30, 30, 200);
    DrawPanelText(img, 1 + (123 - PanelTextWidth("DEMO", 3)) / 2, 1 + 3, "DEMO", 255, 255, 255, 3, 2);
    return img;
}

}  // namespace

bool WriteFlightOverlays(const Context& ctx) {
    return WriteDataFile(ctx, "pause.dds", EncodeDds(PauseTexture(false))) &&
           WriteDataFile(ctx, "pause_r.dds", EncodeDds(PauseTexture(true))) &&
           WriteDataFile(ctx, "flight01.dds", EncodeDds(FlightLabel())) &&
           WriteDataFile(ctx, "Replay01.dds", EncodeDds(DemoMark()));
}

}  // namespace worldgen
