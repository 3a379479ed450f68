/*
 * Runs the take-off exercise as a per-frame state machine. Update sends states 1000 to 1999 to
 * StepRejected and all others to Step, then lets failed score checks end the phase. Step holds the
 * aircraft still through the opening voices and times the taxi and line-up. It then demands full
 * power and walks three roll phases gated by class speed bands, followed by lift-off, gear and
 * flaps, the climb to about 2000 feet and two heading holds. StepRejected instead cuts the engine
 * at 110 and grades the abort. Reminders share m_iRetryCount and fail after the third.
 */
#include "lessons/scenario_takeoff.h"

#include <cstdio>

#include "engine/util/debug.h"
#include "engine/util/vec.h"
#include "lessons/lesson_scores.h"
#include "lessons/phase_common.h"
#include "world/area.h"
#include "world/runway.h"

// Sampled at 1200 and compared 30 frames later at 1220 to show the aircraft is slowing.
float g_fTakeoffPrevSpeed = 0.0f;
// Frames since the last taxi-speed prompt. The taxi and line-up states add one per frame, and
// TaxiSpeedRule reads and resets it.
int g_iTakeoffTaxiTimer = 0;
// Counts line-up reminders across loops through 3500, which zeroes m_iRetryCount on every pass. It
// is cleared at 0 and after a good line-up at 89.
int iJudgeCounter2 = 0;

namespace {

constexpr int kFail = CScenario::kSubStepFailed;
constexpr int kDone = CScenario::kSubStepCompleted;
// The zone exit plays its voice at 910, waits at 911 and parks at 912, which Update reports as -1
// like a failure.
constexpr int kLeftZones = 910;
constexpr int kLeftZonesEnd = 912;

const char* const kRunway = "SHC00003";

// Speed bands of the three roll phases and the initial climb (knots): light classes, jets.
constexpr float kLowerLight[4] = {37.0f, 57.0f, 77.0f, 87.0f};
// Index 0 to 2 are the roll phases and 3 the initial climb. A light aircraft at 60 in phase 1 is
// inside 57 to 65.
constexpr float kUpperLight[4] = {50.0f, 65.0f, 85.0f, 90.0f};
constexpr float kLowerJet[4] = {77.0f, 132.0f, 142.0f, 158.0f};
constexpr float kUpperJet[4] = {90.0f, 140.0f, 150.0f, 162.0f};

// Heading on the runway course, as the roll and the climb-out test it.
bool HeadingOnCourse(float h) { return h > 125.0f || h < -145.0f; }

}  // namespace

ScenarioTakeoff::ScenarioTakeoff() { m_iScenarioStatus = 0; }
ScenarioTakeoff::~ScenarioTakeoff() = default;

int ScenarioTakeoff::Init() { return 1; }
int ScenarioTakeoff::Start() { return 1; }
int ScenarioTakeoff::Tally() { return ClearTally(); }

// Returns -1 once failed, aborted or parked after a zone exit, 1 once completed and 0 while
// running. StepRejected can set the zone-exit state below 1000, which Step then runs on the next
// frame.
int ScenarioTakeoff::Update() {
    const int s = m_iScenarioStatus;
    if (s == kFail || s == kLeftZonesEnd) return -1;
    if (s == kDone) return 1;

    if (s >= 1000 && s < 2000)
        StepRejected();
    else
        Step();

    if (!ScoreCheckAll()) m_iScenarioStatus = kFail;
    if (IsAborted()) return -1;
    CScenario::Update();
    phase::TraceStep("ScenarioTakeoff", m_iScenarioStatus, &m_iLastStatus);
    return 0;
}

// Records the aircraft position. The stillness tests, the on-runway tests and the rejected
// take-off's distance test all read this mark.
void ScenarioTakeoff::Mark() { GetPlanePos(&m_fMarkPos[0], &m_fMarkPos[1], &m_fMarkPos[2]); }

// Charges the advice penalty and plays "set_n.wav" for retries 1 to 3, so TOS001 on the second
// retry plays "TOS001_2.wav". It only counts; the caller decides on failure after the voice.
void ScenarioTakeoff::Reminder(const char* set, int advice) {
    phase::RemindPenalty(advice);
    m_iRetryCount += 1;
    if (m_iRetryCount >= 1 && m_iRetryCount <= 3) {
        char name[32];
        std::snprintf(name, sizeof name, "%s_%d.wav", set, m_iRetryCount);
        PlayVoiceMW(name);
    }
}

// Passes to next after 90 counted frames. Being outside both SHC02004 and SHC02005 gives the zone
// exit, but reaching 90 frames on that same frame overrides it.
void ScenarioTakeoff::HoldStill(int next, int reminder) {
    float p[3];
    GetPlanePos(&p[0], &p[1], &p[2]);
    int step = m_iScenarioStatus;
    if (!phase::InZone("SHC02004", p) && !phase::InZone("SHC02005", p)) {
        DebugTrace("++++++++++++++++++++++++++++++++++++++++++++++++++++++++ \n");
        step = kLeftZones;
    }
    if (m_iFrameCount >= 90) {
        m_iFrameCount = 0;
        step = next;
    } else {
        m_iFrameCount += 1;
    }
    // Moving wins over everything above: the pilot is told to stand still before being failed.
    if (GetSpeed() > 1.0) step = reminder;
    if (phase::DistanceFrom(*this, m_fMarkPos) > 5.0f) step = reminder;
    m_iScenarioStatus = step;
}

