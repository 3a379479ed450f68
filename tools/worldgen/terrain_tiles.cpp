// The ground-tile models: per tile, a terrain frame (named after the tile, so that its name
// starts with '3') holding the terrain grid, the pavements of any airfield on the tile, its zones
// and named points, and a child frame holding the airfield lights that stand on the tile.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/modelwrite/model_write.h"
#include "tools/worldgen/terrain.h"
#include "tools/worldgen/tiles.h"
#include "tools/worldgen/world_layout.h"
#include "world/ground_tiles.h"

namespace worldgen {

using modelwrite::BsoSpec;
using modelwrite::FrameSpec;
using modelwrite::SurfaceSpec;

std::vector<int> TileRows() {
    std::vector<int> rows;
    for (int r = 0; r < GROUND_TILE_ROWS; ++r) rows.push_back(r);
    return rows;
}

std::string GroundTextureName(int row) {
    std::string name = g_GroundTileTable[row].szModel;
    return "g" + name.substr(0, name.find('.')) + ".dds";
}

namespace {

constexpr uint32_t kZoneFlag = 0x80;

struct TileBuilder {
    double x0 = 0, z0 = 0;  // the tile's corner
    BsoSpec spec;

    int Texture(const std::string& name) {
        for (size_t i = 0; i < spec.textures.size(); ++i)
            if (spec.textures[i] == name) return static_cast<int>(i);
        spec.textures.push_back(name);
        return static_cast<int>(spec.textures.size()) - 1;
    }

    CBsoVertex Local(Vec2 w, double y, float u = 0, float v = 0) const {
        return CBsoVertex{static_cast<float>(w.x - x0), static_cast<float>(y), static_cast<float>(w.z - z0),
                          0.0f, 1.0f, 0.0f, u, v};
    }
};

// The ground query takes only triangles wound one way: seen from above, (v0, v1, v2) turns
// clockwise with x east and z north.
bool GroundWinding(const CBsoVertex& a, const CBsoVertex& b, const CBsoVertex& c) {
    const double cross = static_cast<double>(b.x - a.x) * (c.z - a.z) - static_cast<double>(b.z - a.z) * (c.x - a.x);
    return cross < 0;
}

// Two triangles over four corners given in order round the quad.
void AddQuad(SurfaceSpec& s, const CBsoVertex (&v)[4]) {
    const uint16_t base = static_cast<uint16_t>(s.vertices.size());
    for (const CBsoVertex& p : v) s.vertices.push_back(p);
    if (GroundWinding(v[0], v[1], v[2])) s.indices.insert(s.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2),
                                                                             base, uint16_t(base + 2), uint16_t(base + 3)});
    else s.indices.insert(s.indices.end(), {base, uint16_t(base + 2), uint16_t(base + 1),
                                            base, uint16_t(base + 3), uint16_t(base + 2)});
}

SurfaceSpec Terrain(TileBuilder& t, int row) {
    SurfaceSpec s;
    s.name = std::string("GROU_") + std::string(g_GroundTileTable[row].szModel).substr(0, 6);
    s.texture = t.Texture(GroundTextureName(row));
    const double dx = GROUND_TILE_WIDTH / kGridX, dz = GROUND_TILE_DEPTH / kGridZ;
    // Heights with one ring beyond the tile, for the normals at its edges.
    const int nx = kGridX + 3, nz = kGridZ + 3;
    std::vector<double> h(static_cast<size_t>(nx) * nz);
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i)
            h[static_cast<size_t>(k) * nx + i] = TerrainHeight(t.x0 + (i - 1) * dx, t.z0 + (k - 1) * dz);
    auto H = [&](int i, int k) { return h[static_cast<size_t>(k + 1) * nx + (i + 1)]; };

    std::vector<int> index(static_cast<size_t>(kGridX + 1) * (kGridZ + 1), -1);
    auto vertex = [&](int i, int k) -> uint16_t {
        int& slot = index[static_cast<size_t>(k) * (kGridX + 1) + i];
        if (slot < 0) {
            slot = static_cast<int>(s.vertices.size());
            const double gx = (H(i + 1, k) - H(i - 1, k)) / (2 * dx), gz = (H(i, k + 1) - H(i, k - 1)) / (2 * dz);
            const double len = std::sqrt(gx * gx + 1.0 + gz * gz);
            s.vertices.push_back(CBsoVertex{static_cast<float>(i * dx), static_cast<float>(H(i, k)),
                                            static_cast<float>(k * dz), static_cast<float>(-gx / len),
                                            static_cast<float>(1.0 / len), static_cast<float>(-gz / len),
                                            static_cast<float>(i) / kGridX, 1.0f - static_cast<float>(k) / kGridZ});
        }
        return static_cast<uint16_t>(slot);
    };
    for (int k = 0; k < kGridZ; ++k)
        for (int i = 0; i < kGridX; ++i) {
            // Open sea needs no ground: the query answers 0 there anyway.
            if (H(i, k) <= 0 && H(i + 1, k) <= 0 && H(i, k + 1) <= 0 && H(i + 1, k + 1) <= 0) continue;
            const uint16_t a = vertex(i, k), b = vertex(i, k + 1), c = vertex(i + 1, k + 1), d = vertex(i + 1, k);
            s.indices.insert(s.indices.end(), {a, b, c, a, c, d});
        }
    return s;
}

