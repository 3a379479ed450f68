/*
 * Provides the base services that every lesson and phase script builds on, along with the score
 * tallies, the sky tables and the airborne start presets. Scripts run a frame-by-frame step
 * machine on m_iScenarioStatus. They use Wait to count frames, SetFreeze, SetHold and
 * SetCheckPoint to steer the host, and PlayVoice or PlayVoiceMW for voices. Each lesson frame
 * closes with FinishLessonFrame, which can fail the step on a bad check and reports an abort. The
 * tallies turn g_CheckScore entries into g_TallyScore and g_TallyMax, and the presets overwrite
 * g_GameEnv.FlightStat.StartState.
 */
#include "lessons/scenario.h"

#include <cstdio>
#include <cstring>

#include "engine/util/debug.h"
#include "lessons/lesson_host.h"
#include "lessons/lesson_scores.h"
#include "records/plane_state.h"
#include "state/game_env.h"

CScenario* g_pScenario = nullptr;
float g_fCheckAltitude = kCheckAltitudeStart;

namespace {
constexpr double kRadToDeg = 57.29577951308232;
}  // namespace

// Each new scenario clears the shared abort flag and every tally score.
CScenario::CScenario() {
    g_GameEnv.bScenarioAbort = 0;
    for (int& t : g_TallyScore) t = 0;
}

CScenario::~CScenario() = default;

int CScenario::Init() { return 1; }
int CScenario::Start() { return 1; }
int CScenario::Update() { return 1; }
int CScenario::Tally() { return 0; }

// ---- services ----

int CScenario::Wait(int n) {
    // Wait(60) returns 1 on the call that arms it and on the next 59, then 0 on the sixty-first.
    // The count is back at 0 afterwards, so the next Wait starts a new count.
    if (m_iWaitCount == 0) {
        // Nothing to count down: a wait of no frames is over at once.
        if (n <= 0) return 0;
        m_iWaitCount = n;
        return 1;
    }
    --m_iWaitCount;
    return m_iWaitCount > 0 ? 1 : 0;
}

void CScenario::SetFreeze(int on) {
    CLessonHost& host = LessonHost();
    if (on) {
        // Freezing locks the controls and shows the panel; unfreezing undoes both.
        host.SetControlLock(1, 1);
        host.SetPanelShown(1);
    } else {
        host.SetControlLock(0, 0);
        host.SetPanelShown(0);
    }
    host.RecordFreezeEvent(on ? 1 : 0);
}

void CScenario::SetHold(int on) {
    CLessonHost& host = LessonHost();
    // The hold keeps the throttle value read at this moment.
    if (on) host.SetInputHold(GetThrottle());
    else host.ClearInputHold();
    host.RecordHoldEvent(on ? 1 : 0);
}

void CScenario::SetCheckPoint(int on) {
    CLessonHost& host = LessonHost();
    if (on) {
        // Only an on call restarts and raises the checkpoint counter; an off call is just
        // recorded.
        host.RequestRestart();
        host.SetCheckPoint(host.GetCheckPoint() + 1);
    }
    host.RecordCheckPointEvent(on ? 1 : 0);
}

int CScenario::PlayVoice(const char* name) {
    if (name == nullptr) return 0;
    char path[64];
    // The 13-character media prefix leaves room for 50 characters of name in the 64-byte buffer.
    // Longer names are truncated in the path but recorded whole.
    std::snprintf(path, sizeof(path), ".\\Media\\DATA\\%s", name);
    CLessonHost& host = LessonHost();
    host.PlayVoice(path);
    host.RecordVoiceName(name);
    DebugTrace("CScenario::PlayVoice : %s\n", path);
    // Returns 0 in every case, unlike PlayVoiceMW, which returns 1.
    return 0;
}

