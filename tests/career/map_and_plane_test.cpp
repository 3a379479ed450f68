// The map tab's zoom, scrolling and clamping and its labels by zoom level; the aircraft
// viewer's stepping through the aircraft that are open, its camera distance and its model
// change.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "career/panel_map.h"
#include "career/panel_plane.h"
#include "engine/obj/command_list.h"
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"
#include "state/game_stat.h"

namespace {

class Commands {
public:
    Commands() { m_list.SetSize(16); }
    CCommandList* Of(std::initializer_list<int> codes) {
        m_list.Clear();
        for (int c : codes) m_list.Add(c, 0);
        return &m_list;
    }

private:
    CCommandList m_list;
};

struct MapView {
    float x, y;
    int zoom;
};

MapView After(const std::vector<std::vector<int>>& steps) {
    CPanelMap map;
    map.Create();
    CCommandList list;
    list.SetSize(16);
    for (const std::vector<int>& step : steps) {
        list.Clear();
        for (int c : step) list.Add(c, 0);
        map.Update(&list);
    }
    return {map.m_fViewX, map.m_fViewY, map.m_iZoom};
}

}  // namespace

TEST(MapTab, FirstViewShowsTheWindowAroundTheFirstAirfield) {
    CPanelMap map;
    map.Create();
    Commands cmd;
    map.Update(cmd.Of({}));
    EXPECT_EQ(map.m_iZoom, 0);
    ASSERT_NE(map.m_pMap, nullptr);
    // Texels (685, 286) to (915, 414) of the 1024-texel map.
    EXPECT_FLOAT_EQ(map.m_pMap->m_fU0 * 1024.0f, 685.0f);
    EXPECT_FLOAT_EQ(map.m_pMap->m_fV0 * 1024.0f, 286.0f);
    EXPECT_FLOAT_EQ(map.m_pMap->m_fU1 * 1024.0f, 916.0f);
    EXPECT_FLOAT_EQ(map.m_pMap->m_fV1 * 1024.0f, 415.0f);
    // Labels 0, 1 and 5 to 9 are pinned inside the window.
    for (int k : {0, 1, 5, 6, 7, 8, 9}) {
        const MapLabel& l = CPanelMap::kLabels[k];
        EXPECT_TRUE(l.iMapX >= 685 && l.iMapX <= 915 && l.iMapY >= 286 && l.iMapY <= 414) << k;
    }
    // Label 0: point (791, 348), offset (-117, -39): (791 - 685) / 0.5 + 90 - 117.
    EXPECT_EQ(map.m_pLabels[0]->m_fX, 185.0f);
    EXPECT_EQ(map.m_pLabels[0]->m_fY, 187.0f);
    EXPECT_EQ(map.m_pLabels[0]->m_fW, 118.0f);
    EXPECT_FLOAT_EQ(map.m_pLabels[0]->m_fU0 * 256.0f, 1.0f);
    EXPECT_FLOAT_EQ(map.m_pLabels[0]->m_fV0 * 256.0f, 176.0f);
}

TEST(MapTab, ZoomKeepsTheCentreAndStopsAtItsEnds) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> steps;
        MapView expect;
    };
    const std::vector<Case> cases = {
        {"zoom in at zoom 0 changes nothing", {{MENU_KEY1}}, {685.0f, 286.0f, 0}},
        {"zoom out moves the corner by 115, 64, then clamps x", {{MENU_Q}}, {564.0f, 222.0f, 1}},
        {"zoom in moves the corner back by 115, 64", {{MENU_Q}, {MENU_KEY1}}, {679.0f, 286.0f, 0}},
        // At zoom 3 the view may reach only 1024 - 920 across.
        {"zoom 3 clamps to 104 across", {{MENU_Q}, {MENU_Q}, {MENU_Q}}, {104.0f, 94.0f, 3}},
        {"zoom out at zoom 3 changes nothing", {{MENU_Q}, {MENU_Q}, {MENU_Q}, {MENU_Q}}, {104.0f, 94.0f, 3}},
        {"two codes in one step both act before the clamp", {{MENU_Q, MENU_Q}}, {334.0f, 158.0f, 2}},
    };
    for (const Case& c : cases) {
        const MapView v = After(c.steps);
        EXPECT_FLOAT_EQ(v.x, c.expect.x) << c.what;
        EXPECT_FLOAT_EQ(v.y, c.expect.y) << c.what;
        EXPECT_EQ(v.zoom, c.expect.zoom) << c.what;
    }
}

