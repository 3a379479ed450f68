/*
 * Drives the running game through its screens the way a player at the keyboard would, and records
 * what each flight did. Step is the single place the game advances: it notices when a flight scene
 * starts or ends, keeps a FlightSeen record per flight, and in lesson flights lets a scripted
 * student fly before each game step and listen after it. Every screen routine is built from Tap,
 * TapUntil, WaitScene and WaitState, which all advance the game only through Step. A failure is
 * kept once by Fail and passed back as false, so each routine stops at its first missed scene or
 * state.
 */
#include "tests/support/scripted_player.h"

#include "aircraft/plane.h"
#include "flight/plane_flight_model.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <queue>

#include "engine/loader/load_thread.h"
#include "menus/loading_scene.h"
#include "engine/obj/command_list.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "menus/main_menu_scene.h"
#include "menus/name_entry.h"
#include "menus/registration_scene.h"
#include "menus/tutorial.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "state/game_env.h"
#include "tests/support/game_steps.h"
#include "tests/support/hands_flight_scene.h"
#include "tests/support/lesson_hook.h"
#include "tests/support/loader_wait.h"
#include "career/lesson_menu.h"
#include "career/practice_menu.h"
#include "career/replay_list.h"
#include "career/save_scene.h"
#include "menus/after_flight_scene.h"
#include "menus/free_flight_scene.h"