int CScenario::PlayVoiceMW(const char* name) {
    if (name == nullptr) return 1;
    // Without an instructor the plain file is played; otherwise both the played path and the
    // recorded name get the W_ prefix.
    if (m_iInstructor == 0) {
        PlayVoice(name);
        return 1;
    }
    char path[64];
    char recorded[64];
    std::snprintf(path, sizeof(path), ".\\Media\\DATA\\W_%s", name);
    std::snprintf(recorded, sizeof(recorded), "W_%s", name);
    CLessonHost& host = LessonHost();
    host.PlayVoice(path);
    host.RecordVoiceName(recorded);
    DebugTrace("CScenario::PlayVoiceMW : %s\n", path);
    return 1;
}

int CScenario::PlayHeadingVoice(int n) {
    static const char* const kNames[3] = {"FL001_HDG1.wav", "FL001_HDG2.wav", "FL001_HDG3.wav"};
    // Numbers outside 1 to 3 play nothing but still return 1.
    if (n >= 1 && n <= 3) PlayVoiceMW(kNames[n - 1]);
    return 1;
}

void CScenario::GetPlanePos(float* x, float* y, float* z) { LessonHost().GetPosition(x, y, z); }

float CScenario::GetHeading() {
    CLessonHost& host = LessonHost();
    // With no flight model, heading reads as 0 degrees; GetBank does the same for bank.
    if (!host.HasFlightModel()) return 0.0f;
    return static_cast<float>(host.GetHeadingRad() * kRadToDeg);
}

float CScenario::GetBank() {
    CLessonHost& host = LessonHost();
    if (!host.HasFlightModel()) return 0.0f;
    return static_cast<float>(host.GetBankRad() * kRadToDeg);
}

float CScenario::GetGearPos() { return LessonHost().GetGearExtension(); }
double CScenario::GetSpeed() { return LessonHost().GetIndicatedAirspeed(); }
float CScenario::GetThrottle() { return LessonHost().GetThrottle(); }
int CScenario::AreEnginesRunning() { return LessonHost().AreEnginesRunning(); }
int CScenario::IsAborted() { return g_GameEnv.bScenarioAbort; }
void CScenario::SetAborted() { g_GameEnv.bScenarioAbort = 1; }
void CScenario::NextStep() { m_iScenarioStatus += 1; }

void CScenario::DisarmCheck(int n) {
    // Out-of-range numbers are ignored.
    if (n >= 0 && n < kCheckCount) m_bCheckActive[n] = 0;
}

int CScenario::IsVoicePlaying() { return LessonHost().IsVoicePlaying(); }

// ---- the lesson frame ----

int CScenario::FinishLessonFrame() {
    // The checks run only while m_bCheckRun is set. A failure sets kStepFailed, which every lesson
    // switch handles on the next frame. An abort returns -1 before the base Update runs.
    if (m_bCheckRun && ScoreCheckAll() == 0) m_iScenarioStatus = kStepFailed;
    if (g_GameEnv.bScenarioAbort) return -1;
    CScenario::Update();
    return 0;
}

int CScenario::FinishSubFrame() {
    // Phase scripts always run the checks, and a failure here sets kSubStepFailed instead.
    if (ScoreCheckAll() == 0) m_iScenarioStatus = kSubStepFailed;
    if (g_GameEnv.bScenarioAbort) return -1;
    CScenario::Update();
    return 0;
}

// ---- tallies ----

namespace {

// One category of a tally: its maximum (-1 unused) and the score entries it adds up.
struct TallyCategory {
    // A negative max marks the category as unused.
    int max;
    int entries[8];
    int count;
};

// Each category starts at its max and adds the listed g_CheckScore entries, and only positive sums
// count toward the total. With max 30 and entry 0 at -12 the category holds 18; a sum of -10 is
// stored but adds nothing. An entry listed in more than one category is added to each.
int RunTally(const TallyCategory (&cats)[6]) {
    int score = 0;
    for (int c = 0; c < 6; ++c) {
        const TallyCategory& cat = cats[c];
        g_TallyMax[c] = cat.max;
        if (cat.max < 0) {
            // Unused categories report -1 for both max and score.
            g_TallyScore[c] = -1;
            continue;
        }
        int sum = cat.max;
        for (int i = 0; i < cat.count; ++i) sum += g_CheckScore[cat.entries[i]];
        g_TallyScore[c] = sum;
        if (sum > 0) score += sum;
    }
    return score;
}

constexpr TallyCategory kUnused = {-1, {}, 0};

}  // namespace

