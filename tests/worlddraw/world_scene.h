// A small world for the drawing tests and the frame benchmark: the fifteen lesson tiles as
// generated models (airfield 0 with its runway, lights and a building, the other tiles plain
// islands of land in the sea), every texture the sky, sea, tiles and weather look up, and a
// graphics manager around a device of the test's choosing.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/effect/effect_man.h"
#include "engine/graph/graph_man.h"
#include "engine/model/geom_man.h"
#include "engine/tex/tex_man.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/model/model_fixtures.h"
#include "tests/tex/image_fixtures.h"
#include "world/ground_tiles.h"
#include "worlddraw/aircraft_link.h"
#include "worlddraw/cloud.h"
#include "worlddraw/sky.h"
#include "worlddraw/weather.h"
#include "worlddraw/world.h"

namespace worldscene {

// ---- pictures ---------------------------------------------------------------------------------

struct Picture {
    int w, h;
    std::vector<uint8_t> rgba;
    Picture(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4, 0) {}
    void Set(int x, int y, int r, int g, int b, int a = 255) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        auto c = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
        p[0] = c(r);
        p[1] = c(g);
        p[2] = c(b);
        p[3] = c(a);
    }
    std::vector<uint8_t> Png() const { return fixtures::EncodePng(w, h, rgba); }
};

// Repeatable texel noise, -1..1.
inline float Noise(int x, int y, int seed) {
    uint32_t n = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return static_cast<float>((n ^ (n >> 16)) & 0xFFFF) / 32767.5f - 1.0f;
}

inline Picture Grass() {
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float n = Noise(x, y, 1) * 18.0f + Noise(x / 8, y / 8, 2) * 14.0f;
            p.Set(x, y, 70 + static_cast<int>(n), 135 + static_cast<int>(n), 55 + static_cast<int>(n * 0.5f));
        }
    return p;
}

// Asphalt with a white edge line on both sides and a dashed centre line; v runs along it. Like the
// grass, painted as it looks in the sun of a clear day, the light the ground is drawn in.
inline Picture Runway() {
    Picture p(32, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 32; ++x) {
            const int n = static_cast<int>(Noise(x, y, 3) * 8.0f);
            const bool edge = x == 1 || x == 30;
            const bool centre = (x == 15 || x == 16) && (y % 32) < 16;
            const int v = (edge || centre) ? 240 : 84 + n;
            p.Set(x, y, v, v, v + (edge || centre ? 0 : 4));
        }
    return p;
}

inline Picture Sea() {
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float n = Noise(x, y, 4) * 10.0f + std::sin(static_cast<float>(x + y) * 0.39f) * 8.0f;
            p.Set(x, y, 40 + static_cast<int>(n * 0.5f), 120 + static_cast<int>(n), 215 + static_cast<int>(n));
        }
    return p;
}

// The sky reflected in the sea: a pale glint in the middle, dark round it.
inline Picture Environment() {
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
            const int g = static_cast<int>(std::fmax(0.0f, 1.0f - d * 3.0f) * 120.0f);
            p.Set(x, y, g, g, g + 10);
        }
    return p;
}

// A soft round spot of one colour, alpha falling off to the edge.
inline Picture Spot(int size, int r, int g, int b, float hardness) {
    Picture p(size, size);
    const float c = (static_cast<float>(size) - 1.0f) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / (c + 0.5f);
            const float a = std::pow(std::fmax(0.0f, 1.0f - d), hardness);
            p.Set(x, y, static_cast<int>(r * a), static_cast<int>(g * a), static_cast<int>(b * a), static_cast<int>(a * 255));
        }
    return p;
}

// The horizon haze of the sky wall: opaque in the picture's top rows (the wall's foot), clear
// from a fifth of the way down.
inline Picture SkyWall() {
    Picture p(4, 64);
    for (int y = 0; y < 64; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / 64.0f;
        const float a = v < 0.02f ? 1.0f : std::fmax(0.0f, 1.0f - (v - 0.02f) / 0.18f);
        for (int x = 0; x < 4; ++x) p.Set(x, y, 255, 255, 255, static_cast<int>(a * 255));
    }
    return p;
}