TEST(MapTab, ScrollingMovesByZoomAndStaysInsideTheMap) {
    // Holding a direction at zoom 2 moves the window 2 texels per step.
    MapView v = After({{MENU_Q}, {MENU_Q}, {MENU_LEFT_HELD}, {kPadUpHeld}});
    EXPECT_FLOAT_EQ(v.x, 332.0f);
    EXPECT_FLOAT_EQ(v.y, 156.0f);
    // At zoom 0 one texel a step; right and down together.
    v = After({{MENU_RIGHT_HELD, MENU_DOWN_HELD}});
    EXPECT_FLOAT_EQ(v.x, 686.0f);
    EXPECT_FLOAT_EQ(v.y, 287.0f);

    // Far to the bottom right at zoom 0: 794 by 896.
    std::vector<std::vector<int>> steps(1000, std::vector<int>{MENU_RIGHT_HELD, kPadDownHeld});
    CPanelMap map;
    map.Create();
    CCommandList list;
    list.SetSize(8);
    for (const auto& s : steps) {
        list.Clear();
        for (int c : s) list.Add(c, 0);
        map.Update(&list);
    }
    EXPECT_FLOAT_EQ(map.m_fViewX, 794.0f);
    EXPECT_FLOAT_EQ(map.m_fViewY, 896.0f);
    // Zooming out there first moves the view and then clamps it to zoom 1's range.
    list.Clear();
    list.Add(MENU_Q, 0);
    map.Update(&list);
    EXPECT_FLOAT_EQ(map.m_fViewX, 564.0f);
    EXPECT_FLOAT_EQ(map.m_fViewY, 768.0f);
    // And to the top left: never below 0.
    for (int i = 0; i < 1000; ++i) {
        list.Clear();
        list.Add(MENU_LEFT_HELD, 0);
        list.Add(MENU_UP_HELD, 0);
        map.Update(&list);
    }
    EXPECT_FLOAT_EQ(map.m_fViewX, 0.0f);
    EXPECT_FLOAT_EQ(map.m_fViewY, 0.0f);
    // Zoom out near the top-left corner: -115, -64, then back to 0.
    list.Clear();
    list.Add(MENU_Q, 0);
    map.Update(&list);
    EXPECT_EQ(map.m_iZoom, 2);
    EXPECT_FLOAT_EQ(map.m_fViewX, 0.0f);
    EXPECT_FLOAT_EQ(map.m_fViewY, 0.0f);
    EXPECT_FLOAT_EQ(map.m_pMap->m_fU1 * 1024.0f, 691.0f);
    EXPECT_FLOAT_EQ(map.m_pMap->m_fV1 * 1024.0f, 385.0f);
}