namespace testplayer {

// The scene id of the replay list, used by WatchReplay both to reach the list and to wait for the
// return to it.
constexpr int kReplayListScene = 29;

// ---- the lesson hook ----

namespace {

// Asks MakeStudent whether it builds a student for the lesson, with a controls function that drops
// every command; the student is thrown away at once, so only the null test matters.
bool HasStudent(int lesson) {
    return testpilot::MakeStudent(lesson, [](int, uint32_t) {}) != nullptr;
}

}  // namespace

// Clears HandsSceneFlight and makes it the class built for OBJID_FLIGHT_SCENE, so flights started
// after this call are HandsSceneFlight, whose Give is the hands Step gives the student.
void InstallStudentController() {
    HandsSceneFlight::Clear();
    RegisterObjectClass(OBJID_FLIGHT_SCENE, &MakeObject<HandsSceneFlight>);
}

// The real lesson sets the flight up and starts; the hook ends it with a passing result.
void InstallLessonHook() { testhook::InstallLessonHook({.steps = kHookSteps, .score = kHookScore}, HasStudent); }

void UninstallLessonHook() { testhook::UninstallLessonHook(); }

// ---- looking and pressing ----

int ScriptedPlayer::SceneId() { return gamesteps::MainId(); }

CObjScene* ScriptedPlayer::Scene() { return gamesteps::Main<CObjScene>(); }

// Only the first failure is kept, with the scene id, its state (-1 when there is no scene) and the
// step count. The false return lets a caller write "return Fail(...)" or "ok || Fail(...)".
bool ScriptedPlayer::Fail(const std::string& why) {
    CObjScene* s = Scene();
    if (m_Failure.empty())
        m_Failure = why + " (scene " + std::to_string(SceneId()) + " state " + std::to_string(s ? s->m_iState : -1) +
                    ", step " + std::to_string(m_iSteps) + ")";
    return false;
}

// A change of g_pSceneFlight marks a flight's start or end. The ended flight's time, score and
// abort flag are read from g_GameEnv on the first step the pointer differs, and the student is
// dropped before any new flight begins.
bool ScriptedPlayer::Step() {
    CObjSceneFlight* flight = g_pSceneFlight;
    if (flight != m_pFlight) {
        if (m_pFlight != nullptr && !m_Flights.empty()) {
            FlightSeen& f = m_Flights.back();
            f.minutes = g_GameEnv.iFlightMinutes;
            f.seconds = g_GameEnv.iFlightSeconds;
            f.score = g_GameEnv.iScore;
            f.aborted = g_GameEnv.bScenarioAbort;
        }
        m_pStudent.reset();
        m_pFlight = flight;
        if (flight != nullptr) {
            const CFlightStat& fs = g_GameEnv.FlightStat;
            FlightSeen f;
            f.playMode = fs.iPlayMode;
            f.lesson = fs.iLessonNo;
            f.planeType = fs.iPlaneType;
            f.timeOfDay = fs.iTimeOfDay;
            m_Flights.push_back(f);
            // The hook's count of ended lessons at the flight's start; any change later in the
            // flight marks it hooked.
            m_iHookAtStart = testhook::LessonsEnded();
        }
    }
    if (flight != nullptr && !m_Flights.empty()) {
        FlightSeen& f = m_Flights.back();
        const bool lesson = f.playMode == 1 || f.playMode == 5;
        // A student is made only once the player's plane and ship exist. When MakeStudent returns
        // null, f.student stays false and it is tried again on the next step.
        if (lesson && !f.student && m_pStudent == nullptr && g_pMyPlane != nullptr && flight->m_pMyShip != nullptr) {
            // The hands: the player object's command list, as the flight's input mapping fills it.
            m_pStudent = testpilot::MakeStudent(f.lesson, HandsSceneFlight::Give);
            f.student = m_pStudent != nullptr;
        }
        ++f.steps;
    }
    // A loading screen polls its loader thread each step: the loader is let finish first.
    gamesteps::LetTheLoaderFinish();
    // The student sends its inputs before the game step and hears the instructor after it, the
    // order ScriptedPilot asks for.
    if (m_pStudent != nullptr && flight != nullptr) m_pStudent->Fly();
    if (!m_Game.Step()) return Fail("no game step ran");
    ++m_iSteps;
    if (m_pStudent != nullptr && g_pSceneFlight != nullptr) m_pStudent->Listen();
    if (!m_Flights.empty() && m_pFlight != nullptr && testhook::LessonsEnded() != m_iHookAtStart) m_Flights.back().hooked = true;
    // A lift-off: the aircraft in the air the step after it stood or rolled on the ground.
    const int air = (g_pSceneFlight != nullptr && g_pMyPlane != nullptr && g_pMyPlane->m_pFlightModel != nullptr)
                        ? g_pMyPlane->m_pFlightModel->m_iAirState
                        : -1;
    // Steps with no flight, plane or flight model give -1, which never counts; for example states
    // 0, 0, 1 count one lift-off, and 1, -1, 1 count none.
    if (air == 1 && (m_iLastAirState == 0 || m_iLastAirState == 2) && !m_Flights.empty()) ++m_Flights.back().liftOffs;
    m_iLastAirState = air;
    const int id = SceneId();
    // A scene id is added only when it differs from the last one, so m_Scenes holds each run of
    // one scene once; id 0 is left out.
    if (id != 0 && (m_Scenes.empty() || m_Scenes.back() != id)) m_Scenes.push_back(id);
    return true;
}

// Stops at the first step that fails, whose reason Step has already kept.
bool ScriptedPlayer::Steps(int n) {
    for (int i = 0; i < n; ++i)
        if (!Step()) return false;
    return true;
}

// Each step the tap takes goes through this player's Step, so flight bookkeeping and the student
// keep running while a key is held.
void ScriptedPlayer::Tap(int key) { gamesteps::Tap([this] { Step(); }, key); }

// The scene is checked before each step, so no step runs when it is already showing. The wait ends
// after limit steps or 600 seconds of wall time, whichever comes first.
bool ScriptedPlayer::WaitScene(int id, int limit) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(600);
    for (int i = 0; i < limit; ++i) {
        if (SceneId() == id) return true;
        if (!Step()) return false;
        if (std::chrono::steady_clock::now() > deadline) break;
    }
    return Fail("scene " + std::to_string(id) + " never came");
}

// Like WaitScene, but the scene must also be in the given state, and there is no wall-clock limit.
bool ScriptedPlayer::WaitState(int id, int state, int limit) {
    for (int i = 0; i < limit; ++i) {
        CObjScene* s = Scene();
        if (SceneId() == id && s != nullptr && s->m_iState == state) return true;
        if (!Step()) return false;
    }
    return Fail("scene " + std::to_string(id) + " never reached state " + std::to_string(state));
}

// ---- the screens ----

