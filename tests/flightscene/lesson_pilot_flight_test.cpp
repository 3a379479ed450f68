// Whole lessons flown on the real flight model by the scripted pilot, from the briefing to the
// score: the pilot listens to the instructor and works only the controls; the test watches the
// voices, the freeze and hold the lesson puts on the aircraft and records into the replay frames,
// the restarts at the checkpoints and the score, then plays the recording back.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lessons/lesson_scores.h"
#include "lessons/lesson_scripts.h"
#include "lessons/scenario.h"
#include "engine/sound/sound_man.h"
#include "tests/flightscene/flight_fixture.h"
#include "tests/support/scripted_pilot.h"

namespace {

constexpr int kLightSingle = 0;
constexpr int kLightTwin = 1;

// What one step of a lesson flight showed.
struct StepLog {
    std::string voice;  // the file started in this step, or ""
    int lock = 0;       // the pilot's commands locked out
    int hold = 0;       // the flight model's input hold
    int frozen = 0;     // the scene's panel-shown flag
    int freezeEvent = 0, holdEvent = 0, countEvent = 0;  // the lesson events of this step's replay frame
    std::string recordedVoice;
    int checkPoint = 0;
    int sceneState = 0;
    bool operator==(const StepLog&) const = default;
};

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
std::string File(const std::string& name) { return ".\\Media\\DATA\\" + name; }

// True when every wanted voice is heard, in this order (other remarks may come between).
::testing::AssertionResult HeardInOrder(const std::vector<std::string>& heard, const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const std::string& w : wanted) {
        auto it = std::find(heard.begin() + static_cast<std::ptrdiff_t>(at), heard.end(), File(w));
        if (it == heard.end()) return ::testing::AssertionFailure() << w << " not heard after position " << at;
        at = static_cast<size_t>(it - heard.begin()) + 1;
    }
    return ::testing::AssertionSuccess();
}

// The reminders and corrections a clean flight never hears.
int CountReminders(const std::vector<std::string>& heard) {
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

    static plat::audio::NullStream* Voice() {
        return g_pSoundMan ? dynamic_cast<plat::audio::NullStream*>(g_pSoundMan->m_pVoicePlayer) : nullptr;
    }

    // Steps the flight until the scene hands over (at most limit steps), calling fly before
    // each step and logging each.
    Flight Run(const std::function<void()>& fly, int limit) {
        Flight f;
        for (int i = 0; i < limit && g_pSceneFlight != nullptr; ++i) {
            const int state = g_pSceneFlight->m_iState;
            if (fly) fly();
            plat::audio::NullStream* v = Voice();
            const int plays = v ? v->m_iPlayCount : 0;
            Step();
            StepLog s;
            v = Voice();
            if (v && v->m_iPlayCount != plays) s.voice = v->m_file;
            if (g_pMyPlane != nullptr && g_pSceneFlight != nullptr) {
                CControlState& cs = g_pMyPlane->m_ControlState;
                s.lock = g_pMyPlane->m_bControlLock;
                s.hold = g_pMyPlane->m_Instruments
                             ? (g_pMyPlane->m_Instruments->m_LimitMon.m_iFlags & CLimitMonitor::FLAG_HOLD) != 0
                             : 0;
                s.freezeEvent = cs.IsGuideEvent();
                s.holdEvent = cs.IsHoldEvent();
                s.countEvent = cs.IsCountEvent();
                char name[13] = {};
                if (cs.GetVoiceName(name)) s.recordedVoice = name;
            }
            s.frozen = g_pSceneFlight ? g_pSceneFlight->m_bFrozen : -1;
            s.checkPoint = g_iCheckPoint;
            s.sceneState = g_pSceneFlight ? g_pSceneFlight->m_iState : -1;
            if (state == 10 && s.sceneState == 1) ++f.restarts;
            f.log.push_back(s);
        }
        f.nextScene = g_iPlaceholderSceneId;
        f.score = g_GameEnv.iScore;
        f.aborted = g_GameEnv.bScenarioAbort;
        return f;
    }

    // A lesson flown by the pilot from the start to the debriefing.
    Flight FlyLesson(int kind, int lesson, int instructor, const std::function<void(testpilot::ScriptedPilot&,
                                                                                   testpilot::Ears&)>& script,
                     int limit = 40000) {
        ClearAdviceCounts();
        LessonSettings(kind, lesson);
        g_GameEnv.FlightStat.iInstructor = instructor;
        Start(1);
        testpilot::ScriptedPilot pilot(Hands());
        testpilot::Ears ears;
        Flight f = Run(
            [&]() {
                script(pilot, ears);
                pilot.Fly();
                // The ears listen to what the last step said.
                ears.Listen();
            },
            limit);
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
        for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
        for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
        EXPECT_EQ(replayed.nextScene, 29);
    }
};

