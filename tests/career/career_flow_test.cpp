// A career flight end to end on the real application frame, headless: the briefing, the
// loading screen, the flight, the results sheet, the logbook page and the save screen, and
// what ends up in the pilot's slot and the save folder. Lesson 1 is flown by the lesson-1
// student through the player's command list; where only the screens after a flight matter, the
// lesson's result is set through the test harness's lesson hook (the real lesson still places
// the aircraft) and the player only presses keys.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <sys/resource.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/briefing_scene.h"
#include "career/career_date.h"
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
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "lessons/lesson_scores.h"
#include "menus/loading_scene.h"
#include "menus/menu_objects.h"
#include "menus/popup_windows.h"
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
#include "aircraft/control_state.h"
#include "aircraft/plane.h"
#include "records/plane_state.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_steps.h"
#include "tests/support/loader_wait.h"
#include "tests/support/hands_flight_scene.h"
#include "tests/support/lesson_hook.h"
#include "tests/support/lesson_students.h"
#include "tests/support/new_pilot.h"

namespace {

// ---- the lesson hook: the real lesson sets the flight up, the test decides how it ends ----

// The lesson ends at its Update call `steps` with the score, or aborted; the results sheet has
// one advice to give.
void EndLessons(int steps, int score, bool abort) {
    testhook::SetLessonEnding({.steps = steps, .score = score, .abort = abort, .adviceNo = 4, .adviceCount = 3});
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
        const NewPilotSaved saved = MakeNewTestPilot(g_LastPassed, g_Prepare);
        EXPECT_TRUE(saved.pilotFile);
        EXPECT_TRUE(saved.slots);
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

using gamesteps::Main;
using gamesteps::MainId;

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
        RegisterObjectClass(OBJID_FLIGHT_SCENE, &MakeObject<HandsSceneFlight>);
        HandsSceneFlight::Clear();
        testhook::InstallLessonHook({.steps = 60, .score = 90, .abort = false, .adviceNo = 4, .adviceCount = 3});
        GameSrand(29);
        m_game->Start();
        g_GameEnv.iFadeSpeed = 8;
    }
    void TearDown() override {
        WaitForLoader();
        m_game->Close();
        m_game.reset();
        testhook::UninstallLessonHook();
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
        // A loading screen polls its loader thread each step: the loader is let finish first, so
        // the flight comes within the same steps however busy the machine is.
        gamesteps::LetTheLoaderFinish();
        ASSERT_TRUE(m_game->Step());
        const int id = MainId();
        if (id != 0 && (m_scenes.empty() || m_scenes.back() != id)) m_scenes.push_back(id);
    }
    // Steps until the scene with the id has the input (the loader runs in real time).
    bool StepUntil(int id, int limit = 20000) {
        return gamesteps::UntilMain([this] { Step(); }, id, limit, std::chrono::seconds(120));
    }
    template <class T>
    bool StepUntilState(int state, int limit = 3000) {
        return gamesteps::UntilState<T>([this] { Step(); }, state, limit);
    }
    void Tap(int key) { gamesteps::Tap([this] { Step(); }, key); }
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

    // What the student's flight of lesson 1 showed.
    struct StudentFlight {
        int score = -1;           // the result the flight left for the results sheet
        int aborted = -1;
        int recordedFrames = 0;   // replay frames the aircraft recorded
        int flyingSteps = 0;      // steps the scene spent flying
    };
    // From the briefing's decide to the results sheet, lesson 1 flown by the lesson-1 student
    // through the player's command list.
    StudentFlight FlyLessonOne() {
        StudentFlight f;
        std::unique_ptr<testpilot::Student> student = testpilot::MakeStudent(
            1, [](int code, uint32_t value) { HandsSceneFlight::Give(code, value); });
        EXPECT_NE(student, nullptr);
        if (student == nullptr) return f;
        int lastFrame = 0;
        bool seen = false;
        for (int i = 0; i < 40000 && MainId() != SCENE_DEBRIEFING; ++i) {
            student->Fly();
            Step();
            if (HasFatalFailure()) return f;
            student->Listen();
            if (g_pSceneFlight != nullptr && g_pMyPlane != nullptr) {
                // The replay frame counter runs 0..300 and wraps with each keyframe.
                const int frame = g_pMyPlane->m_ControlState.m_iReplayFrame;
                if (seen) f.recordedFrames += (frame - lastFrame + 301) % 301;
                else f.recordedFrames = frame;
                seen = true;
                lastFrame = frame;
                if (g_pSceneFlight->m_iState == 10) ++f.flyingSteps;
            }
            if (g_pSceneFlight != nullptr) {
                f.score = g_GameEnv.iScore;
                f.aborted = g_GameEnv.bScenarioAbort;
            }
        }
        return f;
    }
    // The recorded length a replay file gives, from its header.
    static int RecordedLength(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(CReplayData::kLengthOffset));
        unsigned char b[4] = {};
        in.read(reinterpret_cast<char*>(b), 4);
        return in ? static_cast<int>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24)) : -1;
    }

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<plat::DebugCapture> m_log;
    std::unique_ptr<GameHarness> m_game;
    std::vector<int> m_scenes;
};

}  // namespace

