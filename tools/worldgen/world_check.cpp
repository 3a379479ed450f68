/*
 * Rebuilds the game's global world tables (zones, ground triangles, runway table, airfield points)
 * from generated tile models, using the game's own loading code, then checks them against the
 * layout tables. LoadWorldTables must run before CheckWorldTables, which reads only those globals
 * and the layout. CheckWorld does this for the lesson set and then the full set. It checks a set
 * only when loading it raised no fault, and it prefixes each fault with the set it came from. It
 * clears the zone and ground tables when done.
 */
#include "tools/worldgen/world_check.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "engine/model/geom_data.h"
#include "engine/util/matrix.h"
#include "tools/worldgen/world_layout.h"
#include "world/area.h"
#include "world/ground_height.h"
#include "world/ground_tiles.h"
#include "world/runway.h"

namespace worldgen {

namespace {

// The format attribute lets the compiler check the arguments against the format string. Messages
// longer than 511 characters are cut off.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
    char b[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(b, sizeof b, fmt, ap);
    va_end(ap);
    return b;
}

// True when any row of the set uses the model, so checks tied to a tile are skipped for tiles that
// were not loaded.
bool Loaded(TileSet set, const std::string& model) {
    for (int r : TileSetRows(set))
        if (model == g_GroundTileTable[r].szModel) return true;
    return false;
}

// Samples of a quad: its centre and each corner pulled 0.5 m towards the centre.
std::vector<Vec2> Samples(const Airfield& a, const Quad& q) {
    // The centre is the mean of the four corners.
    double cs = 0, cl = 0;
    for (int i = 0; i < 4; ++i) {
        cs += q.s[i] / 4;
        cl += q.l[i] / 4;
    }
    std::vector<Vec2> out = {a.frame.World(cs, cl)};
    for (int i = 0; i < 4; ++i) {
        const double ds = cs - q.s[i], dl = cl - q.l[i];
        const double len = std::sqrt(ds * ds + dl * dl);
        // Worked example: for Rect(0, 10, 0, 4) the centre is (5, 2). From corner (0, 0), ds = 5,
        // dl = 2 and len ≈ 5.385, so the sample falls at (0.464, 0.186), just inside the edge
        // rather than on the zone boundary.
        out.push_back(a.frame.World(q.s[i] + ds / len * 0.5, q.l[i] + dl / len * 0.5));
    }
    return out;
}

CVec3 At(double x, double y, double z) { return CVec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)); }

}  // namespace

std::vector<int> TileSetRows(TileSet set) {
    std::vector<int> rows;
    // The lesson set is the rows from 22 to the end; the free set is every row.
    for (int r = set == TileSet::Lesson ? 22 : 0; r < GROUND_TILE_ROWS; ++r) rows.push_back(r);
    return rows;
}

void LoadWorldTables(const std::string& dataDir, TileSet set, std::vector<std::string>* faults) {
    // Every global table is reset first, so nothing from a previous set or run stays in the
    // results.
    ClearAreas();
    ClearGroundTables();
    g_RunwayTable = CRunwayTable();
    g_AirportPoints = CAirportPoints();

    auto read = [&](const char* model) {
        auto geom = std::make_unique<CGeomData>();
        const std::string path = dataDir + "/" + model;
        // A model that cannot be read adds one fault and yields null. The row is then skipped
        // whole, neighbour included.
        if (!geom->ReadBso(path.c_str())) {
            faults->push_back(Format("%s cannot be read as a model", path.c_str()));
            return std::unique_ptr<CGeomData>();
        }
        return geom;
    };
    for (int row : TileSetRows(set)) {
        const GroundTileRec& rec = g_GroundTileTable[row];
        std::unique_ptr<CGeomData> geom = read(rec.szModel);
        if (!geom) continue;
        CMatrix tile;
        // Zones are built in world coordinates: the tile is moved by its column and row, offset by
        // 18, in tile widths and depths.
        tile.Translate((rec.iCol - 18) * GROUND_TILE_WIDTH, 0.0f, (rec.iRow - 18) * GROUND_TILE_DEPTH);
        BuildAreasFromModel(geom.get(), tile);
        std::unique_ptr<CGeomData> neighbour;
        if (const char* n = GetGroundNeighbourModel(row)) neighbour = read(n);
        BuildGroundTriangles(row, geom.get(), neighbour.get());
        if (g_GroundTriTables[row].vPlanes.empty() && g_AreaList.empty())
            faults->push_back(Format("%s/%s holds neither ground nor zones", dataDir.c_str(), rec.szModel));
    }
    // Airfield points and the runway table are built last, after every tile has added its zones.
    g_AirportPoints.Load();
    g_RunwayTable.Build();
}

