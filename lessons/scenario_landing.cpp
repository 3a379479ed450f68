/*
 * Runs a landing lesson as a per-frame state machine held in m_iScenarioStatus. Each Update call
 * advances Step by at most one state, then scores the active checks and returns -1 on failure, 1
 * on completion and 0 otherwise. The circuit runs through an altitude hold, four approach legs
 * driven by the kLegs table, then speed, gear, heading and distance gates on final, the flare and
 * touchdown. It ends with either a full-stop rollout and taxi-off or a touch-and-go. Thresholds
 * come from kLight or kJet by aircraft class, and repeated faults go through Reminder and
 * ReminderVerdict, which share m_iRetryCount. Start must run first, since it builds the
 * ScenarioTakeoff that finishes the touch-and-go.
 */
#include "lessons/scenario_landing.h"

#include <cstdio>

#include "engine/util/vec.h"
#include "lessons/lesson_scores.h"
#include "lessons/phase_common.h"
#include "lessons/scenario_takeoff.h"
#include "world/runway.h"

// Frame counter shared by the taxi speed warnings and, during touch-and-go, by the power prompt
// timer; it is reset in state 0 and again in states 1120 and 2012.
int g_iLandTaxiTimer = 0;
// Number of power prompts given during the touch-and-go; the third one fails the lesson in state
// 2026.
int g_iLandPowerPrompts = 0;

namespace {

constexpr int kFail = CScenario::kSubStepFailed;
constexpr int kDone = CScenario::kSubStepCompleted;
// Zone name passed to phase::PlaneInZone to test whether the aircraft is still on the landing
// runway.
const char* const kRunway = "SHC00003";

// Thresholds by class: light aircraft (classes 0 and 1), jets (class 2).
struct LandingBands {
    double fCircuitLow, fCircuitHigh;  // feet, inclusive
    float fCheckAltitude;              // feet, during the approach legs
    float fLegEnd[4];                  // metres to the glide point
    float fApproachLow, fApproachHigh; // knots, exclusive
    float fFlareGate;                  // metres
    double fFlareAltitude;             // feet
    float fRollOutSpeed;               // knots
};
// Light aircraft must hold 800 to 1200 ft in the circuit and finish the first leg within 10000 m
// of the glide point.
constexpr LandingBands kLight = {800.0, 1200.0, 1000.0f, {10000.0f, 8500.0f, 7500.0f, 6400.0f},
                                 70.0f, 95.0f, 250.0f, 40.0, 30.0f};
constexpr LandingBands kJet = {1300.0, 1700.0, 1500.0f, {14000.0f, 12500.0f, 9000.0f, 8300.0f},
                               135.0f, 160.0f, 500.0f, 60.0, 60.0f};

// Legs: first step, heading test, prompt step, distance step, next after the leg.
struct Leg {
    int iFirst, iHeading, iPrompt, iDistance, iNext;
};
constexpr Leg kLegs[4] = {
    {3000, 3010, 3050, 3100, 3110},
    {3200, 3210, 3250, 3300, 4010},
    {3400, 3410, 3450, 3500, 52},
    {3600, 3610, 3650, 3700, 70},
};

// Heading test for the approach legs and state 182; any heading from -70 to 50 inclusive fails it
// and triggers a heading prompt.
bool LegHeading(float h) { return h > 50.0f || h < -70.0f; }

}  // namespace

ScenarioLanding::ScenarioLanding() { m_iScenarioStatus = 0; }

// Owns the go-around scenario built by Start; deleting a null pointer here is a no-op.
ScenarioLanding::~ScenarioLanding() { delete m_pGoAround; }

int ScenarioLanding::Init() { return 1; }

// Replaces any earlier go-around scenario, starts it, and then puts it straight into its power-up
// step in go-around mode, so state 2030 only has to drive its Update.
int ScenarioLanding::Start() {
    delete m_pGoAround;
    m_pGoAround = new ScenarioTakeoff();
    m_pGoAround->Start();
    m_pGoAround->m_bGoAround = 1;
    m_pGoAround->m_iScenarioStatus = ScenarioTakeoff::kStepPowerUp;
    return 1;
}

int ScenarioLanding::Tally() { return ClearTally(); }

