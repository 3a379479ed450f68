// Lessons flown in the running flight scene: the lesson made for its number, its start placed by
// the scene, the instructor heard with the voice files' real lengths, the freeze and hold the
// lesson puts on the aircraft recorded into the replay frames, the end of the lesson and its
// score; and the recording played back with the same voices and no scoring.
#include <algorithm>
#include <string>
#include <vector>

#include "career/flight_results.h"
#include "lessons/lesson_scores.h"
#include "lessons/lesson_scripts.h"
#include "lessons/scenario.h"
#include "engine/sound/sound_man.h"
#include "platform/audio/null_audio.h"
#include "state/game_stat.h"
#include "tests/flightscene/flight_fixture.h"
#include "tests/flightscene/step_log.h"

namespace {

constexpr int kLightSingle = 0;
constexpr int kLightTwin = 1;
constexpr double kFeetPerMetre = 3.280839895013123;

class LessonFlightTest : public FlightTest {
protected:
    void TearDown() override {
        g_GameEnv.FlightStat.iInstructor = 0;
        FlightTest::TearDown();
    }

    // One step of the flight, logged.
    void LoggedStep() {
        const int plays = VoicePlays();
        Step();
        StepLog s = ReadStep(plays);
        s.frame = m_iFrame++;
        m_Log.push_back(s);
    }
    std::vector<std::string> Voices() const {
        std::vector<std::string> out;
        for (const StepLog& s : m_Log)
            if (!s.voice.empty()) out.push_back(s.voice);
        return out;
    }
    const StepLog* FirstWithVoice(const std::string& path) const {
        for (const StepLog& s : m_Log)
            if (s.voice == path) return &s;
        return nullptr;
    }
    // Pause and leave, as a player does from the pause menu (the keys count in flight only).
    void Quit() {
        for (int i = 0; i < 2000 && g_pSceneFlight != nullptr; ++i) {
            if (g_pSceneFlight->m_iState == 10 && g_pSceneFlight->m_bPaused == 0 && ScriptedSceneFlight::s_Messages.empty()) {
                ScriptedSceneFlight::s_Messages.push_back(1);
                ScriptedSceneFlight::s_Messages.push_back(2);
            }
            LoggedStep();
        }
        ASSERT_EQ(g_pSceneFlight, nullptr) << "the flight was not left; state " << m_Log.back().sceneState;
    }

