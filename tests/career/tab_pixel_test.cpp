// The lesson menu's record, map, aircraft and pilot-card tabs drawn on the OpenGL device at
// 640 x 480 from the generated pictures and models, as the menu shows them, compared with golden
// pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "career/lesson_menu.h"
#include "career/panel_card.h"
#include "career/panel_map.h"
#include "career/panel_plane.h"
#include "career/record_book.h"
#include "engine/model/geom_man.h"
#include "engine/obj/command_list.h"
#include "engine/tex/tex_man.h"
#include "menus/scene.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

class TabPixels : public GLGameFixture {
protected:
    void SetUp() override { Open(kW, kH); }
    // The game on a client of w x h.
    void Open(uint32_t w, uint32_t h) {
        OpenGame("career tab pixel test", Folder::Build, w, h);
        if (!m_skip.empty()) return;
        g_pGraphMan->m_pGeomMan = new CGeomMan(64);
        for (const char* t : {"word.dds", "number.dds", "licence0.dds", "licence1.dds", "09-05.dds"})
            g_pGraphMan->m_pTexMan->NewLoad(t);
        g_GameStat = CGameStat();
    }
    void TearDown() override {
        GLGameFixture::TearDown();
        g_GameStat = CGameStat();
    }
    // The lesson menu, faded in (no fader: at once) and taking keys, on the tab given.
    CObjScn0901* OpenMenu(int tab) {
        m_menu = Show(new CObjScn0901);
        m_menu->Create();
        m_menu->m_pCommandList = new CCommandList;
        m_menu->m_pCommandList->SetSize(16);
        for (int i = 0; i < 10 && m_menu->m_iState != 11; ++i) Step({});
        for (int i = 0; i < tab; ++i) Step({MENU_KEY9});
        return m_menu;
    }
    // Draws the menu as a frame of the game does: the aircraft viewer's 3-D set-up, then the
    // menu's picture.
    void DrawMenu() {
        DrawWith([&] {
            if (m_menu->m_pPanel[4] != nullptr) m_menu->m_pPanel[4]->Render3D();
            m_menu->Render();
        });
    }
    void ExpectGolden(const char* name) {
        const std::string diff = golden::Compare(kGoldenDir, name, m_px, m_w, m_h);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    CObjScn0901* m_menu = nullptr;  // the scene shown
};

// A pilot with a licence and ratings 0, 1, 2 and 6: both cards.
void LicensedPilot() {
    g_GameStat = CGameStat();
    const char16_t name[] = u"YAMADA TARO";
    for (size_t i = 0; i < sizeof name / sizeof name[0]; ++i) g_GameStat.wszPilotName[i] = name[i];
    g_GameStat.iPlayerSlot = 5;
    const int profile[9] = {12, 0, 1980, 11, 2, 172, 5, 64, 0};
    for (int i = 0; i < 9; ++i) g_GameStat.Profile[i] = profile[i];
    g_GameStat.RecordDates[1] = {2005, 3, 1, 7, 0, 0, 0, 0};
    g_GameStat.RecordDates[2] = {2005, 5, 3, 12, 0, 0, 0, 0};
    g_GameStat.RecordDates[3] = {2005, 6, 2, 21, 0, 0, 0, 0};
    g_GameStat.RecordDates[7] = {2005, 6, 2, 21, 0, 0, 0, 0};
    g_GameStat.bAchieved[0] = 1;
    g_GameStat.bAchieved[1] = 1;
    g_GameStat.bAchieved[5] = 1;
}

}  // namespace

// The record tab: the flight-record table in the menu's frame.
TEST_F(TabPixels, RecordTab) {
    LicensedPilot();
    g_GameStat.iDayMinutes[0] = 754;
    g_GameStat.iNightMinutes[0] = 65;
    g_GameStat.iTotalTakeoffs = 23;
    g_GameStat.iTotalLandings = 21;
    OpenMenu(2);
    ASSERT_EQ(m_menu->m_iTab, 2);
    Step({MENU_UP, MENU_RIGHT});   // the table takes no keys
    DrawMenu();
    ExpectGolden("record_tab");
}

// The lesson menu in a 1024 x 768 window, as /WIDTH 1024 makes it: every picture is drawn
// 1.6 times its texels' size.
class TabPixels1024 : public TabPixels {
protected:
    void SetUp() override { Open(1024, 768); }
    // The luma (0..255) of the darkest pixel of a box given in the 640 x 480 screen.
    int DarkestAt(int x, int y, int w, int h) const {
        const double s = m_w / 640.0;
        int darkest = 255;
        for (uint32_t j = static_cast<uint32_t>(y * s); j < static_cast<uint32_t>((y + h) * s); ++j)
            for (uint32_t i = static_cast<uint32_t>(x * s); i < static_cast<uint32_t>((x + w) * s); ++i) {
                const uint32_t c = At(i, j);
                darkest = std::min(darkest, static_cast<int>((299 * ((c >> 16) & 255) + 587 * ((c >> 8) & 255) +
                                                              114 * (c & 255)) / 1000));
            }
        return darkest;
    }
};