// The retry count is reset only on a good heading, so reminders build up across loops until the
// aircraft is back on course.
void ScenarioTakeoff::HeadingCheck(int good, int reminder) {
    const float h = GetHeading();
    DebugTrace("+++++++++++++++++++++++++++++++++++ fDir = %f \n", h);
    if (HeadingOnCourse(h)) {
        m_iRetryCount = 0;
        m_iScenarioStatus = good;
    } else {
        m_iScenarioStatus = reminder;
    }
}

void ScenarioTakeoff::HeadingReminder(int next) {
    m_iRetryCount += 1;
    PlayHeadingVoice(m_iRetryCount);
    m_iScenarioStatus = next;
}

// Three heading reminders fail with advice 11. Fewer continue at next, which the roll phases point
// back at the heading test.
void ScenarioTakeoff::HeadingVerdict(int next) {
    if (m_iRetryCount >= 3) {
        phase::AdviceFail(11);
        m_iScenarioStatus = kFail;
    } else {
        m_iScenarioStatus = next;
    }
}

// Skipped while any voice plays. Above 30 the phase fails at once with advice 15. Above 25 the
// prompt plays once the timer passes 180, and the timer is zeroed. Above 20 it plays once the
// timer passes 360, and the timer is set back to 180. Either way a steady speed is prompted every
// 181 frames.
void ScenarioTakeoff::TaxiSpeedRule() {
    if (IsVoicePlaying()) return;
    const double v = GetSpeed();
    if (v > 30.0) {
        PlayVoiceMW("TAX_SPD_H.wav");
        phase::AdviceFail(15);
        m_iScenarioStatus = kFail;
    } else if (v > 25.0 && g_iTakeoffTaxiTimer > 180) {
        PlayVoiceMW("TAX_SPD_G.wav");
        g_iTakeoffTaxiTimer = 0;
    } else if (v > 20.0 && g_iTakeoffTaxiTimer > 360) {
        PlayVoiceMW("TAX_SPD_E.wav");
        g_iTakeoffTaxiTimer = 180;
    }
}

// Re-marks the position as a side effect, so each call moves the mark that later stillness and
// distance tests read.
bool ScenarioTakeoff::MarkedOnRunway() {
    Mark();
    return phase::InZone(kRunway, m_fMarkPos);
}

// Returns 1 above the band, or at any speed once airborne in phases 0 to 2; 0 inside the band and
// -1 below it. A jet in phase 1 returns 0 at 135 and 1 at 145, and a light aircraft in phase 0
// returns -1 at 30.
int ScenarioTakeoff::SpeedBand(int ph) {
    const bool jet = m_iPlaneClass == 2;
    const float lower = jet ? kLowerJet[ph] : kLowerLight[ph];
    const float upper = jet ? kUpperJet[ph] : kUpperLight[ph];
    if (ph < 3 && phase::IsAirborne()) return 1;
    const float v = static_cast<float>(GetSpeed());
    if (v > upper) return 1;
    if (v > lower) return 0;
    if (v < lower) return -1;
    return 2;  // exactly at the lower bound (or no reading): test again next frame
}

// Only lessons 17 and 24 play these voices. The format receives the lesson number, so
// "FL%03d_006.wav" in lesson 17 plays "FL017_006.wav".
void ScenarioTakeoff::PlayLessonVoice(const char* fmt) {
    if (m_iLessonNo != 17 && m_iLessonNo != 24) return;
    char name[32];
    std::snprintf(name, sizeof name, fmt, m_iLessonNo);
    PlayVoiceMW(name);
}

// In lessons 17 and 24, retries 1 to 3 play lesson, set letter and retry, so lesson 24, set 'K'
// and retry 1 give "X024K1.wav".
void ScenarioTakeoff::PlayLessonReminder(char set, int n) {
    if (m_iLessonNo != 17 && m_iLessonNo != 24) return;
    if (n < 1 || n > 3) return;
    char name[32];
    std::snprintf(name, sizeof name, "X%03d%c%d.wav", m_iLessonNo, set, n);
    PlayVoiceMW(name);
}

// Each call takes a point from g_CheckScore[0] and adds advice 10, and the first three play
// RTO_EG1 to RTO_EG3. Failure is left to the caller.
void ScenarioTakeoff::ThrottleReminder() {
    m_iRetryCount += 1;
    g_CheckScore[0] -= 1;
    phase::AdviceAdd(10, 1);
    if (m_iRetryCount >= 1 && m_iRetryCount <= 3) {
        char name[32];
        std::snprintf(name, sizeof name, "RTO_EG%d.wav", m_iRetryCount);
        PlayVoiceMW(name);
    }
}

