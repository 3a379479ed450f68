// The numbered lesson scripts on their own: the class for each lesson number, the start of every
// lesson part, and each script's steps (voices, freezes and holds, checkpoints, reminders,
// failures and the end) with its flight phases played by doubles that finish on cue. The phases
// themselves are tested with their own flights; here a phase only says when it is done.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "lessons/lesson_parts.h"
#include "lessons/lesson_scores.h"
#include "lessons/lesson_scripts.h"
#include "lessons/scenario_landing.h"
#include "lessons/scenario_level_turn.h"
#include "lessons/scenario_replay.h"
#include "lessons/scenario_takeoff.h"
#include "lessons/scenario_turn.h"
#include "records/plane_state.h"
#include "state/game_env.h"
#include "tests/support/lesson_harness.h"

namespace {

using lessontest::CTableHost;
using lessontest::FileOf;

// ---- the class of each lesson number ----

struct ClassCase {
    // A lesson number and the exact type MakeNumberedLesson must build for it; typeid yields
    // objects of static storage duration, so holding a reference to one is valid for the whole
    // test.
    int lesson;
    const std::type_info& type;
};

// Builds each lesson number through MakeNumberedLesson and compares the dynamic type of what comes
// back; numbers with no class of their own (0, 6, 7, 26 and the negative -3 here) are expected to
// fall back to CScenario15.
TEST(LessonClasses, EachNumberGetsItsClassAndUnknownNumbersGetLesson15s) {
    // One host serves every case of the loop, so each lesson below is built with the same host in
    // place.
    CTableHost host;
    const ClassCase cases[] = {
        {2, typeid(CScenario02)},  {3, typeid(CScenario03)},  {4, typeid(CScenario04)},  {5, typeid(CScenario05)},
        {10, typeid(CScenario10)}, {11, typeid(CScenario11)}, {12, typeid(CScenario12)}, {13, typeid(CScenario13)},
        {15, typeid(CScenario15)}, {16, typeid(CScenario16)}, {17, typeid(CScenario17)}, {18, typeid(CScenario18)},
        {19, typeid(CScenario19)}, {20, typeid(CScenario20)}, {24, typeid(CScenario24)}, {25, typeid(CScenario25)},
        {0, typeid(CScenario15)},  {6, typeid(CScenario15)},  {7, typeid(CScenario15)},  {26, typeid(CScenario15)},
        {-3, typeid(CScenario15)},
    };
    for (const ClassCase& c : cases) {
        std::unique_ptr<CScenario> s(MakeNumberedLesson(c.lesson));
        ASSERT_NE(s, nullptr) << c.lesson;
        // typeid applied to a reference to a polymorphic object gives its dynamic type; applied to
        // the unique_ptr itself it would only name the smart pointer.
        const CScenario& made = *s;
        EXPECT_EQ(typeid(made), c.type) << "lesson " << c.lesson;
    }
}

// ---- the start of each part ----

enum class Start { Ground, Prop, Jet, Level };

// One row per lesson and checkpoint value: what Init must write into the flight settings and the
// lesson globals when it begins the part that checkpoint selects.
struct PartCase {
    int lesson;
    int checkPoint;       // g_iCheckPoint when Init runs
    int heldPart;         // the part it starts (and the checkpoint count afterwards)
    // Ground starts on the runway; Prop, Jet and Level are airborne starts, each with its own
    // altitude checked by kind further down.
    Start start;
    // True when the start position and heading are the jets' point rather than the one the other
    // rows share.
    bool jetPoint;
    // Throttle and flap position Init must set, overwriting the 0.9 and 3 the test leaves in place
    // beforehand.
    float throttle;
    int flapPos;
    int engineRecords;    // filled engine records of the airborne state
    int countField;       // its engine-record count
    int timeOfDay, cloud;
    // Lesson 5's 10.288889 is its 20-kt wind in metres per second (20 × 0.514444), and 140 its
    // direction.
    float windDir, windSpeed;
    int weatherSel;
    // The background-music request expected after Init, 0 or 1.
    int bgm;
    // 0 for lessons 2 to 10 in the table, 1 for 11 to 15 and the fallback class, 2 for every
    // lesson from 16 on.
    int planeClass;
    // Bit n set means check n must be enabled after Init.
    unsigned checks;
};

using lessonpart::Checks;
// The standard set leaves out checks 1, 2, 10 and 11; Checks packs the listed numbers one bit
// each, and the test reads them back by shifting by n.
const unsigned kStdChecks = Checks({0, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19});
const unsigned kAll = Checks({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});

// Rows whose checkpoint lies past the lesson's last part (2 at 3, 4 at 7, 15 at 5, 18 at 2, 24 at
// 40) show Init holding it to a part the lesson has; the last row checks that the fallback class
// starts like lesson 15's first part.
const PartCase kParts[] = {
    {2, 0, 0, Start::Ground, false, 0.0f, 0, 0, 0, 1, 2, 0, 0, 10, 1, 0, Checks({0, 4, 5, 6, 7, 8, 9, 12})},
    {2, 3, 0, Start::Ground, false, 0.0f, 0, 0, 0, 1, 2, 0, 0, 10, 1, 0, Checks({0, 4, 5, 6, 7, 8, 9, 12})},
    {3, 0, 0, Start::Level, false, 0.65f, 0, 1, 4, 1, 0, 0, 0, 5, 1, 0, Checks({9, 10, 11, 12})},
    {4, 0, 0, Start::Ground, false, 0.0f, 0, 0, 0, 1, 2, 0, 0, 8, 1, 0, kStdChecks},
    {4, 1, 1, Start::Prop, false, 0.48f, 2, 1, 4, 1, 2, 0, 0, 8, 1, 0, kStdChecks},
    {4, 7, 1, Start::Prop, false, 0.48f, 2, 1, 4, 1, 2, 0, 0, 8, 1, 0, kStdChecks},
    {5, 0, 0, Start::Ground, false, 0.0f, 0, 0, 0, 1, 6, 140, 10.288889f, 6, 1, 0, kStdChecks},
    {5, 1, 1, Start::Prop, false, 0.48f, 2, 1, 4, 1, 6, 140, 10.288889f, 6, 1, 0, kStdChecks},
    {10, 0, 0, Start::Ground, false, 0.0f, 0, 0, 0, 0, 0, 0, 0, 5, 1, 0, kAll},
    {10, 1, 1, Start::Level, false, 0.65f, 0, 1, 4, 0, 0, 0, 0, 5, 1, 0, kAll},
    {10, 2, 2, Start::Prop, false, 0.48f, 2, 1, 4, 0, 0, 0, 0, 5, 1, 0, kAll},
    {11, 0, 0, Start::Level, false, 0.81f, 0, 2, 2, 1, 3, 0, 0, 10, 1, 1, Checks({0, 8, 10, 11, 14, 18})},
    {12, 0, 0, Start::Prop, false, 0.5f, 2, 2, 4, 2, 4, 90, 15.0f, 7, 1, 1, kStdChecks},
    {12, 1, 1, Start::Prop, false, 0.5f, 2, 2, 4, 2, 4, 90, 15.0f, 7, 1, 1, kStdChecks},
    {13, 1, 1, Start::Prop, false, 0.5f, 2, 2, 4, 1, 7, 180, 10.288889f, 6, 1, 1, kStdChecks},
    {15, 0, 0, Start::Ground, false, 0.0f, 0, 0, 0, 1, 2, 0, 0, 8, 0, 1, kAll},
    {15, 1, 1, Start::Level, false, 0.81f, 0, 2, 4, 1, 2, 0, 0, 8, 0, 1, kAll},
    {15, 2, 2, Start::Prop, false, 0.5f, 2, 2, 4, 1, 2, 0, 0, 8, 0, 1, kAll},
    {15, 5, 2, Start::Prop, false, 0.5f, 2, 2, 4, 1, 2, 0, 0, 8, 0, 1, kAll},
    {16, 0, 0, Start::Ground, true, 0.0f, 0, 0, 0, 0, 4, 0, 0, 5, 1, 2, Checks({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19})},
    {16, 1, 1, Start::Jet, true, 0.35f, 2, 4, 4, 0, 4, 0, 0, 5, 1, 2, Checks({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19})},
    {17, 0, 0, Start::Ground, true, 0.0f, 0, 0, 0, 1, 6, 0, 0, 5, 1, 2, Checks({0, 3, 5})},
    {18, 2, 0, Start::Ground, true, 0.0f, 0, 0, 0, 1, 4, 0, 0, 5, 1, 2, Checks({0, 3, 4, 5, 6, 7, 8, 9, 12})},
    {19, 0, 0, Start::Jet, true, 0.35f, 2, 4, 4, 1, 11, 225, 7.716667f, 6, 1, 2, kStdChecks},
    {20, 1, 1, Start::Jet, true, 0.35f, 2, 4, 4, 3, 4, 0, 0, 9, 1, 2, kStdChecks},
    {24, 0, 0, Start::Ground, true, 0.0f, 0, 0, 0, 1, 0, 0, 0, 10, 1, 2, kStdChecks},
    {24, 1, 1, Start::Ground, true, 0.0f, 0, 0, 0, 1, 0, 0, 0, 10, 1, 2, kStdChecks},
    {24, 2, 2, Start::Jet, true, 0.4f, 2, 4, 4, 1, 0, 0, 0, 10, 1, 2, kStdChecks},
    {24, 40, 2, Start::Jet, true, 0.4f, 2, 4, 4, 1, 0, 0, 0, 10, 1, 2, kStdChecks},
    {25, 0, 0, Start::Jet, true, 0.35f, 2, 2, 4, 2, 2, 0, 0, 8, 1, 2, kStdChecks},
    {0, 0, 0, Start::Ground, false, 0.0f, 0, 0, 0, 1, 2, 0, 0, 8, 0, 1, kAll},  // lesson 15's class
};

// Each PartCase becomes its own parameterised test.
class LessonParts : public ::testing::TestWithParam<PartCase> {};

TEST_P(LessonParts, InitWritesTheStartOfThePart) {
    const PartCase& c = GetParam();
    CTableHost host;
    CFlightStat& fs = g_GameEnv.FlightStat;
    // A default-constructed settings block and the male instructor, so m_iInstructor is expected
    // to be 0 below.
    fs = CFlightStat();
    fs.iInstructor = 0;
    // Left-overs of an earlier part that Init must overwrite.
    fs.bAirStart = 1;
    fs.bGearUp = 1;
    fs.iFlapPos = 3;
    fs.fThrottle = 0.9f;
    std::unique_ptr<CScenario> s(MakeNumberedLesson(c.lesson));
    ASSERT_NE(s, nullptr);
    // Start comes first, as in LessonRun; the checkpoint is set between Start and Init so that
    // Init sees it.
    s->Start();
    host.checkPoint = c.checkPoint;
    // Seeded with the opposite of the expected value, so the check below passes only if Init
    // writes the request itself.
    host.bgmRequest = 1 - c.bgm;
    s->Init();

    EXPECT_EQ(host.checkPoint, c.heldPart) << "the part is held to the parts the lesson has";
    EXPECT_EQ(fs.iLocation, 0);
    EXPECT_EQ(fs.bInitControls, 1);
    EXPECT_EQ(fs.bEngineOn, 1);
    EXPECT_EQ(fs.iTimeOfDay, c.timeOfDay);
    EXPECT_EQ(fs.iCloudLevel, c.cloud);
    EXPECT_FLOAT_EQ(fs.fWindDir, c.windDir);
    EXPECT_FLOAT_EQ(fs.fWindSpeed, c.windSpeed);
    EXPECT_EQ(fs.iWeatherSel, c.weatherSel);
    EXPECT_EQ(host.bgmRequest, c.bgm);
    EXPECT_EQ(s->m_iPlaneClass, c.planeClass);
    EXPECT_EQ(s->m_iInstructor, 0);
    // Every one of the twenty checks is compared, so a check enabled by mistake fails as surely as
    // one left off.
    for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckEnable[n], (c.checks >> n) & 1u) << "check " << n;

