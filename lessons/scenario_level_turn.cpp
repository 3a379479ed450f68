/*
 * Runs the level-turn exercise as a per-frame state machine. Update advances Step by one state,
 * lets a failed score check fail the phase, then hands the frame to the base scenario. Step
 * freezes and holds the aircraft for the instructor's voices. For each direction it then demands a
 * held bank for 150 frames, waits for headings that mark the circle's progress, and tests level
 * flight after the roll-out. Each test loops through a penalised reminder and fails the phase
 * after the third. SetVoiceSet must fill the shared voice names before any voice is played.
 */
#include "lessons/scenario_level_turn.h"

#include <cstdio>

#include "lessons/phase_common.h"

// Filled by SetVoiceSet in the order of kVoiceNumbers. PlaySetVoice finds a name by the index of
// its number, so the two arrays must keep the same order.
char g_LevelTurnVoice[kLevelTurnVoiceCount][16];

namespace {

constexpr int kFail = CScenario::kSubStepFailed;
constexpr int kDone = CScenario::kSubStepCompleted;
// Parallel to g_LevelTurnVoice. For lesson 3, entry 6 (21) becomes "FL003_021.wav"; other lessons
// give "FL010_021.wav", which is 13 characters plus the terminator in 16 bytes.
constexpr int kVoiceNumbers[kLevelTurnVoiceCount] = {5, 6, 8, 10, 11, 20, 21, 23, 25, 26, 27};

// Maps a bank reported above 180 into the negative range, so 350 becomes -10; values up to 180
// pass unchanged.
float Normalised(float bank) { return bank > 180.0f ? bank - 360.0f : bank; }

}  // namespace

ScenarioLevelTurn::ScenarioLevelTurn() { m_iScenarioStatus = 0; }
ScenarioLevelTurn::~ScenarioLevelTurn() = default;

int ScenarioLevelTurn::Init() { return 1; }
int ScenarioLevelTurn::Start() { return 1; }
int ScenarioLevelTurn::Tally() { return ClearTally(); }

// The table is shared by every object, so the last call chooses the voices for all level turns.
int ScenarioLevelTurn::SetVoiceSet(int lesson) {
    const int set = lesson == 3 ? 3 : 10;
    for (int i = 0; i < kLevelTurnVoiceCount; ++i)
        std::snprintf(g_LevelTurnVoice[i], sizeof g_LevelTurnVoice[i], "FL%03d_%03d.wav", set,
                      kVoiceNumbers[i]);
    return 1;
}

// Returns -1 once failed or aborted, 1 once completed and 0 while running. A failed score check
// only sets the status here, so its -1 is reported on the following call.
int ScenarioLevelTurn::Update() {
    if (m_iScenarioStatus == kFail) return -1;
    if (m_iScenarioStatus == kDone) return 1;
    Step();
    if (!ScoreCheckAll()) m_iScenarioStatus = kFail;
    if (IsAborted()) return -1;
    CScenario::Update();
    phase::TraceStep("ScenarioLevelTurn", m_iScenarioStatus, &m_iLastStatus);
    return 0;
}

// A number absent from kVoiceNumbers plays nothing.
void ScenarioLevelTurn::PlaySetVoice(int number) {
    for (int i = 0; i < kLevelTurnVoiceCount; ++i)
        if (kVoiceNumbers[i] == number) PlayVoice(g_LevelTurnVoice[i]);
}

// Counts frames up to 150, and any frame in that window where outside is true sends the step to
// its reminder. The count is not reset here. When the count reaches 150 it is zeroed and the step
// passes, without testing outside on that frame.
void ScenarioLevelTurn::BankHold(bool outside, int reminder, int passed) {
    if (m_iFrameCount < 150) {
        m_iFrameCount += 1;
        if (outside) m_iScenarioStatus = reminder;
    } else {
        m_iFrameCount = 0;
        m_iScenarioStatus = passed;
    }
}

// Charges penalty 33 and plays a voice only for retries 1 to 3; set 'B' on retry 2 gives
// "X010B2.wav". The caller's next states decide on failure after the voice ends.
void ScenarioLevelTurn::BankReminder(char set, int next) {
    phase::RemindPenalty(33);
    m_iRetryCount += 1;
    if (m_iRetryCount >= 1 && m_iRetryCount <= 3) {
        char name[32];
        std::snprintf(name, sizeof name, "X010%c%d.wav", set, m_iRetryCount);
        PlayVoice(name);
    }
    m_iScenarioStatus = next;
}

// Level means a bank within plus or minus bankLimit and a vertical speed within 1000 fpm either
// way; the heading must also stay between -50 and 40. The heading test runs second, so when both
// fail the heading reminder wins. With normalise, a reported bank of 357 reads as -3 and passes a
// 5-degree limit.
void ScenarioLevelTurn::LevelTest(float bankLimit, bool normalise, int levelReminder,
                                  int headingReminder, int passed) {
    if (m_iFrameCount >= 150) {
        m_iFrameCount = 0;
        m_iScenarioStatus = passed;
        return;
    }
    m_iFrameCount += 1;
    float bank = GetBank();
    if (normalise) bank = Normalised(bank);
    const double vs = phase::VerticalSpeedFpm();
    if (bank < -bankLimit || bank > bankLimit || vs < -1000.0 || vs > 1000.0)
        m_iScenarioStatus = levelReminder;
    const float h = GetHeading();
    if (h < -50.0f || h > 40.0f) m_iScenarioStatus = headingReminder;
}

