/*
 * Shows a scrollable, zoomable map in a fixed window with name labels pinned to points on it.
 * Update applies zoom and held-scroll commands to a view origin in map texels, clamps it so the
 * window stays on the 1024-texel map, and calls Place, which sets the map's texel rectangle and
 * moves each label to its screen point. Render draws the labels last, clipped to the window by a
 * temporary viewport.
 */
#include "career/panel_map.h"

#include "engine/graph/viewport_guard.h"
#include "engine/obj/command_list.h"
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

// The first five are the airfields; the smaller names of towns and landmarks give way as the
// map zooms out.
const MapLabel CPanelMap::kLabels[kLabelCount] = {
    {791, 348, 118, 40, 1, 176, -117, -39, 3}, {869, 371, 100, 37, 1, 138, -99, 0, 3},
    {565, 449, 119, 39, 123, 216, 0, 0, 3},    {299, 622, 101, 36, 120, 179, 0, 0, 3},
    {103, 779, 121, 38, 1, 217, 0, 0, 3},      {796, 354, 46, 17, 177, 1, -41, 0, 3},
    {800, 337, 62, 17, 177, 19, 0, -16, 2},    {880, 395, 54, 19, 89, 69, 0, -19, 3},
    {841, 288, 41, 15, 91, 105, -20, -14, 1},  {845, 412, 41, 15, 91, 89, -26, 0, 1},
    {561, 439, 61, 17, 177, 55, -30, -16, 3},  {559, 385, 47, 17, 43, 120, -23, -16, 2},
    {305, 587, 55, 19, 121, 159, -27, -12, 3}, {113, 623, 55, 19, 102, 139, -27, -9, 3},
    {249, 633, 41, 15, 91, 121, -20, 0, 2},    {194, 617, 41, 15, 1, 120, -20, -14, 2},
    {211, 683, 28, 15, 224, 1, -7, 0, 2},      {175, 689, 41, 15, 1, 104, -29, 0, 2},
    {113, 546, 41, 15, 43, 104, -20, -14, 2},  {91, 775, 62, 17, 177, 37, -31, -16, 3},
};

CPanelMap::~CPanelMap() {
    for (CSpriteItem*& s : m_pHint) {
        delete s;
        s = nullptr;
    }
    delete m_pMap;
    m_pMap = nullptr;
    for (CSpriteItem*& s : m_pLabels) {
        delete s;
        s = nullptr;
    }
}

int CPanelMap::Create() {
    m_Help.Create();
    m_pHint[0] = NewTabSprite("09-00.dds", 256, 256, 320, 359, 41, 34, 169, 148, 1);
    m_pHint[1] = NewTabSprite("09-04.dds", 256, 256, 362, 359, 88, 34, 0, 0, 1);
    m_pHint[2] = NewTabSprite("09-00.dds", 256, 256, 450, 359, 41, 34, 127, 148, 1);
    m_pHint[3] = NewTabSprite("09-04.dds", 256, 256, 492, 359, 88, 34, 88, 0, 1);
    // The map's first texel origin, (685, 286), matches the default view, so it is right before
    // the first Place.
    m_pMap = NewTabSprite("map01.dds", kMapSize, kMapSize, kWindowX, kWindowY, kWindowW, kWindowH, 685, 286, 0);
    for (int k = 0; k < kLabelCount; ++k)
        m_pLabels[k] = NewTabSprite("09-04.dds", 256, 256, 0, 0, kLabels[k].iW, kLabels[k].iH, kLabels[k].iU,
                                    kLabels[k].iV, 1);
    return 1;
}

