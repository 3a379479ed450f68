// The free-flight screens driven by the keys alone: a pilot sets up a free flight and flies it,
// the screen after a free flight plays it again and keeps its replay, and a lesson starts the
// way the briefing starts one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>
#include <fstream>
#include <functional>
#include <string>

#include "engine/obj/factory.h"
#include "engine/util/random.h"
#include "flightscene/scene_flight.h"
#include "menu_fixtures.h"
#include "menus/after_flight_scene.h"
#include "menus/flight_start.h"
#include "menus/free_flight_scene.h"
#include "menus/menu_objects.h"
#include "platform/input/dik.h"
#include "state/game_env.h"
#include "state/game_stat.h"

using namespace menutest;

namespace {

// Stands where the boot scene is: loads the menu sounds and, on its first step, does what the
// test asks (changes to a screen, or starts a flight as another screen would).
class TestStarter : public CObjScene {
public:
    static std::function<void(CObjScene&)> s_action;
    explicit TestStarter(void* = nullptr) {}
    int Create() override {
        CObjScene::Create();
        if (g_pSoundMan != nullptr) g_pSoundMan->LoadSound(kMenuSoundSlot, "Media\\DATA\\QOV_menu.wb");
        return 1;
    }
    int UpdateProc() override {
        if (m_iState == 0) {
            m_iState = 1;
            s_action(*this);
        }
        return 1;
    }
};
std::function<void(CObjScene&)> TestStarter::s_action;

template <class Scene>
Scene* Main() {
    return g_pObjMan != nullptr ? dynamic_cast<Scene*>(g_pObjMan->GetMainObject()) : nullptr;
}

// Steps until the screen of the type takes its commands (state 11).
template <class Scene>
Scene* UntilReady(GameHarness& game) {
    for (int i = 0; i < 400; ++i) {
        if (Scene* s = Main<Scene>(); s != nullptr && s->m_iState == 11) return s;
        if (!game.Step()) return nullptr;
    }
    return nullptr;
}

// The game in a program folder of its own whose data folder is the generated world of the
// build (read only) and whose save folder is empty: for the flights that must really fly.
class WorldGame {
public:
    WorldGame() {
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        di::scripted::Reset();
        std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-freeflight-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        std::filesystem::create_directories(m_dir / "Media" / "SAVE");
        std::filesystem::create_directory_symlink(std::filesystem::path(TORVANE_BIN).parent_path() / "Media" / "DATA",
                                                  m_dir / "Media" / "DATA");
        plat::SetProgramDir(m_dir.string() + "/");
    }
    ~WorldGame() {
        m_game.reset();
        plat::SetProgramDir("");
        di::scripted::Reset();
        plat::audio::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    GameHarness& Start(const std::function<void()>& before) {
        m_game = std::make_unique<GameHarness>();
        before();
        m_game->Start();
        return *m_game;
    }
    std::filesystem::path SaveDir() const { return m_dir / "Media" / "SAVE"; }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<GameHarness> m_game;
};

// Pauses the flight (P, as often as it takes the flight to be flying) and leaves it (N).
bool PauseAndLeave(GameHarness& game) {
    for (int i = 0; i < 300 && g_GameEnv.bPause == 0; ++i) Tap(game, di::DIK_P);
    if (g_GameEnv.bPause == 0) return false;
    Tap(game, di::DIK_N);
    return true;
}

class FreeFlightFlow : public testing::Test {
protected:
    void SetUp() override {
        g_GameStat.Init();
        g_GameEnv.SetDefaults();
        g_GameEnv.FlightStat = CFlightStat();
    }
    void TearDown() override {
        WaitForLoaders();
        TestStarter::s_action = nullptr;
        RegisterMenuObjects();
        g_GameStat.Init();
    }
    GameHarness& Start(std::function<void(CObjScene&)> action) {
        TestStarter::s_action = std::move(action);
        return m_menus.Start([] { RegisterObjectClass(SCENE_BOOT, &MakeObject<TestStarter>); });
    }
    static void OpenScreen(CObjScene& s, int id) { s.ChangeScene(id, nullptr); }

