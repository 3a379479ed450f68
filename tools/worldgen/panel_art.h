// The cockpit panel's texture, "INST_PNL.tga": every cell the panel and its gauges cut from
// it, painted as gauge art (dial faces with their scales, needles, tapes, lamps, flap
// pictures, digit cells and captions). White strokes take the sprites' tints.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/worldgen/image_write.h"

namespace worldgen {

constexpr int kPanelArtSize = 512;

// 512 x 512 texels, row by row from the top, as 0xAARRGGBB.
std::vector<uint32_t> PaintPanelTexture();

// "number.dds", the digits of the engine's number displays: 256 x 256 texels, digit d in the
// 11 x 20 cell at (19 d, 64), the blank cell at (240, 0) left clear. White, for the tint.
constexpr int kNumberArtSize = 256;
std::vector<uint32_t> PaintNumberTexture();

// Text in the panel's 5 x 7 font (digits, capitals but J, Q, Y and Z, '/', '-'), each font texel
// sx x sy texels, one font column between glyphs; opaque texels of the colour.
void DrawPanelText(Image& img, int x, int y, const std::string& s, uint8_t r, uint8_t g, uint8_t b, int sx, int sy);
int PanelTextWidth(const std::string& s, int sx);

// The painted texels as an image for the image writers.
Image ArgbImage(const std::vector<uint32_t>& argb, int width, int height);

}  // namespace worldgen