void ScenarioTakeoff::Step() {
    int& s = m_iScenarioStatus;
    switch (s) {
    // ---- pre-taxi holds ----
    case 0:
        // These three are shared by every take-off object, so each run zeroes them on entry.
        g_fTakeoffPrevSpeed = 0.0f;
        g_iTakeoffTaxiTimer = 0;
        iJudgeCounter2 = 0;
        m_iFrameCount = 0;
        s = 10;
        break;
    case 10: if (!Wait(30)) s = 11; break;
    case 11: PlayVoiceMW("TOF001.wav"); s = 12; break;
    case 12:
        // The mark set when the voice ends is the point that HoldStill measures drift from.
        if (VoiceDone()) { m_iRetryCount = 0; Mark(); s = 20; }
        break;
    case 20: HoldStill(3000, 21); break;
    case 21: Reminder("TOS001", 2); s = 22; break;
    case 22: if (VoiceDone()) s = 23; break;
    case 23:
        if (m_iRetryCount >= 3) { phase::AdviceFail(2); s = kFail; }
        else { Mark(); s = 24; }
        break;
    case 24: if (!Wait(150)) s = 20; break;
    case 3000: s = 3001; break;
    // Three class voices follow, each with its own hold-still test. The retry count is zeroed
    // after each voice, so every hold allows three reminders.
    case 3001: phase::PlayClassVoice(*this, "TOF002_%c1.wav"); s = 3002; break;
    case 3002:
        if (VoiceDone()) { m_iRetryCount = 0; Mark(); s = 3010; }
        break;
    case 3010: HoldStill(3029, 3020); break;
    case 3020: Reminder("TOS001", 2); s = 3021; break;
    case 3021: if (VoiceDone()) s = 3022; break;
    case 3022:
        if (m_iRetryCount >= 3) { phase::AdviceFail(2); s = kFail; }
        else { Mark(); s = 3023; }
        break;
    case 3023: if (!Wait(150)) s = 3010; break;
    case 3029: s = 3050; break;
    case 3050: s = 3051; break;
    case 3051: phase::PlayClassVoice(*this, "TOF002_%c2.wav"); s = 3052; break;
    case 3052:
        if (VoiceDone()) { m_iRetryCount = 0; Mark(); s = 3060; }
        break;
    case 3060: HoldStill(3079, 3070); break;
    case 3070: Reminder("TOS001", 2); s = 3071; break;
    case 3071: if (VoiceDone()) s = 3072; break;
    case 3072:
        if (m_iRetryCount >= 3) { phase::AdviceFail(2); s = kFail; }
        else { Mark(); s = 3073; }
        break;
    case 3073: if (!Wait(150)) s = 3060; break;
    case 3079: s = 3100; break;
    case 3100: s = 3101; break;
    case 3101: phase::PlayClassVoice(*this, "TOF002_%c3.wav"); s = 3102; break;
    case 3102:
        if (VoiceDone()) { m_iRetryCount = 0; Mark(); s = 3110; }
        break;
    case 3110: HoldStill(3129, 3120); break;
    case 3120: Reminder("TOS001", 2); s = 3121; break;
    case 3121: if (VoiceDone()) s = 3122; break;
    case 3122:
        if (m_iRetryCount >= 3) { phase::AdviceFail(2); s = kFail; }
        else { Mark(); s = 3123; }
        break;
    case 3123: if (!Wait(150)) s = 3110; break;
    case 3129: s = 50; break;

    // ---- taxi onto the runway ----
    case 50: if (!Wait(30)) s = 51; break;
    case 51: phase::PlayClassVoice(*this, "TOF003_%c.wav"); s = 52; break;
    case 52:
        // Starting the timer at 180 means a speed above 25 is prompted on the first taxi frame,
        // while a speed between 20 and 25 waits until the timer passes 360.
        if (VoiceDone()) { m_iRetryCount = 0; g_iTakeoffTaxiTimer = 180; s = 60; }
        break;
    case 60:
        g_iTakeoffTaxiTimer += 1;
        // The aircraft has 600 frames to reach the runway zone before the TOS002 reminder.
        // TaxiSpeedRule runs last, so an overspeed failure overrides even the frame that reaches
        // the runway.
        if (m_iFrameCount >= 600) { m_iFrameCount = 0; s = 65; break; }
        m_iFrameCount += 1;
        if (phase::PlaneInZone(*this, kRunway)) { m_iFrameCount = 0; s = 3500; }
        TaxiSpeedRule();
        break;
    case 65:
        g_iTakeoffTaxiTimer += 1;
        // The taxi timer keeps counting through the reminder states, so prompt spacing carries on
        // when taxiing resumes at 60.
        if (VoiceDone()) { Reminder("TOS002", 8); s = 66; }
        break;
    case 66:
        g_iTakeoffTaxiTimer += 1;
        if (VoiceDone()) s = 67;
        break;
    case 67:
        g_iTakeoffTaxiTimer += 1;
        if (m_iRetryCount >= 3) { phase::AdviceFail(8); s = kFail; }
        else { Mark(); s = 68; }
        break;
    case 68:
        g_iTakeoffTaxiTimer += 1;
        if (!Wait(150)) s = 60;
        break;

    // ---- on the runway: stopping and lining up ----
    case 3500: m_iRetryCount = 0; m_iFrameCount = 0; s = 3510; break;
    case 3510:
        // States 3510 and 3700 alternate every frame: 3510 tests the line-up zones and 3700 waits
        // for the stop. Both add to the frame count, so the 750-frame limit is about 375 passes
        // through each.
        s = (phase::PlaneInZone(*this, "SHC03004") || phase::PlaneInZone(*this, "SHC03005"))
                ? 3700 : kLeftZones;
        m_iFrameCount += 1;
        g_iTakeoffTaxiTimer += 1;
        break;
    case 3700:
        g_iTakeoffTaxiTimer += 1;
        s = 3510;
        if (m_iFrameCount >= 750) { m_iFrameCount = 0; s = 3800; break; }
        m_iFrameCount += 1;
        // A speed under 1 or a position within 5 of the last mark counts as stopped. The
        // taxi-speed rule still runs afterwards and can fail the phase.
        if (GetSpeed() < 1.0) { s = 80; m_iRetryCount = 0; }
        if (phase::DistanceFrom(*this, m_fMarkPos) < 5.0f) { s = 80; m_iRetryCount = 0; }
        TaxiSpeedRule();
        break;
    case 3800:
        g_iTakeoffTaxiTimer += 1;
        if (VoiceDone()) { Reminder("TOS003", 34); s = 3810; }
        break;
    case 3810:
        g_iTakeoffTaxiTimer += 1;
        if (VoiceDone()) s = 3820;
        break;
    case 3820:
        g_iTakeoffTaxiTimer += 1;
        if (m_iRetryCount >= 3) { phase::AdviceFail(34); s = kFail; }
        else { Mark(); s = 3830; }
        break;
    case 3830:
        g_iTakeoffTaxiTimer += 1;
        if (!Wait(150)) { m_iFrameCount = 0; s = 3510; }
        break;
    case 80: {
        const float h = GetHeading();
        // Lined up means a heading strictly between 160 and 180. Any other heading gets a reminder
        // counted by iJudgeCounter2, and the third fails with advice 11.
        s = (h > 160.0f && h < 180.0f) ? 89 : 81;
        break;
    }
    case 81:
        iJudgeCounter2 += 1;
        DebugTrace("+++++++++++++++++++++++++++++++++++ iJudgeCounter2 = %d \n", iJudgeCounter2);
        if (iJudgeCounter2 >= 1 && iJudgeCounter2 <= 3) {
            char name[32];
            std::snprintf(name, sizeof name, "TOS004_%d.wav", iJudgeCounter2);
            PlayVoiceMW(name);
        }
        s = 82;
        break;
    case 82: if (VoiceDone()) s = 83; break;
    case 83:
        if (iJudgeCounter2 >= 3) { phase::AdviceFail(11); s = kFail; }
        else s = 84;
        break;
    case 84: if (!Wait(150)) s = 3500; break;
    case 89: iJudgeCounter2 = 0; m_iFrameCount = 0; Mark(); s = 100; break;

    // ---- power-up ----
    case 100: if (!Wait(60)) s = 101; break;
    // The aircraft is frozen for the two power-up voices and released at 121, once the second has
    // finished.
    case 101: SetFreeze(1); s = 102; break;
    case 102: if (!Wait(60)) s = 103; break;
    case 103: phase::PlayClassVoice(*this, "TOF004_%c.wav"); s = 104; break;
    case 104: if (VoiceDone()) { m_iRetryCount = 0; s = 110; } break;
    case 110: if (!Wait(30)) s = 120; break;
    case 120: phase::PlayClassVoice(*this, "TOF005_%c.wav"); s = 121; break;
    case 121:
        if (VoiceDone()) { m_iRetryCount = 0; m_iFrameCount = 0; SetFreeze(0); s = 122; }
        break;
    case 122: if (!Wait(60)) s = 130; break;
    case 130: if (!Wait(60)) s = 131; break;
    // Full power means a throttle above 0.92, tested after a further 60-frame wait each time
    // round. Three TOS005 reminders fail with advice 10.
    case 131: s = GetThrottle() > 0.92f ? 140 : 132; break;
    case 132: Reminder("TOS005", 10); s = 133; break;
    case 133: if (VoiceDone()) s = 134; break;
    case 134:
        if (m_iRetryCount >= 3) { phase::AdviceFail(10); s = kFail; }
        else s = 130;
        break;
    // The rejected take-off flag hands the phase to StepRejected from here, since Update routes
    // states 1000 to 1999 there.
    case 140: s = m_bRejectedTakeoff ? 1000 : 141; break;
    case 141: if (!Wait(30)) s = 142; break;
    case 142: s = 143; break;
    case 143: if (!Wait(30)) s = 144; break;
    case 144: if (VoiceDone()) { m_iRetryCount = 0; s = 150; } break;
    case 150:
        // Checks 4 and 5 stay armed through the roll and are disarmed at 199 or 2000.
        m_bCheckActive[4] = 1;
        m_bCheckActive[5] = 1;
        m_iRetryCount = 0;
        s = 4000;
        break;

    // ---- roll, phase 1 ----
    case 4000: s = 4010; break;
    // The runway test runs twice per pass and re-marks each time. Leaving the runway plays the
    // voice, and the phase fails with advice 41 once the voice ends.
    case 4010: s = MarkedOnRunway() ? 4020 : 4080; break;
    case 4020: s = 4030; break;
    case 4030: s = MarkedOnRunway() ? 4200 : 4080; break;
    case 4080: PlayVoiceMW("FL001_T321.wav"); s = 4090; break;
    case 4090: if (VoiceDone()) { phase::AdviceFail(41); s = kFail; } break;
    case 4200: s = 4210; break;
    case 4210: HeadingCheck(4400, 4250); break;
    case 4250: HeadingReminder(4260); break;
    case 4260: if (VoiceDone()) s = 4270; break;
    case 4270: HeadingVerdict(4210); break;
    // Any brake input during the roll fails with advice 42 after the voice.
    case 4400: s = phase::BrakeInput() > 0.0f ? 4410 : 4500; break;
    case 4410: PlayVoiceMW("FL001_T321.wav"); s = 4420; break;
    case 4420: if (!Wait(30)) s = 4430; break;
    case 4430: if (VoiceDone()) { phase::AdviceFail(42); s = kFail; } break;
    // Above the band the roll moves on silently, inside the band the phase call plays first, and
    // below it the phase's checks repeat. Exactly at the lower bound the state stays here for
    // another test.
    case 4500: {
        const int b = SpeedBand(0);
        if (b == 1) s = 5000;
        else if (b == 0) s = 4510;
        else if (b == -1) s = 4000;
        break;
    }
    case 4510: phase::PlayClassVoice(*this, "TOF007_%c.wav"); s = 4530; break;
    case 4530: if (VoiceDone()) s = 5000; break;

    // ---- roll, phase 2 ----
    case 5000: m_bCheckActive[3] = 1; s = 5010; break;
    // Check 3, armed on every entry to 5000, stays armed until the closing state 290.
    case 5010: s = MarkedOnRunway() ? 5020 : 5080; break;
    case 5020: s = 5030; break;
    case 5030: s = MarkedOnRunway() ? 5200 : 5080; break;
    case 5080: phase::AdviceFail(41); PlayVoiceMW("FL001_T321.wav"); s = 5090; break;
    case 5090: if (VoiceDone()) s = kFail; break;
    case 5200: s = 5210; break;
    case 5210: HeadingCheck(5400, 5250); break;
    // Unlike phase 1, each heading reminder in phase 2 also records advice 11.
    case 5250: phase::AdviceAdd(11, 1); HeadingReminder(5260); break;
    case 5260: if (VoiceDone()) s = 5270; break;
    case 5270: HeadingVerdict(5210); break;
    case 5400: s = phase::BrakeInput() > 0.0f ? 5410 : 5500; break;
    case 5410: PlayVoiceMW("FL001_T321.wav"); s = 5420; break;
    case 5420: if (!Wait(30)) s = 5430; break;
    case 5430: if (VoiceDone()) { phase::AdviceFail(42); s = kFail; } break;
    case 5500: {
        const int b = SpeedBand(1);
        if (b == 1) s = 6000;
        else if (b == 0) s = 5510;
        else if (b == -1) s = 5000;
        break;
    }
    case 5510: phase::PlayClassVoice(*this, "TOF008_%c.wav"); s = 5520; break;
    case 5520: if (VoiceDone()) s = 6000; break;

    // ---- roll, phase 3 ----
    case 6000: s = 6010; break;
    // Phase 3 has no heading test; only the runway, brake and speed tests remain before lift-off.
    case 6010: s = 6020; break;
    case 6020: s = 6030; break;
    case 6030: s = MarkedOnRunway() ? 6200 : 6080; break;
    case 6080: phase::AdviceFail(41); PlayVoiceMW("FL001_T321.wav"); s = 6090; break;
    case 6090: if (VoiceDone()) s = kFail; break;
    case 6200: s = 6210; break;
    case 6210: m_iRetryCount = 0; s = 6400; break;
    case 6400: s = phase::BrakeInput() > 0.0f ? 6410 : 6500; break;
    case 6410: PlayVoiceMW("FL001_T321.wav"); s = 6420; break;
    case 6420: if (VoiceDone()) { phase::AdviceFail(42); s = kFail; } break;
    case 6500: {
        const int b = SpeedBand(2);
        if (b == 1) s = 184;
        else if (b == 0) s = 6510;
        else if (b == -1) s = 6000;
        break;
    }
    case 6510: phase::PlayClassVoice(*this, "TOF009_%c.wav"); s = 6511; break;
    case 6511: if (VoiceDone()) s = 6512; break;
    case 6512: if (!Wait(90)) s = 184; break;

    // ---- lift-off and initial climb ----
    case 184:
        // When airborne the sequence goes straight on. A positive climb rate while not yet
        // airborne waits 90 frames and moves on without a further test. Otherwise a TOS006
        // reminder follows, with advice 43.
        if (phase::IsAirborne()) s = 190;
        else if (phase::VerticalSpeedFpm() > 0.0) s = 189;
        else s = 185;
        break;
    case 185: Reminder("TOS006", 43); s = 186; break;
    case 186: if (VoiceDone()) s = 187; break;
    case 187:
        if (m_iRetryCount >= 3) { phase::AdviceFail(43); s = kFail; }
        else s = 188;
        break;
    case 188: if (!Wait(90)) s = 184; break;
    case 189: if (!Wait(90)) s = 190; break;
    // An engine-failure lesson takes the 2000 branch, which arms the same checks as 199 and then
    // cuts the engine.
    case 190: s = m_bEngineFailLiftoff ? 2000 : 191; break;
    case 191: {
        // The wait sets 199 after 300 frames, but the band test after it decides first. A light
        // aircraft at 88 is inside the band, goes to 192 and hears TOF010 once any voice ends; at
        // 95 it skips the call. Below the band, only the wait moves on.
        if (!Wait(300)) s = 199;
        const int b = SpeedBand(3);
        if (b == 1) s = 199;
        else if (b == 0) s = 192;
        break;
    }
    case 192: if (VoiceDone()) s = 193; break;
    case 193: {
        const int b = SpeedBand(3);
        if (b == 1) s = 199;
        else if (b == 0) s = 194;
        break;
    }
    case 194: phase::PlayClassVoice(*this, "TOF010_%c.wav"); s = 195; break;
    case 195: if (VoiceDone()) s = 199; break;
    case 199:
        // Lift-off swaps the roll checks 4 and 5 for checks 6, 7 and 9.
        DisarmCheck(4);
        DisarmCheck(5);
        m_bCheckActive[6] = 1;
        m_bCheckActive[7] = 1;
        m_bCheckActive[9] = 1;
        s = 200;
        break;

    // ---- engine failure after lift-off ----
    case 2000:
        DisarmCheck(4);
        DisarmCheck(5);
        m_bCheckActive[6] = 1;
        m_bCheckActive[7] = 1;
        m_bCheckActive[9] = 1;
        s = 2001;
        break;
    case 2001: if (!Wait(30)) s = 2002; break;
    // The engine is cut after a 30-frame wait, and the failure voice plays before the gear states.
    case 2002: phase::CutEngine(3); s = 2003; break;
    case 2003: s = 2004; break;
    case 2004: s = 2005; break;
    case 2005: PlayVoiceMW("TOFEGF.wav"); s = 2006; break;
    case 2006: if (VoiceDone()) s = 2007; break;
    case 2007: if (!Wait(30)) s = 2008; break;
    case 2008: s = 2009; break;
    case 2009: s = 2999; break;
    case 2999: s = 200; break;

    // ---- gear and flaps ----
    case 200: if (!Wait(30)) s = 201; break;
    case 201: PlayVoiceMW("TOF011.wav"); s = 202; break;
    case 202: if (VoiceDone()) { m_iRetryCount = 0; s = 210; } break;
    case 210: s = 211; break;
    case 211: if (!Wait(90)) s = 212; break;
    // A gear position under 0.9 passes. Each failed test waits 60 frames before the next, and
    // three TOS007 reminders fail with advice 27.
    case 212: s = GetGearPos() < 0.9f ? 220 : 213; break;
    case 213: Reminder("TOS007", 27); s = 214; break;
    case 214: if (VoiceDone()) s = 215; break;
    case 215:
        if (m_iRetryCount >= 3) { phase::AdviceFail(27); s = kFail; }
        else s = 216;
        break;
    case 216: if (!Wait(60)) s = 212; break;
    case 220: if (!Wait(90)) s = 230; break;
    case 230: PlayVoiceMW("TOF012.wav"); s = 231; break;
    case 231: if (VoiceDone()) { m_iRetryCount = 0; s = 232; } break;
    case 232:
        // Flaps must read exactly zero within 90 counted frames. The flap test runs after the
        // count, so reaching zero on the 90th frame still passes.
        if (m_iFrameCount >= 90) { m_iFrameCount = 0; s = 233; }
        else m_iFrameCount += 1;
        if (phase::Flaps() == 0.0f) s = 240;
        break;
    case 233: Reminder("TOS008", 37); s = 234; break;
    case 234: if (VoiceDone()) s = 235; break;
    case 235:
        if (m_iRetryCount >= 3) { phase::AdviceFail(37); s = kFail; }
        else s = 232;
        break;
    case 240:
        // Flaps up swaps check 7 for check 8. Both lines repeat on every frame of the 120-frame
        // wait.
        DisarmCheck(7);
        m_bCheckActive[8] = 1;
        if (!Wait(120)) s = 241;
        break;
    case 241: phase::PlayClassVoice(*this, "TOF013_%c.wav"); s = 242; break;
    case 242: if (VoiceDone()) { m_iRetryCount = 0; s = 7000; } break;

    // ---- climb-out ----
    case 7000: s = 7010; break;
    case 7010: HeadingCheck(7100, 7050); break;
    case 7050: HeadingReminder(7060); break;
    case 7060: if (VoiceDone()) s = 7070; break;
    case 7070: HeadingVerdict(7100); break;
    case 7100:
        // Below 1500 feet for a jet or 1600 for other classes, the heading test repeats. A heading
        // reminder short of the third continues to this altitude test, which sends the aircraft
        // back while it is still below.
        s = phase::AltitudeFeet(*this) < (m_iPlaneClass == 2 ? 1500.0 : 1600.0) ? 7000 : 250;
        break;
    case 250: phase::PlayClassVoice(*this, "TOF014_%c.wav"); s = 251; break;
    case 251: if (VoiceDone()) { m_iRetryCount = 0; s = 7200; } break;
    case 7200: s = 7210; break;
    case 7210: HeadingCheck(7300, 7250); break;
    case 7250: HeadingReminder(7260); break;
    case 7260: if (VoiceDone()) s = 7270; break;
    case 7270: HeadingVerdict(7300); break;
    case 7300:
        // The second climb stage ends at 1700 feet for a jet and 1750 for other classes.
        s = phase::AltitudeFeet(*this) < (m_iPlaneClass == 2 ? 1700.0 : 1750.0) ? 7200 : 260;
        break;
    case 260:
        DisarmCheck(6);
        DisarmCheck(8);
        phase::PlayClassVoice(*this, "TOF015_%c.wav");
        s = 261;
        break;
    case 261: if (VoiceDone()) { m_iRetryCount = 0; s = 270; } break;

    // ---- level-off and heading holds ----
    case 270: m_iRetryCount = 0; m_iFrameCount = 0; s = 271; break;
    case 271: {
        // Altitude must stay between 1800 and 2200 feet for 90 frames. The band test runs after
        // the count, so an out-of-band reading on the 90th frame overrides the pass with a TOS009
        // reminder.
        if (m_iFrameCount >= 90) {
            m_iFrameCount = 0;
            m_iRetryCount = 0;
            g_fCheckAltitude = 2000.0f;
            m_bCheckActive[12] = 1;
            s = 9000;
        } else {
            m_iFrameCount += 1;
        }
        const double alt = phase::AltitudeFeet(*this);
        if (alt < 1800.0 || alt > 2200.0) s = 272;
        break;
    }
    case 272: Reminder("TOS009", 26); s = 273; break;
    case 273: if (VoiceDone()) s = 274; break;
    case 274:
        if (m_iRetryCount >= 3) { phase::AdviceFail(26); s = kFail; }
        else { m_iFrameCount = 0; s = 275; }
        break;
    case 275: if (!Wait(150)) s = 271; break;
    case 9000:
        // States 9000 and 9010 alternate and both count frames, so the 300-frame hold is about 150
        // heading tests. After a reminder, the hold re-enters at 9010 following a 150-frame wait.
        if (m_iFrameCount >= 300) s = 280;
        else { m_iFrameCount += 1; s = 9010; }
        break;
    case 9010: m_iFrameCount += 1; HeadingCheck(9000, 9050); break;
    case 9050: HeadingReminder(9060); break;
    case 9060: if (VoiceDone()) s = 9070; break;
    case 9070: HeadingVerdict(9090); break;
    case 9090: if (!Wait(150)) s = 9010; break;
    case 280: phase::PlayClassVoice(*this, "TOF016_%c.wav"); s = 281; break;
    case 281:
        if (VoiceDone()) { m_iRetryCount = 0; m_iFrameCount = 0; s = 9100; }
        break;
    case 9100:
        // The second heading hold, after TOF016, counts 150 frames the same way.
        if (m_iFrameCount >= 150) s = 290;
        else { m_iFrameCount += 1; s = 9110; }
        break;
    case 9110: m_iFrameCount += 1; HeadingCheck(9100, 9150); break;
    case 9150: HeadingReminder(9160); break;
    case 9160: if (VoiceDone()) s = 9170; break;
    case 9170: HeadingVerdict(9190); break;
    case 9190: if (!Wait(150)) s = 9110; break;
    case 290:
        // Check 3 is disarmed on every frame of the closing wait. Checks 9 and 12 are disarmed and
        // the altitude is set once the wait ends.
        DisarmCheck(3);
        if (!Wait(150)) {
            DisarmCheck(9);
            DisarmCheck(12);
            g_fCheckAltitude = 2000.0f;
            s = kDone;
        }
        break;

    // ---- left the allowed zones ----
    case kLeftZones: PlayVoiceMW("TOFOUT.wav"); phase::AdviceFail(47); s = 911; break;
    // Zone exits arrive from HoldStill, the line-up zone test and the rejected take-off. Advice 47
    // is recorded as the exit voice starts, and 912 is reached only after it ends.
    case 911: if (VoiceDone()) { m_iRetryCount = 0; s = kLeftZonesEnd; } break;
    default: break;
    }
}