    MenuGame m_menus;
};

// The fixture pilot: airfields 0 and 2, the Bonanza, the Seneca and its EX, day and night, all
// the music, and free flights that end at once.
void FixturePilot() {
    CGameStat& gs = g_GameStat;
    for (int& o : gs.bLocationOpen) o = 0;
    for (int& o : gs.bPlaneOpen) o = 0;
    for (int& o : gs.bTimeOpen) o = 0;
    gs.bLocationOpen[0] = gs.bLocationOpen[2] = 1;
    gs.bPlaneOpen[0] = gs.bPlaneOpen[1] = gs.bPlaneOpen[7] = 1;
    gs.bTimeOpen[1] = gs.bTimeOpen[3] = 1;
    for (int& o : gs.bBgmOpen) o = 1;
    gs.iFreeFlightMin = 0;
}

}  // namespace

TEST_F(FreeFlightFlow, ANightFlightAtAirfieldTwoInTheSenecaExFliesAsChosen) {
    FixturePilot();
    WorldGame world;
    TestStarter::s_action = [](CObjScene& s) { OpenScreen(s, SCENE_FREE_FLIGHT); };
    GameHarness& game = world.Start([] { RegisterObjectClass(SCENE_BOOT, &MakeObject<TestStarter>); });
    CObjScn0701* setup = UntilReady<CObjScn0701>(game);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(g_CurrentSceneId, SCENE_FREE_FLIGHT);
    const int level = setup->m_iCloudLevel;
    // Airfield 2 (1 is closed), the Seneca and its EX, night (2 is closed), the last music.
    Tap(game, di::DIK_RIGHT);
    Tap(game, di::DIK_DOWN);
    Tap(game, di::DIK_RIGHT);
    Tap(game, di::DIK_9);
    Tap(game, di::DIK_DOWN);
    Tap(game, di::DIK_RIGHT);
    Tap(game, di::DIK_DOWN);
    Tap(game, di::DIK_LEFT);
    EXPECT_EQ(setup->m_iLocation, 2);
    EXPECT_EQ(setup->m_iPlaneKind, 1);
    EXPECT_EQ(setup->m_iVariant, 7);
    EXPECT_EQ(setup->m_iTimeOfDay, 3);
    EXPECT_EQ(setup->m_iWeather, 6);
    EXPECT_EQ(setup->m_Mark[CObjScn0701::MARK_EX].m_bVisible, 1);
    EXPECT_EQ(setup->m_AirfieldPlate[2].m_bVisible, 1);
    EXPECT_EQ(setup->m_AirfieldPlate[0].m_bVisible, 0);
    EXPECT_EQ(CuePlays(kMenuSoundSlot, CUE_STEP), 4);
    EXPECT_EQ(CuePlays(kMenuSoundSlot, CUE_CURSOR), 3);
    EXPECT_EQ(CuePlays(kMenuSoundSlot, CUE_VALUE), 1);
    Tap(game, di::DIK_RETURN);
    EXPECT_EQ(setup->m_bConfirm, 1);
    Tap(game, di::DIK_RETURN);
    EXPECT_EQ(CuePlays(kMenuSoundSlot, CUE_DECIDE), 2);

    // Through the loading screen into the flight scene.
    ASSERT_TRUE(StepUntilMainWaiting(game, OBJID_FLIGHT_SCENE));
    const CFlightStat& fs = g_GameEnv.FlightStat;
    EXPECT_EQ(fs.iLocation, 2);
    EXPECT_EQ(fs.iPlaneType, 7);
    EXPECT_EQ(fs.iTimeOfDay, 3);
    EXPECT_EQ(fs.iBgmNo, 12);
    EXPECT_EQ(fs.iPlayMode, 2);
    EXPECT_EQ(fs.iFlightKind, 2);
    EXPECT_EQ(fs.iReturnScene, 0);
    EXPECT_EQ(fs.iCloudLevel, level);
    float direction = 0.0f, speed = 0.0f;
    CObjScn0701::WindOf(level, &direction, &speed);
    EXPECT_EQ(fs.fWindDir, direction);
    EXPECT_EQ(fs.fWindSpeed, speed);
    ASSERT_NE(g_pSceneFlight, nullptr);
    EXPECT_EQ(g_pSceneFlight->m_iPlayMode, 2);
    EXPECT_EQ(g_pSceneFlight->m_iReturnScene, 0);
    // With no time allowed the flight ends at once, for the results path.
    EXPECT_TRUE(StepUntilMainWaiting(game, 44));
    game.Close();
}

TEST_F(FreeFlightFlow, APilotWithNothingOpenStillStartsAFlight) {
    CGameStat& gs = g_GameStat;
    for (int& o : gs.bLocationOpen) o = 0;
    for (int& o : gs.bPlaneOpen) o = 0;
    for (int& o : gs.bTimeOpen) o = 0;
    for (int& o : gs.bBgmOpen) o = 0;
    GameHarness& game = Start([](CObjScene& s) { OpenScreen(s, SCENE_FREE_FLIGHT); });
    CObjScn0701* setup = UntilReady<CObjScn0701>(game);
    ASSERT_NE(setup, nullptr);
    for (int row = 0; row < CObjScn0701::kRows; ++row) {
        Tap(game, di::DIK_RIGHT);
        Tap(game, di::DIK_LEFT);
        Tap(game, di::DIK_9);
        Tap(game, di::DIK_DOWN);
    }
    // Every step still ran its commands and the values stayed where they were.
    EXPECT_EQ(CuePlays(kMenuSoundSlot, CUE_STEP), 8);
    EXPECT_EQ(setup->m_iLocation, 0);
    EXPECT_EQ(setup->m_iPlaneKind, 0);
    EXPECT_EQ(setup->m_iVariant, 0);
    EXPECT_EQ(setup->m_iTimeOfDay, 1);
    EXPECT_EQ(setup->m_iWeather, 0);
    Tap(game, di::DIK_RETURN);
    Tap(game, di::DIK_RETURN);
    EXPECT_GT(StepUntilMain(game, SCENE_LOADING_FLIGHT, 200), 0);
    EXPECT_EQ(g_GameEnv.FlightStat.iBgmNo, 5);
    game.Close();
}

// A row starts on its first open entry; decide then cancel keeps the screen and what was set;
// cancel with the window closed goes back to the main menu with the flight settings untouched.
TEST_F(FreeFlightFlow, CancelClosesTheWindowThenLeavesForTheMainMenu) {
    CGameStat& gs = g_GameStat;
    gs.bLocationOpen[0] = 0;
    gs.bLocationOpen[3] = 1;
    gs.bTimeOpen[1] = 0;
    gs.bTimeOpen[2] = 1;
    GameHarness& game = Start([](CObjScene& s) { OpenScreen(s, SCENE_FREE_FLIGHT); });
    CObjScn0701* setup = UntilReady<CObjScn0701>(game);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->m_iLocation, 3);
    EXPECT_EQ(setup->m_iTimeOfDay, 2);
    EXPECT_EQ(setup->m_AirfieldPlate[3].m_bVisible, 1);
    g_GameEnv.FlightStat.iLocation = 4;
    g_GameEnv.FlightStat.iPlaneType = 9;
    g_GameEnv.FlightStat.iPlayMode = 5;
    Tap(game, di::DIK_RETURN);
    EXPECT_EQ(setup->m_bConfirm, 1);
    // The rows do not move while the window is open.
    Tap(game, di::DIK_DOWN);
    EXPECT_EQ(setup->m_iRow, 0);
    Tap(game, di::DIK_N);
    EXPECT_EQ(setup->m_bConfirm, 0);
    game.Step();
    EXPECT_EQ(Main<CObjScn0701>(), setup);
    EXPECT_EQ(setup->m_iState, 11);
    Tap(game, di::DIK_N);
    EXPECT_EQ(CuePlays(kMenuSoundSlot, CUE_CANCEL), 2);
    EXPECT_GT(StepUntilMain(game, SCENE_MAIN_MENU, 200), 0);
    EXPECT_EQ(g_GameEnv.FlightStat.iLocation, 4);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlaneType, 9);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlayMode, 5);
    game.Close();
}

