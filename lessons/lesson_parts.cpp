/*
 * Implements the shared settings writers and step patterns of the numbered lesson scripts.
 * Settings go into g_GameEnv.FlightStat and g_CheckEnable. Each step helper reads and advances the
 * calling script's m_iScenarioStatus, using its frame count, retry count, Wait and voice calls,
 * and reaches the aircraft only through LessonHost. A script's Init calls WriteCommon and then
 * GroundStart or AirStart. Its Update calls the helper for its current step once per frame and
 * finishes through StepEnd.
 */
#include "lessons/lesson_parts.h"

#include "lessons/lesson_host.h"
#include "lessons/lesson_scores.h"
#include "lessons/phase_common.h"
#include "lessons/scenario_landing.h"
#include "lessons/scenario.h"
#include "state/game_env.h"

namespace lessonpart {

namespace {

struct StartPoint {
    float x, y, z;
    float heading;
    float groundLevel;
};
// Each start point holds a position, a heading and a ground level.
constexpr StartPoint kLight = {39780.8f, 8.65f, -246.273f, 203.0f, 7.6f};
constexpr StartPoint kJet = {39678.36f, 8.65f, 399.881f, 255.0f, 7.6f};

void WritePoint(Point p) {
    // Any point other than Jet writes the light-aircraft start.
    const StartPoint& sp = p == Point::Jet ? kJet : kLight;
    CFlightStat& fs = g_GameEnv.FlightStat;
    fs.vStartPos.Set(sp.x, sp.y, sp.z);
    // The heading goes into the first component of the start direction, and the other two
    // components are zero.
    fs.vStartDir.Set(sp.heading, 0.0f, 0.0f);
    fs.fGroundLevel = sp.groundLevel;
}

}  // namespace

Reminders kX002A = {"X002A1.wav", "X002A2.wav", "X002A3.wav"};
Reminders kX004A = {"X004A1.wav", "X004A2.wav", "X004A3.wav"};
Reminders kX005A = {"X005A1.wav", "X005A2.wav", "X005A3.wav"};
Reminders kX010A = {"X010A1.wav", "X010A2.wav", "X010A3.wav"};
Reminders kX015A = {"X015A1.wav", "X015A2.wav", "X015A3.wav"};
Reminders kX016A = {"X016A1.wav", "X016A2.wav", "X016A3.wav"};
Reminders kX017A = {"X017A1.wav", "X017A2.wav", "X017A3.wav"};
Reminders kX018A = {"X018A1.wav", "X018A2.wav", "X018A3.wav"};
Reminders kX024A = {"X024A1.wav", "X024A2.wav", "X024A3.wav"};

void WriteCommon(CScenario& s, const Common& c) {
    CFlightStat& fs = g_GameEnv.FlightStat;
    // Cleared here first; GroundStart and AirStart set bInitControls again, and AirStart also sets
    // bAirStart.
    fs.bInitControls = 0;
    fs.bAirStart = 0;
    fs.iLocation = 0;
    fs.iTimeOfDay = GetLessonTimeOfDay(c.lesson);
    fs.iCloudLevel = GetLessonCloudLevel(c.lesson);
    fs.SetWind(c.windDir, c.windSpeed);
    fs.iWeatherSel = c.weatherSel;
    LessonHost().SetBgmRequest(c.bgmRequest);
    s.m_iInstructor = fs.iInstructor != 0 ? 1 : 0;
    s.m_iPlaneClass = c.planeClass;
    // Only enables are set here, never cleared; clearing is left to ClearLessonChecks. For
    // example, a mask of 9 (bits 0 and 3) enables checks 0 and 3. Bits at or above kCheckCount are
    // ignored.
    for (int n = 0; n < CScenario::kCheckCount; ++n)
        if (c.checks & (1u << n)) g_CheckEnable[n] = 1;
}

int HeldPart(int last) {
    CLessonHost& host = LessonHost();
    // For example, with last 2 a count of 5 becomes 2 and a count of -1 becomes 0. A changed value
    // is written back so the flight's count matches the part chosen.
    int part = host.GetCheckPoint();
    if (part < 0) part = 0;
    if (part > last) part = last;
    if (part != host.GetCheckPoint()) host.SetCheckPoint(part);
    return part;
}

void GroundStart(Point p) {
    WritePoint(p);
    CFlightStat& fs = g_GameEnv.FlightStat;
    fs.bInitControls = 1;
    fs.bEngineOn = 1;
    fs.fThrottle = 0.0f;
    fs.bGearUp = 0;
    fs.iFlapPos = 0;
}

void AirStart(Point p, float throttle, int flapPos) {
    WritePoint(p);
    CFlightStat& fs = g_GameEnv.FlightStat;
    fs.bInitControls = 1;
    fs.bEngineOn = 1;
    fs.fThrottle = throttle;
    fs.iFlapPos = flapPos;
    fs.bGearUp = 1;
    fs.bAirStart = 1;
}

bool FlapsSet(bool anyFlaps) {
    const int lever = phase::FlapLever();
    // For example, lever 3 counts only with anyFlaps, and lever 0 never counts.
    if (anyFlaps) return lever >= 1 && lever <= 6;
    return lever == 1 || lever == 2;
}

void Say(CScenario& s, const char* name, bool mw) {
    if (mw) s.PlayVoiceMW(name);
    else s.PlayVoice(name);
}

void StepFlapWait(CScenario& s, const FlapWait& w) {
    int& st = s.m_iScenarioStatus;
    // The status is taken relative to base so one wait serves any step range. With base 90, status
    // 93 is step 3.
    const int step = st - w.base;
    switch (step) {
    case 0:
        if (FlapsSet(w.anyFlaps)) {
            st = w.onSet;
        } else if (++s.m_iFrameCount >= 150) {
            s.m_iFrameCount = 0;
            st = w.base + 1;
        }
        break;
    case 1: {
        phase::RemindPenalty(7);
        s.m_iRetryCount += 1;
        // Retry counts 1 to 3 pick reminders 0 to 2, and the range check keeps the index inside
        // the three-entry table.
        if (s.m_iRetryCount >= 1 && s.m_iRetryCount <= 3) Say(s, w.reminders[s.m_iRetryCount - 1], w.femaleVoices);
        st = w.base + 2;
        break;
    }
    case 2:
        if (!s.IsVoicePlaying()) st = w.base + 3;
        break;
    case 3:
        // Once the reminder has finished, fewer than three reminders send the script back to
        // waiting, through the 90-frame pause when pause is set. The third one marks advice 7 as
        // failed and fails the lesson.
        if (s.m_iRetryCount < 3) {
            st = w.pause ? w.base + 4 : w.base;
        } else {
            MarkAdviceFailed(7);
            st = CScenario::kStepFailed;
        }
        break;
    case 4:
        if (!s.Wait(90)) st = w.base;
        break;
    default:
        break;
    }
}

void ReleaseAircraft() { LessonHost().SetControlLock(0, 0); }

void Crew(const CScenario& lesson, CScenario* phase) {
    // A null phase is skipped, so a script can pass a phase it does not use.
    if (phase == nullptr) return;
    phase->m_iInstructor = lesson.m_iInstructor;
    phase->m_iPlaneClass = lesson.m_iPlaneClass;
}

void StepOpening(CScenario& s, int wait, const char* voice, bool mw) {
    int& st = s.m_iScenarioStatus;
    switch (st) {
    case 0:
        s.SetFreeze(1);
        s.m_iFrameCount = 0;
        st = 10;
        break;
    case 10:
        if (!s.Wait(wait)) st = 11;
        break;
    case 11:
        Say(s, voice, mw);
        st = 12;
        break;
    case 12:
        if (!s.IsVoicePlaying()) {
            s.m_iRetryCount = 0;
            s.SetFreeze(0);
            st = 20;
        }
        break;
    default:
        break;
    }
}

// Unlike StepOpening, this does not clear the retry count.
void StepLastWord(CScenario& s, const char* voice, bool mw, int next) {
    int& st = s.m_iScenarioStatus;
    switch (st) {
    case 110:
        if (!s.Wait(60)) st = 120;
        break;
    case 120:
        s.SetFreeze(1);
        st = 121;
        break;
    case 121:
        Say(s, voice, mw);
        st = 122;
        break;
    case 122:
        if (!s.IsVoicePlaying()) {
            s.SetFreeze(0);
            st = next;
        }
        break;
    default:
        break;
    }
}

void StepPhase(CScenario& s, CScenario* phase, int failAdvice, int next) {
    // The lesson's check chain is off during every frame the phase runs. It comes back on only
    // when the phase returns 1.
    s.m_bCheckRun = 0;
    const int r = phase->Update();
    // Any other answer, such as 0, leaves the status unchanged, so the phase is updated again on
    // the next frame.
    if (r == -1) {
        if (failAdvice >= 0) MarkAdviceFailed(failAdvice);
        s.m_iScenarioStatus = CScenario::kStepFailed;
    } else if (r == 1) {
        s.m_bCheckRun = 1;
        s.m_iScenarioStatus = next;
    }
}

void RestartLandingCircuit(CScenario& s, ScenarioLanding* landing) {
    landing->RestartCircuit(0);
    // The per-check phase and active flags of every check return to 0, so the coming touchdown is
    // measured afresh.
    for (int n = 0; n < CScenario::kCheckCount; ++n) {
        s.m_iCheckPhase[n] = 0;
        s.m_bCheckActive[n] = 0;
    }
}

int StepEnd(CScenario& s, int failWait, int doneWait, bool release) {
    const bool failed = s.m_iScenarioStatus == CScenario::kStepFailed;
    // Wait is nonzero while frames remain, which is what lets StepEnd report 0 as still waiting.
    if (s.Wait(failed ? failWait : doneWait)) return 0;
    // The release happens before either result, on failure and on completion alike.
    if (release) ReleaseAircraft();
    if (!failed) return 1;
    s.SetAborted();
    return -1;
}

}  // namespace lessonpart
