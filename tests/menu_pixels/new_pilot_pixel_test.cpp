// A new pilot's screens drawn on the OpenGL device at 640 x 480 from the generated pictures,
// compared with golden pictures: the registration card with a name typed, and the tutorial's
// first page and its pages on the cockpit's instruments, each of which frames its instrument
// where the cockpit draws it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "menus/registration_scene.h"
#include "panel/panel_parts.h"
#include "menus/tutorial.h"
#include "menus/tutorial_scenes.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/full_pilot_file.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"
#include "tools/worldgen/tutorial_art.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = TORVANE_GOLDEN_DIR;

class NewPilotPixels : public GLGameFixture {
protected:
    void SetUp() override {
        // A save folder of the test's own with no pilots in it.
        OpenGame("new pilot pixel test", Folder::OwnSaves);
        if (!m_skip.empty()) return;
        g_GameStat.Init();
    }
    // The tutorial's viewer, its first page fully appeared.
    void OpenTutorial() {
        auto* viewer = new CObjScn0306;
        m_scene.reset(viewer);
        ASSERT_EQ(viewer->Create(), 1);
        ASSERT_NE(g_Tutorial, nullptr);
        for (int i = 0; i < 40; ++i) Step();
        ASSERT_EQ(g_Tutorial->iAppear, 0);
    }
    // Turns to a later page (0-based) and lets it appear fully.
    void TurnTo(int page) {
        while (g_Tutorial->iPage < page) Step({MENU_RIGHT});
        ASSERT_EQ(g_Tutorial->iPage, page);
        for (int i = 0; i < 40; ++i) Step();
        ASSERT_EQ(g_Tutorial->iAppear, 0);
    }
    // The highlight's orange, as the diagram shows it.
    bool Highlight(uint32_t x, uint32_t y) const {
        const uint32_t c = At(x, y);
        const int r = static_cast<int>((c >> 16) & 255), g = static_cast<int>((c >> 8) & 255), b = static_cast<int>(c & 255);
        return r > 235 && g > 130 && g < 170 && b < 70;
    }
};

// An instrument page's second diagram (the slide texture's cell 8, drawn at (408, 225)) shows
// the cockpit screen shrunk four times; the part the page names is framed there.
struct ScreenBox {
    int left, top, right, bottom;   // the part's pixels on the shrunk screen, right and bottom past it
};
ScreenBox PartOnTheDiagram(PanelPart part) {
    const PanelRect& r = AnalogCockpitPart(part);
    const int x = 408 + worldgen::kScreenInCellX, y = 225 + worldgen::kScreenInCellY, k = worldgen::kScreenShrink;
    return {x + r.x / k, y + r.y / k, x + (r.x + r.w + k - 1) / k, y + (r.y + r.h + k - 1) / k};
}

}  // namespace