TEST_F(FreeFlightFlow, AfterAFreeFlightTheReplayPlaysAndIsSavedUnderThePilotsName) {
    g_GameStat.iPlayerSlot = 7;
    const char16_t name[] = u"ACE";
    std::copy(std::begin(name), std::end(name), g_GameStat.wszPilotName);
    g_GameStat.iFreeFlightMin = 1;
    g_GameStat.iDayMinutes[1] = 125;
    WorldGame world;
    TestStarter::s_action = [](CObjScene& s) {
        CFlightStat& fs = g_GameEnv.FlightStat;
        fs.SetPlayMode(2);
        fs.SetFlightKind(2);
        fs.iLocation = 0;
        fs.iPlaneType = 0;
        fs.iTimeOfDay = 1;
        fs.iReturnScene = SCENE_AFTER_FREE_FLIGHT;
        StartFlightThroughLoading(s, 2, SCENE_AFTER_FREE_FLIGHT);
    };
    GameHarness& game = world.Start([] { RegisterObjectClass(SCENE_BOOT, &MakeObject<TestStarter>); });
    ASSERT_TRUE(StepUntilMainWaiting(game, OBJID_FLIGHT_SCENE));
    for (int i = 0; i < 100; ++i) game.Step();
    ASSERT_TRUE(PauseAndLeave(game));
    ASSERT_TRUE(StepUntilMainWaiting(game, SCENE_AFTER_FREE_FLIGHT));
    CObjScn0703* after = UntilReady<CObjScn0703>(game);
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after->m_pTable, nullptr);
    EXPECT_EQ(after->m_pTable->Time(1, 0).m_iValue, 2);
    EXPECT_EQ(after->m_pTable->Time(1, 1).m_iValue, 5);

    // Watched twice: each time a replay, and back here.
    for (int watch = 0; watch < 2; ++watch) {
        SCOPED_TRACE(watch);
        Tap(game, di::DIK_Q);
        ASSERT_TRUE(StepUntilMainWaiting(game, OBJID_FLIGHT_SCENE));
        ASSERT_NE(g_pSceneFlight, nullptr);
        EXPECT_EQ(g_pSceneFlight->m_iPlayMode, 4);
        EXPECT_EQ(g_pSceneFlight->m_iReturnScene, SCENE_AFTER_FREE_FLIGHT);
        EXPECT_EQ(g_GameEnv.FlightStat.iPlayMode, 4);
        for (int i = 0; i < 50; ++i) game.Step();
        ASSERT_TRUE(PauseAndLeave(game));
        ASSERT_TRUE(StepUntilMainWaiting(game, SCENE_AFTER_FREE_FLIGHT));
        after = UntilReady<CObjScn0703>(game);
        ASSERT_NE(after, nullptr);
    }
    EXPECT_TRUE(std::filesystem::is_empty(world.SaveDir()));

    // Decide asks; yes keeps the replay under the pilot's slot, number and name.
    Tap(game, di::DIK_RETURN);
    EXPECT_EQ(after->m_bAskSave, 1);
    Tap(game, di::DIK_RETURN);
    EXPECT_TRUE(plat::FileExists(".\\Media\\Save\\REPLAY07_01_ACE.sav"));
    EXPECT_EQ(after->m_bSaveFailed, 0);
    EXPECT_GT(StepUntilMain(game, SCENE_MAIN_MENU, 200), 0);
    game.Close();
}