    // Jet rows start from another point and heading; both kinds share the height and ground level
    // checked after.
    if (c.jetPoint) {
        EXPECT_FLOAT_EQ(fs.vStartPos.x, 39678.36f);
        EXPECT_FLOAT_EQ(fs.vStartPos.z, 399.881f);
        EXPECT_FLOAT_EQ(fs.vStartDir.x, 255.0f);
    } else {
        EXPECT_FLOAT_EQ(fs.vStartPos.x, 39780.8f);
        EXPECT_FLOAT_EQ(fs.vStartPos.z, -246.273f);
        EXPECT_FLOAT_EQ(fs.vStartDir.x, 203.0f);
    }
    EXPECT_FLOAT_EQ(fs.vStartPos.y, 8.65f);
    EXPECT_FLOAT_EQ(fs.fGroundLevel, 7.6f);
    EXPECT_FLOAT_EQ(fs.fThrottle, c.throttle);
    EXPECT_EQ(fs.iFlapPos, c.flapPos);
    // An airborne start also puts the gear up; a ground start must clear the 1s the test planted
    // in both fields.
    const bool air = c.start != Start::Ground;
    EXPECT_EQ(fs.bAirStart, air ? 1 : 0);
    EXPECT_EQ(fs.bGearUp, air ? 1 : 0);
    if (air) {
        // 304.8, 457.2 and 609.6 m are 1,000, 1,500 and 2,000 ft; Level starts are the highest.
        const double altitude = c.start == Start::Prop ? 304.8 : c.start == Start::Jet ? 457.2 : 609.6;
        EXPECT_DOUBLE_EQ(fs.StartState.Pos.dAltitude, altitude);
        // The count field need not match the filled records: lesson 3's row fills one record but
        // expects a count of four.
        EXPECT_EQ(fs.StartState.iEngineCount, c.countField);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(fs.StartState.Engines[i].iFlags, i < c.engineRecords ? 1 : 0) << "engine record " << i;
    }
}