TEST(MapTab, LabelsShowByZoomLevel) {
    CPanelMap map;
    map.Create();
    CCommandList list;
    list.SetSize(8);
    for (int zoom = 0; zoom <= 3; ++zoom) {
        list.Clear();
        if (zoom > 0) list.Add(MENU_Q, 0);
        map.Update(&list);
        ASSERT_EQ(map.m_iZoom, zoom);
        for (int k = 0; k < CPanelMap::kLabelCount; ++k) {
            bool shown = true;
            if (k == 8 || k == 9) shown = zoom <= 1;
            if (k == 6 || k == 11 || (k >= 14 && k <= 18)) shown = zoom <= 2;
            // From zoom 2 on the town beside the first airfield would lie on the second
            // airfield's plate.
            if (k == 5) shown = zoom <= 1;
            EXPECT_EQ(map.m_pLabels[k]->m_bVisible, shown ? 1 : 0) << "label " << k << " zoom " << zoom;
        }
    }
    // At zoom 3 (two texels a pixel, view at 104, 94) label 4 sits at (103 - 104) / 2 + 90.
    EXPECT_EQ(map.m_pLabels[4]->m_fX, 89.0f);
    EXPECT_EQ(map.m_pLabels[4]->m_fY, static_cast<float>(static_cast<int>((779.0f - 94.0f) / 2.0f + 102.0f)));
}

// However the player zooms and scrolls the map, no two labels shown overlap: zoomed out, a
// name that would lie on a label placed before it is left out.
TEST(MapTab, ShownLabelsNeverOverlap) {
    CPanelMap map;
    map.Create();
    Commands cmd;
    // The first overlap of a view, or "".
    auto overlapOf = [&]() -> std::string {
        for (int a = 0; a < CPanelMap::kLabelCount; ++a)
            for (int b = a + 1; b < CPanelMap::kLabelCount; ++b) {
                const CSpriteItem& p = *map.m_pLabels[a];
                const CSpriteItem& q = *map.m_pLabels[b];
                if (p.m_bVisible == 0 || q.m_bVisible == 0) continue;
                if (p.m_fX < q.m_fX + q.m_fW && q.m_fX < p.m_fX + p.m_fW && p.m_fY < q.m_fY + q.m_fH &&
                    q.m_fY < p.m_fY + p.m_fH)
                    return "labels " + std::to_string(a) + " and " + std::to_string(b) + " at view " +
                           std::to_string(map.m_fViewX) + ", " + std::to_string(map.m_fViewY);
            }
        return "";
    };
    for (int zoom = 0; zoom <= 3; ++zoom) {
        if (zoom > 0) map.Update(cmd.Of({MENU_Q}));
        ASSERT_EQ(map.m_iZoom, zoom);
        // From the top-left corner, rows of views 30 steps of the held keys apart.
        for (int i = 0; i < 1100; ++i) map.Update(cmd.Of({MENU_UP_HELD, MENU_LEFT_HELD}));
        int overlapping = 0;
        std::string first;
        for (int row = 0; row < 40; ++row) {
            for (int col = 0; col < 40; ++col) {
                const std::string o = overlapOf();
                if (!o.empty() && overlapping++ == 0) first = o;
                for (int i = 0; i < 30; ++i) map.Update(cmd.Of({row % 2 == 0 ? MENU_RIGHT_HELD : MENU_LEFT_HELD}));
            }
            for (int i = 0; i < 30; ++i) map.Update(cmd.Of({MENU_DOWN_HELD}));
        }
        EXPECT_EQ(overlapping, 0) << "zoom " << zoom << ": the first, " << first;
    }
}

namespace {

// A record with exactly the aircraft in the list open (aircraft 0 as the record says).
void OpenAircraft(std::initializer_list<int> open) {
    g_GameStat = CGameStat();
    for (int i = 0; i < 15; ++i) g_GameStat.bPlaneOpen[i] = 0;
    for (int i : open) g_GameStat.bPlaneOpen[i] = 1;
}

}  // namespace

