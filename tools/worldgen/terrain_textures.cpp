// The textures the tile models name: one terrain texture per tile, coloured from the height and
// slope of the same height function the terrain is built from; a runway texture per airfield
// with its markings; the plain pavement of taxiways and aprons.
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#include <cmath>

#include "tools/worldgen/image_write.h"
#include "tools/worldgen/terrain.h"
#include "tools/worldgen/terrain_colour.h"
#include "tools/worldgen/tiles.h"
#include "tools/worldgen/world_layout.h"
#include "world/ground_tiles.h"

namespace worldgen {

namespace {

Image TileTexture(int row, int size) {
    double x0, z0;
    TileCorner(row, &x0, &z0);
    const double dx = GROUND_TILE_WIDTH / size, dz = GROUND_TILE_DEPTH / size;
    // Heights at texel centres, with a ring around for the slope.
    const int n = size + 2;
    std::vector<double> h(static_cast<size_t>(n) * n);
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
            h[static_cast<size_t>(k) * n + i] = TerrainHeight(x0 + (i - 0.5) * dx, z0 + GROUND_TILE_DEPTH - (k - 0.5) * dz);
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            auto H = [&](int i, int k) { return h[static_cast<size_t>(k + 1) * n + (i + 1)]; };
            const double gx = (H(x + 1, y) - H(x - 1, y)) / (2 * dx), gz = (H(x, y + 1) - H(x, y - 1)) / (2 * dz);
            const double wx = x0 + (x + 0.5) * dx, wz = z0 + GROUND_TILE_DEPTH - (y + 0.5) * dz;
            const Rgb c = TerrainColour(wx, wz, H(x, y), std::sqrt(gx * gx + gz * gz));
            img.Set(x, y, c.r, c.g, c.b);
        }
    return img;
}

// Runway markings, drawn on a texture whose width spans the runway and whose height runs its
// length from the start threshold (top) to the far one (bottom).
Image RunwayTexture(const Airfield& a) {
    const int w = 64, h = 1024;
    const double mPerRow = a.runwayLength / h, mPerCol = a.runwayWidth / w;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Asphalt, a little uneven.
            const int v = 62 + ((x * 7 + y * 13) % 5);
            img.Set(x, y, static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v + 3));
        }
    auto paint = [&](double s0, double s1, double l0, double l1) {
        // s in metres from the start threshold, l in metres from the centre line.
        const int x0 = static_cast<int>(std::floor((l0 + a.runwayWidth / 2) / mPerCol));
        const int x1 = static_cast<int>(std::ceil((l1 + a.runwayWidth / 2) / mPerCol));
        const int y0 = static_cast<int>(std::floor(s0 / mPerRow)), y1 = static_cast<int>(std::ceil(s1 / mPerRow));
        img.Fill(x0, y0, x1, y1, 235, 235, 230);
    };
    const double L = a.runwayLength, half = a.runwayWidth / 2;
    // Side stripes.
    paint(0, L, -half + 1, -half + 2);
    paint(0, L, half - 2, half - 1);
    for (int end = 0; end < 2; ++end) {
        auto at = [&](double s0, double s1, double l0, double l1) {
            if (end == 0) paint(s0, s1, l0, l1);
            else paint(L - s1, L - s0, l0, l1);
        };
        // Threshold bars.
        for (int b = 0; b < 6; ++b) {
            const double l = 3 + b * (half - 6) / 6.0;
            at(6, 36, l, l + 1.8);
            at(6, 36, -l - 1.8, -l);
        }
        // Aiming point and touchdown zone marks.
        at(300, 345, 6, 16);
        at(300, 345, -16, -6);
        for (int m = 0; m < 3; ++m) {
            at(150 + 150.0 * m * 2, 172 + 150.0 * m * 2, 8, 12);
            at(150 + 150.0 * m * 2, 172 + 150.0 * m * 2, -12, -8);
        }
    }
    // Centre line dashes, 30 m painted, 20 m gap, clear of the threshold bars.
    for (double s = 60; s + 30 < L - 60; s += 50) paint(s, s + 30, -0.5, 0.5);
    return img;
}

}  // namespace

bool WriteGroundTextures(const Context& ctx) {
    const int size = ctx.profile == Profile::Full ? 512 : 256;
    // Each tile's texture depends on nothing but the tile, so they are drawn side by side and
    // written in table order.
    const std::vector<int> rows = TileRows();
    std::vector<Image> images(rows.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < rows.size(); i = next++) images[i] = TileTexture(rows[i], size);
    };
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!WriteDataFile(ctx, GroundTextureName(rows[i]), EncodeDds(images[i]))) return false;
    for (const Airfield& a : Airfields())
        if (!WriteDataFile(ctx, a.runwayTexture, EncodeDds(RunwayTexture(a)))) return false;
    Image pave(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t v = static_cast<uint8_t>(96 + ((x * 5 + y * 3) % 7));
            pave.Set(x, y, v, v, static_cast<uint8_t>(v - 4));
        }
    return WriteDataFile(ctx, kPavementTexture, EncodeDds(pave));
}

}  // namespace worldgen