bool ScriptedPlayer::NewGame(const std::string& capitals) {
    if (!WaitScene(SCENE_TITLE) || !WaitState(SCENE_TITLE, 13)) return false;
    Tap(di::DIK_RETURN);  // press start
    if (!WaitState(SCENE_TITLE, 22)) return false;
    Tap(di::DIK_RETURN);  // new game, the first line
    if (!WaitScene(SCENE_PROLOGUE)) return false;
    if (!WaitState(SCENE_PROLOGUE, 11)) return false;  // decide counts once the text scrolls
    Tap(di::DIK_RETURN);
    if (!WaitScene(SCENE_REGISTRATION) || !WaitState(SCENE_REGISTRATION, 11)) return false;
    auto* reg = dynamic_cast<CObjScn0303*>(Scene());
    if (reg == nullptr) return Fail("no registration screen");
    // The capitals page, then each letter found on it and entered.
    if (!TapUntil(di::DIK_9, [&] { return reg->m_iPage == 2; }, 6)) return Fail("no capitals page");
    // Each letter is looked up on the capitals page (page 2), row by row, and the first match is
    // taken; the row < 0 test ends the outer loop after the inner break.
    for (char c : capitals) {
        int row = -1, col = -1;
        for (int r = 0; r < name_entry::kRows && row < 0; ++r)
            for (int k = 0; k < name_entry::kColumns; ++k)
                if (name_entry::PageChar(2, r, k) == static_cast<char16_t>(c)) {
                    row = r;
                    col = k;
                    break;
                }
        if (row < 0) return Fail(std::string("no letter ") + c + " on the capitals page");
        if (!TapUntil(di::DIK_DOWN, [&] { return reg->m_iRow == row; }, 8)) return Fail("row not reached");
        if (!TapUntil(di::DIK_RIGHT, [&] { return reg->m_iColumn == col; }, 30)) return Fail("column not reached");
        const int len = reg->m_iNameLen;
        Tap(di::DIK_RETURN);
        // The name must grow by exactly one letter during the tap's steps, or the letter is
        // counted as not taken.
        if (reg->m_iNameLen != len + 1) return Fail("the letter was not taken");
    }
    if (!TapUntil(di::DIK_9, [&] { return reg->m_iPage == name_entry::kEndTab; }, 6)) return Fail("no end tab");
    Tap(di::DIK_RETURN);  // the name is taken
    if (!WaitState(SCENE_REGISTRATION, 13, 20)) return false;
    Tap(di::DIK_1);       // a random profile
    Tap(di::DIK_RETURN);  // the confirmation
    if (!WaitState(SCENE_REGISTRATION, 15, 20)) return false;
    Tap(di::DIK_RETURN);  // yes: saved
    return WaitScene(SCENE_TUTORIAL_INTRO);
}

bool ScriptedPlayer::Tutorial() {
    if (!WaitScene(SCENE_TUTORIAL) || !WaitState(SCENE_TUTORIAL, 11)) return false;
    if (g_Tutorial == nullptr || g_Tutorial->pCounter == nullptr) return Fail("no tutorial");
    // Every page to the last one the counter shows: a page turns only once its opening is over,
    // so the player tries again a little later.
    for (int tries = 0; tries < 2000 && g_Tutorial->pCounter->Get() < g_Tutorial->pCounter->iHighest; ++tries) {
        Tap(di::DIK_RIGHT);
        if (!Steps(8)) return false;
    }
    if (g_Tutorial->pCounter->Get() != g_Tutorial->pCounter->iHighest) return Fail("the tutorial's last page never came");
    if (!TapUntil(di::DIK_RETURN, [] { return g_Tutorial != nullptr && g_Tutorial->GetEndState() == 1; }, 200))
        return Fail("the tutorial's end confirmation never came");
    Tap(di::DIK_RETURN);  // leave
    if (!WaitScene(SCENE_TUTORIAL_END)) return false;
    return WaitScene(SCENE_MAIN_MENU) && WaitState(SCENE_MAIN_MENU, 11);
}

// Each move looks for a shortest walk again from where the cursor now stands, with at most eight
// moves. From 0 to item 5, the search sets first[3] = 1 (down) and first[1] = 3 (right); 4 and 2
// inherit them, and 5 inherits down from 4. So down is tapped, the cursor moves to 3, and the
// search runs again.
bool ScriptedPlayer::MainMenu(int item) {
    if (!WaitScene(SCENE_MAIN_MENU) || !WaitState(SCENE_MAIN_MENU, 11)) return false;
    auto* menu = dynamic_cast<CObjScn0401*>(Scene());
    if (menu == nullptr) return Fail("no main menu");
    // The way the cursor walks between the items on the screen, with every item open:
    // up, down, left, right from each item.
    static constexpr int kWalk[6][4] = {{0, 3, 0, 1}, {4, 2, 0, 1}, {1, 5, 3, 2}, {0, 4, 3, 2}, {3, 1, 4, 5}, {2, 5, 4, 5}};
    static constexpr int kKeys[4] = {di::DIK_UP, di::DIK_DOWN, di::DIK_LEFT, di::DIK_RIGHT};
    for (int moves = 0; moves < 8 && menu->m_iCursor != item; ++moves) {
        // The first key of a shortest walk from where the cursor is.
        int first[6];
        for (int& f : first) f = -1;
        std::queue<int> todo;
        todo.push(menu->m_iCursor);
        // 4 marks the start as seen but is not a key; it can never be tapped, because the loop
        // ends once the cursor is on the item.
        first[menu->m_iCursor] = 4;
        while (!todo.empty()) {
            const int at = todo.front();
            todo.pop();
            for (int d = 0; d < 4; ++d) {
                const int to = kWalk[at][d];
                if (first[to] >= 0) continue;
                first[to] = at == menu->m_iCursor ? d : first[at];
                todo.push(to);
            }
        }
        // -1 means the walk never reaches the item.
        if (first[item] < 0 || first[item] > 3) return Fail("item out of reach");
        Tap(kKeys[first[item]]);
    }
    if (menu->m_iCursor != item) return Fail("the cursor did not reach item " + std::to_string(item));
    Tap(di::DIK_RETURN);
    return true;
}