// The card of pilot 0001 with "ACE" typed on the capitals page, the cursor on E.
TEST_F(NewPilotPixels, RegistrationCardWithANameEntered) {
    auto* reg = new CObjScn0303;
    m_scene.reset(reg);
    ASSERT_EQ(reg->Create(), 1);
    ASSERT_EQ(reg->m_iPilotNo, 1);
    // The picture keeps one registration date whatever day it is drawn.
    reg->m_Year.SetValue(2026);
    reg->m_Month.SetValue(4);
    reg->m_Day.SetValue(1);
    for (int i = 0; i < 5 && reg->m_iState != 11; ++i) Step();
    ASSERT_EQ(reg->m_iState, 11);
    Step({MENU_KEY9});
    Step({MENU_KEY9});
    Step({MENU_DECIDE, MENU_ENTER});
    for (int i = 0; i < 2; ++i) {
        Step({MENU_RIGHT, MENU_RIGHT_HELD});
        Step({MENU_RIGHT, MENU_RIGHT_HELD});
        Step({MENU_DECIDE, MENU_ENTER});
    }
    ASSERT_EQ(std::u16string(reg->m_szName), u"ACE");
    ASSERT_EQ(reg->m_iPage, 2);
    ASSERT_EQ(reg->m_iColumn, 4);
    Draw();
    // The card is light, the wall around it dark; the name's glyphs darken the name line.
    EXPECT_GT(Brightness(420, 140, 560, 170), 150.0);
    EXPECT_LT(Brightness(0, 0, 50, 480), 110.0);
    EXPECT_LT(Brightness(102, 181, 174, 206), Brightness(300, 181, 372, 206) - 10.0);
    const std::string diff = golden::Compare(kGoldenDir, "registration_card", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// A new game on a pilot file whose 99 numbers are all taken: the card under the notice that the
// file is full and that moving it out of the save folder lets a new pilot register; Y goes on.
TEST_F(NewPilotPixels, RegistrationRefusedWhenEveryPilotNumberIsTaken) {
    ASSERT_NO_FATAL_FAILURE(WriteFullPilotFile());
    auto* reg = new CObjScn0303;
    m_scene.reset(reg);
    ASSERT_EQ(reg->Create(), 1);
    ASSERT_EQ(reg->m_iRefusal, CObjScn0303::REFUSE_FULL);
    reg->m_Year.SetValue(2026);
    reg->m_Month.SetValue(4);
    reg->m_Day.SetValue(1);
    for (int i = 0; i < 5 && reg->m_iState != 80; ++i) Step();
    ASSERT_EQ(reg->m_iState, 80);
    Draw();
    // The notice's three lines are drawn: its panel is brighter where they are than at its end.
    EXPECT_GT(Brightness(66, 182, 380, 226), Brightness(530, 182, 570, 226) + 10.0);
    const std::string diff = golden::Compare(kGoldenDir, "registration_pilot_file_full", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The first page once it has fully appeared: slide, the animated diagram and two captions.
TEST_F(NewPilotPixels, TutorialFirstPage) {
    ASSERT_NO_FATAL_FAILURE(OpenTutorial());
    Draw();
    // The slide and the diagram are lighter than the screen's colour around them.
    EXPECT_GT(Brightness(100, 100, 360, 340), Brightness(600, 300, 640, 390) + 10.0);
    EXPECT_GT(Brightness(420, 70, 570, 215), Brightness(600, 300, 640, 390));
    const std::string diff = golden::Compare(kGoldenDir, "tutorial_page", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// Page 14, the attitude indicator as the cockpit draws it, large on the slide, in two other
// attitudes and where it sits on the panel. Its sky half is blue and its earth half brown.
TEST_F(NewPilotPixels, TutorialAttitudeIndicatorPage) {
    ASSERT_NO_FATAL_FAILURE(OpenTutorial());
    ASSERT_NO_FATAL_FAILURE(TurnTo(13));
    Draw();
    auto channels = [&](uint32_t x, uint32_t y, int* r, int* g, int* b) {
        const uint32_t c = At(x, y);
        *r = static_cast<int>((c >> 16) & 255), *g = static_cast<int>((c >> 8) & 255), *b = static_cast<int>(c & 255);
    };
    int r = 0, g = 0, b = 0;
    // Near the top of the dial: sky; near its bottom: earth.
    channels(150, 175, &r, &g, &b);
    EXPECT_GT(b, r + 60) << "no sky in the attitude indicator";
    channels(140, 300, &r, &g, &b);
    EXPECT_GT(r, b + 20) << "no earth in the attitude indicator";
    const std::string diff = golden::Compare(kGoldenDir, "tutorial_attitude", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// Every page on an instrument frames, on the cockpit screen its second diagram shows, the part
// of the panel the page is about, and nothing else: the frame runs round the part's rectangle
// where the cockpit draws it. The parts follow the pages' narrations: speed, attitude,
// altitude, heading, vertical speed, engine, ILS, and the target airfield (the page of
// "TUT_IP_VOR.WAV": the panel has no VOR dial, and B chooses the airfield it points to).
TEST_F(NewPilotPixels, EachInstrumentPageFramesItsPartWhereTheCockpitDrawsIt) {
    constexpr PanelPart kPageParts[8] = {PANEL_PART_AIRSPEED, PANEL_PART_ATTITUDE, PANEL_PART_ALTIMETER, PANEL_PART_HEADING,
                                         PANEL_PART_VERTICAL_SPEED, PANEL_PART_THRUST, PANEL_PART_ILS, PANEL_PART_TARGET};
    ASSERT_NO_FATAL_FAILURE(OpenTutorial());
    constexpr int gap = worldgen::kHighlightGap, width = worldgen::kHighlightWidth;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << "page " << 13 + i);
        ASSERT_NO_FATAL_FAILURE(TurnTo(12 + i));
        Draw();
        const ScreenBox p = PartOnTheDiagram(kPageParts[i]);
        // The frame's middle line, all round the part.
        const int l = p.left - gap - 1 - (width - 1) / 2, t = p.top - gap - 1 - (width - 1) / 2;
        const int rr = p.right + gap + (width - 1) / 2, bb = p.bottom + gap + (width - 1) / 2;
        int missing = 0;
        for (int x = l; x <= rr; ++x) missing += !Highlight(x, t) + !Highlight(x, bb);
        for (int y = t; y <= bb; ++y) missing += !Highlight(l, y) + !Highlight(rr, y);
        EXPECT_EQ(missing, 0) << "the frame does not run round the part";
        // No other part of the shrunk screen is framed.
        const int sx = 408 + worldgen::kScreenInCellX, sy = 225 + worldgen::kScreenInCellY;
        int elsewhere = 0;
        for (int y = sy; y < sy + 480 / worldgen::kScreenShrink; ++y)
            for (int x = sx; x < sx + 640 / worldgen::kScreenShrink; ++x) {
                const bool band = x >= p.left - gap - width && x < p.right + gap + width && y >= p.top - gap - width &&
                                  y < p.bottom + gap + width;
                if (!band && Highlight(static_cast<uint32_t>(x), static_cast<uint32_t>(y))) ++elsewhere;
            }
        EXPECT_EQ(elsewhere, 0) << "something besides the part is framed";
        // The pages on the two parts the panel has in place of an engine speed dial and a VOR
        // dial, as a player sees them.
        if (kPageParts[i] == PANEL_PART_THRUST || kPageParts[i] == PANEL_PART_TARGET) {
            const std::string diff = golden::Compare(kGoldenDir, kPageParts[i] == PANEL_PART_THRUST ? "tutorial_engine" : "tutorial_target",
                                                     m_px, m_w, m_h);
            EXPECT_TRUE(diff.empty()) << diff;
        }
    }
}