namespace {
// The maxima 30, 20, 20 and 30 add up to 100, as the maxima of every row in LessonTally do.
const TallyCategory kStdTally[6] = {
    {30, {0}, 1},
    kUnused,
    {20, {3, 4, 5, 6, 7, 8}, 6},
    {20, {9, 12}, 2},
    {30, {3, 13, 14, 15, 16, 17}, 6},
    kUnused,
};
}  // namespace

int CScenario::TallyStd() { return RunTally(kStdTally); }

// Clears the category scores only; g_TallyMax keeps its last values.
int CScenario::ClearTally() {
    for (int& t : g_TallyScore) t = 0;
    return 0;
}

int LessonTally(int lesson) {
    struct Row {
        int lesson;
        TallyCategory cats[6];
    };
    static const Row kRows[] = {
        {1, {{30, {0}, 1}, {50, {2, 3, 4}, 3}, {20, {5}, 1}, kUnused, kUnused, kUnused}},
        {2, {{30, {0}, 1}, kUnused, {50, {3, 4, 5, 6, 7, 8, 9}, 7}, {20, {12}, 1}, kUnused, kUnused}},
        {3, {{30, {0}, 1}, kUnused, kUnused, {70, {10, 11, 12}, 3}, kUnused, kUnused}},
        {4, {{30, {0}, 1}, kUnused, kUnused, {30, {9, 12}, 2}, {40, {3, 13, 14, 15, 16, 17}, 6}, kUnused}},
        {10,
         {{30, {0}, 1},
          kUnused,
          {20, {3, 4, 5, 6, 7, 8, 9}, 7},
          {20, {10, 11, 12}, 3},
          {30, {3, 13, 14, 15, 16, 17}, 6},
          kUnused}},
        {11, {{30, {0}, 1}, kUnused, kUnused, {70, {6, 10, 11, 14, 18}, 5}, kUnused, kUnused}},
        {15,
         {{30, {0}, 1},
          kUnused,
          {20, {3, 4, 5, 6, 7, 8, 9}, 7},
          {20, {7, 8, 10, 11, 12, 18}, 6},
          {30, {3, 13, 14, 15, 16, 17}, 6},
          kUnused}},
        {17, {{30, {0}, 1}, kUnused, {70, {3, 5}, 2}, kUnused, kUnused, kUnused}},
        {18, {{30, {0}, 1}, kUnused, {50, {3, 4, 5, 6, 7, 8}, 6}, {20, {12}, 1}, kUnused, kUnused}},
    };
    for (const Row& r : kRows)
        if (r.lesson == lesson) return RunTally(r.cats);
    // Lessons without a row, such as 5, 12, 13, 16, 19, 20 and 25, fall back to the standard
    // table.
    return RunTally(kStdTally);
}

int FlownLessonNumber(int lesson) {
    switch (lesson) {
    // Listed lessons keep their number; any other lesson falls back to 15.
    case 1: case 2: case 3: case 4: case 5: case 10: case 11: case 12: case 13: case 15: case 16: case 17: case 18:
    case 19: case 20: case 24: case 25:
        return lesson;
    default:
        return 15;
    }
}

// ---- sky tables ----

int GetLessonTimeOfDay(int lesson) {
    switch (lesson) {
    case 1: case 2: case 3: case 4: case 5: case 11: case 13: case 15: case 17: case 18: case 19: case 24:
        return 1;
    case 12: case 25:
        return 2;
    case 20:
        return 3;
    default:
        return 0;
    }
}