// The airfield's lights that stand on this tile's ground. A tile draws its lights after its own
// surfaces and without writing depth, so a neighbour drawn later would paint its ground over any
// light of this tile standing on it: each light goes with the tile under it.
void AddAirfieldLights(TileBuilder& t, int row, FrameSpec& lights, const Airfield& a) {
    for (const LightList& l : a.lights) {
        SurfaceSpec s;
        s.name = l.name;
        for (const Vec2& p : l.sl) {
            const Vec2 w = a.frame.World(p.x, p.z);
            if (TileRowAt(w.x, w.z) == row) s.vertices.push_back(t.Local(w, TerrainHeight(w.x, w.z) + l.height));
        }
        if (!s.vertices.empty()) lights.surfaces.push_back(s);
    }
}

void AddAirfield(TileBuilder& t, FrameSpec& ground, const Airfield& a) {
    const double e = a.elevation;
    auto corner = [&](const Quad& q, int i, float u, float v) { return t.Local(a.frame.World(q.s[i], q.l[i]), e, u, v); };

    for (const Paving& p : a.paving) {
        SurfaceSpec s;
        s.name = p.name;
        const bool runway = p.name.rfind("RANW", 0) == 0;
        s.texture = t.Texture(runway ? a.runwayTexture : kPavementTexture);
        CBsoVertex v[4];
        for (int i = 0; i < 4; ++i) {
            // The runway texture runs from the start threshold (v = 0) to the far one (v = 1).
            const float u = runway ? static_cast<float>((p.quad.l[i] + a.runwayWidth / 2) / a.runwayWidth) : 0.5f;
            const float vv = runway ? static_cast<float>((p.quad.s[i] - a.runwayStart) / a.runwayLength) : 0.5f;
            v[i] = corner(p.quad, i, u, vv);
        }
        AddQuad(s, v);
        ground.surfaces.push_back(s);
    }

    for (const Zone& z : a.zones) {
        SurfaceSpec s;
        s.name = z.name;
        s.flags = kZoneFlag;
        for (const Quad& q : z.quads) {
            CBsoVertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = corner(q, i, 0, 0);
            AddQuad(s, v);
        }
        ground.surfaces.push_back(s);
    }

    for (const Point& p : a.points) {
        const Vec2 w = a.frame.World(p.s, p.l);
        const double y = std::max(e, TerrainHeight(w.x, w.z)) + p.height;
        SurfaceSpec s;
        s.name = p.name;
        s.flags = kZoneFlag;
        // The point first; two more corners make it a triangle a metre across.
        s.vertices = {t.Local(w, y), t.Local({w.x, w.z + 1}, y), t.Local({w.x + 1, w.z}, y)};
        ground.surfaces.push_back(s);
    }
}

}  // namespace

bool WriteGroundTiles(const Context& ctx) {
    for (int row : TileRows()) {
        TileBuilder t;
        TileCorner(row, &t.x0, &t.z0);
        const std::string model = g_GroundTileTable[row].szModel;

        FrameSpec ground;
        ground.name = model.substr(0, model.find('.'));
        ground.child = 0x10000000u | 1u;
        FrameSpec lights;
        lights.name = "LIGHTS";
        lights.parent = 0x10000000u | 0u;

        // A tile that is all sea needs no terrain surface: the height there is 0 without one.
        SurfaceSpec terrain = Terrain(t, row);
        if (!terrain.indices.empty()) ground.surfaces.push_back(terrain);
        for (const Airfield& a : Airfields()) {
            if (a.tile == model) AddAirfield(t, ground, a);
            AddAirfieldLights(t, row, lights, a);
        }

        t.spec.frames = {ground, lights};
        for (const FrameSpec& f : t.spec.frames)
            for (const SurfaceSpec& s : f.surfaces)
                if (s.vertices.size() > 65535) {
                    std::fprintf(stderr, "worldgen: surface %s of %s has too many vertices\n", s.name.c_str(),
                                 model.c_str());
                    return false;
                }
        if (!WriteDataFile(ctx, model, modelwrite::BuildBso(t.spec))) return false;
    }
    return true;
}

}  // namespace worldgen