// The record table, magnified: the hour and minute marks read as h and m beside the digits,
// and no label shows a stroke of the picture beside its cell in the atlas along its edges.
TEST_F(TabPixels1024, RecordTab) {
    LicensedPilot();
    g_GameStat.iDayMinutes[0] = 754;
    g_GameStat.iNightMinutes[0] = 65;
    g_GameStat.iDayMinutes[1] = 4;
    g_GameStat.iTotalTakeoffs = 23;
    g_GameStat.iTotalLandings = 21;
    OpenMenu(2);
    ASSERT_EQ(m_menu->m_iTab, 2);
    DrawMenu();
    // Plain paper (luma 239) along the top of the title's cell and along the foot of the
    // take-off, landing and count labels (the table stands at (83, 93)).
    const struct {
        const char* where;
        int x, y, w, h;
    } paper[] = {
        {"the title's top", 83 + 150, 93 + 16, 172, 2},
        {"under take-offs", 83 + 25, 93 + 263, 46, 2},
        {"under landings", 83 + 25, 93 + 292, 46, 2},
        {"under the count", 83 + 77, 93 + 262, 40, 2},
    };
    for (const auto& p : paper) EXPECT_GE(DarkestAt(p.x, p.y, p.w, p.h), 230) << p.where;
    ExpectGolden("record_tab_1024");
}

// The status tab's captions sit on paper to the edges of their cells: magnified, no cell shows
// a line of its neighbour along its edges.
TEST_F(TabPixels1024, StatusTab) {
    LicensedPilot();
    OpenMenu(0);
    ASSERT_EQ(m_menu->m_iTab, 0);
    DrawMenu();
    ExpectGolden("lesson_menu_status_1024");
}

// The map tab at its first view: the first airfield's label and the towns round it, clipped
// to the window.
TEST_F(TabPixels, MapTabFirstView) {
    OpenMenu(3);
    ASSERT_EQ(m_menu->m_iTab, 3);
    DrawMenu();
    // The map fills its window; the frame's fill shows below it, where the map ends.
    EXPECT_GT(Brightness(90, 102, 550, 358), 30.0);
    ExpectGolden("map_tab");
}

// The map tab zoomed all the way out by three presses of Q: the airfields' plates and the
// towns' names, none on another.
TEST_F(TabPixels, MapTabZoomedOut) {
    OpenMenu(3);
    for (int i = 0; i < 3; ++i) Step({MENU_Q});
    auto* map = dynamic_cast<CPanelMap*>(m_menu->m_pPanel[3]);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->m_iZoom, 3);
    DrawMenu();
    // A name of 46 x 17 pixels on a plate is a small part of the frame: a tenth of the usual
    // allowance of differing pixels.
    const std::string diff = golden::Compare(kGoldenDir, "map_tab_zoomed_out", m_px, m_w, m_h, 24, 0.001);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The 747 turned by 100 steps, with its dark shadow on the ground plane below it.
TEST_F(TabPixels, TurningAircraftWithItsShadow) {
    g_GameStat.bPlaneOpen[2] = 1;
    OpenMenu(4);
    // The first aircraft is loaded with the tab, before any key.
    EXPECT_NE(g_pGraphMan->m_pGeomMan->FindLoaded("A36.BSO"), nullptr);
    Step({MENU_RIGHT});
    for (int i = 0; i < 3; ++i) Step({});
    auto* viewer = dynamic_cast<CPanelPlane*>(m_menu->m_pPanel[4]);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->m_iShown, 2);
    for (int i = 0; i < 100; ++i) viewer->Render();
    DrawMenu();
    EXPECT_NEAR(viewer->m_fTurn, 101 * 0.008726646f, 1e-3f);
    ExpectGolden("aircraft_tab");
}

// The back of licence card 2 for ratings 0, 1, 2 and 6: rows 3 to 5 are blank.
TEST_F(TabPixels, BackOfTheSecondLicenceCard) {
    LicensedPilot();
    OpenMenu(5);
    for (int key : {MENU_RIGHT, MENU_RIGHT, MENU_RIGHT, MENU_DOWN}) {
        Step({key});
        for (int i = 0; i < 60; ++i) Step({});
    }
    ASSERT_EQ(g_RecordBook->CurrentPage(), 5);
    DrawMenu();
    ExpectGolden("card2_back");
}

// Half-way through paging from the student certificate to licence card 1: the certificate
// has left and the card comes in from the left, clipped to the book's window.
TEST_F(TabPixels, PageSlideMidWay) {
    LicensedPilot();
    OpenMenu(5);
    Step({MENU_RIGHT});
    for (int i = 0; i < 60; ++i) Step({});
    Step({MENU_RIGHT});
    for (int i = 0; i < 43; ++i) Step({});
    ASSERT_EQ(g_RecordBook->CurrentPage(), 2);
    ASSERT_EQ(g_RecordBook->Page(2)->OffsetX(), -240);
    DrawMenu();
    ExpectGolden("card_slide_midway");
}

// The pilot-card tab as it opens: the pilot card, the first page of the book.
TEST_F(TabPixels, PilotCardTab) {
    LicensedPilot();
    OpenMenu(5);
    DrawMenu();
    ExpectGolden("card_tab");
}
