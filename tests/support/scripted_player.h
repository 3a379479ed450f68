// A player at the keyboard of the whole game, headless: it looks at the screen that has the
// input (its id, state and what it shows), presses keys and, in a lesson flight, hands the
// controls to the lesson's student (every lesson has one). The lesson hook is only a guard: a
// lesson no student could fly would be ended by it with a passing result and marked as such,
// for the career test to name.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "menus/scene.h"
#include "tests/support/game_harness.h"
#include "tests/support/lesson_students.h"

namespace testplayer {

// What one flight gave, as the player saw it.
struct FlightSeen {
    int playMode = 0;     // 1 career, 2 free flight, 4 replay, 5 practice
    int lesson = 0;
    int planeType = 0;
    int timeOfDay = 0;
    bool student = false;  // flown by the lesson's student
    bool hooked = false;   // ended by the lesson hook
    int score = 0;
    int aborted = 0;
    int minutes = 0;       // the flight time booked
    int seconds = 0;
    int steps = 0;
    int liftOffs = 0;      // the times the wheels left the ground, as seen from the cockpit
};

// The score the hook gives a lesson no student flies: a pass, and above the bonus threshold.
constexpr int kHookScore = 95;
// Lesson updates before the hook ends the flight: past the half minute that offers a replay.
constexpr int kHookSteps = 31 * 30;

// Wraps the lessons' makers so that a lesson without a student is ended by the hook (the real
// lesson still sets the flight up). Uninstall puts the real makers back.
void InstallLessonHook();
// Gives the flight scene the student's hands as a controller beside the keyboard (after the
// game registered its classes); the game's own registration puts the plain scene back.
void InstallStudentController();
void UninstallLessonHook();

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(GameHarness& game) : m_Game(game) {}

    // ---- looking and pressing ----
    static int SceneId();                 // the object with the input, or 0
    static CObjScene* Scene();            // the scene with the input, or null
    int StepCount() const { return m_iSteps; }
    // One game step; in a lesson flight the student flies it. False when no step ran.
    bool Step();
    bool Steps(int n);
    void Tap(int key);
    // Steps until the scene with the id has the input (the loaders run in real time).
    bool WaitScene(int id, int limit = 40000);
    // Steps until the scene with the id has the input in the state.
    bool WaitState(int id, int state, int limit = 4000);
    // Taps the key until the check holds (at most tries taps, with a step between).
    template <class Check>
    bool TapUntil(int key, Check check, int tries = 20) {
        for (int i = 0; i < tries; ++i) {
            if (check()) return true;
            Tap(key);
        }
        return check();
    }
    const std::vector<int>& ScenesSeen() const { return m_Scenes; }
    const std::vector<FlightSeen>& Flights() const { return m_Flights; }
    std::string Failure() const { return m_Failure; }

    // ---- the screens ----
    // From the first frame to the tutorial: title, new game, prologue, the name typed in
    // capitals on the name pages, a random profile, saved.
    bool NewGame(const std::string& capitals);
    // The tutorial read to its last page and left; ends at the main menu.
    bool Tutorial();
    // Moves the main menu's cursor to the item and decides.
    bool MainMenu(int item);
    // From the main menu: the lesson menu, the next career lesson's briefing, the flight, and
    // every screen after it to the main menu (or the logo after a game over). Keeps the replay
    // the save screen offers.
    bool CareerLesson();
    // From the main menu: the practice menu's row of the first course, the flight, back to the
    // practice menu and out to the main menu.
    bool PracticeLesson(int row);
    // From the main menu: a free flight at the set-up screen's first choices, flown for the
    // steps then left from the pause menu, its replay kept, back to the main menu.
    bool FreeFlight(int steps);
    // From the main menu: the replay list, the pilot's row, the replay's row, played for the
    // steps then left from the pause menu, back to the main menu.
    bool WatchReplay(int replayRow, int steps);

    // The scenes after the save screen of the last career lesson, as they came.
    const std::vector<int>& AfterSave() const { return m_AfterSave; }

private:
    bool Fail(const std::string& why);
    // From the briefing: its pages passed, the lesson flown to its end, and the score and abort
    // the debriefing shows noted for the flight.
    bool BriefingToDebriefing();
    bool FlyToEnd();
    bool PauseAndLeave();
    bool SaveScreenKeepReplay();

    GameHarness& m_Game;
    int m_iSteps = 0;
    std::vector<int> m_Scenes;
    std::vector<FlightSeen> m_Flights;
    std::vector<int> m_AfterSave;
    std::string m_Failure;
    // The flight being flown.
    const void* m_pFlight = nullptr;
    int m_iHookAtStart = 0;
    std::unique_ptr<testpilot::Student> m_pStudent;
    int m_iLastAirState = -1;  // the aircraft's air state the step before, -1 with no aircraft
};

}  // namespace testplayer