    int m_iFrame = 0;
    std::vector<StepLog> m_Log;
};

TEST_F(LessonFlightTest, Lesson12WithTheFemaleInstructorBriefsInTheAirAndReplaysHerVoice) {
    LessonSettings(kLightTwin, 12);
    g_GameEnv.FlightStat.iInstructor = 1;
    Start(1);
    ASSERT_NE(dynamic_cast<CScenario12*>(g_pSceneFlight->m_pScenario), nullptr);
    // The lesson's airborne start: the light point's preset, 1,000 ft, gear up.
    EXPECT_EQ(g_GameEnv.FlightStat.bAirStart, 1);
    EXPECT_EQ(g_GameEnv.FlightStat.iTimeOfDay, 2);
    EXPECT_EQ(g_GameEnv.FlightStat.iCloudLevel, 4);
    EXPECT_TRUE(Airborne());
    EXPECT_NEAR(g_pMyPlane->m_vPos.y * kFeetPerMetre, 1000.0, 30.0);

    while (g_pSceneFlight->m_iState != 10) LoggedStep();
    const int flightStart = m_iFrame;
    // Into the approach: the briefing, then the aircraft is the pilot's. (The replay below
    // compares the first 1,200 steps; the recording runs on so the replay never runs out.)
    for (int i = 0; i < 1500; ++i) LoggedStep();
    const std::vector<std::string> heard = Voices();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], ".\\Media\\DATA\\W_FL012_001.wav");
    const StepLog* briefing = FirstWithVoice(".\\Media\\DATA\\W_FL012_001.wav");
    ASSERT_NE(briefing, nullptr);
    // Step 0 runs in the first flight frame, the one-second wait follows, then the voice.
    EXPECT_EQ(briefing->frame - flightStart, 62);
    EXPECT_EQ(briefing->lock, 1);
    EXPECT_EQ(briefing->hold, 1);
    EXPECT_EQ(briefing->frozen, 1);
    EXPECT_EQ(briefing->freezeEvent, 1);
    EXPECT_EQ(briefing->holdEvent, 1);
    // Frozen and held from the first flight frame until the voice has ended, free after.
    int released = -1;
    for (const StepLog& s : m_Log) {
        if (s.frame < flightStart) continue;
        if (released < 0 && s.lock == 0) released = s.frame;
        if (released < 0) {
            EXPECT_EQ(s.freezeEvent, 1) << "frame " << s.frame;
            EXPECT_EQ(s.holdEvent, 1) << "frame " << s.frame;
        } else {
            EXPECT_EQ(s.lock, 0) << "frame " << s.frame;
            EXPECT_EQ(s.freezeEvent, 0) << "frame " << s.frame;
            EXPECT_EQ(s.frozen, 0) << "frame " << s.frame;
        }
    }
    ASSERT_GT(released, briefing->frame + 30) << "the briefing is a real voice file of some seconds";
    const std::vector<StepLog> recorded(m_Log.begin(), m_Log.end());

    // The pilot leaves from the pause menu: the lesson's tally is the score.
    Quit();
    EXPECT_EQ(g_iPlaceholderSceneId, 44);
    EXPECT_EQ(g_GameEnv.iScore, 100);

    // The replay: the same voices at the same frames, the freeze and hold as recorded, nothing
    // scored, and the score left as the replay found it.
    m_Log.clear();
    m_iFrame = 0;
    g_GameEnv.FlightStat.iPlayMode = 4;
    g_GameEnv.FlightStat.iInstructor = 0;  // the recording's header brings the instructor back
    Start(4, 29);
    ASSERT_NE(g_pSceneFlight->m_pScenarioReplay, nullptr);
    EXPECT_EQ(g_GameEnv.FlightStat.iInstructor, 1);
    while (g_pSceneFlight->m_iState != 10) LoggedStep();
    const int replayStart = m_iFrame;
    for (int i = 0; i < 1200; ++i) LoggedStep();
    // The scene runs before its aircraft in a step: what the lesson did in a step is recorded
    // in that step's frame, which the aircraft plays back after the scene, so the replayer acts
    // on it one step later.
    constexpr int kLag = 1;
    const StepLog* replayed = FirstWithVoice(".\\Media\\DATA\\W_FL012_001.wav");
    ASSERT_NE(replayed, nullptr) << "the female file, named as recorded with .wav added";
    EXPECT_EQ(replayed->frame - replayStart, briefing->frame - flightStart + kLag);
    std::vector<std::string> replayedVoices;
    for (const StepLog& l : m_Log)
        if (l.frame >= replayStart && !l.voice.empty()) replayedVoices.push_back(l.voice);
    std::vector<std::string> recordedVoices;
    for (const StepLog& l : recorded)
        if (l.frame >= flightStart && l.frame + kLag < flightStart + 1200 && !l.voice.empty()) recordedVoices.push_back(l.voice);
    EXPECT_EQ(replayedVoices, recordedVoices);
    for (size_t i = 0; i + kLag < 1200; ++i) {
        const StepLog& a = recorded[flightStart + i];
        const StepLog& b = m_Log[replayStart + i + kLag];
        ASSERT_EQ(a.lock, b.lock) << "frame " << i;
        ASSERT_EQ(a.hold, b.hold) << "frame " << i;
        ASSERT_EQ(a.frozen, b.frozen) << "frame " << i;
    }
    for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0);
    g_GameEnv.iScore = 0;
    Quit();
    EXPECT_EQ(g_iPlaceholderSceneId, 29);
    EXPECT_EQ(g_GameEnv.iScore, 0) << "a replay does not score";
}