// Clouds: white puffs of varying alpha; band keeps each quarter's clouds in the lower part of
// the quarter (the band's distant clouds sit on the horizon).
inline Picture Clouds(int seed, bool band) {
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float a = 0.5f + 0.35f * Noise(x / 4, y / 4, seed) + 0.25f * Noise(x / 2, y / 2, seed + 1);
            if (band) a *= std::fmax(0.0f, static_cast<float>(y % 16) / 16.0f - 0.25f) * 1.4f;
            p.Set(x, y, 245, 245, 250, static_cast<int>(std::fmax(0.0f, a) * 255));
        }
    return p;
}

inline Picture Rain() {
    Picture p(8, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 8; ++x) p.Set(x, y, 200, 210, 230, (x == 3 || x == 4) && (y / 8) % 2 == 0 ? 200 : 0);
    return p;
}

// A building face: grey wall with a grid of windows; lit (yellow windows) for the night one.
inline Picture Building(bool lit) {
    Picture p(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool window = (x % 8) >= 2 && (x % 8) < 6 && (y % 8) >= 3 && (y % 8) < 6;
            if (window) p.Set(x, y, lit ? 255 : 60, lit ? 220 : 80, lit ? 120 : 110);
            else p.Set(x, y, lit ? 25 : 170, lit ? 25 : 165, lit ? 30 : 160);
        }
    return p;
}

inline Picture Coral() {
    Picture p(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float n = Noise(x, y, 9);
            p.Set(x, y, 90 + static_cast<int>(n * 20), 200 + static_cast<int>(n * 20), 200, 150 + static_cast<int>(n * 60));
        }
    return p;
}

// Fine detail for ground and runway close up: grey around mid-grey.
inline Picture Detail(int seed) {
    Picture p(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int v = 128 + static_cast<int>(Noise(x, y, seed) * 20.0f);
            p.Set(x, y, v, v, v);
        }
    return p;
}

// The landing light's beam (bright in the middle) and its fall-off along the distance (u).
inline Picture Beam() { return Spot(64, 255, 250, 230, 1.2f); }
inline Picture Falloff() {
    Picture p(64, 1);
    for (int x = 0; x < 64; ++x) {
        const int v = static_cast<int>(255.0f * std::fmax(0.0f, 1.0f - static_cast<float>(x) / 63.0f));
        p.Set(x, 0, v, v, v);
    }
    return p;
}

// Every texture the sky, clouds, sea, tiles, lights and weather look up, under the game's
// names, written as PNG files (the loader goes by the file's signature).
inline void WriteTextures(const fixture::TempProgramDir& dir) {
    auto put = [&](const char* name, const Picture& p) { dir.Write(std::string("Media\\DATA\\") + name, p.Png()); };
    put("grass01.dds", Grass());
    put("rwy01.dds", Runway());
    put("coral.dds", Coral());
    put("TAR_tm.dds", Building(false));
    put("TAR_tm_n.dds", Building(true));
    for (const char* n : {"shi_kanb_n.dds", "shi_hon_n.dds", "MIY_t2_n.dds", "MIY_t1_n.dds", "isg_t2_n.dds", "isg_t1_n.dds"})
        put(n, Building(true));
    put("gurer.dds", Detail(10));
    put("ranwey.dds", Detail(11));
    put("sea.dds", Sea());
    put("envtest.tga", Environment());
    put("L_Tex01.dds", Spot(16, 255, 250, 210, 1.0f));
    put("L_Tex02.dds", Spot(16, 255, 40, 30, 1.0f));
    put("L_Tex03.dds", Spot(16, 40, 255, 60, 1.0f));
    put("L_Tex04.dds", Spot(16, 60, 110, 255, 1.0f));
    put("L_Tex05.dds", Spot(16, 255, 180, 40, 1.0f));
    put("L_Tex06.dds", Spot(16, 255, 255, 255, 1.0f));
    put("light0.dds", Beam());
    put("light1.dds", Falloff());
    put("SUN.DDS", Spot(64, 255, 250, 225, 0.6f));
    put("radiance.dds", Spot(32, 255, 255, 255, 2.0f));
    put("lens.dds", Spot(32, 180, 200, 255, 1.5f));
    put("rain.dds", Rain());
    put("test2.tga", SkyWall());
    put("kumo_back.dds", Clouds(20, true));
    for (int i = 0; i < 18; ++i) put(g_CloudTextureTable[i], Clouds(30 + i, false));
}