// Grades a rejected take-off. The engine is cut at 110, the throttle is tested for idle twice, and
// the aircraft must decelerate and stay on the runway. It must then stop within the distance
// bands, hold its heading and stand still before the closing voice.
void ScenarioTakeoff::StepRejected() {
    int& s = m_iScenarioStatus;
    switch (s) {
    case 1000: s = 1010; break;
    case 1010:
        // Check 5 stays armed until the engine is cut at 1034; check 3 is disarmed for the whole
        // abort.
        m_bCheckActive[5] = 1;
        DisarmCheck(3);
        m_iRetryCount = 0;
        s = 1020;
        break;
    case 1020:
        // Leaving the runway fails with advice 43, and the phase ends without waiting for the
        // voice. Between 77 and 90 the speed call plays; a faster or airborne aircraft skips it,
        // and a slower one stays here.
        if (!MarkedOnRunway()) { phase::AdviceFail(43); s = 1005; }
        else if (phase::IsAirborne() || GetSpeed() > 90.0) s = 1030;
        else if (GetSpeed() > 77.0) s = 1021;
        break;
    case 1005: PlayVoiceMW("FL001_T321.wav"); s = kFail; break;
    case 1021: PlayLessonVoice("FL%03d_80KN.wav"); s = 1022; break;
    case 1022: if (!Wait(30)) s = 1023; break;
    case 1023: if (VoiceDone()) s = 1030; break;
    case 1030: s = 1031; break;
    case 1031: if (GetSpeed() >= 100.0) s = 1032; break;
    case 1032:
        // The engine is cut only once speed reaches 110, after 1031 has waited for 100.
        if (GetSpeed() >= 110.0) { phase::CutEngine(3); s = 1033; }
        break;
    case 1033: PlayLessonVoice("FL%03d_006.wav"); s = 1034; break;
    case 1034: DisarmCheck(5); s = 1035; break;
    case 1035: if (VoiceDone()) s = 1060; break;
    case 1060: s = 1061; break;
    case 1061: PlayLessonVoice("FL%03d_007.wav"); s = 1062; break;
    case 1062: if (VoiceDone()) s = 1063; break;
    case 1063: if (!Wait(60)) s = 1041; break;
    case 1041: if (!Wait(30)) s = 1042; break;
    // The throttle must be at 0.1 or less. Each reminder goes through ThrottleReminder, and the
    // third ends the phase at 1052.
    case 1042: s = GetThrottle() > 0.1f ? 1050 : 1059; break;
    case 1050: ThrottleReminder(); s = 1051; break;
    case 1051: if (VoiceDone()) s = 1052; break;
    case 1052: s = m_iRetryCount >= 3 ? kFail : 1053; break;
    case 1053: if (!Wait(90)) s = 1042; break;
    case 1059: s = 1100; break;
    // A second throttle test with a fresh retry count. 1790 also returns here while the aircraft
    // is still rolling after the heading test.
    case 1100: m_iRetryCount = 0; s = 1110; break;
    case 1110: s = GetThrottle() > 0.1f ? 1150 : 1190; break;
    case 1150: ThrottleReminder(); s = 1160; break;
    case 1160: if (VoiceDone()) s = 1170; break;
    case 1170:
        if (m_iRetryCount >= 3) { phase::AdviceFail(10); s = kFail; }
        else s = 1180;
        break;
    case 1180: if (!Wait(90)) s = 1110; break;
    case 1190: m_iRetryCount = 0; s = 1200; break;
    case 1200: g_fTakeoffPrevSpeed = static_cast<float>(GetSpeed()); s = 1210; break;
    case 1210: if (!Wait(30)) s = 1220; break;
    // The speed 30 frames later must be strictly lower, so an unchanged speed, as when already
    // stopped, counts as not slowing.
    case 1220: s = static_cast<float>(GetSpeed()) < g_fTakeoffPrevSpeed ? 1290 : 1250; break;
    case 1250: {
        m_iRetryCount += 1;
        g_CheckScore[0] -= 1;
        phase::AdviceAdd(38, 1);
        if (m_iRetryCount >= 1 && m_iRetryCount <= 3) {
            char name[32];
            // Retries 1 to 3 pick the letters A to C, so the second reminder plays "XLD009_B.wav".
            std::snprintf(name, sizeof name, "XLD009_%c.wav", 'A' + m_iRetryCount - 1);
            PlayVoiceMW(name);
        }
        s = 1260;
        break;
    }
    case 1260: if (VoiceDone()) s = 1270; break;
    case 1270:
        if (m_iRetryCount >= 3) { phase::AdviceFail(38); s = kFail; }
        else s = 1280;
        break;
    case 1280: if (!Wait(30)) s = 1200; break;
    case 1290: s = 1300; break;
    case 1300: s = 1310; break;
    // Both runway tests re-mark the position, so 1500 measures the distance along the runway from
    // where the aircraft is at 1410.
    case 1310: s = MarkedOnRunway() ? 1390 : 1350; break;
    case 1350: phase::AdviceFail(41); s = 1360; break;
    case 1360: if (VoiceDone()) s = kLeftZones; break;
    case 1390: s = 1400; break;
    case 1400: s = 1410; break;
    case 1410: s = MarkedOnRunway() ? 1490 : 1450; break;
    case 1450: phase::AdviceFail(4); s = 1460; break;
    case 1460: if (VoiceDone()) s = kLeftZones; break;
    case 1490: s = 1500; break;
    case 1500: {
        const CVec3 mark(m_fMarkPos[0], m_fMarkPos[1], m_fMarkPos[2]);
        const float d = GetDistanceAlongRunway(&mark);
        DebugTrace("---------------------------------------- fDistance = %f \n", d);
        // Under 800 goes to the heading test. From 800 to 1200 the test passes only at a speed of
        // 40 or less, so 1000 at 35 continues. At 1200 or more the exit voice plays and the phase
        // fails.
        if (d < 800.0f) s = 1590;
        else if (d < 1200.0f) s = 1550;
        else s = 1560;
        break;
    }
    case 1550:
        if (GetSpeed() > 40.0) { phase::AdviceFail(43); s = 1560; }
        else s = 1590;
        break;
    case 1560: if (VoiceDone()) s = 1570; break;
    case 1570: PlayVoiceMW("TOFOUT.wav"); s = 1571; break;
    case 1571: if (VoiceDone()) s = kFail; break;
    case 1590: s = 1600; break;
    case 1600: s = 1610; break;
    case 1610: HeadingCheck(1690, 1650); break;
    case 1650: HeadingReminder(1660); break;
    case 1660: if (VoiceDone()) s = 1670; break;
    case 1670: HeadingVerdict(1610); break;
    case 1690: s = 1700; break;
    case 1700: m_iRetryCount = 0; m_iFrameCount = 0; s = 1710; break;
    case 1710:
        // Above 2 the aircraft goes back through 1790 to 1110, repeating the throttle and
        // deceleration tests before returning here.
        if (GetSpeed() > 2.0) s = 1790;
        else { m_iFrameCount = 0; s = 1750; }
        break;
    case 1790: s = 1110; break;
    case 1750: s = 1800; break;
    case 1800:
        if (m_iFrameCount >= 90) { m_iFrameCount = 0; s = 1900; }
        else m_iFrameCount += 1;
        // Standing still for 90 frames means a speed of at most 1 and staying within 5 of the mark
        // set at 1410. The drift test runs after the count, so moving on the 90th frame still gets
        // a reminder.
        if (GetSpeed() > 1.0 || phase::DistanceFrom(*this, m_fMarkPos) > 5.0f) s = 1850;
        break;
    case 1850:
        g_CheckScore[0] -= 1;
        m_iRetryCount += 1;
        phase::AdviceAdd(6, 1);
        // The voices exist only in lessons 17 and 24, but the point and advice 6 are charged in
        // every lesson.
        PlayLessonReminder('K', m_iRetryCount);
        s = 1860;
        break;
    case 1860: if (VoiceDone()) s = 1870; break;
    case 1870:
        if (m_iRetryCount >= 3) { phase::AdviceFail(6); s = kFail; }
        else { m_iFrameCount = 0; s = 1880; }
        break;
    case 1880: if (!Wait(60)) s = 1800; break;
    // The phase ends frozen, with only the closing voice to follow.
    case 1900: DisarmCheck(3); SetFreeze(1); m_iFrameCount = 0; s = 1920; break;
    case 1920: if (!Wait(30)) s = 1921; break;
    case 1921: PlayLessonVoice("FL%03d_009.wav"); s = 1922; break;
    case 1922: if (VoiceDone()) s = 1923; break;
    case 1923: s = kDone; break;
    default: break;
    }
}
