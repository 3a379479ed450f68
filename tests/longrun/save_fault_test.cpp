// A career whose save folder goes bad half way: one lesson is flown and saved (progress, pilot
// file and replay), then the folder turns read-only, the system's file-size limit is reached or
// the disk fills, and a second lesson is flown to its save screen. The game must say the saves
// failed and why, go on to the next screen, and leave every file written before exactly as it
// was, with no half-written file beside them.
//
// The run happens in a child process: the faults are made there (a folder this process may no
// longer write to, a file-size limit with the signal the system sends at it left as a shell
// leaves it, the save code's full-disk hook) and die with it. We run as root, for whom a
// read-only mode means nothing; the child gives up root's right to override file permissions,
// so the folder's mode binds it as it binds any player.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "career/briefing_scene.h"
#include "career/career_objects.h"
#include "career/closing_scenes.h"
#include "career/save_scene.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "engine/sound/sound_man.h"
#include "lessons/lesson_scores.h"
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
#include "tests/support/child_process.h"
#include "tests/support/permissions.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_steps.h"
#include "tests/support/loader_wait.h"
#include "tests/support/lesson_hook.h"
#include "tests/support/new_pilot.h"

namespace {

// ---- the lesson's ending, decided by the test; the real lesson still sets the flight up ----

constexpr int kFlightSteps = 31 * 30;  // long enough for the save screen to offer the replay

// ---- the screens around the flights, stood in for: a new pilot, and a main menu that sends
// the pilot on to the next lesson's briefing ----

class PilotLauncher : public CObjScene {
public:
    explicit PilotLauncher(void* = nullptr) {}
    int UpdateProc() override {
        if (m_iState != 0) return 1;
        m_iState = 1;
        MakeNewTestPilot();
        ChangeScene(SCENE_BRIEFING, nullptr);
        return 1;
    }
};

int g_MainMenuVisits = 0;
bool g_FlyOn = false;  // the main menu hands over to the next briefing
class MainMenuStandIn : public CObjScene {
public:
    explicit MainMenuStandIn(void* = nullptr) { ++g_MainMenuVisits; }
    int UpdateProc() override {
        if (m_iState != 0 || !g_FlyOn) return 1;
        m_iState = 1;
        g_FlyOn = false;
        g_GameEnv.FlightStat.iPlayMode = 1;
        g_GameEnv.FlightStat.iFlightKind = 1;
        ChangeScene(SCENE_BRIEFING, nullptr);
        return 1;
    }
};

// ---- the faults ----

enum class Fault { ReadOnlyFolder, SizeLimit, DiskFull };

bool MakeFault(Fault fault, const std::filesystem::path& save) {
    if (fault == Fault::ReadOnlyFolder) return ::chmod(save.c_str(), 0555) == 0 && test_support::DropPermissionOverride();
    if (fault == Fault::DiskFull) {
        plat::SetWriteFailureAfter(100);
        return true;
    }
    // A file may grow to 4 KiB and no further: every save is larger, so each one runs out of room
    // part way through writing. The signal the system sends there keeps its default action (the
    // end of the process), as in a game started from a shell with `ulimit -f`: the game itself
    // must make the write fail instead.
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit lim{4096, 4096};
    return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
}

// The reason a failed-save caution tells, by name.
const char* ReasonName(plat::SaveFailure why) {
    switch (why) {
        case plat::SaveFailure::None: return "none";
        case plat::SaveFailure::FolderNotWritable: return "folder not writable";
        case plat::SaveFailure::DiskFull: return "disk full";
        case plat::SaveFailure::TooLarge: return "too large";
        case plat::SaveFailure::NoFolder: return "no folder";
        case plat::SaveFailure::NoFreeName: return "no free name";
        case plat::SaveFailure::Other: return "other";
    }
    return "?";
}

// The reason the caution of each fault tells, and the words of its log line.
plat::SaveFailure FaultReason(Fault f) {
    return f == Fault::ReadOnlyFolder ? plat::SaveFailure::FolderNotWritable
           : f == Fault::SizeLimit    ? plat::SaveFailure::TooLarge
                                      : plat::SaveFailure::DiskFull;
}
const char* FaultLogWords(Fault f) {
    return f == Fault::ReadOnlyFolder ? "Permission denied" : f == Fault::SizeLimit ? "File too large" : "No space left on device";
}

// ---- the run ----

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program folder of the child's own, with the build's game data linked in and an empty save
// folder, and the game headless on the null sound backend; the folder, or empty on failure.
std::filesystem::path MakeProgramFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-fault-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) return {};
    const std::filesystem::path dir = tmpl;
    std::filesystem::create_directories(dir / "Media");
    std::filesystem::create_directory_symlink(std::filesystem::path(TORVANE_BIN).parent_path() / "Media" / "DATA",
                                              dir / "Media" / "DATA");
    plat::SetProgramDir(dir.string() + "/");
    plat::MakeDirectories("Media\\SAVE\\");
    plat::audio::Shutdown();
    plat::audio::SetBackend(plat::audio::Backend::Null);
    di::scripted::Reset();
    return dir;
}