// ---- the tiles --------------------------------------------------------------------------------

using fixture::BsoSpec;
using fixture::FrameSpec;
using fixture::SurfaceSpec;

inline CBsoVertex V(float x, float y, float z, float u, float v) { return CBsoVertex{x, y, z, 0, 1, 0, u, v}; }

// A level quad, corners counter-clockwise seen from above, with the texture repeating every
// `repeat` metres.
inline SurfaceSpec Quad(const char* name, int texture, float x0, float z0, float x1, float z1, float y, float repeat,
                        uint32_t flags = 0) {
    SurfaceSpec s;
    s.name = name;
    s.texture = texture;
    s.flags = flags;
    s.vertices = {V(x0, y, z0, x0 / repeat, z0 / repeat), V(x0, y, z1, x0 / repeat, z1 / repeat),
                  V(x1, y, z1, x1 / repeat, z1 / repeat), V(x1, y, z0, x1 / repeat, z0 / repeat)};
    s.indices = {0, 1, 2, 0, 2, 3};
    return s;
}

// A runway quad along the heading (degrees from +z towards +x) round a centre, texture v along it.
inline SurfaceSpec RunwayQuad(float cx, float cz, float headingDeg, float length, float width, float y) {
    const float a = headingDeg * 0.017453292f;
    const float dx = std::sin(a), dz = std::cos(a);    // along
    const float px = dz, pz = -dx;                       // across (to the right)
    const float hl = length / 2, hw = width / 2;
    SurfaceSpec s;
    s.name = "RANW01";
    s.texture = 1;
    const float reps = length / 180.0f;
    s.vertices = {V(cx - dx * hl - px * hw, y, cz - dz * hl - pz * hw, 0, reps),
                  V(cx + dx * hl - px * hw, y, cz + dz * hl - pz * hw, 0, 0),
                  V(cx + dx * hl + px * hw, y, cz + dz * hl + pz * hw, 1, 0),
                  V(cx - dx * hl + px * hw, y, cz - dz * hl + pz * hw, 1, reps)};
    s.indices = {0, 1, 2, 0, 2, 3};
    return s;
}

// A box standing on the ground (four walls and a roof), for a building.
inline SurfaceSpec Box(const char* name, int texture, float x0, float z0, float x1, float z1, float y0, float y1) {
    SurfaceSpec s;
    s.name = name;
    s.texture = texture;
    auto wall = [&](float ax, float az, float bx, float bz, float nx, float nz) {
        const uint16_t b = static_cast<uint16_t>(s.vertices.size());
        s.vertices.push_back({ax, y0, az, nx, 0, nz, 0, 1});
        s.vertices.push_back({ax, y1, az, nx, 0, nz, 0, 0});
        s.vertices.push_back({bx, y1, bz, nx, 0, nz, 1, 0});
        s.vertices.push_back({bx, y0, bz, nx, 0, nz, 1, 1});
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) s.indices.push_back(static_cast<uint16_t>(b + i));
    };
    wall(x0, z0, x1, z0, 0, -1);
    wall(x1, z0, x1, z1, 1, 0);
    wall(x1, z1, x0, z1, 0, 1);
    wall(x0, z1, x0, z0, -1, 0);
    const uint16_t b = static_cast<uint16_t>(s.vertices.size());
    s.vertices.push_back({x0, y1, z0, 0, 1, 0, 0, 0});
    s.vertices.push_back({x0, y1, z1, 0, 1, 0, 0, 1});
    s.vertices.push_back({x1, y1, z1, 0, 1, 0, 1, 1});
    s.vertices.push_back({x1, y1, z0, 0, 1, 0, 1, 0});
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) s.indices.push_back(static_cast<uint16_t>(b + i));
    return s;
}

