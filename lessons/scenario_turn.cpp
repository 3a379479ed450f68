/*
 * Runs one scripted turn exercise as a frame-driven state machine: Update calls Step once per
 * frame, and Step moves m_iScenarioStatus through instruction voices, timed waits and watches of
 * bank, vertical speed and heading. A watch that sees the aircraft out of its limits branches to a
 * reminder that deducts a point and speaks. Verdict then returns to the watch, or fails the lesson
 * after the third reminder. m_iRetryCount and m_iFrameCount are shared by all steps, so each
 * segment resets them before its watch. Score checks are armed and disarmed by index as segments
 * start and end, and a low-altitude guard can end the exercise from several steps.
 */
#include "lessons/scenario_turn.h"

#include <cstdio>

#include "engine/util/debug.h"
#include "lessons/lesson_scores.h"
#include "lessons/phase_common.h"

namespace {

constexpr int kFail = CScenario::kSubStepFailed;
constexpr int kDone = CScenario::kSubStepCompleted;
// Statuses outside the step numbering: AltitudeGuard sets 911, which waits for the warning voice
// and moves to 912, where Update returns -1 as for a failure.
constexpr int kAltitudeLow = 911;
constexpr int kAltitudeLowEnd = 912;

// The instruction steps and the voice number each speaks in lessons 11 and 15.
struct Instruction {
    int iStep;
    int iVoice11;
    int iVoice15;
};
// Lessons 11 and 15 differ only at step 211, where lesson 11 speaks voice 22 and lesson 15 voice
// 21; a step not listed here speaks nothing in Instruction.
constexpr Instruction kInstructions[] = {
    {22, 5, 5},     {31, 6, 6},     {82, 8, 8},     {102, 10, 10},  {112, 11, 11}, {202, 20, 20},
    {211, 22, 21},  {272, 23, 23},  {312, 25, 25},  {322, 26, 26},  {353, 27, 27},
};

// Reminder set G of lesson 11 borrows two names from elsewhere; the files are named so.
const char* const kSetG11[3] = {"X011G1.wav", "X015G2.wav", "X011F3.wav"};

}  // namespace

ScenarioTurn::ScenarioTurn() { m_iScenarioStatus = 0; }
ScenarioTurn::~ScenarioTurn() = default;

int ScenarioTurn::Init() { return 1; }
int ScenarioTurn::Start() { return 1; }
int ScenarioTurn::Tally() { return ClearTally(); }

int ScenarioTurn::Update() {
    const int s = m_iScenarioStatus;
    // Status 912 ends the lesson the same way as a failure, once the low-altitude warning has
    // played.
    if (s == kFail || s == kAltitudeLowEnd) return -1;
    if (s == kDone) return 1;
    Step();
    // A failed score check overrides whatever status Step just set, so the next call returns -1.
    if (!ScoreCheckAll()) m_iScenarioStatus = kFail;
    if (IsAborted()) return -1;
    CScenario::Update();
    phase::TraceStep("ScenarioTurn", m_iScenarioStatus, &m_iLastStatus);
    return 0;
}

// Builds the voice name from the lesson and the table: lesson 15 at step 211 plays FL015_021.wav,
// lesson 11 at the same step FL011_022.wav; outside lessons 11 and 15 nothing plays.
void ScenarioTurn::Instruction(int step) {
    if (!SpeakingLesson()) return;
    for (const auto& in : kInstructions) {
        if (in.iStep != step) continue;
        char name[32];
        std::snprintf(name, sizeof name, "FL%03d_%03d.wav", m_iLessonNo,
                      m_iLessonNo == 11 ? in.iVoice11 : in.iVoice15);
        PlayVoiceMW(name);
    }
}

