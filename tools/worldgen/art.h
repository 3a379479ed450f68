// Drawing for the generated pictures: a colour laid over an image with a coverage, filled and
// outlined boxes, soft discs, lines and ellipses, key-tops, and Japanese text set with the
// system's Japanese gothic through FreeType (bold or regular, one face per pixel height and
// weight, opened once; every glyph rendered once).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/worldgen/worldgen.h"

namespace dx {
class FontFace;
}

namespace worldgen {

struct Rgba {
    uint8_t r, g, b, a;
};

// Source-over of a colour with a coverage (0..255) onto one pixel; transparent pixels take the
// colour. Pixels outside the image are left alone.
void Blend(Image& img, int x, int y, Rgba c, int coverage);
void FillRect(Image& img, int x, int y, int w, int h, Rgba c);
// Lays a colour under what the box holds without changing its transparency: a cell that a
// screen draws without blending shows its pixels over that colour, while blended it stays as
// it was (a transparent pixel stays transparent).
void Underlay(Image& img, int x, int y, int w, int h, Rgba under);
void Outline(Image& img, int x, int y, int w, int h, int thickness, Rgba c);
void Disc(Image& img, double cx, double cy, double r, Rgba c);
void Line(Image& img, double x0, double y0, double x1, double y1, double width, Rgba c);
void Ellipse(Image& img, double cx, double cy, double rx, double ry, Rgba c);
// A plate with cut corners and a rim, for captions and menu items.
void Plate(Image& img, int x, int y, int w, int h, Rgba fill, Rgba rim);

// The airfields' names as every picture writes them, by airfield number (0 "SHC" to 4 "HTC"):
// the three-letter code and the name; in full the name is followed by 飛行場.
struct AirfieldName {
    const char* code;
    const char* name;
};
extern const AirfieldName kAirfieldNames[5];
std::string AirfieldFullName(int airfield);

// The face of a pixel height, or null where the system has none (HaveJapaneseFace says why).
const dx::FontFace* TextFace(int px, bool bold = true);
// Whether the system's face sets Japanese, regular and bold: without it the menus and the
// briefing books would be written with no text in them. False with why.
bool HaveJapaneseFace(std::string* why);
// The font files of every face opened so far, for the build to make the data again when they change.
std::vector<std::string> FaceFilesUsed();
// The code points of a UTF-8 text.
std::u32string DecodeText(const std::string& text);
// The text's width in pixels (UTF-8).
int TextWidth(const std::string& text, int px, bool bold = true);
// The text with its top-left at (x, y), squeezed sideways to fit maxW when given.
void Text(Image& img, int x, int y, const std::string& text, int px, Rgba colour, int maxW = 0, bool bold = true);
// The text centred in a cell (from its left edge with left set), squeezed to fit.
void TextIn(Image& img, int x, int y, int w, int h, const std::string& text, int px, Rgba colour, bool left = false);
// A text broken into lines no wider than width, as Japanese is set: between any two characters,
// but never inside a run of Latin letters and digits, never before closing marks (、。」）…)
// and never after opening ones; spaces at a break are dropped.
std::vector<std::string> WrapText(const std::string& text, int px, int width, bool bold = false);

// A key of the keyboard as a key-top, its name on it ("Return", "N", "←"), centred in the cell
// (x, y, w, h); light keys on dark bars, the same on every screen.
void KeyCap(Image& img, int x, int y, int w, int h, const std::string& name, int px = 15);
// The width a key-top for the name needs at that text size.
int KeyCapWidth(const std::string& name, int px = 15);

}  // namespace worldgen