// A row of light points (no index list) from a to b.
inline SurfaceSpec LightRow(const char* name, float ax, float az, float bx, float bz, float y, int count) {
    SurfaceSpec s;
    s.name = name;
    for (int i = 0; i < count; ++i) {
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        s.vertices.push_back(V(ax + (bx - ax) * t, y, az + (bz - az) * t, 0, 0));
    }
    return s;
}

// Airfield 0's runway: centre, heading and size in world metres.
constexpr float kRunwayX = 39900.0f, kRunwayZ = 100.0f, kRunwayHeading = 23.0f;
constexpr float kRunwayLength = 2000.0f, kRunwayWidth = 45.0f;
constexpr float kFieldHeight = 7.6f;

// The tile of row 28 ("372511.BSO"): land, the runway, its lights, a building and a reef.
inline BsoSpec AirfieldTile(float tileX, float tileZ) {
    BsoSpec spec;
    spec.textures = {"grass01.dds", "rwy01.dds", "TAR_tm.dds", "coral.dds"};
    FrameSpec f;
    f.name = "3725110";
    // The land reaches past the tile's northern edge (the tile's extended cull box covers it).
    f.surfaces.push_back(Quad("GROU01", 0, 0.0f, 0.0f, 2700.0f, GROUND_TILE_DEPTH + 2000.0f, kFieldHeight, 160.0f));
    const float cx = kRunwayX - tileX, cz = kRunwayZ - tileZ;
    f.surfaces.push_back(RunwayQuad(cx, cz, kRunwayHeading, kRunwayLength, kRunwayWidth, kFieldHeight + 0.05f));
    f.surfaces.push_back(Box("BLDG01", 2, cx + 250.0f, cz - 300.0f, cx + 330.0f, cz - 220.0f, kFieldHeight, kFieldHeight + 25.0f));
    f.surfaces.push_back(Quad("SANG01", 3, 2700.0f, 0.0f, 3100.0f, GROUND_TILE_DEPTH, 0.5f, 60.0f));
    const float a = kRunwayHeading * 0.017453292f;
    const float dx = std::sin(a), dz = std::cos(a), px = dz, pz = -dx;
    const float hl = kRunwayLength / 2, hw = kRunwayWidth / 2 + 2.0f, y = kFieldHeight + 0.3f;
    // Edge lights: steady (tag [01]); threshold lights facing the approach (named for 20
    // degrees, towards an aircraft landing along the runway); the approach lights run out 600 m
    // before the threshold, flashing in sequence.
    f.surfaces.push_back(LightRow("[01]EDGE", cx - dx * hl - px * hw, cz - dz * hl - pz * hw, cx + dx * hl - px * hw,
                                  cz + dz * hl - pz * hw, y, 34));
    f.surfaces.push_back(LightRow("[01]EDGE", cx - dx * hl + px * hw, cz - dz * hl + pz * hw, cx + dx * hl + px * hw,
                                  cz + dz * hl + pz * hw, y, 34));
    f.surfaces.push_back(LightRow("[16]RTHL0200", cx - dx * hl - px * hw, cz - dz * hl - pz * hw, cx - dx * hl + px * hw,
                                  cz - dz * hl + pz * hw, y, 8));
    for (int k = 0; k < 15; ++k) {
        char name[17];
        std::snprintf(name, sizeof name, "[11]ALSF%02d02", k);
        const float d = hl + 600.0f - 40.0f * static_cast<float>(k);
        f.surfaces.push_back(LightRow(name, cx - dx * d - px * 15.0f, cz - dz * d - pz * 15.0f, cx - dx * d + px * 15.0f,
                                      cz - dz * d + pz * 15.0f, y, 5));
    }
    spec.frames.push_back(f);
    return spec;
}