// Each call takes one point from g_CheckScore[0], counts a retry and records the advice item, but
// only retries 1 to 3 are voiced. For example lesson 15, set 'C', second retry plays X015C2.wav,
// while lesson 11 with set 'G' takes its file from kSetG11. Outside lessons 11 and 15 nothing is
// deducted or counted.
void ScenarioTurn::Reminder(char set, int advice) {
    if (!SpeakingLesson()) return;
    g_CheckScore[0] -= 1;
    m_iRetryCount += 1;
    phase::AdviceAdd(advice, 1);
    if (m_iRetryCount < 1 || m_iRetryCount > 3) return;
    if (set == 'G' && m_iLessonNo == 11) {
        PlayVoice(kSetG11[m_iRetryCount - 1]);
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "X%03d%c%d.wav", m_iLessonNo, set, m_iRetryCount);
    PlayVoice(name);
}

// Like Reminder, but spoken through PlayHeadingVoice with the retry count and not limited to
// lessons 11 and 15; advice item 26 is recorded only when asked.
void ScenarioTurn::HeadingReminder(bool advice) {
    g_CheckScore[0] -= 1;
    m_iRetryCount += 1;
    if (advice) phase::AdviceAdd(26, 1);
    PlayHeadingVoice(m_iRetryCount);
}

// Runs after a reminder's voice has finished: with three retries counted the advice is marked
// failed and the lesson fails, otherwise the status goes to retry, the pause before the watch.
void ScenarioTurn::Verdict(int advice, int retry) {
    if (m_iRetryCount >= 3) {
        phase::AdviceFail(advice);
        m_iScenarioStatus = kFail;
    } else {
        m_iScenarioStatus = retry;
    }
}

// Returns false on n calls while counting up from 0 and true on the next one, so WatchDone(150)
// from a reset count succeeds on its 151st call; callers reset m_iFrameCount before a new watch.
bool ScenarioTurn::WatchDone(int n) {
    if (m_iFrameCount >= n) {
        m_iFrameCount = 0;
        return true;
    }
    m_iFrameCount += 1;
    return false;
}

// With below set the guard fires under 500 ft, otherwise at or under 500 ft. When it fires it
// holds the aircraft, warns, disarms check 11 and sends the status to kAltitudeLow, overwriting
// any step the caller just chose.
bool ScenarioTurn::AltitudeGuard(bool below) {
    const double alt = phase::AltitudeFeet(*this);
    if (below ? !(alt < 500.0) : !(alt <= 500.0)) return true;
    SetHold(1);
    PlayVoice("ALT_LOW.wav");
    m_iRetryCount = 0;
    DisarmCheck(11);
    m_iScenarioStatus = kAltitudeLow;
    return false;
}