using gamesteps::Main;
using gamesteps::MainId;

// One career run in this (child) process; what it found, one "name=value" a line.
class FaultRun {
public:
    explicit FaultRun(Fault fault) : m_fault(fault) {}

    std::string Run() {
        m_dir = MakeProgramFolder();
        if (m_dir.empty()) return "error=no temporary folder\n";
        Put("folder", m_dir.string());
        const std::filesystem::path save = m_dir / "Media" / "SAVE";
        plat::DebugCapture log;
        auto game = std::make_unique<GameHarness>();
        RegisterObjectClass(SCENE_BOOT, &MakeObject<PilotLauncher>);
        RegisterObjectClass(SCENE_MAIN_MENU, &MakeObject<MainMenuStandIn>);
        for (int id : {SCENE_LICENCE, SCENE_ALL_LESSONS_DONE, SCENE_BONUS, SCENE_GAME_OVER})
            RegisterObjectClass(id, &MakeObject<MainMenuStandIn>);
        testhook::InstallLessonHook({.steps = kFlightSteps, .score = 90});
        game->Start();
        m_game = game.get();
        g_GameEnv.iFadeSpeed = 8;

        // Lesson one, saved with its replay: the files the fault must not touch.
        if (!FlyToSaveScreenAndKeepTheReplay()) return m_out + "error=the first lesson did not reach the main menu\n";
        const char* names[] = {"SaveGame.sav", "PlayerSave.SAV", "REPLAY00_01_TEST.sav"};
        std::map<std::string, std::string> before;
        for (const char* n : names) before[n] = ReadBytes(save / n);
        Put("first_replay_size", std::to_string(before["REPLAY00_01_TEST.sav"].size()));
        log.Clear();

        Put("fault_made", MakeFault(m_fault, save) ? "1" : "0");
        g_FlyOn = true;
        const int visits = g_MainMenuVisits;
        const int cautionsBefore = m_cautions;
        const bool reached = FlyToSaveScreenAndKeepTheReplay();
        Put("first_lesson_cautions", std::to_string(cautionsBefore));
        Put("second_lesson_cautions", std::to_string(m_cautions - cautionsBefore));
        Put("second_lesson_reached_main_menu", reached && g_MainMenuVisits == visits + 1 ? "1" : "0");
        Put("second_lesson_no", std::to_string(g_GameEnv.FlightStat.iLessonNo));

        for (const char* n : names) Put(std::string("intact ") + n, ReadBytes(save / n) == before[n] ? "1" : "0");
        int others = 0;
        for (const auto& e : std::filesystem::directory_iterator(save))
            if (before.count(e.path().filename().string()) == 0) {
                ++others;
                Put("stray file", e.path().filename().string());
            }
        Put("other_files", std::to_string(others));
        Put("logged_progress_failure", log.Contains("**** CObjScn1012::UpdateProc() : SaveGameUpdate Failed !!\n") ? "1" : "0");
        Put("logged_pilot_file_failure", log.Contains("**** CObjScn1012::UpdateProc() : Save Failed !!\n") ? "1" : "0");
        Put("logged_replay_failure", log.Contains("*** CObjScn1012::Update() : ERROR!! - Replaydata Save Failed. \n") ? "1" : "0");
        int named = 0;
        for (const std::string& t : log.Texts())
            if (t.find("*** WriteFileAtomic : cannot save ") != std::string::npos) {
                ++named;
                if (named == 1) Put("first_reason", t.substr(0, t.find_last_not_of(" \n") + 1));
            }
        Put("save_failures_named", std::to_string(named));

        game->Close();
        testhook::UninstallLessonHook();
        plat::audio::Shutdown();
        return m_out;
    }

private:
    void Put(const std::string& k, const std::string& v) { m_out += k + "=" + v + "\n"; }
    // A loading screen polls its loader thread each step: the loader is let finish first, so the
    // flight comes within the same steps however busy the machine is.
    void Step() {
        gamesteps::LetTheLoaderFinish();
        m_game->Step();
    }
    bool StepUntil(int id, int limit) { return gamesteps::UntilMain([this] { Step(); }, id, limit); }
    template <class T>
    bool StepUntilState(int state, int limit) {
        return gamesteps::UntilState<T>([this] { Step(); }, state, limit);
    }
    void Tap(int key) { gamesteps::Tap([this] { Step(); }, key); }
    // From the briefing through the flight and the results to the save screen; there decide,
    // yes to keeping the replay, and on to the main menu. The player only presses keys.
    bool FlyToSaveScreenAndKeepTheReplay() {
        if (!StepUntil(SCENE_BRIEFING, 400) || !StepUntilState<CObjScn1001>(11, 3000)) return false;
        Tap(di::DIK_RETURN);
        if (!StepUntil(OBJID_FLIGHT_SCENE, 20000) || !StepUntil(SCENE_DEBRIEFING, 4000) || !StepUntil(SCENE_SAVE, 2000) ||
            !StepUntilState<CObjScn1012>(32, 200))
            return false;
        Tap(di::DIK_RETURN);
        if (!StepUntilState<CObjScn1012>(41, 10)) return false;
        Tap(di::DIK_Y);
        // A save that fails shows its caution until the player acknowledges it.
        for (int i = 0; i < 400; ++i) {
            if (MainId() == SCENE_MAIN_MENU) return true;
            const CObjScn1012* s = Main<CObjScn1012>();
            if (s != nullptr && s->m_iState == 45) {
                ++m_cautions;
                Put("caution_reason", std::string(ReasonName(s->m_SaveC.Reason())) + ";");
                Tap(di::DIK_RETURN);
                continue;
            }
            Step();
        }
        return false;
    }
    int m_cautions = 0;

