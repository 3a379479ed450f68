// Whole lessons flown on the real flight model by a student, from the briefing to the score:
// the student listens to the instructor and works only the controls; the fixture logs, step by
// step, the voices, the freeze and hold the lesson puts on the aircraft and records into the
// replay frames, the checkpoint and the scene state, and can play the recording back.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/sound_man.h"
#include "lessons/lesson_scores.h"
#include "lessons/lesson_scripts.h"
#include "lessons/scenario.h"
#include "state/game_stat.h"
#include "tests/flightscene/flight_fixture.h"
#include "tests/flightscene/step_log.h"
#include "tests/support/lesson_students.h"


constexpr int kLightSingle = 0;
constexpr int kLightTwin = 1;

struct Flight {
    std::vector<StepLog> log;
    int restarts = 0;     // scene steps from the flight back to its start
    int nextScene = 0;
    int score = 0;
    int aborted = 0;
    std::vector<std::string> Voices() const {
        std::vector<std::string> out;
        for (const StepLog& s : log)
            if (!s.voice.empty()) out.push_back(s.voice);
        return out;
    }
};

// The voice files by name, as the lesson has them played.
inline std::string File(const std::string& name) { return ".\\Media\\DATA\\" + name; }

// True when every wanted voice is heard, in this order (other remarks may come between).
inline ::testing::AssertionResult HeardInOrder(const std::vector<std::string>& heard, const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const std::string& w : wanted) {
        auto it = std::find(heard.begin() + static_cast<std::ptrdiff_t>(at), heard.end(), File(w));
        if (it == heard.end()) return ::testing::AssertionFailure() << w << " not heard after position " << at;
        at = static_cast<size_t>(it - heard.begin()) + 1;
    }
    return ::testing::AssertionSuccess();
}

// The voices heard by file name, for a failure message.
inline std::string Joined(const std::vector<std::string>& heard) {
    std::string out;
    for (const std::string& v : heard) out += v.substr(v.find_last_of('\\') + 1) + " ";
    return out;
}

// The reminders and corrections a clean flight never hears.
inline int CountReminders(const std::vector<std::string>& heard) {
    int n = 0;
    for (const std::string& v : heard) {
        const std::string f = v.substr(v.find_last_of('\\') + 1);
        const std::string name = f.rfind("W_", 0) == 0 ? f.substr(2) : f;
        for (const char* p : {"X0", "TOS", "XLD", "TAX_SPD", "RWY_POS_L4", "RWY_POS_L5", "RWY_POS_R4", "RWY_POS_R5",
                              "PTH_H", "PTH_L", "EPW_", "FL001_HDG", "FL001_T321", "GEAR", "LAND_MISS"})
            if (name.rfind(p, 0) == 0) ++n;
    }
    return n;
}

class LessonPilotTest : public FlightTest {
protected:
    void TearDown() override {
        g_GameEnv.FlightStat.iInstructor = 0;
        FlightTest::TearDown();
    }

    // The pilot's hands: the player object's command list, as the flight's input mapping fills it.
    testpilot::Controls Hands() {
        return [this](int code, uint32_t value) {
            if (Ship() != nullptr) Ship()->m_pCommandList->Add(code, static_cast<int>(value));
        };
    }

    // Steps the flight until the scene hands over (at most limit steps), calling fly before
    // each step and logging each.
    Flight Run(const std::function<void()>& fly, int limit, testpilot::Student* listener = nullptr) {
        Flight f;
        for (int i = 0; i < limit && g_pSceneFlight != nullptr; ++i) {
            const int state = g_pSceneFlight->m_iState;
            if (fly) fly();
            const int plays = VoicePlays();
            Step();
            if (listener != nullptr) listener->Listen();
            const StepLog s = ReadStep(plays);
            if (state == 10 && s.sceneState == 1) ++f.restarts;
            f.log.push_back(s);
        }
        f.nextScene = g_iPlaceholderSceneId;
        f.score = g_GameEnv.iScore;
        f.aborted = g_GameEnv.bScenarioAbort;
        return f;
    }

    // A lesson flown by a student from the start to the hand-over (at most limit steps).
    Flight FlyLesson(int kind, int lesson, int instructor, testpilot::Student& student, int limit = 40000) {
        ClearAdviceCounts();
        LessonSettings(kind, lesson);
        g_GameEnv.FlightStat.iInstructor = instructor;
        Start(1);
        Flight f = Run(
            [&]() {
                student.Fly();
                // The student hears what the last step said before deciding again.
            },
            limit, &student);
        return f;
    }

