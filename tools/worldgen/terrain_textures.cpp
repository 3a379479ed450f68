// The textures the tile models name: one terrain texture per tile, coloured from the height and
// slope of the same height function the terrain is built from; a runway's asphalt per airfield;
// the concrete of taxiways and aprons; the paint laid over them.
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
            const Rgba c = GroundTexel(wx, wz, H(x, y), std::sqrt(gx * gx + gz * gz));
            img.Set(x, y, c.r, c.g, c.b, c.a);
        }
    return img;
}

// A runway's asphalt, its width across and its length from the start threshold (top) to the far
// one (bottom): dark, a little uneven, darker with rubber where the wheels touch down at either
// end. Its paint is laid over it separately.
Image RunwayTexture(const Airfield& a) {
    const int w = 64, h = 1024;
    const double mPerRow = a.runwayLength / h, mPerCol = a.runwayWidth / w;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double s = (y + 0.5) * mPerRow, l = (x + 0.5) * mPerCol - a.runwayWidth / 2;
            double v = 62 + TexelNoise(x, y, 5) * 5 + TexelNoise(x / 4, y / 16, 6) * 4;
            // Rubber in the touchdown zones, heaviest along the main wheels' tracks.
            const double in = std::min(s, a.runwayLength - s);
            if (in > 100 && in < 1000) {
                const double along = std::min(1.0, (in - 100) / 150) * std::max(0.0, 1.0 - (in - 500) / 500);
                const double across = std::exp(-std::pow((std::fabs(l) - 4.0) / 3.0, 2.0));
                v -= 16 * std::clamp(along, 0.0, 1.0) * across * (0.8 + 0.2 * TexelNoise(x, y / 4, 7));
            }
            img.Set(x, y, TexelByte(v), TexelByte(v), TexelByte(v + 3));
        }
    return img;
}

// Taxiways and aprons: pale concrete, the texture spread over an airfield's level ground, with
// a slight patchwork of slabs poured at different times.
Image PavementTexture() {
    const int s = 256;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double v = 128 + TexelNoise(x / 3, y / 3, 11) * 7 + TexelNoise(x, y, 12) * 4;
            img.Set(x, y, TexelByte(v), TexelByte(v - 1), TexelByte(v - 6));
        }
    return img;
}

// The paint: white on the left half, yellow on the right (the paint's texture coordinates pick
// the middle of either half, so filtering never mixes them).
Image PaintTexture() {
    Image img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            if (x < 4) img.Set(x, y, 250, 250, 246);
            else img.Set(x, y, 250, 206, 64);
        }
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
    return WriteDataFile(ctx, kPavementTexture, EncodeDds(PavementTexture())) &&
           WriteDataFile(ctx, kPaintTexture, EncodeDds(PaintTexture()));
}

}  // namespace worldgen