// ---- the pilot's lesson scripts ----

// Lesson 2: flaps when told, the take-off drill.
struct Lesson2Student {
    std::unique_ptr<testpilot::TakeoffDrill> drill;
    bool flaps = false;
    void operator()(testpilot::ScriptedPilot& p, testpilot::Ears& e) {
        if (!drill) drill = std::make_unique<testpilot::TakeoffDrill>(p, e);
        if (!flaps && e.Finished("FL002_001.wav") && !p.Seen().locked) {
            p.FlapsDown();
            flaps = true;
        }
        drill->Step();
    }
};

// Lesson 4: flaps when told (or late: only after the first reminder), the take-off drill, and
// after the restart at the checkpoint the circuit to a full stop.
struct Lesson4Student {
    testpilot::Habits habits;
    bool lateFlaps = false;
    std::unique_ptr<testpilot::TakeoffDrill> takeoff;
    std::unique_ptr<testpilot::CircuitDrill> circuit;
    bool flaps = false;
    void operator()(testpilot::ScriptedPilot& p, testpilot::Ears& e) {
        if (!takeoff) takeoff = std::make_unique<testpilot::TakeoffDrill>(p, e, habits);
        const char* cue = lateFlaps ? "X004A1.wav" : "FL004_001.wav";
        if (!flaps && e.Finished(cue) && !p.Seen().locked) {
            p.FlapsDown();
            flaps = true;
        }
        if (!circuit && e.Started("FL004_003.wav")) circuit = std::make_unique<testpilot::CircuitDrill>(p, e, false, habits);
        if (circuit) circuit->Step();
        else takeoff->Step();
    }
};

// Lesson 12: the touch-and-go circuit, and after the restart the full-stop one.
struct Lesson12Student {
    std::unique_ptr<testpilot::CircuitDrill> circuit;
    bool second = false;
    void operator()(testpilot::ScriptedPilot& p, testpilot::Ears& e) {
        if (!circuit) circuit = std::make_unique<testpilot::CircuitDrill>(p, e, true);
        if (!second && e.Started("FL012_003.wav")) {
            circuit = std::make_unique<testpilot::CircuitDrill>(p, e, false);
            second = true;
        }
        circuit->Step();
    }
};

// ---- the flights ----

