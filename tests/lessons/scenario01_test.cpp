// Lesson 1 flown on the lesson harness through the generated airfield 0: a scripted pilot taxis
// the whole route as told, and again with one fault at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lessons/lesson_scores.h"
#include "lessons/scenario01.h"
#include "state/game_env.h"
#include "tests/lessons/lesson1_pilot.h"
#include "tests/support/lesson_harness.h"
#include "tests/worlddata/world_data_fixture.h"
#include "world/area.h"

using lessontest::CTableHost;
using lessontest::FileOf;

namespace {

constexpr int kLessonFirstRow = 22;

// One flight of lesson 1 with the pilot; the zones the aircraft was in, frame by frame.
struct Flight {
    lessontest::ScriptRun run;
    std::vector<std::string> voices;
    int score = 0;
    std::vector<std::pair<std::string, int>> firstEntries;  // route zone, first frame inside after the one before
};

// The route's zones in the order a correct taxi enters them.
const std::vector<std::string> kRoute = {"SHC01007", "SHC01107", "SHC07102", "SHC02002", "SHC00003", "SHC03005",
                                         "SHC00002", "SHC02005", "SHC07005", "SHC00001", "SHC01001"};

class LessonOne : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = std::make_unique<worlddata::LoadedWorld>(worlddata::ProgramDir(), kLessonFirstRow);
    }
    static void TearDownTestSuite() { world.reset(); }
    void SetUp() override { ASSERT_EQ(world->loadedRows.size(), 15u) << "lesson tiles missing from bin/Media/DATA"; }

    static Flight Fly(const lesson1::Faults& faults) {
        Flight f;
        CTableHost host;
        host.defaultVoiceFrames = 60;
        g_GameEnv.FlightStat.iInstructor = 0;
        CScenario01 lesson;
        lesson.Start();
        lesson.Init();
        lesson1::Pilot pilot(host, faults);
        size_t next = 0;
        f.run = lessontest::RunScript(host, lesson, 40000, 3000, [&](CTableHost& h, CScenario&) {
            pilot.Step();
            if (next < kRoute.size() && IsInArea(kRoute[next].c_str(), CVec3(h.state.x, h.state.y, h.state.z)))
                f.firstEntries.emplace_back(kRoute[next++], h.frame);
        });
        for (const auto& v : host.voices) f.voices.push_back(FileOf(v.path));
        f.score = lesson.Tally();
        return f;
    }

    static std::unique_ptr<worlddata::LoadedWorld> world;
};

std::unique_ptr<worlddata::LoadedWorld> LessonOne::world;

int Count(const std::vector<std::string>& v, const std::string& name) {
    return static_cast<int>(std::count(v.begin(), v.end(), name));
}

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + " ";
    return out;
}

TEST_F(LessonOne, TheWholeRouteTaxiedAsToldScoresFullMarks) {
    const Flight f = Fly({});
    EXPECT_FALSE(f.run.stalled) << "stalled in step " << f.run.stalledStep;
    ASSERT_EQ(f.run.result, 1) << Joined(f.voices);
    const std::vector<std::string> expected = {
        "FL001_001.wav",   "FL001_002.wav",   "FL001_003.wav",   "FL001_004_1.wav", "FL001_004_2.wav",
        "FL001_004_3.wav", "FL001_004_4.wav", "FL001_004_5.wav", "FL001_005.wav",   "FL001_006.wav",
        "FL001_008.wav",   "FL001_009.wav",   "FL001_010_1.wav", "FL001_010_2.wav", "FL001_010_3.wav",
        "FL001_010_4.wav", "FL001_011.wav",   "FL001_012.wav",   "FL001_013.wav",   "FL001_014.wav",
        "FL001_015.wav",   "FL001_016_1.wav", "FL001_016_2.wav", "FL001_016_3.wav", "FL001_017.wav",
        "FL001_X01.wav",   "FL001_018.wav",   "FL001_019.wav",   "FL001_020_1.wav", "FL001_020_2.wav",
        "FL001_020_3.wav", "FL001_021.wav",   "FL001_022.wav",
    };
    EXPECT_EQ(f.voices, expected);
    ASSERT_EQ(f.firstEntries.size(), kRoute.size()) << "the aircraft never reached " << kRoute[f.firstEntries.size()];
    EXPECT_EQ(f.score, 100);
    for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "score entry " << n;
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    EXPECT_EQ(g_TallyMax[0], 30);
    EXPECT_EQ(g_TallyMax[1], 50);
    EXPECT_EQ(g_TallyMax[2], 20);
    EXPECT_EQ(g_TallyMax[3], -1);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
}