TEST_F(CareerFlow, ANewPilotFliesLessonOneThroughToTheMainMenu) {
    // The real lesson from the briefing to its score.
    testhook::UninstallLessonHook();
    g_LastPassed = 0;
    ASSERT_TRUE(StepUntil(SCENE_BRIEFING, 50));
    ASSERT_TRUE(StepUntilState<CObjScn1001>(11)) << "the briefing never took decide";
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(StepUntil(OBJID_FLIGHT_SCENE)) << "no flight";
    const StudentFlight flown = FlyLessonOne();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(MainId(), SCENE_DEBRIEFING) << "the lesson did not end";
    EXPECT_EQ(flown.aborted, 0);
    EXPECT_EQ(flown.score, 100) << "the student taxies the route as told";
    ASSERT_TRUE(StepUntil(SCENE_SAVE, 2000)) << "no save screen";
    ASSERT_TRUE(StepUntilState<CObjScn1012>(32, 200));
    // Minutes of taxiing: the flight is long enough to be worth a replay.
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

    // The introduction, the lesson's instructions from the first to the last, and a comment
    // of the top band.
    const std::vector<std::string> voices = Voices();
    ASSERT_GE(voices.size(), 4u);
    EXPECT_EQ(voices[0], ".\\Media\\DATA\\FL001_INT.wav");
    EXPECT_EQ(voices[1], ".\\Media\\DATA\\FL001_001.wav");
    EXPECT_EQ(voices[voices.size() - 2], ".\\Media\\DATA\\FL001_022.wav");
    EXPECT_EQ(voices.back().rfind("media\\data\\M_DEB_A", 0), 0u) << voices.back();

    const CGameStat slot = SlotOnDisk();
    ASSERT_EQ(slot.iLogCount, 1);
    EXPECT_EQ(slot.Logbook[0].iLessonNo, 1);
    EXPECT_EQ(slot.Logbook[0].iScore, flown.score);
    EXPECT_EQ(slot.Logbook[0].bPassed, 1);
    EXPECT_GE(slot.Logbook[0].iMonth, 1);
    EXPECT_EQ(slot.LessonTable[1].bPassed, 1);
    EXPECT_EQ(slot.LessonTable[1].iBestScore, flown.score);
    EXPECT_EQ(slot.LessonTable[1].iFailCount, 0);
    EXPECT_EQ(slot.iLastPassedLesson, 1);
    EXPECT_EQ(slot.bLastPassed, 1);
    EXPECT_EQ(slot.GetNextLesson(), 2);

    // The replay file: the pilot's slot and sequence in its name, the fixed file size, and the
    // recording the flight made: a keyframe every 301 frames, each frame its controls and its
    // lesson events, for every frame the aircraft recorded from the start to the hand-over.
    const std::filesystem::path replay = m_folder->Save() / "REPLAY00_01_TEST.sav";
    ASSERT_TRUE(std::filesystem::exists(replay));
    EXPECT_EQ(std::filesystem::file_size(replay), CReplayData::kFileSize);
    ASSERT_GT(flown.recordedFrames, flown.flyingSteps);
    const int frames = flown.recordedFrames;
    const int keyframes = (frames + 300) / 301;
    EXPECT_EQ(RecordedLength(replay), keyframes * static_cast<int>(CPlaneState::kSize) +
                                          frames * static_cast<int>(ControlFrameRec::kSize + LessonEventRec::kSize))
        << frames << " frames";
}