TEST_F(LessonPilotTest, Lesson2FlownCleanScores100ReplaysAlikeAndFliesTheSameTwice) {
    Lesson2Student student;
    const Flight flown = FlyLesson(kLightSingle, 2, 0, std::ref(student), 12000);
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    EXPECT_EQ(flown.nextScene, 42) << "to the debriefing";
    EXPECT_EQ(flown.aborted, 0);
    EXPECT_EQ(flown.score, 100);
    for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    EXPECT_TRUE(HeardInOrder(heard, {"FL002_001.wav", "TOF001.wav", "TOF002_A1.wav", "TOF002_A2.wav", "TOF002_A3.wav",
                                     "TOF003_A.wav", "TOF004_A.wav", "TOF005_A.wav", "TOF007_A.wav", "TOF008_A.wav",
                                     "TOF009_A.wav", "TO_SP_01.wav", "TOF011.wav", "TOF012.wav", "TOF013_A.wav",
                                     "TOF014_A.wav", "TOF015_A.wav", "TOF016_A.wav", "FL002_002.wav", "FL002_003.wav"}));
    EXPECT_EQ(CountReminders(heard), 0);
    EXPECT_EQ(flown.restarts, 0) << "one part: no checkpoint";
    ExpectFramesCarryTheLesson(flown);

    const Flight replayed = Replay(flown);
    ExpectReplayRepeats(flown, replayed);
    EXPECT_EQ(g_GameEnv.iScore, 77) << "a replay leaves the score alone";

    Lesson2Student again;
    const Flight second = FlyLesson(kLightSingle, 2, 0, std::ref(again), 12000);
    EXPECT_TRUE(second.log == flown.log) << "two flights of the same lesson differ";
    for (size_t i = 0; i < std::min(second.log.size(), flown.log.size()); ++i)
        if (!(second.log[i] == flown.log[i])) {
            ADD_FAILURE() << "first difference at step " << i << ": " << second.log[i].voice << "/" << flown.log[i].voice << " lock " << second.log[i].lock << "/" << flown.log[i].lock << " state " << second.log[i].sceneState << "/" << flown.log[i].sceneState << " rv " << second.log[i].recordedVoice << "/" << flown.log[i].recordedVoice;
            break;
        }
    EXPECT_EQ(second.log.size(), flown.log.size());
}

// Lesson 4: the take-off, the restart at the checkpoint in the air, the circuit to a full stop.
TEST_F(LessonPilotTest, Lesson4FlownCleanScores100WithOneRestartAndReplaysAlike) {
    Lesson4Student student;
    const Flight flown = FlyLesson(kLightSingle, 4, 0, std::ref(student));
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    EXPECT_EQ(flown.nextScene, 42);
    EXPECT_EQ(flown.aborted, 0);
    EXPECT_EQ(flown.score, 100);
    for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    EXPECT_TRUE(HeardInOrder(
        heard, {"FL004_001.wav", "TOF001.wav", "TOF002_A1.wav", "TOF002_A2.wav", "TOF002_A3.wav", "TOF003_A.wav",
                "TOF004_A.wav", "TOF005_A.wav", "TOF007_A.wav", "TOF008_A.wav", "TOF009_A.wav", "TO_SP_01.wav",
                "TOF011.wav", "TOF012.wav", "TOF013_A.wav", "TOF014_A.wav", "TOF015_A.wav", "TOF016_A.wav",
                "FL004_002.wav", "FL004_003.wav", "LDF001_A.wav", "LDF006.wav", "LDF012.wav", "LDF005.wav",
                "LDF007_A.wav", "LDF011_A.wav", "LDF009ALD.wav", "LDF013ALD.wav", "LDF014_A.wav", "LDF015_A.wav",
                "LD_A.wav", "LDF016_A.wav", "LDF018_A.wav", "LDF020_A.wav", "LDF021_A.wav", "FL004_004.wav"}));
    EXPECT_EQ(CountReminders(heard), 0);
    // One checkpoint, one restart (the replay below restarts there too, from the mark the
    // recorded frames carry).
    EXPECT_EQ(flown.restarts, 1);
    EXPECT_EQ(flown.log.back().checkPoint, 1);
    ExpectFramesCarryTheLesson(flown);

    const Flight replayed = Replay(flown);
    ExpectReplayRepeats(flown, replayed);
    EXPECT_EQ(g_GameEnv.iScore, 77) << "a replay leaves the score alone";
}

