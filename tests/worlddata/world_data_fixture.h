// Loads the generated world from a data folder the way a flight does: every tile of a tile set
// through the model manager, then the zone list, the ground tables, the airfield points and the
// runway table from the loaded models.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/graph/graph_man.h"
#include "engine/model/geom_man.h"
#include "engine/tex/tex_man.h"
#include "platform/sys/files.h"
#include "world/area.h"
#include "world/ground_height.h"
#include "world/ground_tiles.h"
#include "world/runway.h"

namespace worlddata {

// The program's own folder: the tests run from beside it.
inline std::string ProgramDir() { return std::filesystem::path(TORVANE_BIN).parent_path().string() + "/"; }

inline void ResetWorldTables() {
    ClearAreas();
    ClearGroundTables();
    g_RunwayTable = CRunwayTable();
    g_AirportPoints = CAirportPoints();
}

class LoadedWorld {
public:
    // Loads rows [firstRow, 37) of the tile table from <programDir>/Media/DATA. Every tile that
    // cannot be loaded is a test failure naming the file.
    LoadedWorld(const std::string& programDir, int firstRow) {
        plat::SetProgramDir(programDir);
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_bSound = 0;
        g_pGraphMan->m_rcClient = plat::Rect{0, 0, 640, 480};
        const int layers[6] = {6, 64, 64, 64, 64, 6};
        if (g_pGraphMan->Create(nullptr, 6, layers, 0) != 1 || g_pGraphMan->Initialize3DEnvironment() != gfx::OK) {
            ADD_FAILURE() << "no null graphics device";
            return;
        }
        g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
        CGeomMan* man = g_pGraphMan->m_pGeomMan;

        ResetWorldTables();
        for (int row = firstRow; row < GROUND_TILE_ROWS; ++row) {
            const GroundTileRec& rec = g_GroundTileTable[row];
            CGeomData* model = Load(man, rec.szModel);
            if (model == nullptr) continue;
            CMatrix tile;
            tile.Translate((rec.iCol - 18) * GROUND_TILE_WIDTH, 0.0f, (rec.iRow - 18) * GROUND_TILE_DEPTH);
            BuildAreasFromModel(model, tile);
            CGeomData* neighbour = nullptr;
            if (const char* n = GetGroundNeighbourModel(row)) neighbour = Load(man, n);
            BuildGroundTriangles(row, model, neighbour);
            loadedRows.push_back(row);
        }
        g_AirportPoints.Load();
        buildResult = g_RunwayTable.Build();
    }
    ~LoadedWorld() {
        ResetWorldTables();
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
        plat::SetProgramDir("");
    }
    LoadedWorld(const LoadedWorld&) = delete;
    LoadedWorld& operator=(const LoadedWorld&) = delete;

    CGeomData* Model(const char* name) {
        CGeomManEntry* e = g_pGraphMan ? g_pGraphMan->m_pGeomMan->FindLoaded(name) : nullptr;
        return e ? &e->m_Geom : nullptr;
    }

    std::vector<int> loadedRows;
    int buildResult = -1;

private:
    static CGeomData* Load(CGeomMan* man, const char* name) {
        if (man->NewLoad(name) != 1) {
            ADD_FAILURE() << "the generated model Media/DATA/" << name << " cannot be loaded";
            return nullptr;
        }
        CGeomManEntry* e = man->FindLoaded(name);
        if (e == nullptr) {
            ADD_FAILURE() << "the generated model Media/DATA/" << name << " is not loaded";
            return nullptr;
        }
        return &e->m_Geom;
    }
};

// Runs the generator; true when it exits with 0.
inline bool RunGenerator(const std::string& dataDir, const char* profile) {
    const std::string cmd = std::string("\"") + TORVANE_WORLDGEN + "\" --out \"" + dataDir + "\" --profile " + profile;
    return std::system(cmd.c_str()) == 0;
}

}  // namespace worlddata