// Names such as L4_cp7; gtest rejects duplicate names, so every row needs a distinct pair of
// lesson and checkpoint.
INSTANTIATE_TEST_SUITE_P(EveryLesson, LessonParts, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<PartCase>& i) {
                             return "L" + std::to_string(i.param.lesson) + "_cp" + std::to_string(i.param.checkPoint);
                         });

// The flag acts as a boolean (7 and -1 count as her too), yet lessons 13 and 25 keep the plain
// voice files with the flag set.
TEST(LessonInstructor, AnyNonZeroFlagIsTheFemaleInstructorAndOnlyTheMWLessonsUseHer) {
    struct Case {
        int lesson;
        int flag;
        const char* firstVoice;  // the path of the first instruction
        const char* recorded;
    };
    const Case cases[] = {
        {12, 1, ".\\Media\\DATA\\W_FL012_001.wav", "W_FL012_001"},
        {12, 7, ".\\Media\\DATA\\W_FL012_001.wav", "W_FL012_001"},
        {12, 0, ".\\Media\\DATA\\FL012_001.wav", "FL012_001"},
        {13, 1, ".\\Media\\DATA\\FL013_001.wav", "FL013_001"},
        {25, 1, ".\\Media\\DATA\\FL025_001.wav", "FL025_001"},
        {19, -1, ".\\Media\\DATA\\W_FL019_001.wav", "W_FL019_001"},
    };
    for (const Case& c : cases) {
        CTableHost host;
        // Set before the lesson is built, so both Start and Init run with it.
        g_GameEnv.FlightStat.iInstructor = c.flag;
        std::unique_ptr<CScenario> s(MakeNumberedLesson(c.lesson));
        s->Start();
        s->Init();
        EXPECT_EQ(s->m_iInstructor, c.flag != 0 ? 1 : 0);
        // Up to 80 frames for the first instruction; the loop stops as soon as any voice exists.
        for (int i = 0; i < 80 && host.voices.empty(); ++i) {
            host.NextFrame();
            s->Update();
        }
        ASSERT_FALSE(host.voices.empty()) << c.lesson;
        // The played path carries the media folder and extension; the recorded name has neither.
        EXPECT_EQ(host.voices[0].path, c.firstVoice);
        ASSERT_FALSE(host.recordedVoiceNames.empty());
        EXPECT_EQ(host.recordedVoiceNames[0], c.recorded);
    }
    // Reset so tests after this one start with the male instructor.
    g_GameEnv.FlightStat.iInstructor = 0;
}