// Lesson 2 with a pilot who never sets the flaps: three reminders, the lesson fails, the scene
// hands over to the debriefing with the tally of what was lost. Flown twice, step for step the
// same.
TEST_F(LessonFlightTest, Lesson2WithoutFlapsFailsAfterThreeRemindersTheSameEachTime) {
    std::vector<StepLog> first;
    for (int run = 0; run < 2; ++run) {
        m_Log.clear();
        m_iFrame = 0;
        ClearAdviceCounts();
        LessonSettings(kLightSingle, 2);
        Start(1);
        ASSERT_NE(dynamic_cast<CScenario02*>(g_pSceneFlight->m_pScenario), nullptr);
        EXPECT_EQ(g_GameEnv.FlightStat.bAirStart, 0);
        EXPECT_NEAR(g_pMyPlane->m_vPos.x, 39780.8f, 0.05f);
        EXPECT_NEAR(g_pMyPlane->m_vPos.z, -246.273f, 0.05f);
        for (int i = 0; i < 6000 && g_pSceneFlight != nullptr; ++i) LoggedStep();
        ASSERT_EQ(g_pSceneFlight, nullptr) << "the lesson should have ended";
        EXPECT_EQ(g_iPlaceholderSceneId, 42);
        EXPECT_EQ(Voices(), (std::vector<std::string>{".\\Media\\DATA\\FL002_001.wav", ".\\Media\\DATA\\X002A1.wav",
                                                      ".\\Media\\DATA\\X002A2.wav", ".\\Media\\DATA\\X002A3.wav"}));
        EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
        EXPECT_EQ(g_AdviceCount[7], 255);
        EXPECT_EQ(g_CheckScore[0], -3);
        EXPECT_EQ(g_GameEnv.iScore, 97);
        // The debriefing judges the failed lesson 0, whatever its tally.
        // Judged on its own: no career record is kept.
        CGameEnv env;
        env.iScore = g_GameEnv.iScore;
        env.bScenarioAbort = g_GameEnv.bScenarioAbort;
        CGameStat stat;
        EXPECT_EQ(ApplyFlightResults(stat, env).bPassed, 0);
        EXPECT_EQ(env.iScore, 0);
        if (run == 0) first = m_Log;
    }
    EXPECT_EQ(m_Log, first) << "two flights of the same lesson differ";
}

// Lesson 4: the pilot sets the flaps when told, and the take-off phase takes over.
TEST_F(LessonFlightTest, Lesson4FlapsSetWhenToldStartTheTakeoff) {
    LessonSettings(kLightSingle, 4);
    Start(1);
    ASSERT_NE(dynamic_cast<CScenario04*>(g_pSceneFlight->m_pScenario), nullptr);
    while (g_pSceneFlight->m_iState != 10) LoggedStep();
    bool told = false;
    for (int i = 0; i < 900; ++i) {
        // A pilot sets the flaps once the instruction has been spoken and the aircraft is free.
        if (!told && !Voices().empty() && g_pMyPlane->m_bControlLock == 0) {
            Control(61);
            told = true;
        }
        LoggedStep();
    }
    const std::vector<std::string> heard = Voices();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], ".\\Media\\DATA\\FL004_001.wav");
    EXPECT_EQ(heard[1], ".\\Media\\DATA\\TOF001.wav") << "the take-off phase speaks next, no reminder";
    EXPECT_EQ(g_CheckScore[0], 0);
    Quit();
    EXPECT_EQ(g_iPlaceholderSceneId, 44);
}

}  // namespace

namespace {

// A replay file is outside input: one whose frames carry checkpoint marks the lesson never made
// restarts the replayed flight at each, but cannot take the lesson past its last part.
TEST_F(LessonFlightTest, TamperedCheckpointMarksCannotTakeAReplayPastTheLessonsParts) {
    LessonSettings(kLightTwin, 12);
    Start(1);
    for (int i = 0; i < 220; ++i) LoggedStep();
    Quit();
    // Every frame from the 60th to the 260th of the first keyframe's run claims a checkpoint.
    const int frameSize = static_cast<int>(ControlFrameRec::kSize + LessonEventRec::kSize);
    int marked = 0;
    for (int f = 60; f < 260; ++f) {
        const int at = static_cast<int>(CPlaneState::kSize) + f * frameSize + static_cast<int>(ControlFrameRec::kSize) + 14;
        if (at >= g_ReplayData.iLength) break;
        g_ReplayData.pBuffer[at] = 1;
        ++marked;
    }
    ASSERT_GT(marked, 100);

    m_Log.clear();
    g_GameEnv.FlightStat.iPlayMode = 4;
    Start(4, 29);
    int restarts = 0, maxPart = 0;
    for (int i = 0; i < 240 && g_FlightEnd.bEndRequest == 0; ++i) {
        const int state = g_pSceneFlight->m_iState;
        LoggedStep();
        if (state == 10 && g_pSceneFlight->m_iState == 1) ++restarts;
        maxPart = std::max(maxPart, g_iCheckPoint);
    }
    EXPECT_GE(restarts, 2) << "each mark seen in flight restarts the part";
    EXPECT_EQ(maxPart, 1) << "lesson 12 has two parts: the checkpoint count stays within them";
    EXPECT_EQ(g_GameEnv.FlightStat.bAirStart, 1);
    // The recording runs out and the replay starts over; the player pauses and leaves it from
    // the pause menu, and the replay hands over to the scene it came from.
    g_iPlaceholderSceneId = 0;
    Quit();
    EXPECT_EQ(g_iPlaceholderSceneId, 29);
}

}  // namespace
