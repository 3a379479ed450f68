// The game from its start with no keys, and the title's choices, run headless on the real
// application frame: the scene each step hands the input to, the menu sounds and the music.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/loader/load_thread.h"
#include "flightscene/scene_flight.h"
#include "menus/flight_start.h"
#include "menus/loading_scene.h"
#include "menus/menu_objects.h"
#include "menus/title_scene.h"
#include "menu_fixtures.h"
#include "platform/input/dik.h"
#include "platform/sys/debug_output.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/replay_data.h"

using namespace menutest;

namespace {

// With the fader's speed of 8 a fade takes 32 steps and the step of its first call.
constexpr int kFade = 33;
// The boot screen: holds of 150, 150, 120, 420 and 150 steps, six fades and seven states
// that each take one step (0, 1, 12, 22, 31, 32 and the hand-over).
constexpr int kBootSteps = 150 + 150 + 120 + 420 + 150 + 6 * kFade + 7;
// The logo screen with its loader already done: states 0, 1, 10 and the wait (13), states 90
// and 91, the fade-in, the hold of 220, the fade-out, hiding the logo and the hand-over.
constexpr int kLogoSteps = 4 + 2 + kFade + 220 + kFade + 2;
// The title: music and fade-in, 30 steps to "press start", the pulse's first step, then the
// 1201st idle step leads to the fade-out and the demo.
constexpr int kTitleToPressStart = 1 + kFade + 30;
constexpr int kTitleToDemo = kTitleToPressStart + 1 + 1201 + kFade + 1;

// Runs from start-up to the title; the steps each scene held the input.
struct Sequence {
    int boot = -1, logo = -1;
};

Sequence RunToTitle(GameHarness& game) {
    Sequence s;
    EXPECT_GT(StepUntilMain(game, SCENE_BOOT, 10), 0);
    s.boot = StepUntilMain(game, SCENE_LOGO, 2000);
    // The steps below are those of a logo screen whose loader has finished.
    WaitForBootLoader();
    s.logo = StepUntilMain(game, SCENE_TITLE, 2000);
    return s;
}

}  // namespace

TEST(SceneFlow, StartUpRunsBootLogoAndTitleThenNewGameLeadsToItsLoadingScreen) {
    MenuGame menus;
    g_GameStat.fVolume[0] = 0.3f;
    GameHarness& game = menus.Start();
    const Sequence s = RunToTitle(game);
    EXPECT_EQ(s.boot, kBootSteps);
    EXPECT_EQ(s.logo, kLogoSteps);
    EXPECT_EQ(g_CurrentSceneId, SCENE_TITLE);
    EXPECT_EQ(g_PrevSceneId, SCENE_LOGO);
    // The boot screen's loader is gone, the menu bank is in slot 0, the options are reset.
    EXPECT_EQ(g_pLoadThread, nullptr);
    ASSERT_NE(SlotBank(0), nullptr);
    EXPECT_NE(SlotBank(0)->m_path.find("QOV_menu.wb"), std::string::npos);
    EXPECT_EQ(g_GameStat.fVolume[0], 1.0f);
    EXPECT_EQ(g_pSoundMan->GetMusicVolume(), 1.0f);
    EXPECT_EQ(g_GameStat.bVibration, 1);

    // The title's music starts in its first step.
    ASSERT_TRUE(game.Step());
    ASSERT_NE(Music(), nullptr);
    EXPECT_NE(Music()->m_file.find("001_BGM.sa"), std::string::npos);
    EXPECT_TRUE(Music()->m_bPlaying);

    // Return during the fade-in does nothing.
    Tap(game, di::DIK_RETURN);
    EXPECT_EQ(CuePlays(0, CUE_DECIDE), 0);
    for (int i = 0; i < kTitleToPressStart + 2; ++i) game.Step();
    // Return at "press start", then at the menu (new game is the first item).
    Tap(game, di::DIK_RETURN);
    EXPECT_EQ(CuePlays(0, CUE_DECIDE), 1);
    for (int i = 0; i < 3 * 9 + 1 + 30 + 2; ++i) game.Step();
    Tap(game, di::DIK_RETURN);
    EXPECT_EQ(CuePlays(0, CUE_DECIDE), 2);
    EXPECT_GT(StepUntilMain(game, SCENE_LOADING_PROLOGUE, 200), 0);
    EXPECT_EQ(g_PrevSceneId, SCENE_TITLE);
    // New game stops the music; the loading screen leads to the prologue.
    EXPECT_FALSE(Music()->m_bPlaying);
    EXPECT_TRUE(StepUntilMainWaiting(game, SCENE_PROLOGUE));
}