int GetLessonCloudLevel(int lesson) {
    switch (lesson) {
    case 2: case 4: case 15: case 25: return 2;
    case 11: return 3;
    case 12: case 16: case 18: case 20: return 4;
    case 5: case 17: return 6;
    case 13: return 7;
    case 19: return 11;
    default: return 0;
    }
}

// ---- airborne start states ----

namespace {

struct PresetValues {
    double pos0, pos8, altitude, pos24;
    int32_t i32;
    double pos40;
    int32_t i48;
    double att[3];
    double vel[3];
    double acc[3];
    // engine record
    int32_t engType, engFlags;
    double spool, reserved0, throttle, pressRatio, absSpool;
};

constexpr PresetValues kProp = {2.355489, 0.613043, 304.8, -25.421121, 8098, 45.0, 2107,
                                 {2.889295, 0.02, 0.015877}, {-50.372905, 12.754444, 0.267032},
                                 {0.015608, -0.152777, -0.009532}, 2, 1, 0.543307, 0.0, 0.543307, 0.0, 0.0};
constexpr PresetValues kJet = {2.35509, 0.614397, 457.2, -47.801426, 8097, 12.0, 2112,
                               {2.921331, 0.03594, -0.003067}, {-79.430005, 17.709357, -0.176888},
                               {0.074469, 0.015956, 0.006462}, 1, 1, 0.43937, 0.0, 0.299213, 1.20726, 0.43937};
constexpr PresetValues kLevel = {2.35571, 0.61001, 609.6, -39.976535, 8099, -56.445333, 2098,
                                 {-0.013689, 0.053232, 0.00271}, {75.612414, -0.679604, 0.538631},
                                 {0.193865, 0.00842, -0.380145}, 0, 1, 0.692913, 0.0, 0.692913, 0.0, 0.0};

// Starts from a default-constructed record, so any field the preset does not set keeps its
// default.
void BuildPreset(CPlaneState* out, const PresetValues& v, int engines, int countField) {
    *out = CPlaneState();
    CGeoPos& p = out->Pos;
    p.dLongitude = v.pos0;
    p.dLatitude = v.pos8;
    p.dAltitude = v.altitude;
    p.dLonSeconds = v.pos24;
    p.iLonMinutes = v.i32;
    p.dLatSeconds = v.pos40;
    p.iLatMinutes = v.i48;
    for (int i = 0; i < 3; ++i) {
        out->dAtt[i] = v.att[i];
        out->dVel[i] = v.vel[i];
        out->dAcc[i] = v.acc[i];
    }
    // The count field is written as given and is not tied to how many engine records follow;
    // lesson 11 writes 2 here, the other callers 4.
    out->iEngineCount = countField;
    // The record count is clamped to 0..4: SetAirStartJet(6) writes four records, and a negative
    // count writes none.
    if (engines < 0) engines = 0;
    if (engines > 4) engines = 4;
    for (int i = 0; i < engines; ++i) {
        CEngine& e = out->Engines[i];
        e.iType = v.engType;
        e.iFlags = v.engFlags;
        e.dSpool = v.spool;
        e.dReserved0 = v.reserved0;
        e.dThrottle = v.throttle;
        e.dPressRatio = v.pressRatio;
        e.dAbsSpool = v.absSpool;
    }
}

}  // namespace

void CScenario::SetAirStartProp(int engines) { BuildPreset(&g_GameEnv.FlightStat.StartState, kProp, engines, 4); }

void CScenario::SetAirStartJet(int engines) { BuildPreset(&g_GameEnv.FlightStat.StartState, kJet, engines, 4); }

void BuildLevelFlightState(CPlaneState* out, int engines, int countField) {
    // A null record is ignored.
    if (out) BuildPreset(out, kLevel, engines, countField);
}