// Any other tile: an island of land inset from the tile's edges by an amount that differs from
// tile to tile, so the sea shows between them.
inline BsoSpec IslandTile(int row) {
    BsoSpec spec;
    spec.textures = {"grass01.dds"};
    FrameSpec f;
    f.name = "3" + std::to_string(row);
    const float inset = 600.0f + 450.0f * static_cast<float>(row % 5);
    f.surfaces.push_back(Quad("GROU01", 0, inset, inset * 0.7f, GROUND_TILE_WIDTH - inset * 0.6f,
                              GROUND_TILE_DEPTH - inset, 4.0f, 160.0f));
    spec.frames.push_back(f);
    return spec;
}

// The land of the tile west of the airfield's northern half ("372521.BSO").
inline BsoSpec NorthTile() {
    BsoSpec spec;
    spec.textures = {"grass01.dds"};
    FrameSpec f;
    f.name = "3725210";
    f.surfaces.push_back(Quad("GROU01", 0, 0.0f, 0.0f, 2300.0f, GROUND_TILE_DEPTH, kFieldHeight, 160.0f));
    spec.frames.push_back(f);
    return spec;
}

// Writes the models of the table rows from `first` on.
inline void WriteTiles(const fixture::TempProgramDir& dir, int first) {
    for (int row = first; row < GROUND_TILE_ROWS; ++row) {
        const GroundTileRec& r = g_GroundTileTable[row];
        const float x = static_cast<float>(r.iCol - 18) * GROUND_TILE_WIDTH;
        const float z = static_cast<float>(r.iRow - 18) * GROUND_TILE_DEPTH;
        BsoSpec spec;
        if (std::strcmp(r.szModel, "372511.BSO") == 0) spec = AirfieldTile(x, z);
        else if (std::strcmp(r.szModel, "372521.BSO") == 0) spec = NorthTile();
        else spec = IslandTile(row);
        dir.Write(std::string("Media\\DATA\\") + r.szModel, fixture::BuildBso(spec));
    }
}

// ---- managers, flight settings, camera ------------------------------------------------------

// The game's effect files, copied from beside the program into the temporary folder.
inline void CopyEffects(const fixture::TempProgramDir& dir, const std::string& programPath) {
    const std::filesystem::path installed = std::filesystem::path(programPath).parent_path() / "Media";
    std::error_code ec;
    std::filesystem::copy(installed, std::filesystem::path(dir.Dir()) / "Media", std::filesystem::copy_options::recursive, ec);
}

// A graphics manager around the device, with model and texture managers on the folder.
inline void InstallManagers(gfx::Device* dev) {
    g_pGraphMan = new CGraphMan;
    g_pGraphMan->m_pd3dDevice = dev;
    g_pGraphMan->m_pTexMan = new CTexMan;
    g_pGraphMan->m_pTexMan->Create(128);
    g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
    g_pGraphMan->m_pGeomMan = new CGeomMan(64);
}

inline void RemoveManagers() {
    g_EffectMan.ReleaseAll();
    for (int i = 0; i < EFFECT_IN_COUNT; ++i) g_EffectMan.SetInputTexture(static_cast<EffectInput>(i), nullptr);
    delete g_pGraphMan;
    g_pGraphMan = nullptr;
}