TEST_F(CareerFlow, AnAbortedFlightCountsAFailureAndPassesNothing) {
    g_LastPassed = 0;
    EndLessons(60, 95, true);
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
    EndLessons(31 * 30, 85, false);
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

// No file can grow (a full disk, or a size limit on the process): the replay and then the
// progress cannot be saved. Each time the caution says so and waits for the player; then the
// game goes on to the main menu, and the files saved before are as they were.
TEST_F(CareerFlow, ASaveThatFailsIsToldAndTheGameGoesOnWithTheEarlierFilesIntact) {
    g_LastPassed = 0;
    EndLessons(31 * 30, 90, false);
    FlyToSaveScreen();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(g_bReplayOffered, 1);
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(m_folder->Save())) {
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    const auto before = snapshot();
    ASSERT_FALSE(before.empty()) << "the new pilot's files";

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit none = old;
    none.rlim_cur = 0;
    // The signal the system sends at the limit keeps its default action, the end of the
    // process, as a shell's `ulimit -f` leaves it: the game must make the write fail itself.
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    auto caution = [] {
        CObjScn1012* s = Main<CObjScn1012>();
        return s != nullptr && s->m_SaveC.pWindow != nullptr && s->m_SaveC.pWindow->bVisible == 1;
    };
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(StepUntilState<CObjScn1012>(41, 10));
    Tap(di::DIK_Y);
    // The replay could not be saved: the caution stays until decide.
    for (int i = 0; i < 60; ++i) Step();
    const bool replayCaution = caution();
    const int waitState = Main<CObjScn1012>() != nullptr ? Main<CObjScn1012>()->m_iState : -1;
    const plat::SaveFailure told = Main<CObjScn1012>() != nullptr ? Main<CObjScn1012>()->m_SaveC.Reason() : plat::SaveFailure::None;
    Tap(di::DIK_RETURN);
    // Nor the progress: the caution again.
    for (int i = 0; i < 10; ++i) Step();
    const bool progressCaution = caution();
    Tap(di::DIK_RETURN);
    const bool reached = StepUntil(SCENE_MAIN_MENU, 200);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(replayCaution) << "no caution for the replay";
    EXPECT_EQ(waitState, 45);
    EXPECT_EQ(told, plat::SaveFailure::TooLarge) << "the caution names the size limit";
    EXPECT_TRUE(progressCaution) << "no caution for the progress";
    EXPECT_TRUE(reached) << "the game did not carry on";
    EXPECT_FALSE(caution());
    const std::vector<std::string> texts = m_log->Texts();
    auto logged = [&](const std::string& line) {
        for (const std::string& t : texts)
            if (t.find(line) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("Replaydata Save Failed"));
    EXPECT_TRUE(logged("SaveGameUpdate Failed !!"));
    EXPECT_TRUE(logged("CObjScn1012::UpdateProc() : Save Failed !!"));
    const auto after = snapshot();
    EXPECT_EQ(after.size(), before.size()) << "no new file, not even a part of one";
    EXPECT_TRUE(after == before) << "a file saved before was changed";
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
    // The career's date, pinned: the licences are dated by it whatever the clock says (a run
    // across midnight included).
    static constexpr SYSTEMTIME kCareerDay = {2030, 11, 6, 2, 23, 59, 58, 0};
    void SetUp() override {
        PinCareerDateForTests(&kCareerDay);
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
    void TearDown() override {
        CareerFlow::TearDown();
        PinCareerDateForTests(nullptr);
    }
    static bool IsCareerDay(const SYSTEMTIME& d) {
        return d.wYear == kCareerDay.wYear && d.wMonth == kCareerDay.wMonth && d.wDay == kCareerDay.wDay;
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
    EndLessons(60, 95, true);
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
    EndLessons(60, 85, false);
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
    EXPECT_TRUE(IsCareerDay(slot.RecordDates[2]));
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
    EndLessons(60, 91, false);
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
    EndLessons(60, 95, false);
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
        EXPECT_TRUE(IsCareerDay(slot.RecordDates[k + 2])) << k;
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
    EndLessons(60, 95, false);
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