TEST(SceneFlow, LoadGameKeepsTheMusicPlayingAndCursorMovesClick) {
    MenuGame menus;
    GameHarness& game = menus.Start();
    RunToTitle(game);
    for (int i = 0; i < kTitleToPressStart + 3; ++i) game.Step();
    Tap(game, di::DIK_RETURN);
    for (int i = 0; i < 3 * 9 + 1 + 30 + 2; ++i) game.Step();
    // Up on the first item still clicks; Down moves to load game.
    Tap(game, di::DIK_UP);
    Tap(game, di::DIK_DOWN);
    EXPECT_EQ(CuePlays(0, CUE_CURSOR), 2);
    for (int i = 0; i < 6; ++i) game.Step();
    Tap(game, di::DIK_RETURN);
    EXPECT_EQ(CuePlays(0, CUE_DECIDE), 2);
    EXPECT_GT(StepUntilMain(game, SCENE_LOAD_GAME, 5 * 9 + 5 + kFade + 10), 0);
    EXPECT_EQ(g_PrevSceneId, SCENE_TITLE);
    EXPECT_TRUE(Music()->m_bPlaying);
}

namespace {

// Changes to a scene id no class is registered under, once.
class LostScene : public CObjScene {
public:
    explicit LostScene(void* = nullptr) {}
    int UpdateProc() override {
        ++m_iSteps;
        if (m_iState == 5) {
            ++m_iCalls;
            m_iResult = ChangeScene(777, nullptr);
            m_iStateAfter = m_iState;
        } else {
            ++m_iState;
        }
        return 1;
    }
    int m_iSteps = 0;
    int m_iCalls = 0;
    int m_iResult = -1;
    int m_iStateAfter = -1;
};

}  // namespace

int CountLines(const plat::DebugCapture& log, const std::string& needle) {
    int n = 0;
    for (const std::string& t : log.Texts()) n += t.find(needle) != std::string::npos ? 1 : 0;
    return n;
}

TEST(SceneFlow, SceneThatCannotBeMadeKeepsTheCurrentOne) {
    MenuGame menus;
    GameHarness& game = menus.Start([] { RegisterObjectClass(SCENE_BOOT, &MakeObject<LostScene>); });
    ASSERT_GT(StepUntilMain(game, SCENE_BOOT, 10), 0);
    auto* scene = dynamic_cast<LostScene*>(g_pObjMan->GetMainObject());
    ASSERT_NE(scene, nullptr);
    const int prev = g_PrevSceneId;
    plat::DebugCapture log;
    for (int i = 0; i < 10; ++i) game.Step();
    // The scene stays the input focus in the state it was in, trying again every step; the
    // log says so once.
    EXPECT_EQ(scene->m_iResult, 0);
    EXPECT_EQ(g_pObjMan->GetMainObject(), scene);
    EXPECT_EQ(g_NextSceneId, 777);
    EXPECT_EQ(scene->m_iStateAfter, 5);
    EXPECT_GE(scene->m_iCalls, 5);
    EXPECT_EQ(scene->m_iCalls, scene->m_iSteps - 5) << "states 0 to 4 take one step each, then a call every step";
    EXPECT_EQ(g_PrevSceneId, prev);
    EXPECT_EQ(CountLines(log, "scene 777 could not be made"), 1) << log.All();
    game.Close();
    RegisterMenuObjects();
}