// Faults that end the lesson: the voices the instructor gives on the way out, the cause named
// in the advice, and the reminders it cost.
struct FailCase {
    const char* name;
    lesson1::Faults faults;
    std::vector<std::string> lastVoices;  // the end of the voice sequence
    int advice;
    int reminderPoints;  // score entry 0
};

TEST_F(LessonOne, FaultsThatEndTheLessonNameTheirCause) {
    auto faults = [](auto set) {
        lesson1::Faults f;
        set(f);
        return f;
    };
    const std::vector<FailCase> cases = {
        {"engine never started", faults([](lesson1::Faults& f) { f.neverStartEngine = true; }),
         {"X001A1.wav", "X001A2.wav", "X001A3.wav"}, 1, -3},
        {"off the outbound line", faults([](lesson1::Faults& f) { f.lineOffset = 22.0; }), {"FL001_07000.wav"}, 12, 0},
        {"through the stop line onto the runway", faults([](lesson1::Faults& f) { f.overrunStopLine = true; }),
         {"X001F1.wav", "X001F2.wav", "X001F3.wav"}, 5, -3},
        {"onto the runway at 31 kt",
         faults([](lesson1::Faults& f) {
             f.linkSpeedKt = 31.0;
             f.accelKt = 0.4;
         }),
         {"TAX_SPD_H.wav"}, 15, 0},
        {"throttle short of full power", faults([](lesson1::Faults& f) { f.runThrottle = 0.9f; }),
         {"FL001_PW_A.wav", "FL001_PW_B.wav", "FL001_PW_C.wav"}, 11, -3},
        {"brake in the run", faults([](lesson1::Faults& f) { f.brakeInRun = true; }), {"FL001_T321.wav"}, 28, 0},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Flight f = Fly(c.faults);
        EXPECT_FALSE(f.run.stalled) << "stalled in step " << f.run.stalledStep;
        EXPECT_EQ(f.run.result, -1) << Joined(f.voices);
        EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
        ASSERT_GE(f.voices.size(), c.lastVoices.size());
        const std::vector<std::string> tail(f.voices.end() - static_cast<long>(c.lastVoices.size()), f.voices.end());
        EXPECT_EQ(tail, c.lastVoices) << Joined(f.voices);
        EXPECT_EQ(g_AdviceCount[c.advice], 255);
        EXPECT_EQ(g_CheckScore[0], c.reminderPoints);
    }
}

TEST_F(LessonOne, TaxiingHomeTooFastCostsAPointAtEveryMeasurement) {
    lesson1::Faults faults;
    faults.homeKt = 22.0;
    const Flight f = Fly(faults);
    ASSERT_EQ(f.run.result, 1) << Joined(f.voices);
    const int remarks = Count(f.voices, "TAX_SPD_E.wav");
    EXPECT_GE(remarks, 3);
    EXPECT_EQ(g_CheckScore[2], -remarks);
    EXPECT_EQ(g_AdviceCount[15], remarks);
    EXPECT_EQ(f.score, 100 - remarks);
}

// From a step in the middle of the script, with the aircraft held in one state: the steps the
// script passes through and the voices it gives.
struct Probe {
    std::vector<int> steps;
    std::vector<std::string> voices;
    int result = 0;
};

Probe RunFrom(CTableHost& host, CScenario01& lesson, int step, int frames,
              const std::function<void(CTableHost&, int)>& pilot = nullptr) {
    Probe p;
    lesson.m_iScenarioStatus = step;
    const size_t before = host.voices.size();
    for (int i = 0; i < frames && p.result == 0; ++i) {
        host.NextFrame();
        if (pilot) pilot(host, i);
        p.result = lesson.Update();
        if (p.steps.empty() || p.steps.back() != lesson.m_iScenarioStatus) p.steps.push_back(lesson.m_iScenarioStatus);
    }
    for (size_t i = before; i < host.voices.size(); ++i) p.voices.push_back(FileOf(host.voices[i].path));
    return p;
}