std::vector<std::string> CheckWorldTables(TileSet set) {
    std::vector<std::string> faults;
    const std::vector<Airfield>& fields = Airfields();

    // The runway table: all 20 points in a free flight; in a lesson flight only those of the
    // three airfields on the loaded tiles, so that the build reports the table incomplete.
    int matches = 0;
    // Counts every zone record matching any of the four point names of each runway entry, so a
    // duplicated point raises the count past the expected value.
    for (const AreaRec& rec : g_AreaList)
        for (const RunwayPointNames& n : g_RunwayPointNames)
            for (const char* name : {n.szGlide0, n.szGlide1, n.szCourseA, n.szCourseB})
                if (AreaNameEquals(rec, name)) ++matches;
    const int expected = set == TileSet::Free ? 20 : 12;
    if (matches != expected) faults.push_back(Format("%d runway points found, %d expected", matches, expected));
    CRunwayTable table;
    // A separate table built only for its return value; the checks below read g_RunwayTable, which
    // LoadWorldTables built.
    const int built = table.Build();
    if (built != (set == TileSet::Free ? 1 : 0)) faults.push_back(Format("the runway table build answered %d", built));

    for (size_t k = 0; k < fields.size(); ++k) {
        const Airfield& a = fields[k];
        if (!Loaded(set, a.tile)) continue;
        // The reference point.
        CVec3 ref;
        // A point left at the origin in x and z counts as missing.
        if (!g_AirportPoints.Get(static_cast<unsigned>(k), &ref) || (ref.x == 0.0f && ref.z == 0.0f))
            faults.push_back(Format("airfield %zu has no reference point", k));
        // Course direction of runway 2k along the runway, towards the side it is approached from.
        const CVec3 dir = g_RunwayTable.vCourseDir[2 * k];
        const CVec3 glide = g_RunwayTable.vGlidePoint[2 * k], other = g_RunwayTable.vGlidePoint[2 * k + 1];
        // Dot product of the vector from the other glide point to this one with the course
        // direction. For example, glide (100, 0), other (−100, 0) and direction (1, 0) give 200 >
        // 0. Written as !(toward > 0) so a NaN fails too.
        const float toward = (glide.x - other.x) * dir.x + (glide.z - other.z) * dir.z;
        if (!(toward > 0.0f)) faults.push_back(Format("runway %zu points away from its approach side", 2 * k));

        // Every paved area lies inside the airfield's ground zones, on ground of the field's
        // elevation.
        const std::string g1 = a.prefix + "00001", g2 = a.prefix + "00002", g3 = a.prefix + "00003";
        for (const Paving& p : a.paving)
            for (const Vec2& w : Samples(a, p.quad)) {
                const CVec3 pos = At(w.x, 0, w.z);
                // The paving passes if it lies in any of the field's ground zones 00001, 00002 or
                // 00003.
                if (!IsInArea(g1.c_str(), pos) && !IsInArea(g2.c_str(), pos) && !IsInArea(g3.c_str(), pos))
                    faults.push_back(Format("%s paving %s at (%.1f, %.1f) lies outside its ground zones",
                                            a.prefix.c_str(), p.name.c_str(), w.x, w.z));
                const float h = GetGroundHeight(pos.x, 0.0f, pos.z);
                // The ground must match the field elevation to 1 mm at the centre and at every
                // corner sample.
                if (std::fabs(h - a.elevation) > 1e-3f)
                    faults.push_back(Format("%s paving %s at (%.1f, %.1f): ground %.3f, not %.3f", a.prefix.c_str(),
                                            p.name.c_str(), w.x, w.z, h, a.elevation));
            }
    }

    for (const StartPosition& s : StartPositions()) {
        if (!Loaded(set, fields[s.airfield].tile)) continue;
        const CVec3 pos = At(s.x, 0, s.z);
        const float h = GetGroundHeight(pos.x, 0.0f, pos.z);
        if (std::fabs(h - s.groundLevel) > 1e-3f)
            faults.push_back(Format("start \"%s\": ground %.3f, not %.3f", s.what, h, s.groundLevel));
        for (const std::string& z : s.inZones)
            if (!IsInArea(z.c_str(), pos)) faults.push_back(Format("start \"%s\" is not in %s", s.what, z.c_str()));
        for (const std::string& z : s.notInZones)
            if (IsInArea(z.c_str(), pos)) faults.push_back(Format("start \"%s\" is in %s", s.what, z.c_str()));
    }

    // Presets are checked in both sets, whatever tiles are loaded.
    for (const AirbornePreset& p : AirbornePresets()) {
        if (p.ilsRunway < 0) continue;
        const CVec3 pos = At(p.x, p.y, p.z);
        if (!IsInIlsCoverage(static_cast<unsigned>(p.ilsRunway), &pos))
            faults.push_back(Format("%s start is outside the ILS coverage of runway %d", p.what, p.ilsRunway));
        // The preset must also pick its own runway as the approach runway, not just lie inside its
        // coverage.
        if (FindApproachRunway(&pos) != p.ilsRunway)
            faults.push_back(Format("%s start is not on the approach side of runway %d", p.what, p.ilsRunway));
    }
    return faults;
}

std::vector<std::string> CheckWorld(const std::string& dataDir) {
    std::vector<std::string> faults;
    const std::vector<TileSet> sets = {TileSet::Lesson, TileSet::Free};
    for (TileSet set : sets) {
        std::vector<std::string> f;
        LoadWorldTables(dataDir, set, &f);
        // Checking is skipped when loading failed, so missing models do not add a list of
        // follow-on faults.
        if (f.empty()) f = CheckWorldTables(set);
        const char* what = set == TileSet::Lesson ? "lesson tiles: " : "all tiles: ";
        for (const std::string& s : f) faults.push_back(what + s);
    }
    ClearAreas();
    ClearGroundTables();
    return faults;
}

}  // namespace worldgen
