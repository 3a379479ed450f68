// A career flight end to end on the real application frame, headless: the briefing, the
// loading screen, the flight, the results sheet, the logbook page and the save screen, and
// what ends up in the pilot's slot and the save folder. The lesson's result is set through
// the test harness's lesson hook (the real lesson still places the aircraft); the player only
// presses keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/briefing_scene.h"
#include "career/career_objects.h"
#include "career/lesson_menu.h"
#include "career/practice_menu.h"
#include "career/status_panel.h"
#include "career/debriefing_scene.h"
#include "career/save_scene.h"
#include "engine/loader/load_thread.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "engine/sound/sound_man.h"
#include "engine/util/random.h"
#include "flightscene/lesson_link.h"
#include "flightscene/scene_flight.h"
#include "lessons/lesson_scores.h"
#include "menus/loading_scene.h"
#include "menus/menu_objects.h"
#include "menus/scene.h"
#include "platform/audio/null_audio.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "state/replay_data.h"
#include "tests/support/game_harness.h"

namespace {

// ---- the lesson hook: the real lesson sets the flight up, the test decides how it ends ----

struct LessonOutcome {
    int steps = 60;     // Update calls until the lesson ends
    int score = 90;
    int abort = 0;
};
LessonOutcome g_Outcome;
LessonLink g_RealLink;

class HookedLesson : public CLessonSlots {
public:
    explicit HookedLesson(CLessonSlots* inner) : m_pInner(inner) {}
    ~HookedLesson() override { delete m_pInner; }
    int Init() override { return m_pInner->Init(); }
    int Start() override { return m_pInner->Start(); }
    int Update() override {
        if (++m_iSteps < g_Outcome.steps) return 0;
        if (g_Outcome.abort != 0) {
            g_GameEnv.bScenarioAbort = 1;
            return -1;
        }
        return 1;
    }
    int Tally() override {
        const int cats[6] = {30, 20, 20, 20, 10, -1};
        for (int k = 0; k < 6; ++k) {
            g_TallyMax[k] = cats[k];
            g_TallyScore[k] = cats[k] < 0 ? -1 : cats[k] * g_Outcome.score / 100;
        }
        g_AdviceCount[4] = 3;
        return g_Outcome.score;
    }
    CLessonSlots* m_pInner;
    int m_iSteps = 0;
};

CLessonSlots* MakeHooked(int lesson) {
    CLessonSlots* inner = g_RealLink.pfnMakeLesson(lesson);
    return inner != nullptr ? new HookedLesson(inner) : nullptr;
}

void SetCurrentHooked(CLessonSlots* lesson) {
    auto* hooked = dynamic_cast<HookedLesson*>(lesson);
    g_RealLink.pfnSetCurrent(hooked != nullptr ? hooked->m_pInner : lesson);
}

void InstallHook() {
    g_RealLink = GetLessonLink();
    LessonLink link = g_RealLink;
    link.pfnMakeLesson = MakeHooked;
    link.pfnSetCurrent = SetCurrentHooked;
    SetLessonLink(link);
}

// ---- scenes the test stands in for ----

// Stands where the boot scene is: a new pilot "TEST" in slot 0, saved, then the briefing, as the
// lesson menu hands over to it.
int g_LastPassed = 0;
// What a test adds to the new pilot's record, and the scene the launcher hands over to.
std::function<void(CGameStat&)> g_Prepare;
int g_LaunchScene = SCENE_BRIEFING;
class PilotLauncher : public CObjScene {
public:
    explicit PilotLauncher(void* = nullptr) {}
    int UpdateProc() override {
        if (m_iState != 0) return 1;
        m_iState = 1;
        g_GameStat = CGameStat();
        g_GameStat.Init();
        g_GameStat.stCreated.wYear = 2026;
        g_GameStat.iPlayerSlot = 0;
        const char16_t name[] = u"TEST";
        std::memcpy(g_GameStat.wszPilotName, name, sizeof name);
        g_GameStat.iLastPassedLesson = g_LastPassed;
        if (g_Prepare) g_Prepare(g_GameStat);
        EXPECT_EQ(g_GameStat.SaveToSaveDir(), 1);
        for (int i = 0; i < CPlayerSave::kSlotCount; ++i) g_PlayerSave.ClearSlot(i);
        g_PlayerSave.StoreGameStat(g_GameStat, 0);
        EXPECT_EQ(g_PlayerSave.Write(), 1);
        g_GameEnv.iStartMode = 1;
        g_GameEnv.FlightStat.iPlayMode = 1;
        g_GameEnv.FlightStat.iFlightKind = 1;
        ChangeScene(g_LaunchScene, nullptr);
        return 1;
    }
};

// The scenes after the save screen, built elsewhere: each only says it was reached.
class ReachedScene : public CObjScene {
public:
    explicit ReachedScene(void* = nullptr) {}
    int UpdateProc() override { return 1; }
};

// ---- the program folder: the generated data, and a save folder of its own ----

class ProgramFolder {
public:
    ProgramFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-career-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        std::filesystem::create_directories(std::filesystem::path(m_dir) / "Media");
        std::filesystem::create_directory_symlink(std::filesystem::path(TORVANE_BIN).parent_path() / "Media" / "DATA",
                                                  std::filesystem::path(m_dir) / "Media" / "DATA");
        plat::SetProgramDir(m_dir + "/");
        plat::MakeDirectories("Media\\SAVE\\");
    }
    ~ProgramFolder() {
        plat::SetProgramDir("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::filesystem::path Save() const { return std::filesystem::path(m_dir) / "Media" / "SAVE"; }

private:
    std::string m_dir;
};

int MainId() {
    CObj* main = g_pObjMan != nullptr ? g_pObjMan->GetMainObject() : nullptr;
    return main != nullptr ? main->m_iObjID : 0;
}

template <class T>
T* Main() {
    return g_pObjMan != nullptr ? dynamic_cast<T*>(g_pObjMan->GetMainObject()) : nullptr;
}

class CareerFlow : public ::testing::Test {
protected:
    void SetUp() override {
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        di::scripted::Reset();
        m_folder = std::make_unique<ProgramFolder>();
        m_log = std::make_unique<plat::DebugCapture>();
        m_game = std::make_unique<GameHarness>();
        RegisterObjectClass(SCENE_BOOT, &MakeObject<PilotLauncher>);
        for (int id : {SCENE_LICENCE, SCENE_ALL_LESSONS_DONE, SCENE_BONUS, SCENE_GAME_OVER})
            RegisterObjectClass(id, &MakeObject<ReachedScene>);
        InstallHook();
        GameSrand(29);
        m_game->Start();
        g_GameEnv.iFadeSpeed = 8;
    }
    void TearDown() override {
        WaitForLoader();
        m_game->Close();
        m_game.reset();
        SetLessonLink(g_RealLink);
        RegisterMenuObjects();
        g_Prepare = nullptr;
        g_LaunchScene = SCENE_BRIEFING;
        m_log.reset();
        m_folder.reset();
        di::scripted::Reset();
        plat::audio::Shutdown();
    }
    static void WaitForLoader() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (g_pLoadThread != nullptr && g_pLoadThread->IsDone() == 0 && std::chrono::steady_clock::now() < deadline) {
        }
    }
    // One game step; the scene that has the input afterwards joins the sequence when it changed.
    void Step() {
        ASSERT_TRUE(m_game->Step());
        const int id = MainId();
        if (id != 0 && (m_scenes.empty() || m_scenes.back() != id)) m_scenes.push_back(id);
    }
    // Steps until the scene with the id has the input (the loader runs in real time).
    bool StepUntil(int id, int limit = 20000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (int i = 0; i < limit && std::chrono::steady_clock::now() < deadline; ++i) {
            Step();
            if (MainId() == id) return true;
        }
        return false;
    }
    template <class T>
    bool StepUntilState(int state, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            T* s = Main<T>();
            if (s != nullptr && s->m_iState == state) return true;
            Step();
        }
        return false;
    }
    void Tap(int key) {
        di::scripted::SetKey(key, true);
        Step();
        di::scripted::SetKey(key, false);
        Step();
    }
    std::vector<std::string> Voices() const {
        std::vector<std::string> out;
        const std::string tag = "CSoundMan::PlayVoice() : Filename = ";
        for (const std::string& t : m_log->Texts()) {
            const size_t at = t.find(tag);
            if (at == std::string::npos) continue;
            std::string name = t.substr(at + tag.size());
            while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
            out.push_back(name);
        }
        return out;
    }
    // The pilot's slot as the game would load it.
    CGameStat SlotOnDisk() const {
        CPlayerSave file;
        EXPECT_EQ(file.Read(), 1);
        CGameStat s;
        EXPECT_EQ(file.LoadGameStat(s, 0), 1);
        return s;
    }
    // Flies from the briefing to the save screen.
    void FlyToSaveScreen() {
        ASSERT_TRUE(StepUntil(SCENE_BRIEFING, 50));
        ASSERT_TRUE(StepUntilState<CObjScn1001>(11)) << "the briefing never took decide";
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(StepUntil(OBJID_FLIGHT_SCENE)) << "no flight";
        ASSERT_TRUE(StepUntil(SCENE_DEBRIEFING, 4000)) << "no results";
        ASSERT_TRUE(StepUntil(SCENE_SAVE, 2000)) << "no save screen";
        ASSERT_TRUE(StepUntilState<CObjScn1012>(32, 200));
    }

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<plat::DebugCapture> m_log;
    std::unique_ptr<GameHarness> m_game;
    std::vector<int> m_scenes;
};

}  // namespace