// Taps P up to 300 times until the game pauses, then N. It then steps up to 3000 times until the
// flight scene is gone.
bool ScriptedPlayer::PauseAndLeave() {
    for (int i = 0; i < 300 && g_GameEnv.bPause == 0; ++i) Tap(di::DIK_P);
    if (g_GameEnv.bPause == 0) return Fail("the flight would not pause");
    Tap(di::DIK_N);
    for (int i = 0; i < 3000 && g_pSceneFlight != nullptr; ++i)
        if (!Step()) return false;
    if (g_pSceneFlight != nullptr) return Fail("the flight was not left");
    return true;
}

// The whole lesson runs here, up to 200000 steps, with the student flying inside each Step.
bool ScriptedPlayer::FlyToEnd() {
    if (!WaitScene(OBJID_FLIGHT_SCENE)) return false;
    for (int i = 0; i < 200000 && g_pSceneFlight != nullptr; ++i)
        if (!Step()) return false;
    if (g_pSceneFlight != nullptr) return Fail("the lesson flight never ended");
    return true;
}

// A second Return is pressed only when the screen asks whether to keep the replay. After that it
// waits up to 2000 steps for the save screen to give way.
bool ScriptedPlayer::SaveScreenKeepReplay() {
    if (!WaitScene(SCENE_SAVE) || !WaitState(SCENE_SAVE, 32)) return false;
    auto* save = dynamic_cast<CObjScn1012*>(Scene());
    if (save == nullptr) return Fail("no save screen");
    Tap(di::DIK_RETURN);
    if (save->m_bAskSave != 0) Tap(di::DIK_RETURN);  // yes, keep the replay
    for (int i = 0; i < 2000 && SceneId() == SCENE_SAVE; ++i)
        if (!Step()) return false;
    return SceneId() != SCENE_SAVE || Fail("the save screen stayed");
}

// The score and abort flag are read again at the debriefing and replace those taken from the
// flight.
bool ScriptedPlayer::BriefingToDebriefing() {
    if (!WaitScene(SCENE_BRIEFING) || !WaitState(SCENE_BRIEFING, 11)) return false;
    Tap(di::DIK_RETURN);
    if (!FlyToEnd()) return false;
    if (!WaitScene(SCENE_DEBRIEFING)) return false;
    m_Flights.back().score = g_GameEnv.iScore;
    m_Flights.back().aborted = g_GameEnv.bScenarioAbort;
    return true;
}

// After the save, m_AfterSave gathers each new scene until the main menu or the logo appears,
// within 20000 steps and 300 seconds.
bool ScriptedPlayer::CareerLesson() {
    if (!MainMenu(0)) return false;
    if (!WaitScene(SCENE_LESSON_MENU)) return false;
    auto* menu = dynamic_cast<CObjScn0901*>(Scene());
    if (menu == nullptr) return Fail("no lesson menu");
    if (!TapUntil(di::DIK_RETURN, [&] { return menu->m_iTab >= CObjScn0901::kBoxOpen; }, 200))
        return Fail("the lesson menu's box never opened");
    Tap(di::DIK_RETURN);  // yes
    if (!BriefingToDebriefing()) return false;
    if (!WaitScene(SCENE_SAVE)) return false;
    if (!SaveScreenKeepReplay()) return false;
    m_AfterSave.clear();
    // The scenes after the save: a certificate, the bonus or the ending, then the main menu.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    for (int i = 0; i < 20000 && std::chrono::steady_clock::now() < deadline; ++i) {
        const int id = SceneId();
        if (id != 0 && (m_AfterSave.empty() || m_AfterSave.back() != id)) m_AfterSave.push_back(id);
        if (id == SCENE_MAIN_MENU || id == SCENE_LOGO) return true;
        if (!Step()) return false;
    }
    return Fail("no way back to the main menu after the save screen");
}