// ---- the scripts, with their phases played by doubles ----

// A flight phase that reports its result after a number of its own frames. A landing double
// starts a new circuit whenever the lesson puts it back to step 0, and notes the circuit's mode
// and whether its check state was fresh.
template <class Phase>
class PhaseDouble : public Phase {
public:
    // Frames a run lasts: with 120, calls 1 to 119 of a run return 0 and call 120 reports the
    // result.
    int framesToFinish = 120;
    // 1 reports completion; any other value sets the failed sub-step and is returned as it is (the
    // tests use -1).
    int result = 1;
    int frames = 0;
    // Runs begun, one each time the lesson puts the phase back to step 0.
    int runs = 0;
    // One entry per run, filled only for the landing double.
    std::vector<int> touchAndGo;
    std::vector<bool> freshChecks;
    std::vector<int> instructors;

    int Update() override {
        // Step 0 is the cue for a new run; setting 1 keeps the following frames from counting as
        // further runs.
        if (this->m_iScenarioStatus == 0) {
            ++runs;
            frames = 0;
            this->m_iScenarioStatus = 1;
            if constexpr (std::is_same_v<Phase, ScenarioLanding>) touchAndGo.push_back(this->m_bTouchAndGo);
            // Check 17 is dirtied just below, so a second run reads fresh only if the lesson reset
            // it between the runs.
            freshChecks.push_back(this->m_iCheckPhase[17] == 0 && this->m_bCheckActive[17] == 0);
            instructors.push_back(this->m_iInstructor);
            // What the phase leaves behind: a touchdown measured on its own object.
            this->m_iCheckPhase[17] = 2;
            this->m_bCheckActive[17] = 1;
        }
        if (++frames < framesToFinish) return 0;
        // The sub-step status tells the lesson the phase is over; the return value carries the
        // same outcome.
        this->m_iScenarioStatus = result == 1 ? CScenario::kSubStepCompleted : CScenario::kSubStepFailed;
        return result;
    }
};

using TakeoffDouble = PhaseDouble<ScenarioTakeoff>;
using LandingDouble = PhaseDouble<ScenarioLanding>;
using LevelTurnDouble = PhaseDouble<ScenarioLevelTurn>;
using TurnDouble = PhaseDouble<ScenarioTurn>;

// Puts doubles in place of the phases a lesson made in Start.
struct Doubles {
    // Borrowed pointers into the lesson's own phase slots, null where the lesson has no such
    // phase.
    TakeoffDouble* takeoff = nullptr;
    LandingDouble* landing = nullptr;
    // The plain base, because it may hold either turn double.
    CScenario* turn = nullptr;
};

// Deletes whatever the lesson's slot holds and leaves a new D there, returning it without
// ownership; the test never deletes what it gets back.
template <class T, class D>
D* Swap(T*& slot) {
    delete slot;
    D* d = new D();
    slot = d;
    return d;
}

// Tries each lesson family by dynamic_cast; a lesson matching several casts has its slots swapped
// again, the earlier double deleted and the later one kept in the result. The turn slots are
// tested first so d.turn is set only for a phase the lesson made.
Doubles PutDoubles(CScenario& s) {
    Doubles d;
    if (auto* l = dynamic_cast<CScenario02*>(&s)) d.takeoff = Swap<ScenarioTakeoff, TakeoffDouble>(l->m_pTakeoff);
    if (auto* l = dynamic_cast<CTakeoffLandingLesson*>(&s)) {
        d.takeoff = Swap<ScenarioTakeoff, TakeoffDouble>(l->m_pTakeoff);
        d.landing = Swap<ScenarioLanding, LandingDouble>(l->m_pLanding);
    }
    if (auto* l = dynamic_cast<CJetExerciseLesson*>(&s)) d.takeoff = Swap<ScenarioTakeoff, TakeoffDouble>(l->m_pTakeoff);
    if (auto* l = dynamic_cast<CLandingLesson*>(&s)) d.landing = Swap<ScenarioLanding, LandingDouble>(l->m_pLanding);
    if (auto* l = dynamic_cast<CTurnOnlyLesson*>(&s)) {
        if (l->m_pLevelTurn) d.turn = Swap<ScenarioLevelTurn, LevelTurnDouble>(l->m_pLevelTurn);
        if (l->m_pTurn) d.turn = Swap<ScenarioTurn, TurnDouble>(l->m_pTurn);
    }
    if (auto* l = dynamic_cast<CThreePartLesson*>(&s)) {
        d.takeoff = Swap<ScenarioTakeoff, TakeoffDouble>(l->m_pTakeoff);
        d.landing = Swap<ScenarioLanding, LandingDouble>(l->m_pLanding);
        if (l->m_pLevelTurn) d.turn = Swap<ScenarioLevelTurn, LevelTurnDouble>(l->m_pLevelTurn);
        if (l->m_pTurn) d.turn = Swap<ScenarioTurn, TurnDouble>(l->m_pTurn);
    }
    if (auto* l = dynamic_cast<CScenario24*>(&s)) {
        d.takeoff = Swap<ScenarioTakeoff, TakeoffDouble>(l->m_pTakeoff);
        d.landing = Swap<ScenarioLanding, LandingDouble>(l->m_pLanding);
    }
    return d;
}