TEST_F(CareerFlow, ANewPilotFliesLessonOneThroughToTheMainMenu) {
    g_LastPassed = 0;
    g_Outcome = {31 * 30, 90, 0};
    FlyToSaveScreen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(g_GameEnv.iFlightSeconds, 30);
    EXPECT_EQ(g_bReplayOffered, 1);
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(StepUntilState<CObjScn1012>(41, 10));
    EXPECT_EQ(Main<CObjScn1012>()->m_bAskSave, 1);
    Tap(di::DIK_Y);
    ASSERT_TRUE(StepUntil(SCENE_MAIN_MENU, 200));

    const std::vector<int> expected = {SCENE_BOOT,         SCENE_BRIEFING, SCENE_LOADING_FLIGHT, OBJID_FLIGHT_SCENE,
                                       SCENE_DEBRIEFING, SCENE_LOGBOOK_PAGE, SCENE_SAVE,     SCENE_MAIN_MENU};
    EXPECT_EQ(m_scenes, expected);

    const std::vector<std::string> voices = Voices();
    ASSERT_GE(voices.size(), 2u);
    EXPECT_EQ(voices.front(), ".\\Media\\DATA\\FL001_INT.wav");
    EXPECT_EQ(voices.back().rfind("media\\data\\M_DEB_C", 0), 0u) << voices.back();

    const CGameStat slot = SlotOnDisk();
    ASSERT_EQ(slot.iLogCount, 1);
    EXPECT_EQ(slot.Logbook[0].iLessonNo, 1);
    EXPECT_EQ(slot.Logbook[0].iScore, 90);
    EXPECT_EQ(slot.Logbook[0].bPassed, 1);
    EXPECT_GE(slot.Logbook[0].iMonth, 1);
    EXPECT_EQ(slot.LessonTable[1].bPassed, 1);
    EXPECT_EQ(slot.LessonTable[1].iBestScore, 90);
    EXPECT_EQ(slot.LessonTable[1].iFailCount, 0);
    EXPECT_EQ(slot.iLastPassedLesson, 1);
    EXPECT_EQ(slot.bLastPassed, 1);
    EXPECT_EQ(slot.GetNextLesson(), 2);

    const std::filesystem::path replay = m_folder->Save() / "REPLAY00_01_TEST.sav";
    ASSERT_TRUE(std::filesystem::exists(replay));
    EXPECT_EQ(std::filesystem::file_size(replay), CReplayData::kFileSize);
}