    // A career lesson flown by the student the factory gives it, in the lesson's own aircraft;
    // prints the lesson's score and how fast the game stepped.
    Flight FlyCareerLesson(int lesson, int instructor = 0, int limit = 80000) {
        std::unique_ptr<testpilot::Student> student = testpilot::MakeStudent(lesson, Hands());
        EXPECT_NE(student, nullptr) << "no student flies lesson " << lesson;
        if (student == nullptr) return {};
        const auto t0 = std::chrono::steady_clock::now();
        Flight f = FlyLesson(g_GameStat.LessonTable[lesson].iPlaneType, lesson, instructor, *student, limit);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("[lesson flight] lesson %d: score %d%s, %zu steps, %.0f steps/s\n", lesson, f.score,
                    f.aborted ? " (aborted)" : "", f.log.size(), secs > 0.0 ? static_cast<double>(f.log.size()) / secs : 0.0);
        return f;
    }

    // The recording of a flight played back once through (a replay starts over at its end
    // until the player leaves), then left from the pause menu.
    Flight Replay(const Flight& flown) {
        g_GameEnv.FlightStat.iPlayMode = 4;
        g_GameEnv.FlightStat.iInstructor = 0;  // the recording's header brings the instructor back
        Start(4, 29);
        EXPECT_NE(g_pSceneFlight->m_pScenarioReplay, nullptr);
        // The flight scene starts every flight with no score; what a replay finds at its end it
        // leaves there.
        g_GameEnv.iScore = 77;
        Flight f = Run(nullptr, static_cast<int>(flown.log.size()) + 1);
        Quit(f);
        return f;
    }

    // Pause and leave, as a player does from the pause menu.
    void Quit(Flight& f) {
        int left = 2000;
        for (; left > 0 && g_pSceneFlight != nullptr; --left) {
            if (g_pSceneFlight->m_iState == 10 && g_pSceneFlight->m_bPaused == 0 && ScriptedSceneFlight::s_Messages.empty()) {
                ScriptedSceneFlight::s_Messages.push_back(FLIGHT_MSG_PAUSE);
                ScriptedSceneFlight::s_Messages.push_back(FLIGHT_MSG_BACKSPACE);
            }
            const Flight tail = Run(nullptr, 1);
            f.log.insert(f.log.end(), tail.log.begin(), tail.log.end());
        }
        ASSERT_EQ(g_pSceneFlight, nullptr) << "the flight was not left; state " << f.log.back().sceneState;
        f.nextScene = g_iPlaceholderSceneId;
    }

    // Every score entry and advice counter untouched: a clean flight, or a replay.
    static void ExpectNothingMarked() {
        for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
        for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    }

    // Handed to the debriefing, passed with 100 and nothing marked; note goes with the failures.
    static void ExpectFullMarks(const Flight& f, const std::string& note = {}) {
        EXPECT_EQ(f.nextScene, 42) << "to the debriefing";
        EXPECT_EQ(f.aborted, 0) << note;
        EXPECT_EQ(f.score, 100) << note;
        ExpectNothingMarked();
    }

    // In every step of the flight the recorded frame carries the lesson's freeze and hold.
    static void ExpectFramesCarryTheLesson(const Flight& f) {
        int frozenSteps = 0;
        for (size_t i = 0; i < f.log.size(); ++i) {
            const StepLog& s = f.log[i];
            // Steps the scene flew from start to end (the lesson runs in them).
            if (s.sceneState != 10 || i == 0 || f.log[i - 1].sceneState != 10) continue;
            ASSERT_EQ(s.freezeEvent, s.lock) << "step " << i;
            ASSERT_EQ(s.holdEvent, s.hold) << "step " << i;
            frozenSteps += s.lock;
        }
        EXPECT_GT(frozenSteps, 300) << "the briefings freeze the aircraft";
    }

    // The replay repeats the flight's voices (one step later: the scene acts on a frame's
    // events after the aircraft has played it back), restarts as often and scores nothing.
    static void ExpectReplayRepeats(const Flight& flown, const Flight& replayed) {
        EXPECT_EQ(replayed.Voices(), flown.Voices());
        ASSERT_GE(replayed.log.size(), flown.log.size());
        // Step for step one step later, the replay freezes and holds the aircraft as recorded.
        for (size_t i = 0; i + 1 < flown.log.size(); ++i) {
            if (flown.log[i].sceneState != 10 || i == 0 || flown.log[i - 1].sceneState != 10) continue;
            ASSERT_EQ(replayed.log[i + 1].lock, flown.log[i].lock) << "step " << i;
            ASSERT_EQ(replayed.log[i + 1].hold, flown.log[i].hold) << "step " << i;
            ASSERT_EQ(replayed.log[i + 1].frozen, flown.log[i].frozen) << "step " << i;
        }
        EXPECT_EQ(replayed.restarts, flown.restarts);
        ExpectNothingMarked();
        EXPECT_EQ(replayed.nextScene, 29);
    }
};

