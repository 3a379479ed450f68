#include "tools/worldgen/terrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/util/random.h"
#include "tools/worldgen/world_layout.h"
#include "world/ground_tiles.h"

namespace worldgen {

namespace {

constexpr double kTileW = GROUND_TILE_WIDTH;
constexpr double kTileD = GROUND_TILE_DEPTH;

// A lattice of random values from the game's own generator, seeded once: the same on every
// machine, unlike the C library's.
constexpr int kLattice = 256;

struct Lattice {
    float v[kLattice * kLattice];
    Lattice() {
        GameSrand(0x5EA15u);
        for (float& f : v) f = static_cast<float>(GameRand()) / static_cast<float>(GAME_RAND_MAX) * 2.0f - 1.0f;
    }
};

const Lattice& Noise() {
    static const Lattice kLatticeValues;
    return kLatticeValues;
}

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double SmoothStep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return Smooth(t);
}

// Value noise in -1..1 with one lattice cell per unit.
double ValueNoise(double x, double z) {
    const Lattice& n = Noise();
    const double fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const double tx = Smooth(x - fx), tz = Smooth(z - fz);
    auto at = [&](int i, int k) {
        const int a = ((i % kLattice) + kLattice) % kLattice, b = ((k % kLattice) + kLattice) % kLattice;
        return static_cast<double>(n.v[b * kLattice + a]);
    };
    const double v00 = at(ix, iz), v10 = at(ix + 1, iz), v01 = at(ix, iz + 1), v11 = at(ix + 1, iz + 1);
    const double a = v00 + (v10 - v00) * tx, b = v01 + (v11 - v01) * tx;
    return a + (b - a) * tz;
}

// Four octaves, wavelength `scale` metres for the first.
double Fbm(double x, double z, double scale) {
    double sum = 0, amp = 0.5, f = 1.0 / scale;
    for (int o = 0; o < 4; ++o) {
        sum += amp * ValueNoise(x * f + 17.0 * o, z * f - 31.0 * o);
        amp *= 0.5;
        f *= 2.0;
    }
    return sum;  // about -0.94 .. 0.94
}

// A super-elliptic hill: peak height, centre, radii, the exponent of its outline.
struct Island {
    double cx, cz, rx, rz, peak, power;
};

// Land only where the tile table has tiles: the west group, the big island, the chain south of
// the middle, the main island and the lone island of the far south-west.
const Island kIslands[] = {
    {-95000, -87600, 5200, 4000, 120, 2.4},     // airfield 4's island
    {-119500, -69300, 4500, 3600, 180, 2.2},    // west group
    {-82000, -69000, 4800, 3800, 240, 2.2},
    {-98000, -56000, 15000, 9500, 520, 2.6},
    {-94500, -41500, 5000, 3600, 160, 2.2},
    {-64500, -51500, 12000, 11000, 560, 2.6},   // big island, its high ground away from airfield 3
    {-56000, -56500, 7000, 5000, 70, 2.4},      // the low south-east shore airfield 3 lies on
    {-47000, -37000, 8500, 9500, 420, 2.4},
    {-43500, -24500, 5200, 4800, 260, 2.2},
    {-5800, -15000, 4800, 13000, 300, 2.8},     // the chain, airfield 2 at its south end
    {50500, -5500, 14000, 11000, 380, 2.8},     // main island, airfields 0 and 1
    {47000, 15000, 8500, 12500, 820, 2.4},
    {67000, -8500, 7000, 7500, 300, 2.4},
};

double IslandHeight(double x, double z) {
    // The coast wanders by up to a fifth of the island's radius, so an island reaches at most
    // 1 / (1 - 0.22 * 0.94) of its radii.
    constexpr double kReach = 1.3;
    double wobble = 0;
    double h = 0;
    for (const Island& i : kIslands) {
        const double ax = std::fabs(x - i.cx) / i.rx, az = std::fabs(z - i.cz) / i.rz;
        if (ax >= kReach || az >= kReach) continue;
        if (wobble == 0) wobble = 1.0 + 0.22 * Fbm(x, z, 5200.0);
        const double d = std::pow(std::pow(ax, i.power) + std::pow(az, i.power), 1.0 / i.power) * wobble;
        if (d >= 1.0) continue;
        const double t = 1.0 - d * d;
        h = std::max(h, i.peak * t * t);
    }
    return h;
}

// The tile grid's columns and rows run from 0 to 27 and 0 to 23.
struct TileGrid {
    bool has[28][24] = {};
    TileGrid() {
        for (int r = 0; r < GROUND_TILE_ROWS; ++r) has[g_GroundTileTable[r].iCol][g_GroundTileTable[r].iRow] = true;
    }
};

bool HasTile(int col, int row) {
    static const TileGrid kGrid;
    return col >= 0 && col < 28 && row >= 0 && row < 24 && kGrid.has[col][row];
}

// Distance from (x, z) to the nearest ground not covered by a tile, looking one tile around.
double DistanceToOpenSea(double x, double z) {
    const int col = static_cast<int>(std::floor(x / kTileW)) + 18;
    const int row = static_cast<int>(std::floor(z / kTileD)) + 18;
    if (!HasTile(col, row)) return 0.0;
    double best = 1e30;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if ((dr == 0 && dc == 0) || HasTile(col + dc, row + dr)) continue;
            const double x0 = (col + dc - 18) * kTileW, z0 = (row + dr - 18) * kTileD;
            const double ddx = std::max({x0 - x, 0.0, x - (x0 + kTileW)});
            const double ddz = std::max({z0 - z, 0.0, z - (z0 + kTileD)});
            best = std::min(best, std::sqrt(ddx * ddx + ddz * ddz));
        }
    return best;
}

}  // namespace

double NaturalHeight(double x, double z) {
    const double mask = SmoothStep(300.0, 2200.0, DistanceToOpenSea(x, z));
    double h = IslandHeight(x, z) * mask;
    // Rolling ground inland, none at the shore.
    if (h > 0) h += 35.0 * Fbm(x + 5000, z - 9000, 1800.0) * SmoothStep(0.0, 60.0, h);
    // The shore sits where the island's shape reaches 12 m: the sea covers the rest.
    return std::max(0.0, h - 12.0);
}

double TerrainHeight(double x, double z) {
    double h = NaturalHeight(x, z);
    for (const Airfield& a : Airfields()) {
        double s, l;
        a.frame.Local({x, z}, &s, &l);
        const double ds = std::max({a.flatS0 - s, 0.0, s - a.flatS1});
        const double dl = std::max({a.flatL0 - l, 0.0, l - a.flatL1});
        const double d = std::sqrt(ds * ds + dl * dl);
        if (d >= 1500.0) continue;
        // Inside the rectangle the weight is exactly 0, so the ground is the elevation exactly.
        const double w = SmoothStep(0.0, 1500.0, d);
        const double e = a.elevation;
        h = e + (h - e) * w;
    }
    return h;
}

double GroundNoise(double x, double z, double scale) { return Fbm(x, z, scale); }

int TileRowAt(double x, double z) {
    const int col = static_cast<int>(std::floor(x / kTileW)) + 18;
    const int row = static_cast<int>(std::floor(z / kTileD)) + 18;
    for (int r = 0; r < GROUND_TILE_ROWS; ++r)
        if (g_GroundTileTable[r].iCol == col && g_GroundTileTable[r].iRow == row) return r;
    return -1;
}

void TileCorner(int row, double* x, double* z) {
    *x = (g_GroundTileTable[row].iCol - 18) * kTileW;
    *z = (g_GroundTileTable[row].iRow - 18) * kTileD;
}

}  // namespace worldgen