TEST_F(CareerFlow, AnAbortedFlightCountsAFailureAndPassesNothing) {
    g_LastPassed = 0;
    g_Outcome = {60, 95, 1};
    FlyToSaveScreen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_bReplayOffered, 0) << "a two-second flight";
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(StepUntil(SCENE_MAIN_MENU, 200));

    const std::vector<std::string> voices = Voices();
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ(voices.back().rfind("media\\data\\M_DEB_F", 0), 0u) << "an abort is the lowest band: " << voices.back();
    const CGameStat slot = SlotOnDisk();
    ASSERT_EQ(slot.iLogCount, 1);
    EXPECT_EQ(slot.Logbook[0].iScore, 0);
    EXPECT_EQ(slot.Logbook[0].bPassed, 0);
    EXPECT_EQ(slot.LessonTable[1].iFailCount, 1);
    EXPECT_EQ(slot.LessonTable[1].bPassed, 0);
    EXPECT_EQ(slot.LessonTable[1].iBestScore, 0);
    EXPECT_EQ(slot.iLastPassedLesson, 0);
    EXPECT_EQ(slot.bLastPassed, 0);
    EXPECT_FALSE(std::filesystem::exists(m_folder->Save() / "REPLAY00_01_TEST.sav"));
}

TEST_F(CareerFlow, WatchingTheLicenceFlightsReplayFirstStillSavesAndLeadsToTheLicence) {
    g_LastPassed = 5;
    g_Outcome = {31 * 30, 85, 0};
    FlyToSaveScreen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 10);
    EXPECT_EQ(g_SaveNextScene, SCENE_LICENCE);
    Tap(di::DIK_Q);
    ASSERT_TRUE(StepUntil(SCENE_LOADING_FLIGHT, 200));
    // Written before the replay starts: closing the game now would lose nothing.
    {
        const CGameStat slot = SlotOnDisk();
        EXPECT_EQ(slot.iLastPassedLesson, 10);
        EXPECT_EQ(slot.bAchieved[0], 1);
        EXPECT_EQ(slot.LessonTable[10].bPassed, 1);
    }
    ASSERT_TRUE(StepUntil(OBJID_FLIGHT_SCENE));
    EXPECT_EQ(g_GameEnv.FlightStat.iPlayMode, 4);
    ASSERT_TRUE(StepUntilState<CObjSceneFlight>(10, 500)) << "the replay never started flying";
    for (int i = 0; i < 30; ++i) Step();
    Tap(di::DIK_P);
    for (int i = 0; i < 5; ++i) Step();
    Tap(di::DIK_BACK);
    ASSERT_TRUE(StepUntil(SCENE_SAVE, 2000)) << "the replay returns to the save screen";
    ASSERT_TRUE(StepUntilState<CObjScn1012>(32, 200));
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(StepUntilState<CObjScn1012>(41, 10));
    Tap(di::DIK_N);
    ASSERT_TRUE(StepUntil(SCENE_LICENCE, 200)) << "the licence still follows";
    EXPECT_FALSE(std::filesystem::exists(m_folder->Save() / "REPLAY00_01_TEST.sav")) << "the question was declined";
    EXPECT_EQ(SlotOnDisk().iLastPassedLesson, 10);
}