// Clears the circuit and all check state but keeps m_pGoAround as it is; touchAndGo picks the
// branch taken at states 172, 192 and 400.
void ScenarioLanding::RestartCircuit(int touchAndGo) {
    m_iScenarioStatus = 0;
    m_bTouchAndGo = touchAndGo;
    for (int n = 0; n < kCheckCount; ++n) {
        m_iCheckPhase[n] = 0;
        m_bCheckActive[n] = 0;
        m_CheckStat[n] = 0;
        m_iLastCheckStat[n] = 0;
    }
}

// Once a terminal status is reached, Step is no longer run. A failed ScoreCheckAll sets kFail but
// this call still returns 0, so the failure is reported on the next call.
int ScenarioLanding::Update() {
    if (m_iScenarioStatus == kFail) return -1;
    if (m_iScenarioStatus == kDone) return 1;
    Step();
    if (!ScoreCheckAll()) m_iScenarioStatus = kFail;
    if (IsAborted()) return -1;
    CScenario::Update();
    phase::TraceStep("ScenarioLanding", m_iScenarioStatus, &m_iLastStatus);
    return 0;
}

// Returns false when no approach runway is found; callers then keep their state and try again on
// the next frame.
bool ScenarioLanding::GlideDistance(float* d) {
    float x, y, z;
    GetPlanePos(&x, &y, &z);
    const CVec3 pos(x, y, z);
    const int runway = FindApproachRunway(&pos);
    if (runway < 0) return false;
    *d = GetDistanceToGlidePoint(runway, &pos);
    return true;
}

// The penalty and retry count always advance, but a voice plays only for retries 1 to 3 and
// classes 0 to 2. For example, the second retry on a class 2 aircraft with letterDigit set plays
// "XLD001_B2.wav" for number 1.
void ScenarioLanding::Reminder(int number, int advice, bool letterDigit) {
    phase::RemindPenalty(advice);
    m_iRetryCount += 1;
    if (m_iRetryCount < 1 || m_iRetryCount > 3) return;
    if (m_iPlaneClass < 0 || m_iPlaneClass > 2) return;
    const char letter = static_cast<char>('A' + m_iRetryCount - 1);
    char name[32];
    if (letterDigit)
        std::snprintf(name, sizeof name, "XLD%03d_%c%d.wav", number, letter, m_iPlaneClass == 2 ? 2 : 1);
    else
        std::snprintf(name, sizeof name, "XLD%03d_%c.wav", number, letter);
    PlayVoiceMW(name);
}

// Used after a Reminder or HeadingPrompt has already raised m_iRetryCount, so the third miss fails
// the lesson and the first two continue to next.
void ScenarioLanding::ReminderVerdict(int advice, int next) {
    if (m_iRetryCount >= 3) {
        phase::AdviceFail(advice);
        m_iScenarioStatus = kFail;
    } else {
        m_iScenarioStatus = next;
    }
}

// Shares m_iRetryCount with Reminder, so callers reset it to zero before a fresh heading check.
void ScenarioLanding::HeadingPrompt(int next) {
    m_iRetryCount += 1;
    phase::AdviceAdd(11, 1);
    PlayHeadingVoice(m_iRetryCount);
    m_iScenarioStatus = next;
}

void ScenarioLanding::HeadingVerdict(int next) { ReminderVerdict(11, next); }

// Above 30 kt the lesson fails. From 25 to 30 kt a warning plays once the timer passes 180 frames,
// and from 20 to 25 kt once it passes 360. The E warning rewinds the timer to 180, so the next E
// warning comes 181 frames later, while a G warning resets it to 0.
void ScenarioLanding::TaxiSpeedRule() {
    const double v = GetSpeed();
    if (v > 30.0) {
        PlayVoiceMW("TAX_SPD_H.wav");
        phase::AdviceFail(34);
        m_iScenarioStatus = kFail;
    } else if (v > 25.0) {
        if (g_iLandTaxiTimer > 180) {
            PlayVoiceMW("TAX_SPD_G.wav");
            g_iLandTaxiTimer = 0;
        }
    } else if (v > 20.0) {
        if (g_iLandTaxiTimer > 360) {
            PlayVoiceMW("TAX_SPD_E.wav");
            g_iLandTaxiTimer = 180;
        }
    }
}

