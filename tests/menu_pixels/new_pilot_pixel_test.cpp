// A new pilot's screens drawn on the OpenGL device at 640 x 480 from the generated pictures,
// compared with golden pictures: the registration card with a name typed, and the tutorial's
// first page and its attitude-indicator page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "menus/registration_scene.h"
#include "menus/tutorial.h"
#include "menus/tutorial_scenes.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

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
};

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

// Page 14, the attitude indicator: the slide shows it large, banked and pitched, the two
// diagrams two other attitudes and where it sits on the panel. Its sky half is blue and its
// earth half brown, as an attitude indicator is.
TEST_F(NewPilotPixels, TutorialAttitudeIndicatorPage) {
    ASSERT_NO_FATAL_FAILURE(OpenTutorial());
    for (int p = 0; p < 13; ++p) Step({MENU_RIGHT});
    ASSERT_EQ(g_Tutorial->iPage, 13);
    for (int i = 0; i < 40; ++i) Step();
    ASSERT_EQ(g_Tutorial->iAppear, 0);
    Draw();
    auto channels = [&](uint32_t x, uint32_t y, int* r, int* g, int* b) {
        const uint32_t c = At(x, y);
        *r = static_cast<int>((c >> 16) & 255), *g = static_cast<int>((c >> 8) & 255), *b = static_cast<int>(c & 255);
    };
    int r = 0, g = 0, b = 0;
    // Above the horizon near the top of the dial: sky; near its bottom: earth.
    channels(160, 200, &r, &g, &b);
    EXPECT_GT(b, r + 60) << "no sky in the attitude indicator";
    channels(235, 340, &r, &g, &b);
    EXPECT_GT(r, b + 40) << "no earth in the attitude indicator";
    const std::string diff = golden::Compare(kGoldenDir, "tutorial_attitude", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}