// ---- the end of a career run, through the real closing scenes ----

namespace {

int CuePlays(int slot, int cue) {
    auto* bank = g_pSoundMan != nullptr ? dynamic_cast<plat::audio::NullBank*>(g_pSoundMan->m_pBank[slot]) : nullptr;
    plat::audio::NullCue* c = bank != nullptr ? bank->FindCue(cue) : nullptr;
    return c != nullptr ? c->m_iPlayCount : 0;
}

class CareerEnd : public CareerFlow {
protected:
    void SetUp() override {
        CareerFlow::SetUp();
        // The closing scenes themselves, in place of the stand-ins.
        RegisterCareerObjects();
        g_pSoundMan->LoadSound(kMenuSoundSlot, "Media\\DATA\\QOV_menu.wb");
    }
    // Confirms the briefing and flies to the results.
    void FlyFromBriefing() {
        ASSERT_TRUE(StepUntil(SCENE_BRIEFING, 400));
        ASSERT_TRUE(StepUntilState<CObjScn1001>(11)) << "the briefing never took decide";
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(StepUntil(OBJID_FLIGHT_SCENE)) << "no flight";
        ASSERT_TRUE(StepUntil(SCENE_DEBRIEFING, 4000)) << "no results";
    }
    // From the results to the save screen, and decide there (a short flight: no question).
    void SaveAndLeave() {
        ASSERT_TRUE(StepUntil(SCENE_SAVE, 2000)) << "no save screen";
        ASSERT_TRUE(StepUntilState<CObjScn1012>(32, 200));
        Tap(di::DIK_RETURN);
    }
    // Puts the lesson menu in place of the scene that has the input, as the main menu would.
    void OpenLessonMenu() {
        CObj* old = g_pObjMan->GetMainObject();
        CObj* menu = CreateObject(SCENE_LESSON_MENU, nullptr);
        ASSERT_NE(menu, nullptr);
        ASSERT_GE(g_pObjMan->AddObjectReq(menu, 1, nullptr, 1), 0);
        if (old != nullptr) g_pObjMan->DeleteObjectReq(old->m_iObjSeq);
        ASSERT_TRUE(StepUntil(SCENE_LESSON_MENU, 10));
    }
    static bool IsToday(const SYSTEMTIME& d) {
        SYSTEMTIME now = {};
        plat::GetLocalTime(&now);
        return d.wYear == now.wYear && d.wMonth == now.wMonth && d.wDay == now.wDay;
    }
    // The voices the closing scenes spoke: the briefing's introduction and the results'
    // comment (played by those screens under their own spelling of the folder) left out.
    std::vector<std::string> SceneVoices() const {
        std::vector<std::string> out;
        for (const std::string& v : Voices())
            if (v.find("_INT.wav") == std::string::npos && v.rfind("media\\data\\", 0) != 0) out.push_back(v);
        return out;
    }
};

}  // namespace