// Lesson 4 by a student who sets the flaps only when reminded, taxis onto the runway at 28 kt
// and levels off at 2,250 ft: the flap reminder costs a point (advice 7); the taxi speed draws the
// instructor's remark but is not scored in this lesson; 2,250 ft passes the level-off window on
// the way up, then the altitude check counts 250 ft off as its second grade, two points a
// remark (advice 20). Lesson 4's tally: 30 + check 0, 30 + checks 9 and 12, 40 for the landing.
TEST_F(LessonPilotTest, Lesson4WithLateFlapsFastTaxiAndAHighLevelOffLosesThePredictedPoints) {
    Lesson4Student student;
    student.lateFlaps = true;
    student.habits.taxiKt = 28.0;
    student.habits.lineUpS = 240.0;
    student.habits.levelFt = 2250.0;
    const Flight flown = FlyLesson(kLightSingle, 4, 0, std::ref(student));
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    EXPECT_EQ(flown.nextScene, 42);
    EXPECT_EQ(flown.aborted, 0);
    EXPECT_TRUE(HeardInOrder(heard, {"FL004_001.wav", "X004A1.wav", "TOF001.wav", "TOF003_A.wav", "TAX_SPD_G.wav",
                                     "TOF004_A.wav", "TOF015_A.wav", "LVL_A_B.wav", "FL004_002.wav", "FL004_004.wav"}));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), File("X004A2.wav")), 0) << "the flaps set after one reminder";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), File("TAX_SPD_H.wav")), 0) << "never over 30 kt";
    for (const char* worse : {"LVL_A_C.wav", "LVL_A_D.wav", "LVL_A_E.wav", "TOS009_1.wav"})
        EXPECT_EQ(std::count(heard.begin(), heard.end(), File(worse)), 0) << worse;
    const int high = static_cast<int>(std::count(heard.begin(), heard.end(), File("LVL_A_B.wav")));
    ASSERT_GE(high, 1);
    EXPECT_EQ(g_CheckScore[0], -1);
    EXPECT_EQ(g_CheckScore[12], -2 * high);
    for (int n = 1; n < 20; ++n)
        if (n != 12) {
            EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
        }
    for (int k = 0; k < kAdviceCount; ++k)
        EXPECT_EQ(g_AdviceCount[k], k == 7 ? 1 : k == 20 ? 2 * high : 0) << "advice " << k;
    EXPECT_EQ(g_TallyScore[0], 29);
    EXPECT_EQ(g_TallyScore[3], 30 - 2 * high);
    EXPECT_EQ(g_TallyScore[4], 40);
    EXPECT_EQ(flown.score, 99 - 2 * high);
}

// Lesson 12 with the female instructor: the touch-and-go circuit, the restart at the checkpoint,
// the full-stop circuit; every voice in her files.
TEST_F(LessonPilotTest, Lesson12WithTheFemaleInstructorFlownCleanScores100AndReplaysHerVoices) {
    Lesson12Student student;
    const Flight flown = FlyLesson(kLightTwin, 12, 1, std::ref(student));
    ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end";
    const std::vector<std::string> heard = flown.Voices();
    EXPECT_EQ(flown.nextScene, 42);
    EXPECT_EQ(flown.aborted, 0);
    EXPECT_EQ(flown.score, 100);
    for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "check " << n;
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    ASSERT_FALSE(heard.empty());
    for (const std::string& v : heard) EXPECT_EQ(v.rfind(File("W_"), 0), 0u) << v;
    EXPECT_TRUE(HeardInOrder(
        heard, {"W_FL012_001.wav", "W_LDF001_B.wav", "W_LDF006.wav", "W_LDF012.wav", "W_LDF005.wav",
                "W_LDF007_B.wav", "W_LDF011_B.wav", "W_LDF009BTG.wav", "W_LDF013BTG.wav", "W_LDF014_B.wav",
                "W_LDF016_B.wav", "W_LDF017_B.wav", "W_TOF005_B.wav", "W_TO_SP_01.wav", "W_TOF011.wav",
                "W_TOF012.wav", "W_TOF015_B.wav", "W_TOF016_B.wav", "W_FL012_002.wav", "W_FL012_003.wav",
                "W_LDF001_B.wav", "W_LDF006.wav", "W_LDF012.wav", "W_LDF009BLD.wav", "W_LDF013BLD.wav",
                "W_LDF018_B.wav", "W_LDF020_B.wav", "W_LDF021_B.wav", "W_FL012_004.wav"}));
    EXPECT_EQ(CountReminders(heard), 0);
    EXPECT_EQ(flown.restarts, 1);
    EXPECT_EQ(flown.log.back().checkPoint, 1);
    ExpectFramesCarryTheLesson(flown);

    const Flight replayed = Replay(flown);
    ExpectReplayRepeats(flown, replayed);
    EXPECT_EQ(g_GameEnv.iScore, 77) << "a replay leaves the score alone";
}

}  // namespace
