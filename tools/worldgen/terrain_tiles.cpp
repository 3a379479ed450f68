// The ground-tile models: per tile, a terrain frame (named after the tile, so that its name
// starts with '3') holding the terrain grid, the pavements of any airfield on the tile, its zones
// and named points, a child frame holding the airfield lights that stand on the tile and one
// holding the paint on its pavements.
//
// Pavement never lies in the plane of terrain that is drawn: where a runway, taxiway or apron
// covers a terrain triangle, the drawn terrain is cut along the pavement's edges and the pavement
// takes the part under it. The ground the aircraft stands on stays the uncut grid, kept as a
// surface the tile never draws ahead of everything else in the model, so that every height query
// meets the same triangle it always met.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "tools/modelwrite/model_write.h"
#include "tools/worldgen/airfield_markings.h"
#include "tools/worldgen/ground_cut.h"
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
constexpr uint32_t kNeverDrawnFlag = 0x2;
// Drawn with the tile's blended surfaces, alpha tested: the terrain's texels under the sea are
// clear, so the coast frays into the sea drawn beneath it.
constexpr uint32_t kBlendedFlag = 0x1;
// The paint on the pavements is drawn a step of depth bias in front of them.
constexpr uint32_t kBsoZBias = 130;
constexpr uint32_t kPaintZBias = 1;
constexpr uint32_t kLink = 0x10000000u;

// Surface textures by name, in the order the model lists them.
struct TextureList {
    std::vector<std::string> names;
    int operator()(const std::string& name) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        names.push_back(name);
        return static_cast<int>(names.size()) - 1;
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

// One tile's terrain grid, in tile-local metres.
class TerrainGrid {
public:
    explicit TerrainGrid(int row) {
        TileCorner(row, &x0, &z0);
        // Heights with one ring beyond the tile, for the normals at its edges.
        h.resize(static_cast<size_t>(kNx) * kNz);
        for (int k = 0; k < kNz; ++k)
            for (int i = 0; i < kNx; ++i)
                h[static_cast<size_t>(k) * kNx + i] = TerrainHeight(x0 + (i - 1) * kDx, z0 + (k - 1) * kDz);
    }
    double H(int i, int k) const { return h[static_cast<size_t>(k + 1) * kNx + (i + 1)]; }
    Vec2 Corner(int i, int k) const { return {i * kDx, k * kDz}; }
    // Open sea needs no ground: the query answers 0 there anyway.
    bool Sea(int i, int k) const { return H(i, k) <= 0 && H(i + 1, k) <= 0 && H(i, k + 1) <= 0 && H(i + 1, k + 1) <= 0; }
    CBsoVertex Vertex(int i, int k) const {
        const double gx = (H(i + 1, k) - H(i - 1, k)) / (2 * kDx), gz = (H(i, k + 1) - H(i, k - 1)) / (2 * kDz);
        const double len = std::sqrt(gx * gx + 1.0 + gz * gz);
        return CBsoVertex{static_cast<float>(i * kDx), static_cast<float>(H(i, k)), static_cast<float>(k * kDz),
                          static_cast<float>(-gx / len), static_cast<float>(1.0 / len), static_cast<float>(-gz / len),
                          static_cast<float>(i) / kGridX, 1.0f - static_cast<float>(k) / kGridZ};
    }
    // The cell's two triangles, in the order and winding the ground query reads them.
    static constexpr int kTriangles[2][3][2] = {{{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 1}, {1, 0}}};

    double x0 = 0, z0 = 0;  // the tile's corner in the world

private:
    static constexpr double kDx = GROUND_TILE_WIDTH / kGridX, kDz = GROUND_TILE_DEPTH / kGridZ;
    static constexpr int kNx = kGridX + 3, kNz = kGridZ + 3;
    std::vector<double> h;
};

// The whole grid as one surface, cell by cell: the ground the height query reads.
SurfaceSpec WholeTerrain(const TerrainGrid& g, const std::string& name, int texture) {
    SurfaceSpec s;
    s.name = name;
    s.texture = texture;
    std::vector<int> index(static_cast<size_t>(kGridX + 1) * (kGridZ + 1), -1);
    auto vertex = [&](int i, int k) -> uint16_t {
        int& slot = index[static_cast<size_t>(k) * (kGridX + 1) + i];
        if (slot < 0) {
            slot = static_cast<int>(s.vertices.size());
            s.vertices.push_back(g.Vertex(i, k));
        }
        return static_cast<uint16_t>(slot);
    };
    for (int k = 0; k < kGridZ; ++k)
        for (int i = 0; i < kGridX; ++i) {
            if (g.Sea(i, k)) continue;
            for (const auto& t : TerrainGrid::kTriangles)
                for (const auto& c : t) s.indices.push_back(vertex(i + c[0], k + c[1]));
        }
    return s;
}

// A terrain triangle: its corners (tile-local) and what a point inside it takes from them.
struct GroundTriangle {
    CBsoVertex v[3];
    Vec2 p[3];