// The tenth failure of lesson 1: the results lead to the game over and on to the logo without
// the save screen, and the record on disk already holds that flight (its logbook line, the
// failure count back at 0).
TEST_F(CareerEnd, TheTenthFailureIsGameOverAndTheRecordIsSaved) {
    g_LastPassed = 0;
    g_Prepare = [](CGameStat& s) {
        s.LessonTable[1].iFailCount = 9;
        s.iLogCount = 9;
        for (int i = 0; i < 9; ++i) s.Logbook[i] = {0, 3, 1 + i, 1, 40, 0};
    };
    g_Outcome = {60, 95, 1};
    FlyFromBriefing();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil(SCENE_GAME_OVER, 2000));
    ASSERT_TRUE(StepUntil(SCENE_LOGO, 2000));
    const std::vector<int> expected = {SCENE_BOOT,       SCENE_BRIEFING,  SCENE_LOADING_FLIGHT, OBJID_FLIGHT_SCENE,
                                       SCENE_DEBRIEFING, SCENE_GAME_OVER, SCENE_LOGO};
    EXPECT_EQ(m_scenes, expected);
    EXPECT_EQ(SceneVoices(), (std::vector<std::string>{"Media\\DATA\\M_GMO_B.wav"}));
    const CGameStat slot = SlotOnDisk();
    EXPECT_EQ(slot.LessonTable[1].iFailCount, 0);
    ASSERT_EQ(slot.iLogCount, 10);
    EXPECT_EQ(slot.Logbook[9].iLessonNo, 1);
    EXPECT_EQ(slot.Logbook[9].bPassed, 0);
    EXPECT_EQ(slot.iLastPassedLesson, 0);
}

// Lesson 10 passed: the save screen leads to the licence, spoken in two parts around the stamp,
// and the licence flag and its date are in the pilot's slot.
TEST_F(CareerEnd, LessonTenPassedAwardsTheLicence) {
    g_LastPassed = 5;
    g_Outcome = {60, 85, 0};
    FlyFromBriefing();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 10);
    SaveAndLeave();
    ASSERT_TRUE(StepUntil(SCENE_LICENCE, 400));
    const int stamps = CuePlays(0, 3);
    ASSERT_TRUE(StepUntil(SCENE_MAIN_MENU, 3000));
    EXPECT_EQ(SceneVoices(), (std::vector<std::string>{"Media\\DATA\\M_TEST_END_1.wav", "Media\\DATA\\M_TEST_END_2.wav"}));
    EXPECT_EQ(CuePlays(0, 3), stamps + 1);
    const CGameStat slot = SlotOnDisk();
    EXPECT_EQ(slot.bAchieved[0], 1);
    EXPECT_TRUE(IsToday(slot.RecordDates[2]));
    EXPECT_EQ(slot.iLastPassedLesson, 10);
}