// What happened in one frame of a script run.
struct FrameLog {
    // Host frame number of the logged Update.
    int frame;
    // The lesson's step after that frame's Update.
    int step;
    // Host state after the Update: control lock, input hold and panel shown.
    int lock;
    int hold;
    int panel;
};

// Runs a lesson as the flight scene does: Start, Init, then one Update a frame; a checkpoint's
// restart request runs Init again. The pilot sets the flaps once the first instruction has
// been spoken (unless told not to).
class LessonRun {
public:
    explicit LessonRun(int lesson, int instructor = 0) {
        // Every voice lasts 45 frames, the 45 in the reminder tests' arithmetic.
        host.defaultVoiceFrames = 45;
        // Set before the lesson is made, so Start and Init both see it.
        g_GameEnv.FlightStat.iInstructor = instructor;
        s.reset(MakeNumberedLesson(lesson));
        s->Start();
        // Doubles go in between Start, which makes the phases, and the first Init.
        doubles = PutDoubles(*s);
        s->Init();
    }
    // Puts the male instructor back for the tests that follow.
    ~LessonRun() { g_GameEnv.FlightStat.iInstructor = 0; }

    // Steps until the lesson ends or limit frames; onFrame runs before each Update.
    int Run(int limit, const std::function<void(LessonRun&)>& onFrame = nullptr) {
        for (int i = 0; i < limit; ++i) {
            host.NextFrame();
            // The flaps move only once a voice exists and none is playing, that is after the first
            // instruction ends; with setFlaps false the lever is never touched.
            if (setFlaps && !host.voices.empty() && !host.IsVoicePlaying()) host.state.flapLever = flapLever;
            if (onFrame) onFrame(*this);
            // Restart requests are counted around the Update, so one made in this frame gets its
            // Init straight after, as the flight scene does.
            const int before = host.restartRequests;
            const int r = s->Update();
            log.push_back({host.frame, s->m_iScenarioStatus, host.controlLock, host.inputHold, host.panelShown});
            if (host.restartRequests != before) {
                ++restarts;
                s->Init();
            }
            // A non-zero result ends the lesson (1 completed, -1 failed, as the tests expect);
            // running out of frames returns 0.
            if (r != 0) return r;
        }
        return 0;
    }
    // Bare file names, without the media folder.
    std::vector<std::string> Voices() const {
        std::vector<std::string> v;
        for (const auto& e : host.voices) v.push_back(FileOf(e.path));
        return v;
    }
    // The frame log entry of the frame a voice started.
    FrameLog AtVoice(const std::string& name) const {
        // Takes the first voice of that name and the first log entry of its frame; a name never
        // played adds a failure and returns a zeroed entry.
        for (const auto& e : host.voices)
            if (FileOf(e.path) == name)
                for (const FrameLog& f : log)
                    if (f.frame == e.frame) return f;
        ADD_FAILURE() << name << " never played";
        return {};
    }

    CTableHost host;
    std::unique_ptr<CScenario> s;
    Doubles doubles;
    bool setFlaps = true;
    // Lever position set once the first instruction ends; lever 4 is used elsewhere for the second
    // detent.
    int flapLever = 2;
    int restarts = 0;
    std::vector<FrameLog> log;
};

// The expected course of one lesson run with every phase a silent double.
struct FlowCase {
    int lesson;
    std::vector<std::string> voices;  // with the phases silent
    int restarts;
    // While the briefing before the restart plays: the aircraft frozen, held.
    const char* briefing;
    int briefingHold;
    const char* afterRestart;  // the briefing after the restart
    int afterRestartHold;
    // Compared with the host's panel state when the run ends.
    int endFrozen;  // still frozen when it ends (the turn doubles never release it)
};

// Instr(4, {1, 2}) gives FL004_001.wav and FL004_002.wav; 32 bytes hold any three-digit pair.
std::vector<std::string> Instr(int lesson, std::initializer_list<int> numbers) {
    std::vector<std::string> v;
    for (int n : numbers) {
        char b[32];
        std::snprintf(b, sizeof b, "FL%03d_%03d.wav", lesson, n);
        v.push_back(b);
    }
    return v;
}

