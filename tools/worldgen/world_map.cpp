// A top-down map of the whole generated world, for people: terrain coloured as on the tiles and
// shaded from the north-west, the outline of every tile, each airfield's runway in white with
// its number beside it. 5 pixels per kilometre.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/worldgen/image_write.h"
#include "tools/worldgen/terrain.h"
#include "tools/worldgen/terrain_colour.h"
#include "tools/worldgen/world_layout.h"
#include "tools/worldgen/worldgen.h"
#include "world/ground_tiles.h"

namespace worldgen {

namespace {

// 1024 × 640 pixels at 0.005 pixels per metre cover 204.8 km by 128 km. kWest and kNorth are the
// world x and z of the top-left corner.
constexpr int kWidth = 1024, kHeight = 640;
constexpr double kPixelsPerMetre = 0.005;
constexpr double kWest = -127500.0, kNorth = 31000.0;

double MapX(double x) { return (x - kWest) * kPixelsPerMetre; }
// Rows grow southwards while z grows northwards, hence the flip: z = kNorth is row 0, and 200 m
// south of it is row 1.
double MapY(double z) { return (kNorth - z) * kPixelsPerMetre; }

// Digits 0 to 4, 3 wide and 5 high.
const char* const kDigits[5][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"},
};

// The digit must be 0 to 4, as kDigits holds only those. The glyph is 3 × 5 cells of scale pixels
// each.
void DrawDigit(Image& img, int digit, int x, int y, int scale) {
    // A dark box behind it so it reads on any ground.
    img.Fill(x - scale, y - scale, x + 4 * scale, y + 6 * scale, 20, 20, 20);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            if (kDigits[digit][r][c] == '#') img.Fill(x + c * scale, y + r * scale, x + (c + 1) * scale, y + (r + 1) * scale, 255, 255, 255);
}

void DrawLine(Image& img, double x0, double y0, double x1, double y1, int thick, uint8_t r, uint8_t g, uint8_t b) {
    // One step per pixel of the longer span, plus one, so neighbouring dots are never more than a
    // pixel apart.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)), y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        // Each dot is a thick × thick square about the rounded point. With thick 3 it spans x − 1
        // to x + 2; with thick 1 it spans x to x + 1.
        img.Fill(x - thick / 2, y - thick / 2, x - thick / 2 + thick, y - thick / 2 + thick, r, g, b);
    }
}

}  // namespace

Image DrawWorldMap() {
    Image img(kWidth, kHeight);
    const double step = 1.0 / kPixelsPerMetre;
    // Heights are taken at the (W + 1) × (H + 1) pixel corners, so every pixel has an east and a
    // south neighbour for its slope.
    std::vector<double> h(static_cast<size_t>(kWidth + 1) * (kHeight + 1));
    for (int y = 0; y <= kHeight; ++y)
        for (int x = 0; x <= kWidth; ++x) {
            const double wx = kWest + x * step, wz = kNorth - y * step;
            // A point outside every tile gets height 0 and is drawn as sea.
            h[static_cast<size_t>(y) * (kWidth + 1) + x] = TileRowAt(wx, wz) >= 0 ? TerrainHeight(wx, wz) : 0.0;
        }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double hc = h[static_cast<size_t>(y) * (kWidth + 1) + x];
            const double he = h[static_cast<size_t>(y) * (kWidth + 1) + x + 1];
            const double hs = h[static_cast<size_t>(y + 1) * (kWidth + 1) + x];
            const double wx = kWest + x * step, wz = kNorth - y * step;
            if (hc <= 0.0) {
                img.Set(x, y, 24, 70, 118);  // open sea
                continue;
            }
            // Slopes in metres per metre over the 200 m pixel step. Worked example: hc = 100, he =
            // 100 and hs = 90 give gx = 0 and gz = 0.05.
            const double gx = (he - hc) / step, gz = (hc - hs) / step;
            Rgb c = TerrainColour(wx, wz, hc, std::sqrt(gx * gx + gz * gz));
            // Light from the north-west.
            const double shade = std::clamp(1.0 + (-gx + gz) * 3.0, 0.6, 1.3);
            auto s = [&](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * shade, 0.0, 255.0)); };
            img.Set(x, y, s(c.r), s(c.g), s(c.b));
        }
    // Tile outlines.
    for (int r = 0; r < GROUND_TILE_ROWS; ++r) {
        double x0, z0;
        TileCorner(r, &x0, &z0);
        const double ax = MapX(x0), bx = MapX(x0 + GROUND_TILE_WIDTH), ay = MapY(z0), by = MapY(z0 + GROUND_TILE_DEPTH);
        DrawLine(img, ax, ay, bx, ay, 1, 70, 110, 150);
        DrawLine(img, ax, by, bx, by, 1, 70, 110, 150);
        DrawLine(img, ax, ay, ax, by, 1, 70, 110, 150);
        DrawLine(img, bx, ay, bx, by, 1, 70, 110, 150);
    }
    const std::vector<Airfield>& fields = Airfields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const Airfield& a = fields[i];
        // The runway centreline (l = 0) from the threshold at runwayStart to the other end, drawn
        // 3 pixels thick.
        const Vec2 p0 = a.frame.World(a.runwayStart, 0), p1 = a.frame.World(a.runwayStart + a.runwayLength, 0);
        DrawLine(img, MapX(p0.x), MapY(p0.z), MapX(p1.x), MapY(p1.z), 3, 255, 255, 255);
        // The number above and right of the runway, clear of it.
        const Vec2 mid = a.frame.World(a.runwayStart + a.runwayLength / 2, 0);
        // The digit is the airfield's index, 10 pixels right of and 26 above the runway's
        // midpoint. At scale 3 the glyph is 15 pixels high.
        DrawDigit(img, static_cast<int>(i), static_cast<int>(MapX(mid.x)) + 10, static_cast<int>(MapY(mid.z)) - 26, 3);
    }
    return img;
}

bool WriteWorldMap(const Context& ctx) {
    // With no picture path there is nothing to write, and that counts as success.
    if (ctx.mapPicture.empty()) return true;
    const std::vector<uint8_t> png = EncodePng(DrawWorldMap());
    // An empty encoding means PNG encoding failed, and nothing is written.
    return !png.empty() && WriteFileAt(ctx.mapPicture, png);
}

}  // namespace worldgen