TEST_F(FreeFlightFlow, AReplayThatCannotBeKeptIsToldAndNoLeavesWithoutOne) {
    g_GameStat.iPlayerSlot = 3;
    const char16_t name[] = u"A/B";
    std::copy(std::begin(name), std::end(name), g_GameStat.wszPilotName);
    struct Case {
        const char* what;
        bool storeFull;
        int answer;  // the key answering the question
    };
    for (const Case& c : {Case{"no", false, di::DIK_N}, Case{"yes with all 99 numbers taken", true, di::DIK_RETURN}}) {
        SCOPED_TRACE(c.what);
        MenuGame menus;
        const std::filesystem::path save = menus.Data().parent_path() / "SAVE";
        if (c.storeFull)
            for (int n = 1; n <= 99; ++n) {
                char file[64];
                std::snprintf(file, sizeof file, "REPLAY03_%02d_A_B.sav", n);
                std::ofstream(save / file) << "x";
            }
        // Only replays count: the main menu the screen leaves for saves the pilot's record.
        const auto replays = [&save] {
            size_t n = 0;
            for (const auto& e : std::filesystem::directory_iterator(save))
                if (e.path().filename().string().rfind("REPLAY", 0) == 0) ++n;
            return n;
        };
        const size_t before = replays();
        TestStarter::s_action = [](CObjScene& s) { s.ChangeScene(SCENE_AFTER_FREE_FLIGHT, nullptr); };
        GameHarness& game = menus.Start([] { RegisterObjectClass(SCENE_BOOT, &MakeObject<TestStarter>); });
        CObjScn0703* after = UntilReady<CObjScn0703>(game);
        ASSERT_NE(after, nullptr);
        Tap(game, di::DIK_RETURN);
        ASSERT_EQ(after->m_bAskSave, 1);
        Tap(game, c.answer);
        if (c.storeFull) {
            // The failed-save caution says why and stays until the player answers it.
            EXPECT_EQ(after->m_bSaveFailed, 1);
            ASSERT_NE(after->m_SaveFailed.pWindow, nullptr);
            EXPECT_EQ(after->m_SaveFailed.pWindow->bVisible, 1);
            EXPECT_EQ(after->m_SaveFailed.Reason(), plat::SaveFailure::NoFreeName);
            for (int i = 0; i < 10; ++i) game.Step();
            EXPECT_EQ(Main<CObjScn0703>(), after);
            EXPECT_EQ(after->m_iState, 24);
            Tap(game, di::DIK_RETURN);
            EXPECT_EQ(after->m_bSaveFailed, 0);
        }
        EXPECT_GT(StepUntilMain(game, SCENE_MAIN_MENU, 200), 0);
        EXPECT_EQ(replays(), before);
        game.Close();
    }
}