// Lessons 3 and 11 expect no voices at all, since their turn double speaks none; lesson 24's two
// briefings are 004 and 010.
const FlowCase kFlows[] = {
    {2, Instr(2, {1, 2, 3}), 0, nullptr, 0, nullptr, 0, 0},
    {3, {}, 0, nullptr, 0, nullptr, 0, 1},
    {4, Instr(4, {1, 2, 3, 4}), 1, "FL004_002.wav", 1, "FL004_003.wav", 1, 0},
    {5, Instr(5, {1, 2, 3, 4}), 1, "FL005_002.wav", 1, "FL005_003.wav", 1, 0},
    {10, Instr(10, {1, 2, 30, 31}), 2, "FL010_002.wav", 1, "FL010_030.wav", 1, 0},
    {11, {}, 0, nullptr, 0, nullptr, 0, 1},
    {12, Instr(12, {1, 2, 3, 4}), 1, "FL012_002.wav", 0, "FL012_003.wav", 0, 0},
    {13, Instr(13, {1, 2, 3, 4}), 1, "FL013_002.wav", 1, "FL013_003.wav", 1, 0},
    {15, Instr(15, {1, 2, 30, 31}), 2, "FL015_002.wav", 1, "FL015_030.wav", 1, 0},
    {16, Instr(16, {1, 2, 3, 4}), 1, "FL016_002.wav", 1, "FL016_003.wav", 1, 0},
    {17, Instr(17, {1}), 0, nullptr, 0, nullptr, 0, 0},
    {18, Instr(18, {1, 4}), 0, nullptr, 0, nullptr, 0, 1},
    {19, Instr(19, {1, 2, 3, 4}), 1, "FL019_002.wav", 1, "FL019_003.wav", 1, 0},
    {20, Instr(20, {1, 2, 3, 4}), 1, "FL020_002.wav", 0, "FL020_003.wav", 1, 0},
    {24, Instr(24, {1, 3, 4, 10, 11}), 2, "FL024_004.wav", 0, "FL024_010.wav", 1, 1},
    {25, Instr(25, {1, 2, 3, 4}), 1, "FL025_002.wav", 1, "FL025_003.wav", 1, 0},
};

class LessonFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(LessonFlow, CompletesWithItsVoicesHoldsAndRestartsAndFullMarks) {
    const FlowCase& c = GetParam();
    LessonRun run(c.lesson);
    // Lesson 24's second take-off is a new phase made by the lesson: a double takes its place
    // as soon as it exists.
    ScenarioTakeoff* second = nullptr;
    // Runs before every Update; for lessons other than 24 the cast gives null and nothing happens.
    auto swap24 = [&](LessonRun& r) {
        auto* l = dynamic_cast<CScenario24*>(r.s.get());
        // Step 61 is when lesson 24 has its second take-off; second limits the swap to the first
        // frame that step is seen, after checking that the new phase fails an engine after
        // lift-off and is not a rejected take-off.
        if (l && l->m_iScenarioStatus == 61 && second == nullptr) {
            EXPECT_EQ(l->m_pTakeoff->m_bEngineFailLiftoff, 1);
            EXPECT_EQ(l->m_pTakeoff->m_bRejectedTakeoff, 0);
            second = Swap<ScenarioTakeoff, TakeoffDouble>(l->m_pTakeoff);
        }
    };
    // A result of 1 within 20000 frames; on failure the message names the step the lesson stopped
    // in.
    ASSERT_EQ(run.Run(20000, swap24), 1) << "stuck in step " << run.s->m_iScenarioStatus;
    EXPECT_EQ(run.Voices(), c.voices);
    EXPECT_EQ(run.restarts, c.restarts);
    // The host's checkpoint counter must end equal to the number of restarts.
    EXPECT_EQ(run.host.checkPoint, c.restarts);
    if (c.briefing) {
        EXPECT_EQ(run.AtVoice(c.briefing).lock, 1) << "frozen during " << c.briefing;
        EXPECT_EQ(run.AtVoice(c.briefing).hold, c.briefingHold) << "held during " << c.briefing;
        EXPECT_EQ(run.AtVoice(c.afterRestart).lock, 1) << "frozen during " << c.afterRestart;
        EXPECT_EQ(run.AtVoice(c.afterRestart).hold, c.afterRestartHold) << "held during " << c.afterRestart;
    }
    // The pilot has the aircraft for the take-offs and landings (the turn phases let go of it
    // themselves).
    const bool landingLesson = c.lesson == 12 || c.lesson == 13 || c.lesson == 19 || c.lesson == 20 || c.lesson == 25;
    for (const FrameLog& f : run.log) {
        // In these steps the pilot flies: a frame there that is frozen or held fails; step 21
        // counts only for the landing lessons.
        if (f.step == 30 || (f.step == 21 && landingLesson) || f.step == 100 || f.step == 101 || f.step == 161) {
            EXPECT_EQ(f.lock, 0) << "frozen in step " << f.step << " at frame " << f.frame;
            EXPECT_EQ(f.hold, 0) << "held in step " << f.step << " at frame " << f.frame;
        }
    }
    EXPECT_EQ(run.host.panelShown, c.endFrozen);
    if (run.doubles.landing) {
        // Landing lessons fly two circuits, touch-and-go first; the second starts with the
        // landing's checks fresh, so its touchdown is graded too.
        if (landingLesson) {
            // Two circuits, touch-and-go first, and the second sees check 17 reset although the
            // double dirtied it during the first.
            EXPECT_EQ(run.doubles.landing->touchAndGo, (std::vector<int>{1, 0}));
            EXPECT_EQ(run.doubles.landing->freshChecks, (std::vector<bool>{true, true}));
        } else {
            EXPECT_EQ(run.doubles.landing->touchAndGo, (std::vector<int>{0}));
        }
    }
    // Tally returns the lesson's score; every phase double completes, so all 100 points are
    // expected.
    EXPECT_EQ(run.s->Tally(), 100);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLesson, LessonFlow, ::testing::ValuesIn(kFlows),
                         [](const ::testing::TestParamInfo<FlowCase>& i) { return "L" + std::to_string(i.param.lesson); });