int CPanelMap::Update(CCommandList* pList) {
    if (pList == nullptr) return 1;
    const CCommandList& list = *pList;
    const int count = list.GetCount();
    for (int i = 1; i <= count; ++i) {
        // Scroll speed grows with zoom: 1 texel per held command at zoom 0, 2.5 at zoom 3.
        const float speed = static_cast<float>(m_iZoom) * 0.5f + 1.0f;
        switch (TabCommand(list, i)) {
        case MENU_KEY1:
            // Each zoom step changes the visible area by 460 x 0.5 = 230 texels across and 128
            // down, so moving the origin by half of that, 115 and 64, keeps the window's centre
            // still. The sound plays even at a limit.
            if (m_iZoom - 1 >= 0) {
                --m_iZoom;
                m_fViewX += 115.0f;
                m_fViewY += 64.0f;
            }
            CObjScene::PlayMenuSound(CUE_VALUE);
            break;
        case MENU_Q:
            if (m_iZoom + 1 <= 3) {
                ++m_iZoom;
                m_fViewX -= 115.0f;
                m_fViewY -= 64.0f;
            }
            CObjScene::PlayMenuSound(CUE_VALUE);
            break;
        case MENU_UP_HELD:
        case kPadUpHeld:
            // These tests let one step pass an edge; the clamps after the loop pull it back.
            if (m_fViewY > 0.0f) m_fViewY -= speed;
            break;
        case MENU_DOWN_HELD:
        case kPadDownHeld:
            if (m_fViewY < 1024.0f) m_fViewY += speed;
            break;
        case MENU_LEFT_HELD:
        case kPadLeftHeld:
            if (m_fViewX > 0.0f) m_fViewX -= speed;
            break;
        case MENU_RIGHT_HELD:
        case kPadRightHeld:
            if (m_fViewX < 1024.0f) m_fViewX += speed;
            break;
        default: break;
        }
    }
    const float s = Scale(m_iZoom);
    // At zoom 3 the scale is 2, so the origin is held to x <= 104 and y <= 512; the bound of 0 is
    // applied last and wins.
    if (m_fViewX > 1024.0f - 460.0f * s) m_fViewX = 1024.0f - 460.0f * s;
    if (m_fViewY > 1024.0f - 256.0f * s) m_fViewY = 1024.0f - 256.0f * s;
    if (m_fViewX < 0.0f) m_fViewX = 0.0f;
    if (m_fViewY < 0.0f) m_fViewY = 0.0f;
    Place();
    return 1;
}

void CPanelMap::Place() {
    // A map point becomes a screen point by (map - view) / s plus the window origin (90, 102) and
    // the label's offset. Label 0 at zoom 0 with the default view: x = (791 - 685) / 0.5 + 90 -
    // 117 = 185, y = (348 - 286) / 0.5 + 102 - 39 = 187.
    const float s = Scale(m_iZoom);
    // The labels keep their pictures' size while the map shrinks under them: zoomed out, a
    // town's name can come to lie on an airfield's plate. A label that would cover one placed
    // before it (the airfields come first) is left out at that zoom.
    struct Box {
        int x, y, w, h;
    } placed[kLabelCount];
    int placedCount = 0;
    for (int k = 0; k < kLabelCount; ++k) {
        CSpriteItem* sp = m_pLabels[k];
        if (sp == nullptr) continue;
        const MapLabel& l = kLabels[k];
        if (m_iZoom > l.iMaxZoom) {
            sp->SetVisible(0);
            continue;
        }
        const int x = static_cast<int>((static_cast<float>(l.iMapX) - m_fViewX) / s + 90.0f + static_cast<float>(l.iDX));
        const int y = static_cast<int>((static_cast<float>(l.iMapY) - m_fViewY) / s + 102.0f + static_cast<float>(l.iDY));
        // Boxes overlap only on strict inequalities, so labels that merely touch both show; only
        // labels left visible join the list, so a hidden one never blocks a later one.
        bool covers = false;
        for (int i = 0; i < placedCount; ++i) {
            const Box& b = placed[i];
            covers = covers || (x < b.x + b.w && b.x < x + l.iW && y < b.y + b.h && b.y < y + l.iH);
        }
        sp->SetVisible(covers ? 0 : 1);
        if (!covers) placed[placedCount++] = {x, y, l.iW, l.iH};
        // Hidden labels are still moved, so they are in place when they next show.
        sp->SetPos(x, y);
        sp->SetSize(l.iW, l.iH);
        sp->SetUVRect(l.iU, l.iV, l.iU + l.iW, l.iV + l.iH);
    }
    if (m_pMap != nullptr) {
        const int x0 = static_cast<int>(m_fViewX), y0 = static_cast<int>(m_fViewY);
        // The map shows 460 x s by 256 x s texels, stretched over the 460 x 256 window.
        m_pMap->SetUVRect(x0, y0, static_cast<int>(m_fViewX + 460.0f * s), static_cast<int>(m_fViewY + 256.0f * s));
    }
}

int CPanelMap::Render() {
    m_Help.Render();
    for (CSpriteItem* s : m_pHint)
        if (s != nullptr) s->Render();
    if (m_pMap != nullptr) m_pMap->Render();
    int W = 640, H = 480;
    TabClientSize(&W, &H);
    {
        ViewportGuard keep;
        // The window is given in 640 x 480 layout pixels and scaled to the client size: at 1280 x
        // 960 it becomes (180, 204, 918, 510). The guard restores the previous viewport when the
        // block ends.
        SetTabViewport(W * 90 / 640, H * 102 / 480, W * 459 / 640, H * 255 / 480);
        for (CSpriteItem* s : m_pLabels)
            if (s != nullptr) s->Render();
    }
    return 1;
}