// The way the briefing will start a lesson: the lesson's aircraft, the start mode, the results
// path, through the loading screen; the flight scene makes the lesson.
TEST_F(FreeFlightFlow, ALessonStartsThroughTheLoadingScreenAsTheBriefingStartsIt) {
    GameHarness& game = Start([](CObjScene& s) {
        g_GameEnv.iStartMode = 1;
        CFlightStat& fs = g_GameEnv.FlightStat;
        fs.iLessonNo = 1;
        fs.SetFlightKind(1);
        const int type = g_GameStat.LessonTable[1].iPlaneType;
        fs.iReturnScene = 0;
        fs.iPlaneType = type;
        fs.SetPlayMode(g_GameEnv.iStartMode);
        StartFlightThroughLoading(s, g_GameEnv.iStartMode, 0);
    });
    EXPECT_GT(StepUntilMain(game, SCENE_LOADING_FLIGHT, 20), 0);
    ASSERT_TRUE(StepUntilMainWaiting(game, OBJID_FLIGHT_SCENE));
    ASSERT_NE(g_pSceneFlight, nullptr);
    EXPECT_EQ(g_pSceneFlight->m_iPlayMode, 1);
    EXPECT_EQ(g_pSceneFlight->m_iReturnScene, 0);
    for (int i = 0; i < 5 && g_pSceneFlight->m_pScenario == nullptr; ++i) game.Step();
    EXPECT_NE(g_pSceneFlight->m_pScenario, nullptr);
    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 1);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlaneType, g_GameStat.LessonTable[1].iPlaneType);
    game.Close();
}