bool Passed(const Probe& p, int step) { return std::find(p.steps.begin(), p.steps.end(), step) != p.steps.end(); }

void PlaceAt(CTableHost& host, double s, double l, double heading) {
    double x, z;
    lesson1::ToWorld({s, l}, &x, &z);
    host.state.x = static_cast<float>(x);
    host.state.z = static_cast<float>(z);
    host.state.y = 8.65f;
    host.state.heading = heading;
}

TEST_F(LessonOne, ATurnOntoTheTaxiwayRemindedOnceIsWaitedForAgain) {
    // At the end of the outbound line, still facing west when the pause is over: one reminder,
    // then the heading is tested again and the turn south lets the lesson go on (the reminder
    // block must come back to its test, or the lesson would wait in silence for ever).
    for (int firstTest : {10300, 10500}) {
        SCOPED_TRACE(firstTest);
        CTableHost host;
        host.defaultVoiceFrames = 60;
        CScenario01 lesson;
        lesson.Init();
        PlaceAt(host, 1017, 130, -104.0);
        host.state.speed = 3.0;
        const Probe p = RunFrom(host, lesson, firstTest, 400, [](CTableHost& h, int frame) {
            if (frame >= 120) {  // the turn, after the reminder has been heard, and on at taxi speed
                h.state.heading = 165.9;
                h.state.speed = 12.0;
            }
        });
        EXPECT_EQ(p.voices, std::vector<std::string>({"X001E1.wav"}));
        EXPECT_TRUE(Passed(p, 410)) << "the lesson did not carry on after the turn";
        EXPECT_EQ(lesson.m_bCheckActive[2], 1);
        EXPECT_EQ(g_CheckScore[0], -1);
        EXPECT_EQ(g_AdviceCount[4], 1);
    }
}

TEST_F(LessonOne, StoppingAtTheStandAsToldDoesNotFailTheTaxiSpeedCheck) {
    // The stand reached straight from the parking area's entry (1251 -> 20000 -> 1260) with the
    // taxi-speed check still armed: the pilot then stops as told and stands through the
    // explanations.
    CTableHost host;
    host.defaultVoiceFrames = 60;
    CScenario01 lesson;
    lesson.Init();
    PlaceAt(host, 930, 285, 75.9);
    host.state.speed = 12.0;
    lesson.m_bCheckActive[2] = 1;
    const Probe p = RunFrom(host, lesson, 1250, 2000, [](CTableHost& h, int frame) {
        if (frame >= 20) h.state.speed = 0.0;
        if (h.LastVoice() == "FL001_021.wav" && !h.IsVoicePlaying()) h.state.enginesRunning = 0;
    });
    EXPECT_TRUE(Passed(p, 1260));
    EXPECT_TRUE(Passed(p, 13000)) << "the pilot's stop was not accepted";
    EXPECT_EQ(p.result, 1) << ::testing::PrintToString(p.voices);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
    EXPECT_EQ(std::count(p.voices.begin(), p.voices.end(), "TAX_SPD_A.wav"), 0);
    EXPECT_EQ(g_AdviceCount[15], 0);
}

TEST_F(LessonOne, TooLongOnTheWayToTheStopLineBringsThreePromptsToHurry) {
    // Taxiing on and on down the taxiway without reaching the stop line: a prompt once 900
    // counted frames have gone, then one every 300 more; the third ends the lesson.
    CTableHost host;
    host.defaultVoiceFrames = 60;
    CScenario01 lesson;
    lesson.Init();
    PlaceAt(host, 1200, 125, 165.9);
    host.state.speed = 12.0;
    g_iTaxiTimer = 0;
    g_iTaxiStopCount = 0;
    const Probe p = RunFrom(host, lesson, 500, 3000);
    EXPECT_EQ(p.voices, std::vector<std::string>({"FL001_T2STP1.wav", "FL001_T2STP2.wav", "FL001_T2STP3.wav"}));
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(g_AdviceCount[3], 255);
    EXPECT_EQ(g_CheckScore[0], -3);
}

}  // namespace
