// The career's closing scenes run on the real application frame, headless: each scene is put
// in as the main scene, and the test follows the scenes that hold the input, the voices they
// speak, the menu cues and the background flight behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/career_date.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/menus/menu_fixtures.h"
#include "tests/support/new_pilot.h"

using namespace menutest;

namespace {

// With the fader's speed of 8 a fade takes 32 steps and the step of its first call.
constexpr int kFade = 33;

plat::audio::NullStream* Voice() {
    return g_pSoundMan != nullptr ? dynamic_cast<plat::audio::NullStream*>(g_pSoundMan->m_pVoicePlayer) : nullptr;
}

// What happened while the game ran: each voice started, each scene that took the input.
struct SceneRun {
    std::vector<std::string> voices;
    std::vector<int> scenes;
    int steps = 0;
    bool flightBehindAtHandOver = false;  // the background flight still there when a scene began
    bool flightSeen = false;              // the background flight ran behind the first scene
};

class ClosingFlow : public ::testing::Test {
protected:
    void SetUp() override {
        g_GameStat = CGameStat();
        g_GameStat.iLastPassedLesson = 10;
        g_GameEnv.FlightStat.iLessonNo = 10;
        SYSTEMTIME day = {};
        day.wYear = 2026;
        day.wMonth = 3;
        day.wDay = 9;
        PinCareerDateForTests(&day);
        game = &menus.Start();
        EXPECT_GT(StepUntilMain(*game, SCENE_BOOT, 10), 0);
        EXPECT_TRUE(game->EndMainScene());
        // The menu bank the boot screen would have loaded: the stamp's cue is in it.
        g_pSoundMan->LoadSound(kMenuSoundSlot, "Media\\DATA\\QOV_menu.wb");
    }
    void TearDown() override {
        PinCareerDateForTests(nullptr);
        g_GameStat = CGameStat();
    }
    // Puts the scene in as the main object and runs until the scene `until` holds the input.
    SceneRun RunFrom(int scene, int until, int limit) {
        CObj* obj = CreateObject(scene, nullptr);
        EXPECT_NE(obj, nullptr);
        EXPECT_GE(g_pObjMan->AddObjectReq(obj, 1, nullptr, 1), 0);
        SceneRun run;
        int plays = Voice() != nullptr ? Voice()->m_iPlayCount : 0;
        int main = 0;
        for (int n = 1; n <= limit; ++n) {
            if (!game->Step()) break;
            if (Voice() != nullptr && Voice()->m_iPlayCount != plays) {
                plays = Voice()->m_iPlayCount;
                run.voices.push_back(Voice()->m_file);
            }
            if (MainId() == scene && g_pObjMan->FindObject(OBJID_BACKGROUND_FLIGHT) != nullptr) run.flightSeen = true;
            if (MainId() != main) {
                main = MainId();
                run.scenes.push_back(main);
                if (main != scene && g_pObjMan->FindObject(OBJID_BACKGROUND_FLIGHT) != nullptr)
                    run.flightBehindAtHandOver = true;
                if (main == until) {
                    run.steps = n;
                    break;
                }
            }
        }
        return run;
    }

    MenuGame menus;
    GameHarness* game = nullptr;
};

}  // namespace

// The tenth failure's farewell: the background flight, the male instructor's line, 780 frames,
// then the logo; the voice stops with the scene and the flight is gone before the logo starts.
// The pilot's record saves without a fault, so no caution holds the scene.
TEST_F(ClosingFlow, GameOverSpeaksAndReturnsToTheLogo) {
    const NewPilotSaved saved = MakeNewTestPilot();
    ASSERT_TRUE(saved.pilotFile && saved.slots);
    const SceneRun run = RunFrom(SCENE_GAME_OVER, SCENE_LOGO, 3000);
    EXPECT_EQ(run.scenes, (std::vector<int>{SCENE_GAME_OVER, SCENE_LOGO}));
    EXPECT_EQ(run.voices, (std::vector<std::string>{"Media\\DATA\\M_GMO_B.wav"}));
    // The step that puts the scene in, states 0 and 1 with the fade-in, 10, 781 counted frames,
    // the fade-out, 92 and the hand-over.
    EXPECT_EQ(run.steps, 1 + 1 + kFade + 1 + 781 + kFade + 1 + 1);
    EXPECT_TRUE(run.flightSeen);
    EXPECT_FALSE(run.flightBehindAtHandOver);
    ASSERT_NE(Voice(), nullptr);
    EXPECT_FALSE(Voice()->m_bPlaying);
}

TEST_F(ClosingFlow, LicenceSpeaksTwiceAroundTheStampThenTheMainMenu) {
    struct Case {
        int lastPassed;
        std::vector<std::string> voices;
    };
    const Case cases[] = {
        {10, {"Media\\DATA\\M_TEST_END_1.wav", "Media\\DATA\\M_TEST_END_2.wav"}},
        {15, {"Media\\DATA\\M_TEST_END_3.wav", "Media\\DATA\\M_TEST_END_4.wav"}},
    };
    for (const Case& c : cases) {
        g_GameStat.iLastPassedLesson = c.lastPassed;
        const int stamps = CuePlays(0, 3);
        const SceneRun run = RunFrom(SCENE_LICENCE, SCENE_MAIN_MENU, 3000);
        EXPECT_EQ(run.scenes, (std::vector<int>{SCENE_LICENCE, SCENE_MAIN_MENU})) << c.lastPassed;
        EXPECT_EQ(run.voices, c.voices);
        EXPECT_EQ(CuePlays(0, 3), stamps + 1) << "the stamp's cue";
    }
}

// The completed career: the spoken scene over the background flight, the ending certificate
// with its two lines and the stamp, the closing picture for 480 frames, then the main menu.
TEST_F(ClosingFlow, CompletionRunsThroughTheEndingToTheMainMenu) {
    const SceneRun run = RunFrom(SCENE_ALL_LESSONS_DONE, SCENE_MAIN_MENU, 5000);
    EXPECT_EQ(run.scenes,
              (std::vector<int>{SCENE_ALL_LESSONS_DONE, SCENE_ENDING, SCENE_CLOSING, SCENE_MAIN_MENU}));
    EXPECT_EQ(run.voices, (std::vector<std::string>{"Media\\DATA\\M_ALLEND.wav", "Media\\DATA\\END_1.wav",
                                                    "Media\\DATA\\END_2.wav"}));
    EXPECT_TRUE(run.flightSeen);
    EXPECT_FALSE(run.flightBehindAtHandOver);
    EXPECT_EQ(CuePlays(0, 3), 1);
}

TEST_F(ClosingFlow, BonusAnnouncementReturnsToTheMainMenu) {
    const SceneRun run = RunFrom(SCENE_BONUS, SCENE_MAIN_MENU, 3000);
    EXPECT_EQ(run.scenes, (std::vector<int>{SCENE_BONUS, SCENE_MAIN_MENU}));
    EXPECT_EQ(run.voices, (std::vector<std::string>{"Media\\DATA\\M_B777.wav"}));
    EXPECT_TRUE(run.flightSeen);
    EXPECT_FALSE(run.flightBehindAtHandOver);
}