    Fault m_fault;
    std::filesystem::path m_dir;
    GameHarness* m_game = nullptr;
    std::string m_out;
};

std::map<std::string, std::string> Findings(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] += line.substr(eq + 1);
    }
    return out;
}

// A run in a child process and what it found; the program folder it made goes with this (the
// child may have lost the right to clear it, this process has not).
class ChildRun {
public:
    explicit ChildRun(const std::function<std::string()>& run)
        : m_Result(test_support::RunInChild(run, 240)), m_Found(Findings(m_Result.message)) {}
    ~ChildRun() {
        std::error_code ec;
        if (!m_Found["folder"].empty()) std::filesystem::remove_all(m_Found["folder"], ec);
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    bool Finished() const { return m_Result.exited && m_Result.code == 0; }
    // How the child ended and what it said.
    std::string Report() const {
        return std::string(m_Result.exited ? "exit " : "signal ") + std::to_string(m_Result.code) + "\n" + m_Result.message;
    }
    std::map<std::string, std::string>& Found() { return m_Found; }

private:
    test_support::ChildResult m_Result;
    std::map<std::string, std::string> m_Found;
};

class SaveFault : public ::testing::TestWithParam<Fault> {};

TEST_P(SaveFault, TheGameSaysSoCarriesOnAndKeepsTheEarlierSaves) {
    ChildRun run([] { return FaultRun(GetParam()).Run(); });
    ASSERT_TRUE(run.Finished()) << "the run died: " << run.Report();
    std::map<std::string, std::string>& f = run.Found();
    ASSERT_EQ(f.count("error"), 0u) << run.Report();
    ASSERT_EQ(f["fault_made"], "1") << run.Report();
    EXPECT_EQ(f["first_replay_size"], std::to_string(CReplayData::kFileSize));

    EXPECT_EQ(f["second_lesson_no"], "2") << "the second flight is the next lesson";
    EXPECT_EQ(f["second_lesson_reached_main_menu"], "1") << "the game stopped at the failed save";
    for (const char* n : {"SaveGame.sav", "PlayerSave.SAV", "REPLAY00_01_TEST.sav"})
        EXPECT_EQ(f[std::string("intact ") + n], "1") << n << " changed";
    EXPECT_EQ(f["other_files"], "0") << "left behind: " << f["stray file"];

    EXPECT_EQ(f["first_lesson_cautions"], "0") << "the saves before the fault went through";
    // The replay's save and then the progress and pilot saves each show the caution.
    EXPECT_EQ(f["second_lesson_cautions"], "2") << "the player was not told";
    EXPECT_EQ(f["logged_progress_failure"], "1");
    EXPECT_EQ(f["logged_pilot_file_failure"], "1");
    EXPECT_EQ(f["logged_replay_failure"], "1");
    // Each of the three saves names its file and the reason.
    EXPECT_EQ(f["save_failures_named"], "3") << run.Report();
    EXPECT_NE(f["first_reason"].find(FaultLogWords(GetParam())), std::string::npos) << f["first_reason"];
    // Each caution tells the player why, in the words of the fault.
    const std::string told = std::string(ReasonName(FaultReason(GetParam()))) + ";";
    EXPECT_EQ(f["caution_reason"], told + told) << run.Report();
}

std::string FaultName(const ::testing::TestParamInfo<Fault>& i) {
    return i.param == Fault::ReadOnlyFolder ? std::string("ReadOnlyFolder")
           : i.param == Fault::SizeLimit    ? std::string("SizeLimit")
                                            : std::string("DiskFull");
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFault, ::testing::Values(Fault::ReadOnlyFolder, Fault::SizeLimit, Fault::DiskFull),
                         FaultName);

// ---- the game over's own save ----

// Stands where the boot scene is: makes a pilot with nine failures of lesson 1 (saved), and
// when told leaves for the game over as the debriefing of the tenth failure does, with the
// record as the results leave it (the count back at 0, the failed flight's logbook line).
bool g_GoToGameOver = false;
class GameOverLauncher : public CObjScene {
public:
    explicit GameOverLauncher(void* = nullptr) {}
    int UpdateProc() override {
        if (m_iState == 0) {
            MakeNewTestPilot(0, [](CGameStat& s) { s.LessonTable[1].iFailCount = 9; });
            m_iState = 1;
        } else if (m_iState == 1 && g_GoToGameOver) {
            g_GameStat.LessonTable[1].iFailCount = 0;
            g_GameStat.Logbook[0] = {0, 3, 9, 1, 40, 0};
            g_GameStat.iLogCount = 1;
            m_iState = 2;
            ChangeScene(SCENE_GAME_OVER, nullptr);
        }
        return 1;
    }
};

std::string Voice() {
    auto* v = g_pSoundMan != nullptr ? dynamic_cast<plat::audio::NullStream*>(g_pSoundMan->m_pVoicePlayer) : nullptr;
    return v != nullptr && v->m_iPlayCount > 0 ? v->m_file : std::string();
}

// The game over reached with the save folder gone bad; what it found, one "name=value" a line.
std::string GameOverRun(Fault fault) {
    std::string out;
    auto put = [&out](const std::string& k, const std::string& v) { out += k + "=" + v + "\n"; };
    const std::filesystem::path dir = MakeProgramFolder();
    if (dir.empty()) return "error=no temporary folder\n";
    put("folder", dir.string());
    const std::filesystem::path save = dir / "Media" / "SAVE";
    auto game = std::make_unique<GameHarness>();
    RegisterObjectClass(SCENE_BOOT, &MakeObject<GameOverLauncher>);
    game->Start();
    g_GameEnv.iFadeSpeed = 8;
    auto step = [&game] { game->Step(); };
    for (int i = 0; i < 5; ++i) step();

    const char* names[] = {"SaveGame.sav", "PlayerSave.SAV"};
    std::map<std::string, std::string> before;
    for (const char* n : names) before[n] = ReadBytes(save / n);
    put("pilot_saved", !before["SaveGame.sav"].empty() && !before["PlayerSave.SAV"].empty() ? "1" : "0");
    put("fault_made", MakeFault(fault, save) ? "1" : "0");
    g_GoToGameOver = true;
    if (!gamesteps::UntilMain(step, SCENE_GAME_OVER, 10)) return out + "error=no game over\n";
    // A save that went through would have changed the progress file.
    std::string record(CGameStat::kStoredSize, '\0');
    g_GameStat.Serialize(reinterpret_cast<uint8_t*>(record.data()));
    put("record_changed", record != before["SaveGame.sav"] ? "1" : "0");

    // The caution of the scene with the input: 1 shown, 0 hidden, -1 none.
    auto caution = [] {
        const CGameOverScene* s = gamesteps::Main<CGameOverScene>();
        return s == nullptr || s->m_SaveFailed.pWindow == nullptr ? -1 : s->m_SaveFailed.pWindow->bVisible != 0 ? 1 : 0;
    };
    const bool waiting = gamesteps::UntilState<CGameOverScene>(step, CGameOverScene::kCautionState, 200);
    put("caution_shown", waiting && caution() == 1 ? "1" : "0");
    // The caution waits for the player, and the farewell waits for the caution.
    for (int i = 0; i < 300; ++i) step();
    const CGameOverScene* scene = gamesteps::Main<CGameOverScene>();
    put("still_waiting", scene != nullptr && scene->m_iState == CGameOverScene::kCautionState ? "1" : "0");
    put("voice_before_decide", Voice());
    const CGameOverScene* shown = gamesteps::Main<CGameOverScene>();
    put("caution_reason", shown != nullptr ? ReasonName(shown->m_SaveFailed.Reason()) : "no scene");
    gamesteps::Tap(step, di::DIK_RETURN);
    put("caution_hidden", caution() == 0 ? "1" : "0");
    put("reached_logo", gamesteps::UntilMain(step, SCENE_LOGO, 2000) ? "1" : "0");
    put("voice", Voice());
    put("reached_title", gamesteps::UntilMain(step, SCENE_TITLE, 2000, std::chrono::seconds(60)) ? "1" : "0");

    for (const char* n : names) put(std::string("intact ") + n, ReadBytes(save / n) == before[n] ? "1" : "0");
    int others = 0;
    for (const auto& e : std::filesystem::directory_iterator(save)) others += before.count(e.path().filename().string()) == 0;
    put("other_files", std::to_string(others));
    game->Close();
    plat::audio::Shutdown();
    return out;
}

class GameOverSaveFault : public ::testing::TestWithParam<Fault> {};

// The tenth failure's game over saves the pilot's record; when that save fails the player is
// told with the save screen's caution, the farewell waits for decide, the files already there
// stay as they were, and the game goes on to the logo and the title.
TEST_P(GameOverSaveFault, TheCautionWaitsForDecideAndTheEarlierSavesStay) {
    ChildRun run([] { return GameOverRun(GetParam()); });
    ASSERT_TRUE(run.Finished()) << "the run died: " << run.Report();
    std::map<std::string, std::string>& f = run.Found();
    ASSERT_EQ(f.count("error"), 0u) << run.Report();
    ASSERT_EQ(f["pilot_saved"], "1") << run.Report();
    ASSERT_EQ(f["fault_made"], "1") << run.Report();
    ASSERT_EQ(f["record_changed"], "1") << "a save that went through would change nothing";
    EXPECT_EQ(f["caution_shown"], "1") << "the player was not told";
    EXPECT_EQ(f["caution_reason"], ReasonName(FaultReason(GetParam())));
    EXPECT_EQ(f["still_waiting"], "1") << "the caution did not wait for decide";
    EXPECT_EQ(f["voice_before_decide"], "") << "the farewell began under the caution";
    EXPECT_EQ(f["caution_hidden"], "1");
    EXPECT_EQ(f["reached_logo"], "1");
    EXPECT_EQ(f["voice"], "Media\\DATA\\M_GMO_B.wav");
    EXPECT_EQ(f["reached_title"], "1");
    for (const char* n : {"SaveGame.sav", "PlayerSave.SAV"}) EXPECT_EQ(f[std::string("intact ") + n], "1") << n << " changed";
    EXPECT_EQ(f["other_files"], "0");
}

INSTANTIATE_TEST_SUITE_P(Faults, GameOverSaveFault,
                         ::testing::Values(Fault::ReadOnlyFolder, Fault::SizeLimit, Fault::DiskFull), FaultName);

}  // namespace
