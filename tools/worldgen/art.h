// Drawing for the generated pictures: a colour laid over an image with a coverage, filled and
// outlined boxes, soft discs, lines and ellipses, and Japanese text set with the system's
// Japanese gothic through FreeType (bold, one face per pixel height, opened once).
#pragma once
#include <cstdint>
#include <string>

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

// The face of a pixel height, or null (said once on stderr) where the system has none: the
// pictures are then drawn without their text.
const dx::FontFace* TextFace(int px);
// The code points of a UTF-8 text.
std::u32string DecodeText(const std::string& text);
// The text's width in pixels (UTF-8).
int TextWidth(const std::string& text, int px);
// The text with its top-left at (x, y), squeezed sideways to fit maxW when given.
void Text(Image& img, int x, int y, const std::string& text, int px, Rgba colour, int maxW = 0);
// The text centred in a cell (from its left edge with left set), squeezed to fit.
void TextIn(Image& img, int x, int y, int w, int h, const std::string& text, int px, Rgba colour, bool left = false);

}  // namespace worldgen