// Lesson 24 passed with 91 announces the bonus lesson; lesson 25, started from the lesson menu,
// then completes the career through the ending and the closing picture.
TEST_F(CareerEnd, TheBonusLessonThenTheEnding) {
    g_LastPassed = 20;
    g_Prepare = [](CGameStat& s) {
        for (int n : {1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20}) {
            s.LessonTable[n].bPassed = 1;
            s.LessonTable[n].iBestScore = 88;
        }
        s.iLogCount = 15;
    };
    g_Outcome = {60, 91, 0};
    FlyFromBriefing();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 24);
    SaveAndLeave();
    ASSERT_TRUE(StepUntil(SCENE_BONUS, 400));
    ASSERT_TRUE(StepUntil(SCENE_MAIN_MENU, 2000));
    EXPECT_EQ(SceneVoices(), (std::vector<std::string>{"Media\\DATA\\M_B777.wav"}));
    EXPECT_EQ(SlotOnDisk().bBonusEarned, 1);

    OpenLessonMenu();
    ASSERT_FALSE(HasFatalFailure());
    auto* menu = Main<CObjScn0901>();
    ASSERT_NE(menu, nullptr);
    auto* status = dynamic_cast<CPanelStatus*>(menu->m_pPanel[0]);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->m_pNextMark, nullptr);
    EXPECT_EQ(status->m_pNextMark->m_iValue, 7) << "lesson 25 is the seventh of its course";
    ASSERT_TRUE(StepUntilState<CObjScn0901>(11));
    Tap(di::DIK_RETURN);
    EXPECT_EQ(menu->m_iTab, 10);
    Tap(di::DIK_RETURN);
    g_Outcome = {60, 95, 0};
    FlyFromBriefing();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 25);
    SaveAndLeave();
    for (int id : {SCENE_ALL_LESSONS_DONE, SCENE_ENDING, SCENE_CLOSING, SCENE_MAIN_MENU})
        ASSERT_TRUE(StepUntil(id, 3000)) << "scene " << id;
    EXPECT_EQ(SceneVoices(), (std::vector<std::string>{"Media\\DATA\\M_B777.wav", "Media\\DATA\\M_ALLEND.wav",
                                                       "Media\\DATA\\END_1.wav", "Media\\DATA\\END_2.wav"}));
    const CGameStat slot = SlotOnDisk();
    EXPECT_EQ(slot.bGameCleared, 1);
    EXPECT_EQ(slot.iLastPassedLesson, 0);
    EXPECT_EQ(slot.iLogCount, 0);
    EXPECT_EQ(slot.bBonusEarned, 0);
    EXPECT_EQ(slot.bPlaneOpen[5], 1);
    EXPECT_EQ(slot.iFreeFlightMin, 60);
    EXPECT_EQ(slot.LessonTable[25].iBestScore, 95);
    for (int k : {2, 3, 4}) {
        EXPECT_EQ(slot.bAchieved[k], 1) << k;
        EXPECT_TRUE(IsToday(slot.RecordDates[k + 2])) << k;
    }
}

// A practice flight of lesson 3 chosen in the practice menu returns there, and only that
// lesson's best score changes.
TEST_F(CareerEnd, APracticePassReturnsToThePracticeMenu) {
    g_LastPassed = 3;
    g_LaunchScene = SCENE_PRACTICE_MENU;
    g_Prepare = [](CGameStat& s) {
        for (int n = 1; n <= 3; ++n) {
            s.LessonTable[n].bPassed = 1;
            s.LessonTable[n].iBestScore = 80 + n;
        }
        s.iLogCount = 3;
    };
    ASSERT_TRUE(StepUntil(SCENE_PRACTICE_MENU, 50));
    const CGameStat before = SlotOnDisk();
    ASSERT_TRUE(StepUntilState<CObjScn1401>(11));
    EXPECT_EQ(Main<CObjScn1401>()->m_iRowCount, 3);
    Tap(di::DIK_DOWN);
    Tap(di::DIK_DOWN);
    Tap(di::DIK_RETURN);
    g_Outcome = {60, 95, 0};
    FlyFromBriefing();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 3);
    EXPECT_EQ(g_GameEnv.FlightStat.iFlightKind, 5);
    SaveAndLeave();
    ASSERT_TRUE(StepUntil(SCENE_PRACTICE_MENU, 400));
    const CGameStat after = SlotOnDisk();
    for (int n = 0; n <= 25; ++n) {
        const CLessonRow& b = before.LessonTable[n];
        const CLessonRow& a = after.LessonTable[n];
        EXPECT_EQ(a.iBestScore, n == 3 ? 95 : b.iBestScore) << "lesson " << n;
        EXPECT_EQ(a.bPassed, b.bPassed) << "lesson " << n;
        EXPECT_EQ(a.iFailCount, b.iFailCount) << "lesson " << n;
    }
    // A practice flight is not a career step: no logbook line, the career where it was.
    EXPECT_EQ(after.iLogCount, 3);
    EXPECT_EQ(after.iLastPassedLesson, 3);
}