// ---- the flap reminders ----

struct ReminderCase {
    int lesson;
    int instructor;
    std::vector<std::string> voices;
    // Lesson 2 is the only row without the pause.
    bool pause;  // a 90-frame pause follows each reminder
};

// With instructor 1 lessons 16 and 24 speak her W_ files while lesson 17 keeps the plain ones.
const ReminderCase kReminders[] = {
    {2, 0, {"FL002_001.wav", "X002A1.wav", "X002A2.wav", "X002A3.wav"}, false},
    {4, 0, {"FL004_001.wav", "X004A1.wav", "X004A2.wav", "X004A3.wav"}, true},
    {5, 0, {"FL005_001.wav", "X005A1.wav", "X005A2.wav", "X005A3.wav"}, true},
    {10, 0, {"FL010_001.wav", "X010A1.wav", "X010A2.wav", "X010A3.wav"}, true},
    {15, 0, {"FL015_001.wav", "X015A1.wav", "X015A2.wav", "X015A3.wav"}, true},
    {16, 1, {"W_FL016_001.wav", "W_X016A1.wav", "W_X016A2.wav", "W_X016A3.wav"}, true},
    {17, 1, {"FL017_001.wav", "X017A1.wav", "X017A2.wav", "X017A3.wav"}, true},
    {18, 0, {"FL018_001.wav", "X018A1.wav", "X018A2.wav", "X018A3.wav"}, true},
    {24, 1, {"W_FL024_001.wav", "W_X024A1.wav", "W_X024A2.wav", "W_X024A3.wav"}, true},
};

class FlapReminders : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(FlapReminders, ThreeUnansweredRemindersFailTheLesson) {
    const ReminderCase& c = GetParam();
    LessonRun run(c.lesson, c.instructor);
    run.setFlaps = false;
    // With the lever never set, the lesson must fail within 5000 frames.
    ASSERT_EQ(run.Run(5000), -1);
    EXPECT_EQ(run.Voices(), c.voices);
    EXPECT_EQ(g_CheckScore[0], -3);
    EXPECT_EQ(g_AdviceCount[7], 255);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    // The take-off double's run counter stays 0 because the lesson never put it to step 0.
    EXPECT_EQ(run.doubles.takeoff->runs, 0) << "the take-off never began";
    // 150 frames without flaps after the voice and its two bookkeeping steps, plus the pause
    // with its arming frame.
    const auto& v = run.host.voices;
    // With the pause 45 + 2 + 150 + 91 = 288 frames from one reminder's start to the next; lesson
    // 2 has 197.
    const int gap = 45 + 2 + 150 + (c.pause ? 91 : 0);
    EXPECT_EQ(v[2].frame - v[1].frame, gap);
    EXPECT_EQ(v[3].frame - v[2].frame, gap);
    // The failure waits before ending: 150 frames (lesson 2: 60) after the last reminder.
    const int failWait = c.lesson == 2 ? 60 : 150;
    // From the last reminder's start to the end: 197 frames, 107 for lesson 2.
    EXPECT_EQ(run.host.frame - v[3].frame, 45 + 2 + failWait);
    // The category of the reminders keeps 27 of its 30 points.
    run.s->Tally();
    EXPECT_EQ(g_TallyScore[0], 27);
}

INSTANTIATE_TEST_SUITE_P(EveryGroundLesson, FlapReminders, ::testing::ValuesIn(kReminders),
                         [](const ::testing::TestParamInfo<ReminderCase>& i) { return "L" + std::to_string(i.param.lesson); });

// Lever 4 is the second detent: within 3000 frames lesson 4 never starts its take-off, while
// lesson 5 starts it once.
TEST(FlapReminders, OnlyLesson5TakesAnyFlapPosition) {
    for (int lesson : {4, 5}) {
        LessonRun run(lesson);
        run.flapLever = 4;  // flaps 2
        run.Run(3000);
        EXPECT_EQ(run.doubles.takeoff->runs, lesson == 5 ? 1 : 0) << "lesson " << lesson;
    }
}

// ---- failed phases ----

struct PhaseFailCase {
    int lesson;
    const char* phase;  // "takeoff", "landing", "turn"
    int advice;         // marked 255 by the lesson, -1 none
};

// An advice of -1 means no counter may be marked, since k never equals -1; lesson 11's turn marks
// 44 where the level-turn lessons mark 33, and failed landings mark none.
const PhaseFailCase kPhaseFails[] = {
    {2, "takeoff", 35}, {4, "takeoff", 35}, {4, "landing", -1}, {12, "landing", -1}, {17, "takeoff", 35},
    {3, "turn", 33},    {11, "turn", 44},   {10, "turn", 33},   {15, "turn", 33},    {15, "landing", -1},
    {24, "takeoff", 35},
};

