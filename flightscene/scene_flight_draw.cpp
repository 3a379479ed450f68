// The flight scene's drawing: the projection of the 3-D view before the world, then the 2-D
// overlays after it: the instrument panel, the demo mark, the sliding panel and the pause window.
#include "engine/graph/graph_man.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "flightscene/flight_panel.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "platform/d3dx/dxmath.h"

namespace {

// A sprite's screen rectangle followed by its texture coordinates, passed to SetRect in this
// order.
struct SpriteRow {
    int x, y, w, h, u, v, uEnd, vEnd;
};

// The pause window, cut from the pause texture: fill, corners, edges, title, key symbols and
// labels; the last two are kept hidden.
constexpr SpriteRow kPauseRows[16] = {
    {205, 199, 230, 80, 109, 2, 111, 4},  {203, 197, 8, 8, 92, 1, -1, -1},    {203, 274, 8, 8, 92, 7, -1, -1},
    {430, 197, 8, 8, 99, 1, -1, -1},      {430, 274, 8, 8, 99, 7, -1, -1},    {203, 204, 5, 71, 92, 7, 106, 8},
    {433, 204, 5, 71, 102, 7, 106, 8},    {210, 197, 221, 5, 98, 1, 99, 5},   {210, 277, 221, 5, 98, 11, 99, 15},
    {276, 212, 89, 19, 1, 1, -1, -1},     {214, 249, 25, 25, 82, 21, -1, -1}, {326, 249, 25, 25, 102, 102, -1, -1},
    {241, 255, 80, 15, 1, 36, -1, -1},    {353, 255, 80, 15, 1, 21, -1, -1},  {62, 287, 516, 20, 499, 115, 508, 124},
    {64, 289, 512, 16, 0, 416, -1, -1},
};
// The caution frame and its text strip, drawn under the pause window unless a recording is playing
// back.
constexpr SpriteRow kCautionRows[2] = {
    {128, 287, 384, 20, 499, 115, 508, 124},
    {130, 289, 380, 16, 0, 416, -1, -1},
};

CTexture* Texture(const char* name) {
    CTexMan* tex = GetTexMan();
    return tex != nullptr ? tex->GetTexture(name) : nullptr;
}

// A null texture name gives an untextured sprite, used for the dimming; texSize sets both texture
// dimensions.
CSpriteItem* NewOverlay(const char* texName, int texSize, const SpriteRow& r) {
    auto* s = new CSpriteItem(0);
    s->SetTexture(texName != nullptr ? Texture(texName) : nullptr, texSize, texSize);
    s->SetAlphaBlend(1);
    s->SetRect(r.x, r.y, r.w, r.h, r.u, r.v, r.uEnd, r.vEnd);
    return s;
}

void DrawItem(CSpriteItem* s) {
    // Hidden sprites are skipped, which keeps pause rows 14 and 15 off screen.
    if (s != nullptr && s->m_bVisible != 0) s->Render();
}

}  // namespace

int CObjSceneFlight::InitSprites() {
    const bool demo = m_iPlayMode == 6;
    // Modes 4 and 6 use the replay version of the pause texture.
    const char* pauseTex = (m_iPlayMode == 4 || m_iPlayMode == 6) ? "pause_r.dds" : "pause.dds";
    if (CTexMan* tex = GetTexMan()) {
        tex->NewLoad(pauseTex);
        tex->NewLoad("INST_PNL.tga");
        tex->NewLoad("caution.dds");
        if (demo) tex->NewLoad("Replay01.dds");
    }
    m_pDimSprite = NewOverlay(nullptr, 0, {0, 0, 640, 480, 0, 0, -1, -1});
    // A full 640x480 black layer at alpha 127, which roughly halves the brightness behind the
    // pause window.
    m_pDimSprite->SetColor(0, 0, 0, 127);
    // Outside the demo the replay mark stays null; the drawing and buffer steps check for that.
    if (demo) m_pReplayMark = NewOverlay("Replay01.dds", 128, {456, 412, 123, 19, 1, 1, -1, -1});

    m_pFlightPanel = new CFlightPanel();
    // Without flight stats the panel uses aircraft kind 0.
    m_pFlightPanel->SetAircraftKind(m_pFlightStat != nullptr ? m_pFlightStat->iPlaneType : 0);
    m_pFlightPanel->Create();

    for (int i = 0; i < 16; ++i) m_pPauseSprite[i] = NewOverlay(pauseTex, 128, kPauseRows[i]);
    m_pPauseSprite[14]->SetVisible(0);
    m_pPauseSprite[15]->SetVisible(0);
    for (int i = 0; i < 2; ++i) m_pCautionSprite[i] = NewOverlay("caution.dds", 512, kCautionRows[i]);

    // Buffers are built only after every rectangle and visibility flag is set.
    for (CSpriteItem* s : m_pPauseSprite) s->CreateBuffer();
    for (CSpriteItem* s : m_pCautionSprite) s->CreateBuffer();
    m_pDimSprite->CreateBuffer();
    if (m_pReplayMark != nullptr) m_pReplayMark->CreateBuffer();
    return 1;
}

int CObjSceneFlight::AddRender() {
    // Each frame the scene is queued at layer 0 and at layer 4. The first Render of the frame sets
    // the projection and any later one draws the overlays.
    m_bProjDone = 0;
    if (g_pGraphMan == nullptr) return 1;
    for (int layer : {0, 4}) {
        if (g_pGraphMan->m_Pack[2].AddRender(layer, this) && g_pGraphMan->m_iViewMode != 0)
            g_pGraphMan->m_Pack[3].AddRender(layer, this);
    }
    return 1;
}

int CObjSceneFlight::Render() {
    gfx::Device* dev = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    if (m_bProjDone == 0) {
        if (dev != nullptr) {
            dx::Matrix proj;
            // The field of view narrows with zoom: at 0 it is 0.7853982 (45 degrees), at 1 it is
            // 0.049087387.
            const float fov = (1.0f - m_fZoom) * 0.7363108f + 0.049087387f;
            dx::MatrixPerspectiveFovLH(&proj, fov, 1.3333334f, m_fNear, m_fFar);
            dev->SetTransform(gfx::TS_PROJECTION, &proj);
        }
        m_bProjDone = 1;
        return 1;
    }
    // The scene lets go of the aircraft object when it asks for its deletion.
    CObjMyShip* ship = m_pMyShip;
    if (m_bShowPanel == 1 && ship != nullptr && ship->m_pPlane != nullptr) {
        const int mode = ship->m_iCameraMode;
        // Camera modes 1, 12 and 13 show no instrument panel.
        if (mode != 1 && mode != 12 && mode != 13) ship->m_pPlane->m_InstPanel.Render();
    }
    if (m_iPlayMode == 6) DrawItem(m_pReplayMark);
    if (m_pFlightPanel != nullptr) m_pFlightPanel->Draw();
    if (m_bPaused) {
        DrawItem(m_pDimSprite);
        for (CSpriteItem* s : m_pPauseSprite) DrawItem(s);
        if (m_pFlightStat == nullptr || !m_pFlightStat->IsPlayback())
            for (CSpriteItem* s : m_pCautionSprite) DrawItem(s);
    }
    return 1;
}