bool ScriptedPlayer::PracticeLesson(int row) {
    if (!MainMenu(1)) return false;
    if (!WaitScene(SCENE_PRACTICE_MENU) || !WaitState(SCENE_PRACTICE_MENU, 11)) return false;
    auto* menu = dynamic_cast<CObjScn1401*>(Scene());
    if (menu == nullptr) return Fail("no practice menu");
    // Only Down is tapped, so the row must be reached by moving down within 30 taps.
    if (!TapUntil(di::DIK_DOWN, [&] { return menu->m_iCursorRow == row; }, 30)) return Fail("practice row not reached");
    // Let the cursor's slide end before deciding.
    if (!Steps(8)) return false;
    Tap(di::DIK_RETURN);
    if (!BriefingToDebriefing()) return false;
    if (!SaveScreenKeepReplay()) return false;
    if (!WaitScene(SCENE_PRACTICE_MENU) || !WaitState(SCENE_PRACTICE_MENU, 11)) return false;
    Tap(di::DIK_N);
    return WaitScene(SCENE_MAIN_MENU);
}

bool ScriptedPlayer::FreeFlight(int steps) {
    if (!MainMenu(2)) return false;
    if (!WaitScene(SCENE_FREE_FLIGHT) || !WaitState(SCENE_FREE_FLIGHT, 11)) return false;
    auto* setup = dynamic_cast<CObjScn0701*>(Scene());
    if (setup == nullptr) return Fail("no free-flight set-up");
    Tap(di::DIK_RETURN);  // the confirmation
    if (setup->m_bConfirm == 0) return Fail("no confirmation");
    Tap(di::DIK_RETURN);  // go
    if (!WaitScene(OBJID_FLIGHT_SCENE)) return false;
    if (!Steps(steps)) return false;
    if (!PauseAndLeave()) return false;
    // The save screen (or, for a flight started to return there, the screen after a free flight).
    for (int i = 0; i < 40000 && SceneId() != SCENE_SAVE && SceneId() != SCENE_AFTER_FREE_FLIGHT; ++i)
        if (!Step()) return false;
    if (SceneId() == SCENE_SAVE) {
        if (!SaveScreenKeepReplay()) return false;
        return WaitScene(SCENE_MAIN_MENU);
    }
    if (!WaitState(SCENE_AFTER_FREE_FLIGHT, 11)) return false;
    auto* after = dynamic_cast<CObjScn0703*>(Scene());
    if (after == nullptr) return Fail("no screen after the free flight");
    Tap(di::DIK_RETURN);
    if (after->m_bAskSave != 0) Tap(di::DIK_RETURN);  // keep the replay
    return WaitScene(SCENE_MAIN_MENU);
}

bool ScriptedPlayer::WatchReplay(int replayRow, int steps) {
    if (!MainMenu(3)) return false;
    if (!WaitScene(kReplayListScene)) return false;
    auto* list = dynamic_cast<CObjScn0801*>(Scene());
    if (list == nullptr) return Fail("no replay list");
    // The pilot's row, then the replay's.
    if (!WaitState(kReplayListScene, 11)) return false;
    Tap(di::DIK_RETURN);
    if (!WaitState(kReplayListScene, 28)) return false;
    // The replay row is counted from the list's top: the first row shown plus the cursor's place
    // among the rows shown.
    if (!TapUntil(di::DIK_DOWN, [&] { return list->m_iReplayFirst + list->m_iReplayCursor == replayRow; }, 200))
        return Fail("replay row not reached");
    Steps(4);
    Tap(di::DIK_RETURN);
    if (!WaitScene(OBJID_FLIGHT_SCENE)) return false;
    if (!Steps(steps)) return false;
    if (!PauseAndLeave()) return false;
    if (!WaitScene(kReplayListScene)) return false;
    // The list is looked up again after the replay rather than reused from before the flight.
    list = dynamic_cast<CObjScn0801*>(Scene());
    if (list == nullptr) return Fail("not back at the replay list");
    // Back at the pilot level: out to the main menu.
    if (!WaitState(kReplayListScene, 11)) return false;
    Tap(di::DIK_N);
    return WaitScene(SCENE_MAIN_MENU);
}

}  // namespace testplayer