class PhaseFailure : public ::testing::TestWithParam<PhaseFailCase> {};

TEST_P(PhaseFailure, FailsTheLessonWithItsAdviceMark) {
    const PhaseFailCase& c = GetParam();
    LessonRun run(c.lesson);
    const std::string p = c.phase;
    // The double of the named phase; a lesson without it leaves null and stops the test at the
    // assertion.
    CScenario* phase = p == "takeoff" ? static_cast<CScenario*>(run.doubles.takeoff)
                       : p == "landing" ? static_cast<CScenario*>(run.doubles.landing)
                                        : run.doubles.turn;
    ASSERT_NE(phase, nullptr);
    // The doubles are unrelated template types, so only the cast matching the double's real type
    // succeeds and exactly one result is set.
    if (auto* d = dynamic_cast<TakeoffDouble*>(phase)) d->result = -1;
    if (auto* d = dynamic_cast<LandingDouble*>(phase)) d->result = -1;
    if (auto* d = dynamic_cast<LevelTurnDouble*>(phase)) d->result = -1;
    if (auto* d = dynamic_cast<TurnDouble*>(phase)) d->result = -1;
    ASSERT_EQ(run.Run(20000), -1);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], k == c.advice ? 255 : 0) << "advice " << k;
    // The lesson waits in its failure step before it ends.
    int failFrames = 0;
    // Frames spent in the failed step: 62 for lesson 2, 152 for the others.
    for (const FrameLog& f : run.log) failFrames += f.step == CScenario::kStepFailed;
    EXPECT_EQ(failFrames, c.lesson == 2 ? 62 : 152);
}

INSTANTIATE_TEST_SUITE_P(Phases, PhaseFailure, ::testing::ValuesIn(kPhaseFails),
                         [](const ::testing::TestParamInfo<PhaseFailCase>& i) {
                             return "L" + std::to_string(i.param.lesson) + "_" + i.param.phase;
                         });

// Lesson 16 with the female instructor: its phases must carry her flag and the jet class 2 of the
// lesson.
TEST(LessonPhases, PhasesSpeakWithTheLessonsInstructorAndClass) {
    LessonRun run(16, 1);
    run.Run(20000);
    ASSERT_FALSE(run.doubles.takeoff->instructors.empty());
    // The take-off double notes the instructor at the start of its first run, after the lesson has
    // handed it over.
    EXPECT_EQ(run.doubles.takeoff->instructors[0], 1);
    EXPECT_EQ(run.doubles.takeoff->m_iPlaneClass, 2);
    EXPECT_EQ(run.doubles.landing->m_iInstructor, 1);
    EXPECT_EQ(run.doubles.landing->m_iPlaneClass, 2);
}

TEST(LessonPhases, ExercisesAndVoiceSetsAreChosenByTheLessonsOwnNumber) {
    CTableHost host;
    g_GameEnv.FlightStat.iLessonNo = 0;  // the settings may name a lesson without a class
    CScenario17 l17;
    l17.Start();
    // Start sets the exercise from the class itself, so lesson 17's take-off is the rejected one
    // although iLessonNo says 0.
    EXPECT_EQ(l17.m_pTakeoff->m_bRejectedTakeoff, 1);
    EXPECT_EQ(l17.m_pTakeoff->m_iLessonNo, 17);
    CScenario18 l18;
    l18.Start();
    EXPECT_EQ(l18.m_pTakeoff->m_bEngineFailLiftoff, 1);
    EXPECT_EQ(l18.m_pTakeoff->m_iLessonNo, 18);
    std::unique_ptr<CScenario> l0(MakeNumberedLesson(0));
    l0->Start();
    auto* l15 = dynamic_cast<CScenario15*>(l0.get());
    ASSERT_NE(l15, nullptr);
    // The fallback class built for number 0 gives its phases lesson 15's number.
    EXPECT_EQ(l15->m_pTurn->m_iLessonNo, 15);
    EXPECT_EQ(l15->m_pTakeoff->m_iLessonNo, 15);
    CScenario03 l3;
    l3.Start();
    // Start writes the shared level-turn voice table; lesson 10's Start then overwrites lesson 3's
    // entry.
    EXPECT_STREQ(g_LevelTurnVoice[0], "FL003_005.wav");
    CScenario10 l10;
    l10.Start();
    EXPECT_STREQ(g_LevelTurnVoice[0], "FL010_005.wav");
}

// ---- recorded voice names ----

TEST(ReplayVoiceNames, OnlyPlainNamesOfOneToTwelveCharactersAreAccepted) {
    struct Case {
        const char* name;
        bool ok;
    };
    // Letters, digits and underscores up to twelve characters pass; empty, thirteen characters,
    // path separators, dots, a space or a byte outside that set fail.
    const Case cases[] = {
        {"FL004_001", true},    {"W_FL012_001", true}, {"A", true},          {"W_TAX_SPD_A", true},
        {"ABCDEFGHIJKL", true}, {"", false},           {"ABCDEFGHIJKLM", false}, {"..\\..\\x", false},
        {"../etc", false},      {"FL004.wav", false},  {"A B", false},       {"X\xff", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsRecordedVoiceName(c.name), c.ok) << c.name;
    // A null name is rejected too.
    EXPECT_FALSE(IsRecordedVoiceName(nullptr));
}

}  // namespace