// A lesson flight (the fifteen tiles round airfield 0) at a time of day and cloud level.
// The parts of the game environment the world reads, back to their start.
inline void ResetGameEnv() {
    g_GameEnv.FlightStat = CFlightStat();
    g_GameEnv.bPause = 0;
    g_GameEnv.vSunPos = CVec3();
    g_GameEnv.vLightDir = CVec3();
    for (int c = 0; c < 3; ++c) g_GameEnv.fLightColor[c] = g_GameEnv.fFogColor[c] = 0.0f;
    g_GameEnv.SetDefaults();
    // The sky's values of the last frame, as at program start.
    g_fSkyBrightness = 1.0f;
    g_fCloudTerm = 0.0f;
    g_fReferenceAltitude = 3300.0f;
    g_vSkyEye = CVec3();
    g_matSky = CMatrix();
    g_fWaveAngle = 0.0f;
    g_iWaveFrame = 0;
    g_bSunBehindPlane = 0;
}

inline void SetLessonFlight(int timeOfDay, int cloudLevel) {
    ResetGameEnv();
    g_GameEnv.FlightStat.iFlightKind = 1;
    g_GameEnv.FlightStat.iPlayMode = 1;
    g_GameEnv.FlightStat.iTimeOfDay = timeOfDay;
    g_GameEnv.FlightStat.iCloudLevel = cloudLevel;
    g_GameStat.bEffects = 1;
}

// A camera at eye looking at a point, up being up, with the flight's field of view and clip
// planes, over the whole w x h target.
inline void LookFrom(gfx::Device* dev, uint32_t w, uint32_t h, const dx::Vector3& eye, const dx::Vector3& at) {
    const dx::Vector3 up(0, 1, 0);
    gfx::Matrix view, proj;
    dx::MatrixLookAtLH(&view, &eye, &at, &up);
    dx::MatrixPerspectiveFovLH(&proj, 0.7853982f, static_cast<float>(w) / static_cast<float>(h), 1.0f, 200000.0f);
    dev->SetTransform(gfx::TS_VIEW, &view);
    dev->SetTransform(gfx::TS_PROJECTION, &proj);
    gfx::Viewport vp;
    vp.Width = w;
    vp.Height = h;
    dev->SetViewport(&vp);
}

// The fixed camera: south-south-west of airfield 0, 250 m up, looking past the runway's northern
// end towards the coast.
inline const dx::Vector3 kAirfieldEye(38900.0f, 250.0f, -2600.0f), kAirfieldAt(40300.0f, 0.0f, 600.0f);
inline void AirfieldCamera(gfx::Device* dev, uint32_t w, uint32_t h, dx::Vector3* eyeOut = nullptr) {
    LookFrom(dev, w, h, kAirfieldEye, kAirfieldAt);
    if (eyeOut != nullptr) *eyeOut = kAirfieldEye;
}

// The world's objects in the order the flight scene makes and draws them.
struct Scene {
    StarVertex stars;
    CObjCloudBack back;
    CObjWorld world;
    CObjCloud01 cloud;
    CObjWeather weather;

    bool Create() {
        // The textures the flight scene loads for the world before it makes it.
        for (const char* t : {"sea.dds", "envtest.tga", "gurer.dds", "ranwey.dds"}) g_pGraphMan->m_pTexMan->NewLoad(t);
        return stars.Create() == 1 && back.Create() == 1 && world.Create() == 1 && cloud.Create() == 1 &&
               weather.Create() == 1;
    }
    // One game step with the camera at eye.
    void Step(const dx::Vector3& eye) {
        weather.m_vEye = CVec3(eye.x, eye.y, eye.z);
        g_fReferenceAltitude = eye.y;
        stars.UpdateProc();
        back.UpdateProc();
        world.UpdateProc();
        cloud.UpdateProc();
        weather.UpdateProc();
    }
    // One frame: clear to the sky's colour, then the layers 0 to 3.
    void Draw(gfx::Device* dev) {
        dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, g_pGraphMan->m_dwClearColor, 1.0f, 0);
        dev->BeginScene();
        stars.Render();
        back.Render();
        world.Render();
        cloud.Render();
        weather.Render();
        dev->EndScene();
    }
};

}  // namespace worldscene