    // The vertex at p inside the triangle, its height and normal interpolated. Where the three
    // corners agree (level ground) the value is theirs exactly.
    CBsoVertex At(Vec2 q) const {
        const double d = (p[1].z - p[2].z) * (p[0].x - p[2].x) + (p[2].x - p[1].x) * (p[0].z - p[2].z);
        const double w0 = ((p[1].z - p[2].z) * (q.x - p[2].x) + (p[2].x - p[1].x) * (q.z - p[2].z)) / d;
        const double w1 = ((p[2].z - p[0].z) * (q.x - p[2].x) + (p[0].x - p[2].x) * (q.z - p[2].z)) / d;
        const double w2 = 1.0 - w0 - w1;
        auto mix = [&](float CBsoVertex::*f) {
            if (v[0].*f == v[1].*f && v[1].*f == v[2].*f) return v[0].*f;
            return static_cast<float>(w0 * (v[0].*f) + w1 * (v[1].*f) + w2 * (v[2].*f));
        };
        CBsoVertex out{static_cast<float>(q.x), mix(&CBsoVertex::y), static_cast<float>(q.z), mix(&CBsoVertex::nx),
                       mix(&CBsoVertex::ny), mix(&CBsoVertex::nz), 0.0f, 0.0f};
        return out;
    }
};

// Triangles gathered into one surface, vertices shared where they coincide.
class SurfaceBuilder {
public:
    SurfaceBuilder(std::string name, int texture) {
        s.name = std::move(name);
        s.texture = texture;
    }
    uint16_t Vertex(const CBsoVertex& v) {
        const auto key = std::make_pair(v.x, v.z);
        auto it = m_index.find(key);
        if (it != m_index.end()) return it->second;
        const uint16_t i = static_cast<uint16_t>(s.vertices.size());
        s.vertices.push_back(v);
        m_index.emplace(key, i);
        return i;
    }
    // A convex piece (counter-clockwise), fanned into triangles wound as the ground is.
    void Piece(const std::vector<CBsoVertex>& corners) {
        for (size_t i = 1; i + 1 < corners.size(); ++i) {
            const CBsoVertex &a = corners[0], &b = corners[i + 1], &c = corners[i];
            const double twice = static_cast<double>(b.x - a.x) * (c.z - a.z) - static_cast<double>(b.z - a.z) * (c.x - a.x);
            if (std::fabs(twice) < 1e-6) continue;  // nothing to draw
            s.indices.insert(s.indices.end(), {Vertex(a), Vertex(b), Vertex(c)});
        }
    }
    SurfaceSpec s;

private:
    std::map<std::pair<float, float>, uint16_t> m_index;
};

// One paved surface of an airfield: the paving of one name, in its airfield's frame.
struct PavedSurface {
    const Airfield* field;
    std::string name;
    std::vector<Polygon> areas;  // world x, z, counter-clockwise; earlier ones cover later ones
};

bool IsRunway(const std::string& name) { return name.rfind("RANW", 0) == 0; }

// The paved surfaces of every airfield, the runway first so that it covers what overlaps it.
std::vector<PavedSurface> PavedSurfaces() {
    std::vector<PavedSurface> out;
    for (const Airfield& a : Airfields()) {
        const size_t first = out.size();
        for (int pass = 0; pass < 2; ++pass)
            for (const Paving& p : a.paving) {
                if (IsRunway(p.name) != (pass == 0)) continue;
                PavedSurface* s = nullptr;
                for (size_t i = first; i < out.size(); ++i)
                    if (out[i].name == p.name) s = &out[i];
                if (s == nullptr) {
                    out.push_back(PavedSurface{&a, p.name, {}});
                    s = &out.back();
                }
                Polygon q;
                for (int i = 0; i < 4; ++i) q.push_back(a.frame.World(p.quad.s[i], p.quad.l[i]));
                s->areas.push_back(Area(q) < 0 ? Reversed(q) : q);
            }
    }
    return out;
}

// Where the paving's texture lies: the runway's spans it from threshold to threshold, the
// pavement's the airfield's level ground.
void PavingTexCoord(const PavedSurface& p, Vec2 world, float* u, float* v) {
    const Airfield& a = *p.field;
    double s, l;
    a.frame.Local(world, &s, &l);
    if (IsRunway(p.name)) {
        *u = static_cast<float>((l + a.runwayWidth / 2) / a.runwayWidth);
        *v = static_cast<float>((s - a.runwayStart) / a.runwayLength);
    } else {
        *u = static_cast<float>((s - a.flatS0) / (a.flatS1 - a.flatS0));
        *v = static_cast<float>((l - a.flatL0) / (a.flatL1 - a.flatL0));
    }
}

struct Box2 {
    double x0, z0, x1, z1;
    bool Overlaps(const Box2& o) const { return x0 <= o.x1 && o.x0 <= x1 && z0 <= o.z1 && o.z0 <= z1; }
};
Box2 BoxOf(const Polygon& p) {
    Box2 b{p[0].x, p[0].z, p[0].x, p[0].z};
    for (const Vec2& q : p) b = {std::min(b.x0, q.x), std::min(b.z0, q.z), std::max(b.x1, q.x), std::max(b.z1, q.z)};
    return b;
}

// A piece of pavement cut from a terrain triangle, in the tile-local metres of the tile whose
// terrain it was cut from.
struct PavedPiece {
    Polygon corners;  // counter-clockwise
    GroundTriangle under;
    double x0, z0;    // that tile's corner
};

// What the cuts make: per tile row whose terrain is cut, the terrain that is still drawn; per
// paved surface, its pieces.
struct CutGround {
    std::map<int, SurfaceSpec> drawnTerrain;
    std::vector<std::vector<PavedPiece>> pieces;
};

CBsoVertex TerrainTexCoord(CBsoVertex v) {
    v.u = static_cast<float>(v.x / GROUND_TILE_WIDTH);
    v.v = 1.0f - static_cast<float>(v.z / GROUND_TILE_DEPTH);
    return v;
}

// Cuts one tile's terrain along the pavements over it.
void CutTile(int row, const TerrainGrid& g, const std::vector<PavedSurface>& paved, int texture, CutGround* out) {
    struct Cutter {
        size_t surface;
        Polygon area;  // tile-local
        Box2 box;
    };
    std::vector<Cutter> cutters;
    for (size_t s = 0; s < paved.size(); ++s)
        for (const Polygon& world : paved[s].areas) {
            Polygon local;
            for (const Vec2& q : world) local.push_back({q.x - g.x0, q.z - g.z0});
            const Box2 b = BoxOf(local);
            if (b.Overlaps({0, 0, GROUND_TILE_WIDTH, GROUND_TILE_DEPTH})) cutters.push_back({s, local, b});
        }
    if (cutters.empty()) return;

    SurfaceBuilder drawn(std::string("GROU_") + std::string(g_GroundTileTable[row].szModel).substr(0, 6), texture);
    for (int k = 0; k < kGridZ; ++k)
        for (int i = 0; i < kGridX; ++i) {
            if (g.Sea(i, k)) continue;
            for (const auto& t : TerrainGrid::kTriangles) {
                GroundTriangle tri;
                for (int c = 0; c < 3; ++c) {
                    tri.v[c] = g.Vertex(i + t[c][0], k + t[c][1]);
                    tri.p[c] = g.Corner(i + t[c][0], k + t[c][1]);
                }
                // The ground's triangles turn clockwise; the cuts work counter-clockwise.
                std::vector<Polygon> rest = {Polygon{tri.p[0], tri.p[2], tri.p[1]}};
                const Box2 box = BoxOf(rest[0]);
                for (const Cutter& c : cutters) {
                    if (!c.box.Overlaps(box)) continue;
                    std::vector<Polygon> outside;
                    for (const Polygon& piece : rest) {
                        Polygon inside;
                        SplitByConvex(piece, c.area, &inside, &outside);
                        if (!inside.empty()) out->pieces[c.surface].push_back(PavedPiece{std::move(inside), tri, g.x0, g.z0});
                    }
                    rest = std::move(outside);
                }
                const std::vector<Polygon>& keep = rest;
                for (const Polygon& piece : keep) {
                    std::vector<CBsoVertex> corners;
                    for (const Vec2& q : piece) {
                        // A corner of the grid keeps its own vertex exactly.
                        CBsoVertex v = tri.At(q);
                        for (int c = 0; c < 3; ++c)
                            if (q.x == tri.p[c].x && q.z == tri.p[c].z) v = tri.v[c];
                        corners.push_back(TerrainTexCoord(v));
                    }
                    drawn.Piece(corners);
                }
            }
        }
    out->drawnTerrain[row] = std::move(drawn.s);
}

// The pavement lost nowhere: each paved surface's pieces add up to its areas less what the
// surfaces before it cover, and lie at its field's elevation.
bool CheckPavement(const std::vector<PavedSurface>& paved, const CutGround& cut) {
    bool ok = true;
    for (size_t s = 0; s < paved.size(); ++s) {
        double expected = 0;
        for (size_t k = 0; k < paved[s].areas.size(); ++k) {
            std::vector<Polygon> rest = {paved[s].areas[k]};
            auto coverBy = [&](const Polygon& cover) {
                std::vector<Polygon> outside;
                for (const Polygon& piece : rest) {
                    Polygon inside;
                    SplitByConvex(piece, cover, &inside, &outside);
                }
                rest = std::move(outside);
            };
            for (size_t e = 0; e < s; ++e)
                if (paved[e].field == paved[s].field)
                    for (const Polygon& cover : paved[e].areas) coverBy(cover);
            for (size_t j = 0; j < k; ++j) coverBy(paved[s].areas[j]);
            for (const Polygon& piece : rest) expected += Area(piece);
        }
        double found = 0;
        const float level = paved[s].field->elevation;
        for (const PavedPiece& p : cut.pieces[s]) {
            found += Area(p.corners);
            for (const Vec2& q : p.corners)
                if (p.under.At(q).y != level) {
                    std::fprintf(stderr, "worldgen: %s of %s is not level at (%.1f, %.1f)\n", paved[s].name.c_str(),
                                 paved[s].field->prefix.c_str(), q.x + p.x0, q.z + p.z0);
                    return false;
                }
        }
        if (std::fabs(found - expected) > 0.5) {
            std::fprintf(stderr, "worldgen: %s of %s covers %.1f m2 of ground, not %.1f\n", paved[s].name.c_str(),
                         paved[s].field->prefix.c_str(), found, expected);
            ok = false;
        }
    }
    return ok;
}

// Paint lies on pavement only: off it, it would lie in the plane of the grass.
bool CheckMarks(const Airfield& a, const std::vector<Mark>& marks) {
    for (const Mark& m : marks)
        for (int i = 0; i < 4; ++i) {
            const Vec2 q = a.frame.World(m.quad.s[i], m.quad.l[i]);
            bool on = false;
            for (const Paving& p : a.paving) {
                Polygon area;
                for (int k = 0; k < 4; ++k) area.push_back(a.frame.World(p.quad.s[k], p.quad.l[k]));
                if (Area(area) < 0) area = Reversed(area);
                Polygon dot = {{q.x - 0.01, q.z - 0.01}, {q.x + 0.01, q.z - 0.01}, {q.x + 0.01, q.z + 0.01}, {q.x - 0.01, q.z + 0.01}};
                Polygon inside;
                std::vector<Polygon> outside;
                SplitByConvex(dot, area, &inside, &outside);
                on = on || !inside.empty();
            }
            if (!on) {
                std::fprintf(stderr, "worldgen: paint of %s at s %.1f, l %.1f lies off its pavement\n", a.prefix.c_str(),
                             m.quad.s[i], m.quad.l[i]);
                return false;
            }
        }
    return true;
}

// The airfield's lights that stand on this tile's ground. A tile draws its lights after its own
// surfaces and without writing depth, so a neighbour drawn later would paint its ground over any
// light of this tile standing on it: each light goes with the tile under it.
void AddAirfieldLights(const TerrainGrid& g, int row, FrameSpec& lights, const Airfield& a) {
    for (const LightList& l : a.lights) {
        SurfaceSpec s;
        s.name = l.name;
        for (const Vec2& p : l.sl) {
            const Vec2 w = a.frame.World(p.x, p.z);
            if (TileRowAt(w.x, w.z) != row) continue;
            s.vertices.push_back(CBsoVertex{static_cast<float>(w.x - g.x0), static_cast<float>(TerrainHeight(w.x, w.z) + l.height),
                                            static_cast<float>(w.z - g.z0), 0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
        }
        if (!s.vertices.empty()) lights.surfaces.push_back(s);
    }
}

// One airfield's pavements, zones, points and paint, into the tile that holds it.
void AddAirfield(const TerrainGrid& g, TextureList& tex, FrameSpec& ground, FrameSpec& paint, const Airfield& a,
                 const std::vector<PavedSurface>& paved, const CutGround& cut) {
    const double e = a.elevation;
    auto local = [&](Vec2 w, double y, float u = 0, float v = 0) {
        return CBsoVertex{static_cast<float>(w.x - g.x0), static_cast<float>(y), static_cast<float>(w.z - g.z0),
                          0.0f, 1.0f, 0.0f, u, v};
    };
    auto corner = [&](const Quad& q, int i, float u, float v) { return local(a.frame.World(q.s[i], q.l[i]), e, u, v); };

    for (size_t s = 0; s < paved.size(); ++s) {
        if (paved[s].field != &a) continue;
        SurfaceBuilder b(paved[s].name, tex(IsRunway(paved[s].name) ? a.runwayTexture : kPavementTexture));
        for (const PavedPiece& p : cut.pieces[s]) {
            // From the tile it was cut from into this one.
            const double dx = p.x0 - g.x0, dz = p.z0 - g.z0;
            std::vector<CBsoVertex> corners;
            for (const Vec2& q : p.corners) {
                CBsoVertex v = p.under.At(q);
                v.x = static_cast<float>(q.x + dx);
                v.z = static_cast<float>(q.z + dz);
                PavingTexCoord(paved[s], {q.x + p.x0, q.z + p.z0}, &v.u, &v.v);
                corners.push_back(v);
            }
            b.Piece(corners);
        }
        ground.surfaces.push_back(std::move(b.s));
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
        s.vertices = {local(w, y), local({w.x, w.z + 1}, y), local({w.x + 1, w.z}, y)};
        ground.surfaces.push_back(s);
    }

    // One surface of paint; its texture is white on the left, yellow on the right.
    SurfaceSpec s;
    s.name = "PAINT_" + a.prefix;
    s.texture = tex(kPaintTexture);
    for (const Mark& m : AirfieldMarks(a)) {
        CBsoVertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = corner(m.quad, i, m.yellow ? 0.75f : 0.25f, 0.5f);
        AddQuad(s, v);
    }
    paint.surfaces.push_back(s);
}

}  // namespace

bool WriteGroundTiles(const Context& ctx) {
    const std::vector<int> rows = TileRows();
    std::vector<TerrainGrid> grids;
    for (int row : rows) grids.emplace_back(row);

    const std::vector<PavedSurface> paved = PavedSurfaces();
    CutGround cut;
    cut.pieces.resize(paved.size());
    // Every tile's ground texture is its first.
    for (size_t r = 0; r < rows.size(); ++r) CutTile(rows[r], grids[r], paved, 0, &cut);
    if (!CheckPavement(paved, cut)) return false;
    for (const Airfield& a : Airfields())
        if (!CheckMarks(a, AirfieldMarks(a))) return false;

    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = rows[r];
        const std::string model = g_GroundTileTable[row].szModel;
        const std::string name = model.substr(0, model.find('.'));
        TextureList tex;
        const int groundTexture = tex(GroundTextureName(row));

        FrameSpec ground;
        ground.name = name;
        ground.child = kLink | 1u;
        FrameSpec lights;
        lights.name = "LIGHTS";
        lights.parent = kLink | 0u;
        FrameSpec paint;
        paint.name = "PAINT";
        paint.parent = kLink | 0u;
        paint.states[0][0] = kBsoZBias;
        paint.states[0][1] = kPaintZBias;

        // A tile that is all sea needs no terrain surface: the height there is 0 without one.
        SurfaceSpec terrain = WholeTerrain(grids[r], "GROU_" + name, groundTexture);
        auto drawn = cut.drawnTerrain.find(row);
        if (!terrain.indices.empty()) {
            if (drawn != cut.drawnTerrain.end()) {
                // The whole grid stays the ground; what is drawn of it is cut round the pavement.
                terrain.flags = kNeverDrawnFlag;
                ground.surfaces.push_back(terrain);
                drawn->second.name = "GROU_" + name + "_CUT";
                drawn->second.flags = kBlendedFlag;
                ground.surfaces.push_back(drawn->second);
            } else {
                terrain.flags = kBlendedFlag;
                ground.surfaces.push_back(terrain);
            }
        }
        for (const Airfield& a : Airfields()) {
            if (a.tile == model) AddAirfield(grids[r], tex, ground, paint, a, paved, cut);
            AddAirfieldLights(grids[r], row, lights, a);
        }

        BsoSpec spec;
        spec.textures = tex.names;
        spec.frames = {ground, lights};
        if (!paint.surfaces.empty()) {
            spec.frames[1].sibling = kLink | 2u;
            spec.frames.push_back(paint);
        }
        for (const FrameSpec& f : spec.frames)
            for (const SurfaceSpec& s : f.surfaces)
                if (s.vertices.size() > 65535) {
                    std::fprintf(stderr, "worldgen: surface %s of %s has too many vertices\n", s.name.c_str(),
                                 model.c_str());
                    return false;
                }
        if (!WriteDataFile(ctx, model, modelwrite::BuildBso(spec))) return false;
    }
    return true;
}

}  // namespace worldgen