void ScenarioTurn::Step() {
    int& s = m_iScenarioStatus;
    switch (s) {
    case 0: m_iFrameCount = 0; s = 20; break;
    // The aircraft is frozen and held while the two opening instructions play.
    case 20: SetFreeze(1); SetHold(1); m_iRetryCount = 0; m_iFrameCount = 0; s = 21; break;
    case 21: if (!Wait(60)) s = 22; break;
    case 22: Instruction(22); s = 23; break;
    case 23: if (VoiceDone()) { m_iRetryCount = 0; s = 30; } break;
    case 30: if (!Wait(60)) s = 31; break;
    case 31: Instruction(31); s = 32; break;
    case 32:
        // The controls are released only after the second instruction has finished; step 33 then
        // allows 90 frames before the first watch.
        if (VoiceDone()) { m_iRetryCount = 0; SetHold(0); SetFreeze(0); s = 33; }
        break;
    case 33: if (!Wait(90)) { m_iFrameCount = 0; s = 40; } break;

    // ---- climbing right turn ----
    case 40:
        // The bank must stay at 15 degrees or more to the right for the whole watch, and check 10
        // is armed only once it has.
        if (WatchDone(150)) {
            m_bCheckActive[10] = 1;
            m_iRetryCount = 0;
            s = 45;
        } else {
            const float bank = GetBank();
            DebugTrace("---------------------------------------- fBank = %f \n", bank);
            if (bank < 15.0f) s = 41;
        }
        break;
    case 41: Reminder('B', 33); s = 42; break;
    case 42: if (VoiceDone()) s = 43; break;
    case 43: Verdict(33, 44); break;
    case 44: if (!Wait(150)) s = 40; break;
    case 45:
        if (WatchDone(90)) {
            m_bCheckActive[6] = 1;
            m_bCheckActive[18] = 1;
            s = 60;
        } else if (phase::VerticalSpeedFpm() < 500.0) {
            s = 46;
        }
        break;
    case 46: Reminder('C', 44); s = 47; break;
    case 47: if (VoiceDone()) s = 48; break;
    case 48: Verdict(44, 49); break;
    case 49: if (!Wait(150)) s = 45; break;
    case 60: m_iRetryCount = 0; s = 61; break;
    // Headings are compared as signed degrees: the right turn is tracked past 90 and 170 here,
    // then against -120, -30 and -20 once past 180.
    case 61: if (GetHeading() >= 90.0f) { m_iFrameCount = 0; s = 62; } break;
    case 62:
        if (WatchDone(90)) s = 80;
        else if (phase::VerticalSpeedFpm() < 500.0) s = 65;
        break;
    case 65: Reminder('C', 45); s = 66; break;
    case 66: if (VoiceDone()) s = 67; break;
    case 67: Verdict(45, 68); break;
    case 68: if (!Wait(150)) s = 62; break;
    case 80: {
        const float h = GetHeading();
        if (h >= 170.0f) {
            DebugTrace("---------------------------------------- Yaw = %f \n", h);
            s = 81;
        }
        break;
    }
    case 81: if (VoiceDone()) s = 82; break;
    case 82: Instruction(82); s = 83; break;
    case 83: if (VoiceDone()) s = 84; break;
    case 84: m_iRetryCount = 0; s = 85; break;
    case 85:
        if (WatchDone(90)) s = 90;
        else if (phase::VerticalSpeedFpm() < 500.0) s = 86;
        break;
    case 86: Reminder('C', 45); s = 87; break;
    case 87: if (VoiceDone()) s = 88; break;
    case 88: Verdict(45, 89); break;
    case 89: if (!Wait(150)) s = 85; break;
    case 90: m_iRetryCount = 0; s = 91; break;
    case 91: if (GetHeading() >= -120.0f) { m_iFrameCount = 0; s = 92; } break;
    case 92:
        if (WatchDone(90)) s = 100;
        else if (phase::VerticalSpeedFpm() < 500.0) s = 95;
        break;
    case 95: Reminder('C', 45); s = 96; break;
    case 96: if (VoiceDone()) s = 97; break;
    case 97: Verdict(45, 98); break;
    case 98: if (!Wait(150)) s = 92; break;
    case 100: {
        const float h = GetHeading();
        if (h >= -30.0f) {
            DebugTrace("---------------------------------------- Yaw = %f \n", h);
            s = 101;
        }
        break;
    }
    case 101: if (VoiceDone()) s = 102; break;
    case 102: Instruction(102); s = 103; break;
    case 103: if (VoiceDone()) s = 104; break;
    // The checks armed during the climbing turn (6, 10 and 18) end here, before the rollout.
    case 104: DisarmCheck(6); DisarmCheck(10); DisarmCheck(18); m_iRetryCount = 0; s = 110; break;
    case 110: if (GetHeading() >= -20.0f) s = 111; break;
    case 111: if (VoiceDone()) s = 112; break;
    case 112: Instruction(112); s = 113; break;
    case 113: if (VoiceDone()) s = 114; break;
    case 114: m_iRetryCount = 0; s = 120; break;

    // ---- level segment ----
    case 120: m_iRetryCount = 0; m_iFrameCount = 0; s = 121; break;
    case 121: if (!Wait(150)) s = 122; break;
    case 122:
    case 342: {
        // Steps 122 and 342 share this watch of bank within 15 degrees, vertical speed within 1000
        // ft/min and heading within 45 degrees. Step 342 watches 300 frames instead of 150 and
        // uses its own reminder steps. The heading test runs last, so a heading fault wins over
        // bank or vertical speed in the same frame.
        const bool final = s == 342;
        if (WatchDone(final ? 300 : 150)) {
            s = final ? 350 : 130;
        } else {
            const float bank = GetBank();
            const double vs = phase::VerticalSpeedFpm();
            const float h = GetHeading();
            if (bank < -15.0f || bank > 15.0f) s = final ? 345 : 125;
            if (vs < -1000.0 || vs > 1000.0) s = final ? 345 : 125;
            if (h < -45.0f || h > 45.0f) s = final ? 346 : 126;
        }
        // The guard runs after the watch, so under 500 ft it overrides even a finished watch's
        // move to 350.
        if (final) AltitudeGuard(true);
        break;
    }
    case 125: Reminder('D', 26); s = 127; break;
    case 126: HeadingReminder(false); s = 127; break;
    case 127: if (VoiceDone()) s = 128; break;
    case 128:
        Verdict(26, 129);
        // Only the retry branch restarts the frame count for the pause; a failure leaves it as it
        // was.
        if (s == 129) m_iFrameCount = 0;
        break;
    // Retry goes back to 121, so the level watch is again preceded by the full 150-frame settling
    // wait.
    case 129: if (!Wait(150)) s = 121; break;
    case 130: s = 131; break;
    case 131: m_iRetryCount = 0; s = 200; break;

    // ---- descending left turn ----
    case 200: SetFreeze(1); SetHold(1); m_iRetryCount = 0; m_iFrameCount = 0; s = 201; break;
    case 201: if (!Wait(60)) s = 202; break;
    case 202: Instruction(202); s = 203; break;
    case 203: if (VoiceDone()) { m_iRetryCount = 0; s = 210; } break;
    case 210: s = 211; break;
    case 211: Instruction(211); s = 212; break;
    case 212:
        if (VoiceDone()) { m_iRetryCount = 0; SetHold(0); SetFreeze(0); s = 213; }
        break;
    // The student gets the controls back wings level from the hold: he is given time to roll
    // into the turn before the bank is watched, as in the climbing turn.
    case 213: if (!Wait(90)) { m_iFrameCount = 0; s = 220; } break;
    case 220:
        if (WatchDone(150)) s = 230;
        else if (GetBank() > -10.0f) s = 225;
        break;
    case 225: Reminder('E', 33); s = 226; break;
    case 226: if (VoiceDone()) s = 227; break;
    case 227: Verdict(33, 228); break;
    case 228: if (!Wait(150)) s = 220; break;
    // Check 11 stays armed through the descending turn until step 330; AltitudeGuard also disarms
    // it when it fires.
    case 230: m_bCheckActive[11] = 1; m_iRetryCount = 0; m_iFrameCount = 0; s = 240; break;
    case 240:
    case 262:
    case 275:
    case 292: {
        // Descent watches: the step after the watch and the reminder step of each.
        const int after = s == 240 ? 260 : s == 262 ? 270 : s == 275 ? 290 : 310;
        const int reminder = s == 240 ? 245 : s == 262 ? 265 : s == 275 ? 276 : 295;
        if (WatchDone(150)) {
            // Only the first descent watch arms check 14 when it completes.
            if (s == 240) m_bCheckActive[14] = 1;
            s = after;
        } else {
            const double vs = phase::VerticalSpeedFpm();
            // A descent slower than 300 ft/min, or any climb, counts as missing descent.
            if (vs > -300.0) {
                DebugTrace("---------------------------------------- fClimb = %f \n", vs);
                s = reminder;
            }
        }
        break;
    }
    case 245: Reminder('F', 33); s = 246; break;
    case 246: if (VoiceDone()) s = 247; break;
    case 247: Verdict(33, 248); break;
    case 248: if (!Wait(150)) s = 240; break;
    case 260: m_iRetryCount = 0; s = 261; break;
    case 261:
        // The left turn counts headings down, first -90 and then -179, and past 180 it counts 90,
        // 30 and 20. While waiting for each heading, AltitudeGuard(false) fires at or below 500
        // ft.
        if (GetHeading() <= -90.0f) { m_iFrameCount = 0; s = 262; }
        else AltitudeGuard(false);
        break;
    case 265: Reminder('F', 46); s = 266; break;
    case 266: if (VoiceDone()) s = 267; break;
    case 267: Verdict(46, 268); break;
    case 268: if (!Wait(150)) s = 262; break;
    case 270:
        if (GetHeading() <= -179.0f) s = 271;
        else AltitudeGuard(false);
        break;
    case 271: if (VoiceDone()) s = 272; break;
    case 272: Instruction(272); s = 273; break;
    case 273: if (VoiceDone()) s = 274; break;
    case 274: m_iRetryCount = 0; m_iFrameCount = 0; s = 275; break;
    case 276: Reminder('F', 46); s = 277; break;
    case 277: if (VoiceDone()) s = 278; break;
    case 278: Verdict(46, 279); break;
    case 279: if (!Wait(150)) s = 275; break;
    case 290: m_iRetryCount = 0; s = 291; break;
    case 291:
        if (GetHeading() <= 90.0f) { m_iFrameCount = 0; s = 292; }
        else AltitudeGuard(false);
        break;
    case 295: Reminder('F', 46); s = 296; break;
    case 296: if (VoiceDone()) s = 297; break;
    case 297: Verdict(46, 298); break;
    case 298: if (!Wait(150)) s = 292; break;
    case 310:
        if (GetHeading() <= 30.0f) s = 311;
        else AltitudeGuard(false);
        break;
    case 311: if (VoiceDone()) s = 312; break;
    case 312: Instruction(312); s = 313; break;
    case 313: if (VoiceDone()) s = 314; break;
    case 314: m_iRetryCount = 0; s = 320; break;
    case 320:
        if (GetHeading() <= 20.0f) s = 321;
        else AltitudeGuard(false);
        break;
    case 321: if (VoiceDone()) s = 322; break;
    case 322: Instruction(322); s = 323; break;
    case 323: if (VoiceDone()) s = 324; break;
    case 324: DisarmCheck(14); m_iRetryCount = 0; s = 330; break;
    case 330: DisarmCheck(11); m_iRetryCount = 0; s = 340; break;

    // ---- final straight and level ----
    case 340: m_iRetryCount = 0; m_iFrameCount = 0; s = 341; break;
    case 341: if (!Wait(150)) s = 342; break;
    case 345: Reminder('G', 26); s = 347; break;
    case 346: HeadingReminder(true); s = 347; break;
    case 347: if (VoiceDone()) s = 348; break;
    case 348:
        // The final segment fails with advice 26 only added, not marked failed through Verdict.
        // Its retry waits 30 frames and then returns to the 150-frame settling wait at 341.
        if (m_iRetryCount >= 3) {
            phase::AdviceAdd(26, 1);
            s = kFail;
        } else {
            m_iFrameCount = 0;
            s = 349;
        }
        break;
    case 349: if (!Wait(30)) s = 341; break;
    // The exercise ends frozen and held while the closing instruction plays.
    case 350: SetFreeze(1); SetHold(1); s = 351; break;
    case 351: if (!Wait(60)) s = 352; break;
    case 352: if (VoiceDone()) s = 353; break;
    case 353: Instruction(353); s = 354; break;
    case 354: if (VoiceDone()) s = 355; break;
    case 355: if (!Wait(30)) s = 356; break;
    // kDone makes the next Update return 1.
    case 356: m_iRetryCount = 0; s = kDone; break;

    // The warning must finish before status 912, after which Update returns -1.
    case kAltitudeLow: if (VoiceDone()) { m_iRetryCount = 0; s = kAltitudeLowEnd; } break;
    default: break;
    }
}