TEST(AircraftViewer, StepsThroughTheOpenAircraftOnly) {
    OpenAircraft({0, 1, 3});
    EXPECT_EQ(CPanelPlane::StepAircraft(1, +1), 3);
    EXPECT_EQ(CPanelPlane::StepAircraft(3, +1), 0);
    EXPECT_EQ(CPanelPlane::StepAircraft(0, -1), 3);
    EXPECT_EQ(CPanelPlane::StepAircraft(3, -1), 1);

    // Lessons passed open the next course's aircraft for looking at.
    OpenAircraft({});
    g_GameStat.LessonTable[10].bPassed = 1;
    EXPECT_EQ(CPanelPlane::StepAircraft(0, +1), 1);
    g_GameStat.LessonTable[15].bPassed = 1;
    EXPECT_EQ(CPanelPlane::StepAircraft(1, +1), 2);
    g_GameStat.LessonTable[24].bPassed = 1;
    EXPECT_EQ(CPanelPlane::StepAircraft(0, -1), 2) << "the 777 also needs the bonus";
    g_GameStat.bBonusEarned = 1;
    EXPECT_EQ(CPanelPlane::StepAircraft(0, -1), 5);
    g_GameStat = CGameStat();
}

TEST(AircraftViewer, ARecordWithNothingOpenStaysOnTheFirstAircraft) {
    // Not even aircraft 0's flag: the search must come back, with aircraft 0.
    OpenAircraft({});
    EXPECT_EQ(CPanelPlane::StepAircraft(0, +1), 0);
    EXPECT_EQ(CPanelPlane::StepAircraft(0, -1), 0);
    EXPECT_EQ(CPanelPlane::StepAircraft(4, +1), 0);

    CPanelPlane viewer;
    viewer.Create();
    Commands cmd;
    viewer.Update(cmd.Of({MENU_RIGHT}));
    EXPECT_EQ(viewer.m_iChosen, 0);
    // The first press loads aircraft 0's model (nothing shown yet); it takes four steps.
    EXPECT_EQ(viewer.m_iLoadState, 1);
    for (int i = 0; i < 4; ++i) viewer.SwapModel();
    EXPECT_EQ(viewer.m_iShown, 0);
    EXPECT_EQ(viewer.m_iLoadState, 0);
    // Later presses start no change: chosen is shown.
    viewer.Update(cmd.Of({MENU_LEFT}));
    viewer.SwapModel();
    EXPECT_EQ(viewer.m_iLoadState, 0);
    EXPECT_EQ(viewer.m_bModelReady, 1);
    g_GameStat = CGameStat();
}

TEST(AircraftViewer, ModelChangeHidesTheModelForTwoStepsAndIgnoresKeys) {
    OpenAircraft({0, 2});
    CPanelPlane viewer;
    viewer.Create();
    Commands cmd;
    viewer.Update(cmd.Of({MENU_Q_HELD, MENU_Q_HELD}));
    EXPECT_NEAR(viewer.m_fDistance, 20.2f, 1e-4f);
    viewer.Update(cmd.Of({MENU_RIGHT_PAD}));
    EXPECT_EQ(viewer.m_iChosen, 2);
    // The name and data strips show the 747's rows.
    EXPECT_FLOAT_EQ(viewer.m_pStrips[0]->m_fV0 * 512.0f, 46.0f);
    EXPECT_FLOAT_EQ(viewer.m_pStrips[3]->m_fV0 * 512.0f, 168.0f);
    std::vector<int> ready;
    for (int step = 0; step < 3; ++step) {
        viewer.Update(cmd.Of({MENU_RIGHT}));   // ignored while loading
        viewer.SwapModel();
        ready.push_back(viewer.m_bModelReady);
    }
    EXPECT_EQ(ready, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(viewer.m_iChosen, 2);
    EXPECT_EQ(viewer.m_iShown, 2);
    EXPECT_FLOAT_EQ(viewer.m_fDistance, 80.0f) << "a new aircraft starts at its own distance";

    // Key 1 held stops at the 747's 50, Q at 300.
    for (int i = 0; i < 400; ++i) viewer.Update(cmd.Of({MENU_KEY1_HELD}));
    EXPECT_FLOAT_EQ(viewer.m_fDistance, 50.0f);
    for (int i = 0; i < 3000; ++i) viewer.Update(cmd.Of({MENU_Q_HELD}));
    EXPECT_FLOAT_EQ(viewer.m_fDistance, 300.0f);
    g_GameStat = CGameStat();
}