namespace {

// Takes an entry of the object table and does nothing.
class TableFiller : public CObjDyn {};

// Fills every free entry of the object table; the sequence numbers of the fillers.
std::vector<int> FillObjectTable() {
    std::vector<int> seqs;
    while (g_pObjMan->HasRoom() != 0) seqs.push_back(g_pObjMan->AddObjectReq(new TableFiller, 0, nullptr, 1));
    return seqs;
}

// Stands where the boot scene is and, once told, leaves for a free flight as the free-flight
// screen does (state 99, every step until the change happens).
class FreeFlightLauncher : public CObjScene {
public:
    explicit FreeFlightLauncher(void* = nullptr) {}
    int Create() override {
        CObjScene::Create();
        g_CurrentSceneId = SCENE_FREE_FLIGHT;
        return 1;
    }
    int UpdateProc() override {
        if (m_iState == 0 && s_bGo) m_iState = 99;
        if (m_iState == 99) {
            ++s_iTries;
            s_iLastResult = StartFlightThroughLoading(*this, 2, SCENE_AFTER_FREE_FLIGHT);
        }
        return 1;
    }
    // Kept outside the scene, which is gone once the change happens.
    static inline bool s_bGo = false;
    static inline int s_iTries = 0;
    static inline int s_iLastResult = -1;
};

}  // namespace

