// The free-flight screens drawn on the OpenGL device at 640 x 480 from the generated pictures,
// compared with golden pictures: the set-up with its confirm window, and the screen after a free
// flight with the pilot's record and the save question.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/util/random.h"
#include "menus/after_flight_scene.h"
#include "menus/free_flight_scene.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

class FreeFlightPixels : public GLGameFixture {
protected:
    void SetUp() override {
        OpenGame("free flight pixel test");
        if (!m_skip.empty()) return;
        g_GameStat.Init();
    }
    void TearDown() override {
        GLGameFixture::TearDown();
        g_GameStat.Init();
    }
};

}  // namespace

// Airfield 2, the Seneca EX at night with the fourth music, a 15-minute limit, the weather of
// the day drawn from a fixed seed, and the confirm window open.
TEST_F(FreeFlightPixels, SetUpWithTheConfirmWindow) {
    CGameStat& gs = g_GameStat;
    gs.bLocationOpen[2] = 1;
    gs.bPlaneOpen[1] = gs.bPlaneOpen[7] = 1;
    gs.bTimeOpen[3] = 1;
    gs.iFreeFlightMin = 15;
    GameSrand(20261214);
    auto* setup = new CObjScn0701;
    m_scene.reset(setup);
    ASSERT_EQ(setup->Create(), 1);
    for (int i = 0; i < 5 && setup->m_iState != 11; ++i) Step();
    ASSERT_EQ(setup->m_iState, 11);
    Step({MENU_RIGHT});
    Step({MENU_DOWN});
    Step({MENU_RIGHT});
    Step({MENU_KEY9});
    Step({MENU_DOWN});
    Step({MENU_RIGHT});
    Step({MENU_DOWN});
    Step({MENU_RIGHT, MENU_RIGHT});
    Step({MENU_RIGHT});
    for (int i = 0; i < 4; ++i) Step();
    ASSERT_EQ(setup->m_iLocation, 2);
    ASSERT_EQ(setup->m_iVariant, 7);
    ASSERT_EQ(setup->m_iTimeOfDay, 3);
    ASSERT_EQ(setup->m_iWeather, 3);
    Draw();
    const double openPicture = Brightness(80, 60, 300, 120);
    Step({MENU_DECIDE});
    ASSERT_EQ(setup->m_bConfirm, 1);
    Draw();
    // The veil darkens the picture outside the window; the window's fill is not veiled.
    EXPECT_LT(Brightness(80, 60, 150, 120), openPicture - 10.0);
    EXPECT_GT(Brightness(170, 200, 470, 225), Brightness(0, 300, 60, 420));
    const std::string diff = golden::Compare(kGoldenDir, "free_flight_setup_confirm", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The pilot's record with day and night time in three groups, then the save question.
TEST_F(FreeFlightPixels, AfterAFreeFlightTheRecordAndTheSaveQuestion) {
    CGameStat& gs = g_GameStat;
    gs.iDayMinutes[0] = 125;
    gs.iNightMinutes[0] = 70;
    gs.iDayMinutes[1] = 2400;
    gs.iNightMinutes[2] = 59;
    gs.iTotalTakeoffs = 31;
    gs.iTotalLandings = 29;
    gs.iTotalCrashes = 2;
    auto* after = new CObjScn0703;
    m_scene.reset(after);
    ASSERT_EQ(after->Create(), 1);
    for (int i = 0; i < 5 && after->m_iState != 11; ++i) Step();
    ASSERT_EQ(after->m_iState, 11);
    Draw();
    const double table = Brightness(100, 120, 540, 380);
    // The table's pale fill against the wall.
    EXPECT_GT(table, Brightness(0, 0, 60, 480) + 40.0);
    Step({MENU_DECIDE});
    Step();
    ASSERT_EQ(after->m_bAskSave, 1);
    Draw();
    EXPECT_LT(Brightness(100, 330, 540, 380), table - 20.0);
    const std::string diff = golden::Compare(kGoldenDir, "after_free_flight_question", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// A rainy day and a day of heavy rain (the levels from 8, on which the flight rains): the sky
// report says rain, then heavy rain, beside the wind's direction and speed.
TEST_F(FreeFlightPixels, TheDaysRainIsReportedAsRain) {
    struct Case {
        int level;
        const char* golden;
    };
    for (const Case& c : {Case{9, "free_flight_setup_rain"}, Case{11, "free_flight_setup_heavy_rain"}}) {
        SCOPED_TRACE(c.golden);
        // The first seed whose draw gives the level: the screen draws the same when it opens.
        int seed = 1;
        for (;; ++seed) {
            GameSrand(static_cast<uint32_t>(seed));
            if (CObjScn0701::DrawCloudLevel() == c.level) break;
            ASSERT_LT(seed, 100000) << "no seed draws level " << c.level;
        }
        GameSrand(static_cast<uint32_t>(seed));
        auto* setup = new CObjScn0701;
        m_scene.reset(setup);
        ASSERT_EQ(setup->Create(), 1);
        ASSERT_EQ(setup->m_iCloudLevel, c.level);
        for (int i = 0; i < 5 && setup->m_iState != 11; ++i) Step();
        ASSERT_EQ(setup->m_iState, 11);
        Draw();
        const std::string diff = golden::Compare(kGoldenDir, c.golden, m_px, m_w, m_h);
        EXPECT_TRUE(diff.empty()) << diff;
    }
}
