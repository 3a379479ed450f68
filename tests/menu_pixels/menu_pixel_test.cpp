// The title and a loading screen drawn on the OpenGL device at 640 x 480 from the generated
// pictures, compared with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/loader/load_thread.h"
#include "menus/loading_scene.h"
#include "menus/title_scene.h"
#include "state/game_env.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

class MenuPixels : public GLGameFixture {
protected:
    void SetUp() override { OpenGame("menu pixel test"); }

    // Mean of blue less red over a box.
    double BlueOverRed(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        double sum = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) sum += static_cast<double>(At(x, y) & 255) - ((At(x, y) >> 16) & 255);
        return sum / ((x1 - x0) * (y1 - y0));
    }
};

}  // namespace

// The title's menu: after "press start" was taken, the three items with new game selected and
// the cursor beside it, over the landscape and under the title.
TEST_F(MenuPixels, TitleWithItsThreeItemsAndCursor) {
    auto* title = new CObjScn0103;
    m_scene.reset(title);
    ASSERT_EQ(title->Create(), 1);
    // Without a fader the fades finish at once: the music, the fade-in and 30 steps to
    // "press start", then decide, the blink and 30 steps to the menu.
    for (int i = 0; i < 40 && title->m_iState != 13; ++i) Step();
    ASSERT_EQ(title->m_iState, 13);
    Step({MENU_DECIDE});
    // The press-start line, fully opaque while it blinks, reads over the sky and the sea.
    for (int i = 0; i < 5 && title->m_iState != 16; ++i) Step();
    ASSERT_EQ(title->m_iState, 16);
    Draw();
    EXPECT_GE(TextContrast(197, 287, 246, 26), 120) << "press start";
    for (int i = 0; i < 80 && title->m_iState != 22; ++i) Step();
    ASSERT_EQ(title->m_iState, 22);
    Step();
    Draw();
    // The selected item is lit and the gold cursor stands left of it; the others are dimmer.
    EXPECT_GT(Brightness(283, 262, 358, 285), Brightness(277, 322, 363, 345) + 10.0);
    EXPECT_LT(BlueOverRed(240, 262, 256, 286), BlueOverRed(240, 322, 256, 346) - 40.0);
    // Each item's word stands off its plate.
    EXPECT_GE(TextContrast(283, 260, 75, 27), 120) << "new game";
    EXPECT_GE(TextContrast(277, 320, 86, 27), 120) << "load game";
    EXPECT_GE(TextContrast(277, 380, 86, 27), 120) << "quit";
    const std::string diff = golden::Compare(kGoldenDir, "title_menu", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The loading screen before a lesson flight half-way: eleven of the twenty ring segments (0 to
// 10) and the number of row 11, the icon turned on by five steps.
TEST_F(MenuPixels, LoadingScreenMidWay) {
    g_GameEnv.FlightStat.iFlightKind = 1;
    g_GameEnv.FlightStat.iLessonNo = 3;
    auto* loading = new CObjScn0001(nullptr);
    m_scene.reset(loading);
    ASSERT_EQ(loading->Create(), 1);
    ASSERT_EQ(loading->m_iTotal, 17);
    // Both lists queued (the first of the A36 by day: 3 names), half of them loaded; the
    // screen is waiting for its second list.
    loading->m_iTotal = 20;
    g_iLoadedCount = 10;
    loading->m_iState = 13;
    for (int i = 0; i < 5; ++i) {
        loading->m_iState = 13;
        Step();
    }
    g_iLoadedCount = 0;
    EXPECT_EQ(loading->ShownSegments(), 11);
    EXPECT_EQ(loading->NumberRow(), 11);
    Draw();
    // Segment 0 (right of the ring's centre) is drawn in its strong blue, segment 15 (left of
    // it) is not: the sky or a cloud shows there.
    EXPECT_GT(BlueOverRed(366, 250, 374, 256), 150.0);
    EXPECT_LT(BlueOverRed(266, 248, 274, 254), 120.0);
    const std::string diff = golden::Compare(kGoldenDir, "loading_midway", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}