// Advances at most one state per call. Wait is polled each frame and the state moves on once it
// returns zero, and VoiceDone gates each step that follows a voice.
void ScenarioLanding::Step() {
    int& s = m_iScenarioStatus;
    // Any class other than 2 uses the light aircraft bands.
    const LandingBands& band = m_iPlaneClass == 2 ? kJet : kLight;

    // Leg states are matched before the switch, and each match returns at once. A leg that ends
    // too far from the glide point goes back to iFirst, which clears the retry count and checks
    // the heading again.
    for (int i = 0; i < 4; ++i) {
        const Leg& leg = kLegs[i];
        if (s == leg.iFirst) { m_iRetryCount = 0; s = leg.iHeading; return; }
        if (s == leg.iHeading) { s = LegHeading(GetHeading()) ? leg.iDistance : leg.iPrompt; return; }
        if (s == leg.iPrompt) { HeadingPrompt(leg.iPrompt + 1); return; }
        if (s == leg.iPrompt + 1) { if (VoiceDone()) s = leg.iPrompt + 2; return; }
        if (s == leg.iPrompt + 2) { HeadingVerdict(leg.iPrompt + 3); return; }
        if (s == leg.iPrompt + 3) { if (!Wait(90)) s = leg.iHeading; return; }
        if (s == leg.iDistance) {
            float d;
            // For a jet on leg 1 (index 1), a distance of 12000 m is within 12500 m, so the state
            // moves on to 4010; at 13000 m it restarts the leg.
            if (GlideDistance(&d)) s = d <= band.fLegEnd[i] ? leg.iNext : leg.iFirst;
            return;
        }
    }

    switch (s) {
    // ---- circuit altitude ----
    case 0:
        // The go-around scenario inherits the instructor and class here, because Start runs before
        // these are known.
        if (m_pGoAround) {
            m_pGoAround->m_iInstructor = m_iInstructor;
            m_pGoAround->m_iPlaneClass = m_iPlaneClass;
        }
        m_iFrameCount = 0;
        g_iLandTaxiTimer = 0;
        g_iLandPowerPrompts = 0;
        s = 10;
        break;
    case 10: if (!Wait(30)) s = 11; break;
    case 11: phase::PlayClassVoice(*this, "LDF001_%c.wav"); s = 12; break;
    case 12: if (VoiceDone()) { m_iRetryCount = 0; s = 20; } break;
    case 20: m_iRetryCount = 0; m_iFrameCount = 0; s = 21; break;
    case 21: {
        // The altitude test runs after the 90-frame hold check, so a bad altitude on the last
        // frame still goes to the reminder rather than to state 30.
        if (m_iFrameCount >= 90) { m_iFrameCount = 0; s = 30; }
        else m_iFrameCount += 1;
        const double alt = phase::AltitudeFeet(*this);
        if (alt < band.fCircuitLow || alt > band.fCircuitHigh) s = 22;
        break;
    }
    case 22: Reminder(1, 18, true); s = 23; break;
    case 23: if (VoiceDone()) s = 24; break;
    case 24:
        ReminderVerdict(18, 25);
        // Restarts the 90-frame hold only when the verdict did not fail the lesson.
        if (s == 25) m_iFrameCount = 0;
        break;
    case 25: if (!Wait(150)) s = 21; break;
    case 30: s = 40; break;
    case 40: s = 50; break;
    case 50:
        g_fCheckAltitude = band.fCheckAltitude;
        m_bCheckActive[12] = 1;
        m_bCheckActive[13] = 1;
        s = 3000;
        break;

    // ---- between the legs ----
    case 3110: if (!Wait(30)) s = 3111; break;
    case 3111: if (VoiceDone()) s = 3112; break;
    case 3112: PlayVoiceMW("LDF006.wav"); s = 3113; break;
    case 3113: if (VoiceDone()) { m_iRetryCount = 0; s = 3120; } break;
    case 3120: s = 3121; break;
    case 3121: if (!Wait(90)) s = 3122; break;
    // Gear must be down (position above zero) before the second leg can start; otherwise reminder
    // 4 repeats every 60 frames until the third miss.
    case 3122: s = GetGearPos() > 0.0f ? 3200 : 3123; break;
    case 3123: Reminder(4, 27, true); s = 3124; break;
    case 3124: if (VoiceDone()) s = 3125; break;
    case 3125: ReminderVerdict(27, 3126); break;
    case 3126: if (!Wait(60)) s = 3122; break;
    case 4010: if (!Wait(30)) s = 4011; break;
    case 4011: PlayVoiceMW("LDF012.wav"); s = 4012; break;
    case 4012: if (VoiceDone()) { m_iRetryCount = 0; m_iFrameCount = 0; s = 4020; } break;
    case 4020: {
        if (m_iFrameCount >= 90) { m_iFrameCount = 0; s = 4021; }
        else m_iFrameCount += 1;
        const int lever = phase::FlapLever();
        // Lever position 5 or 6 passes at once; otherwise reminder 7 plays after each 90 frames.
        if (lever == 5 || lever == 6) s = 4029;
        break;
    }
    case 4021: Reminder(7, 7, false); s = 4022; break;
    case 4022: if (VoiceDone()) s = 4023; break;
    case 4023: ReminderVerdict(7, 4020); break;
    case 4029: s = 3400; break;
    case 52: PlayVoiceMW("LDF005.wav"); s = 53; break;
    case 53: if (VoiceDone()) { m_iRetryCount = 0; s = 3600; } break;
    case 70: DisarmCheck(12); g_fCheckAltitude = 2000.0f; s = 80; break;
    case 80: if (!Wait(30)) s = 81; break;
    case 81: phase::PlayClassVoice(*this, "LDF007_%c.wav"); s = 82; break;
    case 82: if (VoiceDone()) { m_iRetryCount = 0; s = 100; } break;
    case 100: phase::PlayClassVoice(*this, "LDF011_%c.wav"); s = 101; break;
    case 101: if (VoiceDone()) { m_iRetryCount = 0; s = 102; } break;

    // ---- final approach and flare ----
    case 102:
        if (!Wait(150)) {
            const float v = static_cast<float>(GetSpeed());
            // Both bounds are exclusive, so a light aircraft at exactly 95 kt gets reminder 6.
            s = (v > band.fApproachLow && v < band.fApproachHigh) ? 107 : 103;
        }
        break;
    case 103: Reminder(6, 28, true); s = 104; break;
    case 104: if (VoiceDone()) s = 105; break;
    case 105: ReminderVerdict(28, 106); break;
    case 106: if (!Wait(60)) s = 102; break;
    case 107: m_bCheckActive[15] = 1; m_bCheckActive[16] = 1; s = 108; break;
    case 108: if (!Wait(90)) s = 170; break;
    case 170: if (VoiceDone()) s = 171; break;
    case 171: if (!Wait(30)) s = 172; break;
    // Touch-and-go and full-stop lessons play different variants of the same prompt.
    case 172: s = m_bTouchAndGo ? 175 : 173; break;
    case 173: phase::PlayClassVoice(*this, "LDF009%cLD.wav"); s = 174; break;
    case 174: if (VoiceDone()) { m_iRetryCount = 0; s = 180; } break;
    case 175: phase::PlayClassVoice(*this, "LDF009%cTG.wav"); s = 176; break;
    case 176: if (VoiceDone()) { m_iRetryCount = 0; s = 180; } break;
    case 180: if (!Wait(60)) s = 181; break;
    case 181: m_iRetryCount = 0; s = 182; break;
    case 182:
        if (LegHeading(GetHeading())) { m_iRetryCount = 0; s = 190; }
        else s = 185;
        break;
    case 185: HeadingPrompt(186); break;
    case 186: if (VoiceDone()) s = 187; break;
    case 187: HeadingVerdict(188); break;
    case 188: if (!Wait(90)) s = 182; break;
    case 190: if (VoiceDone()) s = 191; break;
    case 191: if (!Wait(30)) s = 192; break;
    case 192: s = m_bTouchAndGo ? 195 : 193; break;
    case 193: phase::PlayClassVoice(*this, "LDF013%cLD.wav"); s = 194; break;
    case 194: if (VoiceDone()) { m_iRetryCount = 0; s = 200; } break;
    // Unlike state 193, the touch-and-go branch waits for any current voice before playing.
    case 195: if (VoiceDone()) s = 196; break;
    case 196: phase::PlayClassVoice(*this, "LDF013%cTG.wav"); s = 197; break;
    case 197: if (VoiceDone()) { m_iRetryCount = 0; s = 200; } break;
    case 200: {
        float d;
        // Beyond 1850 m the heading is checked again every 60 frames, this time accepting headings
        // above 70 or below -90.
        if (GlideDistance(&d)) s = d > 1850.0f ? 201 : 230;
        break;
    }
    case 201: if (!Wait(60)) s = 202; break;
    case 202: m_iRetryCount = 0; s = 203; break;
    case 203: {
        const float h = GetHeading();
        if (h > 70.0f || h < -90.0f) { m_iRetryCount = 0; s = 200; }
        else s = 205;
        break;
    }
    case 205: HeadingPrompt(206); break;
    case 206: if (VoiceDone()) s = 207; break;
    case 207: HeadingVerdict(208); break;
    case 208: if (!Wait(90)) s = 203; break;
    // With the gear up at 1850 m the lesson plays LDF022, disarms checks 13, 15 and 16, and fails
    // 450 frames later.
    case 230: s = GetGearPos() > 0.0f ? 600 : 231; break;
    case 231: phase::PlayClassVoice(*this, "LDF022_%c.wav"); s = 232; break;
    case 232:
        if (VoiceDone()) {
            m_iRetryCount = 0;
            DisarmCheck(13);
            DisarmCheck(15);
            DisarmCheck(16);
            s = 233;
        }
        break;
    case 233: if (!Wait(450)) s = kFail; break;
    case 600:
        if (GetGearPos() > 0.0f) s = 620;
        else { phase::AdviceFail(30); s = 610; }
        break;
    case 610: if (VoiceDone()) s = 611; break;
    case 611: PlayVoiceMW("GEAR.wav"); s = 612; break;
    case 612: if (VoiceDone()) s = 231; break;
    case 620: s = 621; break;
    case 621: m_iRetryCount = 0; s = 622; break;
    case 622: {
        const float h = GetHeading();
        if (h > 90.0f || h < -110.0f) { m_iRetryCount = 0; s = 630; }
        else s = 625;
        break;
    }
    case 625: HeadingPrompt(626); break;
    case 626: if (VoiceDone()) s = 627; break;
    case 627: HeadingVerdict(628); break;
    case 628: if (!Wait(150)) s = 622; break;
    case 630: {
        float d;
        // The gear and heading checks repeat until the glide point is within 900 m; the accepted
        // heading widens to above 90 or below -110.
        if (GlideDistance(&d)) s = d > 900.0f ? 600 : 631;
        break;
    }
    case 631: DisarmCheck(13); DisarmCheck(15); DisarmCheck(16); s = 250; break;
    case 250: if (!Wait(90)) s = 251; break;
    case 251: phase::PlayClassVoice(*this, "LDF014_%c.wav"); s = 252; break;
    case 252: if (VoiceDone()) { m_bCheckActive[17] = 1; m_iRetryCount = 0; s = 640; } break;
    case 640:
        if (GetGearPos() > 0.0f) s = 660;
        else { phase::AdviceFail(30); s = 650; }
        break;
    case 650: if (VoiceDone()) s = 651; break;
    case 651: PlayVoiceMW("GEAR.wav"); s = 652; break;
    case 652: if (VoiceDone()) s = kFail; break;
    case 660: s = 661; break;
    case 661: m_iRetryCount = 0; s = 662; break;
    case 662: {
        const float h = GetHeading();
        if (h > 120.0f || h < -140.0f) { m_iRetryCount = 0; s = 670; }
        else s = 665;
        break;
    }
    case 665: HeadingPrompt(666); break;
    case 666: if (VoiceDone()) s = 667; break;
    case 667: HeadingVerdict(668); break;
    case 668: if (!Wait(150)) s = 662; break;
    case 670: {
        float d;
        // Below the flare gate the lesson moves to the touchdown checks; for example, a jet at 450
        // m is inside its 500 m gate.
        if (GlideDistance(&d)) s = d > band.fFlareGate ? 640 : 671;
        break;
    }
    // If the aircraft is already on the ground, the flare prompts are skipped and the lesson goes
    // straight to the touchdown states.
    case 671: s = phase::IsAirborne() ? 672 : 360; break;
    // The flare prompt LDF015 plays only while the aircraft is above the class flare altitude, for
    // example above 40 ft for light aircraft.
    case 672: s = phase::AltitudeFeet(*this) > band.fFlareAltitude ? 270 : 700; break;
    case 270: if (!Wait(30)) s = 271; break;
    case 271: phase::PlayClassVoice(*this, "LDF015_%c.wav"); s = 272; break;
    case 272: if (VoiceDone()) { m_iRetryCount = 0; s = 700; } break;
    case 700: if (!Wait(60)) { m_iRetryCount = 0; s = 710; } break;
    case 710:
        // This gear test uses 0.1 instead of the zero used elsewhere, so a gear position of 0.05
        // counts as up here.
        if (GetGearPos() < 0.1f) {
            phase::AdviceFail(30);
            PlayVoiceMW("GEAR.wav");
            s = kFail;
        } else {
            s = phase::IsAirborne() ? 715 : 360;
        }
        break;
    case 715:
        // While airborne, the throttle must stay below 0.1; a higher value triggers reminder 8
        // every 90 frames.
        if (GetThrottle() < 0.1f) { m_iRetryCount = 0; s = 700; }
        else s = 720;
        break;
    case 720: Reminder(8, 10, false); s = 721; break;
    case 721: if (VoiceDone()) s = 722; break;
    case 722: ReminderVerdict(10, 723); break;
    case 723: if (!Wait(90)) s = 710; break;

    // ---- after touchdown ----
    case 360: if (!Wait(150)) s = 361; break;
    case 361: DisarmCheck(17); phase::PlayClassVoice(*this, "LDF016_%c.wav"); s = 362; break;
    case 362: if (VoiceDone()) { m_iRetryCount = 0; s = 400; } break;
    // The touch-and-go flag set by RestartCircuit chooses between the rollout and the touch-and-go
    // branch.
    case 400: s = m_bTouchAndGo ? 2000 : 1000; break;

    // ---- full-stop landing ----
    case 1000: s = 1010; break;
    case 1010: m_iRetryCount = 0; m_iFrameCount = 0; s = 4500; break;
    case 4500:
        // Reminder 9 comes every 450 frames while still rolling, until the speed drops below the
        // class roll-out speed.
        if (m_iFrameCount >= 450) { m_iFrameCount = 0; s = 4510; }
        else m_iFrameCount += 1;
        if (GetSpeed() < band.fRollOutSpeed) s = 1020;
        // Tested last, so leaving the runway zone or lifting off overrides a good roll-out speed
        // in the same frame.
        if (!phase::PlaneInZone(*this, kRunway) || phase::IsAirborne()) {
            phase::AdviceFail(31);
            s = 4505;
        }
        break;
    case 4505: PlayVoiceMW("FL001_T321.wav"); s = 4506; break;
    case 4506: if (VoiceDone()) s = 4507; break;
    case 4507: m_iFrameCount = 0; s = kFail; break;
    case 4510: Reminder(9, 28, false); s = 4511; break;
    case 4511: if (VoiceDone()) s = 4512; break;
    case 4512: ReminderVerdict(28, 4513); break;
    case 4513: if (!Wait(30)) s = 4500; break;
    case 1020: if (!Wait(30)) s = 1021; break;
    case 1021: phase::PlayClassVoice(*this, "LDF018_%c.wav"); s = 1022; break;
    case 1022: if (VoiceDone()) { m_iRetryCount = 0; s = 1030; } break;
    case 1030: s = 1040; break;
    case 1040: s = 1080; break;
    case 1080: s = 1090; break;
    case 1090: if (!Wait(30)) s = 1091; break;
    case 1091: phase::PlayClassVoice(*this, "LDF020_%c.wav"); s = 1092; break;
    case 1092:
        if (VoiceDone()) { m_iRetryCount = 0; m_iFrameCount = 0; s = 1100; }
        break;
    case 1100: s = 1110; break;
    case 1110:
        m_iFrameCount += 1;
        // Counts frames only in this state; after 1800 frames on the runway the counter drops to
        // 900, so later reminders come about every 900 frames.
        if (phase::IsAirborne()) {
            PlayVoiceMW("FL001_T321.wav");
            phase::AdviceFail(32);
            s = kFail;
        } else if (!phase::PlaneInZone(*this, kRunway)) {
            m_iRetryCount = 0;
            s = 1120;
        } else if (m_iFrameCount > 1800) {
            m_iFrameCount = 900;
            s = 1111;
        }
        break;
    case 1111: Reminder(11, 32, false); s = 1112; break;
    case 1112: if (VoiceDone()) s = 1113; break;
    case 1113: ReminderVerdict(32, 1114); break;
    case 1114: s = 1100; break;
    // Starting the taxi timer at 360 lets the first speed warning fire almost as soon as taxiing
    // begins.
    case 1120: g_iLandTaxiTimer = 360; m_iFrameCount = 0; m_iRetryCount = 0; s = 1130; break;
    case 1130:
        m_iFrameCount += 1;
        g_iLandTaxiTimer += 1;
        if (GetSpeed() < 1.0) {
            m_iFrameCount = 0;
            s = 1131;
        } else if (!IsVoicePlaying()) {
            // After 1800 frames without stopping, the counter drops to 900 and reminder 12 plays
            // once the current voice ends.
            if (m_iFrameCount <= 1800) TaxiSpeedRule();
            else { m_iFrameCount = 900; s = 1135; }
        }
        break;
    case 1131: phase::PlayClassVoice(*this, "LDF021_%c.wav"); s = 1132; break;
    case 1132: if (VoiceDone()) { m_iRetryCount = 0; s = 1140; } break;
    case 1135: if (VoiceDone()) { Reminder(12, 33, false); s = 1136; } break;
    case 1136: if (VoiceDone()) s = 1137; break;
    case 1137: ReminderVerdict(33, 1130); break;
    case 1140: s = 1150; break;
    case 1150: s = 1160; break;
    case 1160: s = kDone; break;

    // ---- touch-and-go ----
    case 2000: s = 2010; break;
    case 2010: if (!Wait(30)) s = 2011; break;
    case 2011: phase::PlayClassVoice(*this, "LDF017_%c.wav"); s = 2012; break;
    case 2012:
        if (VoiceDone()) {
            m_iRetryCount = 0;
            m_iFrameCount = 0;
            g_iLandPowerPrompts = 0;
            g_iLandTaxiTimer = 0;
            s = 2020;
        }
        break;
    case 2020:
        g_iLandTaxiTimer += 1;
        // The taxi timer counts every frame here, including while the throttle is low, so raising
        // the throttle after more than 90 frames brings a power prompt at once.
        if (phase::IsAirborne()) {
            PlayVoiceMW("FL001_T321.wav");
            phase::AdviceFail(36);
            s = kFail;
        } else if (GetThrottle() <= 0.1f) {
            if (m_iFrameCount >= 150) { m_iFrameCount = 0; s = 2021; }
            else m_iFrameCount += 1;
            const int lever = phase::FlapLever();
            if (lever == 1 || lever == 2) s = 2029;
            // Checked after the flap lever, so leaving the runway zone overrides a correct lever
            // position in the same frame.
            if (!phase::PlaneInZone(*this, kRunway)) s = 2005;
        } else if (g_iLandTaxiTimer > 90) {
            g_iLandTaxiTimer = 0;
            s = 2025;
        }
        break;
    case 2005: PlayVoiceMW("FL001_T321.wav"); s = 2006; break;
    case 2006:
        if (VoiceDone()) { phase::AdviceFail(12); m_iFrameCount = 0; s = kFail; }
        break;
    case 2021: Reminder(10, 33, true); s = 2022; break;
    case 2022: if (VoiceDone()) s = 2023; break;
    case 2023: ReminderVerdict(33, 2024); break;
    case 2024: if (!Wait(90)) s = 2020; break;
    case 2025: {
        // Each power prompt lowers the first check score by one; the voices are FL001_PW1 to
        // FL001_PW3.
        g_CheckScore[0] -= 1;
        phase::AdviceAdd(10, 1);
        char name[32];
        std::snprintf(name, sizeof name, "FL001_PW%d.wav", g_iLandPowerPrompts + 1);
        if (g_iLandPowerPrompts >= 0 && g_iLandPowerPrompts < 3) PlayVoiceMW(name);
        g_iLandPowerPrompts += 1;
        s = 2026;
        break;
    }
    case 2026:
        if (VoiceDone()) {
            // The third prompt fails the lesson after its voice ends, so only two power prompts
            // can be survived.
            if (g_iLandPowerPrompts < 3) s = 2020;
            else { phase::AdviceFail(10); s = kFail; }
        }
        break;
    case 2029: m_iRetryCount = 0; s = 2030; break;
    case 2030: {
        // Runs the go-around takeoff each frame; a missing go-around scenario is treated as a
        // failure, and a return of 0 keeps this state.
        const int r = m_pGoAround ? m_pGoAround->Update() : -1;
        if (r == 1) s = 2040;
        else if (r == -1) s = kFail;
        break;
    }
    case 2040: if (!Wait(30)) s = kDone; break;
    default: break;
    }
}