// Penalty 26 is charged for either reminder. The heading voice is asked for on every retry count,
// while the level voice exists only for retries 1 to 3.
void ScenarioLevelTurn::LevelReminder(bool heading, int next) {
    phase::RemindPenalty(26);
    m_iRetryCount += 1;
    if (heading) {
        PlayHeadingVoice(m_iRetryCount);
    } else if (m_iRetryCount >= 1 && m_iRetryCount <= 3) {
        char name[32];
        std::snprintf(name, sizeof name, "X010C%d.wav", m_iRetryCount);
        PlayVoiceMW(name);
    }
    m_iScenarioStatus = next;
}

void ScenarioLevelTurn::Step() {
    int& s = m_iScenarioStatus;
    switch (s) {
    case 0: m_iFrameCount = 0; s = 20; break;
    // Freeze and hold keep the aircraft still while the two opening voices play; both are released
    // at 32, before the bank test.
    case 20: SetFreeze(1); SetHold(1); m_iRetryCount = 0; m_iFrameCount = 0; s = 21; break;
    case 21: if (!Wait(60)) s = 22; break;
    case 22: PlaySetVoice(5); s = 23; break;
    case 23: if (VoiceDone()) { m_iRetryCount = 0; s = 30; } break;
    case 30: if (!Wait(60)) s = 31; break;
    case 31: PlaySetVoice(6); s = 32; break;
    case 32:
        if (VoiceDone()) { m_iRetryCount = 0; SetHold(0); SetFreeze(0); s = 33; }
        break;
    case 33: if (!Wait(90)) { m_iFrameCount = 0; s = 40; } break;

    // ---- right turn ----
    case 40: BankHold(GetBank() < 15.0f, 41, 49); break;
    // State 40 needs a raw bank of at least 15 for the counted frames. Three reminders fail the
    // phase with advice 33 at 43.
    case 41: BankReminder('B', 42); break;
    case 42: if (VoiceDone()) s = 43; break;
    case 43:
        if (m_iRetryCount >= 3) { phase::AdviceFail(33); s = kFail; }
        else s = 44;
        break;
    case 44: if (!Wait(150)) s = 40; break;
    // Arms checks 12 and 10 for the circle. Check 10 is disarmed at 61 once the heading passes
    // 170, and armed again at 3019 for the second half.
    case 49: m_bCheckActive[12] = 1; m_bCheckActive[10] = 1; m_iRetryCount = 0; s = 60; break;
    case 60: if (GetHeading() > 170.0f) { m_iRetryCount = 0; s = 61; } break;
    case 61: DisarmCheck(10); s = 62; break;
    case 62: PlaySetVoice(8); s = 63; break;
    case 63: if (VoiceDone()) s = 64; break;
    case 64: s = 69; break;
    case 69: m_iRetryCount = 0; m_iFrameCount = 0; s = 3000; break;
    // Same bank test on the normalised bank, so a reading above 180 counts as negative bank and is
    // reminded rather than passed. The retry count was zeroed at 69, which allows three fresh
    // reminders.
    case 3000: BankHold(Normalised(GetBank()) < 15.0f, 3011, 3019); break;
    case 3011: BankReminder('B', 3012); break;
    case 3012: if (VoiceDone()) s = 3013; break;
    case 3013:
        if (m_iRetryCount >= 3) { phase::AdviceFail(33); s = kFail; }
        else s = 3014;
        break;
    case 3014: if (!Wait(150)) s = 3000; break;
    case 3019: m_bCheckActive[10] = 1; m_iRetryCount = 0; s = 80; break;
    // After passing 170 the heading wraps to negative values. Above -30 it nears the end of the
    // circle, and at -20 or more the roll-out voice plays at 92.
    case 80: if (GetHeading() > -30.0f) { m_iRetryCount = 0; s = 81; } break;
    case 81: s = 82; break;
    case 82: PlaySetVoice(10); s = 83; break;
    case 83: if (VoiceDone()) s = 84; break;
    case 84: s = 89; break;
    case 89: DisarmCheck(10); m_iRetryCount = 0; s = 90; break;
    case 90: if (GetHeading() >= -20.0f) s = 91; break;
    case 91: s = 92; break;
    case 92: PlaySetVoice(11); s = 93; break;
    case 93: if (VoiceDone()) s = 94; break;
    case 94: s = 99; break;
    case 99: m_iRetryCount = 0; m_iFrameCount = 0; s = 100; break;
    case 100: m_iRetryCount = 0; m_iFrameCount = 0; s = 101; break;
    case 101: if (!Wait(150)) s = 102; break;
    // The right roll-out uses the raw bank with a 15-degree limit. Both reminder states join at
    // 105 and share one retry count, failing with advice 26 after three.
    case 102: LevelTest(15.0f, false, 103, 104, 110); break;
    case 103: LevelReminder(false, 105); break;
    case 104: LevelReminder(true, 105); break;
    case 105: if (VoiceDone()) s = 106; break;
    case 106:
        if (m_iRetryCount >= 3) { phase::AdviceFail(26); s = kFail; }
        else { m_iFrameCount = 0; s = 107; }
        break;
    case 107: if (!Wait(150)) s = 102; break;
    case 110: DisarmCheck(12); s = 111; break;
    case 111: s = 119; break;
    case 119: m_iRetryCount = 0; s = 120; break;

    // ---- left turn ----
    case 120: SetFreeze(1); SetHold(1); m_iRetryCount = 0; m_iFrameCount = 0; s = 121; break;
    case 121: if (!Wait(150)) s = 122; break;
    case 122: PlaySetVoice(20); s = 123; break;
    case 123: if (VoiceDone()) { m_iRetryCount = 0; s = 130; } break;
    case 130: if (!Wait(60)) s = 131; break;
    case 131: PlaySetVoice(21); s = 132; break;
    case 132:
        if (VoiceDone()) { m_iRetryCount = 0; SetHold(0); SetFreeze(0); s = 133; }
        break;
    case 133: if (!Wait(90)) { m_iFrameCount = 0; s = 140; } break;
    // Passes only at a raw bank of -10 or less. The second test at 4000 tightens this to -15 on
    // the normalised bank.
    case 140: BankHold(GetBank() > -10.0f, 141, 149); break;
    case 141: BankReminder('D', 142); break;
    case 142: if (VoiceDone()) s = 143; break;
    case 143:
        if (m_iRetryCount >= 3) { phase::AdviceFail(33); s = kFail; }
        else s = 144;
        break;
    case 144: if (!Wait(150)) s = 140; break;
    // Check 11 takes the place of check 10 for the left circle, with the heading driven down
    // through -178 and back below 30 and then 20.
    case 149: m_bCheckActive[12] = 1; m_bCheckActive[11] = 1; m_iRetryCount = 0; s = 160; break;
    case 160: if (GetHeading() < -178.0f) { m_iRetryCount = 0; s = 161; } break;
    case 161: s = 162; break;
    case 162: PlaySetVoice(23); s = 163; break;
    case 163: if (VoiceDone()) s = 164; break;
    case 164: s = 169; break;
    case 169: m_iRetryCount = 0; s = 4000; break;
    case 4000: BankHold(Normalised(GetBank()) > -15.0f, 4011, 4019); break;
    case 4011: BankReminder('D', 4012); break;
    case 4012: if (VoiceDone()) s = 4013; break;
    case 4013:
        if (m_iRetryCount >= 3) { phase::AdviceFail(33); s = kFail; }
        else s = 4014;
        break;
    case 4014: if (!Wait(150)) s = 4000; break;
    case 4019: m_bCheckActive[11] = 1; m_iRetryCount = 0; s = 180; break;
    case 180: if (GetHeading() < 30.0f) { m_iRetryCount = 0; s = 181; } break;
    case 181: s = 182; break;
    case 182: PlaySetVoice(25); s = 183; break;
    case 183: if (VoiceDone()) s = 184; break;
    case 184: s = 189; break;
    case 189: DisarmCheck(11); m_iRetryCount = 0; s = 190; break;
    case 190: if (GetHeading() < 20.0f) { m_iRetryCount = 0; s = 191; } break;
    case 191: s = 192; break;
    case 192: PlaySetVoice(26); s = 193; break;
    case 193: if (VoiceDone()) s = 194; break;
    case 194: s = 199; break;
    case 199: m_iRetryCount = 0; m_iFrameCount = 0; s = 200; break;
    case 200: m_iRetryCount = 0; m_iFrameCount = 0; s = 201; break;
    case 201: if (!Wait(150)) s = 202; break;
    // The left roll-out is held to 5 degrees of normalised bank, tighter than the 15 degrees of
    // the right roll-out.
    case 202: LevelTest(5.0f, true, 203, 204, 210); break;
    case 203: LevelReminder(false, 205); break;
    case 204: LevelReminder(true, 205); break;
    case 205: if (VoiceDone()) s = 206; break;
    case 206:
        if (m_iRetryCount >= 3) { phase::AdviceFail(26); s = kFail; }
        else { m_iFrameCount = 0; s = 207; }
        break;
    case 207: if (!Wait(150)) s = 202; break;
    // The phase ends with the aircraft frozen and held; no later state releases them.
    case 210: DisarmCheck(12); SetFreeze(1); SetHold(1); s = 211; break;
    case 211: if (!Wait(60)) s = 212; break;
    case 212: PlaySetVoice(27); s = 213; break;
    case 213: if (VoiceDone()) s = 214; break;
    case 214: s = 219; break;
    case 219: m_iRetryCount = 0; s = 220; break;
    case 220: m_iRetryCount = 0; s = kDone; break;
    default: break;
    }
}