// A full object table refuses the change to the loading screen, and later the loading screen's
// hand-over to the flight: each time one log line, the scene that was running goes on in its
// state and tries again, nothing it handed over is freed twice or lost, and once there is room
// the flight starts with the record the menu made (and, with no room left for its aircraft,
// without one rather than with a pointer to a deleted object).
TEST(SceneFlow, AFullObjectTableHoldsTheSceneUntilThereIsRoom) {
    MenuGame menus;
    FreeFlightLauncher::s_bGo = false;
    FreeFlightLauncher::s_iTries = 0;
    g_GameEnv.FlightStat = CFlightStat();
    g_GameEnv.FlightStat.iPlaneType = 3;
    GameHarness& game = menus.Start([] { RegisterObjectClass(SCENE_BOOT, &MakeObject<FreeFlightLauncher>); });
    ASSERT_GT(StepUntilMain(game, SCENE_BOOT, 10), 0);
    auto* launcher = dynamic_cast<FreeFlightLauncher*>(g_pObjMan->GetMainObject());
    ASSERT_NE(launcher, nullptr);

    plat::DebugCapture log;
    std::vector<int> fillers = FillObjectTable();
    ASSERT_FALSE(fillers.empty());
    FreeFlightLauncher::s_bGo = true;
    for (int i = 0; i < 5; ++i) game.Step();
    EXPECT_EQ(g_pObjMan->GetMainObject(), launcher);
    EXPECT_EQ(launcher->m_iState, 99);
    EXPECT_EQ(FreeFlightLauncher::s_iTries, 5);
    EXPECT_EQ(FreeFlightLauncher::s_iLastResult, 0);
    EXPECT_EQ(CountLines(log, "scene 91 could not be registered; scene 26 stays"), 1) << log.All();
    EXPECT_EQ(CountLines(log, "could not be"), 1) << log.All();

    // One entry comes free at the end of the next step: the try after it goes through.
    ASSERT_EQ(g_pObjMan->DeleteObjectReq(fillers.back()), 1);
    fillers.pop_back();
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(g_pObjMan->GetMainObject(), launcher);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(MainId(), SCENE_LOADING_FLIGHT);
    EXPECT_EQ(FreeFlightLauncher::s_iTries, 7);
    EXPECT_EQ(FreeFlightLauncher::s_iLastResult, 1);
    EXPECT_EQ(g_PrevSceneId, SCENE_FREE_FLIGHT);
    EXPECT_EQ(CountLines(log, "could not be"), 1) << log.All();

    // The loading screen, full again just before it hands over.
    auto* loading = dynamic_cast<CObjLoadingScene*>(g_pObjMan->GetMainObject());
    ASSERT_NE(loading, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (loading->m_iState != 92 && std::chrono::steady_clock::now() < deadline) ASSERT_TRUE(game.Step());
    ASSERT_EQ(loading->m_iState, 92);
    const std::vector<int> more = FillObjectTable();
    fillers.insert(fillers.end(), more.begin(), more.end());
    log.Clear();
    for (int i = 0; i < 6; ++i) game.Step();
    EXPECT_EQ(g_pObjMan->GetMainObject(), loading);
    EXPECT_EQ(loading->m_iState, 99);
    EXPECT_EQ(g_pSceneFlight, nullptr) << "no flight scene was made for nothing";
    EXPECT_EQ(CountLines(log, "scene 952 could not be started; scene 91 stays"), 1) << log.All();
    EXPECT_EQ(CountLines(log, "could not be"), 1) << log.All();

    ASSERT_EQ(g_pObjMan->DeleteObjectReq(fillers.back()), 1);
    fillers.pop_back();
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(g_pObjMan->GetMainObject(), loading);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(MainId(), OBJID_FLIGHT_SCENE);
    ASSERT_NE(g_pSceneFlight, nullptr);
    EXPECT_EQ(g_pSceneFlight->m_iPlayMode, 2);
    EXPECT_EQ(g_pSceneFlight->m_iReturnScene, SCENE_AFTER_FREE_FLIGHT);
    EXPECT_EQ(g_PrevSceneId, SCENE_LOADING_FLIGHT);
    // The flight took the one free entry: its aircraft found none and was not kept.
    EXPECT_EQ(g_pSceneFlight->m_pMyShip, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Step());

    for (int seq : fillers) g_pObjMan->DeleteObjectReq(seq);
    game.Step();
    WaitForLoaders();
    game.Close();
    RegisterMenuObjects();
    FreeFlightLauncher::s_bGo = false;
}

TEST(SceneFlow, IdleTitleWithoutRecordingsStays) {
    MenuGame menus;
    GameHarness& game = menus.Start();
    RunToTitle(game);
    const int plays = [&] {
        for (int i = 0; i < kTitleToDemo; ++i) game.Step();
        return Music()->m_iPlayCount;
    }();
    // The demo was tried and skipped: the title starts again with its music and a fade-in.
    EXPECT_EQ(MainId(), SCENE_TITLE);
    for (int i = 0; i < 3; ++i) game.Step();
    EXPECT_EQ(Music()->m_iPlayCount, plays + 1);
    EXPECT_TRUE(Music()->m_bPlaying);
    EXPECT_EQ(MainId(), SCENE_TITLE);
}

TEST(SceneFlow, IdleTitlePlaysTheDemoRecordingAndComesBack) {
    MenuGame menus;
    // A short free flight recorded by the replay store, as the recorder writes the demos.
    {
        CFlightStat stat;
        stat.iPlayMode = 2;
        stat.iFlightKind = 2;
        stat.iPlaneType = 99 % 15;  // kind 9
        stat.iTimeOfDay = 1;
        stat.iCloudLevel = 4;
        g_ReplayData.Clear();
        g_ReplayData.SetHeaderFromStat(stat);
        ASSERT_EQ(g_ReplayData.SaveGame((menus.Data() / "ReplayData01.sav").string().c_str()), 1);
        g_ReplayData.Clear();
    }
    for (const char* bank : {"Ab.wb", "Ac.wb", "JSSMP.wb"}) WriteBank(menus.Data(), bank);
    CObjScn0103::s_iDemoToggle = 0;
    GameHarness& game = menus.Start();
    RunToTitle(game);
    for (int i = 0; i < kTitleToDemo - 1; ++i) game.Step();
    EXPECT_EQ(MainId(), SCENE_TITLE);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(MainId(), SCENE_LOADING_DEMO);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlayMode, 6);
    EXPECT_EQ(g_GameEnv.FlightStat.iFlightKind, 2);
    EXPECT_EQ(g_GameEnv.FlightStat.iReturnScene, SCENE_TITLE);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlaneType, 9);
    EXPECT_EQ(g_GameEnv.FlightStat.iCloudLevel, 4);
    EXPECT_EQ(CObjScn0103::s_iDemoToggle, 1);
    ASSERT_TRUE(StepUntilMainWaiting(game, OBJID_FLIGHT_SCENE));
    // The aircraft's banks were loaded for the flight: kind 9 flies with the C172 bank.
    for (int slot = 1; slot <= 10; ++slot) {
        ASSERT_NE(SlotBank(slot), nullptr) << slot;
        EXPECT_NE(SlotBank(slot)->m_path.find("Ac.wb"), std::string::npos) << slot;
    }
    ASSERT_NE(SlotBank(11), nullptr);
    EXPECT_NE(SlotBank(11)->m_path.find("JSSMP.wb"), std::string::npos);
    // A key ends the demo and the title comes back with its music.
    for (int i = 0; i < 60; ++i) game.Step();
    Tap(game, di::DIK_RETURN);
    ASSERT_TRUE(StepUntilMainWaiting(game, SCENE_TITLE));
    game.Step();
    EXPECT_NE(Music()->m_file.find("001_BGM.sa"), std::string::npos);
    EXPECT_TRUE(Music()->m_bPlaying);
}
