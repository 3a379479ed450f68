// The scenery of a flight: up to 37 ground-tile models on a fixed grid, the sea around them,
// and the world's animation clock.
#pragma once
#include "platform/d3dx/font.h"
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/obj/obj.h"
#include "engine/util/matrix.h"
#include "platform/gfx/types.h"

class CGeomManEntry;
class CSeaGrid;

constexpr int WORLD_TILE_COLUMNS = 28;
constexpr int WORLD_TILE_ROWS = 24;
constexpr int WORLD_TILE_COUNT = WORLD_TILE_COLUMNS * WORLD_TILE_ROWS;   // 672
// The first table row of the tiles a lesson or demo loads.
constexpr int WORLD_LESSON_FIRST_ROW = 22;

struct CSurfaceBox {
    dx::Vector3 vMin, vMax;
};

class CGroundTile {
public:
    CGroundTile() = default;
    CGroundTile(const CGroundTile&) = delete;
    CGroundTile& operator=(const CGroundTile&) = delete;

    int Create(float x, float z, const char* model);
    int Render(int firstPass);
    int DrawSurfaceDay(CGeomManEntry* model, int i);
    int DrawSurfaceNight(CGeomManEntry* model, int i);
    int DrawLights(CGeomManEntry* model);

    bool IsEmpty() const { return m_szModel[0] == '\0'; }
    // The loaded model of the tile, or null.
    CGeomManEntry* Model() const;

    float m_fX = 0.0f, m_fZ = 0.0f;
    float m_fWidth = 0.0f, m_fDepth = 0.0f;
    char m_szModel[12] = {};
    CMatrix m_matTile;
    CVec3 m_vCorner[4];
    CVec3 m_vCentre;
    std::vector<CSurfaceBox> m_Boxes;
    std::vector<int> m_Visible;
    float m_fDistance = 0.0f;
};

class CObjWorld;
extern CObjWorld* g_pWorld;
extern float g_vTileColour[4];
extern int g_bAircraftNearTile;
extern int g_bZBufferTrouble;
extern float g_fWaveAngle;
extern int g_iWaveFrame;

// The /FPS read-out: whether the switch was given, the font (made by the world when the switch
// was given) and the rectangle its text is drawn in.
extern int g_bFpsSwitch;
extern dx::Font* g_pFpsFont;
extern gfx::Rect g_rcFpsText;

// True when a '/' in the command line (read up to its end, at most capacity characters) is
// followed by the word, compared without regard to case and never past the line's end.
bool CommandLineHasSwitch(const char* cmdLine, size_t capacity, const char* word);
// The read-out's text for a frame that took now - previous milliseconds; 0 when they are equal.
int FormatFpsText(char* out, size_t size, uint32_t now, uint32_t previous);

// The tile colour of the frame by time of day and cloud level (alpha 1).
void ComputeTileColour(float out[4]);
// One step of the world clock.
void AdvanceWaveClock();
// The night texture a surface texture stands for (by day it is its own), or null. Compared by
// prefix: the name without its last four characters (the extension) begins a night name.
const char* NightTextureFor(const char* textureName);

class CObjWorld : public CObjDyn {
public:
    CObjWorld();
    ~CObjWorld() override;
    int Create() override;
    int UpdateProc() override;
    int AddRender() override;
    // Called twice a frame with /FPS: the sea and the ground, then (in the last layer) the
    // frame-rate read-out.
    int Render() override;
    void DrawFrameRate();

    // The layer of the read-out's call: the flight scenes' last, after clouds and aircraft.
    static constexpr int kFrameRateLayer = 4;

    CGroundTile m_Tiles[WORLD_TILE_COUNT];
    CSeaGrid* m_pSeaGrid = nullptr;
    // Create took a reference on the effects, which the destructor gives back.
    bool m_bEffectsLoaded = false;
    // The ground of this view is drawn: the next call draws the read-out.
    bool m_bReadOutNext = false;
};

// The landing-light projection of the aircraft for the current view: the beam (light0.dds) and
// its fall-off with distance (light1.dds). 0, and nothing written, without an aircraft model.
int LandingLightMatrices(gfx::Matrix* beam, gfx::Matrix* falloff);

// Makes g_pFpsFont and measures g_rcFpsText; the font stays null when it cannot be made.
void CreateFpsFont();
// Draws the read-out's text with g_pFpsFont (shadow, then white).
void DrawFpsText(const char* text);
